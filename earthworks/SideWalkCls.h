// earthworks/SideWalkCls.h - the sidewalk tool class.
#pragma once

#include "terrain/ToolBase.h"

#include "model/SettingsRecords.h"

class SideWalkCls : public BaseRSWCls {
public:
    SidewalkSettings settings;  // the built-in values, left-side field 0
    UInt8 modified[11] = {};    // one per settings index 0 to 10
    UInt8 leftSide = 1;         // which side list gives its heights to the other

    SideWalkCls();

    // Tool operations (message numbers).
    Int32 EditSideWalks(const MV_List<API_Element>& sidewalks);
    Int32 SideWalkCreate(const API_Element& hatch, const API_Element& terrain);
    void SideWalkDefaults();
    Int32 RecomputeSideWalks(const API_Element& sidewalk);
};
