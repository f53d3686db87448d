// tests/import/ImportResultsDlgsTest.cpp - the point imports' result dialogs opened in the
// stand-in with the 22 build's resources: the counts in full and the advice from 5001 points,
// the offset typed as the data's lower-left corner and taken from the previous import, the
// limited area shown minus the offset, stored plus it, kept in order and inside the data,
// "Import again...", the switch and the advanced dialog's own items; at projected coordinates.
#include "ImportDialogTesting.h"

#include "import/ImportOptionDlgs.h"
#include "import/ImportResultsDlgs.h"
#include "import/ImportServices.h"

#include <random>

namespace {

using StandIn::ShownDialog;
using StandIn::ShownItem;

constexpr Int16 Basic = 32569;
constexpr Int16 Advanced = 32501;

class ImportResultsDlgsTest : public ImportDialogTest {
protected:
    // The importer after a reading of points inside the box; the area set to the box, as the
    // import entries set it before every showing.
    static void Prepare(BaseFileCls& importer, const double box[4], Int32 read = 10,
                        Int32 kept = 10)
    {
        importer.kind = 0;
        for (int i = 0; i < 4; ++i)
            importer.extent[i] = importer.importArea[i] = box[i];
        importer.pointsRead = read;
        importer.pointsKept = kept;
    }
    static bool RunBasic(BaseFileCls& importer)
    {
        ImportResultsRecord record;
        return ImportResultsBasicDlg(record, importer);
    }
    static bool RunAdvanced(BaseFileCls& importer)
    {
        ImportResultsRecord record;
        return ImportResultsAdvancedDlg(record, importer);
    }
    static ShownDialog Last() { return LastShownDialog(); }
    static const ShownItem& ItemOf(const ShownDialog& dialog, Int16 item)
    {
        return ShownItemOf(dialog, item);
    }
    static std::vector<double> Area(const BaseFileCls& importer)
    {
        return ImportDialogTest::Area(importer.importArea);
    }
};

const double SurveyBox[4] = {1000.0, 2000.0, 1100.0, 2050.0};
// Data at projected coordinates.
const double ProjectedBox[4] = {612345.5, 6543210.25, 613345.5, 6544210.25};
const double UnitBox[4] = {0.0, 0.0, 100.0, 100.0};

TEST_F(ImportResultsDlgsTest, CountsInFullAndTheAdviceFrom5001Points)
{
    struct Case {
        Int32 read;
        Int32 kept;
        std::vector<std::string> counts;
        bool advice;
    };
    const Case cases[] = {
        {5000, 5000, {"5000", "5000", "0"}, false},
        {6000, 5001, {"6000", "5001", "999"}, true},
        {1234567, 1000, {"1234567", "1000", "1233567"}, false},  // every digit shown
        {0, 0, {"0", "0", "0"}, false},
    };
    struct Layout {
        Int16 dialog;
        Int16 counts[3];
        Int16 advice;
        Int16 terrain[2];
    };
    const Layout layouts[] = {{Basic, {6, 8, 10}, 11, {12, 13}}, {Advanced, {8, 10, 12}, 13, {14, 15}}};
    for (const Layout& layout : layouts) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(layout.dialog) + " " + std::to_string(c.kept));
            TextFileCls importer;
            Prepare(importer, SurveyBox, c.read, c.kept);
            Answer("dialog " + std::to_string(layout.dialog) + ": click 1");
            EXPECT_TRUE(layout.dialog == Basic ? RunBasic(importer) : RunAdvanced(importer));
            const ShownDialog shown = Last();
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(ItemOf(shown, layout.counts[i]).text, c.counts[size_t(i)]);
            EXPECT_EQ(ItemOf(shown, layout.advice).visible, c.advice);
            EXPECT_EQ(ItemOf(shown, layout.advice).text,
                      "Very complex terrain! We suggest you to cancel the import and enable the "
                      "filtering and/or increase the filter value.");
            for (Int16 icon : layout.terrain) {
                EXPECT_EQ(ItemOf(shown, icon).visible, !c.advice);
                EXPECT_NE(ItemOf(shown, icon).image, 0);
            }
        }
    }
}

