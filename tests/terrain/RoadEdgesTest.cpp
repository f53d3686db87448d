// tests/terrain/RoadEdgesTest.cpp - moved road paths: single edges, corners, arcs, sides, the
// outline test, the vertex-list round trip and bad paths; near the origin and at projected
// coordinates.
#include "terrain/RoadEdges.h"

#include "terrain/Geometry.h"

#include "StandInTesting.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

PrimPoly Straight(API_Coord a, API_Coord b) { return {a, b, true, {0, 0}, {0, 0}, 0.0}; }
// A counter-clockwise arc about c from angle t0 to t1.
PrimPoly Arc(API_Coord c, double r, double t0, double t1)
{
    const auto at = [&](double t) { return API_Coord{c.x + r * std::cos(t), c.y + r * std::sin(t)}; };
    return {at(t0), at(t1), false, at((t0 + t1) / 2), c, r};
}

const API_Coord kOrigins[] = {{0.0, 0.0}, {612345.5, 7123456.25}};

API_Coord Add(API_Coord o, double x, double y) { return {o.x + x, o.y + y}; }

void ExpectAt(API_Coord p, API_Coord o, double x, double y, double tol = 1e-9)
{
    EXPECT_NEAR(p.x - o.x, x, tol);
    EXPECT_NEAR(p.y - o.y, y, tol);
}

TEST(RoadEdges, OneStraightEdgeMovesParallelToEitherSide)
{
    for (API_Coord o : kOrigins) {
        BaseRSWCls road;
        road.edges.Insert(Straight(Add(o, 0, 0), Add(o, 10, 0)), -1);
        MV_List<PrimPoly> out;
        BuildSlopeEdges(road, false, 2.0, out, false);  // left: +y
        ASSERT_EQ(out.count, 1);
        ExpectAt(out[0].begin, o, 0, 2);
        ExpectAt(out[0].end, o, 10, 2);
        BuildSlopeEdges(road, true, 2.0, out, false);  // right, run back from the end
        ASSERT_EQ(out.count, 1);
        ExpectAt(out[0].begin, o, 10, -2);
        ExpectAt(out[0].end, o, 0, -2);
        BuildSlopeEdges(road, true, 0.0, out, true);  // no width: the path itself, reversed
        ASSERT_EQ(out.count, 1);
        ExpectAt(out[0].begin, o, 10, 0);
    }
}

TEST(RoadEdges, CornersJoinAtTheMovedLinesAndCollinearEdgesKeepTheirCorner)
{
    for (API_Coord o : kOrigins) {
        BaseRSWCls road;
        road.edges.Insert(Straight(Add(o, 0, 0), Add(o, 5, 0)), -1);
        road.edges.Insert(Straight(Add(o, 5, 0), Add(o, 10, 0)), -1);
        road.edges.Insert(Straight(Add(o, 10, 0), Add(o, 10, 10)), -1);
        MV_List<PrimPoly> out;
        BuildSlopeEdges(road, false, 1.0, out, false);
        ASSERT_EQ(out.count, 3);
        ExpectAt(out[0].end, o, 5, 1);
        ExpectAt(out[1].begin, o, 5, 1);
        ExpectAt(out[1].end, o, 9, 1);
        ExpectAt(out[2].begin, o, 9, 1);
        ExpectAt(out[2].end, o, 9, 10);
    }
}

TEST(RoadEdges, ArcsChangeTheirRadiusAndAnInnerArcSmallerThanTheDistanceIsDropped)
{
    for (API_Coord o : kOrigins) {
        BaseRSWCls road;
        // Straight, a left-turning (counter-clockwise) quarter of radius 3, straight.
        road.edges.Insert(Straight(Add(o, -5, -3), Add(o, 0, -3)), -1);
        road.edges.Insert(Arc(o, 3.0, -M_PI / 2, 0.0), -1);
        road.edges.Insert(Straight(Add(o, 3, 0), Add(o, 3, 5)), -1);
        MV_List<PrimPoly> out;
        BuildSlopeEdges(road, true, 1.0, out, false);  // outer side
        ASSERT_EQ(out.count, 3);
        EXPECT_NEAR(out[1].radius, 4.0, 1e-12);
        ExpectAt(out[1].midpoint, o, 4 * std::cos(-M_PI / 4), 4 * std::sin(-M_PI / 4), 1e-8);
        BuildSlopeEdges(road, false, 2.0, out, false);  // inner side, radius 1
        ASSERT_EQ(out.count, 3);
        EXPECT_NEAR(out[1].radius, 1.0, 1e-12);
        BuildSlopeEdges(road, false, 4.0, out, false);  // inner side, radius below 0
        ASSERT_EQ(out.count, 2);
        ExpectAt(out[0].end, o, -1, 1);  // the straight edges meet
        ExpectAt(out[1].begin, o, -1, 1);
    }
}

