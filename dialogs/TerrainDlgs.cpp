// dialogs/TerrainDlgs.cpp - the terrain settings pair, its loop and the mesh-conversion question.
#include "dialogs/TerrainDlgs.h"

#include "dialogs/Alerts.h"
#include "dialogs/DialogServices.h"
#include "dialogs/ItemDrawing.h"

#include "common/ResString.h"
#include "common/StringLists.h"
#include "hostcalls/HostCalls.h"

#include "HostElements.h"

#include <cmath>
#include <tuple>
#include <cstring>
#include <utility>

namespace {

constexpr Int16 TitleEntry = 7;            // "Terrain settings"
// IdTextOf cuts the typed ID to this many characters before it reaches the work record.
constexpr Int32 IdTextLimit = 127;
constexpr Int16 LevelsMessage = 48;        // "The levels inserted do not correspond."

// Basic dialog items.
constexpr Int16 BLineType = 7, BShowTriangles = 8, BHideTriangles = 9, BContourPen = 11,
                BContourPenControl = 12, BRidgePen = 14, BRidgePenControl = 15, BTopMaterial = 20,
                BSideMaterial = 21, BShow3D = 22, BHide3D = 23, BMorphology = 41, BLayer = 44,
                BIdText = 46, BSwitch = 47;
// The check boxes that switch rows 2 and 3 on. Rows 1 and 4 have no switch and are in use in every
// case.
constexpr Int16 BRow2 = 32, BRow3 = 36;
// Rows 1 to 4: the altitude edit, its swatch and the contour real it stands for.
constexpr Int16 RowEdit[4] = {27, 30, 34, 38};
constexpr Int16 RowSwatch[4] = {28, 31, 35, 39};
// The rows run from the highest level down while the real indices run up, so the table is
// reversed. The row's colour index is 18 + r: row index 0 pairs real 17 with colour 18, row index
// 3 pairs real 14 with colour 21.
constexpr Int16 RowReal[4] = {17, 16, 15, 14};

// Advanced dialog items.
constexpr Int16 ALineType = 8, AShowTriangles = 9, AHideTriangles = 10, AContourPen = 12,
                AContourPenControl = 13, ARidgePen = 15, ARidgePenControl = 16,
                ABuildingMaterial = 19, AOverrideFore = 20, AOverrideBack = 21,
                AFillContourPen = 23, AFillContourPenControl = 24, AFillPen = 26,
                AFillPenControl = 27, ABackPen = 29, ABackPenControl = 30, ATopOverride = 32,
                ASideOverride = 33, ABottomOverride = 34, ATopMaterial = 35, ASideMaterial = 36,
                ABottomMaterial = 37, ALinkMaterials = 38, AShow3D = 39, AHide3D = 40,
                AOffsetText = 41, AOffset = 42, ALayer = 45, AIdText = 47, ASwitch = 48;

// The cast is unchecked, so a handler that calls this may only be listed in BasicHandlers, whose
// dialog is opened with a TerrainBasicDlgData. Advanced follows the same rule for its own table.
TerrainBasicDlgData& Basic(SettingsDlgHead& head) { return static_cast<TerrainBasicDlgData&>(head); }
TerrainAdvancedDlgData& Advanced(SettingsDlgHead& head)
{
    return static_cast<TerrainAdvancedDlgData&>(head);
}

void SetText(Int16 d, Int16 item, const MV_String& text) { DGSetItemText(d, item, TextUnits(text)); }
void SetListText(Int16 d, Int16 item, Int16 list, Int16 entry) { SetText(d, item, LocalString(list, entry)); }
// Keeps the low 16 bits of the item's value: 65535 survives, 65537 would become 1.
UInt16 ItemShort(Int16 d, Int16 item) { return UInt16(DGGetItemValLong(d, item)); }
bool Checked(Int16 d, Int16 item) { return DGGetCheckBoxState(d, item); }
// The material link is a picture button that keeps its state as its value.
bool Linked(Int16 d) { return DGGetItemValLong(d, 38) != 0; }
void Enable(Int16 d, Int16 item, bool on) { DGSetItemEnable(d, item, on); }

MV_String IdTextOf(Int16 d, Int16 item)
{
    MV_String id = GetItemString(d, item);
    return id.length > UInt32(IdTextLimit) ? id.Substring(0, UInt32(IdTextLimit)) : id;
}

// Compares the doubles exactly. That suits ApplyChangedTerrainParams, where an untouched colour is
// a plain copy of the stored one and so matches to the last bit.
bool SameColour(const SettingsColour& a, const SettingsColour& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

void ShowLevelsMessage()
{
    ShowAlertBox(-1, LocalString(StringList::Messages, StringList::MessageTitleEntry),
                 LocalString(StringList::Messages, LevelsMessage), MV_String(""));
}

// Depends on the extras alone and not on any item, so the answer is the same at init, read and
// accept, and also for a data block whose dialog was never opened.
bool LevelsEditable(const TerrainBasicDlgData& data)
{
    return TerrainLevelsEditable(data.extras.mode, data.extras.lowest, data.extras.highest);
}

// --- colour swatches ------------------------------------------------------------------------

bool PickColour(SettingsColour& colour, const MV_String* title)
{
    // The colour picker works in 16-bit channels and the conversion truncates: 1.0 goes in as
    // 65535 and 0.5 as 32767. The way back divides by the same 65535.
    UInt16 rgb[3] = {UInt16(colour.red * 65535.0), UInt16(colour.green * 65535.0),
                     UInt16(colour.blue * 65535.0)};
    const MV_String text = title != nullptr ? *title : MV_String("");
    // The picker writes to the local array, so after any answer other than 1 the caller's colour
    // is still the old one.
    if (DGGetColor(TextUnits(text), &rgb[0], &rgb[1], &rgb[2]) != 1)
        return false;
    colour.red = rgb[0] / 65535.0;
    colour.green = rgb[1] / 65535.0;
    colour.blue = rgb[2] / 65535.0;
    return true;
}

// Paints from the colour passed in, which BasicUpdate takes from extras.colours. A picked colour
// is therefore visible before anything has been accepted.
void FillSwatchItem(const DGUserUpdateData* update, const SettingsColour& colour)
{
    ItemDrawContext draw;
    InitItemDrawContext(draw, update, ItemDraw_UserItem);
    const double rgb[3] = {colour.red, colour.green, colour.blue};
    FillItemRect(draw, rgb, nullptr);
}

// --- the basic dialog -----------------------------------------------------------------------

// Rows 2 and 3 follow their checks: row 3's switch carries row 2 with it.
void EnableRows(const TerrainBasicDlgData& data)
{
    const Int16 d = data.dialogId;
    const bool levels = LevelsEditable(data);
    const bool row3 = Checked(d, BRow3);
    // Clearing row 2 has to come before its check is read below, otherwise row 2 could still count
    // as on while row 3 is off.
    if (!row3)
        DGSetCheckBoxState(d, BRow2, false);
    const bool row2 = row3 && Checked(d, BRow2);
    Enable(d, BRow2, row3);
    Enable(d, RowSwatch[1], row2);
    Enable(d, RowSwatch[2], row3);
    // An edit needs both editable levels and its row in use, a swatch only the row: colours can be
    // changed even where the terrain's range allows no levels. With levels locked, row 3 on and
    // row 2 off, the swatch of row 3 is enabled while all four edits are disabled.
    Enable(d, RowEdit[1], levels && row2);
    Enable(d, RowEdit[2], levels && row3);
    Enable(d, RowEdit[0], levels);
    Enable(d, RowEdit[3], levels);
}

// Collects the items into data.work and extras.contourCopy and leaves the target records alone.
// BasicAccept calls it before comparing, and BasicClick hands it to SettingsDlgCommonClick as the
// reader.
void BasicReadItems(SettingsDlgHead& head)
{
    TerrainBasicDlgData& data = Basic(head);
    const Int16 d = data.dialogId;
    TerrainSettings& w = data.work;
    w.lineType = ItemShort(d, BLineType);
    w.contourPen = ItemShort(d, BContourPen);
    w.ridgePen = ItemShort(d, BRidgePen);
    // The two triangle fields use different codes: here 1 hides and 2 shows, while triangles3D
    // below has 1 for hidden and 0 for shown.
    w.triangles2D = DGGetCheckedRadio(d, BShowTriangles) == BHideTriangles ? 1 : 2;
    w.topMaterial = ItemShort(d, BTopMaterial);
    w.sideMaterial = ItemShort(d, BSideMaterial);
    // A material chosen here is meant to show: its override goes on with it; an untouched
    // material keeps the override the record had.
    if (w.topMaterial != data.target->topMaterial)
        w.topOverride = 1;
    if (w.sideMaterial != data.target->sideMaterial)
        w.sideOverride = 1;
    w.triangles3D = DGGetCheckedRadio(d, BShow3D) == BHide3D ? 1 : 0;
    w.layer = ItemShort(d, BLayer);
    w.name = IdTextOf(d, BIdText);

    ContourSettings& c = data.extras.contourCopy;
    const bool row3 = Checked(d, BRow3);
    const bool row2 = row3 && Checked(d, BRow2);
    c.useMeanLevel2 = row2 ? 1 : 0;
    c.useMeanLevel1 = row3 ? 1 : 0;
    // Indexed like the Row tables. Note the crossed names: row 2 belongs to useMeanLevel2 and real
    // 16, row 3 to useMeanLevel1 and real 15.
    const bool inUse[4] = {true, row2, row3, true};
    for (Int16 r = 0; r < 4; ++r) {
        // A row that is off leaves its level and colour in contourCopy as they were, so what the
        // record stored for it is not lost when the row is switched off.
        if (!inUse[r])
            continue;
        // BasicInit fills the edits only under this same condition. Reading them without it would
        // replace stored levels with whatever unfilled edits hold.
        if (LevelsEditable(data))
            c.SetReal(RowReal[r], DGGetItemValDouble(d, RowEdit[r]));
        c.SetColour(Int16(18 + r), data.extras.colours[r]);
    }
    // In default mode the check is disabled and cleared by BasicInit, so it says nothing and the
    // value from TerrainBasicDlg stays.
    if (data.extras.mode != TerrainDlgModeDefault)
        data.extras.morphology = Checked(d, BMorphology) ? 1 : 0;
}

// Loads the items from the target and from extras.contour, after the fixed texts, the icons and
// the registration of the user controls. The row checks must be set before the closing EnableRows,
// which works from them.
void BasicInit(SettingsDlgHead& head)
{
    TerrainBasicDlgData& data = Basic(head);
    const Int16 d = data.dialogId;
    const TerrainSettings& s = *data.target;
    const ContourSettings& c = *data.extras.contour;
    SetSettingsDlgHeader(d, 3, data.extras.headerMode, data.extras.editedCount);
    SetSettingsDlgStandardTexts(d, TitleEntry);
    SetListText(d, 5, StringList::DialogTexts, 34);
    for (const Int16 item : {BShowTriangles, BShow3D})
        SetListText(d, item, StringList::DialogTexts, 35);
    for (const Int16 item : {BHideTriangles, BHide3D})
        SetListText(d, item, StringList::DialogTexts, 36);
    SetListText(d, 16, StringList::ToolTexts, 4);
    SetListText(d, 24, StringList::ToolTexts, 5);
    SetText(d, 45, MV_String("ID:"));
    for (const auto& [item, icon] :
         {std::pair<Int16, Int16>{10, 32510}, {13, 32567}, {18, 32710}, {19, 32711}, {26, 32622},
          {29, 32621}, {33, 32621}, {37, 32620}, {40, 32564}, {43, 32541}, {BSwitch, SwitchButtonIcon}})
        SetItemIcon(d, item, icon);
    RegisterUserControl(UserControl_LineType, d, BLineType);
    RegisterUserControl(UserControl_Pen, d, BContourPenControl);
    RegisterUserControl(UserControl_Pen, d, BRidgePenControl);
    RegisterUserControl(UserControl_Material, d, BTopMaterial);
    RegisterUserControl(UserControl_Material, d, BSideMaterial);
    RegisterUserControl(UserControl_Layer, d, BLayer);

    DGSetItemValLong(d, BLineType, s.lineType);
    // Each pen is shown twice, in an edit and in a pen control. Both start from the same value
    // here, and BasicChange and BasicTrack then keep them in step.
    DGSetItemValLong(d, BContourPen, s.contourPen);
    DGSetItemValLong(d, BContourPenControl, s.contourPen);
    DGSetItemValLong(d, BRidgePen, s.ridgePen);
    DGSetItemValLong(d, BRidgePenControl, s.ridgePen);
    // Any stored value other than 1 selects the show button, and BasicReadItems reads that button
    // back as 2.
    DGSelectRadio(d, s.triangles2D == 1 ? BHideTriangles : BShowTriangles);
    DGSetItemValLong(d, BTopMaterial, s.topMaterial);
    DGSetItemValLong(d, BSideMaterial, s.sideMaterial);
    DGSelectRadio(d, s.triangles3D == 1 ? BHide3D : BShow3D);
    DGSetItemValLong(d, BLayer, s.layer);
    SetText(d, BIdText, s.name);
    DGSetCheckBoxState(d, BRow2, c.useMeanLevel2 != 0);
    DGSetCheckBoxState(d, BRow3, c.useMeanLevel1 != 0);

    const double lo = data.extras.lowest, hi = data.extras.highest;
    if (LevelsEditable(data)) {
        double shown[4];
        // Only this mode has stored levels to show. The other modes propose levels that split the
        // terrain's range into equal thirds: with lowest 100 and highest 400 the rows show 400,
        // 300, 200 and 100, which passes MorphologyLevelsRise.
        if (data.extras.mode == TerrainDlgModeEditingWithContours) {
            for (Int16 r = 0; r < 4; ++r)
                shown[r] = c.GetReal(RowReal[r]);
        } else {
            shown[0] = hi;
            shown[1] = lo + 2.0 * (hi - lo) / 3.0;
            shown[2] = lo + (hi - lo) / 3.0;
            shown[3] = lo;
        }
        // The edits take the terrain's range, widened to the levels shown, so that no stored
        // level is clamped into the range and written back unasked.
        double minimum = lo, maximum = hi;
        // With a range of 100 to 400 and a stored top level of 450, the edits accept 100 to 450.
        // All four edits share this range, and rows that are off widen it too.
        for (const double v : shown)
            minimum = std::fmin(minimum, v), maximum = std::fmax(maximum, v);
        for (Int16 r = 0; r < 4; ++r) {
            // The limits go in ahead of the value, which by the widening above lies within them.
            DGSetItemMinDouble(d, RowEdit[r], minimum);
            DGSetItemMaxDouble(d, RowEdit[r], maximum);
            DGSetItemValDouble(d, RowEdit[r], shown[r]);
        }
    }
    const bool morphology = data.extras.mode == TerrainDlgModeEditingWithContours &&
                            data.extras.morphology != 0;
    DGSetCheckBoxState(d, BMorphology, morphology);
    // Item 40 is the icon beside the morphology check, so the two are disabled together.
    if (data.extras.mode == TerrainDlgModeDefault) {
        Enable(d, 40, false);
        Enable(d, BMorphology, false);
    }
    // Runs last because it reads the row checks set above. It also clears row 2 when the record
    // has row 2 on but row 3 off.
    EnableRows(data);
}

// Tests the levels as they stand in the edits. They go into a local record, so the test itself
// changes neither contourCopy nor the target, and a refused OK leaves the typed values in place.
bool BasicLevelsRise(const TerrainBasicDlgData& data)
{
    // Where the levels cannot be edited there is nothing typed to object to, and the edits were
    // never filled.
    if (!LevelsEditable(data))
        return true;
    const Int16 d = data.dialogId;
    ContourSettings typed;
    typed.useMeanLevel1 = Checked(d, BRow3) ? 1 : 0;
    typed.useMeanLevel2 = typed.useMeanLevel1 != 0 && Checked(d, BRow2) ? 1 : 0;
    // All four edits are loaded, also those of rows that are off; MorphologyLevelsRise skips these
    // by the two switches set above.
    for (Int16 r = 0; r < 4; ++r)
        typed.SetReal(RowReal[r], DGGetItemValDouble(d, RowEdit[r]));
    return MorphologyLevelsRise(typed);
}

// Reads first and compares afterwards: the accept calls take from data.work what differs from the
// target, so work must already hold the items' current values. The contour side is settled by
// ApplyChangedTerrainParams in the same way.
void BasicAccept(SettingsDlgHead& head)
{
    BasicReadItems(head);
    TerrainBasicDlgData& data = Basic(head);
    // A field whose index is not listed is not taken over by this dialog, so a new item in
    // BasicReadItems needs its index here as well. Index 12 is the text field and goes through
    // AcceptTextField.
    for (const Int16 index : {Int16(0), Int16(1), Int16(2), Int16(3), Int16(16), Int16(17), Int16(8),
                              Int16(9), Int16(11), Int16(13)})
        AcceptShortField(*data.target, data.work, data.modified, index);
    AcceptTextField(*data.target, data.work, data.modified, 12);
    ApplyChangedTerrainParams(data);
}

// Returning 0 keeps the dialog open. Swatches are handled first, then the clicks shared by the
// settings dialogs, and what those leave over is tried as a row switch.
Int16 BasicClick(SettingsDlgHead& head, Int16 item)
{
    TerrainBasicDlgData& data = Basic(head);
    for (Int16 r = 0; r < 4; ++r)
        if (item == RowSwatch[r]) {
            // The picked colour stays in extras.colours until BasicReadItems moves it to
            // contourCopy, so leaving the dialog by cancel drops it.
            if (PickColour(data.extras.colours[r], nullptr))
                DGRedrawItem(data.dialogId, item);
            return 0;
        }
    Int16 result = 0;
    if (!SettingsDlgCommonClick(head, item, BLayer, BSwitch, BasicReadItems, &result)) {
        // The row switches are check boxes, which the host reports as clicks.
        if (item == BRow2 || item == BRow3)
            EnableRows(data);
        return 0;
    }
    // Only OK is held back by levels that do not rise. The switch button gets through with them,
    // and AdvancedClick tests them again at its own OK.
    if (item == 1 && result == 1 && !BasicLevelsRise(data)) {
        ShowLevelsMessage();
        return 0;
    }
    return result;
}

// The row switches are handled here as well as in BasicClick. Since EnableRows derives all states
// from the checks, running it twice for one action changes nothing further.
void BasicChange(SettingsDlgHead& head, Int16 item)
{
    const Int16 d = head.dialogId;
    if (item == BContourPen)
        PenPairEditChanged(d, BContourPen, BContourPenControl);
    else if (item == BRidgePen)
        PenPairEditChanged(d, BRidgePen, BRidgePenControl);
    else if (item == BRow2 || item == BRow3)
        EnableRows(Basic(head));
}

// The opposite direction to BasicChange: the value goes from the pen control to its edit.
void BasicTrack(SettingsDlgHead& head, Int16 item)
{
    const Int16 d = head.dialogId;
    if (item == BContourPenControl)
        PenPairControlTracked(d, BContourPenControl, BContourPen);
    else if (item == BRidgePenControl)
        PenPairControlTracked(d, BRidgePenControl, BRidgePen);
}

void BasicUpdate(SettingsDlgHead& head, Int16 item, DGUserUpdateData* update)
{
    for (Int16 r = 0; r < 4; ++r)
        if (item == RowSwatch[r])
            FillSwatchItem(update, Basic(head).extras.colours[r]);
}

// --- the advanced dialog --------------------------------------------------------------------

void OverrideChanged(Int16 d, Int16 check, Int16 edit, Int16 control, Int16 slot)
{
    // The slot says which colour of the building material sample is meant. The calls in this
    // dialog use 0 for the fill contour pen, 1 for the foreground pen and 2 for the background
    // pen.
    const bool on = Checked(d, check);
    Enable(d, edit, on);
    Enable(d, control, on);
    // Off, the sample would show the building material's own pen, which the host's attribute
    // record here does not carry: the sample stays as it is, as when the material is unreadable.
    if (on)
        SetColourSwatch(d, ABuildingMaterial, ItemShort(d, edit), slot);
}

// The link needs at least two materials in use to have something to tie together. Top and side on
// give 2 and enable it; bottom alone gives 1 and disables it. Only the enabling changes here, not
// the link's own state.
void EnableMaterialLink(Int16 d)
{
    const int on = int(Checked(d, ATopOverride)) + int(Checked(d, ASideOverride)) +
                   int(Checked(d, ABottomOverride));
    Enable(d, ALinkMaterials, on >= 2);
}

// Fills data.work and the vertical offset from the items, without touching the target. It serves
// AdvancedAccept and, through AdvancedClick, SettingsDlgCommonClick.
void AdvancedReadItems(SettingsDlgHead& head)
{
    TerrainAdvancedDlgData& data = Advanced(head);
    const Int16 d = data.dialogId;
    TerrainSettings& w = data.work;
    w.lineType = ItemShort(d, ALineType);
    w.contourPen = ItemShort(d, AContourPen);
    w.ridgePen = ItemShort(d, ARidgePen);
    w.triangles2D = DGGetCheckedRadio(d, AShowTriangles) == AHideTriangles ? 1 : 2;
    const bool fore = Checked(d, AOverrideFore), back = Checked(d, AOverrideBack);
    // Packs the two checks into one code: neither is 0, foreground alone 1, background alone 2,
    // both 3. AdvancedInit unpacks it again.
    w.overrideSwitch = fore && back ? 3 : fore ? 1 : back ? 2 : 0;
    w.buildingMaterial = ItemShort(d, ABuildingMaterial);
    // With the override off the pen edit is disabled, so work keeps the pen it had. AdvancedAccept
    // leaves out the same fields under the same checks.
    if (fore)
        w.fillPen = ItemShort(d, AFillPen);
    if (back)
        w.fillBackPen = ItemShort(d, ABackPen);
    w.fillContourPen = ItemShort(d, AFillContourPen);
    w.topOverride = Checked(d, ATopOverride) ? 1 : 0;
    w.sideOverride = Checked(d, ASideOverride) ? 1 : 0;
    w.bottomOverride = Checked(d, ABottomOverride) ? 1 : 0;
    w.topMaterial = ItemShort(d, ATopMaterial);
    w.sideMaterial = ItemShort(d, ASideMaterial);
    w.bottomMaterial = ItemShort(d, ABottomMaterial);
    w.triangles3D = DGGetCheckedRadio(d, AShow3D) == AHide3D ? 1 : 0;
    w.layer = ItemShort(d, ALayer);
    w.name = IdTextOf(d, AIdText);
    // Outside creation this reads the 0.0 that AdvancedInit put into the disabled edit.
    data.extras.verticalOffset = DGGetItemValDouble(d, AOffset);
}

// Loads the items from the target. The order matters in two places: the override checks must be
// set before EnableMaterialLink counts them, and before the fore and back states are read back for
// the swatches and the pen edits.
void AdvancedInit(SettingsDlgHead& head)
{
    TerrainAdvancedDlgData& data = Advanced(head);
    const Int16 d = data.dialogId;
    const TerrainSettings& s = *data.target;
    SetAdvancedDlgLogo(d, 5, false, false);
    SetSettingsDlgStandardTexts(d, TitleEntry);
    for (const auto& [item, entry] :
         {std::pair<Int16, Int16>{6, 34}, {AShowTriangles, 35}, {AHideTriangles, 36}, {17, 37},
          {31, 38}, {AShow3D, 35}, {AHide3D, 36}, {43, 39}, {AOverrideFore, 229},
          {AOverrideBack, 230}})
        SetListText(d, item, StringList::DialogTexts, entry);
    SetListText(d, AOffsetText, StringList::SosiTexts, 18);
    SetText(d, 46, MV_String("ID:"));
    for (const auto& [item, icon] :
         {std::pair<Int16, Int16>{4, 32505}, {7, 32570}, {11, 32568}, {14, 32567}, {18, 32566},
          {22, 32565}, {25, 32572}, {28, 32571}, {ATopOverride, 32710}, {ASideOverride, 32711},
          {ABottomOverride, 32712}, {ALinkMaterials, 32573}, {44, 32541},
          {ASwitch, SwitchButtonIcon}})
        SetItemIcon(d, item, icon);
    RegisterUserControl(UserControl_LineType, d, ALineType);
    for (const Int16 item : {AContourPenControl, ARidgePenControl, AFillContourPenControl, AFillPenControl})
        RegisterUserControl(UserControl_Pen, d, item);
    RegisterUserControl(UserControl_PenAlt, d, ABackPenControl);
    for (const Int16 item : {ATopMaterial, ASideMaterial, ABottomMaterial})
        RegisterUserControl(UserControl_Material, d, item);
    RegisterUserControl(UserControl_Layer, d, ALayer);
    RegisterUserControl(UserControl_BuildingMaterial, d, ABuildingMaterial);

    DGSetItemValLong(d, ALineType, s.lineType);
    DGSetItemValLong(d, ABuildingMaterial, s.buildingMaterial);
    const UInt16 o = s.overrideSwitch;
    // Unpacks the code written by AdvancedReadItems: 1 ticks only this check, 2 only the next, 3
    // both and 0 none. Any other nonzero value also ticks both.
    DGSetCheckBoxState(d, AOverrideFore, o != 0 && o != 2);
    DGSetCheckBoxState(d, AOverrideBack, o != 0 && o != 1);
    DGSetCheckBoxState(d, ATopOverride, s.topOverride == 1);
    DGSetCheckBoxState(d, ASideOverride, s.sideOverride == 1);
    DGSetCheckBoxState(d, ABottomOverride, s.bottomOverride == 1);
    // The link is not part of the record, so it starts off each time the dialog opens.
    DGSetItemValLong(d, ALinkMaterials, 0);
    EnableMaterialLink(d);
    DGSetItemValLong(d, ATopMaterial, s.topMaterial);
    DGSetItemValLong(d, ASideMaterial, s.sideMaterial);
    DGSetItemValLong(d, ABottomMaterial, s.bottomMaterial);
    Enable(d, ATopMaterial, s.topOverride == 1);
    Enable(d, ASideMaterial, s.sideOverride == 1);
    Enable(d, ABottomMaterial, s.bottomOverride == 1);
    DGSetItemValLong(d, ALayer, s.layer);
    DGSelectRadio(d, s.triangles2D == 1 ? AHideTriangles : AShowTriangles);
    DGSelectRadio(d, s.triangles3D == 1 ? AHide3D : AShow3D);
    for (const auto& [edit, control, value] :
         {std::tuple<Int16, Int16, UInt16>{AContourPen, AContourPenControl, s.contourPen},
          {ARidgePen, ARidgePenControl, s.ridgePen}, {AFillPen, AFillPenControl, s.fillPen},
          {ABackPen, ABackPenControl, s.fillBackPen},
          {AFillContourPen, AFillContourPenControl, s.fillContourPen}}) {
        DGSetItemValLong(d, edit, value);
        DGSetItemValLong(d, control, value);
    }
    const bool fore = Checked(d, AOverrideFore), back = Checked(d, AOverrideBack);
    if (fore)
        SetColourSwatch(d, ABuildingMaterial, s.fillPen, 1);
    if (back)
        SetColourSwatch(d, ABuildingMaterial, s.fillBackPen, 2);
    // The fill contour pen has no override check, so its slot is set in every case, unlike the two
    // above.
    SetColourSwatch(d, ABuildingMaterial, s.fillContourPen, 0);
    SetText(d, AIdText, s.name);
    Enable(d, AFillPen, fore);
    Enable(d, AFillPenControl, fore);
    Enable(d, ABackPen, back);
    Enable(d, ABackPenControl, back);
    DGSetItemValDouble(d, AOffset, data.extras.verticalOffset);
    // The offset applies to newly created terrain only. In the other modes the value set just
    // before is replaced by zero and cannot be edited.
    if (data.extras.mode != TerrainDlgModeCreation) {
        Enable(d, AOffsetText, false);
        Enable(d, AOffset, false);
        DGSetItemValDouble(d, AOffset, 0.0);
    }
}

// Reads the items first, then takes over the fields that differ. As in the basic dialog, a field
// has to be listed by index to be accepted.
void AdvancedAccept(SettingsDlgHead& head)
{
    AdvancedReadItems(head);
    TerrainAdvancedDlgData& data = Advanced(head);
    const Int16 d = data.dialogId;
    for (const Int16 index : {Int16(0), Int16(1), Int16(2), Int16(3), Int16(14), Int16(15)})
        AcceptShortField(*data.target, data.work, data.modified, index);
    // Indices 5 and 6 are the two override pens. They count only while their override is on, so
    // switching an override off keeps the pen stored in the record.
    if (Checked(d, AOverrideFore))
        AcceptShortField(*data.target, data.work, data.modified, 5);
    if (Checked(d, AOverrideBack))
        AcceptShortField(*data.target, data.work, data.modified, 6);
    for (const Int16 index : {Int16(7), Int16(16), Int16(17), Int16(18), Int16(8), Int16(9),
                              Int16(10), Int16(11), Int16(13)})
        AcceptShortField(*data.target, data.work, data.modified, index);
    AcceptTextField(*data.target, data.work, data.modified, 12);
}

void AdvancedChange(SettingsDlgHead& head, Int16 item);

Int16 AdvancedClick(SettingsDlgHead& head, Int16 item)
{
    TerrainAdvancedDlgData& data = Advanced(head);
    Int16 result = 0;
    if (!SettingsDlgCommonClick(head, item, ALayer, ASwitch, AdvancedReadItems, &result)) {
        // Check boxes and the material link are reported as clicks.
        if (item == AOverrideFore || item == AOverrideBack || item == ATopOverride ||
            item == ASideOverride || item == ABottomOverride || item == ALinkMaterials)
            AdvancedChange(head, item);
        return 0;
    }
    // This dialog has no level items, so the test concerns levels brought along from the basic
    // dialog. The comparison relies on the numeric order of the mode constants.
    const bool checkLevels = data.extras.mode >= TerrainDlgModeEditing &&
                             TerrainLevelsEditable(data.extras.mode, data.extras.lowest,
                                                   data.extras.highest);
    // A caller may pass no contour record; the test is then skipped and OK goes through.
    if (item == 1 && result == 1 && checkLevels && data.extras.contour != nullptr &&
        !MorphologyLevelsRise(*data.extras.contour)) {
        ShowLevelsMessage();
        return 0;
    }
    return result;
}

// Handles both changes and the clicks that AdvancedClick forwards. Cases that alter the building
// material sample end with break and reach the redraw at the bottom; those that do not affect it
// return at once.
void AdvancedChange(SettingsDlgHead& head, Int16 item)
{
    const Int16 d = head.dialogId;
    switch (item) {
    case AContourPen: PenPairEditChanged(d, AContourPen, AContourPenControl); return;
    case ARidgePen: PenPairEditChanged(d, ARidgePen, ARidgePenControl); return;
    case AOverrideFore: OverrideChanged(d, AOverrideFore, AFillPen, AFillPenControl, 1); break;
    case AOverrideBack: OverrideChanged(d, AOverrideBack, ABackPen, ABackPenControl, 2); break;
    case AFillContourPen: PenPairEditChanged(d, AFillContourPen, AFillContourPenControl, ABuildingMaterial, 0); break;
    case AFillPen: PenPairEditChanged(d, AFillPen, AFillPenControl, ABuildingMaterial, 1); break;
    case ABackPen: PenPairEditChanged(d, ABackPen, ABackPenControl, ABuildingMaterial, 2); break;
    case AFillContourPenControl: SetColourSwatch(d, ABuildingMaterial, ItemShort(d, AFillContourPen), 0); break;
    case AFillPenControl: SetColourSwatch(d, ABuildingMaterial, ItemShort(d, AFillPen), 1); break;
    case ABackPenControl: SetColourSwatch(d, ABuildingMaterial, ItemShort(d, ABackPen), 2); break;
    case ATopOverride:
    case ASideOverride:
    case ABottomOverride:
        // Relies on the item numbers: each material sits three after its override, 32 to 35, 33 to
        // 36 and 34 to 37. Renumbering the dialog's items would enable the wrong control.
        Enable(d, Int16(item + 3), Checked(d, item));
        EnableMaterialLink(d);
        return;
    case ATopMaterial:
    case ASideMaterial:
    case ABottomMaterial:
        // While the link is on, a choice in one material is copied to the other two, whichever of
        // the three was changed.
        if (Linked(d))
            for (const Int16 other : {ATopMaterial, ASideMaterial, ABottomMaterial})
                if (other != item)
                    DGSetItemValLong(d, other, DGGetItemValLong(d, item));
        return;
    case ALinkMaterials:
        // Switching the link on lines the materials up at once, with the top material as the
        // source. Switching it off leaves all three as they are.
        if (Linked(d)) {
            DGSetItemValLong(d, ASideMaterial, DGGetItemValLong(d, ATopMaterial));
            DGSetItemValLong(d, ABottomMaterial, DGGetItemValLong(d, ATopMaterial));
        }
        return;
    default: return;
    }
    DGRedrawItem(d, ABuildingMaterial);
}

// Copies a tracked pen control into its edit. As in AdvancedChange, break leads to a redraw of the
// sample and return does not.
void AdvancedTrack(SettingsDlgHead& head, Int16 item)
{
    const Int16 d = head.dialogId;
    switch (item) {
    case AContourPenControl: PenPairControlTracked(d, AContourPenControl, AContourPen); return;
    case ARidgePenControl: PenPairControlTracked(d, ARidgePenControl, ARidgePen); return;
    case AFillContourPenControl: PenPairControlTracked(d, item, AFillContourPen, ABuildingMaterial, 0); break;
    case AFillPenControl: PenPairControlTracked(d, item, AFillPen, ABuildingMaterial, 1); break;
    case ABackPenControl: PenPairControlTracked(d, item, ABackPen, ABuildingMaterial, 2); break;
    default: return;
    }
    DGRedrawItem(d, ABuildingMaterial);
}

void AdvancedUpdate(SettingsDlgHead& head, Int16 item, DGUserUpdateData* update)
{
    UpdateDialogBanner(head, item, update);
}

// The handlers are matched by position: init, accept, click, change, track, update. Init and
// accept share a signature, as do change and track, so swapping such a pair would still compile.
const SettingsDlgHandlers BasicHandlers = {430, 582, BasicInit, BasicAccept, BasicClick,
                                           BasicChange, BasicTrack, BasicUpdate, nullptr};
const SettingsDlgHandlers AdvancedHandlers = {600, 490, AdvancedInit, AdvancedAccept,
                                              AdvancedClick, AdvancedChange, AdvancedTrack,
                                              AdvancedUpdate, nullptr};

Int16 TerrainBasicDlgProc(Int16 message, Int16 dialId, Int16 item, void* userData, void* msgData)
{
    return DispatchSettingsDlgMessage(BasicHandlers, message, dialId, item, userData, msgData);
}

Int16 TerrainAdvancedDlgProc(Int16 message, Int16 dialId, Int16 item, void* userData,
                             void* msgData)
{
    return DispatchSettingsDlgMessage(AdvancedHandlers, message, dialId, item, userData, msgData);
}

// --- the conversion question ------------------------------------------------------------------

Int16 MeshConversionDlgProc(Int16 message, Int16 dialId, Int16 item, void* userData,
                            void* /*msgData*/)
{
    // userData is the address of MeshConversionDlg's parameter. Without it the dialog keeps the
    // specific wording.
    const bool generic = userData != nullptr && *static_cast<const bool*>(userData);
    if (message == DG_MSG_INIT) {
        DGSetDialogTitle(dialId, TextUnits(LocalString(StringList::DialogTitles, 26)));
        SetListText(dialId, 1, StringList::DialogTexts, 162);
        SetText(dialId, 2, CommonText(5));
        SetItemIcon(dialId, 3, 32501);
        // Items 4 to 10 take the consecutive entries 129 to 135.
        for (Int16 i = 4; i <= 10; ++i)
            SetListText(dialId, i, StringList::DialogTexts, Int16(125 + i));
        // Must follow the loop, since it replaces the texts the loop gave items 5 and 6.
        if (generic) {
            SetListText(dialId, 5, StringList::DialogTexts, 160);
            SetListText(dialId, 6, StringList::DialogTexts, 161);
        }
        DGSetDialogClientSize(dialId, 450, 230, 0, false);
        DGSetFocus(dialId, -1);
    } else if (message == DG_MSG_CLICK && (item == 1 || item == 2)) {
        // A nonzero return ends the dialog with that item as its result; everything else returns 0
        // and leaves it open.
        return item;
    }
    return 0;
}

}  // namespace

// The single rule for whether levels may be typed, shared by both dialogs and by the accept step.
// Default mode has no terrain to measure and never allows it.
bool TerrainLevelsEditable(Int16 mode, double lowest, double highest)
{
    if (mode == TerrainDlgModeDefault)
        return false;
    // Terrain with existing contours qualifies whatever its range. Otherwise the height range must
    // reach the tolerance, because splitting a flat one, say 50 to 50, would give four equal
    // levels that cannot rise.
    return mode == TerrainDlgModeEditingWithContours || highest - lowest >= kSettingsRealTolerance;
}

// Walks from the lowest level, real 14, up to the highest, real 17, and requires each level in use
// to be greater than the one in use before it. With 14 at 100, 15 at 200 and 17 at 150, the set
// fails while row 3 is on and passes when it is off.
bool MorphologyLevelsRise(const ContourSettings& c)
{
    double below = c.GetReal(14);
    const bool row3 = c.useMeanLevel1 != 0;
    const bool row2 = row3 && c.useMeanLevel2 != 0;
    for (const auto& [inUse, index] :
         {std::pair<bool, Int16>{row3, 15}, {row2, 16}, {true, 17}}) {
        if (!inUse)
            continue;
        // Written as a negated comparison so that equal levels and a NaN are refused too.
        if (!(c.GetReal(index) > below))
            return false;
        // Moves up only for rows in use, so a skipped level never becomes the measure for the next
        // one.
        below = c.GetReal(index);
    }
    return true;
}

// Brings the contour record up to date from contourCopy, taking and flagging only what differs. It
// needs the contour pointer, the copy, the mode and the height range, but no open dialog, which
// lets RunTerrainSettingsPair call it on a block it fills by hand.
void ApplyChangedTerrainParams(TerrainBasicDlgData& data)
{
    ContourSettings& target = *data.extras.contour;
    const ContourSettings& copy = data.extras.contourCopy;
    UInt8(&flags)[ContourFlagCount] = data.extras.contourModified;
    // The row switches are compared in every case, so switching a row off is recorded even though
    // that row's level and colour are then left alone.
    AcceptShortField(target, copy, flags, 13);
    AcceptShortField(target, copy, flags, 12);
    // The colour counterpart of AcceptRealField: compares, writes and flags by one index. Each
    // row's level and colour indices add up to 35, such as 17 with 18 and 14 with 21.
    auto colour = [&](Int16 index) {
        const SettingsColour c = GetContourSettingColour(copy, index);
        if (SameColour(c, GetContourSettingColour(target, index)))
            return;
        target.SetColour(index, c);
        flags[index] = 1;
    };
    const bool levels = LevelsEditable(data);
    const bool row2 = copy.useMeanLevel2 != 0, row3 = copy.useMeanLevel1 != 0;
    if (levels)
        AcceptRealField(target, copy, flags, 17);
    colour(18);
    if (row2) {
        if (levels)
            AcceptRealField(target, copy, flags, 16);
        colour(19);
    }
    if (row3) {
        if (levels)
            AcceptRealField(target, copy, flags, 15);
        colour(20);
    }
    if (levels)
        AcceptRealField(target, copy, flags, 14);
    colour(21);
}

// Prepares the extras and opens the dialog. contour must point to a record, since it is read here
// at once and written on accept; the three value pointers may be null and then count as zero.
bool TerrainBasicDlg(TerrainBasicDlgData& data, TerrainSettings* settings, ContourSettings* contour,
                     Int16 mode, Int16 headerMode, Int32 count, const double* lowest,
                     const double* highest, const UInt16* morphology)
{
    TerrainBasicDlgExtras& x = data.extras;
    x.contour = contour;
    // Flags from an earlier opening of the same data block must not survive into this one.
    std::memset(x.contourModified, 0, sizeof(x.contourModified));
    x.mode = mode;
    x.headerMode = headerMode;
    x.editedCount = count;
    x.lowest = mode >= TerrainDlgModeCreation && lowest != nullptr ? *lowest : 0.0;
    x.highest = mode >= TerrainDlgModeCreation && highest != nullptr ? *highest : 0.0;
    // Of the modes, only editing with contours has a stored morphology flag to start from.
    x.morphology = mode == TerrainDlgModeEditingWithContours && morphology != nullptr ? *morphology : 0;
    for (Int16 r = 0; r < 4; ++r)
        x.colours[r] = GetContourSettingColour(*contour, Int16(18 + r));
    // Starting from a full copy means that whatever BasicReadItems skips compares equal later and
    // is neither written nor flagged.
    CopyContourSettings(x.contourCopy, *contour);
    return ShowSettingsDlg(data, settings, TerrainBasicDlgId, TerrainBasicDlgProc);
}

// The height range and the vertical offset are not parameters: the caller has to set them in
// data.extras beforehand, as showAdvanced does. contour may be null and is only read.
bool TerrainAdvancedDlg(TerrainAdvancedDlgData& data, TerrainSettings* settings,
                        const ContourSettings* contour, Int16 mode, Int32 count)
{
    data.extras.mode = mode;
    data.extras.editedCount = count;
    data.extras.contour = contour;
    return ShowSettingsDlg(data, settings, TerrainAdvancedDlgId, TerrainAdvancedDlgProc);
}

// Returns 0 when the pair was confirmed and 1 otherwise. In the second case none of the caller's
// records, flags or values have been touched.
Int32 RunTerrainSettingsPair(TerrainSettings& settings, UInt8 (&modified)[19],
                             ContourSettings& contour, UInt8 (&contourModified)[27], Int16 mode,
                             Int16 headerMode, Int32 editedCount, double lowest, double highest,
                             UInt16& morphology, double& verticalOffset)
{
    // The dialogs work on copies; the caller's records take the changed fields once the pair is
    // confirmed, flagged against what they held before.
    TerrainSettings record;
    CopyTerrainSettings(record, settings);
    ContourSettings typed;
    CopyContourSettings(typed, contour);
    TerrainBasicDlgData basic;
    TerrainAdvancedDlgData advanced;
    UInt16 switchMorphology = morphology;
    bool basicShown = false;
    double offset = 0.0;
    // Opens the basic dialog on the shared copy of the contour settings, so each opening starts
    // from what the previous one left there.
    auto showBasic = [&](TerrainBasicDlgData& data, TerrainSettings* target) {
        const bool ok = TerrainBasicDlg(data, target, &typed, mode, headerMode, editedCount,
                                        &lowest, &highest, &switchMorphology);
        basicShown = true;
        // A switch leaves the dialog without its accept step, so the values it read are still in
        // the extras and have to be fetched by hand. After OK the accept has already written them
        // to typed.
        if (data.switchRequested != 0) {
            // The typed levels and colours go over to the advanced dialog and come back.
            CopyContourSettings(typed, data.extras.contourCopy);
            switchMorphology = data.extras.morphology;
        }
        return ok;
    };
    // The offset makes a round trip through the extras, so a value typed before switching away is
    // there again when this dialog is reopened.
    auto showAdvanced = [&](TerrainAdvancedDlgData& data, TerrainSettings* target) {
        data.extras.verticalOffset = offset;
        data.extras.lowest = lowest;
        data.extras.highest = highest;
        const bool ok = TerrainAdvancedDlg(data, target, &typed, mode, editedCount);
        offset = data.extras.verticalOffset;
        return ok;
    };
    const SettingsPairOutcome outcome =
        RunSettingsPairLoop(record, basic, advanced, showBasic, showAdvanced);
    if (outcome.result != 0)
        return 1;
    // Every field the confirmed pair holds against the caller's record, written and flagged.
    std::memset(modified, 0, sizeof(modified));
    // Has to run before the copy that follows; afterwards the two records would be equal and
    // nothing would be flagged.
    MarkChangedSettings(settings, record, modified);
    CopyTerrainSettings(settings, record);
    // The parameter is a reference to an array, so sizeof gives all 27 bytes and not the size of a
    // pointer.
    std::memset(contourModified, 0, sizeof(contourModified));
    // If the basic dialog was never opened, typed still equals the caller's contour record and
    // there is nothing to take over.
    if (basicShown) {
        TerrainBasicDlgData final;
        final.extras.contour = &contour;
        final.extras.mode = mode;
        final.extras.lowest = lowest;
        final.extras.highest = highest;
        CopyContourSettings(final.extras.contourCopy, typed);
        // Compares the final values with the caller's own record. The flags of the last opening
        // would not do: they were set against typed, which may already contain changes made before
        // a switch.
        ApplyChangedTerrainParams(final);
        std::memcpy(contourModified, final.extras.contourModified, sizeof(contourModified));
    }
    // The advanced dialog has no morphology check, so when it confirms, the value carried over at
    // the last switch counts, or the incoming one if the basic dialog was never opened.
    morphology = outcome.byAdvanced ? switchMorphology : basic.extras.morphology;
    verticalOffset = mode == TerrainDlgModeCreation ? offset : 0.0;
    return 0;
}

// Passing the parameter's address is sound because the modal call returns only after the dialog
// has closed. True means OK, item 1; item 2 gives false.
bool MeshConversionDlg(bool genericText)
{
    const GSResModule module = ACAPI_GetOwnResModule();
    return DGModalDialog(module, MeshConversionDlgId, module, MeshConversionDlgProc,
                         &genericText) == 1;
}
