// tests/import/GdalOracleTest.cpp - the point readers against GDAL's reading of the same files.
//
// Every file of the shared survey folders asc/ and txt/ goes through our readers directly,
// whatever its name: asc/ as grids (metres and millimetres), txt/ as text point files of the
// layout "Code x y z Comment" split at commas with x and y reversed (the files are P,N,E,Z,D).
// gdal_points.py gives GDAL's points after the same conventions (each cell's point at its
// centre, half a cell from its west and south edges; no-data cells left out); count and coordinates must agree to 1e-9 (relative beyond 1). Where ours differs
// on purpose, the case names the difference. Skipped without the files or GDAL's Python
// bindings (Debian's python3-gdal). The terrain export's files go the other way: GDAL reads them
// as headerless, tab-separated lists (no shared files needed).
#include "PointFileTesting.h"

#include "OracleRun.h"
#include "import/TextExport.h"

#include "tests/testing/MeshBuilders.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>

namespace {

namespace fs = std::filesystem;

bool GdalAvailable()
{
    return oracle::HasModule("osgeo.gdal");
}

// GDAL's reading: ok and the points, or not ok.
struct GdalReading {
    bool ok = false;
    std::vector<std::array<double, 3>> points;
};

GdalReading ReadWithGdal(const char* kind, const fs::path& file)
{
    GdalReading reading;
    const nlohmann::json json =
        oracle::RunScript("gdal_points.py", std::string(kind) + " '" + file.string() + "'");
    if (json.is_discarded() || !json.value("ok", false))
        return reading;
    reading.ok = true;
    for (const auto& p : json["points"])
        reading.points.push_back({p[0].get<double>(), p[1].get<double>(), p[2].get<double>()});
    return reading;
}

using oracle::Near;

template <typename Point>
std::vector<std::array<double, 3>> Ours(const MV_List<Point>& points)
{
    std::vector<std::array<double, 3>> out;
    for (Int32 i = 0; i < points.count; ++i)
        out.push_back({points[i].x, points[i].y, points[i].z});
    return out;
}

// Our points against GDAL's scaled by factor, in order; the indices of ours listed in extra are
// points GDAL does not have.
void ExpectSame(const std::vector<std::array<double, 3>>& ours,
                const std::vector<std::array<double, 3>>& gdal, double factor,
                const std::vector<size_t>& extra = {})
{
    ASSERT_EQ(ours.size(), gdal.size() + extra.size());
    size_t g = 0;
    for (size_t i = 0; i < ours.size(); ++i) {
        if (std::find(extra.begin(), extra.end(), i) != extra.end())
            continue;
        for (int k = 0; k < 3; ++k)
            ASSERT_TRUE(Near(ours[i][size_t(k)], gdal[g][size_t(k)] * factor))
                << "point " << i << " coordinate " << k << ": " << ours[i][size_t(k)]
                << " against " << gdal[g][size_t(k)] * factor;
        ++g;
    }
}

std::vector<fs::path> FilesOf(const char* folder)
{
    std::vector<fs::path> files;
    const fs::path dir = fs::path(GLEBIXON_TESTDATA_DIR) / folder;
    if (fs::is_directory(dir))
        for (const fs::directory_entry& entry : fs::directory_iterator(dir))
            if (entry.is_regular_file())
                files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

class GdalOracleTest : public PointFileTest {
protected:
    void SetUp() override
    {
        PointFileTest::SetUp();
        if (!fs::is_directory(GLEBIXON_TESTDATA_DIR))
            GTEST_SKIP() << "no survey files at " << GLEBIXON_TESTDATA_DIR;
        if (!GdalAvailable())
            GTEST_SKIP() << "GDAL's Python bindings are missing (python3-gdal)";
    }
};

TEST_F(GdalOracleTest, Grids)
{
    const std::vector<fs::path> files = FilesOf("asc");
    ASSERT_FALSE(files.empty());
    int compared = 0;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::string name = file.filename().string();
        const GdalReading gdal = ReadWithGdal("grid", file);
        for (Int16 unit : {Int16(0), Int16(2)}) {
            SCOPED_TRACE(unit);
            ASCFile::ASCFileCls importer;
            importer.filterDistance = 0.0;
            importer.unitCode = unit;
            importer.path = HostPath(file);
            const bool read = ReadAscGridFile(importer, false);
            if (name == "gdal_nodata_nan.asc" || name == "gdal_starting_with_nan.asc") {
                // GDAL 3.6 cannot read cells written "nan"; ours takes them as no-data cells.
                EXPECT_FALSE(gdal.ok);
                ASSERT_TRUE(read) << importer.readError;
                const double u = UnitFactorOfCode(unit);
                if (name == "gdal_nodata_nan.asc")
                    ExpectSame(Ours(importer.points),
                               {{1.5, 1.5, -1}, {2.5, 1.5, 0}, {0.5, 0.5, 1}, {1.5, 0.5, 2},
                                {2.5, 0.5, 3}},
                               u);
                else
                    ExpectSame(Ours(importer.points), {{2.5, 2.5, 1}}, u);
                continue;
            }
            if (!gdal.ok) {
                // Neither reads a file GDAL refuses as a grid.
                EXPECT_FALSE(read) << name;
                continue;
            }
            ASSERT_TRUE(read) << importer.readError;
            EXPECT_EQ(importer.pointsRead, Int32(gdal.points.size()));
            ExpectSame(Ours(importer.points), gdal.points, UnitFactorOfCode(unit));
            ++compared;
        }
    }
    EXPECT_GE(compared, 2 * 13);
}

TEST_F(GdalOracleTest, TextPointFiles)
{
    const std::vector<fs::path> files = FilesOf("txt");
    ASSERT_FALSE(files.empty());
    int compared = 0;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::string name = file.filename().string();
        TextFileCls importer;
        importer.filterDistance = 0.0;
        importer.columnLayout = 6;
        importer.delimiterKind = 4;
        importer.delimiterChar = ',';
        importer.xyReversed = 1;
        importer.path = HostPath(file);
        // A file without a single point reads nothing (the user is told so).
        const bool read = ReadTextPointFile(importer, false);
        ASSERT_TRUE(read || importer.readError == PointReadNothing) << importer.readError;
        const std::vector<std::array<double, 3>> ours = Ours(importer.finalPoints);
        const GdalReading gdal = ReadWithGdal("csv", file);
        if (!gdal.ok) {
            // Not a point list for either (break lines "213-214").
            EXPECT_TRUE(ours.empty()) << ours.size();
            continue;
        }
        std::vector<size_t> extra;  // our points that the CSV reading does not have
        if (name == "topo0.asc") {
            // A description holding an inch mark (TOP WALL 18" WI): our fields have no
            // quoting, so line 1082 is a point of its own, while the CSV reading takes the
            // mark as the start of a quoted field and joins line 1082 into line 1081.
            extra = {1081};
            ASSERT_GT(ours.size(), 1081u);
            EXPECT_EQ(Utf8(importer.finalPoints[1081].comment), "TOP WALL 18\" WI");
        } else if (name == "topo0.crit" || name == "SOURCES.md") {
            // Empty coordinate fields read 0 (lines such as "0,0,,,,1", also one line of the
            // prose), so every line of five fields or more is a point; the CSV reading makes a
            // point only where both coordinates are given.
            extra = name == "SOURCES.md" ? std::vector<size_t>{0} : std::vector<size_t>{0, 2};
            for (size_t i : extra) {
                ASSERT_LT(i, ours.size());
                EXPECT_EQ(ours[i][0], 0.0);
            }
        }
        ExpectSame(ours, gdal.points, 1.0, extra);
        compared += gdal.points.empty() ? 0 : 1;
    }
    EXPECT_GE(compared, 4);
}

