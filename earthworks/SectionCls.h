// earthworks/SectionCls.h - the road cross-section tool class.
#pragma once

#include "terrain/ToolBase.h"

#include "model/SettingsRecords.h"

class SectionCls : public BaseCls {
public:
    SectionSettings settings;   // cleared, then the built-in defaults
    UInt8 modified[17] = {};    // one per settings index 0 to 16

    SectionCls();

    // Tool operations (message numbers).
    Int32 EditSections(const MV_List<API_Element>& roads);
    Int32 SectionDrawProfile(const API_Element& road);
    void SectionDefaults();
    Int32 RecomputeSections(const API_Element& road);
};
