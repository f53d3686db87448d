// terrain/ResultTriples.cpp - the triples kept in step through the change dispatcher.
#include "terrain/ResultTriples.h"

#include "terrain/ElementHelpers.h"
#include "terrain/ElementUtils.h"
#include "terrain/FloorPlanScope.h"
#include "terrain/HelperSlabs.h"
#include "terrain/Layers.h"

#include "common/MVString.h"
#include "model/ElemTag.h"
#include "model/LibPartParams.h"
#include "model/ParamNames.h"
#include "model/SiteLinks.h"
#include "model/SiteObjectHelpers.h"

#include "hostcalls/ElementCalls.h"
#include "hostcalls/ModelCalls.h"

#include "GSRoot.h"

#include <cmath>
#include <cstring>

namespace {

constexpr GSErrCode NoOperatorsError = GSErrCode(0x81060001);

// Objects of these four kinds carry the three link parameters that SetCutFillResultFlags writes;
// for other kinds it writes none.
bool IsTripleKind(Int32 kind)
{
    return kind == ElemKindRoad || kind == ElemKindPlateau || kind == ElemKindSidewalk ||
           kind == ElemKindBody;
}

bool RoleIs(const MV_String& role, const char* name)
{
    return CompareText(role, 0, MV_String(name), 0, 0) == 0;
}

// The two partners of an object by its role: a result names its cut and fill, a fill its
// result and cut, a cut (and any other role) its result and fill.
void Partners(const MV_String& role, const API_Guid& result, const API_Guid& cut,
              const API_Guid& fill, API_Guid& a, API_Guid& b)
{
    if (RoleIs(role, "result")) {
        a = cut;
        b = fill;
    } else if (RoleIs(role, "fill")) {
        a = result;
        b = cut;
    } else {
        a = result;
        b = fill;
    }
}

// The link of a partner in the slot of a role.
const API_Guid& SlotOf(const MV_String& role, const API_Guid& result, const API_Guid& cut,
                       const API_Guid& fill)
{
    if (RoleIs(role, "result"))
        return result;
    if (RoleIs(role, "fill"))
        return fill;
    return cut;
}

bool IsNull(const API_Guid& guid) { return guid == APINULLGuid; }

// An element read with every memo part but the sub-elements; both freed by the destructor.
struct ReadObject {
    // An object counts as read only when its memo also has a parameter list, because the callers
    // attach memo.params without checking it again.
    API_Element element{};
    API_ElementMemo memo{};
    bool read = false;
    explicit ReadObject(const API_Guid& guid)
    {
        std::memset(&memo, 0, sizeof(memo));
        read = GetElementByGuid(element, guid) == NoError &&
               GetElementMemoAll(memo, element) == NoError && memo.params != nullptr;
    }
    ~ReadObject() { ACAPI_DisposeElemMemoHdls(&memo); }
    // Copying is ruled out because two copies would each dispose of the same memo handles.
    ReadObject(const ReadObject&) = delete;
    ReadObject& operator=(const ReadObject&) = delete;
};

// These parameters say which role an object plays and what it is linked to, so they differ within
// a triple. SyncCutFillResult leaves them out of its copy; with them, both partners would take
// over the source's role.
bool IsLinkMarker(const MV_String& name)
{
    for (const char* marker : {"IDresult", "IDcut", "IDfill", "IDterrain", "operatore"})
        if (CompareText(name, 0, MV_String(marker), 0, 0) == 0)
            return true;
    return false;
}

Int32 IndexByGuid(const MV_List<API_Element>& list, const API_Guid& guid)
{
    for (Int32 i = 0; i < list.count; ++i)
        if (list[i].header.guid == guid)
            return i;
    return -1;
}

bool DeleteOne(const API_Element& element)
{
    return ACAPI_Element_Delete(&element.header, 1) == NoError;
}

}  // namespace

