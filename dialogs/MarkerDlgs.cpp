// dialogs/MarkerDlgs.cpp - the spot height settings pair and its loop.
#include "dialogs/MarkerDlgs.h"

#include "dialogs/DialogServices.h"

#include "common/ResString.h"
#include "common/StringLists.h"
#include "model/SettingsHostDefaults.h"

#include "HostDialogs.h"

#include <cstring>
#include <initializer_list>

namespace {

constexpr Int16 TitleEntry = 19;  // "Spot Height settings"
constexpr Int16 TypeCount = 8;
// The record keeps the text angle in radians while the dialogs show degrees; init multiplies by
// this factor and reading back by the other one.
constexpr double DegreesPerRadian = 57.29577951308232;
constexpr double RadiansPerDegree = 0.017453292519943295;
constexpr Int16 GridOnX = 32606, GridOnY = 32605, GridOffX = 32645, GridOffY = 32644;
// The texts of the seven choices in list 32540.
constexpr Int16 ChoiceTexts[7] = {81, 82, 211, 83, 212, 213, 214};

// The items both dialogs share, by dialog.
struct CommonItems {
    // The shared code reaches items only through this table, because the same control has
    // different numbers in the two dialogs. The tables below are filled by position, so a member
    // added or moved here must be added or moved in both.
    Int16 typeRadios[TypeCount];  // type 1 first
    Int16 size, textPen, textPenControl, angle, markerPen, markerPenControl, font, textSize;
    Int16 italic, layer, switchItem;
};
// The advanced dialog's type 8 radio is 48.
constexpr CommonItems Basic = {{7, 8, 9, 10, 11, 12, 13, 14}, 16, 18, 19, 21, 23, 24, 30, 32,
                               34, 38, 39};
constexpr CommonItems Advanced = {{7, 8, 9, 10, 11, 12, 13, 48}, 15, 17, 18, 20, 22, 23, 26,
                                  28, 30, 46, 47};
// Indexed by type minus 1, like typeRadios, so both dialogs show the same icon for a type.
constexpr Int16 TypeIcons[TypeCount] = {32617, 32616, 32615, 32614, 32613, 32612, 32611, 32505};

namespace basic {
constexpr Int16 Active = 25, ActiveLabel = 26, Texts = 35;
}  // namespace basic

namespace advanced {
constexpr Int16 FirstText = 31, LastText = 37, Grid = 39, GridIconX = 40, StepX = 41;
constexpr Int16 GridIconY = 42, StepY = 43;
}  // namespace advanced

struct ItemNumber {
    Int16 item, number;
};
constexpr ItemNumber BasicIcons[] = {{15, 32607}, {17, 32609}, {20, 32610}, {22, 32608},
                                     {26, 32561}, {29, 32604}, {31, 32618}, {34, 32636},
                                     {37, 32541}, {Basic.switchItem, SwitchButtonIcon}};
constexpr ItemNumber AdvancedIcons[] = {{4, 32504},  {14, 32607}, {16, 32609}, {19, 32610},
                                        {21, 32608}, {25, 32604}, {27, 32618}, {30, 32636},
                                        {45, 32541}, {Advanced.switchItem, SwitchButtonIcon}};

SpotHeightDlgData& DataOf(SettingsDlgHead& head) { return static_cast<SpotHeightDlgData&>(head); }
const CommonItems& ItemsOf(const SettingsDlgHead& head)
{
    // The dialog id decides the table, so the change and track handlers can serve both dialogs
    // without knowing which one is open.
    return head.dialogId == SpotHeightAdvancedDlgId ? Advanced : Basic;
}

void SetText(Int16 d, Int16 item, const MV_String& text) { DGSetItemText(d, item, TextUnits(text)); }
MV_String DialogText(Int16 entry) { return LocalString(StringList::DialogTexts, entry); }
UInt16 ItemShort(Int16 d, Int16 item) { return UInt16(DGGetItemValLong(d, item)); }

template <size_t N>
void SetIcons(Int16 d, const ItemNumber (&icons)[N])
{
    for (const ItemNumber& icon : icons)
        SetItemIcon(d, icon.item, icon.number);
}

// The radio is looked up in the table and not computed from its number, as the advanced dialog's
// numbers have a gap: there item 9 gives type 3 and item 48 type 8. When no radio matches, the
// result is 8, the same type that init shows for one out of range.
UInt16 CheckedType(Int16 d, const CommonItems& m)
{
    const Int16 checked = DGGetCheckedRadio(d, m.typeRadios[0]);
    for (Int16 t = 0; t < TypeCount; ++t)
        if (m.typeRadios[t] == checked)
            return UInt16(t + 1);
    return TypeCount;
}

// A pen appears twice, as a number to type and as a control to pick from. Both get the value here,
// and CommonChange and CommonTrack keep them together afterwards.
void SetPenPair(Int16 d, Int16 edit, Int16 control, UInt16 pen)
{
    DGSetItemValLong(d, edit, pen);
    DGSetItemValLong(d, control, pen);
}

// The controls and values both dialogs show. A type outside 1 to 8 shows as the last one.
void InitCommonItems(SpotHeightDlgData& data, const CommonItems& m, const MarkerSettings& s)
{
    const Int16 d = data.dialogId;
    RegisterUserControl(UserControl_Pen, d, m.textPenControl);
    RegisterUserControl(UserControl_Pen, d, m.markerPenControl);
    RegisterUserControl(UserControl_Layer, d, m.layer);
    FillFontPopup(d, m.font, s.font, GetDefaultTextFontName(), FontNames());
    // The entry is noted right after the pop-up is filled, before the user can touch it.
    // ReadCommonItems compares against it to tell a choice from the initial state.
    data.extras.fontEntry = DGPopUpGetSelected(d, m.font);
    for (Int16 t = 0; t < TypeCount; ++t)
        SetItemIcon(d, m.typeRadios[t], TypeIcons[t]);
    const UInt16 type = s.markerType;
    // The bounds are tested before subtracting, since type 0 would otherwise index the table at
    // -1. Type 3 selects typeRadios[2]; types 0 and 9 both select typeRadios[7].
    DGSelectRadio(d, m.typeRadios[type >= 1 && type <= TypeCount ? type - 1 : TypeCount - 1]);
    DGSetItemValLong(d, m.layer, s.layer);
    DGSetCheckBoxState(d, m.italic, s.italic == 1);
    DGSetItemValDouble(d, m.size, s.markerSize);
    DGSetItemValDouble(d, m.angle, s.textAngle * DegreesPerRadian);
    DGSetItemValDouble(d, m.textSize, s.textSize);
    SetPenPair(d, m.textPen, m.textPenControl, s.textPen);
    SetPenPair(d, m.markerPen, m.markerPenControl, s.markerPen);
}

// A font the host does not list shows as another entry: it is kept unless the user chose one.
void ReadCommonItems(const SpotHeightDlgData& data, const CommonItems& m, MarkerSettings& w)
{
    const Int16 d = data.dialogId;
    // The values go into the work record only; the caller's record changes later, through
    // AcceptFields. That lets the same reading serve both the click handler and the accept.
    w.markerType = CheckedType(d, m);
    w.markerSize = DGGetItemValDouble(d, m.size);
    w.textPen = ItemShort(d, m.textPen);
    // Back to radians: 90 typed becomes about 1.5708.
    w.textAngle = DGGetItemValDouble(d, m.angle) * RadiansPerDegree;
    w.markerPen = ItemShort(d, m.markerPen);
    if (DGPopUpGetSelected(d, m.font) != data.extras.fontEntry)
        w.font = GetPopupItemString(d, m.font, 0);
    w.textSize = DGGetItemValDouble(d, m.textSize);
    w.italic = DGGetCheckBoxState(d, m.italic) ? 1 : 0;
    w.layer = ItemShort(d, m.layer);
}

// Typing in a pen's number field passes the pen on to its control; CommonTrack covers the opposite
// direction. Other items need no action.
void CommonChange(SettingsDlgHead& head, Int16 item)
{
    const CommonItems& m = ItemsOf(head);
    if (item == m.textPen)
        PenPairEditChanged(head.dialogId, m.textPen, m.textPenControl);
    else if (item == m.markerPen)
        PenPairEditChanged(head.dialogId, m.markerPen, m.markerPenControl);
}

void CommonTrack(SettingsDlgHead& head, Int16 item)
{
    const CommonItems& m = ItemsOf(head);
    if (item == m.textPenControl)
        PenPairControlTracked(head.dialogId, m.textPenControl, m.textPen);
    else if (item == m.markerPenControl)
        PenPairControlTracked(head.dialogId, m.markerPenControl, m.markerPen);
}

// Whether the texts shown are read and written: not while level markers are edited.
bool TextsEditable(const SpotHeightDlgData& data)
{
    // Editing a selection locks the texts, unless the selection holds point markers only. Init,
    // read and accept all ask this same question, so a locked choice is neither read nor written.
    return data.extras.editingMarkers == 0 || data.extras.pointMarkersOnly != 0;
}

bool GridUsable(const SpotHeightDlgData& data)
{
    // The grid belongs to placing alone: with editingMarkers set it is off even if
    // placingLevelMarkers is set too. Whenever this is true, TextsEditable is true as well, since
    // both then see editingMarkers at 0.
    return data.extras.placingLevelMarkers != 0 && data.extras.editingMarkers == 0;
}

// Each number names a field of the marker record, and its kind picks the helper: 7 is the text
// field, 3, 5, 8, 13 and 14 are reals, the rest are shorts. A new real or text field must be added
// to these tests, or it would go through the short helper.
void AcceptFields(SpotHeightDlgData& data, std::initializer_list<Int16> fields)
{
    MarkerSettings& t = *data.target;
    for (const Int16 field : fields) {
        if (field == 7)
            AcceptTextField(t, data.work, data.modified, field);
        else if (field == 3 || field == 5 || field == 8 || field == 13 || field == 14)
            AcceptRealField(t, data.work, data.modified, field);
        else
            AcceptShortField(t, data.work, data.modified, field);
    }
}

// --- basic -------------------------------------------------------------------------------------

void BasicInit(SettingsDlgHead& head)
{
    SpotHeightDlgData& data = DataOf(head);
    const Int16 d = data.dialogId;
    const MarkerSettings& s = *data.target;
    SetSettingsDlgHeader(d, 3, data.extras.headerMode, data.extras.editedCount);
    SetSettingsDlgStandardTexts(d, TitleEntry);
    SetText(d, 5, DialogText(56));
    SetText(d, 27, DialogText(78));
    SetText(d, 33, MV_String("mm"));
    // Entries count from 1 and are added at the bottom, so an entry's number equals the value
    // MarkerTextChoice returns. Entry 3, for example, takes ChoiceTexts[2], text 211.
    for (Int16 entry = 1; entry <= 7; ++entry) {
        DGPopUpInsertItem(d, basic::Texts, DG_LIST_BOTTOM);
        DGPopUpSetItemText(d, basic::Texts, entry, TextUnits(DialogText(ChoiceTexts[entry - 1])));
    }
    SetIcons(d, BasicIcons);
    InitCommonItems(data, Basic, s);
    DGSetCheckBoxState(d, basic::Active, s.active == 1);
    // The stored choice is selected first; the placing branch below may replace it with entry 1.
    DGPopUpSelectItem(d, basic::Texts, MarkerTextChoice(s));
    if (!TextsEditable(data)) {
        DGDisableItem(d, basic::Texts);
    } else if (data.extras.placingLevelMarkers != 0) {
        DGPopUpSelectItem(d, basic::Texts, 1);
        // The other entries stay visible but cannot be picked, so the pop-up agrees with the
        // choice 1 that BasicReadItems stores while placing.
        for (Int16 entry = 2; entry <= 7; ++entry)
            DGPopUpSetItemStatus(d, basic::Texts, entry, DG_POPUP_NOT_SELECTABLE);
    }
}

void BasicReadItems(SettingsDlgHead& head)
{
    SpotHeightDlgData& data = DataOf(head);
    const Int16 d = data.dialogId;
    MarkerSettings& w = data.work;
    ReadCommonItems(data, Basic, w);
    w.active = DGGetCheckBoxState(d, basic::Active) ? 1 : 0;
    // Level markers being placed show the altitude alone, whatever the pop-up says.
    if (TextsEditable(data))
        SetMarkerTextChoice(w, data.extras.placingLevelMarkers != 0
                                   ? 1
                                   : DGPopUpGetSelected(d, basic::Texts));
}

void BasicAccept(SettingsDlgHead& head)
{
    // The items must be read first, because AcceptFields takes its values from the work record.
    BasicReadItems(head);
    SpotHeightDlgData& data = DataOf(head);
    AcceptFields(data, {2, 3, 6, 5, 4, 7, 8, 9, 1, 15});
    // Fields 10 to 12 are the texts shown. They are left out while locked, so the edited markers
    // keep their own.
    if (TextsEditable(data))
        AcceptFields(data, {10, 11, 12});
}

Int16 BasicClick(SettingsDlgHead& head, Int16 item)
{
    const Int16 d = head.dialogId;
    // The icon beside the active box acts as its label: a click on it flips the box. Returning 0
    // keeps the dialog open.
    if (item == basic::ActiveLabel) {
        DGSetCheckBoxState(d, basic::Active, !DGGetCheckBoxState(d, basic::Active));
        return 0;
    }
    // These check boxes need no action when clicked; their state is read later by the read
    // functions.
    if (item == basic::Active || item == Basic.italic)
        return 0;
    Int16 result = 0;
    // The shared click code handles the remaining items, the layer and the switch button among
    // them. It is handed BasicReadItems so that it can take the shown values into the work record,
    // and its answer becomes the click's result.
    SettingsDlgCommonClick(head, item, Basic.layer, Basic.switchItem, BasicReadItems, &result);
    return result;
}

// --- advanced ----------------------------------------------------------------------------------

void ShowGridState(Int16 d, bool on)
{
    // The icons and the two step fields follow the grid box together, so the steps can be typed
    // only while the grid is on.
    SetItemIcon(d, advanced::GridIconX, on ? GridOnX : GridOffX);
    SetItemIcon(d, advanced::GridIconY, on ? GridOnY : GridOffY);
    DGSetItemEnable(d, advanced::StepX, on);
    DGSetItemEnable(d, advanced::StepY, on);
}

void DisableTextRadios(Int16 d)
{
    for (Int16 item = advanced::FirstText; item <= advanced::LastText; ++item)
        DGDisableItem(d, item);
}

void AdvancedInit(SettingsDlgHead& head)
{
    SpotHeightDlgData& data = DataOf(head);
    const Int16 d = data.dialogId;
    const MarkerSettings& s = *data.target;
    SetAdvancedDlgLogo(d, 5, false, false);
    SetSettingsDlgStandardTexts(d, TitleEntry);
    SetText(d, 6, DialogText(56));
    SetText(d, 24, DialogText(78));
    SetText(d, 38, DialogText(79));
    SetText(d, advanced::Grid, DialogText(80));
    SetText(d, 29, MV_String("mm"));
    for (Int16 entry = 1; entry <= 7; ++entry)
        SetText(d, Int16(advanced::FirstText + entry - 1), DialogText(ChoiceTexts[entry - 1]));
    SetIcons(d, AdvancedIcons);
    InitCommonItems(data, Advanced, s);
    DGSelectRadio(d, Int16(advanced::FirstText + MarkerTextChoice(s) - 1));
    const bool grid = GridUsable(data);
    // The minimum has to be lowered before the values are set further down, or 0.0 would lie
    // outside the range the fields accept.
    if (!grid) {  // shown as 0.0 below the items' range
        DGSetItemMinDouble(d, advanced::StepX, 0.0);
        DGSetItemMinDouble(d, advanced::StepY, 0.0);
    }
    DGSetCheckBoxState(d, advanced::Grid, grid && s.distancePair != 0);
    DGSetItemValDouble(d, advanced::StepX, grid ? s.distance1 : 0.0);
    DGSetItemValDouble(d, advanced::StepY, grid ? s.distance2 : 0.0);
    ShowGridState(d, grid && s.distancePair != 0);
    // With a usable grid, level markers are being placed, so the altitude radio is selected and
    // the group locked. AdvancedReadItems then finds item 31 checked and stores choice 1. The
    // return keeps the grid box from being disabled below.
    if (grid) {
        DGSelectRadio(d, advanced::FirstText);
        DisableTextRadios(d);
        return;
    }
    DGDisableItem(d, advanced::Grid);
    if (!TextsEditable(data))
        DisableTextRadios(d);
}

void AdvancedReadItems(SettingsDlgHead& head)
{
    SpotHeightDlgData& data = DataOf(head);
    const Int16 d = data.dialogId;
    MarkerSettings& w = data.work;
    ReadCommonItems(data, Advanced, w);
    if (TextsEditable(data)) {
        const Int16 checked = DGGetCheckedRadio(d, advanced::FirstText);
        // The radios are numbered in a row from 31, so item 35 gives choice 5. No checked radio
        // gives 7, all three texts.
        SetMarkerTextChoice(w, checked == 0 ? 7 : Int16(checked - advanced::FirstText + 1));
    }
    if (GridUsable(data)) {
        w.distancePair = DGGetCheckBoxState(d, advanced::Grid) ? 1 : 0;
        // With the grid off the steps are not read, so the work record keeps the distances it
        // already had.
        if (w.distancePair != 0) {
            w.distance1 = DGGetItemValDouble(d, advanced::StepX);
            w.distance2 = DGGetItemValDouble(d, advanced::StepY);
        }
    }
}

void AdvancedAccept(SettingsDlgHead& head)
{
    AdvancedReadItems(head);
    SpotHeightDlgData& data = DataOf(head);
    // Field 15 is accepted by the basic dialog only, which alone reads the active flag; the grid
    // fields 0, 13 and 14 are accepted only here.
    AcceptFields(data, {2, 3, 6, 5, 4, 7, 8, 9, 1});
    if (TextsEditable(data))
        AcceptFields(data, {10, 11, 12});
    // The same test guards reading the grid. Without it, the zeros shown for an unusable grid
    // could end up in the record.
    if (GridUsable(data))
        AcceptFields(data, {0, 13, 14});
}

Int16 AdvancedClick(SettingsDlgHead& head, Int16 item)
{
    const Int16 d = head.dialogId;
    // The box is read after the click, so the icons and step fields take its new state at once.
    if (item == advanced::Grid) {
        ShowGridState(d, DGGetCheckBoxState(d, advanced::Grid));
        return 0;
    }
    if (item == Advanced.italic)
        return 0;
    Int16 result = 0;
    SettingsDlgCommonClick(head, item, Advanced.layer, Advanced.switchItem, AdvancedReadItems,
                           &result);
    return result;
}

void AdvancedChange(SettingsDlgHead& head, Int16 item)
{
    // The grid box is handled here as well as in AdvancedClick. ShowGridState only sets icons and
    // enabling from the box, so running it twice does no harm.
    if (item == advanced::Grid)
        ShowGridState(head.dialogId, DGGetCheckBoxState(head.dialogId, advanced::Grid));
    else
        CommonChange(head, item);
}

void Banner(SettingsDlgHead& head, Int16 item, DGUserUpdateData* update)
{
    UpdateDialogBanner(head, item, update);
}

const SettingsDlgHandlers BasicHandlers = {350,        403,          BasicInit,   BasicAccept,
                                           BasicClick, CommonChange, CommonTrack, nullptr,
                                           nullptr};
// Pen tracking is shared with the basic table, while the change handler is this dialog's own so
// that it can add the grid. The banner is redrawn for this dialog only.
const SettingsDlgHandlers AdvancedHandlers = {460,           522,           AdvancedInit,
                                              AdvancedAccept, AdvancedClick, AdvancedChange,
                                              CommonTrack,    Banner,        nullptr};

// The flags must be stored before the dialog is shown, since its init already asks TextsEditable
// and GridUsable.
void StoreFlags(SpotHeightDlgData& data, bool placing, bool editing, bool pointOnly)
{
    data.extras.placingLevelMarkers = placing ? 1 : 0;
    data.extras.editingMarkers = editing ? 1 : 0;
    data.extras.pointMarkersOnly = pointOnly ? 1 : 0;
}

}  // namespace

