// import/ImportResultsDlgs.cpp - the import result dialogs of the point imports (32569, 32501)
// and of the SOSI import (32540, and 32544 with the contour altitude filter), and the
// coordinate locator dialog (32541).
//
// They show the counts of a reading and place the data: every coordinate item shows a value
// minus the import offset, and a value typed is stored plus it. Typing the lower-left corner of
// the data moves the offset; the limited import area is kept in order and inside the data's
// extent at every change. The host reports a click on a check box as a click: the dialogs treat
// it as the box's change.
#include "ImportResultsDlgs.h"

#include "ImportAreaItems.h"
#include "ImportOptionDlgs.h"
#include "ImportServices.h"
#include "SosiLocator.h"

#include "dialogs/DialogServices.h"
#include "dialogs/ImportChoiceDlgs.h"

#include "model/SettingsHostDefaults.h"

#include "common/FontList.h"
#include "common/ResString.h"
#include "common/StringLists.h"

#include "HostDialogs.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace {

// From this many imported points on the dialogs warn of a very complex terrain.
constexpr Int32 ComplexTerrainPoints = 5001;

constexpr Int16 TitleEntry = 5;                 // of the dialog titles
constexpr Int16 ImportAreaEntry = 32;           // "Import area", of the tool texts
constexpr Int16 TerrainIcons[2] = {32539, 32540};
constexpr Int16 DataMapIcons[2] = {32535, 32536};
constexpr Int16 AreaMapIcons[2] = {32537, 32538};
constexpr Int16 TextImportPicture = 32502;
constexpr Int16 OtherImportPicture = 32503;

struct ItemText {
    Int16 item;
    Int16 entry;
};

struct LiteralText {
    Int16 item;
    const char* text;
};

// The items of one of the two dialogs.
struct ResultsItems {
    Int16 counts[3];        // read, imported, skipped
    Int16 warning;
    Int16 terrain[2];       // the terrain picture at the place of the warning
    Int16 again;
    Int16 previousOffset;
    Int16 limited;          // the limited-import check box
    Int16 data[4];          // the data's minimum x, y, maximum x, y
    Int16 maps[2];
    Int16 area[4];          // the limited area's minimum x, y, maximum x, y
    Int16 switchItem;
    bool hidesData;         // the basic dialog shows the area edits in place of the data's
    Int16 note;             // what the reading passed over (BaseFileCls::resultsNote)
};

constexpr ResultsItems BasicItems = {{6, 8, 10}, 11, {12, 13}, 14, 17, 18, {20, 22, 24, 26},
                                     {27, 28}, {29, 30, 31, 32}, 33, true, 34};
constexpr ResultsItems AdvancedItems = {{8, 10, 12}, 13, {14, 15}, 16, 18, 30, {21, 22, 25, 26},
                                        {27, 28}, {32, 34, 36, 38}, 39, false, 40};

constexpr ItemText BasicTexts[] = {{3, 25}, {5, 26}, {7, 27}, {9, 28}, {11, 169},
                                   {14, 29}, {15, 30}, {17, 178}};
constexpr LiteralText BasicLiterals[] = {{19, "x min:"}, {21, "y min:"}, {23, "x max:"},
                                         {25, "y max:"}};
constexpr ItemText AdvancedTexts[] = {{6, 25}, {7, 26}, {9, 27}, {11, 28}, {13, 169},
                                      {16, 29}, {17, 30}, {18, 178}, {29, 32}, {30, 33}};
constexpr LiteralText AdvancedLiterals[] = {{19, "x min:"}, {20, "y min:"}, {23, "x max:"},
                                            {24, "y max:"}, {31, "xmin"}, {33, "ymin"},
                                            {35, "xmax"}, {37, "ymax"}};

BaseFileCls& ImporterOf(SettingsDlgHead& head)
{
    return *static_cast<ImportResultsRecord&>(head).importer;
}

void SetTexts(Int16 dialId, const ItemText* texts, size_t count, const LiteralText* literals,
              size_t literalCount)
{
    SetSettingsDlgStandardTexts(dialId, TitleEntry);
    for (size_t i = 0; i < count; ++i)
        DGSetItemText(dialId, texts[i].item,
                      TextUnits(LocalString(StringList::DialogTexts, texts[i].entry)));
    for (size_t i = 0; i < literalCount; ++i)
        DGSetItemText(dialId, literals[i].item,
                      TextUnits(MV_String(literals[i].text, MV_EncodingSystem)));
}

