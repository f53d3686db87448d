// tests/engine/RoadSolidsOracleTest.cpp - the road and sidewalk parts' cut and fill solids
// carving a terrain, against CGAL's Nef polyhedra.
//
// A road with a straight run, an arc and a second straight run, its sides' design heights the
// ground's at each row, with different cut and fill angles per side, on an undulating terrain
// whose highest level is the parts' "mesh_max_level" (so the cut's top lies above the terrain
// and 'SSUU' takes exactly the cut solid away); a sidewalk beside it. The engine's links
// ('SSUU', 'SADD', with and without its local booleans) against the exact difference and union.
#include "Engine.h"

#include "tests/testing/NefBodies.h"
#include "tests/testing/RoadParts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using nef_bodies::NefOf;
using nef_bodies::NefVolume;
using road_parts::Road;
using road_parts::Row;

double Ground(double x, double y)
{
    return 100.0 + 0.03 * x - 0.02 * y + 0.7 * std::sin(x / 9.0) + 0.5 * std::cos(y / 7.0);
}

// Both sides: 30 m straight, a 60 degree turn to the left about (40, 50), 15 m straight.
Road TurningRoad()
{
    constexpr double kPi = std::numbers::pi;
    Road road;
    for (const auto& [side, r] : {std::pair{&road.left, 17.0}, {&road.right, 23.0}}) {
        const auto on = [&](double a) { return API_Coord{40.0 + r * std::cos(a), 50.0 + r * std::sin(a)}; };
        const API_Coord end = on(-kPi / 6.0);
        const API_Coord out{end.x + 15.0 * 0.5, end.y + 15.0 * std::sqrt(0.75)};
        for (const auto& [p, code] : {std::pair{API_Coord{10.0, 50.0 - r}, 0.0},
                                      {on(-kPi / 2.0), 0.0}, {on(-kPi / 3.0), 2.0}, {end, 0.0},
                                      {out, 0.0}})
            side->push_back(Row{p.x, p.y, code, Ground(p.x, p.y)});
    }
    road.cutLeft = kPi / 3.0, road.cutRight = 0.9;
    road.fillLeft = kPi / 4.0, road.fillRight = 0.6;
    road.skirt = 15.0;  // the terrain's bottom at 75
    return road;
}

TEST(RoadSolidsOracleTest, CutAndFillCarveTheTerrainAsTheExactBooleansDo)
{
    for (const API_Coord shift : {API_Coord{0.0, 0.0}, API_Coord{5e5, 6.6e6}}) {
        SCOPED_TRACE(shift.x);
        StandIn::Body terrain = road_parts::Terrain(0, 100, 0, 70, 10, Ground, shift);
        double highest = -HUGE_VAL;
        for (const API_Coord3D& v : terrain.vertices)
            highest = std::max(highest, v.z);
        const auto exact = nef_bodies::NefOf(terrain);
        const double before = NefVolume(exact);
        Road road = TurningRoad();
        road.maxLevel = highest;
        Road walk;
        // Level across: both sides take the left side's heights.
        for (const auto& [side, y] : {std::pair{&walk.left, 16.5}, {&walk.right, 14.0}})
            for (double x : {10.0, 25.0, 40.0})
                side->push_back(Row{x, y, 0.0, Ground(x, 16.5)});
        walk.maxLevel = highest;
        walk.skirt = 15.0;
        for (auto [what, part, rows] : {std::tuple{"road", "road", &road}, {"sidewalk", "sidewalk", &walk}}) {
            SCOPED_TRACE(what);
            for (const bool cut : {true, false}) {
                SCOPED_TRACE(cut);
                rows->role = cut ? u"cut" : u"fill";
                const StandIn::Body op = road_parts::Placed(*rows, part, shift);
                const double expected =
                    cut ? before - NefVolume(exact - NefOf(op)) : NefVolume(exact + NefOf(op)) - before;
                EXPECT_GT(expected, 1.0) << "something is carved";
                for (const bool local : {true, false}) {
                    StandIn::UseLocalBooleans(local);
                    EXPECT_NEAR(road_parts::Carved(terrain, op, cut), expected, 1e-7 * before);
                }
                StandIn::UseLocalBooleans(true);
            }
        }
    }
}

}  // namespace
