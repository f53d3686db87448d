// bench/BenchTiming.h - what the polygon benchmarks share: the best time of a few runs and a
// wavy test ring on a grid.
#pragma once

#include "common/Poly.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

namespace bench_timing {

// The best of runs calls of f in milliseconds (1e300 for no run).
template <typename F>
double BestMs(int runs, F f)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    return best;
}

// A wavy ring of n vertices whose radius jitters by about one edge length (the outlines of two
// such rings cross a number of times proportional to n), every coordinate rounded to 1/grid.
inline MV_Poly WavyRing(std::mt19937& rng, int n, double cx, double cy, double r, double grid)
{
    const double step = 6.283185307179586 * r / n;
    std::uniform_real_distribution<double> jitter(-step, step);
    MV_List<API_Coord> coords;
    for (int i = 0; i < n; ++i) {
        const double a = 6.283185307179586 * i / n;
        const double rad = r * (0.9 + 0.05 * std::sin(5 * a)) + jitter(rng);
        coords.Insert({std::round((cx + rad * std::cos(a)) * grid) / grid,
                       std::round((cy + rad * std::sin(a)) * grid) / grid},
                      -1);
    }
    MV_Poly p;
    p.SetFromCoords(coords, true);
    return p;
}

}  // namespace bench_timing
