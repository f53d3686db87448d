// host/runner/FileDialogActions.cpp - scenario verbs and queries of the grid and the zoom.
//
// The file dialogs are answered with the "answer" verb (answer file PATH, answer files PATH...,
// answer file cancel) and show in the host-dialog queries (StandInFileDialogs.h).
// Verbs:
//   grid-snap on|off      the grid's neighbour-snap flag that 'GGRI' reports
// Queries: zooms (the 'ZOOM' requests since load).
#include "Scenario.h"
#include "StandInFileDialogs.h"

namespace {

bool GridSnap(Scenario& /*scenario*/, const std::string& rest, std::string* error)
{
    if (rest != "on" && rest != "off")
        return *error = "grid-snap takes on or off", false;
    StandIn::SetGridNeighbourSnap(rest == "on");
    return true;
}

bool ViewQuery(const Scenario& /*scenario*/, const std::string& key, std::string* value)
{
    if (key != "zooms")
        return false;
    *value = std::to_string(StandIn::ZoomRequests());
    return true;
}

const ScenarioActions fileDialogActions({{"grid-snap", GridSnap}}, ViewQuery);

}  // namespace
