// bench/ShpReadBench.cpp - the shapefile readers on a survey-size file.
//
//   shp-read-bench [--dir DIR]   writes points.shp, .shx and .dbf (10^6 PointZ records at
//                                projected coordinates, a table of ID, CODE and Z) into DIR (a
//                                temporary folder otherwise, removed) and times the reading of
//                                the shapes and the table (best of three)
//   shp-read-bench --read FILE   one reading of FILE and its table, for timing the whole process
//                                beside GDAL (bench/gdal-shp-timing.sh)
//   shp-read-bench --smoke       the same on a small file, checking the counts
#include "import/DbfReader.h"
#include "import/ShpReader.h"

#include "BenchSupport.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

void Big(std::string& b, Int32 v)
{
    for (int i = 3; i >= 0; --i)
        b += char((UInt32(v) >> (8 * i)) & 0xFF);
}

template <typename T>
void Little(std::string& b, T v)
{
    char c[sizeof(T)];
    std::memcpy(c, &v, sizeof(T));
    b.append(c, sizeof(T));
}

std::string MainHeader(Int32 fileWords)
{
    std::string h;
    Big(h, 9994);
    for (int i = 0; i < 5; ++i)
        Big(h, 0);
    Big(h, fileWords);
    Little<Int32>(h, 1000);
    Little<Int32>(h, 11);
    for (int i = 0; i < 8; ++i)
        Little<double>(h, 0.0);
    return h;
}

// count PointZ records in base.shp / .shx / .dbf.
void WriteFiles(const fs::path& base, int count)
{
    const Int32 recordBytes = 8 + 36;
    std::string shp = MainHeader((100 + recordBytes * count) / 2);
    std::string shx = MainHeader((100 + 8 * count) / 2);
    shp.reserve(size_t(100 + recordBytes * count));
    std::string dbf(32, '\0');
    const int fieldCount = 3;
    const int recordLength = 1 + 10 + 10 + 12;
    dbf[0] = 3;
    Little<UInt32>(dbf, 0);
    std::memcpy(&dbf[4], &count, 4);
    dbf.resize(32);
    const UInt16 headerLength = UInt16(32 + 32 * fieldCount + 1);
    std::memcpy(&dbf[8], &headerLength, 2);
    const UInt16 length = recordLength;
    std::memcpy(&dbf[10], &length, 2);
    const struct {
        const char* name;
        char type;
        int length, decimals;
    } fields[fieldCount] = {{"ID", 'N', 10, 0}, {"CODE", 'C', 10, 0}, {"Z", 'N', 12, 3}};
    for (const auto& f : fields) {
        std::string d(32, '\0');
        std::memcpy(&d[0], f.name, std::strlen(f.name));
        d[11] = f.type;
        d[16] = char(f.length);
        d[17] = char(f.decimals);
        dbf += d;
    }
    dbf += '\x0D';
    char row[64];
    for (int i = 0; i < count; ++i) {
        const double x = 2500000.0 + (i % 1000) * 1.5;
        const double y = 6700000.0 + (i / 1000) * 1.5;
        const double z = std::round((100.0 + std::sin(x / 50.0) * 10.0) * 1000.0) / 1000.0;
        Big(shx, Int32(shp.size() / 2));
        Big(shx, 18);
        Big(shp, i + 1);
        Big(shp, 18);
        Little<Int32>(shp, 11);
        Little(shp, x);
        Little(shp, y);
        Little(shp, z);
        Little(shp, 0.0);
        std::snprintf(row, sizeof row, " %10d%-10s%12.3f", i + 1, i % 7 == 0 ? "TREE" : "GROUND",
                      z);
        dbf.append(row, size_t(recordLength));
    }
    dbf += '\x1A';
    std::ofstream(base.string() + ".shp", std::ios::binary) << shp;
    std::ofstream(base.string() + ".shx", std::ios::binary) << shx;
    std::ofstream(base.string() + ".dbf", std::ios::binary) << dbf;
}

// The shapes and the table of the file; the points and the values read.
bool Read(const fs::path& file, Int32* points, Int32* values)
{
    ShpImportRec record;
    record.reader.path = bench::HostPath(file);
    Int32 message = 0;
    const bool ok = DbfRead(record, &message) && ShpReadFile(record.reader, &message);
    *points = record.reader.pointsZ.count;
    *values = record.values.count;
    return ok;
}

int Run(const fs::path& dir, int count, int runs)
{
    const fs::path base = dir / "points";
    WriteFiles(base, count);
    bool ok = true;
    Int32 points = 0;
    Int32 values = 0;
    const fs::path shp = base.string() + ".shp";
    const double seconds =
        bench::BestSeconds(runs, [&] { ok = Read(shp, &points, &values) && ok; });
    std::printf("points: %d PointZ, %.1f MB .shp, %.1f MB .dbf, %d points, %d values, %.3f s\n",
                count, double(fs::file_size(shp)) / 1e6,
                double(fs::file_size(base.string() + ".dbf")) / 1e6, points, values, seconds);
    std::printf("file: %s\n", shp.c_str());
    return ok && points == count && values == 3 * count ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    return bench::ReaderMain(
        argc, argv, "shp-read-bench",
        [](const fs::path& file) {
            Int32 points = 0;
            Int32 values = 0;
            const bool ok = Read(file, &points, &values);
            std::printf("%d points, %d values\n", points, values);
            return ok;
        },
        [](const fs::path& dir, bool smoke) {
            return smoke ? Run(dir, 1000, 1) : Run(dir, 1000000, 3);
        });
}
