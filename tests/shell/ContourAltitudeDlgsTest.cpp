// tests/shell/ContourAltitudeDlgsTest.cpp - the contour-altitude settings pair run from the
// add-on's own resources: only the fields typed differently are written and flagged, in either
// dialog of the pair; Cancel writes nothing.
#include "dialogs/ContourAltitudeDlgs.h"

#include "InProcessAddOn.h"
#include "StandInLegacy.h"

#include <string>
#include <vector>

namespace {

// Drives the contour-altitude dialog pair with scripted answers and checks what comes back. Start
// builds the record that both tests begin from. The first test runs the whole pair and compares
// the confirmation, the five change flags and the record. The second opens the basic dialog alone,
// cancels it and inspects the items it showed. Answers must be queued before the dialog runs, one
// string for each dialog shown.
class ContourAltitudeDlgsTest : public InProcessAddOn {
protected:
    static ContourAltitudeSettings Start()
    {
        ContourAltitudeSettings s;
        s.altitude = 245.5;
        s.pointPen = 3;
        s.linePen = 5;
        s.lineType = 1;
        s.layer = 1;
        return s;
    }
};

TEST_F(ContourAltitudeDlgsTest, OnlyChangedFieldsAreWrittenAndFlagged)
{
    struct Case {
        const char* name;
        std::vector<std::string> answers;
        bool confirmed;
        std::vector<int> flags;  // altitude, point pen, line pen, line type, layer
        // Brace order here is altitude, point pen, line type, line pen, layer, so the two line
        // fields stand the other way round than in flags.
        ContourAltitudeSettings expected;
    };
    const ContourAltitudeSettings s = Start();
    // Clicks 1 and 2 confirm and cancel; 23 in dialog 32566 and 21 in dialog 32507 switch to the
    // other dialog. The same field has different item ids in each: the point pen is item 12 in the
    // first and item 11 in the second.
    const Case cases[] = {
        {"basic: the altitude and the point pen",
         {"dialog 32566: value 8 250.25; value 12 9; click 1"}, true, {1, 1, 0, 0, 0},
         {250.25, 9, s.lineType, s.linePen, s.layer}},
        {"basic: a move below 1e-7 is no change", {"dialog 32566: value 8 245.50000001; click 1"},
         true, {0, 0, 0, 0, 0}, s},
        // A value typed before a switch stays flagged though the confirming dialog started
        // with it.
        {"advanced after a switch: the line pen",
         {"dialog 32566: value 8 300; click 23", "dialog 32507: value 15 11; click 1"}, true,
         {1, 0, 1, 0, 0}, {300.0, s.pointPen, s.lineType, 11, s.layer}},
        {"advanced and back: the pen typed in the advanced dialog",
         {"dialog 32566: click 23", "dialog 32507: value 11 7; click 21",
          "dialog 32566: click 1"},
         true, {0, 1, 0, 0, 0}, {s.altitude, 7, s.lineType, s.linePen, s.layer}},
        {"a value typed back to the start: the confirming dialog's flag stays",
         {"dialog 32566: value 12 8; click 23", "dialog 32507: value 11 3; click 1"}, true,
         {0, 1, 0, 0, 0}, s},
        {"cancel", {"dialog 32566: value 8 1; value 17 12; click 2"}, false, {0, 0, 0, 0, 0}, s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& answer : c.answers)
            Answer(answer);
        ContourAltitudeSettings settings = s;
        // Zeroed, so a flag of 1 can only come from the run; the cancel case expects all five to
        // stay 0.
        UInt8 changed[5] = {};
        EXPECT_EQ(RunContourAltitudePair(settings, changed, 3, 4), c.confirmed);
        // Widened to int so that the whole array is compared at once and a failure prints numbers,
        // not characters.
        EXPECT_EQ(std::vector<int>(changed, changed + 5), c.flags);
        EXPECT_DOUBLE_EQ(settings.altitude, c.expected.altitude);
        EXPECT_EQ(settings.pointPen, c.expected.pointPen);
        EXPECT_EQ(settings.linePen, c.expected.linePen);
        EXPECT_EQ(settings.lineType, c.expected.lineType);
        EXPECT_EQ(settings.layer, c.expected.layer);
    }
}

TEST_F(ContourAltitudeDlgsTest, TheBasicDialogShowsTheRecordAndTheHeader)
{
    Answer("dialog 32566: click 2");
    ContourAltitudeDlgData data;
    ContourAltitudeSettings settings = Start();
    data.extras.headerMode = 3;
    data.extras.editedCount = 4;
    EXPECT_FALSE(ContourAltitudeBasicDlg(data, &settings));
    const auto shown = StandIn::ShownDialogs();
    // Stops here if nothing was shown, because back() on an empty list is undefined.
    ASSERT_FALSE(shown.empty());
    const StandIn::ShownDialog& d = shown.back();
    EXPECT_EQ(d.id, ContourAltitudeBasicDlgId);
    EXPECT_EQ(d.title, "Contour line settings");
    EXPECT_EQ(d.width, 350);
    EXPECT_EQ(d.height, 334);
    // A missing id records a failure and yields an empty item, so the remaining checks still run.
    const auto item = [&](Int16 id) {
        for (const StandIn::ShownItem& i : d.items)
            if (i.id == id)
                return i;
        ADD_FAILURE() << "no item " << id;
        return StandIn::ShownItem{};
    };
    EXPECT_EQ(item(3).text, "Editing 4 entities");
    EXPECT_EQ(item(7).text, "Altitude:");
    EXPECT_EQ(item(14).text, "Constraints");
    EXPECT_DOUBLE_EQ(item(8).value, 245.5);
    // Each pen is shown by two items: 12 and 13 both hold the point pen 3, 17 and 18 both the line
    // pen 5.
    EXPECT_EQ(item(12).value, 3);
    EXPECT_EQ(item(13).value, 3);
    EXPECT_EQ(item(17).value, 5);
    EXPECT_EQ(item(18).value, 5);
    EXPECT_EQ(item(19).value, 1);
    EXPECT_EQ(item(22).value, 1);
}

}  // namespace
