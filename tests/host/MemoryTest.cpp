// tests/host/MemoryTest.cpp - the host memory manager: handles, hidden capacity, injection.
#include "GSRoot.h"
#include "StandInTesting.h"

#include <gtest/gtest.h>

#include <cstring>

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
