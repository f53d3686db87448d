// terrain/TerrainEdit.cpp - the settings of existing terrains, the defaults, and a host mesh
// made a terrain.
#include "terrain/TerrainMesh.h"

#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"

#include "common/Constants.h"
#include "common/HostWindows.h"
#include "common/Selection.h"
#include "model/Collection.h"
#include "model/ElemTag.h"
#include "model/LibPartParams.h"
#include "model/ProjectConversion.h"
#include "model/SiteLinks.h"
#include "model/SiteObjectHelpers.h"
#include "terrain/ContourLineCls.h"
#include "terrain/ElementUtils.h"
#include "terrain/Geometry.h"
#include "terrain/Layers.h"
#include "terrain/TerrainMeshInternal.h"

#include "GSRoot.h"

#include <cstddef>
#include <cstring>

namespace {

// Passed to the memo read in EditTerrainCommandBody, the one place that uses it.
constexpr UInt64 MemoMask = 0x7FFFFFFBFFFFFFFull;

// The host looks at the first byte of a field in an element mask, so 0xFF there marks the field
// whatever its width. The field must lie inside a mask that was zeroed beforehand, or unmarked
// fields would count as marked too.
template <typename Field>
void Mark(API_Element& mask, Field& field)
{
    *reinterpret_cast<UInt8*>(&field) = 0xFF;
    (void)mask;
}

void DeselectAll() { ACAPI_Element_Select(nullptr, 0, false); }

void Rebuild()
{
    API_RebuildPars pars{};
    ACAPI_Automate(APICode("RBLD"), &pars);
}

bool SwitchTo(Int32 database)
{
    API_DatabaseInfo info;
    std::memset(&info, 0, sizeof(info));
    info.typeID = database;
    return ACAPI_Database(APICode("CDAT"), &info) == NoError;
}

// Only the fields marked in mask reach the project, so mesh may carry other values without effect.
// A null memo changes element fields alone.
bool ChangeMesh(API_Element& mesh, const API_Element& mask, API_ElementMemo* memo)
{
    API_Elem_Head head = mesh.header;
    return ACAPI_Element_ChangeParameters(&head, 1, &mesh, memo, &mask) == NoError;
}

// Runs inside RunTerrainCommand. The first terrain that cannot be changed ends the loop, and the
// non-zero result makes the host take back the terrains already changed.
Int32 EditTerrainCommandBody(const TerrainWorkRec& work, const MV_List<API_Element>& meshes,
                             const API_Element& mask)
{
    for (Int32 i = 0; i < meshes.count; ++i) {
        API_Element mesh = meshes[i];
        // All settings go into the copy, edited or not, and the mask decides which count. With
        // several terrains selected, a field that was not edited keeps each terrain's own value.
        WriteTerrainSettingsToMesh(work.settings, mesh);
        API_ElementMemo memo;
        std::memset(&memo, 0, sizeof(memo));
        // Only the success of this read is used. Its content is disposed of unchanged, and it
        // decides whether the ID memo goes along with the change.
        const bool memoRead = ACAPI_Element_GetMemo(mesh.header.guid, &memo, MemoMask) == NoError;
        API_ElementMemo idMemo;
        std::memset(&idMemo, 0, sizeof(idMemo));
        if (memoRead) {
            MV_String id = work.settings.name;
            // The element ID is no field of the mesh structure and has no place in the mask, so it
            // travels in a memo of its own.
            SetMemoElementIdText(idMemo, id);
        }
        ACAPI_DisposeElemMemoHdls(&memo);
        const bool done = ChangeMesh(mesh, mask, memoRead ? &idMemo : nullptr);
        // Both memos are released before the result is tested, so the early return has no handles
        // left to free.
        ACAPI_DisposeElemMemoHdls(&idMemo);
        if (!done)
            return MessageObjectFailure;
    }
    return 0;
}

}  // namespace

