// import/ImportOptionDlgs.cpp - the option dialogs of the text point and grid imports.
//
// The basic dialogs (text 32568, grid 32577) choose unit, layout, decimal separator and delimiter
// in pop-ups, the advanced ones (text 32500, grid 32576) in radio groups; both show the previews
// and the settings of the points to be placed. The host reports a click on a check box or radio
// button as a click: the dialogs treat it as that item's change.
#include "ImportOptionDlgs.h"

#include "ImportPreviews.h"

#include "dialogs/DialogServices.h"

#include "common/ResString.h"
#include "common/StringLists.h"

#include "GSRoot.h"
#include "HostDialogs.h"

#include <cstddef>
#include <initializer_list>
#include <iterator>

using ASCFile::ASCFileCls;

namespace {

// The options of both importers as the dialogs see them.
struct OptionFields {
    // Each option is a reference to the importer's own field, so an assignment through
    // OptionFields changes the importer at once, and a later change in the importer shows here.
    // The record must therefore not outlive the importer it was made from.
    Int16& unitCode;
    UInt8& overwriteCode;
    UInt8& swap;
    UInt8& skipFirstRow;
    Int32* columnLayout;  // null for the grid
    Int32& decimalSeparator;
    Int32& delimiterKind;
    char& delimiterChar;
    Int32& minimumSpaces;
    double& filterDistance;
    PointSettings& point;
};

// The braces fill OptionFields by position, so the order here has to follow its declaration.
// Neighbours such as overwriteCode, swap and skipFirstRow share one type, and a mix-up between
// them would still compile.
OptionFields FieldsOf(TextFileCls& i)
{
    return {i.unitCode,      i.overwriteCode,  i.xyReversed,       i.skipFirstRow,
            &i.columnLayout, i.decimalSeparator, i.delimiterKind,  i.delimiterChar,
            i.minimumSpaces, i.filterDistance,   i.pointSettings};
}

// The grid's swap flag has another name than the text importer's, and the null stands in for the
// column layout. The dialog code dereferences columnLayout only behind a test of I.format or
// D::Layouts, which are unset for the grid dialogs.
OptionFields FieldsOf(ASCFileCls& i)
{
    return {i.unitCode,      i.overwriteCode,    i.swapXY,        i.skipFirstRow,
            nullptr,         i.decimalSeparator, i.delimiterKind, i.delimiterChar,
            i.minimumSpaces, i.filterDistance,   i.pointSettings};
}

// --- texts and pop-ups ----------------------------------------------------------------------

struct ItemText {
    // Item number in the dialog, paired with the entry of the text it shows.
    Int16 item;
    Int16 entry;  // of the dialog texts
};

constexpr Int16 CourierSize = 12;
constexpr Int16 PreviewRowHeight = 15;
constexpr Int16 CodeIcon = 32542;
constexpr Int16 PenIcon = 32543;
constexpr Int16 LayerIcon = 32541;

// The column layouts in the order of the layout pop-up and radios, with their texts.
constexpr Int32 LayoutCodes[7] = {3, 1, 2, 4, 5, 6, 7};
// Runs parallel to LayoutCodes: the same index gives the code, its text and its radio. Layout 1,
// for example, sits at index 1 and so has text 8 and radio 11. A change of order has to be made in
// all three arrays.
constexpr Int16 LayoutTexts[7] = {10, 8, 9, 204, 205, 206, 209};
// The radio items are not consecutive (12 is followed by 44), so they are looked up in this array
// and not computed from the layout.
constexpr Int16 LayoutRadios[7] = {10, 11, 12, 44, 45, 46, 47};

// The unit pop-up: entries 1 to 3, a separator, 5 and 6; each code's entry.
constexpr Int16 UnitEntries[5] = {1, 2, 3, 5, 6};
// Text of the first unit; the other four follow it without a gap for the separator.
constexpr Int16 UnitFirstText = 219;
constexpr Int16 UnitSeparatorEntry = 4;

MV_String DialogText(Int16 entry)
{
    // All item and pop-up texts of these dialogs come from this one list; only the titles may come
    // from another.
    return LocalString(StringList::DialogTexts, entry);
}

void SetItemTexts(Int16 dialId, const ItemText* texts, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        DGSetItemText(dialId, texts[i].item, TextUnits(DialogText(texts[i].entry)));
}

// Title (entry of the list), OK and Cancel.
void SetTitleAndButtons(Int16 dialId, Int16 titleList, Int16 titleEntry)
{
    // The standard texts take the title's entry but not its list. A title from a list other than
    // DialogTitles is therefore set after them, as the grid dialogs need.
    SetSettingsDlgStandardTexts(dialId, titleEntry);
    if (titleList != StringList::DialogTitles)
        DGSetDialogTitle(dialId, TextUnits(LocalString(titleList, titleEntry)));
}

void AddPopupEntries(Int16 dialId, Int16 popup, const Int16* texts, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        // The new entry goes to the bottom, so the count taken right after the insertion is its
        // index. This lets the function append to a pop-up that already has entries, which
        // FillUnitPopup relies on when it adds one text at a time.
        DGPopUpInsertItem(dialId, popup, DG_POPUP_BOTTOM);
        DGPopUpSetItemText(dialId, popup, DGPopUpGetItemCount(dialId, popup),
                           TextUnits(DialogText(texts[i])));
    }
}

