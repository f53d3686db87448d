// shell/ComputeAll.cpp - compute all and the palette-open refresh.
//
// Standing in until the site objects exist: there are no road objects to refresh and no library
// part whose language could be written.
#include "ComputeAll.h"

void RefreshRoadObjects(GlobalSettingsCls& /*settings*/) {}

void SetLibraryLanguage(GlobalSettingsCls& /*settings*/, Int16 /*previousLanguage*/) {}
