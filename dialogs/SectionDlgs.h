// dialogs/SectionDlgs.h - the road section settings pair.
//
// CrossSectionBasicDlg (32556) and CrossSectionAdvancedDlg (32520) show the same items under the
// same numbers: the lowest level (7), the pens of straight parts (9/10), curves (12/13), the
// terrain line (18/19), the dividers (line type 20, pen 21/22) and the grid (line type 23, pen
// 24/25), the font (27), text size (29) and text pen (32/33), and the checks 36, 38, 40, 42, 44
// (road in plan, left and right side shown, left and right side flipped). The layer and the
// switch button are 47 and 48 in the basic dialog, 46 and 47 in the advanced one. The accept
// writes only changed fields and flags them.
#pragma once

#include "SettingsDialog.h"

#include "model/SettingsRecords.h"

constexpr Int16 CrossSectionBasicDlgId = 32556;
constexpr Int16 CrossSectionAdvancedDlgId = 32520;
constexpr size_t SectionFlagCount = 17;

using CrossSectionDlgData =
    SettingsDlgData<SectionSettings, SectionFlagCount, SettingsDlgHeaderExtras>;

bool CrossSectionBasicDlg(CrossSectionDlgData& data, SectionSettings* settings);
bool CrossSectionAdvancedDlg(CrossSectionDlgData& data, SectionSettings* settings);

// The pair loop: 0 confirmed (settings hold the accepted values, modified the confirming
// dialog's flags), 1 cancelled (settings untouched).
Int32 RunSectionSettingsPair(SectionSettings& settings, UInt8 (&modified)[SectionFlagCount],
                             Int16 headerMode, Int32 editedCount);
