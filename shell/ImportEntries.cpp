// shell/ImportEntries.cpp - the import entries.
#include "CommandEntries.h"

void DoTextImport(GlobalSettingsCls& /*settings*/) {}
void DoAscImport(GlobalSettingsCls& /*settings*/) {}
void DoDxfImport(GlobalSettingsCls& /*settings*/) {}
void DoShapefileImport(GlobalSettingsCls& /*settings*/) {}
void DoSOSIImport(GlobalSettingsCls& /*settings*/) {}
void DoSOSIImport2D(GlobalSettingsCls& /*settings*/) {}
void DoSOSILocator(GlobalSettingsCls& /*settings*/) {}