// The counts in full, the warning or the terrain picture by the count imported (a dialog
// without the warning shows the picture).
void ShowCounts(Int16 dialId, const ResultsItems& items, const BaseFileCls& importer)
{
    const Int64 values[3] = {importer.pointsRead, importer.pointsKept,
                             Int64(importer.pointsRead) - Int64(importer.pointsKept)};
    for (int i = 0; i < 3; ++i)
        DGSetItemText(dialId, items.counts[i],
                      TextUnits(MV_String(std::to_string(values[i]).c_str(), MV_EncodingSystem)));
    const bool complex = items.warning != 0 && importer.pointsKept >= ComplexTerrainPoints;
    if (items.warning != 0)
        DGSetItemVisible(dialId, items.warning, complex);
    for (int i = 0; i < 2; ++i) {
        SetItemIcon(dialId, items.terrain[i], TerrainIcons[i]);
        DGSetItemVisible(dialId, items.terrain[i], !complex);
    }
    if (items.note == 0)
        return;
    DGSetItemText(dialId, items.note,
                  TextUnits(MV_String(importer.resultsNote.c_str(), MV_EncodingSystem)));
    DGSetItemVisible(dialId, items.note, !importer.resultsNote.empty());
}

// The data's extent and the limited area of the importer on the dialog's items.
ImportAreaItems AreaItems(Int16 dialId, const ResultsItems& items, BaseFileCls& importer)
{
    return {dialId, items.data, items.area, importer.extent, importer.offset, importer.importArea};
}

// "Use previous offset": the offset of the last confirmed import, and the items after it.
void TakePreviousOffset(Int16 dialId, const ResultsItems& items, BaseFileCls& importer)
{
    importer.offset[0] = ImportOffset.x;
    importer.offset[1] = ImportOffset.y;
    ShowImportAreaValues(AreaItems(dialId, items, importer));
}

// What shows with the limited import on or off: the maps; in the basic dialog the data's or
// the area's edits, in the advanced one the area's edits enabled.
void ShowLimited(Int16 dialId, const ResultsItems& items, BaseFileCls& importer, bool on)
{
    for (int i = 0; i < 2; ++i)
        SetItemIcon(dialId, items.maps[i], on ? AreaMapIcons[i] : DataMapIcons[i]);
    ShowImportAreaEdits(AreaItems(dialId, items, importer), items.hidesData, on);
}

template <const ResultsItems& I>
void ResultsInit(SettingsDlgHead& head)
{
    const Int16 d = head.dialogId;
    BaseFileCls& importer = ImporterOf(head);
    if (I.hidesData) {
        SetTexts(d, BasicTexts, std::size(BasicTexts), BasicLiterals, std::size(BasicLiterals));
        DGSetItemText(d, I.limited,
                      TextUnits(LocalString(StringList::ToolTexts, ImportAreaEntry)));
    } else {
        SetAdvancedDlgLogo(d, 5, false, false);
        SetTexts(d, AdvancedTexts, std::size(AdvancedTexts), AdvancedLiterals,
                 std::size(AdvancedLiterals));
        SetItemIcon(d, 4, importer.kind == 0 ? TextImportPicture : OtherImportPicture);
    }
    SetItemIcon(d, I.switchItem, SwitchButtonIcon);
    importer.importAgain = 0;
    ShowCounts(d, I, importer);
    DGSetCheckBoxState(d, I.limited, importer.limitedImport != 0);
    ShowImportAreaValues(AreaItems(d, I, importer));
    DGDisableItem(d, I.data[2]);
    DGDisableItem(d, I.data[3]);
    ShowLimited(d, I, importer, importer.limitedImport != 0);
}

template <const ResultsItems& I>
void ResultsAccept(SettingsDlgHead& head)
{
    BaseFileCls& importer = ImporterOf(head);
    importer.limitedImport = DGGetCheckBoxState(head.dialogId, I.limited) ? 1 : 0;
    ReadImportAreaValues(AreaItems(head.dialogId, I, importer));
}

template <const ResultsItems& I>
void ResultsChange(SettingsDlgHead& head, Int16 item)
{
    const Int16 d = head.dialogId;
    BaseFileCls& importer = ImporterOf(head);
    if (item == I.limited)
        ShowLimited(d, I, importer, DGGetCheckBoxState(d, I.limited));
    ImportAreaItemChanged(AreaItems(d, I, importer), item);
}

