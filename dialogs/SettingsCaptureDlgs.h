// dialogs/SettingsCaptureDlgs.h - the settings capture and restore dialogs.
//
// PrefsBasicDlg (32557) and PrefsAdvancedDlg (32521, with the banner and logo) show the same
// explanation and two command buttons: "Capture settings" keeps the current settings as those
// of every start, "Restore settings" goes back to the settings part's defaults. Either runs its
// action and closes the dialog as Cancel does; OK is hidden, so a dialog ends by Cancel, by one
// of the two buttons, or by its switch button (the switch flag set, the position saved).
#pragma once

#include "SettingsDialog.h"

#include <functional>

constexpr Int16 PrefsBasicDlgId = 32557;
constexpr Int16 PrefsAdvancedDlgId = 32521;

// What the two buttons do: the shell's capture and restore of the whole settings object, which
// report their own failures.
struct SettingsCaptureActions {
    std::function<void()> capture;
    std::function<void()> restore;
};

// The record of one dialog: the head, and the actions (not owned; a null one does nothing).
struct PrefsDlgData : SettingsDlgHead {
    const SettingsCaptureActions* actions = nullptr;
};

// True for a close with item 1, which is hidden: callers go by the switch flag.
bool PrefsBasicDlg(PrefsDlgData& record);
bool PrefsAdvancedDlg(PrefsDlgData& record);
