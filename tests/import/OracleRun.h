// tests/import/OracleRun.h - the outside oracles' scripts run through Debian's Python: the JSON
// a script prints, and the comparison of lengths.
#pragma once

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace oracle {

inline const char* const Python = "/usr/bin/python3";

// Whether the Python module imports.
inline bool HasModule(const char* module)
{
    const std::string probe =
        std::string(Python) + " -c 'import " + module + "' >/dev/null 2>&1";
    return std::system(probe.c_str()) == 0;
}

// The JSON that the script of tests/import prints for the arguments (already quoted); a
// discarded value when it printed none.
inline nlohmann::json RunScript(const char* script, const std::string& arguments)
{
    const std::string command = std::string(Python) + " '" GLEBIXON_TESTS_DIR "/import/" +
                                script + "' " + arguments + " 2>/dev/null";
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return nlohmann::json::value_t::discarded;
    char buffer[65536];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    ::pclose(pipe);
    return nlohmann::json::parse(out, nullptr, false);
}

// Equal to 1e-9, relative beyond 1.
inline bool Near(double a, double b)
{
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b));
}

}  // namespace oracle
