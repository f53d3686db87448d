// common/HostWindows.h - the host's front window, current database and current story, for every
// layer.
#pragma once

#include "HostElements.h"

// The front window's type (1 floor plan, 2 section, 4 3D, 12 worksheet); 0 when the host
// cannot say.
Int32 CurrentWindowType();
// The host's error when it refuses the database (1 floor plan, 4 3D model).
GSErrCode SwitchDatabaseTo(Int32 databaseType);

// GetCurrentStoryIndex when the host cannot say.
constexpr Int32 NoStoryIndex = -32768;
// The index of the current story.
Int32 GetCurrentStoryIndex();
