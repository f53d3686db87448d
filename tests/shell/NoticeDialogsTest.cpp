// tests/shell/NoticeDialogsTest.cpp - the work-in-progress notice and the update question with
// the add-on's resources, answered by the scripted user.
#include "dialogs/NoticeDlgs.h"

#include "InProcessAddOn.h"
#include "StandInDialogs.h"

#include <string>

namespace {

// Runs the two notice dialogs with scripted clicks and checks their texts and what they hand back
// in their records. Each test queues its clicks with Answer before calling the dialog, then reads
// the finished dialog through Last and Item. Last gives a copy of the latest dialog, or a blank
// one if none was shown.
class NoticeDialogsTest : public InProcessAddOn {
protected:
    static StandIn::ShownDialog Last()
    {
        const auto shown = StandIn::ShownDialogs();
        return shown.empty() ? StandIn::ShownDialog{} : shown.back();
    }
    // The result points into d, so with a temporary such as Last() it may be used only within the
    // same expression.
    static const StandIn::ShownItem* Item(const StandIn::ShownDialog& d, Int16 id)
    {
        for (const auto& item : d.items)
            if (item.id == id)
                return &item;
        return nullptr;
    }
};

TEST_F(NoticeDialogsTest, TheWorkNoticeClosesByItsPictureToo)
{
    SettingsDlgHead record;
    Answer("dialog 32563: click 1");
    EXPECT_TRUE(WorkInProgressDlg(record));
    EXPECT_EQ(Item(Last(), 4)->text, "WORK IN PROGRESS!");
    EXPECT_FALSE(Item(Last(), 2)->visible);
    EXPECT_EQ(record.dialogId, 0);
    // The picture aborts the dialog: it closes, though not by its OK (the caller ignores it).
    Answer("dialog 32563: click 3");
    WorkInProgressDlg(record);
    // Nothing left pending shows that both scripted clicks were used up.
    EXPECT_EQ(StandIn::PendingDialogAnswers(), 0u);
    EXPECT_EQ(Last().id, 32563);
    EXPECT_EQ(Last().width, 260);
}

TEST_F(NoticeDialogsTest, TheUpdateQuestionKeepsItsBoxWhicheverButton)
{
    const struct {
        const char* steps;
        bool yes;
        UInt8 box;
    } cases[] = {{"click 1", true, 0}, {"click 5; click 1", true, 1}, {"click 2", false, 0},
                 {"click 5; click 2", false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        UpdateProjectDlgRec record;
        // Starting from 1 shows that the dialog ignores the old value and opens unticked: without
        // a click on item 5 the record ends at 0, with one click at 1.
        record.dontShowAgain = 1;
        Answer(std::string("dialog 32574: ") + c.steps);
        EXPECT_EQ(UpdateProjectDlg(record), c.yes);
        EXPECT_EQ(record.dontShowAgain, c.box);
        const StandIn::ShownDialog asked = Last();
        EXPECT_EQ(Item(asked, 1)->text, "Yes");
        EXPECT_EQ(Item(asked, 3)->text, "We are going to apply an update to project. Continue?");
        EXPECT_EQ(Item(asked, 5)->text, "Don't show this dialog again");
    }
}

}  // namespace
