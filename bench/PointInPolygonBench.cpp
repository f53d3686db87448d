// bench/PointInPolygonBench.cpp - MV_Poly::TestPoint against the clipping library's point test.
//
// 1,000,000 points in the box of a wavy ring of 1,000 vertices at projected coordinates
// (x 5e5, y 6.6e6), every coordinate on the grid of 1/1024 m so that the library (integers)
// gets the same points. Printed per tolerance: both times, in ms and in ns per edge, and the
// ratio, each the best of a few alternating runs in this one process. Fails when the answers
// inside differ by more than one in 10^4 points (the two treat the boundary differently).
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
    // The runs of the library and ours alternate, so that both see the machine's load alike.
    const double tols[] = {0.0, 1e-7, 1e-3};
    long libIn = 0, oursIn[3] = {};
    double lib = 1e300, ours[3] = {1e300, 1e300, 1e300};
    for (int run = 0; run < runs; ++run) {
        lib = std::min(lib, BestMs(1, [&] {
            libIn = 0;
            for (const ClipperLib::IntPoint& p : intPoints)
                libIn += ClipperLib::PointInPolygon(p, path) == 1;
        }));
        for (int k = 0; k < 3; ++k)
            ours[k] = std::min(ours[k], BestMs(1, [&] {
                oursIn[k] = 0;
                for (const API_Coord& p : points)
                    oursIn[k] += poly.TestPoint(p, nullptr, &tols[k]) > 0;
            }));
    }
    std::printf("point in polygon: %d points, %d vertices at (%.0f, %.0f)\n", count, vertices, cx, cy);
    std::printf("%-10s %12s %12s %12s %12s %8s %10s %10s\n", "tolerance", "ours ms", "library ms",
                "ours ns/edge", "lib ns/edge", "ratio", "ours in", "lib in");
    bool agree = true;
    const double perEdge = 1e6 / (double(count) * vertices);
    for (int k = 0; k < 3; ++k) {
        std::printf("%-10g %12.2f %12.2f %12.3f %12.3f %8.2f %10ld %10ld\n", tols[k], ours[k], lib,
                    ours[k] * perEdge, lib * perEdge, ours[k] / lib, oursIn[k], libIn);
        agree = agree && std::labs(oursIn[k] - libIn) <= std::max(1, count / 10000);
    }
    return agree ? 0 : 1;
}
