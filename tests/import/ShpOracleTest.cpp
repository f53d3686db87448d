// tests/import/ShpOracleTest.cpp - every shapefile of the shared test data through our readers,
// record by record against GDAL's reading: shape type, parts, points with z and m, attribute
// values. Skipped without the folder or GDAL.
//
// Where we differ on purpose the test says so: our records follow one another through their
// content lengths, so a .shx that disagrees with the .shp does not change what we read (GDAL
// follows the index); a MultiPatch is kept as its parts, which GDAL turns into triangles; values
// stay the file's 8-bit text (GDAL recodes them), so only ASCII texts are compared as text.
#include "OracleRun.h"
#include "PointFileTesting.h"

#include "import/DbfReader.h"
#include "import/ShpReader.h"

#include <filesystem>
#include <map>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

// One vertex in the form all shape types are brought to. A coordinate its type or record lacks
// keeps 0.0, and its flag stays false so that the 0.0 is not compared.
struct OurPoint {
    double x, y;
    bool hasZ;
    double z;
    bool hasM;
    double m;
};

// A record in the layout of GDAL's output. A point is one part of one vertex, a multipoint one
// part for each of its points, a poly shape one list for each ring or line. The initializers below
// fill the members by position, so their order here matters.
struct OurShape {
    std::string kind;  // GDAL's name of the flat geometry type
    bool z = false, m = false;
    std::vector<std::vector<OurPoint>> parts;
};

// "No data" measures of the format: below -1e38.
bool NoMeasure(double m)
{
    // The limit itself is still a measure: -1e39 is "no data", -1e38 is not.
    return m < -1e38;
}

// The parts of a poly shape, with its z and m lists where the type has them.
void Parts(OurShape& s, const GISPoly& p, const MV_List<double>* zs, const MV_List<double>* ms)
{
    for (Int32 j = 0; j < p.partStarts.count; ++j) {
        const Int32 from = p.partStarts[j];
        // A part ends where the next begins, the last one at the end of the points: starts 0 and 2
        // with 5 points give vertices 0 to 1 and 2 to 4.
        const Int32 to = j + 1 < p.partStarts.count ? p.partStarts[j + 1] : p.points.count;
        std::vector<OurPoint> part;
        // The second bound keeps a start that lies beyond the points from indexing past the list.
        for (Int32 i = from; i < to && i < p.points.count; ++i) {
            OurPoint q{p.points[i].x, p.points[i].y, zs != nullptr, 0.0, false, 0.0};
            // A vertex without an entry in the z list stays marked as having z, with 0.0, so a
            // list that is too short shows as a difference from GDAL's height.
            if (zs != nullptr && i < zs->count)
                q.z = (*zs)[i];
            // Measures are optional even in a z type, so the flag follows the list's length and
            // not the type.
            if (ms != nullptr && i < ms->count) {
                q.hasM = true;
                q.m = (*ms)[i];
            }
            part.push_back(q);
        }
        // A part without points is stored too, otherwise the part count would no longer match
        // GDAL's.
        s.parts.push_back(part);
    }
}

