// tests/common/PolyTesting.h - polygons built from point lists, for the polygon tests.
//
// Pts is a contour's vertices in order; Closed makes the one-contour polygon of straight edges
// through them, its orientation flag brought up to date. Shifted moves a polygon to one of
// kOrigins, where the geometric tables run: sign errors pass on shapes that start at 0.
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

// The origin, projected coordinates and the negative side of both axes.
inline const API_Coord kOrigins[] = {{0.0, 0.0}, {5e5, 6.6e6}, {-3e5, -4.5e6}};

// The polygon moved by o: its vertices and its arcs' centres.
inline MV_Poly Shifted(MV_Poly p, API_Coord o)
{
    for (Int32 i = 0; i < p.vertices.count; ++i) {
        p.vertices[i].x += o.x;
        p.vertices[i].y += o.y;
    }
    for (Int32 i = 0; i < p.arcs.count; ++i) {
        p.arcs[i].centerX += o.x;
        p.arcs[i].centerY += o.y;
    }
    return p;
}

}  // namespace poly_testing
