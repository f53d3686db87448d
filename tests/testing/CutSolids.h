// tests/testing/CutSolids.h - operator bodies of earthworks for the model engine's tests.
//
// For tests that link the stand-in's internals: a cut solid with a sloped underside and sides
// that lean out to a flat top, built as the engine's own body of polygons.
#pragma once

#include "Engine.h"

#include <vector>

namespace cut_solids {

// A solid over the square of half-size inner about (cx, cy): its underside on the plane
// z = z0 + sx (x - cx) + sy (y - cy) over that square, sides leaning out to the square of
// half-size outer at the flat top z1 (outer = inner: vertical sides).
inline StandIn::Body CutSolid(double cx, double cy, double inner, double outer, double z0, double sx, double sy,
              double z1, Int16 material = 0)
{
    std::vector<API_Coord3D> v;
    const double corner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corner)
        v.push_back({cx + inner * c[0], cy + inner * c[1],
                     z0 + sx * inner * c[0] + sy * inner * c[1]});
    for (const auto& c : corner)
        v.push_back({cx + outer * c[0], cy + outer * c[1], z1});
    std::vector<std::vector<Int32>> loops{{0, 3, 2, 1}, {4, 5, 6, 7}};
    for (Int32 i = 0; i < 4; ++i) {
        const Int32 j = (i + 1) % 4;
        if (outer == inner) {
            loops.push_back({i, j, 4 + j, 4 + i});
        } else {
            loops.push_back({i, j, 4 + j});
            loops.push_back({i, 4 + j, 4 + i});
        }
    }
    return StandIn::BodyFromLoops(v, loops, std::vector<Int16>(loops.size(), material));
}

}  // namespace cut_solids
