// tests/common/ArcsTest.cpp - circular arcs from a chord and an angle or from three points,
// at the origin, at projected coordinates and on the negative side.
//
// One circle of radius 2 about (3, -2), moved to each origin: every way of building an arc on
// it must give the moved centre, the radius and the same angles.
#include "common/Arcs.h"

#include "StandInTesting.h"

#include "PolyTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

TEST(ArcsTest, SameArcsAtEveryOrigin)
{
    struct Case {
        double from, to;  // directions of the first and second point on the circle
        double angle;     // central angle (chord cases) or 0 for three points
        double through;   // direction of the third point (three-point cases)
        int clockwise;    // -1 no flag, 0 counter-clockwise, 1 clockwise
        double begin, end;
    } const cases[] = {
        {kPi / 4, 3 * kPi / 4, kPi / 2, 0, -1, kPi / 4, 3 * kPi / 4},
        {kPi / 4, 5 * kPi / 4, kPi, 0, -1, kPi / 4, 5 * kPi / 4},  // centre on the chord
        {3 * kPi / 4, kPi / 4, -kPi / 2, 0, -1, 3 * kPi / 4, kPi / 4},
        {kPi / 4, 5 * kPi / 4, 0, 3 * kPi / 4, -1, kPi / 4, 5 * kPi / 4},
        {kPi / 4, 5 * kPi / 4, 0, 7 * kPi / 4, -1, kPi / 4, -3 * kPi / 4},  // through the far side
        {kPi / 4, 3 * kPi / 4, 0, kPi / 2, 1, kPi / 4, -5 * kPi / 4},
        {3 * kPi / 4, kPi / 4, 0, kPi / 2, 0, 3 * kPi / 4, 9 * kPi / 4},
    };
    for (const API_Coord o : poly_testing::kOrigins) {
        const double cx = o.x + 3, cy = o.y - 2;
        const auto at = [&](double a) {
            return API_Coord{cx + 2 * std::cos(a), cy + 2 * std::sin(a)};
        };
        const double eps = 1e-12 + 4e-15 * (std::fabs(o.x) + std::fabs(o.y));
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.from << " " << c.to << " origin " << o.x << ","
                                            << o.y);
            MV_Arc arc;
            if (c.angle != 0.0) {
                ArcFromChordAngle(arc, at(c.from), at(c.to), c.angle);
            } else {
                const bool flag = c.clockwise == 1;
                ArcFromThreePoints(arc, at(c.from), at(c.to), at(c.through),
                                   c.clockwise < 0 ? nullptr : &flag);
                API_Coord centre{};
                CircleCentreThroughThreePoints(centre, at(c.from), at(c.to), at(c.through));
                EXPECT_NEAR(centre.x, cx, eps);
                EXPECT_NEAR(centre.y, cy, eps);
            }
            EXPECT_NEAR(arc.centerX, cx, eps);
            EXPECT_NEAR(arc.centerY, cy, eps);
            EXPECT_NEAR(arc.semiAxisA, 2.0, eps);
            EXPECT_EQ(arc.semiAxisB, arc.semiAxisA);
            EXPECT_NEAR(arc.beginAngle, c.begin, eps);
            EXPECT_NEAR(arc.endAngle, c.end, eps);
            EXPECT_NEAR(DirectionFromCentre(cx, cy, at(c.to)), std::fmod(c.to, 2 * kPi), eps);
        }
    }
}

}  // namespace
