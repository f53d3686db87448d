// model/Collection.cpp - element collection and the project scan.
//
// The tagged collectors share one walk over the host's element list; each member only decides
// what it appends for a matching element.
#include "Collection.h"

#include "ElemTag.h"

#include "common/HostWindows.h"
#include "common/Selection.h"
#include "hostcalls/ElementCalls.h"

#include <cstring>
#include <initializer_list>

namespace {

// The GUIDs of the type's elements, in the host's order; empty on a host error (ok, when given,
// then false).
MV_List<API_Guid> ElementGuids(Int16 typeID, bool* ok = nullptr)
{
    MV_List<API_Guid> guids;
    GSHandle handle = nullptr;
    const GSErrCode err = ACAPI_Element_GetElemList(typeID, &handle, APIFilt_None, 0);
    if (ok != nullptr)
        *ok = err == NoError;
    // A null handle without an error leaves the list empty while ok still says true, so "no
    // elements of this type" and "could not list them" stay apart for a caller that passes ok.
    if (err == NoError && handle != nullptr) {
        // The handle is a packed run of GUIDs, so its byte size gives the count; the division
        // drops any incomplete record at the end.
        const Int32 n = BMGetHandleSize(handle) / Int32(sizeof(API_Guid));
        for (Int32 i = 0; i < n; ++i)
            guids.Insert(reinterpret_cast<const API_Guid*>(*handle)[i], -1);
    }
    // Both the success and the error path come through here, so a handle the host filled is
    // released once its GUIDs have been copied out.
    BMKillHandle(&handle);
    return guids;
}

// Order matters here: the database is switched before the host is asked for its list, and switched
// back only after the last element is read, because listing, reading and tag lookup all have to
// see the same database.
template <typename Append>
bool CollectTagged(Int32 kind, Int16 typeID, bool switchDatabase, Append append)
{
    // Remembers whether this call made the switch, so that the end restores the 3D database only
    // then; a caller already in the floor plan stays where it was.
    const bool switched = switchDatabase && CurrentWindowType() == APIWind_3DModelID;
    if (switched && SwitchDatabaseTo(APIDb_FloorPlanID) != NoError)
        return false;
    // No ok is passed: a host error while listing looks like a type without elements, and the
    // result is still true.
    const MV_List<API_Guid> guids = ElementGuids(typeID);
    for (Int32 i = 0; i < guids.count; ++i) {
        if (!ACAPI_Element_Filter(guids[i], APIFilt_None, 0))
            continue;
        API_Element element;
        std::memset(&element, 0, sizeof(element));
        // The zeroed element carries only its GUID, the key by which the host looks it up and
        // fills in the rest.
        element.header.guid = guids[i];
        if (ACAPI_Element_Get(&element, 0) != NoError)
            continue;
        ElemInfo info;
        // Only the result counts. The tag's first byte must match the character of kind; the
        // parsed fields in info are dropped with each pass.
        if (ReadElemTagDirect(info, kind, element.header))
            append(element);
    }
    // There is no return between the first switch and this one, so skipped elements cannot leave
    // the host in the wrong database.
    if (switched)
        SwitchDatabaseTo(APIDb_3DModelID);
    return true;
}

// Appends one side of the selection's element list pair to out.
template <typename T>
bool CollectSelected(MV_List<T>& out, MV_List<T> ElemListPair::*side, bool clearFirst,
                     Int16 typeID, bool onlyEditable, bool switchDatabase, Int32 libIndex)
{
    // Emptied before the selection is asked for, so a failed request with clearFirst does not
    // leave the caller's earlier entries behind.
    if (clearFirst)
        out.Clear();
    ElemListPair pair;
    const bool ok = GetSelectedElements(pair, true, typeID, onlyEditable, switchDatabase, libIndex);
    // Runs whatever ok says: anything the pair holds is appended, and the caller learns of a
    // failure only from the result.
    out.InsertList(pair.*side, -1);
    return ok;
}

// Attaches the observer to every element of the type whose tag has the first matching kind.
void ObserveTagged(Int16 typeID, std::initializer_list<Int32> kinds)
{
    const MV_List<API_Guid> guids = ElementGuids(typeID);
    for (Int32 i = 0; i < guids.count; ++i) {
        API_Element element;
        std::memset(&element, 0, sizeof(element));
        element.header.guid = guids[i];
        if (ACAPI_Element_Get(&element, 0) != NoError)
            continue;
        for (const Int32 kind : kinds) {
            ElemInfo info;
            // A tag has one kind character and the characters differ between kinds, so at most one
            // kind can match; their order only decides how many reads are spent. A plateau object
            // fails on the road kind, matches on the second and is attached once.
            if (ReadElemTagDirect(info, kind, element.header)) {
                ACAPI_Element_AttachObserver(guids[i], 0);
                break;
            }
        }
    }
}

}  // namespace

