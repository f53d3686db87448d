// dialogs/ImportChoiceDlgs.h - the choice dialogs of the shapefile import and of
// the SOSI import steps.
//
// The shapefile choice (32530) has no OK button: either of its two big buttons closes it as
// confirmed with its choice, 1 terrain surveys or 2 GDL objects. The SOSI steps dialog is a fake
// until it lands (ImportChoiceDlgsFake.cpp).
#pragma once

#include "HostTypes.h"

// True when confirmed, *choice the chosen entry (from 1).
bool ShapeImportChoiceDlg(Int16* choice);
bool SosiImportStepsDlg(Int16* choice);
