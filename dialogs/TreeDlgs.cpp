// dialogs/TreeDlgs.cpp - the tree settings pair and the 2D symbol pair over it.
#include "dialogs/TreeDlgs.h"

#include "dialogs/DialogServices.h"

#include "common/LibPartLookup.h"
#include "common/ResString.h"
#include "common/StringLists.h"
#include "model/SettingsHostDefaults.h"

#include "HostDialogs.h"
#include "HostLibrary.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <span>

namespace {

constexpr Int16 TitleEntry = 157;  // "Tree settings", of the item texts
constexpr Int16 SymbolImageBase = 32660;
constexpr Int16 BrowseIcon = 32681;
constexpr Int32 MessageObjectSettings = 66;
constexpr Int16 ObjectLibrary = 4;

// Shared by the tree dialogs of the whole program and filled by SetTreeDlgServices. Until then its
// callbacks are expected to be null, so the click handlers test a callback before calling it. A
// new use needs the same test.
TreeDlgServices services;

// The items of one tree dialog; the two dialogs differ only in their numbers.
struct TreeItems {
    // The initialisers below are positional: 25 numbers in exactly this member order. A member
    // inserted or moved here shifts the later numbers in both tables without a compile error,
    // because the members share one type.
    Int16 height, angle, diameter, resolution;
    Int16 branchSlider, branchEdit, levelSlider, levelEdit;
    Int16 trunkPopup, leafPopup, trunkName, leafName, trunkBrowse, leafBrowse;
    Int16 doubled, trunkPreview, leafPreview, trunkMaterial, leafMaterial;
    Int16 symbolImage, symbolButton, load, save, layer, switchItem;
};
constexpr TreeItems BasicItems{8,  10, 12, 13, 19, 20, 25, 26, 31, 32, 33, 34, 35,
                               36, 37, 38, 39, 43, 45, 48, 49, 54, 55, 58, 59};
constexpr TreeItems AdvancedItems{8,  10, 12, 13, 18, 19, 23, 24, 28, 29, 30, 31, 32,
                                  33, 34, 35, 36, 39, 41, 43, 44, 48, 49, 51, 52};

// Pairs a dialog item with a second number, whose meaning depends on the table: an entry of the
// dialog text list in the text tables, an icon resource in the icon tables.
struct ItemNumber {
    Int16 item, number;
};
constexpr ItemNumber BasicTexts[] = {{5, 113},  {11, 114}, {15, 115}, {21, 116}, {27, 145},
                                     {29, 155}, {30, 156}, {37, 154}, {40, 117}, {42, 155},
                                     {44, 156}, {46, 118}, {50, 157}, {54, 158}, {55, 159}};
constexpr ItemNumber BasicIcons[] = {{7, 32671},  {9, 32672},  {14, 32685}, {17, 32673},
                                     {18, 32674}, {23, 32675}, {24, 32676}, {35, BrowseIcon},
                                     {36, BrowseIcon}, {49, BrowseIcon}, {52, 32683},
                                     {53, 32684}, {57, 32541}, {59, SwitchButtonIcon}};
constexpr ItemNumber AdvancedTexts[] = {{6, 113},  {15, 115}, {20, 116}, {25, 145}, {37, 117},
                                        {42, 118}, {45, 157}, {11, 114}, {26, 155}, {27, 156},
                                        {34, 154}, {38, 155}, {40, 156}, {48, 158}, {49, 159}};
constexpr ItemNumber AdvancedIcons[] = {{4, 32520},  {7, 32671},  {9, 32672},  {14, 32685},
                                        {16, 32673}, {17, 32674}, {21, 32675}, {22, 32676},
                                        {32, BrowseIcon}, {33, BrowseIcon}, {44, BrowseIcon},
                                        {46, 32683}, {47, 32684}, {50, 32541},
                                        {52, SwitchButtonIcon}};
// The position in the array plus one is the popup entry, and the code depends on it: trunk entry 4
// and leaf entry 5, the last of their lists, are the custom choices and share text 149. Reordering
// these would break SelectStyle, TreeReadItems and the part name functions.
constexpr Int16 TrunkEntries[] = {146, 147, 148, 149};
constexpr Int16 LeafEntries[] = {150, 151, 152, 153, 149};

// Accept order of the tree dialogs and of the 2D dialogs.
constexpr Int16 TreeAcceptOrder[] = {24, 25, 26, 0,  1,  2,  3,  6,  7,  4,  5,
                                     21, 22, 23, 31, 32, 8,  9,  10, 11, 12, 13,
                                     14, 15, 16, 17, 27, 18, 29, 28, 19, 20, 30};
// These 17 indices are also the tail of the tree order, which covers 0 to 32 once each. The symbol
// pair changes the tree dialog's work record, so the symbol fields must be compared a second time
// when the tree dialog itself is accepted.
constexpr Int16 SymbolAcceptOrder[] = {8,  9,  10, 11, 12, 13, 14, 15, 16,
                                       17, 27, 18, 29, 28, 19, 20, 30};

// The downcast holds because the handler tables in this file are used with TreeDlgData alone. A
// handler given another kind of head would read foreign memory.
TreeDlgData& DataOf(SettingsDlgHead& head) { return static_cast<TreeDlgData&>(head); }
const TreeItems& ItemsOf(const SettingsDlgHead& head)
{
    return head.dialogId == TreeAdvancedDlgId ? AdvancedItems : BasicItems;
}

MV_String Text(Int16 entry) { return LocalString(StringList::DialogTexts, entry); }
void SetText(Int16 d, Int16 item, const MV_String& text) { DGSetItemText(d, item, TextUnits(text)); }
Int32 ItemInt(Int16 d, Int16 item) { return Int32(DGGetItemValLong(d, item)); }
void SetInt(Int16 d, Int16 item, Int32 value) { DGSetItemValLong(d, item, value); }

// A 2D symbol style outside 1 to 6 (a part or preset without one) counts as style 1.
Int32 SymbolStyle(const TreeSettings& s) { return s.symbolType >= 1 && s.symbolType <= 6 ? s.symbolType : 1; }

// When work's field differs from the target's, the target takes it and its flag is set.
void AcceptTreeField(TreeSettings& target, const TreeSettings& work, UInt8 (&modified)[TreeFlagCount],
                     Int16 index)
{
    // An index that is neither an integer nor a real field is treated as text, so the type tests
    // must come in the same order here and in the copy below.
    bool differs = false;
    if (IsTreeIntField(index))
        differs = work.GetInt(index) != target.GetInt(index);
    else if (IsTreeRealField(index))
        differs = !(std::fabs(work.GetReal(index) - target.GetReal(index)) < kSettingsRealTolerance);
    else
        differs = CompareText(work.GetText(index), 0, target.GetText(index), 0, 0) != 0;
    if (!differs)
        return;
    if (IsTreeIntField(index))
        target.SetInt(index, work.GetInt(index));
    else if (IsTreeRealField(index))
        target.SetReal(index, work.GetReal(index));
    else
        target.SetText(index, work.GetText(index));
    // Flags are set here and not cleared, so a mark carried in from an earlier dialog survives
    // even when this comparison finds no difference.
    modified[index] = 1;
}

// Takes the array by reference so that its length comes from the type. Target, work and flags must
// belong together: the values in work are compared with whatever data.target points to at this
// moment.
template <size_t N>
void AcceptInOrder(TreeDlgData& data, const Int16 (&order)[N])
{
    for (const Int16 index : order)
        AcceptTreeField(*data.target, data.work, data.modified, index);
}

using Numbers = std::span<const ItemNumber>;

void SetTextsAndIcons(Int16 d, Numbers texts, Numbers icons)
{
    for (const ItemNumber& t : texts)
        SetText(d, t.item, Text(t.number));
    for (const ItemNumber& icon : icons)
        SetItemIcon(d, icon.item, icon.number);
}

void FillPopup(Int16 d, Int16 item, const Int16* entries, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        // Popup positions count from 1 while the array counts from 0, hence the shift. The entry
        // has to be inserted before its text can be set.
        const Int16 position = Int16(i + 1);
        DGPopUpInsertItem(d, item, position);
        DGPopUpSetItemText(d, item, position, TextUnits(Text(entries[i])));
    }
}

