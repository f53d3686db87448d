// dialogs/TerrainDlgs.h - the terrain settings pair and the mesh-conversion question.
//
// Fakes until the dialogs land (TerrainDlgsFake.cpp).
#pragma once

#include "model/SettingsRecords.h"

// The pair over the terrain settings (19 flags) and the morphology of the contour settings
// (27 flags) in a mode from 0 (defaults) to 3 (editing a terrain with contour lines). 0 when
// confirmed, 1 when cancelled; on OK only the flagged fields were written.
Int32 RunTerrainSettingsPair(TerrainSettings& settings, UInt8 (&modified)[19],
                             ContourSettings& contour, UInt8 (&contourModified)[27], Int16 mode,
                             Int16 headerMode, Int32 editedCount, double lowest, double highest,
                             UInt16& morphology, double& verticalOffset);

// Dialog 32527: whether to convert a mesh the add-on did not make; true for Convert.
bool MeshConversionDlg(bool genericText);
