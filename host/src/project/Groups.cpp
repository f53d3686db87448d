// host/src/project/Groups.cpp - groups and their suspension: the element tool's 'GRUP' and 'SUSP', and
// 'ISSG'.
//
// A group is an element of the group kind whose memo sub-element list names its members (GUID
// and type), in the order given. 'GRUP' groups the given elements, or the selection when none
// are given, as one change of the open undo step; members must be in the current database, and
// an element named twice is listed once. The suspension flag belongs to the project (a new
// project starts with groups in effect) and is switched by 'SUSP' on no elements.
#include "Host.h"
#include "Project.h"

#include <cstring>

namespace StandIn {

namespace {

GSErrCode Group(const std::vector<API_Guid>& guids)
{
    if (guids.empty())
        return APIERR_NOSEL;
    std::vector<API_MemoSubElement> members;
    Int16 floorInd = 0;
    for (const API_Guid& guid : guids) {
        const StoredElement* stored = FindElement(guid);
        if (stored == nullptr)
            return APIERR_BADID;
        if (!(stored->database == Project().currentDatabase))
            return APIERR_BADDATABASE;
        bool listed = false;
        for (const API_MemoSubElement& m : members)
            listed = listed || m.guid == guid;
        if (listed)
            continue;
        if (members.empty())
            floorInd = stored->element.header.floorInd;
        API_MemoSubElement member;
        std::memset(&member, 0, sizeof(member));
        member.guid = guid;
        member.typeID = stored->element.header.typeID;
        members.push_back(member);
    }
    StoredMemo memo;
    Bytes records(members.size() * sizeof(API_MemoSubElement));
    std::memcpy(records.data(), members.data(), records.size());
    memo.parts[MemoSubElements] = std::move(records);
    memo.subElementBlocks.assign(members.size(), {});
    API_Element group;
    std::memset(&group, 0, sizeof(group));
    group.header.typeID = API_GroupID;
    group.header.floorInd = floorInd;
    return CreateStoredElement(&group, std::move(memo));
}

GSErrCode ElementTool(API_Token token, const API_Elem_Head* heads, Int32 count, Int32 command,
                      void* /*pars*/)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (count < 0 || (count > 0 && heads == nullptr))
        return APIERR_BADPARS;
    if (command == APICode("SUSP")) {
        if (count != 0)
            return APIERR_BADPARS;
        Project().groupsSuspended = !Project().groupsSuspended;
        return NoError;
    }
    if (command == APICode("GRUP")) {
        std::vector<API_Guid> guids = Project().selection;
        if (count > 0) {
            guids.clear();
            for (Int32 i = 0; i < count; ++i)
                guids.push_back(heads[i].guid);
        }
        return Group(guids);
    }
    return APIERR_BADPARS;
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
