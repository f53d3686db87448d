// tests/host/ContourModesTest.cpp - the contour object's depth bands and slope classes.
//
// Depth bands: a tilted plane's bands are strips of known area; on random surfaces the pieces
// of every triangle cover it exactly, lie within their band, and meet the bands' levels only
// at the points where the contour lines cross (the bands' borders are the contour lines).
// Slope classes: planes laid at every class bound of a slope-range object and just above it,
// turned every way, take the class that the slope-range object gives them from the slope angle
// as the add-on measures it (the angle between the polygon's normal and the vertical). Every
// case runs near the origin and at projected coordinates.
#include "Contours.h"

#include "tests/host/ContourTesting.h"
#include "tests/testing/TinBuilders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <set>

namespace {

using StandIn::SurfacePiece;
using tin_builders::Tin;

using contour_testing::kOrigins;
using contour_testing::Origin;
using contour_testing::SurfaceOf;

// Plan area of a polygon, relative to its first point so that projected coordinates keep
// their digits.
double PlanArea(const std::vector<API_Coord3D>& points)
{
    double twice = 0.0;
    for (size_t k = 1; k + 1 < points.size(); ++k)
        twice += (points[k].x - points[0].x) * (points[k + 1].y - points[0].y) -
                 (points[k + 1].x - points[0].x) * (points[k].y - points[0].y);
    return twice / 2.0;
}

TEST(ContourModesTest, ATiltedPlanesBandsAreStripsOfKnownArea)
{
    // z = 0.1 x over 100 m x 60 m; levels 2.5 (inside cells), 5 (through a vertex column) and
    // 8.75.
    const std::vector<double> levels = {2.5, 5.0, 8.75};
    const double expected[4] = {25.0 * 60.0, 25.0 * 60.0, 37.5 * 60.0, 12.5 * 60.0};
    for (const Origin& o : kOrigins) {
        SCOPED_TRACE(o.name);
        const Tin tin = tin_builders::GridTin(o.x, o.y, 10.0, 10, 6,
                                              [](UInt32 i, UInt32) { return double(i); });
        double area[4] = {};
        for (const SurfacePiece& piece : StandIn::SurfaceBands(SurfaceOf(tin), levels)) {
            ASSERT_LE(piece.band, 3u);
            // Counter-clockwise as the triangles.
            const double a = PlanArea(piece.points);
            EXPECT_GT(a, 0.0);
            area[piece.band] += a;
            for (const API_Coord3D& p : piece.points) {
                const double x = p.x - o.x;
                EXPECT_NEAR(p.z, 0.1 * x, 1e-9);
                if (piece.band > 0) {
                    EXPECT_GE(p.z, levels[piece.band - 1]);
                }
                if (piece.band < 3) {
                    EXPECT_LE(p.z, levels[piece.band]);
                }
            }
        }
        for (size_t k = 0; k < 4; ++k)
            EXPECT_NEAR(area[k], expected[k], 1e-6) << "band " << k;
    }
}

TEST(ContourModesTest, RandomSurfacesPiecesCoverEachTriangleAndMeetAtTheContourLines)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> height(0, 40);
    // Heights in quarter metres, so that levels at whole metres pass through vertices too.
    const std::vector<double> levels = {2.0, 3.5, 5.0, 7.25, 9.0};
    for (const Origin& o : kOrigins) {
        SCOPED_TRACE(o.name);
        const Tin tin = tin_builders::GridTin(o.x, o.y, 5.0, 12, 9, [&](UInt32, UInt32) {
            return height(random) / 4.0;
        });
        const StandIn::ContourSurface surface = SurfaceOf(tin);
        std::map<size_t, double> covered;
        std::set<std::pair<double, double>> contourPoints[5];
        for (const StandIn::ContourLine& line : StandIn::ContourLines(surface, levels))
            for (const API_Coord& p : line.points)
                contourPoints[line.level].insert({p.x, p.y});
        const std::set<std::pair<double, double>> corners = [&] {
            std::set<std::pair<double, double>> all;
            for (const API_Coord3D& v : tin.vertices)
                all.insert({v.x, v.y});
            return all;
        }();
        for (const SurfacePiece& piece : StandIn::SurfaceBands(surface, levels)) {
            covered[piece.triangle] += PlanArea(piece.points);
            const double lo = piece.band > 0 ? levels[piece.band - 1] : -HUGE_VAL;
            const double hi = piece.band < levels.size() ? levels[piece.band] : HUGE_VAL;
            for (const API_Coord3D& p : piece.points) {
                EXPECT_GE(p.z, lo);
                EXPECT_LE(p.z, hi);
                // A corner at a level that is no corner of the surface is a contour point of
                // that level, bit for bit.
                for (size_t k = 0; k < levels.size(); ++k) {
                    if (p.z == levels[k] && corners.count({p.x, p.y}) == 0) {
                        EXPECT_EQ(contourPoints[k].count({p.x, p.y}), 1u)
                            << p.x - o.x << " " << p.y - o.y << " at " << levels[k];
                    }
                }
            }
        }
        ASSERT_EQ(covered.size(), tin.triangles.size());
        for (const auto& [t, area] : covered) {
            const auto& tri = tin.triangles[t];
            const double whole = PlanArea(
                {tin.vertices[tri[0]], tin.vertices[tri[1]], tin.vertices[tri[2]]});
            EXPECT_NEAR(area, whole, 1e-9 * whole) << "triangle " << t;
        }
    }
}

