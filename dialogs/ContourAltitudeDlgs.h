// dialogs/ContourAltitudeDlgs.h - the contour-altitude settings pair (basic 32566, advanced
// 32507).
//
// Both edit a ContourAltitudeSettings record: the altitude, the pen of the survey points, the
// pen and line type of the break lines, and their layer. OK checks the layer; the accept writes
// only changed fields (the altitude when it moved by 1e-7 or more) and flags them in the order
// altitude, point pen, line pen, line type, layer.
#pragma once

#include "SettingsDialog.h"

#include "model/SettingsRecords.h"

constexpr Int16 ContourAltitudeBasicDlgId = 32566;
constexpr Int16 ContourAltitudeAdvancedDlgId = 32507;
constexpr size_t ContourAltitudeFlagCount = 5;

using ContourAltitudeDlgData = SettingsDlgData<ContourAltitudeSettings, ContourAltitudeFlagCount,
                                               SettingsDlgHeaderExtras>;

bool ContourAltitudeBasicDlg(ContourAltitudeDlgData& data, ContourAltitudeSettings* settings);
bool ContourAltitudeAdvancedDlg(ContourAltitudeDlgData& data, ContourAltitudeSettings* settings);

// The pair's loop over settings with the header: true when confirmed, settings then holding
// the accepted values and changed the flags of the confirming dialog and of every field that
// differs from the record it started with.
bool RunContourAltitudePair(ContourAltitudeSettings& settings, UInt8 (&changed)[5],
                            Int16 headerMode, Int32 editedCount);
