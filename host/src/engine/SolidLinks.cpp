// host/src/engine/SolidLinks.cpp - the solid-link calls and the links a target's body applies.
//
// Links are model data (ProjectModel::solidLinks): made and removed inside undo steps, undone,
// redone and saved with the elements. A link outlives the deletion of its operator, listed as a
// dead operator until it is removed, so that undoing the deletion carves the target again; a
// link of a deleted target is listed for nothing.
#include "Engine.h"
#include "GSRoot.h"
#include "Host.h"
#include "Project.h"
#include "StandInModel.h"

#include <algorithm>

namespace StandIn {

namespace {

// Keeps the table of links between a target and its operators, and answers queries on it. Creation
// and removal check their arguments against the table first, then require a step, and only then
// ask for the writable table, so a refused call changes no link. Reads go through TargetLinks,
// which filters and sorts: LinksOf drops links with a dead operator, while SolidLinkGetOperators
// and SolidLinkEntries keep them. HoldLinkTime changes how SolidLinkCreate stamps later links, and
// those stamps set the order in which links are listed.
bool Exists(const API_Guid& guid)
{
    return FindElement(guid) != nullptr;
}

// The links of an existing target in link order; with dead ones, also those whose operator is
// gone.
std::vector<StoredSolidLink> TargetLinks(const API_Guid& target, bool withDead)
{
    std::vector<StoredSolidLink> links;
    if (!Exists(target))
        return links;
    for (const StoredSolidLink& link : SolidLinks().links)
        if (link.target == target && (withDead || Exists(link.operatorGuid)))
            links.push_back(link);
    // Orders by time, then by subTime: (5,2), (4,0), (5,1) becomes (4,0), (5,1), (5,2). The sort
    // is stable, so links equal in both keep their table order.
    std::stable_sort(links.begin(), links.end(), [](const auto& a, const auto& b) {
        return a.time != b.time ? a.time < b.time : a.subTime < b.subTime;
    });
    return links;
}

}  // namespace

std::vector<StoredSolidLink> LinksOf(const API_Guid& target)
{
    return TargetLinks(target, false);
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
    if (!Exists(*target) || !Exists(*op))
        return APIERR_BADID;
    if (*target == *op)
        return APIERR_BADPARS;
    // One link per ordered pair, whatever its operation or flags. A link from A to B does not
    // block one from B to A.
    for (const StoredSolidLink& link : SolidLinks().links)
        if (link.target == *target && link.operatorGuid == *op)
            return APIERR_LINKEXIST;
    if (const GSErrCode err = RequireStep("solid link creation"); err != NoError)
        return err;
    SolidLinkTable& table = WritableSolidLinks();
    StoredSolidLink link{*target, *op, operation, flags, 0, 0};
    ProjectState::LinkTimeHold& hold = Project().linkTimeHold;
    // Under a hold the first link draws a time and later ones share it with a rising subTime. With
    // nextTime 7 and a first subTime of 0, three links get (7,0), (7,1), (7,2) and nextTime ends
    // at 8; without a hold they get (7,0), (8,0), (9,0).
    if (hold.held) {
        if (!hold.time)
            hold.time = table.nextTime++;
        link.time = *hold.time;
        link.subTime = hold.nextSubTime++;
    } else {
        link.time = table.nextTime++;
    }
    table.links.push_back(link);
    return NoError;
}

GSErrCode SolidLinkRemove(API_Token token, const API_Guid* target, const API_Guid* op)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (target == nullptr || op == nullptr)
        return APIERR_BADPARS;
    const std::vector<StoredSolidLink>& links = SolidLinks().links;
    const auto at = std::find_if(links.begin(), links.end(), [&](const StoredSolidLink& link) {
        return link.target == *target && link.operatorGuid == *op;
    });
    // Only the target must still exist; a link whose operator is gone can be removed.
    if (at == links.end() || !Exists(*target))
        return APIERR_GENERAL;
    // The position is kept as an index because an iterator into the read-only table would not be
    // valid in a different vector returned by WritableSolidLinks.
    const std::ptrdiff_t index = at - links.begin();
    if (const GSErrCode err = RequireStep("solid link removal"); err != NoError)
        return err;
    std::vector<StoredSolidLink>& writable = WritableSolidLinks().links;
    writable.erase(writable.begin() + index);
    return NoError;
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
    const std::vector<StoredSolidLink> links = TargetLinks(*target, true);
    // A missing target and a target without links both end here, with a null handle and a zero
    // count.
    if (links.empty())
        return APIERR_GENERAL;
    *out = BMAllocateHandle(Int32(links.size() * sizeof(API_SolidLinkInfo)), 0, 0);
    if (*out == nullptr)
        return APIERR_GENERAL;
    auto* records = reinterpret_cast<API_SolidLinkInfo*>(**out);
    for (size_t i = 0; i < links.size(); ++i)
        records[i] = API_SolidLinkInfo{links[i].operatorGuid, links[i].operation, links[i].flags,
                                       links[i].time, links[i].subTime};
    // Set only after the allocation succeeded, so a failed one leaves the count at 0.
    if (count != nullptr)
        *count = Int32(links.size());
    return NoError;
}

}  // namespace

void HoldLinkTime(bool hold, UInt32 firstSubTime)
{
    // Replacing the whole state clears the shared time, so each call starts a new group. A hold
    // under which no link is made uses up no time.
    Project().linkTimeHold = ProjectState::LinkTimeHold{hold, std::nullopt, firstSubTime};
}

std::vector<SolidLinkEntry> SolidLinkEntries(const API_Guid& target)
{
    std::vector<SolidLinkEntry> entries;
    for (const StoredSolidLink& link : TargetLinks(target, true))
        entries.push_back(SolidLinkEntry{link.operatorGuid, link.operation, link.flags, link.time,
                                         link.subTime, !Exists(link.operatorGuid)});
    return entries;
}

void FillSolidLinkSlots(std::vector<void*>& table)
{
    FillSlot(table, Slot_Element_SolidLink_Create, SolidLinkCreate);
    FillSlot(table, Slot_Element_SolidLink_Remove, SolidLinkRemove);
    FillSlot(table, Slot_Element_SolidLink_GetOperators, SolidLinkGetOperators);
    FillQuantitySlots(table);
}

}  // namespace StandIn
