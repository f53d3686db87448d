// dialogs/PaintDlgs.cpp - the coloured-area pair's items, list, init, accept, clicks and edits.
#include "dialogs/PaintDlgs.h"

#include "dialogs/DialogServices.h"
#include "dialogs/ItemDrawing.h"
#include "dialogs/NumberText.h"

#include "common/ResString.h"
#include "common/StringLists.h"
#include "hostcalls/ElementCalls.h"
#include "model/ElemTag.h"

#include <cstring>

namespace {

// Drives the basic and the advanced dialog from one set of templates, each bound to an item table.
// When the list is shown, BuildPaintAttrsRows copies the polygons in paintInfos to rows in
// paintAttrs; Change and Track edit those rows, Update draws their cells, and StorePaintAttrs
// copies them back when ReadItems runs, on accept or on a switch. The marks live as user data of
// the list items until ReadItems collects them into rowFlags. The general settings go through work
// into the target, with a modified flag for each changed field.
constexpr Int16 TitleEntry = 12;     // "Coloured Area settings"
constexpr Int32 IdTextLimit = 127;
constexpr Int16 ListFieldCount = 17;
// Tab fields are numbered from 1, so this is the last of the 17 and its edges are TabFields[16].
constexpr Int16 MarkField = 17;
constexpr Int16 NumberFormat = 9;    // the integer edits' code
constexpr UInt16 LengthPrecision = 6;
constexpr Int16 EditorFont = 8;
constexpr Int32 AttributeControlStyle = 19;
constexpr Int16 MaterialAttribute = 6;

// Where each dialog keeps its items; the row editors run from material to level.
struct PaintItems {
    Int16 resourceId;
    bool advanced;
    Int16 show2D, showId, resolution, offset, layer, idLabel, idText;
    // The nine items from material to level must have consecutive numbers in this order, 26 to 34
    // in the basic dialog and 27 to 35 in the advanced one. PlaceEditors addresses them as
    // material + k, and the hiding loops run from material to level.
    Int16 material, fill, pen, penControl, fillPen, fillPenControl, backPen, backPenControl,
        level, list, switchItem;
    Int16 icons[12][2];  // item, icon
};
constexpr PaintItems Basic = {ColouredAreaBasicDlgId, false, 7, 9, 11, 13, 16, 17, 18,
                              26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36,
                              {{6, 32562}, {8, 32626}, {10, 32583}, {12, 32624}, {15, 32541},
                               {19, 32625}, {20, 32627}, {21, 32623}, {22, 32558}, {23, 32560},
                               {24, 32682}, {25, 32696}}};
constexpr PaintItems Advanced = {ColouredAreaAdvancedDlgId, true, 8, 10, 15, 12, 19, 16, 17,
                                 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37,
                                 {{7, 32562}, {9, 32626}, {14, 32583}, {11, 32624}, {18, 32541},
                                  {20, 32625}, {21, 32627}, {22, 32623}, {23, 32558},
                                  {24, 32560}, {25, 32682}, {26, 32696}}};

// The list's tab fields: left and right edge.
constexpr Int16 TabFields[ListFieldCount][2] = {
    {5, 30},    {36, 58},   {59, 149},  {165, 185}, {186, 232}, {233, 253},
    {259, 281}, {282, 314}, {315, 335}, {341, 363}, {364, 396}, {397, 417},
    {423, 445}, {446, 478}, {479, 499}, {504, 569}, {574, 594}};
// Update paints fields 2, 5, 7, 10 and 13. It leaves 4, 6, 9, 12 and 15 unpainted; PlaceEditors
// puts the material, fill and pen controls of the selected row there.
constexpr Int16 DrawnFields[] = {2, 4, 5, 6, 7, 9, 10, 12, 13, 15};

// Unchecked, so the handlers here may only run with a PaintDlgData record.
PaintDlgData& Data(SettingsDlgHead& head) { return static_cast<PaintDlgData&>(head); }

void SetText(Int16 dialId, Int16 item, const MV_String& text)
{
    DGSetItemText(dialId, item, TextUnits(text));
}

void SetCell(Int16 d, Int16 list, Int16 row, Int16 field, const MV_String& text)
{
    DGListSetTabItemText(d, list, row, field, TextUnits(text));
}

MV_String NumberText(Int32 value)
{
    MV_String text;
    return LongToString(text, value, NumberFormat);
}

// Signed, to match the Int16 fields of a row; ReadItems casts to UInt16 for the resolution and the
// layer.
Int16 ItemShort(Int16 d, Int16 item) { return Int16(DGGetItemValLong(d, item)); }

// Rows count from 1 and the existing ones come first: with a count of 3, row 3 is existing and row
// 4 is new. Without a count every row is existing.
bool IsExistingRow(const PaintDlgData& data, Int32 row)
{
    return data.extras.existingCount == nullptr || row <= *data.extras.existingCount;
}

// The mark cell of an existing row, drawn from the row's value.
void ShowMark(Int16 d, Int16 list, Int16 row)
{
    const bool set = DGListGetItemUserData(d, list, row) != 0;
    SetListTabItemIcon(d, list, row, MarkField, set ? PaintMarkSetIcon : PaintMarkClearIcon);
}

// The lookup's error code is not used: GetAttributeNameByIndex sets the name before it asks, so
// the cell never keeps the name of an earlier material.
void SetRowMaterialName(Int16 d, Int16 list, Int16 row, Int16 material)
{
    MV_String name;
    GetAttributeNameByIndex(material, MaterialAttribute, name);
    SetCell(d, list, row, 3, name);
}

template <const PaintItems& M>
void FillList(PaintDlgData& data)
{
    const Int16 d = data.dialogId;
    for (const Int16 item : {M.pen, M.fillPen, M.backPen, M.level})
        DGSetItemFont(d, item, EditorFont);
    // The editors stay hidden until a row is selected; PlaceEditors then shows them on that row's
    // cells.
    for (Int16 item = M.material; item <= M.level; ++item)
        DGHideItem(d, item);
    RegisterUserControl(UserControl_Material, d, M.material);
    RegisterUserControl(UserControl_Fill, d, M.fill);
    RegisterUserControl(UserControl_Pen, d, M.penControl);
    RegisterUserControl(UserControl_Pen, d, M.fillPenControl);
    RegisterUserControl(UserControl_PenAlt, d, M.backPenControl);
    for (const Int16 item : {M.material, M.fill, M.penControl, M.fillPenControl, M.backPenControl})
        UC257SetStyle(d, item, AttributeControlStyle);
    DGListSetTabFieldCount(d, M.list, ListFieldCount);
    DGListSetItemHeight(d, M.list, 22);
    for (Int16 f = 1; f <= ListFieldCount; ++f)
        DGListSetTabFieldData(d, M.list, f, TabFields[f - 1][0], TabFields[f - 1][1]);
    for (const Int16 f : DrawnFields)
        DGListSetTabFieldUpdateFlag(d, M.list, f, true);
    const MV_List<PaintAttrs>& rows = data.extras.paintAttrs;
    // Row r shows paintAttrs[r - 1]. Change, Update and StorePaintAttrs all count on this, so the
    // rows must keep the order of the polygons.
    for (Int16 r = 1; r <= Int16(rows.count); ++r) {
        const PaintAttrs& row = rows[r - 1];
        DGListInsertItem(d, M.list, r);
        const bool existing = IsExistingRow(data, r);
        // A new row is marked by an asterisk after its number: the fourth row is "4*" when three
        // rows exist already.
        SetCell(d, M.list, r, 1, NumberText(row.number) + MV_String(existing ? "" : "*"));
        SetRowMaterialName(d, M.list, r, row.material);
        SetCell(d, M.list, r, 8, NumberText(row.pen));
        SetCell(d, M.list, r, 11, NumberText(row.fillPen));
        SetCell(d, M.list, r, 14, NumberText(row.backgroundPen));
        SetCell(d, M.list, r, 16, DoubleToText(row.levelDifference, LengthPrecision));
        // rowFlags may be shorter than the list; a row without a flag counts as not marked.
        const bool mark = r <= data.extras.rowFlags.count && data.extras.rowFlags[r - 1] != 0;
        // A new row stores 0 and gets no icon, yet ReadItems reports 1 for it whatever is stored
        // here.
        DGListSetItemUserData(d, M.list, r, existing && mark ? 1 : 0);
        if (existing)
            ShowMark(d, M.list, r);
    }
    // With 3 existing rows out of 5, row 4, the first new one, is selected and at once deselected,
    // so it does not stay selected when the dialog opens.
    if (data.extras.existingCount != nullptr && *data.extras.existingCount < rows.count) {
        DGListSelectItem(d, M.list, Int16(*data.extras.existingCount + 1));
        DGListDeselectItem(d, M.list, Int16(*data.extras.existingCount + 1));
    }
}

// The switch click and the first part of the accept: the items into work, and the rows into
// the polygons, the current values and the marks.
template <const PaintItems& M>
void ReadItems(SettingsDlgHead& head)
{
    PaintDlgData& data = Data(head);
    const Int16 d = data.dialogId;
    ColouredAreaSettings& w = data.work;
    w.shown2D = DGGetCheckBoxState(d, M.show2D) ? 1 : 0;
    w.nameShown = DGGetCheckBoxState(d, M.showId) ? 1 : 0;
    w.arcResolution = UInt16(ItemShort(d, M.resolution));
    w.layer = UInt16(ItemShort(d, M.layer));
    w.heightOffset = DGGetItemValDouble(d, M.offset);
    MV_String id = GetItemString(d, M.idText);
    w.name = id.length > UInt32(IdTextLimit) ? id.Substring(0, UInt32(IdTextLimit)) : id;
    // Without the list, the polygons, the current values and the marks stay as they were handed
    // in.
    if (data.extras.showList == 0)
        return;
    // Has to run before the current values are taken, as they come from the polygons it updates.
    StorePaintAttrs(data);
    const MV_List<PaintInfo>& polygons = data.extras.paintInfos;
    // The last polygon supplies the current material and level difference; with no polygons both
    // keep their earlier values.
    if (polygons.count > 0) {
        data.extras.currentMaterial = polygons[polygons.count - 1].material;
        data.extras.currentLevelDifference = polygons[polygons.count - 1].levelDifference;
    }
    data.extras.rowFlags.Clear();
    for (Int16 r = 1; r <= Int16(polygons.count); ++r) {
        const bool existing = IsExistingRow(data, r);
        // One flag for each polygon, in row order, because FillList reads the flag of row r at
        // rowFlags[r - 1]. A new row gets 1, an existing row its mark.
        data.extras.rowFlags.Insert(!existing || DGListGetItemUserData(d, M.list, r) != 0 ? 1 : 0,
                                    -1);
    }
}

template <const PaintItems& M>
void Init(SettingsDlgHead& head)
{
    PaintDlgData& data = Data(head);
    const Int16 d = data.dialogId;
    if (M.advanced) {
        SetAdvancedDlgLogo(d, 5, false, false);
        SetItemIcon(d, 4, 32515);
    } else {
        SetSettingsDlgHeader(d, 3, data.extras.headerMode, data.extras.editedCount);
    }
    SetSettingsDlgStandardTexts(d, TitleEntry);
    SetText(d, M.idLabel, MV_String("ID:"));
    for (const auto& icon : M.icons)
        SetItemIcon(d, icon[0], icon[1]);
    SetItemIcon(d, M.switchItem, SwitchButtonIcon);
    RegisterUserControl(UserControl_Layer, d, M.layer);
    const ColouredAreaSettings& r = *data.target;
    DGSetCheckBoxState(d, M.show2D, r.shown2D != 0);
    DGSetCheckBoxState(d, M.showId, r.nameShown != 0);
    DGSetItemValDouble(d, M.offset, r.heightOffset);
    DGSetItemValLong(d, M.resolution, r.arcResolution);
    DGSetItemValLong(d, M.layer, r.layer);
    SetText(d, M.idText, r.name);
    // The rows must be built before FillList, which reads them from paintAttrs. Both run each time
    // a dialog opens with the list, so after a switch the second dialog starts from the polygons
    // the first one stored.
    if (data.extras.showList != 0) {
        BuildPaintAttrsRows(data);
        FillList<M>(data);
    } else {
        for (Int16 item = M.material; item <= M.level; ++item)
            DGHideItem(d, item);
        DGDisableItem(d, M.list);
    }
}

template <const PaintItems& M>
void Accept(SettingsDlgHead& head)
{
    // Comes first because the comparisons below need work filled. It also writes the row edits
    // into the polygons; these have no modified flags, which cover the general settings only.
    ReadItems<M>(head);
    PaintDlgData& data = Data(head);
    // Each index goes through the helper for its type: 0, 1, 4 and 5 are shorts, 3 is the real
    // number and 2 the text.
    for (const Int16 index : {Int16(0), Int16(5), Int16(4), Int16(1)})
        AcceptShortField(*data.target, data.work, data.modified, index);
    AcceptRealField(*data.target, data.work, data.modified, 3);
    AcceptTextField(*data.target, data.work, data.modified, 2);
}

// A click in the mark column of an existing row toggles its value and redraws the icon.
template <const PaintItems& M>
void ToggleMark(PaintDlgData& data, const DGItemClickData* click)
{
    const Int16 d = data.dialogId;
    if (data.extras.showList == 0 || click == nullptr)
        return;
    const Int16 row = click->row;
    // The row is checked before its user data is touched; new rows cannot be toggled.
    if (row < 1 || row > DGListGetItemCount(d, M.list) || !IsExistingRow(data, row))
        return;
    // The edges are asked from the list and both belong to the column: with 574 and 594, a click
    // at x = 580 toggles the mark and one at 570 does not.
    Int16 left = 0, right = 0;
    DGListGetTabFieldData(d, M.list, MarkField, &left, &right);
    if (click->x < left || click->x > right)
        return;
    // Drawing is off while the value and the icon change; afterwards only the mark cell is
    // redrawn.
    DGListDisableDraw(d, M.list);
    DGListSetItemUserData(d, M.list, row, DGListGetItemUserData(d, M.list, row) != 0 ? 0 : 1);
    ShowMark(d, M.list, row);
    DGListEnableDraw(d, M.list);
    DGListRedrawTabItem(d, M.list, row, MarkField);
}

// Clicks in the list do not get here while there is a record, since PaintDlgProc handles them
// before the dispatcher.
template <const PaintItems& M>
Int16 Click(SettingsDlgHead& head, Int16 item)
{
    Int16 result = 0;
    SettingsDlgCommonClick(head, item, M.layer, M.switchItem, ReadItems<M>, &result);
    return result;
}

// The selected row's editors onto its cells with its values.
template <const PaintItems& M>
void PlaceEditors(PaintDlgData& data, Int16 row)
{
    const Int16 d = data.dialogId;
    const PaintAttrs& a = data.extras.paintAttrs[row - 1];
    // In item order from material on, so each pen appears twice, for its edit and its control. The
    // level is a real number and is set on its own.
    const Int16 values[] = {a.material, a.fill, a.pen, a.pen, a.fillPen, a.fillPen,
                            a.backgroundPen, a.backgroundPen};
    // The cell for item material + k: for k = 3, the pen control, it is field 9. The ninth entry,
    // 16, is for the level edit.
    const Int16 fields[] = {4, 6, 8, 9, 11, 12, 14, 15, 16};
    for (Int16 k = 0; k < 8; ++k)
        DGSetItemValLong(d, Int16(M.material + k), values[k]);
    DGSetItemValDouble(d, M.level, a.levelDifference);
    for (Int16 k = 0; k < 9; ++k) {
        DGListSetDialItemOnTabField(d, M.list, fields[k], Int16(M.material + k));
        DGShowItem(d, Int16(M.material + k));
    }
}

// A pen of the row from its edit: the control follows, the cell shows the number.
template <const PaintItems& M>
void PenEdited(PaintDlgData& data, Int16 row, Int16 edit, Int16 control, Int16 PaintAttrs::*field,
               Int16 column)
{
    const Int16 d = data.dialogId;
    // The control follows its edit even when no row is selected; the row and its cell are touched
    // only for a row of 1 or more.
    DGSetItemValLong(d, control, DGGetItemValLong(d, edit));
    if (row < 1)
        return;
    // The member pointer chooses which of the row's three pens is written, so column must be the
    // number cell of that same pen: 8, 11 or 14.
    data.extras.paintAttrs[row - 1].*field = ItemShort(d, edit);
    DGRedrawItem(d, M.list);
    SetCell(d, M.list, row, column, NumberText(ItemShort(d, edit)));
}

template <const PaintItems& M>
void Change(SettingsDlgHead& head, Int16 item)
{
    PaintDlgData& data = Data(head);
    if (data.extras.showList == 0)
        return;
    const Int16 d = data.dialogId;
    const Int16 row = DGListGetSelected(d, M.list, 1);
    // A selection outside the rows gives a null a, and the branches that write through it test for
    // that.
    const bool hasRow = row >= 1 && row <= Int16(data.extras.paintAttrs.count);
    PaintAttrs* a = hasRow ? &data.extras.paintAttrs[row - 1] : nullptr;
    if (item == M.list && a != nullptr) {
        // A new selection moves the one set of editors to the new row and loads its values.
        // Earlier edits are not lost, as each change was written to paintAttrs when it happened.
        PlaceEditors<M>(data, row);
    } else if (item == M.material && a != nullptr) {
        a->material = ItemShort(d, M.material);
        DGRedrawItem(d, M.list);
        SetRowMaterialName(d, M.list, row, a->material);
    } else if (item == M.fill && a != nullptr) {
        a->fill = ItemShort(d, M.fill);
        DGRedrawItem(d, M.list);
    } else if (item == M.pen) {
        // Runs without a selected row too; row 0 tells PenEdited to update the control only.
        PenEdited<M>(data, hasRow ? row : 0, M.pen, M.penControl, &PaintAttrs::pen, 8);
    } else if (item == M.fillPen) {
        PenEdited<M>(data, hasRow ? row : 0, M.fillPen, M.fillPenControl, &PaintAttrs::fillPen, 11);
    } else if (item == M.backPen) {
        PenEdited<M>(data, hasRow ? row : 0, M.backPen, M.backPenControl,
                     &PaintAttrs::backgroundPen, 14);
    } else if (item == M.level && a != nullptr) {
        a->levelDifference = DGGetItemValDouble(d, M.level);
        SetCell(d, M.list, row, 16, DoubleToText(a->levelDifference, LengthPrecision));
    }
}

template <const PaintItems& M>
void Track(SettingsDlgHead& head, Int16 item)
{
    const Int16 d = head.dialogId;
    const Int16 pairs[3][2] = {{M.penControl, M.pen}, {M.fillPenControl, M.fillPen},
                               {M.backPenControl, M.backPen}};
    for (const auto& pair : pairs)
        if (item == pair[0]) {
            // Copies the control's number to its edit and then calls Change for the edit, so that
            // the row and the number cell are updated by the same code as for a typed number.
            DGSetItemValLong(d, pair[1], DGGetItemValLong(d, pair[0]));
            Change<M>(head, pair[1]);
        }
}

template <const PaintItems& M>
void Update(SettingsDlgHead& head, Int16 item, DGUserUpdateData* update)
{
    if (M.advanced)
        UpdateDialogBanner(head, item, update);
    PaintDlgData& data = Data(head);
    if (item != M.list || update == nullptr)
        return;
    // The data can be read as a list cell only for the list, so the item test above must stay in
    // front of this cast.
    const auto* cell = reinterpret_cast<const DGListCellUpdateData*>(update);
    // The row is tested before it indexes paintAttrs; separator items have no sample to draw.
    if (cell->row < 1 || cell->row > Int16(data.extras.paintAttrs.count) ||
        DGListIsSeparatorItem(data.dialogId, M.list, cell->row))
        return;
    const PaintAttrs& a = data.extras.paintAttrs[cell->row - 1];
    const ShortRect square = CentredSampleRect(cell->cellWidth, cell->cellHeight, 8);
    if (cell->field == 2) {
        API_Attribute material{};
        material.header.typeID = MaterialAttribute;
        material.header.index = a.material;
        double rgb[3] = {0.0, 0.0, 0.0};
        // If the material cannot be read, rgb stays at 0, 0, 0 and the square is black.
        if (ACAPI_Attribute_Get(&material) == NoError) {
            rgb[0] = material.material.surfaceRed;
            rgb[1] = material.material.surfaceGreen;
            rgb[2] = material.material.surfaceBlue;
        }
        DrawColourPreview(cell, rgb, &square);
    } else if (cell->field == 5) {
        // The fill sample uses its own rectangle, made with 20 where the pen and material squares
        // use 8.
        const ShortRect wide = CentredSampleRect(cell->cellWidth, cell->cellHeight, 20);
        DrawAttributePreview(cell, a.fill, 4, &wide);
    } else if (cell->field == 7 || cell->field == 10) {
        DrawAttributePreview(cell, cell->field == 7 ? a.pen : a.fillPen, 1, &square);
    } else if (cell->field == 13 && a.backgroundPen != 0) {
        DrawAttributePreview(cell, a.backgroundPen, 1, &square);
    } else if (cell->field == 13) {
        // A background pen of 0 gets a black frame in place of a colour sample.
        ItemDrawContext draw;
        InitItemDrawContext(draw, cell, ItemDraw_ListBoxCell);
        FrameItemRect(draw, square.left, square.top, square.right, square.bottom, kColourBlack,
                      1.0f);
    }
}

// The table goes into PaintDlgProc as a template argument together with its item table; the two
// must belong to the same dialog, or the handlers would address the other dialog's items.
const SettingsDlgHandlers BasicHandlers = {640, 439, Init<Basic>, Accept<Basic>, Click<Basic>,
                                           Change<Basic>, Track<Basic>, Update<Basic>, nullptr};
const SettingsDlgHandlers AdvancedHandlers = {
    750, 425, Init<Advanced>, Accept<Advanced>, Click<Advanced>, Change<Advanced>,
    Track<Advanced>, Update<Advanced>, nullptr};

// The list's clicks carry the row and the position clicked, which the mark column needs.
template <const PaintItems& M, const SettingsDlgHandlers& Handlers>
Int16 PaintDlgProc(Int16 message, Int16 dialId, Int16 item, void* userData, void* msgData)
{
    // Without a record there is nothing to toggle, so such a click goes on to the dispatcher.
    // Otherwise it ends here with 0, which leaves the dialog open.
    if (message == DG_MSG_CLICK && item == M.list && userData != nullptr) {
        ToggleMark<M>(*static_cast<PaintDlgData*>(userData),
                      static_cast<const DGItemClickData*>(msgData));
        return 0;
    }
    return DispatchSettingsDlgMessage(Handlers, message, dialId, item, userData, msgData);
}

}  // namespace

