// terrain/TerrainUpkeep.cpp - the terrain meshes' step of the change dispatcher: new, copied,
// changed, edited and deleted terrains and the site objects that stand on them.
#include "terrain/TerrainMesh.h"

#include "terrain/ElementHelpers.h"
#include "terrain/ElementUtils.h"
#include "terrain/FloorPlanScope.h"
#include "terrain/Geometry.h"
#include "terrain/Layers.h"
#include "terrain/ResultTriples.h"
#include "terrain/TerrainMeshInternal.h"
#include "terrain/TerrainServices.h"

#include "common/Constants.h"
#include "common/Selection.h"
#include "model/Collection.h"
#include "model/ElemTag.h"
#include "model/LibPartParams.h"
#include "model/ParamNames.h"
#include "model/SiteLinks.h"

#include "hostcalls/ElementCalls.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {

// Site objects by the kinds each step looks at.
constexpr std::initializer_list<Int32> ChangedKinds = {7, 19, 6, 5, 8, 9, 10, 15, 12, 11};
constexpr std::initializer_list<Int32> EditedKinds = {7, 19, 6, 5, 8, 9, 10, 15, 12, 11, 18};
constexpr std::initializer_list<Int32> OrphanKinds = {6, 7, 19, 11, 8, 5, 9, 10, 15, 12};

bool CollectSiteObjects(std::initializer_list<Int32> kinds, MV_List<ElemData>& objects)
{
    for (const Int32 kind : kinds)
        if (!CollectTaggedElemData(kind, API_ObjectID, false, objects))
            return false;
    return true;
}

bool IsTerrain(const API_Elem_Head& head)
{
    ElemInfo info;
    return head.typeID == API_MeshID && ReadElemTagDirect(info, ElemKindTerrain, head);
}

bool IsTripleKind(Int32 kind) { return kind == 6 || kind == 7 || kind == 11 || kind == 19; }

template <typename Field>
void Mark(API_Element& mask, Field& field)
{
    (void)mask;
    *reinterpret_cast<UInt8*>(&field) = 0xFF;
}

bool ChangeMeshFields(const API_Element& mesh, const API_Element& mask)
{
    API_Elem_Head head = mesh.header;
    return ACAPI_Element_ChangeParameters(&head, 1, &mesh, nullptr, &mask) == NoError;
}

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
        if (kind != 5 && kind != 9 && kind != 10 && kind != 12) {
            BaseIDLP lp(kind);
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
        if (!ACAPI_Element_Filter(heads[i].guid, APIFilt_IsEditable))
            continue;
        API_Element mesh{};
        ElemInfo info;
        if (GetElementByGuid(mesh, heads[i].guid) != NoError ||
            !ReadElemTagDirect(info, ElemKindTerrain, mesh.header) ||
            mesh.header.typeID != API_MeshID)
            continue;
        ACAPI_Element_AttachObserver(mesh.header.guid);
        // The copy keeps the project offset of the tag it came with.
        if (!WriteTerrainTag(mesh, API_Coord{info.value1, info.value2}))
            return false;
    }
    return true;
}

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
    for (Int32 i = 0; i < heads.count && i < parents.count; ++i) {
        API_Element mesh{};
        if (IsTerrain(heads[i]) && GetElementByGuid(mesh, heads[i].guid) == NoError) {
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
    UnlockElementLayers(objects, states, true);
    bool ok = true;
    for (Int32 m = 0; ok && m < meshes.count; ++m) {
        API_Element& mesh = meshes[m];
        const API_Element& old = before[m];
        if (mesh.mesh.skirtDisplay != 1) {
            mesh.mesh.skirtDisplay = 1;
            API_Element mask;
            std::memset(&mask, 0, sizeof(mask));
            Mark(mask, mask.mesh.skirtDisplay);
            ok = ChangeMeshFields(mesh, mask);
            record.skirtMadeVisible = true;
        }
        const bool materialChanged = mesh.mesh.sideMat != old.mesh.sideMat;
        const bool levelChanged = std::fabs(mesh.mesh.level - old.mesh.level) >= 1e-7;
        bool skirtChanged = mesh.mesh.skirtLevel != old.mesh.skirtLevel;
        bool deepened = false;
        ok = ok && EnsureMeshSkirtDepth(mesh, nullptr, deepened);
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
                heads[i] = element.header;
            }
            meshes.Insert(element, -1);
            deepenedFlags.Insert(deepened, -1);
        }
        edited.Insert(element, -1);
    }
    return CarryTerrainEditToSiteObjects(record, edited) &&
           UpdatePaintOriginsAfterTerrainEdit(meshes) &&
           UpdateSkirtParamsOfSiteObjects(meshes, deepenedFlags);
}

