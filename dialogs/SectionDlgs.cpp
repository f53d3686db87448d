// dialogs/SectionDlgs.cpp - the road section settings pair over one item layout.
#include "SectionDlgs.h"

#include "DialogServices.h"

#include "common/FontList.h"
#include "common/ResString.h"
#include "common/StringLists.h"
#include "model/SettingsHostDefaults.h"

#include "HostDialogs.h"

#include <cstring>
#include <utility>

namespace {

// Shows one set of cross section settings in a basic and an advanced modal dialog and hands the
// accepted values back to the caller. What differs between the two item layouts sits in a
// SectionItems value, which the handler templates take as a parameter. Init fills the items from
// the target record. The switch button reads them into work for the other dialog, while OK reads
// them into work and then copies the changed fields to the target, flagging each. The pair loop
// runs on a copy, so a cancel leaves the caller's record as it was.
constexpr Int16 TitleEntry = 21;       // "Cross section settings"
constexpr Int16 GraphicTextEntry = 90; // "Graphic definition"
constexpr Int16 LevelItem = 7, FontItem = 27, SizeItem = 29, MmItem = 30;
constexpr Int16 DividerTypeItem = 20, GridTypeItem = 23;

// Pen rows: edit, control, field.
struct PenRow {
    Int16 edit, control, field;
};
// In the row {9, 10, 2}, edit 9 and control 10 show the same pen and field 2 stores it. ReadItems
// takes the control's value, so a number typed in the edit counts only because Change copies it
// across.
constexpr PenRow PenRows[] = {{9, 10, 2}, {12, 13, 3}, {18, 19, 4},
                              {21, 22, 6}, {24, 25, 8}, {32, 33, 11}};
// Checks: item, field, text entry of list 32540.
struct CheckRow {
    Int16 item, field, text;
};
// The rows do not run in item order: item 42 goes with field 15 and item 40 with field 14. Look
// the numbers up here rather than deriving one from another.
constexpr CheckRow CheckRows[] = {{36, 12, 91}, {38, 13, 92}, {42, 15, 93}, {40, 14, 94},
                                  {44, 16, 95}};

struct SectionItems {
    Int16 resourceId;
    // Init also derives the layer's icon item from layer, as the number just before it.
    Int16 graphicText, layer, switchItem;
};
constexpr SectionItems Basic = {CrossSectionBasicDlgId, 5, 47, 48};
constexpr SectionItems Advanced = {CrossSectionAdvancedDlgId, 6, 46, 47};

// The downcast holds because both Show functions below pass a CrossSectionDlgData as the dialog's
// record.
CrossSectionDlgData& Data(SettingsDlgHead& head) { return static_cast<CrossSectionDlgData&>(head); }

// Keeps the low 16 bits of the item's 32-bit value, the width in which the record's short fields
// are set.
UInt16 ItemShort(Int16 dialId, Int16 item) { return UInt16(DGGetItemValLong(dialId, item)); }

// Copies the items into work and leaves the target alone. It needs the dialog still open, since it
// reads through data.dialogId.
template <const SectionItems& M>
void ReadItems(SettingsDlgHead& head)
{
    CrossSectionDlgData& data = Data(head);
    const Int16 d = data.dialogId;
    SectionSettings& w = data.work;
    // Without fonts to offer the pop-up holds nothing to read: the font stays.
    if (DGPopUpGetItemCount(d, FontItem) > 0)
        w.font = GetPopupItemString(d, FontItem, 0);
    w.bottomLevel = DGGetItemValDouble(d, LevelItem);
    w.textSize = DGGetItemValDouble(d, SizeItem);
    w.leaderLineType = ItemShort(d, DividerTypeItem);
    w.gridLineType = ItemShort(d, GridTypeItem);
    w.layer = ItemShort(d, M.layer);
    for (const PenRow& p : PenRows)
        w.SetShort(p.field, ItemShort(d, p.control));
    for (const CheckRow& c : CheckRows)
        w.SetShort(c.field, DGGetCheckBoxState(d, c.item) ? 1 : 0);
}

// Fills the items from the target, not from work. After a switch the pair loop has stored the
// other dialog's typed values in that record, so they appear here.
template <const SectionItems& M>
void Init(SettingsDlgHead& head)
{
    CrossSectionDlgData& data = Data(head);
    const Int16 d = data.dialogId;
    const SectionSettings& r = *data.target;
    // Item 3 is the header line in the basic dialog but the banner in the advanced one, so only
    // the basic dialog may set its text.
    if (M.resourceId == CrossSectionBasicDlgId) {
        SetSettingsDlgHeader(d, 3, data.extras.headerMode, data.extras.editedCount);
    } else {
        SetAdvancedDlgLogo(d, 5, false, false);
        SetItemIcon(d, 4, 32516);
    }
    SetSettingsDlgStandardTexts(d, TitleEntry);
    DGSetItemText(d, M.graphicText,
                  TextUnits(LocalString(StringList::DialogTexts, GraphicTextEntry)));
    for (const CheckRow& c : CheckRows)
        DGSetItemText(d, c.item, TextUnits(LocalString(StringList::DialogTexts, c.text)));
    DGSetItemText(d, MmItem, TextUnits(MV_String("mm")));
    // The first pair names its type so that the compiler can deduce the list's element type; the
    // bare braces after it could not supply one. The layer icon lands on item 46 in the basic
    // dialog and 45 in the advanced one.
    for (const auto& [item, icon] :
         {std::pair<Int16, Int16>{8, 32628}, {11, 32632}, {17, 32630}, {14, 32633}, {15, 32634},
          {16, 32635}, {26, 32604}, {28, 32618}, {31, 32543}, {35, 32629}, {37, 32561},
          {39, 32561}, {41, 32631}, {43, 32631}, {Int16(M.layer - 1), 32541},
          {M.switchItem, SwitchButtonIcon}})
        SetItemIcon(d, item, icon);
    // The controls are registered before the values below are set into them.
    for (const PenRow& p : PenRows)
        RegisterUserControl(UserControl_Pen, d, p.control);
    RegisterUserControl(UserControl_LineTypeAlt, d, DividerTypeItem);
    RegisterUserControl(UserControl_LineTypeAlt, d, GridTypeItem);
    RegisterUserControl(UserControl_Layer, d, M.layer);
    FillFontPopup(d, FontItem, r.font, GetDefaultTextFontName(), FontNames());
    DGSetItemValDouble(d, LevelItem, r.bottomLevel);
    DGSetItemValDouble(d, SizeItem, r.textSize);
    // Edit and control start with the same pen, so a pair nobody touches reads back unchanged.
    for (const PenRow& p : PenRows) {
        DGSetItemValLong(d, p.edit, r.GetShort(p.field));
        DGSetItemValLong(d, p.control, r.GetShort(p.field));
    }
    DGSetItemValLong(d, DividerTypeItem, r.leaderLineType);
    DGSetItemValLong(d, GridTypeItem, r.gridLineType);
    DGSetItemValLong(d, M.layer, r.layer);
    for (const CheckRow& c : CheckRows)
        DGSetCheckBoxState(d, c.item, r.GetShort(c.field) != 0);
}

// Runs when the dialog closes with OK. The three groups below cover the indices 0 to 16 once each,
// matching SectionFlagCount; a field missing from them would be read into work but never reach the
// target.
template <const SectionItems& M>
void Accept(SettingsDlgHead& head)
{
    ReadItems<M>(head);
    CrossSectionDlgData& data = Data(head);
    SectionSettings& t = *data.target;
    AcceptTextField(t, data.work, data.modified, 9);
    for (const int i : {1, 10})
        AcceptRealField(t, data.work, data.modified, Int16(i));
    for (const int i : {5, 7, 0, 2, 3, 4, 6, 8, 11, 12, 13, 15, 14, 16})
        AcceptShortField(t, data.work, data.modified, Int16(i));
}

// For an item that is neither OK, Cancel nor the switch, result stays 0 and the dialog stays open.
// A layer that fails the check on OK gives 0 too.
template <const SectionItems& M>
Int16 Click(SettingsDlgHead& head, Int16 item)
{
    Int16 result = 0;
    SettingsDlgCommonClick(head, item, M.layer, M.switchItem, ReadItems<M>, &result);
    return result;
}

void Change(SettingsDlgHead& head, Int16 item)
{
    for (const PenRow& p : PenRows)
        if (item == p.edit)
            PenPairEditChanged(head.dialogId, p.edit, p.control);
}

void Track(SettingsDlgHead& head, Int16 item)
{
    for (const PenRow& p : PenRows)
        if (item == p.control)
            PenPairControlTracked(head.dialogId, p.control, p.edit);
}

void Banner(SettingsDlgHead& head, Int16 item, DGUserUpdateData* update)
{
    if (item == 3)
        UpdateDialogBanner(head, item, update);
}

// The tables have static storage because SettingsDlgProc takes them by reference as template
// arguments, which leaves the dialog callback a plain function.
const SettingsDlgHandlers BasicHandlers = {565, 513, Init<Basic>, Accept<Basic>, Click<Basic>,
                                           Change, Track, nullptr, nullptr};
const SettingsDlgHandlers AdvancedHandlers = {670, 435, Init<Advanced>, Accept<Advanced>,
                                              Click<Advanced>, Change, Track, Banner, nullptr};

}  // namespace

