// host/src/Groups.cpp - the suspension of groups: the element tool's 'SUSP' and 'ISSG'.
//
// The flag belongs to the project (a new project starts with groups in effect); only the
// command on no elements is served.
#include "Host.h"
#include "Project.h"

namespace StandIn {

namespace {

GSErrCode ElementTool(API_Token token, const API_Elem_Head* /*heads*/, Int32 count,
                      Int32 command, void* /*pars*/)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (command != APICode("SUSP") || count != 0)
        return APIERR_BADPARS;
    Project().groupsSuspended = !Project().groupsSuspended;
    return NoError;
}

}  // namespace

void FillGroupSlots(std::vector<void*>& table)
{
    FillSlot(table, Slot_Element_Tool, ElementTool);
}

bool GroupEnvironment(Int32 code, void* par1, GSErrCode* result)
{
    if (code != APICode("ISSG"))
        return false;
    auto* suspended = static_cast<bool*>(par1);
    *result = suspended == nullptr ? APIERR_BADPARS : NoError;
    if (suspended != nullptr)
        *suspended = Project().groupsSuspended;
    return true;
}

}  // namespace StandIn