// An exported terrain at projected coordinates, from its own points and from its 3D model, both
// orders: GDAL reads the same numbers in the same order as the text holds.
class GdalExportOracleTest : public PointFileTest {
protected:
    void SetUp() override
    {
        PointFileTest::SetUp();
        if (!GdalAvailable())
            GTEST_SKIP() << "GDAL's Python bindings are missing (python3-gdal)";
    }
};

TEST_F(GdalExportOracleTest, ExportedFilesAsTabSeparatedLists)
{
    std::mt19937 rng(3);
    const terrain_shapes::Terrain t =
        terrain_shapes::TiltedPlane(terrain_shapes::kPlaces[1], {}, rng, 80);
    API_Element mesh;
    ASSERT_EQ(mesh_builders::CreateMesh(t, &mesh), NoError);
    for (const UInt8 source : {UInt8(0), UInt8(1)})
    for (const UInt8 order : {UInt8(1), UInt8(0)}) {
        SCOPED_TRACE("source " + std::to_string(source) + " order " + std::to_string(order));
        TxtExportRec record;
        record.mesh = mesh;
        record.source = source;
        record.decimals = 4;
        record.order = order;
        record.path = HostPath(folder_ / "export.txt");
        TxtExportLines lines;
        ASSERT_TRUE(ComposeMeshText(record, lines));
        ASSERT_TRUE(WriteMeshTextFile(record));
        std::vector<std::array<double, 3>> ours;
        std::istringstream in(lines.text);
        for (std::array<double, 3> p{}; in >> p[0] >> p[1] >> p[2];)
            ours.push_back(p);
        EXPECT_EQ(Int32(ours.size()), lines.count);
        const GdalReading gdal = ReadWithGdal("tsv", folder_ / "export.txt");
        ASSERT_TRUE(gdal.ok);
        ExpectSame(ours, gdal.points, 1.0);
    }
}