bool SetCutFillResultFlags(const API_Element& element, const API_Guid& result,
                           const API_Guid& cut, const API_Guid& fill, Int32 kind)
{
    ReadObject object(element.header.guid);
    if (!object.read)
        return false;
    BaseIDLP lp(kind);
    lp.params.Attach(object.memo.params);
    bool written = true;
    if (IsTripleKind(kind)) {
        // A missing link is written as -1 and a present one as 0: with a result and a fill but no
        // cut, the flags are 0, -1, 0.
        Int32 flags[3] = {IsNull(result) ? -1 : 0, IsNull(cut) ? -1 : 0, IsNull(fill) ? -1 : 0};
        written = lp.ExchangeInt(flags[0], LP_IDresult, LPWrite) &&
                  lp.ExchangeInt(flags[1], LP_IDcut, LPWrite) &&
                  lp.ExchangeInt(flags[2], LP_IDfill, LPWrite);
    }
    // The parameter handle belongs to the object's memo, so the list lets go of it before the memo
    // is written back and disposed of.
    lp.params.Attach(nullptr);
    return written && ChangeElementMemo(object.element, object.memo) == NoError;
}

// Carries the shared fields, the ID and the parameters of one object over to its two partners.
// True also covers the cases with nothing to do, an incomplete triple or partners that do not link
// back; false means a read or a change failed. Nothing is changed before all three objects have
// been read and their links checked.
bool SyncCutFillResult(const API_Element& element, Int32 kind, bool switchDatabase)
{
    ReadObject e(element.header.guid);
    if (!e.read)
        return false;
    BaseIDLP lp(kind);
    lp.params.Attach(e.memo.params);
    MV_String role;
    const bool roleRead = lp.ExchangeString(role, LP_operatore, LPRead);
    if (!roleRead)
        return false;
    ElemInfo info;
    if (!ReadElemTagFields(info, kind, e.element, switchDatabase))
        return false;
    API_Guid result{}, cut{}, fill{}, a{}, b{};
    ParseGuid(result, info.resultLink);
    ParseGuid(cut, info.cutLink);
    ParseGuid(fill, info.fillLink);
    Partners(role, result, cut, fill, a, b);
    // With either partner missing there is no full triple to keep in step, which is not an error.
    if (IsNull(a) || IsNull(b))
        return true;
    ReadObject pa(a), pb(b);
    if (!pa.read || !pb.read)
        return false;
    API_Guid links[2][3] = {};
    BaseIDLP la(kind), lb(kind);
    if (!ReadSiteObjectLinks(la, pa.element, &links[0][0], &links[0][1], &links[0][2], nullptr,
                             kind, switchDatabase) ||
        !ReadSiteObjectLinks(lb, pb.element, &links[1][0], &links[1][1], &links[1][2], nullptr,
                             kind, switchDatabase))
        return false;
    const API_Guid& self = element.header.guid;
    // Both partners must name this element in the slot of its own role: for a fill, links[0][2]
    // and links[1][2] must be its GUID. A duplicate that still carries the original's links fails
    // here, as its GUID is new, and so cannot overwrite the original's partners.
    if (!(SlotOf(role, links[0][0], links[0][1], links[0][2]) == self &&
          SlotOf(role, links[1][0], links[1][1], links[1][2]) == self))
        return true;

    MV_List<API_Element> three;
    three.Insert(e.element, -1);
    three.Insert(pa.element, -1);
    three.Insert(pb.element, -1);
    MV_List<LayerState> states;
    // From here on failures only clear ok instead of returning, so that the layer states are
    // always restored at the end.
    UnlockLayersOfElements(three, states, true);

    CopySharedObjectFields(e.element, pa.element, pb.element);
    API_Element mask;
    std::memset(&mask, 0, sizeof(mask));
    // The mask selects the fields for the second change call below; it has to cover what
    // CopySharedObjectFields copies, or a copied field would not reach the partner in the
    // database.
    MarkSharedObjectFields(mask);
    MV_String id;
    GetElementIdString(id, e.element);
    MV_String idB = id;
    SetMemoElementIdText(pa.memo, id);
    SetMemoElementIdText(pb.memo, idB);

    LPParamList& source = lp.params;
    LPParamList targetA, targetB;
    targetA.Attach(pa.memo.params);
    targetB.Attach(pb.memo.params);
    bool ok = true;
    // Parameters are matched by name, not by position, and the first failed copy ends the loop;
    // the changes below are then skipped, so neither partner is written.
    for (Int32 i = 0; ok && i < source.count; ++i) {
        const MV_String name = GetParamNameAt(source, i);
        if (IsLinkMarker(name))
            continue;
        ok = CopyParamBetweenLists(source, targetA, name, name, false, false) &&
             CopyParamBetweenLists(source, targetB, name, name, false, false);
    }
    lp.params.Attach(nullptr);
    for (ReadObject* partner : {&pa, &pb}) {
        if (!ok)
            break;
        API_Elem_Head head = partner->element.header;
        API_Element noMask;
        std::memset(&noMask, 0, sizeof(noMask));
        // Two calls share the work: the first passes the memo with an all-zero mask, so it brings
        // the parameters, and the second passes the marked fields without a memo. A failure at the
        // first partner leaves the second untouched.
        ok = ACAPI_Element_ChangeParameters(&head, 1, &partner->element, &partner->memo,
                                            &noMask) == NoError &&
             ACAPI_Element_Change(&partner->element, &mask, nullptr, 0, true) == NoError;
    }
    RestoreLayerStates(states);
    return ok;
}

