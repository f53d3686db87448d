// shell/AddOnState.cpp - start values of the shell's run-time flags.
#include "AddOnState.h"

bool SosiModeActive = false;
bool HostVariantAut = false;
bool AskBeforeComputeAll = false;
bool PaletteClosed = true;
bool FirstMenuCommand = true;
CurveSegmentationRec CurveSegmentationSettings = InitialCurveSegmentation;
UInt8 ChangeLevelToggle = InitialChangeLevelToggle;
SubPaletteState SubPaletteStates[SubPaletteCount] = {};
