// dialogs/SideWalkDlgs.h - the sidewalk settings pair.
//
// SidewalkBasicDlg (32552) edits the thickness, the arc resolution, the surface material, one
// material for fill and cut, the 2D and 3D pens, the layer and the ID text; SidewalkAdvancedDlg
// (32515) shows the sidewalk width (disabled unless the caller makes it editable), the three
// materials with their link, the 2D view switch and which side gives its heights. Both write
// only the fields the user changed into the caller's record and flag them.
#pragma once

#include "dialogs/SettingsDialog.h"
#include "model/SettingsRecords.h"

constexpr Int16 SidewalkBasicDlgId = 32552;
constexpr Int16 SidewalkAdvancedDlgId = 32515;
constexpr size_t SidewalkFlagCount = 11;
// The width the tool's loop shows in the disabled width item.
constexpr double SidewalkPlaceholderWidth = 0.1;

struct SidewalkDlgExtras {
    double sidewalkWidth = 0.0;   // metres; advanced item 8, written back by its switch and OK
    UInt8 widthEditable = 0;      // set by the advanced Show
    UInt8 editingExisting = 0;    // set by both Shows
    UInt8 widthAccepted = 0;      // the advanced OK took an editable width
    Int16 headerMode = 0;
    Int32 editedCount = 0;
};
using SidewalkDlgData = SettingsDlgData<SidewalkSettings, SidewalkFlagCount, SidewalkDlgExtras>;

// Show: the flags cleared, the bytes stored, work := settings. True when closed with OK; a false
// return with the switch flag set means the switch button closed it. The basic dialog ignores
// its width flag.
bool SidewalkBasicDlg(SidewalkDlgData& data, SidewalkSettings* settings, UInt8 widthFlag,
                      UInt8 editingExisting);
bool SidewalkAdvancedDlg(SidewalkDlgData& data, SidewalkSettings* settings, UInt8 widthEditable,
                         UInt8 editingExisting);

// The pair loop with the width disabled at the placeholder: 0 confirmed (settings hold the
// accepted values, modified the confirming dialog's flags), 1 cancelled.
Int32 RunSidewalkSettingsPair(SidewalkSettings& settings, UInt8 (&modified)[SidewalkFlagCount],
                              UInt8 editingExisting, Int16 headerMode, Int32 editedCount);