// Only the first mesh is read, so it supplies the starting values when several are edited. With an
// empty list the settings stay as they were.
void ReadTerrainSettingsFromMesh(TerrainSettings& s, const MV_List<API_Element>& meshes)
{
    if (meshes.count == 0)
        return;
    const API_Element& e = meshes[0];
    const API_MeshType& m = e.mesh;
    s.layer = UInt16(e.header.layer);
    s.lineType = UInt16(m.contLtype);
    s.contourPen = UInt16(m.contPen);
    s.ridgePen = UInt16(m.levelLinePen);
    s.triangles2D = m.planRidgeDisplay;
    s.buildingMaterial = UInt16(m.buildingMaterial);
    const bool first = m.cutFillPenOverride[0] != 0, second = m.cutFillPenOverride[1] != 0;
    // Two host flags are packed into one number: neither 0, first 1, second 2, both 3.
    // WriteTerrainSettingsToMesh unpacks it, so the two must change together; flags {0, 1} become
    // 2 and are written back as {0, 1}.
    s.overrideSwitch = first && second ? 3 : first ? 1 : second ? 2 : 0;
    s.fillPen = UInt16(m.cutFillPen);
    s.fillBackPen = UInt16(m.cutFillBGPen);
    s.topOverride = m.overrideTopMat ? 1 : 0;
    s.sideOverride = m.overrideSideMat ? 1 : 0;
    s.bottomOverride = m.overrideBotMat ? 1 : 0;
    s.topMaterial = UInt16(m.topMat);
    s.sideMaterial = UInt16(m.sideMat);
    s.bottomMaterial = UInt16(m.botMat);
    s.fillContourPen = UInt16(m.sectContPen);
    // Any non-zero ridge mode reads as 1. WriteTerrainSettingsToMesh turns that 1 into mode 2.
    s.triangles3D = m.ridgeMode != 0 ? 1 : 0;
    GetElementIdString(s.name, e);
}

// Turns the dialog's edit flags into the host's mask. The indexes are fixed positions in the
// settings, and 4 and 12 mark no field here, so a change to those alone gives an empty mask.
void BuildTerrainChangeMask(const UInt8 (&modified)[TerrainSettingsCount], API_Element& mask)
{
    std::memset(&mask, 0, sizeof(mask));
    API_MeshType& m = mask.mesh;
    if (modified[0]) Mark(mask, m.contLtype);
    if (modified[1]) Mark(mask, m.contPen);
    if (modified[2]) Mark(mask, m.levelLinePen);
    if (modified[3]) Mark(mask, m.planRidgeDisplay);
    if (modified[5]) Mark(mask, m.cutFillPen);
    if (modified[6]) Mark(mask, m.cutFillBGPen);
    if (modified[7]) Mark(mask, m.sectContPen);
    // A material and its override flag are marked as a pair when either was edited, because one
    // means little without the other. Setting modified[16] alone still writes both topMat and
    // overrideTopMat.
    if (modified[8] || modified[16]) { Mark(mask, m.topMat); Mark(mask, m.overrideTopMat); }
    if (modified[9] || modified[17]) { Mark(mask, m.sideMat); Mark(mask, m.overrideSideMat); }
    if (modified[10] || modified[18]) { Mark(mask, m.botMat); Mark(mask, m.overrideBotMat); }
    if (modified[11]) Mark(mask, m.ridgeMode);
    if (modified[13]) Mark(mask, mask.header.layer);
    if (modified[14]) Mark(mask, m.buildingMaterial);
    if (modified[15]) { m.cutFillPenOverride[0] = 0xFF; m.cutFillPenOverride[1] = 0xFF; }
}

// Expects work.modified as the settings dialog left it. With no flag set it succeeds at once,
// without an undo step or a rebuild; otherwise the rebuild runs after a failure too.
bool ApplyTerrainSettingsChanges(TerrainWorkRec& work, const MV_List<API_Element>& meshes)
{
    bool any = false;
    for (const UInt8 f : work.modified)
        any = any || f != 0;
    if (!any)
        return true;
    DeselectAll();
    API_Element mask;
    BuildTerrainChangeMask(work.modified, mask);
    const Int32 result = RunTerrainCommand([&] { return EditTerrainCommandBody(work, meshes, mask); });
    Rebuild();
    return result == 0;
}

