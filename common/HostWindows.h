// common/HostWindows.h - the host's front window and current database, and element creation
// from any window, for every layer.
#pragma once

#include "HostElements.h"

// The front window's type (1 floor plan, 2 section, 4 3D, 12 worksheet); 0 when the host
// cannot say.
Int32 CurrentWindowType();
// The host's error when it refuses the database (1 floor plan, 4 3D model).
GSErrCode SwitchDatabaseTo(Int32 databaseType);

// The own error: in the 3D window, the floor plan's selection could not be read, or the new
// element could not be added to it.
constexpr GSErrCode HostHelperError = -7003;
// GetCurrentStoryIndex when the host cannot say.
constexpr Int32 NoStoryIndex = -32768;

// Creates the element (its header comes back in element). In the 3D window the element is made
// in the floor-plan database; the 3D model is made current again and rebuilt afterwards, and
// when the floor plan had a selection the new element joins it. With dispose the memo is
// released after the creation.
GSErrCode CreateElementSafe(API_Element* element, API_ElementMemo* memo, bool dispose);
bool Is3DWindowCurrent();
Int32 GetCurrentStoryIndex();
// Frees the memo's sub-element list as a whole (not what its records point to), then every
// other handle through the host; the host's result.
GSErrCode DisposeElemMemo(API_ElementMemo* memo);
