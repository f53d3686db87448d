// tests/offset/OffsetOracleTest.cpp - moved road paths against the outside geometry library's
// offset curve of the same path at the same distance.
//
// Seeded random paths near the origin and at projected coordinates. Straight paths (edges at
// least four distances long, turns of 2 to 100 degrees, every edge within 85 degrees of the first, so
// that nothing folds): every vertex of
// ours equals the library's with mitre joins (mitre limit 1000, never reached at these turns)
// within 1e-9 of the path's extent. Paths of straight edges and tangent arcs (the library gets
// the arcs as 512 chords each): every vertex of the library's curve lies on ours within the
// chords' deviation and their turn at the path's ends, and cleaning keeps such a path whole. Cleaned moved paths of folding paths must be simple.
// A road's two edges for each of its positions against the library's curves at the position's
// distances (the polyline itself at distance 0), on paths with sharp corners and tangent arcs.
// A retaining wall's two faces against the library's curves at their distances from its path.
#include "earthworks/ObstacleCls.h"
#include "earthworks/RoadCls.h"
#include "terrain/RoadEdges.h"

#include "StandInTesting.h"

#include <gtest/gtest.h>

#include <geos_c.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr double kMitreLimit = 1000.0;
constexpr Int32 kArcChords = 512;

struct Geos {
    Geos() { initGEOS(nullptr, nullptr); }
    ~Geos() { finishGEOS(); }
};

PrimPoly Straight(API_Coord a, API_Coord b) { return {a, b, true, {0, 0}, {0, 0}, 0.0}; }

// The signed sweep of an arc edge from its begin through its midpoint to its end.
double Sweep(const PrimPoly& e)
{
    const auto norm = [](double t) {
        while (t <= -std::numbers::pi) t += 2 * std::numbers::pi;
        while (t > std::numbers::pi) t -= 2 * std::numbers::pi;
        return t;
    };
    const double a0 = std::atan2(e.begin.y - e.centre.y, e.begin.x - e.centre.x);
    double sweep = norm(std::atan2(e.end.y - e.centre.y, e.end.x - e.centre.x) - a0);
    const double mid = norm(std::atan2(e.midpoint.y - e.centre.y, e.midpoint.x - e.centre.x) - a0);
    if ((mid > 0) != (sweep > 0))
        sweep += sweep > 0 ? -2 * std::numbers::pi : 2 * std::numbers::pi;
    return sweep;
}

// The points of a path, arcs as chords.
std::vector<API_Coord> PathPoints(const MV_List<PrimPoly>& edges, Int32 chords)
{
    std::vector<API_Coord> pts{edges[0].begin};
    for (Int32 i = 0; i < edges.count; ++i) {
        const PrimPoly& e = edges[i];
        if (!e.straight) {
            const double a0 = std::atan2(e.begin.y - e.centre.y, e.begin.x - e.centre.x);
            const double sweep = Sweep(e);
            for (Int32 k = 1; k < chords; ++k) {
                const double t = a0 + sweep * k / chords;
                pts.push_back({e.centre.x + e.radius * std::cos(t), e.centre.y + e.radius * std::sin(t)});
            }
        }
        pts.push_back(e.end);
    }
    return pts;
}

// The library's offset of the points (positive distance to the left), relative to origin.
std::vector<API_Coord> GeosOffset(const std::vector<API_Coord>& pts, double distance, API_Coord origin)
{
    GEOSCoordSequence* seq = GEOSCoordSeq_create(unsigned(pts.size()), 2);
    for (size_t i = 0; i < pts.size(); ++i)
        GEOSCoordSeq_setXY(seq, unsigned(i), pts[i].x - origin.x, pts[i].y - origin.y);
    GEOSGeometry* line = GEOSGeom_createLineString(seq);
    GEOSGeometry* off = GEOSOffsetCurve(line, distance, 8, GEOSBUF_JOIN_MITRE, kMitreLimit);
    std::vector<API_Coord> out;
    if (off != nullptr && GEOSGeomTypeId(off) == GEOS_LINESTRING) {
        const GEOSCoordSequence* s = GEOSGeom_getCoordSeq(off);
        unsigned n = 0;
        GEOSCoordSeq_getSize(s, &n);
        for (unsigned i = 0; i < n; ++i) {
            double x = 0, y = 0;
            GEOSCoordSeq_getXY(s, i, &x, &y);
            out.push_back({x + origin.x, y + origin.y});
        }
    }
    if (off != nullptr)
        GEOSGeom_destroy(off);
    GEOSGeom_destroy(line);
    return out;
}

