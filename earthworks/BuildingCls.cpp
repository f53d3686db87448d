// earthworks/BuildingCls.cpp - the building-pad tool: creation on one or several fills, the
// defaults, the dialog loop, the editing of placed pads and the unlinking of copies.
#include "BuildingCls.h"

#include "CutFillResult.h"
#include "DiggingCls.h"

#include "common/ElementCreation.h"
#include "common/LibPartLookup.h"
#include "dialogs/BuildingDlgs.h"
#include "model/ArrayParams.h"
#include "model/ParamExchange.h"
#include "model/SiteLinks.h"
#include "model/SiteObjectHelpers.h"
#include "terrain/ElementHelpers.h"
#include "terrain/ElementUtils.h"
#include "terrain/FloorPlanScope.h"
#include "terrain/HelperSlabs.h"
#include "terrain/OutlinePrims.h"
#include "terrain/TerrainServices.h"

#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"

#include <cstring>

namespace {

// Creates and edits building pads on a terrain, with one settings record shared by the dialogs and
// the object creation. For a new pad, the fill's outline is loaded, draped on the terrain and
// measured for its ground range, which the dialog receives before the object is made. Editing
// reads the first pad's settings into the dialog, then applies only the flagged fields to each
// selected pad. A cancelled dialog ends the command with false yet is reported as 0, so a separate
// flag tells it from a failure.
constexpr Int32 MessageObjectError = 43;  // "Error while modifying/creating the object."
constexpr Int16 NameField = 10;

bool AnyModified(const UInt8 (&flags)[BuildingFieldCount])
{
    for (const UInt8 f : flags)
        if (f != 0)
            return true;
    return false;
}

// Compares the bytes with a value-initialised GUID; ReadBuildingSettings uses it to recognise a
// pad without a terrain.
bool IsNullGuid(const API_Guid& guid)
{
    static const API_Guid null{};
    return std::memcmp(&guid, &null, sizeof(guid)) == 0;
}

// The pad's stored settings out of its memo's parameters.
bool ReadBuildingParams(const API_Element& building, BuildingSettings& settings)
{
    BuildingLP lp(ElemKindBuilding);
    return WithElementParams(lp, building.header.guid, SiteObjectMemoMask,
                             [&](API_ElementMemo&) { return ExchangeBuildingParams(lp, settings, LPRead); });
}

}  // namespace

BuildingCls::BuildingCls()
{
    settings.Clear();
    settings.SetDefaults();
}

// The dialogs work on copies, so a cancel leaves both settings and modified as they were. On
// acceptance the flags are replaced as a whole and nothing remains from an earlier dialog.
Int32 BuildingCls::BuildingDialogLoop(const double* lowest, const double* rise, UInt8 defaultsMode,
                                      UInt8 editMode, UInt8 several, UInt8 withoutTerrain)
{
    const double base = lowest != nullptr ? *lowest : 0.0;
    const double range = rise != nullptr ? *rise : 0.0;
    BuildingSettings record = settings;
    UInt8 flags[BuildingFieldCount] = {};
    if (RunBuildingSettingsPair(record, flags, &base, &range, defaultsMode, editMode, several,
                                withoutTerrain, headerMode, editedCount) != 0)
        return 1;
    settings = record;
    std::memcpy(modified, flags, sizeof(modified));
    return 0;
}

void BuildingCls::BuildingDefaults()
{
    // The three callers of the dialog loop set this to 1 for defaults, 2 for creation and 3 for
    // editing before they open it.
    headerMode = 1;
    if (section != nullptr)
        settings = *section;
    // The global section is updated only after acceptance. Without a section the dialog works on
    // the tool's own settings.
    if (BuildingDialogLoop(nullptr, nullptr, 1, 0, 0, 0) == 0 && section != nullptr)
        *section = settings;
}

// Leaves the terrain, inputHead and vertices loaded for this fill, which CreateBuildings depends
// on after its checks.
bool BuildingCls::LoadBuildingInput(const API_Element& hatch, const API_Element& terrain)
{
    // Must come first: LoadOutlinePrims is handed only the tool, not the fill.
    inputHead = hatch.header;
    MV_Poly outline;
    MV_Poly terrainOutline;
    // The fill must be a simple polygon on the terrain.
    return LoadTerrain(*this, terrain, true) &&
           LoadOutlinePrims(*this, false, false, true, true, true) && vertices.count > 0 &&
           outline.SetFromElement(hatch.header, 1) &&
           terrainOutline.SetFromElement(terrain.header, 1) &&
           PlateauOutlineFits(outline, terrainOutline);
}

