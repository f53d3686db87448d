// tests/host/DialogTabPageTest.cpp - tab pages: opened with their dialog, addressed by page id,
// answered by the scripted user item by item, closed with the dialog.
#include "DialogState.h"
#include "ResourceModule.h"

#include "HostDialogs.h"
#include "StandIn.h"
#include "StandInDialogs.h"
#include "tests/testing/ScenarioFailures.h"

#include <gtest/gtest.h>

namespace {

constexpr Int16 Main = 600;
constexpr Int16 PageA = 601;
constexpr Int16 PageB = 602;

StandIn::DialogItemResource Item(Int16 id, Int32 kind)
{
    StandIn::DialogItemResource item;
    item.id = id;
    item.kind = kind;
    item.width = 40;
    item.height = 20;
    return item;
}

StandIn::DialogResource Dialog(Int16 id, Int32 kind, std::vector<StandIn::DialogItemResource> items)
{
    StandIn::DialogResource dialog;
    dialog.id = id;
    dialog.kind = kind;
    dialog.items = std::move(items);
    return dialog;
}

// Dialog 600: 1 OK, 2 Cancel, 3 tab control with pages 601 and 602 (and 603, which is no
// page resource); each page: 1 edit 0 to 5, 2 check box.
GSResModule RegisterModule(bool badPage)
{
    StandIn::ResourceModule module;
    module.dialogs[Main] = Dialog(Main, DG_DIALOG_MODAL,
                                  {Item(1, DG_ITEM_BUTTON), Item(2, DG_ITEM_BUTTON),
                                   Item(3, DG_ITEM_TABCONTROL)});
    for (Int16 page : {PageA, PageB}) {
        module.dialogs[page] = Dialog(page, DG_DIALOG_TABPAGE,
                                      {Item(1, DG_ITEM_EDIT), Item(2, DG_ITEM_CHECKBOX)});
        // The first item is the edit field. Both limits are switched on, but just the upper one is
        // assigned; the lower one keeps the value the resource struct starts with.
        module.dialogs[page].items[0].hasMinimum = module.dialogs[page].items[0].hasMaximum = true;
        module.dialogs[page].items[0].maximum = 5.0;
    }
    // Each pair is the tab control's item id and a page id. Their order gives the tab numbers,
    // counted from 1, so tab 2 is page 602.
    module.tabPages[Main] = {{3, PageA}, {3, PageB}};
    if (badPage)
        module.tabPages[Main].push_back({3, 603});
    return StandIn::RegisterResourceModule(module);
}

// Lines of the form message:dialog:item, in order of arrival. Clearing them before each test keeps
// one test's calls out of the next one's comparison.
std::vector<std::string> messages;
Int16 pageOfInit = 0;

Int16 Proc(Int16 message, Int16 dialId, Int16 item, void*, void*)
{
    messages.push_back(std::to_string(message) + ":" + std::to_string(dialId) + ":" +
                       std::to_string(item));
    if (message == DG_MSG_INIT) {
        // Pages can already be addressed while the dialog handles its init message, so the edit
        // field of tab 2 is preset here through its page id.
        pageOfInit = DGTabControlGetTabPageId(dialId, 3, 2);
        DGSetItemValDouble(pageOfInit, 1, 2.0);
    }
    // A nonzero result ends the dialog and becomes the result of DGModalDialog. The dialog id is
    // tested as well because item numbers repeat on the pages: item 1 is OK in dialog 600 but an
    // edit field in 601.
    return message == DG_MSG_CLICK && item == 1 && dialId == Main ? 1 : 0;
}

class TabPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StandIn::ResetHost();
        messages.clear();
    }
    void TearDown() override
    {
        StandIn::ResetHost();
        scenario_failures::FailOnUnreported();
    }
    void Answer(const char* text)
    {
        StandIn::DialogAnswer answer;
        std::string error;
        // A failed ASSERT leaves just this helper, so a text that does not parse is never queued,
        // while the calling test runs on with the failure recorded.
        ASSERT_TRUE(StandIn::ParseDialogAnswer(text, &answer, &error)) << error;
        StandIn::QueueDialogAnswer(answer);
    }
    // The result points into the caller's vector, so that vector must be a named variable that
    // outlives the pointer. Null means that no dialog with this id was shown.
    static const StandIn::ShownDialog* Shown(const std::vector<StandIn::ShownDialog>& shown,
                                             Int16 id)
    {
        for (const StandIn::ShownDialog& d : shown)
            if (d.id == id)
                return &d;
        return nullptr;
    }
};

