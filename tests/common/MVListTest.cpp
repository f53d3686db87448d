// tests/common/MVListTest.cpp - MV_List: insertion, removal, sizing, deep copies, dead lists.
#include "common/MVList.h"
#include "common/MVString.h"

#include "StandInTesting.h"

#include "tests/testing/FaultSweep.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Ints = MV_List<Int32>;
using Texts = MV_List<MV_String>;  // a bucket of text lines, as the importers keep them

// Appends through index -1, so the list has the order of the braces.
Ints Make(std::initializer_list<Int32> values)
{
    Ints list;
    for (Int32 v : values)
        list.Insert(v, -1);
    return list;
}

// Reads through count and the index operator. A dead list has count 0 and therefore gives an empty
// vector, just like an emptied one.
std::vector<Int32> Values(const Ints& list)
{
    std::vector<Int32> out;
    for (Int32 i = 0; i < list.count; ++i)
        out.push_back(list[i]);
    return out;
}

MV_String Text(const char* s)
{
    return MV_String(s, MV_EncodingSystem);
}

// Cuts each unit down to one char, which is right for ASCII only; the texts in these tests are all
// ASCII.
std::string Utf8(const MV_String& s)
{
    std::string out;
    for (UInt32 i = 0; i < s.length; ++i)
        out.push_back(char(s.GetUniChar(i)));
    return out;
}

// Every handle and block taken during a test is given back.
class MVListTest : public ::testing::Test {
protected:
    void SetUp() override { start_ = StandIn::GetMemoryStats(); }
    void TearDown() override
    {
        // Comes first so that a failure still armed by the test cannot hit later code. Lists local
        // to the test body are already destroyed here, so whatever is still counted as live was
        // leaked.
        StandIn::StopFailingAllocations();
        const StandIn::MemoryStats end = StandIn::GetMemoryStats();
        EXPECT_EQ(end.liveHandles, start_.liveHandles) << "a handle leaked";
        EXPECT_EQ(end.liveBlocks, start_.liveBlocks) << "a block leaked";
    }
    StandIn::MemoryStats start_{};
};

TEST_F(MVListTest, InsertAtEveryPlace)
{
    struct Case {
        std::initializer_list<Int32> start;
        Int32 index;
        std::vector<Int32> expected;
    };
    // Index -1 and an index equal to count both append; 0 and 2 move the later records up by one.
    const Case cases[] = {
        {{}, -1, {9}},
        {{}, 0, {9}},
        {{1, 2, 3}, 0, {9, 1, 2, 3}},
        {{1, 2, 3}, 2, {1, 2, 9, 3}},
        {{1, 2, 3}, 3, {1, 2, 3, 9}},
        {{1, 2, 3}, -1, {1, 2, 3, 9}},
    };
    for (const Case& c : cases) {
        Ints list = Make(c.start);
        list.Insert(9, c.index);
        EXPECT_EQ(Values(list), c.expected) << "index " << c.index;
        EXPECT_EQ(BMGetHandleSize(list.handle), list.count * Int32(sizeof(Int32)))
            << "the block holds exactly count records";
    }
}

// The sanitizer build keeps assertions on: an index past the end stops the program there.
TEST_F(MVListTest, AnIndexPastTheEndFiresItsAssertion)
{
#ifdef NDEBUG
    GTEST_SKIP() << "assertions are compiled out of this build";
#else
    MV_List<Int32> list;
    list.Insert(7, -1);
    EXPECT_EQ(list[0], 7);
    // The death check runs the statement in a child process, so the list stays usable for the next
    // line.
    EXPECT_DEATH((void)list[1], "MV_List index out of range");
    // Insert takes -1 as "at the end", but reading with -1 is out of range.
    EXPECT_DEATH((void)list[-1], "MV_List index out of range");
#endif
}

// The standard containers the toolkit keeps beside MV_List: in the sanitizer build an index past
// the size stops the program, whatever room the container holds beyond it.
TEST_F(MVListTest, StandardContainersShowTheirBoundsToTheSanitizerBuild)
{
    if (!StandIn::SpareCapacityPoisoned())
        GTEST_SKIP() << "not built with the address sanitizer";
    std::vector<double> values(3, 1.0);
    // Room for 16 values means that index 3 lies in memory the vector owns, so only a bounds check
    // can stop the access.
    values.reserve(16);
    std::string text = "abc";
    EXPECT_DEATH((void)values[3], "__n < this->size()");
    // Index 3 of "abc" is the terminator and may be read, so 4 is the first index past the limit.
    EXPECT_DEATH((void)text[4], "__pos <= size()");
    std::vector<Int32> empty;
    EXPECT_DEATH((void)empty.back(), "!this->empty()");
}