Int32 EditTerrain(TerrainWorkRec& work, const MV_List<API_Element>& terrains)
{
    if (terrains.count == 0)
        return 0;
    const bool in3D = IsModelWindowCurrent();
    // The edit works in the floor plan database. If the switch from 3D fails, the command ends
    // quietly with 0 and nothing is changed.
    if (in3D && !SwitchTo(APIDb_FloorPlanID))
        return 0;
    DeselectAll();
    ContourLineCls contour;
    // Loaded before the dialog, because the contour data fills the dialog's request and its object
    // count picks the mode below.
    const Int32 loaded = LoadTerrainForContours(contour, terrains[0].header.guid);
    if (loaded != 0) {
        if (in3D)
            SwitchTo(APIDb_3DModelID);
        return loaded;
    }
    work.dialogHeaderMode = 3;
    ReadTerrainSettingsFromMesh(work.settings, terrains);
    const Int16 mode = contour.objects.count > 0 ? TerrainDlgEditingWithContours : TerrainDlgEditing;
    if (TerrainSettingsDialogLoop(work, mode, -1, nullptr, &contour) != 0) {
        LeaveFloorPlanDatabase(in3D, true, 0);
        return 0;
    }
    // The terrain's change and its contour objects' make one undo step: their commands join it.
    Int32 result = 0;
    RunTerrainCommand([&]() -> Int32 {
        // Each step runs only if the one before succeeded. The outer result keeps the first
        // failing step's message, and returning it from the body makes the host roll back the
        // whole group.
        result = ApplyTerrainSettingsChanges(work, terrains) ? 0 : MessageObjectFailure;
        if (result == 0)
            result = AddGradientContourObject(contour);
        if (result == 0)
            result = UpdateContourObjectsAfterTerrainEdit(contour);
        return result;
    });
    if (result == 0) {
        LeaveFloorPlanDatabase(in3D, true, 0);
        return 0;
    }
    if (in3D)
        SwitchTo(APIDb_3DModelID);
    return result;
}

// Starts from the stored defaults and writes them back only when the dialog was confirmed. Without
// stored defaults the dialog edits work.settings alone.
void EditDefaultTerrainSettings(TerrainWorkRec& work)
{
    work.dialogHeaderMode = 1;
    if (work.defaults != nullptr)
        CopyTerrainSettings(work.settings, *work.defaults);
    if (TerrainSettingsDialogLoop(work, TerrainDlgDefault, -1, nullptr, nullptr) == 0 &&
        work.defaults != nullptr)
        CopyTerrainSettings(*work.defaults, work.settings);
}

// The two lists run in parallel: changed[m] tells whether meshes[m] got a new skirt. Objects are
// collected only when some flag is set, so the usual case of no change costs nothing.
bool UpdateSkirtParamsOfSiteObjects(const MV_List<API_Element>& meshes,
                                    const MV_List<bool>& changed)
{
    bool any = false;
    for (Int32 i = 0; i < changed.count; ++i)
        any = any || changed[i];
    if (!any)
        return true;
    MV_List<ElemData> objects;
    for (const Int32 kind : {7, 6, 8, 15, 11, 19})
        if (!CollectTaggedElemData(kind, API_ObjectID, false, objects))
            return false;
    if (objects.count == 0)
        return true;
    MV_List<LayerState> states;
    // From here on there must be no early return: the layers are unlocked for writing and have to
    // be put back by RestoreLayerStates. Failures therefore go through ok, which ends both loops.
    UnlockElementLayers(objects, states, true);
    bool ok = true;
    for (Int32 m = 0; ok && m < meshes.count && m < changed.count; ++m) {
        if (!changed[m])
            continue;
        for (Int32 i = 0; ok && i < objects.count; ++i) {
            BaseIDLP lp(objects[i].kind);
            API_Guid terrain{};
            // An object whose parameters cannot be read is passed over and does not fail the
            // update. Only a failed write does.
            if (!ReadSiteObjectParams(lp, objects[i].kind, objects[i].element, terrain, false))
                continue;
            if (terrain == meshes[m].header.guid)
                ok = WriteSkirtParams(lp, objects[i].element, meshes[m], false, true);
        }
    }
    RestoreLayerStates(states);
    return ok;
}

