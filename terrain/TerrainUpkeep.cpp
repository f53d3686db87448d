// terrain/TerrainUpkeep.cpp - the terrain meshes' step of the change dispatcher: new, copied,
// changed, edited and deleted terrains and the site objects that stand on them.
#include "terrain/TerrainMesh.h"

#include "terrain/ChangeDispatcher.h"
#include "terrain/ElementHelpers.h"
#include "terrain/ElementUtils.h"
#include "terrain/FloorPlanScope.h"
#include "terrain/Geometry.h"
#include "terrain/Layers.h"
#include "terrain/ResultTriples.h"
#include "terrain/SlopeRangeCls.h"
#include "terrain/TerrainMeshInternal.h"
#include "terrain/TerrainServices.h"

#include "common/Constants.h"
#include "common/Selection.h"
#include "model/Collection.h"
#include "model/ElemTag.h"
#include "model/LibPartParams.h"
#include "model/ParamNames.h"
#include "model/ProjectConversion.h"
#include "model/SiteLinks.h"

#include "hostcalls/ElementCalls.h"
#include "hostcalls/ModelCalls.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {

// Site objects by the kinds each step looks at.
// Slope ranges (18) take part through their terrain link, which objects of earlier versions
// lack: those are carried with every terrain edit and kept by every deletion.
constexpr std::initializer_list<Int32> ChangedKinds = {7, 19, 6, 5, 8, 9, 10, 15, 12, 11, 18};
constexpr std::initializer_list<Int32> EditedKinds = {7, 19, 6, 5, 8, 9, 10, 15, 12, 11, 18};
// Holds the same kinds as the two lists above in another order. A kind left out here would outlive
// the terrain its objects are linked to.
constexpr std::initializer_list<Int32> OrphanKinds = {6, 7, 19, 11, 8, 5, 9, 10, 15, 12, 18};

// Gathers the kinds into one list in the order given. The first failure ends the walk and may
// leave the list partly filled, so callers give up on false.
bool CollectSiteObjects(std::initializer_list<Int32> kinds, MV_List<ElemData>& objects)
{
    for (const Int32 kind : kinds)
        if (!CollectTaggedElemData(kind, API_ObjectID, false, objects))
            return false;
    return true;
}

bool IsTerrain(const API_Elem_Head& head)
{
    // The type test comes first, so the tag is read for meshes only.
    ElemInfo info;
    return head.typeID == API_MeshID && ReadElemTagDirect(info, ElemKindTerrain, head);
}

// Of these kinds CarryTerrainEditToSiteObjects edits just the objects whose operator name is
// "result" and then syncs their cut and fill.
bool IsTripleKind(Int32 kind) { return kind == 6 || kind == 7 || kind == 11 || kind == 19; }

// Edits that move every point alike: the terrain's drawings can follow them as they are. A
// stretch, a vertical stretch or a resize changes the surface, and its drawings are redrawn.
bool IsRigidEdit(Int32 typeID)
{
    return typeID == APICode("DRAG") || typeID == APICode("ROTZ") ||
           typeID == APICode("MIRR") || typeID == APICode("ELEV");
}

// Drawings of the terrain's surface: contour objects and slope ranges.
bool IsSurfaceDrawing(Int32 kind)
{
    return kind == ElemKindContourLines || kind == ElemKindSlopeRange;
}

// Flags a field for change by setting its first byte in the mask. The caller must zero the mask
// beforehand, or stray bytes would flag fields that were not meant to change.
template <typename Field>
void Mark(API_Element& mask, Field& field)
{
    (void)mask;
    *reinterpret_cast<UInt8*>(&field) = 0xFF;
}

bool ChangeMeshFields(const API_Element& mesh, const API_Element& mask)
{
    // The host call takes a head it may write to, while the mesh is const, hence the copy.
    API_Elem_Head head = mesh.header;
    return ACAPI_Element_ChangeParameters(&head, 1, &mesh, nullptr, &mask) == NoError;
}

