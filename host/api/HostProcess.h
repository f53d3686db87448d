// host/api/HostProcess.h - the host's process window (ACAPI_Interface codes).
//
// One window at a time shows the progress of a long operation: a title, the number of phases
// it announces, then per phase a text and a maximum, and the current value.
//   'IPWD' par1 const GS::UniChar* title (terminated), par2 const Int32* phase count (1 or
//          more): opens the window. APIERR_BADPARS for a null argument or a count below 1;
//          APIERR_GENERAL while a window is open already.
//   'SPRP' par1 const GS::UniChar* phase text (terminated), par2 const Int32* maximum (0 or
//          more): starts the next phase; its value is 0 until set.
//   'SPRV' par1 const Int32* value: the current value of the phase.
//   'CPWD' closes the window.
//   'CANC' NoError while the user lets the operation run, APIERR_CANCEL once the user has
//          cancelled it; a cancel stays until the window is closed.
// 'SPRP', 'SPRV' and 'CANC' with no window open, and 'CPWD' with none to close, answer
// APIERR_GENERAL.
#pragma once

#include "HostApi.h"
