// earthworks/BasinCls.h - the basin tool class.
#pragma once

#include "terrain/ToolBase.h"

#include "model/SettingsRecords.h"

namespace Basin {

class BasinCls : public BaseCls {
public:
    BasinSettings settings;             // cleared, then the built-in defaults
    double dialogValue = 0.0;           // the values the basin dialogs return
    Int16 dialogShort = 0;
    UInt8 dialogFlag = 0;
    Int64 buildValue1 = 0;              // working values while the basin is built
    Int64 buildValue2 = 0;
    double buildReal = 0.0;
    MV_List<MV_CoordLong> outline;      // the basin outline

    BasinCls();

    // Tool operations (message numbers).
    Int32 EditBasins(const MV_List<API_Element>& basins);
    Int32 DoBasin(const API_Element& terrain);
    void BasinDefaults();
    Int32 DoBasinBuilder(const API_Element& basin);
};

}  // namespace Basin

// The change dispatcher's hook of the basins: code 1 while the add-on creates its own elements
// answers true; codes 1 and 2 run their update after a terrain edit on the heads and answer its
// verdict; every other code answers true.
bool OnTerrainEditBasins(Int32 code, MV_List<API_Elem_Head>& heads);
