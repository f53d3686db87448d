// earthworks/RoadClsFake.cpp - fakes of the operations of earthworks/RoadCls.h: each records its
// call (common/FakeCalls.h) and answers the number set for it. The real code of the road tool
// replaces them and deletes this file.
#include "RoadCls.h"

#include "common/FakeCalls.h"

Int32 RoadCls::EditRoads(const MV_List<API_Element>& roads)
{
    return RecordFake("EditRoads", nullptr, roads);
}

Int32 RoadCls::RoadFromHatch(const API_Element& hatch, const API_Element& terrain)
{
    return RecordFake("RoadFromHatch", &terrain, hatch);
}

Int32 RoadCls::RoadFromPolyline(const API_Element& polyline, const API_Element& terrain)
{
    return RecordFake("RoadFromPolyline", &terrain, polyline);
}

void RoadCls::RoadDefaults() { RecordFake("RoadDefaults", nullptr); }

Int32 RoadCls::RoadReevaluate(const API_Element& road)
{
    return RecordFakeWithValue("RoadReevaluate", libPartIndex, road);
}