void BuildPaintAttrsRows(PaintDlgData& data)
{
    // Starting from empty rows keeps a second opening with the same record from adding the
    // polygons twice.
    data.extras.paintAttrs.Clear();
    const MV_List<PaintInfo>& polygons = data.extras.paintInfos;
    for (Int32 i = 0; i < polygons.count; ++i) {
        const PaintInfo& p = polygons[i];
        // The row number is the polygon's position counted from 1, so polygon 0 becomes row 1.
        data.extras.paintAttrs.Insert(
            {i + 1, p.material, p.fill, p.pen, p.fillPen, p.fillBackgroundPen, p.levelDifference},
            -1);
    }
}

void StorePaintAttrs(PaintDlgData& data)
{
    MV_List<PaintInfo>& polygons = data.extras.paintInfos;
    const MV_List<PaintAttrs>& rows = data.extras.paintAttrs;
    // Pairs rows and polygons by position and stops at the shorter list, so empty rows change
    // nothing. The row number is not used for the pairing.
    for (Int32 i = 0; i < rows.count && i < polygons.count; ++i) {
        polygons[i].material = rows[i].material;
        polygons[i].fill = rows[i].fill;
        polygons[i].pen = rows[i].pen;
        polygons[i].fillPen = rows[i].fillPen;
        polygons[i].fillBackgroundPen = rows[i].backgroundPen;
        polygons[i].levelDifference = rows[i].levelDifference;
    }
}