void FillUnitPopup(Int16 dialId, Int16 popup, Int16 unitCode)
{
    // The six positions are built in order because UnitEntries refers to them by number; the
    // separator takes up position 4 like any entry.
    for (Int16 entry = 1; entry <= 6; ++entry) {
        if (entry == UnitSeparatorEntry) {
            DGPopUpInsertSeparator(dialId, popup, DG_POPUP_BOTTOM);
            continue;
        }
        // Entries after the separator step back by one more, so that the texts stay consecutive:
        // entries 1 to 3 give 219 to 221, entry 5 gives 219 + 3 = 222 and entry 6 gives 223.
        const Int16 text = Int16(UnitFirstText + (entry < UnitSeparatorEntry ? entry - 1 : entry - 2));
        AddPopupEntries(dialId, popup, &text, 1);
    }
    // Unit code 3, for example, selects entry 5, past the separator. A code outside 0 to 4 must
    // not index the array and selects entry 1 instead.
    DGPopUpSelectItem(dialId, popup, unitCode >= 0 && unitCode <= 4 ? UnitEntries[unitCode] : 1);
}

Int16 UnitCodeOfEntry(Int16 entry)
{
    // The reverse of UnitEntries: entry 5 gives code 3. Only codes 0 to 3 are searched, since the
    // last code is also the result for an entry that matches none of them.
    for (Int16 code = 0; code < 4; ++code)
        if (UnitEntries[code] == entry)
            return code;
    return 4;
}

// Entry (from 1) of a column layout; 0 for a code outside 1 to 7.
Int16 LayoutIndex(Int32 layout)
{
    // The result counts from 1 so that 0 can mean "no such layout". The callers use it directly as
    // a condition and then leave the pop-up or the radios without a selection.
    for (Int16 i = 0; i < 7; ++i)
        if (LayoutCodes[i] == layout)
            return Int16(i + 1);
    return 0;
}

MV_String CharacterText(char c)
{
    // A zero character means that no delimiter is set; it gives an empty text, not a text of one
    // zero character.
    return c != 0 ? MV_String(&c, 1, MV_EncodingSystem) : MV_String("", MV_EncodingSystem);
}

// The delimiter of the dialog into the importer: kind 1 tab, 2 ';', 3 N (tab), else 4 with the
// other character.
void AcceptDelimiter(OptionFields& f, Int32 kind, Int16 dialId, Int16 spacesEdit, Int16 otherEdit)
{
    // Tab is stored first because it also serves kind 3: ReplaceSpaceRunsWithTab turns the runs of
    // blanks into tabs before a line is split, so the split itself happens at a tab. Kinds 2 and 4
    // overwrite it below.
    f.delimiterChar = '\t';
    if (kind == Delimiter_Tab) {
        f.delimiterKind = Delimiter_Tab;
    } else if (kind == Delimiter_Semicolon) {
        f.delimiterKind = Delimiter_Semicolon;
        f.delimiterChar = ';';
    } else if (kind == Delimiter_Spaces) {
        f.delimiterKind = Delimiter_Spaces;
        // N is read only for this kind, so the importer keeps its earlier N when another delimiter
        // is chosen. The value is taken as typed; 0 or less has the effect of 1 in
        // ReplaceSpaceRunsWithTab, because a run has at least one blank.
        f.minimumSpaces = DGGetItemValLong(dialId, spacesEdit);
    } else {
        f.delimiterKind = Delimiter_Other;
        f.delimiterChar = FirstItemCharacter(dialId, otherEdit);
    }
}

// The point settings: overwrite flag, layer, pen; code and number only while overwriting.
void AcceptPointItems(OptionFields& f, Int16 dialId, Int16 overwrite, Int16 layer, Int16 pen,
                      Int16 number, Int16 code)
{
    // The flag is stored before it is tested below, so the test sees the state of the check box
    // and not the importer's earlier value.
    f.overwriteCode = DGGetCheckBoxState(dialId, overwrite) ? 1 : 0;
    // Layer and pen are read whatever the overwrite flag says, and are narrowed to 16 bits as the
    // point settings hold them.
    f.point.layer = UInt16(DGGetItemValLong(dialId, layer));
    f.point.pen = UInt16(DGGetItemValLong(dialId, pen));
    // Without overwriting, the code and number in the importer stay as they were, even if their
    // disabled items still show a text.
    if (f.overwriteCode == 1)
        FilterNumericItemText(dialId, number, code, PointCodeRead, f.point);
}

