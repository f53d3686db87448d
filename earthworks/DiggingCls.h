// earthworks/DiggingCls.h - the plateau tool class.
#pragma once

#include "terrain/ToolBase.h"

#include "model/SettingsRecords.h"

class DiggingCls : public BaseCls {
public:
    PlateauSettings settings;        // cleared, then the built-in defaults
    UInt8 modified[19] = {};         // one per settings index 0 to 18
    double slopeOrigin[3] = {};      // first point clicked for a sloped plateau
    double slopeDirection = 0.0;     // radians, 0 to 2 pi
    UInt8 directionGiven = 0;

    DiggingCls();

    // Tool operations (message numbers).
    Int32 EditPlateaus(const MV_List<API_Element>& plateaus);
    Int32 NewPlateau(const API_Element& hatch, const API_Element& terrain);
    Int32 NewPlateaus(const MV_List<API_Element>& hatches, const API_Element& terrain);
    void PlateauDefaults();
    Int32 RoadDigging(const API_Element& plateau);
};
