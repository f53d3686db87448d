// shell/api/LibraryCalls.cpp - library-part search and get through the host's table.
#include "LibraryCalls.h"

#include "HostCalls.h"

// Passes library-part searches and reads to the host's procedures, token first, and returns their
// answer as it is; a slot without a procedure gives APIERR_MISSINGFUNCTION and leaves the record
// unchanged.
GSErrCode ACAPI_LibPart_Search(API_LibPart* libPart, bool createIfMissing, bool onlyPlaceable)
{
    auto proc = HostInterface::SlotProc<HostProc_LibPart_Search>(Slot_LibPart_Search);
    return proc ? proc(HostInterface::Token(), libPart, createIfMissing, onlyPlaceable)
                : APIERR_MISSINGFUNCTION;
}

GSErrCode ACAPI_LibPart_Get(API_LibPart* libPart)
{
    auto proc = HostInterface::SlotProc<HostProc_LibPart_Get>(Slot_LibPart_Get);
    return proc ? proc(HostInterface::Token(), libPart) : APIERR_MISSINGFUNCTION;
}