// Writes the depth already standing in the mesh record, as EnsureMeshSkirtDepth leaves it. The
// mask flags no other field, so the rest of the mesh keeps its values.
bool ChangeSkirtDepth(const API_Element& mesh)
{
    API_Element mask;
    std::memset(&mask, 0, sizeof(mask));
    Mark(mask, mask.mesh.skirtLevel);
    return ChangeMeshFields(mesh, mask);
}

bool Contains(const MV_List<API_Guid>& guids, const API_Guid& guid)
{
    for (Int32 i = 0; i < guids.count; ++i)
        if (guids[i] == guid)
            return true;
    return false;
}

// The terrain link of a site object; false when it cannot be read.
bool TerrainLinkOf(const ElemData& object, API_Guid& terrain)
{
    BaseIDLP lp(object.kind);
    return ReadSiteObjectParams(lp, object.kind, object.element, terrain, false);
}

// Brings the objects linked to one mesh in line with its new skirt and level. Objects with an
// unreadable link or another terrain are passed over; the first failed write or elevation ends the
// walk with false, leaving earlier objects changed.
bool UpdateLinkedObjects(const MV_List<ElemData>& objects, const API_Element& mesh,
                         const API_Element& before, bool materialChanged, bool skirtChanged,
                         bool levelChanged)
{
    for (Int32 i = 0; i < objects.count; ++i) {
        API_Guid terrain{};
        if (!TerrainLinkOf(objects[i], terrain) || terrain != mesh.header.guid)
            continue;
        const Int32 kind = objects[i].kind;
        API_Element element = objects[i].element;
        // These five kinds get no skirt parameters but still follow a level change below.
        if (kind != 5 && kind != 9 && kind != 10 && kind != 12 && kind != 18) {
            BaseIDLP lp(kind);
            // Kind 15 takes the skirt depth but not the material.
            if (!WriteSkirtParams(lp, element, mesh, materialChanged && kind != 15, skirtChanged))
                return false;
        }
        // Without the host's edit the objects keep their height, as a drag carries nothing.
        if (levelChanged && ElementEditInstalled() &&
            !ElevateElement(element, mesh.mesh.level - before.mesh.level))
            return false;
    }
    return true;
}

}  // namespace

// Maps the event code to its step and a failed step to 0, which stops the dispatcher. Unknown
// codes answer 1. Only code 1 looks at CreatingOwnElements; copied meshes are retagged whatever
// the flag says.
Int32 OnTerrainMeshEvent(ElementEventRec& record, Int32 code, MV_List<API_Elem_Head>& heads,
                         MV_List<API_Element>& parents)
{
    switch (code) {
    case 1:
        if (CreatingOwnElements)
            return 1;
        return RetagNewTerrainMeshes(heads) ? 1 : 0;
    case 2: return RetagNewTerrainMeshes(heads) ? 1 : 0;
    case 3: return UpdateSiteObjectsAfterTerrainChange(record, heads, parents) ? 1 : 0;
    case 4: return UpdateAfterTerrainEdit(record, heads) ? 1 : 0;
    case 5: return OnTerrainMeshDelete() ? 1 : 0;
    default: return 1;
    }
}

bool RetagNewTerrainMeshes(const MV_List<API_Elem_Head>& heads)
{
    FloorPlanScope scope;
    if (!scope.ok())
        return false;
    for (Int32 i = 0; i < heads.count; ++i) {
        // Elements that cannot be edited are skipped, not treated as a failure, since their tag
        // could not be rewritten.
        if (!ACAPI_Element_Filter(heads[i].guid, APIFilt_IsEditable))
            continue;
        API_Element mesh{};
        // Receives the tag the mesh arrived with; its two values are handed on as the offset of
        // the new tag.
        ElemInfo info;
        if (GetElementByGuid(mesh, heads[i].guid) != NoError ||
            !ReadElemTagDirect(info, ElemKindTerrain, mesh.header) ||
            mesh.header.typeID != API_MeshID)
            continue;
        // Attaching the observer makes the host report later changes of this mesh to the add-on.
        ACAPI_Element_AttachObserver(mesh.header.guid);
        // The copy keeps the project offset of the tag it came with.
        if (!WriteTerrainTag(mesh, API_Coord{info.value1, info.value2}))
            return false;
    }
    return true;
}

