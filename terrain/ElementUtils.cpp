// terrain/ElementUtils.cpp - element, window and text helpers over the host's calls.
#include "terrain/ElementUtils.h"

#include "common/HostWindows.h"
#include "common/Selection.h"
#include "model/SiteLinks.h"
#include "model/SiteObjectHelpers.h"
#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "terrain/ToolBase.h"

#include "GSRoot.h"
#include "HostInput.h"

#include <cstring>
#include <iterator>

namespace {

// ApplyElementTool returns this when its header array cannot be allocated, so the caller sees an
// error and not the 0 of an empty list.
constexpr GSErrCode kNoHeadBuffer = -7003;

// Section, elevation and interior elevation windows, whose type numbers are their databases'.
bool IsMarkerWindow(Int32 windowType)
{
    return windowType == APIWind_SectionID || windowType == APIDb_ElevationID ||
           windowType == APIDb_InteriorElevationID;
}

// Reads the element of the GUID and, when memo is not null, its memo.
GSErrCode ReadElementAndMemo(const API_Guid& guid, API_Element& element, API_ElementMemo* memo)
{
    GSErrCode err = GetElementByGuid(element, guid);
    // When the element read fails the memo is not touched, not even zeroed, so a caller that
    // disposes of it afterwards must have zeroed it itself.
    if (err == NoError && memo != nullptr)
        err = GetElementMemoAll(*memo, element);
    return err;
}

// In a marker window: the neighbour's element, or a hotlink instance's source from the floor
// plan, read in the database of the window.
GSErrCode ReadMarkerWindowElement(const API_Neig& neig, API_Element& element,
                                  API_ElementMemo* memo)
{
    API_NeigID kind = API_NeigID(neig.neigID);
    API_ElemTypeID type = API_ZombieElemID;
    // A failed lookup counts as "not a hotlink": the neighbour's own GUID is then read in the
    // window's database.
    if (ACAPI_Goodies(APICode("NTOE"), &kind, &type) != NoError)
        type = API_ZombieElemID;
    // Read before any switch, while the window's own database is current, because the hotlink's
    // source GUID comes out of this record.
    API_Element first;
    GSErrCode err = GetElementByGuid(first, neig.guid);
    if (err != NoError)
        return err;
    API_DatabaseInfo remembered;
    std::memset(&remembered, 0, sizeof(remembered));
    err = ACAPI_Database(APICode("GDAT"), &remembered);
    if (err != NoError)
        return err;
    API_Guid guid = neig.guid;
    if (type == API_HotlinkID) {
        err = SwitchDatabaseTo(APIDb_FloorPlanID);
        guid = first.hotlink.sourceGuid;
    }
    // A refused switch skips the read but still reaches the restore below, whose own result is
    // dropped so that the first error is the one returned.
    if (err == NoError)
        err = ReadElementAndMemo(guid, element, memo);
    ACAPI_Database(APICode("CDAT"), &remembered);
    return err;
}

}  // namespace

GSErrCode SwitchToFloorPlan()
{
    API_WindowInfo info;
    std::memset(&info, 0, sizeof(info));
    info.typeID = APIWind_FloorPlanID;
    return ACAPI_Automate(APICode("CHWD"), &info);
}

GSErrCode GetElementBounds(double box[6], const API_Guid& guid)
{
    API_Box3D bounds{};
    API_Guid id = guid;
    const GSErrCode err = ACAPI_Database(APICode("CABO"), &id, &bounds);
    if (err != NoError) {
        SetEmptyBox(box);
        return err;
    }
    box[0] = bounds.xMin;
    box[1] = bounds.yMin;
    box[2] = bounds.zMin;
    box[3] = bounds.xMax;
    box[4] = bounds.yMax;
    box[5] = bounds.zMax;
    return NoError;
}

void ParseGuid(API_Guid& guid, const MV_String& text)
{
    guid = GuidFromText(text);
}

void TruncateToBuffer(const MV_String& text, MV_String& out, UInt32 n)
{
    // out is emptied before text is read, so the two must be different strings.
    out = MV_String("");
    if (text.buffer == nullptr || text.length == 0 || n <= 1)
        return;
    // With n = 5, "abcd" is copied whole, while "abcde" gives "abcd"; one place stays free for the
    // terminator.
    out.AppendChars(text.buffer, text.length < n ? text.length : n - 1);
}