// The point items from the importer.
void ShowPointItems(const OptionFields& f, Int16 dialId, Int16 overwrite, Int16 layer,
                    Int16 pen, Int16 penControl, Int16 number, Int16 code, Int16 codeLabel)
{
    // The counterpart of AcceptPointItems, from the importer to the items. The plain code text is
    // set first, and the PointCodeShow pass over the number and code items comes after it.
    DGSetItemText(dialId, code, TextUnits(f.point.code));
    DGSetItemValLong(dialId, pen, f.point.pen);
    // The pen has two items, an edit and a user control, and both start from the same value.
    // Afterwards the change and track handlers carry a new value from one to the other.
    DGSetItemValLong(dialId, penControl, f.point.pen);
    DGSetItemValLong(dialId, layer, f.point.layer);
    FilterNumericItemText(dialId, number, code, PointCodeShow, f.point);
    DGSetCheckBoxState(dialId, overwrite, f.overwriteCode != 0);
    // The label, code and number follow the overwrite flag from the start; the change handlers
    // switch the same three items when the check box is clicked.
    for (Int16 item : {codeLabel, code, number})
        DGSetItemEnable(dialId, item, f.overwriteCode != 0);
}

// The previews' rich edit and list.
void SetPreviewFonts(Int16 dialId, Int16 rawText, Int16 list)
{
    // A fixed-pitch font keeps characters at equal positions under each other, so that columns
    // made with blanks line up in the raw text.
    DGRichEditSetFont(dialId, rawText, u"Courier New", CourierSize);
    DGListSetItemHeight(dialId, list, PreviewRowHeight);
}

// A click in the list only shows data: the clicked row is deselected again.
void DeselectPreviewRow(Int16 dialId, Int16 list)
{
    // Index 1 asks for the first selected row, and 0 means that none is selected. There is then
    // nothing to deselect, but the list is still redrawn and the focus set.
    const Int16 row = DGListGetSelected(dialId, list, 1);
    if (row != 0)
        DGListDeselectItem(dialId, list, row);
    DGRedrawItem(dialId, list);
    DGSetFocus(dialId, -1);
}

bool IsOneOf(Int16 item, std::initializer_list<Int16> items)
{
    // A zero in the list stands for an item the dialog does not have. It is skipped, or an item
    // number of 0 would count as a match for the missing one.
    for (Int16 i : items)
        if (i != 0 && i == item)
            return true;
    return false;
}

// --- the dialogs ----------------------------------------------------------------------------

// The items of a basic dialog (0: the dialog has none).
struct BasicItems {
    // The tables of TextBasicDialog and AscBasicDialog fill these members by position, so a member
    // added or moved here has to be added or moved in both. The shared basic handlers reach every
    // item through this table and hold no item numbers of their own.
    Int16 skip, swap, unit, format, decimal, delimiter, spaces, other, filter;
    Int16 overwrite, codeLabel, code, number, pen, penControl, layer, switchItem;
    Int16 codeIcon, penIcon, layerIcon, rawText, list;
};

// The advanced dialogs share their items.
namespace Advanced {
// These numbers serve both advanced dialogs, so their items must stay numbered alike. The handlers
// bring them in with a using directive and use the bare names.
constexpr Int16 RawText = 40, List = 7, Logo = 5, Swap = 13, Dot = 15, Comma = 16;
constexpr Int16 Tab = 19, Semicolon = 20, Spaces = 21, SpacesEdit = 22, Other = 23, OtherEdit = 24;
constexpr Int16 Skip = 25, Filter = 27, Overwrite = 30, CodeLabel = 31, Code = 32, Number = 33;
constexpr Int16 Pen = 35, PenControl = 36, Layer = 38, Unit = 43, Switch = 48;
constexpr Int16 CodeIconItem = 29, PenIconItem = 34, LayerIconItem = 37;
// Pairs of item and text entry. The seven layout radios repeat the pairing of LayoutRadios and
// LayoutTexts, for example item 44 with text 204, and have to change together with them.
constexpr ItemText Texts[] = {{6, 208}, {8, 6},   {9, 7},   {10, 10},  {11, 8},   {12, 9},
                              {44, 204}, {45, 205}, {46, 206}, {47, 209}, {13, 11},  {14, 12},
                              {15, 13},  {16, 14},  {18, 15},  {19, 16},  {20, 17},  {21, 18},
                              {23, 19},  {25, 20},  {26, 21},  {28, 25},  {30, 23},  {31, 24},
                              {39, 5},   {42, 218}};
// In the order of DelimiterKind, so that kind k is at index k - 1: Spaces, kind 3, is at index 2.
constexpr Int16 DelimiterRadios[4] = {Tab, Semicolon, Spaces, Other};
}  // namespace Advanced

