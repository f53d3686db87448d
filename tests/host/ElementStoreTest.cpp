// tests/host/ElementStoreTest.cpp - the indexed element store against a plain list.
//
// Random steps (appends, changes, many deletions that make the store sweep its tombstones)
// with undo and redo of random depth; after each operation the store's order, lookups and
// records must equal a list that is copied whole for every step, as a snapshot would be.
#include "ElementStore.h"
#include "Project.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <random>
#include <string>

namespace {

using StandIn::ElementStore;
using StandIn::RecordChange;
using StandIn::StoredElement;

// One entry of the reference list. The list's order is the order the store must keep, so an
// entry's position matters as much as its pen.
struct Plain {
    API_Guid guid;
    Int16 pen;
};
using PlainModel = std::vector<Plain>;

// Distinct n give distinct GUIDs, since n is stored whole in time_low. The last node byte takes n
// * 7 modulo 256, so n = 40 gives 280 - 256 = 24. Zero would give APINULLGuid, so the tests count
// from 1.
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
    // The whole record is zeroed, not just the fields set below, because other tests compare
    // records with memcmp, which also sees padding and unused bytes.
    std::memset(&stored.element, 0, sizeof(stored.element));
    // A third are of another type, for the lists by type; the pen is read as a hotspot's.
    stored.element.header.typeID = guid.time_low % 3 == 0 ? API_LineID : API_HotspotID;
    stored.element.header.guid = guid;
    stored.element.hotspot.pen = pen;
    return stored;
}

// The ASSERT macros return from this function only, so a caller's loop goes on after a failure;
// the text in when tells which operation broke the match.
void ExpectSame(const ElementStore& store, const PlainModel& plain, const char* when)
{
    // Equal sizes are required first, since the loop below indexes plain by the store's position
    // and would otherwise run past its end.
    ASSERT_EQ(store.size(), plain.size()) << when;
    size_t i = 0;
    for (const StoredElement& stored : store) {
        ASSERT_TRUE(stored.element.header.guid == plain[i].guid) << when << " at " << i;
        EXPECT_EQ(stored.element.hotspot.pen, plain[i].pen) << when;
        ++i;
    }
    // The expected list is filtered from plain by the same rule Hotspot uses to choose the type:
    // number 6 is a line, number 7 a hotspot. Filtering keeps the order, so the store's lists by
    // type must follow the store's order too.
    for (const Int16 type : {API_HotspotID, API_LineID}) {
        std::vector<API_Guid> want;
        for (const Plain& p : plain)
            if ((p.guid.time_low % 3 == 0) == (type == API_LineID))
                want.push_back(p.guid);
        const std::vector<const StoredElement*> got = store.OfType(type);
        ASSERT_EQ(got.size(), want.size()) << when << " type " << type;
        for (size_t k = 0; k < want.size(); ++k)
            ASSERT_TRUE(got[k]->element.header.guid == want[k]) << when << " type " << type;
        const std::vector<API_Guid> guids = store.GuidsOfType(type);
        ASSERT_EQ(guids.size(), want.size()) << when << " type " << type;
        // This form of std::equal takes no end for the second range; the size check above keeps it
        // from reading past want.
        EXPECT_TRUE(std::equal(guids.begin(), guids.end(), want.begin())) << when;
    }
    // Type 0 asks for the GUIDs of all types, again in the store's order.
    const std::vector<API_Guid> every = store.GuidsOfType(0);
    ASSERT_EQ(every.size(), plain.size()) << when;
    for (size_t k = 0; k < plain.size(); ++k)
        ASSERT_TRUE(every[k] == plain[k].guid) << when << " at " << k;
    // Lookup by GUID is checked apart from iteration: after a sweep the order could be right while
    // a GUID still led to another element's place.
    for (const Plain& p : plain) {
        const StoredElement* found = store.Find(p.guid);
        ASSERT_NE(found, nullptr) << when;
        EXPECT_EQ(found->element.hotspot.pen, p.pen) << when;
    }
}

