// tests/common/CoordListsTest.cpp - coded coordinate lists to lists of reals and back.
#include "common/CoordLists.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Inserting at -1 appends, so the list keeps the order of the vector.
MV_List<double> Reals(const std::vector<double>& values)
{
    MV_List<double> list;
    for (double v : values)
        list.Insert(v, -1);
    return list;
}

std::vector<double> Values(const MV_List<double>& list)
{
    std::vector<double> values;
    for (Int32 i = 0; i < list.count; ++i)
        values.push_back(list[i]);
    return values;
}

// Each layout is converted in both directions from the same two points. The codes 0 and -1 differ
// from every coordinate, so a code that lands in a wrong column shows up.
TEST(CoordLists, TwoDimensionalLayouts)
{
    MV_List<MV_CoordLong> points;
    points.Insert({1, 2, 0}, -1);
    points.Insert({3, 4, -1}, -1);
    struct Case {
        bool interleaved;
        std::vector<double> reals;
    };
    // Interleaved lists hold x, y, code point by point. Planar lists hold both x values, then both
    // y values, then both codes.
    const Case cases[] = {
        {true, {1, 2, 0, 3, 4, -1}},
        {false, {1, 3, 2, 4, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interleaved ? "interleaved" : "planar");
        MV_List<double> reals = Reals({42});  // appended after what is there
        CoordLongsToReals(points, reals, c.interleaved);
        std::vector<double> expected{42};
        expected.insert(expected.end(), c.reals.begin(), c.reals.end());
        EXPECT_EQ(Values(reals), expected);

        MV_List<MV_CoordLong> back;
        // The way back starts from the table's reals, not from the list built above, because the
        // leading 42 would shift every column by one.
        RealsToCoordLongs(Reals(c.reals), back, c.interleaved);
        ASSERT_EQ(back.count, 2);
        for (Int32 i = 0; i < 2; ++i) {
            EXPECT_EQ(back[i].x, points[i].x);
            EXPECT_EQ(back[i].y, points[i].y);
            EXPECT_EQ(back[i].code, points[i].code);
        }
    }
}

// The points are written as x, y, z, code. With the code before z, the first point (1, 2, 5, 7)
// becomes 1, 2, 7, 5.
TEST(CoordLists, ThreeDimensionalLayouts)
{
    MV_List<MV_Coord3DLong> points;
    points.Insert({1, 2, 5, 7}, -1);
    points.Insert({3, 4, 6, -1}, -1);
    struct Case {
        bool interleaved;
        bool codeBeforeZ;
        std::vector<double> reals;
    };
    const Case cases[] = {
        {true, true, {1, 2, 7, 5, 3, 4, -1, 6}},
        {true, false, {1, 2, 5, 7, 3, 4, 6, -1}},
        {false, true, {1, 3, 2, 4, 7, -1, 5, 6}},
        {false, false, {1, 3, 2, 4, 5, 6, 7, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.interleaved << c.codeBeforeZ);
        MV_List<double> reals;
        Coord3DLongsToReals(points, reals, c.interleaved, c.codeBeforeZ);
        EXPECT_EQ(Values(reals), c.reals);

        MV_List<MV_Coord3DLong> back;
        RealsToCoord3DLongs(Reals(c.reals), back, c.interleaved, c.codeBeforeZ);
        ASSERT_EQ(back.count, 2);
        for (Int32 i = 0; i < 2; ++i) {
            // Only z and code are compared, the two values whose places the second flag exchanges.
            EXPECT_EQ(back[i].z, points[i].z);
            EXPECT_EQ(back[i].code, points[i].code);
        }
    }
}

// A 2D point takes three reals and a 3D point four, and a remainder is dropped: seven reals make 7
// / 3 = 2 points in 2D and 7 / 4 = 1 in 3D.
TEST(CoordLists, IncompletePointsAndCodeTruncation)
{
    struct Case {
        const char* name;
        std::vector<double> reals;
        bool interleaved;
        std::vector<Int32> codes2D;  // one per rebuilt 2D point
        Int32 points3D;
    };
    // In the planar case the column length comes from the whole points. Seven reals make two
    // points, so the columns are 1 2, 3 4 and 8.5 -8.5, and 77 is left over. Clamping matters
    // because C++ does not define the conversion of a double outside the integer's range.
    const Case cases[] = {
        {"seven reals: two 2D points", {1, 2, 0, 3, 4, 5, 9}, true, {0, 5}, 1},
        {"three reals: no 3D point", {1, 2, 3}, true, {3}, 0},
        {"codes truncated towards zero", {0, 0, 2.9, 0, 0, -1.5}, true, {2, -1}, 1},
        {"planar: columns of the whole points only", {1, 2, 3, 4, 8.5, -8.5, 77}, false,
         {8, -8}, 1},
        {"out-of-range codes clamped", {0, 0, 1e300, 0, 0, -1e300}, true,
         {2147483647, -2147483647 - 1}, 1},
        {"nothing", {}, true, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MV_List<MV_CoordLong> points;
        RealsToCoordLongs(Reals(c.reals), points, c.interleaved);
        ASSERT_EQ(points.count, Int32(c.codes2D.size()));
        for (Int32 i = 0; i < points.count; ++i)
            EXPECT_EQ(points[i].code, c.codes2D[size_t(i)]) << i;
        MV_List<MV_Coord3DLong> points3D;
        RealsToCoord3DLongs(Reals(c.reals), points3D, c.interleaved, false);
        EXPECT_EQ(points3D.count, c.points3D);
    }
}

}  // namespace
