// bench/PolyClipBench.cpp - timings of ClipPolygons and MV_Poly::TestPoint against the library.
//
// Two wavy rings of n vertices each (centres apart, integer coordinates below 100,000) are clipped with all four operations for n = 1k to 16k, by us
// and by the outside clipping library on the same input (given the integers unscaled, its
// fast range); then 1,000,000 points are located against a 1,000-vertex polygon. Each figure is
// the best of a few runs. --smoke runs small sizes once and fails when the areas disagree.
#include "tests/oracle/OracleClip.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace {

// A wavy ring of n vertices whose radius jitters by about one edge length: the outlines of
// two such rings cross a number of times proportional to n.
MV_Poly Star(std::mt19937& rng, int n, double cx, double cy, double r)
{
    const double step = 6.283185307179586 * r / n;
    std::uniform_real_distribution<double> jitter(-step, step);
    MV_List<API_Coord> coords;
    for (int i = 0; i < n; ++i) {
        const double a = 6.283185307179586 * i / n;
        const double rad = r * (0.9 + 0.05 * std::sin(5 * a)) + jitter(rng);
        coords.Insert({std::round(cx + rad * std::cos(a)), std::round(cy + rad * std::sin(a))}, -1);
    }
    MV_Poly p;
    p.SetFromCoords(coords, true);
    return p;
}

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

const char* const kOps[] = {"difference", "intersection", "xor", "union"};

}  // namespace

int main(int argc, char** argv)
{
    const bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
    const std::vector<int> sizes = smoke ? std::vector<int>{100, 1000}
                                         : std::vector<int>{1000, 2000, 4000, 8000, 10000, 16000};
    const int runs = smoke ? 1 : 5;
    bool agree = true;
    std::printf("%7s %-12s %10s %12s %10s %14s\n", "n", "operation", "ours ms", "library ms",
                "contours", "area rel diff");
    for (int n : sizes) {
        std::mt19937 rng(static_cast<std::uint32_t>(n));
        MV_List<MV_Poly> subject, clip;
        subject.Insert(Star(rng, n, 50000, 50000, 40000), -1);
        clip.Insert(Star(rng, n, 62000, 50000, 40000), -1);
        const ClipperLib::Paths s = Oracle::ToPaths(subject, 1.0), c = Oracle::ToPaths(clip, 1.0);
        for (Int32 op = 0; op < 4; ++op) {
            MV_List<MV_HPoly> result;
            ClipperLib::Paths theirs;
            const double ours = BestMs(runs, [&] { ClipPolygons(subject, op, clip, result); });
            const double lib = BestMs(runs, [&] { theirs = Oracle::Clip(s, op, c); });
            Int32 contours = 0;
            for (Int32 i = 0; i < result.count; ++i)
                contours += result[i].contours.count;
            const double a = Oracle::Area(result), b = Oracle::Area(theirs, 1.0);
            const double rel = std::fabs(a - b) / std::max(std::fabs(b), 1.0);
            // The library rounds its crossing points to whole units here.
            agree = agree && rel < 1e-6;
            std::printf("%7d %-12s %10.2f %12.2f %10d %14.2e\n", n, kOps[op], ours, lib, contours, rel);
        }
    }

    // Point location: 1,000,000 points in the box of a 1,000-vertex polygon.
    std::mt19937 rng(7);
    const MV_Poly poly = Star(rng, 1000, 50000, 50000, 40000);
    MV_List<MV_Poly> one;
    one.Insert(poly, -1);
    const ClipperLib::Path path = Oracle::ToPaths(one, 1.0)[0];
    const int count = smoke ? 10000 : 1000000;
    std::uniform_int_distribution<int> coord(10000, 90000);
    std::vector<API_Coord> points(static_cast<size_t>(count));
    for (API_Coord& p : points)
        p = {double(coord(rng)), double(coord(rng))};
    long oursIn = 0, libIn = 0;
    const double tol = 0.0;
    const double ours = BestMs(runs, [&] {
        oursIn = 0;
        for (const API_Coord& p : points)
            oursIn += poly.TestPoint(p, nullptr, &tol) > 0;
    });
    const double lib = BestMs(runs, [&] {
        libIn = 0;
        for (const API_Coord& p : points)
            libIn += ClipperLib::PointInPolygon({ClipperLib::cInt(p.x), ClipperLib::cInt(p.y)}, path) == 1;
    });
    std::printf("\npoint in polygon: %d points, 1000 vertices: ours %.2f ms (%ld inside), "
                "library %.2f ms (%ld inside)\n",
                count, ours, oursIn, lib, libIn);
    agree = agree && std::labs(oursIn - libIn) <= count / 10000;
    return agree ? 0 : 1;
}
