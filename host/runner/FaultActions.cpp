// host/runner/FaultActions.cpp - scenario verbs that make the host's memory or files fail.
//
// Verbs (the faults the tests' sweeps inject, for the next user action):
//   fail-allocation N      the N-th allocation from now on fails, once
//   fail-file CALL N [ERROR]
//                          the N-th call from now on of the file operation CALL (construct,
//                          open, close, data-length, available, set-position, read, write,
//                          flush, rename) answers ERROR (a number; access denied by default) and moves
//                          no bytes, once
//   fail-element CALL N [ERROR]
//                          the N-th call from now on of the element operation CALL (create,
//                          user-data, change: ACAPI_Element_Change and ChangeParameters,
//                          display-options: 'GDOP' and 'CDOP') answers ERROR (a number;
//                          APIERR_GENERAL by default), once
//   no-faults              disarms all of them
// Queries: faults-injected ("A allocations, F file calls": refused since the last
// fail-allocation and the last fail-file), element-faults-injected (calls refused since the last
// fail-element). The end of a script disarms every fault.
#include "Scenario.h"
#include "StandInFiles.h"
#include "StandInProject.h"
#include "StandInTesting.h"

#include "HostIO.h"

#include <array>
#include <string_view>

namespace {

constexpr std::array<std::string_view, size_t(StandIn::FileOperation::Count)> kCalls = {
    "construct", "open", "close", "data-length", "available", "set-position", "read", "write",
    "flush", "rename"};

// A count from 1, or a host error code (decimal or 0x hex).
bool Number(const std::string& text, long long low, long long high, long long* value)
{
    try {
        size_t used = 0;
        *value = std::stoll(text, &used, 0);
        return used == text.size() && *value >= low && *value <= high;
    } catch (...) {
        return false;
    }
}

bool FailAllocation(Scenario& /*scenario*/, const std::string& rest, std::string* error)
{
    const std::vector<std::string> words = Words(rest);
    long long n = 0;
    if (words.size() != 1 || !Number(words[0], 1, INT32_MAX, &n))
        return *error = "fail-allocation needs a count from 1", false;
    StandIn::FailAllocationAfter(Int32(n - 1));
    return true;
}

bool FailFile(Scenario& /*scenario*/, const std::string& rest, std::string* error)
{
    const std::vector<std::string> words = Words(rest);
    size_t call = 0;
    while (call < kCalls.size() && (words.empty() || kCalls[call] != words[0]))
        ++call;
    long long n = 0;
    long long code = IO::IOErr_AccessDenied;
    if (words.size() < 2 || words.size() > 3 || call == kCalls.size() ||
        !Number(words[1], 1, INT32_MAX, &n) ||
        (words.size() == 3 && !Number(words[2], INT32_MIN, UINT32_MAX, &code)))
        return *error = "fail-file needs a file call, a count from 1 and an optional error", false;
    StandIn::StopFileErrors();
    StandIn::InjectFileErrorAfter(Int32(n - 1), StandIn::FileOperation(call),
                                  GSErrCode(UInt32(code)));
    return true;
}

constexpr std::array<std::string_view, size_t(StandIn::ElementOperation::Count)> kElementCalls = {
    "create", "user-data", "change", "display-options"};

bool FailElement(Scenario& /*scenario*/, const std::string& rest, std::string* error)
{
    const std::vector<std::string> words = Words(rest);
    size_t call = 0;
    while (call < kElementCalls.size() && (words.empty() || kElementCalls[call] != words[0]))
        ++call;
    long long n = 0;
    long long code = APIERR_GENERAL;
    if (words.size() < 2 || words.size() > 3 || call == kElementCalls.size() ||
        !Number(words[1], 1, INT32_MAX, &n) ||
        (words.size() == 3 && !Number(words[2], INT32_MIN, UINT32_MAX, &code)))
        return *error = "fail-element needs create, user-data, change or display-options, a count "
                        "from 1 and an optional error",
               false;
    StandIn::StopElementErrors();
    StandIn::InjectElementErrorAfter(Int32(n - 1), StandIn::ElementOperation(call),
                                     GSErrCode(UInt32(code)));
    return true;
}

bool NoFaults(Scenario& /*scenario*/, const std::string& /*rest*/, std::string* /*error*/)
{
    StandIn::StopFailingAllocations();
    StandIn::StopFileErrors();
    StandIn::StopElementErrors();
    return true;
}

bool FaultQuery(const Scenario& /*scenario*/, const std::string& key, std::string* value)
{
    if (key == "element-faults-injected") {
        *value = std::to_string(StandIn::InjectedElementErrors());
        return true;
    }
    if (key != "faults-injected")
        return false;
    *value = std::to_string(StandIn::InjectedAllocationFailures()) + " allocations, " +
             std::to_string(StandIn::InjectedFileErrors()) + " file calls";
    return true;
}

const ScenarioActions faultActions(
    {{"fail-allocation", FailAllocation},
     {"fail-file", FailFile},
     {"fail-element", FailElement},
     {"no-faults", NoFaults}},
    FaultQuery);

}  // namespace
