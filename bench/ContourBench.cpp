// bench/ContourBench.cpp - contour lines of a terrain of 10^6 triangles at 100 levels.
//
// The terrain: a smooth surface (hills and a valley, 20 m to 90 m) over 1000 m x 1000 m at
// projected coordinates, as a grid TIN of 707 x 707 cells (999,698 triangles). Timed:
// 1. the contour routine alone on the triangles (best of three runs, and the first);
// 2. the host's path: a GX3_CONTOURLINES object over a part that holds the terrain as a saved
//    model (written as 'SAVE' writes it), its shape streamed once with the part file read and
//    the model built (first) and once from the runtime's caches (again).
// --grid FILE also writes the same surface as an ESRI ASCII grid of 1000 x 1000 cells (as many
// cells as triangles, values at the cell centres) and prints the levels for gdal_contour
// (bench/gdal-contour-timing.sh times it on that grid). --smoke runs a small terrain and
// checks the two paths draw the same lines.
#include "Contours.h"
#include "LibraryStore.h"
#include "PartModel.h"
#include "StandIn.h"
#include "StandInLibrary.h"
#include "StandInModel.h"
#include "StandInProject.h"

#include "tests/testing/PartFileWriting.h"
#include "tests/testing/TinBuilders.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#ifndef GLEBIXON_LIBRARY_DIR
#error "GLEBIXON_LIBRARY_DIR names the compiled library folder"
#endif

