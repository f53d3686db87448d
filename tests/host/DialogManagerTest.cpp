// tests/host/DialogManagerTest.cpp - the headless dialog manager and its scripted user.
//
// A small dialog resource is registered as the host's module; a callback records the messages
// it receives and acts as a dialog's handler would.
#include "ResourceModule.h"

#include "HostDialogs.h"
#include "StandIn.h"
#include "StandInDialogs.h"
#include "tests/testing/ScenarioFailures.h"

#include <gtest/gtest.h>

namespace {

// Runs modal dialogs without a screen and checks what their callback receives and what the dialog
// record keeps. RegisterTestModule supplies an outer and an inner dialog, Answer parses and queues
// scripted steps, and Run opens the outer dialog, whose messages Callback writes into the shared
// Recorder. Answers must be queued before Run, because the modal call plays them and returns only
// once the dialog has closed. Problems the host meets go to a list of scenario failures, which a
// test must take if it expects them.
constexpr Int16 TestDialog = 500;
constexpr Int16 InnerDialog = 501;

StandIn::DialogItemResource Item(Int16 id, Int32 kind, const char16_t* text = u"")
{
    StandIn::DialogItemResource item;
    item.id = id;
    item.kind = kind;
    item.width = 50;
    item.height = 20;
    item.text = text;
    return item;
}

// Items: 1 OK, 2 Cancel, 3 list, 4 edit 0 to 10, 5 check box, 6 button opening the inner dialog,
// 7 user item, 8 pop-up, 9 rich edit.
GSResModule RegisterTestModule()
{
    StandIn::ResourceModule module;
    StandIn::DialogResource dialog;
    dialog.id = TestDialog;
    dialog.kind = DG_DIALOG_MODAL;
    dialog.title = u"Test";
    dialog.items = {Item(1, DG_ITEM_BUTTON, u"OK"), Item(2, DG_ITEM_BUTTON, u"Cancel"),
                    Item(3, DG_ITEM_LISTBOX),       Item(4, DG_ITEM_EDIT),
                    Item(5, DG_ITEM_CHECKBOX),      Item(6, DG_ITEM_BUTTON),
                    Item(7, DG_ITEM_USERITEM),      Item(8, DG_ITEM_POPUP),
                    Item(9, DG_ITEM_RICHEDIT)};
    // Item ids start at 1 and the vector at 0, so items[3] is item 4, the edit field.
    dialog.items[3].hasMinimum = dialog.items[3].hasMaximum = true;
    dialog.items[3].maximum = 10.0;
    module.dialogs[TestDialog] = dialog;
    StandIn::DialogResource inner;
    inner.id = InnerDialog;
    inner.kind = DG_DIALOG_MODAL;
    inner.title = u"Inner";
    inner.items = {Item(1, DG_ITEM_BUTTON, u"OK"), Item(2, DG_ITEM_BUTTON, u"Cancel")};
    module.dialogs[InnerDialog] = inner;
    module.icons[32758] = "language Italian";
    return StandIn::RegisterResourceModule(module);
}

// The -1 defaults mark what was never written: 0 is a real answer for a list without a selection,
// so it could not show that the close message failed to arrive.
struct Recorder {
    GSResModule module = InvalidResModule;
    std::vector<std::string> messages;  // "message:item"
    Int16 innerResult = -1;
    Int32 listSelectedAtClose = -1;
    double editAtClose = -1;
    std::vector<std::string> listClicks;  // "row selected-row" of each click on the list
};

// Serves both dialogs with one Recorder. A non-zero return closes the dialog with that number as
// the result of DGModalDialog, while 0 keeps it open. The dialog id is checked at init and close
// because the inner dialog has only items 1 and 2, so calls for items 3, 4 and 8 would miss there.
Int16 Callback(Int16 message, Int16 dialId, Int16 item, void* userData, void* msgData)
{
    auto& r = *static_cast<Recorder*>(userData);
    r.messages.push_back(std::to_string(message) + ":" + std::to_string(item));
    if (message == DG_MSG_INIT && dialId == TestDialog) {
        DGSetDialogTitle(dialId, u"Set at init");
        for (Int16 row = 1; row <= 3; ++row) {
            DGListInsertItem(dialId, 3, DG_LIST_BOTTOM);
            DGListSetTabItemText(dialId, 3, row, 1, row == 2 ? u"two" : u"");
        }
        DGListSetTabItemIcon(dialId, 3, 1, 1, r.module, 32758);
        // Starting on row 1 lets a test tell a scripted selection from the initial one: after
        // "select 3 2" the close handler must read 2.
        DGListSelectItem(dialId, 3, 1);
        DGPopUpInsertItem(dialId, 8, DG_POPUP_BOTTOM);
        DGPopUpInsertItem(dialId, 8, DG_POPUP_BOTTOM);
        DGSetItemValDouble(dialId, 4, 42.0);  // kept inside 0 to 10
        if (msgData != nullptr)
            r.messages.push_back("init data");
    }
    if (message == DG_MSG_UPDATE) {
        // The update must name the same item as the message and end at 50, the width that Item
        // gives. The verdict is added to the entry pushed at the top of this call, giving "16:7
        // ok" or "16:7 bad".
        const auto* data = static_cast<const DGUserUpdateData*>(msgData);
        r.messages.back() += data && data->item == item && data->right == 50 ? " ok" : " bad";
    }
    if (message == DG_MSG_CLICK && (item == 1 || item == 2))
        return item;
    // The selection is read during the click itself, which shows that the host selects the row
    // before it sends the message. A row of -1 would mean that no click data came.
    if (message == DG_MSG_CLICK && item == 3) {
        const auto* data = static_cast<const DGItemClickData*>(msgData);
        r.listClicks.push_back(std::to_string(data != nullptr ? data->row : -1) + " " +
                               std::to_string(DGListGetSelected(dialId, 3, 1)));
    }
    // The inner modal call runs inside the outer dialog's click and returns before it ends. This
    // branch then falls through to return 0, so the outer dialog stays open for its next step.
    if (message == DG_MSG_CLICK && item == 6)
        r.innerResult = DGModalDialog(r.module, InnerDialog, r.module, Callback, userData);
    // Values are read here because the dialog still answers during its close message; after Run
    // returns it is closed, and calls to it are reported as failures.
    if (message == DG_MSG_CLOSE && dialId == TestDialog) {
        r.listSelectedAtClose = DGListGetSelected(dialId, 3, 1);
        r.editAtClose = DGGetItemValDouble(dialId, 4);
    }
    return 0;
}

class DialogManagerTest : public ::testing::Test {
protected:
    // The reset reports answers left in the queue, so the failures are emptied after it; the other
    // way round, leftovers would count against the coming test.
    void SetUp() override
    {
        StandIn::ResetHost();
        StandIn::TakeScenarioFailures();
        recorder_.module = RegisterTestModule();
    }
    // The reset comes first so that answers the test never used are already on the failure list
    // when FailOnUnreported runs.
    void TearDown() override
    {
        StandIn::ResetHost();
        scenario_failures::FailOnUnreported();
        StandIn::UnregisterResourceModule(recorder_.module);
    }
    // A failed ASSERT leaves only this helper: the test is marked as failed but goes on, with no
    // answer queued.
    void Answer(const std::string& text)
    {
        StandIn::DialogAnswer answer;
        std::string error;
        ASSERT_TRUE(StandIn::ParseDialogAnswer(text, &answer, &error)) << error;
        StandIn::QueueDialogAnswer(answer);
    }
    Int16 Run() { return DGModalDialog(recorder_.module, TestDialog, recorder_.module, Callback, &recorder_); }
    Recorder recorder_;
};

TEST_F(DialogManagerTest, ScriptedStepsReachTheCallbackInOrder)
{
    Answer("dialog 500: select 3 2; value 4 12; click 5; text 4 typed; click 1");
    EXPECT_EQ(Run(), 1);
    EXPECT_TRUE(StandIn::TakeScenarioFailures().empty());
    // Each entry is message code, then item: init (1), the user item's update (16), changes (6),
    // the check box click (4), and close (3) with the button that ended it. What Callback itself
    // sets at init leaves no change entry; only the scripted steps do.
    const std::vector<std::string> expected = {"1:0", "16:7 ok", "6:3", "6:4", "4:5", "6:4",
                                               "4:1", "3:1"};
    EXPECT_EQ(recorder_.messages, expected);
    EXPECT_EQ(recorder_.listSelectedAtClose, 2);
    EXPECT_EQ(recorder_.editAtClose, 10.0) << "a typed value outside the range is kept inside it";

    const auto shown = StandIn::ShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Set at init");
    EXPECT_EQ(shown[0].result, 1);
    EXPECT_TRUE(shown[0].answered);
    // Record indexes are one below the host's numbers: items[2] is item 3, rows[1] is row 2 and
    // texts[0] is its first field.
    const StandIn::ShownItem& list = shown[0].items[2];
    ASSERT_EQ(list.rows.size(), 3u);
    EXPECT_EQ(list.rows[1].texts[0], "two");
    EXPECT_EQ(list.rows[0].icons[0], 32758);
    EXPECT_EQ(shown[0].items[3].text, "typed");
    EXPECT_EQ(shown[0].items[4].value, 1.0) << "the click flipped the check box";
}

TEST_F(DialogManagerTest, UnannouncedOrUnfinishedDialogsAreReportedAndCancelled)
{
    struct Case {
        const char* answer;  // nullptr: nothing announced
        const char* failure;
        size_t pendingAfter;
        Int16 result;
    };
    // An answer for another dialog or for an alert is not consumed, so one stays pending and the
    // dialog closes with Cancel, 2. A bad step is reported but the script goes on: "click 99;
    // click 1" still ends with 1. Steps left after the closing click are reported too, without
    // changing the result.
    const Case cases[] = {
        {nullptr, "unexpected dialog 500 \"Set at init\": closed with Cancel", 0, 2},
        {"dialog 501", "unexpected dialog 500 \"Set at init\": closed with Cancel", 1, 2},
        {"alert", "unexpected dialog 500", 1, 2},
        {"dialog 500: select 3 1", "still open after its scripted steps", 0, 2},
        {"dialog 500: select 3 9; click 2", "has no row 9", 0, 2},
        {"dialog 500: click 3 9; click 2", "has no row 9 to click", 0, 2},
        {"dialog 500: click 5 1; click 2", "has no row 1 to click", 0, 2},
        {"dialog 500: click 1; click 2", "closed before all its steps ran", 0, 1},
        {"dialog 500: click 99; click 1", "has no item 99", 0, 1},
    };
    for (const Case& c : cases) {
        // The case before may have left an answer pending, which this reset reports. Taking the
        // failures right after it makes failures[0] belong to the present case.
        StandIn::ResetHost();
        StandIn::TakeScenarioFailures();
        if (c.answer != nullptr)
            Answer(c.answer);
        const Int16 result = Run();
        const auto failures = StandIn::TakeScenarioFailures();
        ASSERT_FALSE(failures.empty()) << c.answer;
        EXPECT_NE(failures[0].find(c.failure), std::string::npos) << failures[0];
        EXPECT_EQ(StandIn::PendingDialogAnswers(), c.pendingAfter) << c.failure;
        EXPECT_EQ(result, c.result) << c.failure;
    }
}

TEST_F(DialogManagerTest, ClickOnAListRowSelectsItAndCarriesTheRow)
{
    // The first click names row 3, which is selected before the message. The second names none, so
    // it carries row 0 while row 3 stays selected.
    Answer("dialog 500: click 3 3; click 3; click 1");
    EXPECT_EQ(Run(), 1);
    EXPECT_TRUE(StandIn::TakeScenarioFailures().empty());
    const std::vector<std::string> expected = {"3 3", "0 3"};
    EXPECT_EQ(recorder_.listClicks, expected) << "a click without a row leaves the selection";
}

TEST_F(DialogManagerTest, TrackSetsTheValueAndSendsATrack)
{
    // Tracking sends message 7 alone, with no change or click beside it. The value 30 is cut to
    // the upper bound 10, which the close handler then reads.
    Answer("dialog 500: track 4 7; track 4 30; click 1");
    EXPECT_EQ(Run(), 1);
    EXPECT_TRUE(StandIn::TakeScenarioFailures().empty());
    const std::vector<std::string> expected = {"1:0", "16:7 ok", "7:4", "7:4", "4:1", "3:1"};
    EXPECT_EQ(recorder_.messages, expected);
    EXPECT_EQ(recorder_.editAtClose, 10.0) << "kept inside the range, as any value";
}

// What the add-on set of fonts, row heights and tab fields shows in the dialog's record.
Int16 LayoutCallback(Int16 message, Int16 dialId, Int16 item, void* /*userData*/,
                     void* /*msgData*/)
{
    if (message == DG_MSG_INIT) {
        DGRichEditSetFont(dialId, 9, u"Courier New", 12);
        DGListSetItemHeight(dialId, 3, 15);
        // The count is raised to 2 before field 2 gets its data, since a list starts with one
        // field.
        DGListSetTabFieldCount(dialId, 3, 2);
        DGListSetTabFieldData(dialId, 3, 2, 81, 160);
    }
    return message == DG_MSG_CLICK ? item : 0;
}

TEST_F(DialogManagerTest, ShownDialogKeepsFontsRowHeightsAndTabFields)
{
    Answer("dialog 500: click 1");
    // LayoutCallback ignores its user data, so null will do here; Callback would dereference it.
    EXPECT_EQ(DGModalDialog(recorder_.module, TestDialog, recorder_.module, LayoutCallback,
                            nullptr),
              1);
    const auto shown = StandIn::ShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    const StandIn::ShownItem& list = shown[0].items[2];
    const StandIn::ShownItem& rich = shown[0].items[8];
    EXPECT_EQ(rich.fontName, "Courier New");
    EXPECT_EQ(rich.fontSize, 12);
    EXPECT_EQ(list.rowHeight, 15);
    const std::vector<std::pair<Int16, Int16>> fields = {{0, 0}, {81, 160}};
    EXPECT_EQ(list.tabFields, fields) << "a field without data shows 0, 0";
    EXPECT_EQ(shown[0].items[3].tabFields.size(), 1u) << "one field by default";
}

TEST_F(DialogManagerTest, NestedDialogTakesTheNextAnswer)
{
    // The first answer is still playing when its click on item 6 opens the inner dialog, which
    // takes the second answer. The outer script then resumes with "click 1".
    Answer("dialog 500: click 6; click 1");
    Answer("dialog 501: click 2");
    EXPECT_EQ(Run(), 1);
    EXPECT_TRUE(StandIn::TakeScenarioFailures().empty());
    EXPECT_EQ(recorder_.innerResult, 2);
    const auto shown = StandIn::ShownDialogs();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].id, TestDialog) << "listed in the order opened";
    EXPECT_EQ(shown[1].id, InnerDialog);
}

