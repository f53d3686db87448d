// import/ShpImportDlgs.cpp - the option dialogs of the shapefile imports (32571, 32532, 32572,
// 32535), their results page (32573, 32531) and the loops of the pairs.
//
// One proc serves a dialog and its tab page: a message whose dialog id is the open page's goes
// to the page's handlers. The host reports a click on a check box as a click: the dialogs treat
// it as the box's change.
#include "ShpImportDlgs.h"

#include "ImportAreaItems.h"
#include "ImportOptionDlgs.h"
#include "ImportServices.h"

#include "dialogs/DialogServices.h"

#include "common/ResString.h"
#include "common/StringLists.h"

#include "HostDialogs.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr Int16 TitleEntry = 5;        // of the dialog titles; also the page's heading
constexpr Int16 ImportAreaEntry = 32;  // "Import area", of the tool texts
constexpr Int16 ObjectLabelEntry = 171;
constexpr Int16 DistanceLabelEntry = 172;
constexpr Int16 HeightCheckEntry = 173;
constexpr Int16 GisSectionEntry = 170;
constexpr Int16 TerrainSectionEntry = 191;
constexpr Int16 ContoursEntry = 192;
constexpr Int16 ThinningEntry = 193;
constexpr Int16 PopupFont = 4;
constexpr Int16 ShapePicture = 32528;
// Both icon pairs are indexed like PageItems::maps, so entry 0 belongs to the first map item and
// entry 1 to the second.
constexpr Int16 DataMapIcons[2] = {32535, 32536};
constexpr Int16 AreaMapIcons[2] = {32537, 32538};
// ShowShapeDialog offers this text when the table has no real-number field, and Accept recognises
// it by comparison and stores field index -1, so both must use the same constant.
constexpr const char* NoFieldName = "----";

struct ItemText {
    Int16 item;
    Int16 list;
    Int16 entry;
};

struct LiteralText {
    Int16 item;
    const char* text;
};

// The items of one form of the results page.
struct PageItems {
    // The order must match the counts array in InitShapeResultsPage, which pairs the two by index.
    Int16 counts[3];  // identified, importable, to be corrected
    Int16 previousOffset;
    Int16 limited;    // the import-area check box
    Int16 data[4];    // the data's minimum x, y, maximum x, y
    Int16 area[4];    // the import area's minimum x, y, maximum x, y
    Int16 maps[2];
    bool basic;       // shows the data's or the area's edits, the maps by the check box
    Int16 note;       // what the reading left out
};

// The values follow the member order of PageItems: counts in items 4, 6 and 8, the offset button
// 11, the check box 12, the data's edits from 16, the area's from 17, the maps 13 and 14, the note
// 27.
constexpr PageItems BasicPage = {{4, 6, 8}, 11, 12, {16, 19, 22, 25}, {17, 20, 23, 26}, {13, 14},
                                 true, 27};
constexpr PageItems AdvancedPage = {{3, 5, 7}, 9, 21, {13, 15, 17, 19}, {23, 25, 27, 29},
                                    {10, 11}, false, 30};

constexpr ItemText BasicPageTexts[] = {
    {1, StringList::DialogTitles, TitleEntry}, {3, StringList::DialogTexts, 174},
    {5, StringList::DialogTexts, 175},         {7, StringList::DialogTexts, 176},
    {9, StringList::DialogTexts, 177},         {11, StringList::DialogTexts, 178},
    {12, StringList::ToolTexts, ImportAreaEntry}};
// One set of coordinate labels is enough here because the data's and the area's edits take turns;
// the advanced page shows both and has a second set.
constexpr LiteralText BasicPageLiterals[] = {{15, "x min:"}, {18, "y min:"}, {21, "x max:"},
                                             {24, "y max:"}};