// Among newly made objects a result is kept but cut loose from its links, while the other roles
// are deleted, so a copied triple ends as one independent result object.
bool OnNewTripleObjects(Int32 kind, const MV_List<API_Elem_Head>& heads)
{
    FloorPlanScope scope;
    if (!scope.ok())
        return false;
    MV_List<API_Element> doomed;
    for (Int32 i = 0; i < heads.count; ++i) {
        // Elements that are not editable are passed over, not treated as a failure; the same goes
        // for those that cannot be read or lack the tag of this kind.
        if (!ACAPI_Element_Filter(heads[i].guid, APIFilt_IsEditable))
            continue;
        API_Element element{};
        if (GetElementByGuid(element, heads[i].guid) != NoError)
            continue;
        ElemInfo info;
        if (!ReadElemTagDirect(info, kind, element.header))
            continue;
        BaseIDLP lp(kind);
        MV_String role;
        if (!ReadOperatorName(lp, element, role))
            return false;
        if (RoleIs(role, "result")) {
            // Attaching the observer makes the host report later changes of this new object.
            ACAPI_Element_AttachObserver(element.header.guid);
            if (!UnlinkSiteObject(lp, element, kind))
                return false;
        } else {
            // Deletion waits until every head has been handled, so an early return with false has
            // deleted nothing.
            doomed.Insert(element, -1);
        }
    }
    if (doomed.count > 0)
        DeleteElements(doomed);
    return true;
}

// Each changed object acts as the source for its partners. If several members of one triple are in
// the list, they are handled in list order, and the later ones are read again after the earlier
// ones were synchronised.
bool OnChangedTripleObjects(Int32 kind, const MV_List<API_Elem_Head>& heads)
{
    FloorPlanScope scope;
    if (!scope.ok())
        return false;
    for (Int32 i = 0; i < heads.count; ++i) {
        API_Element element{};
        if (GetElementByGuid(element, heads[i].guid) != NoError)
            return false;
        ElemInfo info;
        if (!ReadElemTagDirect(info, kind, element.header))
            continue;
        BaseIDLP lp(kind);
        API_Guid result{}, cut{}, fill{}, a{}, b{};
        MV_String role;
        if (!ReadSiteObjectLinks(lp, element, &result, &cut, &fill, &role, kind, false))
            continue;
        Partners(role, result, cut, fill, a, b);
        // Incomplete triples are dropped here, before SyncCutFillResult reads the whole object and
        // its memo.
        if (IsNull(a) || IsNull(b))
            continue;
        if (!SyncCutFillResult(element, kind, false))
            return false;
    }
    return true;
}

