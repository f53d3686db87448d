// dialogs/RoadDlgs.h - the road settings pair.
//
// RoadBasicDlg (32554) edits the road width, the arc resolution, the cut and fill angles of both
// sides (shown in degrees) and the slope extensions, the three materials, the 2D view, the layer,
// the ID text and the road's position against its polyline; RoadAdvancedDlg (32504) adds the 3D
// pen and the obstacle display. Both write only the changed fields of the caller's record and
// flag them; at OK they write the width (when it is editable) and, the basic dialog, the
// position into the general settings they are given.
#pragma once

#include "dialogs/SettingsDialog.h"
#include "model/SettingsRecords.h"

constexpr Int16 RoadBasicDlgId = 32554;
constexpr Int16 RoadAdvancedDlgId = 32504;
constexpr size_t RoadFlagCount = 18;
// The width shown while it cannot be edited.
constexpr double RoadPlaceholderWidth = 0.1;

struct RoadDlgExtras {
    double roadWidth = RoadPlaceholderWidth;  // item 8; out after a switch
    UInt8 widthEditable = 0;
    UInt8 editingExisting = 0;
    Int16 hatchRoadMode = 2;                  // basic: 1, 2 or 3; out after a switch
    UInt8 hatchModeEnabled = 0;               // basic: the position buttons enabled
    Int16 headerMode = 0;
    Int32 editedCount = 0;
    GeneralSettings* general = nullptr;       // written at OK (width 5, position 14)
};
using RoadDlgData = SettingsDlgData<RoadSettings, RoadFlagCount, RoadDlgExtras>;

// Show: the flags cleared, the two bytes stored, work := settings. True when closed with OK; a
// false return with the switch flag set means the switch button closed it.
bool RoadBasicDlg(RoadDlgData& data, RoadSettings* settings, UInt8 widthEditable,
                  UInt8 editingExisting);
bool RoadAdvancedDlg(RoadDlgData& data, RoadSettings* settings, UInt8 widthEditable,
                     UInt8 editingExisting);

// The pair loop over the settings: the width starts as the general width when it is editable,
// else as the placeholder; the position as the general one. 0 confirmed (settings hold the
// accepted values, modified the confirming dialog's flags; the general values as the dialog
// wrote them), 1 cancelled (the general values untouched).
Int32 RunRoadSettingsPair(RoadSettings& settings, UInt8 (&modified)[RoadFlagCount],
                          GeneralSettings& general, UInt8 positionFlag, UInt8 widthFlag,
                          UInt8 editFlag, Int16 headerMode, Int32 editedCount);
