// tests/common/PolyClipTest.cpp - ClipPolygons on small hand-made cases.
//
// Squares that overlap, share an edge, nest, touch at a corner or lie apart; empty sets; arc
// edges taken as chords. Each case states the result's contour counts and total area. Small
// overlapping squares at survey coordinates must give the exact areas and the result of the
// same squares at the origin, moved.
#include "common/PolyClip.h"

#include "StandInTesting.h"

#include "PolyTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using poly_testing::Closed;
using poly_testing::Pts;

Pts Square(double x, double y, double s) { return {{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}}; }

MV_List<MV_Poly> Set(const std::vector<Pts>& polys)
{
    MV_List<MV_Poly> list;
    for (const Pts& p : polys)
        list.Insert(Closed(p), -1);
    return list;
}

// Area of the standard orientation (counter-clockwise positive) of one contour.
double Area(const MV_Poly& p) { return -p.GetArea(); }

// The contour counts of each result polygon, and the area with holes subtracted.
std::vector<Int32> Shape(const MV_List<MV_HPoly>& r, double& area)
{
    std::vector<Int32> counts;
    area = 0.0;
    for (Int32 i = 0; i < r.count; ++i) {
        const MV_List<MV_Poly>& c = r[i].contours;
        counts.push_back(c.count);
        for (Int32 k = 0; k < c.count; ++k)
            area += std::fabs(Area(c[k])) * (k == 0 ? 1.0 : -1.0);
    }
    return counts;
}

struct Case {
    const char* name;
    std::vector<Pts> subject;
    Int32 op;
    std::vector<Pts> clip;
    std::vector<Int32> contours;  // per result polygon: contour count
    double area;
    Int32 firstVertices;  // vertices of the first outer contour, or 0 when not checked
};

const Case kCases[] = {
    {"union overlap", {Square(0, 0, 2)}, kClipUnion, {Square(1, 1, 2)}, {1}, 7, 8},
    {"union shared edge", {Square(0, 0, 1)}, kClipUnion, {Square(1, 0, 1)}, {1}, 2, 4},
    {"xor nested", {Square(0, 0, 4)}, kClipXor, {Square(1, 1, 2)}, {2}, 12, 4},
    {"union disjoint", {Square(0, 0, 1)}, kClipUnion, {Square(3, 0, 1)}, {1, 1}, 2, 4},
    {"intersection disjoint", {Square(0, 0, 1)}, kClipIntersection, {Square(3, 0, 1)}, {}, 0, 0},
    {"difference disjoint", {Square(0, 0, 1)}, kClipDifference, {Square(3, 0, 1)}, {1}, 1, 4},
    {"union empty subject", {}, kClipUnion, {Square(0, 0, 1), Square(2, 0, 1)}, {1, 1}, 2, 4},
    {"difference empty clip", {Square(0, 0, 2)}, kClipDifference, {}, {1}, 4, 4},
    {"intersection empty clip", {Square(0, 0, 2)}, kClipIntersection, {}, {}, 0, 0},
    {"both empty", {}, kClipUnion, {}, {}, 0, 0},
    {"intersection overlap", {Square(0, 0, 2)}, kClipIntersection, {Square(1, 1, 2)}, {1}, 1, 4},
    {"difference overlap", {Square(0, 0, 2)}, kClipDifference, {Square(1, 1, 2)}, {1}, 3, 6},
    {"difference hole", {Square(0, 0, 4)}, kClipDifference, {Square(1, 1, 2)}, {2}, 12, 4},
    {"union corner touch", {Square(0, 0, 1)}, kClipUnion, {Square(1, 1, 1)}, {1, 1}, 2, 4},
    {"xor equal squares", {Square(0, 0, 1)}, kClipXor, {Square(0, 0, 1)}, {}, 0, 0},
    // Two equal subject contours cancel under the even-odd rule.
    {"union same square twice", {Square(0, 0, 1), Square(0, 0, 1)}, kClipUnion, {}, {}, 0, 0},
    // A hole whose corner touches the outer contour stays a separate hole.
    {"difference hole touching",
     {Square(0, 0, 4)},
     kClipDifference,
     {{{2, 0}, {3, 2}, {1, 2}}},
     {2},
     14,
     0},
    // Subject contours with holes given as an even-odd set: a frame minus a bar across it.
    {"difference frame bar",
     {Square(0, 0, 6), Square(2, 2, 2)},
     kClipDifference,
     {{{-1, 2.5}, {7, 2.5}, {7, 3.5}, {-1, 3.5}}},
     {1, 1},
     28,
     8},
    // Nested rings as one even-odd set: each hole joins the ring just around it. Swapped
    // holes give the same area, so the holes' places are checked below.
    {"union nested rings",
     {Square(0, 0, 10), Square(1, 1, 8), Square(2, 2, 6), Square(3, 3, 4)},
     kClipUnion,
     {},
     {2, 2},
     56,
     0},
};

