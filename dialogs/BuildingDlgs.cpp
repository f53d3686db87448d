// dialogs/BuildingDlgs.cpp - the building settings pair and its loop.
#include "dialogs/BuildingDlgs.h"

#include "dialogs/DialogServices.h"

#include "common/ResString.h"
#include "common/StringLists.h"

#include "HostDialogs.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <tuple>
#include <utility>

namespace {

// Edits one building record through a basic and an advanced dialog that share their handlers. A
// BuildingItems table per dialog gives the item numbers. Init shows data.target, ReadItems fills
// data.work, and Accept compares the two and writes the changed fields with their flags. The
// height travels apart from the record, in data.extras: it is measured from the base level,
// limited in Change and turned into a top level in ReadItems. RunBuildingSettingsPair carries it
// from one dialog to the other.
constexpr Int16 TitleEntry = 14;  // "Building settings"
constexpr UInt32 IdTextLimit = 127;
// The record holds the roof angle in radians and the item shows degrees: 0.7854 appears as about
// 45, and 45 is read back as about 0.7854.
constexpr double DegreesPerRadian = 57.29577951308232;
constexpr double RadiansPerDegree = 0.017453292519943295;
constexpr double TopClearance = 0.001;
constexpr Int16 HeightField = 11;
constexpr Int16 AboveGroundField = 13;
constexpr Int16 TextField = 10;
constexpr Int16 RoofAngleField = 3;
constexpr Int16 RoofMaterialField = 4;

struct Icons {
    Int16 on, off;
};
constexpr Icons RoofShownIcon{32591, 32638};
constexpr Icons RoofAngleIcon{32592, 32640};
constexpr Icons RoofMaterialIcon{32594, 32639};

// The items of one dialog of the pair; 0 for an item the dialog has not.
struct BuildingItems {
    Int16 height, topographical, relative;
    Int16 roofShownIcon, roofShown, roofAngleIcon, roofAngle, roofMaterialIcon, roofMaterial;
    Int16 resolution, material;
    Int16 pen2D, pen2DControl, pen3D, pen3DControl, fill;
    Int16 backPen, backPenControl, fillPen, fillPenControl;
    Int16 layer, idLabel, idText, switchItem;
    const Int16* shorts;  // the short fields compared on OK, in order
    size_t shortCount;
};

// Fields 6 and 7 stand in the advanced list alone, as the basic dialog has no items for the fill's
// two pens and so nothing to compare for them.
constexpr Int16 BasicShorts[] = {0, 1, 5, 8, 9, 12, 2};
constexpr Int16 AdvancedShorts[] = {0, 1, 5, 6, 7, 8, 9, 12, 2};
// Filled by position in the member order of BuildingItems. The zeros in Basic are the two height
// radio buttons and the four items of the fill's pens.
const BuildingItems Basic{8,  0,  0,  15, 16, 17, 18, 19, 20, 10, 12, 24, 25, 27, 28,
                          30, 0,  0,  0,  0,  33, 34, 35, 36, BasicShorts, std::size(BasicShorts)};
const BuildingItems Advanced{8,  9,  10, 11, 12, 13, 14, 19, 20, 16, 18, 23, 24, 26, 27,
                             29, 31, 32, 34, 35, 41, 37, 38, 42, AdvancedShorts,
                             std::size(AdvancedShorts)};

BuildingDlgData& DataOf(SettingsDlgHead& head) { return static_cast<BuildingDlgData&>(head); }

void SetText(Int16 d, Int16 item, const MV_String& text) { DGSetItemText(d, item, TextUnits(text)); }
UInt16 ItemShort(Int16 d, Int16 item) { return UInt16(DGGetItemValLong(d, item)); }

// The roof's icons by its check box; its angle and material only while it is shown.
void ShowRoofState(Int16 d, const BuildingItems& m)
{
    // The state comes from the check box itself, so Init has to set the box before it calls this;
    // Click calls it again when the box is clicked.
    const bool shown = DGGetCheckBoxState(d, m.roofShown);
    SetItemIcon(d, m.roofShownIcon, shown ? RoofShownIcon.on : RoofShownIcon.off);
    SetItemIcon(d, m.roofAngleIcon, shown ? RoofAngleIcon.on : RoofAngleIcon.off);
    SetItemIcon(d, m.roofMaterialIcon, shown ? RoofMaterialIcon.on : RoofMaterialIcon.off);
    DGSetItemEnable(d, m.roofAngle, shown);
    DGSetItemEnable(d, m.roofMaterial, shown);
}

// Fills the dialog from data.target. The height comes last because it depends on the flags in
// data.extras and the method may return before it is set.
void Init(SettingsDlgHead& head, const BuildingItems& m, bool advanced)
{
    BuildingDlgData& data = DataOf(head);
    const Int16 d = data.dialogId;
    const BuildingSettings& s = *data.target;
    BuildingDlgExtras& x = data.extras;
    if (advanced) {
        SetAdvancedDlgLogo(d, 5, false, false);
        SetItemIcon(d, 4, 32510);
        for (const auto& [item, number] : {std::pair<Int16, Int16>{6, 70}, {m.topographical, 54},
                                           {m.relative, 55}, {21, 66}, {36, 39}})
            SetText(d, item, LocalString(StringList::DialogTexts, number));
        SetItemIcons(d, {{7, 32590}, {15, 32583}, {17, 32593}, {22, 32552}, {25, 32582},
                         {28, 32559}, {30, 32571}, {33, 32572}, {40, 32541}});
    } else {
        SetSettingsDlgHeader(d, 3, x.headerMode, x.editedCount);
        SetText(d, 5, LocalString(StringList::ToolTexts, 22));
        SetText(d, 13, LocalString(StringList::ToolTexts, 23));
        SetText(d, 21, LocalString(StringList::DialogTexts, 66));
        SetItemIcons(d, {{7, 32590}, {9, 32583}, {11, 32593}, {23, 32552}, {26, 32582},
                         {29, 32559}, {32, 32541}});
    }
    SetItemIcon(d, m.switchItem, SwitchButtonIcon);
    SetSettingsDlgStandardTexts(d, TitleEntry);
    SetText(d, m.idLabel, MV_String("ID:"));
    RegisterUserControl(UserControl_Fill, d, m.fill);
    if (m.backPenControl != 0) {
        RegisterUserControl(UserControl_Pen, d, m.fillPenControl);
        RegisterUserControl(UserControl_PenAlt, d, m.backPenControl);
    }
    for (const Int16 item : {m.pen2DControl, m.pen3DControl})
        RegisterUserControl(UserControl_Pen, d, item);
    for (const Int16 item : {m.material, m.roofMaterial})
        RegisterUserControl(UserControl_Material, d, item);
    RegisterUserControl(UserControl_Layer, d, m.layer);
    DGSetItemValLong(d, m.layer, s.layer);
    DGSetItemValLong(d, m.material, s.material);
    DGSetItemValLong(d, m.roofMaterial, s.roofMaterial);
    DGSetItemValLong(d, m.fill, s.fill);
    DGSetItemValLong(d, m.resolution, s.arcResolution);
    DGSetItemValDouble(d, m.roofAngle, s.roofAngle * DegreesPerRadian);
    // Both items of every pen pair the dialog has.
    for (const auto& [edit, control, pen] :
         {std::tuple{m.pen2D, m.pen2DControl, s.pen2D}, {m.pen3D, m.pen3DControl, s.pen3D},
          {m.fillPen, m.fillPenControl, s.fillPen}, {m.backPen, m.backPenControl, s.fillBackPen}})
        if (edit != 0)
            for (const Int16 item : {edit, control})
                DGSetItemValLong(d, item, pen);
    // The sample takes its three pens from the record even in the basic dialog, which shows the
    // fill but has no items for the foreground and background pens.
    SetColourSwatch(d, m.fill, s.pen2D, 0);
    SetColourSwatch(d, m.fill, s.fillPen, 1);
    SetColourSwatch(d, m.fill, s.fillBackPen, 2);
    SetText(d, m.idText, s.name);
    DGSetCheckBoxState(d, m.roofShown, s.roofShown != 0);
    ShowRoofState(d, m);

    const bool applies = BuildingHeightApplies(x);
    // The advanced dialog has two radio buttons for the height's reference. Relative is selected
    // and topographical disabled, so the height counts from the base level in both dialogs.
    if (m.relative != 0) {
        DGSelectRadio(d, m.relative);
        DGDisableItem(d, m.topographical);
        DGSetItemEnable(d, m.relative, applies);
    }
    DGSetItemEnable(d, m.height, applies);
    // The defaults get their height item filled here because the return below comes before the
    // other write. With nothing carried over, StoreExtras has set x.height to 0.
    if (x.defaultsMode != 0)
        DGSetItemValDouble(d, m.height, x.height);
    if (!applies)
        return;
    // A height taken over from the other dialog is shown as it is; computing the opening height
    // again would throw the typed value away.
    if (x.heightCarried == 0)
        x.height = BuildingOpeningHeight(s, x);
    DGSetItemValDouble(d, m.height, x.height);
}

// The items into the working copy; the roof angle and material only while the roof is shown,
// the fill's pens only where the dialog has them, the heights only while they apply.
void ReadItems(BuildingDlgData& data, const BuildingItems& m)
{
    const Int16 d = data.dialogId;
    BuildingSettings& w = data.work;
    w.pen3D = ItemShort(d, m.pen3D);
    w.material = ItemShort(d, m.material);
    w.fill = ItemShort(d, m.fill);
    w.pen2D = ItemShort(d, m.pen2D);
    w.layer = ItemShort(d, m.layer);
    w.arcResolution = ItemShort(d, m.resolution);
    w.roofShown = DGGetCheckBoxState(d, m.roofShown) ? 1 : 0;
    // Without these items the working copy keeps the pens it had.
    if (m.backPen != 0) {
        w.fillPen = ItemShort(d, m.fillPen);
        w.fillBackPen = ItemShort(d, m.backPen);
    }
    if (w.roofShown != 0) {
        w.roofAngle = DGGetItemValDouble(d, m.roofAngle) * RadiansPerDegree;
        w.roofMaterial = ItemShort(d, m.roofMaterial);
    }
    if (BuildingHeightApplies(data.extras)) {
        data.extras.height = DGGetItemValDouble(d, m.height);
        // With a base level of 100 and 8 in the item, the top becomes 108 and the height above
        // terrain 108 - 100 = 8. Where the height does not apply, both keep their working values.
        w.height = data.extras.height + data.extras.baseLevel;
        w.heightAboveTerrain = w.height - data.extras.baseLevel;
    }
    const MV_String id = GetItemString(d, m.idText);
    w.name = id.length > IdTextLimit ? id.Substring(0, IdTextLimit) : id;
}

// The roof's angle and material are compared just while the roof is shown, matching what ReadItems
// has read. The heights need no such test: where they do not apply, ReadItems has left the working
// values alone.
void Accept(SettingsDlgHead& head, const BuildingItems& m)
{
    BuildingDlgData& data = DataOf(head);
    ReadItems(data, m);
    BuildingSettings& t = *data.target;
    for (size_t i = 0; i < m.shortCount; ++i)
        AcceptShortField(t, data.work, data.modified, m.shorts[i]);
    if (data.work.roofShown != 0) {
        AcceptRealField(t, data.work, data.modified, RoofAngleField);
        AcceptShortField(t, data.work, data.modified, RoofMaterialField);
    }
    AcceptRealField(t, data.work, data.modified, HeightField);
    AcceptRealField(t, data.work, data.modified, AboveGroundField);
    AcceptTextField(t, data.work, data.modified, TextField);
}

// The reader for the switch button. Besides reading the items it sets heightCarried, which keeps
// StoreExtras and Init from replacing the height when the other dialog opens. Accept calls
// ReadItems directly, so OK does not set the flag.
template <const BuildingItems& M>
void SwitchRead(SettingsDlgHead& head)
{
    BuildingDlgData& data = DataOf(head);
    ReadItems(data, M);
    data.extras.heightCarried = 1;
}

template <const BuildingItems& M>
Int16 Click(SettingsDlgHead& head, Int16 item)
{
    // The check box acts at once and keeps the dialog open.
    if (item == M.roofShown) {
        ShowRoofState(head.dialogId, M);
        return 0;
    }
    Int16 result = 0;
    SettingsDlgCommonClick(head, item, M.layer, M.switchItem, SwitchRead<M>, &result);
    return result;
}

// The tests against 0 keep items the basic dialog lacks from matching. In the fill sample the 2D
// pen has slot 0, the foreground pen slot 1 and the background pen slot 2.
template <const BuildingItems& M>
void Change(SettingsDlgHead& head, Int16 item)
{
    BuildingDlgData& data = DataOf(head);
    const Int16 d = head.dialogId;
    if (item == M.height) {
        // Never below the rise: the top stays above the highest ground point.
        const double least = data.extras.terrainRise + TopClearance;
        // Both values count from the base level. With a rise of 2.5 the least is 2.501: a typed 8
        // stays, a typed 1 becomes 2.501 in data.extras and in the item. A NaN fails the
        // comparison and ends at the least height too.
        const double typed = DGGetItemValDouble(d, M.height);
        data.extras.height = typed > least ? typed : least;
        if (!(typed > least))
            DGSetItemValDouble(d, M.height, least);
        DGSetFocus(d, -1);
    } else if (item == M.pen2D) {
        PenPairEditChanged(d, M.pen2D, M.pen2DControl, M.fill, 0);
    } else if (item == M.pen3D) {
        PenPairEditChanged(d, M.pen3D, M.pen3DControl);
    } else if (M.backPen != 0 && item == M.backPen) {
        PenPairEditChanged(d, M.backPen, M.backPenControl, M.fill, 2);
    } else if (M.fillPen != 0 && item == M.fillPen) {
        PenPairEditChanged(d, M.fillPen, M.fillPenControl, M.fill, 1);
    } else if (item == M.pen2DControl) {
        // The colour comes from the pen's edit item, not from the control that changed.
        SetColourSwatch(d, M.fill, ItemShort(d, M.pen2D), 0);
    }
}

template <const BuildingItems& M>
void Track(SettingsDlgHead& head, Int16 item)
{
    const Int16 d = head.dialogId;
    if (item == M.pen2DControl)
        PenPairControlTracked(d, M.pen2DControl, M.pen2D, M.fill, 0);
    else if (item == M.pen3DControl)
        PenPairControlTracked(d, M.pen3DControl, M.pen3D);
    else if (M.backPen != 0 && item == M.backPenControl)
        PenPairControlTracked(d, M.backPenControl, M.backPen, M.fill, 2);
    else if (M.fillPen != 0 && item == M.fillPenControl)
        PenPairControlTracked(d, M.fillPenControl, M.fillPen, M.fill, 1);
}

void BasicInit(SettingsDlgHead& head) { Init(head, Basic, false); }
void AdvancedInit(SettingsDlgHead& head) { Init(head, Advanced, true); }
void BasicAccept(SettingsDlgHead& head) { Accept(head, Basic); }
void AdvancedAccept(SettingsDlgHead& head) { Accept(head, Advanced); }

void Banner(SettingsDlgHead& head, Int16 item, DGUserUpdateData* update)
{
    UpdateDialogBanner(head, item, update);
}

const SettingsDlgHandlers BasicHandlers = {350,           574,          BasicInit,
                                           BasicAccept,   Click<Basic>, Change<Basic>,
                                           Track<Basic>,  nullptr,      nullptr};
const SettingsDlgHandlers AdvancedHandlers = {460,             485,             AdvancedInit,
                                              AdvancedAccept,  Click<Advanced>, Change<Advanced>,
                                              Track<Advanced>, Banner,          nullptr};

// Puts the call's arguments into the extras, a null pointer as 0. The height is cleared unless it
// was carried over; headerMode, editedCount and heightCarried stay as the caller set them, so they
// must be set before.
void StoreExtras(BuildingDlgData& data, const double* baseLevel, const double* terrainRise,
                 UInt8 defaultsMode, UInt8 editMode, UInt8 multiSelection, UInt8 noTerrain)
{
    BuildingDlgExtras& x = data.extras;
    x.defaultsMode = defaultsMode;
    x.editMode = editMode;
    x.multiSelection = multiSelection;
    x.noTerrain = noTerrain;
    x.baseLevel = baseLevel != nullptr ? *baseLevel : 0.0;
    x.terrainRise = terrainRise != nullptr ? *terrainRise : 0.0;
    if (x.heightCarried == 0)
        x.height = 0.0;
}

}  // namespace

