// host/src/engine/SolidLinks.cpp - the solid-link calls and the links a target's body applies.
#include "Engine.h"
#include "GSRoot.h"
#include "Host.h"
#include "Project.h"

#include <algorithm>

namespace StandIn {

// The target's links whose operators exist, in link order.
std::vector<StoredSolidLink> LinksOf(const API_Guid& target)
{
    std::vector<StoredSolidLink> links;
    for (const StoredSolidLink& link : Project().solidLinks)
        if (link.target == target && FindElement(link.operatorGuid) != nullptr)
            links.push_back(link);
    std::stable_sort(links.begin(), links.end(), [](const auto& a, const auto& b) {
        return a.time != b.time ? a.time < b.time : a.subTime < b.subTime;
    });
    return links;
}

namespace {

GSErrCode SolidLinkCreate(API_Token token, const API_Guid* target, const API_Guid* op,
                          Int32 operation, Int32 flags)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (target == nullptr || op == nullptr)
        return APIERR_BADPARS;
    if (operation != APICode("SSUU") && operation != APICode("SSUD") &&
        operation != APICode("SADD"))
        return APIERR_BADPARS;
    if (FindElement(*target) == nullptr || FindElement(*op) == nullptr)
        return APIERR_BADID;
    if (*target == *op)
        return APIERR_BADPARS;
    ProjectState& project = Project();
    auto& links = project.solidLinks;
    links.erase(std::remove_if(links.begin(), links.end(),
                               [](const StoredSolidLink& l) {
                                   return FindElement(l.target) == nullptr ||
                                          FindElement(l.operatorGuid) == nullptr;
                               }),
                links.end());
    for (const StoredSolidLink& link : links)
        if (link.target == *target && link.operatorGuid == *op)
            return APIERR_LINKEXIST;
    links.push_back(StoredSolidLink{*target, *op, operation, flags, project.nextLinkTime++, 0});
    return NoError;
}

GSErrCode SolidLinkRemove(API_Token token, const API_Guid* target, const API_Guid* op)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (target == nullptr || op == nullptr)
        return APIERR_BADPARS;
    auto& links = Project().solidLinks;
    for (auto it = links.begin(); it != links.end(); ++it)
        if (it->target == *target && it->operatorGuid == *op) {
            links.erase(it);
            return NoError;
        }
    return APIERR_GENERAL;
}

GSErrCode SolidLinkGetOperators(API_Token token, const API_Guid* target, GSHandle* out,
                                Int32* count)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (target == nullptr || out == nullptr)
        return APIERR_BADPARS;
    *out = nullptr;
    if (count != nullptr)
        *count = 0;
    const std::vector<StoredSolidLink> links = LinksOf(*target);
    if (links.empty())
        return APIERR_GENERAL;
    *out = BMAllocateHandle(Int32(links.size() * sizeof(API_SolidLinkInfo)), 0, 0);
    if (*out == nullptr)
        return APIERR_GENERAL;
    auto* records = reinterpret_cast<API_SolidLinkInfo*>(**out);
    for (size_t i = 0; i < links.size(); ++i)
        records[i] = API_SolidLinkInfo{links[i].operatorGuid, links[i].operation, links[i].flags,
                                       links[i].time, links[i].subTime};
    if (count != nullptr)
        *count = Int32(links.size());
    return NoError;
}

}  // namespace

void FillSolidLinkSlots(std::vector<void*>& table)
{
    FillSlot(table, Slot_Element_SolidLink_Create, SolidLinkCreate);
    FillSlot(table, Slot_Element_SolidLink_Remove, SolidLinkRemove);
    FillSlot(table, Slot_Element_SolidLink_GetOperators, SolidLinkGetOperators);
}

}  // namespace StandIn