// The tests narrow the cases step by step, so their order matters. Level and comment on with code
// off passes the first four and gives 5. All three off gives 2, the same entry as code alone. A
// field holding 2 counts as off.
Int16 MarkerTextChoice(const MarkerSettings& s)
{
    const bool level = s.showLevel == 1, code = s.showCode == 1, comment = s.showComment == 1;
    if (!level && !comment)
        return 2;
    if (level && !code && !comment)
        return 1;
    if (!level && !code)
        return 3;
    if (level && code && !comment)
        return 4;
    if (level && !code)
        return 5;
    if (!level)
        return 6;
    return 7;
}

void SetMarkerTextChoice(MarkerSettings& s, Int16 entry)
{
    // One row per entry, in the order level, code, comment: entry 5 stores 1, 0, 1, which
    // MarkerTextChoice turns back into 5. Entry 7 has no row; like 0 or any other unknown entry,
    // it sets all three.
    static constexpr UInt16 Fields[6][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1},
                                            {1, 1, 0}, {1, 0, 1}, {0, 1, 1}};
    const bool known = entry >= 1 && entry <= 6;
    s.showLevel = known ? Fields[entry - 1][0] : 1;
    s.showCode = known ? Fields[entry - 1][1] : 1;
    s.showComment = known ? Fields[entry - 1][2] : 1;
}