constexpr ItemText AdvancedPageTexts[] = {
    {1, StringList::DialogTitles, TitleEntry}, {2, StringList::DialogTexts, 174},
    {4, StringList::DialogTexts, 175},         {6, StringList::DialogTexts, 176},
    {8, StringList::DialogTexts, 177},         {9, StringList::DialogTexts, 178},
    {20, StringList::DialogTexts, 179},        {21, StringList::DialogTexts, 180}};
constexpr LiteralText AdvancedPageLiterals[] = {{12, "x min:"}, {14, "y min:"}, {16, "x max:"},
                                                {18, "y max:"}, {22, "xmin"},   {24, "ymin"},
                                                {26, "xmax"},   {28, "ymax"}};

// The items of one option dialog; 0 for an item the dialog does not have.
struct DialogItems {
    // The positional initialisers below depend on this member order. A zero objectPopup also
    // stands for a missing objectLabel, and a zero contours for a missing thinning: the handlers
    // test just the one item before touching the pair.
    Int16 id, width, height;
    bool advanced;
    Int16 tab, section, sectionEntry;
    Int16 objectLabel, objectPopup;
    Int16 distanceLabel, distance;
    Int16 contours, thinning;
    Int16 heightCheck, heightPopup, switchItem;
    const PageItems* page;
};

constexpr DialogItems GisBasic = {32571, 400, 532, false, 3, 4, GisSectionEntry, 6, 7, 8, 9,
                                  0,     0,   10,  11,    12, &BasicPage};
constexpr DialogItems GisAdvanced = {32532, 510, 653, true, 6, 7, GisSectionEntry, 8, 9, 10, 11,
                                     0,     0,   12,  13,   14, &AdvancedPage};
// The two zeros after the section entry are the object label and pop-up, which the terrain dialogs
// lack; contours and thinning take items 8 and 9, where the GIS tables hold zeros.
constexpr DialogItems TerrainBasic = {32572, 400, 525, false, 3, 4, TerrainSectionEntry, 0, 0, 6,
                                      7,     8,   9,   10,    11, 12, &BasicPage};
constexpr DialogItems TerrainAdvanced = {32535, 510, 646, true, 6, 7, TerrainSectionEntry, 0, 0,
                                         8,     9,   10,  11,   12, 13, 14, &AdvancedPage};

// The downcast is valid only for a head that is the base of a ShapeImportDlgData, which is what
// ShowShapeDialog hands to the dialog.
ShapeImportDlgData& DataOf(SettingsDlgHead& head)
{
    return static_cast<ShapeImportDlgData&>(head);
}

// Needs target to be set; ShowShapeDialog does so before it runs the dialog. The result is the
// import record's own options, so a write through it takes effect at once.
ShpImportOptions& OptionsOf(SettingsDlgHead& head)
{
    return DataOf(head).target->settings;
}

void SetText(Int16 dialId, Int16 item, Int16 list, Int16 entry)
{
    DGSetItemText(dialId, item, TextUnits(LocalString(list, entry)));
}

// Taking the arrays by reference lets the compiler deduce their lengths, so a row added to a table
// is picked up without a count to maintain.
template <size_t N, size_t M>
void SetTexts(Int16 dialId, const ItemText (&texts)[N], const LiteralText (&literals)[M])
{
    for (const ItemText& t : texts)
        SetText(dialId, t.item, t.list, t.entry);
    for (const LiteralText& l : literals)
        DGSetItemText(dialId, l.item, TextUnits(MV_String(l.text, MV_EncodingSystem)));
}

// --- the results page ------------------------------------------------------------------------

// The data's extent and the import area of the options on the page's items.
ImportAreaItems AreaItems(Int16 pageId, const PageItems& page, ShpImportOptions& options)
{
    return {pageId, page.data, page.area, options.dataExtent, options.dataOffset,
            options.importArea};
}