// Changes nothing until the user has agreed; a missing question callback counts as a refusal and
// gives 0. The tag, the skirt and the site objects' parameters then make one undo step.
Int32 TerrainConvertHostMesh(TerrainWorkRec& work, const API_Element& mesh, Int32 /*mode*/,
                             Int32 /*option*/)
{
    API_Element mask;
    std::memset(&mask, 0, sizeof(mask));
    Mark(mask, mask.mesh.skirtLevel);
    const auto ask = InstalledTerrainDialogServices().meshConversion;
    if (ask == nullptr || !ask())
        return 0;
    const Int32 result = RunTerrainCommand([&]() -> Int32 {
        API_Element converted = mesh;
        if (!WriteTerrainTag(converted, work.projectOffset))
            return MessageObjectFailure;
        bool deepened = false;
        if (!EnsureMeshSkirtDepth(converted, nullptr, deepened))
            return MessageObjectFailure;
        // EnsureMeshSkirtDepth works on the copy. The project's mesh is written only when the
        // depth had to change, and the mask limits that to the skirt.
        if (deepened && !ChangeMesh(converted, mask, nullptr))
            return MessageObjectFailure;
        MV_List<API_Element> meshes;
        meshes.Insert(converted, -1);
        MV_List<bool> flags;
        flags.Insert(deepened, -1);
        if (!UpdateSkirtParamsOfSiteObjects(meshes, flags))
            return MessageObjectFailure;
        return 0;
    });
    if (result != 0)
        return result;
    // The observer follows the conversion only when it stands.
    ACAPI_Element_AttachObserver(mesh.header.guid);
    SelectElement(mesh.header, true);
    return 0;
}

// --- the refresh of every terrain (Compute all) ---------------------------------------------

namespace {

// Each mesh's skirt reaches below its lowest point (only the skirt depth is changed), then the
// site objects of the deepened meshes take the new depth. 0 on success, 43 at the first failure.
Int32 RefreshTerrainsCommandBody(const MV_List<API_Element>& terrains)
{
    API_Element mask;
    std::memset(&mask, 0, sizeof(mask));
    Mark(mask, mask.mesh.skirtLevel);
    MV_List<API_Element> meshes;
    MV_List<bool> deepened;
    for (Int32 i = 0; i < terrains.count; ++i) {
        API_Element mesh = terrains[i];
        bool changed = false;
        if (!EnsureMeshSkirtDepth(mesh, nullptr, changed))
            return MessageObjectFailure;
        if (changed) {
            API_Elem_Head head = mesh.header;
            if (ACAPI_Element_ChangeParameters(&head, 1, &mesh, nullptr, &mask) != NoError)
                return MessageObjectFailure;
        }
        // Unchanged terrains are listed too, so that an index names the same terrain in both
        // lists.
        meshes.Insert(mesh, -1);
        deepened.Insert(changed, -1);
    }
    return UpdateSkirtParamsOfSiteObjects(meshes, deepened) ? 0 : MessageObjectFailure;
}

}  // namespace

Int32 RefreshTerrains(TerrainWorkRec& /*work*/, const MV_List<API_Element>& terrains)
{
    if (CurrentWindowType() != APIWind_FloorPlanID && SwitchToFloorPlan() != NoError)
        return MessageFloorPlanFailure;
    // The skirts are one undoable step. The contour lines are refreshed after it and only when it
    // succeeded, while the rebuild runs in either case.
    const Int32 result = RunTerrainCommand([&] { return RefreshTerrainsCommandBody(terrains); });
    // A terrain without a body (an outline folded by an edit) has nothing to draw from: the
    // others are refreshed and the user is told.
    bool bodiless = false;
    if (result == 0)
        for (Int32 i = 0; i < terrains.count; ++i) {
            if (TerrainHasBody(terrains[i]))
                RefreshContourLinesOf(terrains[i]);
            else
                bodiless = true;
        }
    Rebuild();
    return result == 0 && !bodiless ? 0 : MessageObjectFailure;
}
