// dialogs/BuildingDlgs.h - the building settings pair.
//
// BuildingBasicDlg (32561) edits the height above the lowest ground point, the arc resolution,
// the building material, the roof (shown, angle, material), the 2D and 3D pens, the fill, the
// layer and the ID text; BuildingAdvancedDlg (32513) adds the fill's two pens. The caller hands
// in the lowest ground level under the outline and the rise of the ground across it: the height
// item never goes below the rise + 0.001, so the top stays above the highest ground point. The
// height item is read only while it is enabled and filled (not for the defaults, several
// buildings or a building without terrain): the top (field 11) is then the lowest level + the
// height, field 13 the height. Both dialogs write only the fields the user changed into the
// caller's record and flag them.
#pragma once

#include "dialogs/SettingsDialog.h"
#include "model/SettingsRecords.h"

constexpr Int16 BuildingBasicDlgId = 32561;
constexpr Int16 BuildingAdvancedDlgId = 32513;
constexpr size_t BuildingFlagCount = 14;

struct BuildingDlgExtras {
    UInt8 defaultsMode = 0;    // the default settings are edited: no height applies
    UInt8 editMode = 0;        // placed buildings are edited
    UInt8 multiSelection = 0;  // more than one building is edited
    UInt8 noTerrain = 0;       // the edited building has no terrain reference
    double baseLevel = 0.0;    // the lowest ground level under the outline
    double terrainRise = 0.0;  // the highest minus the lowest ground level under it
    double height = 0.0;       // the height in the height item, above baseLevel
    UInt8 heightCarried = 0;   // height was typed in the other dialog of the pair
    Int16 headerMode = 0;
    Int32 editedCount = 0;
};
using BuildingDlgData = SettingsDlgData<BuildingSettings, BuildingFlagCount, BuildingDlgExtras>;

// Whether the height item applies (enabled and filled) for these flags.
bool BuildingHeightApplies(const BuildingDlgExtras& extras);
// The height the item opens with: editing, the larger of the stored top and the lowest height
// the rule allows, less the base level; creating, the rise + 0.001.
double BuildingOpeningHeight(const BuildingSettings& settings, const BuildingDlgExtras& extras);

// Show: the flags cleared, the values stored (0 for a null pointer), work := settings. True
// when closed with OK; a false return with the switch flag set means the switch button closed
// it.
bool BuildingBasicDlg(BuildingDlgData& data, BuildingSettings* settings, const double* baseLevel,
                      const double* terrainRise, UInt8 defaultsMode, UInt8 editMode,
                      UInt8 multiSelection, UInt8 noTerrain);
bool BuildingAdvancedDlg(BuildingDlgData& data, BuildingSettings* settings,
                         const double* baseLevel, const double* terrainRise, UInt8 defaultsMode,
                         UInt8 editMode, UInt8 multiSelection, UInt8 noTerrain);

// The pair loop: 0 confirmed (settings hold the accepted values, modified what changed), 1
// cancelled.
Int32 RunBuildingSettingsPair(BuildingSettings& settings, UInt8 (&modified)[BuildingFlagCount],
                              const double* baseLevel, const double* terrainRise,
                              UInt8 defaultsMode, UInt8 editMode, UInt8 multiSelection,
                              UInt8 noTerrain, Int16 headerMode, Int32 editedCount);
