// tests/host/ContourLinesTest.cpp - contour lines of triangulated surfaces against outside numbers.
//
// A tilted plane's contours are straight lines at known places; a cone's pass through the
// points where its level cuts the spokes and diagonals; a random surface's equal what an
// independent per-triangle routine written here finds. Every case runs near the origin and at
// projected coordinates (x about 6.6e6, y about 4.6e6). Heights are chosen so that levels pass
// exactly through vertices, where lines must stay whole and carry no repeated point.
#include "Contours.h"
#include "Engine.h"

#include "tests/host/ContourTesting.h"
#include "tests/testing/TinBuilders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>

namespace {

using StandIn::ContourLine;
using tin_builders::Tin;

using contour_testing::kOrigins;
using contour_testing::Origin;
using contour_testing::SurfaceOf;

std::vector<ContourLine> Contours(const Tin& tin, const std::vector<double>& levels)
{
    return StandIn::ContourLines(SurfaceOf(tin), levels);
}

double Extent(const Tin& tin)
{
    double x0 = 1e308, x1 = -1e308, y0 = 1e308, y1 = -1e308;
    for (const API_Coord3D& v : tin.vertices) {
        x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
    }
    return std::max(x1 - x0, y1 - y0);
}

// The distance of p from the segment a-b in plan, and the height there (linear along it).
double OnEdge(const API_Coord& p, const API_Coord3D& a, const API_Coord3D& b, double* z)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    *z = a.z + t * (b.z - a.z);
    return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
}

// Every contour vertex lies on an edge of the surface at its level, within tolerance of the
// extent; a brute-force search over all edges.
void ExpectOnEdgesAtLevel(const Tin& tin, const std::vector<ContourLine>& lines,
                          const std::vector<double>& levels, const std::string& what)
{
    const double tol = 1e-9 * Extent(tin);
    for (const ContourLine& line : lines)
        for (const API_Coord& p : line.points) {
            bool found = false;
            for (const auto& t : tin.triangles) {
                for (int i = 0; i < 3 && !found; ++i) {
                    double z = 0.0;
                    const double d = OnEdge(p, tin.vertices[t[size_t(i)]],
                                            tin.vertices[t[size_t((i + 1) % 3)]], &z);
                    found = d <= tol && std::fabs(z - levels[line.level]) <= tol;
                }
                if (found)
                    break;
            }
            ASSERT_TRUE(found) << what << ": (" << p.x << ", " << p.y << ") at level "
                               << levels[line.level] << " is on no edge at that level";
        }
}

void ExpectNoRepeatedPoints(const std::vector<ContourLine>& lines, const std::string& what)
{
    for (const ContourLine& line : lines) {
        ASSERT_GE(line.points.size(), 2u) << what;
        for (size_t i = 1; i < line.points.size(); ++i)
            ASSERT_FALSE(line.points[i].x == line.points[i - 1].x &&
                         line.points[i].y == line.points[i - 1].y)
                << what << ": repeated point " << i;
        if (line.closed) {
            ASSERT_GE(line.points.size(), 4u) << what;
            EXPECT_EQ(line.points.front().x, line.points.back().x) << what;
            EXPECT_EQ(line.points.front().y, line.points.back().y) << what;
        }
    }
}

// --- a tilted plane --------------------------------------------------------------------------------

