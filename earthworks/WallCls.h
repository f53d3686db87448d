// earthworks/WallCls.h - the wall tool class.
#pragma once

#include "terrain/ToolBase.h"

#include "model/SettingsRecords.h"

class WallCls : public BaseCls {
public:
    WallSettings settings;  // cleared, then the built-in defaults

    WallCls();
};
