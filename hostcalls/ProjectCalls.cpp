// hostcalls/ProjectCalls.cpp - undoable commands and module data through the host's table.
#include "hostcalls/ProjectCalls.h"

#include "hostcalls/HostCalls.h"

namespace {

// The host runs the body through this trampoline; context is the caller's function object.
GSErrCode RunBody(void* context)
{
    // const is put back here after the const_cast in ACAPI_CallUndoableCommand, so the function
    // object is only invoked, not changed.
    const auto* body = static_cast<const std::function<GSErrCode()>*>(context);
    // An empty function counts as a command that did nothing and succeeded; invoking it would
    // throw std::bad_function_call.
    return *body ? (*body)() : NoError;
}

}  // namespace

GSErrCode ACAPI_CallUndoableCommand(const GS::UniChar* undoText,
                                    const std::function<GSErrCode()>& body)
{
    auto proc = HostInterface::SlotProc<HostProc_CallUndoableCommand>(Slot_CallUndoableCommand);
    // A plain function pointer cannot carry captures, so body travels as the context. Only its
    // address is passed, with no copy made, so the object must outlive the host's use of it. With
    // the slot null, body does not run at all.
    return proc ? proc(HostInterface::Token(), undoText, RunBody,
                       const_cast<std::function<GSErrCode()>*>(&body))
                : APIERR_MISSINGFUNCTION;
}

GSErrCode ACAPI_ModulData_Store(const API_ModulData* info, const GS::UniChar* name)
{
    auto proc = HostInterface::SlotProc<HostProc_ModulData_Store>(Slot_ModulData_Store);
    return proc ? proc(HostInterface::Token(), info, name) : APIERR_MISSINGFUNCTION;
}

GSErrCode ACAPI_ModulData_Get(API_ModulData* info, const GS::UniChar* name)
{
    auto proc = HostInterface::SlotProc<HostProc_ModulData_Get>(Slot_ModulData_Get);
    return proc ? proc(HostInterface::Token(), info, name) : APIERR_MISSINGFUNCTION;
}

GSErrCode ACAPI_ModulData_Delete(const GS::UniChar* name)
{
    auto proc = HostInterface::SlotProc<HostProc_ModulData_Delete>(Slot_ModulData_Delete);
    return proc ? proc(HostInterface::Token(), name) : APIERR_MISSINGFUNCTION;
}

API_Guid HostGuidFromIndex(const API_Guid& reference, Int32 index)
{
    API_Guid guid = APINULLGuid;
    auto proc = HostInterface::SlotProc<HostProc_HostGuidFromIndex>(Slot_HostGuidFromIndex);
    // APINULLGuid is returned on failure even if the host had already written to guid.
    if (proc == nullptr || proc(HostInterface::Token(), &reference, index, &guid) != NoError)
        return APINULLGuid;
    return guid;
}