// Compares each changed terrain with its state before the change and passes differences in level,
// skirt depth and side material to the linked objects. Along the way it restores the skirt display
// and deepens a skirt where EnsureMeshSkirtDepth asks for it.
bool UpdateSiteObjectsAfterTerrainChange(ElementEventRec& record,
                                         const MV_List<API_Elem_Head>& heads,
                                         const MV_List<API_Element>& parents)
{
    if (heads.count == 0)
        return true;
    FloorPlanScope scope;
    if (!scope.ok())
        return false;
    MV_List<API_Element> meshes;
    MV_List<API_Element> before;
    // Heads and parents are paired by index, so both lists must be in the same order; a head
    // beyond the shorter list is ignored.
    for (Int32 i = 0; i < heads.count && i < parents.count; ++i) {
        API_Element mesh{};
        if (IsTerrain(heads[i]) && GetElementByGuid(mesh, heads[i].guid) == NoError) {
            // Both lists grow together, so meshes[m] and before[m] describe the same terrain.
            meshes.Insert(mesh, -1);
            before.Insert(parents[i], -1);
        }
    }
    if (meshes.count == 0)
        return true;
    MV_List<ElemData> objects;
    if (!CollectSiteObjects(ChangedKinds, objects))
        return false;
    MV_List<LayerState> states;
    // From here on failures go through ok and not through a return, because the layer states have
    // to be restored at the end.
    UnlockElementLayers(objects, states, true);
    bool ok = true;
    for (Int32 m = 0; ok && m < meshes.count; ++m) {
        API_Element& mesh = meshes[m];
        const API_Element& old = before[m];
        // A skirt display other than 1 is set back to 1 by a change of that field alone, and the
        // record notes it for the rest of the batch.
        if (mesh.mesh.skirtDisplay != 1) {
            mesh.mesh.skirtDisplay = 1;
            API_Element mask;
            std::memset(&mask, 0, sizeof(mask));
            Mark(mask, mask.mesh.skirtDisplay);
            ok = ChangeMeshFields(mesh, mask);
            record.skirtMadeVisible = true;
        }
        const bool materialChanged = mesh.mesh.sideMat != old.mesh.sideMat;
        // The tolerance ignores rounding noise: a level going from 2.0 to 2.00000005 is no change,
        // while 2.0 to 2.5 lifts the linked objects by 0.5.
        const bool levelChanged = std::fabs(mesh.mesh.level - old.mesh.level) >= 1e-7;
        bool skirtChanged = mesh.mesh.skirtLevel != old.mesh.skirtLevel;
        bool deepened = false;
        ok = ok && EnsureMeshSkirtDepth(mesh, nullptr, deepened);
        // A deepening is a depth change too, even when the user left the depth alone, so the
        // linked objects are given the new value.
        if (ok && deepened) {
            ok = ChangeSkirtDepth(mesh);
            skirtChanged = true;
        }
        if (ok && (materialChanged || skirtChanged || levelChanged))
            ok = UpdateLinkedObjects(objects, mesh, old, materialChanged, skirtChanged,
                                     levelChanged);
    }
    RestoreLayerStates(states);
    return ok;
}

