// terrain/SlopeRangeCls.h - the slope-range tool class.
#pragma once

#include "ToolBase.h"

#include "model/SettingsRecords.h"

class SlopeRangeCls : public BaseCls {
public:
    SlopeRangeSettings settings;  // reset, then the built-in defaults
    UInt8 changed[25] = {};       // one per settings index 0 to 24

    SlopeRangeCls();

    // Tool operations (message numbers).
    Int32 UpdateSlopeRangeObjects(const MV_List<API_Element>& objects);
    Int32 DoSlopeRange(const MV_List<API_Element>& terrains);
    void EditDefaultSlopeRangeSettings();
};