TEST(PolyClipTest, Cases)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        MV_List<MV_Poly> s = Set(c.subject), k = Set(c.clip);
        MV_List<MV_HPoly> r;
        r.Insert(MV_HPoly{}, -1);  // emptied first
        ClipPolygons(s, c.op, k, r);
        double area = 0.0;
        const std::vector<Int32> counts = Shape(r, area);
        EXPECT_EQ(counts, c.contours);
        EXPECT_NEAR(area, c.area, 1e-12);
        if (c.firstVertices > 0 && r.count > 0) {
            EXPECT_EQ(r[0].contours[0].vertices.count, c.firstVertices);
        }
        for (Int32 i = 0; i < r.count; ++i) {
            for (Int32 k2 = 0; k2 < r[i].contours.count; ++k2) {
                const MV_Poly& p = r[i].contours[k2];
                EXPECT_EQ(p.edgeArcs.count, p.vertices.count);
                EXPECT_EQ(p.clockwise, p.GetArea() > 0.0);
                // Outer contours run one way, holes the other.
                EXPECT_EQ(p.clockwise, k2 > 0);
                // A hole lies within its own outer contour.
                const double tol = 1e-9;
                for (Int32 v = 0; k2 > 0 && v < p.vertices.count; ++v)
                    EXPECT_GE(r[i].contours[0].TestPoint(p.vertices[v], nullptr, &tol), 0)
                        << "polygon " << i << " hole " << k2 << " vertex " << v;
            }
        }
    }
}

TEST(PolyClipTest, CrossingBarsMeetInAParallelogram)
{
    // y = x/10 .. x/10 + 1 against y = 2 - x/5 .. 3 - x/5: the overlap is a parallelogram.
    MV_List<MV_Poly> s = Set({{{0, 0}, {10, 1}, {10, 2}, {0, 1}}});
    MV_List<MV_Poly> k = Set({{{0, 2}, {10, 0}, {10, 1}, {0, 3}}});
    MV_List<MV_HPoly> r;
    ClipPolygons(s, kClipIntersection, k, r);
    ASSERT_EQ(r.count, 1);
    const MV_Poly& p = r[0].contours[0];
    EXPECT_EQ(p.vertices.count, 4);
    // Width along x between the crossings: (3 - 1) / (1/10 + 1/5) spread over unit heights.
    const double h = 1.0 / (0.1 + 0.2);
    EXPECT_NEAR(std::fabs(Area(p)), h * 1.0, 1e-9);
}

TEST(PolyClipTest, ArcEdgesCountAsChords)
{
    // A half disc on two vertices and one arc: its chord is the diameter, so it clips as a
    // degenerate segment and contributes nothing; with a third vertex it is the triangle.
    MV_Poly tri = Closed({{0, 0}, {2, 0}, {1, 1}});
    MV_Arc arc;
    arc.centerX = 1.0;
    arc.centerY = 0.0;
    arc.semiAxisA = arc.semiAxisB = 1.0;
    arc.beginAngle = 0.0;
    arc.endAngle = 3.14159265358979;
    tri.arcs.Insert(arc, -1);
    tri.edgeArcs[1] = 0;
    MV_List<MV_Poly> s;
    s.Insert(tri, -1);
    MV_List<MV_Poly> k = Set({Square(-5, -5, 10)});
    MV_List<MV_HPoly> r;
    ClipPolygons(s, kClipIntersection, k, r);
    ASSERT_EQ(r.count, 1);
    EXPECT_NEAR(std::fabs(Area(r[0].contours[0])), 1.0, 1e-12);
}

