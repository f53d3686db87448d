// tests/earthworks/RoadGeometryTest.cpp - the road's geometry without a terrain: the edges of a
// straight polyline for the three road positions, the densified side lists (segments and arcs
// of either sense, below and above a half turn), the object frame both ways, the side pair's
// orientation and the angles the road parts take; near the origin and at projected coordinates.
#include "earthworks/RoadCls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace {

constexpr double kPi = std::numbers::pi;
const API_Coord kOrigins[] = {{0.0, 0.0}, {512345.5, 6612345.25}};

PrimPoly Straight(API_Coord a, API_Coord b) { return {a, b, true, {0, 0}, {0, 0}, 0.0}; }

MV_Coord3DLong P(API_Coord o, double x, double y, double z = 0.0, Int32 code = 0)
{
    return {o.x + x, o.y + y, z, code};
}

void ExpectEdge(const PrimPoly& e, API_Coord o, double x0, double y0, double x1, double y1,
                const char* what)
{
    const double tol = 1e-9 * (1.0 + std::fabs(o.y));
    EXPECT_NEAR(e.begin.x, o.x + x0, tol) << what;
    EXPECT_NEAR(e.begin.y, o.y + y0, tol) << what;
    EXPECT_NEAR(e.end.x, o.x + x1, tol) << what;
    EXPECT_NEAR(e.end.y, o.y + y1, tol) << what;
}

TEST(RoadGeometryTest, StraightPolylineGivesTheEdgesOfEachPosition)
{
    // Width 6 along the polyline (0, 0) to (100, 0): left is +y. The right edge runs from the
    // road's end back to its start; the centre line is the middle of the road.
    struct Case {
        const char* what;
        UInt16 position;
        double left, right, centre;  // y of each edge
    } cases[] = {
        {"polyline as left edge", RoadPolylineLeft, 0.0, -6.0, -3.0},
        {"centred", RoadPolylineCentre, 3.0, -3.0, 0.0},
        {"polyline as right edge", RoadPolylineRight, 6.0, 0.0, 3.0},
    };
    for (API_Coord o : kOrigins)
        for (const Case& c : cases) {
            RoadCls road;
            road.edges.Insert(Straight({o.x, o.y}, {o.x + 100.0, o.y}), -1);
            ASSERT_TRUE(road.MakeRoadEdges(6.0, c.position)) << c.what;
            ASSERT_EQ(road.firstSideEdges.count, 1) << c.what;
            ASSERT_EQ(road.secondSideEdges.count, 1) << c.what;
            ASSERT_EQ(road.edges.count, 1) << c.what;
            ExpectEdge(road.firstSideEdges[0], o, 0, c.left, 100, c.left, c.what);
            ExpectEdge(road.secondSideEdges[0], o, 100, c.right, 0, c.right, c.what);
            ExpectEdge(road.edges[0], o, 0, c.centre, 100, c.centre, c.what);
        }
}

TEST(RoadGeometryTest, PolylineVerticesBecomeTheChosenEdge)
{
    // A bent polyline: with position 1 its own vertices are the left edge, with 3 the right
    // edge (turned round).
    for (API_Coord o : kOrigins) {
        const API_Coord a{o.x, o.y}, b{o.x + 40.0, o.y + 10.0}, c{o.x + 80.0, o.y - 5.0};
        for (const UInt16 position : {RoadPolylineLeft, RoadPolylineRight}) {
            RoadCls road;
            road.edges.Insert(Straight(a, b), -1);
            road.edges.Insert(Straight(b, c), -1);
            ASSERT_TRUE(road.MakeRoadEdges(4.0, position));
            const MV_List<PrimPoly>& own =
                position == RoadPolylineLeft ? road.firstSideEdges : road.secondSideEdges;
            ASSERT_EQ(own.count, 2);
            if (position == RoadPolylineLeft) {
                EXPECT_EQ(own[0].begin.x, a.x);
                EXPECT_EQ(own[1].end.x, c.x);
            } else {
                EXPECT_EQ(own[0].begin.x, c.x);
                EXPECT_EQ(own[0].end.x, b.x);
                EXPECT_EQ(own[1].end.x, a.x);
            }
        }
    }
}

TEST(RoadGeometryTest, WidthMustBePositive)
{
    for (const double w : {0.0, -3.0, std::nan("")}) {
        RoadCls road;
        road.edges.Insert(Straight({0, 0}, {10, 0}), -1);
        EXPECT_FALSE(road.MakeRoadEdges(w, RoadPolylineCentre)) << w;
    }
    RoadCls empty;
    EXPECT_FALSE(empty.MakeRoadEdges(6.0, RoadPolylineCentre));
}