// A description the basic handler templates are instantiated with: importer type, size, title,
// item table, texts, format guess and preview. It is never created as an object, and a further
// basic dialog would need these same members.
struct TextBasicDialog {
    using Importer = TextFileCls;
    static constexpr Int16 Id = 32568, Width = 480, Height = 612;
    static constexpr Int16 TitleList = StringList::DialogTitles, TitleEntry = 1;
    // In the order of BasicItems: skip is item 9, swap 10, unit 12, format 14 and so on, up to the
    // raw text 4 and the list 6.
    static constexpr BasicItems Items = {9,  10, 12, 14, 16, 18, 19, 20, 22, 26, 27,
                                         28, 29, 31, 32, 34, 35, 25, 30, 33, 4,  6};
    static constexpr ItemText Texts[] = {{3, 5},   {5, 208}, {7, 6},   {9, 20},  {10, 11},
                                         {11, 218}, {13, 7},  {15, 12}, {17, 15}, {21, 21},
                                         {23, 25},  {26, 23}, {27, 24}};
    // The guess runs only while the importer's detect flag is set, and it clears the flag. A
    // dialog opened later with the flag still clear therefore shows the settings stored in the
    // importer and does not guess again.
    static void Detect(Importer& i) { DetectTextFileFormat(i); }
    static void Fill(ImportOptionsRecord& r, Importer& i, bool fromRecord, bool withText)
    {
        FillTextImportPreview(r, i, fromRecord, withText);
    }
};

// The grid's version of the same description; its differences lie in the item table and in the
// importer type, and the handlers are shared.
struct AscBasicDialog {
    using Importer = ASCFileCls;
    static constexpr Int16 Id = 32577, Width = 480, Height = 582;
    static constexpr Int16 TitleList = StringList::AscTitle, TitleEntry = 1;
    // Skip, format and switchItem are 0 here: this dialog has no check box for the first row, no
    // layout pop-up and no switch button. BasicInit tests each of the three before it sets the
    // item up.
    static constexpr BasicItems Items = {0,  9,  11, 0,  13, 15, 16, 17, 19, 23, 24,
                                         25, 26, 28, 29, 31, 0,  22, 27, 30, 4,  6};
    static constexpr ItemText Texts[] = {{3, 5},   {5, 208}, {7, 6},   {9, 11},  {10, 218},
                                         {12, 12}, {14, 15}, {18, 21}, {20, 25}, {23, 23},
                                         {24, 24}};
    static void Detect(Importer& i) { DetectAscFileFormat(i); }
    static void Fill(ImportOptionsRecord& r, Importer& i, bool fromRecord, bool withText)
    {
        FillAscBasicPreview(r, i, fromRecord, withText);
    }
};

// Has no item table, unlike the basic descriptions, because the advanced dialogs share the numbers
// in namespace Advanced. Picture and Layouts hold what differs between the two.
struct TextAdvancedDialog {
    using Importer = TextFileCls;
    static constexpr Int16 Id = 32500, Width = 590, Height = 744;
    static constexpr Int16 TitleList = StringList::DialogTitles, TitleEntry = 1;
    static constexpr Int16 Picture = 32502;  // the text import's picture
    static constexpr bool Layouts = true;  // the layout radios are the importer's
    static void Detect(Importer& i) { DetectTextFileFormat(i); }
    static void Fill(ImportOptionsRecord& r, Importer& i, bool fromRecord, bool withText)
    {
        FillTextAdvancedPreview(r, i, fromRecord, withText);
    }
};

// With Layouts false, the code that reads or writes the column layout is not compiled for this
// dialog, which matters because the grid's layout pointer is null.
struct AscAdvancedDialog {
    using Importer = ASCFileCls;
    static constexpr Int16 Id = 32576, Width = 590, Height = 744;
    static constexpr Int16 TitleList = StringList::AscTitle, TitleEntry = 1;
    static constexpr Int16 Picture = 32503;  // the other imports' picture
    static constexpr bool Layouts = false;  // texts only: a grid has no layout
    static void Detect(Importer& i) { DetectAscFileFormat(i); }
    static void Fill(ImportOptionsRecord& r, Importer& i, bool fromRecord, bool withText)
    {
        FillAscAdvancedPreview(r, i, fromRecord, withText);
    }
};

// Two unchecked downcasts: the head must be the start of an ImportOptionsRecord, and the record's
// importer must be of D's importer type. The four public dialog functions keep this by pairing
// each importer type with its own dialog procedure.
template <typename D>
typename D::Importer& ImporterOf(SettingsDlgHead& head)
{
    return static_cast<typename D::Importer&>(*static_cast<ImportOptionsRecord&>(head).importer);
}

// Renews the preview after a change in the open dialog. Both flags are false here, whereas the
// init handlers pass true for both when they fill the preview for the first time.
template <typename D>
void Refresh(SettingsDlgHead& head)
{
    D::Fill(static_cast<ImportOptionsRecord&>(head), ImporterOf<D>(head), false, false);
}

// --- basic dialogs ----------------------------------------------------------------------------