// Leaf styles are stored from 0, with -1 for the custom part, while entries run from 1: style 0
// gives entry 1, style 3 gives entry 4 and -1 gives entry 5. TreeReadItems holds the inverse and
// must change with it.
Int16 LeafEntryOf(Int16 leafStyle) { return leafStyle == -1 ? 5 : Int16(leafStyle + 1); }

// --- styles --------------------------------------------------------------------------------------

void SelectStyle(TreeDlgData& data, bool trunk)
{
    // Derives everything from the popup's current entry, so the popup must be set first. It
    // refreshes the name, the browse button and the preview index but leaves the style fields in
    // work alone; TreeReadItems fetches those later.
    const Int16 d = data.dialogId;
    const TreeItems& items = ItemsOf(data);
    const Int16 popup = trunk ? items.trunkPopup : items.leafPopup;
    const Int16 browse = trunk ? items.trunkBrowse : items.leafBrowse;
    const Int16 entry = DGPopUpGetSelected(d, popup);
    DGDisableItem(d, browse);
    const MV_String name = trunk ? TrunkStylePartName(entry, data.work) : LeafStylePartName(entry, data.work);
    // Entries outside the fixed styles count as custom, including 0. This matches the range tests
    // in TrunkStylePartName and LeafStylePartName, which return the custom part of work for the
    // same entries.
    const bool custom = trunk ? (entry < 1 || entry > 3) : (entry < 1 || entry > 4);
    if (custom)
        DGEnableItem(d, browse);
    SetText(d, trunk ? items.trunkName : items.leafName, name);
    (trunk ? data.extras.trunkPartIndex : data.extras.leafPartIndex) = FindTreeStylePart(name);
    DGRedrawItem(d, trunk ? items.trunkPreview : items.leafPreview);
}

