// tests/earthworks/BasinRegionsTest.cpp - the stand-in's regions of a surface below a level, which
// the basin builder draws as fills: closed along the surface's boundary, islands as holes, pits
// meeting at one point kept apart with simple rings, and together exactly the triangles' parts
// below the level. Near the origin and at projected coordinates.
#include "BasinScripts.h"
#include "EarthworkSolids.h"

#include "tests/testing/TinBuilders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

using StandIn::PlanRegion;

// Checks RegionsBelowLevel on small grid surfaces whose heights are set node by node, first with
// the corner at the origin and then far from it. Each case fixes the number of regions and of
// holes in each. The rings' signed areas are then summed and compared with a second route, the
// band 0 pieces that SurfaceBands cuts at the same level. RingArea serves both sides: a shoelace
// sum, positive for counter-clockwise rings, taken relative to the grid's corner. Raw products
// such as 5e5 * 6.6e6 would round by about 5e-4, far above the tolerance.
double RingArea(const std::vector<API_Coord>& ring, double x0, double y0)
{
    double area = 0.0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const API_Coord& a = ring[i];
        // The modulo joins the last point back to the first, so a ring need not repeat its start;
        // a repeated one adds nothing.
        const API_Coord& b = ring[(i + 1) % ring.size()];
        area += 0.5 * ((a.x - x0) * (b.y - y0) - (b.x - x0) * (a.y - y0));
    }
    return area;
}

TEST(BasinRegionsTest, RegionsAreThePartsBelowTheLevel)
{
    const struct {
        const char* what;
        UInt32 nx, ny;
        std::function<double(UInt32, UInt32)> z;
        double level;
        size_t regions;
        std::vector<size_t> holes;  // per region
    } cases[] = {
        {"one pit", 2, 2, [](UInt32 i, UInt32 j) { return i == 1 && j == 1 ? 0.0 : 1.0; }, 0.5, 1, {0}},
        {"two pits meeting at a vertex at the level", 4, 2,
         [](UInt32 i, UInt32 j) {
             if (j == 1 && (i == 1 || i == 3))
                 return 0.0;
             // The middle node lies exactly at the level, so the two pits touch there without
             // sharing any area and must stay two regions.
             return j == 1 && i == 2 ? 0.5 : 1.0;
         },
         0.5, 2, {0, 0}},
        {"a moat around an island", 4, 4,
         [](UInt32 i, UInt32 j) {
             const bool edge = i == 0 || j == 0 || i == 4 || j == 4;
             return edge || (i == 2 && j == 2) ? 1.0 : 0.0;
         },
         0.5, 1, {1}},
        {"a slope cut by the boundary", 4, 2, [](UInt32 i, UInt32) { return double(i); }, 2.0, 1, {0}},
        {"a level above everything", 3, 3, [](UInt32 i, UInt32 j) { return double(i + j); }, 10.0, 1, {0}},
        {"a level below everything", 3, 3, [](UInt32 i, UInt32 j) { return double(i + j); }, -1.0, 0, {}},
    };
    for (const auto& [x0, y0] : {std::pair{0.0, 0.0}, {5e5, 6.6e6}})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(x0));
            const tin_builders::Tin tin = tin_builders::GridTin(x0, y0, 2.5, c.nx, c.ny, c.z);
            StandIn::ContourSurface surface;
            // The surface only points into tin's arrays, so tin has to outlive it unchanged.
            surface.vertices = tin.vertices.data();
            surface.vertexCount = tin.vertices.size();
            surface.triangles = tin.triangles.data();
            surface.triangleCount = tin.triangles.size();
            const std::vector<PlanRegion> regions = StandIn::RegionsBelowLevel(surface, c.level);
            // Has to stop the test on a mismatch, because c.holes[r] below is indexed by region.
            ASSERT_EQ(regions.size(), c.regions);
            double area = 0.0;
            for (size_t r = 0; r < regions.size(); ++r) {
                EXPECT_EQ(regions[r].size(), c.holes[r] + 1);
                for (size_t k = 0; k < regions[r].size(); ++k) {
                    const double a = RingArea(regions[r][k], x0, y0);
                    EXPECT_EQ(a > 0.0, k == 0) << "ring " << k;  // outer counter-clockwise
                    EXPECT_TRUE(StandIn::earthwork::SimpleRing(regions[r][k])) << "ring " << k;
                    // Hole rings are clockwise and negative, so adding them takes the islands out
                    // of the sum.
                    area += a;
                }
            }
            double pieces = 0.0;
            for (const StandIn::SurfacePiece& p : StandIn::SurfaceBands(surface, {c.level})) {
                if (p.band != 0)
                    continue;
                std::vector<API_Coord> ring;
                for (const API_Coord3D& v : p.points)
                    ring.push_back({v.x, v.y});
                // The absolute value makes the sum independent of the direction in which a piece's
                // points run.
                pieces += std::fabs(RingArea(ring, x0, y0));
            }
            // The added 1 keeps a tolerance of 1e-9 when nothing lies below the level and both
            // sums are 0.
            EXPECT_NEAR(area, pieces, 1e-9 * (1.0 + pieces));
        }
}

}  // namespace
