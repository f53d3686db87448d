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
