// tests/common/PolyTest.cpp - one MV_Poly: building, area, box, point test, relation, clean-up.
//
// Tables of small contours: squares in both orientations, sectors with an arc edge, two half
// circles on two vertices, spikes and collinear runs; plus the segment test and flattening on
// the grid of angles.
#include "common/Poly.h"

#include "StandInTesting.h"

#include "PolyTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using poly_testing::Closed;
using poly_testing::kOrigins;
using poly_testing::Pts;
using poly_testing::Shifted;
constexpr double kPi = std::numbers::pi;

Pts Vertices(const MV_Poly& p)
{
    Pts out;
    for (Int32 i = 0; i < p.vertices.count; ++i)
        out.push_back(p.vertices[i]);
    return out;
}

bool SamePts(const Pts& a, const Pts& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::fabs(a[i].x - b[i].x) > 1e-12 || std::fabs(a[i].y - b[i].y) > 1e-12)
            return false;
    return true;
}

const Pts kSquareCW = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
const Pts kSquareCCW = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

MV_Arc Circular(double cx, double cy, double r, double begin, double end)
{
    MV_Arc a;
    a.centerX = cx;
    a.centerY = cy;
    a.semiAxisA = a.semiAxisB = r;
    a.beginAngle = begin;
    a.endAngle = end;
    return a;
}

// A sector: centre, the arc's start, the arc to its end, back to the centre.
MV_Poly Sector(double r, double span)
{
    MV_Poly p = Closed({{0, 0}, {r, 0}, {r * std::cos(span), r * std::sin(span)}});
    p.arcs.Insert(Circular(0, 0, r, 0, span), -1);
    p.edgeArcs[1] = 0;
    p.UpdateClockwise();
    return p;
}

// One arc edge from the arc's begin point to its end point, open.
MV_Poly OpenArc(const MV_Arc& arc)
{
    MV_Poly p;
    p.vertices.Insert(arc.PointAt(arc.beginAngle), -1);
    p.vertices.Insert(arc.PointAt(arc.endAngle), -1);
    p.arcs.Insert(arc, -1);
    p.edgeArcs.Insert(0, -1);
    return p;
}

// Two half circles on two vertices: a full circle.
MV_Poly Circle()
{
    MV_Poly p = Closed({{1, 0}, {-1, 0}});
    p.arcs.Insert(Circular(0, 0, 1, 0, kPi), -1);
    p.arcs.Insert(Circular(0, 0, 1, kPi, 2 * kPi), -1);
    p.edgeArcs[0] = 0;
    p.edgeArcs[1] = 1;
    p.UpdateClockwise();
    return p;
}

TEST(PolyTest, AreaAndOrientation)
{
    MV_Poly cw = Closed(kSquareCW), ccw = Closed(kSquareCCW);
    EXPECT_DOUBLE_EQ(cw.GetArea(), 1.0);
    EXPECT_TRUE(cw.clockwise);
    EXPECT_DOUBLE_EQ(ccw.GetArea(), -1.0);
    EXPECT_FALSE(ccw.clockwise);
    ccw.SetOrientation(1);
    EXPECT_TRUE(SamePts(Vertices(ccw), {{0, 0}, {0, 1}, {1, 1}, {1, 0}}));  // 0, 3, 2, 1
    EXPECT_TRUE(ccw.clockwise);
    ccw.SetOrientation(1);  // already clockwise: nothing
    EXPECT_TRUE(SamePts(Vertices(ccw), kSquareCW));
    ccw.SetOrientation(0);
    EXPECT_TRUE(ccw.clockwise);
    // An open polygon counts only its edges and is reversed entirely.
    MV_Poly open = Closed({{0, 0}, {1, 1}, {2, 0}});
    open.edgeArcs.RemoveLast();
    EXPECT_DOUBLE_EQ(open.GetArea(), 1.0);
    MV_Poly segment = Closed({{0, 0}, {2, 1}});
    segment.edgeArcs.RemoveLast();
    EXPECT_DOUBLE_EQ(segment.GetArea(), 1.0);
    // An edge naming an arc record past the list's end is straight.
    MV_Poly named = Closed(kSquareCW);
    named.edgeArcs[1] = 0;
    EXPECT_DOUBLE_EQ(named.GetArea(), 1.0);
    open.SetOrientation(2);
    EXPECT_TRUE(SamePts(Vertices(open), {{2, 0}, {1, 1}, {0, 0}}));
    EXPECT_FALSE(open.clockwise);
    EXPECT_EQ(MV_Poly().GetArea(), 0.0);
}

