// dialogs/RetainingWallDlgs.cpp - the retaining wall settings pair and its loop.
#include "dialogs/RetainingWallDlgs.h"

#include "dialogs/DialogServices.h"

#include "common/ResString.h"
#include "common/StringLists.h"

#include "HostDialogs.h"

#include <cmath>
#include <cstring>

namespace {

constexpr Int16 TitleEntry = 18;  // "Retainer wall settings"
// Longest ID the record takes; IdText drops whatever is typed beyond it without a message.
constexpr UInt32 IdTextLimit = 127;
// The record keeps the slope angles in radians while the items show degrees: 1.5707963 is shown as
// 90, and a typed 45 is stored as 0.7853982.
constexpr double ToDegrees = 57.29577951308232;
constexpr double ToRadians = 0.017453292519943295;

// Basic dialog items.
namespace basic {
// A pen takes two items, a number field and a pen control, which have to show the same pen at all
// times. SetPenPair starts them equal; the change and track handlers keep them so.
constexpr Int16 Height = 8, Thickness = 10, LeftAngle = 12, RightAngle = 14, Resolution = 16;
constexpr Int16 Pen3D = 21, Pen3DControl = 22, Material = 23, Pen2D = 27, Pen2DControl = 28;
constexpr Int16 Fill = 30, Layer = 33, IdLabel = 34, IdText = 35, Switch = 36;
}  // namespace basic

// Advanced dialog items (the thickness is item 10 in both dialogs: basic::Thickness).
namespace advanced {
// A number can stand for different fields in the two dialogs: 28 is the fill here but the 2D pen
// control in the basic dialog. Taking a constant from the wrong namespace compiles and addresses
// the wrong item.
constexpr Int16 Height = 8, LeftAngle = 12, RightAngle = 14;
constexpr Int16 Pen3D = 18, Pen3DControl = 19, Resolution = 21, Material = 22;
constexpr Int16 Pen2D = 25, Pen2DControl = 26, Fill = 28, BackPen = 30, BackPenControl = 31;
constexpr Int16 FillPen = 33, FillPenControl = 34, IdLabel = 36, IdText = 37, Layer = 40;
constexpr Int16 Switch = 41;
}  // namespace advanced

// The number is a string entry in the text tables and an icon id in the icon tables; which one
// applies depends on whether SetTexts or SetIcons gets the table.
struct ItemNumber {
    Int16 item, number;
};

// {18, 72} puts entry 72 of StringList::DialogTexts into item 18.
constexpr ItemNumber BasicTexts[] = {{5, 69}, {18, 72}, {24, 73}};
constexpr ItemNumber BasicIcons[] = {{7, 32624},  {9, 32583},  {11, 32710}, {13, 32711},
                                     {15, 32583}, {17, 32690}, {20, 32582}, {26, 32582},
                                     {29, 32543}, {32, 32541}, {basic::Switch, SwitchButtonIcon}};
constexpr ItemNumber AdvancedTexts[] = {{6, 69}, {16, 72}, {23, 73}, {35, 39}};
constexpr ItemNumber AdvancedIcons[] = {{4, 32690},  {7, 32624},  {9, 32583},  {11, 32710},
                                        {13, 32711}, {15, 32690}, {17, 32582}, {20, 32583},
                                        {24, 32582}, {27, 32543}, {29, 32582}, {32, 32582},
                                        {39, 32541}, {advanced::Switch, SwitchButtonIcon}};

// The shared dialog code hands every handler the head alone. The downcast is valid because both
// Show functions start the dialog with a RetainingWallDlgData; these handlers must not be used
// with another data type.
RetainingWallDlgData& DataOf(SettingsDlgHead& head)
{
    return static_cast<RetainingWallDlgData&>(head);
}

void SetText(Int16 d, Int16 item, const MV_String& text) { DGSetItemText(d, item, TextUnits(text)); }
// Keeps the low 16 bits of the item's long value, so 65535 comes through unchanged and 65536 would
// become 0.
UInt16 ItemShort(Int16 d, Int16 item) { return UInt16(DGGetItemValLong(d, item)); }

// An ID of up to 127 characters is returned whole, and an empty one stays empty; of 130 characters
// the first 127 are kept.
MV_String IdText(Int16 d, Int16 item)
{
    MV_String id = GetItemString(d, item);
    return id.length > IdTextLimit ? id.Substring(0, IdTextLimit) : id;
}

void SetPenPair(Int16 d, Int16 edit, Int16 control, UInt16 pen)
{
    DGSetItemValLong(d, edit, pen);
    DGSetItemValLong(d, control, pen);
}

// N is deduced from the table, so a row can be added to or taken from a table without touching a
// count.
template <size_t N>
void SetTexts(Int16 d, const ItemNumber (&texts)[N])
{
    for (const ItemNumber& t : texts)
        SetText(d, t.item, LocalString(StringList::DialogTexts, t.number));
}

template <size_t N>
void SetIcons(Int16 d, const ItemNumber (&icons)[N])
{
    for (const ItemNumber& icon : icons)
        SetItemIcon(d, icon.item, icon.number);
}

// Puts the target's values into the items both dialogs have. The item numbers come in as arguments
// because they differ between the dialogs; the thickness has the same number in both and is
// addressed directly.
void SetCommonValues(Int16 d, const RetainingWallDlgData& data, Int16 height, Int16 left,
                     Int16 right, Int16 resolution, Int16 material, Int16 fill, Int16 layer,
                     Int16 idText)
{
    const RetainingWallSettings& s = *data.target;
    DGSetItemValDouble(d, basic::Thickness, data.extras.wallThickness);
    DGSetItemValDouble(d, height, s.height);
    DGSetItemValDouble(d, left, s.leftAngle * ToDegrees);
    DGSetItemValDouble(d, right, s.rightAngle * ToDegrees);
    DGSetItemValLong(d, resolution, s.arcResolution);
    DGSetItemValLong(d, material, s.material);
    DGSetItemValLong(d, fill, s.fill);
    DGSetItemValLong(d, layer, s.layer);
    SetText(d, idText, s.name);
    // The fill control carries three colour swatches: 0 the 2D pen, 1 the fill pen, 2 the fill's
    // background pen. The change and track handlers use the same indices, so a renumbering has to
    // be done in all of them.
    SetColourSwatch(d, fill, s.pen2D, 0);
    SetColourSwatch(d, fill, s.fillPen, 1);
    SetColourSwatch(d, fill, s.fillBackPen, 2);
    // The two items are filled before they are disabled, because the user should still see them
    // and because the read functions fetch them on OK whether enabled or not.
    if (data.extras.editingExisting != 0) {
        DGSetItemEnable(d, basic::Thickness, false);
        DGSetItemEnable(d, resolution, false);
    }
}

// The fields both dialogs read alike into the working copy.
void ReadCommonItems(RetainingWallDlgData& data, Int16 height, Int16 left, Int16 right,
                     Int16 resolution, Int16 material, Int16 pen3D, Int16 pen2D, Int16 fill,
                     Int16 layer, Int16 idText)
{
    const Int16 d = data.dialogId;
    // Reading stops at the working copy. The caller's record changes when AcceptFields carries the
    // fields over, so the switch button can use the same reading without accepting anything.
    RetainingWallSettings& w = data.work;
    w.height = DGGetItemValDouble(d, height);
    w.leftAngle = DGGetItemValDouble(d, left) * ToRadians;
    w.rightAngle = DGGetItemValDouble(d, right) * ToRadians;
    w.pen3D = ItemShort(d, pen3D);
    w.arcResolution = ItemShort(d, resolution);
    w.material = ItemShort(d, material);
    w.pen2D = ItemShort(d, pen2D);
    w.fill = ItemShort(d, fill);
    w.layer = ItemShort(d, layer);
    w.name = IdText(d, idText);
}

// The thickness is not part of the settings record, so it goes into the extras and has no entry in
// the modified flags.
void ReadThickness(RetainingWallDlgData& data)
{
    data.extras.wallThickness = DGGetItemValDouble(data.dialogId, basic::Thickness);
}

// Carries the listed fields from the working copy to the target in list order. The numbers are
// field numbers of the settings record, not dialog items, and a field left out of the list is
// neither written nor flagged here.
void AcceptFields(RetainingWallDlgData& data, std::initializer_list<Int16> fields)
{
    for (const Int16 field : fields) {
        // The field number decides which accept function fits the type: 0 to 2 are real values, 10
        // is the ID text and the rest are 16-bit numbers. Field 10 must be tested before the final
        // branch, or the text would be taken for a number.
        if (field <= 2)
            AcceptRealField(*data.target, data.work, data.modified, field);
        else if (field == 10)
            AcceptTextField(*data.target, data.work, data.modified, field);
        else
            AcceptShortField(*data.target, data.work, data.modified, field);
    }
}

// --- basic -------------------------------------------------------------------------------------

void BasicInit(SettingsDlgHead& head)
{
    RetainingWallDlgData& data = DataOf(head);
    const Int16 d = data.dialogId;
    // The items are filled from the target record; the working copy plays no part until the items
    // are read back.
    const RetainingWallSettings& s = *data.target;
    SetSettingsDlgHeader(d, 3, data.extras.headerMode, data.extras.editedCount);
    SetSettingsDlgStandardTexts(d, TitleEntry);
    SetTexts(d, BasicTexts);
    SetText(d, basic::IdLabel, MV_String("ID:"));
    SetIcons(d, BasicIcons);
    RegisterUserControl(UserControl_Material, d, basic::Material);
    RegisterUserControl(UserControl_Pen, d, basic::Pen3DControl);
    RegisterUserControl(UserControl_Pen, d, basic::Pen2DControl);
    RegisterUserControl(UserControl_Fill, d, basic::Fill);
    RegisterUserControl(UserControl_Layer, d, basic::Layer);
    SetPenPair(d, basic::Pen3D, basic::Pen3DControl, s.pen3D);
    SetPenPair(d, basic::Pen2D, basic::Pen2DControl, s.pen2D);
    SetCommonValues(d, data, basic::Height, basic::LeftAngle, basic::RightAngle,
                    basic::Resolution, basic::Material, basic::Fill, basic::Layer, basic::IdText);
}

// Serves both ways out of the dialog: BasicAccept calls it for OK and BasicClick passes it on for
// the switch. The fill's two pens have no items here, so the working copy keeps the values it had.
void BasicReadItems(SettingsDlgHead& head)
{
    RetainingWallDlgData& data = DataOf(head);
    ReadThickness(data);
    ReadCommonItems(data, basic::Height, basic::LeftAngle, basic::RightAngle, basic::Resolution,
                    basic::Material, basic::Pen3D, basic::Pen2D, basic::Fill, basic::Layer,
                    basic::IdText);
}

void BasicAccept(SettingsDlgHead& head)
{
    BasicReadItems(head);
    // Fields 8 and 9 are missing because this dialog has no items for the fill's two pens; the
    // advanced dialog lists them.
    AcceptFields(DataOf(head), {0, 1, 2, 3, 4, 5, 6, 7, 11, 10});
}

// The common click code reports through the pointer, and the 0 set beforehand stands when it
// writes nothing.
Int16 BasicClick(SettingsDlgHead& head, Int16 item)
{
    Int16 result = 0;
    SettingsDlgCommonClick(head, item, basic::Layer, basic::Switch, BasicReadItems, &result);
    return result;
}

// A typed pen number goes from the edit field to its pen control. The 2D pen also recolours swatch
// 0 of the fill; the 3D pen has no swatch, hence the shorter call.
void BasicChange(SettingsDlgHead& head, Int16 item)
{
    const Int16 d = head.dialogId;
    if (item == basic::Pen3D)
        PenPairEditChanged(d, basic::Pen3D, basic::Pen3DControl);
    else if (item == basic::Pen2D)
        PenPairEditChanged(d, basic::Pen2D, basic::Pen2DControl, basic::Fill, 0);
}

// The opposite direction of BasicChange: a pen picked in the control goes to the number field, and
// for the 2D pen to swatch 0 of the fill as well.
void BasicTrack(SettingsDlgHead& head, Int16 item)
{
    const Int16 d = head.dialogId;
    if (item == basic::Pen3DControl)
        PenPairControlTracked(d, basic::Pen3DControl, basic::Pen3D);
    else if (item == basic::Pen2DControl)
        PenPairControlTracked(d, basic::Pen2DControl, basic::Pen2D, basic::Fill, 0);
}

// --- advanced ----------------------------------------------------------------------------------

void AdvancedInit(SettingsDlgHead& head)
{
    RetainingWallDlgData& data = DataOf(head);
    const Int16 d = data.dialogId;
    const RetainingWallSettings& s = *data.target;
    SetAdvancedDlgLogo(d, 5, false, false);
    SetSettingsDlgStandardTexts(d, TitleEntry);
    SetTexts(d, AdvancedTexts);
    SetText(d, advanced::IdLabel, MV_String("ID:"));
    SetIcons(d, AdvancedIcons);
    RegisterUserControl(UserControl_Material, d, advanced::Material);
    RegisterUserControl(UserControl_Pen, d, advanced::Pen3DControl);
    RegisterUserControl(UserControl_Pen, d, advanced::Pen2DControl);
    RegisterUserControl(UserControl_Fill, d, advanced::Fill);
    // The background pen is registered as UserControl_PenAlt, unlike the other three pens, but is
    // paired with its number field in the same way.
    RegisterUserControl(UserControl_PenAlt, d, advanced::BackPenControl);
    RegisterUserControl(UserControl_Pen, d, advanced::FillPenControl);
    RegisterUserControl(UserControl_Layer, d, advanced::Layer);
    SetPenPair(d, advanced::Pen3D, advanced::Pen3DControl, s.pen3D);
    SetPenPair(d, advanced::Pen2D, advanced::Pen2DControl, s.pen2D);
    SetPenPair(d, advanced::BackPen, advanced::BackPenControl, s.fillBackPen);
    SetPenPair(d, advanced::FillPen, advanced::FillPenControl, s.fillPen);
    SetCommonValues(d, data, advanced::Height, advanced::LeftAngle, advanced::RightAngle,
                    advanced::Resolution, advanced::Material, advanced::Fill, advanced::Layer,
                    advanced::IdText);
}

void AdvancedReadItems(SettingsDlgHead& head)
{
    RetainingWallDlgData& data = DataOf(head);
    ReadThickness(data);
    ReadCommonItems(data, advanced::Height, advanced::LeftAngle, advanced::RightAngle,
                    advanced::Resolution, advanced::Material, advanced::Pen3D, advanced::Pen2D,
                    advanced::Fill, advanced::Layer, advanced::IdText);
    // The two pens the basic dialog lacks are read after the common items, so that AdvancedAccept
    // finds all twelve fields in the working copy.
    data.work.fillBackPen = ItemShort(data.dialogId, advanced::BackPen);
    data.work.fillPen = ItemShort(data.dialogId, advanced::FillPen);
}

void AdvancedAccept(SettingsDlgHead& head)
{
    AdvancedReadItems(head);
    // Every field number from 0 to 11 occurs once, matching RetainingWallFlagCount. A new field
    // needs a place here, a larger count and, unless it is a 16-bit number, a branch in
    // AcceptFields.
    AcceptFields(DataOf(head), {0, 1, 2, 3, 4, 5, 6, 7, 9, 8, 11, 10});
}

Int16 AdvancedClick(SettingsDlgHead& head, Int16 item)
{
    Int16 result = 0;
    SettingsDlgCommonClick(head, item, advanced::Layer, advanced::Switch, AdvancedReadItems,
                           &result);
    return result;
}

// Three of the four pens colour the fill control, with the swatch numbers of SetCommonValues: a
// new fill pen repaints swatch 1 and leaves 0 and 2 alone.
void AdvancedChange(SettingsDlgHead& head, Int16 item)
{
    const Int16 d = head.dialogId;
    if (item == advanced::Pen3D)
        PenPairEditChanged(d, advanced::Pen3D, advanced::Pen3DControl);
    else if (item == advanced::Pen2D)
        PenPairEditChanged(d, advanced::Pen2D, advanced::Pen2DControl, advanced::Fill, 0);
    else if (item == advanced::FillPen)
        PenPairEditChanged(d, advanced::FillPen, advanced::FillPenControl, advanced::Fill, 1);
    else if (item == advanced::BackPen)
        PenPairEditChanged(d, advanced::BackPen, advanced::BackPenControl, advanced::Fill, 2);
}

void AdvancedTrack(SettingsDlgHead& head, Int16 item)
{
    const Int16 d = head.dialogId;
    if (item == advanced::Pen3DControl)
        PenPairControlTracked(d, advanced::Pen3DControl, advanced::Pen3D);
    else if (item == advanced::Pen2DControl)
        PenPairControlTracked(d, advanced::Pen2DControl, advanced::Pen2D, advanced::Fill, 0);
    else if (item == advanced::FillPenControl)
        PenPairControlTracked(d, advanced::FillPenControl, advanced::FillPen, advanced::Fill, 1);
    else if (item == advanced::BackPenControl)
        PenPairControlTracked(d, advanced::BackPenControl, advanced::BackPen, advanced::Fill, 2);
}

void Banner(SettingsDlgHead& head, Int16 item, DGUserUpdateData* update)
{
    UpdateDialogBanner(head, item, update);
}

// The entries are positional: client width and height, then init, accept, click, change, track and
// banner. The basic dialog leaves the banner slot null.
const SettingsDlgHandlers BasicHandlers = {390,        528,         BasicInit, BasicAccept,
                                           BasicClick, BasicChange, BasicTrack, nullptr,
                                           nullptr};
const SettingsDlgHandlers AdvancedHandlers = {460,           540,           AdvancedInit,
                                              AdvancedAccept, AdvancedClick, AdvancedChange,
                                              AdvancedTrack,  Banner,        nullptr};

}  // namespace

