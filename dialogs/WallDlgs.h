// dialogs/WallDlgs.h - the wall settings pair.
//
// WallBasicDlg (32550) and WallAdvancedDlg (32512) edit the height, the thickness, the wall's
// position on its line (left, middle, right), the arc resolution, the 3D pen and material, the
// 2D pen and fill, the layer and the ID text; only the advanced dialog edits the fill's pen and
// background pen, which the basic one shows in its fill sample. Both write only the fields the
// user changed into the caller's record and flag them.
#pragma once

#include "dialogs/SettingsDialog.h"
#include "model/SettingsRecords.h"

constexpr Int16 WallBasicDlgId = 32550;
constexpr Int16 WallAdvancedDlgId = 32512;
constexpr size_t WallFlagCount = 12;

using WallDlgData = SettingsDlgData<WallSettings, WallFlagCount, SettingsDlgHeaderExtras>;

// Show: the target stored, the flags cleared, work := settings. True when closed with OK; a
// false return with the switch flag set means the switch button closed it.
bool WallBasicDlg(WallDlgData& data, WallSettings* settings);
bool WallAdvancedDlg(WallDlgData& data, WallSettings* settings);

// The position radio button a text selects: "left" and "right" theirs, any other text the
// middle one; and the text a checked button stores.
Int16 WallPositionItem(const MV_String& position);
MV_String WallPositionText(Int16 checkedItem);

// The pair loop: 0 confirmed (settings hold the accepted values, modified the fields changed
// against the record the pair started with), 1 cancelled (settings untouched).
Int32 RunWallSettingsPair(WallSettings& settings, UInt8 (&modified)[WallFlagCount],
                          Int16 headerMode, Int32 editedCount);
