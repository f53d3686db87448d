// dialogs/OutlineDlgs.h - the outline tool's settings pair: the outline fill's attributes, the
// search mode and the search corridor.
//
// OutlineBasicDlg (32546) shows the search mode, the corridor's width and angle, the contour
// pen, the layer and the ID text; OutlineAdvancedDlg (32502) adds the fill, its two pens and
// the contour line type. Without the mode choice both mode radios are disabled, and when an
// outline is being edited the corridor too; their values are read back all the same.
#pragma once

#include "dialogs/SettingsDialog.h"
#include "model/SettingsRecords.h"

constexpr Int16 OutlineBasicDlgId = 32546;
constexpr Int16 OutlineAdvancedDlgId = 32502;
constexpr size_t OutlineFlagCount = 7;  // indices 0 to 5 and the ID text (6)

struct OutlineDlgExtras {
    UInt8 outlineTypeChoosable = 0;
    UInt8 editingOutline = 0;
    UInt8 outlineType = 0;       // 1 an open line with a corridor, 0 a closed polygon
    double corridorWidth = 0.0;  // as shown
    double corridorAngle = 0.0;  // handed in in radians, handed back in degrees as typed
    Int16 headerMode = 0;        // the basic dialog's header
    Int32 editedCount = 0;
};
using OutlineDlgData = SettingsDlgData<OutlineSettings, OutlineFlagCount, OutlineDlgExtras>;

// Show: the flags, type, width and angle go into the record, the modified flags are cleared,
// work := settings; true when closed with OK (the record then holds the type, the width and
// the angle in degrees; settings the flagged fields). A false return with the switch flag set
// means the switch button closed it.
bool OutlineBasicDlg(OutlineDlgData& data, bool outlineTypeChoosable, bool editingOutline,
                     OutlineSettings* settings, const double* corridorWidth,
                     const double* corridorAngle, bool outlineType, Int16 headerMode,
                     Int32 editedCount);
bool OutlineAdvancedDlg(OutlineDlgData& data, bool outlineTypeChoosable, bool editingOutline,
                        OutlineSettings* settings, const double* corridorWidth,
                        const double* corridorAngle, bool outlineType, Int16 headerMode,
                        Int32 editedCount);

// The accept step of one short field (0 to 5; another index writes nothing): a value that
// differs from the target's is written and flagged.
void OutlineDlgApplyShort(OutlineDlgData& data, Int16 index, UInt16 value);
