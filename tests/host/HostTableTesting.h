// tests/host/HostTableTesting.h - the stand-in's function table, called as the add-on calls it.
//
// FreshHost resets the stand-in (project and environment), builds the table for the 22
// interface and takes any scenario failures left over; Slot reads one entry of the table as
// the procedure type it holds; HandleOf copies records into a new handle (the caller kills it).
#pragma once

#include "GSRoot.h"
#include "StandIn.h"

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

template <typename T>
GSHandle HandleOf(const std::vector<T>& records)
{
    GSHandle h = BMAllocateHandle(Int32(records.size() * sizeof(T)), 0, 0);
    if (!records.empty())
        std::memcpy(*h, records.data(), records.size() * sizeof(T));
    return h;
}

}  // namespace host_table_testing
