// earthworks/WallClsFake.cpp - fakes of the operations of earthworks/WallCls.h: each records its
// call (common/FakeCalls.h) and answers the number set for it. The real code of the wall tool replaces them and deletes this file.
#include "WallCls.h"

#include "common/FakeCalls.h"

Int32 WallCls::EditWalls(const MV_List<API_Element>& walls)
{
    return RecordFake("EditWalls", nullptr, walls);
}

Int32 WallCls::PlaceWall(const API_Element& polyline, const API_Element& terrain)
{
    return RecordFake("PlaceWall", &terrain, polyline);
}

void WallCls::WallDefaults() { RecordFake("WallDefaults", nullptr); }

bool WallCls::RecomputeWalls(const API_Element& wall)
{
    return RecordFake("RecomputeWalls", nullptr, wall) == 0;
}

bool OnTerrainEditWalls(Int32 code, MV_List<API_Elem_Head>& heads)
{
    return RecordFakeWithValue("OnTerrainEditWalls", code, heads) == 0;
}
