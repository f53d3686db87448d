// tests/earthworks/SectionClsTest.cpp - the heights a section gives its road: by index, a longer
// section only to the points the road has, a shorter one leaving the rest; plan positions and
// codes kept, at projected coordinates. The edited section settings merged into an object's by
// the modified flags.
#include "earthworks/SectionCls.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Index -1 adds each point at the end, so list entry i is points[i]; the checks below compare the
// two by the same index.
MV_List<MV_Coord3DLong> List(const std::vector<MV_Coord3DLong>& points)
{
    MV_List<MV_Coord3DLong> list;
    for (const MV_Coord3DLong& p : points)
        list.Insert(p, -1);
    return list;
}

TEST(SectionHeights, GoToTheRoadPointsByIndex)
{
    // The plan values are large and compared exactly, so even a tiny change to x or y by the
    // height transfer would show.
    const double x = 512010.0, y = 6600020.0;
    const std::vector<MV_Coord3DLong> road = {{x, y, 100.0, 0},
                                              {x + 30, y, 101.0, 0},
                                              {x + 42, y + 5, 101.4, 2},
                                              {x + 47, y + 17, 101.6, 0}};
    struct Row {
        const char* name;
        std::vector<double> section;  // heights of the section's points
        // One height for each of the four road points, however many the section has.
        std::vector<double> expected;
    };
    // With six section heights, 101.0 and 101.5 find no road point and are dropped. With two, 98.0
    // and 98.5 replace 100.0 and 101.0, while 101.4 and 101.6 stay.
    const Row rows[] = {
        {"as many points", {100.5, 102.0, 101.4, 101.6}, {100.5, 102.0, 101.4, 101.6}},
        {"more points than the road", {99.0, 99.5, 100.0, 100.5, 101.0, 101.5},
         {99.0, 99.5, 100.0, 100.5}},
        {"fewer points than the road", {98.0, 98.5}, {98.0, 98.5, 101.4, 101.6}},
        {"no points", {}, {100.0, 101.0, 101.4, 101.6}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Built anew for each row because the call changes the heights in place.
        MV_List<MV_Coord3DLong> roadList = List(road);
        std::vector<MV_Coord3DLong> section;
        // The section points run away from the road in steps of 100 with y shifted by 7 and code
        // 0. A match by position, or a copied plan point or code, would therefore fail the checks.
        for (size_t i = 0; i < r.section.size(); ++i)
            section.push_back({x - 100.0 * double(i), y + 7.0, r.section[i], 0});
        TakeSectionHeights(roadList, List(section));
        // The loop below indexes the four expected heights by this count, so a wrong count has to
        // stop the test here.
        ASSERT_EQ(roadList.count, Int32(road.size()));
        for (Int32 i = 0; i < roadList.count; ++i) {
            EXPECT_EQ(roadList[i].z, r.expected[size_t(i)]) << i;
            EXPECT_EQ(roadList[i].x, road[size_t(i)].x) << i;
            EXPECT_EQ(roadList[i].y, road[size_t(i)].y) << i;
            EXPECT_EQ(roadList[i].code, road[size_t(i)].code) << i;
        }
    }
}

TEST(SectionFields, OnlyTheFlaggedFieldsAreMerged)
{
    SectionSettings object;
    object.SetDefaults(MV_String("Arial"));
    SectionSettings edited;
    edited.layer = 9;
    edited.bottomLevel = 95.5;
    edited.straightPen = 33;
    edited.font = MV_String("Courier");
    edited.textSize = 3.5;
    edited.rightFlipped = 1;
    struct Row {
        const char* name;
        std::vector<int> flags;
    };
    const Row rows[] = {{"none", {}}, {"the layer travels in the record", {0}},
                        {"a real, a short and the font", {1, 2, 9}},
                        {"every field", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Starts all zero; the flag numbers of a row index it unchecked, so they must stay below
        // SectionFieldCount.
        UInt8 modified[SectionFieldCount] = {};
        for (const int f : r.flags)
            modified[f] = 1;
        SectionSettings merged = object;
        MergeModifiedSectionFields(modified, merged, edited);
        // Holds even in the rows that set flag 0: the merge leaves the layer alone, which is why
        // the loop starts at 1.
        EXPECT_EQ(merged.layer, object.layer);
        for (Int16 i = 1; i < Int16(SectionFieldCount); ++i) {
            // With flags 1, 2 and 9, those three are expected from the edited settings and field
            // 3, for example, from the object.
            const SectionSettings& from = modified[i] != 0 ? edited : object;
            // The index decides the accessor: 9 is the font, compared as text, 1 and 10 are reals
            // and the rest shorts. A field of another type needs its own branch here.
            if (i == 9)
                EXPECT_EQ(CompareText(merged.font, 0, from.font, 0, 0), 0) << i;
            else if (i == 1 || i == 10)
                EXPECT_EQ(merged.GetReal(i), from.GetReal(i)) << i;
            else
                EXPECT_EQ(merged.GetShort(i), from.GetShort(i)) << i;
        }
    }
}

}  // namespace
