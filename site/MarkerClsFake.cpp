// site/MarkerClsFake.cpp - fakes of the operations of site/MarkerCls.h: each records its call
// (common/FakeCalls.h) and answers the number set for it. The real code of the marker tool replaces them and deletes this file.
#include "MarkerCls.h"

#include "common/FakeCalls.h"

Int32 MarkerCls::PlacePointMarkers() { return RecordFake("PlacePointMarkers", nullptr); }

Int32 MarkerCls::EditMarkers(const MV_List<API_Element>& levelMarkers,
                             const MV_List<API_Element>& pointMarkers)
{
    return RecordFake("EditMarkers", nullptr, levelMarkers, pointMarkers);
}

Int32 MarkerCls::PlaceLevelMarkers(const API_Element& terrain)
{
    return RecordFake("PlaceLevelMarkers", &terrain);
}

Int32 MarkerCls::RecomputeMarkers(const API_Element& terrain, const API_Element& levelMarker)
{
    return RecordFake("RecomputeMarkers", &terrain, levelMarker);
}