TEST(PolyTest, ArcAreaChordCounts)
{
    // The sector's polygon of n chords is a fan of n triangles around the centre.
    struct Case {
        double r, span;
        int chords;
    } const cases[] = {{0.0005, kPi / 2, 3}, {10, kPi / 2, 56}, {1, kPi, 36},
                       // Never fewer than three chords; from 1 mm on the radius counts.
                       {1, 0.05, 3}, {0.001, 4.5 * kPi, 5},
                       // Beyond the chord cap: the count is the cap, not an infinity.
                       {1e7, kPi, 65536}, {1e100, kPi, 65536}, {1, 4000 * kPi, 65536}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        SCOPED_TRACE(c.span);
        const double fan = c.chords / 2.0 * c.r * c.r * std::sin(c.span / c.chords);
        EXPECT_NEAR(Sector(c.r, c.span).GetArea(), -fan, 1e-12 * c.r * c.r * (1 + c.span));
    }
    // Reversed, the arc runs clockwise and the area changes sign only.
    MV_Poly s = Sector(1, kPi);
    const double before = s.GetArea();
    s.SetOrientation(1);
    EXPECT_NEAR(s.GetArea(), -before, 1e-12);
    EXPECT_TRUE(s.clockwise);
}

// A radius so large that the chord count's angle rounds to 0 once made the count infinite and
// its conversion to an integer undefined: the area came out negative, the contour
// counter-clockwise. The arc runs clockwise under the straight edge; its area overflows.
TEST(PolyTest, ArcAreaOfHugeRadius)
{
    MV_List<MV_CoordLong> coords;
    coords.Insert({34, -24, 15}, -1);
    coords.Insert({8.55e231, -31, 1}, -1);
    coords.Insert({34, 8.5e-313, 900}, -1);
    MV_Poly p;
    p.SetFromCoordLongs(coords, 2);
    ASSERT_EQ(p.arcs.count, 1);
    EXPECT_GT(p.GetArea(), 0.0);
    EXPECT_TRUE(p.clockwise);
}

TEST(PolyTest, BoundingBox)
{
    struct Case {
        MV_Poly poly;
        MV_Box box;
    } const cases[] = {
        {MV_Poly(), {0, 0, 0, 0}},
        {Closed(kSquareCCW), {0, 0, 1, 1}},
        // Half circle from 0 to pi: the top and both ends, not the bottom.
        {[] {
             MV_Poly p = Closed({{1, 0}, {-1, 0}});
             p.arcs.Insert(Circular(0, 0, 1, 0, kPi), -1);
             p.edgeArcs[0] = 0;
             return p;
         }(),
         {-1, 0, 1, 1}},
        {Circle(), {-1, -1, 1, 1}},
        // One arc of one and a half turns on two vertices: every side is reached.
        {[] {
             MV_Poly p = Closed({{1, 0}, {-1, 0}});
             p.arcs.Insert(Circular(0, 0, 1, 0, 3 * kPi), -1);
             p.edgeArcs[0] = 0;
             return p;
         }(),
         {-1, -1, 1, 1}},
        // Angles beyond a turn: 2pi + 0.1 to 2pi + 1 holds no axis direction.
        {[] {
             MV_Poly p = Closed({{std::cos(0.1), std::sin(0.1)}, {std::cos(1.0), std::sin(1.0)}});
             p.arcs.Insert(Circular(0, 0, 1, 2 * kPi + 0.1, 2 * kPi + 1.0), -1);
             p.arcs.Insert(Circular(0, 0, 0, 0, 0), -1);
             p.edgeArcs[0] = 0;
             return p;
         }(),
         {std::cos(1.0), std::sin(0.1), std::cos(0.1), std::sin(1.0)}},
        // A negative begin angle: -pi/2 to pi/2 reaches x 1 between the two vertices.
        {[] {
             MV_Poly p = Closed({{0, -1}, {0, 1}});
             p.arcs.Insert(Circular(0, 0, 1, -kPi / 2, kPi / 2), -1);
             p.edgeArcs[0] = 0;
             return p;
         }(),
         {0, -1, 1, 1}},
        // Open polylines: every vertex counts, there is no closing edge to add; the first
        // vertex holds two sides, or none.
        {[] {
             MV_Poly p = Closed({{1, 1}, {4, -2}, {-3, 0.5}, {2, 5}});
             p.edgeArcs.RemoveLast();
             return p;
         }(),
         {-3, -2, 4, 5}},
        {[] {
             MV_Poly p = Closed({{-3, -2}, {4, 0}, {1, 5}});
             p.edgeArcs.RemoveLast();
             return p;
         }(),
         {-3, -2, 4, 5}},
        {[] {
             MV_Poly p = Closed({{4, 5}, {-3, 0}, {1, -2}});
             p.edgeArcs.RemoveLast();
             return p;
         }(),
         {-3, -2, 4, 5}},
        // A short arc starting exactly 1e-7 below the x direction (radius 1000 km, where that
        // is 5 nm) reaches it: a begin angle within 1e-7 of an axis counts.
        {OpenArc(Circular(0, 0, 1e6, -1e-7, -5e-8)),
         {1e6 * std::cos(1e-7), -1e6 * std::sin(1e-7), 1e6, -1e6 * std::sin(5e-8)}},
        // A quarter arc ending exactly at pi/2, its end vertex a little inside the circle (as
        // from a rounded record): the arc gives the top.
        {[] {
             MV_Poly p = Closed({{1, 0}, {1e-6, 1 - 1e-6}, {0, 0}});
             p.arcs.Insert(Circular(0, 0, 1, 0, kPi / 2), -1);
             p.edgeArcs[0] = 0;
             return p;
         }(),
         {0, 0, 1, 1}},
        // One vertex: the box is the point.
        {[] {
             MV_Poly p;
             p.vertices.Insert({2, 3}, -1);
             return p;
         }(),
         {2, 3, 2, 3}},
        // An edge naming an arc record past the list's end is straight.
        {[] {
             MV_Poly p = Closed({{1, 0}, {-1, 0}, {0, -1}});
             p.arcs.Insert(Circular(0, 0, 1, 0, kPi), -1);
             p.edgeArcs[0] = 0;
             p.edgeArcs[1] = 1;
             return p;
         }(),
         {-1, -1, 1, 1}},
    };
    for (const API_Coord o : kOrigins) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "origin " << o.x << "," << o.y);
            const bool empty = c.poly.vertices.count == 0;
            const MV_Box b = Shifted(c.poly, o).GetBoundingBox();
            const double dx = empty ? 0.0 : o.x, dy = empty ? 0.0 : o.y;
            const double eps = 1e-12 + 1e-15 * (std::fabs(o.x) + std::fabs(o.y));
            EXPECT_NEAR(b.xMin, c.box.xMin + dx, eps);
            EXPECT_NEAR(b.yMin, c.box.yMin + dy, eps);
            EXPECT_NEAR(b.xMax, c.box.xMax + dx, eps);
            EXPECT_NEAR(b.yMax, c.box.yMax + dy, eps);
        }
    }
}

