// tests/host/RoadPartTest.cpp - the road and sidewalk parts' strip, solids and plan outline.
//
// The routines run on parameters built here, in the part's frame (x, y relative to the left
// side's first row, z absolute); the bodies are then placed near the origin and at projected
// coordinates and linked to a terrain prism by the engine, whose carved volumes are checked
// against closed forms: on a plane a road cuts and fills nothing; over a ground convex along the
// road with vertical sides the fill is the width times the integral of chord less ground; a
// sidewalk's slab is its plan area times its thickness.
#include "Engine.h"
#include "PartModel.h"
#include "PartRuntime.h"

#include "tests/testing/PartFileWriting.h"
#include "tests/testing/PartSolids.h"
#include "tests/testing/RoadParts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

using part_solids::Closed;
using part_solids::Faces;
using part_solids::Ray;
using part_solids::Triangles;
using part_solids::Volume;
using road_parts::Carved;
using road_parts::Placed;
using road_parts::Road;
using road_parts::Row;
using road_parts::Solid;
using road_parts::Terrain;
using StandIn::PartModel;

constexpr double kPi = std::numbers::pi;

const API_Coord kShifts[] = {{0.0, 0.0}, {5e5, 6.6e6}};

double Plane(double x, double y) { return 100.0 + 0.05 * x + 0.02 * y; }

// A road 6 wide along a bent centre line (0, 0) - (40, 0) - (70, 20), design heights on the
// plane at every side row.
Road BentRoadOnThePlane()
{
    Road road;
    const double t = std::tan(std::atan2(20.0, 30.0) / 2.0) * 3.0;  // the corner's offset along x
    road.left = {{0, 3, 0, 0}, {40 - t, 3, 0, 0}, {70 - 3 * 20 / std::hypot(30, 20), 20 + 3 * 30 / std::hypot(30, 20), 0, 0}};
    road.right = {{0, -3, 0, 0}, {40 + t, -3, 0, 0}, {70 + 3 * 20 / std::hypot(30, 20), 20 - 3 * 30 / std::hypot(30, 20), 0, 0}};
    for (auto* side : {&road.left, &road.right})
        for (Row& r : *side)
            r.z = Plane(r.x, r.y);
    return road;
}

TEST(RoadPart, OnAPlaneTheRoadCutsAndFillsNothing)
{
    for (const API_Coord& shift : kShifts) {
        SCOPED_TRACE(shift.x);
        const StandIn::Body terrain = Terrain(-10, 80, -20, 40, 5, Plane, shift);
        for (const bool sloped : {false, true}) {
            SCOPED_TRACE(sloped);
            Road road = BentRoadOnThePlane();
            if (sloped) {
                road.cutLeft = kPi / 3.0, road.cutRight = 1.2;
                road.fillLeft = kPi / 4.0, road.fillRight = 0.5;
            }
            for (const bool cut : {true, false}) {
                road.role = cut ? u"cut" : u"fill";
                const StandIn::Body op = Placed(road, "road", shift);
                EXPECT_GT(op.Volume(), 100.0);
                EXPECT_NEAR(Carved(terrain, op, cut), 0.0, 1e-6);
            }
        }
    }
}

