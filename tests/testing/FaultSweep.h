// tests/testing/FaultSweep.h - one operation run under every fault the stand-in can inject.
//
// A sweep runs the operation with the n-th allocation (or the n-th call of a file or element
// operation) failing, for n = 1, 2, ... until a run finishes with nothing injected. A run that
// reports success must have ended right; one that reports failure must have failed cleanly with
// the data unchanged; the run with nothing injected must succeed. Each run is traced with its n.
//
// A run that failed cleanly left the data as it was, so the next run may start from there: with
// again set, only a run that succeeded (or a test already failing) is followed by the whole setUp.
// That keeps a sweep linear in the operation where setUp rebuilds the host.
#pragma once

#include "StandInFiles.h"
#include "StandInProject.h"
#include "StandInTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

namespace fault_sweep {

struct Sweep {
    // Puts the data back as it was before each run, with no fault armed (optional).
    std::function<void()> setUp;
    // Puts back what a clean failure may leave changed, before the run that follows it
    // (optional: setUp then).
    std::function<void()> again;
    // Runs the operation once (objects it makes live within it); true when it reports success.
    std::function<bool()> operation;
    // Expectations after a success.
    std::function<void()> endedRight;
    // Expectations after a failure: a clean error and the data as it was.
    std::function<void()> cleanError;
    // Every allocation from the n-th on fails, not only the n-th.
    bool persistent = false;
    // No handle or block outlives a run.
    bool leakFree = false;
    // More faults than this means the operation never ran clean.
    Int32 bound = 10000;
};

namespace detail {

// Runs sweep under the faults that inject(n) sets up for the n-th run; injected() tells
// whether one fired, stop() clears them.
inline void Run(const Sweep& sweep, const std::string& what,
                const std::function<void(Int32)>& inject, const std::function<bool()>& injected,
                const std::function<void()>& stop)
{
    bool fresh = true;  // the next run needs the whole setUp
    for (Int32 n = 1;; ++n) {
        SCOPED_TRACE(what + " " + std::to_string(n) + " fails");
        if (!fresh && sweep.again)
            sweep.again();
        else if (sweep.setUp)
            sweep.setUp();
        const StandIn::MemoryStats before = StandIn::GetMemoryStats();
        inject(n);
        const bool succeeded = sweep.operation();
        const bool fired = injected();
        stop();
        if (succeeded) {
            if (sweep.endedRight)
                sweep.endedRight();
        } else {
            EXPECT_TRUE(fired) << "failed with nothing injected";
            if (sweep.cleanError)
                sweep.cleanError();
        }
        if (sweep.leakFree) {
            const StandIn::MemoryStats after = StandIn::GetMemoryStats();
            EXPECT_EQ(after.liveHandles, before.liveHandles);
            EXPECT_EQ(after.liveBlocks, before.liveBlocks);
        }
        fresh = succeeded || ::testing::Test::HasFailure();
        if (!fired)
            return;
        ASSERT_LT(n, sweep.bound) << "the operation never ran clean";
    }
}

}  // namespace detail

// The n-th allocation from the start of the operation fails, for n = 1, 2, ...
inline void SweepAllocations(const Sweep& sweep)
{
    detail::Run(
        sweep, "allocation",
        [&](Int32 n) { StandIn::FailAllocationAfter(n - 1, sweep.persistent); },
        [] { return StandIn::InjectedAllocationFailures() > 0; },
        [] { StandIn::StopFailingAllocations(); });
}

// The n-th call of the file operation answers error (moving no bytes), for n = 1, 2, ...
inline void SweepFileCalls(const Sweep& sweep, StandIn::FileOperation operation,
                           GSErrCode error)
{
    detail::Run(
        sweep, "file operation " + std::to_string(Int32(operation)) + ", call",
        [&](Int32 n) { StandIn::InjectFileErrorAfter(n - 1, operation, error); },
        [] { return StandIn::InjectedFileErrors() > 0; }, [] { StandIn::StopFileErrors(); });
}

// The n-th call of the element operation answers error, for n = 1, 2, ...
inline void SweepElementCalls(const Sweep& sweep, StandIn::ElementOperation operation,
                              GSErrCode error)
{
    detail::Run(
        sweep, "element operation " + std::to_string(Int32(operation)) + ", call",
        [&](Int32 n) { StandIn::InjectElementErrorAfter(n - 1, operation, error); },
        [] { return StandIn::InjectedElementErrors() > 0; }, [] { StandIn::StopElementErrors(); });
}

// Each of the file operations in turn, each swept as above.
inline void SweepFileCalls(const Sweep& sweep,
                           std::initializer_list<StandIn::FileOperation> operations,
                           GSErrCode error)
{
    for (StandIn::FileOperation operation : operations)
        SweepFileCalls(sweep, operation, error);
}

}  // namespace fault_sweep
