// dialogs/WallDlgs.cpp - the wall settings pair and its loop.
#include "dialogs/WallDlgs.h"

#include "dialogs/DialogServices.h"

#include "common/ResString.h"
#include "common/StringLists.h"

#include "HostDialogs.h"

#include <cstring>

namespace {

// Both wall dialogs run through one set of handler templates. A WallItems table per dialog maps
// each shared meaning to an item number, and the handlers take that table as a template argument.
// Init fills the items from the target record, Change and Track keep each pen's edit field and
// control equal, ReadItems collects the items into the working copy, and Accept passes that copy
// to the target field by field. RunWallSettingsPair runs the two dialogs on a local copy, so the
// caller's record changes only after confirmation.
constexpr Int16 TitleEntry = 13;  // "Wall settings"
constexpr UInt32 IdTextLimit = 127;
constexpr Int16 LeftRadio = 11, MiddleRadio = 12, RightRadio = 13;
constexpr Int16 LeftIcon = 32721, MiddleIcon = 32722, RightIcon = 32723;
constexpr Int16 AdvancedPicture = 32724;

// The items of one dialog that both share in meaning.
struct WallItems {
    // Tells a handler which dialog it was instantiated for; Init and Accept compare it with
    // WallBasicDlgId.
    Int16 resourceId;
    Int16 height, thickness, resolution, pen3D, pen3DControl, material;
    Int16 pen2D, pen2DControl, fill, layer, idLabel, idText, switchItem;
    // Advanced only (0 in the basic dialog).
    Int16 fillPen, fillPenControl, backPen, backPenControl;
};
// The values follow the member order of WallItems, so a new member needs its number at the same
// place in both tables. The arc resolution, for example, is item 15 here and 19 in the advanced
// dialog. The four closing zeros mark the fill pen and background pen items as absent.
constexpr WallItems Basic = {WallBasicDlgId, 8, 10, 15, 19, 20, 21, 25, 26, 28, 31, 32, 33, 34,
                             0, 0, 0, 0};
constexpr WallItems Advanced = {WallAdvancedDlgId, 8, 10, 19, 16, 17, 20, 23, 24, 26, 38, 34, 35,
                                39, 31, 32, 28, 29};

// The text for an item is entry number of string list list.
struct ItemText {
    Int16 item, list, number;
};
constexpr ItemText BasicTexts[] = {{5, StringList::ToolTexts, 14},
                                   {16, StringList::DialogTexts, 72},
                                   {22, StringList::DialogTexts, 73}};
constexpr ItemText AdvancedTexts[] = {{6, StringList::DialogTexts, 69},
                                      {14, StringList::DialogTexts, 72},
                                      {21, StringList::DialogTexts, 73},
                                      {33, StringList::DialogTexts, 39}};
constexpr ItemIcon BasicIcons[] = {{7, 32624},       {9, 32711},      {14, 32583},
                                   {18, 32582},      {24, 32543},     {27, 32559},
                                   {30, 32541},      {LeftRadio, LeftIcon}, {MiddleRadio, MiddleIcon},
                                   {RightRadio, RightIcon}, {Basic.switchItem, SwitchButtonIcon}};
constexpr ItemIcon AdvancedIcons[] = {{4, AdvancedPicture}, {7, 32624},  {9, 32711},
                                      {15, 32582},          {18, 32583}, {22, 32543},
                                      {25, 32559},          {27, 32560}, {30, 32558},
                                      {37, 32541},          {LeftRadio, LeftIcon},
                                      {MiddleRadio, MiddleIcon}, {RightRadio, RightIcon},
                                      {Advanced.switchItem, SwitchButtonIcon}};

// The cast is unchecked: the handlers below need a head that belongs to a WallDlgData, which is
// what WallBasicDlg and WallAdvancedDlg pass in.
WallDlgData& DataOf(SettingsDlgHead& head) { return static_cast<WallDlgData&>(head); }

// Only the low 16 bits survive: 65537 would come back as 1, and -1 as 65535.
UInt16 ItemShort(Int16 d, Int16 item) { return UInt16(DGGetItemValLong(d, item)); }

// A text of 130 units comes back as its first 127; one of 127 or fewer comes back whole.
MV_String IdText(Int16 d, Int16 item)
{
    MV_String id = GetItemString(d, item);
    return id.length > IdTextLimit ? id.Substring(0, IdTextLimit) : id;
}

// Sets both halves of a pen pair to one number; from then on Change and Track carry an edit of one
// half over to the other.
void SetPenPair(Int16 d, Int16 edit, Int16 control, UInt16 pen)
{
    DGSetItemValLong(d, edit, pen);
    DGSetItemValLong(d, control, pen);
}

// The table lengths are deduced from the array references, so the two dialogs can have tables of
// different sizes without passing counts.
template <size_t T, size_t I>
void SetTextsAndIcons(Int16 d, const ItemText (&texts)[T], const ItemIcon (&icons)[I])
{
    for (const ItemText& t : texts)
        DGSetItemText(d, t.item, TextUnits(LocalString(t.list, t.number)));
    for (const ItemIcon& icon : icons)
        SetItemIcon(d, icon.item, icon.icon);
}

// Reads the target record, which equals the working copy when the dialog opens.
template <const WallItems& M>
void Init(SettingsDlgHead& head)
{
    WallDlgData& data = DataOf(head);
    const Int16 d = data.dialogId;
    const WallSettings& s = *data.target;
    // This is a run-time test, not a compile-time one, so both branches of each test below must
    // compile for both tables.
    const bool basic = M.resourceId == WallBasicDlgId;
    if (basic)
        SetSettingsDlgHeader(d, 3, data.extras.headerMode, data.extras.editedCount);
    else
        SetAdvancedDlgLogo(d, 5, false, false);
    SetSettingsDlgStandardTexts(d, TitleEntry);
    if (basic)
        SetTextsAndIcons(d, BasicTexts, BasicIcons);
    else
        SetTextsAndIcons(d, AdvancedTexts, AdvancedIcons);
    DGSetItemText(d, M.idLabel, TextUnits(MV_String("ID:")));
    RegisterUserControl(UserControl_Pen, d, M.pen3DControl);
    RegisterUserControl(UserControl_Material, d, M.material);
    RegisterUserControl(UserControl_Pen, d, M.pen2DControl);
    RegisterUserControl(UserControl_Fill, d, M.fill);
    RegisterUserControl(UserControl_Layer, d, M.layer);
    // The basic table holds 0 for these four items, which is no item of that dialog, so they may
    // be touched only in the advanced one.
    if (!basic) {
        RegisterUserControl(UserControl_Pen, d, M.fillPenControl);
        RegisterUserControl(UserControl_PenAlt, d, M.backPenControl);
        SetPenPair(d, M.fillPen, M.fillPenControl, s.fillPen);
        SetPenPair(d, M.backPen, M.backPenControl, s.fillBackPen);
    }
    DGSetItemValDouble(d, M.height, s.height);
    DGSetItemValDouble(d, M.thickness, s.thickness);
    DGSetItemValLong(d, M.resolution, s.arcResolution);
    DGSetItemValLong(d, M.material, s.material);
    DGSetItemValLong(d, M.fill, s.fill);
    DGSetItemValLong(d, M.layer, s.layer);
    DGSelectRadio(d, WallPositionItem(s.position));
    SetPenPair(d, M.pen3D, M.pen3DControl, s.pen3D);
    SetPenPair(d, M.pen2D, M.pen2DControl, s.pen2D);
    // The fill sample has three colour slots: 0 for the 2D pen, 1 for the fill pen, 2 for the
    // background pen. Change and Track use the same numbers. In the basic dialog slots 1 and 2
    // keep the colours set here, as no item there edits them.
    SetColourSwatch(d, M.fill, s.pen2D, 0);
    SetColourSwatch(d, M.fill, s.fillPen, 1);
    SetColourSwatch(d, M.fill, s.fillBackPen, 2);
    DGSetItemText(d, M.idText, TextUnits(s.name));
}

// Moves the whole dialog into the working copy and leaves the target alone. Accept calls it first,
// and Click hands it to the common click handler.
template <const WallItems& M>
void ReadItems(SettingsDlgHead& head)
{
    WallDlgData& data = DataOf(head);
    const Int16 d = data.dialogId;
    WallSettings& w = data.work;
    w.height = DGGetItemValDouble(d, M.height);
    w.thickness = DGGetItemValDouble(d, M.thickness);
    // Gives one radio button of the group and gets back the checked one, which WallPositionText
    // turns into the stored text.
    w.position = WallPositionText(DGGetCheckedRadio(d, LeftRadio));
    w.arcResolution = ItemShort(d, M.resolution);
    w.pen3D = ItemShort(d, M.pen3D);
    w.material = ItemShort(d, M.material);
    w.pen2D = ItemShort(d, M.pen2D);
    w.fill = ItemShort(d, M.fill);
    // In the basic dialog the working copy keeps the two fill pens it started with; without this
    // test they would be overwritten with whatever reading item 0 returns.
    if (M.fillPen != 0) {
        w.fillPen = ItemShort(d, M.fillPen);
        w.fillBackPen = ItemShort(d, M.backPen);
    }
    w.layer = ItemShort(d, M.layer);
    w.name = IdText(d, M.idText);
}

// The items are read first, because the field helpers compare nothing from the dialog itself: they
// get the target, the working copy and the flags.
template <const WallItems& M>
void Accept(SettingsDlgHead& head)
{
    ReadItems<M>(head);
    WallDlgData& data = DataOf(head);
    const bool basic = M.resourceId == WallBasicDlgId;
    // The numbers are field indices, also used for the flags. The advanced list names all twelve,
    // 0 to 11; the basic one leaves out 5 and 6, the fill's two pens, which that dialog cannot
    // edit.
    const std::initializer_list<Int16> basicOrder = {10, 2, 3, 11, 0, 1, 7, 4, 8, 9};
    const std::initializer_list<Int16> advancedOrder = {10, 2, 3, 0, 11, 1, 7, 4, 5, 6, 8, 9};
    for (const Int16 field : basic ? basicOrder : advancedOrder) {
        // The helper must match the field's type: 2 and 10 are the two real numbers, 3 and 9 the
        // two texts, and the rest 16-bit values. A new field of another type needs its own branch
        // here.
        if (field == 2 || field == 10)
            AcceptRealField(*data.target, data.work, data.modified, field);
        else if (field == 3 || field == 9)
            AcceptTextField(*data.target, data.work, data.modified, field);
        else
            AcceptShortField(*data.target, data.work, data.modified, field);
    }
}

// The answer stays 0 unless the common click handler writes another one into result.
template <const WallItems& M>
Int16 Click(SettingsDlgHead& head, Int16 item)
{
    Int16 result = 0;
    SettingsDlgCommonClick(head, item, M.layer, M.switchItem, ReadItems<M>, &result);
    return result;
}

// The pen pairs; the 2D, fill and background pens colour their slot of the fill sample.
template <const WallItems& M>
void Change(SettingsDlgHead& head, Int16 item)
{
    const Int16 d = head.dialogId;
    // The 3D pen is passed without a fill item because it has no slot in the sample. The tests
    // against 0 keep the missing items of the basic table from matching an item number of 0.
    if (item == M.pen3D)
        PenPairEditChanged(d, M.pen3D, M.pen3DControl);
    else if (item == M.pen2D)
        PenPairEditChanged(d, M.pen2D, M.pen2DControl, M.fill, 0);
    else if (M.fillPen != 0 && item == M.fillPen)
        PenPairEditChanged(d, M.fillPen, M.fillPenControl, M.fill, 1);
    else if (M.backPen != 0 && item == M.backPen)
        PenPairEditChanged(d, M.backPen, M.backPenControl, M.fill, 2);
}

// The counterpart of Change: here the user worked the pen control, and the edit field follows it.
template <const WallItems& M>
void Track(SettingsDlgHead& head, Int16 item)
{
    const Int16 d = head.dialogId;
    if (item == M.pen3DControl)
        PenPairControlTracked(d, M.pen3DControl, M.pen3D);
    else if (item == M.pen2DControl)
        PenPairControlTracked(d, M.pen2DControl, M.pen2D, M.fill, 0);
    else if (M.fillPen != 0 && item == M.fillPenControl)
        PenPairControlTracked(d, M.fillPenControl, M.fillPen, M.fill, 1);
    else if (M.backPen != 0 && item == M.backPenControl)
        PenPairControlTracked(d, M.backPenControl, M.backPen, M.fill, 2);
}

// Only the advanced dialog installs this; in the basic one item 3 is the header that Init sets.
void Banner(SettingsDlgHead& head, Int16 item, DGUserUpdateData* update)
{
    if (item == 3)
        UpdateDialogBanner(head, item, update);
}

// The entries are positional, and each table must name handlers instantiated with its own
// WallItems; a mixed-up one would address the other dialog's item numbers.
const SettingsDlgHandlers BasicHandlers = {390,          475,           Init<Basic>,
                                           Accept<Basic>, Click<Basic>, Change<Basic>,
                                           Track<Basic>,  nullptr,      nullptr};
const SettingsDlgHandlers AdvancedHandlers = {460,             490,             Init<Advanced>,
                                              Accept<Advanced>, Click<Advanced>, Change<Advanced>,
                                              Track<Advanced>,  Banner,          nullptr};

}  // namespace

