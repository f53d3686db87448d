// bench/PlateauCommandBench.cpp - the plateau command on a survey-sized terrain against one
// corefinement of the same terrain and cut solid.
//
// The add-on is loaded in process; a terrain of N survey points (default 500,000, about 10^6
// triangles) over 1000 m x 1000 m at projected coordinates is made with its Terrain command and
// given its contour-lines object. Timed: Earthmoving > Plateau on a fill of 20 vertices 60 m
// across with 45 degree slopes, from the click to the end of the command (the draped outline,
// the three objects, the two links, the carved terrain and the contour lines rebuilt), and then
// one general boolean of the terrain's body without its links and the plateau's cut body
// (StandIn::BodyBoolean). Printed: both times, the booleans the command formed, and the ratio
// (at most 3 is the target). --smoke runs 3,000 points; --points N chooses the terrain's points.
#include "StandInModel.h"

#include "bench/PlateauSite.h"

#include <cstdio>
#include <string>

using namespace plateau_site;

int main(int argc, char** argv)
{
    const size_t points = ReadOptions(argc, argv).points;
    const double side = 1000.0;
    Site site;
    bool ok = site.Start(points, side);
    const double terrainMs = Ms([&] { ok = ok && site.MakeTerrain(); });
    ok = ok && site.MakeContourLines();
    StandIn::SharedBody bare;
    ok = ok && StandIn::ElementBody(site.terrain, false, &bare) == NoError && bare;
    if (!ok) {
        std::fprintf(stderr, "setup: %s\n", site.Error().c_str());
        return 1;
    }
    const double cx = kX0 + side / 2, cy = kY0 + side / 2;
    std::vector<API_Guid> made;
    double commandMs = 0.0;
    const UInt64 booleans = StandIn::BooleanCount();
    if (!site.Plateau(Circle(cx, cy, 30.0, 20), std::round(Height(cx, cy) * 8.0) / 8.0, 45.0,
                      45.0, &made, &commandMs)) {
        std::fprintf(stderr, "plateau: %s\n", site.Error().c_str());
        return 1;
    }
    const UInt64 commandBooleans = StandIn::BooleanCount() - booleans;
    const double booleanMs = OneBooleanMs(*bare, Site::WithRole(made, "cut"));
    std::printf("terrain of %zu survey points, %d top triangles (the Terrain command %.0f ms)\n", points,
                bare->topCount, terrainMs);
    std::printf("  plateau command (20 vertices, 60 m, contour lines rebuilt): %.0f ms, %llu "
                "booleans\n",
                commandMs, static_cast<unsigned long long>(commandBooleans));
    if (booleanMs < 0) {
        std::printf("  no boolean: the plateau's cut has no body, or the boolean failed\n");
        return 1;
    }
    std::printf("  one boolean of the terrain and the cut solid: %.0f ms\n", booleanMs);
    std::printf("  command / boolean: %.2f (target at most 3)\n", commandMs / booleanMs);
    return 0;
}
