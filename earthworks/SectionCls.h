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

// Keeps in the list only the road sections: objects of the road part (its library-part index)
// with a non-zero "sezione". The fake (SectionClsFake.cpp) keeps the list as it
// came and succeeds with the number 0; the number 2 keeps none and succeeds; any other fails.
bool KeepRoadsWithSection(MV_List<API_Element>& objects, Int32 roadLibPartIndex);

// The change dispatcher's hook of the road sections: code 1 runs their update after a terrain edit on
// the heads and answers its verdict; every other code answers true.
bool OnTerrainEditSections(Int32 code, MV_List<API_Elem_Head>& heads);
