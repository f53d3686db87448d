// tests/testing/HostLeaks.h - a scope that fails the test when it ends with more (or fewer) host
// handles or memory blocks alive than it began with.
//
// Put it around a round trip whose objects all end inside the scope:
//     { const host_leaks::Balanced balanced; { ShpReaderRec reader; ... } }
#pragma once

#include "StandInTesting.h"

#include <gtest/gtest.h>

namespace host_leaks {

class Balanced {
public:
    Balanced() : before_(StandIn::GetMemoryStats()) {}
    ~Balanced()
    {
        const StandIn::MemoryStats after = StandIn::GetMemoryStats();
        EXPECT_EQ(after.liveHandles, before_.liveHandles) << "host handles left alive";
        EXPECT_EQ(after.liveBlocks, before_.liveBlocks) << "host memory blocks left alive";
    }
    Balanced(const Balanced&) = delete;
    Balanced& operator=(const Balanced&) = delete;

private:
    StandIn::MemoryStats before_;
};

}  // namespace host_leaks
