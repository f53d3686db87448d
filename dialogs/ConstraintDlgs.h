// dialogs/ConstraintDlgs.h - the break lines' settings pair: line type, pen in plan and layer.
//
// ConstraintBasicDlg (32545) and ConstraintAdvancedDlg (32509) edit a ConstraintSettings
// record; the accept writes only changed fields and flags them (pen, line type, layer).
#pragma once

#include "SettingsDialog.h"

#include "dialogs/DialogServices.h"

#include "model/SettingsRecords.h"

constexpr Int16 ConstraintBasicDlgId = 32545;
constexpr Int16 ConstraintAdvancedDlgId = 32509;
constexpr size_t ConstraintFlagCount = 3;

using ConstraintDlgData =
    SettingsDlgData<ConstraintSettings, ConstraintFlagCount, SettingsDlgHeaderExtras>;

bool ConstraintBasicDlg(ConstraintDlgData& data, ConstraintSettings* settings);
bool ConstraintAdvancedDlg(ConstraintDlgData& data, ConstraintSettings* settings);

// The pair's loop over settings with the header; true when confirmed, settings then holding the
// accepted values and its modified flags those of the confirming dialog and of every field that
// differs from the record it started with (MarkChangedSettings).
bool RunConstraintSettingsPair(ConstraintSettings& settings, Int16 headerMode,
                               Int32 editedCount);
