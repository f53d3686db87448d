// tests/import/DxfOracleTest.cpp - the DXF reader against ezdxf's and GDAL's reading of the same
// drawings.
//
// Every file of the shared folder dxf/ and the drawings that dxf_entities.py writes with ezdxf
// (every entity kind we read, with elevations, 3D flags, closed flags, extrusions, an invisible
// point, mixed-case layers and a spline of known curve points; polylines in tilted and flipped
// planes with arcs) are read with every layer
// selected; each entity as read (kind, layer without regard to case, closed flag, vertices after
// the length factor) must match ezdxf's reading to 1e-9, in millimetres and in inches. GDAL's
// vertices must match ours on the drawing of the entities both read alike. Where ours differs on
// purpose, the case names the difference. Skipped without the files or the oracles (Debian's
// python3-ezdxf and python3-gdal).
#include "OracleRun.h"
#include "PointFileTesting.h"

#include "import/DxfReader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <set>
#include <tuple>

namespace {

namespace fs = std::filesystem;


const char* KindName(DxfEntityKind kind)
{
    switch (kind) {
    case DxfPointEntity: return "POINT";
    case DxfLineEntity: return "LINE";
    case DxfLwPolylineEntity: return "LWPOLYLINE";
    case DxfPolylineEntity: return "POLYLINE";
    case DxfSplineEntity: return "SPLINE";
    case Dxf3DFaceEntity: return "3DFACE";
    }
    return "";
}

std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c | 0x20);
    return text;
}

struct Entity {
    std::string kind;
    std::string layer;  // lower case
    bool closed = false;
    std::vector<double> xyz;

    auto Key() const
    {
        const double x = xyz.empty() ? 0.0 : xyz[0];
        const double y = xyz.size() < 2 ? 0.0 : xyz[1];
        return std::make_tuple(kind, layer, x, y, xyz.size());
    }
};

std::vector<Entity> Sorted(std::vector<Entity> entities)
{
    std::stable_sort(entities.begin(), entities.end(),
                     [](const Entity& a, const Entity& b) { return a.Key() < b.Key(); });
    return entities;
}

bool EzdxfReading(const fs::path& file, double factor, std::vector<Entity>* out)
{
    const nlohmann::json json = oracle::RunScript("dxf_entities.py", "ezdxf '" + file.string() + "'");
    if (json.is_discarded() || !json.value("ok", false))
        return false;
    for (const auto& e : json["entities"]) {
        Entity entity;
        entity.kind = e["kind"].get<std::string>();
        entity.layer = Lower(e["layer"].get<std::string>());
        entity.closed = e["closed"].get<bool>();
        for (const auto& v : e["xyz"])
            for (int k = 0; k < 3; ++k)
                entity.xyz.push_back(v[size_t(k)].get<double>() * factor);
        out->push_back(std::move(entity));
    }
    return true;
}

class DxfOracleTest : public PointFileTest {
protected:
    void SetUp() override
    {
        PointFileTest::SetUp();
        if (!oracle::HasModule("ezdxf"))
            GTEST_SKIP() << "ezdxf is missing (python3-ezdxf)";
    }

    // Our reading with every layer selected: false when the scan or the reading failed.
    static bool Ours(const fs::path& file, double scale, bool millimetre,
                     std::vector<Entity>* out, Int32* message)
    {
        std::vector<DxfEntityRecord> log;
        DXFFileCls importer;
        importer.unitScale = scale;
        importer.unitIsMillimetre = millimetre ? 1 : 0;
        importer.entityLog = &log;
        importer.path = HostPath(file);
        if (!ScanDxfLayers(importer)) {
            *message = DxfReadMessage(importer.readError);
            return false;
        }
        for (Int32 i = 0; i < importer.layers.count; ++i)
            importer.layers[i].selected = 1;
        if (!ReadDxfEntities(importer)) {
            *message = DxfReadMessage(importer.readError);
            return false;
        }
        for (const DxfEntityRecord& record : log)
            out->push_back({KindName(record.kind), Lower(record.layer), record.closed, record.xyz});
        return true;
    }