// The host's object settings dialog over the parts of the style's subtype, from the custom part.
void BrowseStyle(TreeDlgData& data, bool trunk)
{
    // Changes work and the items only after a part was chosen and its name found. A cancel ends
    // silently, while another error or an empty name shows a message; in both cases the previous
    // custom part stays.
    const Int16 d = data.dialogId;
    const TreeItems& items = ItemsOf(data);
    // A reference into work, so the assignment near the end stores the choice at once. The
    // caller's record is still untouched until the dialog is accepted.
    MV_String& custom = trunk ? data.work.trunkPart : data.work.leafPart;
    Int32 index = GetLibPartIndexByName(custom, ObjectLibrary);
    API_LibPart subtype{};
    const char* subtypeName = trunk ? "RV_Trunk_SubType" : "RV_Leaves_SubType";
    const bool hasSubtype =
        FindLibPartByName(MV_String(subtypeName, MV_EncodingSystem), ObjectLibrary, &subtype) == NoError;
    // Forces a terminator into the last place of the fixed-size buffer, because the array is
    // handed on below as a plain string. When the subtype was not found, null is passed instead.
    subtype.ownUnID[API_LibPartUnIDLen - 1] = 0;
    const GSErrCode err = AskObjectSettings(&index, nullptr, hasSubtype ? subtype.ownUnID : nullptr,
                                            API_ObjectID, 0, true);
    if (err == APIERR_CANCEL)
        return;
    const MV_String name = err == NoError ? GetLibPartNameByIndex(index) : MV_String();
    if (err != NoError || name.length == 0) {
        if (services.showMessage != nullptr)
            services.showMessage(MessageObjectSettings);
        return;
    }
    custom = name;
    SetText(d, trunk ? items.trunkName : items.leafName, name);
    (trunk ? data.extras.trunkPartIndex : data.extras.leafPartIndex) = index;
    DGRedrawItem(d, trunk ? items.trunkPreview : items.leafPreview);
}

// --- tree dialogs ----------------------------------------------------------------------------------

void SetLevelItems(Int16 d, const TreeItems& items, Int32 levels)
{
    // The edit and the slider show the same number, so they are written together; setting one
    // alone would leave two different values for TreeReadItems to store.
    SetInt(d, items.levelEdit, levels);
    SetInt(d, items.levelSlider, levels);
}

void SetBranchItems(Int16 d, const TreeItems& items, Int32 branches)
{
    SetInt(d, items.branchEdit, branches);
    SetInt(d, items.branchSlider, branches);
}

// The items from work (at init from the target, after a load from work). A negative angle shows
// the drooping tree's complexity 2, as typing one does.
void ShowValues(TreeDlgData& data, const TreeSettings& s)
{
    // The popups must already be filled, since their entries are selected here. SelectStyle runs
    // last for both styles because it reads the selected entries back to find names and previews.
    const Int16 d = data.dialogId;
    const TreeItems& items = ItemsOf(data);
    DGSetItemValDouble(d, items.height, s.height);
    DGSetItemValDouble(d, items.angle, s.angle);
    DGSetItemValDouble(d, items.diameter, s.trunk);
    SetInt(d, items.resolution, s.resolution);
    SetBranchItems(d, items, s.branches);
    SetLevelItems(d, items, s.angle < 0.0 ? 2 : s.levels);
    // Work is corrected only when it is itself the source, as after a loaded preset. At init the
    // source is the target, which is const here and keeps its own level count; the 2 shown reaches
    // work when the items are read.
    if (s.angle < 0.0 && &s == &data.work) {
        data.work.levels = 2;
        data.work.levelsSlider = 2;
    }
    DGPopUpSelectItem(d, items.trunkPopup, s.trunkStyle);
    DGSetCheckBoxState(d, items.doubled, s.doubled != 0);
    DGPopUpSelectItem(d, items.leafPopup, LeafEntryOf(s.leafStyle));
    SetInt(d, items.trunkMaterial, s.trunkMaterial);
    SetInt(d, items.leafMaterial, s.leafMaterial);
    SetItemIcon(d, items.symbolImage, Int16(SymbolImageBase + SymbolStyle(s)));
    SetInt(d, items.layer, s.layer);
    SelectStyle(data, true);
    SelectStyle(data, false);
}