// Gathers the reader's separate lists into one map keyed by recordIndex, the zero-based place of a
// record in the file, which the test looks up with GDAL's fid. Null shapes stand in no list, so
// they leave a gap in the keys.
std::map<Int32, OurShape> OurShapes(const ShpReaderRec& r)
{
    std::map<Int32, OurShape> out;
    for (Int32 i = 0; i < r.points.count; ++i)
        out[r.points[i].recordIndex] = {"Point", false, false,
                                        {{{r.points[i].x, r.points[i].y, false, 0, false, 0}}}};
    for (Int32 i = 0; i < r.pointsZ.count; ++i) {
        const GISPointZ& p = r.pointsZ[i];
        // The measure is marked as present even when the record ended before it and the reader
        // left 0.0; the comparison passes over it where GDAL gives null.
        out[p.recordIndex] = {"Point", true, false, {{{p.x, p.y, true, p.z, true, p.m}}}};
    }
    for (Int32 i = 0; i < r.pointsM.count; ++i) {
        const GISPointM& p = r.pointsM[i];
        out[p.recordIndex] = {"Point", false, true, {{{p.x, p.y, false, 0, true, p.m}}}};
    }
    auto multi = [&](const GISMultiPoint& p, const MV_List<double>* zs,
                     const MV_List<double>* ms) {
        OurShape s{"Multi Point", zs != nullptr, ms != nullptr, {}};
        for (Int32 k = 0; k < p.points.count; ++k) {
            OurPoint q{p.points[k].x, p.points[k].y, zs != nullptr,
                       zs != nullptr && k < zs->count ? (*zs)[k] : 0.0,
                       ms != nullptr && k < ms->count,
                       ms != nullptr && k < ms->count ? (*ms)[k] : 0.0};
            // Each point becomes a part of its own: three points give three parts of one vertex,
            // not one part of three.
            s.parts.push_back({q});
        }
        out[p.recordIndex] = s;
    };
    for (Int32 i = 0; i < r.multipoints.count; ++i)
        multi(r.multipoints[i], nullptr, nullptr);
    for (Int32 i = 0; i < r.multipointsZ.count; ++i)
        multi(r.multipointsZ[i], &r.multipointsZ[i].zValues, &r.multipointsZ[i].mValues);
    for (Int32 i = 0; i < r.multipointsM.count; ++i)
        multi(r.multipointsM[i], nullptr, &r.multipointsM[i].mValues);
    auto poly = [&](const GISPoly& p, const char* kind, const MV_List<double>* zs,
                    const MV_List<double>* ms) {
        OurShape s{kind, zs != nullptr, ms != nullptr, {}};
        Parts(s, p, zs, ms);
        out[p.recordIndex] = s;
    };
    for (Int32 i = 0; i < r.polylines.count; ++i)
        poly(r.polylines[i], "Line String", nullptr, nullptr);
    for (Int32 i = 0; i < r.polygons.count; ++i)
        poly(r.polygons[i], "Polygon", nullptr, nullptr);
    // The address of the measure list is passed even if the list is empty; Parts then leaves hasM
    // false at each vertex.
    for (Int32 i = 0; i < r.polylinesZ.count; ++i)
        poly(r.polylinesZ[i], "Line String", &r.polylinesZ[i].zValues, &r.polylinesZ[i].mValues);
    for (Int32 i = 0; i < r.polygonsZ.count; ++i)
        poly(r.polygonsZ[i], "Polygon", &r.polygonsZ[i].zValues, &r.polygonsZ[i].mValues);
    for (Int32 i = 0; i < r.polylinesM.count; ++i)
        poly(r.polylinesM[i], "Line String", nullptr, &r.polylinesM[i].mValues);
    for (Int32 i = 0; i < r.polygonsM.count; ++i)
        poly(r.polygonsM[i], "Polygon", nullptr, &r.polygonsM[i].mValues);
    // Only the presence of the record matters here: the test stops at this kind before it looks at
    // parts, so none are filled in.
    for (Int32 i = 0; i < r.multipatches.count; ++i)
        out[r.multipatches[i].recordIndex] = {"MultiPatch", true, true, {}};
    return out;
}

bool Ascii(const std::string& s)
{
    // The bytes are taken as unsigned because a signed char would be negative from 0x80 on and
    // pass the test below. An empty text counts as ASCII.
    for (unsigned char c : s)
        if (c >= 0x80)
            return false;
    return true;
}

// Our value against GDAL's, by GDAL's field type.
bool SameValue(const std::string& ours, const nlohmann::json& theirs, const std::string& type)
{
    // GDAL's null matches an empty text or one made only of * and ?, such as "****" in a numeric
    // field. For a date any text of ours is accepted, since GDAL gives null for one it cannot read
    // as a date.
    if (theirs.is_null())
        return ours.empty() || ours.find_first_not_of("*?") == std::string::npos ||
               type == "Date";
    const std::string t = theirs.get<std::string>();
    if (type == "Integer" || type == "Integer64" || type == "Real") {
        // GDAL writes reals with the field's decimals: equal to its last digit.
        const size_t point = t.find('.');
        // "101.250" has 3 decimals, which allows a difference of 0.00051 below; "12" has none,
        // which allows 0.51.
        const int decimals = point == std::string::npos ? 0 : int(t.size() - point - 1);
        // An empty text converts to 0.0, so it equals a zero from GDAL.
        const double a = std::strtod(ours.c_str(), nullptr);
        const double b = std::strtod(t.c_str(), nullptr);
        // Half a unit of the last digit is what rounding can change; the extra 0.01 covers values
        // that lie on the half and are inexact in binary.
        return oracle::Near(a, b) || std::fabs(a - b) <= 0.51 * std::pow(10.0, -decimals);
    }
    if (type == "Date") {
        // GDAL writes 2024/01/01 where the table holds 20240101.
        std::string digits;
        for (char c : t)
            if (c != '/')
                digits += c;
        return digits == ours;
    }
    // One text with a byte from 0x80 on is enough to accept the pair, as the recoded bytes need
    // not match.
    return !Ascii(ours) || !Ascii(t) || ours == t;
}

