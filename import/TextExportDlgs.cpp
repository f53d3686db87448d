// import/TextExportDlgs.cpp - the export's options pair: the coordinates' order and what is
// exported, with the destination's file name (basic 32567, advanced 32514).
//
// Both edit the export record in place, on OK and on the switch.
#include "TextExport.h"

#include "ImportOptionDlgs.h"

#include "dialogs/DialogServices.h"

#include "common/PathText.h"
#include "common/ResString.h"
#include "common/StringLists.h"

#include "HostDialogs.h"

namespace {

constexpr Int16 TitleEntry = 15;  // "Settings", of the dialog titles
constexpr Int16 TextExportPicture = 32688;

// Handlers receive only the SettingsDlgHead base, so the export record travels behind it as a
// borrowed pointer. It must be set before the dialog runs, because Init and ReadItems dereference
// it unchecked.
struct TxtExportDlgRecord : SettingsDlgHead {
    TxtExportRec* target = nullptr;
};

// The items of one of the two dialogs.
struct ExportItems {
    Int16 resourceId;
    Int16 destinationLabel, fileName, orderLabel, xyz, yxz, sourceLabel, meshOnly, modified;
    Int16 switchItem;
    bool advanced;
};
// Values follow the field order of ExportItems: here 5 is the file name, 8 and 9 the order radios,
// 12 and 13 the source radios, 14 the switch.
constexpr ExportItems Basic = {32567, 3, 5, 6, 8, 9, 10, 12, 13, 14, false};
constexpr ExportItems Advanced = {32514, 7, 8, 9, 10, 11, 12, 13, 14, 15, true};

// The downcast holds because ShowExportDialog passes a TxtExportDlgRecord to the dialog run.
TxtExportDlgRecord& Record(SettingsDlgHead& head) { return static_cast<TxtExportDlgRecord&>(head); }

void SetText(Int16 dialId, Int16 item, const MV_String& text)
{
    DGSetItemText(dialId, item, TextUnits(text));
}

// The item table is a template argument, so each dialog gets its own instance and the handler
// needs no extra parameter.
template <const ExportItems& I>
void ReadItems(SettingsDlgHead& head)
{
    TxtExportRec& r = *Record(head).target;
    const Int16 d = head.dialogId;
    // Asking with one radio yields the checked item of its group: in the basic dialog 8 gives
    // order 1, 9 gives 0.
    r.order = DGGetCheckedRadio(d, I.xyz) == I.xyz ? 1 : 0;
    // The sense is reversed here: the first radio stands for 0.
    r.source = DGGetCheckedRadio(d, I.meshOnly) == I.meshOnly ? 0 : 1;
}

template <const ExportItems& I>
void Init(SettingsDlgHead& head)
{
    const TxtExportRec& r = *Record(head).target;
    const Int16 d = head.dialogId;
    // Item 5 is the file name in the basic dialog, so the logo must stay behind this test.
    if (I.advanced) {
        SetAdvancedDlgLogo(d, 5, false, false);
        SetItemIcon(d, 4, TextExportPicture);
    }
    SetItemIcon(d, I.switchItem, SwitchButtonIcon);
    SetSettingsDlgStandardTexts(d, TitleEntry);
    SetText(d, I.destinationLabel, LocalString(StringList::DialogTexts, 85));
    SetText(d, I.orderLabel, LocalString(StringList::DialogTexts, 86));
    SetText(d, I.sourceLabel, LocalString(StringList::DialogTexts, 87));
    // Strings 89 and 88 run against the item order; swapping them would mislabel the sources.
    SetText(d, I.meshOnly, LocalString(StringList::DialogTexts, 89));
    SetText(d, I.modified, LocalString(StringList::DialogTexts, 88));
    // The orders are the same in every language.
    SetText(d, I.xyz, MV_String("X - Y - Z"));
    SetText(d, I.yxz, MV_String("Y - X - Z"));
    // Any nonzero order selects X first, and ReadItems then stores it as 1.
    DGSelectRadio(d, r.order != 0 ? I.xyz : I.yxz);
    DGSelectRadio(d, r.source != 0 ? I.modified : I.meshOnly);
    SetText(d, I.fileName, FileNameFromPath(r.path));
}

template <const ExportItems& I>
Int16 Click(SettingsDlgHead& head, Int16 item)
{
    // This result is what ShowExportDialog compares with 1 to tell confirmation from other
    // endings.
    if (item == 1)
        return 1;
    Int16 result = 0;
    SettingsDlgCommonClick(head, item, 0, I.switchItem, ReadItems<I>, &result);
    return result;
}

void AdvancedUpdate(SettingsDlgHead& head, Int16 item, DGUserUpdateData* update)
{
    UpdateDialogBanner(head, item, update);
}

constexpr SettingsDlgHandlers BasicHandlers = {
    315, 293, Init<Basic>, ReadItems<Basic>, Click<Basic>, nullptr, nullptr, nullptr, nullptr};
constexpr SettingsDlgHandlers AdvancedHandlers = {
    425, 263, Init<Advanced>, ReadItems<Advanced>, Click<Advanced>, nullptr, nullptr,
    AdvancedUpdate, nullptr};

bool ShowExportDialog(TxtExportDlgRecord& record, TxtExportRec& target, const ExportItems& items,
                      DGDialCallBack proc)
{
    record.target = &target;
    return RunSettingsDlgModal(items.resourceId, proc, &record) == 1;
}

}  // namespace

// Both lambdas work on the same export record, so choices stored at a switch are what the other
// dialog's Init shows.
Int32 ShowTxtExportDialogs(TxtExportRec& record)
{
    return RunImportDialogPair<TxtExportDlgRecord>(
        [&](TxtExportDlgRecord& dialog) {
            return ShowExportDialog(dialog, record, Basic, SettingsDlgProc<BasicHandlers>);
        },
        [&](TxtExportDlgRecord& dialog) {
            return ShowExportDialog(dialog, record, Advanced, SettingsDlgProc<AdvancedHandlers>);
        });
}
