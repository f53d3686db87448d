// hostcalls/DialogCalls.cpp - palette registration through the host's table.
#include "hostcalls/DialogCalls.h"

#include "hostcalls/HostCalls.h"

// Forwards the registration and removal of a palette to the host: each call looks its function up
// in the bound table, passes the token ahead of the caller's arguments and answers
// APIERR_MISSINGFUNCTION when the lookup gives null.
GSErrCode ACAPI_RegisterModelessWindow(Int32 referenceId, HostPaletteCallback callback,
                                       Int32 flags, const API_Guid* paletteGuid)
{
    auto proc =
        HostInterface::SlotProc<HostProc_RegisterModelessWindow>(Slot_RegisterModelessWindow);
    return proc ? proc(HostInterface::Token(), referenceId, callback, flags, paletteGuid)
                : APIERR_MISSINGFUNCTION;
}

GSErrCode ACAPI_UnregisterModelessWindow(Int32 referenceId)
{
    auto proc =
        HostInterface::SlotProc<HostProc_UnregisterModelessWindow>(Slot_UnregisterModelessWindow);
    return proc ? proc(HostInterface::Token(), referenceId) : APIERR_MISSINGFUNCTION;
}
