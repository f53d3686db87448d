// dialogs/SettingsCaptureDlgs.cpp - the settings capture and restore dialogs.
#include "dialogs/SettingsCaptureDlgs.h"

#include "dialogs/DialogServices.h"

#include "common/ResString.h"
#include "common/StringLists.h"

namespace {

// Shows an explanation with two command buttons, in a basic and an advanced layout, and runs the
// caller's action for the button clicked. There are no values to edit, so the dialogs have no
// accept handler and keep only the head's position and switch flag. Click either runs an action
// and aborts the dialog, or closes it with 2, the switch flag telling a switch from a cancel.
constexpr Int16 TitleEntry = 15;       // "Settings"
constexpr Int16 GroupTitleEntry = 100; // "Glebixon settings"
constexpr Int16 CaptureEntry = 101;    // "Capture settings"
constexpr Int16 RestoreEntry = 102;    // "Restore settings"
constexpr Int16 FirstLineEntry = 103;  // the explanation's eight lines, 103 to 110
constexpr Int16 LineCount = 8;
constexpr Int16 SettingsPicture = 32687;  // the advanced dialog's picture

struct PrefsItems {
    Int16 title;  // the item that shows "Glebixon settings"
    Int16 firstLine, capture, restore, switchItem;
    bool advanced;
};
// The eight lines follow firstLine without a gap: items 5 to 12 here and 7 to 14 in the advanced
// layout, directly before the capture button. Another line would need the later items renumbered.
constexpr PrefsItems Basic = {3, 5, 13, 14, 15, false};
constexpr PrefsItems Advanced = {6, 7, 15, 16, 17, true};

void SetText(Int16 d, Int16 item, Int16 entry)
{
    DGSetItemText(d, item, TextUnits(LocalString(StringList::DialogTexts, entry)));
}

template <const PrefsItems& M>
void Init(SettingsDlgHead& head)
{
    const Int16 d = head.dialogId;
    if (M.advanced) {
        SetAdvancedDlgLogo(d, 5, false, false);
        SetItemIcon(d, 4, SettingsPicture);
    }
    SetSettingsDlgStandardTexts(d, TitleEntry);
    SetText(d, M.title, GroupTitleEntry);
    for (Int16 i = 0; i < LineCount; ++i)
        SetText(d, Int16(M.firstLine + i), Int16(FirstLineEntry + i));
    SetText(d, M.capture, CaptureEntry);
    SetText(d, M.restore, RestoreEntry);
    SetItemIcon(d, M.switchItem, SwitchButtonIcon);
    // Item 1 is OK. Click has no case for it either and would answer 0.
    DGHideItem(d, 1);
}

// Either command button runs its action, then the dialog closes as Cancel does.
void RunAndClose(SettingsDlgHead& head, const std::function<void()> SettingsCaptureActions::*which)
{
    const SettingsCaptureActions* actions = static_cast<PrefsDlgData&>(head).actions;
    // Both a missing action set and an empty function are skipped; calling an empty std::function
    // would throw. The dialog closes in either case.
    if (actions != nullptr && actions->*which)
        (actions->*which)();
    // Cleared so that the caller does not take this close for a switch.
    head.switchRequested = 0;
    DGAbortModalDialog(head.dialogId);
}

template <const PrefsItems& M>
Int16 Click(SettingsDlgHead& head, Int16 item)
{
    if (item == M.capture) {
        RunAndClose(head, &SettingsCaptureActions::capture);
        return 0;
    }
    if (item == M.restore) {
        RunAndClose(head, &SettingsCaptureActions::restore);
        return 0;
    }
    if (item == 2) {
        head.switchRequested = 0;
        return 2;
    }
    if (item == M.switchItem) {
        // The position must be read while the dialog is still open, so that the other dialog can
        // take it over.
        SaveDialogPosition(head);
        head.switchRequested = 1;
        return 2;
    }
    return 0;
}

// The handler table wants a non-const update pointer and UpdateDialogBanner takes a const one, so
// its address would not fit the table directly.
void UpdateBanner(SettingsDlgHead& head, Int16 item, DGUserUpdateData* update)
{
    UpdateDialogBanner(head, item, update);
}

const SettingsDlgHandlers BasicHandlers = {340,     263,     Init<Basic>, nullptr, Click<Basic>,
                                           nullptr, nullptr, nullptr,     nullptr};
const SettingsDlgHandlers AdvancedHandlers = {450,     260,          Init<Advanced>,
                                              nullptr, Click<Advanced>, nullptr,
                                              nullptr, UpdateBanner, nullptr};

}  // namespace

// The switch flag is not cleared here. A caller that shows the same record again clears it first,
// or a close without a click would look like the earlier switch.
bool PrefsBasicDlg(PrefsDlgData& record)
{
    return RunSettingsDlgModal(PrefsBasicDlgId, SettingsDlgProc<BasicHandlers>, &record) == 1;
}

bool PrefsAdvancedDlg(PrefsDlgData& record)
{
    return RunSettingsDlgModal(PrefsAdvancedDlgId, SettingsDlgProc<AdvancedHandlers>, &record) ==
           1;
}
