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
// Hands the survey-point and break-line tools the sections of GlobalSettings, the tool
// palette's read-out, the point palette, the settings pairs and the messages.
void InstallTerrainInputServices();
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

// --- the collector and the steps every entry shares ------------------------------------------

#include "common/MVList.h"

#include "HostElements.h"

#include <functional>

// Appends to out (not emptied first) every selected element of the host type whose tag has the
// kind, in selection order. False, with nothing appended, when the selection cannot be read;
// an empty selection is a success.
bool CollectSelectedTaggedElements(Int32 kind, Int16 typeID, bool onlyEditable,
                                   bool switchDatabase, MV_List<API_Element>& out);

// CommandMessage and both entity counts 0.
void BeginCommandEntry(GlobalSettingsCls& settings);
// The message as an error alert; 0 shows nothing.
void ShowCommandMessage(Int32 message);
// The error alert titled "Error" with that entry of the command texts (list 32580).
void ShowCommandAlert(Int16 entry);
// The floor plan in front, the selection cleared when it had to be brought there; false after
// message 42 when the host refuses.
bool CommandFloorPlanStep();
// The steps below show message 10 and answer false when the project or the selection cannot be
// read. The project's terrains (meshes with tag kind 4), in the host's order:
bool CollectProjectTerrains(MV_List<API_Element>& terrains);
// Selected editable objects of the type whose tag has the kind (floor-plan switch on):
bool CollectSelectedOfKind(Int32 kind, Int16 typeID, MV_List<API_Element>& out);
// Selected editable elements of the type, the list emptied first:
bool CollectSelectedOfType(Int16 typeID, bool switchDatabase, MV_List<API_Element>& out);
// The edit step: EditedEntityCount := the objects' count, then edit's message shown.
template <typename Edit>
void ShowEditResult(GlobalSettingsCls& settings, const MV_List<API_Element>& objects, Edit&& edit)
{
    settings.EditedEntityCount = objects.count;
    ShowCommandMessage(edit(objects));
}
// Deselects everything.
void ClearSelection();
// Runs body as one undoable command named with the add-on's undo text; the host's result is
// not examined.
void RunUndoableCommand(const std::function<void()>& body);
