// tests/terrain/OutlineHelperBodiesTest.cpp - terrain heights under a point and under a band's
// side points through helper bodies, on a tilted plane near the origin and at projected
// coordinates.
#include "terrain/OutlinePrims.h"

#include "tests/terrain/ModelTesting.h"

#include "StandInProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>

namespace {

using terrain_shapes::kPlaces;
using terrain_shapes::kStoryLevel;

// Each test puts a tilted-plane mesh into the project, points a tool at it, runs a helper-body
// call inside InStep and compares the heights it gives with the plane's own formula. The slab list
// must be empty afterwards, so a body made for probing may not outlive the call.
class OutlineHelperBodiesTest : public model_testing::ModelTest {};

TEST_F(OutlineHelperBodiesTest, PointAndSideHeightsComeFromTheTerrainAndNothingStays)
{
    for (const auto& at : kPlaces) {
        SCOPED_TRACE(at.name);
        std::mt19937 rng(5);
        const terrain_shapes::Terrain terrain = terrain_shapes::TiltedPlane(at, {}, rng);
        const API_Element mesh = Mesh(terrain);
        // The absolute height is a sum of three parts: story level, terrain level and the plane's
        // height at x, y. A result that leaves out one of the offsets misses by that amount.
        const auto expected = [&](double x, double y) {
            return kStoryLevel + terrain.level + terrain_shapes::Plane{}.Height(at, x, y);
        };
        BaseRSWCls tool;
        tool.terrainElement = mesh;
        tool.lowestZ = -7.0;
        tool.highestZ = 7.0;
        double height = -1.0;
        const API_Coord p{at.x0 + 30.0, at.y0 + 40.0};
        ASSERT_TRUE(InStep([&] { return CreatePointHelperBody(tool, p, height) != 0; }));
        EXPECT_NEAR(height, expected(p.x, p.y), at.tolerance);
        EXPECT_EQ(tool.lowestZ, -7.0);  // the tool keeps its terrain range
        EXPECT_EQ(tool.highestZ, 7.0);

        // The side points go in with z = 0 and the call writes the heights into the lists in
        // place. The code 2 on the second point must survive that, as the check after the loop
        // shows.
        tool.firstSidePoints.Insert({at.x0 + 10, at.y0 + 10, 0, 0}, -1);
        tool.firstSidePoints.Insert({at.x0 + 60, at.y0 + 12, 0, 2}, -1);
        tool.secondSidePoints.Insert({at.x0 + 55, at.y0 + 50, 0, 0}, -1);
        ASSERT_TRUE(InStep([&] { return CreateOutlineHelperBody(tool) == 1; }));
        for (const MV_List<MV_Coord3DLong>* side : {&tool.firstSidePoints, &tool.secondSidePoints})
            for (Int32 i = 0; i < side->count; ++i)
                EXPECT_NEAR((*side)[i].z, expected((*side)[i].x, (*side)[i].y), at.tolerance);
        EXPECT_EQ(tool.firstSidePoints[1].code, 2);
        EXPECT_TRUE(StandIn::ElementList(API_SlabID).empty());
    }
}

// A point on the terrain's outline has the terrain's height whichever edge or corner it lies on:
// the probe's square must lie over the ground, not beside the terrain.
TEST_F(OutlineHelperBodiesTest, PointHeightsOnEveryEdgeAndCorner)
{
    for (const auto& at : kPlaces) {
        SCOPED_TRACE(at.name);
        std::mt19937 rng(7);
        const terrain_shapes::Terrain terrain = terrain_shapes::TiltedPlane(at, {}, rng);
        const API_Element mesh = Mesh(terrain);
        BaseRSWCls tool;
        tool.terrainElement = mesh;
        tool.lowestZ = -7.0;
        tool.highestZ = 7.0;
        // The box holds the lowest x, y, z first and then the highest, so the ground spans 100 by
        // 80 from the place's origin. The points below use exactly 0 or 100 and 0 or 80 to land on
        // its border.
        const double box[6] = {at.x0, at.y0, -7.0, at.x0 + 100.0, at.y0 + 80.0, 7.0};
        std::copy(std::begin(box), std::end(box), tool.terrainBox);
        const struct {
            const char* name;
            double dx, dy;
        } points[] = {{"west edge", 0.0, 30.0},   {"east edge", 100.0, 30.0},
                      {"south edge", 40.0, 0.0},  {"north edge", 40.0, 80.0},
                      {"south-west", 0.0, 0.0},   {"south-east", 100.0, 0.0},
                      {"north-east", 100.0, 80.0}, {"north-west", 0.0, 80.0}};
        for (const auto& q : points) {
            SCOPED_TRACE(q.name);
            const API_Coord p{at.x0 + q.dx, at.y0 + q.dy};
            // Reset for each point, so a height left over from the previous point cannot pass for
            // a new one.
            double height = -1.0;
            ASSERT_TRUE(InStep([&] { return CreatePointHelperBody(tool, p, height) != 0; }));
            EXPECT_NEAR(height,
                        kStoryLevel + terrain.level + terrain_shapes::Plane{}.Height(at, p.x, p.y),
                        at.tolerance);
        }
        // Checked once after all eight probes, so a body left by any of them shows here.
        EXPECT_TRUE(StandIn::ElementList(API_SlabID).empty());
    }
}

}  // namespace
