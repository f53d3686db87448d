// tests/host/ContourTesting.h - what the contour routines' tests share: the places the cases
// run at (near the origin and at projected coordinates) and a test surface as the routines
// borrow it.
#pragma once

#include "Contours.h"

#include "tests/testing/TinBuilders.h"

namespace contour_testing {

struct Origin {
    const char* name;
    double x, y;
};
constexpr Origin kOrigins[] = {{"origin", 0.0, 0.0}, {"projected", 6.6e6, 4.6e6}};

inline StandIn::ContourSurface SurfaceOf(const tin_builders::Tin& tin)
{
    StandIn::ContourSurface s;
    s.vertices = tin.vertices.data();
    s.vertexCount = tin.vertices.size();
    s.triangles = tin.triangles.data();
    s.triangleCount = tin.triangles.size();
    return s;
}

}  // namespace contour_testing