TEST_F(DialogManagerTest, AlertsTakeAlertAnswers)
{
    Answer("alert 2");
    EXPECT_EQ(DGAlert(DG_ERROR, u"Error", u"Text", u"", u"OK", u"Retry", nullptr), 2);
    // Nothing is queued any more, so the alert returns button 1 and leaves one failure.
    EXPECT_EQ(DGAlert(DG_INFORMATION, u"Info", u"More", nullptr, u"OK", nullptr, nullptr), 1);
    const auto failures = StandIn::TakeScenarioFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("unexpected alert \"Info\""), std::string::npos);
    Answer("alert 3");
    EXPECT_EQ(DGAlert(DG_ERROR, u"Error", u"Text", u"", u"OK", nullptr, nullptr), 1)
        << "a button the alert does not have";
    EXPECT_EQ(StandIn::TakeScenarioFailures().size(), 1u);
    const auto shown = StandIn::ShownDialogs();
    ASSERT_EQ(shown.size(), 3u);
    // The null third button is left out of the record, and a null small text is recorded as an
    // empty string.
    EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"OK", "Retry"}));
    EXPECT_EQ(shown[1].alertKind, DG_INFORMATION);
    EXPECT_EQ(shown[1].smallText, "");
}

TEST_F(DialogManagerTest, AnswersNeverUsedAreReportedAtReset)
{
    Answer("dialog 500");
    Answer("alert");
    StandIn::ResetHost();
    // One failure for each unused answer. Taking them here also keeps them from failing the test
    // in TearDown.
    EXPECT_EQ(StandIn::TakeScenarioFailures().size(), 2u);
    EXPECT_EQ(StandIn::PendingDialogAnswers(), 0u);
}

