// earthworks/ObstacleCls.h - the retaining-wall tool class.
#pragma once

#include "terrain/ToolBase.h"

class ObstacleCls : public BaseCls {
public:
    // Tool operations (message numbers); object is a road (kind 6) or a plateau (kind 7).
    Int32 EditRetainingWalls(const MV_List<API_Element>& walls);
    Int32 PlaceRetainingWallOnTerrain(const API_Element& polyline, const API_Element& terrain);
    Int32 PlaceRetainingWall(const API_Element& polyline, const API_Element& terrain,
                             const API_Element& object, Int32 kind);
    Int32 PlaceRetainingWallAround(const API_Element& object, Int32 kind);
    void RetainingWallDefaults();
    Int32 RecomputeRetainingWalls(const API_Element& wall);
};
