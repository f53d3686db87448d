// tests/earthworks/SideWalkToolTest.cpp - the sidewalk's heights carried from one side to the
// other by index, its field merge of a multi-edit and the tool's starting settings.
#include "earthworks/SideWalkCls.h"

#include "tests/testing/StrTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A vertex with x and y relative to an origin chosen by the test; z is the final height.
struct Vertex {
    double x, y, z;
    Int32 code;
};

// Shifts only x and y by the origin, so the same heights can be expected near the origin and at
// projected coordinates.
MV_List<MV_Coord3DLong> Side(const std::vector<Vertex>& vertices, double ox, double oy)
{
    MV_List<MV_Coord3DLong> side;
    for (const Vertex& v : vertices)
        side.Insert(MV_Coord3DLong{ox + v.x, oy + v.y, v.z, v.code}, -1);
    return side;
}

TEST(SideWalkToolTest, HeightsCrossByIndexOverTheCommonRangeOnly)
{
    // A left side of five vertices (an arc midpoint among them), a right side of three.
    const std::vector<Vertex> left = {{0, 0, 10.0, 0}, {4, 0, 10.5, 0}, {6, 1, 10.8, 2},
                                      {8, 0, 11.0, 0}, {12, 0, 11.4, 0}};
    // The heights differ from the left side's at each shared index, 9.0 against 10.0 first, so a
    // copy in the wrong direction is noticed.
    const std::vector<Vertex> right = {{0, 3, 9.0, 0}, {6, 3, 9.5, 0}, {12, 3, 9.9, 0}};
    const struct {
        const char* what;
        double ox, oy;
    } origins[] = {{"near the origin", 0, 0}, {"projected coordinates", 5e5, 6.6e6}};
    for (const auto& o : origins) {
        for (const bool fromLeft : {true, false}) {
            SCOPED_TRACE(std::string(o.what) + (fromLeft ? ", from the left" : ", from the right"));
            // Both lists are rebuilt for each direction, since the call overwrites heights in one
            // of them.
            MV_List<MV_Coord3DLong> l = Side(left, o.ox, o.oy);
            MV_List<MV_Coord3DLong> r = Side(right, o.ox, o.oy);
            CarrySideHeights(l, r, fromLeft);
            ASSERT_EQ(l.count, 5);
            ASSERT_EQ(r.count, 3);
            // Three indexes are common to both sides. From the left, the right side becomes 10.0,
            // 10.5, 10.8; from the right, the left becomes 9.0, 9.5, 9.9. The arc vertex at index
            // 2 takes part like the others, although the sides have their vertices at different x.
            for (Int32 i = 0; i < 3; ++i) {
                EXPECT_EQ(l[i].z, r[i].z) << i;
                EXPECT_EQ(l[i].z, fromLeft ? left[i].z : right[i].z) << i;
            }
            // The longer side's extra vertices keep their own heights.
            EXPECT_EQ(l[3].z, left[3].z);
            EXPECT_EQ(l[4].z, left[4].z);
            // Plan positions and codes are untouched.
            for (Int32 i = 0; i < 5; ++i) {
                // Exact comparison works because the expected value repeats the addition made in
                // Side.
                EXPECT_EQ(l[i].x, o.ox + left[i].x);
                EXPECT_EQ(l[i].y, o.oy + left[i].y);
                EXPECT_EQ(l[i].code, left[i].code);
            }
        }
    }
}

// The reverse case, where the giving side is the shorter one: 5.0 and 6.0 replace 1.0 and 2.0, and
// the third vertex keeps 3.0 rather than repeating the last given height.
TEST(SideWalkToolTest, ALongerRightSideKeepsItsTail)
{
    MV_List<MV_Coord3DLong> l = Side({{0, 0, 5.0, 0}, {10, 0, 6.0, 0}}, 5e5, 6.6e6);
    MV_List<MV_Coord3DLong> r = Side({{0, 2, 1.0, 0}, {5, 2, 2.0, 0}, {10, 2, 3.0, 0}}, 5e5, 6.6e6);
    CarrySideHeights(l, r, true);
    EXPECT_EQ(r[0].z, 5.0);
    EXPECT_EQ(r[1].z, 6.0);
    EXPECT_EQ(r[2].z, 3.0);
    EXPECT_EQ(l[0].z, 5.0);
    EXPECT_EQ(l[1].z, 6.0);
}

