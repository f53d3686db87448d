// site/MarkerCls.h - the level and point marker tool class.
#pragma once

#include "terrain/ToolBase.h"

class MarkerCls : public BaseCls {
public:
    // Tool operations (message numbers).
    Int32 PlacePointMarkers();
    Int32 EditMarkers(const MV_List<API_Element>& levelMarkers,
                      const MV_List<API_Element>& pointMarkers);
    Int32 PlaceLevelMarkers(const API_Element& terrain);
    Int32 RecomputeMarkers(const API_Element& terrain, const API_Element& levelMarker);
};