template <typename D>
void BasicInit(SettingsDlgHead& head)
{
    constexpr BasicItems I = D::Items;
    const Int16 d = head.dialogId;
    typename D::Importer& importer = ImporterOf<D>(head);
    // The references are bound before the guess runs, yet the items below still show the guessed
    // values, since f reads the importer's fields and holds no copies.
    OptionFields f = FieldsOf(importer);
    D::Detect(importer);
    SetTitleAndButtons(d, D::TitleList, D::TitleEntry);
    SetItemTexts(d, D::Texts, std::size(D::Texts));
    SetItemIcon(d, I.codeIcon, CodeIcon);
    SetItemIcon(d, I.penIcon, PenIcon);
    SetItemIcon(d, I.layerIcon, LayerIcon);
    if (I.switchItem != 0)
        SetItemIcon(d, I.switchItem, SwitchButtonIcon);
    RegisterUserControl(UserControl_Pen, d, I.penControl);
    RegisterUserControl(UserControl_Layer, d, I.layer);
    SetPreviewFonts(d, I.rawText, I.list);
    if (I.skip != 0)
        DGSetCheckBoxState(d, I.skip, f.skipFirstRow != 0);
    DGSetCheckBoxState(d, I.swap, f.swap != 0);
    FillUnitPopup(d, I.unit, f.unitCode);
    // A layout item exists only where the importer has a column layout, so this test also guards
    // the dereference below.
    if (I.format != 0) {
        AddPopupEntries(d, I.format, LayoutTexts, 7);
        // An unknown layout code gives 0, and the pop-up is then left as it is.
        if (const Int16 entry = LayoutIndex(*f.columnLayout))
            DGPopUpSelectItem(d, I.format, entry);
    }
    // Dot comes first and comma second, so the entry number is the separator's code, 1 or 2.
    const Int16 decimalTexts[2] = {13, 14};
    AddPopupEntries(d, I.decimal, decimalTexts, 2);
    if (f.decimalSeparator == 1 || f.decimalSeparator == 2)
        DGPopUpSelectItem(d, I.decimal, Int16(f.decimalSeparator));
    // Both edits start hidden, and at most one is shown again further down, depending on the
    // delimiter.
    DGHideItem(d, I.spaces);
    DGHideItem(d, I.other);
    // The entries stand in the order of DelimiterKind, so the kind is used as the entry number
    // here and the entry as the kind in BasicAccept and BasicChange.
    const Int16 delimiterTexts[4] = {16, 17, 18, 19};
    AddPopupEntries(d, I.delimiter, delimiterTexts, 4);
    if (f.delimiterKind >= Delimiter_Tab && f.delimiterKind <= Delimiter_Other)
        DGPopUpSelectItem(d, I.delimiter, Int16(f.delimiterKind));
    if (f.delimiterKind == Delimiter_Spaces) {
        DGSetItemValLong(d, I.spaces, f.minimumSpaces);
        DGShowItem(d, I.spaces);
    } else if (f.delimiterKind == Delimiter_Other) {
        DGSetItemText(d, I.other, TextUnits(CharacterText(f.delimiterChar)));
        DGShowItem(d, I.other);
    }
    DGSetItemValDouble(d, I.filter, f.filterDistance);
    ShowPointItems(f, d, I.overwrite, I.layer, I.pen, I.penControl, I.number, I.code,
                   I.codeLabel);
    // Comes last, when the format is guessed and every item has its value.
    D::Fill(static_cast<ImportOptionsRecord&>(head), importer, true, true);
}

// Writes the state of the items into the importer. It is handed to SettingsDlgCommonClick as a
// callback, and so is not called directly from the handlers here.
template <typename D>
void BasicAccept(SettingsDlgHead& head)
{
    constexpr BasicItems I = D::Items;
    const Int16 d = head.dialogId;
    OptionFields f = FieldsOf(ImporterOf<D>(head));
    if (I.skip != 0)
        f.skipFirstRow = DGGetCheckBoxState(d, I.skip) ? 1 : 0;
    f.swap = DGGetCheckBoxState(d, I.swap) ? 1 : 0;
    f.unitCode = UnitCodeOfEntry(DGPopUpGetSelected(d, I.unit));
    // Reads the pop-up through the record's dialog id; the null pointer of the grid is never
    // reached because its format item is 0.
    if (I.format != 0)
        *f.columnLayout = ColumnFormatFromPopup(static_cast<ImportOptionsRecord&>(head));
    // Any selection other than the first entry counts as comma.
    f.decimalSeparator = DGPopUpGetSelected(d, I.decimal) == 1 ? 1 : 2;
    AcceptDelimiter(f, DGPopUpGetSelected(d, I.delimiter), d, I.spaces, I.other);
    f.filterDistance = DGGetItemValDouble(d, I.filter);
    AcceptPointItems(f, d, I.overwrite, I.layer, I.pen, I.number, I.code);
}

