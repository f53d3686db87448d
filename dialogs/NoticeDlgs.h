// dialogs/NoticeDlgs.h - notices and questions: the work-in-progress notice and the update
// question (the about box is dialogs/AboutDlg.h, the mesh-conversion question
// dialogs/TerrainDlgs.h).
#pragma once

#include "SettingsDialog.h"

constexpr Int16 WorkInProgressDlgId = 32563;
constexpr Int16 UpdateProjectDlgId = 32574;

// The notice "WORK IN PROGRESS!", modal dialog 32563; a click on its picture or text closes it
// too. True when closed with OK.
bool WorkInProgressDlg(SettingsDlgHead& record);

// The record of the update question: the check box "Don't show this dialog again" as it was
// when either button closed the dialog.
struct UpdateProjectDlgRec {
    UInt8 dontShowAgain = 0;
};
// Asks whether to apply an update to the project, modal dialog 32574 (Yes, No); true for Yes.
bool UpdateProjectDlg(UpdateProjectDlgRec& record);
