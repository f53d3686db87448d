// dialogs/CameraDlgs.h - the camera settings pair: the distance between camera positions.
//
// CameraBasicDlg (32558) and CameraAdvancedDlg (32522, with the logo) edit one distance held in
// the dialog record; the switch button hands the typed distance to the other dialog. Each
// dialog, when shown, takes the path length as the edit's maximum and lowers a longer distance
// to it; the minimum is 0.1 m, or the path length when the path is shorter.
#pragma once

#include "SettingsDialog.h"

constexpr Int16 CameraBasicDlgId = 32558;
constexpr Int16 CameraAdvancedDlgId = 32522;

struct CameraDlgData : SettingsDlgHead {
    double distance = 0.0;     // metres; written at OK and by the switch click
    double maxDistance = 0.0;  // the edit's upper bound, set by Show
    Int16 headerMode = DialogHeader_Creation;
};

// True when the dialog closed with OK.
bool CameraBasicDlg(CameraDlgData& record, const double* pathLength);
bool CameraAdvancedDlg(CameraDlgData& record, const double* pathLength);

// The pair's loop from distance: basic first, each switch to the other dialog with the typed
// distance and the position. True when confirmed, distance then holding the confirmed value;
// false (distance unchanged) on cancel.
bool RunCameraSettingsPair(double& distance, double pathLength, Int16 headerMode);
