// earthworks/RoadClsFake.cpp - fakes of the road operations still to come (the editing of placed
// roads and their update after a terrain edit): each records its call (common/FakeCalls.h) and
// answers the number set for it.
#include "RoadCls.h"

#include "common/FakeCalls.h"

Int32 RoadCls::EditRoads(const MV_List<API_Element>& roads)
{
    return RecordFake("EditRoads", nullptr, roads);
}

Int32 RoadCls::RoadReevaluate(const API_Element& road)
{
    return RecordFakeWithValue("RoadReevaluate", libPartIndex, road);
}