// No list of deleted elements is needed: the objects still in the plan are searched for links
// whose target is gone, and what is left of such a triple is deleted too. The levels of the
// terrain meshes are then brought up to date from the objects that remain.
bool OnDeletedTripleObjects(Int32 kind)
{
    FloorPlanScope scope;
    if (!scope.ok())
        return false;
    MV_List<API_Element> objects;
    if (!CollectTaggedElements(kind, API_ObjectID, false, objects))
        return false;
    if (objects.count == 0)
        return true;
    MV_List<LayerState> states;
    UnlockLayersOfElements(objects, states, true);
    bool ok = true;
    // The loop header does not advance i, because deleting an entry moves the next one into its
    // place.
    for (Int32 i = 0; ok && i < objects.count;) {
        BaseIDLP lp(kind);
        API_Guid result{}, cut{}, fill{}, a{}, b{};
        MV_String role;
        if (!ReadSiteObjectLinks(lp, objects[i], &result, &cut, &fill, &role, kind, false)) {
            ++i;
            continue;
        }
        Partners(role, result, cut, fill, a, b);
        if (IsNull(a) || IsNull(b)) {
            ++i;
            continue;
        }
        // A partner counts as present only if it is in the collected list, so each deletion in the
        // plan must also be made in the list.
        const Int32 ia = IndexByGuid(objects, a);
        const Int32 ib = IndexByGuid(objects, b);
        if (ia >= 0 && ib >= 0) {
            ++i;
            continue;
        }
        if (!DeleteOne(objects[i])) {
            ok = false;
            break;
        }
        objects.Delete(i);
        // The index is looked up again because the deletion above may have shifted it. If the fill
        // of R, C, F is gone, R at 0 finds C at 1 but no F; after R is removed C is at 0 and goes
        // as well. With both partners gone the search gives -1.
        const Int32 present = IndexByGuid(objects, ia >= 0 ? a : b);
        if (present >= 0) {
            if (!DeleteOne(objects[present])) {
                ok = false;
                break;
            }
            objects.Delete(present);
            // Removing an entry before i shifts the unvisited ones down: with i at 3 and the
            // partner at 1, the next object to visit is now at 2, and without the step back it
            // would be skipped.
            if (present < i)
                --i;
        }
    }
    // The levels are only touched when every deletion succeeded, but the layers are restored in
    // either case.
    ok = ok && UpdateTerrainLevels(kind, objects);
    RestoreLayerStates(states);
    return ok;
}

// Gives each terrain mesh the lowest digging level found among its solid operators that are in the
// remaining list. Plateaus and bodies are the only kinds that affect it; for others it succeeds
// without doing anything.
bool UpdateTerrainLevels(Int32 kind, const MV_List<API_Element>& remaining)
{
    if (kind != ElemKindPlateau && kind != ElemKindBody)
        return true;
    MV_List<API_Element> meshes;
    if (!CollectTaggedElements(ElemKindTerrain, API_MeshID, false, meshes))
        return false;
    for (Int32 m = 0; m < meshes.count; ++m) {
        GSHandle links = nullptr;
        Int32 count = 0;
        const GSErrCode err =
            ACAPI_Element_SolidLink_GetOperators(meshes[m].header.guid, &links, &count);
        // This code is taken as a mesh without operators, so the walk goes on to the next mesh;
        // other errors end it.
        if (err == NoOperatorsError)
            continue;
        if (err != NoError)
            return false;
        const auto* infos = links != nullptr ? reinterpret_cast<const API_SolidLinkInfo*>(*links)
                                             : nullptr;
        bool found = false;
        double level = 0.0;
        bool ok = true;
        for (Int32 k = 0; ok && infos != nullptr && k < count; ++k) {
            // Operators outside the given list, such as objects of another kind, have no say in
            // the level.
            const Int32 index = IndexByGuid(remaining, infos[k].operatorGuid);
            if (index < 0)
                continue;
            DiggingLP lp(kind, false);
            double value = 0.0;
            ok = ReadDiggingLevel(lp, remaining[index], value);
            // Levels above 0 are ignored: from -2, -0.5 and 1.5 the result is -2. The flag is
            // needed because the initial 0 is itself a valid level and could not be told from no
            // level at all.
            if (ok && value <= 0.0) {
                level = found ? std::fmin(level, value) : value;
                found = true;
            }
        }
        if (links != nullptr)
            BMKillHandle(&links);
        if (!ok)
            return false;
        // A mesh without a usable level keeps the one it has, and a difference below 1e-7 is not
        // worth a change to the element.
        if (!found || std::fabs(meshes[m].mesh.level - level) < 1e-7)
            continue;
        API_Element mesh = meshes[m];
        mesh.mesh.level = level;
        API_Element mask;
        // Everything in the mask stays zero except the mark on the level, so the rest of the mesh
        // is not rewritten from the copy read earlier.
        std::memset(&mask, 0, sizeof(mask));
        *reinterpret_cast<UInt8*>(&mask.mesh.level) = 0xFF;
        API_Elem_Head head = mesh.header;
        if (ACAPI_Element_ChangeParameters(&head, 1, &mesh, nullptr, &mask) != NoError)
            return false;
    }
    return true;
}

