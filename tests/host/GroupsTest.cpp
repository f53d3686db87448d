// tests/host/GroupsTest.cpp - the stand-in's element tool: grouping and the suspension of groups.
//
// The tool is called through the table as the add-on calls it; a group is read back as the
// project keeps it (its memo's sub-element records) and as its 2D shape streams it.
#include "Host.h"
#include "Project.h"
#include "StandIn.h"
#include "StandInProject.h"
#include "tests/testing/ScenarioFailures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<void*> table;

// The tool on the elements (none: no heads at all).
GSErrCode Tool(const std::vector<API_Guid>& guids, Int32 command)
{
    // Only the GUID is filled in below; the other fields keep their value-initialised defaults, so
    // the tool has to find the element by GUID alone.
    std::vector<API_Elem_Head> heads(guids.size());
    for (size_t i = 0; i < guids.size(); ++i)
        heads[i].guid = guids[i];
    return reinterpret_cast<HostProc_Element_Tool>(table[Slot_Element_Tool])(
        0, heads.empty() ? nullptr : heads.data(), Int32(heads.size()), command, nullptr);
}

bool Suspended()
{
    // Starts at true so that a host that leaves the answer unwritten fails the checks that expect
    // false.
    bool suspended = true;
    EXPECT_EQ(reinterpret_cast<HostProc_Environment>(table[Slot_Environment])(
                  0, APICode("ISSG"), &suspended, nullptr),
              NoError);
    return suspended;
}

// The members a group's memo names: GUID and type.
std::vector<std::pair<API_Guid, Int32>> Members(const API_Guid& group)
{
    const StandIn::StoredElement* stored = StandIn::FindElement(group);
    std::vector<std::pair<API_Guid, Int32>> members;
    // An unknown group, or one without sub-element records, gives an empty list, which then
    // differs from the members a test expects.
    if (stored == nullptr || !stored->memo.parts[StandIn::MemoSubElements])
        return members;
    const StandIn::Bytes& bytes = *stored->memo.parts[StandIn::MemoSubElements];
    // The memo part is a packed array of records, with one entry in subElementBlocks for each: two
    // members mean two records and two blocks.
    EXPECT_EQ(bytes.size() % sizeof(API_MemoSubElement), 0u);
    EXPECT_EQ(stored->memo.subElementBlocks.size(), bytes.size() / sizeof(API_MemoSubElement));
    for (size_t at = 0; at + sizeof(API_MemoSubElement) <= bytes.size();
         at += sizeof(API_MemoSubElement)) {
        API_MemoSubElement sub;
        // Copied out because a byte buffer promises no alignment for the record type.
        std::memcpy(&sub, bytes.data() + at, sizeof(sub));
        members.emplace_back(sub.guid, sub.typeID);
    }
    return members;
}

// Collect is passed as a plain function and can capture nothing, so it leaves its findings here; a
// test clears the list before streaming.
std::vector<API_Guid> referenced;
GSErrCode Collect(const API_ShapePrim* prim, const void* par1, const void*, const void*)
{
    if (prim->head.kind == APIShapePrim_Reference)
        referenced.push_back(static_cast<const API_ShapePrimRef*>(par1)->guid);
    return NoError;
}

class GroupsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StandIn::ResetHost();
        StandIn::HostEnvironment() = StandIn::Environment();
        table = StandIn::BuildFunctionTable(0x160001);
        StandIn::Host().newElementHandler = [](const API_NotifyElementType*) { return NoError; };
        API_Element element;
        std::memset(&element, 0, sizeof(element));
        // All three go on story 1, so a group whose story stayed at a zeroed default would fail
        // the story check.
        for (Int16 type : {API_HotspotID, API_LineID, API_HotspotID}) {
            element.header.typeID = type;
            element.header.floorInd = 1;
            guids_.push_back(StandIn::AddElement(element));
        }
    }
    void TearDown() override { scenario_failures::FailOnUnreported(); }

    // Runs the tool as one user action; the result of the call comes back.
    GSErrCode Grouped(const std::vector<API_Guid>& guids)
    {
        // A non-success start value, so an action whose body never runs is not taken for a
        // successful grouping.
        GSErrCode err = -1;
        StandIn::UserAction("group", [&] {
            err = Tool(guids, APICode("GRUP"));
            return err == NoError;
        });
        return err;
    }

    std::vector<API_Guid> guids_;  // hotspot, line, hotspot
};

