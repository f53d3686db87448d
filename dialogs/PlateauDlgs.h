// dialogs/PlateauDlgs.h - the plateau settings pair.
//
// PlateauBasicDlg (32553) edits the level, the sloping switch and slope, the arc resolution, the
// cut and fill angles (shown in degrees) and extensions, the three materials, the 2D view, the
// layer and the ID text; PlateauAdvancedDlg (32505) adds the 3D pen, the obstacle display and,
// while sloped plateaus alone are edited, their slope direction. Both write only the changed
// fields of the caller's record and flag them.
#pragma once

#include "dialogs/SettingsDialog.h"
#include "model/SettingsRecords.h"

constexpr Int16 PlateauBasicDlgId = 32553;
constexpr Int16 PlateauAdvancedDlgId = 32505;
constexpr size_t PlateauFlagCount = 19;
// Two slope directions closer than this (radians) are the same.
constexpr double PlateauDirectionTolerance = 1e-9;

struct PlateauDlgExtras {
    UInt8 editMode = 0;               // placed plateaus are edited
    UInt8 slopedOnly = 0;             // every edited plateau is a sloped plateau
    Int16 headerMode = 0;
    Int32 editedCount = 0;
    double slopeDirection = 0.0;      // advanced: radians, in before Show, out after it
    UInt8 slopeDirectionChanged = 0;  // advanced: set when the user gave another direction
};
using PlateauDlgData = SettingsDlgData<PlateauSettings, PlateauFlagCount, PlateauDlgExtras>;

// Show: the flags cleared, the two bytes stored, work := settings. True when closed with OK; a
// false return with the switch flag set means the switch button closed it.
bool PlateauBasicDlg(PlateauDlgData& data, PlateauSettings* settings, UInt8 editMode,
                     UInt8 slopedOnly);
bool PlateauAdvancedDlg(PlateauDlgData& data, PlateauSettings* settings, UInt8 editMode,
                        UInt8 slopedOnly);

// The pair loop: 0 confirmed (settings hold the accepted values, modified the confirming
// dialog's flags, slopeDirection and directionChanged what the advanced dialog last gave; the
// basic dialog's OK keeps both), 1 cancelled (settings as the last switch left them, the other
// outputs untouched).
Int32 RunPlateauSettingsPair(PlateauSettings& settings, UInt8 (&modified)[PlateauFlagCount],
                             double& slopeDirection, UInt8& directionChanged, UInt8 editMode,
                             UInt8 slopedOnly, Int16 headerMode, Int32 editedCount);
