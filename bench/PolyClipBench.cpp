// bench/PolyClipBench.cpp - timings of ClipPolygons and MV_Poly::TestPoint against the library.
//
// Wavy rings, spiky stars and survey fills are clipped with all four operations by us and by
// the outside clipping library on the same input: every vertex lies on the library's integer
// grid (whole units, 1/1024 units, 2^-10 m), so it gets the points exactly. Then 1,000,000
// points are located against a 1,000-vertex polygon. Each figure is the best of a few runs.
// Our areas must agree within 1e-9 relative with the library's on the points scaled to 2^60
// ("area rel"); "lib rel" is how far its timed result, rounded to its grid, is from that;
// "touches" counts the points where our contours meet.
// --smoke runs small sizes once, checks the areas with the slow referee too, and fails when
// they disagree.
#include "bench/BenchTiming.h"
#include "tests/oracle/OracleClip.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

using bench_timing::BestMs;

MV_Poly Star(std::mt19937& rng, int n, double cx, double cy, double r)
{
    return bench_timing::WavyRing(rng, n, cx, cy, r, 1.0);
}

// A spiky star of n vertices: tips on radius r, the vertices between them on 0.4 r and turned
// by 0.12 rad, so that each spike crosses the next few percent of the others and the crossings
// of two such stars grow with n^2.
MV_Poly SpikyStar(int n, double cx, double cy, double r, double turn)
{
    MV_List<API_Coord> coords;
    for (int i = 0; i < n; ++i) {
        const double a = 6.283185307179586 * i / n + turn + (i % 2 == 1 ? 0.12 : 0.0);
        const double rad = i % 2 == 0 ? r : 0.4 * r;
        coords.Insert({std::round(cx + rad * std::cos(a)), std::round(cy + rad * std::sin(a))}, -1);
    }
    MV_Poly p;
    p.SetFromCoords(coords, true);
    return p;
}

// Survey-like: a terrain outline at projected coordinates (a wavy ring of a tenth of the
// vertices, radius 2 km) and building footprints of 4 to 8 vertices, 8 to 30 m across, turned
// at random, some overlapping one another or the outline; n vertices in all.
void Survey(int n, MV_List<MV_Poly>& terrain, MV_List<MV_Poly>& buildings)
{
    std::mt19937 rng(static_cast<std::uint32_t>(n));
    const double cx = 6600000.0, cy = 4620000.0, r = 2000.0;
    const int outline = n / 10;
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    MV_List<API_Coord> coords;
    // Coordinates on a grid of 2^-10 m, so that the library's integers hold them exactly.
    auto snap = [](double v) { return std::round(v * 1024.0) / 1024.0; };
    for (int i = 0; i < outline; ++i) {
        const double a = 6.283185307179586 * i / outline;
        const double rad = r * (0.9 + 0.05 * std::sin(7 * a) + 0.02 * unit(rng));
        coords.Insert({snap(cx + rad * std::cos(a)), snap(cy + rad * std::sin(a))}, -1);
    }
    MV_Poly ring;
    ring.SetFromCoords(coords, true);
    terrain.Insert(ring, -1);
    for (int used = outline; used < n;) {
        const double a = 6.283185307179586 * unit(rng), d = r * std::sqrt(unit(rng));
        const double bx = cx + d * std::cos(a), by = cy + d * std::sin(a);
        const double w = 8.0 + 22.0 * unit(rng), h = 8.0 + 22.0 * unit(rng), t = 3.14159 * unit(rng);
        const bool ell = unit(rng) < 0.5;  // an L-shaped footprint of 6 corners
        std::vector<API_Coord> local = {{0, 0}, {w, 0}, {w, h}, {0, h}};
        if (ell)
            local = {{0, 0}, {w, 0}, {w, h / 2}, {w / 2, h / 2}, {w / 2, h}, {0, h}};
        MV_List<API_Coord> fp;
        for (const API_Coord& c : local)
            fp.Insert({snap(bx + c.x * std::cos(t) - c.y * std::sin(t)), snap(by + c.x * std::sin(t) + c.y * std::cos(t))}, -1);
        MV_Poly b;
        b.SetFromCoords(fp, true);
        buildings.Insert(b, -1);
        used += fp.count;
    }
}

const char* const kOps[] = {"difference", "intersection", "xor", "union"};

// Points where two or more of the result's contours meet (vertices they share).
int TouchPoints(const MV_List<MV_HPoly>& result)
{
    struct V {
        double x, y;
        int contour;
        bool operator<(const V& o) const { return x < o.x || (x == o.x && (y < o.y || (y == o.y && contour < o.contour))); }
    };
    std::vector<V> all;
    int id = 0;
    for (Int32 i = 0; i < result.count; ++i)
        for (Int32 k = 0; k < result[i].contours.count; ++k, ++id)
            for (Int32 j = 0; j < result[i].contours[k].vertices.count; ++j)
                all.push_back({result[i].contours[k].vertices[j].x, result[i].contours[k].vertices[j].y, id});
    std::sort(all.begin(), all.end());
    int touches = 0;
    for (size_t a = 0; a < all.size();) {
        size_t b = a + 1;
        bool two = false;
        for (; b < all.size() && all[b].x == all[a].x && all[b].y == all[a].y; ++b)
            two = two || all[b].contour != all[a].contour;
        touches += two;
        a = b;
    }
    return touches;
}

