// dialogs/RoadDlgs.cpp - the road settings pair over one item layout per dialog, and its loop.
#include "dialogs/RoadDlgs.h"

#include "dialogs/DialogServices.h"
#include "dialogs/EarthworkDlgItems.h"

#include "common/ResString.h"
#include "common/StringLists.h"

#include "HostDialogs.h"

#include <cstring>

namespace {

constexpr Int16 TitleEntry = 11;        // "Road settings"
constexpr UInt32 IdTextLimit = 127;
constexpr double DegreesPerRadian = 57.29577951308232;
constexpr double RadiansPerDegree = 0.017453292519943295;
constexpr Int16 WidthIcon = 32720;
// Replaces WidthIcon while the width cannot be edited.
constexpr Int16 WidthIconOff = 32641;
constexpr Int16 RoadAdvancedPicture = 32644;

// Where the fields of one dialog sit; 0: not in this dialog.
struct RoadLayout {
    Int16 dialogId;
    Int16 clientWidth, clientHeight;
    // The icon's item is named here as well as in icons, because Init exchanges its picture when
    // the width is locked.
    Int16 widthIcon, width, resolution;
    Int16 leftCut, rightCut, leftFill, rightFill, cutExtension, fillExtension;
    EarthworkDlgItems items;
    Int16 layer, idLabel, idText, switchItem;
    // The three position buttons. A 0 in the first place tells Init, ReadAllItems and Accept that
    // the dialog has none.
    Int16 positions[3];
    struct ItemText {
        // Unused slots have item 0 and are skipped by Init, which lets both dialogs share one
        // array size; the icons below work the same way.
        Int16 list, item, entry;
    } texts[9];
    struct ItemIcon {
        Int16 item, icon;
    } icons[18];
};

// The initializers are positional, so a member added to RoadLayout or EarthworkDlgItems shifts
// everything after it in both tables. The zeros at the end of the earthwork group are the items
// the basic dialog lacks, among them pen3D and obstacles, which the code tests for 0.
constexpr RoadLayout kBasic = {
    RoadBasicDlgId, 630, 450,
    7, 8, 11,
    15, 17, 18, 20, 24, 26,
    {30, 31, 32, 33,
    35, 37, 38, 0, 0,
    0, 0, 0, 0},
    41, 42, 43, 44,
    {46, 47, 48},
    {{StringList::ToolTexts, 5, 16}, {StringList::DialogTexts, 12, 63},
     {StringList::ToolTexts, 14, 17}, {StringList::DialogTexts, 21, 64},
     {StringList::DialogTexts, 27, 66}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {{7, WidthIcon}, {10, 32583}, {16, 32577}, {19, 32578}, {23, 32706}, {25, 32707},
     {29, 32584}, {33, 32573}, {34, 32561}, {36, 32543}, {40, 32541}, {44, SwitchButtonIcon},
     {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
};

// Left and right cut are items 12 and 17 here and 15 and 17 in the basic dialog, so handlers must
// go through the layout. Both the text and the icon array are full: one more entry needs a larger
// array in RoadLayout.
constexpr RoadLayout kAdvanced = {
    RoadAdvancedDlgId, 670, 495,
    7, 8, 27,
    12, 17, 14, 19, 22, 24,
    {29, 30, 31, 32,
    35, 37, 38, 40, 41,
    44, 46, 47, 48},
    54, 50, 51, 55,
    {0, 0, 0},
    {{StringList::DialogTexts, 6, 71}, {StringList::DialogTexts, 9, 63},
     {StringList::DialogTexts, 10, 74}, {StringList::DialogTexts, 15, 75},
     {StringList::DialogTexts, 20, 64}, {StringList::DialogTexts, 25, 65},
     {StringList::DialogTexts, 33, 66}, {StringList::DialogTexts, 42, 67},
     {StringList::DialogTexts, 49, 39}},
    {{4, RoadAdvancedPicture}, {7, WidthIcon}, {11, 32577}, {13, 32578}, {16, 32577},
     {18, 32578}, {21, 32579}, {23, 32580}, {26, 32583}, {28, 32584}, {32, 32573},
     {34, 32561}, {36, 32552}, {39, 32582}, {43, 32562}, {45, 32552}, {53, 32541},
     {55, SwitchButtonIcon}},
};

bool IsAdvanced(const SettingsDlgHead& head) { return head.dialogId == RoadAdvancedDlgId; }
// The dialog id in the head selects the table, so one set of handlers serves both dialogs. Any id
// other than the advanced one gets the basic layout.
const RoadLayout& LayoutOf(const SettingsDlgHead& head)
{
    return IsAdvanced(head) ? kAdvanced : kBasic;
}
// Valid because Show starts both dialogs with a RoadDlgData; the handlers must not be attached to
// other data.
RoadDlgData& DataOf(SettingsDlgHead& head) { return static_cast<RoadDlgData&>(head); }

void SetText(Int16 d, Int16 item, const MV_String& text) { DGSetItemText(d, item, TextUnits(text)); }
UInt16 ItemShort(Int16 d, Int16 item) { return UInt16(DGGetItemValLong(d, item)); }
bool Checked(Int16 d, Int16 item) { return DGGetCheckBoxState(d, item); }
void Enable(Int16 d, Int16 item, bool on) { DGSetItemEnable(d, item, on); }


// The checked position button: 1, 2 or 3 (any other state 3).
Int16 CheckedPosition(Int16 d, const RoadLayout& m)
{
    const Int16 checked = DGGetCheckedRadio(d, m.positions[0]);
    // With buttons 46, 47 and 48, a checked 47 gives 2. This is the inverse of the selection in
    // Init, and the two must change together.
    return checked == m.positions[0] ? 1 : checked == m.positions[1] ? 2 : 3;
}

void Init(SettingsDlgHead& head)
{
    const RoadLayout& m = LayoutOf(head);
    RoadDlgData& data = DataOf(head);
    const Int16 d = data.dialogId;
    const RoadSettings& s = *data.target;
    if (IsAdvanced(head))
        SetAdvancedDlgLogo(d, 5, false, false);
    else
        SetSettingsDlgHeader(d, 3, data.extras.headerMode, data.extras.editedCount);
    SetSettingsDlgStandardTexts(d, TitleEntry);
    for (const auto& t : m.texts)
        if (t.item != 0)
            SetText(d, t.item, LocalString(t.list, t.entry));
    SetText(d, m.idLabel, MV_String("ID:"));
    for (const auto& icon : m.icons)
        if (icon.item != 0)
            SetItemIcon(d, icon.item, icon.icon);
    RegisterEarthworkControls(d, m.items);
    RegisterUserControl(UserControl_Layer, d, m.layer);

    DGSetItemValDouble(d, m.width, data.extras.roadWidth);
    DGSetItemValLong(d, m.resolution, s.arcResolution);
    // Angles are radians in the record and degrees in the items: 0.7853982 is shown as 45, and
    // ReadItems converts it back.
    DGSetItemValDouble(d, m.leftCut, s.leftCutAngle * DegreesPerRadian);
    DGSetItemValDouble(d, m.rightCut, s.rightCutAngle * DegreesPerRadian);
    DGSetItemValDouble(d, m.leftFill, s.leftFillAngle * DegreesPerRadian);
    DGSetItemValDouble(d, m.rightFill, s.rightFillAngle * DegreesPerRadian);
    DGSetItemValDouble(d, m.cutExtension, s.cutExtension);
    DGSetItemValDouble(d, m.fillExtension, s.fillExtension);
    DGSetItemValLong(d, m.items.topMaterial, s.surfaceMaterial);
    DGSetItemValLong(d, m.items.cutMaterial, s.cutMaterial);
    DGSetItemValLong(d, m.items.fillMaterial, s.fillMaterial);
    DGSetCheckBoxState(d, m.items.show2D, s.shown2D != 0);
    DGSetItemValLong(d, m.items.pen2D, s.pen2D);
    DGSetItemValLong(d, m.items.pen2DControl, s.pen2D);
    DGSetItemValLong(d, m.layer, s.layer);
    SetText(d, m.idText, s.name);
    SetEarthworkAdvancedValues(d, m.items, s.pen3D, s.obstaclesShown != 0, s.obstaclePen,
                               s.obstacleLineType);
    if (m.positions[0] != 0) {
        const Int16 mode = data.extras.hatchRoadMode;
        // Modes 1 and 2 select the first and second button, any other value the third, so a mode
        // of 0 is shown as, and read back as, 3.
        DGSelectRadio(d, m.positions[mode == 1 ? 0 : mode == 2 ? 1 : 2]);
        // The selection is made before the buttons are disabled, so a locked group still shows the
        // current position.
        if (data.extras.hatchModeEnabled == 0)
            for (const Int16 item : m.positions)
                Enable(d, item, false);
    }
    EnableEarthworkPens(d, m.items);
    // The width can be typed when new roads are being set up and the caller allows it; either
    // condition failing locks the item and changes its icon.
    const bool widthOn = data.extras.editingExisting == 0 && data.extras.widthEditable != 0;
    if (!widthOn)
        SetItemIcon(d, m.widthIcon, WidthIconOff);
    Enable(d, m.width, widthOn);
}

// The items into the working copy; fields used under a condition only under it.
void ReadItems(SettingsDlgHead& head)
{
    const RoadLayout& m = LayoutOf(head);
    RoadDlgData& data = DataOf(head);
    const Int16 d = data.dialogId;
    RoadSettings& w = data.work;
    w.arcResolution = ItemShort(d, m.resolution);
    w.leftCutAngle = DGGetItemValDouble(d, m.leftCut) * RadiansPerDegree;
    w.rightCutAngle = DGGetItemValDouble(d, m.rightCut) * RadiansPerDegree;
    w.leftFillAngle = DGGetItemValDouble(d, m.leftFill) * RadiansPerDegree;
    w.rightFillAngle = DGGetItemValDouble(d, m.rightFill) * RadiansPerDegree;
    w.cutExtension = DGGetItemValDouble(d, m.cutExtension);
    w.fillExtension = DGGetItemValDouble(d, m.fillExtension);
    w.surfaceMaterial = ItemShort(d, m.items.topMaterial);
    w.fillMaterial = ItemShort(d, m.items.fillMaterial);
    w.cutMaterial = ItemShort(d, m.items.cutMaterial);
    w.shown2D = Checked(d, m.items.show2D) ? 1 : 0;
    w.layer = ItemShort(d, m.layer);
    MV_String id = GetItemString(d, m.idText);
    w.name = id.length > IdTextLimit ? id.Substring(0, IdTextLimit) : id;
    // With the 2D display off, the working copy keeps the pen it had, so a number left in the
    // unused field has no effect on OK.
    if (Checked(d, m.items.show2D))
        w.pen2D = ItemShort(d, m.items.pen2D);
    // The basic dialog ends here: it has no 3D pen or obstacle items, and reading item 0 would put
    // meaningless values into the working copy.
    if (m.items.pen3D == 0)
        return;
    w.obstaclesShown = Checked(d, m.items.obstacles) ? 1 : 0;
    w.pen3D = ItemShort(d, m.items.pen3D);
    if (Checked(d, m.items.obstacles)) {
        w.obstaclePen = ItemShort(d, m.items.obstaclePen);
        w.obstacleLineType = ItemShort(d, m.items.obstacleLineType);
    }
}

// The switch reads every item whatever the check boxes say, and the width and the position.
void ReadAllItems(SettingsDlgHead& head)
{
    const RoadLayout& m = LayoutOf(head);
    RoadDlgData& data = DataOf(head);
    const Int16 d = data.dialogId;
    // The conditional reading comes first and the pens it may have skipped are then read
    // regardless. A pen typed before its check box was cleared is thus kept in the working copy
    // when the dialogs are switched.
    ReadItems(head);
    data.work.pen2D = ItemShort(d, m.items.pen2D);
    if (m.items.pen3D != 0) {
        data.work.obstaclePen = ItemShort(d, m.items.obstaclePen);
        data.work.obstacleLineType = ItemShort(d, m.items.obstacleLineType);
    }
    // The width goes into the extras here for the next dialog to show; on OK, Accept writes it to
    // the general settings instead.
    data.extras.roadWidth = DGGetItemValDouble(d, m.width);
    if (m.positions[0] != 0)
        data.extras.hatchRoadMode = CheckedPosition(d, m);
}

void Accept(SettingsDlgHead& head)
{
    ReadItems(head);
    const RoadLayout& m = LayoutOf(head);
    RoadDlgData& data = DataOf(head);
    const Int16 d = data.dialogId;
    // The width belongs to the general settings and not to the road record. Without a general
    // record this step is skipped and the road fields are still accepted.
    if (GeneralSettings* general = data.extras.general) {
        // When the width is not editable, the item shows RoadPlaceholderWidth, which must not
        // reach the general settings.
        if (data.extras.widthEditable != 0)
            general->roadWidth = DGGetItemValDouble(d, m.width);
        // Written whether or not the buttons could be used.
        if (m.positions[0] != 0)
            general->roadOption = UInt16(CheckedPosition(d, m));
    }
    RoadSettings& t = *data.target;
    const RoadSettings& w = data.work;
    UInt8 (&f)[RoadFlagCount] = data.modified;
    // Real, 16-bit and text fields need different accept functions, hence the separate lists. The
    // basic dialog leaves out 12 and 13, which the advanced list has, because ReadItems does not
    // read their items there.
    if (!IsAdvanced(head)) {
        AcceptShortField(t, w, f, 9);
        for (const int i : {1, 2, 3, 4, 16, 17})
            AcceptRealField(t, w, f, Int16(i));
        for (const int i : {6, 7, 8, 10, 0})
            AcceptShortField(t, w, f, Int16(i));
        AcceptTextField(t, w, f, 5);
    } else {
        for (const int i : {1, 2, 3, 4, 16, 17})
            AcceptRealField(t, w, f, Int16(i));
        for (const int i : {9, 6, 7, 8, 0, 10, 13, 12})
            AcceptShortField(t, w, f, Int16(i));
        AcceptTextField(t, w, f, 5);
    }
    // The same condition as in ReadItems: field 11 is accepted while the 2D display is on and
    // otherwise left as it is in the target, with no flag set here.
    if (Checked(d, m.items.show2D))
        AcceptShortField(t, w, f, 11);
    // The test for item 0 comes first, so the basic dialog is not asked for the state of a check
    // box it does not have.
    if (m.items.obstacles != 0 && Checked(d, m.items.obstacles))
        for (const int i : {14, 15})
            AcceptShortField(t, w, f, Int16(i));
}

// Handles the layer, the switch and what else the common click code covers. ReadAllItems is passed
// instead of ReadItems so that the other dialog receives the width, the position and the pens of
// cleared check boxes too.
Int16 Click(SettingsDlgHead& head, Int16 item)
{
    const RoadLayout& m = LayoutOf(head);
    Int16 result = 0;
    SettingsDlgCommonClick(head, item, m.layer, m.switchItem, ReadAllItems, &result);
    return result;
}


void Change(SettingsDlgHead& head, Int16 item)
{
    EarthworkDlgChange(head.dialogId, LayoutOf(head).items, item);
}

void Track(SettingsDlgHead& head, Int16 item)
{
    EarthworkDlgTrack(head.dialogId, LayoutOf(head).items, item);
}

void Banner(SettingsDlgHead& head, Int16 item, DGUserUpdateData* update)
{
    UpdateDialogBanner(head, item, update);
}

// Check boxes and position buttons report clicks: they act as changes and keep the dialog open.
Int16 ClickOrChange(SettingsDlgHead& head, Int16 item)
{
    const RoadLayout& m = LayoutOf(head);
    // Must come before Click: a check box has to update the items that depend on it through
    // Change, and the 0 returned leaves the dialog open.
    if (IsEarthworkCheckItem(m.items, item)) {
        Change(head, item);
        return 0;
    }
    // In the advanced dialog all three positions are 0; the first test keeps such an empty slot
    // from matching an item.
    for (const Int16 position : m.positions)
        if (position != 0 && item == position)
            return 0;
    return Click(head, item);
}

// The client size comes from the layout table, so it is changed there; the handlers are those of
// the advanced dialog except for the banner.
const SettingsDlgHandlers BasicHandlers = {kBasic.clientWidth, kBasic.clientHeight, Init, Accept,
                                           ClickOrChange, Change, Track, nullptr, nullptr};
const SettingsDlgHandlers AdvancedHandlers = {kAdvanced.clientWidth, kAdvanced.clientHeight,
                                              Init, Accept, ClickOrChange, Change, Track, Banner,
                                              nullptr};

bool Show(RoadDlgData& data, RoadSettings* settings, UInt8 widthEditable, UInt8 editingExisting,
          Int16 id, DGDialCallBack proc)
{
    // Both bytes are stored before the dialog opens because Init needs them to lock the width;
    // Accept reads widthEditable again on OK.
    data.extras.widthEditable = widthEditable;
    data.extras.editingExisting = editingExisting;
    return ShowSettingsDlg(data, settings, id, proc);
}

}  // namespace

bool RoadBasicDlg(RoadDlgData& data, RoadSettings* settings, UInt8 widthEditable,
                  UInt8 editingExisting)
{
    return Show(data, settings, widthEditable, editingExisting, RoadBasicDlgId,
                SettingsDlgProc<BasicHandlers>);
}

bool RoadAdvancedDlg(RoadDlgData& data, RoadSettings* settings, UInt8 widthEditable,
                     UInt8 editingExisting)
{
    return Show(data, settings, widthEditable, editingExisting, RoadAdvancedDlgId,
                SettingsDlgProc<AdvancedHandlers>);
}

Int32 RunRoadSettingsPair(RoadSettings& settings, UInt8 (&modified)[RoadFlagCount],
                          GeneralSettings& general, UInt8 positionFlag, UInt8 widthFlag,
                          UInt8 editFlag, Int16 headerMode, Int32 editedCount)
{
    RoadDlgData basic;
    RoadDlgData advanced;
    // The working width and the position the basic dialog showed last, carried over switches.
    double width = widthFlag != 0 ? general.roadWidth : RoadPlaceholderWidth;
    // Starts from the general settings and is then updated from the basic dialog, the one that has
    // the position buttons.
    Int16 position = Int16(general.roadOption);
    const auto prepare = [&](RoadDlgData& data) {
        data.extras.roadWidth = width;
        // Accept writes the width and position straight into this record on OK, so the caller's
        // general settings must outlive the loop; nothing below writes them.
        data.extras.general = &general;
        data.extras.headerMode = headerMode;
        data.extras.editedCount = editedCount;
    };
    const auto showBasic = [&](RoadDlgData& data, RoadSettings* record) {
        prepare(data);
        data.extras.hatchRoadMode = position;
        data.extras.hatchModeEnabled = positionFlag;
        const bool ok = RoadBasicDlg(data, record, widthFlag, editFlag);
        // A width of 8 changed to 10 before a switch is stored in the extras by ReadAllItems,
        // taken over here and given to the advanced dialog by prepare.
        width = data.extras.roadWidth;
        position = data.extras.hatchRoadMode;
        return ok;
    };
    const auto showAdvanced = [&](RoadDlgData& data, RoadSettings* record) {
        prepare(data);
        // No position is passed or taken back here, so the one last shown in the basic dialog is
        // still there when the user switches back.
        const bool ok = RoadAdvancedDlg(data, record, widthFlag, editFlag);
        width = data.extras.roadWidth;
        return ok;
    };
    const SettingsPairOutcome outcome =
        RunSettingsPairLoop(settings, basic, advanced, showBasic, showAdvanced);
    // On cancel the caller's flags are left as they were, since they are copied after this test.
    if (outcome.result != 0)
        return 1;
    // The flags come from the dialog whose OK ended the loop. The parameter is an array reference,
    // so sizeof covers all RoadFlagCount bytes.
    std::memcpy(modified, (outcome.byAdvanced ? advanced : basic).modified, sizeof(modified));
    return 0;
}
