// bench/SosiReadBench.cpp - the SOSI reader and assembly on a file of survey size.
//
//   sosi-read-bench [--dir DIR]   writes survey.sos into DIR (a temporary folder otherwise,
//                                 removed): ISO8859-10, CR LF, unit 0.01, a projected origin,
//                                 9 000 contour curves (..HØYDE, ..NØ, 100 lines each) and
//                                 100 000 points (..NØH), 10^6 coordinate lines in all; times
//                                 the reading and the assembly of every type (best of three)
//   sosi-read-bench --read FILE   one reading and assembly of FILE with every type in use, for
//                                 timing the whole process beside GDAL (bench/gdal-sosi-timing.sh)
//   sosi-read-bench --smoke       the same on a small file, checking the counts
#include "import/SosiObjects.h"
#include "import/SosiReader.h"

#include "BenchSupport.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

void WriteSurvey(const fs::path& file, int curves, int perCurve, int points)
{
    std::string text = ".HODE\r\n..TEGNSETT ISO8859-10\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n"
                       "...ORIGO-N\xD8 6600000 500000\r\n...ENHET 0.01\r\n..OMR\xC5" "DE\r\n"
                       "...MIN-N\xD8 6600000 500000\r\n...MAX-N\xD8 6700000 600000\r\n"
                       "..SOSI-VERSJON 4.5\r\n";
    char line[160];
    int number = 0;
    for (int c = 0; c < curves; ++c) {
        std::snprintf(line, sizeof line,
                      ".KURVE %d:\r\n..OBJTYPE H\xF8ydekurve\r\n..H\xD8YDE %d\r\n..N\xD8\r\n",
                      ++number, 100 + c % 50);
        text += line;
        for (int v = 0; v < perCurve; ++v) {
            std::snprintf(line, sizeof line, "%d %d\r\n", (c / 100) * 5000 + v * 37,
                          (c % 100) * 4000 + int(std::lround(std::sin(v * 0.3) * 900.0)));
            text += line;
        }
    }
    for (int p = 0; p < points; ++p) {
        std::snprintf(line, sizeof line,
                      ".PUNKT %d:\r\n..OBJTYPE Terrengpunkt\r\n..N\xD8H\r\n%d %d %d\r\n",
                      ++number, (p / 400) * 250, (p % 400) * 250, 10000 + p % 777);
        text += line;
    }
    text += ".SLUTT\r\n";
    std::ofstream(file, std::ios::binary) << text;
}

// Reading and assembly with every type in use; the objects kept.
bool Read(const fs::path& file, Int32* kept)
{
    SOSIFileCls importer;
    importer.files.Insert(SOSIFileData(bench::HostPath(file)), -1);
    bool cancelled = false;
    if (!SosiRead(importer, &cancelled))
        return false;
    for (Int32 i = 0; i < importer.objectTypes.count; ++i)
        importer.objectTypes[i].use = 1;
    SosiAssembleObjects(importer);
    *kept = importer.objects.count;
    return true;
}

int Run(const fs::path& dir, int curves, int perCurve, int points, int runs)
{
    const fs::path survey = dir / "survey.sos";
    WriteSurvey(survey, curves, perCurve, points);
    bool ok = true;
    Int32 kept = 0;
    const double seconds = bench::BestSeconds(runs, [&] { ok = Read(survey, &kept) && ok; });
    std::printf("survey: %d KURVE x %d, %d PUNKT, %d coordinate lines, %.1f MB, %d objects, "
                "%.3f s\n",
                curves, perCurve, points, curves * perCurve + points,
                double(fs::file_size(survey)) / 1e6, kept, seconds);
    std::printf("file: %s\n", survey.c_str());
    return ok && kept == curves + points ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    return bench::ReaderMain(
        argc, argv, "sosi-read-bench",
        [](const fs::path& file) {
            Int32 kept = 0;
            const bool ok = Read(file, &kept);
            std::printf("%d objects\n", kept);
            return ok;
        },
        [](const fs::path& dir, bool smoke) {
            return smoke ? Run(dir, 20, 10, 200, 1) : Run(dir, 9000, 100, 100000, 3);
        });
}