void TreeInit(SettingsDlgHead& head)
{
    TreeDlgData& data = DataOf(head);
    const Int16 d = data.dialogId;
    // One init serves both dialogs: the item numbers come from ItemsOf, and this test picks the
    // header, texts and icons that differ.
    const bool advanced = d == TreeAdvancedDlgId;
    const TreeItems& items = ItemsOf(head);
    if (advanced)
        SetAdvancedDlgLogo(d, 5, false, false);
    else
        SetSettingsDlgHeader(d, 3, data.extras.headerMode, data.extras.editedCount);
    DGSetDialogTitle(d, TextUnits(Text(TitleEntry)));
    SetText(d, 1, CommonText(64));
    SetText(d, 2, CommonText(5));
    SetTextsAndIcons(d, advanced ? Numbers(AdvancedTexts) : Numbers(BasicTexts),
                     advanced ? Numbers(AdvancedIcons) : Numbers(BasicIcons));
    FillPopup(d, items.trunkPopup, TrunkEntries, std::size(TrunkEntries));
    FillPopup(d, items.leafPopup, LeafEntries, std::size(LeafEntries));
    RegisterUserControl(UserControl_Material, d, items.trunkMaterial);
    RegisterUserControl(UserControl_Material, d, items.leafMaterial);
    RegisterUserControl(UserControl_Layer, d, items.layer);
    // Comes after the popups are filled and the user controls registered, as it selects entries
    // and sets values in them. It shows the target, so a caller wanting other starting values must
    // put them there.
    ShowValues(data, *data.target);
}

// The items into work; the 2D fields are work's own (the 2D pair writes them there).
void TreeReadItems(SettingsDlgHead& head)
{
    TreeDlgData& data = DataOf(head);
    const Int16 d = data.dialogId;
    const TreeItems& items = ItemsOf(head);
    TreeSettings& w = data.work;
    w.height = DGGetItemValDouble(d, items.height);
    w.angle = DGGetItemValDouble(d, items.angle);
    w.trunk = DGGetItemValDouble(d, items.diameter);
    w.branches = ItemInt(d, items.branchEdit);
    w.branchesSlider = ItemInt(d, items.branchSlider);
    w.levels = ItemInt(d, items.levelEdit);
    w.levelsSlider = ItemInt(d, items.levelSlider);
    w.doubled = DGGetCheckBoxState(d, items.doubled) ? 1 : 0;
    w.layer = ItemInt(d, items.layer);
    w.trunkMaterial = ItemInt(d, items.trunkMaterial);
    w.leafMaterial = ItemInt(d, items.leafMaterial);
    w.resolution = ItemInt(d, items.resolution);
    w.trunkStyle = DGPopUpGetSelected(d, items.trunkPopup);
    const Int16 leaf = DGPopUpGetSelected(d, items.leafPopup);
    // The inverse of LeafEntryOf: entry 5 becomes -1, entry 1 becomes 0 and entry 4 becomes 3. The
    // trunk style needs no shift, as its stored number is the entry itself.
    w.leafStyle = leaf == 5 ? -1 : Int16(leaf - 1);
    // The name item also shows the part of a fixed style, so it is stored only for the custom
    // style. Without this test, choosing a fixed style would overwrite the remembered custom part
    // with a name such as RV_Trunk_01.
    if (w.trunkStyle == 4)
        w.trunkPart = GetItemString(d, items.trunkName);
    if (w.leafStyle == -1)
        w.leafPart = GetItemString(d, items.leafName);
}

void TreeAccept(SettingsDlgHead& head)
{
    TreeReadItems(head);
    AcceptInOrder(DataOf(head), TreeAcceptOrder);
}

// A complexity above the cap becomes the cap, in work and the items.
void CapLevels(TreeDlgData& data, Int32 cap)
{
    // Compares with work and not with the items, so the change handlers must store a new value in
    // work before the other value is capped. Counts at or below the cap stay as they are; the cap
    // never raises one.
    if (data.work.levels <= cap)
        return;
    data.work.levels = data.work.levelsSlider = cap;
    SetLevelItems(data.dialogId, ItemsOf(data), cap);
}

// The counterpart of CapLevels for the branch count, called when the complexity was the value
// changed.
void CapBranches(TreeDlgData& data, Int32 cap)
{
    if (data.work.branches <= cap)
        return;
    data.work.branches = data.work.branchesSlider = cap;
    SetBranchItems(data.dialogId, ItemsOf(data), cap);
}

