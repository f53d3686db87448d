// common/LanguageDialog.cpp - the language dialog: one icon row per language.
//
// LanguageIndex follows the selected row while the dialog is open, so that its texts show in
// the selected language; OK keeps and stores the choice, any other way of closing puts the
// language from before the dialog back.
#include "Language.h"
#include "ProductVersion.h"
#include "ResString.h"
#include "StringLists.h"

#include "hostcalls/HostCalls.h"

#include "HostDialogs.h"

namespace {

constexpr Int16 LanguageDialogId = 32734;
constexpr Int16 OkText = 64;
constexpr Int16 CancelText = 5;
constexpr Int16 NoticeText = 65;
constexpr Int16 LanguageIconBase = 32757;  // row n shows icon 32757 + n
constexpr Int16 ListItem = 3;
constexpr Int16 NoticeItem = 6;

struct LanguageDialogData {
    Int16 initialLanguage;
    GSResModule module;
};

void SetCommonText(Int16 dialId, Int16 item, Int16 entry)
{
    const MV_String text = CommonText(entry);
    DGSetItemText(dialId, item, TextUnits(text));
}

void InitLanguageDialog(Int16 dialId, const LanguageDialogData& data)
{
    DGSetDialogClientSize(dialId, 483, 282, 0, true);
    DGSetDialogTitle(dialId, TextUnits(MV_String(ProductName, MV_EncodingSystem)));
    SetCommonText(dialId, 1, OkText);
    SetCommonText(dialId, 2, CancelText);
    SetCommonText(dialId, NoticeItem, NoticeText);
    DGListSetTabFieldCount(dialId, ListItem, 1);
    DGListSetTabFieldData(dialId, ListItem, 1, 5, 285);
    DGListSetItemHeight(dialId, ListItem, 30);
    for (Int16 row = 1; row <= LanguageCount; ++row) {
        DGListInsertItem(dialId, ListItem, DG_LIST_BOTTOM);
        DGListSetTabItemIcon(dialId, ListItem, row, 1, data.module,
                             Int16(LanguageIconBase + row));
    }
    const bool known = LanguageIndex >= 0 && LanguageIndex < LanguageCount;
    DGListSelectItem(dialId, ListItem, known ? Int16(LanguageIndex + 1) : Int16(1));
}

// The language of the selected row; the language from before the dialog when none is selected.
Int16 SelectedLanguage(Int16 dialId, const LanguageDialogData& data)
{
    const Int16 row = DGListGetSelected(dialId, ListItem, 1);
    return row >= 1 && row <= LanguageCount ? Int16(row - 1) : data.initialLanguage;
}

Int16 LanguageDialogProc(Int16 message, Int16 dialId, Int16 item, void* userData,
                         void* /*msgData*/)
{
    const LanguageDialogData& data = *static_cast<const LanguageDialogData*>(userData);
    switch (message) {
    case DG_MSG_INIT:
        InitLanguageDialog(dialId, data);
        break;
    case DG_MSG_CHANGE:
        if (item == ListItem) {
            LanguageIndex = SelectedLanguage(dialId, data);
            SetCommonText(dialId, 2, CancelText);
            SetCommonText(dialId, NoticeItem, NoticeText);
        }
        break;
    case DG_MSG_CLICK:
        if (item == 1) {
            const Int16 chosen = SelectedLanguage(dialId, data);
            if (chosen != data.initialLanguage) {
                LanguageIndex = chosen;
                SaveLanguageSetting();
            }
            return 1;
        }
        if (item == 2) {
            LanguageIndex = data.initialLanguage;
            return 2;
        }
        break;
    case DG_MSG_CLOSE:
        // Closed by the host (Esc, abort) rather than by a button: nothing was chosen.
        if (item != 1)
            LanguageIndex = data.initialLanguage;
        break;
    default:
        break;
    }
    return 0;
}

}  // namespace

bool ShowLanguageDialog()
{
    LanguageDialogData data{LanguageIndex, ACAPI_GetOwnResModule()};
    return DGModalDialog(data.module, LanguageDialogId, data.module, LanguageDialogProc, &data) ==
           1;
}