// z = i / 4 + j / 8 on a grid of 2 m cells: the level L is the line 2 i + j = 8 L, through
// vertices wherever 8 L - 2 i is a whole j, and between them across the cells.
TEST(ContourLinesTest, ATiltedPlaneGivesOneStraightLinePerLevelAtItsPlace)
{
    for (const Origin& o : kOrigins) {
        const double cell = 2.0;
        const UInt32 n = 40;
        const Tin tin = tin_builders::GridTin(o.x, o.y, cell, n, n, [](UInt32 i, UInt32 j) {
            return i / 4.0 + j / 8.0;
        });
        std::vector<double> levels;
        ASSERT_TRUE(StandIn::ContourLevels(0.0, 20.0, 0.5, 1000, &levels));
        ASSERT_EQ(levels.size(), 41u);
        const std::vector<ContourLine> lines = Contours(tin, levels);
        // Level 0 touches the corner vertex only, level 15 the opposite corner only.
        ASSERT_EQ(lines.size(), 29u) << o.name;
        for (size_t k = 0; k < lines.size(); ++k) {
            const ContourLine& line = lines[k];
            EXPECT_EQ(line.level, k + 1) << o.name << " one line per level";
            EXPECT_FALSE(line.closed);
            const double level = levels[line.level];
            for (const API_Coord& p : line.points) {
                const double i = (p.x - o.x) / cell, j = (p.y - o.y) / cell;
                EXPECT_NEAR(i / 4.0 + j / 8.0, level, 1e-9 * n) << o.name;
            }
            // Higher ground on the left: the line runs with x growing where y falls.
            const API_Coord& a = line.points.front();
            const API_Coord& b = line.points.back();
            EXPECT_GT(0.125 * (b.x - a.x) - 0.25 * (b.y - a.y), 0.0) << o.name;
            EXPECT_LT(b.y - a.y, 0.0) << o.name << " runs down the plane's contour direction";
            // The ends lie on the box's border.
            for (const API_Coord& e : {a, b}) {
                const double i = (e.x - o.x) / cell, j = (e.y - o.y) / cell;
                const bool border = std::fabs(i) < 1e-9 || std::fabs(j) < 1e-9 ||
                                    std::fabs(i - n) < 1e-9 || std::fabs(j - n) < 1e-9;
                EXPECT_TRUE(border) << o.name << " level " << level << " ends inside";
            }
        }
        ExpectNoRepeatedPoints(lines, o.name);
        ExpectOnEdgesAtLevel(tin, lines, levels, o.name);
    }
}

// --- a cone --------------------------------------------------------------------------------------

TEST(ContourLinesTest, AConesLevelsAreClosedRingsThroughTheSpokesAndDiagonals)
{
    const UInt32 spokes = 12, rings = 8;
    const double step = 5.0, apex = 100.0;  // z = 100 - r, rings every 5 m
    for (const Origin& o : kOrigins) {
        const Tin tin = tin_builders::ConeTin(o.x, o.y, apex, step, rings, spokes);
        // 87.5: halfway between rings 2 and 3; 85: on ring 3 exactly; 100: the apex alone.
        const std::vector<double> levels = {87.5, 85.0 + 0.0 * o.x, 100.0};
        std::vector<double> sorted = levels;
        std::sort(sorted.begin(), sorted.end());
        const std::vector<ContourLine> lines = Contours(tin, sorted);
        ASSERT_EQ(lines.size(), 2u) << o.name << ": the apex level draws nothing";
        for (const ContourLine& line : lines) {
            EXPECT_TRUE(line.closed) << o.name;
            const double level = sorted[line.level];
            const double r = apex - level;
            const size_t expected = level == 85.0 ? spokes : 2 * spokes;
            EXPECT_EQ(line.points.size(), expected + 1) << o.name << " level " << level;
            // Every point where the level cuts a spoke (at radius r) or a diagonal.
            const double kk = std::floor(r / step);
            const double t = r / step - kk;
            std::vector<API_Coord> known;
            for (UInt32 m = 0; m < spokes; ++m) {
                const double a = 2.0 * std::numbers::pi * m / spokes;
                const double a1 = 2.0 * std::numbers::pi * (m + 1) / spokes;
                known.push_back({o.x + r * std::cos(a), o.y + r * std::sin(a)});
                if (t > 0.0) {
                    const double r0 = kk * step, r1 = (kk + 1) * step;
                    known.push_back({o.x + (1 - t) * r0 * std::cos(a) + t * r1 * std::cos(a1),
                                     o.y + (1 - t) * r0 * std::sin(a) + t * r1 * std::sin(a1)});
                }
            }
            for (size_t i = 0; i + 1 < line.points.size(); ++i) {
                const API_Coord& p = line.points[i];
                const auto near = std::find_if(known.begin(), known.end(), [&](const API_Coord& q) {
                    return std::hypot(p.x - q.x, p.y - q.y) <= 1e-9 * 2 * step * rings;
                });
                EXPECT_NE(near, known.end()) << o.name << " level " << level << " point " << i;
            }
            // The ring runs counter-clockwise: the higher ground (the apex) on its left.
            double area = 0.0;
            for (size_t i = 0; i + 1 < line.points.size(); ++i)
                area += (line.points[i].x - o.x) * (line.points[i + 1].y - o.y) -
                        (line.points[i + 1].x - o.x) * (line.points[i].y - o.y);
            EXPECT_GT(area, 0.0) << o.name << " level " << level;
        }
        ExpectNoRepeatedPoints(lines, o.name);
        ExpectOnEdgesAtLevel(tin, lines, sorted, o.name);
    }
}

