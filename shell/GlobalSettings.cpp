// shell/GlobalSettings.cpp - the single settings object, built before the host sees the add-on.
#include "GlobalSettings.h"

GlobalSettingsCls GlobalSettings;
