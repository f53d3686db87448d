// import/DxfImportDlgs.cpp - the option dialogs of the DXF import (basic 32570, advanced 32510)
// and the loop of the pair.
//
// The layer list has three columns: the layer's read mark, its constraint mark and its name. A
// constraint mark counts only while the layer is read: the column shows it greyed for a layer
// that is not read, and a click there changes nothing. The host reports a click on a check box
// or radio button as a click.
#include "DxfImportDlgs.h"

#include "ImportOptionDlgs.h"

#include "dialogs/Alerts.h"
#include "dialogs/DialogServices.h"

#include "common/ResString.h"
#include "common/StringLists.h"

#include "GSRoot.h"
#include "HostDialogs.h"

#include <iterator>

namespace {

// Runs the two option dialogs of the DXF import on one set of handler templates. BasicDialog and
// AdvancedDialog supply the item numbers, and ShowDxfDialog starts DxfImportDlgProc, which passes
// the messages on to Init, Click, Change, Track and Accept through Handlers. Init fills the items
// from the importer and Accept writes them back, while layer marks go into importer.layers at the
// click itself. The record that travels as user data holds the importer, the last list click and
// the two column toggles.
struct ItemText {
    Int16 item;
    Int16 entry;  // of the dialog texts
};

// The items of one dialog; both dialogs have the same items under different numbers.
struct DxfItems {
    Int16 heading, layersIcon, layersArrow, constraintsIcon, constraintsArrow, link, linkIcon;
    Int16 list, unitLabel, scale, millimetre, inch, pointFilterIcon, pointFilter;
    Int16 constraintFilterIcon, constraintFilter, codeLabel, code, number, penIcon, pen;
    Int16 penControl, constraintPenIcon, constraintPen, constraintPenControl, lineType;
    Int16 switchItem;
};

constexpr Int16 LayersIcon = 32546;
constexpr Int16 ConstraintsIcon = 32547;
constexpr Int16 LinkIcon = 32548;
constexpr Int16 ArrowIcon = 32549;
constexpr Int16 PointsIcon = 32544;
constexpr Int16 PolylineIcon = 32545;
constexpr Int16 PenIcon = 32543;
constexpr Int16 DrawingImportPicture = 32503;

// The icon shown in a row is also read back as the state of its mark: LayerListClicked compares it
// with EmptyIcon to find the new value. SetLayerRowIcons therefore has to follow every change of a
// mark.
constexpr Int16 CheckedIcon = 32713;
constexpr Int16 EmptyIcon = 32714;
constexpr Int16 CheckedGreyIcon = 32715;
constexpr Int16 EmptyGreyIcon = 32716;

constexpr Int16 TitleEntry = 2;
constexpr Int16 BadScaleMessage = 76;
constexpr Int16 RowHeight = 15;
// List fields are numbered from 1, in the order in which SetUpLayerList lays out the columns.
constexpr Int16 ReadField = 1, ConstraintField = 2, NameField = 3;

struct BasicDialog {
    static constexpr Int16 Id = 32570, Width = 350, Height = 563;
    static constexpr bool Advanced = false;
    // Filled by position in the member order of DxfItems: heading is item 3, list is item 10,
    // switchItem is item 36. A member added there needs its number at the same position in both
    // dialogs.
    static constexpr DxfItems Items = {3,  4,  5,  6,  7,  8,  9,  10, 12, 13, 14, 15, 18, 19,
                                       20, 21, 24, 25, 26, 27, 28, 29, 32, 33, 34, 35, 36};
    // Each pair is an item and its text, so {3, 48} puts entry 48 of the dialog texts on item 3.
    static constexpr ItemText Texts[] = {{3, 48},  {12, 49}, {15, 50}, {16, 21},
                                         {22, 22}, {24, 24}, {30, 53}};
};

struct AdvancedDialog {
    static constexpr Int16 Id = 32510, Width = 460, Height = 533;
    static constexpr bool Advanced = true;
    static constexpr Int16 Logo = 5;
    static constexpr Int16 Picture = 4;
    // The same members under this dialog's own numbers; the layer list, item 10 of the basic
    // dialog, is item 13 here.
    static constexpr DxfItems Items = {6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 19, 20,
                                       21, 22, 24, 25, 26, 27, 28, 29, 31, 32, 33, 34, 35};
    static constexpr ItemText Texts[] = {{6, 48},  {14, 49}, {17, 50}, {18, 21},
                                         {23, 22}, {24, 24}, {30, 53}};
};

// The cast is valid only when the head is part of a DxfImportRecord, which is the one record type
// that ShowDxfDialog passes on.
DxfImportRecord& RecordOf(SettingsDlgHead& head)
{
    return static_cast<DxfImportRecord&>(head);
}

// Relies on the record's importer being a DXFFileCls, as ShowDxfDialog takes no other kind.
DXFFileCls& ImporterOf(SettingsDlgHead& head)
{
    return static_cast<DXFFileCls&>(*RecordOf(head).importer);
}

// The two check icons of the row of a layer.
void SetLayerRowIcons(Int16 dialId, Int16 list, const DXFFileLayer& layer, Int16 row)
{
    SetListTabItemIcon(dialId, list, row, ReadField, layer.selected != 0 ? CheckedIcon : EmptyIcon);
    // Only a value above 0 counts as marked; 0 and negative values show as empty.
    const bool constraint = layer.asConstraints > 0;
    const Int16 icon = layer.selected != 0 ? (constraint ? CheckedIcon : EmptyIcon)
                                           : (constraint ? CheckedGreyIcon : EmptyGreyIcon);
    SetListTabItemIcon(dialId, list, row, ConstraintField, icon);
}

void FillLayerList(Int16 dialId, Int16 list, DXFFileCls& importer)
{
    DGListDisableDraw(dialId, list);
    DGListDeleteItem(dialId, list, 0);
    for (Int32 i = 0; i < Int32(importer.layers.count); ++i) {
        // Layer 0 stands in row 1, and LayerListClicked goes back with row - 1, so the rows have
        // to keep the order of importer.layers.
        const Int16 row = Int16(i + 1);
        DGListInsertItem(dialId, list, DG_LIST_BOTTOM);
        SetLayerRowIcons(dialId, list, importer.layers[i], row);
        DGListSetTabItemText(dialId, list, row, NameField, TextUnits(importer.layers[i].name));
    }
    DGListEnableDraw(dialId, list);
    DGRedrawItem(dialId, list);
}

void SetUpLayerList(Int16 dialId, Int16 list)
{
    DGListSetItemHeight(dialId, list, RowHeight);
    DGListSetTabFieldCount(dialId, list, 3);
    // The three columns (1 to 31, 32 to 62, 63 to 230) touch without overlapping. WithinField
    // counts both ends as inside, so a click falls into one column at most.
    DGListSetTabFieldData(dialId, list, ReadField, 1, 31);
    DGListSetTabFieldData(dialId, list, ConstraintField, 32, 62);
    DGListSetTabFieldData(dialId, list, NameField, 63, 230);
}

bool WithinField(Int16 dialId, Int16 list, Int16 field, Int16 x)
{
    Int16 begin = 0;
    Int16 end = 0;
    DGListGetTabFieldData(dialId, list, field, &begin, &end);
    return x >= begin && x <= end;
}

// A click in the layer list flips the mark under it; the row is deselected again.
void LayerListClicked(DxfImportRecord& record, Int16 list)
{
    const Int16 d = record.dialogId;
    DXFFileCls& importer = ImporterOf(record);
    const Int16 row = record.clickRow;
    // Row 0 is what DxfImportDlgProc stores when a click brings no data, and it is passed over
    // here like a row beyond the layers.
    if (row >= 1 && row <= Int32(importer.layers.count)) {
        DXFFileLayer& layer = importer.layers[row - 1];
        const Int16 x = record.clickX;
        if (WithinField(d, list, ReadField, x)) {
            // The new mark is the opposite of the icon on show: EmptyIcon gives 1, anything else
            // 0. Both icons of the row are then set again, because the read mark also decides
            // whether the constraint icon is greyed.
            layer.selected = GetListTabItemIconId(d, list, row, ReadField) == EmptyIcon ? 1 : 0;
            SetLayerRowIcons(d, list, layer, row);
        } else if (WithinField(d, list, ConstraintField, x) && layer.selected == 1) {
            // The layer is read at this point, so its icon is CheckedIcon or EmptyIcon. With a
            // greyed icon the comparison would go wrong, as EmptyGreyIcon would count as a set
            // mark.
            layer.asConstraints =
                GetListTabItemIconId(d, list, row, ConstraintField) == EmptyIcon ? 1 : 0;
            SetLayerRowIcons(d, list, layer, row);
        }
        DGListDeselectItem(d, list, row);
    }
    DGRedrawItem(d, list);
    DGSetFocus(d, -1);
}

void SetItemTexts(Int16 dialId, const ItemText* texts, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        DGSetItemText(dialId, texts[i].item,
                      TextUnits(LocalString(StringList::DialogTexts, texts[i].entry)));
}

template <typename D>
void Init(SettingsDlgHead& head)
{
    constexpr DxfItems I = D::Items;
    const Int16 d = head.dialogId;
    DXFFileCls& importer = ImporterOf(head);
    if constexpr (D::Advanced) {
        SetAdvancedDlgLogo(d, D::Logo, false, false);
        SetItemIcon(d, D::Picture, DrawingImportPicture);
    }
    SetSettingsDlgStandardTexts(d, TitleEntry);
    SetItemTexts(d, D::Texts, std::size(D::Texts));
    DGSetItemText(d, I.millimetre, u"mm");
    SetItemIcon(d, I.layersIcon, LayersIcon);
    SetItemIcon(d, I.layersArrow, ArrowIcon);
    SetItemIcon(d, I.constraintsIcon, ConstraintsIcon);
    SetItemIcon(d, I.constraintsArrow, ArrowIcon);
    SetItemIcon(d, I.linkIcon, LinkIcon);
    SetItemIcon(d, I.pointFilterIcon, PointsIcon);
    SetItemIcon(d, I.constraintFilterIcon, PolylineIcon);
    SetItemIcon(d, I.penIcon, PenIcon);
    SetItemIcon(d, I.constraintPenIcon, PenIcon);
    SetItemIcon(d, I.switchItem, SwitchButtonIcon);
    RegisterUserControl(UserControl_Pen, d, I.penControl);
    RegisterUserControl(UserControl_LineTypeAlt, d, I.lineType);
    RegisterUserControl(UserControl_Pen, d, I.constraintPenControl);
    SetUpLayerList(d, I.list);
    FillLayerList(d, I.list, importer);
    // Any value other than 1 selects the inch button; Accept stores only 1 or 0.
    DGSelectRadio(d, importer.unitIsMillimetre == 1 ? I.millimetre : I.inch);
    DGSetCheckBoxState(d, I.link, importer.linkConstraintPoints != 0);
    DGSetItemValDouble(d, I.scale, importer.unitScale);
    DGSetItemValDouble(d, I.pointFilter, importer.filterDistance);
    DGSetItemValDouble(d, I.constraintFilter, importer.constraintFilterDistance);
    DGSetItemText(d, I.code, TextUnits(importer.pointSettings.code));
    FilterNumericItemText(d, I.number, I.code, PointCodeShow, importer.pointSettings);
    // A pen has a number field and a control beside it. Both start from the same value, and Change
    // and Track carry later edits from one to the other.
    DGSetItemValLong(d, I.pen, importer.pointSettings.pen);
    DGSetItemValLong(d, I.penControl, importer.pointSettings.pen);
    DGSetItemValLong(d, I.constraintPen, importer.constraintSettings.pen);
    DGSetItemValLong(d, I.constraintPenControl, importer.constraintSettings.pen);
    DGSetItemValLong(d, I.lineType, importer.constraintSettings.lineType);
}

// Takes each pen from its number field alone, since Track copies a choice made in the control into
// that field. The line type has no such field and is read from its control. Layer marks are not
// read here, as the clicks have stored them already.
template <typename D>
void Accept(SettingsDlgHead& head)
{
    constexpr DxfItems I = D::Items;
    const Int16 d = head.dialogId;
    DXFFileCls& importer = ImporterOf(head);
    importer.unitScale = DGGetItemValDouble(d, I.scale);
    importer.filterDistance = DGGetItemValDouble(d, I.pointFilter);
    importer.constraintFilterDistance = DGGetItemValDouble(d, I.constraintFilter);
    importer.linkConstraintPoints = DGGetCheckBoxState(d, I.link) ? 1 : 0;
    importer.unitIsMillimetre = DGGetCheckedRadio(d, I.millimetre) == I.millimetre ? 1 : 0;
    FilterNumericItemText(d, I.number, I.code, PointCodeRead, importer.pointSettings);
    importer.pointSettings.pen = UInt16(DGGetItemValLong(d, I.pen));
    importer.constraintSettings.lineType = UInt16(DGGetItemValLong(d, I.lineType));
    importer.constraintSettings.pen = UInt16(DGGetItemValLong(d, I.constraintPen));
}

// Carries a pen typed into a number field over to its control, the opposite direction of Track.
// The point number field has no control and is only passed through the PointCodeClean step.
template <typename D>
void Change(SettingsDlgHead& head, Int16 item)
{
    constexpr DxfItems I = D::Items;
    const Int16 d = head.dialogId;
    if (item == I.number)
        FilterNumericItemText(d, I.number, I.code, PointCodeClean, ImporterOf(head).pointSettings);
    else if (item == I.pen)
        PenPairEditChanged(d, I.pen, I.penControl);
    else if (item == I.constraintPen)
        PenPairEditChanged(d, I.constraintPen, I.constraintPenControl);
}

template <typename D>
void Track(SettingsDlgHead& head, Int16 item)
{
    constexpr DxfItems I = D::Items;
    if (item == I.penControl)
        PenPairControlTracked(head.dialogId, I.penControl, I.pen);
    else if (item == I.constraintPenControl)
        PenPairControlTracked(head.dialogId, I.constraintPenControl, I.constraintPen);
}

// Every layer's mark of one column := the toggle, which then flips.
void MarkEveryLayer(DxfImportRecord& record, Int16 list, bool constraints)
{
    // The toggle is applied without looking at the marks the layers hold, so a mixed column
    // becomes uniform with one click. Constraint marks are set on unread layers too and show there
    // as greyed icons.
    DXFFileCls& importer = ImporterOf(record);
    UInt8& toggle = constraints ? record.constraintToggle : record.layerToggle;
    for (Int32 i = 0; i < importer.layers.count; ++i) {
        DXFFileLayer& layer = importer.layers[i];
        (constraints ? layer.asConstraints : layer.selected) = toggle;
    }
    toggle = toggle != 0 ? 0 : 1;
    FillLayerList(record.dialogId, list, importer);
}

template <typename D>
Int16 Click(SettingsDlgHead& head, Int16 item)
{
    constexpr DxfItems I = D::Items;
    const Int16 d = head.dialogId;
    // Written as a negated comparison so that a NaN is refused together with zero and negative
    // scales. It stands before SettingsDlgCommonClick, which is handed Accept, so for item 1 a bad
    // scale never gets into the importer.
    if (item == 1 && !(DGGetItemValDouble(d, I.scale) > 0.0)) {
        ShowAlertBox(-1, LocalString(StringList::Messages, StringList::MessageTitleEntry),
                     LocalString(StringList::Messages, BadScaleMessage), MV_String(""));
        return 0;
    }
    Int16 result = 0;
    // Clicks that the settings dialogs have in common are answered here, with the outcome in
    // result; only the remaining items reach the tests below.
    if (SettingsDlgCommonClick(head, item, 0, I.switchItem, Accept<D>, &result))
        return result;
    DxfImportRecord& record = RecordOf(head);
    if (item == I.layersIcon || item == I.layersArrow)
        MarkEveryLayer(record, I.list, false);
    else if (item == I.constraintsIcon || item == I.constraintsArrow)
        MarkEveryLayer(record, I.list, true);
    else if (item == I.linkIcon)
        DGSetCheckBoxState(d, I.link, !DGGetCheckBoxState(d, I.link));
    else if (item == I.list)
        LayerListClicked(record, I.list);
    return 0;
}

void Update(SettingsDlgHead& head, Int16 item, DGUserUpdateData* update)
{
    UpdateDialogBanner(head, item, update);
}

// Filled by position; the banner update is given for the advanced dialog only, and the basic one
// has a null there.
template <typename D>
constexpr SettingsDlgHandlers Handlers = {
    D::Width,  D::Height, Init<D>, Accept<D>, Click<D>, Change<D>, Track<D>,
    D::Advanced ? Update : nullptr, nullptr};

// The list click's row and position are kept in the record for the click handler.
template <typename D>
Int16 DxfImportDlgProc(Int16 message, Int16 dialId, Int16 item, void* userData, void* msgData)
{
    // Has to happen before the message is dispatched, because Click receives only the item number
    // and LayerListClicked needs the row and the x position. Clicks on other items overwrite both
    // values too, so they hold just for the click being handled.
    if (message == DG_MSG_CLICK && userData != nullptr) {
        auto& record = *static_cast<DxfImportRecord*>(userData);
        const auto* click = static_cast<const DGItemClickData*>(msgData);
        record.clickRow = click != nullptr ? click->row : Int16(0);
        record.clickX = click != nullptr ? click->x : Int16(0);
    }
    return DispatchSettingsDlgMessage(Handlers<D>, message, dialId, item, userData, msgData);
}

template <typename D>
bool ShowDxfDialog(DxfImportRecord& record, DXFFileCls& importer)
{
    // Set to 1 at each showing, so the first click on a column's icon or arrow marks every layer
    // and the second clears them all, whatever was left from the dialog shown before.
    record.layerToggle = 1;
    record.constraintToggle = 1;
    return ShowImportDialog(D::Id, DxfImportDlgProc<D>, record, importer);
}

}  // namespace

bool DxfImportBasicDlg(DxfImportRecord& record, DXFFileCls& importer)
{
    return ShowDxfDialog<BasicDialog>(record, importer);
}

bool DxfImportAdvancedDlg(DxfImportRecord& record, DXFFileCls& importer)
{
    return ShowDxfDialog<AdvancedDialog>(record, importer);
}

Int32 DxfOptionsLoop(DXFFileCls& importer)
{
    // Both dialogs work on the same importer, so values accepted in one are those that Init shows
    // in the other.
    return RunImportDialogPair<DxfImportRecord>(
        [&](DxfImportRecord& r) { return DxfImportBasicDlg(r, importer); },
        [&](DxfImportRecord& r) { return DxfImportAdvancedDlg(r, importer); });
}