TEST(PolyTest, AddPoint)
{
    const double tol = 1.0 / 64;  // exact in binary, at every origin too
    struct Step {
        double x, y;
        bool close;
        bool result;
        Int32 vertices, edges;
    } const steps[] = {
        {0, 0, true, true, 1, 0},
        {0.005, 0.005, true, true, 1, 0},  // within tol of the last vertex: ignored
        {10, 0, true, true, 2, 1},
        {10 + tol, -tol, true, true, 2, 1},  // exactly tol away: still the last vertex
        {0, 0.001, true, false, 2, 1},       // closing with two vertices
        {10, 10, true, true, 3, 2},
        {tol, -tol, true, true, 3, 3},  // exactly tol from the first: closes, adds no vertex
        {5, 5, true, false, 3, 3},      // already closed
    };
    for (const API_Coord o : kOrigins) {
        SCOPED_TRACE(testing::Message() << "origin " << o.x << "," << o.y);
        MV_Poly p;
        for (const Step& s : steps) {
            SCOPED_TRACE(testing::Message() << s.x << "," << s.y);
            EXPECT_EQ(p.AddPoint(o.x + s.x, o.y + s.y, s.close, &tol), s.result);
            EXPECT_EQ(p.vertices.count, s.vertices);
            EXPECT_EQ(p.edgeArcs.count, s.edges);
            EXPECT_EQ(p.clockwise, p.GetArea() > 0.0);  // kept up to date at every step
            for (Int32 i = 0; i < p.edgeArcs.count; ++i)
                EXPECT_EQ(p.edgeArcs[i], -1);  // straight
        }
        EXPECT_TRUE(p.IsClosed());
        EXPECT_FALSE(p.clockwise);  // (0,0), (10,0), (10,10) runs counter-clockwise
        EXPECT_EQ(p.vertices[0].x, o.x);
        EXPECT_EQ(p.vertices[1].x, o.x + 10);
        EXPECT_EQ(p.vertices[2].y, o.y + 10);
        // Without closeOnFirst a point at vertex 0 is simply appended.
        MV_Poly q;
        for (API_Coord c : kSquareCW)
            q.AddCoord({o.x + c.x, o.y + c.y}, false, &tol);
        EXPECT_TRUE(q.AddCoord(o, false, &tol));
        EXPECT_EQ(q.vertices.count, 5);
        q.RemoveLastPoint();
        EXPECT_EQ(q.vertices.count, 4);
        EXPECT_EQ(q.edgeArcs.count, 4);  // only the vertex goes
    }
}