// With the import area on or off: the basic page shows the area's edits in place of the data's
// and the maps of a marked rectangle; the advanced page enables the area's edits.
void ShowImportArea(Int16 pageId, const PageItems& page, ShpImportOptions& options, bool on)
{
    ShowImportAreaEdits(AreaItems(pageId, page, options), page.basic, on);
    if (page.basic)
        for (int i = 0; i < 2; ++i)
            SetItemIcon(pageId, page.maps[i], on ? AreaMapIcons[i] : DataMapIcons[i]);
}

// Fills the values first and applies the import-area state last, so that the edits and maps end up
// matching the check box just set.
void InitShapeResultsPage(Int16 pageId, const PageItems& page, ShpImportOptions& options)
{
    if (page.basic)
        SetTexts(pageId, BasicPageTexts, BasicPageLiterals);
    else
        SetTexts(pageId, AdvancedPageTexts, AdvancedPageLiterals);
    const Int32 counts[3] = {options.entityCount, options.importableCount, options.crossingCount};
    for (int i = 0; i < 3; ++i)
        DGSetItemText(pageId, page.counts[i], TextUnits(FormatInteger(counts[i], 0)));
    DGSetItemText(pageId, page.note, TextUnits(MV_String(options.note.c_str(), MV_EncodingSystem)));
    DGSetItemVisible(pageId, page.note, !options.note.empty());
    DGSetCheckBoxState(pageId, page.limited, options.limitedImport);
    ShowImportAreaValues(AreaItems(pageId, page, options));
    // The data's maximum x and y are for display only. Entries 0 and 1, the lower-left corner, are
    // not disabled because typing there moves the offset.
    DGDisableItem(pageId, page.data[2]);
    DGDisableItem(pageId, page.data[3]);
    // ShowImportArea changes icons on the basic page only, so the advanced page's fixed maps have
    // to be set here.
    if (!page.basic)
        for (int i = 0; i < 2; ++i)
            SetItemIcon(pageId, page.maps[i], DataMapIcons[i]);
    ShowImportArea(pageId, page, options, options.limitedImport);
}

// Accept calls this last. The data offset is not read here, since the page stores it at the moment
// it changes.
void ReadShapeResultsPage(Int16 pageId, const PageItems& page, ShpImportOptions& options)
{
    options.limitedImport = DGGetCheckBoxState(pageId, page.limited);
    ReadImportAreaValues(AreaItems(pageId, page, options));
}

void ShapeResultsPageChange(Int16 pageId, const PageItems& page, ShpImportOptions& options,
                            Int16 item)
{
    // The check box state is read back from the item rather than from the options, which keep the
    // old value until Accept.
    if (item == page.limited)
        ShowImportArea(pageId, page, options, DGGetCheckBoxState(pageId, page.limited));
    ImportAreaItemChanged(AreaItems(pageId, page, options), item);
}

void ShapeResultsPageClick(Int16 pageId, const PageItems& page, ShpImportOptions& options,
                           Int16 item)
{
    if (item == page.previousOffset) {
        // Written straight into the import's options, without waiting for OK. The coordinates are
        // shown relative to the offset, so they must be redrawn afterwards.
        options.dataOffset[0] = ImportOffset.x;
        options.dataOffset[1] = ImportOffset.y;
        ShowImportAreaValues(AreaItems(pageId, page, options));
    } else if (item == page.limited) {
        // A click on the check box may arrive without a change message, so it takes the same path
        // as a change.
        ShapeResultsPageChange(pageId, page, options, item);
    }
}

// --- the option dialogs ----------------------------------------------------------------------

void FillPopup(Int16 dialId, Int16 popup, const MV_List<MV_String>& entries, Int32 selected)
{
    // Selected is a 1-based entry. With three entries, 3 selects the last; with two entries the
    // same 3 is out of range and falls back to 1. An empty list leaves the pop-up without a
    // selection.
    DGSetItemFont(dialId, popup, PopupFont);
    for (Int32 i = 0; i < entries.count; ++i) {
        DGPopUpInsertItem(dialId, popup, DG_POPUP_BOTTOM);
        // The entry was just added at the bottom, so the current item count is its 1-based
        // position.
        DGPopUpSetItemText(dialId, popup, DGPopUpGetItemCount(dialId, popup),
                           TextUnits(entries[i]));
    }
    if (entries.count > 0)
        DGPopUpSelectItem(dialId, popup, Int16(selected >= 1 && selected <= entries.count
                                                   ? selected
                                                   : 1));
}

