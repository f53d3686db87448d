// dialogs/ImportChoiceDlgsSosi.cpp - the SOSI import steps dialog (32538) and the texts every
// SOSI dialog shares.
#include "ImportChoiceDlgs.h"

#include "DialogServices.h"
#include "SettingsDialog.h"

#include "common/ResString.h"
#include "common/StringLists.h"

namespace {

// The chosen step travels in this record: StepsClick stores it and SosiImportStepsDlg reads it
// once the modal run has ended. The handlers receive it as a SettingsDlgHead, so the head must
// stay its base.
struct SosiImportStepsDlgData : SettingsDlgHead {
    Int16 step = 1;  // 1 terrain survey, 2 GDL objects, 3 independent worksheet
};

constexpr Int16 StepsIcon = 32709;

struct StepButton {
    Int16 label;      // "Step n:"
    Int16 labelEntry;
    Int16 button;
    Int16 buttonEntry;
    Int16 step;
};

// Init takes its texts from these rows and the click handler looks the pressed button up in them,
// so both follow one table. Item order is not step order: button 7 gives step 3.
constexpr StepButton StepButtons[] = {
    {4, 26, 7, 4, 3},  // worksheet
    {5, 27, 8, 2, 1},  // terrain survey
    {6, 28, 9, 3, 2},  // GDL objects
};

void SetSosiText(Int16 dialId, Int16 item, Int16 entry)
{
    DGSetItemText(dialId, item, TextUnits(LocalString(StringList::SosiTexts, entry)));
}

void StepsInit(SettingsDlgHead& head)
{
    const Int16 d = head.dialogId;
    SetSosiDlgTexts(d);
    DGHideItem(d, 1);
    SetItemIcon(d, 3, StepsIcon);
    for (const StepButton& b : StepButtons) {
        SetSosiText(d, b.label, b.labelEntry);
        SetSosiText(d, b.button, b.buttonEntry);
    }
}

Int16 StepsClick(SettingsDlgHead& head, Int16 item)
{
    if (item == 1 || item == 2)
        return item;
    for (const StepButton& b : StepButtons)
        if (item == b.button) {
            // The downcast holds because StepsHandlers is run only with the SosiImportStepsDlgData
            // of SosiImportStepsDlg. A click on item 8 finds the row {5, 27, 8, 2, 1}, stores step
            // 1 and returns 1.
            static_cast<SosiImportStepsDlgData&>(head).step = b.step;
            return 1;
        }
    return 0;
}

constexpr SettingsDlgHandlers StepsHandlers = {500,     181,     StepsInit, nullptr, StepsClick,
                                               nullptr, nullptr, nullptr,   nullptr};

}  // namespace

void SetSosiDlgTexts(Int16 dialId, Int16 titleEntry)
{
    DGSetDialogTitle(dialId, TextUnits(LocalString(StringList::SosiTexts, titleEntry)));
    DGSetItemText(dialId, 1, TextUnits(CommonText(64)));
    DGSetItemText(dialId, 2, TextUnits(CommonText(5)));
}

bool SosiImportStepsDlg(Int16* choice)
{
    SosiImportStepsDlgData data;
    // Any result but 1 leaves *choice as the caller had it.
    if (RunSettingsDlgModal(32538, SettingsDlgProc<StepsHandlers>, &data) != 1)
        return false;
    *choice = data.step;
    return true;
}