bool CrossSectionBasicDlg(CrossSectionDlgData& data, SectionSettings* settings)
{
    return ShowSettingsDlg(data, settings, CrossSectionBasicDlgId,
                           SettingsDlgProc<BasicHandlers>);
}

bool CrossSectionAdvancedDlg(CrossSectionDlgData& data, SectionSettings* settings)
{
    return ShowSettingsDlg(data, settings, CrossSectionAdvancedDlgId,
                           SettingsDlgProc<AdvancedHandlers>);
}

Int32 RunSectionSettingsPair(SectionSettings& settings, UInt8 (&modified)[SectionFlagCount],
                             Int16 headerMode, Int32 editedCount)
{
    // The loop overwrites its record at every switch, so it works on a copy; a cancel after
    // several switches must not leak typed values into settings.
    SectionSettings record = settings;
    UInt8 flags[SectionFlagCount] = {};
    if (!RunHeaderedSettingsPair<CrossSectionDlgData>(record, flags, headerMode, editedCount,
                                                      CrossSectionBasicDlg,
                                                      CrossSectionAdvancedDlg))
        return 1;
    settings = record;
    // modified is a reference to an array, so sizeof gives all 17 flags and not the size of a
    // pointer.
    std::memcpy(modified, flags, sizeof(modified));
    return 0;
}
