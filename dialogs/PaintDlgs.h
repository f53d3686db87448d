// dialogs/PaintDlgs.h - the coloured-area settings pair: the object's settings and, when the
// tool has polygons at hand, a list with a row per polygon.
//
// ColouredAreaBasicDlg (32562) shows show 2D, show ID, arc resolution, height above the
// terrain, layer and ID text; ColouredAreaAdvancedDlg (32511) the same beside the banner and
// picture. The list's selected row is edited by the editors placed over its cells (material,
// fill, three pen pairs, level difference). Rows 1 to n (n the existing count) are the object's
// own polygons and carry a mark in their last column; new rows show their number with "*" and
// no mark. A row's mark lives in the row's value, the icon is drawn from it, and it is read back
// from it, so marks cross a switch unchanged and every click toggles.
#pragma once

#include "dialogs/SettingsDialog.h"
#include "model/ColouredAreaParams.h"
#include "model/SettingsRecords.h"

constexpr Int16 ColouredAreaBasicDlgId = 32562;
constexpr Int16 ColouredAreaAdvancedDlgId = 32511;
constexpr size_t ColouredAreaFlagCount = 6;
// The mark column's icons.
constexpr Int16 PaintMarkSetIcon = 32713;
constexpr Int16 PaintMarkClearIcon = 32714;

// One row of the list.
struct PaintAttrs {
    Int32 number = 0;  // from 1
    Int16 material = 0;
    Int16 fill = 0;
    Int16 pen = 0;
    Int16 fillPen = 0;
    Int16 backgroundPen = 0;
    double levelDifference = 0.0;
};

struct PaintDlgExtras {
    Int16 headerMode = 0;
    Int32 editedCount = 0;
    const Int32* existingCount = nullptr;  // null: every row is an existing one
    UInt8 showList = 0;
    MV_List<PaintInfo> paintInfos;         // handed in and back
    MV_List<PaintAttrs> paintAttrs;        // the rows, rebuilt at every init
    Int16 currentMaterial = 0;
    double currentLevelDifference = 0.0;
    MV_List<UInt8> rowFlags;               // one mark per polygon
};
using PaintDlgData = SettingsDlgData<ColouredAreaSettings, ColouredAreaFlagCount, PaintDlgExtras>;

// Show: the target stored, the flags zeroed, work := the target; true when closed with OK (the
// record then holds the polygons, current values and marks as the dialog left them; the target
// the changed fields, flagged). A false return with the switch flag set: the switch closed it.
bool ColouredAreaBasicDlg(PaintDlgData& data, ColouredAreaSettings* target);
bool ColouredAreaAdvancedDlg(PaintDlgData& data, ColouredAreaSettings* target);

// The rows from the polygons; the rows' values back into the polygons (outlines untouched).
void BuildPaintAttrsRows(PaintDlgData& data);
void StorePaintAttrs(PaintDlgData& data);
// The attribute's name of that type and index; the host's error (out empty then).
GSErrCode GetAttributeNameByIndex(Int16 index, Int16 type, MV_String& out);