class ShpOracleTest : public PointFileTest {};

TEST_F(ShpOracleTest, EveryTestShapefileReadsAsGdalReadsIt)
{
    const fs::path dir = fs::path(GLEBIXON_TESTDATA_DIR) / "shp";
    if (!fs::is_directory(dir) || !oracle::HasModule("osgeo.gdal"))
        GTEST_SKIP() << "no shapefile test data or no GDAL";
    int compared = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".shp")
            continue;
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        ShpReaderRec reader;
        reader.path = HostPath(entry.path());
        Int32 message = -1;
        // Asserted before GDAL's result is looked at: our reader must take each file of the
        // folder, also one that GDAL refuses.
        ASSERT_TRUE(ShpReadFile(reader, &message));
        const nlohmann::json gdal =
            oracle::RunScript("shp_records.py", "'" + entry.path().string() + "'");
        ASSERT_FALSE(gdal.is_discarded());
        if (!gdal["ok"].get<bool>())
            continue;
        const std::map<Int32, OurShape> ours = OurShapes(reader);
        const nlohmann::json& features = gdal["features"];
        // Both counts include the Null shapes, so they agree even where the map holds fewer
        // entries.
        ASSERT_EQ(features.size(), reader.recordCount);
        for (const nlohmann::json& f : features) {
            const Int32 fid = f["fid"].get<Int32>();
            SCOPED_TRACE(fid);
            const auto found = ours.find(fid);
            if (f["type"].is_null()) {
                EXPECT_TRUE(found == ours.end());  // a Null shape: passed over
                continue;
            }
            ASSERT_TRUE(found != ours.end());
            const OurShape& s = found->second;
            if (s.kind == "MultiPatch")
                continue;  // kept as its parts, which GDAL makes triangles of
            std::string kind = f["type"]["name"].get<std::string>();
            // A shape of several parts is "Multi Polygon" or "Multi Line String" to GDAL but has
            // the plain name here, so the six characters of "Multi " are dropped. A multipoint
            // carries the prefix on both sides.
            if (kind.rfind("Multi ", 0) == 0 && s.kind != "Multi Point")
                kind = kind.substr(6);
            EXPECT_EQ(kind, s.kind);
            EXPECT_EQ(f["type"]["z"].get<bool>(), s.z);
            const nlohmann::json& parts = f["parts"];
            // The sizes are asserted, not expected, because the loops below index both sides by
            // GDAL's counts.
            ASSERT_EQ(parts.size(), s.parts.size());
            for (size_t j = 0; j < parts.size(); ++j) {
                ASSERT_EQ(parts[j].size(), s.parts[j].size());
                for (size_t k = 0; k < parts[j].size(); ++k) {
                    const nlohmann::json& p = parts[j][k];
                    const OurPoint& q = s.parts[j][k];
                    EXPECT_TRUE(oracle::Near(q.x, p[0].get<double>()) &&
                                oracle::Near(q.y, p[1].get<double>()))
                        << j << " " << k;
                    if (q.hasZ) {
                        EXPECT_TRUE(oracle::Near(q.z, p[2].get<double>())) << j << " " << k;
                    }
                    // Measures: where ours has them GDAL's agree, "no data" as "no data".
                    if (q.hasM && !p[3].is_null()) {
                        const double m = p[3].get<double>();
                        // Two "no data" measures need not be the same number, they only both have
                        // to lie below the limit.
                        EXPECT_TRUE(NoMeasure(q.m) ? NoMeasure(m) : oracle::Near(q.m, m))
                            << j << " " << k;
                    }
                }
            }
        }
        // Counted before the table is looked for, so a shapefile without a .dbf counts as well.
        ++compared;
        // The attribute table, as text.
        const fs::path dbf = fs::path(entry.path()).replace_extension(".dbf");
        if (!fs::exists(dbf))
            continue;
        ShpImportRec record;
        record.reader.path = reader.path;
        ASSERT_TRUE(DbfRead(record, &message));
        const nlohmann::json& fields = gdal["fields"];
        ASSERT_EQ(size_t(record.fields.count), fields.size());
        // One row for each record, which also keeps the index into values below within the list.
        ASSERT_EQ(record.dbfRecordCount, features.size());
        for (const nlohmann::json& f : features) {
            const Int32 r = f["fid"].get<Int32>();
            for (Int32 k = 0; k < record.fields.count; ++k) {
                const std::string field = fields[size_t(k)].get<std::string>();
                // The values lie row after row: with 4 fields, field 1 of record 2 is at 2 * 4 + 1
                // = 9.
                const std::string value = record.values[r * record.fields.count + k].Records();
                EXPECT_TRUE(SameValue(value, f["values"][field],
                                      gdal["types"][field].get<std::string>()))
                    << r << " " << field << ": ours '" << value << "', GDAL's "
                    << f["values"][field].dump();
            }
        }
    }
    // Guards against a pass in which GDAL opened next to nothing and hardly a file was compared.
    EXPECT_GT(compared, 20);
}