TEST(RoadPart, OverAConvexGroundTheFillIsTheWidthTimesChordLessGround)
{
    // Ground constant across y, convex along x; grid lines at every 2 m of x from the road's
    // start, so the terrain between them is linear and the trapezoid rule is its integral.
    const auto ground = [](double x, double) { return 100.0 + 0.004 * (x - 30.0) * (x - 30.0); };
    const double x0 = 10.0, x1 = 90.0, w = 6.0;
    double trapezoids = 0.0;
    for (double x = x0; x < x1 - 1e-9; x += 2.0)
        trapezoids += (ground(x, 0) + ground(x + 2.0, 0)) / 2.0 * 2.0;
    const double chord = (ground(x0, 0) + ground(x1, 0)) / 2.0 * (x1 - x0);
    Road road;
    road.left = {{x0, w / 2, 0, ground(x0, 0)}, {x1, w / 2, 0, ground(x1, 0)}};
    road.right = {{x0, -w / 2, 0, ground(x0, 0)}, {x1, -w / 2, 0, ground(x1, 0)}};
    for (const API_Coord& shift : kShifts) {
        SCOPED_TRACE(shift.x);
        const StandIn::Body terrain = Terrain(0, 100, -10, 10, 2, ground, shift);
        road.role = u"fill";
        EXPECT_NEAR(Carved(terrain, Placed(road, "road", shift), false), w * (chord - trapezoids),
                    1e-6);
        road.role = u"cut";
        EXPECT_NEAR(Carved(terrain, Placed(road, "road", shift), true), 0.0, 1e-6);
        // The carriageway: the strip's area 0.05 thick under the design surface.
        road.role = u"result";
        EXPECT_NEAR(Placed(road, "road", shift).Volume(), w * (x1 - x0) * 0.05, 1e-7);
    }
}

TEST(RoadPart, TheStripJoinsTheSidesPointByPoint)
{
    // Heights differ across the road and along it: the strip is the ruled surface, so along
    // each rung between corresponding rows the height is linear.
    Road road;
    road.left = {{0, 3, 0, 100}, {20, 3, 0, 104}, {40, 3, 0, 101}};
    road.right = {{0, -3, 0, 102}, {20, -3, 0, 103}, {40, -3, 0, 99}};
    road.role = u"cut";
    const Triangles t = road_parts::OneSolid(road, "road");
    // In the part's frame: x relative to 0, y to 3.
    for (size_t k = 0; k < road.left.size(); ++k)
        for (const double f : {0.0, 0.25, 0.5, 1.0}) {
            const double y = road.left[k].y + f * (road.right[k].y - road.left[k].y) - 3.0;
            const auto heights = Ray(t, road.left[k].x, y);
            ASSERT_TRUE(heights.has_value());
            EXPECT_NEAR(heights->first, road.left[k].z + f * (road.right[k].z - road.left[k].z),
                        1e-9);
            EXPECT_NEAR(heights->second, 110.0 + 1.0, 1e-9);  // the top over "mesh_max_level"
        }
}

TEST(RoadPart, AStripTheZipWouldFoldIsTheTriangulationOfItsOutline)
{
    // The right side turns back on itself near the end: zipped by length, a triangle would turn
    // the wrong way there. The strip covers the outline's 247 m2 once.
    Road road;
    road.left = {{0, 3, 0, 100}, {40, 3, 0, 101}};
    road.right = {{0, -3, 0, 100}, {38, -3, 0, 100.5}, {38, -10, 0, 100.7}, {40, -3, 0, 101}};
    road.role = u"result";
    for (const API_Coord& shift : kShifts)
        EXPECT_NEAR(Placed(road, "road", shift).Volume(), 247.0 * 0.05, 1e-7);
}