// Carries a move, stretch or similar edit of terrains over to the objects on them. A plain GENE
// edit has no transformation to carry and succeeds at once. A head whose element cannot be read
// fails the step.
bool UpdateAfterTerrainEdit(ElementEventRec& record, MV_List<API_Elem_Head>& heads)
{
    if (heads.count == 0 || record.editPars.typeID == APICode("GENE"))
        return true;
    FloorPlanScope scope;
    if (!scope.ok())
        return false;
    MV_List<API_Element> edited;
    MV_List<API_Element> meshes;
    MV_List<bool> deepenedFlags;
    for (Int32 i = 0; i < heads.count; ++i) {
        API_Element element{};
        if (GetElementByGuid(element, heads[i].guid) != NoError)
            return false;
        if (IsTerrain(element.header)) {
            bool deepened = false;
            if (!EnsureMeshSkirtDepth(element, nullptr, deepened))
                return false;
            if (deepened) {
                if (!ChangeSkirtDepth(element))
                    return false;
                // The event's head is replaced by the one of the changed mesh, so later users of
                // the list do not work with the older state.
                heads[i] = element.header;
            }
            meshes.Insert(element, -1);
            // Inserted for unchanged terrains as well, so that the flags stay parallel to meshes.
            deepenedFlags.Insert(deepened, -1);
        }
        // Takes every element of the batch, terrain or not: the carry step needs them all to leave
        // out objects the user edited directly.
        edited.Insert(element, -1);
    }
    // The order matters: the linked objects are carried first, then paint origins are set from the
    // edited bounds, then deepened skirts are written. A failure skips the steps after it.
    return CarryTerrainEditToSiteObjects(record, edited) &&
           UpdatePaintOriginsAfterTerrainEdit(meshes) &&
           UpdateSkirtParamsOfSiteObjects(meshes, deepenedFlags);
}

namespace {

// The edited terrain meshes of the batch.
MV_List<API_Element> EditedTerrains(const MV_List<API_Element>& edited)
{
    // Keeps the order of the edited elements, which decides the terrain that an unlinked slope
    // range falls to in OwnTerrain.
    MV_List<API_Element> terrains;
    for (Int32 i = 0; i < edited.count; ++i)
        if (IsTerrain(edited[i].header))
            terrains.Insert(edited[i], -1);
    return terrains;
}

// The edited terrain the object stands on; null when it stands on none of them. A slope range
// without a link (of an earlier version) counts as standing on the first.
const API_Element* OwnTerrain(const ElemData& object, const MV_List<API_Element>& terrains)
{
    API_Guid link{};
    if (!TerrainLinkOf(object, link))
        return nullptr;
    if (object.kind == ElemKindSlopeRange && link == APINULLGuid)
        return terrains.count > 0 ? &terrains[0] : nullptr;
    // The result points into the terrains list, so that list must outlive the pointer and not be
    // changed meanwhile.
    for (Int32 t = 0; t < terrains.count; ++t)
        if (terrains[t].header.guid == link)
            return &terrains[t];
    return nullptr;
}

// Redraws the contour objects and the linked slope ranges of each terrain from its surface as
// it stands; a terrain left without a body keeps them as they were and the batch tells the user.
bool RedrawSurfaceDrawings(const MV_List<API_Element>& terrains, const MV_List<ElemData>& ranges,
                           const MV_List<const API_Element*>& rangeTerrains)
{
    bool ok = true;
    for (Int32 t = 0; t < terrains.count; ++t) {
        // Read again from the host, since the drawings must follow the surface after the edit.
        API_Element mesh{};
        if (GetElementByGuid(mesh, terrains[t].header.guid) != NoError)
            return false;
        if (!TerrainHasBody(mesh)) {
            // A missing body is no failure: the message is noted and the next terrain follows.
            NoteBatchMessage(MessageTerrainWithoutBody);
            continue;
        }
        RefreshContourLinesOf(mesh);
        // After a failed rebuild no further slope range is redrawn, but the remaining terrains
        // still have their contour lines refreshed.
        for (Int32 i = 0; ok && i < ranges.count; ++i)
            if (rangeTerrains[i]->header.guid == mesh.header.guid)
                ok = RebuildSlopeRangeObject(ranges[i].element, mesh);
    }
    return ok;
}

}  // namespace

bool TerrainHasBody(const API_Element& mesh)
{
    API_ElemInfo3D info{};
    // Bodies are given as an index range, empty when the first lies above the last: 3 to 3 is one
    // body, 1 to 0 none. The error test comes first because the zeroed record alone would read as
    // 0 to 0.
    return ACAPI_Element_Get3DInfo(mesh.header, &info) == NoError && info.fbody <= info.lbody;
}