template <const ResultsItems& I>
Int16 ResultsClick(SettingsDlgHead& head, Int16 item)
{
    Int16 result = 0;
    if (SettingsDlgCommonClick(head, item, 0, I.switchItem, ResultsAccept<I>, &result))
        return result;
    BaseFileCls& importer = ImporterOf(head);
    if (item == I.again) {
        importer.importAgain = 1;
        return 1;
    }
    if (item == I.previousOffset) {
        TakePreviousOffset(head.dialogId, I, importer);
    } else if (item == I.limited) {
        ResultsChange<I>(head, item);
    }
    return 0;
}

void ResultsUpdate(SettingsDlgHead& head, Int16 item, DGUserUpdateData* update)
{
    UpdateDialogBanner(head, item, update);
}

constexpr SettingsDlgHandlers BasicHandlers = {
    400, 390, ResultsInit<BasicItems>, ResultsAccept<BasicItems>, ResultsClick<BasicItems>,
    ResultsChange<BasicItems>, nullptr, nullptr, nullptr};
constexpr SettingsDlgHandlers AdvancedHandlers = {
    510, 521, ResultsInit<AdvancedItems>, ResultsAccept<AdvancedItems>,
    ResultsClick<AdvancedItems>, ResultsChange<AdvancedItems>, nullptr, ResultsUpdate, nullptr};

// --- the SOSI results (32540) and the results with the contour altitude filter (32544) ---

constexpr ResultsItems SosiItems = {{8, 10, 12}, 0, {13, 14}, 15, 17, 29, {20, 21, 24, 25},
                                    {26, 27}, {31, 33, 35, 37}, 0, false, 48};

enum SosiResultsItem : Int16 {
    Sosi_UseLocator = 38,
    Sosi_Locators = 39,
    Sosi_FilterGroup = 40,
    Sosi_Filter = 41,
    Sosi_FirstAltitude = 43,
    Sosi_FinalAltitude = 45,
    Sosi_Equidistance = 47,
};

constexpr ItemText SosiDialogTexts[] = {{7, 26}, {9, 27}, {11, 28}, {15, 29}, {16, 30},
                                        {17, 178}, {28, 32}, {29, 33}};
constexpr LiteralText SosiLiterals[] = {{18, "x min:"}, {19, "y min:"}, {22, "x max:"},
                                        {23, "y max:"}, {30, "xmin"}, {32, "ymin"},
                                        {34, "xmax"}, {36, "ymax"}};
// Of the SOSI texts.
constexpr ItemText SosiFilterTexts[] = {{41, 33}, {42, 34}, {44, 35}, {46, 36}};

SOSIFileCls& SosiOf(SettingsDlgHead& head)
{
    return static_cast<SOSIFileCls&>(ImporterOf(head));
}

void SetSosiTexts(Int16 dialId, const ItemText* texts, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        DGSetItemText(dialId, texts[i].item,
                      TextUnits(LocalString(StringList::SosiTexts, texts[i].entry)));
}

// The altitude items follow the filter check box; none without contour lines.
void ShowFilter(Int16 dialId, const SOSIFileCls& importer)
{
    const bool contours = importer.contourCount > 0;
    DGSetItemEnable(dialId, Sosi_FilterGroup, contours);
    DGSetItemEnable(dialId, Sosi_Filter, contours);
    for (Int16 item = 42; item <= Sosi_Equidistance; ++item)
        DGSetItemEnable(dialId, item, contours && importer.contourFilter != 0);
}

// The offset from the locator of the listed database index (from 0), shown at once.
void TakeLocatorOffset(Int16 dialId, SOSIFileCls& importer, Int32 index)
{
    API_Coord origin{};
    ReadLocatorOrigin(importer, index, origin);
    importer.offset[0] = origin.x;
    importer.offset[1] = origin.y;
    ShowImportAreaValues(AreaItems(dialId, SosiItems, importer));
}

// "Use offset from Coordinate Locator object": on, the first database's locator gives the
// offset and the offset's own items are disabled; off, the offset the dialog opened with.
void UseLocatorOffset(SettingsDlgHead& head, bool on)
{
    const Int16 d = head.dialogId;
    SOSIFileCls& importer = SosiOf(head);
    for (const Int16 item : {SosiItems.previousOffset, SosiItems.data[0], SosiItems.data[1]})
        DGSetItemEnable(d, item, !on);
    DGSetItemEnable(d, Sosi_Locators, on);
    if (on) {
        DGPopUpSelectItem(d, Sosi_Locators, 1);
        TakeLocatorOffset(d, importer, 0);
        return;
    }
    const ImportResultsRecord& record = static_cast<ImportResultsRecord&>(head);
    importer.offset[0] = record.entryOffset[0];
    importer.offset[1] = record.entryOffset[1];
    ShowImportAreaValues(AreaItems(d, SosiItems, importer));
}