bool RetainingWallBasicDlg(RetainingWallDlgData& data, RetainingWallSettings* settings,
                           UInt8 editingExisting)
{
    // Has to be stored before the dialog opens, since SetCommonValues reads it during init to
    // decide which items to disable.
    data.extras.editingExisting = editingExisting;
    return ShowSettingsDlg(data, settings, RetainingWallBasicDlgId, SettingsDlgProc<BasicHandlers>);
}

bool RetainingWallAdvancedDlg(RetainingWallDlgData& data, RetainingWallSettings* settings,
                              UInt8 editingExisting)
{
    data.extras.editingExisting = editingExisting;
    return ShowSettingsDlg(data, settings, RetainingWallAdvancedDlgId,
                           SettingsDlgProc<AdvancedHandlers>);
}

Int32 RunRetainingWallSettingsPair(RetainingWallSettings& settings,
                                   UInt8 (&modified)[RetainingWallFlagCount], double& thickness,
                                   UInt8 editingExisting, Int16 headerMode, Int32 editedCount)
{
    // Copied before the loop can write accepted values into settings; MarkChangedSettings needs
    // the record as it was before the first dialog opened.
    const RetainingWallSettings original = settings;
    RetainingWallDlgData basicData;
    RetainingWallDlgData advancedData;
    // Carries the thickness from one dialog to the other. If it opens at 0.3 and the user types
    // 0.4 and switches, the basic data hands 0.4 to this variable and prepare puts it into the
    // advanced data.
    double shown = thickness;
    const auto prepare = [&](RetainingWallDlgData& data) {
        data.extras.headerMode = headerMode;
        data.extras.editedCount = editedCount;
        data.extras.wallThickness = shown;
    };
    const auto show = [&](RetainingWallDlgData& data, RetainingWallSettings* record, bool isBasic) {
        prepare(data);
        const bool ok = isBasic ? RetainingWallBasicDlg(data, record, editingExisting)
                                : RetainingWallAdvancedDlg(data, record, editingExisting);
        // Taken over however the dialog was closed. After a cancel this does no harm, because the
        // function returns before the caller's thickness is assigned.
        shown = data.extras.wallThickness;
        return ok;
    };
    const SettingsPairOutcome outcome = RunSettingsPairLoop(
        settings, basicData, advancedData,
        [&](RetainingWallDlgData& d, RetainingWallSettings* r) { return show(d, r, true); },
        [&](RetainingWallDlgData& d, RetainingWallSettings* r) { return show(d, r, false); });
    if (outcome.result != 0)
        return 1;
    // Each dialog has its own flags, so those of the confirming one are copied. modified is a
    // reference to an array, so sizeof gives the size of the whole array; with a pointer parameter
    // it would not.
    std::memcpy(modified, (outcome.byAdvanced ? advancedData : basicData).modified,
                sizeof(modified));
    // A change typed in one dialog and confirmed in the other counts as changed too.
    MarkChangedSettings(original, settings, modified);
    // Editing placed walls cannot change the thickness; its OK hands back what it opened with.
    thickness = shown;
    return 0;
}
