// bench/BenchHost.h - what the stand-in benchmarks share: the bound stand-in, the smoke flag and
// a timer.
#pragma once

#include "hostcalls/HostCalls.h"

#include "StandIn.h"

#include <chrono>
#include <cstring>
#include <functional>
#include <vector>

namespace bench_host {

// A fresh stand-in bound as the add-on's host; the table lives as long as the program.
inline void Bind()
{
    static std::vector<void*> table;
    StandIn::ResetHost();
    table = StandIn::BuildFunctionTable(0x160001);
    HostInterface::BindTable(table.data());
}

inline bool Smoke(int argc, char** argv)
{
    return argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
}

inline double Seconds(const std::function<void()>& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace bench_host
