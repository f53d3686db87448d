// tests/earthworks/RoadEditTest.cpp - the pieces of road editing and re-evaluation that need no
// project: the field-by-field merge of an edit into a road's own settings, and the order of
// the terrain's solid links (time compared signed, then sub-time unsigned, ties kept).
#include "earthworks/RoadCls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Settings whose every field differs with the offset: 1 for a road's own, 11 for the edit.
RoadSettings Numbered(UInt16 offset)
{
    RoadSettings s;
    s.Clear();
    for (Int16 i = 0; i < Int16(RoadFieldCount); ++i) {
        if (UInt16* v = s.ShortField(i))
            *v = UInt16(offset + i);
        else if (double* r = s.RealField(i))
            *r = (offset + i) / 10.0;
    }
    return s;
}
RoadSettings Own() { return Numbered(1); }
RoadSettings Edited() { return Numbered(11); }

// The value of settings field i as a number (the ID text as its length).
double Field(RoadSettings& s, Int16 i)
{
    if (UInt16* v = s.ShortField(i))
        return *v;
    if (double* v = s.RealField(i))
        return *v;
    return -1.0;
}

TEST(RoadEditTest, OnlyTheModifiedFieldsReachTheRoad)
{
    struct Case {
        const char* what;
        std::vector<Int16> modified;
    };
    const Case cases[] = {
        {"nothing", {}},
        {"a material alone", {6}},
        {"the cut extension alone", {16}},
        {"both extensions and one angle", {1, 16, 17}},
        {"layer, ID and 3D pen go other ways", {0, 5, 12}},
        {"every field", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}},
    };
    const std::vector<Int16> merged = {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17};
    for (const Case& c : cases) {
        UInt8 flags[RoadFieldCount] = {};
        for (const Int16 f : c.modified)
            flags[f] = 1;
        RoadSettings object = Own();
        RoadSettings before = Own();
        RoadSettings edited = Edited();
        MergeModifiedRoadFields(flags, object, edited);
        for (Int16 i = 0; i < Int16(RoadFieldCount); ++i) {
            if (i == 5)
                continue;
            const bool takes = flags[i] != 0 &&
                               std::find(merged.begin(), merged.end(), i) != merged.end();
            EXPECT_EQ(Field(object, i), takes ? Field(edited, i) : Field(before, i))
                << c.what << ", field " << i;
        }
    }
}

API_Guid G(UInt8 n)
{
    API_Guid g{};
    std::memset(&g, n, sizeof(g));
    return g;
}

TEST(RoadEditTest, LinksAreSortedInTheOrderTheyWereMade)
{
    struct Link {
        Int32 time;
        UInt32 subTime;
        UInt8 id;
    };
    struct Case {
        const char* what;
        std::vector<Link> links;
        std::vector<UInt8> order;
    };
    const Case cases[] = {
        {"by time", {{30, 0, 1}, {10, 0, 2}, {20, 0, 3}}, {2, 3, 1}},
        {"equal times by sub-time", {{5, 9, 1}, {5, 2, 2}, {4, 7, 3}}, {3, 2, 1}},
        {"time signed: a negative time comes first", {{1, 0, 1}, {-1, 0, 2}}, {2, 1}},
        {"sub-time unsigned: the high bit is late", {{5, 0x80000000u, 1}, {5, 1, 2}}, {2, 1}},
        {"equal pairs keep the host's order", {{7, 1, 1}, {7, 1, 2}, {7, 1, 3}}, {1, 2, 3}},
        {"none", {}, {}},
    };
    for (const Case& c : cases) {
        RoadCls tool;
        for (const Link& l : c.links) {
            RoadOperData record{};
            record.operatorGuid = G(l.id);
            record.time = l.time;
            record.subTime = l.subTime;
            tool.operations.Insert(record, -1);
        }
        tool.SortRoadOperations();
        ASSERT_EQ(size_t(tool.operations.count), c.order.size()) << c.what;
        for (size_t i = 0; i < c.order.size(); ++i) {
            const API_Guid want = G(c.order[i]);
            EXPECT_EQ(std::memcmp(&tool.operations[Int32(i)].operatorGuid, &want, sizeof(want)), 0)
                << c.what << ", place " << i;
        }
    }
}

}  // namespace
