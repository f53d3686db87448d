// common/Selection.cpp - selection helpers over the host's element and selection calls.
#include "Selection.h"

#include "HostWindows.h"

#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"

#include <cstring>

namespace {

// Converts between the host's selection references and element records. Reading takes the
// references of the selection, fetches each element by its GUID, filters the results and appends
// header and record together, which keeps the two lists parallel. The other direction looks up the
// reference kind by element type in a table, for a single element to select or for a whole list.
// Handles obtained here are released before returning, except the one the list conversions give to
// their caller.
struct NeigKind {
    Int32 kind;
    Int32 index;
};

// Reference kind and index per element type 1 to 45; kind 0 marks a type without reference.
constexpr NeigKind kNeigKinds[46] = {
    {0, 0},    {1, 1},   {5, 0},   {6, 1},   {10, 0},  {12, 0},  {13, 1},  {14, 1},
    {15, 1},   {17, 1},  {21, 1},  {27, 1},  {28, 1},  {29, 1},  {31, 1},  {32, 1},
    {33, 1},   {34, 1},  {38, 1},  {40, 1},  {42, 1},  {44, 1},  {46, 1},  {48, 1},
    {50, 1},   {51, 1},  {53, 1},  {0, 0},   {0, 0},   {55, 1},  {77, 1},  {57, 1},
    {58, 1},   {88, 1},  {91, 1},  {84, 1},  {0, 0},   {97, 1},  {101, 1}, {105, 1},
    {108, 1},  {110, 1}, {112, 1}, {114, 1}, {117, 0}, {122, 1},
};


// The library part an element was placed from; windows, doors, objects and lamps only.
bool LibraryIndexMatches(const API_Element& element, Int32 libIndex)
{
    // The type is tested first because it decides which part of the element record holds the
    // library index.
    switch (element.header.typeID) {
    case API_WindowID:
    case API_DoorID:
        return element.window.openingBase.libInd == libIndex;
    case API_ObjectID:
    case API_LampID:
        return element.object.libInd == libIndex;
    default:
        return false;
    }
}

template <typename Record, typename HeadOf>
bool RecordsToNeigs(const MV_List<Record>& records, GSHandle* neigs, HeadOf headOf)
{
    // References are collected first, so the handle can be allocated at its exact size. Records
    // without a reference kind are skipped: five records with two such types give three
    // references, whose positions then differ from the list's.
    MV_List<API_Neig> converted;
    for (Int32 i = 0; i < records.count; ++i) {
        API_Neig neig;
        if (ElemHeadToNeig(&neig, headOf(records[i])))
            converted.Insert(neig, -1);
    }
    *neigs = BMAllocateHandle(converted.count * Int32(sizeof(API_Neig)), 2, 0);
    if (*neigs == nullptr)
        return false;
    if (converted.count > 0)
        std::memcpy(**neigs, converted.Records(), size_t(converted.count) * sizeof(API_Neig));
    return true;
}

}  // namespace

bool ElemHeadToNeig(API_Neig* neig, const API_Elem_Head& head)
{
    std::memset(neig, 0, sizeof(*neig));
    neig->guid = head.guid;
    // The range test must precede the lookup, since the table ends at index 45. The GUID is
    // already set when this returns false. Type 2, for example, gives kind 5 and index 0.
    if (head.typeID < 1 || head.typeID > 45 || kNeigKinds[head.typeID].kind == 0)
        return false;
    neig->neigID = kNeigKinds[head.typeID].kind;
    neig->inIndex = kNeigKinds[head.typeID].index;
    return true;
}

bool GetSelectedElements(ElemListPair& pair, bool clearFirst, Int16 typeId, bool onlyEditable,
                         bool floorPlanIn3D, Int32 libIndex)
{
    MV_List<API_Element> selected;
    const bool in3D = CurrentWindowType() == APIWind_3DModelID;
    // Emptied before the host is asked, so an empty selection or a failure also leaves the lists
    // empty.
    if (clearFirst) {
        pair.heads.Clear();
        pair.elements.Clear();
    }
    API_SelectionInfo info{};
    GSHandle refs = nullptr;
    const GSErrCode err = ACAPI_Selection_Get(&info, &refs, onlyEditable, true, 0);
    // The marquee is not used; releasing it here covers every return below.
    BMKillHandle(&info.marquee);
    if (err == APIERR_NOSEL || (err == NoError && info.typeID == API_SelEmpty)) {
        BMKillHandle(&refs);
        return true;
    }
    if (err != NoError) {
        BMKillHandle(&refs);
        return false;
    }
    // Remembers whether the database really has to change, so the way back is taken only after a
    // switch.
    const bool switched = floorPlanIn3D && in3D;
    if (switched && SwitchDatabaseTo(APIDb_FloorPlanID) != NoError) {
        BMKillHandle(&refs);
        return false;
    }
    // The host counts the references; the handle bounds how many can really be read.
    Int32 n = onlyEditable ? info.sel_nElemEdit : info.sel_nElem;
    const Int32 held = BMGetHandleSize(refs) / Int32(sizeof(API_Neig));
    if (n > held)
        n = held;
    for (Int32 i = 0; i < n; ++i) {
        API_Element element;
        // Zeroed so that the GUID is the only thing identifying the element to the host.
        std::memset(&element, 0, sizeof(element));
        element.header.guid = reinterpret_cast<const API_Neig*>(*refs)[i].guid;
        // An element that cannot be read is left out; the call as a whole still succeeds.
        if (ACAPI_Element_Get(&element, 0) == NoError)
            selected.Insert(element, -1);
    }
    for (Int32 i = 0; i < selected.count; ++i) {
        const API_Element& element = selected[i];
        if (typeId != 0 && element.header.typeID != typeId)
            continue;
        if (libIndex > 0 && !LibraryIndexMatches(element, libIndex))
            continue;
        pair.heads.Insert(element.header, -1);
        pair.elements.Insert(element, -1);
    }
    // No return lies between the switch and this point, so the 3D database is current again before
    // the caller goes on.
    if (switched)
        SwitchDatabaseTo(APIDb_3DModelID);
    BMKillHandle(&refs);
    return true;
}

bool SelectElement(const API_Elem_Head& head, bool add)
{
    GSHandle refs = BMAllocateHandle(Int32(sizeof(API_Neig)), 2, 0);
    // Lack of memory also gives true, because false is kept for a refusal by the host.
    if (refs == nullptr)
        return true;
    bool ok = true;
    if (ElemHeadToNeig(reinterpret_cast<API_Neig*>(*refs), head))
        ok = ACAPI_Element_Select(refs, 1, add) == NoError;
    BMKillHandle(&refs);
    return ok;
}

bool ElementsToNeigs(const MV_List<API_Element>& elements, GSHandle* neigs)
{
    // The lambda names a reference as its return type; without it each header would be copied.
    return RecordsToNeigs(elements, neigs, [](const API_Element& e) -> const API_Elem_Head& {
        return e.header;
    });
}

bool ElemHeadsToNeigs(const MV_List<API_Elem_Head>& heads, GSHandle* neigs)
{
    return RecordsToNeigs(heads, neigs, [](const API_Elem_Head& h) -> const API_Elem_Head& {
        return h;
    });
}
