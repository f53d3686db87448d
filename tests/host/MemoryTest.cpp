// tests/host/MemoryTest.cpp - the host memory manager: handles, hidden capacity, injection.
#include "GSRoot.h"
#include "StandInTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(HostMemory, ResizeKeepsContentsAndReportsExactSize)
{
    GSHandle h = BMAllocateHandle(4, 2, 0);
    ASSERT_NE(h, nullptr);
    std::memcpy(*h, "abcd", 4);
    for (Int32 size : {5, 1000, 3, 7}) {
        h = BMReallocHandle(h, size, 2, 0);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(BMGetHandleSize(h), size);
    }
    EXPECT_EQ(std::memcmp(*h, "abc", 3), 0) << "the smallest size on the way bounds what stays";
    h = BMReallocHandle(h, 0, 2, 0);
    ASSERT_NE(h, nullptr) << "a zero-byte block is still a block";
    EXPECT_EQ(BMGetHandleSize(h), 0);
    BMKillHandle(&h);
    EXPECT_EQ(h, nullptr);
}

// Growing a block one record at a time must not copy it every time: the storage moves only
// O(log n) times for n appends.
TEST(HostMemory, GrowingOneRecordAtATimeIsAmortised)
{
    const Int64 movesBefore = StandIn::GetMemoryStats().storageMoves;
    GSHandle h = BMAllocateHandle(0, 2, 0);
    for (Int32 n = 1; n <= 100000; ++n) {
        h = BMReallocHandle(h, n * 8, 2, 0);
        ASSERT_NE(h, nullptr);
        (*h)[n * 8 - 1] = char(n);
    }
    EXPECT_LT(StandIn::GetMemoryStats().storageMoves - movesBefore, 40);
    BMKillHandle(&h);
}

// In the sanitizer build the room between a handle's reported size and its capacity is
// poisoned: touching the first byte past the size is reported, while the bytes within it stay
// usable, however the size was reached.
TEST(HostMemory, TouchingPastTheReportedSizeIsReportedBySanitizer)
{
    if (!StandIn::SpareCapacityPoisoned())
        GTEST_SKIP() << "not built with the address sanitizer";
    struct Case {
        const char* name;
        std::vector<Int32> sizes;  // allocated at the first, then resized to each of the others
        bool read;
    };
    const Case cases[] = {
        {"shrink that keeps the storage", {64, 40}, false},
        {"grow that doubles the storage", {16, 17}, false},
        {"grow into the room a shrink left", {64, 20, 30}, false},
        {"shrink to nothing", {3, 0}, false},
        {"zero-byte block", {0}, false},
        {"read after a shrink", {64, 40}, true},
        {"shrink and grow within one granule", {64, 13, 15, 12}, false},
        {"one byte at a time across granules", {5, 6, 7, 8, 9, 10, 9, 7}, false},
        {"grow across granules after shrinks", {64, 20, 17, 30}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GSHandle h = BMAllocateHandle(c.sizes.front(), 2, 0);
        ASSERT_NE(h, nullptr);
        for (size_t i = 1; i < c.sizes.size(); ++i)
            ASSERT_NE(h = BMReallocHandle(h, c.sizes[i], 2, 0), nullptr);
        const Int32 size = BMGetHandleSize(h);
        ASSERT_EQ(size, c.sizes.back());
        std::memset(*h, 'x', size_t(size));
        volatile char* data = *h;
        if (c.read)
            EXPECT_DEATH((void)data[size], "use-after-poison");
        else
            EXPECT_DEATH(data[size] = 'x', "use-after-poison");
        BMKillHandle(&h);
    }
}

TEST(HostMemory, InjectedFailureLeavesTheOldBlock)
{
    GSHandle h = BMAllocateHandle(2, 2, 0);
    ASSERT_NE(h, nullptr);
    std::memcpy(*h, "xy", 2);
    StandIn::FailAllocationAfter(0);
    EXPECT_EQ(BMReallocHandle(h, 4096, 2, 0), nullptr);
    EXPECT_EQ(BMGetHandleSize(h), 2);
    EXPECT_EQ(std::memcmp(*h, "xy", 2), 0);
    EXPECT_EQ(StandIn::InjectedAllocationFailures(), 1);
    // A one-shot failure: the next allocation succeeds again.
    GSHandle other = BMAllocateHandle(1, 2, 0);
    EXPECT_NE(other, nullptr);
    BMKillHandle(&other);
    BMKillHandle(&h);
}

TEST(HostMemory, CountdownAndPersistentFailures)
{
    StandIn::FailAllocationAfter(2, true);
    void* a = GS::MemoryManager::Allocate(8);
    GSHandle b = BMAllocateHandle(8, 2, 0);
    void* c = GS::MemoryManager::Allocate(8);
    GSHandle d = BMAllocateHandle(8, 2, 0);
    StandIn::StopFailingAllocations();
    EXPECT_NE(a, nullptr);
    EXPECT_NE(b, nullptr);
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(d, nullptr);
    GS::MemoryManager::Free(a);
    BMKillHandle(&b);
    EXPECT_EQ(GS::MemoryManager::Allocate(0), nullptr) << "a zero-byte block is refused";
}

TEST(HostMemory, NullAndNegativeArguments)
{
    EXPECT_EQ(BMAllocateHandle(-1, 2, 0), nullptr);
    EXPECT_EQ(BMReallocHandle(nullptr, 4, 2, 0), nullptr);
    EXPECT_EQ(BMGetHandleSize(nullptr), 0);
    GSHandle none = nullptr;
    BMKillHandle(&none);
    BMKillHandle(nullptr);
    GS::MemoryManager::Free(nullptr);
}

}  // namespace