// Checks all fills before it changes the plan, then shows one dialog for the first pad and derives
// the others from it. Answers 0 when the library part is not available.
Int32 BuildingCls::CreateBuildings(const MV_List<API_Element>& hatches, const API_Element& terrain)
{
    if (!FindLibPartOrAsk(MV_String("GX3_BUILDING", MV_EncodingSystem), &libPartIndex, true,
                          MV_String("", MV_EncodingSystem), ObjectLibPartType))
        return 0;
    // Every fill is checked before anything is made.
    for (Int32 i = hatches.count - 1; i >= 0; --i)
        if (!LoadBuildingInput(hatches[i], terrain))
            return MessageObjectError;
    FloorPlanScope floorPlan;
    if (!floorPlan.ok())
        return MessageObjectError;
    bool cancelled = false;
    const bool built = RunEarthworkCommand([&] {
        // The first fill needs no reloading, since the check above ran backwards and ended on it.
        // With three fills the order was 2, 1, 0. Turning that loop round would drape the last
        // fill's outline here.
        if (!DrapeBuildingOutline())
            return false;
        // Needs the draped heights, and has to run before the dialog, which is given zMin and
        // zRange.
        ComputeOutlineZRange();
        headerMode = 2;
        editedCount = 0;
        if (section != nullptr)
            settings = *section;
        if (BuildingDialogLoop(&zMin, &zRange, 0, 0, 0, 0) != 0) {
            cancelled = true;
            return false;
        }
        // Saved before the later pads overwrite the height in settings, so the section keeps what
        // the dialog returned.
        if (section != nullptr)
            *section = settings;
        if (!CreateBuildingObject())
            return false;
        // Every later pad stands the first one's height above its own lowest ground point.
        const double aboveGround = settings.heightAboveTerrain;
        for (Int32 i = 1; i < hatches.count; ++i) {
            // The tool holds one outline at a time, so each further fill is loaded, draped and
            // measured again before its pad is made.
            inputHead = hatches[i].header;
            if (!LoadTerrain(*this, terrain, true) ||
                !LoadOutlinePrims(*this, false, false, true, true, true) ||
                !DrapeBuildingOutline())
                return false;
            ComputeOutlineZRange();
            settings.heightAboveTerrain = aboveGround;
            // Top height from this pad's own ground: with the lowest point at 12.5 and 3 above it,
            // 12.5 + 3 + 0.001 = 15.501.
            settings.height = zMin + aboveGround + BuildingTopClearance;
            if (!CreateBuildingObject())
                return false;
        }
        return true;
    });
    // Read as (built || cancelled) ? 0 : error, so a cancel gives no message.
    return built || cancelled ? 0 : MessageObjectError;
}

Int32 BuildingCls::DoBuilding(const API_Element& hatch, const API_Element& terrain)
{
    MV_List<API_Element> one;
    one.Insert(hatch, -1);
    return CreateBuildings(one, terrain);
}

Int32 BuildingCls::NewBuildings(const MV_List<API_Element>& hatches, const API_Element& terrain)
{
    return CreateBuildings(hatches, terrain);
}