// When creating (editMode 0) the height applies whatever the last two flags say; when editing it
// takes a single building with terrain. Init enables the item by this answer and ReadItems reads
// it by the same one, so the two must not drift apart.
bool BuildingHeightApplies(const BuildingDlgExtras& extras)
{
    if (extras.defaultsMode != 0)
        return false;
    return extras.editMode == 0 || (extras.multiSelection == 0 && extras.noTerrain == 0);
}

// Works in absolute levels and takes the base off at the end. With base 100 and rise 2.5 the least
// top is 102.501: a stored top of 108 gives 8, one of 101 gives 2.501. Creating ignores
// settings.height and gives 2.501.
double BuildingOpeningHeight(const BuildingSettings& settings, const BuildingDlgExtras& extras)
{
    const double least = extras.baseLevel + extras.terrainRise + TopClearance;
    if (extras.editMode == 0)
        return least - extras.baseLevel;
    return (settings.height > least ? settings.height : least) - extras.baseLevel;
}

bool BuildingBasicDlg(BuildingDlgData& data, BuildingSettings* settings, const double* baseLevel,
                      const double* terrainRise, UInt8 defaultsMode, UInt8 editMode,
                      UInt8 multiSelection, UInt8 noTerrain)
{
    // Has to come before the dialog is shown, because Init reads the extras.
    StoreExtras(data, baseLevel, terrainRise, defaultsMode, editMode, multiSelection, noTerrain);
    return ShowSettingsDlg(data, settings, BuildingBasicDlgId, SettingsDlgProc<BasicHandlers>);
}

