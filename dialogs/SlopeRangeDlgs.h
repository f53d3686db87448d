// dialogs/SlopeRangeDlgs.h - the slope analysis pair (basic 32548, advanced 32537).
//
// Both edit a SlopeRangeSettings record: six slope bounds in whole percent that cut the slopes
// into seven classes, a pen per class, the 3D display and its raise height, the legend (three
// headers, font, text size, text pen) and the layer; the basic dialog adds the 2D switch, the
// advanced one the frame pen and the zero values. The bounds are checked on every change the
// dialog manager reports: a set that does not strictly increase falls back to the last valid
// one with an alert. The accept writes only changed fields and flags them.
#pragma once

#include "SettingsDialog.h"

#include "model/SettingsRecords.h"

struct SlopeAnalysisExtras {
    Int16 headerMode = 0;
    Int32 editedCount = 0;
    Int16 lastValidBounds[6] = {};  // the last bounds that passed ValidateSlopeIntervals
};

using SlopeAnalysisDlgData = SettingsDlgData<SlopeRangeSettings, 25, SlopeAnalysisExtras>;

constexpr Int16 SlopeAnalysisBasicDlgId = 32548;
constexpr Int16 SlopeAnalysisAdvancedDlgId = 32537;

// Message of list 32520 for bounds that do not strictly increase.
constexpr Int16 MessageSlopeBoundsNotCongruent = 71;

bool SlopeAnalysisBasicDlg(SlopeAnalysisDlgData& data, SlopeRangeSettings* settings);
bool SlopeAnalysisAdvancedDlg(SlopeAnalysisDlgData& data, SlopeRangeSettings* settings);

// The open dialog's bound edits: kept and echoed when they strictly increase (as 16-bit
// values), else put back to the last valid set, with the alert.
void ValidateSlopeIntervals(SlopeAnalysisDlgData& data);

// The accept step of a text field (15 to 18): when the text differs from the target's, the
// target takes it and the index is flagged; two empty texts never differ.
void SlopeAnalysisApplyText(SlopeAnalysisDlgData& data, Int16 index, const MV_String& text);

// The pair's loop over settings: true when confirmed, settings then holding the accepted values
// and changed the flags of the confirming dialog.
bool RunSlopeAnalysisPair(SlopeRangeSettings& settings, UInt8 (&changed)[25], Int16 headerMode,
                          Int32 editedCount);
