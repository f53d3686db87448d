// tests/site/MarkerGridTest.cpp - the marker tool's arithmetic: the grid of spot heights laid
// over a terrain box through an anchor (near the origin and at projected coordinates), the
// refused steps and node counts, the labels of survey points, the merge of edited fields and the
// texts-shown choice of the spot height dialogs.
#include "dialogs/MarkerDlgs.h"
#include "site/MarkerCls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Copies the converted bytes into a std::string before handing the buffer back to the memory
// manager, so the result doesn't point into freed memory. A null buffer gives an empty string and
// is not freed.
std::string Text(const MV_String& s)
{
    MV_TextBuffer bytes = s.ToText(MV_EncodingSystem);
    std::string out = bytes.bytes != nullptr ? bytes.bytes : "";
    if (bytes.bytes != nullptr)
        GS::MemoryManager::Free(bytes.bytes);
    return out;
}

// The grid runs in whole steps from the anchor until it has passed both edges. With the box 0 to
// 10, anchor 2 and step 5, x0 is -3 and the last node is 12, which gives 4 columns. An edge that
// falls on a node doesn't end the run: with the anchor on 0 the nodes go on to -5 and 15, so there
// are 5.
TEST(MarkerGridTest, OriginOneStepOrLessOutsideAndNodesOneStepOrLessBeyond)
{
    const struct {
        const char* name;
        double xmin, xmax, anchor, step;
        double x0;
        Int32 columns;
    } cases[] = {
        {"anchor inside", 0.0, 10.0, 2.0, 5.0, -3.0, 4},       // -3, 2, 7, 12
        {"anchor on xmin", 0.0, 10.0, 0.0, 5.0, -5.0, 5},      // -5, 0, 5, 10, 15
        {"anchor on xmax", 0.0, 10.0, 10.0, 5.0, -5.0, 5},
        {"step wider than the box", 0.0, 10.0, 4.0, 50.0, -46.0, 3},
        {"uneven step", 0.0, 10.0, 1.0, 3.0, -2.0, 6},         // -2, 1, 4, 7, 10, 13
    };
    // Each case runs again far from the origin, where doubles are coarser, and must give the same
    // count and the same x0 apart from the shift.
    for (const double shift : {0.0, 5e5}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (shift != 0.0 ? " at projected coordinates" : ""));
            // The comparison yields 0 or 1, so y starts at 0 in the unshifted round and at 6.6e6
            // in the shifted one.
            const double box[6] = {c.xmin + shift, 6.6e6 * (shift != 0.0), 0.0,
                                   c.xmax + shift, 6.6e6 * (shift != 0.0) + 10.0, 5.0};
            MarkerGrid grid;
            ASSERT_EQ(LayOutMarkerGrid(box, API_Coord{c.anchor + shift, box[1] + 2.0}, c.step, 5.0, grid),
                      MarkerGridLayout::Laid);
            EXPECT_NEAR(grid.x0, c.x0 + shift, 1e-9);
            EXPECT_EQ(grid.columns, c.columns);
            // The loops' own terms: x0 below xmin by a step or less, the last node beyond xmax by
            // a step or less.
            EXPECT_LT(grid.x0, box[0]);
            EXPECT_GE(grid.x0 + c.step, box[0] - 1e-9);
            // With n columns there are n - 1 steps between the first and the last node.
            const double last = grid.x0 + (grid.columns - 1) * c.step;
            EXPECT_GT(last, box[3]);
            EXPECT_LE(last - c.step, box[3] + 1e-9);
            // y: box 0..10, anchor 2, step 5: -3, 2, 7, 12.
            EXPECT_NEAR(grid.y0, box[1] - 3.0, 1e-9);
            EXPECT_EQ(grid.rows, 4);
        }
    }
}

