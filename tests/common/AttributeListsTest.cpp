// tests/common/AttributeListsTest.cpp - attribute samples as the host records them: pattern
// rectangles, fill swatches, arcs, line-type items and line-type samples of the project's
// solid, dashed and symbol line types, and definitions that do not hold what they claim.
#include "common/AttributeSamples.h"
#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"

#include "StandIn.h"
#include "StandInDialogs.h"
#include "StandInTesting.h"
#include "tests/testing/ScenarioFailures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Ops = std::vector<std::string>;

constexpr Int16 kDialog = 9100;
constexpr Int16 kItem = 3;
constexpr ColourRGB8 kRed = {200, 10, 20};

class AttributeSamplesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StandIn::ResetHost();
        table_ = StandIn::BuildFunctionTable(0x160001);
        HostInterface::BindTable(table_.data());
    }
    void TearDown() override
    {
        HostInterface::BindTable(nullptr);
        StandIn::ResetHost();
        scenario_failures::FailOnUnreported();
    }

    // The operations drawn into a user item 40 wide and 10 high.
    static Ops Drawn(const std::function<void(const ItemDrawTarget&)>& draw)
    {
        StandIn::DrawIntoItem(kDialog, kItem, [&](void* context) {
            const DGUserUpdateData update = {kDialog, kItem, 100, 50, 140, 60, context};
            ItemDrawContext target;
            InitItemDrawContext(target, &update, ItemDraw_UserItem);
            draw(target);
        });
        return StandIn::DrawnOperations(kDialog, kItem);
    }

    static API_Attribute LineType(Int16 index)
    {
        API_Attribute attribute;
        std::memset(&attribute, 0, sizeof(attribute));
        attribute.header.typeID = API_LinetypeID;
        attribute.header.index = index;
        EXPECT_EQ(ACAPI_Attribute_Get(&attribute), NoError);
        return attribute;
    }

    static Ops Sample(const API_Attribute& lineType, const ShortRect* rect = nullptr)
    {
        return Drawn([&](const ItemDrawTarget& target) {
            DrawLineTypeSample(target, lineType, kRed, rect);
        });
    }

    std::vector<void*> table_;
};

const UInt8 kStripes[8] = {0xF0, 0x0F, 0xF0, 0x0F, 0xF0, 0x0F, 0xF0, 0x0F};

