// shell/hostcalls/ModelCalls.cpp - 3D model and solid-link calls through the table.
#include "hostcalls/ModelCalls.h"

#include "hostcalls/HostCalls.h"

using HostInterface::CallSlot;

// Hands 3D model reads and solid-link requests to the host, one CallSlot per function, and returns
// its result unchanged. Heads and guids arrive as references and go on as addresses, while output
// pointers are passed through without a check.
GSErrCode ACAPI_Element_Get3DInfo(const API_Elem_Head& head, API_ElemInfo3D* info)
{
    return CallSlot<HostProc_Element_Get3DInfo>(Slot_Element_Get3DInfo, &head, info);
}

GSErrCode ACAPI_3D_GetComponent(API_Component3D* component)
{
    return CallSlot<HostProc_3D_GetComponent>(Slot_3D_GetComponent, component);
}

GSErrCode ACAPI_Element_SolidLink_Create(const API_Guid& target, const API_Guid& operatorGuid,
                                         Int32 operation, Int32 flags)
{
    // Target and operator have the same type, so the compiler does not catch a swapped pair; the
    // target goes first here, as in the removal.
    return CallSlot<HostProc_Element_SolidLink_Create>(Slot_Element_SolidLink_Create, &target,
                                                       &operatorGuid, operation, flags);
}

GSErrCode ACAPI_Element_SolidLink_Remove(const API_Guid& target, const API_Guid& operatorGuid)
{
    return CallSlot<HostProc_Element_SolidLink_Remove>(Slot_Element_SolidLink_Remove, &target,
                                                       &operatorGuid);
}

GSErrCode ACAPI_Element_SolidLink_GetOperators(const API_Guid& target, GSHandle* links,
                                               Int32* count)
{
    return CallSlot<HostProc_Element_SolidLink_GetOperators>(Slot_Element_SolidLink_GetOperators,
                                                             &target, links, count);
}
