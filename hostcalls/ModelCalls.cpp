// hostcalls/ModelCalls.cpp - 3D model and solid-link calls through the table.
#include "hostcalls/ModelCalls.h"

#include "hostcalls/HostCalls.h"

#include "GSRoot.h"

using HostInterface::CallSlot;

GSErrCode ACAPI_Element_Get3DInfo(const API_Elem_Head& head, API_ElemInfo3D* info)
{
    // The reference becomes a pointer because CallSlot deduces its arguments by value and the
    // host's function takes an address; the same holds for the guids below.
    return CallSlot<HostProc_Element_Get3DInfo>(Slot_Element_Get3DInfo, &head, info);
}

GSErrCode ACAPI_3D_GetComponent(API_Component3D* component)
{
    return CallSlot<HostProc_3D_GetComponent>(Slot_3D_GetComponent, component);
}

GSErrCode ACAPI_Element_SolidLink_Create(const API_Guid& target, const API_Guid& operatorGuid,
                                         Int32 operation, Int32 flags)
{
    // target and operatorGuid have the same type, as do operation and flags, so a swap within
    // either pair compiles unnoticed.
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

GSErrCode ACAPI_Element_GetQuantities(const API_Guid& element, const API_QuantityPar* params,
                                      API_Quantities* quantities, const API_QuantitiesMask* mask)
{
    return CallSlot<HostProc_Element_GetQuantities>(Slot_Element_GetQuantities, &element, params,
                                                    quantities, mask);
}

namespace {

// The link of target and operatorGuid from the host's list; false when there is none.
bool FindSolidLink(const API_Guid& target, const API_Guid& operatorGuid, API_SolidLinkInfo* out)
{
    GSHandle links = nullptr;
    Int32 count = 0;
    // Any error, a null slot included, comes back as false, so callers cannot tell a failed query
    // from a link that does not exist. out stays untouched.
    if (ACAPI_Element_SolidLink_GetOperators(target, &links, &count) != NoError)
        return false;
    bool found = false;
    const auto* records = reinterpret_cast<const API_SolidLinkInfo*>(*links);
    // Stops at the first match, so with duplicates the earliest record wins: for a match at index
    // 1 of 3, record 2 is not read.
    for (Int32 i = 0; i < count && !found; ++i)
        if (records[i].operatorGuid == operatorGuid) {
            *out = records[i];
            found = true;
        }
    // Killed only after the match was copied to out, since records points into this storage.
    BMKillHandle(&links);
    return found;
}

}  // namespace

GSErrCode ACAPI_Element_SolidLink_GetTime(const API_Guid& target, const API_Guid& operatorGuid,
                                          UInt32* time, UInt32* subTime)
{
    API_SolidLinkInfo link{};
    // The list is fetched from the host anew for each getter call, and every failure becomes
    // APIERR_GENERAL, even an APIERR_MISSINGFUNCTION from the slot lookup.
    if (!FindSolidLink(target, operatorGuid, &link))
        return APIERR_GENERAL;
    // Either output may be null, so a caller can ask for just one of the two; the getters for
    // operation and flags refuse null instead.
    if (time != nullptr)
        *time = link.time;
    if (subTime != nullptr)
        *subTime = link.subTime;
    return NoError;
}

GSErrCode ACAPI_Element_SolidLink_GetOperation(const API_Guid& target,
                                               const API_Guid& operatorGuid, Int32* operation)
{
    API_SolidLinkInfo link{};
    // The lookup runs first, so a null operation still costs a host query before the error is
    // returned.
    if (!FindSolidLink(target, operatorGuid, &link) || operation == nullptr)
        return APIERR_GENERAL;
    *operation = link.operation;
    return NoError;
}

GSErrCode ACAPI_Element_SolidLink_GetFlags(const API_Guid& target, const API_Guid& operatorGuid,
                                           Int32* flags)
{
    API_SolidLinkInfo link{};
    // The null test has to stay ahead of the write below. On error flags is not written, so the
    // caller's variable keeps its former value.
    if (!FindSolidLink(target, operatorGuid, &link) || flags == nullptr)
        return APIERR_GENERAL;
    *flags = link.flags;
    return NoError;
}
