// import/SosiDialogs.cpp - the SOSI object-type dialogs: the terrain selection (32543) and the
// dialogs of the objects (32539) and worksheet (32542) imports.
//
// One engine serves all three: a layout names each dialog's list columns (a column 0 is one the
// dialog does not have), the record holds the working copies of the types. In the terrain
// selection a terrain type stands in both the list of all types and the list of terrain types;
// every change made through the list is made to its twin as well. The host reports a click on
// a check box as a click: the dialogs treat it as the box's change.
#include "SosiDialogs.h"

#include "SosiCreate.h"

#include "SosiTypes.h"

#include "dialogs/DialogServices.h"
#include "dialogs/ImportChoiceDlgs.h"
#include "dialogs/ItemDrawing.h"
#include "dialogs/NumberText.h"
#include "dialogs/SettingsDialog.h"

#include "model/ElemTag.h"

#include "common/ResString.h"
#include "common/StringLists.h"

#include "HostDialogs.h"

#include <vector>

namespace {

// Items every type dialog has.
enum TypeDlgItem : Int16 {
    Item_Banner = 3,
    Item_Picture = 4,
    Item_Logo = 5,
    // FillList hides items 6 to 9 as one run, from Item_PenControl to Item_SpacingEdit, so these
    // four ids must stay consecutive.
    Item_PenControl = 6,     // inside the list
    Item_PenEdit = 7,        // inside the list
    Item_LineTypeControl = 8,
    Item_SpacingEdit = 9,
    Item_Heading = 10,
    Item_List = 17,
    Item_Group = 18,
    Item_FilterDistance = 20,
    Item_LineSpacing = 22,
    Item_DefaultPen = 24,
    Item_DefaultPenControl = 25,
    // the terrain selection
    Item_GroupLines = 30,
    Item_GroupLinesIcon = 31,
    Item_DefaultLineType = 32,
    Item_Options = 33,
    Item_ShowAll = 34,
    Item_SkipLowHeights = 35,
    // the worksheet drawing
    Item_WorksheetIdLabel = 26,
    // DrawingInit hides items 26 to 29 as a run. In the terrain layout the same four numbers are
    // header icons, so these names hold for the worksheet drawing alone.
    Item_WorksheetId = 27,
    Item_WorksheetNameLabel = 28,
    Item_WorksheetName = 29,
};

// ListClicked reads this icon back from a row to learn whether the type is used, so an unused row
// must not show it in its use field.
constexpr Int16 CheckedIcon = 32713;
constexpr Int16 EmptyIcon = 32714;
// The grey icons mark a box that has no effect at present; the flag stored behind it keeps its
// value.
constexpr Int16 CheckedGreyIcon = 32715;
constexpr Int16 EmptyGreyIcon = 32716;
constexpr Int16 RowHeight = 22;
constexpr Int16 PenAttribute = 1;
constexpr Int16 LineTypeAttribute = 3;

// The marks the header icons set for every type; use first.
enum Mark : int { Mark_Use, Mark_OwnPen, Mark_OwnSpacing, Mark_BreakLines, Mark_OwnLineType };
// Sizes the toggles array, which is indexed by Mark, so it must grow with the enum.
constexpr int MarkCount = 5;

// Horizontal bounds of a list column; WithinField counts both ends as inside.
struct Column {
    Int16 begin, end;
    bool drawn;  // drawn by the update handler
};

// Two dialog items that act as one header button: a click on either flips the mark for the whole
// list. The first shows the icon given here, the second gets the same icon under every header.
struct HeaderIcons {
    Int16 items[2];
    Int16 icon;
    Mark mark;
};

// The layouts fill this struct by position, so inserting or reordering a member means changing
// both initialisers. Field numbers count from 1, so field f is described by columns[f - 1].
struct TypeDlgLayout {
    Int16 resourceId, width, height;
    bool terrain;           // the terrain selection
    Int16 headingEntry;     // of the SOSI texts
    Int16 columnCount;
    Column columns[12];
    // the fields of the columns; 0: none
    Int16 use, breakLines, name, ownPen, swatch, penText, penControl, ownLineType, lineTypePreview,
        lineTypeControl, ownSpacing, spacingText;
    HeaderIcons headers[5];
    Int16 headerCount;
};

constexpr TypeDlgLayout TerrainLayout = {
    32543, 675, 595, true, 5, 12,
    {{6, 26, false}, {37, 57, false}, {68, 208, false}, {219, 239, false}, {245, 267, true},
     {268, 300, false}, {301, 321, true}, {332, 352, false}, {358, 390, true},
     {391, 411, true}, {417, 437, false}, {443, 503, false}},
    1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12,
    {{{11, 12}, 32546, Mark_Use}, {{13, 14}, 32670, Mark_OwnPen},
     {{15, 16}, 32544, Mark_OwnSpacing}, {{26, 27}, 32547, Mark_BreakLines},
     {{28, 29}, 32708, Mark_OwnLineType}},
    5};

// The objects import and the worksheet drawing differ only in their resource and height.
constexpr TypeDlgLayout TypeListLayout(Int16 resourceId, Int16 height)
{
    // The zeros in the field row stand for break lines and the three line type fields, which these
    // dialogs lack. The other eight fields take columns 1 to 8, with the name in 2 and the spacing
    // text in 8.
    return {resourceId, 555, height, false, 6, 8,
            {{6, 26, false}, {37, 177, false}, {188, 208, false}, {214, 236, true},
             {237, 269, false}, {270, 290, true}, {296, 316, false}, {322, 382, false}},
            1, 0, 2, 3, 4, 5, 6, 0, 0, 0, 7, 8,
            {{{11, 12}, 32546, Mark_Use}, {{13, 14}, 32670, Mark_OwnPen},
             {{15, 16}, 32544, Mark_OwnSpacing}},
            3};
}

constexpr TypeDlgLayout ObjectsLayout = TypeListLayout(32539, 535);
constexpr TypeDlgLayout DrawingLayout = TypeListLayout(32542, 540);

// The state of one open dialog. It derives from the head the handlers receive, so each handler
// gets back to it through DataOf. Edits go to the two lists here and reach the reader's types in
// TypeDlgAccept.
struct SosiTypeSelection : SettingsDlgHead {
    const TypeDlgLayout* layout = nullptr;
    SOSIFileCls* reader = nullptr;
    MV_List<SOSIOType> all;
    MV_List<SOSIOType> terrain;      // the terrain types of all, in the same order
    // As long as the list of all types in every dialog; outside the terrain selection it holds
    // nothing but -1, so SyncTwin has no work there.
    std::vector<Int32> twinOfAll;    // index in terrain, -1 for a type that is none
    std::vector<Int32> twinOfTerrain;
    // The value each header icon set last, one per mark.
    UInt8 toggles[MarkCount] = {};
    // Where the last click fell, noted by Proc before the click handler runs, since that handler
    // is told just the item.
    Int16 clickRow = 0;
    Int16 clickX = 0;
};

// The downcast holds because RunTypeDlg starts these dialogs with a SosiTypeSelection; a handler
// used with another head would break it.
SosiTypeSelection& DataOf(SettingsDlgHead& head)
{
    return static_cast<SosiTypeSelection&>(head);
}

// Asks the reader's option and not the check box. Once the option changes, Visible means the other
// list, so FillList must follow at once or rows and types no longer match.
bool ShowsTerrainOnly(const SosiTypeSelection& data)
{
    return data.layout->terrain && data.reader->showAllTypes == 0;
}

// List row n shows entry n - 1 of this list. The reference must be fetched again after
// showAllTypes changes.
MV_List<SOSIOType>& Visible(SosiTypeSelection& data)
{
    return ShowsTerrainOnly(data) ? data.terrain : data.all;
}

// The twin of a visible type takes its choices.
void SyncTwin(SosiTypeSelection& data, Int32 index)
{
    // Each index map belongs to the list that is shown: twinOfTerrain leads from a terrain row
    // into all, twinOfAll from a row of all into terrain.
    const bool terrainShown = ShowsTerrainOnly(data);
    const std::vector<Int32>& twins = terrainShown ? data.twinOfTerrain : data.twinOfAll;
    if (index < 0 || size_t(index) >= twins.size() || twins[size_t(index)] < 0)
        return;
    MV_List<SOSIOType>& other = terrainShown ? data.all : data.terrain;
    // The whole entry is copied, so a caller changes the visible type first and calls this
    // afterwards, whichever field it touched.
    other[twins[size_t(index)]] = Visible(data)[index];
}

// Gives a reference so that ToggleAll can write the flag of any mark through one line.
UInt8& MarkOf(SOSIOType& type, Mark mark)
{
    switch (mark) {
    case Mark_OwnPen: return type.ownPen;
    case Mark_OwnSpacing: return type.ownTolerance;
    case Mark_BreakLines: return type.breakLines;
    case Mark_OwnLineType: return type.ownLineType;
    case Mark_Use:
    default: return type.use;
    }
}

// The general settings take precedence over the reader's own value when they are there.
// TypeDlgAccept writes both, so the next call finds the new pen either way.
Int16 DefaultPen(const SOSIFileCls& reader)
{
    return reader.general != nullptr ? Int16(reader.general->sosiOption1) : reader.settingsPen;
}

Int16 DefaultLineType(const SOSIFileCls& reader)
{
    return reader.general != nullptr ? Int16(reader.general->sosiOption2)
                                     : reader.settingsLineType;
}

void SetSosiText(Int16 dialId, Int16 item, Int16 entry)
{
    DGSetItemText(dialId, item, TextUnits(LocalString(StringList::SosiTexts, entry)));
}

void SetCellText(Int16 dialId, Int16 row, Int16 field, const MV_String& text)
{
    DGListSetTabItemText(dialId, Item_List, row, field, TextUnits(text));
}

void ShowPenText(Int16 dialId, const TypeDlgLayout& l, Int16 row, const SOSIOType& type)
{
    MV_String text;
    SetCellText(dialId, row, l.penText, LongToString(text, type.pen, 9));
    // The update handler paints the swatch from the type's pen, so the new pen must be stored
    // before this call.
    DGListRedrawTabItem(dialId, Item_List, row, l.swatch);
}

// An editor over a field of the list, shown there; field 0 or attach false takes it away.
void PlaceEditor(Int16 dialId, Int16 field, Int16 item, bool attach)
{
    // A column the dialog does not have leaves its editor untouched, which means hidden, as
    // FillList left it.
    if (field == 0)
        return;
    DGListSetDialItemOnTabField(dialId, Item_List, field, attach ? item : Int16(0));
    DGSetItemVisible(dialId, item, attach);
}

void ShowPenEditors(SosiTypeSelection& data, Int32 index)
{
    const TypeDlgLayout& l = *data.layout;
    const SOSIOType& type = Visible(data)[index];
    // An own pen counts only while the type is used; the flag itself survives when the use is
    // taken away and shows again with it.
    const bool own = type.use != 0 && type.ownPen != 0;
    // The values go in before the editors are shown, so they do not appear with the pen of another
    // row.
    if (own) {
        DGSetItemValLong(data.dialogId, Item_PenEdit, type.pen);
        DGSetItemValLong(data.dialogId, Item_PenControl, type.pen);
    }
    PlaceEditor(data.dialogId, l.penText, Item_PenEdit, own);
    PlaceEditor(data.dialogId, l.penControl, Item_PenControl, own);
}

void ShowSpacingEditor(SosiTypeSelection& data, Int32 index)
{
    const SOSIOType& type = Visible(data)[index];
    const bool own = type.use != 0 && type.ownTolerance != 0;
    if (own)
        DGSetItemValDouble(data.dialogId, Item_SpacingEdit, type.tolerance);
    PlaceEditor(data.dialogId, data.layout->spacingText, Item_SpacingEdit, own);
}

void ShowLineTypeEditor(SosiTypeSelection& data, Int32 index)
{
    if (!data.layout->terrain)
        return;
    const SOSIOType& type = Visible(data)[index];
    // A line type applies to break lines, so three flags must agree here. RedrawRow greys the own
    // line type box by the same rule, and the two must stay in step.
    const bool own = type.use != 0 && type.breakLines != 0 && type.ownLineType != 0;
    if (own)
        DGSetItemValLong(data.dialogId, Item_LineTypeControl, type.lineType);
    PlaceEditor(data.dialogId, data.layout->lineTypeControl, Item_LineTypeControl, own);
}

void ShowEditors(SosiTypeSelection& data, Int32 index)
{
    ShowPenEditors(data, index);
    ShowSpacingEditor(data, index);
    ShowLineTypeEditor(data, index);
}

void SetMarkIcon(Int16 dialId, Int16 row, Int16 field, Int16 icon)
{
    // Lets RedrawRow pass every field of the layout without asking which ones the dialog has.
    if (field == 0)
        return;
    SetListTabItemIcon(dialId, Item_List, row, field, icon);
    DGListRedrawTabItem(dialId, Item_List, row, field);
}

Int16 FlagIcon(UInt8 flag)
{
    return flag != 0 ? CheckedIcon : EmptyIcon;
}

// The check icons of a row; the editors follow.
void RedrawRow(SosiTypeSelection& data, Int32 index)
{
    const TypeDlgLayout& l = *data.layout;
    const Int16 d = data.dialogId;
    const Int16 row = Int16(index + 1);
    const SOSIOType& type = Visible(data)[index];
    if (type.use == 0) {
        // The other boxes of an unused row are grey: checked in the terrain selection, empty in
        // the other two dialogs, whatever the flags hold.
        const Int16 others = l.terrain ? CheckedGreyIcon : EmptyGreyIcon;
        SetMarkIcon(d, row, l.use, EmptyGreyIcon);
        for (Int16 field : {l.ownPen, l.ownSpacing, l.breakLines, l.ownLineType})
            SetMarkIcon(d, row, field, others);
    } else {
        SetMarkIcon(d, row, l.use, CheckedIcon);
        SetMarkIcon(d, row, l.ownPen, FlagIcon(type.ownPen));
        SetMarkIcon(d, row, l.ownSpacing, FlagIcon(type.ownTolerance));
        SetMarkIcon(d, row, l.breakLines, FlagIcon(type.breakLines));
        // Without break lines the own line type box is greyed and its flag left alone. With break
        // lines set again the earlier choice reappears.
        SetMarkIcon(d, row, l.ownLineType,
                    type.breakLines != 0 ? FlagIcon(type.ownLineType) : CheckedGreyIcon);
    }
    ShowEditors(data, index);
}

bool IsName(const MV_String& name, const char* text)
{
    return CompareText(name, 0, MV_String(text), 0, 0) == 0;
}

void FillList(SosiTypeSelection& data)
{
    const TypeDlgLayout& l = *data.layout;
    const Int16 d = data.dialogId;
    RegisterUserControl(UserControl_Pen, d, Item_PenControl);
    RegisterUserControl(UserControl_LineType, d, Item_LineTypeControl);
    // Takes the editors off the screen before the rows are rebuilt, as the rows they stood on may
    // show other types afterwards.
    for (Int16 item = Item_PenControl; item <= Item_SpacingEdit; ++item)
        DGHideItem(d, item);
    DGListSetItemHeight(d, Item_List, RowHeight);
    DGListSetTabFieldCount(d, Item_List, l.columnCount);
    // Fields count from 1, the layout's array from 0. This also puts back the layout's own column
    // bounds, whatever widths the list had before.
    for (Int16 f = 1; f <= l.columnCount; ++f) {
        const Column& c = l.columns[f - 1];
        DGListSetTabFieldData(d, Item_List, f, c.begin, c.end);
        DGListSetTabFieldUpdateFlag(d, Item_List, f, c.drawn);
    }
    // Drawing stays off until every row is in place; the matching enable and redraw stand at the
    // end of the function.
    DGListDisableDraw(d, Item_List);
    // Item 0 means all rows, so a refill starts from an empty list.
    DGListDeleteItem(d, Item_List, 0);
    MV_List<SOSIOType>& types = Visible(data);
    for (Int32 i = 0; i < types.count; ++i) {
        const Int16 row = Int16(i + 1);
        const SOSIOType& type = types[i];
        DGListInsertItem(d, Item_List, DG_LIST_BOTTOM);
        SetCellText(d, row, l.name, type.name);
        MV_String pen;
        SetCellText(d, row, l.penText, LongToString(pen, type.pen, 9));
        SetCellText(d, row, l.spacingText, DoubleToText(type.tolerance, 6));
        // Needs the row to exist already, since it sets the icons on it.
        RedrawRow(data, i);
        // Colour parts run from 0 to 65535, so this is white. With all types shown in the terrain
        // selection, a terrain type gets 60000 in each part, a light grey that sets it apart. In
        // the terrain-only view every row stays white, as the shade would tell nothing.
        UInt16 shade = 65535;
        if (IsName(type.name, "DekTeig") && (!l.terrain || !ShowsTerrainOnly(data)))
            DGListSetItemBackgroundColor(d, Item_List, row, 65535, 0, 0);
        else {
            if (l.terrain && !ShowsTerrainOnly(data) && type.terrainType != 0)
                shade = 60000;
            DGListSetItemBackgroundColor(d, Item_List, row, shade, shade, shade);
        }
    }
    DGListEnableDraw(d, Item_List);
    DGRedrawItem(d, Item_List);
}

// The selected row's type index; -1 when none.
Int32 SelectedType(SosiTypeSelection& data)
{
    const Int16 row = DGListGetSelected(data.dialogId, Item_List, 1);
    // Turns the list's row, counted from 1, into an index, and treats a row outside the visible
    // types as no selection.
    return row >= 1 && row <= Visible(data).count ? Int32(row - 1) : -1;
}

void ApplyDefaultPen(SosiTypeSelection& data)
{
    const Int16 pen = Int16(DGGetItemValLong(data.dialogId, Item_DefaultPen));
    MV_List<SOSIOType>& types = Visible(data);
    for (Int32 i = 0; i < types.count; ++i) {
        // A type with its own pen keeps it, the others follow the default. With default 5, an own
        // pen 3 stays 3, while a pen 2 without the own mark becomes 5 here and in its twin.
        if (types[i].ownPen == 0) {
            types[i].pen = pen;
            SyncTwin(data, i);
        }
        ShowPenText(data.dialogId, *data.layout, Int16(i + 1), types[i]);
    }
}

void ApplyDefaultLineType(SosiTypeSelection& data)
{
    const Int16 lineType = Int16(DGGetItemValLong(data.dialogId, Item_DefaultLineType));
    MV_List<SOSIOType>& types = Visible(data);
    for (Int32 i = 0; i < types.count; ++i) {
        // Goes by the own line type mark alone, so types that are unused or have no break lines
        // follow the default too.
        if (types[i].ownLineType == 0) {
            types[i].lineType = lineType;
            SyncTwin(data, i);
        }
        // The preview is painted from the stored line type, so the redraw comes after the change.
        DGListRedrawTabItem(data.dialogId, Item_List, Int16(i + 1),
                            data.layout->lineTypePreview);
    }
}

// A header icon: the mark flips for every type (other marks than use only for used ones), in
// both lists.
void ToggleAll(SosiTypeSelection& data, Mark mark)
{
    // The new value comes from the last header click and not from the rows. If every type is
    // already used, the first click on the use icon leaves them all used and the second clears
    // them.
    UInt8& toggle = data.toggles[mark];
    toggle = toggle != 0 ? 0 : 1;
    DGListDeselectItem(data.dialogId, Item_List, 0);
    // Both lists are walked in full, so SyncTwin is not needed. Twins carry the same use mark, so
    // the test for used types decides alike for both and they stay equal.
    for (MV_List<SOSIOType>* list : {&data.all, &data.terrain})
        for (Int32 i = 0; i < list->count; ++i)
            if (mark == Mark_Use || (*list)[i].use != 0)
                MarkOf((*list)[i], mark) = toggle;
    MV_List<SOSIOType>& types = Visible(data);
    // The same test as above: rows whose type was passed over need no new icons.
    for (Int32 i = 0; i < types.count; ++i)
        if (mark == Mark_Use || types[i].use != 0)
            RedrawRow(data, i);
}

bool WithinField(Int16 dialId, Int16 field, Int16 x)
{
    if (field == 0)
        return false;
    Int16 begin = 0;
    Int16 end = 0;
    // The bounds come from the list and not from the layout, because TypeDlgGrow moves the
    // columns.
    DGListGetTabFieldData(dialId, Item_List, field, &begin, &end);
    // Both ends count. With the first column at 6 to 26, x = 26 hits it, while x = 30 lies in the
    // gap before the next column at 37 and hits none.
    return x >= begin && x <= end;
}

void ListClicked(SosiTypeSelection& data)
{
    const TypeDlgLayout& l = *data.layout;
    const Int16 d = data.dialogId;
    const Int16 row = data.clickRow;
    MV_List<SOSIOType>& types = Visible(data);
    // Row 0 is what Proc notes when a click carries no data. A click below the last row ends here
    // as well.
    if (row < 1 || row > types.count)
        return;
    const Int32 index = row - 1;
    SOSIOType& type = types[index];
    // The use box is tested before the check for an unused type; the other way round, a type once
    // switched off could not be switched on again.
    if (WithinField(d, l.use, data.clickX)) {
        type.use = GetListTabItemIconId(d, Item_List, row, l.use) == CheckedIcon ? 0 : 1;
    } else if (type.use == 0) {
        return;
    } else if (WithinField(d, l.ownPen, data.clickX)) {
        type.ownPen = type.ownPen != 0 ? 0 : 1;
    } else if (WithinField(d, l.ownSpacing, data.clickX)) {
        type.ownTolerance = type.ownTolerance != 0 ? 0 : 1;
    } else if (WithinField(d, l.breakLines, data.clickX)) {
        type.breakLines = type.breakLines != 0 ? 0 : 1;
    } else if (WithinField(d, l.ownLineType, data.clickX) && type.breakLines != 0) {
        type.ownLineType = type.ownLineType != 0 ? 0 : 1;
    } else {
        // A click on the name, a gap, a preview or a greyed line type box changes nothing, so the
        // twin and the icons are left alone.
        return;
    }
    SyncTwin(data, index);
    RedrawRow(data, index);
}

void TypeDlgInit(SettingsDlgHead& head)
{
    SosiTypeSelection& data = DataOf(head);
    const TypeDlgLayout& l = *data.layout;
    const Int16 d = data.dialogId;
    SOSIFileCls& reader = *data.reader;
    SetAdvancedDlgLogo(d, Item_Logo, true, false);
    SetItemIcon(d, Item_Picture, SosiImportPicture);
    SetSosiDlgTexts(d);
    SetSosiText(d, Item_Heading, l.headingEntry);
    SetSosiText(d, Item_Group, 11);
    // Both items of each header get an icon here, and TypeDlgClick accepts a click on either.
    for (Int16 h = 0; h < l.headerCount; ++h) {
        SetItemIcon(d, l.headers[h].items[0], l.headers[h].icon);
        SetItemIcon(d, l.headers[h].items[1], 32549);
    }
    SetItemIcon(d, 19, 32544);
    SetItemIcon(d, 21, 32545);
    SetItemIcon(d, 23, 32543);
    // Reads the option for showing all types from the reader. The check box is set from the same
    // field further down, so list and box agree at the start.
    FillList(data);
    RegisterUserControl(UserControl_Pen, d, Item_DefaultPenControl);
    DGSetItemValDouble(d, Item_FilterDistance, reader.filterDistance);
    DGSetItemValDouble(d, Item_LineSpacing, reader.lineFilterDistance);
    // The number field and the pen control show one value. TypeDlgChange and TypeDlgTrack copy it
    // across whenever one of them is used.
    DGSetItemValLong(d, Item_DefaultPen, DefaultPen(reader));
    DGSetItemValLong(d, Item_DefaultPenControl, DefaultPen(reader));
    if (l.terrain) {
        SetSosiText(d, Item_Options, 30);
        SetSosiText(d, Item_ShowAll, 31);
        SetSosiText(d, Item_SkipLowHeights, 32);
        SetItemIcon(d, Item_GroupLinesIcon, 32548);
        RegisterUserControl(UserControl_LineType, d, Item_DefaultLineType);
        DGSetCheckBoxState(d, Item_GroupLines, reader.groupCurves != 0);
        DGSetItemValLong(d, Item_DefaultLineType, DefaultLineType(reader));
        DGSetCheckBoxState(d, Item_ShowAll, reader.showAllTypes != 0);
        DGSetCheckBoxState(d, Item_SkipLowHeights, reader.skipLowHeights != 0);
    }
    DGRedrawItem(d, Item_List);
}

// The worksheet's reference id and name: the stored ones; when empty, "GX-01" and
// "Kartunderlag" (a repeated import shows the stored ones as they are).
void DrawingInit(SettingsDlgHead& head)
{
    TypeDlgInit(head);
    SosiTypeSelection& data = DataOf(head);
    const Int16 d = data.dialogId;
    SOSIFileCls& reader = *data.reader;
    // The id and name live in the general settings, so without those, or without worksheet naming,
    // the four items are hidden. DrawingAccept and DrawingClick test the same two things, which
    // keeps them from reading the hidden fields.
    if (reader.worksheetNaming == 0 || reader.general == nullptr) {
        for (Int16 item = Item_WorksheetIdLabel; item <= Item_WorksheetName; ++item)
            DGHideItem(d, item);
        return;
    }
    SetSosiText(d, Item_WorksheetIdLabel, 7);
    SetSosiText(d, Item_WorksheetNameLabel, 8);
    MV_String id = reader.general->sosiText1;
    MV_String name = reader.general->sosiText2;
    // The search for a free id counts up until no worksheet of that id and name is found. If GX-01
    // and GX-02 exist under the name, GX-03 is proposed. An id the user stored earlier is counted
    // up in the same way.
    if (reader.importAgain == 0) {
        if (id.length == 0)
            id = LocalString(StringList::SosiTexts, 9);
        if (name.length == 0)
            name = LocalString(StringList::SosiTexts, 29);
        // A free id is proposed: the next one while a worksheet of the id and name exists.
        while (WorksheetExists(id, name) == 1)
            id = NextWorksheetId(id);
    }
    DGSetItemText(d, Item_WorksheetId, TextUnits(id));
    DGSetItemText(d, Item_WorksheetName, TextUnits(name));
}

void TypeDlgAccept(SettingsDlgHead& head)
{
    SosiTypeSelection& data = DataOf(head);
    const Int16 d = data.dialogId;
    SOSIFileCls& reader = *data.reader;
    reader.filterDistance = DGGetItemValDouble(d, Item_FilterDistance);
    reader.lineFilterDistance = DGGetItemValDouble(d, Item_LineSpacing);
    const Int16 pen = Int16(DGGetItemValLong(d, Item_DefaultPen));
    // Kept in the reader as well as in the general settings, because DefaultPen falls back on the
    // reader when there are no general settings.
    reader.settingsPen = pen;
    if (reader.general != nullptr)
        reader.general->sosiOption1 = UInt16(pen);
    if (data.layout->terrain) {
        reader.groupCurves = DGGetCheckBoxState(d, Item_GroupLines) ? 1 : 0;
        reader.showAllTypes = DGGetCheckBoxState(d, Item_ShowAll) ? 1 : 0;
        reader.skipLowHeights = DGGetCheckBoxState(d, Item_SkipLowHeights) ? 1 : 0;
        const Int16 lineType = Int16(DGGetItemValLong(d, Item_DefaultLineType));
        reader.settingsLineType = lineType;
        if (reader.general != nullptr)
            reader.general->sosiOption2 = UInt16(lineType);
        // With just the terrain types listed, the others may still carry a use mark that the user
        // could not see. They are switched off, and this must happen before the list is handed to
        // the reader.
        if (reader.showAllTypes == 0)
            for (Int32 i = 0; i < data.all.count; ++i)
                if (data.all[i].terrainType == 0)
                    data.all[i].use = 0;
    }
    // The full list is enough even if the user worked in the terrain-only view, because SyncTwin
    // has brought each of those changes over.
    reader.objectTypes = data.all;
    // Runs after the assignment above, as it is given the reader and not the working copies.
    SosiStoreTypeChoices(reader);
}

void DrawingAccept(SettingsDlgHead& head)
{
    // The common part runs first; the id and name are added when the worksheet is named at all.
    TypeDlgAccept(head);
    SosiTypeSelection& data = DataOf(head);
    SOSIFileCls& reader = *data.reader;
    if (reader.worksheetNaming == 0 || reader.general == nullptr)
        return;
    reader.general->sosiText1 = GetItemString(data.dialogId, Item_WorksheetId);
    reader.general->sosiText2 = GetItemString(data.dialogId, Item_WorksheetName);
}

void TypeDlgChange(SettingsDlgHead& head, Int16 item)
{
    SosiTypeSelection& data = DataOf(head);
    const TypeDlgLayout& l = *data.layout;
    const Int16 d = data.dialogId;
    // Editors change the selected type. With no selection a pen entry is still mirrored between
    // its two items, but no type takes it.
    const Int32 selected = SelectedType(data);
    switch (item) {
    case Item_PenEdit:
        DGSetItemValLong(d, Item_PenControl, DGGetItemValLong(d, Item_PenEdit));
        if (selected >= 0) {
            // Stored, copied to the twin, then shown, in that order, since the swatch is painted
            // from the stored pen.
            Visible(data)[selected].pen = Int16(DGGetItemValLong(d, Item_PenEdit));
            SyncTwin(data, selected);
            ShowPenText(d, l, Int16(selected + 1), Visible(data)[selected]);
        }
        break;
    case Item_SpacingEdit:
        if (selected >= 0) {
            Visible(data)[selected].tolerance = DGGetItemValDouble(d, Item_SpacingEdit);
            SyncTwin(data, selected);
            SetCellText(d, Int16(selected + 1), l.spacingText,
                        DoubleToText(Visible(data)[selected].tolerance, 6));
        }
        break;
    case Item_List:
        // The editors belong to the selected row, so a new selection loads them with that type's
        // values or takes them away.
        if (selected >= 0)
            ShowEditors(data, selected);
        break;
    case Item_DefaultPen:
        DGSetItemValLong(d, Item_DefaultPenControl, DGGetItemValLong(d, Item_DefaultPen));
        ApplyDefaultPen(data);
        break;
    case Item_ShowAll:
        if (l.terrain) {
            // Written straight to the reader because Visible asks it there, and done before
            // FillList so that the list is filled with the right types. Being no working copy, the
            // option keeps its new value after a cancel.
            data.reader->showAllTypes = DGGetCheckBoxState(d, Item_ShowAll) ? 1 : 0;
            FillList(data);
        }
        break;
    case Item_SkipLowHeights:
        if (l.terrain) {
            data.reader->skipLowHeights = DGGetCheckBoxState(d, Item_SkipLowHeights) ? 1 : 0;
            FillList(data);
        }
        break;
    default:
        break;
    }
}

void TypeDlgTrack(SettingsDlgHead& head, Int16 item)
{
    SosiTypeSelection& data = DataOf(head);
    const TypeDlgLayout& l = *data.layout;
    const Int16 d = data.dialogId;
    const Int32 selected = SelectedType(data);
    // The counterpart of TypeDlgChange: there the number field is copied to the control, here the
    // control to the number field.
    if (item == Item_PenControl) {
        DGSetItemValLong(d, Item_PenEdit, DGGetItemValLong(d, Item_PenControl));
        if (selected >= 0) {
            Visible(data)[selected].pen = Int16(DGGetItemValLong(d, Item_PenControl));
            SyncTwin(data, selected);
            ShowPenText(d, l, Int16(selected + 1), Visible(data)[selected]);
        }
    } else if (item == Item_LineTypeControl && l.terrain) {
        if (selected >= 0) {
            // The line type has no number field, so this control is its one source and the preview
            // is all that needs a redraw.
            Visible(data)[selected].lineType = Int16(DGGetItemValLong(d, Item_LineTypeControl));
            SyncTwin(data, selected);
            DGListRedrawTabItem(d, Item_List, Int16(selected + 1), l.lineTypePreview);
        }
    } else if (item == Item_DefaultPenControl) {
        DGSetItemValLong(d, Item_DefaultPen, DGGetItemValLong(d, Item_DefaultPenControl));
        ApplyDefaultPen(data);
    } else if (item == Item_DefaultLineType && l.terrain) {
        ApplyDefaultLineType(data);
    }
}

Int16 TypeDlgClick(SettingsDlgHead& head, Int16 item)
{
    SosiTypeSelection& data = DataOf(head);
    const TypeDlgLayout& l = *data.layout;
    // OK and Cancel hand their own number back, and RunTypeDlg takes 1 as acceptance. Every other
    // click returns 0.
    if (item == 1 || item == 2)
        return item;
    for (Int16 h = 0; h < l.headerCount; ++h)
        if (item == l.headers[h].items[0] || item == l.headers[h].items[1]) {
            // The mark comes from the layout, so a new header icon needs an entry there and no
            // code here.
            ToggleAll(data, l.headers[h].mark);
            return 0;
        }
    if (item == Item_List) {
        ListClicked(data);
    } else if (l.terrain && item == Item_GroupLinesIcon) {
        // The icon beside the check box works as part of it and flips it. Nothing else has to
        // follow, as the state is read on accept.
        DGSetCheckBoxState(data.dialogId, Item_GroupLines,
                           !DGGetCheckBoxState(data.dialogId, Item_GroupLines));
    } else if (l.terrain && (item == Item_ShowAll || item == Item_SkipLowHeights)) {
        // TypeDlgChange reads the box and does not flip it, so a change that is reported in
        // addition to the click gives the same result again.
        TypeDlgChange(head, item);
    }
    return 0;
}

// OK of the worksheet drawing: new data is added to the worksheet; an existing worksheet of
// the id and name asks whether to add or overwrite.
Int16 DrawingClick(SettingsDlgHead& head, Int16 item)
{
    if (item == 1) {
        SosiTypeSelection& data = DataOf(head);
        // Set anew at each OK, so an answer given in an earlier attempt does not linger.
        data.reader->addToWorksheet = 1;
        const MV_String none("");
        // The conditions run from left to right: the fields are read only when the worksheet is
        // named, and the question appears only when such a worksheet exists. Answer 2 overwrites,
        // any other answer leaves the data to be added.
        if (data.reader->worksheetNaming != 0 && data.reader->general != nullptr &&
            WorksheetExists(GetItemString(data.dialogId, Item_WorksheetId),
                            GetItemString(data.dialogId, Item_WorksheetName)) == 1 &&
            ShowAlertButtons(-2, none, LocalString(StringList::SosiTexts, 12), none,
                             LocalString(StringList::SosiTexts, 24),
                             LocalString(StringList::SosiTexts, 25), none) == 2)
            data.reader->addToWorksheet = 0;
    }
    // OK goes on to the common handler whichever answer was given, so the dialog is accepted in
    // both cases.
    return TypeDlgClick(head, item);
}

void TypeDlgUpdate(SettingsDlgHead& head, Int16 item, DGUserUpdateData* update)
{
    SosiTypeSelection& data = DataOf(head);
    const TypeDlgLayout& l = *data.layout;
    if (item == Item_Banner) {
        UpdateDialogBanner(head, item, update);
        return;
    }
    if (item != Item_List || update == nullptr)
        return;
    // For the list item the update data is a cell record, which gives the row, the field and the
    // cell size used below.
    const auto* cell = reinterpret_cast<const DGListCellUpdateData*>(update);
    MV_List<SOSIOType>& types = Visible(data);
    // Rows outside the visible types have no type to draw, so the check must come before the
    // lookup.
    if (cell->row < 1 || cell->row > types.count ||
        DGListIsSeparatorItem(data.dialogId, Item_List, cell->row))
        return;
    const SOSIOType& type = types[cell->row - 1];
    if (cell->field == l.swatch) {
        const ShortRect rect = CentredSampleRect(cell->cellWidth, cell->cellHeight, 8);
        DrawAttributePreview(cell, type.pen, PenAttribute, &rect);
    } else if (l.lineTypePreview != 0 && cell->field == l.lineTypePreview) {
        const ShortRect rect = CentredSampleRect(cell->cellWidth, cell->cellHeight, 12);
        DrawAttributePreview(cell, type.lineType, LineTypeAttribute, &rect);
    }
}

// How a run of items follows a resize: moved by (dx, dy) and grown by (dx, dy), each as marked.
struct ItemFollow {
    // Both ends of the run belong to it.
    Int16 first, last;
    bool moveX, moveY, growX, growY;
};

// Items 13 to 16 are header icons over columns right of the name, so they move sideways with them.
// Items 11 and 12 stand over the use column, which stays put, and are therefore absent. The list,
// item 17, is the one that grows both ways.
constexpr ItemFollow CommonFollows[] = {
    {1, 2, true, true, false, false},     {3, 3, false, false, false, true},
    {5, 5, false, true, false, false},    {10, 10, false, false, true, false},
    {13, 16, true, false, false, false},  {17, 17, false, false, true, true},
    {18, 18, false, true, true, false},   {19, 22, false, true, false, false},
    {23, 25, true, true, false, false},
};
// Items 26 and 27 are the break lines header, whose column lies left of the name, so they stay
// where they are and are not listed.
constexpr ItemFollow TerrainFollows[] = {
    {28, 31, true, false, false, false},  {32, 32, true, true, false, false},
    {33, 33, false, true, true, false},   {34, 35, false, true, false, false},
};
// Kept apart from the terrain table because the same item numbers mean other items there. The id
// and name rows move down and widen.
constexpr ItemFollow WorksheetFollows[] = {{26, 29, false, true, true, false}};

template <size_t N>
void FollowGrowth(Int16 d, const ItemFollow (&follows)[N], Int16 dx, Int16 dy)
{
    // The table's length comes from the template argument, so an entry can be added to a table
    // without touching the calls.
    for (const ItemFollow& f : follows)
        for (Int16 item = f.first; item <= f.last; ++item)
            DGMoveGrowItem(d, item, f.moveX ? dx : 0, f.moveY ? dy : 0, f.growX ? dx : 0,
                           f.growY ? dy : 0);
}

// The user resized the dialog: the buttons and pictures follow its corner, the list and the
// rows under it its size; the list's name column widens, the columns after it move along.
void TypeDlgGrow(SettingsDlgHead& head, DGGrowData* grow)
{
    if (grow == nullptr || grow->kind != 2 || grow->flag == 0)
        return;
    SosiTypeSelection& data = DataOf(head);
    const TypeDlgLayout& l = *data.layout;
    const Int16 d = head.dialogId;
    const Int16 dx = grow->dx;
    const Int16 dy = grow->dy;
    // The moves of all items are gathered between this call and its end call.
    DGBeginMoveGrowItems(d);
    FollowGrowth(d, CommonFollows, dx, dy);
    if (l.terrain)
        FollowGrowth(d, TerrainFollows, dx, dy);
    else if (l.resourceId == DrawingLayout.resourceId)
        FollowGrowth(d, WorksheetFollows, dx, dy);
    DGEndMoveGrowItems(d);
    // Relies on the columns right of the name having higher field numbers. In the terrain
    // selection, with dx = 50, the name goes from 68-208 to 68-258 and the next column from
    // 219-239 to 269-289, while fields 1 and 2 keep their place.
    for (Int16 field = l.name; field <= l.columnCount; ++field) {
        Int16 begin = 0;
        Int16 end = 0;
        DGListGetTabFieldData(d, Item_List, field, &begin, &end);
        DGListSetTabFieldData(d, Item_List, field, field == l.name ? begin : Int16(begin + dx),
                              Int16(end + dx));
    }
    if (l.terrain || l.resourceId == DrawingLayout.resourceId || data.reader->mode == 1)
        DGRedrawDialog(d);
}

// One dialog type for each layout. The host calls back a plain function, so the layout and the
// handlers that differ are bound at compile time; changing, tracking, drawing and growing are
// shared by all three dialogs.
template <const TypeDlgLayout& L, void (*Init)(SettingsDlgHead&),
          void (*Accept)(SettingsDlgHead&), Int16 (*Click)(SettingsDlgHead&, Int16)>
struct TypeDlg {
    static constexpr SettingsDlgHandlers Handlers = {
        L.width, L.height, Init,    Accept, Click, TypeDlgChange, TypeDlgTrack, TypeDlgUpdate,
        TypeDlgGrow};
    static Int16 Proc(Int16 message, Int16 dialId, Int16 item, void* userData, void* msgData)
    {
        // Must come before the dispatch below, because ListClicked reads the noted position during
        // it.
        if (message == DG_MSG_CLICK && userData != nullptr) {
            SosiTypeSelection& data = *static_cast<SosiTypeSelection*>(userData);
            const auto* click = static_cast<const DGItemClickData*>(msgData);
            // Row 0 stands for a click without data and makes ListClicked return at once, so no
            // older position is used again.
            data.clickRow = click != nullptr ? click->row : Int16(0);
            data.clickX = click != nullptr ? click->x : Int16(0);
        }
        return DispatchSettingsDlgMessage(Handlers, message, dialId, item, userData, msgData);
    }
};

using TerrainDlg = TypeDlg<TerrainLayout, TypeDlgInit, TypeDlgAccept, TypeDlgClick>;
using ObjectsDlg = TypeDlg<ObjectsLayout, TypeDlgInit, TypeDlgAccept, TypeDlgClick>;
using DrawingDlg = TypeDlg<DrawingLayout, DrawingInit, DrawingAccept, DrawingClick>;

// The working copies: the reader's types with the remembered choices, the terrain types with
// their twins.
bool RunTypeDlg(SOSIFileCls& reader, const TypeDlgLayout& layout, DGDialCallBack proc)
{
    // Lives on the stack for as long as the modal dialog runs. After a cancel these lists are
    // dropped and the reader's types stay as they were.
    SosiTypeSelection data;
    data.layout = &layout;
    data.reader = &reader;
    data.all = reader.objectTypes;
    // The remembered choices go in before the terrain types are copied out, so both copies of a
    // type start equal.
    SosiRestoreTypeChoices(data.all);
    data.twinOfAll.assign(size_t(data.all.count), -1);
    if (layout.terrain)
        for (Int32 i = 0; i < data.all.count; ++i)
            if (data.all[i].terrainType != 0) {
                // The count before the insertion is the index the new entry gets at the end of the
                // list. If the second and third of three types are terrain types, twinOfAll
                // becomes -1, 0, 1 and twinOfTerrain 1, 2.
                data.twinOfAll[size_t(i)] = data.terrain.count;
                data.twinOfTerrain.push_back(i);
                data.terrain.Insert(data.all[i], -1);
            }
    return RunSettingsDlgModal(layout.resourceId, proc, &data) == 1;
}

}  // namespace