// An unknown or empty text selects the middle button, and ReadItems then stores "middle", so such
// a text does not survive a pass through the dialog.
Int16 WallPositionItem(const MV_String& position)
{
    if (CompareText(position, 0, MV_String("left"), 0, 0) == 0)
        return LeftRadio;
    if (CompareText(position, 0, MV_String("right"), 0, 0) == 0)
        return RightRadio;
    return MiddleRadio;
}

MV_String WallPositionText(Int16 checkedItem)
{
    return MV_String(checkedItem == LeftRadio    ? "left"
                     : checkedItem == RightRadio ? "right"
                                                 : "middle");
}

bool WallBasicDlg(WallDlgData& data, WallSettings* settings)
{
    return ShowSettingsDlg(data, settings, WallBasicDlgId, SettingsDlgProc<BasicHandlers>);
}

bool WallAdvancedDlg(WallDlgData& data, WallSettings* settings)
{
    return ShowSettingsDlg(data, settings, WallAdvancedDlgId, SettingsDlgProc<AdvancedHandlers>);
}

Int32 RunWallSettingsPair(WallSettings& settings, UInt8 (&modified)[WallFlagCount],
                          Int16 headerMode, Int32 editedCount)
{
    // Working on a copy with its own cleared flags means that a cancel, even after switching
    // dialogs, leaves the caller's record and flags as they were.
    WallSettings record = settings;
    UInt8 flags[WallFlagCount] = {};
    if (!RunSettingsPairMarkingChanges<WallDlgData>(record, flags, headerMode, editedCount,
                                                    WallBasicDlg, WallAdvancedDlg))
        return 1;
    settings = record;
    // The parameter is a reference to the array, so sizeof gives all twelve flags; with a plain
    // pointer it would give the pointer's size.
    std::memcpy(modified, flags, sizeof(modified));
    return 0;
}