bool CarryTerrainEditToSiteObjects(const ElementEventRec& record,
                                   const MV_List<API_Element>& edited)
{
    MV_List<ElemData> objects;
    if (!CollectSiteObjects(EditedKinds, objects))
        return false;
    if (objects.count == 0)
        return true;
    MV_List<API_Guid> editedGuids;
    bool anyTerrain = false;
    for (Int32 i = 0; i < edited.count; ++i) {
        editedGuids.Insert(edited[i].header.guid, -1);
        anyTerrain = anyTerrain || IsTerrain(edited[i].header);
    }
    if (!anyTerrain)
        return true;
    // Each object once, never one the user edited together with its terrain.
    MV_List<ElemData> taken;
    MV_List<API_Guid> takenGuids;
    for (Int32 i = 0; i < objects.count; ++i) {
        const ElemData& object = objects[i];
        const API_Guid& guid = object.element.header.guid;
        if (Contains(editedGuids, guid) || Contains(takenGuids, guid))
            continue;
        bool take = object.kind == ElemKindSlopeRange;
        if (!take) {
            API_Guid terrain{};
            if (!TerrainLinkOf(object, terrain))
                continue;
            for (Int32 e = 0; e < edited.count && !take; ++e)
                take = terrain == edited[e].header.guid && IsTerrain(edited[e].header);
        }
        if (take && IsTripleKind(object.kind)) {
            BaseIDLP lp(object.kind);
            MV_String role;
            take = ReadOperatorName(lp, object.element, role) &&
                   CompareText(role, 0, MV_String("result"), 0, 0) == 0;
        }
        if (take) {
            taken.Insert(object, -1);
            takenGuids.Insert(guid, -1);
        }
    }
    // Without the host's edit the objects stay where they are and the chain goes on.
    if (taken.count == 0 || !ElementEditInstalled())
        return true;
    MV_List<LayerState> states;
    UnlockElementLayers(taken, states, true);
    MV_List<API_Neig> refs;
    for (Int32 i = 0; i < taken.count; ++i) {
        API_Neig neig;
        if (ElemHeadToNeig(&neig, taken[i].element.header))
            refs.Insert(neig, -1);
    }
    bool ok = EditElementRefs(refs, record.editPars) == NoError;
    for (Int32 i = 0; ok && i < taken.count && i < refs.count; ++i) {
        taken[i].element.header.guid = refs[i].guid;
        if (IsTripleKind(taken[i].kind))
            ok = SyncCutFillResult(taken[i].element, taken[i].kind, false);
    }
    RestoreLayerStates(states);
    return ok;
}

bool UpdatePaintOriginsAfterTerrainEdit(const MV_List<API_Element>& meshes)
{
    MV_List<ElemData> areas;
    if (!CollectTaggedElemData(ElemKindPaint, API_ObjectID, false, areas))
        return false;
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
    if (!CollectTaggedElements(ElemKindTerrain, API_MeshID, false, terrains))
        return false;
    return DeleteOrphanedSiteObjects(terrains);
}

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
    const bool deleted = DeleteElements(orphans) == NoError;
    RestoreLayerStates(states);
    return ok && deleted;
}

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
    pars.withDelete = true;
    pars.endC.z = dz;
    if (EditElementRefs(refs, pars) != NoError)
        return false;
    element.header.guid = refs[0].guid;
    return true;
}
