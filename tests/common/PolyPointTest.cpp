// tests/common/PolyPointTest.cpp - MV_Poly::TestPoint against the plain scan over every edge.
//
// The plain scan (every edge through the edge test, in order) is kept here as the referee.
// Random contours at projected coordinates, with runs of horizontal and vertical edges,
// repeated vertices, open contours and edge lists longer than the vertex list, are asked about
// random points, their vertices, points on their edges and points a tolerance away from them:
// the result and the edge number must be the referee's.
#include "common/Poly.h"

#include "StandInTesting.h"

#include "PolyTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

Int32 PlainTestPoint(const MV_Poly& poly, API_Coord point, Int32* edgeNumber, double t)
{
    const Int32 ne = poly.edgeArcs.count;
    const Int32 nv = poly.vertices.count;
    *edgeNumber = 0;
    if (ne == 0 || nv == 0)
        return -1;
    const API_Coord* v = poly.vertices.Records();
    bool inside = false;
    for (Int32 k = 1; k <= ne; ++k) {
        const API_Coord s = v[ne <= nv ? k - 1 : (k - 1) % nv];
        const API_Coord e = v[k == ne ? 0 : ne <= nv ? k : k % nv];
        const double x1 = s.x, y1 = s.y, x2 = e.x, y2 = e.y;
        const double yLo = std::min(y1, y2);
        const double yHi = std::max(y1, y2);
        bool on = false;
        if (point.y > yLo + t && point.y <= yHi + t && point.x <= std::max(x1, x2) + t) {
            if (std::fabs(y1 - y2) <= t) {
                on = point.x >= std::min(x1, x2) - t;
            } else {
                const double xc = (point.y - y1) * (x2 - x1) / (y2 - y1) + x1;
                if (std::fabs(xc - point.x) < t)
                    on = true;
                else if (std::fabs(x1 - x2) <= t || xc + t >= point.x)
                    inside = !inside;
            }
        } else if (std::fabs(point.y - yLo) < t) {
            if (std::fabs(y1 - y2) <= t)
                on = point.x <= std::max(x1, x2) + t && point.x >= std::min(x1, x2) - t;
            else
                on = (std::fabs(point.x - x1) <= t && std::fabs(point.y - y1) <= t) ||
                     (std::fabs(point.x - x2) <= t && std::fabs(point.y - y2) <= t);
        }
        if (on) {
            *edgeNumber = k;
            return 0;
        }
    }
    return inside ? 1 : -1;
}

// A ring of n vertices about (cx, cy) with a jittered radius; some vertices snapped to the
// previous one's x or y (vertical and horizontal edges) or repeated.
MV_Poly RandomRing(std::mt19937& rng, int n, double cx, double cy, double r)
{
    std::uniform_real_distribution<double> jitter(0.3, 1.0);
    std::uniform_int_distribution<int> kind(0, 9);
    MV_Poly p;
    for (int i = 0; i < n; ++i) {
        const double a = 6.283185307179586 * i / n;
        API_Coord c{cx + r * jitter(rng) * std::cos(a), cy + r * jitter(rng) * std::sin(a)};
        if (i > 0) {
            const API_Coord prev = p.vertices[p.vertices.count - 1];
            switch (kind(rng)) {
            case 0: c.x = prev.x; break;
            case 1: c.y = prev.y; break;
            case 2: c = prev; break;
            default: break;
            }
        }
        p.vertices.Insert(c, -1);
    }
    return p;
}

TEST(PolyPointTest, AgreesWithThePlainScan)
{
    std::mt19937 rng(41);
    const double tols[] = {0.0, 1e-7, 1e-3, 0.01, 0.5};
    long onEdge = 0, inside = 0, outside = 0;
    for (const API_Coord o : poly_testing::kOrigins) {
        for (int round = 0; round < 60; ++round) {
            const int n = std::uniform_int_distribution<int>(3, 300)(rng);
            MV_Poly poly = RandomRing(rng, n, o.x, o.y, 50.0);
            // Closed, open (one edge fewer) or with edges wrapping around the vertices.
            const int shape = round % 3;
            const int ne = shape == 0 ? n : shape == 1 ? n - 1 : n + 5;
            for (int i = 0; i < ne; ++i)
                poly.edgeArcs.Insert(-1, -1);
            const Int32 nv = poly.vertices.count;
            std::uniform_real_distribution<double> unit(0.0, 1.0);
            std::uniform_int_distribution<int> pick(0, nv - 1);
            for (int q = 0; q < 400; ++q) {
                const double t = tols[q % 5];
                API_Coord p;
                const API_Coord a = poly.vertices[pick(rng)];
                const API_Coord b = poly.vertices[pick(rng)];
                const API_Coord s = poly.vertices[q % nv];
                const API_Coord e = poly.vertices[(q + 1) % nv];
                const double f = unit(rng);
                switch (q % 7) {
                case 0: p = {o.x + 120.0 * unit(rng) - 60.0, o.y + 120.0 * unit(rng) - 60.0}; break;
                case 1: p = a; break;
                case 2: p = {s.x + f * (e.x - s.x), s.y + f * (e.y - s.y)}; break;
                case 3: p = {a.x + t, a.y - t}; break;
                case 4: p = {s.x + f * (e.x - s.x), s.y + f * (e.y - s.y) + t * (1.0 + 1e-12)}; break;
                case 5: p = {a.x, b.y}; break;  // on the level of another vertex
                default: p = {std::nextafter(a.x, 1e300), std::nextafter(a.y - t, -1e300)}; break;
                }
                Int32 edge = -7, plainEdge = -7;
                const Int32 r = poly.TestPoint(p, &edge, &t);
                const Int32 plain = PlainTestPoint(poly, p, &plainEdge, t);
                ASSERT_EQ(r, plain) << "n " << n << " ne " << ne << " tol " << t << " at "
                                    << p.x << " " << p.y;
                ASSERT_EQ(edge, plainEdge) << "n " << n << " ne " << ne << " tol " << t;
                (r == 0 ? onEdge : r == 1 ? inside : outside) += 1;
            }
        }
    }
    // Every kind of answer was asked for.
    EXPECT_GT(onEdge, 1000);
    EXPECT_GT(inside, 1000);
    EXPECT_GT(outside, 1000);
}

}  // namespace
