// shell/ProjectData.cpp - values kept with the project.
#include "ProjectData.h"

API_Coord ImportOffset = {0.0, 0.0};
double ShapeHeight = 1.79769313486231e308;

bool LoadProjectData()
{
    return true;
}

bool StoreProjectData()
{
    return true;
}
