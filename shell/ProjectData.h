// shell/ProjectData.h - values kept with the project.
#pragma once

#include "HostApi.h"

// Offset added to imported coordinates; (0, 0) at load.
extern API_Coord ImportOffset;