// The index of the first field of real-number kind named name; -1 when none is.
Int32 RealFieldIndex(const MV_List<DBFFieldData>& fields, const MV_String& name)
{
    // A negative kind marks a real-number field. A field of another kind with the same name is
    // passed over, and among equal names the first wins.
    for (Int32 i = 0; i < fields.count; ++i)
        if (fields[i].kind < 0 && CompareText(fields[i].name, 0, name, 0, 0) == 0)
            return i;
    return -1;
}

// The entry of the height field pop-up that shows the stored field; 1 when none does.
Int32 HeightFieldEntry(const ShapeImportDlgData& data)
{
    // Translates an index into all fields to a position among the real-number ones. With the kinds
    // text, real, whole, real, a stored field 3 is the second real field and gives entry 2; Accept
    // goes back from that name to index 3.
    const ShpImportRec& record = *data.target;
    const Int32 field = record.settings.heightField;
    // A stored index may be -1 or may not suit the present table, so range and kind are checked
    // before the field is used; the range test must come first.
    if (field < 0 || field >= record.fields.count || record.fields[field].kind >= 0)
        return 1;
    for (Int32 i = 0; i < data.realFieldNames.count; ++i)
        if (CompareText(data.realFieldNames[i], 0, record.fields[field].name, 0, 0) == 0)
            return i + 1;
    return 1;
}

// D is one of the four item tables, fixed at compile time, so one body serves the four dialogs.
// Everything shown comes from the record's options, which is how a choice survives the switch
// between basic and advanced.
template <const DialogItems& D>
void Init(SettingsDlgHead& head)
{
    ShapeImportDlgData& data = DataOf(head);
    ShpImportOptions& options = OptionsOf(head);
    const Int16 d = data.dialogId;
    // The page id is kept because the dialog procedure recognises the page's messages by it; 0
    // means there is no page, and the page's steps are then skipped.
    data.pageId = DGTabControlGetTabPageId(d, D.tab, 1);
    if (D.advanced) {
        SetAdvancedDlgLogo(d, 5, false, false);
        SetItemIcon(d, 4, ShapePicture);
    }
    SetSettingsDlgStandardTexts(d, TitleEntry);
    SetText(d, D.section, StringList::DialogTexts, D.sectionEntry);
    SetText(d, D.distanceLabel, StringList::DialogTexts, DistanceLabelEntry);
    SetText(d, D.heightCheck, StringList::DialogTexts, HeightCheckEntry);
    SetItemIcon(d, D.switchItem, SwitchButtonIcon);
    if (D.objectPopup != 0) {
        SetText(d, D.objectLabel, StringList::DialogTexts, ObjectLabelEntry);
        // chosenObject counts from 0 with 0 as "none of these", while pop-up entries count from 1:
        // a stored 2 selects entry 3, and Accept subtracts the 1 again.
        FillPopup(d, D.objectPopup, options.matchingObjectNames, options.chosenObject + 1);
    }
    DGSetItemValDouble(d, D.distance, options.minimumNodeDistance);
    DGSetCheckBoxState(d, D.heightCheck, options.heightFromAttribute);
    if (D.contours != 0) {
        SetText(d, D.contours, StringList::DialogTexts, ContoursEntry);
        SetText(d, D.thinning, StringList::DialogTexts, ThinningEntry);
        DGSetItemValLong(d, D.contours, options.withContours ? 1 : 0);
        DGSetItemValLong(d, D.thinning, options.verticalThinning ? 1 : 0);
    }
    // Filled even while hidden, so that ticking the height check box later only has to make the
    // pop-up visible.
    FillPopup(d, D.heightPopup, data.realFieldNames, HeightFieldEntry(data));
    DGSetItemVisible(d, D.heightPopup, options.heightFromAttribute);
    if (data.pageId != 0)
        InitShapeResultsPage(data.pageId, *D.page, options);
}

