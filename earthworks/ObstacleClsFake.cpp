// earthworks/ObstacleClsFake.cpp - fakes of the operations of earthworks/ObstacleCls.h: each
// records its call (common/FakeCalls.h) and answers the number set for it. The real code of the
// retaining wall tool replaces them and deletes this file.
#include "ObstacleCls.h"

#include "common/FakeCalls.h"

Int32 ObstacleCls::EditRetainingWalls(const MV_List<API_Element>& walls)
{
    return RecordFake("EditRetainingWalls", nullptr, walls);
}

Int32 ObstacleCls::PlaceRetainingWallOnTerrain(const API_Element& polyline,
                                              const API_Element& terrain)
{
    return RecordFake("PlaceRetainingWallOnTerrain", &terrain, polyline);
}

Int32 ObstacleCls::PlaceRetainingWall(const API_Element& polyline, const API_Element& terrain,
                                      const API_Element& object, Int32 kind)
{
    const Int32 result = RecordFake("PlaceRetainingWall", &terrain, polyline, object);
    FakeCalls().back().value = kind;
    return result;
}

Int32 ObstacleCls::PlaceRetainingWallAround(const API_Element& object, Int32 kind)
{
    const Int32 result = RecordFake("PlaceRetainingWallAround", nullptr, object);
    FakeCalls().back().value = kind;
    return result;
}

void ObstacleCls::RetainingWallDefaults() { RecordFake("RetainingWallDefaults", nullptr); }

Int32 ObstacleCls::RecomputeRetainingWalls(const API_Element& wall)
{
    return RecordFake("RecomputeRetainingWalls", nullptr, wall);
}

bool OnTerrainEditRetainingWalls(Int32 code, MV_List<API_Elem_Head>& heads)
{
    return RecordFakeWithValue("OnTerrainEditRetainingWalls", code, heads) == 0;
}
