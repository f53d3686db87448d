// earthworks/BuildingCls.h - the building-pad tool class.
#pragma once

#include "terrain/ToolBase.h"

#include "model/SettingsRecords.h"

class BuildingCls : public BaseCls {
public:
    BuildingSettings settings;   // cleared, then the built-in defaults
    Int64 value64 = 0;
    Int32 value32 = 0;
    Int16 value16 = 0;
    UInt8 modified[14] = {};     // one per settings index 0 to 13

    BuildingCls();

    // Tool operations (message numbers).
    Int32 EditBuildings(const MV_List<API_Element>& buildings);
    Int32 DoBuilding(const API_Element& hatch, const API_Element& terrain);
    Int32 NewBuildings(const MV_List<API_Element>& hatches, const API_Element& terrain);
    void BuildingDefaults();
    Int32 RecomputeBuildings(const API_Element& building);
};

// The change dispatcher's hook of the buildings: code 1 while the add-on creates its own elements
// answers true; codes 1 and 2 run their update after a terrain edit on the heads and answer its
// verdict; every other code answers true.
bool OnTerrainEditBuildings(Int32 code, MV_List<API_Elem_Head>& heads);
