// tests/host/ElementStoreTest.cpp - the indexed element store against a plain list.
//
// Random steps (appends, changes, many deletions that make the store sweep its tombstones)
// with undo and redo of random depth; after each operation the store's order, lookups and
// records must equal a list that is copied whole for every step, as a snapshot would be.
#include "ElementStore.h"
#include "Project.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using StandIn::ElementStore;
using StandIn::RecordChange;
using StandIn::StoredElement;

struct Plain {
    API_Guid guid;
    Int16 pen;
};
using PlainModel = std::vector<Plain>;

API_Guid GuidOf(UInt32 n)
{
    API_Guid guid = APINULLGuid;
    guid.time_low = n;
    guid.node[5] = UInt8(n * 7);
    return guid;
}

StoredElement Hotspot(const API_Guid& guid, Int16 pen)
{
    StoredElement stored;
    std::memset(&stored.element, 0, sizeof(stored.element));
    // A third are of another type, for the lists by type; the pen is read as a hotspot's.
    stored.element.header.typeID = guid.time_low % 3 == 0 ? API_LineID : API_HotspotID;
    stored.element.header.guid = guid;
    stored.element.hotspot.pen = pen;
    return stored;
}

void ExpectSame(const ElementStore& store, const PlainModel& plain, const char* when)
{
    ASSERT_EQ(store.size(), plain.size()) << when;
    size_t i = 0;
    for (const StoredElement& stored : store) {
        ASSERT_TRUE(stored.element.header.guid == plain[i].guid) << when << " at " << i;
        EXPECT_EQ(stored.element.hotspot.pen, plain[i].pen) << when;
        ++i;
    }
    for (const Int16 type : {API_HotspotID, API_LineID}) {
        std::vector<API_Guid> want;
        for (const Plain& p : plain)
            if ((p.guid.time_low % 3 == 0) == (type == API_LineID))
                want.push_back(p.guid);
        const std::vector<const StoredElement*> got = store.OfType(type);
        ASSERT_EQ(got.size(), want.size()) << when << " type " << type;
        for (size_t k = 0; k < want.size(); ++k)
            ASSERT_TRUE(got[k]->element.header.guid == want[k]) << when << " type " << type;
    }
    for (const Plain& p : plain) {
        const StoredElement* found = store.Find(p.guid);
        ASSERT_NE(found, nullptr) << when;
        EXPECT_EQ(found->element.hotspot.pen, p.pen) << when;
    }
}

TEST(ElementStoreTest, RandomStepsUndoAndRedoMatchWholeSnapshots)
{
    std::mt19937 random(20261226);
    ElementStore store;
    PlainModel plain;
    struct Step {
        std::vector<RecordChange> changes;
        PlainModel before, after;
    };
    std::vector<Step> undo, redo;
    UInt32 next = 1;
    for (int round = 0; round < 400; ++round) {
        const unsigned action = unsigned(random()) % 10;
        if (action < 2 && !undo.empty()) {  // undo, then maybe redo, several steps deep
            const size_t depth = 1 + unsigned(random()) % std::min<size_t>(undo.size(), 4);
            for (size_t d = 0; d < depth; ++d) {
                store.Apply(undo.back().changes, true);
                plain = undo.back().before;
                redo.push_back(std::move(undo.back()));
                undo.pop_back();
                ExpectSame(store, plain, "after undo");
            }
            const size_t again = unsigned(random()) % (depth + 1);
            for (size_t d = 0; d < again; ++d) {
                store.Apply(redo.back().changes, false);
                plain = redo.back().after;
                undo.push_back(std::move(redo.back()));
                redo.pop_back();
                ExpectSame(store, plain, "after redo");
            }
            continue;
        }
        Step step;
        step.before = plain;
        store.BeginJournal();
        const unsigned ops = 1 + unsigned(random()) % 3;
        for (unsigned op = 0; op < ops; ++op) {
            const unsigned kind = unsigned(random()) % 8;
            if (kind < 3 || plain.empty()) {  // append a few or many
                const unsigned count = kind == 0 ? 1500 : 1 + unsigned(random()) % 20;
                for (unsigned n = 0; n < count; ++n) {
                    const API_Guid guid = GuidOf(next++);
                    ASSERT_TRUE(store.Append(Hotspot(guid, Int16(n % 100))));
                    plain.push_back({guid, Int16(n % 100)});
                }
            } else if (kind < 5) {  // change some
                for (unsigned n = 0; n < 1 + unsigned(random()) % 30; ++n) {
                    Plain& p = plain[unsigned(random()) % plain.size()];
                    p.pen = Int16(unsigned(random()) % 1000);
                    store.Writable(p.guid)->element.hotspot.pen = p.pen;
                }
            } else {  // delete a share, at times nearly all (the store sweeps then)
                const unsigned keepOneIn = kind == 7 ? 50 : 3;
                PlainModel kept;
                for (const Plain& p : plain)
                    if (unsigned(random()) % keepOneIn == 0)
                        kept.push_back(p);
                    else
                        ASSERT_TRUE(store.Erase(p.guid));
                plain = kept;
            }
            ExpectSame(store, plain, "inside a step");
        }
        step.changes = store.TakeJournal();
        step.after = plain;
        if (!step.changes.empty()) {
            undo.push_back(std::move(step));
            redo.clear();
        }
    }
    while (!undo.empty()) {
        store.Apply(undo.back().changes, true);
        plain = undo.back().before;
        undo.pop_back();
    }
    ExpectSame(store, plain, "all undone");
    EXPECT_TRUE(store.empty());
}

