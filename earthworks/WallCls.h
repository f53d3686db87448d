// earthworks/WallCls.h - the wall tool class.
#pragma once

#include "terrain/ToolBase.h"

#include "model/SettingsRecords.h"

class WallCls : public BaseCls {
public:
    WallSettings settings;  // cleared, then the built-in defaults

    WallCls();

    // Tool operations (message numbers).
    Int32 EditWalls(const MV_List<API_Element>& walls);
    Int32 PlaceWall(const API_Element& polyline, const API_Element& terrain);
    void WallDefaults();
    // Inside the caller's undoable command; false on failure.
    bool RecomputeWalls(const API_Element& wall);
};

// The change dispatcher's hook of the walls: code 1 while the add-on creates its own elements
// answers true; codes 1 and 2 run their update after a terrain edit on the heads and answer its
// verdict; every other code answers true.
bool OnTerrainEditWalls(Int32 code, MV_List<API_Elem_Head>& heads);