// The counts in full; the data and the area minus the offset; the coordinate locator's items
// (none in the drawing import; disabled without a database holding a locator, else on with
// the first database's locator).
template <bool Filter>
void SosiResultsInit(SettingsDlgHead& head)
{
    const Int16 d = head.dialogId;
    SOSIFileCls& importer = SosiOf(head);
    ImportResultsRecord& record = static_cast<ImportResultsRecord&>(head);
    record.entryOffset[0] = importer.offset[0];
    record.entryOffset[1] = importer.offset[1];
    SetAdvancedDlgLogo(d, 5, true, false);
    SetItemIcon(d, 4, SosiImportPicture);
    SetTexts(d, SosiDialogTexts, std::size(SosiDialogTexts), SosiLiterals,
             std::size(SosiLiterals));
    SetSosiDlgTexts(d);
    DGSetItemText(d, 6, TextUnits(LocalString(StringList::DialogTitles, TitleEntry)));
    DGSetItemText(d, Sosi_UseLocator, TextUnits(LocalString(StringList::SosiTexts, 13)));
    importer.importAgain = 0;
    ShowCounts(d, SosiItems, importer);
    DGSetCheckBoxState(d, SosiItems.limited, importer.limitedImport != 0);
    ShowImportAreaValues(AreaItems(d, SosiItems, importer));
    if constexpr (Filter) {
        SetSosiTexts(d, SosiFilterTexts, std::size(SosiFilterTexts));
        DGSetItemValDouble(d, Sosi_FirstAltitude, importer.firstAltitude);
        DGSetItemValDouble(d, Sosi_FinalAltitude, importer.finalAltitude);
        DGSetItemValDouble(d, Sosi_Equidistance, importer.equidistance);
        DGSetCheckBoxState(d, Sosi_Filter, importer.contourFilter != 0);
        ShowFilter(d, importer);
    }
    DGDisableItem(d, SosiItems.data[2]);
    DGDisableItem(d, SosiItems.data[3]);
    ShowLimited(d, SosiItems, importer, importer.limitedImport != 0);
    if (importer.mode == 2) {
        DGHideItem(d, Sosi_UseLocator);
        DGHideItem(d, Sosi_Locators);
        return;
    }
    DGSetCheckBoxState(d, Sosi_UseLocator, false);
    DGDisableItem(d, Sosi_Locators);
    if (importer.locatorDatabases.count == 0) {
        DGDisableItem(d, Sosi_UseLocator);
        return;
    }
    for (Int32 i = 0; i < importer.locatorDatabases.count; ++i) {
        DGPopUpInsertItem(d, Sosi_Locators, DG_POPUP_BOTTOM);
        DGPopUpSetItemText(d, Sosi_Locators, DGPopUpGetItemCount(d, Sosi_Locators),
                           TextUnits(LocatorDatabaseLabel(importer.locatorDatabases[i])));
    }
    DGEnableItem(d, Sosi_UseLocator);
    DGSetCheckBoxState(d, Sosi_UseLocator, true);
    UseLocatorOffset(head, true);
}

template <bool Filter>
void SosiResultsAccept(SettingsDlgHead& head)
{
    ResultsAccept<SosiItems>(head);
    if constexpr (Filter) {
        const Int16 d = head.dialogId;
        SOSIFileCls& importer = SosiOf(head);
        if (DGGetCheckBoxState(d, Sosi_Filter)) {
            importer.firstAltitude = DGGetItemValDouble(d, Sosi_FirstAltitude);
            importer.finalAltitude = DGGetItemValDouble(d, Sosi_FinalAltitude);
            importer.equidistance = DGGetItemValDouble(d, Sosi_Equidistance);
        }
    }
}

