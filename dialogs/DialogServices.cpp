// dialogs/DialogServices.cpp - the point palette's state.
#include "DialogServices.h"

PointPaletteStateRec PointPaletteState;

void ResetPointPaletteState()
{
    PointPaletteState = PointPaletteStateRec();
}
