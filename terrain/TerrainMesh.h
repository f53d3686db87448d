// terrain/TerrainMesh.h - the terrain mesh: built from an outline, edited and
// refreshed, converted from a host mesh.
//
// Fakes until the real code lands (TerrainMeshFake.cpp): each logs its call and answers the number
// set for it.
#pragma once

#include "common/MVList.h"
#include "model/SettingsRecords.h"

#include "HostElements.h"

// The terrain commands' work record.
struct TerrainWorkRec {
    TerrainSettings settings;
};

// Message numbers.
Int32 TerrainFromHatches(TerrainWorkRec& work, const API_Element& outline);
Int32 EditTerrain(TerrainWorkRec& work, const MV_List<API_Element>& terrains);
void EditDefaultTerrainSettings(TerrainWorkRec& work);
// 0 refreshed, 42 or 43 on failure.
Int32 RefreshTerrains(TerrainWorkRec& work, const MV_List<API_Element>& terrains);
Int32 TerrainConvertHostMesh(TerrainWorkRec& work, const API_Element& mesh, Int32 mode,
                             Int32 option);
