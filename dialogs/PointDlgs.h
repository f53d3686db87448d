// dialogs/PointDlgs.h - the survey points' settings pair and the modeless point palette.
//
// PointBasicDlg (32555) and PointAdvancedDlg (32508) edit a PointSettings record: project zero
// (the point's height), code text and five-digit running number, comment, pen and layer; the
// accept writes only changed fields and flags them (pen, layer, code, number, comment, height).
// The point palette (32410) stays open while survey points are placed one by one and works on
// the survey-point section itself: it shows what the next point gets, and what is typed into it
// goes into the section before every point and when it closes.
#pragma once

#include "SettingsDialog.h"

#include "dialogs/DialogServices.h"
#include "model/SettingsRecords.h"

constexpr Int16 PointBasicDlgId = 32555;
constexpr Int16 PointAdvancedDlgId = 32508;
constexpr Int16 PointPaletteDlgId = 32410;
constexpr size_t PointFlagCount = 6;

using PointDlgData = SettingsDlgData<PointSettings, PointFlagCount, SettingsDlgHeaderExtras>;

bool PointBasicDlg(PointDlgData& data, PointSettings* settings);
bool PointAdvancedDlg(PointDlgData& data, PointSettings* settings);

// The pair's loop over settings with the header: basic first, switched to and fro until OK or
// Cancel. True when confirmed: settings holds the accepted values and its modified flags those
// of the confirming dialog and of every field that differs from the record it started with.
bool RunPointSettingsPair(PointSettings& settings, Int16 headerMode, Int32 editedCount);

// The palette over section (the survey-point section; not owned). PointPalette stores the
// flags and the section, opens the palette unless it is open, and sets the help index of its
// items 1 to 14 to the language's.
void PointPalette(PointPaletteStateRec& state, Int32 flags, PointSettings& section);
// The section into the palette's items; the last usable layer := the section's layer.
void PointPaletteInit(PointPaletteStateRec& state);
// The palette's items into the section.
void PointPaletteAccept(PointPaletteStateRec& state);
// Closes an open palette (its close message stores the items first); dialog id 0, flags 0,
// last usable layer 1.
void ClosePointPalette(PointPaletteStateRec& state);