TEST(RoadPart, SlopeBandsRiseAndFallAtEachSidesAngle)
{
    // A level road along x; the left cut band rises at 45 degrees, the right one at 60; the fill
    // bands fall at 30 (left) and 45 (right) degrees, each over 2 m.
    Road road;
    road.left = {{0, 3, 0, 100}, {30, 3, 0, 100}};
    road.right = {{0, -3, 0, 100}, {30, -3, 0, 100}};
    road.cutLeft = kPi / 4.0, road.cutRight = kPi / 3.0;
    road.fillLeft = kPi / 6.0, road.fillRight = kPi / 4.0;
    for (const bool cut : {true, false}) {
        road.role = cut ? u"cut" : u"fill";
        const Triangles t = road_parts::OneSolid(road, "road");
        const double sl = std::tan(cut ? road.cutLeft : road.fillLeft);
        const double sr = std::tan(cut ? road.cutRight : road.fillRight);
        const double sign = cut ? 1.0 : -1.0;
        // y in the part's frame: the left edge at 0, the right one at -6.
        for (const auto& [y, z] : {std::pair{1.0, 100.0 + sign * sl}, {2.0, 100.0 + sign * 2 * sl},
                                   {-3.0, 100.0}, {-7.5, 100.0 + sign * 1.5 * sr}}) {
            const auto heights = Ray(t, 15.0, y);
            ASSERT_TRUE(heights.has_value()) << y;
            EXPECT_NEAR(cut ? heights->first : heights->second, z, 1e-9) << y;
        }
        EXPECT_FALSE(Ray(t, 15.0, 2.5).has_value());
        EXPECT_FALSE(Ray(t, 15.0, -8.5).has_value());
        const double top = 111.0, bottom = 85.0;
        const double strip = 30.0 * 6.0 * (cut ? top - 100.0 : 100.0 - bottom);
        const double bands = 30.0 * 2.0 * ((cut ? top - 100.0 : 100.0 - bottom) * 2.0 -
                                           (sl + sr) * 2.0 / 2.0);
        EXPECT_NEAR(Volume(t), strip + bands, 1e-6);
    }
}

TEST(RoadPart, ArcsAreDrawnByTheirChordsInEitherSenseAboveAndBelowAHalfTurn)
{
    // One arc of radius 10 (left) and 16 (right) about (0, 0), from angle a0 to a1 through the
    // middle angle; the outline has as many chords per side as "resol_arco" per quarter turn.
    struct Case {
        double a0, a1;
        int chords;  // per side at 2 per quarter turn
    };
    for (const Case& c : {Case{0.0, kPi / 2.0, 2}, Case{0.0, 1.5 * kPi, 6}, Case{kPi, -kPi / 4.0, 5},
                          Case{0.0, -1.25 * kPi, 5}}) {
        SCOPED_TRACE(c.a1);
        const double mid = (c.a0 + c.a1) / 2.0;
        // Counter-clockwise arcs turn left: the left side is the inner one.
        const bool ccw = c.a1 > c.a0;
        const double rl = ccw ? 10.0 : 16.0, rr = ccw ? 16.0 : 10.0;
        const auto at = [](double r, double a, double code) {
            return Row{r * std::cos(a), r * std::sin(a), code, 100.0};
        };
        Road road;
        road.resolution = 2.0;
        road.left = {at(rl, c.a0, 0), at(rl, mid, 2), at(rl, c.a1, 0)};
        road.right = {at(rr, c.a0, 0), at(rr, mid, 2), at(rr, c.a1, 0)};
        StandIn::Drawing2D drawing;
        std::string error;
        ASSERT_TRUE(StandIn::FindNativeScript("road")->draw2D(road.Context(), &drawing, &error))
            << error;
        EXPECT_EQ(drawing.prims.size(), size_t(2 * c.chords + 2));
        const API_Coord o = road.Origin();
        for (const StandIn::Prim2D& line : drawing.prims) {
            EXPECT_EQ(line.pen, 4);
            for (const API_Coord& p : line.points) {
                const double r = std::hypot(p.x + o.x, p.y + o.y);
                EXPECT_TRUE(std::fabs(r - 10.0) < 1e-9 || std::fabs(r - 16.0) < 1e-9) << r;
            }
        }
        // The carriageway covers the annulus's sector less the chords' segments.
        road.role = u"result";
        const double sweep = std::fabs(c.a1 - c.a0);
        const double polygon = 0.5 * (rr * rr - rl * rl) * c.chords * std::sin(sweep / c.chords) *
                               (ccw ? 1.0 : -1.0);
        for (const API_Coord& shift : kShifts)
            EXPECT_NEAR(Placed(road, "road", shift).Volume(), std::fabs(polygon) * 0.05, 1e-7);
    }
}