struct Input {
    const char* name;
    int n;
    MV_List<MV_Poly> subject, clip;
    double scale;  // to the library's integers: exact for every vertex
};

}  // namespace

int main(int argc, char** argv)
{
    const bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
    // Otherwise an input name and a size may pick one input (for profiling).
    const char* only = !smoke && argc > 1 ? argv[1] : nullptr;
    const int onlyN = !smoke && argc > 2 ? std::atoi(argv[2]) : 0;
    const std::vector<int> sizes = smoke ? std::vector<int>{100, 1000}
                                         : std::vector<int>{1000, 2000, 4000, 8000, 10000, 16000};
    bool agree = true;
    std::printf("%-8s %7s %-12s %10s %12s %7s %9s %9s %8s %10s %10s\n", "input", "n", "operation", "ours ms",
                "library ms", "ratio", "contours", "library", "touches", "area rel", "lib rel");
    std::vector<Input> inputs;
    for (int n : sizes) {
        std::mt19937 rng(static_cast<std::uint32_t>(n));
        Input ring{"rings", n, {}, {}, 1.0};
        ring.subject.Insert(Star(rng, n, 50000, 50000, 40000), -1);
        ring.clip.Insert(Star(rng, n, 62000, 50000, 40000), -1);
        inputs.push_back(ring);
    }
    for (int n : smoke ? std::vector<int>{100, 1000} : std::vector<int>{1000, 2000, 4000, 8000, 16000}) {
        Input star{"stars", n, {}, {}, 1024.0};
        star.subject.Insert(SpikyStar(n, 50000, 50000, 40000, 0.0), -1);
        star.clip.Insert(SpikyStar(n, 53000, 51000, 40000, 0.5), -1);
        inputs.push_back(star);
    }
    for (int n : smoke ? std::vector<int>{1000} : std::vector<int>{1000, 10000, 30000, 100000}) {
        Input survey{"survey", n, {}, {}, 1024.0};
        Survey(n, survey.subject, survey.clip);
        inputs.push_back(survey);
    }
    for (const Input& in : inputs) {
        if ((only && std::strcmp(only, in.name) != 0) || (onlyN > 0 && onlyN != in.n))
            continue;
        const ClipperLib::Paths s = Oracle::ToPaths(in.subject, in.scale), c = Oracle::ToPaths(in.clip, in.scale);
        const std::pair<double, double> origin = Oracle::Corner(in.subject, in.clip);
        const MV_List<MV_Poly> sLocal = Oracle::MovedBy(in.subject, origin.first, origin.second);
        const MV_List<MV_Poly> cLocal = Oracle::MovedBy(in.clip, origin.first, origin.second);
        for (Int32 op = 0; op < 4; ++op) {
            MV_List<MV_HPoly> result;
            ClipperLib::Paths theirs;
            // One run of the slow ones is enough; a few of the fast ones and the best counts.
            const auto t0 = std::chrono::steady_clock::now();
            ClipPolygons(in.subject, op, in.clip, result);
            const double first = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            const int runs = smoke || first > 500.0 ? 1 : 3;
            const double ours = std::min(first, BestMs(runs - 1 > 0 ? runs - 1 : 0, [&] { ClipPolygons(in.subject, op, in.clip, result); }));
            const double lib = BestMs(runs, [&] { theirs = Oracle::Clip(s, op, c); });
            Int32 contours = 0;
            for (Int32 i = 0; i < result.count; ++i)
                contours += result[i].contours.count;
            // Here the library rounds its crossing points to its integers, which moves its area
            // by up to half a unit times the length of the edges through them; the areas are
            // compared with its result on the points scaled to 2^60 instead (and in the smoke
            // run with the referee's too), all summed around the corner of the box.
            const double a = Oracle::Area(result, origin.first, origin.second);
            const double b = Oracle::FineArea(sLocal, op, cLocal);
            double rel = std::fabs(a - b) / std::max(std::fabs(b), 1.0);
            if (smoke) {
                const double referee = Oracle::RefereeArea(sLocal, op, cLocal);
                rel = std::max(rel, std::fabs(a - referee) / std::max(std::fabs(referee), 1.0));
            }
            agree = agree && rel < 1e-9;
            const double libRel = std::fabs(Oracle::Area(theirs, in.scale) - b) / std::max(std::fabs(b), 1.0);
            std::printf("%-8s %7d %-12s %10.2f %12.2f %7.2f %9d %9zu %8d %10.2e %10.2e\n", in.name, in.n, kOps[op],
                        ours, lib, ours / lib, contours, theirs.size(), TouchPoints(result), rel, libRel);
            std::fflush(stdout);
        }
    }

    if (only)
        return agree ? 0 : 1;
    // Point location: 1,000,000 points in the box of a 1,000-vertex polygon.
    std::mt19937 rng(7);
    const MV_Poly poly = Star(rng, 1000, 50000, 50000, 40000);
    MV_List<MV_Poly> one;
    one.Insert(poly, -1);
    const ClipperLib::Path path = Oracle::ToPaths(one, 1.0)[0];
    const int runs = smoke ? 1 : 5;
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
