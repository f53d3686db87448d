// tests/earthworks/PlateauToolTest.cpp - the plateau tool's direction angle, its field merge of a
// multi-edit, the angles the plateau parts take and the fit of an outline in its terrain.
#include "earthworks/DiggingCls.h"

#include "common/Poly.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// The direction is counter-clockwise from the positive x axis, in radians, and its range is
// half-open: 0 belongs to it, a full turn does not.
TEST(PlateauToolTest, VectorDirectionAngleCoversEveryQuadrant)
{
    // The nearly vertical case shows what the tolerance does: dx is 5e-8, below 1e-7, so exactly a
    // quarter turn is expected. The plain arctangent would be about 5e-8 / 10 = 5e-9 short of it,
    // more than the 1e-9 allowed below.
    const struct {
        const char* what;
        double x0, y0, x1, y1;
        double angle;
    } cases[] = {
        {"east", 0, 0, 1, 0, 0.0},
        {"north-east", 0, 0, 1, 1, kPi / 4},
        {"north, vertical", 0, 0, 0, 2, 1.5707963267948966},
        {"north-west", 0, 0, -1, 1, 3 * kPi / 4},
        {"west", 0, 0, -1, 0, kPi},
        {"south-west", 0, 0, -1, -1, 5 * kPi / 4},
        {"south, vertical", 0, 0, 0, -2, 4.71238898038469},
        {"south-east", 0, 0, 1, -1, 7 * kPi / 4},
        {"same point", 3, 4, 3, 4, 0.0},
        {"nearly vertical within the tolerance", 5e5, 6.6e6, 5e5 + 5e-8, 6.6e6 + 10, kPi / 2},
        {"projected coordinates", 512000, 6600000, 512010, 6600010, kPi / 4},
    };
    for (const auto& c : cases) {
        const double a = VectorDirectionAngle(c.x0, c.y0, c.x1, c.y1, 1e-7);
        EXPECT_NEAR(a, c.angle, 1e-9) << c.what;
        // The near check alone would let a tiny negative angle pass for "east", so the range is
        // checked separately.
        EXPECT_GE(a, 0.0) << c.what;
        EXPECT_LT(a, 2 * kPi) << c.what;
    }
}

TEST(PlateauToolTest, MergeTakesOnlyTheFlaggedFields)
{
    PlateauSettings object;
    object.Clear();
    SetDefaultPlateauSettings(object);
    object.level = 3.0;
    object.layer = 7;
    object.pen3D = 9;
    object.name = MV_String("OWN");
    PlateauSettings edited;
    edited.Clear();
    // Each value set here differs from the one set on the object, so a field copied by mistake
    // shows up.
    edited.sloped = 1;
    edited.level = 12.5;
    edited.layer = 2;
    edited.cutAngle = 0.5;
    edited.name = MV_String("EDITED");
    edited.topMaterial = 11;
    edited.pen3D = 3;
    edited.obstacleLineType = 8;
    edited.fillExtension = 4.5;

    // Eight flags go up but only four edits may arrive. A raised flag is therefore not enough for
    // a field to be merged. The cut angle is edited without being merged.
    UInt8 flags[PlateauFieldCount] = {};
    for (const int f : {0, 1, 2, 5, 6, 13, 16, 18})
        flags[f] = 1;
    PlateauSettings merged = object;
    MergeModifiedPlateauFields(flags, merged, edited);
    EXPECT_EQ(merged.level, 12.5);
    EXPECT_EQ(merged.topMaterial, 11);
    EXPECT_EQ(merged.obstacleLineType, 8);
    EXPECT_EQ(merged.fillExtension, 4.5);
    // Not merged: the kind, the layer, the ID text and the pen go other ways.
    EXPECT_EQ(merged.sloped, object.sloped);
    EXPECT_EQ(merged.layer, 7);
    EXPECT_EQ(CompareText(merged.name, 0, MV_String("OWN"), 0, 0), 0);
    EXPECT_EQ(merged.pen3D, 9);
    // Unflagged fields keep the object's own values.
    EXPECT_EQ(merged.cutAngle, object.cutAngle);
    EXPECT_EQ(merged.cutExtension, object.cutExtension);

    // With no flag up the merge must be a no-op, although the edited settings still differ.
    UInt8 none[PlateauFieldCount] = {};
    PlateauSettings untouched = object;
    MergeModifiedPlateauFields(none, untouched, edited);
    EXPECT_EQ(untouched.level, object.level);
    EXPECT_EQ(untouched.topMaterial, object.topMaterial);
}

TEST(PlateauToolTest, AnglesAboveZeroUpToVertical)
{
    // Both angles must lie above 0 and at most at kPi / 2, the upper end included. NaN compares
    // false with everything, so a test that only looks for values out of range would accept it.
    const struct {
        double cut, fill;
        bool valid;
    } cases[] = {
        {kPi / 3, kPi / 4, true},  {kPi / 2, kPi / 2, true}, {0.0, kPi / 4, false},
        {kPi / 4, 0.0, false},     {-0.1, kPi / 4, false},   {kPi / 2 + 1e-6, kPi / 4, false},
        {kPi / 4, std::nan(""), false},
    };
    for (const auto& c : cases) {
        PlateauSettings s;
        s.Clear();
        s.cutAngle = c.cut;
        s.fillAngle = c.fill;
        EXPECT_EQ(PlateauAnglesValid(s), c.valid) << c.cut << " " << c.fill;
    }
}

// Terrain and outline must get the same shift, or their relative position changes. The order of
// the points matters, since it alone makes the self-crossing case.
MV_Poly Polygon(std::initializer_list<API_Coord> points, double dx, double dy)
{
    MV_List<API_Coord> coords;
    for (const API_Coord& p : points)
        coords.Insert({p.x + dx, p.y + dy}, -1);
    MV_Poly poly;
    poly.SetFromCoords(coords, true);
    return poly;
}

TEST(PlateauToolTest, OutlineMustLieInsideTheTerrain)
{
    for (const double dx : {0.0, 5e5}) {
        const double dy = dx == 0.0 ? 0.0 : 6.6e6;
        const MV_Poly terrain = Polygon({{0, 0}, {100, 0}, {100, 80}, {0, 80}}, dx, dy);
        EXPECT_TRUE(PlateauOutlineFits(Polygon({{10, 10}, {40, 10}, {40, 30}, {10, 30}}, dx, dy),
                                       terrain));
        EXPECT_FALSE(PlateauOutlineFits(
            Polygon({{90, 10}, {120, 10}, {120, 30}, {90, 30}}, dx, dy), terrain))
            << "crossing the outline";
        // No edge here meets the terrain's, so a search for crossings alone would accept it.
        EXPECT_FALSE(PlateauOutlineFits(
            Polygon({{200, 10}, {240, 10}, {240, 30}, {200, 30}}, dx, dy), terrain))
            << "outside";
        // All four corners are inside the terrain, but two edges meet at (25, 20), so checking
        // corners is not enough.
        EXPECT_FALSE(PlateauOutlineFits(
            Polygon({{10, 10}, {40, 30}, {40, 10}, {10, 30}}, dx, dy), terrain))
            << "self-crossing";
    }
}

}  // namespace
