// host/testing/StandInTesting.h - controls of the stand-in for the runner and for tests.
//
// Not part of the host interface: add-ons never see this header. Fault injection works as a
// countdown: FailAllocationAfter(n) lets n more allocations succeed and fails the next one
// (once, or every one from then on with persistent set).
#pragma once

#include "HostTypes.h"

#include <cstddef>

namespace StandIn {

// Host memory manager (relocatable handles and plain blocks together).
void FailAllocationAfter(Int32 successes, bool persistent = false);
void StopFailingAllocations();
// Allocations refused by injection since the last StopFailingAllocations.
Int32 InjectedAllocationFailures();

struct MemoryStats {
    Int64 liveHandles;     // handles allocated and not yet killed
    Int64 liveBlocks;      // MemoryManager blocks not yet freed
    Int64 storageMoves;    // times a handle's storage was really reallocated
};
MemoryStats GetMemoryStats();
// Whether a handle's room past its reported size is poisoned for the address sanitizer (the
// sanitizer build): touching it there is reported.
bool SpareCapacityPoisoned();

}  // namespace StandIn
