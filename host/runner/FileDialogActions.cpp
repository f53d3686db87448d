// host/runner/FileDialogActions.cpp - scenario verbs and queries of the grid and the zoom.
//
// The file dialogs are answered with the "answer" verb (answer file PATH, answer files PATH...,
// answer file cancel) and show in the host-dialog queries (StandInFileDialogs.h).
// Verbs:
//   grid-snap on|off      the grid's neighbour-snap flag that 'GGRI' reports
//   decimals N|fail       the decimals that 'GPRF' reports, or 'GPRF' failing
// Queries: zooms (the 'ZOOM' requests since load).
#include "Scenario.h"
#include "StandInFileDialogs.h"

#include <cstdlib>

namespace {

bool GridSnap(Scenario& /*scenario*/, const std::string& rest, std::string* error)
{
    if (rest != "on" && rest != "off")
        return *error = "grid-snap takes on or off", false;
    StandIn::SetGridNeighbourSnap(rest == "on");
    return true;
}

bool Decimals(Scenario& /*scenario*/, const std::string& rest, std::string* error)
{
    if (rest == "fail") {
        StandIn::FailPreferences(true);
        return true;
    }
    char* end = nullptr;
    const long value = std::strtol(rest.c_str(), &end, 10);
    if (rest.empty() || *end != '\0' || value < -32768 || value > 32767)
        return *error = "decimals takes a number or fail", false;
    StandIn::FailPreferences(false);
    StandIn::SetPreferenceDecimals(Int16(value));
    return true;
}

bool ViewQuery(const Scenario& /*scenario*/, const std::string& key, std::string* value)
{
    if (key != "zooms")
        return false;
    *value = std::to_string(StandIn::ZoomRequests());
    return true;
}

const ScenarioActions fileDialogActions({{"grid-snap", GridSnap}, {"decimals", Decimals}}, ViewQuery);

}  // namespace
