// dialogs/OutlineDlgs.cpp - the outline settings pair's items, init, accept and clicks.
#include "dialogs/OutlineDlgs.h"

#include "dialogs/DialogServices.h"

#include "common/ResString.h"
#include "common/StringLists.h"

namespace {

// Runs two dialogs with one set of handler templates, each bound to an item table; a line type
// item of 0 marks the basic dialog. ShowOutlineDlg puts the call's values into the record's extras
// and starts the dialog. Init then fills the items from the target settings, while Change and
// Track keep the pen numbers, pen controls and fill swatches in step. Accept reads the items into
// the work copy and passes the differences on to the target with their flags; a switch click hands
// over the same reading.
constexpr double DegreesPerRadian = 57.29577951308232;
constexpr Int16 TitleEntry = 6;         // "Outline settings"
constexpr Int32 IdTextLimit = 127;      // characters of the ID text
constexpr Int16 SwitchIcon = 32515;

// Where each dialog keeps what both share.
struct OutlineItems {
    Int16 resourceId;
    Int16 openLine, closedPolygon, width, angle;
    // A pen has two items, a number edit and a control. Init sets both, and ReadItems takes the
    // value from the control, so the two must stay in step.
    Int16 contourPen, contourPenControl, layer, idText, switchItem;
    // The advanced dialog only (0 in the basic one).
    Int16 lineType, fill, fillPen, fillPenControl, backPen, backPenControl;
};
// The six zeros stand for the advanced-only items. M.lineType == 0 is the test for the basic
// dialog in all the templates.
constexpr OutlineItems Basic = {OutlineBasicDlgId, 7, 8, 12, 14, 18, 19, 22, 24, 25,
                                0, 0, 0, 0, 0, 0};
constexpr OutlineItems Advanced = {OutlineAdvancedDlgId, 7, 8, 11, 13, 20, 21, 33, 30, 34,
                                   16, 18, 23, 24, 26, 27};

// The cast is unchecked, so these handlers may only run with an OutlineDlgData record, which is
// what ShowOutlineDlg passes.
OutlineDlgData& Data(SettingsDlgHead& head) { return static_cast<OutlineDlgData&>(head); }

void SetText(Int16 dialId, Int16 item, const MV_String& text)
{
    DGSetItemText(dialId, item, TextUnits(text));
}

// Keeps the low 16 bits of the item's value: 65537 would come back as 1.
UInt16 ItemShort(Int16 dialId, Int16 item) { return UInt16(DGGetItemValLong(dialId, item)); }

// Step 1 of the accept, and what the switch hands over: type, corridor and the items into work.
template <const OutlineItems& M>
void ReadItems(SettingsDlgHead& head)
{
    OutlineDlgData& data = Data(head);
    const Int16 d = data.dialogId;
    // Any answer other than the open-line radio counts as a closed polygon.
    data.extras.outlineType = DGGetCheckedRadio(d, M.openLine) == M.openLine ? 1 : 0;
    data.extras.corridorWidth = DGGetItemValDouble(d, M.width);
    // Read as shown, in degrees, though Init expects radians: pi/6 handed in is shown as 30 and
    // comes back as 30. A caller has to convert it before passing it to a dialog again.
    data.extras.corridorAngle = DGGetItemValDouble(d, M.angle);
    // The basic dialog has no such items, so work keeps the settings' line type, fill and fill
    // pens, and Accept finds no difference in them.
    if (M.lineType != 0) {
        data.work.lineType = ItemShort(d, M.lineType);
        data.work.fill = ItemShort(d, M.fill);
        data.work.fillPen = ItemShort(d, M.fillPenControl);
        data.work.fillBackPen = ItemShort(d, M.backPenControl);
    }
    data.work.pen = ItemShort(d, M.contourPenControl);
    MV_String id = GetItemString(d, M.idText);
    // A longer ID text is cut, not refused: of 130 characters the first 127 stay.
    data.work.name = id.length > UInt32(IdTextLimit) ? id.Substring(0, UInt32(IdTextLimit)) : id;
    data.work.layer = ItemShort(d, M.layer);
}

template <const OutlineItems& M>
void Init(SettingsDlgHead& head)
{
    OutlineDlgData& data = Data(head);
    const Int16 d = data.dialogId;
    const OutlineSettings& r = *data.target;
    // Labels and icons have different item numbers in the two resources, so they are written out
    // for each: "ID:" is item 23 here and 29 in the advanced dialog. Renumbering a resource means
    // changing its branch too.
    if (M.lineType == 0) {
        SetSettingsDlgHeader(d, 3, data.extras.headerMode, data.extras.editedCount);
        SetText(d, 5, LocalString(StringList::ToolTexts, 2));
        SetText(d, 9, LocalString(StringList::DialogTexts, 57));
        SetText(d, 15, LocalString(StringList::ToolTexts, 3));
        SetText(d, 23, MV_String("ID:"));
        for (const auto& [item, icon] : {std::pair<Int16, Int16>{11, 32555}, {13, 32556}, {17, 32552},
                                         {21, 32541}})
            SetItemIcon(d, item, icon);
    } else {
        SetAdvancedDlgLogo(d, 5, false, false);
        SetItemIcon(d, 4, 32505);
        SetText(d, 29, MV_String("ID:"));
        SetText(d, 6, LocalString(StringList::DialogTexts, 58));
        SetText(d, 9, LocalString(StringList::DialogTexts, 57));
        SetText(d, 14, LocalString(StringList::DialogTexts, 56));
        SetText(d, 28, LocalString(StringList::DialogTexts, 39));
        for (const auto& [item, icon] :
             {std::pair<Int16, Int16>{10, 32555}, {12, 32556}, {15, 32557}, {17, 32559},
              {19, 32552}, {22, 32558}, {25, 32560}, {32, 32541}})
            SetItemIcon(d, item, icon);
    }
    // The type radios show their types: basic and advanced art of the same two shapes.
    SetItemIcons(d, {{M.openLine, M.lineType == 0 ? Int16(32503) : Int16(32553)},
                     {M.closedPolygon, M.lineType == 0 ? Int16(32504) : Int16(32554)},
                     {M.switchItem, SwitchIcon}});
    SetSettingsDlgStandardTexts(d, TitleEntry);
    // The controls are registered ahead of the DGSetItemValLong calls below that give them their
    // values; a new control belongs in this block.
    if (M.lineType != 0) {
        RegisterUserControl(UserControl_LineTypeAlt, d, M.lineType);
        RegisterUserControl(UserControl_Fill, d, M.fill);
        RegisterUserControl(UserControl_Pen, d, M.fillPenControl);
        RegisterUserControl(UserControl_PenAlt, d, M.backPenControl);
    }
    RegisterUserControl(UserControl_Pen, d, M.contourPenControl);
    RegisterUserControl(UserControl_Layer, d, M.layer);
    if (data.extras.outlineTypeChoosable != 0) {
        DGSelectRadio(d, data.extras.outlineType != 0 ? M.openLine : M.closedPolygon);
    } else {
        DGDisableItem(d, M.openLine);
        DGDisableItem(d, M.closedPolygon);
        // The corridor is locked only when the type choice is off too; while the type can be
        // chosen, editingOutline has no effect.
        if (data.extras.editingOutline != 0) {
            DGDisableItem(d, M.width);
            DGDisableItem(d, M.angle);
        }
    }
    DGSetItemValDouble(d, M.width, data.extras.corridorWidth);
    // The record still holds radians here: 0.5236 is shown as about 30.
    DGSetItemValDouble(d, M.angle, data.extras.corridorAngle * DegreesPerRadian);
    if (M.lineType != 0) {
        DGSetItemValLong(d, M.lineType, r.lineType);
        DGSetItemValLong(d, M.fill, r.fill);
        DGSetItemValLong(d, M.fillPen, r.fillPen);
        DGSetItemValLong(d, M.fillPenControl, r.fillPen);
        DGSetItemValLong(d, M.backPen, r.fillBackPen);
        DGSetItemValLong(d, M.backPenControl, r.fillBackPen);
        // The last argument picks the swatch: 0 the contour pen, 1 the fill pen, 2 the background
        // pen. Change and Track pass the same numbers.
        SetColourSwatch(d, M.fill, r.pen, 0);
        SetColourSwatch(d, M.fill, r.fillPen, 1);
        SetColourSwatch(d, M.fill, r.fillBackPen, 2);
    }
    DGSetItemValLong(d, M.contourPen, r.pen);
    DGSetItemValLong(d, M.contourPenControl, r.pen);
    SetText(d, M.idText, r.name);
    DGSetItemValLong(d, M.layer, r.layer);
}

template <const OutlineItems& M>
void Accept(SettingsDlgHead& head)
{
    // Has to come first, because all the steps below compare work with the target.
    ReadItems<M>(head);
    OutlineDlgData& data = Data(head);
    // Index 5 is missing because the layer follows at the end, and 6 is the ID text, which needs
    // AcceptTextField.
    for (const Int16 index : {Int16(4), Int16(3), Int16(0), Int16(1), Int16(2)})
        OutlineDlgApplyShort(data, index, UInt16(data.work.GetShort(index)));
    AcceptTextField(*data.target, data.work, data.modified, 6);
    OutlineDlgApplyShort(data, 5, data.work.layer);
}

// Hands ReadItems to the common click code, so that a switch click can save the items without the
// accept step. The result stays 0 unless that code sets it.
template <const OutlineItems& M>
Int16 Click(SettingsDlgHead& head, Int16 item)
{
    Int16 result = 0;
    SettingsDlgCommonClick(head, item, M.layer, M.switchItem, ReadItems<M>, &result);
    return result;
}

// Follows a typed pen number to its control and swatch; Track goes the other way, from the control
// to the number.
template <const OutlineItems& M>
void Change(SettingsDlgHead& head, Int16 item)
{
    const Int16 d = head.dialogId;
    if (item == M.contourPen)
        PenPairEditChanged(d, M.contourPen, M.contourPenControl, M.fill, 0);
    // Also a guard: the advanced items are all 0 in the basic table, so an event for item 0 would
    // otherwise match M.fillPen.
    if (M.lineType == 0)
        return;
    if (item == M.fillPen)
        PenPairEditChanged(d, M.fillPen, M.fillPenControl, M.fill, 1);
    else if (item == M.backPen)
        PenPairEditChanged(d, M.backPen, M.backPenControl, M.fill, 2);
    else if (item == M.contourPenControl)
        SetColourSwatch(d, M.fill, ItemShort(d, M.contourPen), 0);
    else if (item == M.fillPenControl)
        SetColourSwatch(d, M.fill, ItemShort(d, M.fillPen), 1);
    else if (item == M.backPenControl)
        SetColourSwatch(d, M.fill, ItemShort(d, M.backPen), 2);
}

template <const OutlineItems& M>
void Track(SettingsDlgHead& head, Int16 item)
{
    const Int16 d = head.dialogId;
    if (item == M.contourPenControl)
        PenPairControlTracked(d, M.contourPenControl, M.contourPen, M.fill, 0);
    else if (M.lineType != 0 && item == M.fillPenControl)
        PenPairControlTracked(d, M.fillPenControl, M.fillPen, M.fill, 1);
    else if (M.lineType != 0 && item == M.backPenControl)
        PenPairControlTracked(d, M.backPenControl, M.backPen, M.fill, 2);
}

// Fills the update slot of the advanced handlers; the basic handlers have a null there.
void AdvancedUpdate(SettingsDlgHead& head, Int16 item, DGUserUpdateData* update)
{
    UpdateDialogBanner(head, item, update);
}

const SettingsDlgHandlers BasicHandlers = {350, 408, Init<Basic>, Accept<Basic>, Click<Basic>,
                                           Change<Basic>, Track<Basic>, nullptr, nullptr};
const SettingsDlgHandlers AdvancedHandlers = {460, 515, Init<Advanced>, Accept<Advanced>,
                                              Click<Advanced>, Change<Advanced>,
                                              Track<Advanced>, AdvancedUpdate, nullptr};

// Ties the basic handler table to the shared dispatcher; the table and the resource id given to
// ShowOutlineDlg must belong to the same dialog.
Int16 OutlineBasicDlgProc(Int16 message, Int16 dialId, Int16 item, void* userData, void* msgData)
{
    return DispatchSettingsDlgMessage(BasicHandlers, message, dialId, item, userData, msgData);
}

Int16 OutlineAdvancedDlgProc(Int16 message, Int16 dialId, Int16 item, void* userData,
                             void* msgData)
{
    return DispatchSettingsDlgMessage(AdvancedHandlers, message, dialId, item, userData, msgData);
}

// The extras must be complete before ShowSettingsDlg, since Init reads them while the dialog
// opens. A null width or angle counts as 0.0.
bool ShowOutlineDlg(OutlineDlgData& data, bool choosable, bool editing, OutlineSettings* settings,
                    const double* width, const double* angle, bool type, Int16 headerMode,
                    Int32 editedCount, Int16 resourceId, DGDialCallBack proc)
{
    data.extras.outlineTypeChoosable = choosable ? 1 : 0;
    data.extras.editingOutline = editing ? 1 : 0;
    data.extras.outlineType = type ? 1 : 0;
    data.extras.corridorWidth = width != nullptr ? *width : 0.0;
    data.extras.corridorAngle = angle != nullptr ? *angle : 0.0;
    data.extras.headerMode = headerMode;
    data.extras.editedCount = editedCount;
    return ShowSettingsDlg(data, settings, resourceId, proc);
}

}  // namespace

