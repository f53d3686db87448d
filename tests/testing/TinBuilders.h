// tests/testing/TinBuilders.h - triangulated surfaces that tests and benchmarks build by formula.
//
// GridTin: (nx + 1) x (ny + 1) vertices over a box from (x0, y0) with cells of size cell, two
// triangles a cell, counter-clockwise seen from above, heights z(i, j) by grid index (so a test
// can choose heights exactly representable). ConeTin: rings of vertices around an apex, every
// ring at the same angles, each ring quad split along the diagonal from (ring k, spoke m) to
// (ring k + 1, spoke m + 1).
#pragma once

#include "HostElements.h"

#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace tin_builders {

struct Tin {
    std::vector<API_Coord3D> vertices;
    std::vector<std::array<UInt32, 3>> triangles;
};

inline Tin GridTin(double x0, double y0, double cell, UInt32 nx, UInt32 ny,
                   const std::function<double(UInt32 i, UInt32 j)>& z)
{
    Tin tin;
    tin.vertices.reserve(size_t(nx + 1) * (ny + 1));
    for (UInt32 j = 0; j <= ny; ++j)
        for (UInt32 i = 0; i <= nx; ++i)
            tin.vertices.push_back({x0 + cell * i, y0 + cell * j, z(i, j)});
    const auto at = [&](UInt32 i, UInt32 j) { return j * (nx + 1) + i; };
    tin.triangles.reserve(size_t(nx) * ny * 2);
    for (UInt32 j = 0; j < ny; ++j)
        for (UInt32 i = 0; i < nx; ++i) {
            tin.triangles.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            tin.triangles.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    return tin;
}

// The cone z = apexZ - r around (cx, cy): the apex, then rings at radii ringStep * k
// (k = 1 .. rings), spokes angles 2 pi m / spokes.
inline Tin ConeTin(double cx, double cy, double apexZ, double ringStep, UInt32 rings,
                   UInt32 spokes)
{
    Tin tin;
    tin.vertices.push_back({cx, cy, apexZ});
    for (UInt32 k = 1; k <= rings; ++k)
        for (UInt32 m = 0; m < spokes; ++m) {
            const double a = 2.0 * std::numbers::pi * m / spokes;
            const double r = ringStep * k;
            tin.vertices.push_back({cx + r * std::cos(a), cy + r * std::sin(a), apexZ - r});
        }
    const auto at = [&](UInt32 k, UInt32 m) { return 1 + (k - 1) * spokes + m % spokes; };
    for (UInt32 m = 0; m < spokes; ++m)
        tin.triangles.push_back({0, at(1, m), at(1, m + 1)});
    for (UInt32 k = 1; k < rings; ++k)
        for (UInt32 m = 0; m < spokes; ++m) {
            tin.triangles.push_back({at(k, m), at(k + 1, m), at(k + 1, m + 1)});
            tin.triangles.push_back({at(k, m), at(k + 1, m + 1), at(k, m + 1)});
        }
    return tin;
}

}  // namespace tin_builders