TEST_F(GroupsTest, GroupsTheGivenElementsOrTheSelection)
{
    const API_Guid a = guids_[0], b = guids_[1], c = guids_[2];
    API_Guid missing = APINULLGuid;
    missing.time_low = 0xDEAD;
    const struct {
        const char* what;
        std::vector<API_Guid> heads;  // none: the selection
        std::vector<API_Guid> selection;
        GSErrCode err;
        std::vector<std::pair<API_Guid, Int32>> members;
    } cases[] = {
        {"given, not the selection", {b, a}, {c}, NoError, {{b, API_LineID}, {a, API_HotspotID}}},
        {"named twice", {a, b, a}, {}, NoError, {{a, API_HotspotID}, {b, API_LineID}}},
        {"one element", {c}, {}, NoError, {{c, API_HotspotID}}},
        {"the selection", {}, {c, a}, NoError, {{c, API_HotspotID}, {a, API_HotspotID}}},
        {"nothing selected", {}, {}, APIERR_NOSEL, {}},
        {"a missing element", {a, missing}, {}, APIERR_BADID, {}},
    };
    // Groups made by earlier rows stay in the project, so each row compares the list before and
    // after instead of expecting a fixed count.
    for (const auto& row : cases) {
        const std::vector<API_Guid> before = StandIn::ElementList(API_GroupID);
        StandIn::SetSelection(row.selection);
        EXPECT_EQ(Grouped(row.heads), row.err) << row.what;
        const std::vector<API_Guid> after = StandIn::ElementList(API_GroupID);
        if (row.err != NoError) {
            // A refused call leaves no group behind, even when one of the named elements exists.
            EXPECT_EQ(after.size(), before.size()) << row.what;
            continue;
        }
        ASSERT_EQ(after.size(), before.size() + 1) << row.what;
        // Order counts here: naming a, b, a has to give a, then b, so a repeat is dropped and the
        // first place kept.
        EXPECT_EQ(Members(after.back()), row.members) << row.what;
        API_Element group;
        ASSERT_TRUE(StandIn::GetElement(after.back(), &group));
        EXPECT_EQ(group.header.floorInd, 1) << "the story of the first member";
        EXPECT_EQ(StandIn::LastElementBatch(), (std::vector<Int32>{-1, 1, -2})) << row.what;
    }
}

TEST_F(GroupsTest, AGroupIsAnUndoableElementThatStreamsItsMembers)
{
    ASSERT_EQ(Grouped({guids_[0], guids_[1]}), NoError);
    const std::vector<API_Guid> groups = StandIn::ElementList(API_GroupID);
    ASSERT_EQ(groups.size(), 1u);
    API_Elem_Head head{};
    head.guid = groups[0];
    referenced.clear();
    ASSERT_EQ(reinterpret_cast<HostProc_Element_ShapePrims>(table[Slot_Element_ShapePrims])(
                  0, &head, Collect),
              NoError);
    EXPECT_EQ(referenced, (std::vector<API_Guid>{guids_[0], guids_[1]}));

    ASSERT_TRUE(StandIn::Undo());
    EXPECT_TRUE(StandIn::ElementList(API_GroupID).empty());
    ASSERT_TRUE(StandIn::Redo());
    // Compared with the list read before the undo, so the redone group must have its old GUID.
    EXPECT_EQ(StandIn::ElementList(API_GroupID), groups);
    EXPECT_EQ(StandIn::ElementList(API_HotspotID).size(), 2u) << "members stay";

    // Outside an undoable command the host refuses.
    EXPECT_EQ(Tool({guids_[2]}, APICode("GRUP")), APIERR_NOTINUNDOSTEP);
    // The refused call also records a scenario failure; taking it here keeps the tear-down from
    // failing the test on it.
    EXPECT_FALSE(StandIn::TakeScenarioFailures().empty());
    EXPECT_EQ(StandIn::ElementList(API_GroupID).size(), 1u);
}

TEST_F(GroupsTest, SuspensionAndBadCalls)
{
    EXPECT_FALSE(Suspended()) << "a new project has groups in effect";
    // The command is a toggle: this call turns suspension on, and the same call further down turns
    // it off.
    EXPECT_EQ(Tool({}, APICode("SUSP")), NoError);
    EXPECT_TRUE(Suspended());
    // Grouping works with groups suspended.
    EXPECT_EQ(Grouped({guids_[0]}), NoError);
    EXPECT_EQ(Tool({}, APICode("SUSP")), NoError);
    EXPECT_FALSE(Suspended());

    const struct {
        const char* what;
        Int32 count;
        bool heads;
        Int32 command;
    } bad[] = {
        {"suspension on elements", 1, true, APICode("SUSP")},
        {"a count without heads", 2, false, APICode("GRUP")},
        {"a negative count", -1, true, APICode("GRUP")},
        {"an unknown command", 0, false, APICode("XXXX")},
    };
    API_Elem_Head head{};
    head.guid = guids_[0];
    for (const auto& row : bad) {
        GSErrCode err = NoError;
        // Run as a user action so that the refusal cannot come from a missing undo step; the body
        // returns false whatever the tool answers.
        StandIn::UserAction("bad", [&] {
            err = reinterpret_cast<HostProc_Element_Tool>(table[Slot_Element_Tool])(
                0, row.heads ? &head : nullptr, row.count, row.command, nullptr);
            return false;
        });
        EXPECT_EQ(err, APIERR_BADPARS) << row.what;
    }
    // The refused suspension row must not have flipped the state, and the one group left is the
    // one made while groups were suspended.
    EXPECT_FALSE(Suspended());
    EXPECT_EQ(StandIn::ElementList(API_GroupID).size(), 1u);
}

}  // namespace