// A .shx cut short: we read every record of the main file without the index, and GDAL, which
// finds the index inconsistent and walks the main file too, reads the same.
TEST_F(ShpOracleTest, ACutIndexLeavesTheMainFileWhole)
{
    const fs::path source = fs::path(GLEBIXON_TESTDATA_DIR) / "shp" / "3dpoints";
    if (!fs::exists(source.string() + ".shp") || !oracle::HasModule("osgeo.gdal"))
        GTEST_SKIP() << "no shapefile test data or no GDAL";
    // The process id keeps test runs at the same time out of each other's folder.
    const fs::path copy = fs::temp_directory_path() / ("glebixon-cut-shx-" + std::to_string(::getpid()));
    fs::create_directories(copy);
    for (const char* ext : {".shp", ".dbf"})
        fs::copy_file(source.string() + ext, (copy / "3dpoints").string() + ext,
                      fs::copy_options::overwrite_existing);
    std::string index;
    {
        std::ifstream in(source.string() + ".shx", std::ios::binary);
        index.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Keeps the 100-byte header and five index entries of 8 bytes, 140 bytes in all, for a file of
    // 22 records.
    index.resize(100 + 8 * 5);
    // The header gives the length in 16-bit words, big-endian: 140 / 2 = 70 fits the last byte.
    // The list form keeps the zero bytes, at which a plain literal would end.
    const std::string words = {0, 0, 0, char((100 + 8 * 5) / 2)};
    index.replace(24, 4, words);
    // The unnamed stream closes at the end of this statement, so the index is on disk before GDAL
    // runs.
    std::ofstream((copy / "3dpoints.shx"), std::ios::binary) << index;
    const nlohmann::json gdal =
        oracle::RunScript("shp_records.py", "'" + (copy / "3dpoints.shp").string() + "'");
    ShpReaderRec reader;
    reader.path = HostPath(copy / "3dpoints.shp");
    Int32 message = -1;
    ASSERT_TRUE(ShpReadFile(reader, &message));
    // Both readings are in memory by now, so the checks below can fail without leaving the folder
    // behind.
    fs::remove_all(copy);
    ASSERT_TRUE(!gdal.is_discarded() && gdal["ok"].get<bool>());
    EXPECT_EQ(gdal["features"].size(), 22u);
    ASSERT_EQ(reader.pointsZ.count, 22);
    for (const nlohmann::json& f : gdal["features"]) {
        // The fid can index the point list directly because all 22 records are points with z, with
        // no record passed over between them.
        const GISPointZ& p = reader.pointsZ[f["fid"].get<Int32>()];
        EXPECT_TRUE(oracle::Near(p.x, f["parts"][0][0][0].get<double>()) &&
                    oracle::Near(p.z, f["parts"][0][0][2].get<double>()));
    }
}

}  // namespace
