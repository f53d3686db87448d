// common/ElementCreation.cpp - element creation from any window and memo release.
#include "ElementCreation.h"

#include "HostWindows.h"
#include "Selection.h"

#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"

#include "GSRoot.h"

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

GSErrCode DisposeElemMemo(API_ElementMemo* memo)
{
    if (memo == nullptr)
        return APIERR_BADPARS;
    GSHandle subElements = reinterpret_cast<GSHandle>(memo->subElements);
    BMKillHandle(&subElements);
    memo->subElements = nullptr;
    return ACAPI_DisposeElemMemoHdls(memo);
}