TEST(RoadGeometryTest, SegmentDensifiesIntoNinePointsAtEighths)
{
    for (API_Coord o : kOrigins) {
        struct Case {
            const char* what;
            double x1, y1;
        } cases[] = {{"oblique", 24.0, 16.0}, {"vertical", 0.0, -16.0}, {"horizontal", -40.0, 0.0}};
        for (const Case& c : cases) {
            MV_List<MV_Coord3DLong> side;
            side.Insert(P(o, 0, 0, 5.0), -1);
            side.Insert(P(o, c.x1, c.y1, 7.0), -1);
            MV_List<API_Coord3D> edge;
            DensifyRoadEdge(side, edge);
            ASSERT_EQ(edge.count, 9) << c.what;
            for (Int32 k = 0; k <= 8; ++k) {
                EXPECT_NEAR(edge[k].x, o.x + c.x1 * k / 8.0, 1e-9) << c.what << " " << k;
                EXPECT_NEAR(edge[k].y, o.y + c.y1 * k / 8.0, 1e-9) << c.what << " " << k;
                EXPECT_EQ(edge[k].z, k == 0 ? 5.0 : k == 8 ? 7.0 : 0.0) << c.what << " " << k;
            }
            if (c.x1 == 0.0) {
                for (Int32 k = 0; k <= 8; ++k)
                    EXPECT_EQ(edge[k].x, o.x) << "a vertical segment keeps its x";
            }
        }
    }
}

TEST(RoadGeometryTest, ArcDensifiesIntoNinePointsOnItsCircleThroughItsMiddle)
{
    // Arcs of radius 20 about (30, 40) from angle a0 sweeping s (through the middle point at
    // a0 + s / 2, given off the eighths at a0 + 0.3 s for the long arcs): point k lies at
    // a0 + k s / 8 whatever the sense and whether the sweep is below or above a half turn.
    struct Case {
        const char* what;
        double a0, sweep, middleAt;
    } cases[] = {
        {"quarter, counter-clockwise", 0.3, kPi / 2, 0.5},
        {"quarter, clockwise", 2.0, -kPi / 2, 0.5},
        {"three quarters, counter-clockwise", -1.0, 1.5 * kPi, 0.3},
        {"three quarters, clockwise", 1.0, -1.5 * kPi, 0.3},
        {"just below a half turn", 0.0, 0.95 * kPi, 0.5},
        {"just above a half turn, clockwise", 4.0, -1.05 * kPi, 0.4},
    };
    for (API_Coord o : kOrigins)
        for (const Case& c : cases) {
            const double r = 20.0, cx = o.x + 30.0, cy = o.y + 40.0;
            const auto on = [&](double t) {
                return MV_Coord3DLong{cx + r * std::cos(t), cy + r * std::sin(t), 0.0, 0};
            };
            MV_List<MV_Coord3DLong> side;
            MV_Coord3DLong start = on(c.a0);
            start.z = 2.0;
            MV_Coord3DLong middle = on(c.a0 + c.middleAt * c.sweep);
            middle.code = 2;
            MV_Coord3DLong end = on(c.a0 + c.sweep);
            end.z = 3.0;
            side.Insert(start, -1);
            side.Insert(middle, -1);
            side.Insert(end, -1);
            MV_List<API_Coord3D> edge;
            DensifyRoadEdge(side, edge);
            ASSERT_EQ(edge.count, 9) << c.what;
            // Far from the origin too: the circle is found relative to the arc, not to (0, 0).
            const double tol = 1e-8;
            for (Int32 k = 0; k <= 8; ++k) {
                const MV_Coord3DLong want = on(c.a0 + c.sweep * k / 8.0);
                EXPECT_NEAR(edge[k].x, want.x, tol) << c.what << " " << k;
                EXPECT_NEAR(edge[k].y, want.y, tol) << c.what << " " << k;
                EXPECT_NEAR(std::hypot(edge[k].x - cx, edge[k].y - cy), r, tol) << c.what;
            }
            EXPECT_EQ(edge[0].z, 2.0);
            EXPECT_EQ(edge[4].z, 0.0);
            EXPECT_EQ(edge[8].z, 3.0);
        }
}

