// bench/ExportBench.cpp - the terrain export to a text point file at survey size.
//
//   export-bench            a terrain of 10^6 level points at projected coordinates, exported
//                           with 3 decimals (memo read, text, file; best of five runs), against
//                           writing the same bytes, made beforehand, with one buffered write
//                           to the same folder; beside them the lines handed to a step that
//                           drops them, and the same bytes through the file beside the path
//   export-bench --smoke    10^5 points, one run, checking the line count and the bytes
// The run fails when the file is wrong or, beyond the smoke run, the export takes more than
// twice as long as the plain write.
#include "import/TextExport.h"

#include "common/SettingsStore.h"

#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/ProjectCalls.h"

#include "BenchHost.h"

#include "GSRoot.h"
#include "StandIn.h"
#include "StandInProject.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using bench_host::Seconds;

template <typename T>
T** HandleOf(const std::vector<T>& records)
{
    const Int32 size = Int32(records.size() * sizeof(T));
    GSHandle handle = BMAllocateHandle(size, 0, 0);
    if (handle != nullptr && size > 0)
        std::memcpy(*handle, records.data(), size_t(size));
    return reinterpret_cast<T**>(handle);
}

// A 1 km square at projected coordinates with count level points inside.
bool MakeTerrain(Int32 count, API_Element* mesh)
{
    const double x0 = 6.6e6;
    const double y0 = 4.6e6;
    std::vector<API_Coord> coords = {{0, 0}, {x0, y0}, {x0 + 1000, y0}, {x0 + 1000, y0 + 1000},
                                     {x0, y0 + 1000}, {x0, y0}};
    std::vector<double> z = {0, 10, 11, 12, 13, 10};
    std::vector<Int32> ends = {0, 5};
    std::mt19937_64 rng(1);
    std::uniform_real_distribution<double> across(1.0, 999.0);
    std::vector<API_MeshLevelCoord> levels(static_cast<size_t>(count));
    for (API_MeshLevelCoord& p : levels)
        p.c = {x0 + across(rng), y0 + across(rng), 10.0 + across(rng) / 100.0};
    std::memset(mesh, 0, sizeof(*mesh));
    mesh->header.typeID = API_MeshID;
    mesh->mesh.level = 0.25;
    mesh->mesh.skirtLevel = 2.0;
    mesh->mesh.poly.nCoords = 5;
    mesh->mesh.poly.nSubPolys = 1;
    API_ElementMemo memo;
    std::memset(&memo, 0, sizeof(memo));
    memo.coords = HandleOf(coords);
    memo.pends = HandleOf(ends);
    memo.meshPolyZ = HandleOf(z);
    memo.meshLevelCoords = HandleOf(levels);
    const GSErrCode err =
        ACAPI_CallUndoableCommand(u"mesh", [&] { return ACAPI_Element_Create(mesh, &memo); });
    ACAPI_DisposeElemMemoHdls(&memo);
    return err == NoError;
}

MV_String HostPath(const std::filesystem::path& path)
{
    const std::u16string host = StandIn::ToHostPath(path.string());
    MV_String text("", MV_EncodingSystem);
    text.AppendChars(host.data(), UInt32(host.size()));
    return text;
}

std::string Bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int main(int argc, char** argv)
{
    const bool smoke = bench_host::Smoke(argc, argv);
    const Int32 count = smoke ? 100000 : 1000000;
    const int runs = smoke ? 1 : 5;
    bench_host::Bind();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("glebixon-export-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);

    TxtExportRec record;
    if (!MakeTerrain(count, &record.mesh)) {
        std::printf("the terrain could not be made\n");
        return 1;
    }
    record.decimals = 3;
    record.path = HostPath(folder / "export.txt");
    const MV_String plainPath = HostPath(folder / "plain.txt");

    double exportTime = 1e30;
    double writeTime = 1e30;
    TxtExportLines lines;
    bool written = ComposeMeshText(record, lines);
    // The text alone, kept in memory: the memo read and the numbers without the file.
    double composeTime = 1e30;
    for (int run = 0; run < runs; ++run)
        composeTime = std::min(composeTime, Seconds([&] {
            written = ComposeMeshText(record, lines) && written;
        }));
    // The lines as the export makes them, without the file.
    double droppedTime = 1e30;
    double replaceTime = 1e30;
    const FileWriteStep drop = [](const char*, UInt32) { return FileCodeOk; };
    for (int run = 0; run < runs; ++run) {
        droppedTime = std::min(droppedTime, Seconds([&] {
            TxtExportLines dropped;
            dropped.write = &drop;
            written = ComposeMeshText(record, dropped) && written;
        }));
        replaceTime = std::min(replaceTime, Seconds([&] {
            written = WriteFileReplacing(plainPath, lines.text.data(),
                                         UInt32(lines.text.size())) == FileCodeOk &&
                      written;
        }));
    }
    for (int run = 0; run < runs; ++run) {
        exportTime = std::min(exportTime, Seconds([&] {
            written = WriteMeshTextFile(record) && written;
        }));
        writeTime = std::min(writeTime, Seconds([&] {
            written = WriteBufferToFile(plainPath, lines.text.data(), UInt32(lines.text.size()),
                                        false, true) == FileCodeOk &&
                      written;
        }));
    }
    const std::string exported = Bytes(folder / "export.txt");
    const bool same = exported == Bytes(folder / "plain.txt") && !exported.empty();
    std::filesystem::remove_all(folder);
    if (!written || !same || lines.count != count + 4) {
        std::printf("export of %d points: written %d, same bytes %d, %d lines\n", count,
                    int(written), int(same), lines.count);
        return 1;
    }
    const double ratio = exportTime / writeTime;
    std::printf("export of %d points (%zu bytes): %.3f s (the text alone %.3f s, the lines "
                "without the file %.3f s); one buffered write of the bytes %.3f s (through the "
                "file beside it %.3f s); ratio %.2f\n",
                count, exported.size(), exportTime, composeTime, droppedTime, writeTime,
                replaceTime, ratio);
    if (!smoke && ratio > 2.0) {
        std::printf("the export took more than twice as long as the plain write\n");
        return 1;
    }
    return 0;
}
