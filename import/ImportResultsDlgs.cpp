// import/ImportResultsDlgs.cpp - the import result dialogs of the point imports (32569, 32501).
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

#include "dialogs/DialogServices.h"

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
};

constexpr ResultsItems BasicItems = {{6, 8, 10}, 11, {12, 13}, 14, 17, 18, {20, 22, 24, 26},
                                     {27, 28}, {29, 30, 31, 32}, 33, true};
constexpr ResultsItems AdvancedItems = {{8, 10, 12}, 13, {14, 15}, 16, 18, 30, {21, 22, 25, 26},
                                        {27, 28}, {32, 34, 36, 38}, 39, false};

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

// The counts in full, the warning or the terrain picture by the count imported.
void ShowCounts(Int16 dialId, const ResultsItems& items, const BaseFileCls& importer)
{
    const Int64 values[3] = {importer.pointsRead, importer.pointsKept,
                             Int64(importer.pointsRead) - Int64(importer.pointsKept)};
    for (int i = 0; i < 3; ++i)
        DGSetItemText(dialId, items.counts[i],
                      TextUnits(MV_String(std::to_string(values[i]).c_str(), MV_EncodingSystem)));
    const bool complex = importer.pointsKept >= ComplexTerrainPoints;
    DGSetItemVisible(dialId, items.warning, complex);
    for (int i = 0; i < 2; ++i) {
        SetItemIcon(dialId, items.terrain[i], TerrainIcons[i]);
        DGSetItemVisible(dialId, items.terrain[i], !complex);
    }
}

// The data's extent and the limited area of the importer on the dialog's items.
ImportAreaItems AreaItems(Int16 dialId, const ResultsItems& items, BaseFileCls& importer)
{
    return {dialId, items.data, items.area, importer.extent, importer.offset, importer.importArea};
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
        importer.offset[0] = ImportOffset.x;
        importer.offset[1] = ImportOffset.y;
        ShowImportAreaValues(AreaItems(head.dialogId, I, importer));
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
