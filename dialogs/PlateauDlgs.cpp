// dialogs/PlateauDlgs.cpp - the plateau settings pair over one item layout per dialog, and its
// loop.
#include "dialogs/PlateauDlgs.h"

#include "dialogs/DialogServices.h"
#include "dialogs/EarthworkDlgItems.h"

#include "common/ResString.h"
#include "common/StringLists.h"

#include "HostDialogs.h"

#include <cmath>
#include <cstring>

namespace {

// Fills, reads and accepts the items of two plateau dialogs with one set of handlers, and runs the
// two as a pair the user can switch between. LayoutOf picks an item table by dialog id, and the
// handlers find their items through it. Init copies the target into the items. OK takes them
// through ReadItems into the working copy and from there, field by field with flags, into the
// target; the switch is given ReadAllItems instead. The slope direction is no part of the
// settings: it travels in the extras, and RunPlateauSettingsPair carries it from one showing to
// the next.
constexpr Int16 TitleEntry = 10;        // "Plateau settings"
constexpr UInt32 IdTextLimit = 127;
// The record keeps slope, angles and direction in radians while the items show degrees: 0.5236 is
// shown as 30 and read back as 0.5236. The round trip may differ in the last digits, so an exact
// comparison of a direction before and after it would not do.
constexpr double DegreesPerRadian = 57.29577951308232;
constexpr double RadiansPerDegree = 0.017453292519943295;
constexpr Int16 SlopeIcon = 32575;
constexpr Int16 SlopeIconOff = 32642;
constexpr Int16 DirectionIconOff = 32643;

// Where the fields of one dialog sit; 0: not in this dialog.
struct PlateauLayout {
    // Both tables below fill this struct by position, so a field added or moved here must be added
    // or moved in both, or the numbers after it land in the wrong fields.
    Int16 dialogId;
    Int16 clientWidth, clientHeight;
    Int16 level, sloping, slopeIcon, slope, directionIcon, direction;
    Int16 cutAngle, fillAngle, cutExtension, fillExtension, resolution;
    EarthworkDlgItems items;
    Int16 layer, idLabel, idText, switchItem;
    struct ItemText {
        // The entry is an index into StringList::DialogTexts. The arrays have the size the
        // advanced dialog needs; Init skips rows with item 0, so the basic table pads its 5 texts
        // to 8 and its 13 icons to 18.
        Int16 item, entry;
    } texts[8];
    struct ItemIcon {
        Int16 item, icon;
    } icons[18];
};

// The direction and its icon are 0 here, as are the last fields of the earthwork items. Code that
// touches those fields has to test for 0 first.
constexpr PlateauLayout kBasic = {
    PlateauBasicDlgId, 560, 513,
    8, 9, 10, 11, 0, 0,
    18, 20, 24, 26, 14,
    {30, 31, 32, 33,
    35, 37, 38, 0, 0,
    0, 0, 0, 0},
    41, 42, 43, 44,
    {{5, 61}, {9, 62}, {15, 63}, {21, 64}, {27, 66}, {0, 0}, {0, 0}, {0, 0}},
    {{7, 32574}, {10, SlopeIcon}, {13, 32583}, {17, 32577}, {19, 32578}, {23, 32706},
     {25, 32707}, {29, 32584}, {33, 32573}, {34, 32561}, {36, 32543}, {40, 32541},
     {44, SwitchButtonIcon}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
};

constexpr PlateauLayout kAdvanced = {
    PlateauAdvancedDlgId, 670, 495,
    8, 9, 10, 11, 12, 13,
    16, 18, 21, 23, 26,
    {28, 29, 30, 31,
    34, 36, 37, 39, 40,
    43, 45, 46, 47},
    53, 49, 50, 54,
    {{6, 61}, {9, 62}, {14, 63}, {19, 64}, {24, 65}, {32, 66}, {41, 67}, {48, 39}},
    {{4, 32508}, {7, 32574}, {10, SlopeIcon}, {12, 32576}, {15, 32577}, {17, 32578},
     {20, 32579}, {22, 32580}, {25, 32583}, {27, 32584}, {31, 32573}, {33, 32562},
     {35, 32552}, {38, 32582}, {42, 32562}, {44, 32552}, {52, 32541}, {54, SwitchButtonIcon}},
};

bool IsAdvanced(const SettingsDlgHead& head) { return head.dialogId == PlateauAdvancedDlgId; }
const PlateauLayout& LayoutOf(const SettingsDlgHead& head)
{
    return IsAdvanced(head) ? kAdvanced : kBasic;
}
// The cast is unchecked: the handlers may be used only with a head that is the base of a
// PlateauDlgData, as Show passes it.
PlateauDlgData& DataOf(SettingsDlgHead& head) { return static_cast<PlateauDlgData&>(head); }

void SetText(Int16 d, Int16 item, const MV_String& text) { DGSetItemText(d, item, TextUnits(text)); }
// The item's long value is cut to 16 unsigned bits, so 70000 would come back as 4464. The items'
// own ranges have to keep values below 65536.
UInt16 ItemShort(Int16 d, Int16 item) { return UInt16(DGGetItemValLong(d, item)); }
bool Checked(Int16 d, Int16 item) { return DGGetCheckBoxState(d, item); }
void Enable(Int16 d, Int16 item, bool on) { DGSetItemEnable(d, item, on); }

// The slope follows the sloping check box.
void ShowSloping(Int16 d, const PlateauLayout& m, bool on)
{
    // Icon and edit field are set together so that the picture tells whether the slope can be
    // typed.
    SetItemIcon(d, m.slopeIcon, on ? SlopeIcon : SlopeIconOff);
    Enable(d, m.slope, on);
}


void Init(SettingsDlgHead& head)
{
    const PlateauLayout& m = LayoutOf(head);
    PlateauDlgData& data = DataOf(head);
    const Int16 d = data.dialogId;
    const PlateauSettings& s = *data.target;
    // Only the basic dialog shows the header mode and the edited count; the advanced one has its
    // logo in that place.
    if (IsAdvanced(head))
        SetAdvancedDlgLogo(d, 5, false, false);
    else
        SetSettingsDlgHeader(d, 3, data.extras.headerMode, data.extras.editedCount);
    SetSettingsDlgStandardTexts(d, TitleEntry);
    for (const auto& t : m.texts)
        if (t.item != 0)
            SetText(d, t.item, LocalString(StringList::DialogTexts, t.entry));
    SetText(d, m.idLabel, MV_String("ID:"));
    for (const auto& icon : m.icons)
        if (icon.item != 0)
            SetItemIcon(d, icon.item, icon.icon);
    RegisterEarthworkControls(d, m.items);
    RegisterUserControl(UserControl_Layer, d, m.layer);

    DGSetItemValDouble(d, m.level, s.level);
    // Exactly 1 counts as sloped, here and in the enabling rule at the end of Init.
    DGSetCheckBoxState(d, m.sloping, s.sloped == 1);
    DGSetItemValDouble(d, m.slope, s.slope * DegreesPerRadian);
    DGSetItemValDouble(d, m.cutAngle, s.cutAngle * DegreesPerRadian);
    DGSetItemValDouble(d, m.fillAngle, s.fillAngle * DegreesPerRadian);
    DGSetItemValDouble(d, m.cutExtension, s.cutExtension);
    DGSetItemValDouble(d, m.fillExtension, s.fillExtension);
    DGSetItemValLong(d, m.resolution, s.arcResolution);
    DGSetItemValLong(d, m.items.topMaterial, s.topMaterial);
    DGSetItemValLong(d, m.items.cutMaterial, s.cutMaterial);
    DGSetItemValLong(d, m.items.fillMaterial, s.fillMaterial);
    DGSetItemValLong(d, m.layer, s.layer);
    DGSetCheckBoxState(d, m.items.show2D, s.shown2D != 0);
    DGSetItemValLong(d, m.items.pen2D, s.pen2D);
    DGSetItemValLong(d, m.items.pen2DControl, s.pen2D);
    SetText(d, m.idText, s.name);
    // A pen3D item other than 0 serves as the test for the advanced layout, here and in the
    // reading and accepting code. Without it the basic dialog would address item 0.
    if (m.items.pen3D != 0)
        DGSetItemValDouble(d, m.direction, data.extras.slopeDirection * DegreesPerRadian);
    SetEarthworkAdvancedValues(d, m.items, s.pen3D, s.obstaclesShown != 0, s.obstaclePen,
                               s.obstacleLineType);
    EnableEarthworkPens(d, m.items);

    // The sloping rules: an edit never turns a plateau into a sloped one or back; the slope and
    // its direction are editable only while sloped plateaus alone are edited.
    const bool edit = data.extras.editMode != 0;
    const bool slopedOnly = data.extras.slopedOnly != 0;
    // The box is disabled but keeps its check mark, and ReadItems still takes the sloped state
    // from it.
    if (edit)
        Enable(d, m.sloping, false);
    // Leaves the slope and direction items as they stand, which keeps them editable for a
    // selection of sloped plateaus alone.
    if (edit && slopedOnly)
        return;
    // Reached for new plateaus and for selections that are not all sloped. A new plateau with
    // sloped 1 gets its slope field enabled; in an edit the first term is false, so the field goes
    // off whatever the record says.
    ShowSloping(d, m, !edit && s.sloped == 1);
    if (m.direction != 0) {
        SetItemIcon(d, m.directionIcon, DirectionIconOff);
        Enable(d, m.direction, false);
    }
}

// The items into the working copy; fields used under a condition only under it.
void ReadItems(SettingsDlgHead& head)
{
    const PlateauLayout& m = LayoutOf(head);
    PlateauDlgData& data = DataOf(head);
    const Int16 d = data.dialogId;
    PlateauSettings& w = data.work;
    // The working copy starts as a copy of the target, so a field skipped below keeps the target's
    // value.
    w.level = DGGetItemValDouble(d, m.level);
    w.sloped = Checked(d, m.sloping) ? 1 : 0;
    w.cutAngle = DGGetItemValDouble(d, m.cutAngle) * RadiansPerDegree;
    w.fillAngle = DGGetItemValDouble(d, m.fillAngle) * RadiansPerDegree;
    w.cutExtension = DGGetItemValDouble(d, m.cutExtension);
    w.fillExtension = DGGetItemValDouble(d, m.fillExtension);
    w.arcResolution = ItemShort(d, m.resolution);
    w.topMaterial = ItemShort(d, m.items.topMaterial);
    w.fillMaterial = ItemShort(d, m.items.fillMaterial);
    w.cutMaterial = ItemShort(d, m.items.cutMaterial);
    w.layer = ItemShort(d, m.layer);
    w.shown2D = Checked(d, m.items.show2D) ? 1 : 0;
    MV_String id = GetItemString(d, m.idText);
    // A longer text is cut, not refused: of 130 characters the first 127 are kept.
    w.name = id.length > IdTextLimit ? id.Substring(0, IdTextLimit) : id;
    // With the box off, whatever stands in the slope field is ignored and the stored slope
    // survives. The 2D pen and the obstacle pen and line type follow their own boxes in the same
    // way.
    if (Checked(d, m.sloping))
        w.slope = DGGetItemValDouble(d, m.slope) * RadiansPerDegree;
    if (Checked(d, m.items.show2D))
        w.pen2D = ItemShort(d, m.items.pen2D);
    // The basic dialog ends here: it has no items for the rest, and the direction in its extras is
    // left alone.
    if (m.items.pen3D == 0)
        return;
    w.obstaclesShown = Checked(d, m.items.obstacles) ? 1 : 0;
    w.pen3D = ItemShort(d, m.items.pen3D);
    if (Checked(d, m.items.obstacles)) {
        w.obstaclePen = ItemShort(d, m.items.obstaclePen);
        w.obstacleLineType = ItemShort(d, m.items.obstacleLineType);
    }
    // Cleared at each read, so the flag speaks of this read alone; RunPlateauSettingsPair gathers
    // it over several showings.
    data.extras.slopeDirectionChanged = 0;
    if (data.extras.editMode != 0) {
        const double direction = DGGetItemValDouble(d, m.direction) * RadiansPerDegree;
        // The reference is the direction handed in before the showing. Given 30 degrees, an
        // untouched field differs by rounding at most and changes nothing, while 31 differs by
        // about 0.01745 radians and is stored and flagged.
        if (std::fabs(direction - data.extras.slopeDirection) >= PlateauDirectionTolerance) {
            data.extras.slopeDirection = direction;
            data.extras.slopeDirectionChanged = 1;
        }
    }
}

// The switch reads every item whatever the check boxes say.
void ReadAllItems(SettingsDlgHead& head)
{
    const PlateauLayout& m = LayoutOf(head);
    PlateauDlgData& data = DataOf(head);
    const Int16 d = data.dialogId;
    // ReadItems runs first for the common fields and the direction; the lines after it fetch what
    // it skipped under an unchecked box. A slope typed before the box was cleared thus reaches the
    // other dialog instead of being lost at the switch.
    ReadItems(head);
    data.work.slope = DGGetItemValDouble(d, m.slope) * RadiansPerDegree;
    data.work.pen2D = ItemShort(d, m.items.pen2D);
    if (m.items.pen3D != 0) {
        data.work.obstaclePen = ItemShort(d, m.items.obstaclePen);
        data.work.obstacleLineType = ItemShort(d, m.items.obstacleLineType);
    }
}

void Accept(SettingsDlgHead& head)
{
    // The working copy must be fresh before the first comparison with the target, since each
    // accept call below works from it.
    ReadItems(head);
    const PlateauLayout& m = LayoutOf(head);
    PlateauDlgData& data = DataOf(head);
    const Int16 d = data.dialogId;
    PlateauSettings& t = *data.target;
    const PlateauSettings& w = data.work;
    // The numbers are field indices, which also select the flag. Over the whole method each index
    // from 0 to 18 occurs once, matching PlateauFlagCount. Index 0 sits among the real fields but
    // is a short one, hence the test inside the loop.
    for (const Int16 i : {Int16(1), Int16(0), Int16(3), Int16(4), Int16(17), Int16(18)}) {
        if (i == 0)
            AcceptShortField(t, w, data.modified, Int16(i));
        else
            AcceptRealField(t, w, data.modified, Int16(i));
    }
    for (const Int16 i : {Int16(10), Int16(6), Int16(7), Int16(8), Int16(2), Int16(11)})
        AcceptShortField(t, w, data.modified, Int16(i));
    // Indices 13 to 16 belong to the advanced dialog, so the basic dialog's OK leaves these fields
    // and their flags untouched.
    if (m.items.pen3D != 0)
        for (const Int16 i : {Int16(14), Int16(13)})
            AcceptShortField(t, w, data.modified, Int16(i));
    AcceptTextField(t, w, data.modified, 5);
    // The conditions repeat those of ReadItems: a field is accepted under the same box that let it
    // be read.
    if (Checked(d, m.sloping))
        AcceptRealField(t, w, data.modified, 9);
    if (Checked(d, m.items.show2D))
        AcceptShortField(t, w, data.modified, 12);
    if (m.items.pen3D != 0 && Checked(d, m.items.obstacles))
        for (const Int16 i : {Int16(15), Int16(16)})
            AcceptShortField(t, w, data.modified, Int16(i));
}

Int16 Click(SettingsDlgHead& head, Int16 item)
{
    const PlateauLayout& m = LayoutOf(head);
    Int16 result = 0;
    // Layer and switch clicks are handled by the shared code, which gets ReadAllItems as the
    // reader for the switch.
    SettingsDlgCommonClick(head, item, m.layer, m.switchItem, ReadAllItems, &result);
    return result;
}


void Change(SettingsDlgHead& head, Int16 item)
{
    const PlateauLayout& m = LayoutOf(head);
    const Int16 d = head.dialogId;
    if (item == m.sloping)
        ShowSloping(d, m, Checked(d, m.sloping));
    else
        EarthworkDlgChange(d, m.items, item);
}

void Track(SettingsDlgHead& head, Int16 item)
{
    EarthworkDlgTrack(head.dialogId, LayoutOf(head).items, item);
}

void Banner(SettingsDlgHead& head, Int16 item, DGUserUpdateData* update)
{
    UpdateDialogBanner(head, item, update);
}

// Check boxes report clicks: they act as changes and keep the dialog open.
Int16 ClickOrChange(SettingsDlgHead& head, Int16 item)
{
    const PlateauLayout& m = LayoutOf(head);
    // Returning 0 here also keeps these clicks away from the common click handling.
    if (item == m.sloping || IsEarthworkCheckItem(m.items, item)) {
        Change(head, item);
        return 0;
    }
    return Click(head, item);
}

const SettingsDlgHandlers BasicHandlers = {kBasic.clientWidth, kBasic.clientHeight, Init, Accept,
                                           ClickOrChange, Change, Track, nullptr, nullptr};
const SettingsDlgHandlers AdvancedHandlers = {kAdvanced.clientWidth, kAdvanced.clientHeight,
                                              Init, Accept, ClickOrChange, Change, Track, Banner,
                                              nullptr};

bool Show(PlateauDlgData& data, PlateauSettings* settings, UInt8 editMode, UInt8 slopedOnly,
          Int16 id, DGDialCallBack proc)
{
    // Both bytes must be in place before the dialog opens, because Init reads them to decide what
    // is editable.
    data.extras.editMode = editMode;
    data.extras.slopedOnly = slopedOnly;
    return ShowSettingsDlg(data, settings, id, proc);
}

}  // namespace

bool PlateauBasicDlg(PlateauDlgData& data, PlateauSettings* settings, UInt8 editMode,
                     UInt8 slopedOnly)
{
    return Show(data, settings, editMode, slopedOnly, PlateauBasicDlgId,
                SettingsDlgProc<BasicHandlers>);
}

bool PlateauAdvancedDlg(PlateauDlgData& data, PlateauSettings* settings, UInt8 editMode,
                        UInt8 slopedOnly)
{
    return Show(data, settings, editMode, slopedOnly, PlateauAdvancedDlgId,
                SettingsDlgProc<AdvancedHandlers>);
}

Int32 RunPlateauSettingsPair(PlateauSettings& settings, UInt8 (&modified)[PlateauFlagCount],
                             double& slopeDirection, UInt8& directionChanged, UInt8 editMode,
                             UInt8 slopedOnly, Int16 headerMode, Int32 editedCount)
{
    // Each dialog has its own record, so the flags of the one that confirmed are still there after
    // the loop.
    PlateauDlgData basic;
    PlateauDlgData advanced;
    // The direction the advanced dialog last gave, and whether any showing of it changed the
    // direction: a change survives a switch back and the basic dialog's OK.
    double direction = slopeDirection;
    UInt8 changed = 0;
    const auto showBasic = [&](PlateauDlgData& data, PlateauSettings* record) {
        data.extras.headerMode = headerMode;
        data.extras.editedCount = editedCount;
        return PlateauBasicDlg(data, record, editMode, slopedOnly);
    };
    const auto showAdvanced = [&](PlateauDlgData& data, PlateauSettings* record) {
        // The record is reused over showings, so the latest direction is put in and the flag
        // cleared each time.
        data.extras.slopeDirection = direction;
        data.extras.slopeDirectionChanged = 0;
        const bool ok = PlateauAdvancedDlg(data, record, editMode, slopedOnly);
        // A switch also returns false, so the result alone would drop a direction typed before
        // switching; a cancel passes neither test. Opened at 0, set to 90 and switched, the
        // direction becomes 1.5708 and changed 1. The next showing starts from 1.5708 and reports
        // 0, and the OR keeps the 1.
        if (ok || data.switchRequested != 0) {
            direction = data.extras.slopeDirection;
            changed = UInt8(changed | data.extras.slopeDirectionChanged);
        }
        return ok;
    };
    const SettingsPairOutcome outcome =
        RunSettingsPairLoop(settings, basic, advanced, showBasic, showAdvanced);
    // Leaves before any of the three outputs is written.
    if (outcome.result != 0)
        return 1;
    // The parameter is a reference to an array, so sizeof gives all 19 bytes; with a plain pointer
    // parameter it would give the pointer's size.
    std::memcpy(modified, (outcome.byAdvanced ? advanced : basic).modified, sizeof(modified));
    slopeDirection = direction;
    directionChanged = changed;
    return 0;
}