// Typing the data's lower-left corner moves the offset; every coordinate item follows, and the
// area stored is the same place in the data.
TEST_F(ImportResultsDlgsTest, LowerLeftCornerMovesTheOffset)
{
    TextFileCls importer;
    Prepare(importer, SurveyBox);
    Answer("dialog 32569: value 20 0; value 22 50; click 1");
    ASSERT_TRUE(RunBasic(importer));
    const ShownDialog shown = Last();
    EXPECT_EQ(shown.title, "Import results");
    EXPECT_EQ(shown.width, 400);
    EXPECT_EQ(shown.height, 390);
    EXPECT_DOUBLE_EQ(importer.offset[0], 1000.0);
    EXPECT_DOUBLE_EQ(importer.offset[1], 1950.0);
    EXPECT_EQ(Values(shown, {20, 22, 24, 26}), (std::vector<double>{0, 50, 100, 100}));
    EXPECT_EQ(Values(shown, {29, 30, 31, 32}), (std::vector<double>{0, 50, 100, 100}))
        << "the limited area equal to the box";
    EXPECT_EQ(Area(importer), (std::vector<double>{1000, 2000, 1100, 2050}));
    EXPECT_EQ(importer.limitedImport, 0);

    TextFileCls projected;
    Prepare(projected, ProjectedBox);
    Answer("dialog 32501: value 21 0; value 22 0; click 1");
    ASSERT_TRUE(RunAdvanced(projected));
    EXPECT_DOUBLE_EQ(projected.offset[0], 612345.5);
    EXPECT_DOUBLE_EQ(projected.offset[1], 6543210.25);
    EXPECT_EQ(Values(Last(), {21, 22, 25, 26, 32, 34, 36, 38}),
              (std::vector<double>{0, 0, 1000, 1000, 0, 0, 1000, 1000}));
    EXPECT_EQ(Area(projected), (std::vector<double>{612345.5, 6543210.25, 613345.5, 6544210.25}));
}