GSErrCode GetAttributeNameByIndex(Int16 index, Int16 type, MV_String& out)
{
    // Set before the lookup, so that out does not keep an earlier text when an error is returned.
    out = MV_String("", MV_EncodingSystem);
    API_Attribute attribute;
    // Zeroed so that the host call sees only the type and the index set below.
    std::memset(&attribute, 0, sizeof(attribute));
    attribute.header.typeID = type;
    attribute.header.index = index;
    const GSErrCode err = ACAPI_Attribute_Get(&attribute);
    if (err != NoError)
        return err;
    // The length is limited to 256 bytes, so a name without a terminator is not read beyond that;
    // the bytes are taken as UTF-8.
    out = MV_String(attribute.header.name, UInt32(strnlen(attribute.header.name, 256)),
                    MV_EncodingUTF8);
    return NoError;
}

bool ColouredAreaBasicDlg(PaintDlgData& data, ColouredAreaSettings* target)
{
    // Sets the target and clears the flags itself and leaves work alone; ReadItems fills the
    // fields of work that Accept compares. A result other than 1 gives false.
    data.target = target;
    std::memset(data.modified, 0, sizeof(data.modified));
    return RunSettingsDlgModal(ColouredAreaBasicDlgId, PaintDlgProc<Basic, BasicHandlers>, &data) == 1;
}

bool ColouredAreaAdvancedDlg(PaintDlgData& data, ColouredAreaSettings* target)
{
    return ShowSettingsDlg(data, target, ColouredAreaAdvancedDlgId,
                           PaintDlgProc<Advanced, AdvancedHandlers>);
}
