// bench/RoadBench.cpp - the road command on a survey-sized terrain against one corefinement of
// the same terrain and the road's cut solid.
//
// The add-on is loaded in process; a terrain of N survey points (default 500,000, about 10^6
// top triangles) over 1000 m x 1000 m at projected coordinates is made with its Terrain command.
// Timed: Earthmoving > Road on a polyline of 50 straight segments of 16 m along a wave across
// the terrain, width 6 m typed in the road dialog and the rest at the defaults, from the click
// to the end of the command (the sides and the densified edges draped, the three objects, the
// two links) plus the carved terrain's body; then one general boolean of the terrain's body
// without its links and the road's cut body (StandIn::BodyBoolean). A second road 250 m north
// is made the same way after the first, its edges probed on the carved terrain. Printed: the
// times, the booleans each command formed, and the ratios (at most 3 is the target). --smoke
// runs 3,000 points with the first road 150 m further south, where the carve's boolean leaves
// slivers along the road's start; --points N chooses the terrain's points. Either way it fails
// when a carved terrain no longer stands on its bottom with a top (the probes' fast path, and
// the local booleans, need it) or the second road forms more than a few booleans.
#include "StandInModel.h"

#include "bench/PlateauSite.h"

#include <cmath>
#include <cstdio>
#include <vector>

using namespace plateau_site;

namespace {

constexpr int kSegments = 50;

// The road's centre line: a wave across the terrain, dy north of the first.
std::vector<API_Coord> CentreLine(double dy)
{
    std::vector<API_Coord> out;
    for (int k = 0; k <= kSegments; ++k) {
        const double run = 16.0 * k;
        out.push_back({kX0 + 100.0 + run,
                       kY0 + 500.0 + dy + 60.0 * std::sin(2.0 * 3.141592653589793 * run / 400.0)});
    }
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    const Options options = ReadOptions(argc, argv);
    const size_t points = options.points;
    const double firstDy = options.smoke ? -150.0 : 0.0;
    Site site;
    bool ok = site.Start(points, 1000.0);
    const double terrainMs = Ms([&] { ok = ok && site.MakeTerrain(); });
    StandIn::SharedBody bare;
    ok = ok && StandIn::ElementBody(site.terrain, false, &bare) == NoError && bare;
    if (!ok) {
        std::fprintf(stderr, "setup: %s\n", site.Error().c_str());
        return 1;
    }
    std::vector<API_Guid> made;
    double commandMs = 0.0;
    const UInt64 booleans = StandIn::BooleanCount();
    if (!site.Road(CentreLine(firstDy), 6.0, &made, &commandMs)) {
        std::fprintf(stderr, "road: %s\n", site.Error().c_str());
        return 1;
    }
    // The carved terrain's body, formed now unless the command formed it (the host shows it).
    StandIn::SharedBody carved;
    const double carveMs = Ms([&] {
        ok = StandIn::ElementBody(site.terrain, true, &carved) == NoError && carved;
    });
    commandMs += carveMs;
    const UInt64 commandBooleans = StandIn::BooleanCount() - booleans;
    if (!ok) {
        std::fprintf(stderr, "road: the carved terrain has no body\n");
        return 1;
    }
    // A second road on the terrain the first carved: its edges are probed on a carved terrain.
    std::vector<API_Guid> second;
    double secondMs = 0.0;
    const UInt64 before = StandIn::BooleanCount();
    const Int32 firstTop = carved->topCount;
    ok = site.Road(CentreLine(firstDy + 250.0), 6.0, &second, &secondMs);
    secondMs += Ms([&] {
        ok = ok && StandIn::ElementBody(site.terrain, true, &carved) == NoError && carved;
    });
    if (!ok) {
        std::fprintf(stderr, "second road: %s\n", site.Error().c_str());
        return 1;
    }
    const UInt64 secondBooleans = StandIn::BooleanCount() - before;
    const double booleanMs = OneBooleanMs(*bare, Site::WithRole(made, "cut"));
    std::printf("terrain of %zu survey points, %d top triangles (the Terrain command %.0f ms)\n",
                points, bare->topCount, terrainMs);
    std::printf("  road command (%d segments, 6 m wide, %d edge points draped, terrain carved): "
                "%.0f ms (%.0f ms of it the carved body after the click), %llu booleans, %d top "
                "triangles after\n",
                kSegments, 2 * (8 * kSegments + 1), commandMs, carveMs,
                static_cast<unsigned long long>(commandBooleans), firstTop);
    if (booleanMs < 0) {
        std::printf("  no boolean: the road's cut has no body, or the boolean failed\n");
        return 1;
    }
    std::printf("  one boolean of the terrain and the cut solid: %.0f ms\n", booleanMs);
    std::printf("  command / boolean: %.2f (target at most 3)\n", commandMs / booleanMs);
    std::printf("  a second road on the carved terrain: %.0f ms, %llu booleans; / boolean: %.2f\n",
                secondMs, static_cast<unsigned long long>(secondBooleans), secondMs / booleanMs);
    if (firstTop <= 0 || carved->topCount <= 0 || secondBooleans > 4) {
        std::fprintf(stderr, "a carved terrain lost its top (%d and %d top polygons) or the second "
                             "road formed %llu booleans\n",
                     firstTop, carved->topCount, static_cast<unsigned long long>(secondBooleans));
        return 1;
    }
    return 0;
}