TEST(SideWalkToolTest, EmptySidesAreLeftAlone)
{
    MV_List<MV_Coord3DLong> l;
    MV_List<MV_Coord3DLong> r = Side({{0, 2, 1.0, 0}}, 0, 0);
    // The empty side is first the taker, which must not grow, then the giver, which must leave the
    // other side's 1.0 as it is.
    CarrySideHeights(l, r, false);
    CarrySideHeights(l, r, true);
    EXPECT_EQ(l.count, 0);
    EXPECT_EQ(r[0].z, 1.0);
}

TEST(SideWalkToolTest, MergeTakesOnlyTheFlaggedFields)
{
    // Fields not assigned here keep their SetDefaults values, such as thickness 0.15 and surface
    // material 4, which the checks below rely on.
    SidewalkSettings object;
    object.SetDefaults();
    object.fillMaterial = 21;
    object.cutMaterial = 22;
    object.leftSide = 0;
    object.layer = 5;
    object.pen3D = 6;
    object.name = MV_String("OWN");
    SidewalkSettings edited;
    edited.surfaceMaterial = 31;
    edited.fillMaterial = 32;
    edited.cutMaterial = 33;
    edited.arcResolution = 12;
    edited.thickness = 0.3;
    edited.shown2D = 0;
    edited.pen2D = 9;
    edited.leftSide = 1;
    edited.layer = 2;
    edited.pen3D = 3;
    edited.name = MV_String("EDITED");

    UInt8 none[SidewalkFieldCount] = {};
    // Merged on a copy, so the object is still unchanged for the second merge.
    SidewalkSettings untouched = object;
    MergeModifiedSideWalkFields(none, untouched, edited);
    EXPECT_EQ(untouched.fillMaterial, 21);
    EXPECT_EQ(untouched.thickness, 0.15);

    UInt8 some[SidewalkFieldCount] = {};
    some[3] = 1;   // fill material alone: the cut material stays
    some[6] = 1;   // thickness
    some[10] = 1;  // which side gives its heights
    some[0] = 1;   // layer, pen and ID go through the element record
    some[9] = 1;
    some[1] = 1;
    MergeModifiedSideWalkFields(some, object, edited);
    EXPECT_EQ(object.fillMaterial, 32);
    // The edited value 33 is not taken, because flag 3 covers the fill material only.
    EXPECT_EQ(object.cutMaterial, 22);
    EXPECT_EQ(object.thickness, 0.3);
    EXPECT_EQ(object.leftSide, 1);
    EXPECT_EQ(object.surfaceMaterial, 4);
    EXPECT_EQ(object.arcResolution, 6);
    EXPECT_EQ(object.shown2D, 1);
    EXPECT_EQ(object.pen2D, 4);
    // Layer, pen and name keep the object's values although flags 0, 9 and 1 are set and the
    // edited settings differ in all three.
    EXPECT_EQ(object.layer, 5);
    EXPECT_EQ(object.pen3D, 6);
    EXPECT_EQ(Str(object.name), "OWN");
}

TEST(SideWalkToolTest, TheToolStartsWithTheBuiltInSettingsTheRecordEmpty)
{
    // A settings record on its own starts empty; the values checked further down appear once a
    // SideWalkCls is constructed.
    const SidewalkSettings empty;
    EXPECT_EQ(empty.layer, 0);
    EXPECT_EQ(empty.thickness, 0.0);
    EXPECT_EQ(empty.name.length, 0u);
    SideWalkCls tool;
    const SidewalkSettings& s = tool.settings;
    EXPECT_EQ(s.layer, 1);
    EXPECT_EQ(Str(s.name), "SIDEWALK");
    EXPECT_EQ(s.surfaceMaterial, 4);
    EXPECT_EQ(s.fillMaterial, 7);
    EXPECT_EQ(s.cutMaterial, 7);
    EXPECT_EQ(s.arcResolution, 6);
    EXPECT_EQ(s.thickness, 0.15);
    EXPECT_EQ(s.shown2D, 1);
    EXPECT_EQ(s.pen2D, 4);
    EXPECT_EQ(s.pen3D, 4);
    EXPECT_EQ(s.leftSide, 0);
    // The tool's own leftSide is separate from the one in its settings and starts at 1 while that
    // one starts at 0.
    EXPECT_EQ(tool.leftSide, 1);
}

}  // namespace