void AngleChanged(TreeDlgData& data)
{
    const Int16 d = data.dialogId;
    const TreeItems& items = ItemsOf(data);
    // Leaves an angle of -15 or less, or of 20 or more. Values between move to the limit of their
    // own sign: -5 becomes -15, while 0 and 12 become 20. The corrected angle goes to the item
    // alone and reaches work when the items are read.
    const double a = DGGetItemValDouble(d, items.angle);
    if (a < 0.0) {
        data.work.levels = data.work.levelsSlider = 2;
        data.work.branches = data.work.branchesSlider = 7;
        SetLevelItems(d, items, 2);
        SetBranchItems(d, items, 7);
        // Entry 3 stands for RV_Leaves_02 in LeafStylePartName, so the popup and the name set on
        // the next line must stay in step with that table.
        DGPopUpSelectItem(d, items.leafPopup, 3);
        SetText(d, items.leafName, MV_String("RV_Leaves_02", MV_EncodingSystem));
        if (a > -15.0)
            DGSetItemValDouble(d, items.angle, -15.0);
    } else if (a < 20.0) {
        DGSetItemValDouble(d, items.angle, 20.0);
    }
}

void BranchesChanged(TreeDlgData& data, Int16 item)
{
    // More branches allow less complexity: up to 3 branches set no cap, 4 allow 4, 5 to 7 allow 3,
    // and 8 or more allow 2. With complexity 5, changing the branches to 6 lowers it to 3. The
    // changed value wins and the other gives way.
    const Int32 v = ItemInt(data.dialogId, item);
    data.work.branches = data.work.branchesSlider = v;
    SetBranchItems(data.dialogId, ItemsOf(data), v);
    if (v == 4)
        CapLevels(data, 4);
    else if (v >= 5 && v <= 7)
        CapLevels(data, 3);
    else if (v >= 8)
        CapLevels(data, 2);
}

void LevelsChanged(TreeDlgData& data, Int16 item)
{
    const Int16 d = data.dialogId;
    const TreeItems& items = ItemsOf(data);
    // A negative angle fixes the complexity at 2, whatever was typed or dragged. Writing the
    // result to both items puts the rejected number back to 2.
    const Int32 c = DGGetItemValDouble(d, items.angle) < 0.0 ? 2 : ItemInt(d, item);
    data.work.levels = data.work.levelsSlider = c;
    SetLevelItems(d, items, c);
    // The same limits as in BranchesChanged, seen from the other side: complexity 3 allows 7
    // branches, 4 allows 4 and 5 allows 3. With 7 branches, choosing complexity 4 lowers them to
    // 4. Both tables must be changed together, or the result would depend on which value was
    // edited last.
    if (c == 3)
        CapBranches(data, 7);
    else if (c == 4)
        CapBranches(data, 4);
    else if (c == 5)
        CapBranches(data, 3);
}

void TreeChange(SettingsDlgHead& head, Int16 item)
{
    TreeDlgData& data = DataOf(head);
    const TreeItems& items = ItemsOf(head);
    // Edit and slider of a pair share one handler, which receives the item that changed and copies
    // its value to the other. Items not named here need no reaction, since TreeReadItems collects
    // them later.
    if (item == items.angle)
        AngleChanged(data);
    else if (item == items.branchEdit || item == items.branchSlider)
        BranchesChanged(data, item);
    else if (item == items.levelEdit || item == items.levelSlider)
        LevelsChanged(data, item);
    else if (item == items.trunkPopup)
        SelectStyle(data, true);
    else if (item == items.leafPopup)
        SelectStyle(data, false);
}

Int16 TreeClick(SettingsDlgHead& head, Int16 item)
{
    TreeDlgData& data = DataOf(head);
    const TreeItems& items = ItemsOf(head);
    Int16 result = 0;
    // The clicks common to the settings dialogs are tried first, and a handled one decides the
    // result. The clicks below return 0.
    if (SettingsDlgCommonClick(head, item, items.layer, items.switchItem, TreeReadItems, &result))
        return result;
    if (item == items.trunkBrowse || item == items.leafBrowse) {
        BrowseStyle(data, item == items.trunkBrowse);
    } else if (item == items.symbolButton) {
        // The symbol pair edits work directly, so its changes reach the target only if this dialog
        // is accepted too. Values typed in this dialog need not be read first: the pair edits the
        // symbol fields, and TreeReadItems leaves those alone.
        Tree2DSettingsDlg(data.work, data.modified);
        SetItemIcon(data.dialogId, items.symbolImage, Int16(SymbolImageBase + SymbolStyle(data.work)));
    } else if (item == items.load) {
        if (services.loadPreset != nullptr && services.loadPreset(data.work))
            ShowValues(data, data.work);
    } else if (item == items.save) {
        // Work may lag behind the items, because most edits are not stored as they happen. Reading
        // them first makes the preset hold what the dialog shows.
        TreeReadItems(head);
        if (services.savePreset != nullptr)
            services.savePreset(data.work);
    }
    return 0;
}