// Runs for OK and is also handed to the common click handler for the switch, so the other dialog
// opens with the values entered here.
template <const DialogItems& D>
void Accept(SettingsDlgHead& head)
{
    ShapeImportDlgData& data = DataOf(head);
    ShpImportOptions& options = OptionsOf(head);
    const Int16 d = data.dialogId;
    options.minimumNodeDistance = DGGetItemValDouble(d, D.distance);
    if (D.objectPopup != 0)  // an empty pop-up selects nothing: "none of these"
        options.chosenObject = std::max(Int32(DGPopUpGetSelected(d, D.objectPopup)) - 1, 0);
    if (D.contours != 0) {
        options.withContours = DGGetCheckBoxState(d, D.contours);
        options.verticalThinning = DGGetCheckBoxState(d, D.thinning);
    }
    options.heightFromAttribute = DGGetCheckBoxState(d, D.heightCheck);
    // With the box unticked heightField keeps its earlier value, so the choice is still there when
    // the box is ticked again.
    if (options.heightFromAttribute) {
        // The pop-up lists only real-number fields, so its entry number is not a field index; the
        // field is looked up again by its name.
        const MV_String name = GetPopupItemString(d, D.heightPopup, 0);
        options.heightField =
            CompareText(name, 0, MV_String(NoFieldName, MV_EncodingSystem), 0, 0) == 0
                ? -1
                : RealFieldIndex(data.target->fields, name);
    }
    if (data.pageId != 0)
        ReadShapeResultsPage(data.pageId, *D.page, options);
}

template <const DialogItems& D>
void Change(SettingsDlgHead& head, Int16 item)
{
    const Int16 d = head.dialogId;
    // While thinning is ticked, a click on either box clears contours. Ticking thinning therefore
    // switches contours off, and ticking contours has no lasting effect until thinning is
    // unticked. Contours alone may be switched freely.
    if (D.contours != 0 && (item == D.contours || item == D.thinning) &&
        DGGetCheckBoxState(d, D.thinning))
        DGSetCheckBoxState(d, D.contours, false);  // thinning wins
    else if (item == D.heightCheck)
        DGSetItemVisible(d, D.heightPopup, DGGetCheckBoxState(d, D.heightCheck));
}

template <const DialogItems& D>
Int16 Click(SettingsDlgHead& head, Int16 item)
{
    Int16 result = 0;
    // The common buttons come first; when one of them handled the click, its result is returned
    // and the dialog's own items are not looked at.
    if (SettingsDlgCommonClick(head, item, 0, D.switchItem, Accept<D>, &result))
        return result;
    // These boxes report a click, so their dependent items are updated from here through Change.
    // The contours test keeps the zero items of the GIS dialogs from being compared.
    if (item == D.heightCheck || (D.contours != 0 && (item == D.contours || item == D.thinning)))
        Change<D>(head, item);
    return 0;
}

void Update(SettingsDlgHead& head, Int16 item, DGUserUpdateData* update)
{
    UpdateDialogBanner(head, item, update);
}

// One handler table per dialog, built at compile time. Only the advanced dialogs get an update
// handler, for their banner.
template <const DialogItems& D>
constexpr SettingsDlgHandlers Handlers = {
    D.width, D.height, Init<D>, Accept<D>, Click<D>, Change<D>, nullptr,
    D.advanced ? Update : nullptr, nullptr};