TEST_F(MVListTest, DeleteAndRemoveEnds)
{
    Ints list = Make({1, 2, 3, 4});
    list.Delete(-1);
    // With four records the last valid index is 3, so 4 is the nearest one out of range.
    list.Delete(4);
    EXPECT_EQ(Values(list), (std::vector<Int32>{1, 2, 3, 4})) << "out of range deletes nothing";
    list.Delete(1);
    EXPECT_EQ(Values(list), (std::vector<Int32>{1, 3, 4}));
    list.RemoveFirst();
    list.RemoveLast();
    EXPECT_EQ(Values(list), (std::vector<Int32>{3}));
    // The first call takes the last record; the two after it meet an empty list and must do
    // nothing.
    list.RemoveLast();
    list.RemoveLast();
    list.RemoveFirst();
    EXPECT_EQ(list.count, 0);
    // An emptied list keeps its block. A null handle is the mark of a dead list, which behaves
    // differently.
    EXPECT_NE(list.handle, nullptr);
}

TEST_F(MVListTest, InsertList)
{
    Ints list = Make({1, 2, 3});
    EXPECT_TRUE(list.InsertList(Make({7, 8}), 7));
    EXPECT_EQ(Values(list), (std::vector<Int32>{1, 2, 3, 7, 8})) << "index beyond count appends";
    EXPECT_TRUE(list.InsertList(Ints(), 0));
    EXPECT_EQ(list.count, 5) << "an empty list inserts nothing";
    EXPECT_TRUE(list.InsertList(Make({0}), 0));
    EXPECT_EQ(Values(list), (std::vector<Int32>{0, 1, 2, 3, 7, 8}));
    // The list is source and target at once, so its records move while they are still needed.
    // Inserting 1, 2 at index 1 must give 1, then 1, 2, then the old 2.
    Ints self = Make({1, 2});
    EXPECT_TRUE(self.InsertList(self, 1));
    EXPECT_EQ(Values(self), (std::vector<Int32>{1, 1, 2, 2})) << "a list inserted into itself";
}

TEST_F(MVListTest, SetSize)
{
    Ints list = Make({5, 6});
    // With keep set, the old records stay in front and the added ones are zero.
    list.SetSize(4, true);
    EXPECT_EQ(Values(list), (std::vector<Int32>{5, 6, 0, 0}));
    list.SetSize(1, true);
    EXPECT_EQ(Values(list), (std::vector<Int32>{5}));
    list.SetSize(3, false);
    EXPECT_EQ(Values(list), (std::vector<Int32>{0, 0, 0})) << "without keep every record is new";
    // A negative size counts as 0.
    list.SetSize(-5, false);
    EXPECT_EQ(list.count, 0);

    Texts texts;
    texts.Insert(Text("a"), -1);
    texts.SetSize(3, true);
    ASSERT_EQ(texts.count, 3);
    EXPECT_EQ(Utf8(texts[0]), "a");
    EXPECT_EQ(texts[2].buffer, nullptr) << "new owning records are default-constructed";
}

TEST_F(MVListTest, Reverse)
{
    // Covers the empty list, a single record, an even count, and an odd count whose middle record
    // stays in place.
    for (Int32 n = 0; n <= 3; ++n) {
        Ints list;
        for (Int32 i = 0; i < n; ++i)
            list.Insert(i, -1);
        list.Reverse();
        std::vector<Int32> expected;
        for (Int32 i = n - 1; i >= 0; --i)
            expected.push_back(i);
        EXPECT_EQ(Values(list), expected) << n << " records";
    }
    Texts texts;
    texts.Insert(Text("x"), -1);
    texts.Insert(Text("y"), -1);
    texts.Reverse();
    EXPECT_EQ(Utf8(texts[0]), "y");
    EXPECT_EQ(Utf8(texts[1]), "x");
}