// Each round either walks through the undo and redo stacks or records one new step. Between
// operations plain mirrors the store, and the back of each stack is the step that can be applied
// next.
TEST(ElementStoreTest, RandomStepsUndoAndRedoMatchWholeSnapshots)
{
    // The seed is fixed and the standard defines this generator's sequence, so a failing round
    // comes back on the next run.
    std::mt19937 random(20261226);
    ElementStore store;
    PlainModel plain;
    // The journal's changes are what the store gets for undo and redo; the two whole copies are
    // what it must then equal.
    struct Step {
        std::vector<RecordChange> changes;
        PlainModel before, after;
    };
    std::vector<Step> undo, redo;
    // Numbers are not reused, even after a deletion, so each Append in this test must succeed and
    // a deleted GUID returns only through undo or redo.
    UInt32 next = 1;
    for (int round = 0; round < 400; ++round) {
        const unsigned action = unsigned(random()) % 10;
        if (action < 2 && !undo.empty()) {  // undo, then maybe redo, several steps deep
            // The depth is 1 to 4 but not more than the steps there are: with two steps and a draw
            // of 5 it is 1 + 5 % 2 = 2. The test for an empty stack above also keeps the divisor
            // from being zero.
            const size_t depth = 1 + unsigned(random()) % std::min<size_t>(undo.size(), 4);
            for (size_t d = 0; d < depth; ++d) {
                // Steps are undone newest first, because a step's changes fit only the state that
                // step left behind.
                store.Apply(undo.back().changes, true);
                plain = undo.back().before;
                redo.push_back(std::move(undo.back()));
                undo.pop_back();
                ExpectSame(store, plain, "after undo");
            }
            // Between none and all of the steps just undone are redone: a depth of 3 gives 0 to 3.
            // Redo therefore cannot run empty here, and steps left on it can stay for later rounds
            // until a new step clears them.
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
        // The copy is taken before the journal begins, so it is the state that undoing the whole
        // step must bring back.
        step.before = plain;
        store.BeginJournal();
        const unsigned ops = 1 + unsigned(random()) % 3;
        for (unsigned op = 0; op < ops; ++op) {
            const unsigned kind = unsigned(random()) % 8;
            // An empty list forces an append whatever the draw, since the branch for changes takes
            // a remainder by plain.size().
            if (kind < 3 || plain.empty()) {  // append a few or many
                const unsigned count = kind == 0 ? 1500 : 1 + unsigned(random()) % 20;
                for (unsigned n = 0; n < count; ++n) {
                    const API_Guid guid = GuidOf(next++);
                    ASSERT_TRUE(store.Append(Hotspot(guid, Int16(n % 100))));
                    plain.push_back({guid, Int16(n % 100)});
                }
            } else if (kind < 5) {  // change some
                for (unsigned n = 0; n < 1 + unsigned(random()) % 30; ++n) {
                    // The same element may be drawn more than once in a step, also after being
                    // appended in it; undo must still lead back to the state before the step, not
                    // to a value in between.
                    Plain& p = plain[unsigned(random()) % plain.size()];
                    p.pen = Int16(unsigned(random()) % 1000);
                    store.Writable(p.guid)->element.hotspot.pen = p.pen;
                }
            } else {  // delete a share, at times nearly all (the store sweeps then)
                // Kind 7 keeps about one element in 50, so some 30 of 1500 stay; kinds 5 and 6
                // keep about a third.
                const unsigned keepOneIn = kind == 7 ? 50 : 3;
                // Survivors are gathered in a second list, as plain must not change while it is
                // being walked; their order is kept.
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
        // A step can end without changes, for instance when a deletion happens to keep everything.
        // It is then not recorded, and redo stays valid because the store has not moved.
        if (!step.changes.empty()) {
            undo.push_back(std::move(step));
            redo.clear();
        }
    }
    // The store started empty, so undoing all steps left on the stack must end at the first step's
    // empty before.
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
    // The refused element must not overwrite the first one: the copy below still reads pen 3.
    EXPECT_FALSE(store.Append(Hotspot(GuidOf(1), 4))) << "a GUID is taken once";
    const ElementStore copy = store;
    EXPECT_EQ(copy.Packed(GuidOf(1)), store.Packed(GuidOf(1))) << "one packed record for both";
    // The write goes through store alone, so it must part the shared record; the copy keeps 3
    // while the store reads 8.
    store.Writable(GuidOf(1))->element.hotspot.pen = 8;
    EXPECT_EQ(copy.Find(GuidOf(1))->element.hotspot.pen, 3);
    EXPECT_EQ(store.Find(GuidOf(1))->element.hotspot.pen, 8);
    // For a GUID the store does not hold, Writable gives null and Erase false.
    EXPECT_EQ(store.Writable(GuidOf(2)), nullptr);
    EXPECT_FALSE(store.Erase(GuidOf(2)));
}

// The length comes from the string, so zero bytes inside it are kept. Empty text gives a part that
// is present with no bytes, which is not the same as an absent one.
StandIn::Bytes BytesOf(const std::string& text)
{
    return StandIn::Bytes(text.begin(), text.end());
}

void ExpectSameElement(const StoredElement& a, const StoredElement& b, const char* what)
{
    EXPECT_EQ(std::memcmp(&a.element, &b.element, sizeof(a.element)), 0) << what;
    EXPECT_TRUE(a.memo == b.memo) << what;
    EXPECT_TRUE(a.userData == b.userData) << what;
    EXPECT_TRUE(a.database == b.database) << what;
    EXPECT_EQ(a.editable, b.editable) << what;
}

// Packing keeps every byte: records with and without trailing zeros, every kind of memo part
// (empty, absent, parameter and sub-element blocks with gaps), user data and the database.
TEST(PackedElementTest, UnpacksToTheElementItWasPackedFrom)
{
    // Each case is an edit on top of a plain Hotspot element, so a failure points to what that
    // edit added.
    struct Case {
        const char* what;
        std::function<void(StoredElement&)> make;
    } cases[] = {
        {"bare hotspot", [](StoredElement&) {}},
        {"tagged point at projected coordinates",
         [](StoredElement& s) {
             s.element.hotspot.pos = {512345.678, 6612345.125};
             // The length 6 is given because the literal holds zero bytes; without it the string
             // would end after the P. The octal escape takes three digits, so the 1 after it is a
             // character of its own.
             s.memo.parts[StandIn::MemoElemInfo] = BytesOf(std::string("P\0001\0\0\0", 6));
         }},
        {"record used to its last byte",
         [](StoredElement& s) { s.element.bytes[sizeof(s.element) - 1] = 0x5A; }},
        {"every memo part, one empty",
         [](StoredElement& s) {
             // Part 0 gets no bytes but is present, part 2 gets six times the letter c; differing
             // lengths and letters would show parts that were swapped.
             for (size_t part = 0; part < StandIn::MemoPartCount; ++part)
                 s.memo.parts[part] = BytesOf(std::string(part * 3, char('a' + part)));
         }},
        {"parameter and sub-element blocks with gaps",
         [](StoredElement& s) {
             s.memo.paramArrays = {std::nullopt, BytesOf("abc"), BytesOf("")};
             // The second block has only absent entries, so its presence and its count of three
             // must survive without any bytes to carry them.
             s.memo.subElementBlocks = {{BytesOf("x"), std::nullopt, BytesOf("yz")},
                                        {std::nullopt, std::nullopt, std::nullopt}};
         }},
        {"user data, another database, not editable",
         [](StoredElement& s) {
             s.userData = StandIn::StoredUserData{2, 0x1234, 7, BytesOf(std::string(600, '\xFF'))};
             s.database = {APIDb_WorksheetID, GuidOf(77)};
             s.editable = false;
         }},
        {"empty user data", [](StoredElement& s) { s.userData = StandIn::StoredUserData{}; }},
    };
    // Unpacked into a fresh element and into one that holds every case at once (the store
    // unpacks into the blocks of elements it closed): nothing of the old one may stay.
    StoredElement rich = Hotspot(GuidOf(1), 1);
    // The empty user data case is left out because it would replace the 600 bytes set by the case
    // before it.
    for (const Case& c : cases)
        if (std::string(c.what) != "empty user data")
            c.make(rich);
    // The list grows from three entries to five, more than any case has, so unpacking must also
    // shorten it.
    rich.memo.paramArrays.resize(5, BytesOf("old"));
    for (const Case& c : cases) {
        StoredElement stored = Hotspot(GuidOf(9), 4);
        c.make(stored);
        const StandIn::PackedElement packed(stored);
        // Each target is a copy, so rich stays full for the next case.
        for (StoredElement back : {Hotspot(GuidOf(1), 1), rich}) {
            packed.Unpack(&back);
            ExpectSameElement(back, stored, c.what);
            // Packing again must give an equal result, whatever the element held before it was
            // unpacked into.
            EXPECT_TRUE(StandIn::PackedElement(back) == packed) << c.what;
        }
        // The record alone: the rest stays as it was.
        StoredElement head = rich;
        packed.UnpackRecord(&head);
        EXPECT_EQ(std::memcmp(&head.element, &stored.element, sizeof(head.element)), 0) << c.what;
        // The database and the editable flag come along with the record; only the memo and the
        // user data are left alone.
        EXPECT_TRUE(head.database == stored.database) << c.what;
        EXPECT_EQ(head.editable, stored.editable) << c.what;
        EXPECT_TRUE(head.memo == rich.memo && head.userData == rich.userData) << c.what;
    }
}

// Reads in the host's order, backwards, strided and repeated, past the open limit, on the store
// and on a copy in turn (each on other elements): each gives the element's whole record, a record held by a caller stays
// as it was, and a changed one is read as changed.
TEST(ElementStoreTest, ReadsInAnyOrderPastTheOpenLimitGiveEachRecordWhole)
{
    const UInt32 count = UInt32(ElementStore::kOpenLimit) + 700;
    // The content depends on n alone, so an expected element can be made again at any time. The
    // remainder by 4 picks the kind: 5 has coordinates and user data "P5", 6 has memo text "18"
    // and a parameter block of six letters, 8 is bare.
    const auto make = [](UInt32 n) {
        StoredElement s = Hotspot(GuidOf(n), Int16(n % 500));
        switch (n % 4) {
        case 1:
            s.element.hotspot.pos = {512000.0 + n, 6600000.0 - n};
            s.userData = StandIn::StoredUserData{1, 2, n, BytesOf("P" + std::to_string(n))};
            break;
        case 2:
            s.memo.parts[StandIn::MemoElemInfo] = BytesOf(std::to_string(n * 3));
            s.memo.paramArrays = {std::nullopt, BytesOf(std::string(n % 90, 'p'))};
            break;
        // One of the last 64 bytes is set: n = 67 puts 67 in the fourth byte from the end. The
        // value cannot be zero, as n is odd here.
        case 3: s.element.bytes[sizeof(s.element) - 1 - n % 64] = UInt8(n); break;
        default: break;
        }
        return s;
    };
    ElementStore store;
    std::vector<StoredElement> want;
    for (UInt32 n = 1; n <= count; ++n) {
        want.push_back(make(n));
        ASSERT_TRUE(store.Append(want.back()));
    }
    // Held through all the reads below, and compared with make(6) at the end of each round of
    // them.
    const StandIn::SharedElement held = store.Shared(GuidOf(6));
    for (UInt32 n = 1; n <= count; ++n)
        ASSERT_NE(store.Find(GuidOf(n)), nullptr);
    // Taken before the changes further down, so the copy must go on giving make(n) when the store
    // no longer does.
    const ElementStore copy = store;
    std::vector<UInt32> forward(count);
    for (UInt32 i = 0; i < count; ++i)
        forward[i] = i + 1;
    std::vector<UInt32> backward(forward.rbegin(), forward.rend());
    std::vector<UInt32> strided;
    // 7919 is prime, so unless count is a multiple of it the stride visits each element once. The
    // product is formed in 64 bits so that it cannot wrap.
    for (UInt32 i = 0; i < count; ++i)
        strided.push_back(UInt32((UInt64(i) * 7919) % count) + 1);
    std::vector<UInt32> repeated;
    // Each element is read twice, then the one before it: 3 gives 3, 3, 2.
    for (UInt32 n = 1; n <= count; ++n)
        repeated.insert(repeated.end(), {n, n, n > 1 ? n - 1 : n});
    const struct Order {
        const char* what;
        const std::vector<UInt32>& numbers;
    } orders[] = {{"forward", forward}, {"backward", backward}, {"strided", strided},
                  {"repeated", repeated}};
    const ElementStore* const sides[] = {&store, &copy};
    const auto expect = [&](const char* when) {
        for (const Order& order : orders)
            for (const UInt32 number : order.numbers)
                for (const ElementStore* side : sides) {
                    // The copy reads another element at the same time.
                    const UInt32 n = side == &copy ? count + 1 - number : number;
                    const StoredElement* found = side->Find(GuidOf(n));
                    ASSERT_NE(found, nullptr) << when << " " << order.what << " " << n;
                    // One branch is a new element and the other a stored one, so the result is a
                    // temporary either way; binding it to the reference keeps it alive for the
                    // checks below.
                    const StoredElement& expected =
                        side == &copy ? make(n) : want[size_t(n) - 1];
                    ASSERT_EQ(std::memcmp(&found->element, &expected.element,
                                          sizeof(found->element)), 0)
                        << when << " " << order.what << " " << n;
                    ASSERT_TRUE(found->memo == expected.memo) << when << " " << n;
                    ASSERT_TRUE(found->userData == expected.userData) << when << " " << n;
                }
        ExpectSameElement(*held, make(6), when);
    };
    expect("as made");
    store.BeginJournal();
    // Element 5 has user data to lose and element 2 has none. The edits are repeated in want but
    // not for the copy.
    for (const UInt32 n : {UInt32(2), UInt32(5), count / 2, count}) {
        StoredElement* writable = store.Writable(GuidOf(n));
        ASSERT_NE(writable, nullptr);
        writable->userData.reset();
        writable->memo.parts[StandIn::MemoCoords] = BytesOf("changed");
        want[size_t(n) - 1].userData.reset();
        want[size_t(n) - 1].memo.parts[StandIn::MemoCoords] = BytesOf("changed");
    }
    {
        StoredElement scratch;
        const StoredElement* open = store.FindRecord(GuidOf(count), &scratch);
        ASSERT_NE(open, &scratch) << "the element changed last is open";
        EXPECT_TRUE(open->memo == want[size_t(count) - 1].memo) << "and read as changed";
    }
    expect("changed in a step");
    // The record alone, open or not: an open changed element is read as changed.
    StoredElement scratch;
    for (const UInt32 n : {UInt32(1), UInt32(2), UInt32(3), count / 2, count}) {
        const StoredElement* found = store.FindRecord(GuidOf(n), &scratch);
        ASSERT_NE(found, nullptr);
        const StoredElement& expected = want[size_t(n) - 1];
        EXPECT_EQ(std::memcmp(&found->element, &expected.element, sizeof(found->element)), 0) << n;
        // Only a result other than scratch is an open element with its memo; scratch gets the
        // record alone, so its memo says nothing about this element.
        if (found != &scratch) {
            EXPECT_TRUE(found->memo == expected.memo) << n;
        }
    }
    EXPECT_EQ(store.FindRecord(GuidOf(count + 1), &scratch), nullptr);
    store.TakeJournal();
    expect("after the step");
}

// Past the limit of open elements the oldest are packed again: what was changed through them
// stays, the step's journal has it, and undo and redo restore both sides.
TEST(ElementStoreTest, ElementsClosedPastTheOpenLimitKeepTheirChanges)
{
    ElementStore store;
    // More than twice the limit, so elements changed early in the step are closed well before its
    // journal is taken.
    const UInt32 count = UInt32(ElementStore::kOpenLimit) * 2 + 100;
    for (UInt32 n = 1; n <= count; ++n)
        ASSERT_TRUE(store.Append(Hotspot(GuidOf(n), 1)));
    const StandIn::SharedElement parent = store.Shared(GuidOf(1));
    store.BeginJournal();
    for (UInt32 n = 1; n <= count; ++n) {
        StoredElement* writable = store.Writable(GuidOf(n));
        ASSERT_NE(writable, nullptr);
        writable->element.hotspot.pen = Int16(n % 1000);
        // The pen alone does not tell changed from unchanged, as 1 and 1001 get pen 1 again; the
        // memo part, absent before, does so for each element.
        writable->memo.parts[StandIn::MemoElemInfo] = BytesOf(std::to_string(n));
    }
    EXPECT_EQ(parent->element.hotspot.pen, 1) << "a parent held keeps the record as it was";
    const auto expect = [&](bool changed, const char* when) {
        for (UInt32 n = 1; n <= count; ++n) {
            const StoredElement* found = store.Find(GuidOf(n));
            ASSERT_NE(found, nullptr) << when;
            ASSERT_EQ(found->element.hotspot.pen, changed ? Int16(n % 1000) : 1) << when << n;
            ASSERT_EQ(found->memo.parts[StandIn::MemoElemInfo].has_value(), changed) << when;
        }
    };
    expect(true, "inside the step");
    const std::vector<RecordChange> changes = store.TakeJournal();
    // One change per element, although both its pen and its memo were written.
    EXPECT_EQ(changes.size(), count);
    expect(true, "after the step");
    store.Apply(changes, true);
    expect(false, "undone");
    store.Apply(changes, false);
    expect(true, "redone");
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
        // These have a time_low of zero, so they cannot equal a GuidOf number, and n up to 50000
        // fits the first two node bytes, so they differ from each other.
        if (n % 3 == 0) {  // also GUIDs that differ only far from the front
            guid = APINULLGuid;
            guid.node[0] = UInt8(n);
            guid.node[1] = UInt8(n >> 8);
            guid.node[2] = UInt8(n >> 16);
        }
        taken.push_back(guid);
        ASSERT_TRUE(index.Insert(guid, n));
    }
    // This is the GUID of n = 11. The loop below expects its value to be 11 still, not 99.
    EXPECT_FALSE(index.Insert(taken[10], 99));
    EXPECT_EQ(index.Size(), taken.size());
    const StandIn::GuidIndex copy = index;
    for (size_t i = 0; i < taken.size(); ++i) {
        ASSERT_EQ(index.Find(taken[i]), std::optional<size_t>(i + 1));
        ASSERT_EQ(copy.Find(taken[i]), std::optional<size_t>(i + 1));
    }
    for (UInt32 n = 0; n < 1000; ++n) {
        // The numbers lie above the 50000 taken, and clock_seq_low is zero in the GUIDs taken, so
        // none of these can be in the index.
        API_Guid other = GuidOf(100000 + UInt32(rng() % 100000));
        other.clock_seq_low = 1;
        EXPECT_FALSE(index.Contains(other));
    }
    index.Clear();
    EXPECT_FALSE(index.Contains(taken[0]));
    EXPECT_EQ(index.Size(), 0u);
}

}  // namespace
