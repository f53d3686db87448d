// dialogs/NoticeDlgs.h - notices and questions: the work-in-progress notice and the
// update question (the about box is dialogs/AboutDlg.h).
//
// Fakes until the dialogs land (NoticeDlgsFake.cpp).
#pragma once

#include "SettingsDialog.h"

// The notice, modal dialog 32563; true when closed with OK.
bool WorkInProgressDlg(SettingsDlgHead& record);

// The record of the update question: the check box "Don't show this dialog again".
struct UpdateProjectDlgRec {
    UInt8 dontShowAgain = 0;
};
// The fake: number 0, confirmed; 1, confirmed with the box ticked; any other, declined.
bool UpdateProjectDlg(UpdateProjectDlgRec& record);