void TreeUpdate(SettingsDlgHead& head, Int16 item, DGUserUpdateData* update)
{
    TreeDlgData& data = DataOf(head);
    const TreeItems& items = ItemsOf(head);
    // Item 3 is the banner in the advanced dialog alone, hence the test of the dialog number.
    // Previews are drawn for a positive part index; FindTreeStylePart gives -1 for a part not
    // found, which leaves the preview undrawn.
    if (head.dialogId == TreeAdvancedDlgId && item == 3)
        UpdateDialogBanner(head, item, update);
    else if (item == items.trunkPreview && data.extras.trunkPartIndex > 0)
        DrawImageInUserItem(update, data.extras.trunkPartIndex, false);
    else if (item == items.leafPreview && data.extras.leafPartIndex > 0)
        DrawImageInUserItem(update, data.extras.leafPartIndex, false);
}

// Must stay a compile-time constant, because it is a template argument of SettingsDlgProc. The
// slot left null before TreeUpdate is the one where the symbol dialogs put their tracking handler;
// the tree dialogs have none.
constexpr SettingsDlgHandlers TreeBasicHandlers{595,        583,       TreeInit,   TreeAccept,
                                                TreeClick,  TreeChange, nullptr,   TreeUpdate,
                                                nullptr};
constexpr SettingsDlgHandlers TreeAdvancedHandlers{705,        518,       TreeInit,   TreeAccept,
                                                   TreeClick,  TreeChange, nullptr,   TreeUpdate,
                                                   nullptr};

// --- 2D symbol dialogs -------------------------------------------------------------------------------

struct SymbolItems {
    // Index i joins a pen control, its edit and its entry in PenKinds, so the three arrays must
    // keep the same order. For the text pen the control comes before the edit, although its item
    // number is the higher one.
    Int16 penControls[4], penEdits[4];
    Int16 sun, direction, showText, text, font, size, textPenControl, textPenEdit, switchItem;
};
constexpr SymbolItems SymbolBasicItems{{12, 15, 17, 19}, {11, 14, 16, 18}, 23, 25, 28, 29, 30, 32,
                                       36, 35, 37};
constexpr SymbolItems SymbolAdvancedItems{{11, 14, 16, 18}, {10, 13, 15, 17}, 21, 23, 25, 26, 27,
                                          29, 33, 32, 34};
constexpr Int32 PenKinds[4] = {UserControl_PenAlt, UserControl_Pen, UserControl_PenAlt,
                               UserControl_PenAlt};
constexpr ItemNumber SymbolBasicTexts[] = {{9, 124}, {20, 125}, {26, 126}, {28, 127}};
constexpr ItemNumber SymbolAdvancedTexts[] = {{9, 124}, {19, 125}, {24, 126}, {25, 127}};
constexpr ItemNumber SymbolBasicIcons[] = {{13, 32667}, {22, 32668}, {24, 32669}, {31, 32618},
                                           {34, 32670}, {37, SwitchButtonIcon}};
constexpr ItemNumber SymbolAdvancedIcons[] = {{12, 32667}, {20, 32668}, {22, 32669}, {28, 32618},
                                              {31, 32670}, {34, SwitchButtonIcon}};
constexpr Int16 TextLimit = 127;

const SymbolItems& SymbolItemsOf(const SettingsDlgHead& head)
{
    return head.dialogId == Tree2DAdvancedDlgId ? SymbolAdvancedItems : SymbolBasicItems;
}

void SymbolInit(SettingsDlgHead& head)
{
    TreeDlgData& data = DataOf(head);
    const Int16 d = data.dialogId;
    const bool advanced = d == Tree2DAdvancedDlgId;
    const SymbolItems& items = SymbolItemsOf(head);
    // The items are filled from the target and not from work. Tree2DSettingsDlg relies on this
    // when it switches dialogs: it points the target at a copy of the values typed so far.
    const TreeSettings& s = *data.target;
    SetSettingsDlgStandardTexts(d, 25);
    SetTextsAndIcons(d, advanced ? Numbers(SymbolAdvancedTexts) : Numbers(SymbolBasicTexts),
                     advanced ? Numbers(SymbolAdvancedIcons) : Numbers(SymbolBasicIcons));
    for (Int16 style = 1; style <= 6; ++style)
        SetItemIcon(d, Int16(style + 2), Int16(SymbolImageBase + style));
    for (int i = 0; i < 4; ++i)
        RegisterUserControl(PenKinds[i], d, items.penControls[i]);
    RegisterUserControl(UserControl_PenAlt, d, items.textPenControl);
    // The six style radios are items 3 to 8, so style 1 is item 3 and style 6 is item 8.
    // SymbolReadItems subtracts the same 2.
    DGSelectRadio(d, Int16(SymbolStyle(s) + 2));
    for (int i = 0; i < 4; ++i) {
        SetInt(d, items.penControls[i], s.pens[i]);
        SetInt(d, items.penEdits[i], s.penEdits[i]);
    }
    DGSetCheckBoxState(d, items.sun, s.sun != 0);
    DGSetItemValDouble(d, items.direction, s.shadowDirection);
    DGSetCheckBoxState(d, items.showText, s.showText != 0);
    SetText(d, items.text, s.text);
    DGSetItemValDouble(d, items.size, s.textSize);
    SetInt(d, items.textPenControl, s.textPen);
    SetInt(d, items.textPenEdit, s.textPenEdit);
    FillFontPopup(d, items.font, s.font, GetDefaultTextFontName(), FontNames());
}

