// tests/terrain/EdgeTestsTest.cpp - points on polygon edges, angles in arc ranges, and the
// height-band index that must answer as the polygon's own scans do.
#include "terrain/EdgeTests.h"

#include "common/Constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

MV_Poly Polygon(const std::vector<API_Coord>& corners)
{
    MV_List<API_Coord> list;
    for (const API_Coord& c : corners)
        list.Insert(c, -1);
    MV_Poly poly;
    poly.SetFromCoords(list, true);
    return poly;
}

TEST(EdgeTestsTest, PointsOnTheSquaresEdges)
{
    const MV_Poly square = Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    const double t = 1e-7;
    EXPECT_EQ(FindPolyEdgeAtPoint(square, {5, 0}, &t), 1);
    EXPECT_EQ(FindPolyEdgeAtPoint(square, {0, 5}, &t), 4);
    EXPECT_EQ(FindPolyEdgeAtPoint(square, {5, 5}, &t), -1);
    // The detour of a point 1e-6 beside the middle of a 10 long edge is about 2e-13.
    EXPECT_EQ(FindPolyEdgeAtPoint(square, {5, 1e-6}, &t), 1);
    EXPECT_EQ(FindPolyEdgeAtPoint(MV_Poly{}, {0, 0}, &t), -1);
}

TEST(EdgeTestsTest, PointsOnArcs)
{
    MV_Arc quarter;
    quarter.semiAxisA = quarter.semiAxisB = 5.0;
    quarter.beginAngle = 0.0;
    quarter.endAngle = Pi / 2;
    EXPECT_TRUE(PointOnArcEdge(quarter, {0, 5}, 1e-7));
    EXPECT_TRUE(PointOnArcEdge(quarter, {5, 0}, 1e-7));
    EXPECT_FALSE(PointOnArcEdge(quarter, {-5, 0}, 1e-7));
    EXPECT_FALSE(PointOnArcEdge(quarter, {0, 5.1}, 1e-7));
    MV_Arc full = quarter;
    full.endAngle = TwoPi;
    for (double a = 0.1; a < TwoPi; a += 0.7)
        EXPECT_TRUE(PointOnArcEdge(full, {5 * std::cos(a), 5 * std::sin(a)}, 1e-7));
    EXPECT_TRUE(AngleInArcRange(0.5, 1.5, 0.5 - 1e-9, 1e-7));
    EXPECT_FALSE(AngleInArcRange(0.5, 1.5, 0.4, 1e-7));
    EXPECT_TRUE(AngleInArcRange(1.5, 0.5, 1.0, 1e-7));
}

TEST(EdgeTestsTest, BoxesAreCopiedInOrder)
{
    const double source[6] = {1, 2, 3, 4, 5, 6};
    double target[6] = {};
    const Box3D copy = CopyBox3D(target, source);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(target[i], source[i]);
        EXPECT_EQ(copy.values[i], source[i]);
    }
}

// Random polygons (star-shaped, many corners) and points near and on their edges, at the
// origin and at projected coordinates: the index answers exactly as the scans do.
TEST(EdgeTestsTest, IndexAnswersAsTheScansDo)
{
    std::mt19937 rng(7);
    for (const double at : {0.0, 1e5, 3.3e6, 1e7}) {
        for (const int n : {3, 8, 50, 400}) {
            SCOPED_TRACE(std::to_string(n) + " corners at " + std::to_string(at));
            std::uniform_real_distribution<double> radius(50, 100);
            std::vector<API_Coord> corners;
            for (int i = 0; i < n; ++i) {
                const double a = TwoPi * i / n;
                const double r = radius(rng);
                corners.push_back({at + r * std::cos(a), at + r * std::sin(a)});
            }
            const MV_Poly poly = Polygon(corners);
            const double tol = CoordTolerance;
            const PolygonPointIndex index(poly, tol);
            std::uniform_real_distribution<double> coord(-110, 110);
            std::uniform_real_distribution<double> unit(0, 1);
            for (int i = 0; i < 4000; ++i) {
                API_Coord p{at + coord(rng), at + coord(rng)};
                if (i % 4 == 0) {  // on an edge, or a hair beside it
                    const API_Coord a = corners[size_t(i) % corners.size()];
                    const API_Coord b = corners[(size_t(i) + 1) % corners.size()];
                    const double s = unit(rng);
                    const double off = (i % 8 == 0) ? 0.0 : 5e-8;
                    p = {a.x + s * (b.x - a.x) + off, a.y + s * (b.y - a.y)};
                }
                if (i % 16 == 1)  // at a corner's height exactly
                    p.y = corners[size_t(i) % corners.size()].y;
                ASSERT_EQ(index.TestPoint(p), poly.TestPoint(p, nullptr, &tol)) << p.x << " " << p.y;
                ASSERT_EQ(index.FindEdge(p), FindPolyEdgeAtPoint(poly, p, &tol)) << p.x << " " << p.y;
            }
        }
    }
}

}  // namespace