TEST(PolyTest, Validity)
{
    MV_Poly twoNoArcs = Closed({{1, 0}, {-1, 0}});
    MV_Poly open = Closed(kSquareCW);
    open.edgeArcs.RemoveLast();
    MV_Poly broken = Closed(kSquareCW);
    broken.edgeArcs.RemoveLast();
    broken.edgeArcs.RemoveLast();
    struct Case {
        MV_Poly poly;
        bool valid, closed;
    } const cases[] = {
        {Circle(), true, true},   {twoNoArcs, false, false}, {open, true, false},
        {broken, false, false},   {MV_Poly(), false, false}, {Closed(kSquareCW), true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.poly.IsValid(), c.valid);
        EXPECT_EQ(c.poly.IsClosed(), c.closed);
    }
    const double tol = 1e-7;
    EXPECT_EQ(Circle().Relation(Closed(kSquareCW), &tol, nullptr), 0);
    EXPECT_EQ(twoNoArcs.Relation(Closed(kSquareCW), &tol, nullptr), -1);
    // Edges without vertices: nothing to measure or to be inside of.
    MV_Poly edgesOnly;
    edgesOnly.edgeArcs.Insert(-1, -1);
    edgesOnly.edgeArcs.Insert(-1, -1);
    EXPECT_FALSE(edgesOnly.IsValid());
    EXPECT_EQ(edgesOnly.GetArea(), 0.0);
    Int32 edge = -7;
    EXPECT_EQ(edgesOnly.TestPoint({0, 0}, &edge, &tol), -1);
    EXPECT_EQ(edge, 0);
    MV_Poly cleared = Circle();
    cleared.Clear();
    EXPECT_EQ(cleared.vertices.count + cleared.edgeArcs.count + cleared.arcs.count, 0);
}

TEST(PolyTest, EdgeArc)
{
    const MV_Poly c = Circle();
    EXPECT_EQ(c.GetEdgeArc(1).endAngle, kPi);
    EXPECT_EQ(c.GetEdgeArc(2).beginAngle, kPi);
    EXPECT_EQ(c.GetEdgeArc(3).endAngle, kPi);  // modulo the edge count
    const MV_Arc straight = Closed(kSquareCW).GetEdgeArc(2);
    EXPECT_EQ(straight.semiAxisA, 0.0);
    EXPECT_EQ(straight.axisRatio, 1.0);
    // A single arc edge; an edge naming a record past the list's end is straight.
    MV_Poly one = OpenArc(Circular(0, 0, 1, 0, kPi));
    EXPECT_EQ(one.GetEdgeArc(1).endAngle, kPi);
    one.edgeArcs[0] = 1;
    EXPECT_EQ(one.GetEdgeArc(1).semiAxisA, 0.0);
}

TEST(PolyTest, TestPoint)
{
    const MV_Poly sq = Closed({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    const MV_Poly triangle = Closed({{0, 0}, {2, 0}, {0, 2}});
    const MV_Poly square2 = Closed({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    MV_Poly segment = Closed({{0, 0}, {4, 0}});
    segment.edgeArcs.RemoveLast();  // one edge: from vertex 0 to vertex 1 modulo 1
    const double tol = 0.01;
    struct Case {
        API_Coord p;
        Int32 result, edge;
        const MV_Poly* poly = nullptr;  // sq
        double tol = 0.01;
    } const cases[] = {
        {{2, 2}, 1, 0},      {{5, 2}, -1, 0},    {{-1, 2}, -1, 0}, {{2, 0}, 0, 1},
        {{4.005, 2}, 0, 2},  {{2, 3.995}, 0, 3}, {{0, 2}, 0, 4},   {{4, 4}, 0, 2},
        {{0, 0}, 0, 1},      {{2, 4.5}, -1, 0},
        // Zero tolerance never reports the boundary: the crossing count alone decides. An edge
        // counts from above its lower end up to its upper end, and a point on a sloped or
        // vertical edge as left of it: the left and bottom sides fall outside, the right and
        // top sides inside.
        {{1, 1}, 1, 0, &triangle, 0.0},  {{1, 1}, 0, 2, &triangle, 0.01},
        {{2, 1}, 1, 0, &square2, 0.0},   {{1, 0}, -1, 0, &square2, 0.0},
        {{0, 1}, -1, 0, &square2, 0.0},  {{1, 2}, 1, 0, &square2, 0.0},
        {{0, 0}, 0, 1, &segment},
    };
    for (const API_Coord o : kOrigins) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y << " tol " << c.tol
                                            << " origin " << o.x << "," << o.y);
            Int32 edge = -7;
            const MV_Poly poly = Shifted(c.poly != nullptr ? *c.poly : sq, o);
            EXPECT_EQ(poly.TestPoint({o.x + c.p.x, o.y + c.p.y}, &edge, &c.tol), c.result);
            EXPECT_EQ(edge, c.edge);
        }
    }
    Int32 edge = -7;
    EXPECT_EQ(MV_Poly().TestPoint({0, 0}, &edge, &tol), -1);
    EXPECT_EQ(edge, 0);
}

// One edge of the point test at exactly the tolerance (values exact in binary): an edge rising
// by t counts as horizontal, one leaning by t as vertical, and the ends of a horizontal band
// reach t beyond its vertices.
TEST(PolyTest, PointEdgeAtTheTolerance)
{
    const double t = 0.25;
    struct Case {
        API_Coord s, e, p;
        bool on, flips;
    } const cases[] = {
        {{0, 0}, {4, 0.25}, {-0.25, 0.375}, true, false},  // above the lower end: horizontal
        {{0, 0}, {4, 0.25}, {2, 0.125}, true, false},      // level with the lower end
        {{0, 0}, {4, 0}, {-0.25, 0.125}, true, false},
        {{0, 0}, {0.25, 4}, {0.5, 2}, false, true},  // vertical: right of it, still crossed
        {{0, 0}, {1, 4}, {0.5, 2}, true, false},     // on the sloped edge
        {{0, 0}, {1, 4}, {1, 2}, false, false},      // right of it beyond t
    };
    for (const API_Coord o : kOrigins) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.e.x << "," << c.e.y << " at " << c.p.x << ","
                                            << c.p.y << " origin " << o.x << "," << o.y);
            bool inside = false;
            EXPECT_EQ(TestPointEdge({o.x + c.s.x, o.y + c.s.y}, {o.x + c.e.x, o.y + c.e.y},
                                    o.x + c.p.x, o.y + c.p.y, t, &inside),
                      c.on);
            EXPECT_EQ(inside, c.flips);
        }
    }
}

