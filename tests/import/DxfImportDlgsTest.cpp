// tests/import/DxfImportDlgsTest.cpp - the DXF option dialogs opened in the stand-in with the 22
// build's resources and answered as a user would: what they show of the importer, the layer
// marks set by clicks in the list and on the columns' header icons, what every other item
// writes into the importer, the refused unit scale of 0, and the switch between the two.
#include "PointFileTesting.h"

#include "import/DxfImportDlgs.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace {

using StandIn::ShownDialog;

constexpr Int16 Basic = 32570;
constexpr Int16 Advanced = 32510;
constexpr Int16 Checked = 32713, Empty = 32714, CheckedGrey = 32715, EmptyGrey = 32716;

using Marks = std::vector<std::pair<int, int>>;  // per layer: selected, asConstraints
using Icons = std::vector<std::vector<Int16>>;   // per row: the icons of columns 1 and 2

class DxfImportDlgsTest : public PointFileTest {
protected:
    void SetUp() override
    {
        PointFileTest::SetUp();
        ServeAddOnResources();
        for (const char* name : {"0", "Survey", "Breaks"}) {
            DXFFileLayer layer;
            layer.name = MV_String(name);
            importer_.layers.Insert(layer, importer_.layers.count);
        }
        importer_.pointSettings.pen = 4;
        importer_.pointSettings.code = MV_String("Pt");
        importer_.pointSettings.number = 7;
        importer_.constraintSettings.pen = 3;
        importer_.constraintSettings.lineType = 2;
    }
    void TearDown() override
    {
        EXPECT_EQ(StandIn::PendingDialogAnswers(), 0u);
        PointFileTest::TearDown();
    }
    Marks MarksOf() const
    {
        Marks marks;
        for (Int32 i = 0; i < importer_.layers.count; ++i)
            marks.emplace_back(importer_.layers[i].selected, importer_.layers[i].asConstraints);
        return marks;
    }
    static Icons IconsOf(const ShownDialog& dialog, Int16 list)
    {
        Icons icons;
        for (const StandIn::ShownRow& row : ShownItemOf(dialog, list).rows)
            icons.push_back({row.icons.at(0), row.icons.at(1)});
        return icons;
    }
    static const StandIn::ShownItem& ItemOf(const ShownDialog& dialog, Int16 item)
    {
        return ShownItemOf(dialog, item);
    }
    DXFFileCls importer_;
};

TEST_F(DxfImportDlgsTest, BasicShowsTheImporterWithEveryLayerUnmarked)
{
    Answer("dialog 32570: click 1");
    DxfImportRecord record;
    ASSERT_TRUE(DxfImportBasicDlg(record, importer_));

    const ShownDialog shown = LastShownDialog();
    EXPECT_EQ(shown.id, Basic);
    EXPECT_EQ(shown.title, "DXF File import");
    EXPECT_EQ(shown.width, 350);
    EXPECT_EQ(shown.height, 563);
    EXPECT_EQ(ItemOf(shown, 3).text, "Select the layers containing the survey only:");
    EXPECT_EQ(ItemOf(shown, 12).text, "Translate a DXF unit in:");
    EXPECT_EQ(ItemOf(shown, 14).text, "mm");
    EXPECT_EQ(ItemOf(shown, 15).text, "inches");
    EXPECT_EQ(ItemOf(shown, 4).image, 32546);
    EXPECT_EQ(ItemOf(shown, 5).image, 32549);
    EXPECT_EQ(ItemOf(shown, 6).image, 32547);
    EXPECT_EQ(ItemOf(shown, 9).image, 32548);
    EXPECT_EQ(ItemOf(shown, 36).image, 32515);
    EXPECT_EQ(ItemOf(shown, 10).rowHeight, 15);
    EXPECT_EQ(ItemOf(shown, 10).tabFields,
              (std::vector<std::pair<Int16, Int16>>{{1, 31}, {32, 62}, {63, 230}}));
    EXPECT_EQ(IconsOf(shown, 10), (Icons{{Empty, EmptyGrey}, {Empty, EmptyGrey}, {Empty, EmptyGrey}}));
    EXPECT_EQ(ItemOf(shown, 10).rows[1].texts.at(2), "Survey");
    EXPECT_DOUBLE_EQ(ItemOf(shown, 13).value, 1000.0);
    EXPECT_EQ(ItemOf(shown, 14).value, 1);
    EXPECT_EQ(ItemOf(shown, 15).value, 0);
    EXPECT_EQ(ItemOf(shown, 8).value, 0);
    EXPECT_DOUBLE_EQ(ItemOf(shown, 19).value, 0.1);
    EXPECT_DOUBLE_EQ(ItemOf(shown, 21).value, 0.1);
    EXPECT_EQ(ItemOf(shown, 25).text, "Pt");
    EXPECT_EQ(ItemOf(shown, 26).text, "00007");
    EXPECT_EQ(ItemOf(shown, 28).value, 4);
    EXPECT_EQ(ItemOf(shown, 29).value, 4);
    EXPECT_EQ(ItemOf(shown, 33).value, 3);
    EXPECT_EQ(ItemOf(shown, 34).value, 3);
    EXPECT_EQ(ItemOf(shown, 35).value, 2);
    EXPECT_EQ(MarksOf(), (Marks{{0, 0}, {0, 0}, {0, 0}}));
}

