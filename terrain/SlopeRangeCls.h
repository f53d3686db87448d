// terrain/SlopeRangeCls.h - the slope-range tool class.
//
// A slope-range object is an object of GX4_SLOPE_RANGE at the project origin, level 0, on the
// terrain's story, tagged kind 18; the part draws the classes from the tool's settings and the
// terrain's 3D model: every polygon's points ("XYZ_mask", one row per point index, three
// columns per polygon, zeros where a polygon has fewer points), point count ("indici") and
// slope in radians ("slopes").
#pragma once

#include "ToolBase.h"

#include "model/SettingsRecords.h"

// The library-part index of GX4_SLOPE_RANGE; -1 while unknown.
extern Int32 SlopeRangePartIndex;

class SlopeRangeCls : public BaseCls {
public:
    SlopeRangeSettings settings;  // reset, then the built-in defaults
    UInt8 changed[25] = {};       // one per settings index 0 to 24

    SlopeRangeCls();

    // Places the slope-range object of the terrain mesh (SlopeRangePartIndex must be that of
    // GX4_SLOPE_RANGE); false when the model cannot be read or nothing was created and tagged.
    bool CreateSlopeRangeObject(const API_Element& mesh);

    // Tool operations (message numbers).
    Int32 UpdateSlopeRangeObjects(const MV_List<API_Element>& objects);
    Int32 DoSlopeRange(const MV_List<API_Element>& terrains);
    void EditDefaultSlopeRangeSettings();
};