// --- random surfaces against a routine of their own -------------------------------------------------

Tin RandomTin(std::mt19937_64& random, double x0, double y0, size_t points, bool wholeHeights,
              bool hill)
{
    std::uniform_real_distribution<double> at(0.0, 100.0), height(0.0, 10.0);
    StandIn::SurfaceInput input;
    input.contours.push_back({{x0, y0, 0}, {x0 + 100, y0, 0}, {x0 + 100, y0 + 100, 0},
                              {x0, y0 + 100, 0}});
    const auto z = [&](double x, double y) {
        if (hill)
            return 10.0 * std::exp(-((x - 50) * (x - 50) + (y - 50) * (y - 50)) / 800.0);
        const double h = height(random);
        return wholeHeights ? std::round(h) : h;
    };
    for (auto& c : input.contours[0])
        c.z = z(c.x - x0, c.y - y0);
    for (size_t i = 0; i < points; ++i) {
        const double x = at(random), y = at(random);
        input.points.push_back({x0 + x, y0 + y, z(x, y)});
    }
    StandIn::Surface surface;
    EXPECT_EQ(StandIn::TriangulateSurface(input, &surface), NoError);
    Tin tin;
    tin.vertices = surface.vertices;
    const auto start = [&](Int32 s) {
        const auto& e = surface.edges[size_t((s > 0 ? s : -s) - 1)];
        return UInt32(s > 0 ? e[0] : e[1]);
    };
    for (size_t t = 0; t < surface.TriangleCount(); ++t)
        tin.triangles.push_back(
            {start(surface.sides[3 * t]), start(surface.sides[3 * t + 1]), start(surface.sides[3 * t + 2])});
    return tin;
}

// Marching triangles, one triangle at a time: where the level cuts it (vertices at the level
// count as above), the segment between the cuts.
struct Seg {
    API_Coord a, b;
};

std::vector<Seg> ReferenceSegments(const Tin& tin, double level, double tol)
{
    std::vector<Seg> out;
    for (const auto& t : tin.triangles) {
        std::vector<API_Coord> cuts;
        for (int i = 0; i < 3; ++i) {
            const API_Coord3D& a = tin.vertices[t[size_t(i)]];
            const API_Coord3D& b = tin.vertices[t[size_t((i + 1) % 3)]];
            if ((a.z >= level) == (b.z >= level))
                continue;
            const double s = (level - a.z) / (b.z - a.z);
            cuts.push_back({a.x + s * (b.x - a.x), a.y + s * (b.y - a.y)});
        }
        if (cuts.size() == 2 && std::hypot(cuts[0].x - cuts[1].x, cuts[0].y - cuts[1].y) > tol)
            out.push_back({cuts[0], cuts[1]});
    }
    return out;
}

std::vector<Seg> SegmentsOf(const std::vector<ContourLine>& lines, size_t level)
{
    std::vector<Seg> out;
    for (const ContourLine& line : lines)
        if (line.level == level)
            for (size_t i = 0; i + 1 < line.points.size(); ++i)
                out.push_back({line.points[i], line.points[i + 1]});
    return out;
}

bool Near(const API_Coord& p, const API_Coord& q, double tol)
{
    return std::fabs(p.x - q.x) <= tol && std::fabs(p.y - q.y) <= tol;
}

bool SameSeg(const Seg& s, const Seg& t, double tol)
{
    return (Near(s.a, t.a, tol) && Near(s.b, t.b, tol)) || (Near(s.a, t.b, tol) && Near(s.b, t.a, tol));
}

