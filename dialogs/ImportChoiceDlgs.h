// dialogs/ImportChoiceDlgs.h - the choice dialogs of the shapefile import (Part 8.161) and of
// the SOSI import steps (Part 8.172).
//
// Fakes until the dialogs land (ImportChoiceDlgsFake.cpp).
#pragma once

#include "HostTypes.h"

// True when confirmed, *choice the chosen entry (from 1).
bool ShapeImportChoiceDlg(Int16* choice);
bool SosiImportStepsDlg(Int16* choice);