void SymbolReadItems(SettingsDlgHead& head)
{
    TreeDlgData& data = DataOf(head);
    const Int16 d = data.dialogId;
    const SymbolItems& items = SymbolItemsOf(head);
    TreeSettings& w = data.work;
    const Int16 radio = DGGetCheckedRadio(d, 3);
    // A checked item outside 3 to 8 falls back to style 1, the same default SymbolStyle uses for
    // display.
    w.symbolType = radio >= 3 && radio <= 8 ? radio - 2 : 1;
    for (int i = 0; i < 4; ++i) {
        w.pens[i] = ItemInt(d, items.penControls[i]);
        w.penEdits[i] = ItemInt(d, items.penEdits[i]);
    }
    w.sun = DGGetCheckBoxState(d, items.sun) ? 1 : 0;
    w.shadowDirection = DGGetItemValDouble(d, items.direction);
    w.showText = DGGetCheckBoxState(d, items.showText) ? 1 : 0;
    w.text = GetItemString(d, items.text);
    // Cuts the text in work before it is compared with the target: of 130 characters the first 127
    // remain. A longer text already in the target therefore counts as changed on OK.
    if (w.text.length > TextLimit)
        w.text = w.text.Substring(0, TextLimit);
    w.textSize = DGGetItemValDouble(d, items.size);
    w.textPen = ItemInt(d, items.textPenControl);
    w.textPenEdit = ItemInt(d, items.textPenEdit);
    w.font = GetPopupItemString(d, items.font, 0);
}

void SymbolAccept(SettingsDlgHead& head)
{
    SymbolReadItems(head);
    AcceptInOrder(DataOf(head), SymbolAcceptOrder);
}

Int16 SymbolClick(SettingsDlgHead& head, Int16 item)
{
    Int16 result = 0;
    // OK is answered here and does not go through the common click handling. For other items the
    // result stays 0 unless that handling sets it.
    if (item == 1)
        return 1;  // no layer here
    SettingsDlgCommonClick(head, item, 0, SymbolItemsOf(head).switchItem, SymbolReadItems, &result);
    return result;
}

void SymbolChange(SettingsDlgHead& head, Int16 item)
{
    // Carries a typed pen number over to the control beside it; SymbolTrack does the reverse. Both
    // values are stored separately by SymbolReadItems, so both directions are needed.
    const SymbolItems& items = SymbolItemsOf(head);
    for (int i = 0; i < 4; ++i)
        if (item == items.penEdits[i])
            PenPairEditChanged(head.dialogId, item, items.penControls[i]);
    if (item == items.textPenEdit)
        PenPairEditChanged(head.dialogId, item, items.textPenControl);
}

void SymbolTrack(SettingsDlgHead& head, Int16 item)
{
    const SymbolItems& items = SymbolItemsOf(head);
    for (int i = 0; i < 4; ++i)
        if (item == items.penControls[i])
            PenPairControlTracked(head.dialogId, item, items.penEdits[i]);
    if (item == items.textPenControl)
        PenPairControlTracked(head.dialogId, item, items.textPenEdit);
}

constexpr SettingsDlgHandlers SymbolBasicHandlers{350,         430,          SymbolInit,
                                                  SymbolAccept, SymbolClick, SymbolChange,
                                                  SymbolTrack,  nullptr,     nullptr};
constexpr SettingsDlgHandlers SymbolAdvancedHandlers{350,         428,          SymbolInit,
                                                     SymbolAccept, SymbolClick, SymbolChange,
                                                     SymbolTrack,  nullptr,     nullptr};

// One 2D dialog on data (target and work set by the caller, the flags carried): true on OK.
bool RunSymbolDlg(TreeDlgData& data, bool advanced)
{
    // Cleared before each showing because the caller reads it after a false return to tell a
    // switch from a cancel. A flag left from the previous showing would turn a cancel into another
    // switch.
    data.switchRequested = 0;
    return advanced ? RunSettingsDlgModal(Tree2DAdvancedDlgId,
                                          SettingsDlgProc<SymbolAdvancedHandlers>, &data) == 1
                    : RunSettingsDlgModal(Tree2DBasicDlgId, SettingsDlgProc<SymbolBasicHandlers>,
                                          &data) == 1;
}

}  // namespace