// Clicks in the list (row, horizontal position) and on the header icons, and the marks and
// icons they leave. Column 1 spans 1 to 31, column 2 32 to 62, the name 63 on.
TEST_F(DxfImportDlgsTest, ClicksSetTheLayerMarks)
{
    struct Case {
        const char* steps;
        Marks marks;
        Icons icons;
    };
    const Case cases[] = {
        {"click 4", {{1, 0}, {1, 0}, {1, 0}}, {{Checked, Empty}, {Checked, Empty}, {Checked, Empty}}},
        {"click 4; click 5", {{0, 0}, {0, 0}, {0, 0}},
         {{Empty, EmptyGrey}, {Empty, EmptyGrey}, {Empty, EmptyGrey}}},
        {"click 6", {{0, 1}, {0, 1}, {0, 1}},
         {{Empty, CheckedGrey}, {Empty, CheckedGrey}, {Empty, CheckedGrey}}},
        {"click 10 2 40", {{0, 0}, {0, 0}, {0, 0}},
         {{Empty, EmptyGrey}, {Empty, EmptyGrey}, {Empty, EmptyGrey}}},
        {"click 10 2 1", {{0, 0}, {1, 0}, {0, 0}},
         {{Empty, EmptyGrey}, {Checked, Empty}, {Empty, EmptyGrey}}},
        {"click 10 3 31; click 10 3 32", {{0, 0}, {0, 0}, {1, 1}},
         {{Empty, EmptyGrey}, {Empty, EmptyGrey}, {Checked, Checked}}},
        {"click 10 3 10; click 10 3 62; click 10 3 10", {{0, 0}, {0, 0}, {0, 1}},
         {{Empty, EmptyGrey}, {Empty, EmptyGrey}, {Empty, CheckedGrey}}},
        {"click 10 3 10; click 10 3 62; click 10 3 10; click 10 3 10", {{0, 0}, {0, 0}, {1, 1}},
         {{Empty, EmptyGrey}, {Empty, EmptyGrey}, {Checked, Checked}}},
        {"click 10 1 100; click 10 2 0", {{0, 0}, {0, 0}, {0, 0}},
         {{Empty, EmptyGrey}, {Empty, EmptyGrey}, {Empty, EmptyGrey}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        for (Int32 i = 0; i < importer_.layers.count; ++i)
            importer_.layers[i].selected = importer_.layers[i].asConstraints = 0;
        Answer(std::string("dialog 32570: ") + c.steps + "; click 1");
        DxfImportRecord record;
        ASSERT_TRUE(DxfImportBasicDlg(record, importer_));
        EXPECT_EQ(MarksOf(), c.marks);
        const ShownDialog shown = LastShownDialog();
        EXPECT_EQ(IconsOf(shown, 10), c.icons);
        for (const StandIn::ShownRow& row : ItemOf(shown, 10).rows)
            EXPECT_FALSE(row.selected);
    }
}

TEST_F(DxfImportDlgsTest, OkWritesEveryItemIntoTheImporter)
{
    Answer("dialog 32570: value 13 1; click 15; value 19 0.5; value 21 2; click 9; text 25 BRK;"
           " text 26 1a3; value 28 7; value 33 9; value 35 5; click 1");
    DxfImportRecord record;
    ASSERT_TRUE(DxfImportBasicDlg(record, importer_));
    const ShownDialog shown = LastShownDialog();
    EXPECT_EQ(ItemOf(shown, 26).text, "103");
    EXPECT_EQ(ItemOf(shown, 29).value, 7) << "the pen control follows its edit";
    EXPECT_EQ(ItemOf(shown, 34).value, 9);
    EXPECT_DOUBLE_EQ(importer_.unitScale, 1.0);
    EXPECT_EQ(importer_.unitIsMillimetre, 0);
    EXPECT_DOUBLE_EQ(DxfLengthFactor(importer_), 0.0254);
    EXPECT_DOUBLE_EQ(importer_.filterDistance, 0.5);
    EXPECT_DOUBLE_EQ(importer_.constraintFilterDistance, 2.0);
    EXPECT_EQ(importer_.linkConstraintPoints, 1);
    EXPECT_EQ(Utf8(importer_.pointSettings.code), "BRK");
    EXPECT_EQ(importer_.pointSettings.number, 103);
    EXPECT_EQ(importer_.pointSettings.pen, 7);
    EXPECT_EQ(importer_.constraintSettings.pen, 9);
    EXPECT_EQ(importer_.constraintSettings.lineType, 5);
}

TEST_F(DxfImportDlgsTest, PenControlsWriteTheirEdits)
{
    Answer("dialog 32510: track 29 12; track 33 21; click 1");
    DxfImportRecord record;
    ASSERT_TRUE(DxfImportAdvancedDlg(record, importer_));
    EXPECT_EQ(importer_.pointSettings.pen, 12);
    EXPECT_EQ(importer_.constraintSettings.pen, 21);
}

// A unit scale of 0 would put every coordinate at 0: OK refuses it and the dialog stays open.
TEST_F(DxfImportDlgsTest, OkRefusesAUnitScaleOfZero)
{
    Answer("dialog 32570: value 13 0; click 1; value 13 25.4; click 1");
    Answer("alert");
    DxfImportRecord record;
    ASSERT_TRUE(DxfImportBasicDlg(record, importer_));
    const std::vector<ShownDialog> shown = StandIn::ShownDialogs();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].largeText, "The scale of a DXF unit must be greater than zero.");
    EXPECT_DOUBLE_EQ(importer_.unitScale, 25.4);
}

