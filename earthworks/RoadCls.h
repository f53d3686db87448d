// earthworks/RoadCls.h - the road tool class.
#pragma once

#include "terrain/ToolBase.h"

#include "model/SettingsRecords.h"

class RoadCls : public BaseRSWCls {
public:
    RoadSettings settings;                  // cleared, then the built-in defaults
    UInt8 modified[18] = {};                // one per settings index 0 to 17
    MV_List<API_Coord3D> leftEdgePoints;    // "road_SX"
    MV_List<API_Coord3D> rightEdgePoints;   // "road_DX", from the road's end back
    Int32 operatorCount = 0;
    GSHandle operators = nullptr;           // API_Guid records of the terrain's operators
    API_Element terrainCopy;

    RoadCls();
    ~RoadCls() override;

    // Tool operations (message numbers).
    Int32 EditRoads(const MV_List<API_Element>& roads);
    Int32 RoadFromHatch(const API_Element& hatch, const API_Element& terrain);
    Int32 RoadFromPolyline(const API_Element& polyline, const API_Element& terrain);
    void RoadDefaults();
    Int32 RoadReevaluate(const API_Element& road);
};