    // Ours against ezdxf's reading of the file, in metres (scale 1000 mm) and in inches.
    static void Compare(const fs::path& file, const std::string& name)
    {
        for (const bool inches : {false, true}) {
            SCOPED_TRACE(inches ? "inches" : "millimetres");
            const double scale = inches ? 1.0 : 1000.0;
            const double factor = inches ? 0.0254 : 1.0;
            std::vector<Entity> theirs;
            const bool read = EzdxfReading(file, factor, &theirs);
            std::vector<Entity> ours;
            Int32 message = 0;
            const bool ourRead = Ours(file, scale, !inches, &ours, &message);
            if (name == "bin_dxf_r12.dxf" || name == "tinytin-bin.dxf") {
                // Binary drawings are not read: message 8 where ezdxf reads them.
                EXPECT_FALSE(ourRead);
                EXPECT_EQ(message, 8);
                continue;
            }
            ASSERT_TRUE(read) << "ezdxf cannot read it";
            if (name == "arcs-as-splines.dxf") {
                // Its entities carry no layer group: passed over, so nothing is read (34).
                EXPECT_FALSE(ourRead);
                EXPECT_EQ(message, 34);
                continue;
            }
            if (name == "splines.dxf") {
                // Without a header ezdxf takes the drawing for an old version and drops the
                // splines' groups (layer, degree, knots); ours reads both curves.
                ASSERT_TRUE(ourRead) << "message " << message;
                ASSERT_EQ(ours.size(), 2u);
                EXPECT_EQ(ours[0].layer, "plotlines");
                EXPECT_GT(ours[1].xyz.size(), 3u * 22u);
                continue;
            }
            if (theirs.empty()) {
                // No entity we read on any layer: message 34.
                EXPECT_FALSE(ourRead);
                EXPECT_EQ(message, 34);
                continue;
            }
            ASSERT_TRUE(ourRead) << "message " << message;
            const std::vector<Entity> a = Sorted(ours);
            const std::vector<Entity> b = Sorted(theirs);
            ASSERT_EQ(a.size(), b.size());
            for (size_t i = 0; i < a.size(); ++i) {
                SCOPED_TRACE("entity " + std::to_string(i) + " " + b[i].kind + " " + b[i].layer);
                EXPECT_EQ(a[i].kind, b[i].kind);
                EXPECT_EQ(a[i].layer, b[i].layer);
                EXPECT_EQ(a[i].closed, b[i].closed);
                ASSERT_EQ(a[i].xyz.size(), b[i].xyz.size());
                for (size_t k = 0; k < a[i].xyz.size(); ++k)
                    ASSERT_TRUE(oracle::Near(a[i].xyz[k], b[i].xyz[k]))
                        << "value " << k << ": " << a[i].xyz[k] << " against " << b[i].xyz[k];
            }
        }
    }

    // The drawings of dxf_entities.py, written into the scratch folder.
    void WriteOwnDrawings() const
    {
        const nlohmann::json json =
            oracle::RunScript("dxf_entities.py", "write '" + folder_.string() + "'");
        ASSERT_FALSE(json.is_discarded());
        ASSERT_TRUE(json.value("ok", false));
    }
};

TEST_F(DxfOracleTest, OurDrawingsOfEveryEntityKind)
{
    WriteOwnDrawings();
    for (const char* name : {"all.dxf", "plain.dxf", "ocs.dxf"}) {
        SCOPED_TRACE(name);
        Compare(folder_ / name, name);
    }
    // The spline's middle curve point, known beforehand.
    std::vector<Entity> ours;
    Int32 message = 0;
    ASSERT_TRUE(Ours(folder_ / "all.dxf", 1000.0, true, &ours, &message));
    bool found = false;
    for (const Entity& e : ours)
        if (e.kind == "SPLINE" && e.xyz.size() == 27) {
            EXPECT_NEAR(e.xyz[12], 2.5e6 + 410.0, 1e-9);
            EXPECT_NEAR(e.xyz[13], 2.5e6 + 10.0, 1e-9);
            found = true;
        }
    EXPECT_TRUE(found);
}

TEST_F(DxfOracleTest, SharedDrawings)
{
    const fs::path dir = fs::path(GLEBIXON_TESTDATA_DIR) / "dxf";
    if (!fs::is_directory(dir))
        GTEST_SKIP() << "no drawings at " << dir;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        const std::string ext = Lower(entry.path().extension().string());
        if (entry.is_regular_file() && ext == ".dxf")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        Compare(file, file.filename().string());
    }
}

TEST_F(DxfOracleTest, GdalReadsTheSameVertices)
{
    if (!oracle::HasModule("osgeo.gdal"))
        GTEST_SKIP() << "GDAL's Python bindings are missing (python3-gdal)";
    WriteOwnDrawings();
    const fs::path file = folder_ / "plain.dxf";
    const nlohmann::json json = oracle::RunScript("dxf_entities.py", "gdal '" + file.string() + "'");
    ASSERT_FALSE(json.is_discarded());
    ASSERT_TRUE(json.value("ok", false));
    std::multiset<std::array<double, 3>> theirs;
    for (const auto& v : json["vertices"])
        theirs.insert({v[0].get<double>(), v[1].get<double>(), v[2].get<double>()});
    std::vector<Entity> ours;
    Int32 message = 0;
    ASSERT_TRUE(Ours(file, 1000.0, true, &ours, &message));
    std::multiset<std::array<double, 3>> mine;
    for (const Entity& e : ours)
        for (size_t k = 0; k + 2 < e.xyz.size(); k += 3)
            mine.insert({e.xyz[k], e.xyz[k + 1], e.xyz[k + 2]});
    ASSERT_EQ(mine.size(), theirs.size());
    auto t = theirs.begin();
    for (const auto& v : mine) {
        for (size_t k = 0; k < 3; ++k)
            EXPECT_TRUE(oracle::Near(v[k], (*t)[k])) << v[k] << " against " << (*t)[k];
        ++t;
    }
}

}  // namespace