// Fills settings from the first pad only, and prepares the ground range for the dialog. An empty
// selection answers false with settings and vertices already cleared.
bool BuildingCls::ReadBuildingSettings(const MV_List<API_Element>& buildings)
{
    settings.Clear();
    vertices.Clear();
    noTerrain = 0;
    if (buildings.count == 0)
        return false;
    const API_Element& first = buildings[0];
    BuildingLP tagReader(ElemKindBuilding);
    API_Guid terrainGuid{};
    if (!ReadSiteObjectParams(tagReader, ElemKindBuilding, first, terrainGuid, false))
        return false;
    // A ground range makes sense only for a single pad that has a terrain. Several pads go the
    // other way even when they are linked, because one range could not describe them all.
    if (!IsNullGuid(terrainGuid) && buildings.count == 1) {
        API_Element terrain;
        if (GetElementByGuid(terrain, terrainGuid) != NoError || !LoadTerrain(*this, terrain, false))
            return false;
        BuildingLP lp(ElemKindBuilding);
        const bool read = WithElementParams(lp, first.header.guid, SiteObjectMemoMask, [&](API_ElementMemo&) {
            return ExchangePerimeterBase(lp, vertices, LPRead) &&
                   ExchangeBuildingParams(lp, settings, LPRead);
        });
        if (!read)
            return false;
        // The perimeter is stored relative to the object and has to be in plan coordinates before
        // it is draped on the terrain.
        ToWorldCoords3D(first, vertices);
        if (!DrapeBuildingOutline())
            return false;
        ComputeOutlineZRange();
    } else {
        // Clears what an earlier pad may have left, so the dialog receives 0 for both values
        // together with the noTerrain flag.
        zMin = zMax = zRange = 0.0;
        noTerrain = 1;
        if (!ReadBuildingParams(first, settings))
            return false;
    }
    // Layer and ID text are taken from the element itself, not from the parameters;
    // ApplyBuildingEdits hands them back the same way.
    settings.layer = UInt16(first.header.layer);
    GetElementIdString(settings.name, first);
    return true;
}

// Without a flagged field nothing is touched and the answer is true. Otherwise the pads are
// changed in turn, and the first failure stops the loop with false.
bool BuildingCls::ApplyBuildingEdits(const MV_List<API_Element>& buildings)
{
    if (!AnyModified(modified))
        return true;
    ACAPI_Element_Select(nullptr, 0, false);
    const API_Element mask = MakeBuildingChangeMask(modified);
    for (Int32 i = 0; i < buildings.count; ++i) {
        // The ID text only when it was edited: the others keep their own.
        const bool done = ChangeSiteObject(buildings[i], Int16(settings.layer), mask,
                                           modified[NameField] != 0 ? &settings.name : nullptr,
                                           [&](API_ElementMemo& memo) {
            BuildingLP lp(ElemKindBuilding);
            lp.params.Attach(memo.params);
            // Each pad's own settings are read, overlaid with the flagged fields and written back.
            // Two pads holding 5 and 7 in an unflagged field therefore keep 5 and 7, whatever the
            // dialog showed from the first.
            BuildingSettings own;
            bool ok = ExchangeBuildingParams(lp, own, LPRead);
            if (ok) {
                MergeModifiedBuildingFields(modified, own, settings);
                ok = ExchangeBuildingParams(lp, own, LPWrite);
            }
            // Reached after a failed exchange too, so lp never still holds the memo's parameters
            // when the change goes on.
            lp.params.Attach(nullptr);
            return ok;
        });
        if (!done)
            return false;
    }
    return true;
}

// Runs reading, dialog and change inside one command. A floor plan that cannot be opened answers 0
// here, whereas CreateBuildings answers MessageObjectError.
Int32 BuildingCls::EditBuildings(const MV_List<API_Element>& buildings)
{
    ACAPI_Element_Select(nullptr, 0, false);
    FloorPlanScope floorPlan;
    if (!floorPlan.ok())
        return 0;
    ACAPI_Element_Select(nullptr, 0, false);
    bool cancelled = false;
    const bool done = RunEarthworkCommand([&] {
        if (!ReadBuildingSettings(buildings))
            return false;
        headerMode = 3;
        editedCount = buildings.count;
        // The dialog learns of a multiple selection through the seventh-last step of reading only
        // the first pad: the values shown are that pad's, and the flag is 1 from two pads on.
        if (BuildingDialogLoop(&zMin, &zRange, 0, 1, buildings.count >= 2 ? 1 : 0, noTerrain) != 0) {
            cancelled = true;
            return false;
        }
        return ApplyBuildingEdits(buildings);
    });
    return done || cancelled ? 0 : MessageObjectError;
}

bool UnlinkCopiedBuildings(const MV_List<API_Elem_Head>& heads)
{
    return UnlinkCopiedSiteObjects(heads, ElemKindBuilding);
}

bool OnTerrainEditBuildings(Int32 code, MV_List<API_Elem_Head>& heads)
{
    // Code 2 unlinks regardless of the flag. Code 1 does so only while CreatingOwnElements is
    // down; otherwise a pad being created by the tool itself would lose the terrain link it is
    // meant to have.
    if (code == 2 || (code == 1 && !CreatingOwnElements))
        return UnlinkCopiedBuildings(heads);
    return true;
}