// Keeps the open dialog consistent after a change: dependent items are shown or enabled, and the
// preview is renewed where the branch calls for it. Most values reach the importer only in
// BasicAccept.
template <typename D>
void BasicChange(SettingsDlgHead& head, Int16 item)
{
    constexpr BasicItems I = D::Items;
    const Int16 d = head.dialogId;
    if (IsOneOf(item, {I.skip, I.format, I.spaces, I.other})) {
        Refresh<D>(head);
    } else if (item == I.swap) {
        Refresh<D>(head);
        DGSetFocus(d, -1);
    } else if (item == I.unit) {
        // Unlike the swap flag or the layout, the unit is stored at once, before the refresh that
        // passes the importer to the preview.
        ImporterOf<D>(head).unitCode = UnitCodeOfEntry(DGPopUpGetSelected(d, I.unit));
        Refresh<D>(head);
    } else if (item == I.delimiter) {
        const Int16 entry = DGPopUpGetSelected(d, I.delimiter);
        // The two edits exclude each other: entry 4 shows the character, entry 3 the number of
        // blanks, and entries 1 and 2 hide both.
        DGSetItemVisible(d, I.other, entry == Delimiter_Other);
        DGSetItemVisible(d, I.spaces, entry == Delimiter_Spaces);
        Refresh<D>(head);
    } else if (item == I.overwrite) {
        const bool on = DGGetCheckBoxState(d, I.overwrite);
        for (Int16 i : {I.codeLabel, I.code, I.number})
            DGSetItemEnable(d, i, on);
    } else if (item == I.number) {
        FilterNumericItemText(d, I.number, I.code, PointCodeClean,
                              ImporterOf<D>(head).pointSettings);
    } else if (item == I.pen) {
        // A typed pen is carried to the user control; BasicTrack handles the opposite direction.
        PenPairEditChanged(d, I.pen, I.penControl);
    }
}

// The shared click handling goes first, and when it takes the click its result is returned
// unchanged. Only the remaining clicks reach the list and the check boxes, and these return 0.
template <typename D>
Int16 BasicClick(SettingsDlgHead& head, Int16 item)
{
    constexpr BasicItems I = D::Items;
    Int16 result = 0;
    if (SettingsDlgCommonClick(head, item, I.layer, I.switchItem, BasicAccept<D>, &result))
        return result;
    if (item == I.list)
        DeselectPreviewRow(head.dialogId, I.list);
    else if (IsOneOf(item, {I.skip, I.swap, I.overwrite}))
        BasicChange<D>(head, item);
    return 0;
}

// Carries a pen chosen in the user control back to the edit, which is the item BasicAccept reads.
template <typename D>
void BasicTrack(SettingsDlgHead& head, Int16 item)
{
    if (item == D::Items.penControl)
        PenPairControlTracked(head.dialogId, D::Items.penControl, D::Items.pen);
}

// --- advanced dialogs -------------------------------------------------------------------------

template <typename D>
void AdvancedInit(SettingsDlgHead& head)
{
    using namespace Advanced;
    const Int16 d = head.dialogId;
    typename D::Importer& importer = ImporterOf<D>(head);
    OptionFields f = FieldsOf(importer);
    SetAdvancedDlgLogo(d, Logo, false, false);
    SetItemIcon(d, 4, D::Picture);
    // Has to run before the radios are selected and the edits filled, since it may replace the
    // layout, decimal separator, delimiter and N they show.
    D::Detect(importer);
    SetTitleAndButtons(d, D::TitleList, D::TitleEntry);
    SetItemTexts(d, Texts, std::size(Texts));
    SetItemIcon(d, CodeIconItem, CodeIcon);
    SetItemIcon(d, PenIconItem, PenIcon);
    SetItemIcon(d, LayerIconItem, LayerIcon);
    SetItemIcon(d, Switch, SwitchButtonIcon);
    RegisterUserControl(UserControl_Pen, d, PenControl);
    RegisterUserControl(UserControl_Layer, d, Layer);
    SetPreviewFonts(d, RawText, List);
    // Here the unused edits are disabled where the basic dialogs hide them; the one that belongs
    // to the current delimiter is enabled again below.
    DGDisableItem(d, OtherEdit);
    DGDisableItem(d, SpacesEdit);
    DGSetItemValDouble(d, Filter, f.filterDistance);
    DGSetCheckBoxState(d, Swap, f.swap != 0);
    DGSetCheckBoxState(d, Skip, f.skipFirstRow != 0);
    // A compile-time test, so that the grid's null layout pointer is never dereferenced although
    // its dialog has the same radio items.
    if constexpr (D::Layouts) {
        // LayoutIndex counts from 1, the radio array from 0: layout 4 gives index 4 and so radio
        // 44.
        if (const Int16 index = LayoutIndex(*f.columnLayout))
            DGSelectRadio(d, LayoutRadios[index - 1]);
    }
    if (f.decimalSeparator == 1 || f.decimalSeparator == 2)
        DGSelectRadio(d, f.decimalSeparator == 1 ? Dot : Comma);
    if (f.delimiterKind >= Delimiter_Tab && f.delimiterKind <= Delimiter_Other)
        DGSelectRadio(d, DelimiterRadios[f.delimiterKind - 1]);
    if (f.delimiterKind == Delimiter_Spaces) {
        DGSetItemValLong(d, SpacesEdit, f.minimumSpaces);
        DGEnableItem(d, SpacesEdit);
    } else if (f.delimiterKind == Delimiter_Other) {
        DGSetItemText(d, OtherEdit, TextUnits(CharacterText(f.delimiterChar)));
        DGEnableItem(d, OtherEdit);
    }
    FillUnitPopup(d, Unit, f.unitCode);
    ShowPointItems(f, d, Overwrite, Layer, Pen, PenControl, Number, Code, CodeLabel);
    D::Fill(static_cast<ImportOptionsRecord&>(head), importer, true, true);
}

