// shell/ProjectData.h - values kept with the project.
#pragma once

#include "HostApi.h"

// Offset added to imported coordinates; (0, 0) at load.
extern API_Coord ImportOffset;
// Height of placed shapefile objects; the largest finite double means not set.
extern double ShapeHeight;

// Reads both values from the project's module data (project opened).
bool LoadProjectData();
// Stores both values as the project's module data (before saving).
bool StoreProjectData();
