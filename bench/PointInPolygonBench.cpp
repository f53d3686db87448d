// bench/PointInPolygonBench.cpp - MV_Poly::TestPoint against the clipping library's point test.
//
// 1,000,000 points in the box of a wavy ring of 1,000 vertices at projected coordinates
// (x 5e5, y 6.6e6), every coordinate on the grid of 1/1024 m so that the library (integers)
// gets the same points. Printed per tolerance: both times in ns per point and per edge, and
// the ratio, each the best of a few runs in this one process. Fails when the answers inside
// differ by more than one in 10^4 points (the two treat the boundary differently).
// --smoke runs 10^4 points once.
#include "bench/BenchTiming.h"
#include "common/Poly.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr double kGrid = 1024.0;

double OnGrid(double v) { return std::round(v * kGrid) / kGrid; }

using bench_timing::BestMs;

ClipperLib::IntPoint ToInt(API_Coord p)
{
    return {ClipperLib::cInt(std::llround(p.x * kGrid)), ClipperLib::cInt(std::llround(p.y * kGrid))};
}

}  // namespace

int main(int argc, char** argv)
{
    const bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
    const int count = smoke ? 10000 : 1000000;
    const int runs = smoke ? 1 : 5;
    const int vertices = 1000;
    const double cx = 5e5, cy = 6.6e6, r = 400.0;
    std::mt19937 rng(7);
    const MV_Poly poly = bench_timing::WavyRing(rng, vertices, cx, cy, r, kGrid);
    ClipperLib::Path path;
    for (Int32 i = 0; i < poly.vertices.count; ++i)
        path.push_back(ToInt(poly.vertices[i]));
    std::uniform_real_distribution<double> coord(-r, r);
    std::vector<API_Coord> points(static_cast<size_t>(count));
    std::vector<ClipperLib::IntPoint> intPoints(static_cast<size_t>(count));
    for (size_t i = 0; i < points.size(); ++i) {
        points[i] = {OnGrid(cx + coord(rng)), OnGrid(cy + coord(rng))};
        intPoints[i] = ToInt(points[i]);
    }
    long libIn = 0;
    const double lib = BestMs(runs, [&] {
        libIn = 0;
        for (const ClipperLib::IntPoint& p : intPoints)
            libIn += ClipperLib::PointInPolygon(p, path) == 1;
    });
    std::printf("point in polygon: %d points, %d vertices at (%.0f, %.0f)\n", count, vertices, cx, cy);
    std::printf("%-10s %12s %12s %12s %12s %8s %10s %10s\n", "tolerance", "ours ms", "library ms",
                "ours ns/edge", "lib ns/edge", "ratio", "ours in", "lib in");
    bool agree = true;
    for (const double tol : {0.0, 1e-7, 1e-3}) {
        long oursIn = 0;
        const double ours = BestMs(runs, [&] {
            oursIn = 0;
            for (const API_Coord& p : points)
                oursIn += poly.TestPoint(p, nullptr, &tol) > 0;
        });
        const double perEdge = 1e6 / (double(count) * vertices);
        std::printf("%-10g %12.2f %12.2f %12.3f %12.3f %8.2f %10ld %10ld\n", tol, ours, lib,
                    ours * perEdge, lib * perEdge, ours / lib, oursIn, libIn);
        agree = agree && std::labs(oursIn - libIn) <= std::max(1, count / 10000);
    }
    return agree ? 0 : 1;
}