bool BuildingAdvancedDlg(BuildingDlgData& data, BuildingSettings* settings,
                         const double* baseLevel, const double* terrainRise, UInt8 defaultsMode,
                         UInt8 editMode, UInt8 multiSelection, UInt8 noTerrain)
{
    StoreExtras(data, baseLevel, terrainRise, defaultsMode, editMode, multiSelection, noTerrain);
    return ShowSettingsDlg(data, settings, BuildingAdvancedDlgId,
                           SettingsDlgProc<AdvancedHandlers>);
}

Int32 RunBuildingSettingsPair(BuildingSettings& settings, UInt8 (&modified)[BuildingFlagCount],
                              const double* baseLevel, const double* terrainRise,
                              UInt8 defaultsMode, UInt8 editMode, UInt8 multiSelection,
                              UInt8 noTerrain, Int16 headerMode, Int32 editedCount)
{
    // Kept so that the final values can be compared with those from before the first dialog.
    const BuildingSettings original = settings;
    BuildingDlgData basicData;
    BuildingDlgData advancedData;
    double height = 0.0;
    UInt8 carried = 0;
    // Wraps one showing: height and carried go into the extras before it and come back after it,
    // even on a false return, since a switch ends that way. Once carried is set nothing here
    // clears it, so later showings keep the typed height.
    const auto show = [&](BuildingDlgData& data, BuildingSettings* record, bool basic) {
        data.extras.headerMode = headerMode;
        data.extras.editedCount = editedCount;
        data.extras.height = height;
        data.extras.heightCarried = carried;
        const bool ok = (basic ? BuildingBasicDlg : BuildingAdvancedDlg)(
            data, record, baseLevel, terrainRise, defaultsMode, editMode, multiSelection,
            noTerrain);
        height = data.extras.height;
        carried = data.extras.heightCarried;
        return ok;
    };
    const SettingsPairOutcome outcome = RunSettingsPairLoop(
        settings, basicData, advancedData,
        [&](BuildingDlgData& d, BuildingSettings* r) { return show(d, r, true); },
        [&](BuildingDlgData& d, BuildingSettings* r) { return show(d, r, false); });
    if (outcome.result != 0)
        return 1;
    // The flags come from the dialog that was confirmed. As modified is a reference to an array,
    // sizeof gives its full 14 bytes and not the size of a pointer. A cancel has returned above
    // and leaves modified untouched.
    std::memcpy(modified, (outcome.byAdvanced ? advancedData : basicData).modified,
                sizeof(modified));
    // A change typed in one dialog and confirmed in the other counts as changed too.
    MarkChangedSettings(original, settings, modified);
    return 0;
}