TEST(ElementStoreTest, CopiesShareRecordsUntilOneSideChanges)
{
    ElementStore store;
    ASSERT_TRUE(store.Append(Hotspot(GuidOf(1), 3)));
    EXPECT_FALSE(store.Append(Hotspot(GuidOf(1), 4))) << "a GUID is taken once";
    const ElementStore copy = store;
    EXPECT_EQ(copy.Find(GuidOf(1)), store.Find(GuidOf(1)));
    store.Writable(GuidOf(1))->element.hotspot.pen = 8;
    EXPECT_EQ(copy.Find(GuidOf(1))->element.hotspot.pen, 3);
    EXPECT_EQ(store.Find(GuidOf(1))->element.hotspot.pen, 8);
    EXPECT_EQ(store.Writable(GuidOf(2)), nullptr);
    EXPECT_FALSE(store.Erase(GuidOf(2)));
}

}  // namespace

namespace {

// The flat GUID index finds every GUID it took, keeps the first value of a GUID given twice,
// finds none it did not take, and survives its growth and a copy.
TEST(GuidIndexTest, FindsWhatItTookThroughGrowthAndCopies)
{
    StandIn::GuidIndex index;
    EXPECT_FALSE(index.Contains(GuidOf(1)));
    std::mt19937 rng(5);
    std::vector<API_Guid> taken;
    for (UInt32 n = 1; n <= 50000; ++n) {
        API_Guid guid = GuidOf(n);
        if (n % 3 == 0) {  // also GUIDs that differ only far from the front
            guid = APINULLGuid;
            guid.node[0] = UInt8(n);
            guid.node[1] = UInt8(n >> 8);
            guid.node[2] = UInt8(n >> 16);
        }
        taken.push_back(guid);
        ASSERT_TRUE(index.Insert(guid, n));
    }
    EXPECT_FALSE(index.Insert(taken[10], 99));
    EXPECT_EQ(index.Size(), taken.size());
    const StandIn::GuidIndex copy = index;
    for (size_t i = 0; i < taken.size(); ++i) {
        ASSERT_EQ(index.Find(taken[i]), std::optional<size_t>(i + 1));
        ASSERT_EQ(copy.Find(taken[i]), std::optional<size_t>(i + 1));
    }
    for (UInt32 n = 0; n < 1000; ++n) {
        API_Guid other = GuidOf(100000 + UInt32(rng() % 100000));
        other.clock_seq_low = 1;
        EXPECT_FALSE(index.Contains(other));
    }
    index.Clear();
    EXPECT_FALSE(index.Contains(taken[0]));
    EXPECT_EQ(index.Size(), 0u);
}

}  // namespace
