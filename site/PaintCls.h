// site/PaintCls.h - the coloured-area tool class.
#pragma once

#include "terrain/ToolBase.h"

class PaintCls : public BaseCls {
public:
    // Tool operations (message numbers); libPartIndex is set first.
    Int32 EditPaints(const MV_List<API_Element>& areas);
    Int32 PlacePaintAreas(const MV_List<API_Element>& hatches, const API_Element& terrain);
    void PaintDefaults();
    Int32 RecomputePaints(const API_Element& area);
};

// The change dispatcher's hook of the coloured areas: code 1 while the add-on creates its own elements
// answers true; codes 1 and 2 run their update after a terrain edit on the heads and answer its
// verdict; every other code answers true.
bool OnTerrainEditPaints(Int32 code, MV_List<API_Elem_Head>& heads);
