// dialogs/SideWalkDlgs.cpp - the sidewalk settings pair and its loop.
#include "dialogs/SideWalkDlgs.h"

#include "dialogs/DialogServices.h"

#include "common/ResString.h"
#include "common/StringLists.h"

#include "HostDialogs.h"

#include <cmath>
#include <cstring>

namespace {

// Lets the user edit one sidewalk settings record through a basic or an advanced dialog. In both,
// the init handler fills the items from the target record, and the change and track handlers keep
// paired items equal while the user works. At OK the items are read into a working copy first;
// then the fields that differ from the target are written to it and flagged.
// RunSidewalkSettingsPair runs the two dialogs as a loop, carries the width from one advanced
// showing to the next and completes the change flags at the end.
constexpr Int16 TitleEntry = 16;  // "Sidewalk settings"
constexpr UInt32 IdTextLimit = 127;
constexpr Int16 WidthIcon = 32555;
constexpr Int16 WidthIconOff = 32637;
// Index of the thickness among the change flags. The field lists of the accept handlers write it
// as a plain 6, so a change here has to be made there too.
constexpr Int16 ThicknessField = 6;

// Basic dialog items.
namespace basic {
constexpr Int16 Thickness = 8, Resolution = 10, Surface = 12, FillCut = 14;
constexpr Int16 Pen2D = 18, Pen2DControl = 19, Pen3D = 21, Pen3DControl = 22;
constexpr Int16 Layer = 25, IdLabel = 26, IdText = 27, Switch = 28;
}  // namespace basic

// Advanced dialog items.
namespace advanced {
// Item numbers hold for one dialog only: 8 is the width here but the thickness in the basic
// dialog, so the namespace in front of a name decides which item is touched.
constexpr Int16 WidthIconItem = 7, Width = 8, Thickness = 10, Resolution = 13;
constexpr Int16 Surface = 15, Cut = 16, Fill = 17, Link = 18, Show2D = 21;
constexpr Int16 Pen2D = 23, Pen2DControl = 24, Pen3D = 26, Pen3DControl = 27;
constexpr Int16 IdLabel = 29, IdText = 30, Layer = 33, Switch = 34, HeightsFromLeft = 35;
}  // namespace advanced

struct ItemNumber {
    Int16 item, number;
};

// BasicInit picks these two rows by position because each takes its text from a different list, so
// their order matters.
constexpr ItemNumber BasicTexts[] = {{5, 15}, {15, 66}};  // 5 from the tool texts
constexpr ItemNumber BasicIcons[] = {{7, 32624}, {9, 32583}, {11, 32710}, {13, 32711},
                                     {17, 32543}, {20, 32582}, {24, 32541},
                                     {basic::Switch, SwitchButtonIcon}};
constexpr ItemNumber AdvancedTexts[] = {{6, 76}, {11, 65}, {19, 66}, {28, 39}};
constexpr ItemNumber AdvancedIcons[] = {{4, 32690},  {9, 32624},  {12, 32583}, {14, 32584},
                                        {18, 32573}, {20, 32561}, {22, 32543}, {25, 32582},
                                        {32, 32541}, {advanced::Switch, SwitchButtonIcon}};

// An unchecked downcast: the head must be the base part of a SidewalkDlgData, which holds for the
// data that the two Show functions hand to ShowSettingsDlg.
SidewalkDlgData& DataOf(SettingsDlgHead& head) { return static_cast<SidewalkDlgData&>(head); }

void SetText(Int16 d, Int16 item, const MV_String& text) { DGSetItemText(d, item, TextUnits(text)); }
// The cast keeps the low 16 bits, so an item value of 65537 would come back as 1.
UInt16 ItemShort(Int16 d, Int16 item) { return UInt16(DGGetItemValLong(d, item)); }
bool Checked(Int16 d, Int16 item) { return DGGetCheckBoxState(d, item); }
// The material link is a picture check box that keeps its state as its value.
bool Linked(Int16 d) { return DGGetItemValLong(d, advanced::Link) != 0; }

// Both dialogs read the ID through here, so the limit is the same in each: a text of length 130 is
// cut to its first 127, and one of exactly 127 stays whole.
MV_String IdText(Int16 d, Int16 item)
{
    MV_String id = GetItemString(d, item);
    return id.length > IdTextLimit ? id.Substring(0, IdTextLimit) : id;
}

// Shows one pen in both the edit item and the pen control. The read functions take the pen from
// the edit item alone, so a pen picked in the control counts only once the track handler has
// passed it on.
void SetPenPair(Int16 d, Int16 edit, Int16 control, UInt16 pen)
{
    DGSetItemValLong(d, edit, pen);
    DGSetItemValLong(d, control, pen);
}

void SetCommonTexts(Int16 d, Int16 idLabel)
{
    SetSettingsDlgStandardTexts(d, TitleEntry);
    SetText(d, idLabel, MV_String("ID:"));
}

// The array length is deduced from the argument, so the 8 basic rows and the 10 advanced rows are
// both walked to their end without a count or an end marker.
template <size_t N>
void SetIcons(Int16 d, const ItemNumber (&icons)[N])
{
    for (const ItemNumber& icon : icons)
        SetItemIcon(d, icon.item, icon.number);
}

// The thickness has no indexed accessor: compared and flagged here as the other reals are.
void AcceptThickness(SidewalkDlgData& data)
{
    SidewalkSettings& t = *data.target;
    // A difference below the tolerance leaves both the target and its flag alone, so a value that
    // merely went through the item and back is not reported as a change.
    if (std::fabs(data.work.thickness - t.thickness) < kSettingsRealTolerance)
        return;
    t.thickness = data.work.thickness;
    data.modified[ThicknessField] = 1;
}

// Changed fields into the target with their flags, in the given order (6: the thickness).
void AcceptFields(SidewalkDlgData& data, std::initializer_list<Int16> fields)
{
    // Field 1 is the text and field 6 the thickness; the other indexes go through the short
    // accessor. A new field of another type needs its own branch here.
    for (const Int16 field : fields) {
        if (field == ThicknessField)
            AcceptThickness(data);
        else if (field == 1)
            AcceptTextField(*data.target, data.work, data.modified, field);
        else
            AcceptShortField(*data.target, data.work, data.modified, field);
    }
}

// --- basic -------------------------------------------------------------------------------------

void BasicInit(SettingsDlgHead& head)
{
    // The items are filled from the target, not from the working copy, which gets the item values
    // only when they are read back.
    SidewalkDlgData& data = DataOf(head);
    const Int16 d = data.dialogId;
    const SidewalkSettings& s = *data.target;
    SetSettingsDlgHeader(d, 3, data.extras.headerMode, data.extras.editedCount);
    SetCommonTexts(d, basic::IdLabel);
    SetText(d, BasicTexts[0].item, LocalString(StringList::ToolTexts, BasicTexts[0].number));
    SetText(d, BasicTexts[1].item, LocalString(StringList::DialogTexts, BasicTexts[1].number));
    SetIcons(d, BasicIcons);
    RegisterUserControl(UserControl_Material, d, basic::Surface);
    RegisterUserControl(UserControl_Material, d, basic::FillCut);
    RegisterUserControl(UserControl_Layer, d, basic::Layer);
    RegisterUserControl(UserControl_Pen, d, basic::Pen2DControl);
    RegisterUserControl(UserControl_Pen, d, basic::Pen3DControl);
    DGSetItemValDouble(d, basic::Thickness, s.thickness);
    DGSetItemValLong(d, basic::Resolution, s.arcResolution);
    DGSetItemValLong(d, basic::Surface, s.surfaceMaterial);
    DGSetItemValLong(d, basic::FillCut, s.fillMaterial);
    DGSetItemValLong(d, basic::Layer, s.layer);
    SetText(d, basic::IdText, s.name);
    SetPenPair(d, basic::Pen2D, basic::Pen2DControl, s.pen2D);
    SetPenPair(d, basic::Pen3D, basic::Pen3DControl, s.pen3D);
}

// The items into the working copy. The one fill-and-cut item opened with the fill material:
// both take it only when the user changed it, so that distinct fill and cut materials survive
// an OK that did not touch them. The 2D view switch is the advanced dialog's.
void BasicReadItems(SettingsDlgHead& head)
{
    SidewalkDlgData& data = DataOf(head);
    const Int16 d = data.dialogId;
    SidewalkSettings& w = data.work;
    w.thickness = DGGetItemValDouble(d, basic::Thickness);
    w.arcResolution = ItemShort(d, basic::Resolution);
    w.surfaceMaterial = ItemShort(d, basic::Surface);
    const UInt16 fillCut = ItemShort(d, basic::FillCut);
    // With fill 5 and cut 9 in the target the item opens at 5. Left at 5, neither material in the
    // working copy is touched and cut stays 9; set to 7, both become 7.
    if (fillCut != data.target->fillMaterial) {
        w.fillMaterial = fillCut;
        w.cutMaterial = fillCut;
    }
    w.pen2D = ItemShort(d, basic::Pen2D);
    w.pen3D = ItemShort(d, basic::Pen3D);
    w.name = IdText(d, basic::IdText);
    w.layer = ItemShort(d, basic::Layer);
}

// The read has to come first, because AcceptFields compares the working copy with the target. The
// list leaves out 7 and 10, which only the advanced dialog accepts.
void BasicAccept(SettingsDlgHead& head)
{
    BasicReadItems(head);
    AcceptFields(DataOf(head), {6, 5, 2, 3, 4, 8, 9, 1, 0});
}

// The result stays 0 unless the common click handler sets it. BasicReadItems goes along as the
// reader, so the common code can fill the working copy without knowing this dialog's items.
Int16 BasicClick(SettingsDlgHead& head, Int16 item)
{
    Int16 result = 0;
    SettingsDlgCommonClick(head, item, basic::Layer, basic::Switch, BasicReadItems, &result);
    return result;
}

// A pen typed into an edit item goes to its control; BasicTrack covers the opposite way. The two
// helpers take their item arguments in opposite order, the item that changed first.
void BasicChange(SettingsDlgHead& head, Int16 item)
{
    const Int16 d = head.dialogId;
    if (item == basic::Pen2D)
        PenPairEditChanged(d, basic::Pen2D, basic::Pen2DControl);
    else if (item == basic::Pen3D)
        PenPairEditChanged(d, basic::Pen3D, basic::Pen3DControl);
}

void BasicTrack(SettingsDlgHead& head, Int16 item)
{
    const Int16 d = head.dialogId;
    if (item == basic::Pen2DControl)
        PenPairControlTracked(d, basic::Pen2DControl, basic::Pen2D);
    else if (item == basic::Pen3DControl)
        PenPairControlTracked(d, basic::Pen3DControl, basic::Pen3D);
}

// --- advanced ----------------------------------------------------------------------------------

bool WidthEnabled(const SidewalkDlgData& data)
{
    // Editing an existing element wins: with editingExisting 1 the width stays disabled even if
    // widthEditable is 1. Init and accept both ask here, so OK takes a width only from an item
    // that was enabled.
    return data.extras.editingExisting == 0 && data.extras.widthEditable != 0;
}

// Takes the state from the check box itself, not from the settings, so it serves the first display
// as well as every later click. The edit item and the control are switched together.
void EnablePen2D(Int16 d)
{
    const bool shown = Checked(d, advanced::Show2D);
    DGSetItemEnable(d, advanced::Pen2D, shown);
    DGSetItemEnable(d, advanced::Pen2DControl, shown);
}

void AdvancedInit(SettingsDlgHead& head)
{
    SidewalkDlgData& data = DataOf(head);
    const Int16 d = data.dialogId;
    const SidewalkSettings& s = *data.target;
    SetAdvancedDlgLogo(d, 5, false, false);
    SetCommonTexts(d, advanced::IdLabel);
    for (const ItemNumber& t : AdvancedTexts)
        SetText(d, t.item, LocalString(StringList::DialogTexts, t.number));
    SetIcons(d, AdvancedIcons);
    for (const Int16 item : {advanced::Surface, advanced::Fill, advanced::Cut})
        RegisterUserControl(UserControl_Material, d, item);
    RegisterUserControl(UserControl_Layer, d, advanced::Layer);
    RegisterUserControl(UserControl_Pen, d, advanced::Pen2DControl);
    RegisterUserControl(UserControl_Pen, d, advanced::Pen3DControl);
    DGSetItemValDouble(d, advanced::Width, data.extras.sidewalkWidth);
    DGSetItemValDouble(d, advanced::Thickness, s.thickness);
    DGSetItemValLong(d, advanced::Resolution, s.arcResolution);
    DGSetItemValLong(d, advanced::Surface, s.surfaceMaterial);
    DGSetItemValLong(d, advanced::Fill, s.fillMaterial);
    DGSetItemValLong(d, advanced::Cut, s.cutMaterial);
    DGSetItemValLong(d, advanced::Layer, s.layer);
    DGSetCheckBoxState(d, advanced::Show2D, s.shown2D != 0);
    DGSetCheckBoxState(d, advanced::HeightsFromLeft, s.leftSide == 1);
    SetText(d, advanced::IdText, s.name);
    SetPenPair(d, advanced::Pen2D, advanced::Pen2DControl, s.pen2D);
    SetPenPair(d, advanced::Pen3D, advanced::Pen3DControl, s.pen3D);
    // Has to follow the setting of the Show2D check box above, since the state is read back from
    // that item.
    EnablePen2D(d);
    const bool width = WidthEnabled(data);
    SetItemIcon(d, advanced::WidthIconItem, width ? WidthIcon : WidthIconOff);
    DGSetItemEnable(d, advanced::Width, width);
}

// The items into the working copy; the 2D pen only while the 2D view is on (allPens: always).
void AdvancedRead(SidewalkDlgData& data, bool allPens)
{
    const Int16 d = data.dialogId;
    SidewalkSettings& w = data.work;
    w.thickness = DGGetItemValDouble(d, advanced::Thickness);
    w.arcResolution = ItemShort(d, advanced::Resolution);
    w.surfaceMaterial = ItemShort(d, advanced::Surface);
    w.fillMaterial = ItemShort(d, advanced::Fill);
    w.cutMaterial = ItemShort(d, advanced::Cut);
    w.shown2D = Checked(d, advanced::Show2D) ? 1 : 0;
    // With the 2D view off, OK ignores the 2D pen item. If the pen was 4, the user types 9 and
    // then turns the view off, the working copy keeps 4 and no pen change is flagged.
    if (allPens || Checked(d, advanced::Show2D))
        w.pen2D = ItemShort(d, advanced::Pen2D);
    w.pen3D = ItemShort(d, advanced::Pen3D);
    w.name = IdText(d, advanced::IdText);
    w.layer = ItemShort(d, advanced::Layer);
    w.leftSide = Checked(d, advanced::HeightsFromLeft) ? 1 : 0;
}

// The reader for the switch button. Unlike OK it takes the width even from a disabled item and the
// 2D pen even with the view off, so what the items show is kept for the next showing.
void AdvancedSwitchRead(SettingsDlgHead& head)
{
    SidewalkDlgData& data = DataOf(head);
    data.extras.sidewalkWidth = DGGetItemValDouble(data.dialogId, advanced::Width);
    AdvancedRead(data, true);
}

void AdvancedAccept(SettingsDlgHead& head)
{
    SidewalkDlgData& data = DataOf(head);
    // A disabled width is neither read nor reported. widthAccepted tells the caller that
    // sidewalkWidth holds a value the user could edit and confirmed with OK.
    if (WidthEnabled(data)) {
        data.extras.sidewalkWidth = DGGetItemValDouble(data.dialogId, advanced::Width);
        data.extras.widthAccepted = 1;
    }
    AdvancedRead(data, false);
    AcceptFields(data, {6, 5, 2, 3, 4, 7, 8, 9, 1, 0, 10});
}

Int16 AdvancedClick(SettingsDlgHead& head, Int16 item)
{
    const Int16 d = head.dialogId;
    // Check boxes report clicks: they act at once and keep the dialog open.
    if (item == advanced::Show2D) {
        // The box already has its new state when the click arrives here, so the pen items can
        // follow it directly.
        EnablePen2D(d);
        return 0;
    }
    if (item == advanced::HeightsFromLeft)
        return 0;
    Int16 result = 0;
    SettingsDlgCommonClick(head, item, advanced::Layer, advanced::Switch, AdvancedSwitchRead,
                           &result);
    return result;
}

// Gives the other two material items the value of the one named. The source is skipped, so it is
// not written again with its own value.
void CopyMaterial(Int16 d, Int16 from)
{
    const Int32 value = DGGetItemValLong(d, from);
    for (const Int16 item : {advanced::Surface, advanced::Cut, advanced::Fill})
        if (item != from)
            DGSetItemValLong(d, item, value);
}

void AdvancedChange(SettingsDlgHead& head, Int16 item)
{
    const Int16 d = head.dialogId;
    // Turning the link on spreads the surface material: surface 3, cut 5 and fill 8 become 3, 3,
    // 3. While it is on, a change to any of the three spreads as well, so fill set to 6 gives 6,
    // 6, 6. Turning it off leaves the items as they are.
    if (item == advanced::Link && Linked(d))
        CopyMaterial(d, advanced::Surface);
    else if ((item == advanced::Surface || item == advanced::Cut || item == advanced::Fill) &&
             Linked(d))
        CopyMaterial(d, item);
    else if (item == advanced::Pen2D)
        PenPairEditChanged(d, advanced::Pen2D, advanced::Pen2DControl);
    else if (item == advanced::Pen3D)
        PenPairEditChanged(d, advanced::Pen3D, advanced::Pen3DControl);
}

void AdvancedTrack(SettingsDlgHead& head, Int16 item)
{
    const Int16 d = head.dialogId;
    if (item == advanced::Pen2DControl)
        PenPairControlTracked(d, advanced::Pen2DControl, advanced::Pen2D);
    else if (item == advanced::Pen3DControl)
        PenPairControlTracked(d, advanced::Pen3DControl, advanced::Pen3D);
}

void Banner(SettingsDlgHead& head, Int16 item, DGUserUpdateData* update)
{
    UpdateDialogBanner(head, item, update);
}

// The entries go by position: client width and height, then init, accept, click, change, track and
// banner. The basic dialog has no banner handler. The table is a template argument of
// SettingsDlgProc, which gives each dialog its own procedure.
const SettingsDlgHandlers BasicHandlers = {370,         460,        BasicInit, BasicAccept,
                                           BasicClick,  BasicChange, BasicTrack, nullptr,
                                           nullptr};
const SettingsDlgHandlers AdvancedHandlers = {460,           475,           AdvancedInit,
                                              AdvancedAccept, AdvancedClick, AdvancedChange,
                                              AdvancedTrack,  Banner,        nullptr};

}  // namespace

