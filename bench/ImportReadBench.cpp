// bench/ImportReadBench.cpp - the text point reader and the grid reader on files of survey size.
//
//   import-read-bench [--dir DIR]   writes a text point file of 10^6 lines (x y z code, tabs,
//                                   projected coordinates) and a 4000 x 4000 grid (three
//                                   decimals) into DIR (a temporary folder otherwise, removed),
//                                   times each reading (best of three) and the grid reading's
//                                   peak memory over the memory before it
//   import-read-bench --read-text FILE | --read-grid FILE
//                                   one reading of FILE, for timing the whole process beside
//                                   GDAL's tools (bench/gdal-read-timing.sh)
//   import-read-bench --smoke       the same on small files, checking the counts
#include "import/AscGridReader.h"
#include "import/TextPointReader.h"

#include "BenchSupport.h"

#include "hostcalls/HostCalls.h"

#include "StandIn.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

using bench::BestSeconds;
using bench::HostPath;

// A smooth terrain of heights from 1000 to 3000 m.
double Height(double x, double y)
{
    return 2000.0 + 600.0 * std::sin(x / 170.0) * std::cos(y / 230.0) + 0.01 * (x - y);
}

void WriteText(const fs::path& file, int lines)
{
    std::string text;
    text.reserve(size_t(lines) * 40);
    char line[96];
    for (int i = 0; i < lines; ++i) {
        const double x = 500000.0 + (i % 1000) * 1.25 + (i / 1000) * 0.001;
        const double y = 6600000.0 + (i / 1000) * 1.25;
        std::snprintf(line, sizeof line, "%.3f\t%.3f\t%.3f\tP%d\r\n", x, y, Height(x, y),
                      i % 97);
        text += line;
    }
    std::ofstream(file, std::ios::binary) << text;
}

void WriteGrid(const fs::path& file, int n)
{
    std::string text;
    text.reserve(size_t(n) * size_t(n) * 9 + 200);
    text += "ncols " + std::to_string(n) + "\nnrows " + std::to_string(n) +
            "\nxllcorner 500000\nyllcorner 6600000\ncellsize 1\nNODATA_value -9999\n";
    char value[32];
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            std::snprintf(value, sizeof value, c + 1 < n ? "%.3f " : "%.3f\n",
                          Height(c, n - 1 - r));
            text += value;
        }
    }
    std::ofstream(file, std::ios::binary) << text;
}

// Resident memory now and the peak since the last reset, in bytes.
long StatusBytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::atol(line.c_str() + std::strlen(field)) * 1024;
    return -1;
}

void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

bool ReadText(const fs::path& file, Int32* points)
{
    TextFileCls importer;
    importer.path = HostPath(file);
    importer.filterDistance = 0.0;
    importer.columnLayout = 1;
    const bool ok = ReadTextPointFile(importer, false);
    *points = importer.pointsKept;
    return ok;
}

bool ReadGrid(const fs::path& file, Int32* points)
{
    ASCFile::ASCFileCls importer;
    importer.path = HostPath(file);
    importer.filterDistance = 0.0;
    const bool ok = ReadAscGridFile(importer, false);
    *points = importer.pointsKept;
    return ok;
}

int Run(const fs::path& dir, int lines, int n, int runs, bool check)
{
    const fs::path text = dir / "points.csv";
    const fs::path grid = dir / "grid.asc";
    WriteText(text, lines);
    WriteGrid(grid, n);
    Int32 points = 0;
    bool ok = true;
    const double textSeconds = BestSeconds(runs, [&] { ok = ReadText(text, &points) && ok; });
    std::printf("text: %d lines, %.1f MB, %d points, %.3f s\n", lines,
                double(fs::file_size(text)) / 1e6, points, textSeconds);
    if (check && points != lines)
        ok = false;
    const double gridSeconds = BestSeconds(runs, [&] { ok = ReadGrid(grid, &points) && ok; });
    const long before = StatusBytes("VmRSS:");
    ResetPeak();
    ok = ReadGrid(grid, &points) && ok;
    const long peak = StatusBytes("VmHWM:");
    const double size = double(fs::file_size(grid));
    std::printf("grid: %d x %d, %.1f MB, %d points, %.3f s, peak memory %.1f MB over %.1f MB "
                "before (%.2f x the file)\n",
                n, n, size / 1e6, points, gridSeconds, double(peak - before) / 1e6,
                double(before) / 1e6, double(peak - before) / size);
    if (check && points != n * n)
        ok = false;
    std::printf("files: %s %s\n", text.c_str(), grid.c_str());
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    bench::Bind();
    const std::string mode = argc > 1 ? argv[1] : "";
    if ((mode == "--read-text" || mode == "--read-grid") && argc > 2) {
        Int32 points = 0;
        const bool ok = mode == "--read-text" ? ReadText(argv[2], &points)
                                              : ReadGrid(argv[2], &points);
        std::printf("%d points\n", points);
        return ok ? 0 : 1;
    }
    const bool smoke = mode == "--smoke";
    int result = 0;
    {
        const bench::WorkFolder dir(argc, argv, "import-read-bench");
        result = smoke ? Run(dir.path, 10000, 200, 1, true) : Run(dir.path, 1000000, 4000, 3, true);
    }
    bench::Unbind();
    return result;
}
