// dialogs/ImportChoiceDlgs.h - the choice dialogs of the shapefile import and of
// the SOSI import steps.
//
// The shapefile choice (32530) has no OK button: either of its two big buttons closes it as
// confirmed with its choice, 1 terrain surveys or 2 GDL objects.
#pragma once

#include "HostTypes.h"

// True when confirmed, *choice the chosen entry (from 1).
bool ShapeImportChoiceDlg(Int16* choice);
// The SOSI steps (32538): the worksheet, terrain survey and GDL-object buttons close it as
// with OK and choose 3, 1 and 2; OK is hidden, so only they and Cancel close it.
bool SosiImportStepsDlg(Int16* choice);
// Every SOSI dialog's title "SOSI File Import" (or another entry of the SOSI texts) and its
// OK and Cancel texts.
void SetSosiDlgTexts(Int16 dialId, Int16 titleEntry = 1);