namespace {

namespace fs = std::filesystem;

constexpr double kX0 = 6.6e6, kY0 = 4.6e6, kSide = 1000.0;

double Height(double x, double y)
{
    const double u = x / kSide, v = y / kSide;
    return 55.0 + 20.0 * std::sin(6.0 * u) * std::cos(5.0 * v) +
           12.0 * std::exp(-((u - 0.3) * (u - 0.3) + (v - 0.7) * (v - 0.7)) / 0.02) -
           10.0 * std::exp(-(u - v) * (u - v) / 0.005) + 3.0 * std::sin(40.0 * u + 17.0 * v);
}

double Ms(const std::function<void()>& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

struct Levels {
    double first, step;
    size_t count;
    std::vector<double> values;
};

Levels LevelsOf(const tin_builders::Tin& tin, size_t count)
{
    double lo = 1e308, hi = -1e308;
    for (const API_Coord3D& v : tin.vertices)
        lo = std::min(lo, v.z), hi = std::max(hi, v.z);
    Levels l{0, (hi - lo) / double(count + 1), count, {}};
    l.first = lo + l.step;
    for (size_t k = 0; k < count; ++k)
        l.values.push_back(l.first + double(k) * l.step);
    return l;
}

void WriteGrid(const std::string& path, UInt32 cells)
{
    std::ofstream out(path);
    const double size = kSide / cells;
    out << "ncols " << cells << "\nnrows " << cells << "\nxllcorner " << kX0 << "\nyllcorner "
        << kY0 << "\ncellsize " << size << "\nnodata_value -9999\n";
    char value[32];
    for (UInt32 row = 0; row < cells; ++row) {
        const double y = (cells - row - 0.5) * size;  // rows from the top
        for (UInt32 col = 0; col < cells; ++col) {
            std::snprintf(value, sizeof(value), "%.6f", Height((col + 0.5) * size, y));
            out << value << (col + 1 < cells ? ' ' : '\n');
        }
    }
}

// The terrain as a part saved from the 3D window would hold it, in a folder of its own.
void WriteTerrainPart(const fs::path& folder, const tin_builders::Tin& tin)
{
    StandIn::PartModel model;
    model.bodies.resize(1);
    model.bodies[0].vertices = tin.vertices;
    model.bodies[0].top = tin.triangles;
    model.bodies[0].topMaterials.assign(tin.triangles.size(), 1);
    PartFile::Part part;
    part.typeID = 4;
    part.name = u"CLbench";
    part.ownUnID = StandIn::NewUnID();
    part.parentUnID = "";
    part.sections.push_back(
        {PartFile::kParamSection, 0,
         PartFile::WriteParams({part_file_writing::NumberParam("A", 2, kSide),
                                part_file_writing::NumberParam("B", 2, kSide)})});
    const std::string script = "MULX A/1000\r\nMULY B/1000\r\nADDX -6600000\r\nADDY -4600000\r\n"
                               "BINARY 0,1\r\n";
    part.sections.push_back({(UInt32('3') << 24) | (UInt32('D') << 16) | (UInt32('S') << 8) | 'C',
                             0, PartFile::Bytes(script.begin(), script.end())});
    part.sections.push_back({StandIn::kModelSection, 1, StandIn::WriteModel(model)});
    part_file_writing::WritePartFile(folder / "CLbench.gsm", part);
}

int Run(UInt32 cells, UInt32 gridCells, size_t levelCount, const std::string& gridFile, bool smoke)
{
    const tin_builders::Tin tin =
        tin_builders::GridTin(kX0, kY0, kSide / cells, cells, cells, [&](UInt32 i, UInt32 j) {
            return Height(kSide * i / cells, kSide * j / cells);
        });
    const Levels levels = LevelsOf(tin, levelCount);
    StandIn::ContourSurface surface{tin.vertices.data(), tin.vertices.size(),
                                    tin.triangles.data(), tin.triangles.size()};
    std::vector<StandIn::ContourLine> lines;
    double first = 0.0, best = 1e308;
    for (int run = 0; run < 3; ++run) {
        const double ms = Ms([&] { lines = StandIn::ContourLines(surface, levels.values); });
        first = run == 0 ? ms : first;
        best = std::min(best, ms);
    }
    size_t points = 0;
    for (const auto& line : lines)
        points += line.points.size();
    std::printf("terrain: %zu triangles, %zu levels from %.4f by %.4f\n", tin.triangles.size(),
                levels.count, levels.first, levels.step);
    std::printf("contour routine: %zu lines, %zu points; best %.1f ms (first %.1f ms)\n",
                lines.size(), points, best, first);

    // The host's path through a contour object.
    StandIn::ResetHost();
    StandIn::NewProject();
    const fs::path folder =
        fs::temp_directory_path() / ("glebixon-contour-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    WriteTerrainPart(folder, tin);
    StandIn::AddLibraryFolder(GLEBIXON_LIBRARY_DIR);
    StandIn::AddLibraryFolder(folder.string());
    char number[40];
    const auto text = [&](double v) {
        std::snprintf(number, sizeof(number), "%.17g", v);
        return std::string(number);
    };
    API_Guid object = APINULLGuid;
    std::string error;
    StandIn::UserAction("contours", [&] {
        object = StandIn::PlaceObject(u"GX3_CONTOURLINES", {kX0, kY0, 0.0},
                                      {{"macro_name", "CLbench"},
                                       {"A", text(kSide)},
                                       {"B", text(kSide)},
                                       {"quota_minima", text(levels.first)},
                                       {"quota_massima", text(levels.values.back())},
                                       {"passo", text(levels.step)}},
                                      &error);
        return !(object == APINULLGuid);
    });
    if (object == APINULLGuid) {
        std::fprintf(stderr, "contour-bench: %s\n", error.c_str());
        return 1;
    }
    std::string shape;
    const double firstShape = Ms([&] { shape = StandIn::ShapeSummary(object); });
    const double againShape = Ms([&] { shape = StandIn::ShapeSummary(object); });
    std::printf("contour object: %s; first shape %.1f ms (part file read, model built), "
                "again %.1f ms\n",
                shape.c_str(), firstShape, againShape);
    fs::remove_all(folder);
    const std::string expected = "symbol-begin polyline*" + std::to_string(lines.size()) + " symbol-end";
    if (shape != expected) {
        std::fprintf(stderr, "contour-bench: the object drew %s, the routine %zu lines\n",
                     shape.c_str(), lines.size());
        return 1;
    }
    if (smoke && lines.empty()) {
        std::fprintf(stderr, "contour-bench: no lines\n");
        return 1;
    }
    if (!gridFile.empty()) {
        WriteGrid(gridFile, gridCells);
        std::printf("grid: %u x %u cells written to %s\n", gridCells, gridCells, gridFile.c_str());
        std::printf("gdal-levels:");
        for (double v : levels.values)
            std::printf(" %.10g", v);
        std::printf("\n");
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    bool smoke = false;
    std::string grid;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--smoke")
            smoke = true;
        else if (arg == "--grid" && i + 1 < argc)
            grid = argv[++i];
        else {
            std::fprintf(stderr, "usage: contour-bench [--smoke] [--grid FILE.asc]\n");
            return 2;
        }
    }
    return smoke ? Run(60, 85, 10, grid, true) : Run(707, 1000, 100, grid, false);
}
