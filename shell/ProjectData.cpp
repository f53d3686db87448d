// shell/ProjectData.cpp - values kept with the project.
#include "ProjectData.h"

API_Coord ImportOffset = {0.0, 0.0};