TEST(PolyTest, Relation)
{
    const double tol = 1e-7;
    const MV_Poly a = Closed({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // Sharing the edge x = 1; first vertex away from it, then on it.
    const MV_Poly away = Closed({{2, 1}, {1, 1}, {1, 0}, {2, 0}});
    const MV_Poly onEdge = Closed({{1, 0}, {2, 0}, {2, 1}, {1, 1}});
    const MV_Poly inner = Closed({{0.25, 0.25}, {0.75, 0.25}, {0.75, 0.75}, {0.25, 0.75}});
    const MV_Poly far = Closed({{5, 5}, {6, 5}, {6, 6}});
    const MV_Poly crossing = Closed({{0.5, 0.5}, {3, 0.5}, {3, 3}});
    // Through a's first edge and back out of it; apart, in a's box.
    const MV_Poly poke = Closed({{0.4, -1}, {0.6, -1}, {0.5, 0.5}});
    const MV_Poly corner = Closed({{3, 0}, {3, 3}, {0, 3}});
    // A gap of exactly the tolerance (values exact in binary) still touches.
    const double wide = 0.25;
    const MV_Poly gap = Closed({{2, 1}, {1.25, 1}, {1.25, 0}, {2, 0}});
    const MV_Poly widerGap = Closed({{2, 1}, {1.5, 1}, {1.5, 0}, {2, 0}});
    struct Case {
        const MV_Poly& other;
        bool withFlag;
        Int32 result;
        bool touching;
        const double* tol = nullptr;  // 1e-7
    } const cases[] = {
        {away, true, 0, true},     {away, false, 0, false},   {onEdge, true, 1, true},
        {inner, true, 1, false},   {far, true, -1, false},    {crossing, true, 0, false},
        {crossing, false, 0, false}, {poke, true, 0, false}, {corner, true, -1, false},
        {corner, false, -1, false},
        {gap, true, 0, true, &wide}, {gap, false, 0, false, &wide}, {gap, true, -1, false},
        {widerGap, true, -1, false, &wide},
    };
    for (const API_Coord o : kOrigins) {
        SCOPED_TRACE(testing::Message() << "origin " << o.x << "," << o.y);
        const MV_Poly here = Shifted(a, o);
        for (const Case& c : cases) {
            bool touching = !c.touching;
            EXPECT_EQ(here.Relation(Shifted(c.other, o), c.tol != nullptr ? c.tol : &tol,
                                    c.withFlag ? &touching : nullptr),
                      c.result);
            if (c.withFlag) {
                EXPECT_EQ(touching, c.touching);
            }
        }
        // The other way round: a contour whose first vertex lies on the other's boundary,
        // inside it or beside it.
        struct Reverse {
            const MV_Poly& poly;
            Int32 result;
        } const reverses[] = {{inner, 2}, {onEdge, 2}, {away, 0}};
        for (const Reverse& r : reverses) {
            bool touching = false;
            EXPECT_EQ(Shifted(r.poly, o).Relation(here, &tol, &touching), r.result);
        }
        // Squares on each side of one, their edges short enough that the segment test alone
        // would call 1.5 tolerances touching: a gap of the tolerance touches (the right or
        // upper square's first vertex lies within it of the other), 1.5 tolerances are apart.
        const double s = 0.5, t = 0.125;
        const MV_Poly cell = Closed({{0, 0}, {s, 0}, {s, s}, {0, s}});
        struct Side {
            API_Coord d;
            Int32 touchingResult;
        } const sides[] = {{{1, 0}, 1}, {{0, 1}, 1}, {{-1, 0}, 2}, {{0, -1}, 2}};
        for (const Side& side : sides) {
            for (const double apart : {t, 1.5 * t}) {
                SCOPED_TRACE(testing::Message() << "side " << side.d.x << "," << side.d.y
                                                << " gap " << apart);
                const MV_Poly beside = Shifted(
                    cell, {o.x + side.d.x * (s + apart), o.y + side.d.y * (s + apart)});
                bool touching = false;
                EXPECT_EQ(Shifted(cell, o).Relation(beside, &t, &touching),
                          apart == t ? side.touchingResult : -1);
                EXPECT_EQ(touching, apart == t);
            }
        }
    }
}

TEST(PolyTest, RemoveShortEdges)
{
    const double tol = 0.01;
    MV_Poly openTwo = Closed({{0, 0}, {1, 0}});
    openTwo.edgeArcs.RemoveLast();
    struct Case {
        Pts in;
        Int32 result;
        Pts out;
    } const cases[] = {
        // A 180 degree spike at (3, 0): its tip goes, then the zero edge left behind.
        {{{0, 0}, {2, 0}, {3, 0}, {2, 0}, {2, 2}, {0, 2}}, 1, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
        // Collinear edges the same way stay.
        {{{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, 0, {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}},
        // A short edge loses its start vertex (edge 0: its end vertex).
        {{{0, 0}, {2, 0}, {2, 0.005}, {2, 2}, {0, 2}}, 1, {{0, 0}, {2, 0.005}, {2, 2}, {0, 2}}},
        {{{0, 0}, {0.005, 0}, {2, 0}, {2, 2}, {0, 2}}, 1, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
    };
    for (const API_Coord o : kOrigins) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "origin " << o.x << "," << o.y);
            MV_Poly p = Shifted(Closed(c.in), o);
            EXPECT_EQ(p.RemoveShortEdges(&tol), c.result);
            EXPECT_TRUE(SamePts(Vertices(p), Vertices(Shifted(Closed(c.out), o))));
            EXPECT_EQ(p.edgeArcs.count, p.vertices.count);
        }
    }
    EXPECT_EQ(MV_Poly().RemoveShortEdges(&tol), 2);
    EXPECT_EQ(openTwo.RemoveShortEdges(&tol), 0);
    // Shrinking to fewer than 2 vertices is reported as not valid.
    MV_Poly tiny = Closed({{0, 0}, {0.001, 0}, {0.001, 0.001}});
    EXPECT_EQ(tiny.RemoveShortEdges(&tol), 2);
    // A short arc edge takes its record along and renumbers the later ones.
    MV_Poly arcs = Closed({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    arcs.arcs.Insert(Circular(1, 0, 1, kPi, kPi + 0.001), -1);
    arcs.arcs.Insert(Circular(2, 1, 1, -kPi / 2, kPi / 2), -1);
    arcs.edgeArcs[0] = 0;
    arcs.edgeArcs[1] = 1;
    EXPECT_EQ(arcs.RemoveShortEdges(&tol), 1);
    ASSERT_EQ(arcs.arcs.count, 1);
    EXPECT_EQ(arcs.edgeArcs[0], 0);
    EXPECT_EQ(arcs.vertices.count, 3);
}

TEST(PolyTest, SetFromCoords)
{
    struct Case {
        Pts in;
        bool closeIfOpen;
        Int32 vertices, edges;
        Int32 longVertices, longEdges;  // coded lists have no close option
    } const cases[] = {
        {{{0, 0}, {1, 0}, {1, 1}, {0, 0}}, false, 3, 3, 3, 3},  // repeats its first point: closed
        {{{0, 0}, {1, 0}, {1, 1}, {5e-8, -5e-8}}, true, 3, 3, 3, 3},  // a repeat within 1e-7
        {{{0, 0}, {1, 0}, {1, 1}, {2e-7, 0}}, false, 4, 3, 4, 3},     // beyond 1e-7: no repeat
        {{{0, 0}, {1, 0}, {1, 1}}, false, 3, 2, 3, 2},
        {{{0, 0}, {1, 0}, {1, 1}}, true, 3, 3, 3, 2},
        {{{0, 0}}, true, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        MV_List<API_Coord> list;
        MV_List<API_Coord3D> list3;
        MV_List<MV_Coord3DLong> longs;
        for (const API_Coord& p : c.in) {
            list.Insert(p, -1);
            list3.Insert({p.x, p.y, 0.0}, -1);
            longs.Insert({p.x, p.y, 0.0, 15}, -1);
        }
        MV_Poly p = Closed(kSquareCW), p3 = Closed(kSquareCW), pl = Closed(kSquareCW);
        p.arcs.Insert(MV_Arc{}, -1);
        p.SetFromCoords(list, c.closeIfOpen);
        p3.SetFromCoords3D(list3, c.closeIfOpen);
        pl.SetFromCoord3DLongs(longs);
        EXPECT_EQ(p.vertices.count, c.vertices);
        EXPECT_EQ(p.edgeArcs.count, c.edges);
        EXPECT_EQ(p.arcs.count, 0);
        EXPECT_EQ(p3.vertices.count, c.vertices);
        EXPECT_EQ(p3.edgeArcs.count, c.edges);
        EXPECT_EQ(pl.vertices.count, c.longVertices);
        EXPECT_EQ(pl.edgeArcs.count, c.longEdges);
    }
    // A repeat in x and y but not in z is no repeat for 3D points.
    MV_List<API_Coord3D> lifted;
    for (API_Coord3D q : {API_Coord3D{0, 0, 0}, API_Coord3D{1, 0, 0}, API_Coord3D{0, 0, 1}})
        lifted.Insert(q, -1);
    MV_Poly p;
    p.SetFromCoords3D(lifted, false);
    EXPECT_EQ(p.vertices.count, 3);
    EXPECT_EQ(p.edgeArcs.count, 2);
    // Coded records compare x and y only: the same run is closed.
    MV_List<MV_Coord3DLong> liftedLongs;
    for (Int32 i = 0; i < lifted.count; ++i)
        liftedLongs.Insert({lifted[i].x, lifted[i].y, lifted[i].z, i == 2 ? -1 : 0}, -1);
    MV_Poly pl;
    pl.SetFromCoord3DLongs(liftedLongs);
    EXPECT_EQ(pl.vertices.count, 2);
    EXPECT_EQ(pl.edgeArcs.count, 2);
    MV_List<API_Coord> coords;
    ClosePolyCoords(Closed(kSquareCW), coords);
    ASSERT_EQ(coords.count, 5);
    EXPECT_TRUE(coords[4].x == coords[0].x && coords[4].y == coords[0].y);  // back at the first
    ClosePolyCoords(p, coords);
    EXPECT_EQ(coords.count, 3);
}

TEST(PolyTest, FlattenOnGridAngles)
{
    // The same circle arc from two start angles: the inner points lie on multiples of q.
    for (double begin : {0.1, 0.3, -0.2}) {
        SCOPED_TRACE(begin);
        MV_Poly p = Closed({{std::cos(begin), std::sin(begin)}, {-1, 0}});
        p.arcs.Insert(Circular(0, 0, 1, begin, kPi), -1);
        p.arcs.Insert(Circular(0, 0, 1, kPi, 2 * kPi + begin), -1);
        p.edgeArcs[0] = 0;
        p.edgeArcs[1] = 1;
        MV_Poly flat;
        p.Flatten(flat, 8, 0.0);
        // Steps (pi - begin) / 8 give q = pi/16 or pi/8: multiples of pi/16 either way.
        const double q = kPi / 16;
        ASSERT_GT(flat.vertices.count, 4);
        EXPECT_EQ(flat.edgeArcs.count, flat.vertices.count);
        EXPECT_EQ(flat.arcs.count, 0);
        for (Int32 i = 1; i < flat.vertices.count; ++i) {
            const API_Coord v = flat.vertices[i];
            if (std::fabs(v.x + 1) < 1e-12 && std::fabs(v.y) < 1e-12)
                continue;  // the arcs' shared end
            const double a = std::atan2(v.y, v.x);
            const double k = a / q;
            EXPECT_NEAR(k, std::round(k), 1e-9);
            EXPECT_NEAR(std::hypot(v.x, v.y), 1.0, 1e-12);
        }
    }
    MV_Poly flat;
    Circle().Flatten(flat, -1, 0.0);
    EXPECT_EQ(flat.vertices.count, 0);
    // With a chord error the count follows the radius: 1 - cos(step / 2) stays within it.
    Circle().Flatten(flat, 0, 0.001);
    EXPECT_GE(flat.vertices.count, 70);
    EXPECT_EQ(flat.edgeArcs.count, flat.vertices.count);
}

TEST(PolyTest, FlattenArcEndingOnGrid)
{
    // Arcs whose end is a whole multiple of the grid angle: the end point comes once.
    struct Case {
        double begin, end;
        Int32 segments;
        Int32 arcPoints;  // span / q
        double semiAxisB = 3, rotation = 0;
    } const cases[] = {
        {0, kPi, 12, 16},                // q = pi/16
        {2 * kPi, kPi, 32, 32},          // clockwise, q = pi/32
        {kPi / 2, 3 * kPi / 2, 12, 16},  // q = pi/16
        {-kPi / 2, kPi / 2, 8, 8},       // negative start, q = pi/8
        {0, kPi / 2, 3, 4},              // q = pi/8
        {kPi, 0, 4, 4},                  // clockwise, q = pi/4
        // Ellipses turned about their centre: the grid is in the ellipse's own angles.
        {0, kPi, 12, 16, 1.5, kPi / 6},
        {kPi, 0, 4, 4, 1, -2.0},
        {0, kPi / 2, 3, 4, 1.5, 5e-8},  // below 1e-7 the rotation is not applied
        {0, kPi / 2, 3, 4, 1.5, 1e-7},  // from 1e-7 on it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.begin);
        SCOPED_TRACE(c.end);
        SCOPED_TRACE(c.rotation);
        MV_Arc arc = Circular(4, -1, 3, c.begin, c.end);
        arc.semiAxisB = c.semiAxisB;
        arc.axisRatio = c.semiAxisB / 3;
        arc.rotation = c.rotation;
        const MV_Poly open = OpenArc(arc);
        MV_Poly flat;
        open.Flatten(flat, c.segments, 0.0);
        EXPECT_EQ(flat.vertices.count, 1 + c.arcPoints);
        EXPECT_EQ(flat.edgeArcs.count, c.arcPoints);
        for (Int32 i = 1; i < flat.vertices.count; ++i)
            EXPECT_GT(std::hypot(flat.vertices[i].x - flat.vertices[i - 1].x,
                                 flat.vertices[i].y - flat.vertices[i - 1].y),
                      1e-6)
                << "edge " << i;
        // Every point, turned back about the centre, lies on the ellipse at a grid angle.
        const double turn = std::fabs(c.rotation) < 1e-7 ? 0.0 : c.rotation;
        const double q = std::fabs(c.end - c.begin) / c.arcPoints;
        for (Int32 i = 0; i < flat.vertices.count; ++i) {
            const double dx = flat.vertices[i].x - 4, dy = flat.vertices[i].y + 1;
            const double x = std::cos(turn) * dx + std::sin(turn) * dy;
            const double y = -std::sin(turn) * dx + std::cos(turn) * dy;
            EXPECT_NEAR(x * x / 9 + y * y / (c.semiAxisB * c.semiAxisB), 1.0, 1e-12) << i;
            const double k = std::atan2(y / c.semiAxisB, x / 3) / q;
            EXPECT_NEAR(k, std::round(k), 1e-9) << i;
        }
    }
    // The point at pi/2 of the 3 x 1.5 ellipse turned by pi/6: (0, 1.5) turned about the centre.
    MV_Arc turned = Circular(4, -1, 3, 0, kPi);
    turned.semiAxisB = 1.5;
    turned.rotation = kPi / 6;
    const API_Coord top = turned.PointAt(kPi / 2);
    EXPECT_NEAR(top.x, 4 - 1.5 * std::sin(kPi / 6), 1e-12);
    EXPECT_NEAR(top.y, -1 + 1.5 * std::cos(kPi / 6), 1e-12);
}

TEST(PolyTest, SegmentIntersection)
{
    const double tol = 1e-7;
    struct Case {
        double a[4], b[4];
        Int32 result;
    } const cases[] = {
        {{0, 0, 2, 2}, {0, 2, 2, 0}, 1},    // crossing
        {{0, 0, 2, 0}, {1, 0, 1, 3}, 2},    // an end on the other
        {{0, 0, 2, 0}, {2, 0, 3, 1}, 2},    // shared end
        {{0, 0, 2, 0}, {3, 0, 4, 0}, 0},    // collinear, apart
        {{0, 0, 2, 0}, {0, 1, 2, 1}, 0},    // parallel
        {{0, 0, 2, 0}, {1, 0.5, 1, 3}, 0},  // would cross beyond b's end
        {{0, 0, 0, 2}, {0, 1, 0, 3}, 2},    // vertical overlap
        {{0, 0, 4, 0}, {1, 0, 2, 0}, 2},    // b within a
        {{1, 0, 2, 0}, {0, 0, 4, 0}, 2},    // a within b: the reverse test decides
        {{0, 1, 0, 2}, {0, 0, 0, 4}, 2},    // a within b, vertical
        {{0, 0, 0, 1}, {0, 2, 0, 3}, 0},    // vertical collinear, apart
    };
    for (const Case& c : cases)
        EXPECT_EQ(TestSegmentIntersection(c.a[0], c.a[1], c.a[2], c.a[3], c.b[0], c.b[1], c.b[2],
                                          c.b[3], &tol),
                  c.result);
}

}  // namespace
