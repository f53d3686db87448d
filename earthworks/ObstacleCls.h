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

// The change dispatcher's hook of the retaining walls: code 1 while the add-on creates its own elements
// answers true; codes 1 and 2 run their update after a terrain edit on the heads and answer its
// verdict; every other code answers true.
bool OnTerrainEditRetainingWalls(Int32 code, MV_List<API_Elem_Head>& heads);