bool SpotHeightBasicDlg(SpotHeightDlgData& data, MarkerSettings* settings,
                        bool placingLevelMarkers, bool editingMarkers, bool pointMarkersOnly)
{
    StoreFlags(data, placingLevelMarkers, editingMarkers, pointMarkersOnly);
    return ShowSettingsDlg(data, settings, SpotHeightBasicDlgId, SettingsDlgProc<BasicHandlers>);
}

bool SpotHeightAdvancedDlg(SpotHeightDlgData& data, MarkerSettings* settings,
                           bool placingLevelMarkers, bool editingMarkers, bool pointMarkersOnly)
{
    StoreFlags(data, placingLevelMarkers, editingMarkers, pointMarkersOnly);
    return ShowSettingsDlg(data, settings, SpotHeightAdvancedDlgId,
                           SettingsDlgProc<AdvancedHandlers>);
}

Int32 RunMarkerSettingsPair(MarkerSettings& settings, UInt8 (&modified)[MarkerFlagCount],
                            bool placingLevelMarkers, bool editingMarkers, bool pointMarkersOnly,
                            Int16 headerMode, Int32 editedCount)
{
    // The starting values are kept for the comparison at the end, because settings itself is
    // overwritten on confirming.
    const MarkerSettings original = settings;
    // The pair works on a copy: a cancel after a switch leaves the caller's record as it was.
    MarkerSettings record = settings;
    // Both records live outside the loop, so each dialog's data and flags outlast a switch to the
    // other and can still be read once the loop has ended.
    SpotHeightDlgData basicData;
    SpotHeightDlgData advancedData;
    const auto prepare = [&](SpotHeightDlgData& data) {
        data.extras.headerMode = headerMode;
        data.extras.editedCount = editedCount;
    };
    // The loop knows only a data record and the settings to show. These lambdas add the header
    // values and placing flags, which stay the same each time a dialog opens.
    const auto showBasic = [&](SpotHeightDlgData& data, MarkerSettings* shown) {
        prepare(data);
        return SpotHeightBasicDlg(data, shown, placingLevelMarkers, editingMarkers,
                                  pointMarkersOnly);
    };
    const auto showAdvanced = [&](SpotHeightDlgData& data, MarkerSettings* shown) {
        prepare(data);
        return SpotHeightAdvancedDlg(data, shown, placingLevelMarkers, editingMarkers,
                                     pointMarkersOnly);
    };
    const SettingsPairOutcome outcome =
        RunSettingsPairLoop(record, basicData, advancedData, showBasic, showAdvanced);
    // On a cancel neither settings nor modified has been touched.
    if (outcome.result != 0)
        return 1;
    settings = record;
    // The flags come from the dialog that was confirmed. As modified is a reference to an array,
    // sizeof gives all 16 flags and not the size of a pointer.
    std::memcpy(modified, (outcome.byAdvanced ? advancedData : basicData).modified,
                sizeof(modified));
    // A change typed in one dialog and confirmed in the other counts as changed too.
    MarkChangedSettings(original, settings, modified);
    return 0;
}
