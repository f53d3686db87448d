// shell/CommandEntries.h - the command entries the palette buttons run.
//
// Each entry takes the one settings object, decides by the selection and the project which
// operation of which tool runs, runs it and shows its result; entries return nothing. The
// earthmoving, street furniture and parameters entries and the button actions are in
// CommandEntries.cpp, the input entries in InputEntries.cpp, the import entries in
// ImportEntries.cpp.
#pragma once

#include "GlobalSettings.h"

// The message number of the command under way (0: nothing to report). Command bodies that the
// host runs as undoable commands record their failure here.
extern Int32 CommandMessage;

// Earthmoving, street furniture and parameters.
void DoPlateau(GlobalSettingsCls& settings);
void DoRoadFromSelection(GlobalSettingsCls& settings);
void DoRoadSection(GlobalSettingsCls& settings);
void DoSideWalk(GlobalSettingsCls& settings);
void DoTrees(GlobalSettingsCls& settings);
void DoBasinCommand(GlobalSettingsCls& settings);
void DoBuildingCommand(GlobalSettingsCls& settings);
void DoWall(GlobalSettingsCls& settings);
void DoObstacle(GlobalSettingsCls& settings);
void DoPaint(GlobalSettingsCls& settings);
void DoEditXYZ(GlobalSettingsCls& settings);
void DoCalculationCommand(GlobalSettingsCls& settings);
void DoGravityCommand(GlobalSettingsCls& settings);
void DoMarker(GlobalSettingsCls& settings);
void DoCameraCommand(GlobalSettingsCls& settings);

// Button actions.
void DoDefaultSettings(GlobalSettingsCls& settings);
void SelectPolylineTool(GlobalSettingsCls& settings);
void SelectFillTool(GlobalSettingsCls& settings);
void ShowWorkInProgress(GlobalSettingsCls& settings);
void RefreshPaletteTracking(GlobalSettingsCls& settings);

// Input.
void DoTransformMesh(GlobalSettingsCls& settings);
void DoSurveyPoint(GlobalSettingsCls& settings);
void DoConstraintCommand(GlobalSettingsCls& settings);
void DoOutline(GlobalSettingsCls& settings);
void DoTerrainMesh(GlobalSettingsCls& settings);
void DoContourLinesCommand(GlobalSettingsCls& settings);
void DoSlopeRangeCommand(GlobalSettingsCls& settings);
void DoTextExport(GlobalSettingsCls& settings);

// Imports.
void DoTextImport(GlobalSettingsCls& settings);
void DoAscImport(GlobalSettingsCls& settings);
void DoDxfImport(GlobalSettingsCls& settings);
void DoShapefileImport(GlobalSettingsCls& settings);
void DoSOSIImport(GlobalSettingsCls& settings);
void DoSOSIImport2D(GlobalSettingsCls& settings);
void DoSOSILocator(GlobalSettingsCls& settings);