TEST_F(TabPageTest, PagesAreAnsweredByPageIdAndCloseWithTheirDialog)
{
    const GSResModule module = RegisterModule(false);
    Answer("dialog 600: value 601/1 9; click 602/2; text 602/1 3; click 1");
    EXPECT_EQ(DGModalDialog(module, Main, module, Proc, nullptr), 1);
    EXPECT_EQ(pageOfInit, PageB);
    // Both pages report to the dialog's own procedure under their page ids. They send no init
    // message of their own, and presetting 602/1 during init adds no change message. The closing
    // message follows the click on OK.
    EXPECT_EQ(messages, (std::vector<std::string>{"1:600:0", "6:601:1", "4:602:2", "6:602:1",
                                                  "4:600:1", "3:600:1"}));
    EXPECT_FALSE(DGIsDialogOpen(PageA));
    EXPECT_TRUE(StandIn::TakeScenarioFailures().empty());
    const std::vector<StandIn::ShownDialog> shown = StandIn::ShownDialogs();
    const StandIn::ShownDialog* a = Shown(shown, PageA);
    const StandIn::ShownDialog* b = Shown(shown, PageB);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->items[0].value, 5.0) << "kept inside the page item's range";
    // Typing the text 3 leaves the numeric value at the 2 set during init; text and value are kept
    // apart.
    EXPECT_EQ(b->items[0].value, 2.0);
    EXPECT_EQ(b->items[0].text, "3");
    EXPECT_EQ(b->items[1].value, 1.0);
    const StandIn::ShownDialog* main = Shown(shown, Main);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->items[2].value, 1.0) << "the first page is shown";
    StandIn::UnregisterResourceModule(module);
}

TEST_F(TabPageTest, PageIdsAndTheTabRange)
{
    const GSResModule module = RegisterModule(true);
    struct Seen {
        Int16 pages[4];
        double clamped;
    };
    // Static, because a lambda that is passed as a plain function pointer cannot capture a local
    // variable.
    static Seen seen;
    auto proc = [](Int16 message, Int16 dialId, Int16, void*, void*) -> Int16 {
        if (message == DG_MSG_INIT) {
            // Starts at 0 to cover the number just below the first tab, which is answered with
            // page id 0.
            for (Int16 p = 0; p < 4; ++p)
                seen.pages[p] = DGTabControlGetTabPageId(dialId, 3, p);
            // Asks for tab 7 of 3; the value read back is the last tab, 3.
            DGSetItemValLong(dialId, 3, 7);
            seen.clamped = DGGetItemValDouble(dialId, 3);
            DGAbortModalDialog(dialId);
        }
        return 0;
    };
    EXPECT_EQ(DGModalDialog(module, Main, module, proc, nullptr), 2);
    EXPECT_EQ(seen.pages[0], 0);
    EXPECT_EQ(seen.pages[1], PageA);
    EXPECT_EQ(seen.pages[2], PageB);
    EXPECT_EQ(seen.pages[3], 603) << "the resource names it, though it cannot open";
    EXPECT_EQ(seen.clamped, 3.0) << "three pages named";
    // The page that could not open is reported as a scenario failure while the dialog itself still
    // runs. It is taken here, ahead of the check in TearDown.
    const std::vector<std::string> failures = StandIn::TakeScenarioFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("tab page 603"), std::string::npos) << failures[0];

    StandIn::DialogAnswer answer;
    std::string error;
    // A page id that is not a number and a missing item number after the slash are both refused.
    EXPECT_FALSE(StandIn::ParseDialogAnswer("dialog 600: click x/1", &answer, &error));
    EXPECT_FALSE(StandIn::ParseDialogAnswer("dialog 600: click 601/", &answer, &error));
    StandIn::UnregisterResourceModule(module);
}

}  // namespace
