// shell/GlobalSettings.h - the add-on's single settings object.
#pragma once

// Holds every tool's defaults by section; its sections join as the tools are built.
class GlobalSettingsCls {
public:
    GlobalSettingsCls() = default;
};

extern GlobalSettingsCls GlobalSettings;