// The advanced counterpart of BasicAccept; it ends with the same importer fields set, so either
// dialog can follow the other on one importer.
template <typename D>
void AdvancedAccept(SettingsDlgHead& head)
{
    using namespace Advanced;
    const Int16 d = head.dialogId;
    OptionFields f = FieldsOf(ImporterOf<D>(head));
    f.filterDistance = DGGetItemValDouble(d, Filter);
    f.swap = DGGetCheckBoxState(d, Swap) ? 1 : 0;
    f.skipFirstRow = DGGetCheckBoxState(d, Skip) ? 1 : 0;
    AcceptPointItems(f, d, Overwrite, Layer, Pen, Number, Code);
    if constexpr (D::Layouts)
        *f.columnLayout = ColumnFormatFromRadio(static_cast<ImportOptionsRecord&>(head));
    // The item passed names the group, and the result is the radio checked in it. Anything but Dot
    // counts as comma.
    f.decimalSeparator = DGGetCheckedRadio(d, Dot) == Dot ? 1 : 2;
    const Int16 checked = DGGetCheckedRadio(d, Tab);
    // The fallback is kind 4, kept when the checked radio matches none of the four. Otherwise the
    // index gives the kind: Spaces is at index 2, so kind 3.
    Int32 kind = Delimiter_Other;
    for (Int32 k = 0; k < 4; ++k)
        if (checked == DelimiterRadios[k])
            kind = k + 1;
    AcceptDelimiter(f, kind, d, SpacesEdit, OtherEdit);
}

template <typename D>
void AdvancedChange(SettingsDlgHead& head, Int16 item)
{
    using namespace Advanced;
    const Int16 d = head.dialogId;
    // The same items as LayoutRadios. In the grid dialog they carry texts only, so Layouts below
    // keeps them from causing a refresh.
    const bool layout = IsOneOf(item, {10, 11, 12, 44, 45, 46, 47});
    if ((layout && D::Layouts) || IsOneOf(item, {SpacesEdit, OtherEdit, Skip})) {
        Refresh<D>(head);
    } else if (item == Swap) {
        Refresh<D>(head);
        DGSetFocus(d, -1);
    } else if (IsOneOf(item, {Tab, Semicolon, Spaces, Other})) {
        // The item passed in is the radio just clicked, so it decides which edit is enabled
        // without asking for the checked one. A click on Tab or Semicolon disables both.
        DGSetItemEnable(d, OtherEdit, item == Other);
        DGSetItemEnable(d, SpacesEdit, item == Spaces);
        Refresh<D>(head);
    } else if (item == Overwrite) {
        const bool on = DGGetCheckBoxState(d, Overwrite);
        for (Int16 i : {CodeLabel, Code, Number})
            DGSetItemEnable(d, i, on);
    } else if (item == Number) {
        FilterNumericItemText(d, Number, Code, PointCodeClean, ImporterOf<D>(head).pointSettings);
    } else if (item == Pen) {
        PenPairEditChanged(d, Pen, PenControl);
    } else if (item == Unit) {
        // Stored before the refresh, as in BasicChange, because the preview is given the importer.
        ImporterOf<D>(head).unitCode = UnitCodeOfEntry(DGPopUpGetSelected(d, Unit));
        Refresh<D>(head);
    }
}

// Follows BasicClick. The list of forwarded items is longer because each choice is a radio button
// here and arrives as a click, where the basic dialogs have pop-ups.
template <typename D>
Int16 AdvancedClick(SettingsDlgHead& head, Int16 item)
{
    using namespace Advanced;
    Int16 result = 0;
    if (SettingsDlgCommonClick(head, item, Layer, Switch, AdvancedAccept<D>, &result))
        return result;
    if (item == List)
        DeselectPreviewRow(head.dialogId, List);
    else if (IsOneOf(item, {10, 11, 12, 44, 45, 46, 47, Swap, Dot, Comma, Tab, Semicolon, Spaces,
                            Other, Skip, Overwrite}))
        AdvancedChange<D>(head, item);
    return 0;
}