// The limited area as the user types it: each axis in order and inside the data, shown minus
// the offset and stored plus it.
TEST_F(ImportResultsDlgsTest, LimitedAreaInOrderAndInsideTheData)
{
    struct Case {
        const char* steps;
        std::vector<double> items;  // 29 to 32
    };
    const Case cases[] = {
        {"value 31 20; value 29 120", {20, 0, 100, 100}},   // exchanged, then pulled back
        {"value 29 130; value 31 150", {100, 0, 100, 100}},  // both above the data
        {"value 31 -20", {0, 0, 0, 100}},                    // both below
        {"value 30 70; value 32 10", {0, 10, 100, 70}},
        {"value 29 25.5; value 31 75.25; value 30 -5", {25.5, 0, 75.25, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        TextFileCls importer;
        Prepare(importer, UnitBox);
        Answer(std::string("dialog 32569: click 18; ") + c.steps + "; click 1");
        ASSERT_TRUE(RunBasic(importer));
        EXPECT_EQ(Values(Last(), {29, 30, 31, 32}), c.items);
        EXPECT_EQ(Area(importer), c.items);
        EXPECT_EQ(importer.limitedImport, 1);
    }

    // With an offset the area is typed relative to it.
    TextFileCls importer;
    Prepare(importer, ProjectedBox);
    importer.offset[0] = 612000.0;
    importer.offset[1] = 6543000.0;
    Answer("dialog 32569: click 18; value 29 400; value 31 900.5; value 30 300; value 32 2000; "
           "click 1");
    ASSERT_TRUE(RunBasic(importer));
    EXPECT_EQ(Values(Last(), {20, 22, 24, 26}),
              (std::vector<double>{345.5, 210.25, 1345.5, 1210.25}));
    EXPECT_EQ(Area(importer), (std::vector<double>{612400.0, 6543300.0, 612900.5, 6544210.25}));
}

// Whatever the user types, in either dialog, every axis of the area stays in order and inside
// the data when the dialog closes.
TEST_F(ImportResultsDlgsTest, AnyTypingKeepsTheAreaInOrder)
{
    std::mt19937 random(17);
    std::uniform_real_distribution<double> value(-500.0, 1500.0);
    const Int16 basicArea[4] = {29, 30, 31, 32};
    const Int16 advancedArea[4] = {32, 34, 36, 38};
    for (int round = 0; round < 40; ++round) {
        const bool basic = round % 2 == 0;
        std::string steps = basic ? "click 18" : "click 30";
        for (int i = 0; i < 6; ++i)
            steps += "; value " + std::to_string((basic ? basicArea : advancedArea)[random() % 4]) +
                     " " + std::to_string(value(random));
        TextFileCls importer;
        Prepare(importer, ProjectedBox);
        importer.offset[0] = 612345.5;
        importer.offset[1] = 6543210.25;
        Answer("dialog " + std::to_string(basic ? Basic : Advanced) + ": " + steps + "; click 1");
        ASSERT_TRUE(basic ? RunBasic(importer) : RunAdvanced(importer)) << steps;
        for (int axis = 0; axis < 2; ++axis) {
            EXPECT_LE(importer.importArea[axis], importer.importArea[axis + 2]) << steps;
            EXPECT_GE(importer.importArea[axis], importer.extent[axis] - 1e-6) << steps;
            EXPECT_LE(importer.importArea[axis + 2], importer.extent[axis + 2] + 1e-6) << steps;
        }
    }
}

TEST_F(ImportResultsDlgsTest, UsePreviousOffset)
{
    ImportOffset = {500.0, 1000.0};
    TextFileCls importer;
    Prepare(importer, SurveyBox);
    Answer("dialog 32569: click 17; click 1");
    ASSERT_TRUE(RunBasic(importer));
    EXPECT_DOUBLE_EQ(importer.offset[0], 500.0);
    EXPECT_DOUBLE_EQ(importer.offset[1], 1000.0);
    EXPECT_EQ(Values(Last(), {20, 22, 24, 26, 29, 30, 31, 32}),
              (std::vector<double>{500, 1000, 600, 1050, 500, 1000, 600, 1050}));

    TextFileCls advanced;
    Prepare(advanced, ProjectedBox);
    ImportOffset = {612000.0, 6543000.0};
    Answer("dialog 32501: click 18; click 1");
    ASSERT_TRUE(RunAdvanced(advanced));
    EXPECT_EQ(Values(Last(), {21, 22, 25, 26}),
              (std::vector<double>{345.5, 210.25, 1345.5, 1210.25}));
    EXPECT_EQ(Area(advanced), (std::vector<double>{612345.5, 6543210.25, 613345.5, 6544210.25}));
}

// "Import again..." confirms with the flag set; every showing clears it first.
TEST_F(ImportResultsDlgsTest, ImportAgainConfirmsAndEveryShowingClearsIt)
{
    TextFileCls importer;
    Prepare(importer, SurveyBox);
    importer.importAgain = 1;
    Answer("dialog 32569: click 1");
    EXPECT_TRUE(RunBasic(importer));
    EXPECT_EQ(importer.importAgain, 0);
    Answer("dialog 32569: click 18; click 14");
    EXPECT_TRUE(RunBasic(importer));
    EXPECT_EQ(importer.importAgain, 1);
    EXPECT_EQ(importer.limitedImport, 1) << "the dialog closed as with OK";
    Answer("dialog 32501: click 16");
    EXPECT_TRUE(RunAdvanced(importer));
    EXPECT_EQ(importer.importAgain, 1);
    Answer("dialog 32501: click 2");
    EXPECT_FALSE(RunAdvanced(importer));
    EXPECT_EQ(importer.importAgain, 0);
}

// The switch keeps the limited import and its area; the advanced dialog enables the area
// exactly when the flag is on; the basic one shows the data or the area.
TEST_F(ImportResultsDlgsTest, SwitchKeepsTheLimitedArea)
{
    for (const bool limited : {true, false}) {
        SCOPED_TRACE(limited);
        StandIn::ResetHost();
        ServeAddOnResources();
        TextFileCls importer;
        Prepare(importer, UnitBox);
        // The area's edits are shown with the limited import only.
        Answer(std::string("dialog 32569: ") +
               (limited ? "click 18; value 29 10; value 32 90; click 33" : "click 33"));
        const std::vector<double> area =
            limited ? std::vector<double>{10, 0, 100, 90} : std::vector<double>{0, 0, 100, 100};
        Answer("dialog 32501: click 39");
        Answer("dialog 32569: click 1");
        const Int32 result = RunImportDialogPair<ImportResultsRecord>(
            [&](ImportResultsRecord& r) { return ImportResultsBasicDlg(r, importer); },
            [&](ImportResultsRecord& r) { return ImportResultsAdvancedDlg(r, importer); });
        EXPECT_EQ(result, 0);
        const std::vector<ShownDialog> shown = StandIn::ShownDialogs();
        ASSERT_EQ(shown.size(), 3u);
        const ShownDialog& advanced = shown[1];
        EXPECT_EQ(advanced.width, 510);
        EXPECT_EQ(advanced.height, 521);
        EXPECT_EQ(ItemOf(advanced, 30).value, limited ? 1 : 0);
        for (const Int16 item : std::vector<Int16>{32, 34, 36, 38})
            EXPECT_EQ(ItemOf(advanced, item).enabled, limited) << item;
        EXPECT_FALSE(ItemOf(advanced, 25).enabled);
        EXPECT_FALSE(ItemOf(advanced, 26).enabled);
        EXPECT_EQ(Values(advanced, {32, 34, 36, 38}), area);
        EXPECT_EQ(ItemOf(advanced, 27).image, limited ? 32537 : 32535);
        EXPECT_EQ(ItemOf(advanced, 28).image, limited ? 32538 : 32536);
        const ShownDialog& basic = shown[2];
        for (const Int16 item : std::vector<Int16>{20, 22, 24, 26})
            EXPECT_EQ(ItemOf(basic, item).visible, !limited) << item;
        for (const Int16 item : std::vector<Int16>{29, 30, 31, 32})
            EXPECT_EQ(ItemOf(basic, item).visible, limited) << item;
        EXPECT_FALSE(ItemOf(basic, 24).enabled);
        EXPECT_EQ(ItemOf(basic, 27).image, limited ? 32537 : 32535);
        EXPECT_EQ(importer.limitedImport, limited ? 1 : 0);
        EXPECT_EQ(Area(importer), area);
    }
}

// The advanced dialog's picture tells the text import from the others; its texts.
TEST_F(ImportResultsDlgsTest, AdvancedPictureAndTexts)
{
    for (const Int16 kind : {Int16(0), Int16(1), Int16(2)}) {
        TextFileCls importer;
        Prepare(importer, SurveyBox);
        importer.kind = kind;
        Answer("dialog 32501: click 1");
        ASSERT_TRUE(RunAdvanced(importer));
        const ShownDialog shown = Last();
        EXPECT_EQ(ItemOf(shown, 4).image, kind == 0 ? 32502 : 32503);
        EXPECT_EQ(ItemOf(shown, 5).image, 32501);
        EXPECT_EQ(ItemOf(shown, 39).image, 32515);
        EXPECT_EQ(ItemOf(shown, 29).text, "Limited import:");
        EXPECT_EQ(ItemOf(shown, 30).text, "Import area between:");
        EXPECT_EQ(ItemOf(shown, 31).text, "xmin");
        EXPECT_EQ(ItemOf(shown, 18).text, "Use previous offset");
    }
    TextFileCls importer;
    Prepare(importer, SurveyBox);
    Answer("dialog 32569: click 1");
    ASSERT_TRUE(RunBasic(importer));
    EXPECT_EQ(ItemOf(Last(), 18).text, "Import area");
    EXPECT_EQ(ItemOf(Last(), 19).text, "x min:");
    EXPECT_EQ(ItemOf(Last(), 14).text, "Import again...");
}

}  // namespace
