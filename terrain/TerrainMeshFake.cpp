// terrain/TerrainMeshFake.cpp - the fake of the terrains' refresh of terrain/TerrainMesh.h: it
// records its call (common/FakeCalls.h) and answers the number set for it. The real refresh
// replaces it and deletes this file.
#include "TerrainMesh.h"

#include "common/FakeCalls.h"

Int32 RefreshTerrains(TerrainWorkRec& /*work*/, const MV_List<API_Element>& terrains)
{
    return RecordFake("RefreshTerrains", nullptr, terrains);
}
