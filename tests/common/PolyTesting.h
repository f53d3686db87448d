// tests/common/PolyTesting.h - polygons built from point lists, for the polygon tests.
//
// Pts is a contour's vertices in order; Closed makes the one-contour polygon of straight edges
// through them, its orientation flag brought up to date.
#pragma once

#include "common/Poly.h"

#include <vector>

namespace poly_testing {

using Pts = std::vector<API_Coord>;

inline MV_Poly Closed(const Pts& pts)
{
    MV_Poly p;
    for (const API_Coord& c : pts)
        p.vertices.Insert(c, -1);
    for (size_t i = 0; i < pts.size(); ++i)
        p.edgeArcs.Insert(-1, -1);
    p.UpdateClockwise();
    return p;
}

}  // namespace poly_testing
