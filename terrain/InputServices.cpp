// terrain/InputServices.cpp - the installed services and what the survey-point and break-line
// tools share.
#include "InputServices.h"

#include "common/Constants.h"

#include <cmath>

namespace {

// Keeps one shared copy of the service table: the setter replaces it as a whole, and the getter
// returns a reference that shows later replacements too. The helpers beside it compare positions
// and build change masks without touching that table, apart from the message call, which checks
// its pointer first.
TerrainInputServices g_services;

}  // namespace

void SetTerrainInputServices(const TerrainInputServices& services) { g_services = services; }

const TerrainInputServices& InstalledTerrainInputServices() { return g_services; }

void ShowInputMessage(Int16 message)
{
    if (g_services.showMessage != nullptr)
        g_services.showMessage(message);
}

bool PointsCoincide(const API_Coord& a, const API_Coord& b)
{
    return std::fabs(a.x - b.x) < CoordTolerance && std::fabs(a.y - b.y) < CoordTolerance;
}

const API_Element* SurveyPointAt(const MV_List<API_Element>& points, const API_Coord& at,
                                 const API_Guid* other)
{
    // Scans in list order, so the first match wins. The result points into the caller's list and
    // is valid only while that entry stays in place.
    for (Int32 i = 0; i < points.count; ++i)
        if ((other == nullptr || !(points[i].header.guid == *other)) &&
            PointsCoincide(points[i].hotspot.pos, at))
            return &points[i];
    return nullptr;
}

API_Element EmptyChangeMask()
{
    API_Element mask;
    std::memset(static_cast<void*>(&mask), 0, sizeof(mask));
    return mask;
}