bool OutlineBasicDlg(OutlineDlgData& data, bool outlineTypeChoosable, bool editingOutline,
                     OutlineSettings* settings, const double* corridorWidth,
                     const double* corridorAngle, bool outlineType, Int16 headerMode,
                     Int32 editedCount)
{
    return ShowOutlineDlg(data, outlineTypeChoosable, editingOutline, settings, corridorWidth,
                          corridorAngle, outlineType, headerMode, editedCount, OutlineBasicDlgId,
                          OutlineBasicDlgProc);
}

bool OutlineAdvancedDlg(OutlineDlgData& data, bool outlineTypeChoosable, bool editingOutline,
                        OutlineSettings* settings, const double* corridorWidth,
                        const double* corridorAngle, bool outlineType, Int16 headerMode,
                        Int32 editedCount)
{
    return ShowOutlineDlg(data, outlineTypeChoosable, editingOutline, settings, corridorWidth,
                          corridorAngle, outlineType, headerMode, editedCount,
                          OutlineAdvancedDlgId, OutlineAdvancedDlgProc);
}

void OutlineDlgApplyShort(OutlineDlgData& data, Int16 index, UInt16 value)
{
    // The index test comes first, so that neither GetShort nor the flags are reached with an index
    // outside 0 to 5. An equal value leaves an earlier flag as it was.
    if (index < 0 || index > 5 || data.target->GetShort(index) == Int32(value))
        return;
    data.target->SetShort(index, value);
    data.modified[index] = 1;
}
