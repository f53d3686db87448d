// dialogs/BasinDlgs.h - the basin settings pair.
//
// BasinBasicDlg (32559) and BasinAdvancedDlg (32516) edit the same fields of the basin settings:
// the 3D pen and the surface material, the 2D pen (the fill's contour pen too), the line type,
// the fill with its foreground and background pens and whether it shows, the layer and the ID
// text. The level (field 10) is never shown or changed. Both write only the fields the user
// changed into the caller's record and flag them.
#pragma once

#include "dialogs/SettingsDialog.h"
#include "model/SettingsRecords.h"

constexpr Int16 BasinBasicDlgId = 32559;
constexpr Int16 BasinAdvancedDlgId = 32516;
constexpr size_t BasinFlagCount = 11;

using BasinDlgData = SettingsDlgData<BasinSettings, BasinFlagCount, SettingsDlgHeaderExtras>;

// Show: the flags cleared, work := settings. True when closed with OK; a false return with the
// switch flag set means the switch button closed it.
bool BasinBasicDlg(BasinDlgData& data, BasinSettings* settings);
bool BasinAdvancedDlg(BasinDlgData& data, BasinSettings* settings);

// The pair loop: 0 confirmed (settings hold the accepted values, modified the confirming
// dialog's flags and every field the pair changed), 1 cancelled.
Int32 RunBasinSettingsPair(BasinSettings& settings, UInt8 (&modified)[BasinFlagCount],
                           Int16 headerMode, Int32 editedCount);
