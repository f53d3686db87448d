// tests/host/HostTableTesting.h - the stand-in's function table, called as the add-on calls it.
//
// FreshHost resets the stand-in (project and environment), builds the table for the 22
// interface and takes any scenario failures left over (its users' tear-down fails the test on
// those the test left, scenario_failures::FailOnUnreported); Slot reads one entry of the table as
// the procedure type it holds.
#pragma once

#include "GSRoot.h"
#include "StandIn.h"

#include "tests/testing/ScenarioFailures.h"

#include <cstring>
#include <vector>

namespace host_table_testing {

inline std::vector<void*> table;

inline void FreshHost()
{
    StandIn::ResetHost();
    StandIn::HostEnvironment() = StandIn::Environment();
    table = StandIn::BuildFunctionTable(0x160001);
    StandIn::TakeScenarioFailures();
}

template <typename Proc>
Proc Slot(Int32 slot)
{
    return reinterpret_cast<Proc>(table[size_t(slot)]);
}

}  // namespace host_table_testing
