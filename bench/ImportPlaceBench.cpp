// bench/ImportPlaceBench.cpp - the placement of imported points and the distance filter at
// survey size.
//
//   import-place-bench            places 10^5 and 10^6 grid points as survey points (one
//                                 undoable command through the stand-in, best of three runs each,
//                                 the project emptied between), prints the time per point and
//                                 the ratio of the two; then filters a 4000 x 4000 grid of 1 m
//                                 cells with distance 1.0 (every cell has neighbours exactly d
//                                 apart), and a 1000 x 1000 grid both through the filter and
//                                 through the sweep over every later point within d in x
//   import-place-bench --smoke    10^4 and 10^5 points and a 300 x 300 grid, checking counts
//   import-place-bench --points N one placement of N points, for profiling
// The run fails when a count is wrong or ten times the points take more than twelve times as
// long.
#include "import/ImportFrame.h"
#include "import/PointPlacement.h"

#include "hostcalls/HostCalls.h"

#include "StandIn.h"
#include "StandInProject.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

std::vector<void*> table;

void Bind()
{
    StandIn::ResetHost();
    table = StandIn::BuildFunctionTable(0x160001);
    HostInterface::BindTable(table.data());
}

double Seconds(const std::function<void()>& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Points of an n-column grid at projected coordinates, one bucket per 200000 points.
void FillGrid(ASCFile::ASCFileCls& importer, Int32 count, Int32 columns, bool asBuckets)
{
    MV_List<ASCFile::ASCFilePoint> points;
    points.SetSize(count, false);
    ASCFile::ASCFilePoint* p = points.Records();
    for (Int32 i = 0; i < count; ++i) {
        p[i].x = 500000.0 + double(i % columns);
        p[i].y = 6600000.0 + double(i / columns);
        p[i].z = 100.0 + 0.001 * double(i % 997);
    }
    importer.points.Clear();
    importer.buckets.Clear();
    if (!asBuckets) {
        importer.points = points;
        return;
    }
    for (Int32 start = 0; start < count; start += PointBucketSize) {
        const Int32 size = std::min(PointBucketSize, count - start);
        ASCFile::ASCFilePtsCls bucket;
        bucket.points.SetSize(size, false);
        bucket.marks.SetSize(size, false);
        std::memcpy(static_cast<void*>(bucket.points.Records()), p + start,
                    size_t(size) * sizeof(ASCFile::ASCFilePoint));
        for (Int32 i = 0; i < size; ++i)
            bucket.marks.Records()[i] = true;
        importer.buckets.Insert(bucket, -1);
    }
}

// One placement of count points on an empty project; seconds, or a negative value on failure.
double PlaceOnce(Int32 count)
{
    Bind();
    ASCFile::ASCFileCls importer;
    importer.overwriteCode = 1;
    FillGrid(importer, count, 1000, false);
    PointSettings global;
    global.Clear();
    bool placed = false;
    const double seconds = Seconds([&] { placed = PlaceImportedPoints(importer, global); });
    const size_t made = StandIn::ElementList(API_HotspotID).size();
    if (!placed || made != size_t(count)) {
        std::printf("placement of %d points made %zu hotspots\n", count, made);
        return -1.0;
    }
    return seconds;
}

double BestPlacement(Int32 count, int runs)
{
    double best = 1e300;
    for (int run = 0; run < runs; ++run) {
        const double s = PlaceOnce(count);
        if (s < 0)
            return s;
        best = std::min(best, s);
    }
    return best;
}

// The sweep over every later point within d in x, on points sorted by x.
Int32 PlainSweep(const std::vector<double>& x, const std::vector<double>& y, double d)
{
    const size_t n = x.size();
    std::vector<UInt8> kept(n, 1);
    Int32 left = 0;
    for (size_t i = 0; i < n; ++i) {
        if (kept[i] == 0)
            continue;
        ++left;
        for (size_t j = i + 1; j < n && x[j] - x[i] <= d; ++j)
            if (kept[j] != 0 && std::fabs(y[i] - y[j]) <= d)
                kept[j] = 0;
    }
    return left;
}

// The grid of side n through the filter: seconds, and the points left.
double FilterGrid(Int32 side, Int32* left)
{
    Bind();
    ASCFile::ASCFileCls importer;
    importer.filterDistance = 1.0;
    FillGrid(importer, side * side, side, true);
    double seconds = Seconds([&] { FilterAscPoints(importer, nullptr); });
    *left = importer.pointsKept;
    return seconds;
}

double SweepGrid(Int32 side, Int32* left)
{
    std::vector<double> x, y;
    for (Int32 c = 0; c < side; ++c)
        for (Int32 r = 0; r < side; ++r) {
            x.push_back(500000.0 + c);
            y.push_back(6600000.0 + r);
        }
    return Seconds([&] { *left = PlainSweep(x, y, 1.0); });
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--points") == 0) {
        const Int32 count = Int32(std::atol(argv[2]));
        const double s = PlaceOnce(count);
        std::printf("placement: %d points %.3f s\n", count, s);
        return s < 0 ? 1 : 0;
    }
    const bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
    const Int32 small = smoke ? 10000 : 100000;
    const int runs = smoke ? 1 : 3;
    bool ok = true;

    const double a = BestPlacement(small, runs);
    const double b = BestPlacement(small * 10, runs);
    if (a < 0 || b < 0)
        return 1;
    std::printf("placement: %d points %.3f s (%.2f us/point), %d points %.3f s (%.2f us/point), "
                "x%.2f for 10x the points\n",
                small, a, 1e6 * a / small, small * 10, b, 1e6 * b / (small * 10.0), b / a);
    if (!smoke && b > 12.0 * a) {
        std::printf("ten times the points took more than twelve times as long\n");
        ok = false;
    }

    const Int32 side = smoke ? 300 : 4000;
    Int32 left = 0;
    const double filter = FilterGrid(side, &left);
    // Cells 1 m apart with d = 1: every other column and row stays.
    const Int32 expected = ((side + 1) / 2) * ((side + 1) / 2);
    std::printf("filter: %d x %d grid, d = 1.0: %.3f s, %d points left\n", side, side, filter,
                left);
    ok = ok && left == expected;

    const Int32 sweepSide = smoke ? 100 : 1000;
    Int32 swept = 0;
    Int32 filtered = 0;
    const double sweep = SweepGrid(sweepSide, &swept);
    const double indexed = FilterGrid(sweepSide, &filtered);
    std::printf("%d x %d grid: sweep over every later point %.3f s, filter %.4f s, %d and %d "
                "points left\n",
                sweepSide, sweepSide, sweep, indexed, swept, filtered);
    ok = ok && swept == filtered;
    HostInterface::BindTable(nullptr);
    StandIn::ResetHost();
    return ok ? 0 : 1;
}