TEST(PolyClipTest, ContoursAllAtOneHeightContributeNothing)
{
    MV_List<MV_Poly> s = Set({{{0, 0}, {1, 0}, {2, 0}}});
    MV_List<MV_HPoly> r;
    ClipPolygons(s, kClipUnion, MV_List<MV_Poly>(), r);
    EXPECT_EQ(r.count, 0);
}

// Squares of side s overlapping by s/2 in x and y at projected coordinates, all four operations:
// areas of the points as given (taken around the offset, where they are exact), and the same
// contours and vertices as the squares moved to the origin (exactly: they are whole multiples of
// the spacing of doubles there) give, moved back.
TEST(PolyClipTest, SmallSquaresAtSurveyCoordinates)
{
    const double sides[] = {0.02, 0.2, 2.0, 50.0};
    const API_Coord offsets[] = {{6.6e6, 4.62e6}, {3.191e6, 2.2337e6}, {4.37166e6, 3.060162e6}, {1.1e7, 1.5e6}, {1e8, 1e8}};
    for (double side : sides)
        for (const API_Coord& o : offsets) {
            const Pts a = Square(o.x, o.y, side);
            const Pts b = Square(o.x + side / 2, o.y + side / 2, side);
            // Exact areas of the doubles: the differences are exact near the offset.
            const double wa = a[1].x - o.x, ha = a[2].y - o.y;
            const double wb = b[1].x - b[0].x, hb = b[2].y - b[0].y;
            const double both = (a[1].x - b[0].x) * (a[2].y - b[0].y);
            const double expected[] = {wa * ha - both, both, wa * ha + wb * hb - 2 * both, wa * ha + wb * hb - both};
            auto moved = [&](const Pts& p) {
                Pts out;
                for (const API_Coord& c : p)
                    out.push_back({c.x - o.x, c.y - o.y});
                return out;
            };
            for (Int32 op = 0; op < 4; ++op) {
                SCOPED_TRACE(testing::Message() << "side " << side << " at " << o.x << ", " << o.y << " operation " << op);
                MV_List<MV_HPoly> far, near;
                ClipPolygons(Set({a}), op, Set({b}), far);
                ClipPolygons(Set({moved(a)}), op, Set({moved(b)}), near);
                double area = 0.0;
                for (Int32 i = 0; i < far.count; ++i)
                    for (Int32 k = 0; k < far[i].contours.count; ++k) {
                        Pts local;
                        const MV_Poly& p = far[i].contours[k];
                        for (Int32 v = 0; v < p.vertices.count; ++v)
                            local.push_back({p.vertices[v].x - o.x, p.vertices[v].y - o.y});
                        area += std::fabs(Area(Closed(local))) * (k == 0 ? 1.0 : -1.0);
                    }
                EXPECT_NEAR(area, expected[op], 1e-9 * expected[op]);
                ASSERT_EQ(far.count, op == kClipXor ? 2 : 1);
                ASSERT_EQ(far.count, near.count);
                for (Int32 i = 0; i < far.count; ++i) {
                    ASSERT_EQ(far[i].contours.count, near[i].contours.count);
                    for (Int32 k = 0; k < far[i].contours.count; ++k) {
                        const MV_Poly& f = far[i].contours[k];
                        const MV_Poly& n = near[i].contours[k];
                        ASSERT_EQ(f.vertices.count, n.vertices.count);
                        for (Int32 v = 0; v < f.vertices.count; ++v) {
                            EXPECT_EQ(f.vertices[v].x - o.x, n.vertices[v].x);
                            EXPECT_EQ(f.vertices[v].y - o.y, n.vertices[v].y);
                        }
                    }
                }
            }
        }
}

}  // namespace
