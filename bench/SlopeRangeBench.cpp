// bench/SlopeRangeBench.cpp - the slopes of a terrain's polygons and the slope-range part's
// geometry parameters at survey size.
//
//   slope-range-bench           10^5 and 10^6 triangles on planes of known slope at projected
//                               coordinates: their slopes (checked against each plane's angle)
//                               and the "XYZ_mask", "indici" and "slopes" arrays written into
//                               the parameters of GX4_SLOPE_RANGE; best of three runs each
//   slope-range-bench --smoke   10^4 and 10^5 triangles, one run
// The run fails when a slope is off by more than 1e-12 or, beyond the smoke run, ten times the
// triangles take more than twelve times as long.
#include "terrain/ModelData.h"

#include "common/LibPartLookup.h"
#include "model/ArrayParams.h"
#include "model/ParamNames.h"

#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"

#include "BenchHost.h"

#include "GSRoot.h"
#include "HostLibrary.h"
#include "StandIn.h"
#include "StandInLibrary.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using bench_host::Seconds;

// The slope angle of the plane a triangle lies on: one of eight, by its index.
double AngleOf(Int32 i)
{
    return double(i % 8) * 0.1;
}

// count closed triangles of a 1 m grid at projected coordinates, each on its own plane.
void FillTriangles(ModelData& data, Int32 count)
{
    data.polygons.Clear();
    data.polygonSizes.Clear();
    const double x0 = 6.6e6;
    const double y0 = 4.6e6;
    for (Int32 i = 0; i < count; ++i) {
        const double x = x0 + double(i % 1000);
        const double y = y0 + double(i / 1000);
        const double rise = std::tan(AngleOf(i));  // along x
        MV_Poly3D triangle;
        triangle.Insert({x, y, 100.0}, -1);
        triangle.Insert({x + 1.0, y, 100.0 + rise}, -1);
        triangle.Insert({x, y + 1.0, 100.0}, -1);
        triangle.Insert({x, y, 100.0}, -1);
        data.polygons.Insert(triangle, -1);
        data.polygonSizes.Insert(4, -1);
    }
}

// Slopes and parameters of count triangles; seconds, or a negative value on failure.
double Run(Int32 count, Int32 partIndex, int runs)
{
    ModelData data;
    FillTriangles(data, count);
    double best = 1e30;
    for (int run = 0; run < runs; ++run) {
        API_AddParType** params = GetLibPartDefaultParams(partIndex);
        if (params == nullptr)
            return -1.0;
        SlopeRangeLP lp;
        bool written = false;
        const double s = Seconds([&] {
            ComputePolygonSlopes(data);
            lp.params.Attach(params);
            written = WriteSlopeRangeMask(lp, data.polygons) &&
                      WriteSlopeRangeIndices(lp, data.polygonSizes) &&
                      WriteSlopeRangeSlopes(lp, data.slopes);
            lp.params.Attach(nullptr);
        });
        ACAPI_DisposeAddParHdl(&params);
        if (!written || data.slopes.count != count)
            return -1.0;
        for (Int32 i = 0; i < count; ++i)
            if (std::fabs(data.slopes[i] - AngleOf(i)) > 1e-12) {
                std::printf("triangle %d: slope %.17g, plane %.17g\n", i, data.slopes[i],
                            AngleOf(i));
                return -1.0;
            }
        best = std::min(best, s);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool smoke = bench_host::Smoke(argc, argv);
    const Int32 small = smoke ? 10000 : 100000;
    const int runs = smoke ? 1 : 3;
    bench_host::Bind();
    if (!StandIn::AddLibraryFolder(GLEBIXON_BUILD_DIR "/VEQ_Library")) {
        std::printf("no library at %s\n", GLEBIXON_BUILD_DIR "/VEQ_Library");
        return 1;
    }
    const Int32 part = FindLibPartIndexByName(MV_String("GX4_SLOPE_RANGE"), LibType_Object);
    const double a = Run(small, part, runs);
    const double b = Run(10 * small, part, runs);
    if (part <= 0 || a < 0.0 || b < 0.0) {
        std::printf("the slopes or the parameters failed\n");
        return 1;
    }
    std::printf("slopes and parameters: %d triangles %.3f s, %d triangles %.3f s, ratio %.2f\n",
                small, a, 10 * small, b, b / a);
    if (!smoke && b > 12.0 * a) {
        std::printf("ten times the triangles took more than twelve times as long\n");
        return 1;
    }
    return 0;
}