// The switch hands every value over, the layer marks included, and opens the other dialog at
// this one's position; Cancel ends the loop with 1.
TEST_F(DxfImportDlgsTest, TheLoopSwitchesWithEveryValue)
{
    Answer("dialog 32570: click 10 2 5; click 10 2 40; value 13 2; click 15; text 25 K; click 36");
    Answer("dialog 32510: click 13 1 5; click 35");
    Answer("dialog 32570: click 1");
    EXPECT_EQ(DxfOptionsLoop(importer_), 0);
    const std::vector<ShownDialog> shown = StandIn::ShownDialogs();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].id, Advanced);
    EXPECT_EQ(shown[1].width, 460);
    EXPECT_EQ(shown[1].height, 533);
    EXPECT_DOUBLE_EQ(ShownItemOf(shown[1], 15).value, 2.0);
    EXPECT_EQ(ShownItemOf(shown[1], 17).value, 1);
    EXPECT_EQ(ShownItemOf(shown[1], 25).text, "K");
    EXPECT_EQ(ShownItemOf(shown[1], 18).text, "Filter Distance:");
    EXPECT_EQ(IconsOf(shown[2], 10), (Icons{{Checked, Empty}, {Checked, Checked}, {Empty, EmptyGrey}}));
    EXPECT_EQ(MarksOf(), (Marks{{1, 0}, {1, 1}, {0, 0}}));
    EXPECT_DOUBLE_EQ(importer_.unitScale, 2.0);
    EXPECT_EQ(importer_.unitIsMillimetre, 0);

    Answer("dialog 32570: click 2");
    EXPECT_EQ(DxfOptionsLoop(importer_), 1);
}

// A drawing of a surveying instrument (11 POINTs and 10 LINEs on two layers, texts on a third),
// when the shared drawings are present: every layer chosen by the header icon, one inch per
// unit; the entities read are those other readers count, at 0.0254 of their file values.
TEST_F(DxfImportDlgsTest, ASharedDrawingReadsWhatTheDialogChose)
{
    const std::filesystem::path file =
        std::filesystem::path(GLEBIXON_TESTDATA_DIR) / "dxf" / "Leica_Disto_S910.dxf";
    if (!std::filesystem::is_regular_file(file))
        GTEST_SKIP() << "no drawing at " << file;
    DXFFileCls importer;
    importer.path = HostPath(file);
    ASSERT_TRUE(ScanDxfLayers(importer));
    ASSERT_EQ(importer.layers.count, 2) << "the texts' layer carries nothing read";
    Answer("dialog 32570: click 4; value 13 1; click 15; click 1");
    ASSERT_EQ(DxfOptionsLoop(importer), 0);
    std::vector<DxfEntityRecord> log;
    importer.entityLog = &log;
    ASSERT_TRUE(ReadDxfEntities(importer));
    std::map<DxfEntityKind, int> kinds;
    double minX = 1e300, maxX = -1e300;
    for (const DxfEntityRecord& record : log) {
        ++kinds[record.kind];
        for (size_t i = 0; i < record.xyz.size(); i += 3) {
            minX = std::min(minX, record.xyz[i]);
            maxX = std::max(maxX, record.xyz[i]);
        }
    }
    EXPECT_EQ(kinds, (std::map<DxfEntityKind, int>{{DxfPointEntity, 11}, {DxfLineEntity, 10}}));
    // The extent another reader gives, in file units, to its six decimals.
    EXPECT_NEAR(minX, -0.116359 * 0.0254, 1e-6 * 0.0254);
    EXPECT_NEAR(maxX, 1.080163 * 0.0254, 1e-6 * 0.0254);
}

}  // namespace
