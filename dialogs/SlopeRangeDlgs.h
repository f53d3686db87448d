// dialogs/SlopeRangeDlgs.h - the slope analysis pair (basic 32548, advanced 32537).
//
// Both edit a SlopeRangeSettings record: six slope bounds in whole percent that cut the slopes
// into seven classes, a pen per class, the 3D display and its raise height, the legend (three
// headers, font, text size, text pen) and the layer; the basic dialog adds the 2D switch, the
// advanced one the frame pen and the zero values. The bounds are echoed as they are typed and
// checked when OK is clicked: a set that does not strictly increase gets an alert and the
// dialog stays open with the bounds as typed. The accept writes only changed fields and flags
// them.
#pragma once

#include "SettingsDialog.h"

#include "model/SettingsRecords.h"

struct SlopeAnalysisExtras {
    Int16 headerMode = 0;
    Int32 editedCount = 0;
};

using SlopeAnalysisDlgData = SettingsDlgData<SlopeRangeSettings, 25, SlopeAnalysisExtras>;

constexpr Int16 SlopeAnalysisBasicDlgId = 32548;
constexpr Int16 SlopeAnalysisAdvancedDlgId = 32537;

// Message of list 32520 for bounds that do not strictly increase.
constexpr Int16 MessageSlopeBoundsNotCongruent = 71;

bool SlopeAnalysisBasicDlg(SlopeAnalysisDlgData& data, SlopeRangeSettings* settings);
bool SlopeAnalysisAdvancedDlg(SlopeAnalysisDlgData& data, SlopeRangeSettings* settings);

// Whether the open dialog's bound edits strictly increase (as 16-bit values); false after the
// alert when they do not. The edits keep what was typed.
bool ValidateSlopeIntervals(SlopeAnalysisDlgData& data);

// The accept step of a text field (15 to 18): when the text differs from the target's, the
// target takes it and the index is flagged; two empty texts never differ.
void SlopeAnalysisApplyText(SlopeAnalysisDlgData& data, Int16 index, const MV_String& text);

// The pair's loop over settings: true when confirmed, settings then holding the accepted values
// and changed the flags of the confirming dialog and of every field that differs from the record
// it started with (MarkChangedSettings): what the other dialog set before a switch counts too.
bool RunSlopeAnalysisPair(SlopeRangeSettings& settings, UInt8 (&changed)[25], Int16 headerMode,
                          Int32 editedCount);
