// dialogs/DialogServices.h - what the shell uses of the settings dialogs at load time.
#pragma once

#include "HostTypes.h"

// State of the modeless point palette that follows point input.
struct PointPaletteStateRec {
    Int32 dialogId = 0;
    Int32 flags = 0;
    Int16 lastUsableLayer = 1;
};
extern PointPaletteStateRec PointPaletteState;

// Dialog id 0, flags 0, last usable layer 1.
void ResetPointPaletteState();