// Copies the whole set, so a later call replaces all callbacks and one left null disables its
// action.
void SetTreeDlgServices(const TreeDlgServices& installed) { services = installed; }

MV_String TrunkStylePartName(Int16 entry, const TreeSettings& work)
{
    // The position is the popup entry minus one. An entry outside the table yields the custom part
    // of work, so this also serves the custom choice.
    static const char* const parts[] = {"RV_Trunk_01", "RV_Trunk_02", "RV_Trunk_03"};
    if (entry >= 1 && entry <= 3)
        return MV_String(parts[entry - 1], MV_EncodingSystem);
    return work.trunkPart;
}

MV_String LeafStylePartName(Int16 entry, const TreeSettings& work)
{
    // Entries 2 and 4 share one part. The part name therefore does not identify the leaf style;
    // the stored style number does.
    static const char* const parts[] = {"RV_Leaves_00", "RV_Leaves_01", "RV_Leaves_02",
                                        "RV_Leaves_01"};
    if (entry >= 1 && entry <= 4)
        return MV_String(parts[entry - 1], MV_EncodingSystem);
    return work.leafPart;
}

Int32 FindTreeStylePart(const MV_String& name)
{
    MV_String base = name;
    // The name is cut at its last dot before the lookup: Oak.gsm is searched as Oak. A name that
    // is empty, or becomes so because its only dot comes first, gives -1 without a search.
    const Int32 dot = name.FindLastChar('.');
    if (dot >= 0)
        base = name.Substring(0, UInt32(dot));
    API_LibPart part{};
    if (base.length == 0 || FindLibPartByName(base, ObjectLibrary, &part) != NoError)
        return -1;
    return part.index;
}

bool TreeBasicDlg(TreeDlgData& data, TreeSettings* settings)
{
    return ShowSettingsDlg(data, settings, TreeBasicDlgId, SettingsDlgProc<TreeBasicHandlers>);
}

bool TreeAdvancedDlg(TreeDlgData& data, TreeSettings* settings)
{
    return ShowSettingsDlg(data, settings, TreeAdvancedDlgId,
                           SettingsDlgProc<TreeAdvancedHandlers>);
}

Int32 RunTreeSettingsDialogs(TreeSettings& settings, UInt8 (&modified)[TreeFlagCount],
                             Int16 headerMode, Int32 editedCount)
{
    // Turns the pair's boolean into the numeric answer used by callers: 0 for confirmed, 1
    // otherwise.
    return RunHeaderedSettingsPair<TreeDlgData>(settings, modified, headerMode, editedCount,
                                                TreeBasicDlg, TreeAdvancedDlg)
               ? 0
               : 1;
}

Int32 Tree2DSettingsDlg(TreeSettings& settings, UInt8 (&modified)[TreeFlagCount])
{
    // Alternates between the two dialogs until one is confirmed or cancelled. Settings and flags
    // are written back only on OK, so a cancel after several switches leaves the caller's values
    // as they were.
    TreeDlgData basic;
    TreeDlgData advanced;
    // The parameter is a reference to an array, so sizeof gives the size of the whole array. With
    // a plain pointer parameter it would give the pointer's size and copy too little.
    std::memcpy(basic.modified, modified, sizeof(modified));
    basic.work = settings;
    TreeSettings first = settings;
    basic.target = &first;
    if (RunSymbolDlg(basic, false)) {
        settings = first;
        std::memcpy(modified, basic.modified, sizeof(modified));
        return 0;
    }
    while (basic.switchRequested != 0) {
        // The next dialog displays its target, so the values typed so far must become the target
        // as well as work. The copy lives for one pass of the loop, and so does fromAdvanced
        // below; each target must be set again before its dialog is shown.
        TreeSettings fromBasic = basic.work;
        advanced.target = &fromBasic;
        std::memcpy(advanced.modified, basic.modified, sizeof(modified));
        CopyDialogPosition(advanced, basic);
        advanced.work = basic.work;
        if (RunSymbolDlg(advanced, true)) {
            settings = fromBasic;
            std::memcpy(modified, advanced.modified, sizeof(modified));
            return 0;
        }
        // Neither confirmed nor switched means cancelled, which drops the values typed in both
        // dialogs.
        if (advanced.switchRequested == 0)
            return 1;
        TreeSettings fromAdvanced = advanced.work;
        basic.target = &fromAdvanced;
        std::memcpy(basic.modified, advanced.modified, sizeof(modified));
        CopyDialogPosition(basic, advanced);
        basic.work = advanced.work;
        if (RunSymbolDlg(basic, false)) {
            settings = fromAdvanced;
            std::memcpy(modified, basic.modified, sizeof(modified));
            return 0;
        }
    }
    // Reached when the basic dialog closed without OK and without a switch request, either at its
    // first showing or after a return from the advanced one.
    return 1;
}