TEST(SidewalkPart, TheSlabIsItsAreaTimesItsThicknessOnTheSides)
{
    // Sides of different length; the slab lies on the stored heights, level across where the
    // rows correspond.
    Road walk;
    walk.left = {{0, 2, 0, 100.0}, {12, 2, 0, 100.6}, {25, 4, 0, 101.0}};
    walk.right = {{0, 0, 0, 100.0}, {25, 1, 0, 100.6}};
    walk.thickness = 0.2;
    const double area = 0.5 * std::fabs((0 * 2 - 0 * 0) + (0 * 1 - 25 * 0) + (25 * 4 - 25 * 1) +
                                        (25 * 2 - 12 * 4) + (12 * 2 - 0 * 2));
    for (const API_Coord& shift : kShifts) {
        SCOPED_TRACE(shift.x);
        walk.role = u"result";
        EXPECT_NEAR(Placed(walk, "sidewalk", shift).Volume(), area * 0.2, 1e-7);
        // On a flat terrain at 100.3 the cut takes what lies above the slab's underside and the
        // fill what lies under it, within the sidewalk's plan.
        const StandIn::Body terrain =
            Terrain(-5, 30, -5, 10, 5, [](double, double) { return 100.3; }, shift);
        walk.role = u"cut";
        const double cut = Carved(terrain, Placed(walk, "sidewalk", shift), true);
        walk.role = u"fill";
        const double fill = Carved(terrain, Placed(walk, "sidewalk", shift), false);
        EXPECT_GT(cut, 0.0);
        EXPECT_GT(fill, 0.0);
        // The integral of the design height over the strip less 100, under the result's
        // underside (facing down: the slab lies on the design surface).
        walk.role = u"result";
        PartModel model;
        std::string error;
        ASSERT_TRUE(Solid(walk, "sidewalk", &model, &error)) << error;
        double integral = 0.0;
        const Triangles t = Faces(model.bodies[0]);
        for (const auto& f : t.faces) {
            const API_Coord3D &a = t.vertices[f[0]], &b = t.vertices[f[1]], &c = t.vertices[f[2]];
            const double twice = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
            if (twice < -1e-12)
                integral += -twice / 2.0 * ((a.z + b.z + c.z) / 3.0 - 100.0);
        }
        EXPECT_NEAR(cut - fill, area * 0.3 - integral, 1e-6);
    }
}

TEST(RoadPart, BadParametersFailWithAText)
{
    struct Case {
        const char* name;
        std::function<void(Road&)> change;
    };
    const Case cases[] = {
        {"one row", [](Road& r) { r.left.resize(1); }},
        {"repeated row", [](Road& r) { r.left.insert(r.left.begin() + 1, r.left[1]); }},
        {"right side end to start", [](Road& r) { std::swap(r.right.front(), r.right.back()); }},
        {"arc middle at the end", [](Road& r) { r.left.back().code = 2; }},
        {"flat cut angle", [](Road& r) { r.cutLeft = 0.0; }},
        {"fill angle beyond a right angle", [](Road& r) { r.fillRight = 2.0; }},
        {"unknown role", [](Road& r) { r.role = u"both"; }},
        {"band wider than the inner radius", [](Road& r) {
             // A quarter turn to the left, radii 10 and 16: the left band reaches past the
             // centre.
             r.left = {{10, 0, 0, 100}, {10 / std::sqrt(2.0), 10 / std::sqrt(2.0), 2, 100}, {0, 10, 0, 100}};
             r.right = {{16, 0, 0, 100}, {16 / std::sqrt(2.0), 16 / std::sqrt(2.0), 2, 100}, {0, 16, 0, 100}};
             r.cutLeft = kPi / 4.0;
             r.cutReach = 12.0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Road road = BentRoadOnThePlane();
        c.change(road);
        PartModel model;
        std::string error;
        EXPECT_FALSE(Solid(road, "road", &model, &error));
        EXPECT_FALSE(error.empty());
    }
    Road walk = BentRoadOnThePlane();
    walk.thickness = 0.0;
    PartModel model;
    std::string error;
    EXPECT_FALSE(Solid(walk, "sidewalk", &model, &error));
    EXPECT_NE(error.find("thck"), std::string::npos);
}

}  // namespace
