// tests/earthworks/RoadDrapeTest.cpp - the road's side lists densified and draped on a terrain:
// on a tilted plane every edge point's height is the plane's, on a pyramid held by ridge break
// lines the points between the side vertices lie on the pyramid's faces; the design heights of
// the side points come from the outline helper body; nothing of the helpers stays. Near the
// origin and at projected coordinates.
#include "earthworks/RoadCls.h"

#include "terrain/OutlinePrims.h"

#include "tests/terrain/ModelTesting.h"

#include "StandInProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

namespace {

using terrain_shapes::kPlaces;
using terrain_shapes::kStoryLevel;

class RoadDrapeTest : public model_testing::ModelTest {
protected:
    // Sides over the terrain's middle: the left with an arc (middle point code 2), the right
    // straight with a corner, end to start.
    static void MakeSides(const terrain_shapes::Place& at, RoadCls& road)
    {
        const auto p = [&](double x, double y, Int32 code = 0) {
            return MV_Coord3DLong{at.x0 + x, at.y0 + y, 0.0, code};
        };
        road.firstSidePoints.Insert(p(6, 44), -1);
        road.firstSidePoints.Insert(p(31, 44), -1);
        road.firstSidePoints.Insert(p(43.5, 56.5, 2), -1);  // on the circle about (31, 56.5)
        road.firstSidePoints.Insert(p(31, 69), -1);
        road.firstSidePoints.Insert(p(11, 74), -1);
        road.secondSidePoints.Insert(p(17, 79), -1);
        road.secondSidePoints.Insert(p(72, 63), -1);
        road.secondSidePoints.Insert(p(88, 12), -1);
        road.secondSidePoints.Insert(p(6, 38), -1);
    }

    static void ExpectDraped(const RoadCls& road, const std::function<double(double, double)>& z,
                             double tolerance)
    {
        // Three segments on the left, three on the right: 8 s + 1 points each.
        ASSERT_EQ(road.leftEdgePoints.count, 25);
        ASSERT_EQ(road.rightEdgePoints.count, 25);
        for (const MV_List<API_Coord3D>* edge : {&road.leftEdgePoints, &road.rightEdgePoints})
            for (Int32 i = 0; i < edge->count; ++i)
                EXPECT_NEAR((*edge)[i].z, z((*edge)[i].x, (*edge)[i].y), tolerance)
                    << "point " << i << " at " << (*edge)[i].x << " " << (*edge)[i].y;
        // Every eighth point is a side vertex in the side's own order.
        EXPECT_EQ(road.leftEdgePoints[8].x, road.firstSidePoints[1].x);
        EXPECT_EQ(road.leftEdgePoints[16].x, road.firstSidePoints[3].x);
        EXPECT_EQ(road.rightEdgePoints[24].x, road.secondSidePoints[3].x);
        EXPECT_TRUE(StandIn::ElementList(API_SlabID).empty());
    }
};

TEST_F(RoadDrapeTest, EdgesOnAPlaneTakeThePlanesHeights)
{
    for (const auto& at : kPlaces) {
        SCOPED_TRACE(at.name);
        std::mt19937 rng(3);
        const terrain_shapes::Terrain terrain = terrain_shapes::TiltedPlane(at, {}, rng);
        const auto plane = [&](double x, double y) {
            return kStoryLevel + terrain.level + terrain_shapes::Plane{}.Height(at, x, y);
        };
        RoadCls road;
        road.terrainElement = Mesh(terrain);
        MakeSides(at, road);
        ASSERT_TRUE(InStep([&] { return CreateOutlineHelperBody(road) == 1; }));
        for (const MV_List<MV_Coord3DLong>* side : {&road.firstSidePoints, &road.secondSidePoints})
            for (Int32 i = 0; i < side->count; ++i)
                EXPECT_NEAR((*side)[i].z, plane((*side)[i].x, (*side)[i].y), at.tolerance);
        ASSERT_TRUE(InStep([&] { return road.DrapeRoadEdges(); }));
        ExpectDraped(road, plane, at.tolerance);
    }
}

TEST_F(RoadDrapeTest, EdgesOnAPyramidLieOnItsFaces)
{
    // Base 0..100 square at height 0, apex (50, 50) at 20; a break line on each ridge keeps the
    // faces: z = 20 (1 - max(|x - 50|, |y - 50|) / 50).
    for (const auto& at : kPlaces) {
        SCOPED_TRACE(at.name);
        terrain_shapes::Terrain terrain;
        terrain.contours.push_back({{at.x0, at.y0, 0.0},
                                    {at.x0 + 100, at.y0, 0.0},
                                    {at.x0 + 100, at.y0 + 100, 0.0},
                                    {at.x0, at.y0 + 100, 0.0}});
        terrain.points.push_back({at.x0 + 50, at.y0 + 50, 20.0});
        for (const auto& [dx, dy] : {std::pair{-1.0, -1.0}, {1.0, -1.0}, {1.0, 1.0}, {-1.0, 1.0}})
            terrain.lines.push_back({{at.x0 + 50 + 40 * dx, at.y0 + 50 + 40 * dy, 4.0},
                                     {at.x0 + 50 + 10 * dx, at.y0 + 50 + 10 * dy, 16.0}});
        const auto pyramid = [&](double x, double y) {
            const double d = std::max(std::fabs(x - at.x0 - 50), std::fabs(y - at.y0 - 50));
            return kStoryLevel + terrain.level + 20.0 * (1.0 - d / 50.0);
        };
        RoadCls road;
        road.terrainElement = Mesh(terrain);
        MakeSides(at, road);
        ASSERT_TRUE(InStep([&] { return road.DrapeRoadEdges(); }));
        ExpectDraped(road, pyramid, at.tolerance);
    }
}

}  // namespace
