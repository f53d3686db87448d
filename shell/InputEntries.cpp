// shell/InputEntries.cpp - the entries of the input sub-palette.
#include "CommandEntries.h"

void DoTransformMesh(GlobalSettingsCls& /*settings*/) {}
void DoSurveyPoint(GlobalSettingsCls& /*settings*/) {}
void DoConstraintCommand(GlobalSettingsCls& /*settings*/) {}
void DoOutline(GlobalSettingsCls& /*settings*/) {}
void DoTerrainMesh(GlobalSettingsCls& /*settings*/) {}
void DoContourLinesCommand(GlobalSettingsCls& /*settings*/) {}
void DoSlopeRangeCommand(GlobalSettingsCls& /*settings*/) {}
void DoTextExport(GlobalSettingsCls& /*settings*/) {}