// Receives the messages of both the dialog and its page and tells them apart by dialId. The page
// is tested first, because its id differs from D.id and the later test would drop its messages.
template <const DialogItems& D>
Int16 ShapeImportDlgProc(Int16 message, Int16 dialId, Int16 item, void* userData, void* msgData)
{
    if (userData == nullptr)
        return 0;
    auto& data = *static_cast<ShapeImportDlgData*>(userData);
    if (data.pageId != 0 && dialId == data.pageId) {
        ShpImportOptions& options = data.target->settings;
        if (message == DG_MSG_CLICK)
            ShapeResultsPageClick(dialId, *D.page, options, item);
        else if (message == DG_MSG_CHANGE)
            ShapeResultsPageChange(dialId, *D.page, options, item);
        return 0;
    }
    // Initialisation is let through whatever id it carries; other messages must come from the
    // dialog itself.
    if (message != DG_MSG_INIT && dialId != D.id)
        return 0;
    const Int16 result =
        DispatchSettingsDlgMessage(Handlers<D>, message, dialId, item, userData, msgData);
    // Reset only after the dispatch, so handlers run by the closing message still find the page,
    // while later messages no longer match its id.
    if (message == DG_MSG_CLOSE)
        data.pageId = 0;
    return result;
}

// Prepares the record before the dialog runs, since Init already needs the target and the field
// names. The ids are reset and the name list is cleared because the same data may be shown more
// than once, and old names would otherwise pile up.
template <const DialogItems& D>
bool ShowShapeDialog(ShapeImportDlgData& data, ShpImportRec& record)
{
    data.pageId = 0;
    data.dialogId = 0;
    data.target = &record;
    data.realFieldNames.Clear();
    for (Int32 i = 0; i < record.fields.count; ++i)
        if (record.fields[i].kind < 0)
            data.realFieldNames.Insert(record.fields[i].name, -1);
    // Guarantees the height pop-up at least one entry, so Init can always select something.
    if (data.realFieldNames.count == 0)
        data.realFieldNames.Insert(MV_String(NoFieldName, MV_EncodingSystem), -1);
    // Only the result 1 counts as confirmed. Cancel and the switch both give false, and the caller
    // has to look at the switch flag to tell them apart.
    return RunSettingsDlgModal(D.id, ShapeImportDlgProc<D>, &data) == 1;
}

}  // namespace

bool ShapeGisImportBasicDlg(ShapeImportDlgData& data, ShpImportRec& record)
{
    return ShowShapeDialog<GisBasic>(data, record);
}

bool ShapeGisImportAdvancedDlg(ShapeImportDlgData& data, ShpImportRec& record)
{
    return ShowShapeDialog<GisAdvanced>(data, record);
}

bool ShapeTerrainImportBasicDlg(ShapeImportDlgData& data, ShpImportRec& record)
{
    return ShowShapeDialog<TerrainBasic>(data, record);
}

bool ShapeTerrainImportAdvancedDlg(ShapeImportDlgData& data, ShpImportRec& record)
{
    return ShowShapeDialog<TerrainAdvanced>(data, record);
}

// Both dialogs capture the same record, so what the first one accepts is what the second one shows
// after a switch.
Int32 ShpGisOptionsLoop(ShpImportRec& record)
{
    return RunImportDialogPair<ShapeImportDlgData>(
        [&](ShapeImportDlgData& d) { return ShapeGisImportBasicDlg(d, record); },
        [&](ShapeImportDlgData& d) { return ShapeGisImportAdvancedDlg(d, record); });
}

// Works like the GIS pair but with the terrain tables: no object is chosen, and contours and
// thinning are offered instead.
Int32 ShpTerrainOptionsLoop(ShpImportRec& record)
{
    return RunImportDialogPair<ShapeImportDlgData>(
        [&](ShapeImportDlgData& d) { return ShapeTerrainImportBasicDlg(d, record); },
        [&](ShapeImportDlgData& d) { return ShapeTerrainImportAdvancedDlg(d, record); });
}
