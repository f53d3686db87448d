// shell/AddOnState.h - run-time flags and values of the shell, one instance each.
#pragma once

#include "model/SettingsRecords.h"

#include "HostTypes.h"

extern bool SosiModeActive;       // the SOSI variants of the palette are on for this run
extern bool HostVariantAut;       // the host reports the variant "AUT"
extern bool AskBeforeComputeAll;  // Compute all shows its update dialog first
extern bool PaletteClosed;        // the tool palette is not open
extern bool FirstMenuCommand;     // the next menu command is the first since loading

extern CurveSegmentationRec CurveSegmentationSettings;

extern UInt8 ChangeLevelToggle;  // which edit mode the Edit X-Y / Edit Z button runs

// The start values, given again by Initialize: by count, length 1.0, 36 segments; Edit X-Y.
constexpr CurveSegmentationRec InitialCurveSegmentation = {true, 1.0, 36};
constexpr UInt8 InitialChangeLevelToggle = 1;

struct SubPaletteState {
    Int32 dialogId;
    Int32 hostFlags;
    Int32 enabled;
    Int32 pressedItem;
};
constexpr Int32 SubPaletteCount = 8;
extern SubPaletteState SubPaletteStates[SubPaletteCount];