// The filter check box takes effect at once.
template <bool Filter>
void SosiResultsChange(SettingsDlgHead& head, Int16 item)
{
    if (item == Sosi_UseLocator) {
        UseLocatorOffset(head, DGGetCheckBoxState(head.dialogId, Sosi_UseLocator));
        return;
    }
    if (item == Sosi_Locators) {
        TakeLocatorOffset(head.dialogId, SosiOf(head),
                          Int32(DGPopUpGetSelected(head.dialogId, Sosi_Locators)) - 1);
        return;
    }
    if (Filter && item == Sosi_Filter) {
        SOSIFileCls& importer = SosiOf(head);
        importer.contourFilter = DGGetCheckBoxState(head.dialogId, Sosi_Filter) ? 1 : 0;
        ShowFilter(head.dialogId, importer);
        return;
    }
    ResultsChange<SosiItems>(head, item);
}

// "Import again..." closes without the accept step; the check boxes' clicks are their changes.
template <bool Filter>
Int16 SosiResultsClick(SettingsDlgHead& head, Int16 item)
{
    BaseFileCls& importer = ImporterOf(head);
    if (item == 1 || item == 2)
        return item;
    if (item == SosiItems.again) {
        importer.importAgain = 1;
        return 2;
    }
    if (item == SosiItems.previousOffset) {
        TakePreviousOffset(head.dialogId, SosiItems, importer);
        ImportResultsRecord& record = static_cast<ImportResultsRecord&>(head);
        record.entryOffset[0] = importer.offset[0];
        record.entryOffset[1] = importer.offset[1];
    } else if (item == SosiItems.limited || item == Sosi_UseLocator ||
               (Filter && item == Sosi_Filter)) {
        SosiResultsChange<Filter>(head, item);
    }
    return 0;
}

template <bool Filter>
constexpr SettingsDlgHandlers SosiResultsHandlers = {
    510, Filter ? Int16(613) : Int16(533), SosiResultsInit<Filter>, SosiResultsAccept<Filter>,
    SosiResultsClick<Filter>, SosiResultsChange<Filter>, nullptr, ResultsUpdate, nullptr};

// --- the coordinate locator (32541) ---

struct CoordinateLocatorDlgData : SettingsDlgHead {
    LocatorRec* locator = nullptr;
};

enum LocatorItem : Int16 {
    Locator_X = 5,
    Locator_Y = 7,
    Locator_Z = 9,
    Locator_MarkerSize = 12,
    Locator_MarkerPen = 15,
    Locator_MarkerPenControl = 16,
    Locator_Font = 18,
    Locator_FontSize = 20,
    Locator_TextPen = 23,
    Locator_TextPenControl = 24,
    Locator_Bold = 25,
    Locator_Italic = 26,
};

constexpr ItemText LocatorTexts[] = {{3, 23}, {10, 19}, {25, 20}, {26, 21}};  // SOSI texts
constexpr LiteralText LocatorLiterals[] = {{4, "X:"}, {6, "Y:"}, {8, "Z:"}, {13, "mm"},
                                           {21, "mm"}};
constexpr ItemText LocatorIcons[] = {{11, 32607}, {14, 32608}, {17, 32604}, {19, 32618},
                                     {22, 32609}};

// The locator part's style texts: normal, bold, italic, both.
const char* const LocatorStyles[4] = {"normale", "grassetto", "corsivo", "grassetto e corsivo"};

LocatorRec& LocatorOf(SettingsDlgHead& head)
{
    return *static_cast<CoordinateLocatorDlgData&>(head).locator;
}

MV_List<MV_String> HostFontNames()
{
    MV_List<MV_String> names;
    for (Int32 i = 0; i < FontList.count; ++i)
        names.Insert(FontName(FontList[i]), -1);
    return names;
}

// A style text other than the three single ones shows both boxes checked.
void LocatorInit(SettingsDlgHead& head)
{
    const Int16 d = head.dialogId;
    const LocatorRec& r = LocatorOf(head);
    SetTexts(d, nullptr, 0, LocatorLiterals, std::size(LocatorLiterals));
    SetSosiDlgTexts(d, 22);
    SetSosiTexts(d, LocatorTexts, std::size(LocatorTexts));
    for (const ItemText& icon : LocatorIcons)
        SetItemIcon(d, icon.item, icon.entry);
    RegisterUserControl(UserControl_Pen, d, Locator_MarkerPenControl);
    RegisterUserControl(UserControl_Pen, d, Locator_TextPenControl);
    DGSetItemValDouble(d, Locator_X, r.originX);
    DGSetItemValDouble(d, Locator_Y, r.originY);
    DGSetItemValDouble(d, Locator_Z, r.originZ);
    DGSetItemValDouble(d, Locator_MarkerSize, r.markerSize);
    DGSetItemValDouble(d, Locator_FontSize, r.fontSize);
    DGSetItemValLong(d, Locator_MarkerPen, r.contourPen);
    DGSetItemValLong(d, Locator_MarkerPenControl, r.contourPen);
    DGSetItemValLong(d, Locator_TextPen, r.textPen);
    DGSetItemValLong(d, Locator_TextPenControl, r.textPen);
    FillFontPopup(d, Locator_Font, r.font, GetDefaultTextFontName(), HostFontNames());
    int style = 3;
    for (int i = 0; i < 3; ++i)
        if (CompareText(r.style, 0, MV_String(LocatorStyles[i]), 0, 0) == 0)
            style = i;
    DGSetCheckBoxState(d, Locator_Bold, (style & 1) != 0);
    DGSetCheckBoxState(d, Locator_Italic, (style & 2) != 0);
}

