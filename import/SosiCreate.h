// import/SosiCreate.h - the assembled SOSI objects made into the project in one undo step.
//
// In the drawing mode the worksheet of the wanted reference id is found (renamed when its name
// differs) or made, and brought to the front; without "add to worksheet" its earlier content is
// deleted inside the step. The step makes the used types' layers, then builds every object
// under a process window; an object the host refuses (or any part of it) marks the creation as
// failed and rolls the whole step back, so nothing of the import stays (message 43 follows);
// a cancel in the window keeps what was built. Objects without coordinates are
// counted and noted (SosiCreationNotes).
#pragma once

#include "SosiFile.h"

// False when the object defaults, the worksheet or the element defaults cannot be had (no step
// ran); *created tells whether anything was made. importer.elementFailed is set when an object
// failed.
bool SosiCreateElements(SOSIFileCls& importer, bool* created);
// The drawing's worksheet as the current window; *existed when it was there before.
bool SosiOpenWorksheet(SOSIFileCls& importer, bool* existed);
// 1 when a worksheet database of exactly this reference id and name exists, 0 when none does,
// -1 when the host cannot list the worksheets (a database it cannot describe is skipped).
Int32 WorksheetExists(const MV_String& ref, const MV_String& name);
// What the last creation passed over, one sentence ("" when nothing).
MV_String SosiCreationNotes(const SOSIFileCls& importer);
