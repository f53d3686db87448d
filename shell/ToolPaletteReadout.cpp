// shell/ToolPaletteReadout.cpp - the palette's coordinate read-out: the terrain mesh it follows
// and the cursor's coordinates, with the terrain's height under a cursor inside its outline.
//
// The height comes from a helper slab made and deleted again at once. Point input runs its
// feedback outside any undoable step when its caller opened none, and the host creates elements
// only inside one, so the probe runs in an undoable command of its own; a command inside an open
// step joins it. Either way the step ends as it began and leaves no undo entry.
#include "ToolPalette.h"

#include "common/Constants.h"
#include "common/ResString.h"
#include "common/StringLists.h"
#include "hostcalls/ProjectCalls.h"
#include "model/Collection.h"
#include "model/SiteLinks.h"
#include "model/SiteObjectHelpers.h"
#include "terrain/ElementUtils.h"
#include "terrain/Geometry.h"
#include "terrain/HelperSlabs.h"
#include "terrain/OutlinePrims.h"
#include "terrain/TerrainServices.h"

#include "HostDialogs.h"

void TrackTerrainMesh(CToolsPlt& palette)
{
    palette.tracking = false;
    palette.trackedOutline.Clear();
    if (!IsFloorPlanWindow())
        return;
    MV_List<API_Element> meshes;
    CollectTaggedElements(ElemKindTerrain, API_MeshID, true, meshes);
    if (meshes.count == 0)
        return;
    const API_Element mesh = meshes[0];
    palette.tracking = true;
    // Each failure ends the tracking; the later steps still run.
    if (!GoToStory(mesh.header.floorInd))
        palette.tracking = false;
    palette.trackedMesh = mesh;
    SetEmptyBox(palette.trackedBox);
    ElemInfo info;
    if (GetElementBounds(palette.trackedBox, mesh.header.guid) != NoError ||
        !ReadElemTagFields(info, ElemKindTerrain, mesh, true)) {
        palette.tracking = false;
    } else {
        palette.trackedZMin = palette.trackedBox[2];
        palette.trackedZMax = palette.trackedBox[5];
    }
    if (!palette.trackedOutline.SetFromElement(mesh.header, 1))
        palette.tracking = false;
}

void CursorReadout(const CToolsPlt& palette, const API_Coord3D& cursor, double (&point)[3])
{
    point[0] = cursor.x;
    point[1] = cursor.y;
    point[2] = cursor.z;
    if (!palette.tracking || !PointInPolygon(palette.trackedOutline, API_Coord{cursor.x, cursor.y}))
        return;
    double z = 0.0;
    TerrainHeightAt(palette, cursor.x, cursor.y, z);
    point[2] = z;
}

GSErrCode ShowCursorCoordinates(const API_RubberLineInfo* info)
{
    if (info == nullptr)
        return NoError;
    double point[3];
    CursorReadout(ToolPalette, info->cursor, point);
    PaletteShowCoordinates(ToolPalette, point);
    return NoError;
}

bool TerrainHeightAt(const CToolsPlt& palette, double x, double y, double& z)
{
    z = 0.0;
    bool found = false;
    // The slab is the add-on's own; the flag is as it was afterwards, also when the probe's
    // step was rolled back and no batch ended it.
    const bool own = CreatingOwnElements;
    ACAPI_CallUndoableCommand(TextUnits(UndoText()), [&]() -> GSErrCode {
        CreatingOwnElements = true;
        found = ProbePointHeight(palette.trackedMesh, palette.trackedZMin, palette.trackedZMax,
                                 API_Coord{x, y}, &palette.trackedOutline, nullptr, z) == 1;
        return found ? NoError : APIERR_GENERAL;
    });
    CreatingOwnElements = own;
    return found;
}

void PaletteShowCoordinates(CToolsPlt& palette, const double (&point)[3])
{
    if (palette.dialogId == 0)
        return;
    DGUnitData unit;
    DGGetUnit(&unit);
    const Int16 items[] = {PaletteItem_ValueX, PaletteItem_ValueY, PaletteItem_ValueZ};
    const GS::UniChar none = 0;
    for (Int32 i = 0; i < 3; ++i) {
        MV_String text;
        FormatLengthWithUnit(text, unit, point[i], 6);
        DGSetItemText(palette.dialogId, items[i], text.buffer != nullptr ? text.buffer : &none);
    }
}