// The segments once each (within tol), sorted by their middle's x.
std::vector<Seg> Distinct(std::vector<Seg> segs, double tol)
{
    const auto mid = [](const Seg& s) { return (s.a.x + s.b.x) / 2; };
    std::sort(segs.begin(), segs.end(), [&](const Seg& x, const Seg& y) { return mid(x) < mid(y); });
    std::vector<Seg> out;
    for (const Seg& s : segs) {
        bool seen = false;
        for (size_t k = out.size(); k-- > 0 && mid(out[k]) >= mid(s) - tol && !seen;)
            seen = SameSeg(out[k], s, tol);
        if (!seen)
            out.push_back(s);
    }
    return out;
}

// Whether both hold the same segments, each matched once, within tol.
::testing::AssertionResult SameSegments(std::vector<Seg> ours, std::vector<Seg> theirs, double tol)
{
    ours = Distinct(std::move(ours), tol);
    theirs = Distinct(std::move(theirs), tol);
    if (ours.size() != theirs.size())
        return ::testing::AssertionFailure()
               << ours.size() << " segments against the routine's " << theirs.size();
    const auto mid = [](const Seg& s) { return (s.a.x + s.b.x) / 2; };
    std::vector<char> used(ours.size(), 0);
    for (const Seg& t : theirs) {
        auto from = std::lower_bound(ours.begin(), ours.end(), mid(t) - tol,
                                     [&](const Seg& s, double x) { return mid(s) < x; });
        bool matched = false;
        for (auto it = from; it != ours.end() && mid(*it) <= mid(t) + tol && !matched; ++it) {
            const size_t i = size_t(it - ours.begin());
            if (!used[i] && SameSeg(*it, t, tol))
                used[i] = 1, matched = true;
        }
        if (!matched)
            return ::testing::AssertionFailure() << "the routine's segment (" << t.a.x << ", "
                                                 << t.a.y << ") - (" << t.b.x << ", " << t.b.y
                                                 << ") is not drawn";
    }
    return ::testing::AssertionSuccess();
}

TEST(ContourLinesTest, RandomSurfacesGiveWhatAnIndependentPerTriangleRoutineGives)
{
    struct Case {
        const char* name;
        bool wholeHeights;  // many vertices lie exactly at levels
        bool hill;
    };
    const Case cases[] = {{"random heights", false, false},
                          {"whole-metre heights", true, false},
                          {"a hill", false, true}};
    for (const Case& c : cases)
        for (const Origin& o : kOrigins) {
            std::mt19937_64 random(42);
            const Tin tin = RandomTin(random, o.x, o.y, 400, c.wholeHeights, c.hill);
            std::vector<double> levels;
            ASSERT_TRUE(StandIn::ContourLevels(0.0, 10.0, 0.5, 100, &levels));
            const std::vector<ContourLine> lines = Contours(tin, levels);
            const std::string what = std::string(c.name) + " at " + o.name;
            // Points are compared within 1e-9 of the extent: the cut's rounding from either
            // end of an edge.
            const double tol = 1e-9 * Extent(tin);
            for (size_t k = 0; k < levels.size(); ++k)
                EXPECT_TRUE(SameSegments(SegmentsOf(lines, k), ReferenceSegments(tin, levels[k], tol), tol))
                    << what << " level " << levels[k];
            ExpectNoRepeatedPoints(lines, what);
            // Each level through the sweep equals the level on its own.
            for (size_t k = 0; k < levels.size(); ++k) {
                const std::vector<ContourLine> alone = Contours(tin, {levels[k]});
                const auto closed = [](const std::vector<ContourLine>& ls, size_t level) {
                    size_t n = 0;
                    for (const ContourLine& l : ls)
                        n += l.level == level && l.closed ? 1 : 0;
                    return n;
                };
                EXPECT_EQ(closed(lines, k), closed(alone, 0)) << what;
                EXPECT_TRUE(SameSegments(SegmentsOf(lines, k), SegmentsOf(alone, 0), 0.0))
                    << what << " level " << levels[k];
            }
            // No segment is drawn twice.
            for (size_t k = 0; k < levels.size(); ++k) {
                const std::vector<Seg> segs = SegmentsOf(lines, k);
                EXPECT_EQ(Distinct(segs, tol).size(), segs.size()) << what << " level " << levels[k];
            }
            if (c.hill) {
                // Every level below the top closes around the hill.
                for (const ContourLine& line : lines) {
                    if (levels[line.level] > 2.0) {
                        EXPECT_TRUE(line.closed) << what << " level " << levels[line.level];
                    }
                }
            }
        }
}

