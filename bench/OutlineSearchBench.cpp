// bench/OutlineSearchBench.cpp - the outline search over survey-size point clouds.
//
//   outline-search-bench           10^4, 10^5 and 10^6 survey points, uniform over a 2 x 2 km
//                                  block at projected coordinates, a guide of 64 corners around
//                                  them and the tool's default corridor (a 25th of the points'
//                                  diagonal): the corridor, the candidates and the chains, best
//                                  of three; then whether 10^5 points take at most 0.2 s and 10^6
//                                  at most 12 times as long (exit status 1 when not)
//   outline-search-bench --smoke   10^4 and 10^5 points once, checking that an outline is found
// Every figure is the time of SearchOutlineCorridor alone (the host's reading of the hotspots
// is not part of it).
#include "common/Constants.h"
#include "site/OutlineSearch.h"

#include "StandIn.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr double OriginX = 512000.0;
constexpr double OriginY = 6600000.0;
constexpr double Extent = 2000.0;

MV_List<API_Coord> Cloud(std::mt19937& rng, int n)
{
    std::uniform_real_distribution<double> at(0.0, Extent);
    MV_List<API_Coord> points;
    for (int i = 0; i < n; ++i)
        points.Insert({OriginX + at(rng), OriginY + at(rng)}, -1);
    return points;
}

// A rough polygon of n corners around the block's inner part, clockwise and closed.
void SetGuide(OutlineCls& outline, std::mt19937& rng, int n)
{
    std::uniform_real_distribution<double> radius(0.40 * Extent, 0.46 * Extent);
    MV_List<API_Coord> corners;
    for (int i = 0; i < n; ++i) {
        const double a = -TwoPi * i / n;  // clockwise
        const double r = radius(rng);
        corners.Insert({OriginX + Extent / 2 + r * std::cos(a), OriginY + Extent / 2 + r * std::sin(a)}, -1);
    }
    corners.Insert(corners[0], -1);
    outline.outlineVertices = corners;
}

struct Figure {
    double ms;
    Int32 candidates;
    Int32 corners;
};

Figure Time(int points, int runs)
{
    std::mt19937 rng(1234);
    const MV_List<API_Coord> cloud = Cloud(rng, points);
    Figure best{1e300, 0, 0};
    for (int r = 0; r < runs; ++r) {
        OutlineCls outline;
        std::mt19937 guideRng(99);
        SetGuide(outline, guideRng, 64);
        outline.corridor = std::hypot(Extent, Extent) / 25.0 / 2.0;
        const auto t0 = std::chrono::steady_clock::now();
        SearchOutlineCorridor(outline, cloud, nullptr);
        const auto t1 = std::chrono::steady_clock::now();
        const double ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
        if (ms < best.ms)
            best = {ms, outline.candidates.count, outline.resultVertices.count};
    }
    return best;
}

}  // namespace

int main(int argc, char** argv)
{
    StandIn::ResetHost();
    const bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
    const std::vector<int> sizes = smoke ? std::vector<int>{10000, 100000}
                                         : std::vector<int>{10000, 100000, 1000000};
    std::vector<Figure> figures;
    for (const int n : sizes) {
        const Figure f = Time(n, smoke ? 1 : 3);
        figures.push_back(f);
        std::printf("%8d points: %9.2f ms, %7d in the corridor, %6d corners\n", n, f.ms,
                    f.candidates, f.corners);
        if (f.corners < 64) {
            std::printf("too few corners for %d points\n", n);
            return 1;
        }
    }
    if (smoke)
        return 0;
    const double ratio = figures[2].ms / figures[1].ms;
    const bool fast = figures[1].ms <= 200.0;
    const bool linear = ratio <= 12.0;
    std::printf("10^5 points within 0.2 s: %s; 10^6 / 10^5: %.2f (at most 12): %s\n",
                fast ? "yes" : "no", ratio, linear ? "yes" : "no");
    return fast && linear ? 0 : 1;
}
