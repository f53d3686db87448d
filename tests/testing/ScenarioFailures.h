// tests/testing/ScenarioFailures.h - the stand-in's scenario failures that no test took.
//
// The stand-in records what a scripted user would have stumbled over (an unexpected dialog, a
// call on a dialog that is not open, an edit outside an undo step) as scenario failures. A
// fixture's tear-down takes them with FailOnUnreported, so that none goes unseen or is blamed
// on the next test.
#pragma once

#include "StandIn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scenario_failures {

// Takes every scenario failure left and fails the running test with their messages.
inline void FailOnUnreported()
{
    const std::vector<std::string> failures = StandIn::TakeScenarioFailures();
    if (failures.empty())
        return;
    std::string text;
    for (const std::string& failure : failures)
        text += "\n  " + failure;
    ADD_FAILURE() << failures.size() << " unreported scenario failure(s):" << text;
}

}  // namespace scenario_failures