TEST(RoadGeometryTest, MixedSideListsGiveEightPartsPerSegment)
{
    // Straight, arc, straight: 3 segments, 25 points; every eighth point a vertex of the side
    // list. A single point stays alone; no point gives nothing.
    const API_Coord o = kOrigins[1];
    MV_List<MV_Coord3DLong> side;
    side.Insert(P(o, 0, 0, 1.0), -1);
    side.Insert(P(o, 10, 0, 2.0), -1);
    side.Insert(P(o, 20, 10, 0.0, 2), -1);  // on the circle about (10, 10) radius 10
    side.Insert(P(o, 10, 20, 4.0), -1);
    side.Insert(P(o, 0, 20, 5.0), -1);
    MV_List<API_Coord3D> edge;
    DensifyRoadEdge(side, edge);
    ASSERT_EQ(edge.count, 25);
    EXPECT_EQ(edge[8].z, 2.0);
    EXPECT_EQ(edge[16].z, 4.0);
    EXPECT_EQ(edge[24].z, 5.0);
    EXPECT_NEAR(edge[12].x, o.x + 20.0, 1e-9);  // the arc's middle lies at its fourth eighth
    MV_List<MV_Coord3DLong> one;
    one.Insert(P(o, 3, 4, 9.0), -1);
    DensifyRoadEdge(one, edge);
    ASSERT_EQ(edge.count, 1);
    EXPECT_EQ(edge[0].z, 9.0);
    DensifyRoadEdge(MV_List<MV_Coord3DLong>{}, edge);
    EXPECT_EQ(edge.count, 0);
}

TEST(RoadGeometryTest, WorldToObjectUndoesObjectToWorld)
{
    std::mt19937 rng(17);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int round = 0; round < 200; ++round) {
        const API_Coord o = kOrigins[round % 2];
        API_Element object{};
        object.object.pos = {o.x + 1000.0 * u(rng), o.y + 1000.0 * u(rng)};
        object.object.angle = round % 7 == 0 ? 0.0 : 4.0 * kPi * u(rng);
        object.object.reflected = round % 3 == 0;
        MV_List<API_Coord3D> points;
        for (int i = 0; i < 5; ++i)
            points.Insert({200.0 * u(rng), 200.0 * u(rng), 50.0 * u(rng)}, -1);
        const MV_List<API_Coord3D> local = points;
        ObjectToWorld(object, points);
        // Plan: mirrored, then turned, then moved.
        for (Int32 i = 0; i < points.count; ++i) {
            const double x = object.object.reflected ? -local[i].x : local[i].x;
            const double c = std::cos(object.object.angle), s = std::sin(object.object.angle);
            EXPECT_NEAR(points[i].x, object.object.pos.x + c * x - s * local[i].y, 1e-6);
            EXPECT_NEAR(points[i].y, object.object.pos.y + s * x + c * local[i].y, 1e-6);
            EXPECT_EQ(points[i].z, local[i].z);
        }
        WorldToObject(object, points);
        for (Int32 i = 0; i < points.count; ++i) {
            EXPECT_NEAR(points[i].x, local[i].x, 1e-6) << round;
            EXPECT_NEAR(points[i].y, local[i].y, 1e-6) << round;
            EXPECT_EQ(points[i].z, local[i].z);
        }
    }
}

TEST(RoadGeometryTest, SidePairIsTurnedToLeftStartToEnd)
{
    // A road along +x from x 0 to 10, left side at y 3, right at y -3. Split from a
    // counter-clockwise outline, the first list is the right side (start to end) and the second
    // the left (end to start); split from a clockwise one they already are left and right.
    const API_Coord o = kOrigins[1];
    MV_List<MV_Coord3DLong> first, second;
    first.Insert(P(o, 0, -3, 1.0), -1);
    first.Insert(P(o, 5, -3.5, 0.0, 2), -1);
    first.Insert(P(o, 10, -3, 2.0), -1);
    second.Insert(P(o, 10, 3, 3.0), -1);
    second.Insert(P(o, 0, 3, 4.0), -1);
    OrientRoadSides(first, second);
    ASSERT_EQ(first.count, 2);
    ASSERT_EQ(second.count, 3);
    EXPECT_EQ(first[0].z, 4.0);   // left, start to end
    EXPECT_EQ(first[1].z, 3.0);
    EXPECT_EQ(second[0].z, 2.0);  // right, end to start
    EXPECT_EQ(second[1].code, 2);
    EXPECT_EQ(second[2].z, 1.0);
    OrientRoadSides(first, second);  // already oriented: unchanged
    EXPECT_EQ(first[0].z, 4.0);
    EXPECT_EQ(second[0].z, 2.0);
}

TEST(RoadGeometryTest, AnglesThePartsTake)
{
    struct Case {
        double a;
        bool valid;
    } cases[] = {{kPi / 3, true}, {kPi / 2, true}, {0.0, false}, {-0.1, false},
                 {kPi / 2 + 0.01, false}, {std::nan(""), false}};
    for (const Case& c : cases)
        for (Int16 field = 1; field <= 4; ++field) {
            RoadSettings s;
            s.Clear();
            s.SetDefaults();
            EXPECT_TRUE(RoadAnglesValid(s));
            *s.RealField(field) = c.a;
            EXPECT_EQ(RoadAnglesValid(s), c.valid) << c.a << " in field " << field;
        }
}

}  // namespace
