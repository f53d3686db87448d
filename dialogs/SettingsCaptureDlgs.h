// dialogs/SettingsCaptureDlgs.h - the settings capture and restore dialogs.
//
// Fakes until the dialogs land (SettingsCaptureDlgsFake.cpp): each logs its call and takes the
// number set for it as the item that closes it.
#pragma once

#include "SettingsDialog.h"

// 1 OK (true); 3 the switch button (false, switch flag set); any other Cancel (false).
bool PrefsBasicDlg(SettingsDlgHead& record);
bool PrefsAdvancedDlg(SettingsDlgHead& record);