bool CollectTaggedElements(Int32 kind, Int16 typeID, bool switchDatabase,
                           MV_List<API_Element>& out)
{
    return CollectTagged(kind, typeID, switchDatabase,
                         [&](const API_Element& element) { out.Insert(element, -1); });
}

bool CollectTaggedElemHeads(Int32 kind, Int16 typeID, bool switchDatabase,
                            MV_List<API_Elem_Head>& out)
{
    return CollectTagged(kind, typeID, switchDatabase,
                         [&](const API_Element& element) { out.Insert(element.header, -1); });
}

bool CollectTaggedElemData(Int32 kind, Int16 typeID, bool switchDatabase, MV_List<ElemData>& out)
{
    return CollectTagged(kind, typeID, switchDatabase, [&](const API_Element& element) {
        // The element itself does not say under which kind it was found, so the kind is stored
        // beside it; lists gathered over several calls with different kinds stay distinguishable.
        out.Insert(ElemData{element, kind}, -1);
    });
}

void CollectFilteredGuids(GSHandle* guids, Int16 typeID, const MV_List<Int32>* filterCodes)
{
    // The old handle goes first, so each early return below leaves the caller without a stale
    // list. The caller must therefore pass either null or a handle it owns.
    BMKillHandle(guids);
    bool listed = false;
    const MV_List<API_Guid> all = ElementGuids(typeID, &listed);
    if (!listed)
        return;  // the host could not list them: no handle
    MV_List<API_Guid> kept;
    for (Int32 i = 0; i < all.count; ++i) {
        bool pass = ACAPI_Element_Filter(all[i], APIFilt_None, 0);
        // The codes are joined by "and": pass in the loop condition stops at the first code that
        // refuses the element, and an element refused by code 0 is not tested further.
        for (Int32 c = 0; pass && filterCodes != nullptr && c < filterCodes->count; ++c)
            pass = ACAPI_Element_Filter(all[i], UInt32((*filterCodes)[c]), 0);
        if (pass)
            kept.Insert(all[i], -1);
    }
    if (all.handle == nullptr || kept.handle == nullptr)
        return;  // a list could not be allocated: no handle
    *guids = BMAllocateHandle(kept.count * Int32(sizeof(API_Guid)), 0, 0);
    // With nothing kept, the handle is requested with size 0 and the copy is skipped, so an empty
    // result differs from the null of a host error. Three kept GUIDs of 16 bytes each make a block
    // of 48.
    if (*guids != nullptr && kept.count > 0)
        std::memcpy(**guids, kept.Records(), size_t(kept.count) * sizeof(API_Guid));
}

bool CollectElements(MV_List<API_Element>& out, bool clearFirst, Int16 typeID, bool onlyEditable,
                     bool switchDatabase, Int32 libIndex)
{
    // The member pointer selects the side of the pair to copy; the heads variant below differs
    // only in that.
    return CollectSelected(out, &ElemListPair::elements, clearFirst, typeID, onlyEditable,
                           switchDatabase, libIndex);
}

bool CollectSelectedElemHeads(MV_List<API_Elem_Head>& out, bool clearFirst, Int16 typeID,
                              bool onlyEditable, bool switchDatabase, Int32 libIndex)
{
    return CollectSelected(out, &ElemListPair::heads, clearFirst, typeID, onlyEditable,
                           switchDatabase, libIndex);
}

void ScanProjectElements()
{
    ObserveTagged(API_HotspotID, {ElemKindPoint});
    ObserveTagged(API_LineID, {ElemKindBreakLine});
    ObserveTagged(API_MeshID, {ElemKindTerrain});
    // Objects carry many kinds, so they are given in one call: the host's object list is fetched
    // and walked once, not once per kind.
    ObserveTagged(API_ObjectID,
                  {ElemKindRoad, ElemKindPlateau, ElemKindContourLines, ElemKindPaint,
                   ElemKindWall, ElemKindBuilding, ElemKindSidewalk, ElemKindLevelMarker,
                   ElemKindPointMarker, ElemKindRetainingWall, ElemKindSlopeRange, ElemKindBasin,
                   ElemKindBody});
}