TEST_F(AttributeSamplesTest, PatternRectanglesSwatchesAndArcs)
{
    const ShortRect box = {2, 4, 8, 30};
    const ColourRGB8 fore = {1, 2, 3};
    const ColourRGB8 back = {250, 251, 252};
    const ColourRGB8 frame = {9, 8, 7};
    struct Case {
        const char* name;
        std::function<void(const ItemDrawTarget&)> draw;
        Ops expected;
    };
    const Case cases[] = {
        {"pattern rectangle: one filled polygon in the pattern",
         [&](const ItemDrawTarget& t) { DrawPatternRect(t, box, fore, back, kStripes); },
         {"back 250 251 252", "fore 1 2 3", "pattern f00ff00ff00ff00f", "polygon 4", "move 4 2",
          "line 4 2 30 2", "line 30 2 30 8", "line 30 8 4 8", "line 4 8 4 2"}},
        {"rectangle without pattern: solid in the fore colour",
         [&](const ItemDrawTarget& t) { DrawPatternRect(t, box, fore, back, nullptr); },
         {"fore 1 2 3", "fill 4 2 30 8"}},
        {"swatch without pattern or rectangle: the whole item, solid, framed",
         [&](const ItemDrawTarget& t) { DrawFillSwatch(t, nullptr, frame, fore, back, nullptr); },
         {"fore 1 2 3", "fill 0 0 40 10", "fore 9 8 7", "pen 1", "frame 0 0 40 10"}},
        {"swatch with pattern in the rectangle",
         [&](const ItemDrawTarget& t) { DrawFillSwatch(t, kStripes, frame, fore, back, &box); },
         {"back 250 251 252", "fore 1 2 3", "pattern f00ff00ff00ff00f", "polygon 4", "move 4 2",
          "line 4 2 30 2", "line 30 2 30 8", "line 30 8 4 8", "line 4 8 4 2", "fore 9 8 7",
          "pen 1", "frame 4 2 30 8"}},
        {"arc: centre, radius and both angles, components kept in 0 to 255",
         [&](const ItemDrawTarget& t) {
             DrawArcInItem(t, 12, 5, 3.5, 0.25, 1.5, ColourRGB8{300, 0, 255}, 2);
         },
         {"fore 255 0 255", "pen 2", "arc 12 5 3.5 0.25 1.5"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Drawn(c.draw), c.expected) << c.name;
}

TEST_F(AttributeSamplesTest, NothingIsDrawnWithoutAnItemUpdate)
{
    const API_Attribute dashed = LineType(4);
    const Ops drawn = Drawn([&](const ItemDrawTarget&) {
        ItemDrawContext none;
        InitItemDrawContext(none, nullptr, ItemDraw_ListBoxCell);
        DrawFillSwatch(none, kStripes, kRed, kRed, kRed, nullptr);
        DrawArcInItem(none, 1, 1, 1.0, 0.0, 1.0, kRed, 1);
        DrawLineTypeSample(none, dashed, kRed, nullptr);
    });
    EXPECT_TRUE(drawn.empty());
}

TEST_F(AttributeSamplesTest, LineItemsBecomeSegmentsOrArcs)
{
    struct Case {
        Int32 kind;
        Int32 kindAfter;
        API_Coord begin, end;  // expected
        double beginAngle, endAngle;
    };
    // position 1, length 2, begin (3, 4), end (5, 6), angles 0.5 to 1; scale 2.
    const Case cases[] = {
        {1, 7, {1, 2}, {1, -2}, 0.5, 1.0},  // a tick 8 pixels high
        {2, 7, {1, 0}, {1, 0}, 0.5, 1.0},
        {3, 7, {1, 0}, {3, 0}, 0.5, 1.0},
        {4, 7, {3, 4}, {3, 4}, 0.5, 1.0},
        {5, 7, {3, 4}, {5, 4}, 0.5, 1.0},
        {6, 7, {3, 4}, {5, 4}, 0.5, 1.0},
        {7, 7, {3, 4}, {5, 6}, 0.5, 1.0},
        {8, 9, {3, 4}, {5, 6}, 0.0, 6.283185307179586},
        {9, 9, {3, 4}, {5, 6}, 0.5, 1.0},
        {12, 12, {3, 4}, {5, 6}, 0.5, 1.0},
    };
    for (const Case& c : cases) {
        API_LineItem item = {c.kind, 0, 1.0, 2.0, {3, 4}, {5, 6}, 0.75, 0.5, 1.0};
        NormalizeLineItem(item, 2.0);
        EXPECT_EQ(item.kind, c.kindAfter) << c.kind;
        EXPECT_DOUBLE_EQ(item.begin.x, c.begin.x) << c.kind;
        EXPECT_DOUBLE_EQ(item.begin.y, c.begin.y) << c.kind;
        EXPECT_DOUBLE_EQ(item.end.x, c.end.x) << c.kind;
        EXPECT_DOUBLE_EQ(item.end.y, c.end.y) << c.kind;
        EXPECT_DOUBLE_EQ(item.beginAngle, c.beginAngle) << c.kind;
        EXPECT_DOUBLE_EQ(item.endAngle, c.endAngle) << c.kind;
        EXPECT_DOUBLE_EQ(item.radius, 0.75) << c.kind;
    }
}

// Line types of a new project: 1 solid, 4 dashes (1, gap 0.5), 5 a dash (2, 0.5) and a dot
// (0, 0.5), 64 a symbol of period 4 and height 1: a segment (0, 0)-(3, 0), a tick at 3 and a
// half circle of radius 0.5 around (3.5, 0). The item is 40 wide: midY 5, rightX 40; a
// definition unit is 2.822 pixels.
TEST_F(AttributeSamplesTest, LineTypeSamplesOfTheProject)
{
    const Ops head = {"fore 200 10 20", "pen 1"};
    struct Case {
        Int16 index;
        Ops first;      // after the colour and the width
        std::string last;
        size_t count;   // every operation
    };
    const Case cases[] = {
        {1, {"move 0 5", "line 0 5 40 5"}, "line 0 5 40 5", 4},
        // dashes at 0, 4.233, 8.466 ...: the last one, from 38.1, is cut at 40
        {4, {"move 0 5", "line 0 5 3 5", "move 4 5", "line 4 5 7 5"}, "line 38 5 40 5", 2 + 2 * 10},
        // the dot rounds to one pixel and is drawn one pixel long; the fifth dash ends at 39.5
        // and its gap reaches the edge
        {5, {"move 0 5", "line 0 5 6 5", "move 7 5", "line 7 5 8 5", "move 8 5"},
         "line 34 5 40 5", 2 + 2 * 9},
        // per period: the segment, the tick (4 / 2.822 up and down), the arc
        {64, {"move 0 5", "line 0 5 8 5", "move 8 9", "line 8 9 8 1", "fore 200 10 20", "pen 1",
              "arc 10 5 1.411 0 3.14159", "move 11 5", "line 11 5 20 5"},
         // the fourth period's segment runs from 34 to 42: cut at 40; tick and arc beyond
         "line 34 5 40 5", 2 + 3 * 7 + 2},
    };
    for (const Case& c : cases) {
        const Ops drawn = Sample(LineType(c.index));
        ASSERT_GE(drawn.size(), head.size() + c.first.size()) << c.index;
        EXPECT_EQ(Ops(drawn.begin(), drawn.begin() + 2), head) << c.index;
        EXPECT_EQ(Ops(drawn.begin() + 2, drawn.begin() + 2 + long(c.first.size())), c.first)
            << c.index;
        EXPECT_EQ(drawn.back(), c.last) << c.index;
        EXPECT_EQ(drawn.size(), c.count) << c.index;
    }
}

TEST_F(AttributeSamplesTest, LineTypeScale)
{
    struct Case {
        const char* name;
        double height;
        bool scaled;
        double defineScale;
        std::string firstDash;  // of line type 4 (dash 1)
    };
    const Case cases[] = {
        {"low line type: 2.822 pixels a unit", 2.0, false, 0.0, "line 0 5 3 5"},
        {"height 5.644: scale 1.411", 5.644, false, 0.0, "line 0 5 1 5"},
        {"sizes at 1:100, height 1: 7.963684 / 10 x 10", 1.0, true, 100.0, "line 0 5 8 5"},
        {"sizes at 1:1000 stay", 0.5, true, 1000.0, "line 0 5 3 5"},
    };
    for (const Case& c : cases) {
        API_Attribute dashed = LineType(4);
        dashed.linetype.height = c.height;
        dashed.linetype.defineScale = c.defineScale;
        if (c.scaled)
            dashed.header.flags |= APILine_ScaledFlag;
        const Ops drawn = Sample(dashed);
        ASSERT_GE(drawn.size(), 4u) << c.name;
        EXPECT_EQ(drawn[3], c.firstDash) << c.name;
    }
}

// A scale so small that nothing advances: 100 rounds of the dash list, 100 periods of the
// symbol, and the drawing ends.
TEST_F(AttributeSamplesTest, TinyScalesEndAfterOneHundredRounds)
{
    API_Attribute dashDot = LineType(5);
    dashDot.header.flags |= APILine_ScaledFlag;
    dashDot.linetype.defineScale = 1e15;
    const Ops dashes = Sample(dashDot);
    ASSERT_EQ(dashes.size(), 2u + 100 * 2 * 2);
    EXPECT_EQ(dashes[3], "line 0 5 1 5");
    EXPECT_EQ(dashes.back(), "line 0 5 1 5");

    API_Attribute symbol = LineType(64);
    symbol.header.flags |= APILine_ScaledFlag;
    symbol.linetype.defineScale = 1e15;
    const Ops symbols = Sample(symbol);
    EXPECT_EQ(symbols.size(), 2u + 100 * (2 + 2 + 3));
}

TEST_F(AttributeSamplesTest, UnusableDefinitionsDrawNothing)
{
    struct Case {
        const char* name;
        Int16 index;
        Int32 itemCount;
        Int16 flags;
        double defineScale;
        Int16 typeID;
    };
    const Case cases[] = {
        {"dash count beyond the handle", 4, 2, 0, 0.0, API_LinetypeID},
        {"item count beyond the handle", 64, 4, 0, 0.0, API_LinetypeID},
        {"negative count", 64, -1, 0, 0.0, API_LinetypeID},
        {"dashed type without dashes", 7, 1, 0, 0.0, API_LinetypeID},
        {"scaled without a defining scale", 4, 1, APILine_ScaledFlag, 0.0, API_LinetypeID},
        {"no such line type", 300, 1, 0, 0.0, API_LinetypeID},
        {"not a line type", 4, 1, 0, 0.0, API_FilltypeID},
    };
    for (const Case& c : cases) {
        API_Attribute lineType = LineType(c.index > 64 ? 4 : c.index);
        lineType.header.index = c.index;
        lineType.header.typeID = c.typeID;
        lineType.header.flags = c.flags;
        lineType.linetype.itemCount = c.itemCount;
        lineType.linetype.defineScale = c.defineScale;
        if (c.index == 7)
            lineType.linetype.kind = 1;
        EXPECT_TRUE(Sample(lineType).empty()) << c.name;
    }
}

// Items of a damaged symbol definition far outside any item: the segment is drawn at the
// edge of the coordinates the host takes, the arc left out.
TEST_F(AttributeSamplesTest, HugeItemValuesStayWithinTheContext)
{
    API_Attribute symbol = LineType(64);
    symbol.header.flags |= APILine_ScaledFlag;
    symbol.linetype.height = 0.0;
    symbol.linetype.defineScale = 1e-300;  // 2.822e303 pixels a unit
    const Ops drawn = Sample(symbol);
    // The segment from 0 to far beyond the edge, cut at 40; the tick beyond; the arc beyond.
    EXPECT_EQ(drawn, (Ops{"fore 200 10 20", "pen 1", "move 0 5", "line 0 5 40 5"}));
}

TEST_F(AttributeSamplesTest, SampleInAGivenRectangle)
{
    const ShortRect rect = {2, 10, 7, 4};  // right left of left: the width counts
    const Ops drawn = Sample(LineType(1), &rect);
    EXPECT_EQ(drawn, (Ops{"fore 200 10 20", "pen 1", "move 10 4", "line 10 4 16 4"}));
}

}  // namespace