// Serves both advanced dialogs, the grid's as well as the text import's. It needs no template
// because their pen items have the same numbers.
void TextImportAdvancedDlgTrack(SettingsDlgHead& head, Int16 item)
{
    if (item == Advanced::PenControl)
        PenPairControlTracked(head.dialogId, Advanced::PenControl, Advanced::Pen);
}

// Draws through the shared banner function and is set for the advanced dialogs only; the basic
// handlers have null in this place.
void AdvancedUpdate(SettingsDlgHead& head, Int16 item, DGUserUpdateData* update)
{
    UpdateDialogBanner(head, item, update);
}

// Filled by position: size, then init, accept, click, change, track and update. One table exists
// for each dialog description, and the dialog procedures pass it to the dispatcher.
template <typename D>
constexpr SettingsDlgHandlers BasicHandlers = {
    D::Width, D::Height, BasicInit<D>, BasicAccept<D>, BasicClick<D>, BasicChange<D>,
    BasicTrack<D>, nullptr, nullptr};

template <typename D>
constexpr SettingsDlgHandlers AdvancedHandlers = {
    D::Width, D::Height, AdvancedInit<D>, AdvancedAccept<D>, AdvancedClick<D>, AdvancedChange<D>,
    TextImportAdvancedDlgTrack, AdvancedUpdate, nullptr};

// An ordinary function with the signature of a dialog procedure; its only task is to tie the
// messages to the handler table of one dialog. The three procedures below do the same for theirs.
Int16 TextImportBasicDlgProc(Int16 message, Int16 dialId, Int16 item, void* userData,
                             void* msgData)
{
    return DispatchSettingsDlgMessage(BasicHandlers<TextBasicDialog>, message, dialId, item,
                                      userData, msgData);
}

Int16 AscImportBasicDlgProc(Int16 message, Int16 dialId, Int16 item, void* userData,
                            void* msgData)
{
    return DispatchSettingsDlgMessage(BasicHandlers<AscBasicDialog>, message, dialId, item,
                                      userData, msgData);
}

Int16 TextImportAdvancedDlgProc(Int16 message, Int16 dialId, Int16 item, void* userData,
                                void* msgData)
{
    return DispatchSettingsDlgMessage(AdvancedHandlers<TextAdvancedDialog>, message, dialId,
                                      item, userData, msgData);
}

Int16 AscImportAdvancedDlgProc(Int16 message, Int16 dialId, Int16 item, void* userData,
                               void* msgData)
{
    return DispatchSettingsDlgMessage(AdvancedHandlers<AscAdvancedDialog>, message, dialId,
                                      item, userData, msgData);
}

}  // namespace

// Dialog id, procedure and importer type have to belong together here, since the handlers cast the
// record's importer to the type of their description without a check.
bool TextImportBasicDlg(ImportOptionsRecord& record, TextFileCls& importer)
{
    return ShowImportDialog(TextBasicDialog::Id, TextImportBasicDlgProc, record, importer);
}

bool TextImportAdvancedDlg(ImportOptionsRecord& record, TextFileCls& importer)
{
    return ShowImportDialog(TextAdvancedDialog::Id, TextImportAdvancedDlgProc, record, importer);
}

// Takes the grid importer and the grid's procedure; the item table used from then on is that of
// AscBasicDialog.
bool AscImportBasicDlg(ImportOptionsRecord& record, ASCFileCls& importer)
{
    return ShowImportDialog(AscBasicDialog::Id, AscImportBasicDlgProc, record, importer);
}

bool AscImportAdvancedDlg(ImportOptionsRecord& record, ASCFileCls& importer)
{
    return ShowImportDialog(AscAdvancedDialog::Id, AscImportAdvancedDlgProc, record, importer);
}

// Works only while record.dialogId is the open basic text dialog, whose layout item it reads.
// Entry 2 gives LayoutCodes[1], which is layout 1; with no valid selection the result is 0, which
// is no layout code.
Int32 ColumnFormatFromPopup(const ImportOptionsRecord& record)
{
    const Int16 entry = DGPopUpGetSelected(record.dialogId, TextBasicDialog::Items.format);
    return entry >= 1 && entry <= 7 ? LayoutCodes[entry - 1] : 0;
}

// The same for the advanced text dialog. The first layout radio stands for its group, and the
// checked item is searched in LayoutRadios: radio 44 is at index 3 and gives layout 4. The result
// is 0 when no layout radio is checked.
Int32 ColumnFormatFromRadio(const ImportOptionsRecord& record)
{
    const Int16 checked = DGGetCheckedRadio(record.dialogId, LayoutRadios[0]);
    for (Int16 i = 0; i < 7; ++i)
        if (LayoutRadios[i] == checked)
            return LayoutCodes[i];
    return 0;
}
