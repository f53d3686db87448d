// dialogs/BasinDlgs.cpp - the basin settings pair and its loop.
#include "dialogs/BasinDlgs.h"

#include "dialogs/DialogServices.h"

#include "common/ResString.h"
#include "common/StringLists.h"

#include "HostDialogs.h"

namespace {

// Fills two dialogs from one basin record and writes the edited items back to it. A Layout table
// per dialog maps the same fields to that dialog's item numbers, so one set of handlers serves
// both and picks the table by dialog id. Init shows the record in data.target, ReadItems copies
// the items into data.work, and Accept then compares the two field by field. Change and Track keep
// the two items of a pen pair in step. RunBasinSettingsPair hands both dialogs to the shared pair
// loop.
constexpr Int16 TitleEntry = 17;  // "Basin settings"
constexpr UInt32 IdTextLimit = 127;
// Sample slots of the fill control.
constexpr Int16 ContourSlot = 0, ForegroundSlot = 1, BackgroundSlot = 2;

// The item numbers of one dialog; both edit the same fields.
struct Layout {
    Int16 pen3D, pen3DControl, material;
    Int16 pen2D, pen2DControl, lineType, fill, fillShown;
    Int16 backPen, backPenControl, fillPen, fillPenControl;
    Int16 layer, idLabel, idText, switchItem;
    Int16 basinGroup, viewGroup, listingGroup;  // texts set on them; 0: a static text item
};

// Filled by position, so the numbers must follow the member order of Layout: in Basic the layer is
// item 30 and the ID text 32, in Advanced they are 32 and 29.
constexpr Layout Basic = {8, 9, 11, 15, 16, 18, 20, 21, 23, 24, 26, 27, 30, 31, 32, 33, 5, 12, 0};
constexpr Layout Advanced = {8, 9, 11, 14, 15, 17, 19, 20, 22, 23, 25, 26, 32, 28, 29, 33, 6, 12, 27};

constexpr ItemIcon BasicIcons[] = {{7, 32582},  {10, 32625}, {14, 32552}, {17, 32557},
                                   {19, 32559}, {22, 32571}, {25, 32572}, {29, 32541},
                                   {33, SwitchButtonIcon}};
constexpr ItemIcon AdvancedIcons[] = {{4, 32513},  {7, 32582},  {10, 32625}, {13, 32552},
                                      {16, 32557}, {18, 32559}, {21, 32571}, {24, 32572},
                                      {31, 32541}, {33, SwitchButtonIcon}};

// The cast holds because both show functions below start their dialog with a BasinDlgData, whose
// base part is the head.
BasinDlgData& DataOf(SettingsDlgHead& head) { return static_cast<BasinDlgData&>(head); }
const Layout& LayoutOf(Int16 d) { return d == BasinBasicDlgId ? Basic : Advanced; }

void SetText(Int16 d, Int16 item, const MV_String& text) { DGSetItemText(d, item, TextUnits(text)); }
UInt16 ItemShort(Int16 d, Int16 item) { return UInt16(DGGetItemValLong(d, item)); }

// A pen is shown twice, as a number and in a pen control, and both must hold the same value.
void SetPenPair(Int16 d, Int16 edit, Int16 control, UInt16 pen)
{
    DGSetItemValLong(d, edit, pen);
    DGSetItemValLong(d, control, pen);
}

template <size_t N>
void SetIcons(Int16 d, const ItemIcon (&icons)[N])
{
    for (const ItemIcon& icon : icons)
        SetItemIcon(d, icon.item, icon.icon);
}

void Init(SettingsDlgHead& head)
{
    BasinDlgData& data = DataOf(head);
    const Int16 d = data.dialogId;
    const Layout& m = LayoutOf(d);
    const BasinSettings& s = *data.target;
    if (d == BasinBasicDlgId) {
        SetSettingsDlgHeader(d, 3, data.extras.headerMode, data.extras.editedCount);
        SetIcons(d, BasicIcons);
    } else {
        SetAdvancedDlgLogo(d, 5, false, false);
        SetIcons(d, AdvancedIcons);
    }
    SetSettingsDlgStandardTexts(d, TitleEntry);
    SetText(d, m.basinGroup, LocalString(StringList::DialogTexts, 77));
    SetText(d, m.viewGroup, LocalString(StringList::DialogTexts, 73));
    if (m.listingGroup != 0)
        SetText(d, m.listingGroup, LocalString(StringList::DialogTexts, 39));
    SetText(d, m.idLabel, MV_String("ID:"));
    RegisterUserControl(UserControl_Material, d, m.material);
    RegisterUserControl(UserControl_Pen, d, m.pen3DControl);
    RegisterUserControl(UserControl_Pen, d, m.pen2DControl);
    RegisterUserControl(UserControl_LineTypeAlt, d, m.lineType);
    RegisterUserControl(UserControl_Fill, d, m.fill);
    RegisterUserControl(UserControl_PenAlt, d, m.backPenControl);
    RegisterUserControl(UserControl_Pen, d, m.fillPenControl);
    RegisterUserControl(UserControl_Layer, d, m.layer);
    DGSetItemValLong(d, m.material, s.material);
    DGSetItemValLong(d, m.lineType, s.lineType);
    DGSetItemValLong(d, m.fill, s.fill);
    DGSetItemValLong(d, m.layer, s.layer);
    DGSetCheckBoxState(d, m.fillShown, s.fillShown != 0);
    SetPenPair(d, m.pen3D, m.pen3DControl, s.pen3D);
    SetPenPair(d, m.pen2D, m.pen2DControl, s.pen2D);
    SetPenPair(d, m.fillPen, m.fillPenControl, s.fillPen);
    SetPenPair(d, m.backPen, m.backPenControl, s.fillBackPen);
    // The fill sample uses three pens; its contour has no pen of its own in the record and takes
    // the 2D pen.
    SetColourSwatch(d, m.fill, s.pen2D, ContourSlot);
    SetColourSwatch(d, m.fill, s.fillPen, ForegroundSlot);
    SetColourSwatch(d, m.fill, s.fillBackPen, BackgroundSlot);
    SetText(d, m.idText, s.name);
}

// Copies the items into data.work and leaves data.target alone. Accept calls it before comparing,
// and Click passes it on as the reader for the switch button. The level has no item, so its
// working value stays as it was.
void ReadItems(SettingsDlgHead& head)
{
    BasinDlgData& data = DataOf(head);
    const Int16 d = data.dialogId;
    const Layout& m = LayoutOf(d);
    BasinSettings& w = data.work;
    w.pen3D = ItemShort(d, m.pen3D);
    w.material = ItemShort(d, m.material);
    w.pen2D = ItemShort(d, m.pen2D);
    w.fill = ItemShort(d, m.fill);
    w.fillPen = ItemShort(d, m.fillPen);
    w.fillBackPen = ItemShort(d, m.backPen);
    w.layer = ItemShort(d, m.layer);
    w.lineType = ItemShort(d, m.lineType);
    w.fillShown = DGGetCheckBoxState(d, m.fillShown) ? 1 : 0;
    MV_String id = GetItemString(d, m.idText);
    // An ID of 130 characters is cut to its first 127; one of exactly 127 passes whole.
    w.name = id.length > IdTextLimit ? id.Substring(0, IdTextLimit) : id;
}

// ReadItems has to run first, since the comparison is between data.work and the target. Field 9 is
// the text and goes through its own helper; field 10 is left out, so Accept does not touch it.
void Accept(SettingsDlgHead& head)
{
    ReadItems(head);
    BasinDlgData& data = DataOf(head);
    constexpr Int16 order[] = {0, 1, 2, 4, 5, 6, 8, 3, 7};
    for (const Int16 field : order)
        AcceptShortField(*data.target, data.work, data.modified, field);
    AcceptTextField(*data.target, data.work, data.modified, 9);
}

// Answers 0 for the fill check box before the shared handler sees it. For other items the result
// stays 0 unless SettingsDlgCommonClick sets it.
Int16 Click(SettingsDlgHead& head, Int16 item)
{
    const Layout& m = LayoutOf(head.dialogId);
    // The check box acts at once and keeps the dialog open.
    if (item == m.fillShown)
        return 0;
    Int16 result = 0;
    SettingsDlgCommonClick(head, item, m.layer, m.switchItem, ReadItems, &result);
    return result;
}

// Reacts to typed pen numbers. The 2D, background and foreground pens also pass the fill item and
// their slot in its sample; the 3D pen plays no part in the fill and passes neither.
void Change(SettingsDlgHead& head, Int16 item)
{
    const Int16 d = head.dialogId;
    const Layout& m = LayoutOf(d);
    if (item == m.pen3D)
        PenPairEditChanged(d, m.pen3D, m.pen3DControl);
    else if (item == m.pen2D)
        PenPairEditChanged(d, m.pen2D, m.pen2DControl, m.fill, ContourSlot);
    else if (item == m.backPen)
        PenPairEditChanged(d, m.backPen, m.backPenControl, m.fill, BackgroundSlot);
    else if (item == m.fillPen)
        PenPairEditChanged(d, m.fillPen, m.fillPenControl, m.fill, ForegroundSlot);
}

// The reverse of Change: here the control is the source and the edit its partner, so the two item
// numbers are passed in the opposite order.
void Track(SettingsDlgHead& head, Int16 item)
{
    const Int16 d = head.dialogId;
    const Layout& m = LayoutOf(d);
    if (item == m.pen3DControl)
        PenPairControlTracked(d, m.pen3DControl, m.pen3D);
    else if (item == m.pen2DControl)
        PenPairControlTracked(d, m.pen2DControl, m.pen2D, m.fill, ContourSlot);
    else if (item == m.backPenControl)
        PenPairControlTracked(d, m.backPenControl, m.backPen, m.fill, BackgroundSlot);
    else if (item == m.fillPenControl)
        PenPairControlTracked(d, m.fillPenControl, m.fillPen, m.fill, ForegroundSlot);
}

void Banner(SettingsDlgHead& head, Int16 item, DGUserUpdateData* update)
{
    UpdateDialogBanner(head, item, update);
}

const SettingsDlgHandlers BasicHandlers = {350,   449,    Init,  Accept, Click,
                                           Change, Track, nullptr, nullptr};
// Banner is set for the advanced dialog alone; apart from it the two tables differ just in their
// two leading numbers.
const SettingsDlgHandlers AdvancedHandlers = {460,   425,   Init,   Accept, Click,
                                              Change, Track, Banner, nullptr};

}  // namespace

bool BasinBasicDlg(BasinDlgData& data, BasinSettings* settings)
{
    return ShowSettingsDlg(data, settings, BasinBasicDlgId, SettingsDlgProc<BasicHandlers>);
}

bool BasinAdvancedDlg(BasinDlgData& data, BasinSettings* settings)
{
    return ShowSettingsDlg(data, settings, BasinAdvancedDlgId, SettingsDlgProc<AdvancedHandlers>);
}

// Turns the loop's true into 0 and its false into 1.
Int32 RunBasinSettingsPair(BasinSettings& settings, UInt8 (&modified)[BasinFlagCount],
                           Int16 headerMode, Int32 editedCount)
{
    return RunSettingsPairMarkingChanges<BasinDlgData>(settings, modified, headerMode, editedCount,
                                                       BasinBasicDlg, BasinAdvancedDlg)
               ? 0
               : 1;
}
