// tests/oracle/RegularizeOracleTest.cpp - the stand-in's polygon regularisation against the
// slow even-odd referee.
//
// Seeded random self-crossing contours (random points, stars, contours that run over their own
// edges), near the origin and at projected coordinates: the summed area of the results must
// equal the referee's even-odd area within 1e-9 relative, every result contour must be simple,
// and every hole must lie inside its outer contour.
#include "OracleClip.h"

#include "HostGeometry.h"
#include "StandInTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

using Geometry::Polygon2DData;
using Pt = Geometry::Point2<double>;

// One contour of straight edges, its first vertex repeated.
void MakePolygon(Polygon2DData& poly, const std::vector<Pt>& pts)
{
    Geometry::InitPolygon2DData(&poly, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    // Everything is 1-based: slot 0 of the vertices is filler and the closing repeat counts as a
    // vertex. A triangle gives n = 4, five slots allocated, corners in 1 to 3, the first corner
    // again in 4, and contour ends {0, 4}.
    const Int32 n = Int32(pts.size()) + 1;
    poly.vertices = reinterpret_cast<Pt**>(BMAllocateHandle((n + 1) * Int32(sizeof(Pt)), 2, 0));
    poly.contourEnds = reinterpret_cast<Int32**>(BMAllocateHandle(2 * Int32(sizeof(Int32)), 2, 0));
    (*poly.vertices)[0] = {0.0, 0.0};
    for (Int32 i = 0; i < n - 1; ++i)
        (*poly.vertices)[i + 1] = pts[size_t(i)];
    (*poly.vertices)[n] = pts[0];
    (*poly.contourEnds)[0] = 0;
    (*poly.contourEnds)[1] = n;
    poly.nVertices = n;
    poly.nContours = 1;
}

// Twice the signed area of the triangle o, a, b: positive when b lies left of the direction o to
// a, zero when the three are in line. For (0,0), (10,0), (0,10) it gives 100.
double Cross(Pt o, Pt a, Pt b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// The contour number is 1-based, and the hole check in Simple takes contour 1 as the outer one.
struct Seg {
    Pt a;
    Pt b;
    Int32 contour;
};

// Edges of one result (arcs as chords) must neither cross nor touch but at shared vertices, and
// no contour may pass a vertex twice.
::testing::AssertionResult Simple(const Polygon2DData& poly)
{
    std::vector<Seg> segs;
    const Pt* v = *poly.vertices;
    for (Int32 k = 1; k <= poly.nContours; ++k) {
        // A contour starts one past the end of the one before. With ends {0, 5, 10}, contour 2
        // holds vertices 6 to 10, where 10 repeats 6.
        const Int32 first = (*poly.contourEnds)[k - 1] + 1;
        const Int32 last = (*poly.contourEnds)[k];
        for (Int32 i = first; i < last; ++i) {
            // Stopping before last keeps the closing repeat from counting as a vertex passed
            // twice. The comparison is exact, without tolerance.
            for (Int32 j = i + 1; j < last; ++j)
                if (v[i].x == v[j].x && v[i].y == v[j].y)
                    return ::testing::AssertionFailure() << "contour " << k << " repeats a vertex";
            segs.push_back({v[i], v[i + 1], k});
        }
    }
    const auto same = [](Pt p, Pt q) { return p.x == q.x && p.y == q.y; };
    for (size_t i = 0; i < segs.size(); ++i)
        for (size_t j = i + 1; j < segs.size(); ++j) {
            const Seg& s = segs[i];
            const Seg& t = segs[j];
            const double d1 = Cross(s.a, s.b, t.a), d2 = Cross(s.a, s.b, t.b);
            const double d3 = Cross(t.a, t.b, s.a), d4 = Cross(t.a, t.b, s.b);
            // Each edge must have the other's ends strictly on opposite sides. For (0,0)-(10,10)
            // against (10,0)-(0,10) the four values are -100, 100, 100, -100, so they cross. A
            // zero means an end in line with the other edge, which is left to the touch test
            // below.
            if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
                return ::testing::AssertionFailure() << "edges " << i << " and " << j << " cross";
            // An end point on the other's inside.
            const auto inside = [&](Pt p, const Seg& g) {
                // Neighbouring edges share an end point, and contours may meet at a common vertex,
                // so an exactly equal end is no touch.
                if (same(p, g.a) || same(p, g.b))
                    return false;
                const double len = std::hypot(g.b.x - g.a.x, g.b.y - g.a.y);
                // t0 is where p projects onto the edge, 0 at its start and 1 at its end; the cross
                // product over the length is the distance from the edge's line. For the edge
                // (0,0)-(10,0) and p = (5,0), t0 is 50 / 100 = 0.5 and the distance 0, so p
                // touches.
                const double t0 = ((p.x - g.a.x) * (g.b.x - g.a.x) + (p.y - g.a.y) * (g.b.y - g.a.y)) / (len * len);
                return t0 > 0.0 && t0 < 1.0 && std::fabs(Cross(g.a, g.b, p)) / len < 1e-9;
            };
            if (inside(t.a, s) || inside(t.b, s) || inside(s.a, t) || inside(s.b, t))
                return ::testing::AssertionFailure() << "edges " << i << " and " << j << " touch";
        }
    // Holes inside the outer contour: the midpoint of each hole edge.
    for (const Seg& h : segs) {
        if (h.contour == 1)
            continue;
        const Pt m{(h.a.x + h.b.x) / 2.0, (h.a.y + h.b.y) / 2.0};
        // Counts the outer edges to the right of the midpoint; an odd number means inside. The
        // one-sided <= counts a vertex at exactly that height once and skips level edges, which
        // would divide by zero. From (10,15) in a square from 0 to 30 only the edge at x = 30
        // counts, so the point is inside.
        bool in = false;
        for (const Seg& o : segs)
            if (o.contour == 1 && (o.a.y <= m.y) != (o.b.y <= m.y) &&
                o.a.x + (m.y - o.a.y) / (o.b.y - o.a.y) * (o.b.x - o.a.x) > m.x)
                in = !in;
        if (!in)
            return ::testing::AssertionFailure() << "a hole of contour " << h.contour << " lies outside";
    }
    return ::testing::AssertionSuccess();
}

// Regularises the contour at the offset and compares with the referee on the local points.
void Check(const std::vector<Pt>& local, Pt offset, const char* what)
{
    std::vector<Pt> placed;
    MV_List<MV_Poly> polys;
    MV_Poly refPoly;
    for (Pt p : local) {
        placed.push_back({p.x + offset.x, p.y + offset.y});
        // The referee gets the placed point moved back, not the original, so what adding the
        // offset rounded away is missing from both sides of the comparison.
        refPoly.vertices.Insert({placed.back().x - offset.x, placed.back().y - offset.y}, -1);
    }
    polys.Insert(refPoly, -1);
    const double referee = Oracle::RefereeArea(polys, kClipUnion, MV_List<MV_Poly>());

    Polygon2DData poly;
    MakePolygon(poly, placed);
    Int32 count = -1;
    Polygon2DData* results = nullptr;
    ASSERT_EQ(Geometry::RegularizePolygon2DData(nullptr, poly, true, Geometry::RegularizeHoles_Keep,
                                                &count, &results),
              NoError)
        << what;
    double area = 0.0;
    for (Int32 r = 0; r < count; ++r) {
        ASSERT_EQ(Geometry::CheckPolygon2DDataIntegrity(results[r]), NoError) << what;
        // The area is taken on a copy moved back to the origin. At the offset (512345.25,
        // 6712345.5) coordinate products are near 3.4e12, where doubles lie about 0.0005 apart,
        // far coarser than the tolerance below.
        Polygon2DData local0;
        Geometry::InitPolygon2DData(&local0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
        ASSERT_EQ(Geometry::CopyPolygon2DData(&local0, results[r]), NoError);
        for (Int32 i = 1; i <= local0.nVertices; ++i) {
            (*local0.vertices)[i].x -= offset.x;
            (*local0.vertices)[i].y -= offset.y;
        }
        area += Geometry::GetPolygon2DDataArea(local0);
        // A part of negative area could cancel an error in another part and leave the sum looking
        // right, so each is checked alone.
        EXPECT_GT(Geometry::GetPolygon2DDataArea(local0), 0.0) << what;
        EXPECT_TRUE(Simple(results[r])) << what << " result " << r;
        Geometry::FreePolygon2DData(&local0);
    }
    // Puts a floor under the tolerance: 1e4 * 1e-3 = 10, so areas below 10 are compared within
    // 1e-8. Without it an expected area of 0, as for the square run twice, would allow no rounding
    // at all. An area of 100 gets 1e-7.
    const double extent2 = 1e4;
    EXPECT_NEAR(area, referee, 1e-9 * std::max(std::fabs(referee), extent2 * 1e-3)) << what;
    Geometry::FreePolygonArray(results, count);
    Geometry::FreePolygon2DData(&poly);
}



TEST(RegularizeOracleTest, RandomSelfCrossingContoursKeepTheEvenOddArea)
{
    // The fixed seed repeats the same contours on every run, so the round number in a failure is
    // enough to find its contour again.
    std::mt19937 rng(20231);
    std::uniform_real_distribution<double> coord(0.0, 100.0);
    const Pt offsets[] = {{0.0, 0.0}, {512345.25, 6712345.5}, {9.5e6, 1.5e5}};
    for (int round = 0; round < 3000; ++round) {
        std::vector<Pt> pts;
        const int kind = round % 3;
        // Gives 3 to 16 points.
        const int n = 3 + int(rng() % 14);
        if (kind == 0) {  // random points: crossings everywhere
            for (int i = 0; i < n; ++i)
                pts.push_back({coord(rng), coord(rng)});
        } else if (kind == 1) {  // stars: every second point far out, turning several times
            const int turns = 1 + int(rng() % 3);
            for (int i = 0; i < n; ++i) {
                // The angle covers one to three full turns over the n points, with up to 1 radian
                // of jitter. Two turns over five points step by 144 degrees, so the edges cross as
                // in a pentagram.
                const double a = 2.0 * std::numbers::pi * turns * i / n + 0.01 * coord(rng);
                const double r = (i % 2 == 0 ? 50.0 : 10.0) + 0.1 * coord(rng);
                pts.push_back({50.0 + r * std::cos(a), 50.0 + r * std::sin(a)});
            }
        } else {  // whole-number points: shared vertices and edges run over one another
            // Only the six values 0 to 50 occur per axis, so up to 16 points often coincide or
            // line up exactly.
            for (int i = 0; i < n; ++i)
                pts.push_back({double(rng() % 6) * 10.0, double(rng() % 6) * 10.0});
            // consecutive repeats are no edges
            std::vector<Pt> kept;
            for (Pt p : pts)
                if (kept.empty() || kept.back().x != p.x || kept.back().y != p.y)
                    kept.push_back(p);
            // MakePolygon closes the contour with its first point, so a last point equal to the
            // first would make an edge of no length. A, A, B, C, A becomes A, B, C.
            while (kept.size() > 1 && kept.back().x == kept.front().x && kept.back().y == kept.front().y)
                kept.pop_back();
            pts = kept;
            if (pts.size() < 3)
                continue;
        }
        Check(pts, offsets[round % 3], "random contour");
        // A fatal assertion inside Check returns only from Check; this ends the test at the first
        // bad round and names it.
        if (HasFatalFailure() || HasFailure())
            FAIL() << "round " << round;
    }
}

TEST(RegularizeOracleTest, TableOfShapes)
{
    struct Case {
        const char* what;
        std::vector<Pt> pts;
        Int32 results;
    };
    // Even-odd decides the counts. The bowtie splits at (5,5) into two triangles of 25 each; the
    // square run twice covers each point twice, so nothing remains. In the last shape the link
    // (0,0)-(10,10) is run out and back and drops out, leaving one result of 900 - 100 = 800 with
    // a hole.
    const Case cases[] = {
        {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 1},
        {"clockwise square", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, 1},
        {"bowtie", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, 2},
        {"squares touching at a corner", {{0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}, {0, 10}}, 2},
        {"square run twice", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 10}, {0, 10}}, 0},
        {"loop around a hole", {{0, 0}, {30, 0}, {30, 30}, {0, 30}, {0, 0}, {10, 10}, {10, 20}, {20, 20}, {20, 10}, {10, 10}}, 1},
    };
    for (const Case& c : cases)
        for (Pt off : {Pt{0, 0}, Pt{712345.125, 5412345.75}}) {
            std::vector<Pt> placed;
            for (Pt p : c.pts)
                placed.push_back({p.x + off.x, p.y + off.y});
            Polygon2DData poly;
            MakePolygon(poly, placed);
            Int32 count = -1;
            Polygon2DData* results = nullptr;
            ASSERT_EQ(Geometry::RegularizePolygon2DData(nullptr, poly, true, 2, &count, &results), NoError) << c.what;
            EXPECT_EQ(count, c.results) << c.what;
            Geometry::FreePolygonArray(results, count);
            Geometry::FreePolygon2DData(&poly);
            // Only the number of results was tested so far; Check regularises the shape again for
            // its area and simplicity.
            Check(c.pts, off, c.what);
        }
}

TEST(RegularizeOracleTest, AnArcNothingCrossesComesBackWhole)
{
    for (Pt off : {Pt{0, 0}, Pt{712345.125, 5412345.75}}) {
        // A square whose top edge bulges out as a half circle.
        Polygon2DData poly;
        MakePolygon(poly, {{off.x, off.y}, {off.x + 10, off.y}, {off.x + 10, off.y + 10}, {off.x, off.y + 10}});
        // Arc records are 1-based like the vertices, hence two for one arc. The arc runs from
        // vertex 3 to vertex 4, the top edge, through an angle of pi.
        poly.arcs = reinterpret_cast<Geometry::PolyArcRec**>(
            BMAllocateHandle(2 * Int32(sizeof(Geometry::PolyArcRec)), 2, 0));
        (*poly.arcs)[0] = {0, 0, 0.0};
        (*poly.arcs)[1] = {3, 4, std::numbers::pi};
        poly.nArcs = 1;
        // The square plus half a disc of radius 5, about 139.27.
        const double area = 100.0 + std::numbers::pi * 25.0 / 2.0;
        Int32 count = 0;
        Polygon2DData* results = nullptr;
        ASSERT_EQ(Geometry::RegularizePolygon2DData(nullptr, poly, true, 2, &count, &results), NoError);
        ASSERT_EQ(count, 1);
        EXPECT_EQ(results[0].nArcs, 1);
        // Four corners and the closing repeat: the arc was neither split nor replaced by chords.
        EXPECT_EQ(results[0].nVertices, 5);
        EXPECT_NEAR((*results[0].arcs)[1].arcAngle, std::numbers::pi, 1e-12);
        // The area about the first corner: the arc's own, not its chords'.
        Polygon2DData local;
        Geometry::InitPolygon2DData(&local, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
        ASSERT_EQ(Geometry::CopyPolygon2DData(&local, results[0]), NoError);
        // Moving the vertices is enough, since the arc is held as two vertex numbers and an angle,
        // which a shift does not change.
        for (Int32 i = 1; i <= local.nVertices; ++i) {
            (*local.vertices)[i].x -= off.x;
            (*local.vertices)[i].y -= off.y;
        }
        EXPECT_NEAR(Geometry::GetPolygon2DDataArea(local), area, 1e-9 * area);
        Geometry::FreePolygon2DData(&local);
        Geometry::FreePolygonArray(results, count);
        Geometry::FreePolygon2DData(&poly);
    }
}

TEST(RegularizeOracleTest, UnsupportedFlagsAndDamagedDataAreRefused)
{
    Polygon2DData poly;
    MakePolygon(poly, {{0, 0}, {1, 0}, {1, 1}});
    Int32 count = 7;
    Polygon2DData* results = nullptr;
    EXPECT_EQ(Geometry::RegularizePolygon2DData(nullptr, poly, false, 2, &count, &results), Geometry::ErrBadParameter);
    EXPECT_EQ(Geometry::RegularizePolygon2DData(nullptr, poly, true, 1, &count, &results), Geometry::ErrBadParameter);
    // MakePolygon allocated two contour ends, while two contours need three. Which error comes
    // back is left open; it only must not be NoError.
    poly.nContours = 2;  // more contours than the array holds
    EXPECT_NE(Geometry::RegularizePolygon2DData(nullptr, poly, true, 2, &count, &results), NoError);
    // Still null after all three refusals, so there is no result array to free.
    EXPECT_EQ(results, nullptr);
    // The record must match its arrays again before it is freed.
    poly.nContours = 1;
    Geometry::FreePolygon2DData(&poly);
}

}  // namespace