bool SidewalkBasicDlg(SidewalkDlgData& data, SidewalkSettings* settings, UInt8 /*widthFlag*/,
                      UInt8 editingExisting)
{
    data.extras.editingExisting = editingExisting;
    return ShowSettingsDlg(data, settings, SidewalkBasicDlgId, SettingsDlgProc<BasicHandlers>);
}

bool SidewalkAdvancedDlg(SidewalkDlgData& data, SidewalkSettings* settings, UInt8 widthEditable,
                         UInt8 editingExisting)
{
    // The extras are set before the dialog is shown because AdvancedInit reads them to enable the
    // width. Clearing widthAccepted keeps an earlier OK on the same data from being reported
    // again.
    data.extras.widthEditable = widthEditable;
    data.extras.editingExisting = editingExisting;
    data.extras.widthAccepted = 0;
    return ShowSettingsDlg(data, settings, SidewalkAdvancedDlgId,
                           SettingsDlgProc<AdvancedHandlers>);
}

Int32 RunSidewalkSettingsPair(SidewalkSettings& settings, UInt8 (&modified)[SidewalkFlagCount],
                              UInt8 editingExisting, Int16 headerMode, Int32 editedCount)
{
    // Copied before any dialog can write to the settings; the comparison after the loop needs the
    // values from before the first showing.
    const SidewalkSettings original = settings;
    SidewalkDlgData basicData;
    SidewalkDlgData advancedData;
    double width = SidewalkPlaceholderWidth;
    // Runs before every showing, so whichever dialog comes next gets the header values and the
    // latest width.
    const auto prepare = [&](SidewalkDlgData& data) {
        data.extras.headerMode = headerMode;
        data.extras.editedCount = editedCount;
        data.extras.sidewalkWidth = width;
    };
    const auto showBasic = [&](SidewalkDlgData& data, SidewalkSettings* record) {
        prepare(data);
        return SidewalkBasicDlg(data, record, 0, editingExisting);
    };
    const auto showAdvanced = [&](SidewalkDlgData& data, SidewalkSettings* record) {
        prepare(data);
        const bool ok = SidewalkAdvancedDlg(data, record, 0, editingExisting);
        // Copied back whatever the result, since a switch to the basic dialog also returns false.
        // The next advanced showing then starts with this width, not with the placeholder.
        width = data.extras.sidewalkWidth;
        return ok;
    };
    const SettingsPairOutcome outcome =
        RunSettingsPairLoop(settings, basicData, advancedData, showBasic, showAdvanced);
    // A cancel leaves before the flags are copied, so the caller's modified array stays as it was
    // passed in.
    if (outcome.result != 0)
        return 1;
    // Overwrites the whole array, so it has to come before the marking below. The parameter is a
    // reference to an array, which makes sizeof cover all its elements and not a pointer.
    std::memcpy(modified, (outcome.byAdvanced ? advancedData : basicData).modified,
                sizeof(modified));
    // A change typed in one dialog and confirmed in the other counts as changed too; the
    // thickness has no indexed accessor.
    MarkChangedSettings(original, settings, modified);
    // The same tolerance as in AcceptThickness, so both agree on what a change is; a difference of
    // exactly the tolerance counts in both.
    if (std::fabs(settings.thickness - original.thickness) >= kSettingsRealTolerance)
        modified[ThicknessField] = 1;
    return 0;
}
