// common/ToolsPlt.h - MV_ToolsPlt, the base of the add-on's modeless tool palettes.
#pragma once

#include "HostTypes.h"

class MV_ToolsPlt {
public:
    MV_ToolsPlt() = default;
    virtual ~MV_ToolsPlt() = default;

    // Puts the fields back into their constructed state.
    void Reset();

    Int32 dialogId = 0;
    bool open = false;
};
