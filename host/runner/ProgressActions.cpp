// host/runner/ProgressActions.cpp - queries of the process window.
//
// A cancel is announced with "answer cancel-progress at VALUE [phase N]" (StandInProgress.h).
// Queries (since load):
//   progress-phases    every phase of every window in order: "TEXT VALUE/MAXIMUM", joined by
//                      " | " (VALUE the last value set)
//   progress-windows   per window "TITLE (N phases)", with " cancelled" when the user
//                      cancelled it and " open" while it is open, joined by " | "
//   progress-pending   announced cancels not yet taken by a window
#include "Scenario.h"
#include "StandInProgress.h"

namespace {

bool Query(const Scenario& /*scenario*/, const std::string& key, std::string* value)
{
    const std::vector<StandIn::ProgressWindow> windows = StandIn::ProgressWindows();
    std::string text;
    const auto add = [&](const std::string& part) { text += (text.empty() ? "" : " | ") + part; };
    if (key == "progress-phases") {
        for (const StandIn::ProgressWindow& window : windows)
            for (const StandIn::ProgressPhase& phase : window.phases)
                add(phase.text + " " + std::to_string(phase.value) + "/" +
                    std::to_string(phase.maximum));
    } else if (key == "progress-windows") {
        for (const StandIn::ProgressWindow& window : windows)
            add(window.title + " (" + std::to_string(window.phaseCount) + " phases)" +
                (window.cancelled ? " cancelled" : "") + (window.open ? " open" : ""));
    } else if (key == "progress-pending") {
        text = std::to_string(StandIn::PendingProgressCancels());
    } else {
        return false;
    }
    *value = text;
    return true;
}

const ScenarioActions progressActions({}, Query);

}  // namespace
