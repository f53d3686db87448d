// common/HostWindows.cpp - window and database queries and element creation from any window.
#include "HostWindows.h"

#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"

#include "common/Selection.h"

#include "GSRoot.h"

#include <cstring>

namespace {

void Rebuild()
{
    API_RebuildPars pars{};
    pars.regenerate = false;
    ACAPI_Automate(APICode("RBLD"), &pars);
}

// Back to the 3D model after working in the floor plan, with a rebuild of the views.
void LeaveFloorPlan()
{
    SwitchDatabaseTo(APIDb_3DModelID);
    Rebuild();
}

GSErrCode CreateAndDispose(API_Element* element, API_ElementMemo* memo, bool dispose)
{
    const GSErrCode err = ACAPI_Element_Create(element, memo);
    if (memo != nullptr && dispose)
        DisposeElemMemo(memo);
    return err;
}

}  // namespace

Int32 CurrentWindowType()
{
    API_WindowInfo info;
    std::memset(&info, 0, sizeof(info));
    return ACAPI_Database(APICode("GWIN"), &info) == NoError ? info.typeID : 0;
}

GSErrCode SwitchDatabaseTo(Int32 databaseType)
{
    API_DatabaseInfo info;
    std::memset(&info, 0, sizeof(info));
    info.typeID = databaseType;
    return ACAPI_Database(APICode("CDAT"), &info);
}

GSErrCode CreateElementSafe(API_Element* element, API_ElementMemo* memo, bool dispose)
{
    if (!Is3DWindowCurrent())
        return CreateAndDispose(element, memo, dispose);
    if (const GSErrCode err = SwitchDatabaseTo(APIDb_FloorPlanID); err != NoError)
        return err;
    ElemListPair selection;
    if (!GetSelectedElements(selection, true, 0, false, false, 0) || selection.heads.count < 0) {
        LeaveFloorPlan();
        return HostHelperError;
    }
    const GSErrCode err = CreateAndDispose(element, memo, dispose);
    if (selection.heads.count == 0 || err != NoError) {
        LeaveFloorPlan();
        return err;
    }
    // The new element joins the floor plan's selection; the 3D model is made current again and
    // rebuilt as on every other path.
    const bool selected = SelectElement(element->header, true);
    LeaveFloorPlan();
    return selected ? NoError : HostHelperError;
}

bool Is3DWindowCurrent()
{
    return CurrentWindowType() == APIWind_3DModelID;
}

Int32 GetCurrentStoryIndex()
{
    API_StoryInfo info;
    std::memset(&info, 0, sizeof(info));
    if (ACAPI_Environment(APICode("GSTO"), &info) != NoError)
        return NoStoryIndex;
    GSHandle stories = reinterpret_cast<GSHandle>(info.data);
    BMKillHandle(&stories);
    return info.actStory;
}

GSErrCode DisposeElemMemo(API_ElementMemo* memo)
{
    if (memo == nullptr)
        return APIERR_BADPARS;
    GSHandle subElements = reinterpret_cast<GSHandle>(memo->subElements);
    BMKillHandle(&subElements);
    memo->subElements = nullptr;
    return ACAPI_DisposeElemMemoHdls(memo);
}
