// tests/terrain/GeometryTest.cpp - segment, arc, circle, polygon and frame geometry.
//
// Tables of exact cases (touching ends, collinear overlaps, boundary points, arcs); the
// break-line and skirt cases run against the stand-in's project.
#include "terrain/Geometry.h"

#include "model/ElemTag.h"
#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"

#include "GSRoot.h"
#include "StandIn.h"
#include "StandInProject.h"
#include "tests/model/ElemTagTestFixture.h"
#include "tests/testing/ProjectBuilders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

using project_builders::Record;

constexpr double kPi = std::numbers::pi;
constexpr double kRoot2 = std::numbers::sqrt2;
constexpr double kHalfRoot2 = std::numbers::sqrt2 / 2.0;

// Adds the corners in order, then the first one again with the closing flag set, so the list must
// not be empty. Edge i runs from corner i to corner i + 1, counted from 0, and the last edge
// returns to the first corner; the tests rely on this numbering when they hang an arc on an edge.
MV_Poly Closed(const std::vector<API_Coord>& corners)
{
    MV_Poly poly;
    const double tol = 1e-9;
    for (const API_Coord& c : corners)
        poly.AddCoord(c, false, &tol);
    poly.AddCoord(corners.front(), true, &tol);
    return poly;
}

// The square (0,0)-(2,2) whose right edge bulges out to about x = 2.55 (an arc of 2 radians).
MV_Poly SquareWithBulge()
{
    // Edge 1 is the right side, (2, 0) to (2, 2). Its chord is 2 long, so the radius is 1 / sin(1)
    // = 1.188 and the centre lies at x = 2 - 1.188 * cos(1) = 1.358; the outermost point of the
    // arc is then x = 1.358 + 1.188 = 2.546.
    MV_Poly poly = Closed({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    MV_Arc arc;
    ArcFromChordAngle(arc, {2, 0}, {2, 2}, 2.0);
    poly.arcs.Insert(arc, -1);
    // An entry of edgeArcs is an index into arcs, and the arc just put into the empty list has
    // index 0.
    poly.edgeArcs[1] = 0;
    poly.UpdateClockwise();
    return poly;
}

TEST(GeometryTest, SegmentRelations)
{
    // Relation 0 is no contact, 1 a crossing inside both segments, 2 a contact at an end point or
    // a collinear overlap. A T gives 2 although the contact lies inside one of the segments. In
    // "would cross beyond the end" the lines y = x and x + y = 3 meet at (1.5, 1.5), which is
    // outside both segments.
    const struct {
        const char* what;
        PlaneSegment s, t;
        Int32 relation;
    } cases[] = {
        {"shared end point", {0, 0, 2, 0}, {2, 0, 3, 5}, 2},
        {"collinear overlap", {0, 0, 2, 0}, {1, 0, 3, 0}, 2},
        {"collinear, one inside the other", {0, 0, 4, 0}, {1, 0, 2, 0}, 2},
        {"collinear disjoint", {0, 0, 1, 0}, {2, 0, 3, 0}, 0},
        {"vertical collinear disjoint", {0, 0, 0, 1}, {0, 2, 0, 3}, 0},
        {"vertical collinear overlap", {0, 0, 0, 2}, {0, 1, 0, 3}, 2},
        {"X crossing", {0, 0, 2, 2}, {0, 2, 2, 0}, 1},
        {"T: stem ends on the bar", {0, 0, 4, 0}, {2, 0, 2, 3}, 2},
        {"T: bar's end on the stem", {2, -1, 2, 3}, {2, 1, 5, 1}, 2},
        {"parallel apart", {0, 0, 2, 0}, {0, 1, 2, 1}, 0},
        {"would cross beyond the end", {0, 0, 1, 1}, {3, 0, 2, 1}, 0},
        {"one side", {0, 0, 4, 0}, {1, 1, 3, 2}, 0},
    };
    for (const auto& c : cases) {
        // Both argument orders must give the same relation. A check that looked at the ends of
        // only one segment would pass one order of a T case and miss the other.
        EXPECT_EQ(TestSegmentIntersection(c.s, c.t, 1e-7), c.relation) << c.what;
        EXPECT_EQ(TestSegmentIntersection(c.t, c.s, 1e-7), c.relation) << c.what << " (turned)";
    }
}

TEST(GeometryTest, PolygonSimplicity)
{
    // Faulty means that the outline crosses, touches or runs back over itself. Neighbouring edges
    // share an end point by nature, so the collinear row (0, 0), (1, 0), (2, 0) is fine because it
    // goes on forwards, while (4, 4) to (4, 2) doubles back over the edge before it. In "spike at
    // the first vertex" it is the closing edge, (1, 0) to (0, 0), that lies on the first edge.
    const struct {
        const char* what;
        std::vector<API_Coord> corners;
        bool faulty;
    } cases[] = {
        {"square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, false},
        {"bow-tie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, true},
        {"spike back along the previous edge", {{0, 0}, {4, 0}, {4, 4}, {4, 2}, {0, 3}}, true},
        {"spike at the first vertex", {{0, 0}, {2, 0}, {2, 2}, {1, 0}}, true},
        {"three collinear vertices in a row", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, false},
        {"vertex touching an edge", {{0, 0}, {4, 0}, {4, 4}, {2, 0}, {0, 4}}, true},
        {"concave but simple", {{0, 0}, {4, 0}, {4, 4}, {2, 1}, {0, 4}}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckPolygonSegments(Closed(c.corners)), c.faulty) << c.what;
    EXPECT_FALSE(CheckPolygonSegments(SquareWithBulge()));
    // A half circle ends on a multiple of the flattening step.
    MV_Poly half = Closed({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    MV_Arc arc;
    // An angle of pi over a chord of 2 gives radius 1 around (2, 1), so this arc bulges out to x =
    // 3 and meets neither neighbouring edge except at its ends.
    ArcFromChordAngle(arc, {2, 0}, {2, 2}, kPi);
    half.arcs.Insert(arc, -1);
    half.edgeArcs[1] = 0;
    EXPECT_FALSE(CheckPolygonSegments(half));
    // The same with the half circle as the closing edge.
    MV_Poly closing = Closed({{2, 2}, {0, 2}, {0, 0}, {2, 0}});
    // The corners are the same square started at (2, 2), which makes (2, 0) to (2, 2) edge 3, the
    // closing one. It still runs in the same direction, so the arc made above can be used
    // unchanged.
    closing.arcs.Insert(arc, -1);
    closing.edgeArcs[3] = 0;
    EXPECT_FALSE(CheckPolygonSegments(closing));
}

TEST(GeometryTest, SegmentEqualityAndPrimLookup)
{
    // The third member is compared only as zero or not zero: 1 equals 5 here, 1 differs from 0,
    // and 0 equals 0 in the separate check below. The direction of the segment does not matter,
    // and the end points may differ by a little less than 1e-5.
    const PrimSeg base{{0, 0}, {1, 1}, 1};
    const struct {
        const char* what;
        PrimSeg other;
        bool equal;
    } cases[] = {
        {"same", {{0, 0}, {1, 1}, 5}, true},
        {"turned round", {{1, 1}, {0, 0}, 1}, true},
        {"within 1e-5", {{0.000009, 0}, {1, 1}, 1}, true},
        {"beyond 1e-5", {{0.00002, 0}, {1, 1}, 1}, false},
        {"one flag zero", {{0, 0}, {1, 1}, 0}, false},
        {"other points", {{0, 0}, {1, 2}, 1}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrimSegEquals(base, c.other), c.equal) << c.what;
    EXPECT_TRUE(PrimSegEquals({{0, 0}, {1, 1}, 0}, {{1, 1}, {0, 0}, 0}));

    BaseCls tool;
    // A lookup in an empty list must simply fail. The odd start value cannot be taken for a real
    // position, since those count from 1.
    Int32 index = -5;
    EXPECT_FALSE(FindPrimBySegment(tool, {0, 0, 1, 1}, index));
    Prim prim{};
    // The first prim starts at (0, 0) because prim is value-initialised. The second reuses the
    // variable: only its begin changes, so it runs from (5, 5) to (1, 1).
    prim.end = {1, 1, 0, 15};
    tool.prims.Insert(prim, -1);
    prim.begin = {5, 5, 0, 15};
    tool.prims.Insert(prim, -1);
    // The segment is given in the opposite direction to the stored prim and must still match. The
    // index counts from 1, so the second prim inserted is 2.
    EXPECT_TRUE(FindPrimBySegment(tool, {1, 1, 5, 5}, index));
    EXPECT_EQ(index, 2);
    EXPECT_TRUE(FindPrimBySegment(tool, {0, 0, 1, 1}, index));
    EXPECT_EQ(index, 1);
    // Both points are ends of stored prims, but of different ones; a match needs both ends on the
    // same prim.
    EXPECT_FALSE(FindPrimBySegment(tool, {0, 0, 5, 5}, index));
}

TEST(GeometryTest, ArcsFromThreePoints)
{
    const bool cw = true, ccw = false;
    // All points lie on the unit circle around the origin. A positive sweep is counter-clockwise.
    // Without a flag the third point picks the way round: from (1, 0) to (0, 1) by way of (-1, 0)
    // the arc has to go clockwise through three quarters, -3 * pi / 2.
    const struct {
        const char* what;
        API_Coord start, end, through;
        // When not null, the flag sets the direction and overrides the third point, which then
        // only helps to fix the circle. "Forced clockwise" passes a point on the short side and
        // still gets the long sweep.
        const bool* flag;
        double sweep;  // end minus begin angle
    } cases[] = {
        {"through the short side", {1, 0}, {0, 1}, {kHalfRoot2, kHalfRoot2}, nullptr, kPi / 2},
        {"through the long side", {1, 0}, {0, 1}, {-1, 0}, nullptr, -3 * kPi / 2},
        {"long side, end below begin", {0, 1}, {1, 0}, {-1, 0}, nullptr, 3 * kPi / 2},
        {"short side, end below begin", {0, 1}, {1, 0}, {kHalfRoot2, kHalfRoot2}, nullptr, -kPi / 2},
        {"forced clockwise", {1, 0}, {0, 1}, {kHalfRoot2, kHalfRoot2}, &cw, -3 * kPi / 2},
        {"forced counter-clockwise", {0, 1}, {1, 0}, {-1, 0}, &ccw, 3 * kPi / 2},
    };
    for (const auto& c : cases) {
        MV_Arc arc;
        ArcFromThreePoints(arc, c.start, c.end, c.through, c.flag);
        EXPECT_NEAR(arc.centerX, 0.0, 1e-12) << c.what;
        EXPECT_NEAR(arc.semiAxisA, 1.0, 1e-12) << c.what;
        EXPECT_EQ(arc.semiAxisA, arc.semiAxisB) << c.what;
        // The difference is compared as it stands, without reducing it to one turn, so endAngle
        // may lie below beginAngle or beyond a full circle. Code that walks an arc can take the
        // direction from the sign.
        EXPECT_NEAR(arc.endAngle - arc.beginAngle, c.sweep, 1e-12) << c.what;
    }
    MV_Arc arc;
    // Equal ends leave no chord to build on. The result is an arc of radius 0 with axisRatio 1,
    // not values left over or divided by zero.
    ArcFromThreePoints(arc, {1, 0}, {1, 0}, {-1, 0});
    EXPECT_EQ(arc.semiAxisA, 0.0) << "start equal to end";
    EXPECT_EQ(arc.endAngle, 0.0);
    EXPECT_EQ(arc.axisRatio, 1.0);

    API_Coord centre{};
    CircleCentreThroughThreePoints(centre, {1, 0}, {0, 1}, {-1, 0});
    EXPECT_NEAR(centre.x, 0.0, 1e-15);
    EXPECT_NEAR(centre.y, 0.0, 1e-15);
    // Three points on a line have no common circle. The midpoint of (0, 0) and (4, 0) is returned
    // instead, so the centre stays finite.
    CircleCentreThroughThreePoints(centre, {0, 0}, {1, 0}, {4, 0});
    EXPECT_EQ(centre.x, 2.0) << "collinear: the midpoint of the outer points";
}

TEST(GeometryTest, ArcsFromChordAndAngle)
{
    // The chord runs from (0, 0) to (2, 0). The radius is half the chord over sin(angle / 2): for
    // a quarter 1 / sin(pi / 4) = sqrt(2), with the centre 1 away from the chord. A positive angle
    // puts the centre above this chord, a negative one below. From (1, 1) the first point is seen
    // at 5 * pi / 4, which is the begin angle.
    const struct {
        const char* what;
        double angle;
        double cx, cy, radius, begin;
    } cases[] = {
        {"half circle", kPi, 1, 0, 1, kPi},
        {"half circle clockwise", -kPi, 1, 0, 1, kPi},
        {"quarter", kPi / 2, 1, 1, kRoot2, 5 * kPi / 4},
        {"quarter clockwise", -kPi / 2, 1, -1, kRoot2, 3 * kPi / 4},
    };
    for (const auto& c : cases) {
        MV_Arc arc;
        ArcFromChordAngle(arc, {0, 0}, {2, 0}, c.angle);
        EXPECT_NEAR(arc.centerX, c.cx, 1e-12) << c.what;
        EXPECT_NEAR(arc.centerY, c.cy, 1e-12) << c.what;
        EXPECT_NEAR(arc.semiAxisA, c.radius, 1e-12) << c.what;
        EXPECT_NEAR(arc.beginAngle, c.begin, 1e-12) << c.what;
        EXPECT_NEAR(arc.endAngle, c.begin + c.angle, 1e-12) << c.what;
        // The arc ends on the second point.
        EXPECT_NEAR(arc.PointAt(arc.endAngle).x, 2.0, 1e-12) << c.what;
    }
    MV_Arc arc;
    // Filled in beforehand so that the check shows the function resetting the arc. An angle of 0
    // would need an infinite radius, and the arc comes back empty instead.
    arc.centerX = 9;
    ArcFromChordAngle(arc, {0, 0}, {2, 0}, 0.0);
    EXPECT_EQ(arc.centerX, 0.0);
    EXPECT_EQ(arc.semiAxisA, 0.0);
    EXPECT_EQ(arc.axisRatio, 1.0);
}

// The order of the two points is part of the expectation: p1 is compared with want1 only, so an
// intersection that returned the right points swapped would fail.
void ExpectPoints(API_Coord p1, API_Coord p2, API_Coord want1, API_Coord want2, const char* what)
{
    EXPECT_NEAR(p1.x, want1.x, 1e-9) << what;
    EXPECT_NEAR(p1.y, want1.y, 1e-9) << what;
    EXPECT_NEAR(p2.x, want2.x, 1e-9) << what;
    EXPECT_NEAR(p2.y, want2.y, 1e-9) << what;
}

TEST(GeometryTest, CircleIntersections)
{
    // With radii of 5 and centres 6 apart, the points lie 3 along the centre line and 4 to either
    // side, since 3, 4, 5 is a right triangle. The point with the lower coordinate comes first in
    // both rows. A gap of 0.002 still counts as touching and gives the middle of the gap, x =
    // 1.001, twice; 0.004 does not. Circles with one centre give no points, even with equal radii.
    const struct {
        const char* what;
        API_Coord c1, c2;
        double r1, r2;
        bool meet;
        API_Coord p1, p2;
    } cases[] = {
        {"two points", {0, 0}, {6, 0}, 5, 5, true, {3, -4}, {3, 4}},
        {"two points, one above the other", {0, 0}, {0, 6}, 5, 5, true, {-4, 3}, {4, 3}},
        {"touching externally", {0, 0}, {2, 0}, 1, 1, true, {1, 0}, {1, 0}},
        {"0.002 apart", {0, 0}, {2.002, 0}, 1, 1, true, {1.001, 0}, {1.001, 0}},
        {"0.004 apart", {0, 0}, {2.004, 0}, 1, 1, false, {}, {}},
        {"one inside the other", {0, 0}, {1, 0}, 5, 1, false, {}, {}},
        {"one centre", {1, 1}, {1, 1}, 2, 2, false, {}, {}},
    };
    for (const auto& c : cases) {
        API_Coord p1{-7, -7}, p2{-7, -7};
        // An assertion, because comparing points after a wrong answer would only add misleading
        // failures.
        ASSERT_EQ(IntersectCircles(c.c1, c.c2, c.r1, c.r2, p1, p2), c.meet) << c.what;
        if (c.meet)
            ExpectPoints(p1, p2, c.p1, c.p2, c.what);
    }
}

TEST(GeometryTest, LineCircleIntersections)
{
    const double h = std::sqrt(3.0);
    // The circle has radius 2 around the origin. The point further along from a to b comes first:
    // (2, 0) before (-2, 0) for a line running to the right. A tangent gives its point twice, and
    // two equal points define no line, so that row fails although (1, 1) lies inside the circle.
    const struct {
        const char* what;
        API_Coord a, b;
        bool meet;
        API_Coord p1, p2;
    } cases[] = {
        {"through the centre", {-5, 0}, {5, 0}, true, {2, 0}, {-2, 0}},
        {"vertical", {1, -5}, {1, 5}, true, {1, h}, {1, -h}},
        {"tangent", {-3, 2}, {3, 2}, true, {0, 2}, {0, 2}},
        {"miss", {-3, 3}, {3, 3}, false, {}, {}},
        {"no line", {1, 1}, {1, 1}, false, {}, {}},
    };
    for (const auto& c : cases) {
        API_Coord p1{}, p2{};
        ASSERT_EQ(IntersectLineCircle(c.a, c.b, {0, 0}, 2.0, p1, p2), c.meet) << c.what;
        if (c.meet)
            ExpectPoints(p1, p2, c.p1, c.p2, c.what);
    }
}

TEST(GeometryTest, PointsInPolygons)
{
    const MV_Poly square = Closed({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    const MV_Poly bulge = SquareWithBulge();
    // Points on the boundary count as outside. Once an edge carries an arc, its chord is no longer
    // boundary: (2, 1) is outside the square but inside the bulge, whose edge lies at about x =
    // 2.55. The point (-1, 0) is level with the bottom edge and two vertices, where counting ray
    // crossings easily goes wrong.
    const struct {
        const char* what;
        const MV_Poly& poly;
        API_Coord point;
        bool inside;
    } cases[] = {
        {"inside", square, {1, 1}, true},
        {"on an edge", square, {2, 1}, false},
        {"on the bottom edge", square, {1, 0}, false},
        {"on a vertex", square, {0, 0}, false},
        {"outside", square, {3, 1}, false},
        {"level with a vertex, outside", square, {-1, 0}, false},
        {"inside the arc bulge", bulge, {2.5, 1}, true},
        {"beyond the arc bulge", bulge, {3.2, 1}, false},
        {"on the arc's chord, inside", bulge, {2, 1}, true},
    };
    for (const auto& c : cases) {
        // Both functions are held to the same answers, boundary points included, so callers may
        // use either.
        EXPECT_EQ(TestPointInPolygon(c.poly, c.point), c.inside) << c.what;
        EXPECT_EQ(PointInPolygon(c.poly, c.point), c.inside) << c.what;
    }
}

TEST(GeometryTest, OutlineFrameOfASquare)
{
    OutlineFrame frame;
    // The box is three minima followed by three maxima. The margin of 100 widens it in x and y
    // only: entry 0 becomes 0 - 100, entry 4 becomes 10 + 100, and the lowest z stays 0.
    const double box[6] = {0, 0, 0, 10, 10, 5};
    ASSERT_TRUE(BuildOutlineFrame(frame, box, Closed({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), 100));
    EXPECT_EQ(frame.box[0], -100.0);
    EXPECT_EQ(frame.box[4], 110.0);
    EXPECT_EQ(frame.box[2], 0.0);
    ASSERT_EQ(frame.rectangle.count, 5);
    // The rectangle repeats its first corner at the end, and code -1 marks that closing entry;
    // frames A and B end in the same way.
    EXPECT_EQ(frame.rectangle[4].code, -1);

    // A: corners (min, min), (min, max), (max, max), the outline back from (10, 10) to (0, 0).
    const std::vector<std::vector<double>> a = {
        {-100, -100, 15}, {-100, 110, 15}, {110, 110, 15}, {10, 10, 15},
        {10, 0, 15},      {0, 0, 15},      {-100, -100, -1}};
    // The outline is cut at (0, 0) and (10, 10), nearest the lower left and upper right corners of
    // the box. A takes the rectangle by its upper left corner but the outline by (10, 0); B does
    // the reverse. Each frame therefore contains the whole square, and the two overlap exactly
    // there while together they cover the rectangle.
    const std::vector<std::vector<double>> b = {
        {110, 110, 15}, {110, -100, 15}, {-100, -100, 15}, {0, 0, 15},
        {0, 10, 15},    {10, 10, 15},    {110, 110, -1}};
    const struct {
        const char* what;
        const MV_List<MV_CoordLong>& got;
        const std::vector<std::vector<double>>& want;
    } frames[] = {{"A", frame.frameA, a}, {"B", frame.frameB, b}};
    for (const auto& f : frames) {
        // The sizes have to agree before the loop indexes both lists by the same i.
        ASSERT_EQ(size_t(f.got.count), f.want.size()) << f.what;
        for (Int32 i = 0; i < f.got.count; ++i) {
            EXPECT_EQ(f.got[i].x, f.want[size_t(i)][0]) << f.what << i;
            EXPECT_EQ(f.got[i].y, f.want[size_t(i)][1]) << f.what << i;
            EXPECT_EQ(f.got[i].code, Int32(f.want[size_t(i)][2])) << f.what << i;
        }
    }

    ResetOutlineFrame(frame);
    EXPECT_EQ(frame.frameA.count + frame.outline.count, 0);
    // After a reset the minimum lies above the maximum, which marks the box as empty.
    EXPECT_GT(frame.box[0], frame.box[3]);
    EXPECT_FALSE(BuildOutlineFrame(frame, box, MV_Poly(), 100)) << "no cut vertex";
}

// Each arc of a frame: centre (900) then two points on its circle (3015), the radius that of
// the point before the centre.
void ExpectArcsOnTheirCircles(const MV_List<MV_CoordLong>& frame, Int32* arcs)
{
    // Starts at 1 because the radius is taken from the entry before the centre, and stops early
    // enough for the two entries after it. The count is added to arcs, not set, so one counter can
    // run over several frames.
    for (Int32 i = 1; i + 2 < frame.count; ++i) {
        if (frame[i].code != 900)
            continue;
        ++*arcs;
        const double r = std::hypot(frame[i - 1].x - frame[i].x, frame[i - 1].y - frame[i].y);
        for (Int32 k = i + 1; k <= i + 2; ++k) {
            EXPECT_EQ(frame[k].code, 3015);
            EXPECT_NEAR(std::hypot(frame[k].x - frame[i].x, frame[k].y - frame[i].y), r, 1e-9);
        }
    }
    EXPECT_EQ(frame[frame.count - 1].code, -1);
    EXPECT_EQ(frame[frame.count - 1].x, frame[0].x);
}

TEST(GeometryTest, OutlineFrameCutAtAnArcMidpoint)
{
    // A circle of radius 5 around (0, 0) as two half circles from (5, 0) and (-5, 0): the arc
    // midpoints (0, 5) and (0, -5) are not nearest to the corners, the quarter points are not
    // vertices; turn it so that a midpoint faces the lower left corner.
    MV_Poly circle;
    // The vertices sit on the diagonal at (d, -d) and (-d, d), with d about 3.54. The half circles
    // between them have their midpoints at (d, d) and (-d, -d), which are the points nearest the
    // upper right and lower left corners of the box. Both cuts must therefore fall inside an arc
    // and not on a vertex.
    const double d = 5.0 * kHalfRoot2;
    circle.vertices.Insert({d, -d}, -1);
    circle.vertices.Insert({-d, d}, -1);
    circle.edgeArcs.Insert(0, -1);
    circle.edgeArcs.Insert(1, -1);
    MV_Arc first, second;
    ArcFromChordAngle(first, {d, -d}, {-d, d}, kPi);
    ArcFromChordAngle(second, {-d, d}, {d, -d}, kPi);
    circle.arcs.Insert(first, -1);
    circle.arcs.Insert(second, -1);
    circle.UpdateClockwise();

    OutlineFrame frame;
    const double box[6] = {-5, -5, 0, 5, 5, 0};
    ASSERT_TRUE(BuildOutlineFrame(frame, box, circle, 100));
    Int32 arcs = 0;
    ExpectArcsOnTheirCircles(frame.frameA, &arcs);
    ExpectArcsOnTheirCircles(frame.frameB, &arcs);
    // Cutting both half circles in the middle gives four quarter arcs, two for each frame; the
    // counter has run over both.
    EXPECT_EQ(arcs, 4) << "each half circle is cut into two arcs";
    // The cut at the lower-left midpoint (-d, -d) starts or ends an arc in both frames.
    const auto hasMidpoint = [&](const MV_List<MV_CoordLong>& f) {
        for (Int32 i = 0; i < f.count; ++i)
            if (std::fabs(f[i].x + d) < 1e-9 && std::fabs(f[i].y + d) < 1e-9)
                return true;
        return false;
    };
    EXPECT_TRUE(hasMidpoint(frame.frameA));
    EXPECT_TRUE(hasMidpoint(frame.frameB));
}

// --- against the stand-in's project -------------------------------------------------------------

class GeometryHostTest : public BoundStandInTest {
protected:
    // A line, tagged as a break line unless plain.
    static void AddLine(API_Coord a, API_Coord b, bool breakLine)
    {
        API_Element line = Record(API_LineID);
        line.line.begC = a;
        line.line.endC = b;
        // The guid has to be in the header before the tag is written, since the header is what
        // tells WriteElemTag which element to tag.
        line.header.guid = StandIn::AddElement(line);
        if (breakLine) {
            ElemInfo info;
            ASSERT_TRUE(StandIn::UserAction(
                "tag", [&] { return WriteElemTag(info, ElemKindBreakLine, line.header); }));
        }
    }
};

TEST_F(GeometryHostTest, NewBreakLinesAgainstExistingOnes)
{
    AddLine({0, 0}, {10, 0}, true);
    AddLine({0, 5}, {10, 5}, false);  // not a break line
    // Sharing an end point or running along a break line is no crossing, but ending in the middle
    // of one is: (5, 3) to (5, 0) stops exactly on the first line. The plain line at y = 5 must
    // never count.
    const struct {
        const char* what;
        API_Coord a, b;
        bool crosses;
    } cases[] = {
        {"starts on the end of one", {10, 0}, {12, 3}, false},
        {"ends in the middle of one", {5, 3}, {5, 0}, true},
        {"crosses one", {5, -2}, {5, 2}, true},
        {"parallel overlapping", {2, 0}, {12, 0}, false},
        {"would cross beyond its end", {5, 1}, {5, 3}, false},
        {"crosses a plain line only", {3, 4}, {3, 6}, false},
        {"vertical through one", {7, -1}, {7, 1}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SegmentCrossesConstraints(c.a, c.b, false), c.crosses) << c.what;
}

TEST_F(GeometryHostTest, SkirtBelowTheLowestPoint)
{
    // The skirt is measured downwards, so its bottom lies at minus the depth. When that is not
    // below the lowest point, the depth becomes 1 - lowest: -5 gives 6, and 2 gives -1. A skirt
    // that already reaches deeper is kept as it is, however small the difference.
    const struct {
        const char* what;
        double lowest, depth;
        bool changed;
        double after;
    } cases[] = {
        {"too shallow", -5, 3, true, 6},
        {"just deep enough", -5, 5.0000001, false, 5.0000001},
        {"deep", -5, 8, false, 8},
        {"above the reference", 2, -3, true, -1},
    };
    for (const auto& c : cases) {
        API_Element mesh = Record(API_MeshID);
        mesh.mesh.skirtLevel = c.depth;
        // Starts as the opposite of the expected answer, so the function has to write it in the
        // unchanged cases too.
        bool changed = !c.changed;
        ASSERT_TRUE(EnsureMeshSkirtDepth(mesh, &c.lowest, changed)) << c.what;
        EXPECT_EQ(changed, c.changed) << c.what;
        EXPECT_DOUBLE_EQ(mesh.mesh.skirtLevel, c.after) << c.what;
    }

    // From the memo: polygon heights (from 1) and level points.
    API_Element mesh = Record(API_MeshID);
    mesh.mesh.poly = {3, 1, 0, 0};
    mesh.mesh.skirtLevel = 1;
    API_ElementMemo memo{};
    // With poly.nCoords at 3, entries 1 to 3 count. If entry 0 were read, -99 would give a depth
    // of 100.
    const double heights[] = {-99, 1, -2, 3};  // entry 0 is unused
    memo.meshPolyZ = reinterpret_cast<double**>(BMAllocateHandle(sizeof(heights), 0, 0));
    std::memcpy(*memo.meshPolyZ, heights, sizeof(heights));
    API_MeshLevelCoord level{};
    // The level point lies below the lowest corner, -2, so it decides the result: 1 + 4 = 5.
    // Corners alone would give 3.
    level.c.z = -4;
    memo.meshLevelCoords =
        reinterpret_cast<API_MeshLevelCoord**>(BMAllocateHandle(sizeof(level), 0, 0));
    std::memcpy(*memo.meshLevelCoords, &level, sizeof(level));
    ASSERT_TRUE(StandIn::UserAction("mesh", [&] { return ACAPI_Element_Create(&mesh, &memo) == 0; }));
    // The handles allocated above belong to the test and are released once the mesh has been
    // created.
    ACAPI_DisposeElemMemoHdls(&memo);
    bool changed = false;
    ASSERT_TRUE(EnsureMeshSkirtDepth(mesh, nullptr, changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(mesh.mesh.skirtLevel, 5.0);

    // This mesh was never created, so there are no heights to read. The call must fail and leave
    // the depth alone.
    API_Element missing = Record(API_MeshID);
    missing.mesh.skirtLevel = 1;
    EXPECT_FALSE(EnsureMeshSkirtDepth(missing, nullptr, changed));
    EXPECT_EQ(missing.mesh.skirtLevel, 1.0);
}

}  // namespace
