// tests/shell/SettingsCaptureDlgsTest.cpp - the settings capture and restore dialogs with the
// add-on's resources, answered by the scripted user: what they show, and how each way out ends
// them.
#include "dialogs/SettingsCaptureDlgs.h"

#include "InProcessAddOn.h"
#include "StandInDialogs.h"

#include <string>
#include <vector>

namespace {

// Runs the same checks over the two layouts of the settings dialog, with the item numbers that
// differ between them held in a table. A test queues the scripted click with Answer, calls the
// layout's show function, and then inspects the record of the dialog last shown. The answer must
// be queued before the call, since the dialog takes its click while it runs.
struct Layout {
    Int16 id;
    bool (*show)(PrefsDlgData& record);
    Int16 width, height;
    Int16 title, firstLine, capture, restore, switchItem;
};
// The eight explanation lines follow one another from firstLine, here items 5 to 12, directly
// before the capture button at 13. In the advanced layout they are items 7 to 14, before 15.
const Layout Basic = {32557, PrefsBasicDlg, 340, 263, 3, 5, 13, 14, 15};
const Layout Advanced = {32521, PrefsAdvancedDlg, 450, 260, 6, 7, 15, 16, 17};

class SettingsCaptureDlgsTest : public InProcessAddOn {
protected:
    // With no dialog shown this gives an empty record, so the comparisons fail in the ordinary way
    // instead of reading the back of an empty list.
    static StandIn::ShownDialog Last()
    {
        const auto shown = StandIn::ShownDialogs();
        return shown.empty() ? StandIn::ShownDialog{} : shown.back();
    }
    // The result refers into the record passed in, so that record must live as long as the
    // reference is used.
    static const StandIn::ShownItem& Item(const StandIn::ShownDialog& d, Int16 id)
    {
        // The fallback is static so that the reference returned for an unknown item stays valid.
        // The failure added below does not stop the test, and later items are still compared.
        static const StandIn::ShownItem none;
        for (const auto& item : d.items)
            if (item.id == id)
                return item;
        ADD_FAILURE() << "no item " << id;
        return none;
    }
};

TEST_F(SettingsCaptureDlgsTest, BothLayoutsShowTheExplanationWithOkHidden)
{
    const std::vector<std::string> lines = {
        "By clicking on the \"Capture settings\" button, you store",
        "the current configuration of the Glebixon dialog settings.",
        "These will then be used whenever you restart Glebixon.",
        "   ",
        "By clicking on the \"Restore settings\" button, you restore",
        "the default settings of the Glebixon library. All modifications",
        "made in the dialog boxes will be replaced by these values.",
        "   "};
    // The advanced layout must come last, because the check after the loop reads the dialog shown
    // last.
    for (const Layout* m : {&Basic, &Advanced}) {
        SCOPED_TRACE(m->id);
        PrefsDlgData record;
        Answer("dialog " + std::to_string(m->id) + ": click 2");
        EXPECT_FALSE(m->show(record));
        const StandIn::ShownDialog d = Last();
        EXPECT_EQ(d.id, m->id);
        EXPECT_EQ(d.title, "Settings");
        EXPECT_EQ(d.width, m->width);
        EXPECT_EQ(d.height, m->height);
        EXPECT_FALSE(Item(d, 1).visible);
        EXPECT_EQ(Item(d, 2).text, "Cancel");
        EXPECT_EQ(Item(d, m->title).text, "Glebixon settings");
        for (Int16 i = 0; i < 8; ++i)
            EXPECT_EQ(Item(d, Int16(m->firstLine + i)).text, lines[size_t(i)]);
        EXPECT_EQ(Item(d, m->capture).text, "Capture settings");
        EXPECT_EQ(Item(d, m->restore).text, "Restore settings");
        EXPECT_EQ(Item(d, m->switchItem).image, 32515);
    }
    // The advanced layout's logo (its banner: tests/scenarios/settings-capture.scn).
    EXPECT_EQ(Item(Last(), 5).image, 32501);
}

// Cancel, the switch and the two command buttons are the only ways out; the buttons run their
// action once and end the dialog as Cancel does, the switch only sets its flag.
TEST_F(SettingsCaptureDlgsTest, EachButtonEndsTheDialogItsWay)
{
    // Capture, Restore and Cancel give the same return value and the same flag, so only the two
    // counters tell them apart.
    enum Button { Cancel, Capture, Restore, Switch };
    const struct {
        Button button;
        UInt8 switchFlag;
        int captured, restored;
    } cases[] = {
        {Cancel, 0, 0, 0}, {Capture, 0, 1, 0}, {Restore, 0, 0, 1}, {Switch, 1, 0, 0}};
    for (const Layout* m : {&Basic, &Advanced})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(m->id) + " button " + std::to_string(c.button));
            int captured = 0;
            int restored = 0;
            // The record holds just a pointer to the actions, so they are declared in the same
            // scope and outlive the call. The counters also show a button that runs its action
            // twice.
            const SettingsCaptureActions actions{[&] { ++captured; }, [&] { ++restored; }};
            PrefsDlgData record;
            record.actions = &actions;
            // The flag starts as the opposite of what is expected: 0 before the switch, which must
            // set it, and 1 before the other buttons, which must clear it.
            record.switchRequested = c.button == Switch ? 0 : 1;
            const Int16 item = c.button == Cancel    ? 2
                               : c.button == Capture ? m->capture
                               : c.button == Restore ? m->restore
                                                     : m->switchItem;
            Answer("dialog " + std::to_string(m->id) + ": click " + std::to_string(item));
            EXPECT_FALSE(m->show(record));
            // No answer left over means that the one click was used.
            EXPECT_EQ(StandIn::PendingDialogAnswers(), 0u);
            // The dialog ends with Cancel's item number whichever button was clicked, so a switch
            // is recognised by its flag and not by the result.
            EXPECT_EQ(Last().result, 2);
            EXPECT_EQ(record.switchRequested, c.switchFlag);
            EXPECT_EQ(record.dialogId, 0);
            EXPECT_EQ(captured, c.captured);
            EXPECT_EQ(restored, c.restored);
        }
}

}  // namespace
