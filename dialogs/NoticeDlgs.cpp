// dialogs/NoticeDlgs.cpp - the work-in-progress notice and the update question.
#include "NoticeDlgs.h"

#include "DialogServices.h"

#include "common/ResString.h"
#include "common/StringLists.h"
#include "hostcalls/HostCalls.h"

#include "HostDialogs.h"

namespace {

constexpr Int16 WorkInProgressPicture = 32686;

void SetText(Int16 d, Int16 item, const MV_String& text) { DGSetItemText(d, item, TextUnits(text)); }

// Both notices: the texts, the client size and no item in focus at init.
void InitNotice(Int16 d, Int16 width, Int16 height)
{
    DGSetDialogClientSize(d, width, height, 0, false);
    // Item -1 takes the focus away from every item, so no control appears preselected when the
    // notice opens.
    DGSetFocus(d, -1);
}

Int16 WorkInProgressDlgProc(Int16 message, Int16 dialId, Int16 item, void* userData,
                            void* /*msgData*/)
{
    // The caller's record arrives as user data. Its dialogId is set at init and goes back to 0 at
    // close, so a value other than 0 means the notice is open.
    auto& record = *static_cast<SettingsDlgHead*>(userData);
    switch (message) {
    case DG_MSG_INIT:
        record.dialogId = dialId;
        SetText(dialId, 1, CommonText(64));
        SetText(dialId, 2, CommonText(5));
        // Item 2 gets its text although it is hidden; the click case still accepts its number.
        DGHideItem(dialId, 2);
        SetItemIcon(dialId, 3, WorkInProgressPicture);
        SetText(dialId, 4, LocalString(StringList::ToolTexts, 37));
        InitNotice(dialId, 260, 284);
        return 0;
    case DG_MSG_CLOSE: record.dialogId = 0; return item;
    case DG_MSG_CLICK:
        if (item == 1 || item == 2)
            return item;
        // The picture and the text close the notice as well.
        DGAbortModalDialog(dialId);
        return 1;
    default: return 0;
    }
}

// Carries the caller's record through the dialog's single user data pointer, together with the id
// of the open dialog.
struct UpdateQuestion {
    UpdateProjectDlgRec* record;
    Int16 dialogId = 0;
};

void KeepAnswerBox(UpdateQuestion& q, Int16 d)
{
    // The box is read straight from the dialog, so this must run while its items still exist: on a
    // click or in the close message, not after DGModalDialog has returned.
    q.record->dontShowAgain = DGGetCheckBoxState(d, 5) ? 1 : 0;
}

Int16 UpdateProjectDlgProc(Int16 message, Int16 dialId, Int16 item, void* userData,
                           void* /*msgData*/)
{
    auto& q = *static_cast<UpdateQuestion*>(userData);
    switch (message) {
    case DG_MSG_INIT:
        q.dialogId = dialId;
        SetText(dialId, 1, LocalString(StringList::DialogTexts, 98));
        SetText(dialId, 2, LocalString(StringList::DialogTexts, 99));
        SetText(dialId, 3, LocalString(StringList::ToolTexts, 35));
        SetText(dialId, 5, LocalString(StringList::ToolTexts, 36));
        DGSetCheckBoxState(dialId, 5, false);
        InitNotice(dialId, 380, 118);
        return 0;
    case DG_MSG_CLOSE:
        // Whichever way it closes, the box's state is the answer to asking again.
        KeepAnswerBox(q, dialId);
        q.dialogId = 0;
        return item;
    case DG_MSG_CLICK:
        if (item == 2)
            KeepAnswerBox(q, dialId);
        // Only the two buttons end the dialog. A click on the check box or the text gives 0 and
        // leaves it open.
        return item == 1 || item == 2 ? item : 0;
    default: return 0;
    }
}

}  // namespace

bool WorkInProgressDlg(SettingsDlgHead& record)
{
    const GSResModule module = ACAPI_GetOwnResModule();
    return DGModalDialog(module, WorkInProgressDlgId, module, WorkInProgressDlgProc, &record) == 1;
}

bool UpdateProjectDlg(UpdateProjectDlgRec& record)
{
    // The answer starts at 0, so an old value cannot survive if the dialog does not open.
    record.dontShowAgain = 0;
    // The question lives on this stack frame, which is enough because the modal call returns only
    // after the dialog has closed. Only item 1 counts as yes; dontShowAgain is filled in for
    // either answer.
    UpdateQuestion q{&record};
    const GSResModule module = ACAPI_GetOwnResModule();
    return DGModalDialog(module, UpdateProjectDlgId, module, UpdateProjectDlgProc, &q) == 1;
}
