// earthworks/RoadCls.cpp - construction and release of the road tool class.
#include "RoadCls.h"

#include <cstring>

RoadCls::RoadCls()
{
    settings.Clear();
    settings.SetDefaults();
    std::memset(&terrainCopy, 0, sizeof(terrainCopy));
}

RoadCls::~RoadCls()
{
    leftEdgePoints.Clear();
    rightEdgePoints.Clear();
    std::memset(&terrainCopy, 0, sizeof(terrainCopy));
    if (operators != nullptr)
        BMKillHandle(&operators);
}
