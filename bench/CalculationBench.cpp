// bench/CalculationBench.cpp - the volume calculation of a survey-sized terrain with 20
// earthworks against one corefinement of the terrain and a cut solid.
//
// The add-on is loaded in process; a terrain of N survey points (default 500,000, about 10^6
// triangles) over 1000 m x 1000 m at projected coordinates is made with its Terrain command,
// and 20 flat plateaus (12 vertices, 40 m across, 45 degree slopes, half of each above the
// ground) are made one after the other through Earthmoving > Plateau. Timed: Parameters >
// Calculate from the click to its end (the copy, its 40 links, the 41 volume readings, the
// contour-lines object with the list), the general booleans it formed (about two per earthwork
// is the target, not one per removal and prefix), and one general boolean of the terrain's
// body without its links and the first plateau's cut body (StandIn::BodyBoolean). Printed: both
// times, the boolean count and the ratio (at most 50 is the target); besides, the booleans each
// plateau command formed (its height probes on the terrain as the earlier plateaus carved it)
// and whether the carved terrain kept its top polygons (the probes' fast path needs them). --smoke runs 3,000 points
// and 4 plateaus; --points N chooses the terrain's points, --plateaus K their count.
#include "StandInModel.h"

#include "bench/PlateauSite.h"

#include <cstdio>
#include <string>

using namespace plateau_site;

int main(int argc, char** argv)
{
    const Options options = ReadOptions(argc, argv);
    const size_t points = options.points;
    const int plateaus = options.plateaus;
    const double side = 1000.0;
    Site site;
    bool ok = site.Start(points, side) && site.MakeTerrain();
    StandIn::SharedBody bare;
    ok = ok && StandIn::ElementBody(site.terrain, false, &bare) == NoError && bare;
    API_Guid firstCut = APINULLGuid;
    double placing = 0.0;
    std::vector<UInt64> placingBooleans;  // formed by each plateau command
    for (int k = 0; k < plateaus && ok; ++k) {
        // A grid of 5 columns, 180 m apart, rows 200 m apart.
        const double cx = kX0 + 100.0 + 180.0 * (k % 5), cy = kY0 + 100.0 + 200.0 * (k / 5);
        std::vector<API_Guid> made;
        double ms = 0.0;
        const UInt64 before = StandIn::BooleanCount();
        ok = site.Plateau(Circle(cx, cy, 20.0, 12), std::round(Height(cx, cy) * 8.0) / 8.0,
                          45.0, 45.0, &made, &ms);
        placing += ms;
        placingBooleans.push_back(StandIn::BooleanCount() - before);
        if (ok && k == 0)
            firstCut = Site::WithRole(made, "cut");
    }
    if (!ok) {
        std::fprintf(stderr, "setup: %s\n", site.Error().c_str());
        return 1;
    }
    const UInt64 booleans = StandIn::BooleanCount();
    const double calculationMs = Ms([&] { ok = site.Calculate(); });
    const UInt64 calculationBooleans = StandIn::BooleanCount() - booleans;
    if (!ok) {
        std::fprintf(stderr, "calculation: %s\n", site.Error().c_str());
        return 1;
    }
    // Whether the carved terrain keeps its top (the height probes' fast path needs it).
    StandIn::SharedBody carved;
    const Int32 carvedTop =
        StandIn::ElementBody(site.terrain, true, &carved) == NoError && carved ? carved->topCount
                                                                                : -1;
    const double booleanMs = OneBooleanMs(*bare, firstCut);
    std::printf("terrain of %zu survey points, %d top triangles; %d plateaus placed in %.0f ms\n",
                points, bare->topCount, plateaus, placing);
    std::printf("  carved terrain: %d top polygons\n", carvedTop);
    std::printf("  booleans of each plateau command:");
    for (const UInt64 n : placingBooleans)
        std::printf(" %llu", static_cast<unsigned long long>(n));
    std::printf("\n  calculation: %.0f ms, %llu booleans (%.2f per earthwork)\n", calculationMs,
                static_cast<unsigned long long>(calculationBooleans),
                double(calculationBooleans) / plateaus);
    if (booleanMs < 0) {
        std::printf("  no boolean: the plateau's cut has no body, or the boolean failed\n");
        return 1;
    }
    std::printf("  one boolean of the terrain and a cut solid: %.0f ms\n", booleanMs);
    std::printf("  calculation / boolean: %.2f (target at most 50)\n", calculationMs / booleanMs);
    return 0;
}