// Copying a list of lists copies every nested text; clearing the copy leaves the source whole.
TEST_F(MVListTest, NestedListsCopyDeeply)
{
    MV_List<Texts> refs;
    for (const char* line : {"..REF :1 :2", "..REF :3"}) {
        Texts bucket;
        bucket.Insert(Text(line), -1);
        bucket.Insert(Text("second"), -1);
        // The bucket is destroyed at the end of each pass, so refs has to hold its own copy of the
        // texts.
        refs.Insert(bucket, -1);
    }
    MV_List<Texts> copy(refs);
    // Writes to a nested text and then clears the whole copy; if either were shared with refs, the
    // checks on refs below would fail.
    copy[0][0] = Text("changed");
    copy.Clear();
    MV_List<Texts> assigned;
    assigned = refs;
    assigned.Delete(0);
    ASSERT_EQ(refs.count, 2);
    EXPECT_EQ(Utf8(refs[0][0]), "..REF :1 :2");
    EXPECT_EQ(Utf8(refs[1][0]), "..REF :3");
    EXPECT_EQ(Utf8(refs[1][1]), "second");
    EXPECT_EQ(assigned.count, 1);
    EXPECT_EQ(Utf8(assigned[0][0]), "..REF :3");
}

TEST_F(MVListTest, SelfAssignmentAndDeadLists)
{
    Ints list = Make({1, 2});
    // Going through a reference still makes this a self-assignment, which must not release the
    // records before they are copied.
    Ints& same = list;
    list = same;
    EXPECT_EQ(Values(list), (std::vector<Int32>{1, 2}));

    // Lets the very next allocation fail.
    StandIn::FailAllocationAfter(0);
    list.Insert(3, -1);  // the block cannot grow: the list dies
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.handle, nullptr);

    // A dead list ignores Insert, Delete, Clear and InsertList; only SetSize or assignment from a
    // live list revives it, as shown below.
    list.Insert(4, -1);
    list.Delete(0);
    list.Clear();
    EXPECT_TRUE(list.InsertList(Make({1}), 0)) << "a dead list takes nothing and says true";
    EXPECT_EQ(list.handle, nullptr);

    Ints copy(list);
    EXPECT_EQ(copy.handle, nullptr) << "the copy of a dead list is dead";
    EXPECT_EQ(copy.count, 0);

    list.SetSize(2, true);
    EXPECT_EQ(Values(list), (std::vector<Int32>{0, 0})) << "SetSize brings a dead list back";
    copy = Make({8});
    EXPECT_EQ(Values(copy), (std::vector<Int32>{8})) << "so does assignment from a live list";
}

// A failure at any allocation of a sequence leaves each list either right or dead, and never
// leaks what the dead list held (nested texts included).
TEST_F(MVListTest, FailureAtEveryAllocation)
{
    // Kept outside the operation because its lists are gone by the time the two checks run.
    Int32 count = -1;
    fault_sweep::Sweep sweep;
    sweep.operation = [&] {
        Texts texts;
        for (const char* s : {"one", "two", "three"})
            texts.Insert(Text(s), -1);
        Texts copy(texts);
        copy.InsertList(texts, 1);
        copy.Delete(0);
        // The count runs 3, 6 after InsertList, 5 after Delete and 6 here. A list that died on the
        // way is revived by this call, so it can also end with 6; it stays dead only if this call
        // fails.
        copy.SetSize(6, true);
        count = copy.count;
        // Tells the sweep which check applies: a live list must satisfy endedRight, a dead one
        // cleanError.
        return copy.handle != nullptr;
    };
    sweep.endedRight = [&] { EXPECT_EQ(count, 6); };
    sweep.cleanError = [&] { EXPECT_EQ(count, 0) << "a dead list holds nothing"; };
    sweep.leakFree = true;
    fault_sweep::SweepAllocations(sweep);
}

TEST_F(MVListTest, AppendingManyRecordsIsFast)
{
    // The counter runs on from earlier work, so only the difference belongs to this test.
    const Int64 movesBefore = StandIn::GetMemoryStats().storageMoves;
    Ints list;
    for (Int32 i = 0; i < 200000; ++i)
        list.Insert(i, -1);
    ASSERT_EQ(list.count, 200000);
    EXPECT_EQ(list[199999], 199999);
    // The handle reports 800000 bytes, exactly the records held, even though spare room is needed
    // to keep the moves few.
    EXPECT_EQ(BMGetHandleSize(list.handle), 200000 * 4);
    // Doubling from one record reaches 262144 in 18 steps, well below 40. Growth by a fixed small
    // amount would need thousands of moves and fail here.
    EXPECT_LT(StandIn::GetMemoryStats().storageMoves - movesBefore, 40);
}

}  // namespace