GSErrCode DeleteElementHeads(const MV_List<API_Elem_Head>& heads)
{
    // The list's records are the heads the host call takes: no copy.
    if (heads.count == 0)
        return NoError;
    return ACAPI_Element_Delete(heads.Records(), heads.count);
}

GSErrCode ApplyElementTool(const MV_List<API_Element>* elements, Int32 tool)
{
    // No list and an empty list differ: the first hands the host a null array so that it works on
    // its selection, the second must do nothing at all.
    if (elements == nullptr)
        return ACAPI_Element_Tool(nullptr, 0, tool, nullptr);
    if (elements->count == 0)
        return NoError;
    // The host wants headers packed one after another, while in the list each header sits inside a
    // larger element record, so they are gathered into an array of their own.
    auto* buffer = static_cast<API_Elem_Head*>(
        GS::MemoryManager::Allocate(size_t(elements->count) * sizeof(API_Elem_Head)));
    if (buffer == nullptr)
        return kNoHeadBuffer;
    for (Int32 i = 0; i < elements->count; ++i)
        buffer[i] = (*elements)[i].header;
    const GSErrCode err = ACAPI_Element_Tool(buffer, elements->count, tool, nullptr);
    GS::MemoryManager::Free(buffer);
    return err;
}

bool SelectElementList(const MV_List<API_Element>& elements, bool add)
{
    GSHandle neigs = nullptr;
    // The references are built before the old selection is cleared, so a failure here leaves the
    // selection as it was.
    if (!ElementsToNeigs(elements, &neigs) || neigs == nullptr)
        return false;
    const Int32 count = BMGetHandleSize(neigs) / Int32(sizeof(API_Neig));
    // Without add, the call with no references and false empties the selection first; if that is
    // refused, nothing is added.
    GSErrCode err = add ? NoError : ACAPI_Element_Select(nullptr, 0, false);
    if (err == NoError)
        err = ACAPI_Element_Select(neigs, count, true);
    BMKillHandle(&neigs);
    return err == NoError;
}

void SetMemoElementIdText(API_ElementMemo& memo, MV_String& text)
{
    GSHandle old = reinterpret_cast<GSHandle>(memo.elemInfoString);
    BMKillHandle(&old);
    // Cleared at once, so that a failed allocation below leaves the memo with no text instead of a
    // pointer to the released handle.
    memo.elemInfoString = nullptr;
    const UInt32 n = text.buffer == nullptr ? 0 : text.length;
    // One unit more than the text holds, for the terminator: 3 characters take 4 units, and an
    // empty text still gets a handle with the terminator alone.
    GSHandle h = BMAllocateHandle(Int32((n + 1) * sizeof(GS::UniChar)), 0, 0);
    if (h != nullptr) {
        auto* units = reinterpret_cast<GS::UniChar*>(*h);
        if (n > 0)
            std::memcpy(units, text.buffer, n * sizeof(GS::UniChar));
        units[n] = 0;
        memo.elemInfoString = reinterpret_cast<GS::UniChar**>(h);
    }
    text = MV_String("");
}

void FlattenPolyArcs(MV_Poly& poly, Int32 divisions, double tolerance)
{
    if (poly.vertices.count < 1)
        return;
    // Flattened into a second polygon, since the source is still being read while the result
    // grows.
    MV_Poly flat;
    poly.Flatten(flat, divisions, tolerance);
    poly = flat;
}

bool GetObjectToolDefaults(API_Element& element, API_ElementMemo* memo)
{
    API_ToolBoxItem current{};
    if (ACAPI_Environment(APICode("GTBX"), &current) != NoError)
        return false;
    // The toolbox is touched only when another tool is active, and just that case needs the
    // restore below.
    const bool switched = current.typeID != API_ObjectID;
    if (switched) {
        API_ToolBoxItem object{};
        object.typeID = API_ObjectID;
        if (ACAPI_Environment(APICode("STBX"), &object) != NoError)
            return false;
    }
    // Both returns above leave element and memo as the caller passed them; from here on they are
    // overwritten.
    std::memset(&element, 0, sizeof(element));
    if (memo != nullptr)
        std::memset(memo, 0, sizeof(*memo));
    element.header.typeID = API_ObjectID;
    const bool ok = ACAPI_Element_GetDefaults(&element, memo) == NoError;
    if (switched)
        ACAPI_Environment(APICode("STBX"), &current);
    return ok;
}