// A ridge lying at the level (its edge at the level, lower ground both sides) is drawn once,
// as an open line, not as a ring that runs out and back.
TEST(ContourLinesTest, ARidgeAtTheLevelIsOneOpenLine)
{
    for (const Origin& o : kOrigins) {
        // A roof: z = 5 - |j - 5| over a 10 x 10 grid of 1 m cells; the ridge j = 5 at z = 5.
        const Tin tin = tin_builders::GridTin(o.x, o.y, 1.0, 10, 10, [](UInt32, UInt32 j) {
            return 5.0 - std::fabs(double(j) - 5.0);
        });
        const std::vector<ContourLine> lines = Contours(tin, {5.0});
        ASSERT_EQ(lines.size(), 1u) << o.name;
        EXPECT_FALSE(lines[0].closed);
        EXPECT_EQ(lines[0].points.size(), 11u) << o.name << " every ridge vertex once";
        for (const API_Coord& p : lines[0].points)
            EXPECT_EQ(p.y, o.y + 5.0) << o.name;
    }
}

TEST(ContourLinesTest, DamagedTrianglesAreLeftOutAndSharedEdgesEndLines)
{
    Tin tin = tin_builders::GridTin(0, 0, 1.0, 4, 1, [](UInt32 i, UInt32) { return double(i); });
    const size_t sound = tin.triangles.size();
    tin.triangles.push_back({0, 0, 1});                                  // a vertex twice
    tin.triangles.push_back({0, 1, UInt32(tin.vertices.size())});        // out of range
    tin.vertices.push_back({0.5, 0.5, std::nan("")});
    tin.triangles.push_back({0, 1, UInt32(tin.vertices.size() - 1)});    // not finite
    const std::vector<ContourLine> lines = Contours(tin, {0.5, 1.5});
    ASSERT_EQ(lines.size(), 2u);
    // A third triangle on the inner edge from (1, 0) to (2, 1): lines end at that edge, so
    // the line x = 1.5 is cut there and the third triangle draws a line of its own.
    tin.triangles.resize(sound);
    tin.vertices.back() = {1.5, -1.0, 0.0};
    tin.triangles.push_back({1, UInt32(tin.vertices.size() - 1), 7});
    const std::vector<ContourLine> split = Contours(tin, {1.5});
    EXPECT_EQ(split.size(), 3u);
}

TEST(ContourLinesTest, LevelsFromARange)
{
    struct Case {
        double first, last, step;
        size_t max;
        bool ok;
        size_t count;
    };
    const Case cases[] = {
        {0.0, 30.0, 1.0, 1000, true, 31},      // the last level included
        {0.0, 0.3, 0.1, 1000, true, 4},        // 0.3 / 0.1 a hair below 3
        {5.0, 4.0, 1.0, 1000, true, 0},        // nothing between
        {0.0, 10.0, 0.0, 1000, false, 0},      // no step
        {0.0, 10.0, -1.0, 1000, false, 0},
        {0.0, 1e9, 1e-3, 100000, false, 0},    // too many levels
        {0.0, std::nan(""), 1.0, 1000, false, 0},
        {6.6e6, 6.6e6 + 1e-9, 1e-12, 2000, true, 2},  // one step of the double there
    };
    for (const Case& c : cases) {
        std::vector<double> levels;
        EXPECT_EQ(StandIn::ContourLevels(c.first, c.last, c.step, c.max, &levels), c.ok)
            << c.first << " to " << c.last << " by " << c.step;
        EXPECT_EQ(levels.size(), c.count) << c.first << " to " << c.last << " by " << c.step;
        for (size_t i = 1; i < levels.size(); ++i)
            EXPECT_GT(levels[i], levels[i - 1]);
    }
}

}  // namespace