namespace {

struct P3 {
    double x, y, z;
};

double SegmentDistance(const P3& p, const P3& a, const P3& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    const double l2 = dx * dx + dy * dy + dz * dz;
    double t = l2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy + (p.z - a.z) * dz) / l2 : 0.0;
    t = std::max(0.0, std::min(1.0, t));
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy), p.z - (a.z + t * dz));
}

// The largest distance of a vertex of one chain from the other chain.
double Apart(const std::vector<P3>& from, const std::vector<P3>& to)
{
    double worst = 0.0;
    for (const P3& p : from) {
        double best = std::numeric_limits<double>::max();
        for (size_t i = 0; i + 1 < to.size(); ++i)
            best = std::min(best, SegmentDistance(p, to[i], to[i + 1]));
        worst = std::max(worst, best);
    }
    return worst;
}

}  // namespace

// Polylines in tilted and flipped planes, with arcs below and above a half circle in both
// senses, lie where GDAL puts them: each of our chains and GDAL's (which divides arcs in its own
// steps) start at the same world point and stay within both chords' sagittas of each other
// (2 mm in a metre of the chain's size). GDAL differs on purpose in two points, left out of
// its drawing (ezdxf agrees with ours on them in OurDrawingsOfEveryEntityKind): it takes a
// positive bulge above 1 as the smaller arc of its circle, and puts a 2D POLYLINE at z 0
// whatever its elevation.
TEST_F(DxfOracleTest, ObjectCoordinatesAndArcsLieWhereGdalPutsThem)
{
    if (!oracle::HasModule("osgeo.gdal"))
        GTEST_SKIP() << "GDAL's Python bindings are missing (python3-gdal)";
    WriteOwnDrawings();
    std::vector<fs::path> files = {folder_ / "ocs-gdal.dxf"};
    const fs::path shared = fs::path(GLEBIXON_TESTDATA_DIR) / "dxf" / "gdal_LWPOLYLINE-OCS.dxf";
    if (fs::is_regular_file(shared))
        files.push_back(shared);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const nlohmann::json json =
            oracle::RunScript("dxf_entities.py", "gdal-lines '" + file.string() + "'");
        ASSERT_TRUE(json.value("ok", false));
        std::vector<std::vector<P3>> theirs;
        for (const auto& line : json["lines"]) {
            theirs.emplace_back();
            for (const auto& v : line)
                theirs.back().push_back({v[0].get<double>(), v[1].get<double>(),
                                         v.size() > 2 ? v[2].get<double>() : 0.0});
        }
        std::vector<DxfEntityRecord> log;
        DXFFileCls importer;
        importer.entityLog = &log;
        importer.path = HostPath(file);
        ASSERT_TRUE(ScanDxfLayers(importer));
        for (Int32 i = 0; i < importer.layers.count; ++i)
            importer.layers[i].selected = 1;
        ASSERT_TRUE(ReadDxfEntities(importer));
        size_t compared = 0;
        std::vector<bool> used(theirs.size(), false);
        for (const DxfEntityRecord& record : log) {
            if (record.kind != DxfLwPolylineEntity && record.kind != DxfPolylineEntity)
                continue;
            std::vector<P3> ours;
            for (size_t k = 0; k + 2 < record.xyz.size(); k += 3)
                ours.push_back({record.xyz[k], record.xyz[k + 1], record.xyz[k + 2]});
            if (record.closed)
                ours.push_back(ours.front());
            P3 low = ours[0], high = ours[0];
            for (const P3& p : ours) {
                low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
                high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
            }
            const double tolerance =
                std::max(0.02, 2e-3 * std::hypot(high.x - low.x, high.y - low.y, high.z - low.z));
            // The first vertex, to the rounding of GDAL's own transformation.
            const double start =
                1e-9 * (1.0 + std::max({std::fabs(ours[0].x), std::fabs(ours[0].y),
                                        std::fabs(ours[0].z)}));
            size_t match = theirs.size();
            for (size_t t = 0; t < theirs.size() && match == theirs.size(); ++t)
                if (!used[t] &&
                    std::hypot(theirs[t][0].x - ours[0].x, theirs[t][0].y - ours[0].y,
                               theirs[t][0].z - ours[0].z) < start &&
                    Apart(ours, theirs[t]) < tolerance && Apart(theirs[t], ours) < tolerance)
                    match = t;
            EXPECT_LT(match, theirs.size()) << "a polyline from (" << ours[0].x << ", "
                                            << ours[0].y << ", " << ours[0].z
                                            << ") GDAL puts elsewhere";
            if (match < theirs.size())
                used[match] = true;
            ++compared;
        }
        EXPECT_EQ(compared, theirs.size());
    }
}