// Sorts the site objects of the edited terrains into those the host edits and those redrawn from
// the new surface. The edit runs first and the redrawing follows only if it succeeded and the edit
// was not rigid.
bool CarryTerrainEditToSiteObjects(const ElementEventRec& record,
                                   const MV_List<API_Element>& edited)
{
    MV_List<ElemData> objects;
    if (!CollectSiteObjects(EditedKinds, objects))
        return false;
    const MV_List<API_Element> terrains = EditedTerrains(edited);
    if (terrains.count == 0)
        return true;
    const bool rigid = IsRigidEdit(record.editPars.typeID);
    MV_List<API_Guid> editedGuids;
    for (Int32 i = 0; i < edited.count; ++i)
        editedGuids.Insert(edited[i].header.guid, -1);
    // Each object once, never one the user edited together with its terrain. After an edit that
    // is not rigid the terrain's linked drawings are redrawn instead of edited.
    MV_List<ElemData> taken;
    MV_List<API_Guid> takenGuids;
    MV_List<ElemData> redrawn;
    // Parallel to redrawn; its pointers lead into terrains, which stays unchanged until the end of
    // the method.
    MV_List<const API_Element*> redrawnOn;
    for (Int32 i = 0; i < objects.count; ++i) {
        const ElemData& object = objects[i];
        const API_Guid& guid = object.element.header.guid;
        // An object the user edited together with its terrain has already moved; carrying it again
        // would apply the edit twice. The second test does the same for objects collected more
        // than once.
        if (Contains(editedGuids, guid) || Contains(takenGuids, guid))
            continue;
        const API_Element* terrain = OwnTerrain(object, terrains);
        if (terrain == nullptr)
            continue;
        bool take = true;
        // An object of a triple whose operator name cannot be read, or is not "result", is left
        // out; SyncCutFillResult brings the cut and fill bodies along later.
        if (IsTripleKind(object.kind)) {
            BaseIDLP lp(object.kind);
            MV_String role;
            take = ReadOperatorName(lp, object.element, role) &&
                   CompareText(role, 0, MV_String("result"), 0, 0) == 0;
        }
        if (!rigid && IsSurfaceDrawing(object.kind)) {
            API_Guid link{};
            // A slope range without a link was matched to the first terrain by OwnTerrain. It
            // cannot be redrawn by its link, so after a stretch it is edited with the rest, while
            // a linked one goes to redrawn.
            const bool linked = TerrainLinkOf(object, link) && link != APINULLGuid;
            if (linked) {
                // Contour objects are not listed, because RefreshContourLinesOf works from the
                // mesh.
                if (object.kind == ElemKindSlopeRange) {
                    redrawn.Insert(object, -1);
                    redrawnOn.Insert(terrain, -1);
                }
                take = false;
            }
        }
        if (take) {
            taken.Insert(object, -1);
            takenGuids.Insert(guid, -1);
        }
    }
    bool ok = true;
    // Without the host's edit the objects stay where they are and the chain goes on.
    if (taken.count > 0 && ElementEditInstalled()) {
        MV_List<LayerState> states;
        UnlockElementLayers(taken, states, true);
        MV_List<API_Neig> refs;
        for (Int32 i = 0; i < taken.count; ++i) {
            API_Neig neig;
            if (ElemHeadToNeig(&neig, taken[i].element.header))
                refs.Insert(neig, -1);
        }
        // One call edits all the references together, and each of them then carries the GUID its
        // element has after the edit.
        ok = EditElementRefs(refs, record.editPars) == NoError;
        for (Int32 i = 0; ok && i < taken.count && i < refs.count; ++i) {
            taken[i].element.header.guid = refs[i].guid;
            // Runs after the GUID has been updated, so the cut and fill bodies are synced to the
            // result object as it now is.
            if (IsTripleKind(taken[i].kind))
                ok = SyncCutFillResult(taken[i].element, taken[i].kind, false);
        }
        RestoreLayerStates(states);
    }
    // A rigid edit is finished here, as its drawings were moved with the other objects.
    if (!ok || rigid)
        return ok;
    // A fresh set of states, taken after the first was restored, now for the layers of the slope
    // ranges to be redrawn.
    MV_List<LayerState> states;
    UnlockElementLayers(redrawn, states, true);
    ok = RedrawSurfaceDrawings(terrains, redrawn, redrawnOn);
    RestoreLayerStates(states);
    return ok;
}

