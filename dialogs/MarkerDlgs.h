// dialogs/MarkerDlgs.h - the spot height settings pair over the marker settings record.
//
// SpotHeightBasicDlg (32551) edits the marker type, size, pens, text angle, active flag, font,
// text size, italic, the texts shown and the layer; SpotHeightAdvancedDlg (32518) adds the grid
// of level markers with its two steps (usable only while new level markers are placed) and has
// no active flag. While level markers are placed the texts shown are the altitude alone; while
// a selection holding level markers is edited the texts shown are locked. Both write only the
// fields the user changed into the caller's record and flag them.
#pragma once

#include "dialogs/SettingsDialog.h"
#include "model/SettingsRecords.h"

constexpr Int16 SpotHeightBasicDlgId = 32551;
constexpr Int16 SpotHeightAdvancedDlgId = 32518;
constexpr size_t MarkerFlagCount = 16;

struct SpotHeightDlgExtras {
    UInt8 placingLevelMarkers = 0;
    UInt8 editingMarkers = 0;
    UInt8 pointMarkersOnly = 0;
    Int16 headerMode = 0;
    Int32 editedCount = 0;
    Int16 fontEntry = 0;  // the font entry selected when the dialog opened
};
using SpotHeightDlgData = SettingsDlgData<MarkerSettings, MarkerFlagCount, SpotHeightDlgExtras>;

// The texts shown (fields 10, 11, 12) as the entry 1 to 7 of the text choice, and back; a field
// counts as on only when it is 1, and an entry outside 1 to 6 gives all three.
Int16 MarkerTextChoice(const MarkerSettings& settings);
void SetMarkerTextChoice(MarkerSettings& settings, Int16 entry);

bool SpotHeightBasicDlg(SpotHeightDlgData& data, MarkerSettings* settings,
                        bool placingLevelMarkers, bool editingMarkers, bool pointMarkersOnly);
bool SpotHeightAdvancedDlg(SpotHeightDlgData& data, MarkerSettings* settings,
                           bool placingLevelMarkers, bool editingMarkers, bool pointMarkersOnly);

// The pair loop: 0 confirmed (settings hold the accepted values, modified what changed), 1
// cancelled.
Int32 RunMarkerSettingsPair(MarkerSettings& settings, UInt8 (&modified)[MarkerFlagCount],
                            bool placingLevelMarkers, bool editingMarkers, bool pointMarkersOnly,
                            Int16 headerMode, Int32 editedCount);
