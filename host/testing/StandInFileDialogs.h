// host/testing/StandInFileDialogs.h - the file dialogs' scripted answers, the grid, zoom and preferences.
//
// The open, save and multiple-open dialogs take the scripted user's next answer (StandInDialogs.h):
//   file PATH | file cancel            the next open or save dialog: that file or cancel
//   files PATH PATH ... | files cancel the next multiple-open dialog: those files (one or more)
// An open dialog wants existing files, a save dialog an existing folder; an answer that names
// something else is reported and the dialog cancelled. A dialog without an answer at the front
// of the queue is reported and cancelled. Each dialog is recorded (ShownHostDialogs) as
//   open-file|save-file|open-files "TITLE" *.EXT PATH[ | PATH ...]|cancel|unannounced
// with the paths in the host's form.
#pragma once

#include "HostTypes.h"

namespace StandIn {

// 'ZOOM' requests since the last reset.
Int32 ZoomRequests();
// Whether 'GPRF' fails (APIERR_GENERAL; off after a reset). It reports the environment's length
// decimals (StandIn.h).
void FailPreferences(bool fail);
// The neighbour-snap flag that 'GGRI' reports (off at first; kept over resets, as a setting).
void SetGridNeighbourSnap(bool on);

}  // namespace StandIn