TEST(RoadEdges, BadPathsGiveNothingOrStayWhole)
{
    BaseRSWCls road;
    MV_List<PrimPoly> out;
    out.Insert(Straight({0, 0}, {1, 1}), -1);
    BuildSlopeEdges(road, false, 1.0, out, true);  // no edges (a path of one point)
    EXPECT_EQ(out.count, 0);
    road.edges.Insert(Straight({0, 0}, {0, 0}), -1);  // coincident vertices
    road.edges.Insert(Straight({0, 0}, {4, 0}), -1);
    BuildSlopeEdges(road, false, 1.0, out, true);
    ASSERT_GE(out.count, 1);
    for (Int32 i = 0; i < out.count; ++i) {
        EXPECT_TRUE(std::isfinite(out[i].begin.x) && std::isfinite(out[i].end.y));
    }
    BaseRSWCls zeroArc;  // an arc of radius 0 moved inwards is dropped
    zeroArc.edges.Insert({{1, 0}, {1, 0}, false, {1, 0}, {1, 0}, 0.0}, -1);
    BuildSlopeEdges(zeroArc, false, 1.0, out, false);
    EXPECT_LE(out.count, 1);
}

TEST(RoadEdges, OutlineOfCrossingSidesFailsTheTest)
{
    for (API_Coord o : kOrigins) {
        BaseRSWCls road;
        road.firstSideEdges.Insert(Straight(Add(o, 0, 0), Add(o, 10, 0)), -1);
        road.secondSideEdges.Insert(Straight(Add(o, 10, 2), Add(o, 0, 2)), -1);
        EXPECT_TRUE(CheckOutlineIntersections(road));
        EXPECT_EQ(road.edges.count, 4);
        EXPECT_EQ(road.firstSide, 2);
        EXPECT_EQ(road.lastSide, 4);
        road.secondSideEdges[0] = Straight(Add(o, 10, 2), Add(o, 5, -3));  // runs across the first
        road.secondSideEdges.Insert(Straight(Add(o, 5, -3), Add(o, 0, 2)), -1);
        EXPECT_FALSE(CheckOutlineIntersections(road));
    }
    BaseRSWCls empty;
    EXPECT_TRUE(CheckOutlineIntersections(empty));
}

TEST(RoadEdges, VertexListRoundTripAndSharedEdges)
{
    MV_List<PrimPoly> edges;
    edges.Insert(Straight({0, 0}, {5, 0}), -1);
    edges.Insert(Arc({5, 3}, 3.0, -M_PI / 2, 0.0), -1);
    MV_List<MV_CoordLong> v;
    EdgesToVertexList(edges, v);
    ASSERT_EQ(v.count, 5);
    EXPECT_EQ(v[2].code, 1);
    EXPECT_EQ(v[3].code, 2);
    EXPECT_EQ(v[4].code, -1);
    MV_List<PrimPoly> back;
    VertexListToEdges(v, back);
    ASSERT_EQ(back.count, 2);
    EXPECT_TRUE(back[0].straight);
    EXPECT_FALSE(back[1].straight);
    EXPECT_NEAR(back[1].radius, 3.0, 1e-12);
    EXPECT_NEAR(back[1].end.x, 8.0, 1e-12);

    MV_List<PrimPoly> strip = back;
    strip.Insert(Straight({8, 3}, {20, 3}), -1);
    strip.Insert(Straight({20, 3}, {20, 9}), -1);
    RemoveSharedEdges(strip, edges);  // the two shared, then the one from the path's end
    ASSERT_EQ(strip.count, 1);
    EXPECT_EQ(strip[0].begin.x, 20.0);
}

TEST(RoadEdges, PointTowardsAndJoinPoints)
{
    API_Coord out{};
    PointTowards(out, {1, 1}, {4, 5}, 10.0);
    EXPECT_NEAR(out.x, 7.0, 1e-12);
    EXPECT_NEAR(out.y, 9.0, 1e-12);
    PointTowards(out, {1, 1}, {1, -5}, 2.0);
    EXPECT_EQ(out.x, 1.0);
    EXPECT_NEAR(out.y, -1.0, 1e-12);
    // A line from (-5, 0.5) to (0, 0.5) meets the circle about (0, 0) of radius 1 twice; the
    // point nearer to both meeting ends is taken.
    const PrimPoly line = Straight({-5, 0.5}, {-0.5, 0.5});
    const PrimPoly arc = Arc({0, 0}, 1.0, M_PI * 0.75, M_PI * 0.25);
    ASSERT_TRUE(JoinPointOfOffsetEdges(&line, arc, nullptr, true, out));
    EXPECT_NEAR(out.x, -std::sqrt(0.75), 1e-9);
    // Of (-1, 0) and (1, 0), neither is nearer to both ends (5, 0) and (-1.5, 0): the second
    // of the two the circle test gives is taken.
    const PrimPoly across = Straight({-5, 0}, {5, 0});
    PrimPoly left = arc;
    left.begin = {-1.5, 0};
    API_Coord p1{}, p2{};
    ASSERT_TRUE(IntersectLineCircle(across.begin, across.end, left.centre, left.radius, p1, p2));
    ASSERT_TRUE(JoinPointOfOffsetEdges(&across, left, nullptr, true, out));
    EXPECT_EQ(out.x, p2.x);
    const PrimPoly far = Straight({-5, 5}, {0, 5});
    EXPECT_FALSE(JoinPointOfOffsetEdges(&far, arc, nullptr, true, out));
}

}  // namespace
