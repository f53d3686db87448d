// terrain/ElementUtils.cpp - element, window and text helpers over the host's calls.
#include "terrain/ElementUtils.h"

#include "common/Selection.h"
#include "model/SiteLinks.h"
#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "terrain/ToolBase.h"

#include "GSRoot.h"

#include <cstring>

namespace {

constexpr GSErrCode kNoHeadBuffer = -7003;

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
        for (int i = 0; i < 3; ++i) {
            box[i] = EmptyBoxMin;
            box[i + 3] = EmptyBoxMax;
        }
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
    out = MV_String("");
    if (text.buffer == nullptr || text.length == 0 || n <= 1)
        return;
    out.AppendChars(text.buffer, text.length < n ? text.length : n - 1);
}

GSErrCode DeleteElementHeads(const MV_List<API_Elem_Head>& heads)
{
    if (heads.count == 0)
        return NoError;
    auto* buffer =
        static_cast<API_Elem_Head*>(GS::MemoryManager::Allocate(size_t(heads.count) * sizeof(API_Elem_Head)));
    if (buffer == nullptr)
        return NoError;
    for (Int32 i = 0; i < heads.count; ++i)
        buffer[i] = heads[i];
    const GSErrCode err = ACAPI_Element_Delete(buffer, heads.count);
    GS::MemoryManager::Free(buffer);
    return err;
}

GSErrCode ApplyElementTool(const MV_List<API_Element>* elements, Int32 tool)
{
    if (elements == nullptr)
        return ACAPI_Element_Tool(nullptr, 0, tool, nullptr);
    if (elements->count == 0)
        return NoError;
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
    if (!ElementsToNeigs(elements, &neigs) || neigs == nullptr)
        return false;
    const Int32 count = BMGetHandleSize(neigs) / Int32(sizeof(API_Neig));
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
    memo.elemInfoString = nullptr;
    const UInt32 n = text.buffer == nullptr ? 0 : text.length;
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
    MV_Poly flat;
    poly.Flatten(flat, divisions, tolerance);
    poly = flat;
}

bool GetObjectToolDefaults(API_Element& element, API_ElementMemo* memo)
{
    API_ToolBoxItem current{};
    if (ACAPI_Environment(APICode("GTBX"), &current) != NoError)
        return false;
    const bool switched = current.typeID != API_ObjectID;
    if (switched) {
        API_ToolBoxItem object{};
        object.typeID = API_ObjectID;
        if (ACAPI_Environment(APICode("STBX"), &object) != NoError)
            return false;
    }
    std::memset(&element, 0, sizeof(element));
    if (memo != nullptr)
        std::memset(memo, 0, sizeof(*memo));
    element.header.typeID = API_ObjectID;
    const bool ok = ACAPI_Element_GetDefaults(&element, memo) == NoError;
    if (switched)
        ACAPI_Environment(APICode("STBX"), &current);
    return ok;
}