double Extent(const std::vector<API_Coord>& pts)
{
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
    for (API_Coord p : pts) {
        x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
    }
    return std::max(x1 - x0, y1 - y0);
}

// Distance of a point from a moved path.
double DistanceToPath(API_Coord p, const MV_List<PrimPoly>& edges)
{
    double best = 1e300;
    for (Int32 i = 0; i < edges.count; ++i) {
        const PrimPoly& e = edges[i];
        best = std::min({best, std::hypot(p.x - e.begin.x, p.y - e.begin.y),
                         std::hypot(p.x - e.end.x, p.y - e.end.y)});
        if (e.straight) {
            const double dx = e.end.x - e.begin.x, dy = e.end.y - e.begin.y;
            const double t = ((p.x - e.begin.x) * dx + (p.y - e.begin.y) * dy) / (dx * dx + dy * dy);
            if (t > 0.0 && t < 1.0)
                best = std::min(best, std::fabs((p.x - e.begin.x) * dy - (p.y - e.begin.y) * dx) /
                                          std::hypot(dx, dy));
            continue;
        }
        const double sweep = Sweep(e);
        double t = std::atan2(p.y - e.centre.y, p.x - e.centre.x) -
                   std::atan2(e.begin.y - e.centre.y, e.begin.x - e.centre.x);
        while (sweep > 0 && t < 0) t += 2 * std::numbers::pi;
        while (sweep < 0 && t > 0) t -= 2 * std::numbers::pi;
        if (std::fabs(t) < std::fabs(sweep))
            best = std::min(best, std::fabs(std::hypot(p.x - e.centre.x, p.y - e.centre.y) - e.radius));
    }
    return best;
}

