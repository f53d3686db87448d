// shell/ComputeAll.h - recomputing site objects: road refresh and the library-part language.
#pragma once

#include "GlobalSettings.h"

// Brings road objects of earlier versions up to the current slope parameters; the settings are
// handed over but not read.
void RefreshRoadObjects(GlobalSettingsCls& settings);
// Writes the current language into the add-on's library parts when it differs from the
// previous one; the settings are handed over but not read.
void SetLibraryLanguage(GlobalSettingsCls& settings, Int16 previousLanguage);