bool SosiObjectTypeDlg(SOSIFileCls& importer)
{
    return RunTypeDlg(importer, TerrainLayout, TerrainDlg::Proc);
}

bool SOSIDlg::Run()
{
    // Mode 2 draws the worksheet; any other value gets the objects dialog.
    if (mode_ == 2)
        return RunTypeDlg(importer_, DrawingLayout, DrawingDlg::Proc);
    return RunTypeDlg(importer_, ObjectsLayout, ObjectsDlg::Proc);
}

MV_String NextWorksheetId(const MV_String& id)
{
    // The string constructor needs a valid pointer even for no characters, so a null buffer is
    // replaced by an empty literal. This counts on the length being 0 in that case.
    std::u16string units(id.buffer != nullptr ? reinterpret_cast<const char16_t*>(id.buffer)
                                              : u"",
                         id.length);
    size_t start = units.size();
    // Steps back over the digits at the end. For GX-01 start stops at 3, just behind the hyphen;
    // for A12B it stays at the end, because digits further in do not count.
    while (start > 0 && units[start - 1] >= u'0' && units[start - 1] <= u'9')
        --start;
    if (start == units.size()) {
        units += u"-01";
    } else {
        // Counted up on the digits themselves: no run is too long.
        size_t at = units.size();
        // Adds one with carry: each 9 at the end turns to 0 until another digit or the start of
        // the run is met. For A-099 the two nines become zeros and the leading 0 is raised to 1,
        // giving A-100.
        while (at > start && units[at - 1] == u'9')
            units[--at] = u'0';
        // When the run was all nines no digit is left to raise, so a 1 goes in front and the run
        // grows by one place: 99 becomes 00 and then 100.
        if (at > start)
            ++units[at - 1];
        else
            units.insert(start, 1, u'1');
    }
    MV_String next("", MV_EncodingSystem);
    next.AppendChars(reinterpret_cast<const GS::UniChar*>(units.data()), UInt32(units.size()));
    return next;
}
