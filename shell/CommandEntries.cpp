// shell/CommandEntries.cpp - the earthmoving, street furniture and parameters entries and the button actions.
#include "CommandEntries.h"

Int32 CommandMessage = 0;

void DoPlateau(GlobalSettingsCls& /*settings*/) {}
void DoRoadFromSelection(GlobalSettingsCls& /*settings*/) {}
void DoRoadSection(GlobalSettingsCls& /*settings*/) {}
void DoSideWalk(GlobalSettingsCls& /*settings*/) {}
void DoTrees(GlobalSettingsCls& /*settings*/) {}
void DoBasinCommand(GlobalSettingsCls& /*settings*/) {}
void DoBuildingCommand(GlobalSettingsCls& /*settings*/) {}
void DoWall(GlobalSettingsCls& /*settings*/) {}
void DoObstacle(GlobalSettingsCls& /*settings*/) {}
void DoPaint(GlobalSettingsCls& /*settings*/) {}
void DoEditXYZ(GlobalSettingsCls& /*settings*/) {}
void DoCalculationCommand(GlobalSettingsCls& /*settings*/) {}
void DoGravityCommand(GlobalSettingsCls& /*settings*/) {}
void DoMarker(GlobalSettingsCls& /*settings*/) {}
void DoCameraCommand(GlobalSettingsCls& /*settings*/) {}
void DoDefaultSettings(GlobalSettingsCls& /*settings*/) {}
void SelectPolylineTool(GlobalSettingsCls& /*settings*/) {}
void SelectFillTool(GlobalSettingsCls& /*settings*/) {}
void ShowWorkInProgress(GlobalSettingsCls& /*settings*/) {}
void RefreshPaletteTracking(GlobalSettingsCls& /*settings*/) {}
