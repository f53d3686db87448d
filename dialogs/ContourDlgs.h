// dialogs/ContourDlgs.h - the contour-line settings pair (basic 32549, advanced 32506).
//
// Both edit a ContourSettings record: first and final altitude, equidistance, layer, line
// type, pens, the main lines and their step, the 2D, 3D and (advanced only) section switches.
// The first and final altitude edits take the terrain's range as their limits only when a
// terrain range is known, widened to hold the values shown, so that showing a record never
// moves its altitudes; without a terrain (the defaults) they keep the resource's range. OK
// refuses, with a message, an equidistance of 0 and a final altitude below the first, and
// checks the layer; the altitudes are not reordered while they are typed. The accept writes only changed fields and flags them.
#pragma once

#include "SettingsDialog.h"

#include "model/SettingsRecords.h"

using ContourDlgData = SettingsDlgData<ContourSettings, 27>;

// What the caller hands each dialog of the pair: the terrain's altitude range (both 0 when
// there is no terrain), whether to propose it as first and final altitude, and the header.
struct ContourDlgContext {
    const double* lowest;
    const double* highest;
    UInt8 useRange;
    Int16 headerMode;
    Int32 editedEntityCount;
};

// Dialog resources.
constexpr Int16 ContourBasicDlgId = 32549;
constexpr Int16 ContourAdvancedDlgId = 32506;

// Messages of list 32520 for settings that draw no contour lines.
constexpr Int16 MessageZeroEquidistance = 74;
constexpr Int16 MessageEmptyAltitudeRange = 75;

bool ContourBasicDlg(ContourDlgData& data, ContourSettings* settings,
                     const ContourDlgContext& context);
bool ContourAdvancedDlg(ContourDlgData& data, ContourSettings* settings,
                        const ContourDlgContext& context);

// 0 when the settings draw contour lines; else the message that says why not: an equidistance
// below 1e-7, or a final altitude below the first.
Int16 ContourSettingsProblem(const ContourSettings& settings);

// The pair's loop over settings: basic first, switched to and fro until OK or Cancel. True when
// confirmed: settings holds the accepted values and changed the flags of the confirming dialog
// and of every field that differs from the record it started with (MarkChangedSettings).
bool RunContourSettingsPair(ContourSettings& settings, UInt8 (&changed)[27], double lowest,
                            double highest, bool useRange, Int16 headerMode,
                            Int32 editedEntityCount);