bool GetPartObjectDefaults(Int32 libPartIndex, API_Element& element, API_ElementMemo& memo)
{
    // Zeroed here as well, because GetObjectToolDefaults can return before it zeroes the memo, and
    // the disposal below would then run over undefined handles.
    std::memset(&memo, 0, sizeof(memo));
    if (!GetObjectToolDefaults(element, &memo)) {
        ACAPI_DisposeElemMemoHdls(&memo);
        return false;
    }
    // The tool's own default parameters are released first, as the library part's handle takes
    // their place in the same field.
    if (memo.params != nullptr)
        ACAPI_DisposeAddParHdl(&memo.params);
    if (!GetLibPartDefaultParams(libPartIndex, &memo.params, nullptr, nullptr, nullptr)) {
        ACAPI_DisposeElemMemoHdls(&memo);
        return false;
    }
    return true;
}

GSErrCode GetElementByGuid(API_Element& element, const API_Guid& guid)
{
    // This wipes the header too, so the GUID is set afterwards, and guid must not be a reference
    // into element itself.
    std::memset(&element, 0, sizeof(element));
    element.header.guid = guid;
    return ACAPI_Element_Get(&element);
}

GSErrCode GetElementMemoAll(API_ElementMemo& memo, const API_Element& element)
{
    // Handles still held by the memo would be lost here, so a memo in use has to be disposed of
    // before the call. Zeroing lets the caller dispose of it even after a failed read.
    std::memset(&memo, 0, sizeof(memo));
    return ACAPI_Element_GetMemo(element.header.guid, &memo, SiteObjectMemoMask);
}

GSErrCode GetElementFromNeig(const API_Neig& neig, API_Element& element, API_ElementMemo* memo)
{
    API_WindowInfo window;
    std::memset(&window, 0, sizeof(window));
    GSErrCode err = ACAPI_Database(APICode("GWIN"), &window);
    if (err != NoError)
        return err;
    if (IsMarkerWindow(window.typeID))
        return ReadMarkerWindowElement(neig, element, memo);
    API_DatabaseInfo remembered;
    std::memset(&remembered, 0, sizeof(remembered));
    // The current database is noted before the switch; if it cannot be read, nothing has been
    // switched and there is nothing to put back.
    err = ACAPI_Database(APICode("GDAT"), &remembered);
    if (err != NoError)
        return err;
    err = SwitchDatabaseTo(APIDb_FloorPlanID);
    if (err == NoError)
        err = ReadElementAndMemo(neig.guid, element, memo);
    ACAPI_Database(APICode("CDAT"), &remembered);
    return err;
}

bool IsFloorPlanWindow()
{
    return CurrentWindowType() == APIWind_FloorPlanID;
}

void FormatLengthWithUnit(MV_String& out, const DGUnitData& unit, double value, Int32 decimals)
{
    out = MV_String("");
    GS::UniChar text[64];
    const Int32 length = DGDoubleToStringUnit(&unit, value, decimals, text, Int32(std::size(text)));
    // The returned length leaves out the terminator: 63 characters still fit the 64 units, while
    // 64 or more need the second call with length + 1 units.
    if (length < Int32(std::size(text))) {
        out.AppendChars(text, UInt32(length));
        return;
    }
    // Huge values run to hundreds of digits.
    auto* wide = static_cast<GS::UniChar*>(
        GS::MemoryManager::Allocate((size_t(length) + 1) * sizeof(GS::UniChar)));
    if (wide == nullptr)
        return;
    DGDoubleToStringUnit(&unit, value, decimals, wide, length + 1);
    out.AppendChars(wide, UInt32(length));
    GS::MemoryManager::Free(wide);
}

void ReverseVertexList(MV_List<MV_Coord3DLong>& vertices)
{
    vertices.Reverse();
}
