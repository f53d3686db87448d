// terrain/TerrainMeshFake.cpp - fakes of terrain/TerrainMesh.h: each records its call
// (common/FakeCalls.h) and answers the number set for it. The real terrain mesh replaces them and deletes this file.
#include "TerrainMesh.h"

#include "common/FakeCalls.h"

Int32 TerrainFromHatches(TerrainWorkRec& /*work*/, const API_Element& outline)
{
    return RecordFake("TerrainFromHatches", nullptr, outline);
}

Int32 EditTerrain(TerrainWorkRec& /*work*/, const MV_List<API_Element>& terrains)
{
    return RecordFake("EditTerrain", nullptr, terrains);
}

void EditDefaultTerrainSettings(TerrainWorkRec& /*work*/)
{
    RecordFake("EditDefaultTerrainSettings", nullptr);
}

Int32 RefreshTerrains(TerrainWorkRec& /*work*/, const MV_List<API_Element>& terrains)
{
    return RecordFake("RefreshTerrains", nullptr, terrains);
}

Int32 TerrainConvertHostMesh(TerrainWorkRec& /*work*/, const API_Element& mesh, Int32 /*mode*/,
                             Int32 /*option*/)
{
    return RecordFake("TerrainConvertHostMesh", nullptr, mesh);
}
