// tests/import/SosiOracleTest.cpp - the SOSI reader against GDAL's SOSI driver on the shared
// files (GLEBIXON_TESTDATA_DIR/sosi; skipped without them or without GDAL's Python bindings):
// per object kind the features in file order, their point counts, coordinates to 1e-9 after
// unit and origin, and heights where GDAL gives them.
//
// Where the two differ on purpose or GDAL cannot read a file, the case says why:
// - GDAL opens neither UTF-8 files nor files without the end line ".SLUTT"; they are read here
//   and checked by the other SOSI tests.
// - SYMBOL objects are points to GDAL; they carry no geometry this import places, so they are
//   not compared.
// - A surface's rings: GDAL starts a ring where its own ring builder does and in its own turn,
//   and keeps some points twice where two lines meet; here a ring starts at the first point of
//   its first line and a line's first point is left out where it repeats the ring's last. The
//   rings are compared as closed point cycles, GDAL's without repeated neighbours.
#include "OracleRun.h"
#include "SosiTesting.h"

#include <array>
#include <filesystem>
#include <sstream>

namespace {

struct OracleFile {
    const char* file;
    const char* gdalFails;  // why GDAL cannot read it; null when it can
};

const OracleFile Files[] = {
    {"Regplan.sos", nullptr},
    {"etorg1.sos", nullptr},
    {"issue5.SOS", nullptr},
    {"valgkretser_ISO8859-10.SOS", nullptr},
    {"valgkretseransi.SOS", nullptr},
    {"valgkretserdos8.SOS", nullptr},
    {"buer.sos", "no .SLUTT"},
    {"fastmerke.sos", "no .SLUTT"},
    {"testfile_issue4.sos", "no .SLUTT"},
    {"naturvernomraade.sos", "UTF-8"},
    {"testfile1.sos", "UTF-8"},
};

nlohmann::json GdalReading(const std::filesystem::path& file)
{
    return oracle::RunScript("sosi_gdal.py", "'" GLEBIXON_TESTDATA_DIR "/../tools/gdal-reading' '" +
                                                 file.string() + "'");
}

using Part = std::vector<std::array<double, 3>>;

// Our records of a GDAL layer: PUNKT for points, LINJE and KURVE for lines, the rings of FLATE
// for polygons.
std::vector<std::vector<Part>> OurFeatures(const SOSIFileCls& importer, const std::string& layer)
{
    std::vector<std::vector<Part>> out;
    for (Int32 i = 0; i < importer.objects.count; ++i) {
        const SOSIData& r = importer.objects[i];
        const bool wanted = (layer == "points" && r.code == SosiPunkt) ||
                            (layer == "lines" && (r.code == SosiLinje || r.code == SosiKurve)) ||
                            (layer == "polygons" && r.code == SosiFlate);
        if (!wanted)
            continue;
        std::vector<Part> parts;
        auto add = [&parts](const MV_List<API_Coord3D>& list) {
            Part part;
            for (Int32 k = 0; k < list.count; ++k)
                part.push_back({list[k].x, list[k].y, list[k].z});
            parts.push_back(part);
        };
        if (r.code == SosiFlate)
            for (Int32 g = 0; g < r.rings.count; ++g)
                add(r.rings[g]);
        else
            add(r.points);
        out.push_back(parts);
    }
    return out;
}

bool SamePoint(const std::array<double, 3>& a, const nlohmann::json& b, bool withZ)
{
    return oracle::Near(a[0], b[0].get<double>()) && oracle::Near(a[1], b[1].get<double>()) &&
           (!withZ || b[2].is_null() || oracle::Near(a[2], b[2].get<double>()));
}

// A closed ring equal to GDAL's as a cycle: the same points in the same turn from any start.
bool SameRing(const Part& ours, const nlohmann::json& withRepeats)
{
    nlohmann::json theirs = nlohmann::json::array();
    for (const nlohmann::json& p : withRepeats)
        if (theirs.empty() || !(oracle::Near(p[0].get<double>(), theirs.back()[0].get<double>()) &&
                                oracle::Near(p[1].get<double>(), theirs.back()[1].get<double>())))
            theirs.push_back(p);
    if (ours.size() != theirs.size() || ours.size() < 2)
        return false;
    const size_t n = ours.size() - 1;  // without the closing point
    for (const bool reversed : {false, true})
        for (size_t start = 0; start < n; ++start) {
            bool all = true;
            for (size_t k = 0; k < n && all; ++k)
                all = SamePoint(ours[(reversed ? start + n - k : start + k) % n], theirs[k], true);
            if (all)
                return true;
        }
    return false;
}

std::string DebugRing(const Part& ours, const nlohmann::json& theirs)
{
    std::ostringstream s;
    s.precision(12);
    s << "\nours:";
    for (const auto& p : ours)
        s << " (" << p[0] << "," << p[1] << ")";
    s << "\ntheirs: " << theirs.dump();
    return s.str();
}

TEST_F(SosiTest, TheObjectsAreWhatGdalReads)
{
    const std::filesystem::path folder = std::filesystem::path(GLEBIXON_TESTDATA_DIR) / "sosi";
    if (!std::filesystem::exists(folder))
        GTEST_SKIP() << "no shared SOSI files";
    if (!oracle::HasModule("osgeo.gdal"))
        GTEST_SKIP() << "GDAL's Python bindings are missing (python3-gdal)";
    int compared = 0;
    for (const OracleFile& f : Files) {
        SCOPED_TRACE(f.file);
        const nlohmann::json gdal = GdalReading(folder / f.file);
        if (f.gdalFails != nullptr) {
            EXPECT_TRUE(gdal.is_discarded()) << "GDAL reads it now: compare it";
            continue;
        }
        ASSERT_FALSE(gdal.is_discarded());
        SOSIFileCls importer;
        importer.lineFilterDistance = 0.0;
        importer.filterDistance = 0.0;
        importer.files.Insert(SOSIFileData(HostPath(folder / f.file)), -1);
        bool cancelled = false;
        ASSERT_TRUE(SosiRead(importer, &cancelled));
        for (Int32 i = 0; i < importer.objectTypes.count; ++i)
            importer.objectTypes[i].use = 1;
        SosiAssembleObjects(importer);
        for (const nlohmann::json& layer : gdal["layers"]) {
            const std::string name = layer["name"].get<std::string>();
            if (name != "points" && name != "lines" && name != "polygons")
                continue;
            SCOPED_TRACE(name);
            const std::vector<std::vector<Part>> ours = OurFeatures(importer, name);
            const nlohmann::json& features = layer["features"];
            if (name == "points" && ours.empty())
                continue;  // SYMBOL objects only
            ASSERT_EQ(ours.size(), features.size());
            for (size_t i = 0; i < ours.size(); ++i) {
                SCOPED_TRACE(i);
                const nlohmann::json& parts = features[i]["parts"];
                ASSERT_EQ(ours[i].size(), parts.size());
                for (size_t p = 0; p < parts.size(); ++p) {
                    if (name == "polygons") {
                        EXPECT_TRUE(SameRing(ours[i][p], parts[p]))
                            << "ring " << p << ": " << ours[i][p].size() << " points vs "
                            << parts[p].size() << DebugRing(ours[i][p], parts[p]);
                        continue;
                    }
                    ASSERT_EQ(ours[i][p].size(), parts[p].size());
                    for (size_t k = 0; k < parts[p].size(); ++k)
                        ASSERT_TRUE(SamePoint(ours[i][p][k], parts[p][k], true))
                            << "point " << k << ": " << ours[i][p][k][0] << " "
                            << ours[i][p][k][1] << " " << ours[i][p][k][2] << " vs "
                            << parts[p][k].dump();
                }
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 300);
}

}  // namespace