// Appends the linked objects not yet in the list. Only the objects given at the start are
// followed, not the appended ones, and a list that already holds the whole triple does not grow.
// On failure the partners added so far stay in the list.
bool AddTriplePartners(MV_List<API_Element>& objects, Int32 kind)
{
    const Int32 given = objects.count;
    for (Int32 i = 0; i < given; ++i) {
        BaseIDLP lp(kind);
        API_Guid links[3] = {};
        if (!ReadSiteObjectLinks(lp, objects[i], &links[0], &links[1], &links[2], nullptr, kind,
                                 false))
            return false;
        for (const API_Guid& link : links) {
            if (IsNull(link) || IndexByGuid(objects, link) >= 0)
                continue;
            API_Element partner{};
            if (GetElementByGuid(partner, link) != NoError)
                return false;
            objects.Insert(partner, -1);
        }
    }
    return true;
}

// Does the same as AddTriplePartners for a list of mixed kinds: each object's links are read with
// its own kind, and its partners take that kind over.
bool CollectCutFillResultTriple(MV_List<ElemData>& objects)
{
    const Int32 given = objects.count;
    const auto listed = [&](const API_Guid& guid) {
        for (Int32 i = 0; i < objects.count; ++i)
            if (objects[i].element.header.guid == guid)
                return true;
        return false;
    };
    for (Int32 i = 0; i < given; ++i) {
        const Int32 kind = objects[i].kind;
        BaseIDLP lp(kind);
        API_Guid links[3] = {};
        if (!ReadSiteObjectLinks(lp, objects[i].element, &links[0], &links[1], &links[2],
                                 nullptr, kind, false))
            return false;
        for (const API_Guid& link : links) {
            if (IsNull(link) || listed(link))
                continue;
            ElemData partner{};
            partner.kind = kind;
            if (GetElementByGuid(partner.element, link) != NoError)
                return false;
            objects.Insert(partner, -1);
        }
    }
    return true;
}

// Turns the caller's list into the result objects of its triples and selects them: a list holding
// one cut first gains its result and fill, then loses the cut and the fill, and the result is
// selected.
bool SelectResultObjects(MV_List<API_Element>& objects, Int32 kind)
{
    FloorPlanScope scope;
    if (!scope.ok())
        return false;
    // The old selection is cleared first, so it is gone even when a later step fails.
    ACAPI_Element_Select(nullptr, 0, false);
    if (!AddTriplePartners(objects, kind))
        return false;
    // Runs outside any undoable step, so the layers are left as they are: reading a role and
    // selecting need no unlocked layer.
    bool ok = true;
    for (Int32 i = 0; ok && i < objects.count;) {
        BaseIDLP lp(kind);
        MV_String role;
        ok = ReadOperatorName(lp, objects[i], role);
        // An object whose role cannot be read stays in the list and ends the loop, and nothing is
        // selected then; i advances only when nothing was removed.
        if (ok && !RoleIs(role, "result"))
            objects.Delete(i);
        else
            ++i;
    }
    if (ok && objects.count > 0)
        SelectElementList(objects, true);
    return ok;
}
