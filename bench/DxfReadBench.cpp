// bench/DxfReadBench.cpp - the DXF reader on drawings of survey size.
//
//   dxf-read-bench [--dir DIR]   writes points.dxf (10^5 POINT entities) and polylines.dxf
//                                (10^5 LWPOLYLINE entities of 20 vertices), projected
//                                coordinates, into DIR (a temporary folder otherwise, removed),
//                                and times the layer scan and the reading of each (best of three)
//   dxf-read-bench --read FILE   one scan and reading of FILE with every layer selected, for
//                                timing the whole process beside GDAL (bench/gdal-dxf-timing.sh)
//   dxf-read-bench --smoke       the same on small drawings, checking the counts
#include "import/DxfReader.h"

#include "BenchSupport.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

void WritePoints(const fs::path& file, int count)
{
    std::string text = "0\nSECTION\n2\nENTITIES\n";
    char line[160];
    for (int i = 0; i < count; ++i) {
        const double x = 2500000.0 + (i % 1000) * 1.5;
        const double y = 6700000.0 + (i / 1000) * 1.5;
        std::snprintf(line, sizeof line, "0\nPOINT\n8\nSurvey\n10\n%.3f\n20\n%.3f\n30\n%.3f\n", x,
                      y, 100.0 + std::sin(x / 50.0) * 10.0);
        text += line;
    }
    text += "0\nENDSEC\n0\nEOF\n";
    std::ofstream(file, std::ios::binary) << text;
}

void WritePolylines(const fs::path& file, int count)
{
    std::string text = "0\nSECTION\n2\nENTITIES\n";
    char line[160];
    for (int i = 0; i < count; ++i) {
        const double x0 = 2500000.0 + (i % 500) * 40.0;
        const double y0 = 6700000.0 + (i / 500) * 5.0;
        std::snprintf(line, sizeof line, "0\nLWPOLYLINE\n8\nContours\n90\n20\n70\n0\n38\n%.2f\n",
                      100.0 + i % 50);
        text += line;
        for (int v = 0; v < 20; ++v) {
            std::snprintf(line, sizeof line, "10\n%.3f\n20\n%.3f\n", x0 + v * 1.9,
                          y0 + std::sin(v * 0.7) * 1.5);
            text += line;
        }
    }
    text += "0\nENDSEC\n0\nEOF\n";
    std::ofstream(file, std::ios::binary) << text;
}

// Scan and reading with every layer selected; the points kept.
bool Read(const fs::path& file, Int32* kept)
{
    DXFFileCls importer;
    importer.path = bench::HostPath(file);
    if (!ScanDxfLayers(importer))
        return false;
    for (Int32 i = 0; i < importer.layers.count; ++i)
        importer.layers[i].selected = 1;
    const bool ok = ReadDxfEntities(importer);
    *kept = importer.pointsKept;
    return ok;
}

int Run(const fs::path& dir, int count, int runs)
{
    const fs::path points = dir / "points.dxf";
    const fs::path polylines = dir / "polylines.dxf";
    WritePoints(points, count);
    WritePolylines(polylines, count);
    bool ok = true;
    Int32 kept = 0;
    double seconds = bench::BestSeconds(runs, [&] { ok = Read(points, &kept) && ok; });
    std::printf("points: %d POINT, %.1f MB, %d kept, %.3f s\n", count,
                double(fs::file_size(points)) / 1e6, kept, seconds);
    ok = ok && kept == count;
    seconds = bench::BestSeconds(runs, [&] { ok = Read(polylines, &kept) && ok; });
    std::printf("polylines: %d LWPOLYLINE x 20, %.1f MB, %d vertex points, %.3f s\n", count,
                double(fs::file_size(polylines)) / 1e6, kept, seconds);
    ok = ok && kept == count * 20;
    std::printf("files: %s %s\n", points.c_str(), polylines.c_str());
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    return bench::ReaderMain(
        argc, argv, "dxf-read-bench",
        [](const fs::path& file) {
            Int32 kept = 0;
            const bool ok = Read(file, &kept);
            std::printf("%d points\n", kept);
            return ok;
        },
        [](const fs::path& dir, bool smoke) {
            return smoke ? Run(dir, 1000, 1) : Run(dir, 100000, 3);
        });
}
