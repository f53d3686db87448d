// tests/dialogs/PaintDlgsTest.cpp - the coloured-area pair opened in the stand-in with the 22
// build's resources and answered as a user would: the rows of the polygons (existing ones with
// a mark cell, new ones numbered with "*"), the row editors writing into their row, the marks
// that cross a switch unchanged, and the list hidden when there are no polygons.
#include "dialogs/PaintDlgs.h"

#include "tests/dialogs/PairDlgTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

constexpr Int16 Basic = ColouredAreaBasicDlgId;
constexpr Int16 Advanced = ColouredAreaAdvancedDlgId;

class PaintDlgsTest : public PairDlgTest {
protected:
    // Three polygons, two of them the object's own.
    void SetUp() override
    {
        PairDlgTest::SetUp();
        settings.layer = 1;
        for (Int16 i = 1; i <= 3; ++i) {
            PaintInfo p;
            p.material = Int16(i);
            p.fill = Int16(64 + i);
            p.pen = Int16(10 + i);
            p.fillPen = Int16(20 + i);
            p.fillBackgroundPen = Int16(i - 1);
            p.levelDifference = 0.25 * i;
            polygons.Insert(p, -1);
        }
    }
    // The dialog shown once on its record with the polygons and marks given.
    bool Show(Int16 id, PaintDlgData& data, const std::vector<UInt8>& marks)
    {
        data.extras.showList = 1;
        data.extras.existingCount = &existing;
        data.extras.paintInfos = polygons;
        data.extras.rowFlags.Clear();
        for (const UInt8 m : marks)
            data.extras.rowFlags.Insert(m, -1);
        return id == Basic ? ColouredAreaBasicDlg(data, &settings)
                           : ColouredAreaAdvancedDlg(data, &settings);
    }
    static std::vector<int> Marks(const PaintDlgData& data)
    {
        std::vector<int> out;
        for (Int32 i = 0; i < data.extras.rowFlags.count; ++i)
            out.push_back(data.extras.rowFlags[i]);
        return out;
    }

    ColouredAreaSettings settings{};
    MV_List<PaintInfo> polygons;
    const Int32 existing = 2;
};

TEST_F(PaintDlgsTest, RowsShowThePolygonsAndTheirEditorsWriteIntoThem)
{
    PaintDlgData data;
    // Row 3 selected: typing 7 into its pen edit moves the pen control and writes column 8;
    // its level difference typed; row 2's fill pen through its control.
    Answer("dialog 32562: select 35 2; track 31 9; select 35 3; value 28 7; value 34 1.5; click 1");
    ASSERT_TRUE(Show(Basic, data, {0, 0, 0}));
    const StandIn::ShownItem list = Item(Shown().back(), 35);
    ASSERT_EQ(list.rows.size(), 3u);
    EXPECT_EQ(list.rows[0].texts[0], "1");
    EXPECT_EQ(list.rows[2].texts[0], "3*");
    EXPECT_EQ(list.rows[2].texts[7], "7");
    EXPECT_EQ(list.rows[2].texts[15], "1.5");
    EXPECT_EQ(list.rows[1].texts[10], "9");
    EXPECT_EQ(list.rows[0].icons[16], PaintMarkClearIcon);
    EXPECT_TRUE(list.rows[2].icons.size() < 17 || list.rows[2].icons[16] == 0) << "a new row has no mark";
    EXPECT_EQ(Item(Shown().back(), 29).value, 7) << "the pen control follows its edit";
    EXPECT_EQ(Item(Shown().back(), 26).controlStyle, 19);
    EXPECT_EQ(Item(Shown().back(), 33).controlStyle, 19);
    const MV_List<PaintInfo>& out = data.extras.paintInfos;
    EXPECT_EQ(out[2].pen, 7);
    EXPECT_EQ(out[2].levelDifference, 1.5);
    EXPECT_EQ(out[1].fillPen, 9);
    EXPECT_EQ(out[0].pen, 11) << "a row not edited keeps its values";
    EXPECT_EQ(data.extras.currentLevelDifference, 1.5) << "the last row's";
    EXPECT_EQ(data.extras.currentMaterial, 3);
}

TEST_F(PaintDlgsTest, MarksLiveInTheRowsAndCrossTheSwitch)
{
    // A click in the mark column (574 to 594) of an existing row toggles it at once; clicks
    // elsewhere in the row, and on a new row, do nothing.
    struct Case {
        const char* what;
        std::vector<UInt8> before;
        std::string clicks;
        std::vector<int> after;
    };
    const Case cases[] = {
        {"nothing clicked", {0, 1, 0}, "", {0, 1, 1}},
        {"a click ticks", {0, 0, 0}, "click 35 1 580; ", {1, 0, 1}},
        {"a click unticks a row ticked before", {1, 1, 0}, "click 35 2 580; ", {1, 0, 1}},
        {"two clicks", {0, 0, 0}, "click 35 1 580; click 35 1 580; ", {0, 0, 1}},
        {"beside the column", {0, 0, 0}, "click 35 1 300; ", {0, 0, 1}},
        {"on a new row", {0, 0, 0}, "click 35 3 580; ", {0, 0, 1}},
    };
    for (const Int16 id : {Basic, Advanced})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " in " + std::to_string(id));
            PaintDlgData data;
            // The advanced dialog's list is item 36.
            std::string clicks = c.clicks;
            for (size_t at = 0; id == Advanced && (at = clicks.find("click 35", at)) != std::string::npos;)
                clicks.replace(at, 8, "click 36");
            Answer("dialog " + std::to_string(id) + ": " + clicks + "click 1");
            ASSERT_TRUE(Show(id, data, c.before));
            EXPECT_EQ(Marks(data), c.after);
        }

    // Across the switch: ticked in the basic dialog, shown ticked in the advanced one, whose
    // first click unticks it; back in the basic dialog it shows unticked.
    PaintDlgData basic;
    Answer("dialog 32562: click 35 1 580; click 36");
    EXPECT_FALSE(Show(Basic, basic, {0, 0, 0}));
    PaintDlgData advanced;
    Answer("dialog 32511: click 36 1 580; click 37");
    advanced.extras = basic.extras;
    EXPECT_FALSE(ColouredAreaAdvancedDlg(advanced, &settings));
    const StandIn::ShownItem shown = Item(Shown().back(), 36);
    EXPECT_EQ(shown.rows[0].value, 0);
    EXPECT_EQ(shown.rows[0].icons[16], PaintMarkClearIcon);
    EXPECT_EQ(Marks(advanced), (std::vector<int>{0, 0, 1}));
}

TEST_F(PaintDlgsTest, WithoutPolygonsOnlyTheSettingsAreEdited)
{
    PaintDlgData data;
    data.extras.showList = 0;
    data.extras.currentMaterial = 4;
    Answer("dialog 32562: value 13 0.2; text 18 AREA; click 1");
    ASSERT_TRUE(ColouredAreaBasicDlg(data, &settings));
    const StandIn::ShownDialog shown = Shown().back();
    EXPECT_FALSE(Item(shown, 35).enabled);
    for (Int16 item = 26; item <= 34; ++item)
        EXPECT_FALSE(Item(shown, item).visible) << item;
    EXPECT_EQ(settings.heightOffset, 0.2);
    EXPECT_EQ(data.modified[3], 1);
    EXPECT_EQ(data.modified[2], 1);
    EXPECT_EQ(data.modified[0], 0);
    EXPECT_EQ(data.extras.currentMaterial, 4) << "handed back as it came";
}

}  // namespace
