// shell/AddOnState.cpp - start values of the shell's run-time flags.
#include "AddOnState.h"

bool SosiModeActive = false;
bool HostVariantAut = false;
bool AskBeforeComputeAll = false;
bool PaletteClosed = true;
bool FirstMenuCommand = true;
CurveSegmentationRec CurveSegmentationSettings = {true, 1.0, 36};
UInt8 ChangeLevelToggle = 1;
SubPaletteState SubPaletteStates[SubPaletteCount] = {};
