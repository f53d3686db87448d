// dialogs/ImportChoiceDlgs.h - the choice dialogs of the shapefile import and of
// the SOSI import steps.
//
// Fakes until the dialogs land (ImportChoiceDlgsFake.cpp).
#pragma once

#include "HostTypes.h"

// True when confirmed, *choice the chosen entry (from 1).
bool ShapeImportChoiceDlg(Int16* choice);
bool SosiImportStepsDlg(Int16* choice);