bool UpdatePaintOriginsAfterTerrainEdit(const MV_List<API_Element>& meshes)
{
    MV_List<ElemData> areas;
    if (!CollectTaggedElemData(ElemKindPaint, API_ObjectID, false, areas))
        return false;
    // Without paint areas the bounds are not asked for, so a mesh without readable bounds cannot
    // fail the step.
    if (areas.count == 0)
        return true;
    for (Int32 m = 0; m < meshes.count; ++m) {
        double box[6];
        if (GetElementBounds(box, meshes[m].header.guid) != NoError)
            return false;
        for (Int32 i = 0; i < areas.count; ++i) {
            API_Guid terrain{};
            if (!TerrainLinkOf(areas[i], terrain) || terrain != meshes[m].header.guid)
                continue;
            // The first two values of the mesh's bounds become the new origin of the area.
            PaintLP lp;
            lp.kind = ElemKindPaint;
            if (!WritePaintOrigin(lp, areas[i].element, API_Coord{box[0], box[1]}, true))
                return false;
        }
    }
    return true;
}

bool OnTerrainMeshDelete()
{
    MV_List<API_Element> terrains;
    // Giving up here is essential: with an empty or partial list, DeleteOrphanedSiteObjects would
    // take objects of existing terrains for orphans and delete them.
    if (!CollectTaggedElements(ElemKindTerrain, API_MeshID, false, terrains))
        return false;
    return DeleteOrphanedSiteObjects(terrains);
}

// Expects the complete list of remaining terrains. With an empty one, all collected objects that
// have a link count as orphans.
bool DeleteOrphanedSiteObjects(const MV_List<API_Element>& terrains)
{
    MV_List<ElemData> objects;
    if (!CollectSiteObjects(OrphanKinds, objects))
        return false;
    if (objects.count == 0)
        return true;
    MV_List<LayerState> states;
    UnlockElementLayers(objects, states, true);
    MV_List<API_Element> orphans;
    bool ok = true;
    for (Int32 i = 0; i < objects.count; ++i) {
        API_Guid terrain{};
        if (!TerrainLinkOf(objects[i], terrain)) {
            // An unreadable link ends the search and makes the result false; the orphans found
            // before it are still handed to the deletion.
            ok = false;
            break;
        }
        if (terrain == APINULLGuid)
            continue;
        bool found = false;
        for (Int32 t = 0; t < terrains.count && !found; ++t)
            found = terrains[t].header.guid == terrain;
        if (!found)
            orphans.Insert(objects[i].element, -1);
    }
    // Done while the layers are unlocked; the states are restored afterwards whether or not the
    // deletion succeeded.
    const bool deleted = DeleteElements(orphans) == NoError;
    RestoreLayerStates(states);
    return ok && deleted;
}

// Answers false when no host edit is installed, since EditElementRefs then returns an error;
// UpdateLinkedObjects therefore tests for the edit before calling.
bool ElevateElement(API_Element& element, double dz)
{
    MV_List<API_Neig> refs;
    API_Neig neig;
    if (!ElemHeadToNeig(&neig, element.header))
        return false;
    refs.Insert(neig, -1);
    EditParamsRec pars;
    std::memset(&pars, 0, sizeof(pars));
    pars.typeID = APICode("ELEV");
    // Makes the host lift the element itself and not an edited copy.
    pars.withDelete = true;
    pars.endC.z = dz;
    if (EditElementRefs(refs, pars) != NoError)
        return false;
    element.header.guid = refs[0].guid;
    return true;
}
