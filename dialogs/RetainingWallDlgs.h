// dialogs/RetainingWallDlgs.h - the retaining wall settings pair.
//
// RetainingWallBasicDlg (32560) edits the height, the wall thickness, the slope angles of the
// two faces (shown in degrees), the arc resolution, the 3D pen and material, the 2D pen, the
// fill, the layer and the ID text; RetainingWallAdvancedDlg (32517) adds the fill's two pens.
// Both write the fields the user changed into the caller's record and flag them; the thickness
// is a value beside the record that every OK hands back. When editing placed walls the
// thickness and the arc resolution are shown but cannot be changed.
#pragma once

#include "dialogs/SettingsDialog.h"
#include "model/SettingsRecords.h"

constexpr Int16 RetainingWallBasicDlgId = 32560;
constexpr Int16 RetainingWallAdvancedDlgId = 32517;
constexpr size_t RetainingWallFlagCount = 12;

struct RetainingWallDlgExtras {
    double wallThickness = 0.0;  // metres; item 10 of both dialogs
    UInt8 editingExisting = 0;   // set by both Shows
    Int16 headerMode = 0;
    Int32 editedCount = 0;
};
using RetainingWallDlgData =
    SettingsDlgData<RetainingWallSettings, RetainingWallFlagCount, RetainingWallDlgExtras>;

// Show: the flags cleared, the byte stored, work := settings. True when closed with OK; a false
// return with the switch flag set means the switch button closed it.
bool RetainingWallBasicDlg(RetainingWallDlgData& data, RetainingWallSettings* settings,
                           UInt8 editingExisting);
bool RetainingWallAdvancedDlg(RetainingWallDlgData& data, RetainingWallSettings* settings,
                              UInt8 editingExisting);

// The pair loop: 0 confirmed (settings hold the accepted values, modified what changed,
// thickness the thickness of the confirming OK), 1 cancelled (nothing changed).
Int32 RunRetainingWallSettingsPair(RetainingWallSettings& settings,
                                   UInt8 (&modified)[RetainingWallFlagCount], double& thickness,
                                   UInt8 editingExisting, Int16 headerMode, Int32 editedCount);
