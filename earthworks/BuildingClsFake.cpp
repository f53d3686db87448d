// earthworks/BuildingClsFake.cpp - fakes of the operations of earthworks/BuildingCls.h: each
// records its call (common/FakeCalls.h) and answers the number set for it. The real code of the
// building tool replaces them and deletes this file.
#include "BuildingCls.h"

#include "common/FakeCalls.h"

Int32 BuildingCls::EditBuildings(const MV_List<API_Element>& buildings)
{
    return RecordFake("EditBuildings", nullptr, buildings);
}

Int32 BuildingCls::DoBuilding(const API_Element& hatch, const API_Element& terrain)
{
    return RecordFake("DoBuilding", &terrain, hatch);
}

Int32 BuildingCls::NewBuildings(const MV_List<API_Element>& hatches, const API_Element& terrain)
{
    return RecordFake("NewBuildings", &terrain, hatches);
}

void BuildingCls::BuildingDefaults() { RecordFake("BuildingDefaults", nullptr); }

Int32 BuildingCls::RecomputeBuildings(const API_Element& building)
{
    return RecordFake("RecomputeBuildings", nullptr, building);
}

bool OnTerrainEditBuildings(Int32 code, MV_List<API_Elem_Head>& heads)
{
    return RecordFakeWithValue("OnTerrainEditBuildings", code, heads) == 0;
}
