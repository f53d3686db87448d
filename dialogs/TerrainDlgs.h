// dialogs/TerrainDlgs.h - the terrain settings pair and the mesh-conversion question.
//
// TerrainBasicDlg (32547) edits the plan and model attributes, the layer and the ID text of a
// terrain and, in the morphology group, up to four level altitudes with their colours and the
// 3D morphology switch; TerrainAdvancedDlg (32503) adds the section attributes, the bottom
// material, the material overrides and, while a terrain is being created, its vertical offset.
// The dialogs write only the changed fields of the caller's records and flag them.
//
// The level rows: row 1 (highest) and row 4 (lowest) are always in use, row 3 when its check is
// on, row 2 when row 3 is and its own check is on. Their altitudes must rise strictly from row 4
// to row 1, except on a flat terrain (lowest = highest in the creation and editing modes), whose
// levels cannot be told apart: there the level edits stay disabled as in the default mode and
// only the row switches and colours are written.
#pragma once

#include "dialogs/SettingsDialog.h"
#include "model/SettingsRecords.h"

constexpr Int16 TerrainBasicDlgId = 32547;
constexpr Int16 TerrainAdvancedDlgId = 32503;
constexpr Int16 MeshConversionDlgId = 32527;
constexpr size_t TerrainFlagCount = 19;
constexpr size_t ContourFlagCount = 27;

// The modes: the defaults, a terrain being created, one being edited without and with its
// contour-lines object.
constexpr Int16 TerrainDlgModeDefault = 0;
constexpr Int16 TerrainDlgModeCreation = 1;
constexpr Int16 TerrainDlgModeEditing = 2;
constexpr Int16 TerrainDlgModeEditingWithContours = 3;

struct TerrainBasicDlgExtras {
    Int16 mode = 0;
    Int16 headerMode = 0;
    Int32 editedCount = -1;
    ContourSettings* contour = nullptr;     // the caller's; the morphology fields are written
    UInt8 contourModified[ContourFlagCount] = {};
    SettingsColour colours[4];              // rows 1 to 4: contour colours 18 to 21
    double lowest = 0.0;
    double highest = 0.0;
    UInt16 morphology = 0;
    ContourSettings contourCopy;            // the values typed so far
};
using TerrainBasicDlgData = SettingsDlgData<TerrainSettings, TerrainFlagCount, TerrainBasicDlgExtras>;

struct TerrainAdvancedDlgExtras {
    Int16 mode = 0;
    Int32 editedCount = -1;
    double verticalOffset = 0.0;            // set before Show, read back after it
    const ContourSettings* contour = nullptr;
    double lowest = 0.0;                    // the terrain's range: a flat one skips the level check
    double highest = 0.0;
};
using TerrainAdvancedDlgData =
    SettingsDlgData<TerrainSettings, TerrainFlagCount, TerrainAdvancedDlgExtras>;

// Show: the flags cleared, work := settings; lowest, highest (modes 1 to 3) and the morphology
// switch (mode 3) from the pointers; the colours and the contour copy from contour. True when
// closed with OK. A false return with the switch flag set means the switch button closed it.
bool TerrainBasicDlg(TerrainBasicDlgData& data, TerrainSettings* settings, ContourSettings* contour,
                     Int16 mode, Int16 headerMode, Int32 count, const double* lowest,
                     const double* highest, const UInt16* morphology);
bool TerrainAdvancedDlg(TerrainAdvancedDlgData& data, TerrainSettings* settings,
                        const ContourSettings* contour, Int16 mode, Int32 count);

// The changed morphology fields of the basic record's contour copy into its contour record,
// each write flagged.
void ApplyChangedTerrainParams(TerrainBasicDlgData& data);
// Whether the altitudes of the rows in use rise strictly from row 4 to row 1 (rows 1 to 4:
// reals 17, 16, 15, 14; row 3 in use when short 12 is set, row 2 when 13 is too).
bool MorphologyLevelsRise(const ContourSettings& contour);
// Whether a terrain of that range in that mode has levels to enter.
bool TerrainLevelsEditable(Int16 mode, double lowest, double highest);

// The pair over the terrain settings (19 flags) and the morphology of the contour settings
// (27 flags) in a mode from 0 (defaults) to 3 (editing a terrain with contour lines). 0 when
// confirmed, 1 when cancelled; on OK only the flagged fields were written, morphology holds the
// 3D morphology switch and verticalOffset the advanced dialog's offset (0 when never shown).
Int32 RunTerrainSettingsPair(TerrainSettings& settings, UInt8 (&modified)[19],
                             ContourSettings& contour, UInt8 (&contourModified)[27], Int16 mode,
                             Int16 headerMode, Int32 editedCount, double lowest, double highest,
                             UInt16& morphology, double& verticalOffset);

// Dialog 32527: whether to convert a mesh the add-on did not make; true for Convert. With
// genericText the notice says the mesh may be a generic one.
bool MeshConversionDlg(bool genericText);