TEST(ContourModesTest, GroundAtALevelBelongsToTheBandAbove)
{
    // A flat triangle at a level, and one whose lowest corner lies at a level.
    const Tin tin = {{{0, 0, 5}, {10, 0, 5}, {0, 10, 5}, {10, 10, 7}},
                     {{0, 1, 2}, {1, 3, 2}}};
    const std::vector<SurfacePiece> pieces = StandIn::SurfaceBands(SurfaceOf(tin), {5.0, 6.0});
    std::vector<std::pair<size_t, size_t>> got;
    for (const SurfacePiece& piece : pieces)
        got.push_back({piece.triangle, piece.band});
    const std::vector<std::pair<size_t, size_t>> expected = {{0, 1}, {1, 1}, {1, 2}};
    EXPECT_EQ(got, expected);
}

// The slope-range object's class of a polygon: its slope angle as the add-on measures it (the
// angle between the normal of its first three points and the vertical), in percent as
// 100 tan(angle), in the class whose bound is at or above it within 1e-9 %.
size_t SlopeRangeClass(const API_Coord3D& a, const API_Coord3D& b, const API_Coord3D& c,
                       const std::vector<double>& bounds)
{
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    const double angle = std::acos(std::fabs(nz) / std::sqrt(nx * nx + ny * ny + nz * nz));
    const double percent = 100.0 * std::tan(angle);
    size_t k = 0;
    while (k < bounds.size() && percent > bounds[k] + 1e-9)
        ++k;
    return k;
}

TEST(ContourModesTest, SlopeClassesAreTheSlopeRangeObjectsAtEveryBound)
{
    const std::vector<double> bounds = {5, 10, 15, 20, 25, 30};
    std::vector<double> slopes = {0.0, 1.0, 47.0};
    for (const double b : bounds)
        for (const double d : {-1e-6, 0.0, 1e-6})
            slopes.push_back(b + d);
    for (const Origin& o : kOrigins)
        for (const double percent : slopes)
            for (int turn = 0; turn < 12; ++turn) {
                // A 30 m triangle rising at percent towards the turn's direction.
                const double dir = turn * std::acos(-1.0) / 6.0 + 0.1;
                const double gx = percent / 100.0 * std::cos(dir), gy = percent / 100.0 * std::sin(dir);
                const auto at = [&](double x, double y) {
                    return API_Coord3D{o.x + x, o.y + y, 100.0 + gx * x + gy * y};
                };
                const API_Coord3D a = at(3.0, 4.0), b = at(33.0, 7.0), c = at(11.0, 29.0);
                const double measured = StandIn::SlopePercent(a, b, c);
                EXPECT_NEAR(measured, percent, 1e-7 * std::max(1.0, percent)) << o.name;
                EXPECT_EQ(StandIn::SlopeClass(measured, bounds), SlopeRangeClass(a, b, c, bounds))
                    << o.name << " " << percent << " % turned " << turn;
            }
    // On a bound it stays in the class below; above the last it is the seventh.
    EXPECT_EQ(StandIn::SlopeClass(10.0, bounds), 1u);
    EXPECT_EQ(StandIn::SlopeClass(10.0 + 1e-6, bounds), 2u);
    EXPECT_EQ(StandIn::SlopeClass(HUGE_VAL, bounds), 6u);
    EXPECT_EQ(StandIn::SlopePercent({0, 0, 0}, {1, 0, 0}, {2, 0, 0}), 0.0);
    EXPECT_EQ(StandIn::SlopePercent({0, 0, 0}, {1, 0, 0}, {0, 0, 1}), HUGE_VAL);
}

}  // namespace
