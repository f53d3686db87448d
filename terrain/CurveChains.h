// terrain/CurveChains.h - curves to point chains: the selected 2D curves as plane
// segments with the headers of their curves.
//
// A fake until the real code lands (CurveChainsFake.cpp).
#pragma once

#include "common/MVList.h"

#include "HostElements.h"

// A piece of a 2D curve turned into a point chain.
struct MV_Segment2D {
    API_Coord begin;
    API_Coord end;
};

// The fake: number -1 fails; otherwise one chain per selected line, polyline, arc, circle and
// spline.
bool CurvesToPointChains(bool withArcs, bool withSplines, MV_List<MV_Segment2D>& segments,
                         MV_List<API_Elem_Head>& heads);