void LocatorAccept(SettingsDlgHead& head)
{
    const Int16 d = head.dialogId;
    LocatorRec& r = LocatorOf(head);
    r.originX = DGGetItemValDouble(d, Locator_X);
    r.originY = DGGetItemValDouble(d, Locator_Y);
    r.originZ = DGGetItemValDouble(d, Locator_Z);
    r.markerSize = DGGetItemValDouble(d, Locator_MarkerSize);
    r.fontSize = DGGetItemValDouble(d, Locator_FontSize);
    r.contourPen = UInt16(DGGetItemValLong(d, Locator_MarkerPen));
    r.textPen = UInt16(DGGetItemValLong(d, Locator_TextPen));
    r.font = GetPopupItemString(d, Locator_Font, 0);
    const int style = (DGGetCheckBoxState(d, Locator_Bold) ? 1 : 0) |
                      (DGGetCheckBoxState(d, Locator_Italic) ? 2 : 0);
    r.style = MV_String(LocatorStyles[style]);
}

void LocatorChange(SettingsDlgHead& head, Int16 item)
{
    if (item == Locator_MarkerPen)
        PenPairEditChanged(head.dialogId, Locator_MarkerPen, Locator_MarkerPenControl);
    else if (item == Locator_TextPen)
        PenPairEditChanged(head.dialogId, Locator_TextPen, Locator_TextPenControl);
}

void LocatorTrack(SettingsDlgHead& head, Int16 item)
{
    if (item == Locator_MarkerPenControl)
        PenPairControlTracked(head.dialogId, Locator_MarkerPenControl, Locator_MarkerPen);
    else if (item == Locator_TextPenControl)
        PenPairControlTracked(head.dialogId, Locator_TextPenControl, Locator_TextPen);
}

Int16 LocatorClick(SettingsDlgHead& /*head*/, Int16 item)
{
    return item == 1 || item == 2 ? item : Int16(0);
}

constexpr SettingsDlgHandlers LocatorHandlers = {420,          363,          LocatorInit,
                                                 LocatorAccept, LocatorClick, LocatorChange,
                                                 LocatorTrack,  nullptr,      nullptr};

}  // namespace

bool ImportResultsBasicDlg(ImportResultsRecord& record, BaseFileCls& importer)
{
    return ShowImportDialog(32569, SettingsDlgProc<BasicHandlers>, record, importer);
}

bool ImportResultsAdvancedDlg(ImportResultsRecord& record, BaseFileCls& importer)
{
    return ShowImportDialog(32501, SettingsDlgProc<AdvancedHandlers>, record, importer);
}

void ExtentsToItems(ImportResultsRecord& record)
{
    ShowImportAreaValues(AreaItems(record.dialogId, BasicItems, *record.importer));
}

void ExtentsToItemsAdvanced(ImportResultsRecord& record)
{
    ShowImportAreaValues(AreaItems(record.dialogId, AdvancedItems, *record.importer));
}

bool SosiResultsFilterDlg(ImportResultsRecord& record, SOSIFileCls& importer)
{
    return ShowImportDialog(32544, SettingsDlgProc<SosiResultsHandlers<true>>, record, importer);
}

bool CoordinateLocatorDlg(LocatorRec& locator)
{
    CoordinateLocatorDlgData data;
    data.locator = &locator;
    return RunSettingsDlgModal(32541, SettingsDlgProc<LocatorHandlers>, &data) == 1;
}

bool SosiResultsDlg(ImportResultsRecord& record, SOSIFileCls& importer)
{
    return ShowImportDialog(32540, SettingsDlgProc<SosiResultsHandlers<false>>, record,
                            importer);
}
