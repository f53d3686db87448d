// common/ElementCreation.h - creating an element from any window, and releasing a memo.
//
// Every layer that places elements creates them through CreateElementSafe: in the 3D window
// the element is made in the floor plan, as the host makes new elements only there. Failures
// are returned; nothing is shown.
#pragma once

#include "HostElements.h"

// The own error: in the 3D window, the floor plan's selection could not be read, or the new
// element could not be added to it.
constexpr GSErrCode HostHelperError = -7003;

// Creates the element (its header comes back in element). In the 3D window the element is made
// in the floor-plan database; the 3D model is made current again and rebuilt afterwards, and
// when the floor plan had a selection the new element joins it. With dispose the memo is
// released after the creation.
GSErrCode CreateElementSafe(API_Element* element, API_ElementMemo* memo, bool dispose);
bool Is3DWindowCurrent();
// Frees the memo's sub-element list as a whole (not what its records point to), then every
// other handle through the host; the host's result.
GSErrCode DisposeElemMemo(API_ElementMemo* memo);