TEST_F(DialogManagerTest, MissingDialogAndClosedDialogCalls)
{
    // An unknown dialog id returns 0 without calling the callback. Together with the two calls on
    // a dialog that is not open, that makes the three failures counted below.
    EXPECT_EQ(DGModalDialog(recorder_.module, 999, recorder_.module, Callback, &recorder_), 0);
    EXPECT_TRUE(recorder_.messages.empty());
    DGSetItemText(TestDialog, 1, u"x");
    EXPECT_EQ(DGGetItemValLong(TestDialog, 4), 0);
    EXPECT_EQ(StandIn::TakeScenarioFailures().size(), 3u);
}

TEST(DialogAnswerSyntax, BadAnswersAreRefused)
{
    // Covers a missing id, an id that is no number, an unknown step, steps short of an argument, a
    // value that is no number, alert buttons out of range and an unknown kind of answer.
    const char* bad[] = {"",           "dialog",          "dialog x",   "dialog 500: push 1",
                         "dialog 500: click", "dialog 500: select 3", "dialog 500: value 4 abc",
                         "alert 4",    "alert yes",       "window 3"};
    for (const char* text : bad) {
        StandIn::DialogAnswer answer;
        std::string error;
        EXPECT_FALSE(StandIn::ParseDialogAnswer(text, &answer, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    StandIn::DialogAnswer answer;
    std::string error;
    ASSERT_TRUE(StandIn::ParseDialogAnswer("dialog 32734: select 3 4; text 6 a b; close 2",
                                           &answer, &error));
    ASSERT_EQ(answer.steps.size(), 3u);
    EXPECT_EQ(answer.steps[0].row, 4);
    // Text runs to the next semicolon, so its inner space is kept.
    EXPECT_EQ(answer.steps[1].text, u"a b");
    EXPECT_EQ(answer.steps[2].kind, StandIn::DialogStep::Close);
}

}  // namespace
