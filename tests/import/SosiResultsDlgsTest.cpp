// tests/import/SosiResultsDlgsTest.cpp - the SOSI results dialogs and the coordinate locator
// dialog in the stand-in with the 22 build's resources: counts in full, the terrain position
// and the limited area at projected coordinates, "Import again...", the contour altitude
// filter, the locator items by mode, and the locator's values and style.
#include "SosiTesting.h"

#include "import/ImportResultsDlgs.h"
#include "import/ImportServices.h"

namespace {

using StandIn::ShownDialog;

// A reading at projected coordinates.
const double Box[4] = {250000.0, 6650000.0, 251000.0, 6651500.0};

// ImportOffset lives outside the importer and the dialog reads it, so it is zeroed before and
// after each test; otherwise the offset set for the drawing import would shift the numbers of the
// next test.
class SosiResultsDlgsTest : public SosiTest {
protected:
    void SetUp() override
    {
        SosiTest::SetUp();
        ServeAddOnResources();
        ImportOffset = {0.0, 0.0};
    }
    void TearDown() override
    {
        ImportOffset = {0.0, 0.0};
        // Answers are queued before the dialog opens. One left over means that an expected dialog
        // never came up, which the value checks alone might not show.
        EXPECT_EQ(StandIn::PendingDialogAnswers(), 0u);
        SosiTest::TearDown();
    }
    // The extent and the area to import start equal, both as smallest x, smallest y, largest x,
    // largest y, so any difference after the dialog comes from the scripted steps.
    static void Prepare(SOSIFileCls& importer, Int32 mode, Int32 read = 10, Int32 kept = 8)
    {
        importer.mode = mode;
        for (int i = 0; i < 4; ++i)
            importer.extent[i] = importer.importArea[i] = Box[i];
        importer.pointsRead = read;
        importer.pointsKept = kept;
    }
    static double Value(const ShownDialog& shown, Int16 item)
    {
        return ShownItemOf(shown, item).value;
    }
};

TEST_F(SosiResultsDlgsTest, CountsInFullAndThePositionTypedAtProjectedCoordinates)
{
    SOSIFileCls importer;
    Prepare(importer, 1, 1234567, 1000);
    // Fields show coordinates minus this offset. The smallest x would read 250000 - 249000 = 1000
    // until the script types 0 there, which moves the x offset to 250000.
    importer.offset[0] = 249000.0;
    importer.offset[1] = 6649000.0;
    // The smallest x typed as 0, then the area: in order and inside the data.
    Answer("dialog 32540: value 20 0; click 29; value 35 400; value 31 1200; value 33 300; "
           "value 37 2000; click 1");
    ImportResultsRecord record;
    ASSERT_TRUE(SosiResultsDlg(record, importer));
    // The recorded items hold the state after the scripted steps, so typed values and their
    // effects on other fields can be read here.
    const ShownDialog shown = LastShownDialog();
    EXPECT_EQ(shown.title, "SOSI File Import");
    EXPECT_EQ(shown.width, 510);
    EXPECT_EQ(shown.height, 533);
    EXPECT_EQ(ShownItemOf(shown, 8).text, "1234567");
    EXPECT_EQ(ShownItemOf(shown, 10).text, "1000");
    // The points left out: 1234567 read less 1000 kept.
    EXPECT_EQ(ShownItemOf(shown, 12).text, "1233567");
    EXPECT_EQ(importer.offset[0], 250000.0);
    EXPECT_EQ(importer.offset[1], 6649000.0);
    // Largest x less the new offset, 251000 - 250000; the y below still uses the old offset,
    // 6651500 - 6649000 = 2500.
    EXPECT_EQ(Value(shown, 24), 1000.0);
    EXPECT_EQ(Value(shown, 25), 2500.0);
    EXPECT_FALSE(ShownItemOf(shown, 24).enabled);
    EXPECT_EQ(importer.limitedImport, 1);
    // Area values are typed relative to the offset: 250000 + 400. The largest x would be 250000 +
    // 1200 = 251200 and is cut to 251000; the smallest y would be 6649000 + 300 = 6649300 and is
    // raised to 6650000.
    EXPECT_EQ(importer.importArea[0], 250400.0);
    EXPECT_EQ(importer.importArea[2], 251000.0) << "held inside the data";
    EXPECT_EQ(importer.importArea[1], 6650000.0) << "held inside the data";
    EXPECT_EQ(importer.importArea[3], 6651000.0);
    EXPECT_LE(importer.importArea[0], importer.importArea[2]);
    // No locator database: the locator check box disabled and unchecked.
    EXPECT_TRUE(ShownItemOf(shown, 38).visible);
    EXPECT_FALSE(ShownItemOf(shown, 38).enabled);
    EXPECT_EQ(Value(shown, 38), 0.0);
    EXPECT_FALSE(ShownItemOf(shown, 39).enabled);

    SOSIFileCls drawing;
    Prepare(drawing, 2);
    Answer("dialog 32540: click 17; click 1");
    // The test never assigns drawing.offset, so the 100 expected below has to come from here, and
    // the smallest x then reads 250000 - 100 = 249900.
    ImportOffset = {100.0, 200.0};
    ImportResultsRecord again;
    ASSERT_TRUE(SosiResultsDlg(again, drawing));
    EXPECT_FALSE(ShownItemOf(LastShownDialog(), 38).visible) << "no locator in the drawing";
    EXPECT_FALSE(ShownItemOf(LastShownDialog(), 39).visible);
    EXPECT_EQ(drawing.offset[0], 100.0);
    EXPECT_EQ(Value(LastShownDialog(), 20), 249900.0);
}

// "Import again..." closes without taking the area; Cancel keeps a typed offset.
TEST_F(SosiResultsDlgsTest, ImportAgainAndCancel)
{
    SOSIFileCls importer;
    Prepare(importer, 0);
    importer.importAgain = 1;
    // Item 29 switches the limited area on, as in the test above, but without OK limitedImport
    // stays 0.
    Answer("dialog 32540: click 29; click 15");
    ImportResultsRecord record;
    EXPECT_FALSE(SosiResultsDlg(record, importer));
    EXPECT_EQ(importer.importAgain, 1);
    EXPECT_EQ(importer.limitedImport, 0);

    // The same importer goes in again with importAgain still 1 from the first run, so the 0 below
    // can only come from the dialog resetting it.
    Answer("dialog 32540: value 21 0; click 2");
    ImportResultsRecord cancelled;
    EXPECT_FALSE(SosiResultsDlg(cancelled, importer));
    EXPECT_EQ(importer.importAgain, 0) << "cleared at every opening";
    // Typing 0 as the smallest y gives 6650000 - 0. The offset is stored while typing, and Cancel
    // does not take it back.
    EXPECT_EQ(importer.offset[1], 6650000.0);
}

TEST_F(SosiResultsDlgsTest, ContourAltitudeFilter)
{
    // The fields from confirmed on are expectations: the return value, then what the importer
    // holds afterwards. Each case starts from altitudes 10 and 90 and equidistance 2.5, so those
    // numbers mean nothing was written.
    struct Case {
        const char* name;
        UInt32 contours;
        std::string steps;
        bool confirmed;
        UInt8 filter;
        double first, final, equidistance;
        bool altitudesEnabled;
    } cases[] = {
        {"no contour lines: nothing to filter", 0, "click 1", true, 0, 10, 90, 2.5, false},
        {"filter on, altitudes typed", 4, "click 41; value 43 20; value 45 80; click 1", true, 1,
         20, 80, 2.5, true},
        {"equidistance shown as it is, OK keeps it", 4, "click 41; click 1", true, 1, 10, 90,
         2.5, true},
        {"the check box at once, the altitudes only with OK", 4,
         "click 41; value 43 20; value 47 5; click 2", false, 1, 10, 90, 2.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SOSIFileCls importer;
        Prepare(importer, 0);
        importer.contourCount = c.contours;
        importer.firstAltitude = 10;
        importer.finalAltitude = 90;
        importer.equidistance = 2.5;
        Answer("dialog 32544: " + c.steps);
        ImportResultsRecord record;
        EXPECT_EQ(SosiResultsFilterDlg(record, importer), c.confirmed);
        const ShownDialog shown = LastShownDialog();
        EXPECT_EQ(shown.height, 613);
        EXPECT_EQ(ShownItemOf(shown, 41).text, "KURVE altitude filter");
        EXPECT_EQ(ShownItemOf(shown, 41).enabled, c.contours > 0);
        // Being enabled follows the check box, not just the presence of contour lines: with none,
        // both items are disabled, and with four, item 47 opens up once 41 is clicked.
        EXPECT_EQ(ShownItemOf(shown, 47).enabled, c.altitudesEnabled);
        EXPECT_EQ(importer.contourFilter, c.filter);
        EXPECT_EQ(importer.firstAltitude, c.first);
        EXPECT_EQ(importer.finalAltitude, c.final);
        EXPECT_EQ(importer.equidistance, c.equidistance);
    }
}

TEST_F(SosiResultsDlgsTest, LocatorValuesAndStyle)
{
    // bold and italic are the check boxes expected when the dialog opens, before the steps;
    // written is the style stored by OK. A style outside the four known words, here "bold", ticks
    // both boxes and is stored as "grassetto e corsivo".
    struct Case {
        const char* style;
        bool bold, italic;
        std::string steps;
        const char* written;
    } cases[] = {
        {"normale", false, false, "", "normale"},
        {"grassetto", true, false, "", "grassetto"},
        {"corsivo", false, true, "", "corsivo"},
        {"grassetto e corsivo", true, true, "", "grassetto e corsivo"},
        {"bold", true, true, "", "grassetto e corsivo"},
        {"normale", false, false, "click 26; ", "corsivo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.style) + " " + c.steps);
        LocatorRec locator;
        // Halves and quarters are exact in a double, so the values can be compared with EXPECT_EQ
        // after passing through the dialog.
        locator.originX = 250000.5;
        locator.originY = 6650000.25;
        locator.originZ = 12.0;
        locator.markerSize = 3.0;
        locator.fontSize = 2.5;
        locator.contourPen = 4;
        locator.textPen = 5;
        locator.style = MV_String(c.style);
        Answer("dialog 32541: " + c.steps + "value 7 6650100; track 24 9; click 1");
        ASSERT_TRUE(CoordinateLocatorDlg(locator));
        const ShownDialog shown = LastShownDialog();
        EXPECT_EQ(shown.title, "Coordinate Locator object");
        EXPECT_EQ(shown.width, 420);
        EXPECT_EQ(Value(shown, 25), c.bold ? 1.0 : 0.0);
        // A click on item 26 flips the italic box, so the expected state is inverted when the
        // steps contain it. In the last case false becomes true, and the style changes from
        // "normale" to "corsivo".
        EXPECT_EQ(Value(shown, 26), c.italic != (c.steps.find("26") != std::string::npos));
        EXPECT_EQ(Utf8Of(locator.style), c.written);
        EXPECT_EQ(locator.originX, 250000.5);
        EXPECT_EQ(locator.originY, 6650100.0);
        EXPECT_EQ(locator.originZ, 12.0);
        EXPECT_EQ(locator.contourPen, 4);
        EXPECT_EQ(locator.textPen, 9) << "the pen control and its edit follow each other";
        EXPECT_EQ(locator.markerSize, 3.0);
        EXPECT_EQ(locator.fontSize, 2.5);
    }
    // Cancel drops the typed x here, unlike the offset in the results dialog, which is stored at
    // once.
    LocatorRec kept;
    kept.style = MV_String("corsivo");
    Answer("dialog 32541: value 5 1; click 2");
    EXPECT_FALSE(CoordinateLocatorDlg(kept));
    EXPECT_EQ(kept.originX, 0.0);
}

}  // namespace