class OffsetOracle : public ::testing::Test {
protected:
    Geos geos_;
    std::mt19937 rng_{4711};
    double U(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
    // A path start near the origin, its first heading.
    void Start(API_Coord origin, API_Coord& at, double& heading)
    {
        at = {origin.x + U(-50, 50), origin.y + U(-50, 50)};
        heading = U(0, 2 * std::numbers::pi);
    }
    // Appends a straight edge of the length along the heading and moves at to its end.
    static void Append(BaseRSWCls& road, API_Coord& at, double heading, double len)
    {
        const API_Coord next{at.x + len * std::cos(heading), at.y + len * std::sin(heading)};
        road.edges.Insert(Straight(at, next), -1);
        at = next;
    }
    // Appends an arc of radius r tangent to the heading, sweeping by sweep (positive: to the
    // left); moves at to its end and turns the heading.
    static void AppendArc(BaseRSWCls& road, API_Coord& at, double& heading, double r, double sweep)
    {
        const double side = sweep > 0 ? 1.0 : -1.0;  // centre on the left for a left turn
        const API_Coord c{at.x - side * r * std::sin(heading), at.y + side * r * std::cos(heading)};
        const double a0 = std::atan2(at.y - c.y, at.x - c.x);
        const API_Coord end{c.x + r * std::cos(a0 + sweep), c.y + r * std::sin(a0 + sweep)};
        const API_Coord mid{c.x + r * std::cos(a0 + sweep / 2), c.y + r * std::sin(a0 + sweep / 2)};
        road.edges.Insert({at, end, false, mid, c, r}, -1);
        at = end;
        heading += sweep;
    }
};

const API_Coord kOrigins[] = {{0.0, 0.0}, {523456.75, 6734567.25}, {9.2e6, 1.3e5}};

TEST_F(OffsetOracle, StraightPathsMatchMitreJoins)
{
    for (int round = 0; round < 600; ++round) {
        const API_Coord origin = kOrigins[round % 3];
        const double d = U(0.5, 10.0);
        BaseRSWCls road;
        API_Coord at{};
        double heading = 0.0;
        Start(origin, at, heading);
        const int n = 1 + int(rng_() % 8);
        // Every edge within 85 degrees of the first: the path never comes back near itself.
        const double start = heading;
        const double limit = 85.0 * std::numbers::pi / 180.0;
        for (int i = 0; i < n; ++i) {
            Append(road, at, heading, U(4 * d, 20 * d));
            double turn = U(-1.0, 1.0) * 100.0 * std::numbers::pi / 180.0;
            if (std::fabs(heading + turn - start) > limit)
                turn = -turn;
            if (std::fabs(heading + turn - start) > limit)
                turn = start - heading;
            // Turns below 2 degrees are taken as straight on (their slopes differ by < 0.001).
            const double least = 2.0 * std::numbers::pi / 180.0;
            if (std::fabs(turn) < least)
                turn = heading > start ? -least : least;
            heading += turn;
        }
        const std::vector<API_Coord> pts = PathPoints(road.edges, 1);
        const double tol = 1e-9 * Extent(pts);
        for (bool right : {false, true}) {
            MV_List<PrimPoly> out;
            BuildSlopeEdges(road, right, d, out, false);
            std::vector<API_Coord> theirs = GeosOffset(pts, right ? -d : d, origin);
            // Ours runs back from the end on the right side.
            std::vector<API_Coord> ours = PathPoints(out, 1);
            if (right)
                std::reverse(ours.begin(), ours.end());
            if (theirs.size() == ours.size() && theirs.size() > 1 &&
                std::hypot(theirs[0].x - ours[0].x, theirs[0].y - ours[0].y) >
                    std::hypot(theirs.back().x - ours[0].x, theirs.back().y - ours[0].y))
                std::reverse(theirs.begin(), theirs.end());
            ASSERT_EQ(ours.size(), theirs.size()) << "round " << round << " right " << right;
            for (size_t k = 0; k < ours.size(); ++k) {
                EXPECT_NEAR(ours[k].x, theirs[k].x, tol) << "round " << round << " vertex " << k;
                EXPECT_NEAR(ours[k].y, theirs[k].y, tol) << "round " << round << " vertex " << k;
            }
            if (HasFailure())
                FAIL();
        }
    }
}

TEST_F(OffsetOracle, PathsWithTangentArcsLieOnTheLibrarysCurve)
{
    for (int round = 0; round < 150; ++round) {
        const API_Coord origin = kOrigins[round % 3];
        const double d = U(0.5, 5.0);
        BaseRSWCls road;
        API_Coord at{};
        double heading = 0.0;
        Start(origin, at, heading);
        const int n = 2 + int(rng_() % 5);
        double largestR = 0.0;
        double largestSweep = 0.0;
        for (int i = 0; i < n; ++i) {
            if (i % 2 == 0) {
                Append(road, at, heading, U(4 * d, 20 * d));
                continue;
            }
            const double r = U(3 * d, 30 * d);
            largestR = std::max(largestR, r);
            const double sweep = U(0.3, 2.0) * (rng_() % 2 == 0 ? 1.0 : -1.0);
            largestSweep = std::max(largestSweep, std::fabs(sweep));
            AppendArc(road, at, heading, r, sweep);
        }
        const std::vector<API_Coord> pts = PathPoints(road.edges, kArcChords);
        // The chords' deviation from the arc (the moved radius at most largestR + d), the turn
        // of the last chord against the arc's end direction moving the end by d times that
        // angle, plus the straight runs' 1e-9.
        const double chord = largestSweep / kArcChords;
        const double chordTol = 2.0 * (largestR + d) * (1.0 - std::cos(chord)) + d * chord +
                                1e-9 * Extent(pts);
        for (bool right : {false, true}) {
            MV_List<PrimPoly> out;
            BuildSlopeEdges(road, right, d, out, false);
            ASSERT_EQ(out.count, road.edges.count) << "round " << round;
            const std::vector<API_Coord> theirs = GeosOffset(pts, right ? -d : d, origin);
            ASSERT_FALSE(theirs.empty());
            // Nothing folds, so cleaning keeps every edge, arcs included.
            MV_List<PrimPoly> cleaned;
            BuildSlopeEdges(road, right, d, cleaned, true);
            ASSERT_EQ(cleaned.count, out.count) << "round " << round;
            for (Int32 i = 0; i < out.count; ++i) {
                EXPECT_EQ(cleaned[i].straight, out[i].straight) << "round " << round;
                EXPECT_LT(std::hypot(cleaned[i].end.x - out[i].end.x, cleaned[i].end.y - out[i].end.y), 1e-5);
            }
            for (size_t k = 0; k < theirs.size(); ++k)
                ASSERT_LE(DistanceToPath(theirs[k], out), chordTol + 1e-7)
                    << "round " << round << " right " << right << " vertex " << k << " of "
                    << theirs.size() << " d " << d << " edges " << road.edges.count;
        }
    }
}

// Proper crossings and touches between non-neighbouring segments of a polyline.
bool PolylineSimple(const std::vector<API_Coord>& p)
{
    const auto cross = [](API_Coord o, API_Coord a, API_Coord b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    for (size_t i = 0; i + 1 < p.size(); ++i)
        for (size_t j = i + 2; j + 1 < p.size(); ++j) {
            const double d1 = cross(p[i], p[i + 1], p[j]), d2 = cross(p[i], p[i + 1], p[j + 1]);
            const double d3 = cross(p[j], p[j + 1], p[i]), d4 = cross(p[j], p[j + 1], p[i + 1]);
            if (((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0)
                return false;
        }
    return true;
}

TEST_F(OffsetOracle, CleanedFoldingPathsAreSimple)
{
    int folded = 0;
    for (int round = 0; round < 300; ++round) {
        const API_Coord origin = kOrigins[round % 3];
        const double d = U(2.0, 8.0);
        BaseRSWCls road;
        API_Coord at{};
        double heading = 0.0;
        Start(origin, at, heading);
        // A short edge between two turns the same way: the inner side's moved short edge turns
        // back on itself. The long edges part widely, so the strip never meets itself.
        const double turn = (round % 2 == 0 ? 1.0 : -1.0) * std::numbers::pi / 180.0;
        const double lengths[] = {U(4 * d, 10 * d), U(0.2 * d, 1.0 * d), U(4 * d, 10 * d)};
        for (double len : lengths) {
            Append(road, at, heading, len);
            heading += turn * U(20.0, 50.0);
        }
        for (bool right : {false, true}) {
            MV_List<PrimPoly> raw;
            BuildSlopeEdges(road, right, d, raw, false);
            folded += PolylineSimple(PathPoints(raw, 1)) ? 0 : 1;
            MV_List<PrimPoly> out;
            BuildSlopeEdges(road, right, d, out, true);
            ASSERT_GT(out.count, 0) << "round " << round;
            EXPECT_TRUE(PolylineSimple(PathPoints(out, 1))) << "round " << round << " right " << right;
            // Edges stay connected.
            for (Int32 i = 1; i < out.count; ++i)
                EXPECT_LT(std::hypot(out[i].begin.x - out[i - 1].end.x, out[i].begin.y - out[i - 1].end.y), 1e-5)
                    << "round " << round;
            if (HasFailure())
                FAIL();
        }
    }
    EXPECT_GT(folded, 100);  // the cases do fold before cleaning
}

// Distance of a point from a polyline.
double DistanceToPolyline(API_Coord p, const std::vector<API_Coord>& pts)
{
    double best = 1e300;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const double dx = pts[i + 1].x - pts[i].x, dy = pts[i + 1].y - pts[i].y;
        const double len2 = dx * dx + dy * dy;
        double t = len2 > 0 ? ((p.x - pts[i].x) * dx + (p.y - pts[i].y) * dy) / len2 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        best = std::min(best, std::hypot(p.x - pts[i].x - t * dx, p.y - pts[i].y - t * dy));
    }
    return best;
}

TEST_F(OffsetOracle, RoadEdgesOfEachPositionLieOnTheLibrarysCurves)
{
    struct Position {
        UInt16 value;
        double left, right;  // the edges' distances from the polyline, in widths
    } positions[] = {{RoadPolylineLeft, 0.0, 1.0}, {RoadPolylineCentre, 0.5, 0.5},
                     {RoadPolylineRight, 1.0, 0.0}};
    for (int round = 0; round < 120; ++round) {
        const API_Coord origin = kOrigins[round % 3];
        const double w = U(2.0, 10.0);
        RoadCls path;
        API_Coord at{};
        double heading = 0.0;
        Start(origin, at, heading);
        const double start = heading;
        const double limit = 85.0 * std::numbers::pi / 180.0;
        double largestR = 0.0;
        double largestSweep = 0.0;
        const int n = 2 + int(rng_() % 4);
        for (int i = 0; i < n; ++i) {
            Append(path, at, heading, U(5 * w, 20 * w));
            if (i + 1 == n)
                break;
            // A sharp corner (straight on after it) or a tangent arc, turning back towards the
            // first heading when the path would leave 85 degrees of it.
            double turn = U(0.35, 1.75) * (rng_() % 2 == 0 ? 1.0 : -1.0);
            if (std::fabs(heading + turn - start) > limit)
                turn = -turn;
            if (std::fabs(heading + turn - start) > limit)
                turn = start - heading;
            if (round % 2 == 0 || std::fabs(turn) < 0.05) {
                heading += turn;
                continue;
            }
            const double r = U(3 * w, 20 * w);
            largestR = std::max(largestR, r);
            largestSweep = std::max(largestSweep, std::fabs(turn));
            AppendArc(path, at, heading, r, turn);
        }
        const std::vector<API_Coord> pts = PathPoints(path.edges, kArcChords);
        const double chord = largestSweep / kArcChords;
        const double tol = 2.0 * (largestR + w) * (1.0 - std::cos(chord)) + w * chord +
                           1e-9 * Extent(pts) + 1e-7;
        for (const Position& p : positions) {
            RoadCls road;
            road.edges = path.edges;
            ASSERT_TRUE(road.MakeRoadEdges(w, p.value)) << "round " << round;
            const MV_List<PrimPoly>* edges[] = {&road.firstSideEdges, &road.secondSideEdges};
            const double distances[] = {p.left * w, -p.right * w};
            for (int k = 0; k < 2; ++k) {
                const MV_List<PrimPoly>& ours = *edges[k];
                const std::vector<API_Coord> theirs =
                    distances[k] == 0.0 ? pts : GeosOffset(pts, distances[k], origin);
                ASSERT_GT(ours.count, 0);
                ASSERT_GT(theirs.size(), 1u);
                for (const API_Coord& q : theirs)
                    ASSERT_LE(DistanceToPath(q, ours), tol)
                        << "round " << round << " position " << p.value << " side " << k;
                for (Int32 i = 0; i < ours.count; ++i)
                    ASSERT_LE(DistanceToPolyline(ours[i].end, theirs), tol)
                        << "round " << round << " position " << p.value << " side " << k;
                // Left from the road's start, right from its end.
                const API_Coord first = ours[0].begin;
                const API_Coord expected = k == 0 ? pts.front() : pts.back();
                const API_Coord near0 = std::hypot(theirs.front().x - expected.x, theirs.front().y - expected.y) <
                                                std::hypot(theirs.back().x - expected.x, theirs.back().y - expected.y)
                                            ? theirs.front()
                                            : theirs.back();
                EXPECT_LT(std::hypot(first.x - near0.x, first.y - near0.y), tol)
                    << "round " << round << " position " << p.value << " side " << k;
            }
        }
    }
}

// The retaining wall's faces in plan: the first 0.001 from the path on the side away from the
// wall, the second at the thickness from the first (t - 0.001 from the path on the wall's side),
// both running along the path; the wall on either side, near the origin and at projected
// coordinates.
TEST(OffsetOracleTest, RetainingWallFacesAreTheOffsetCurvesOfThePath)
{
    Geos geos;
    constexpr double t = 0.4;
    // A path with turns both ways, one of them sharp.
    const std::vector<API_Coord> shape = {{0, 0}, {12, 1}, {20, 9}, {27, 4}, {40, 6}};
    for (const API_Coord origin : {API_Coord{0.0, 0.0}, API_Coord{5e5, 6.6e6}}) {
        for (const UInt8 side : {UInt8(0), UInt8(1)}) {
            SCOPED_TRACE(std::to_string(origin.x) + (side == 1 ? ", wall on the left" : ", on the right"));
            std::vector<API_Coord> path;
            for (const API_Coord& p : shape)
                path.push_back({origin.x + p.x, origin.y + p.y});
            ObstacleCls tool;
            tool.thickness = t;
            tool.side = side;
            for (size_t i = 0; i + 1 < path.size(); ++i)
                tool.edges.Insert(Straight(path[i], path[i + 1]), -1);
            tool.BuildFacePlans();
            const struct {
                const MV_List<PrimPoly>& face;
                double distance;  // positive: to the left
            } faces[] = {{tool.edges, side == 1 ? -0.001 : 0.001},
                         {tool.secondEdges, side == 1 ? t - 0.001 : 0.001 - t}};
            for (const auto& f : faces) {
                const std::vector<API_Coord> ours = PathPoints(f.face, 1);
                std::vector<API_Coord> theirs = GeosOffset(path, f.distance, path[0]);
                if (theirs.size() > 1 && std::hypot(theirs[0].x - path[0].x, theirs[0].y - path[0].y) >
                                             std::hypot(theirs.back().x - path[0].x, theirs.back().y - path[0].y))
                    std::reverse(theirs.begin(), theirs.end());
                ASSERT_EQ(ours.size(), theirs.size());
                for (size_t k = 0; k < ours.size(); ++k) {
                    EXPECT_NEAR(ours[k].x, theirs[k].x, 1e-8) << k;
                    EXPECT_NEAR(ours[k].y, theirs[k].y, 1e-8) << k;
                }
            }
            ASSERT_EQ(tool.vertices.count, tool.edges.count + 1);
            EXPECT_EQ(tool.vertices[0].x, tool.edges[0].begin.x);
        }
    }
}

}  // namespace