// A refused layout must say why and must not touch the grid it was given. NaN needs its own row
// because it fails every ordered comparison, so a check for step <= 0 alone would let it through.
TEST(MarkerGridTest, StepsAtOrBelowZeroAndCountsBeyond32BitsAreRefused)
{
    const double box[6] = {5e5, 6.6e6, 0.0, 5e5 + 5000.0, 6.6e6 + 5000.0, 10.0};
    const API_Coord anchor{5e5 + 10.0, 6.6e6 + 10.0};
    const struct {
        const char* name;
        double sx, sy;
        MarkerGridLayout expected;
    } cases[] = {
        {"zero x", 0.0, 10.0, MarkerGridLayout::BadStep},
        {"zero y", 10.0, 0.0, MarkerGridLayout::BadStep},
        {"negative", -5.0, 10.0, MarkerGridLayout::BadStep},
        {"not a number", std::nan(""), 10.0, MarkerGridLayout::BadStep},
        {"infinite", INFINITY, 10.0, MarkerGridLayout::BadStep},
        // About 50,000 x 50,000 nodes: more than 2^31 - 1.
        {"tiny", 0.1, 0.1, MarkerGridLayout::TooManyNodes},
        {"one axis tiny", 1e-9, 10.0, MarkerGridLayout::TooManyNodes},
        {"fine but countable", 1.0, 1.0, MarkerGridLayout::Laid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MarkerGrid grid;
        // A count no layout can produce, so that any write to the grid on a refusal shows up
        // below.
        grid.columns = -1;
        EXPECT_EQ(LayOutMarkerGrid(box, anchor, c.sx, c.sy, grid), c.expected);
        if (c.expected != MarkerGridLayout::Laid) {
            EXPECT_EQ(grid.columns, -1);  // left as it was
        }
    }
    MarkerGrid grid;
    ASSERT_EQ(LayOutMarkerGrid(box, anchor, 1.0, 1.0, grid), MarkerGridLayout::Laid);
    // The anchor lies 10 inside the box and the step is 1, so the nodes run from 1 below the lower
    // edge to 1 above the upper one: 5000 + 2 steps, hence 5003 nodes.
    EXPECT_EQ(grid.columns, 5003);
    EXPECT_EQ(grid.rows, 5003);
}

// Five digits is a minimum width: 123456 comes out whole. The space stays even when the code is
// empty.
TEST(MarkerGridTest, LabelsPadTheNumberToFiveDigits)
{
    const struct {
        const char* code;
        Int32 number;
        const char* label;
    } cases[] = {
        {"P", 7, "P 00007"},
        {"P", 123456, "P 123456"},
        {"", 1, " 00001"},
        {"TREE", 0, "TREE 00000"},
        {"K", 99999, "K 99999"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(PointMarkerLabel(MV_String(c.code), c.number)), c.label) << c.code << c.number;
}

TEST(MarkerGridTest, OnlyTheFlaggedFieldsAreMergedAndTheLayerNever)
{
    MarkerSettings edited;
    edited.SetDefaults(MV_String("Edited Font"));
    edited.textSize = 4.0;
    edited.layer = 9;
    edited.markerType = 8;
    MarkerSettings own;
    own.SetDefaults(MV_String("Own Font"));
    own.markerType = 5;
    own.textSize = 1.5;
    own.markerSize = 7.0;
    own.layer = 3;
    // One flag per field, all off at first; the merge is driven by these flags and not by
    // comparing values.
    UInt8 changed[MarkerFieldCount] = {};
    changed[8] = 1;
    // Flagged on purpose: the layer must still be 3 after the merge, not the edited 9.
    changed[1] = 1;
    MarkerSettings merged = own;
    CopyChangedMarkerFields(changed, merged, edited);
    EXPECT_EQ(merged.textSize, 4.0);
    EXPECT_EQ(merged.layer, 3);
    EXPECT_EQ(merged.markerType, 5);
    EXPECT_EQ(merged.markerSize, 7.0);
    EXPECT_EQ(Text(merged.font), "Own Font");
    // The earlier flags stay set, so the second merge copies the text size again along with the
    // newly flagged marker type and font.
    changed[2] = 1;
    changed[7] = 1;
    CopyChangedMarkerFields(changed, merged, edited);
    EXPECT_EQ(merged.markerType, 8);
    EXPECT_EQ(Text(merged.font), "Edited Font");
    // Nothing flagged: nothing changes.
    const UInt8 none[MarkerFieldCount] = {};
    MarkerSettings same = own;
    CopyChangedMarkerFields(none, same, edited);
    EXPECT_EQ(same.textSize, own.textSize);
    EXPECT_EQ(same.markerType, own.markerType);

    // Clearing empties the font and zeroes the sizes but keeps the marker type.
    MarkerSettings cleared = own;
    ClearMarkerSettings(cleared);
    EXPECT_EQ(cleared.markerType, 5);
    EXPECT_EQ(cleared.textSize, 0.0);
    EXPECT_EQ(cleared.distance1, 0.0);
    EXPECT_EQ(cleared.font.length, 0u);
}

// Entries 1 to 3 stand for one text alone, 4 to 6 for the pairs and 7 for all three.
TEST(MarkerGridTest, TheTextsShownAsOneChoiceAndBack)
{
    const struct {
        UInt16 level, code, comment;
        Int16 entry;
    } cases[] = {
        {1, 0, 0, 1}, {0, 1, 0, 2}, {0, 0, 1, 3}, {1, 1, 0, 4}, {1, 0, 1, 5}, {0, 1, 1, 6},
        {1, 1, 1, 7},
        // Altitude and comment off: "code" whatever the code says; only 1 counts as on.
        {0, 0, 0, 2}, {2, 0, 0, 2},
    };
    for (const auto& c : cases) {
        MarkerSettings s;
        s.showLevel = c.level;
        s.showCode = c.code;
        s.showComment = c.comment;
        EXPECT_EQ(MarkerTextChoice(s), c.entry) << c.level << c.code << c.comment;
    }
    // Setting an entry and reading it back must return the same entry, so the two mappings have to
    // be changed together.
    for (Int16 entry = 1; entry <= 7; ++entry) {
        MarkerSettings s;
        SetMarkerTextChoice(s, entry);
        EXPECT_EQ(MarkerTextChoice(s), entry);
    }
    MarkerSettings s;
    // An entry outside 1 to 7 switches all three texts on, whereas reading settings with all three
    // off gives 2.
    SetMarkerTextChoice(s, 0);
    EXPECT_EQ(s.showLevel + s.showCode + s.showComment, 3);
}

}  // namespace
