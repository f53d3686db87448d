// shell/api/ElementCalls.cpp - element and selection calls through the host's table.
#include "ElementCalls.h"

#include "HostCalls.h"

using HostInterface::SlotProc;
using HostInterface::Token;

// Forwards selection and element requests to the host through procedures looked up by slot number.
// Each wrapper passes the host token ahead of its own arguments and returns the host's answer
// unchanged. When the lookup yields null, the answer is APIERR_MISSINGFUNCTION and the caller's
// output arguments stay untouched.
GSErrCode ACAPI_Selection_Get(API_SelectionInfo* info, GSHandle* neigs, bool onlyEditable,
                              bool ignorePartialSelection, Int32 relativePosition)
{
    auto proc = SlotProc<HostProc_Selection_Get>(Slot_Selection_Get);
    return proc ? proc(Token(), info, neigs, onlyEditable, ignorePartialSelection, relativePosition)
                : APIERR_MISSINGFUNCTION;
}

GSErrCode ACAPI_Element_Get(API_Element* element, UInt64 mask)
{
    auto proc = SlotProc<HostProc_Element_Get>(Slot_Element_Get);
    return proc ? proc(Token(), element, mask) : APIERR_MISSINGFUNCTION;
}

GSErrCode ACAPI_Element_Select(GSHandle neigs, Int32 count, bool add)
{
    auto proc = SlotProc<HostProc_Element_Select>(Slot_Element_Select);
    return proc ? proc(Token(), neigs, count, add) : APIERR_MISSINGFUNCTION;
}
