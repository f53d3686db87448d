// tests/import/TextExportTest.cpp - the terrain export to a text point file: the numbers against
// printf, the exact bytes of a small terrain, both sources near the origin and at projected
// coordinates, the text read back by the text point reader, the options pair, the preferences,
// and files that cannot be written.
#include "PointFileTesting.h"

#include "import/TextExport.h"

#include "tests/testing/MeshBuilders.h"

#include "StandInFileDialogs.h"
#include "StandInFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using terrain_shapes::kPlaces;
using terrain_shapes::kStoryLevel;
using terrain_shapes::Terrain;

std::string Printf(double value, Int32 decimals)
{
    char text[512];
    if (decimals < 0)
        std::snprintf(text, sizeof text, "%g", value);
    else
        std::snprintf(text, sizeof text, "%.*f", int(decimals), value);
    return text;
}

std::string Fixed(double value, Int32 decimals)
{
    std::string text;
    AppendFixedReal(text, value, decimals);
    return text;
}

// The lines of a text, each split at its tabs.
std::vector<std::vector<std::string>> Fields(const std::string& text)
{
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        EXPECT_FALSE(line.empty() || line.back() != '\r') << "no CR LF: " << line;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> fields;
        std::istringstream cut(line);
        for (std::string field; std::getline(cut, field, '\t');)
            fields.push_back(field);
        lines.push_back(fields);
    }
    return lines;
}

// A 10 x 5 outline with heights 1 to 4 and one level point, the mesh level 0.5.
Terrain Tiny()
{
    Terrain t;
    t.contours = {{{0, 0, 1}, {10, 0, 2}, {10, 5, 3}, {0, 5, 4}}};
    t.points = {{4, 2, 2.25}};
    t.level = 0.5;
    return t;
}

}  // namespace

class TextExportTest : public PointFileTest {
protected:
    void SetUp() override
    {
        PointFileTest::SetUp();
        ServeAddOnResources();
    }
    void TearDown() override
    {
        StandIn::StopFileErrors();
        PointFileTest::TearDown();
    }
    static API_Element Mesh(const Terrain& terrain)
    {
        API_Element mesh;
        EXPECT_EQ(mesh_builders::CreateMesh(terrain, &mesh), NoError);
        return mesh;
    }
    TxtExportRec Record(const API_Element& mesh, Int16 decimals, UInt8 source, UInt8 order,
                        const std::string& name = "out.txt") const
    {
        TxtExportRec record;
        record.mesh = mesh;
        record.decimals = decimals;
        record.source = source;
        record.order = order;
        record.path = HostPath(folder_ / name);
        return record;
    }
    // The record's mesh written to its path; the file's bytes ("" when none), which are the
    // lines composed in memory.
    std::string Export(const TxtExportRec& record) const
    {
        TxtExportLines lines;
        EXPECT_TRUE(ComposeMeshText(record, lines));
        EXPECT_TRUE(WriteMeshTextFile(record));
        EXPECT_TRUE(Bytes("out.txt") == lines.text) << Bytes("out.txt").size();
        return Bytes("out.txt");
    }
    std::string Bytes(const std::string& name) const
    {
        std::ifstream in(folder_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Names in the folder besides the given ones.
    std::vector<std::string> Leftovers(const std::vector<std::string>& expected) const
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder_))
            if (std::find(expected.begin(), expected.end(), entry.path().filename().string()) ==
                expected.end())
                names.push_back(entry.path().filename().string());
        return names;
    }
};

// Every number as printf writes it in the C locale: ties to even on the exact binary value,
// a sign for negative zero, whole numbers without a point, "%g" for negative decimals, carries
// across groups of four digits, and values beyond the shortcut's range.
TEST_F(TextExportTest, NumbersAsPrintfWritesThem)
{
    const double values[] = {0.0,     -0.0,       0.5,        1.5,          2.5,
                             0.125,   0.375,      -0.001,     1000.5,       2000.25,
                             12.0,    0.1,        1e-300,     6.6e6 + 0.0005, 4.6e6 - 0.015,
                             9.999999, 1e15,      4.5e15,     1e300,        -123456.789,
                             9999.9996, 10000.0,  99999999.9995, 1e8,      -99999999.4,
                             0.00049,  12345678.87654321};
    for (const double value : values)
        for (const Int32 decimals : {-1, 0, 1, 2, 3, 6, 9, 15, 17, 30}) {
            SCOPED_TRACE(Printf(value, 20) + " with " + std::to_string(decimals));
            EXPECT_EQ(Fixed(value, decimals), Printf(value, decimals));
        }
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> plan(1e5, 1e7);
    std::uniform_int_distribution<int> places(0, 8);
    for (int i = 0; i < 200000; ++i) {
        const double value = i % 2 == 0 ? plan(rng) : -plan(rng) / 1e4;
        const Int32 decimals = places(rng);
        ASSERT_EQ(Fixed(value, decimals), Printf(value, decimals)) << value;
    }
}

// Halves at each count of places, where the rounding is decided: odd multiples of 2^-(places+1)
// are exact ties (to even), their neighbours one binary place away go to the near side, and
// decimal texts ending in 5 are a little off the half either way. Near the origin, at projected
// coordinates, at the carries into a new digit and at the ends of the four-digit groups.
TEST_F(TextExportTest, HalvesAtEveryPlaceAsPrintf)
{
    const double bases[] = {0.0,    1.0,       12.0,       999.0,      9999.0,   10000.0,
                            4.6e6,  6612345.0, 9999999.0, 99999999.0, 1e8,      123456789.0};
    for (Int32 places = 0; places <= 15; ++places) {
        const double half = std::ldexp(1.0, -(places + 1));
        for (const double base : bases)
            for (int odd = 1; odd < 40; odd += 2) {
                const double tie = base + odd * half;
                // base, a point, places digits ending in those of odd, then a 5.
                std::string digits(std::size_t(places), '0');
                for (int rest = odd, at = places; rest > 0 && at > 0; rest /= 10)
                    digits[std::size_t(--at)] = char('0' + rest % 10);
                const std::string decimal = Printf(base, 0) + "." + digits + "5";
                const double values[] = {tie, std::nextafter(tie, 0.0), std::nextafter(tie, 1e300),
                                         std::strtod(decimal.c_str(), nullptr)};
                for (const double value : values)
                    for (const double signedValue : {value, -value}) {
                        SCOPED_TRACE(Printf(signedValue, 25) + " with " + std::to_string(places));
                        ASSERT_EQ(Fixed(signedValue, places), Printf(signedValue, places));
                    }
            }
    }
}

TEST_F(TextExportTest, FolderOfAPath)
{
    struct Case {
        const char* path;
        const char* with;
        const char* without;
    };
    for (const Case& c : {Case{"C:\\data\\out.txt", "C:\\data\\", "C:\\data"},
                          Case{"out.txt", "\\", ""}, Case{"", "", ""},
                          Case{"C:\\data\\", "C:\\data\\", "C:\\data"}}) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Utf8(FolderFromPath(FromUtf8(c.path), true)), c.with);
        EXPECT_EQ(Utf8(FolderFromPath(FromUtf8(c.path), false)), c.without);
    }
}

// The outline's corners without the closing one, then the level point, heights plus the mesh
// level, in both orders and with 0 and negative decimals.
TEST_F(TextExportTest, SmallTerrainByteForByte)
{
    const API_Element mesh = Mesh(Tiny());
    EXPECT_EQ(Export(Record(mesh, 2, 0, 1)),
              "0.00\t0.00\t1.50\r\n10.00\t0.00\t2.50\r\n10.00\t5.00\t3.50\r\n"
              "0.00\t5.00\t4.50\r\n4.00\t2.00\t2.75\r\n");
    EXPECT_EQ(Export(Record(mesh, 2, 0, 0)),
              "0.00\t0.00\t1.50\r\n0.00\t10.00\t2.50\r\n5.00\t10.00\t3.50\r\n"
              "5.00\t0.00\t4.50\r\n2.00\t4.00\t2.75\r\n");
    EXPECT_EQ(Export(Record(mesh, 0, 0, 1)),
              "0\t0\t2\r\n10\t0\t2\r\n10\t5\t4\r\n0\t5\t4\r\n4\t2\t3\r\n");
    EXPECT_EQ(Export(Record(mesh, -1, 0, 1)),
              "0\t0\t1.5\r\n10\t0\t2.5\r\n10\t5\t3.5\r\n0\t5\t4.5\r\n4\t2\t2.75\r\n");
    EXPECT_EQ(Leftovers({"out.txt"}), std::vector<std::string>{});
}

// A hole's corners are written once each, as the outline's are.
TEST_F(TextExportTest, EveryContourWithoutItsClosingCorner)
{
    Terrain t = Tiny();
    t.contours.push_back({{2, 1, 1}, {4, 1, 1}, {4, 3, 1}, {2, 3, 1}});
    t.points = {{7, 2, 2.0}};
    const auto lines = Fields(Export(Record(Mesh(t), 1, 0, 1)));
    const std::vector<std::vector<std::string>> expected = {
        {"0.0", "0.0", "1.5"}, {"10.0", "0.0", "2.5"}, {"10.0", "5.0", "3.5"},
        {"0.0", "5.0", "4.5"}, {"2.0", "1.0", "1.5"},  {"4.0", "1.0", "1.5"},
        {"4.0", "3.0", "1.5"}, {"2.0", "3.0", "1.5"},  {"7.0", "2.0", "2.5"}};
    EXPECT_EQ(lines, expected);
}

// Written and read back by the text point reader (tab, "x y z", and "x - y reversed" for the
// other order): the same points to the printed decimals.
TEST_F(TextExportTest, ReadBackAsTheWrittenNumbers)
{
    for (const auto& place : kPlaces)
        for (const UInt8 order : {UInt8(1), UInt8(0)}) {
            SCOPED_TRACE(std::string(place.name) + " order " + std::to_string(order));
            std::mt19937 rng(11);
            const Terrain t = terrain_shapes::TiltedPlane(place, {}, rng, 60);
            const std::string text = Export(Record(Mesh(t), 3, 0, order));
            std::vector<std::array<double, 3>> expected;
            auto add = [&](const API_Coord3D& p) {
                const double z = p.z + t.level;
                expected.push_back({std::strtod(Printf(p.x, 3).c_str(), nullptr),
                                    std::strtod(Printf(p.y, 3).c_str(), nullptr),
                                    std::strtod(Printf(z, 3).c_str(), nullptr)});
            };
            for (const API_Coord3D& p : t.contours[0])
                add(p);
            for (const API_Coord3D& p : t.points)
                add(p);
            TextFileCls importer;
            importer.filterDistance = 0.0;
            importer.columnLayout = 3;  // "x y z"
            importer.xyReversed = order == 0 ? 1 : 0;
            ASSERT_TRUE(ReadText(importer, text));
            std::vector<std::array<double, 3>> read;
            for (Int32 i = 0; i < importer.finalPoints.count; ++i)
                read.push_back({importer.finalPoints[i].x, importer.finalPoints[i].y,
                                importer.finalPoints[i].z});
            std::sort(expected.begin(), expected.end());
            std::sort(read.begin(), read.end());
            EXPECT_EQ(read, expected);
        }
}

// The 3D model's vertices: project heights, the story's and the mesh's level counted once.
TEST_F(TextExportTest, ModelPointsAtProjectHeights)
{
    for (const auto& place : kPlaces) {
        SCOPED_TRACE(place.name);
        std::mt19937 rng(5);
        const terrain_shapes::Plane plane;
        const Terrain t = terrain_shapes::TiltedPlane(place, plane, rng, 30);
        const auto lines = Fields(Export(Record(Mesh(t), 6, 1, 1)));
        // The corners and the level points, each once.
        EXPECT_EQ(lines.size(), t.contours[0].size() + t.points.size());
        for (const auto& fields : lines) {
            ASSERT_EQ(fields.size(), 3u);
            const double x = std::strtod(fields[0].c_str(), nullptr);
            const double y = std::strtod(fields[1].c_str(), nullptr);
            const double z = std::strtod(fields[2].c_str(), nullptr);
            EXPECT_NEAR(z, kStoryLevel + t.level + plane.Height(place, x, y), 2e-6);
        }
    }
}

// A mesh without a model gives no text from source 1, and the export writes no file.
TEST_F(TextExportTest, NoModelNoFile)
{
    Terrain t;
    t.contours = {{{0, 0, 1}, {10, 0, 1}, {20, 0, 1}}};  // no area
    const TxtExportRec record = Record(Mesh(t), 2, 1, 1);
    TxtExportLines lines;
    EXPECT_FALSE(ComposeMeshText(record, lines));
    TxtExportRec asked = record;
    bool cancelled = true;
    Answer("dialog 32567: click 13; click 1");
    EXPECT_EQ(ExportMeshToText(asked, record.mesh, cancelled), 0);
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(Leftovers({}), std::vector<std::string>{});
}

// Places that cannot take the file, and writes that fail on the way: no file appears, a file
// that was there keeps its content, and nothing is left beside it.
TEST_F(TextExportTest, FailedWritesLeaveNoFile)
{
    const API_Element tiny = Mesh(Tiny());
    // Over 1 MiB of text: written in two pieces.
    Terrain many = Tiny();
    for (int i = 0; i < 80000; ++i)
        many.points.push_back({1.0 + 8.0 * (i % 1000) / 1000.0, 1.0 + 3.0 * (i / 1000) / 80.0, 2.0});
    const API_Element large = Mesh(many);
    struct Case {
        const char* name;
        const char* path;
        StandIn::FileOperation operation;  // Count: no fault
        Int32 successes;                   // calls of the operation that succeed first
        GSErrCode error;
        UInt32 transferred;
        bool existing;
        bool isLarge;
    };
    const Case cases[] = {
        {"a name that is a folder", "folder", StandIn::FileOperation::Count, 0, NoError, 0, false,
         false},
        {"a folder that does not exist", "missing/out.txt", StandIn::FileOperation::Count, 0,
         NoError, 0, false, false},
        {"a folder that refuses the file", "out.txt", StandIn::FileOperation::Open, 0,
         IO::IOErr_AccessDenied, 0, true, false},
        {"a disk that fills", "out.txt", StandIn::FileOperation::Write, 0, IO::IOErr_System, 100,
         true, false},
        {"a disk that fills after the first piece", "out.txt", StandIn::FileOperation::Write, 1,
         IO::IOErr_System, 100, true, true},
        {"a name that cannot be given", "out.txt", StandIn::FileOperation::Rename, 0,
         IO::IOErr_AccessDenied, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder_ / "out.txt");
        fs::create_directories(folder_ / "folder");
        if (c.existing)
            std::ofstream(folder_ / "out.txt") << "before";
        const TxtExportRec record = Record(c.isLarge ? large : tiny, 2, 0, 1, c.path);
        if (c.operation != StandIn::FileOperation::Count)
            StandIn::InjectFileErrorAfter(c.successes, c.operation, c.error, c.transferred);
        EXPECT_FALSE(WriteMeshTextFile(record));
        if (c.operation != StandIn::FileOperation::Count) {
            EXPECT_EQ(StandIn::InjectedFileErrors(), 1);
        }
        StandIn::StopFileErrors();
        EXPECT_TRUE(Bytes("out.txt") == (c.existing ? "before" : "")) << Bytes("out.txt").size();
        EXPECT_TRUE(fs::is_directory(folder_ / "folder"));
        EXPECT_EQ(Leftovers({"out.txt", "folder"}), std::vector<std::string>{});
    }
    // The large terrain goes through whole when nothing fails.
    TxtExportLines lines;
    ASSERT_TRUE(ComposeMeshText(Record(large, 2, 0, 1), lines));
    EXPECT_GT(lines.text.size(), size_t(1u << 20));
    EXPECT_TRUE(Export(Record(large, 2, 0, 1)) == lines.text);
}

// A file the user may not write is refused and keeps its content; one that may be written is
// replaced. (Under a user who may write any file, such as root, permissions refuse nothing.)
TEST_F(TextExportTest, ReadOnlyTargetIsRefused)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write a read-only file";
    const API_Element tiny = Mesh(Tiny());
    std::ofstream(folder_ / "locked.txt") << "before";
    fs::permissions(folder_ / "locked.txt", fs::perms::owner_read | fs::perms::group_read);
    EXPECT_FALSE(WriteMeshTextFile(Record(tiny, 2, 0, 1, "locked.txt")));
    fs::permissions(folder_ / "locked.txt", fs::perms::owner_all);
    EXPECT_EQ(Bytes("locked.txt"), "before");
    EXPECT_EQ(Leftovers({"locked.txt"}), std::vector<std::string>{});
    EXPECT_TRUE(WriteMeshTextFile(Record(tiny, 2, 0, 1, "locked.txt")));
    EXPECT_NE(Bytes("locked.txt"), "before");
}

// The options pair: a fresh export opens with X-Y-Z and the mesh only; Y-X-Z chosen in the basic
// dialog is there in the advanced one, whose OK keeps it; the decimals come from the host's
// preferences. A second export to the same path replaces the first.
TEST_F(TextExportTest, OptionsAndPreferences)
{
    const API_Element mesh = Mesh(Tiny());
    TxtExportRec record;
    record.path = HostPath(folder_ / "out.txt");
    StandIn::HostEnvironment().lengthDecimals = 1;
    bool cancelled = true;
    Answer("dialog 32567: click 9; click 14");
    Answer("dialog 32514");
    EXPECT_EQ(ExportMeshToText(record, mesh, cancelled), 1);
    EXPECT_FALSE(cancelled);
    const std::vector<StandIn::ShownDialog> shown = StandIn::ShownDialogs();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(ShownItemOf(shown[0], 5).text, "out.txt");
    EXPECT_EQ(ShownItemOf(shown[1], 8).text, "out.txt");
    EXPECT_EQ(ShownItemOf(shown[1], 10).value, 0.0);
    EXPECT_EQ(ShownItemOf(shown[1], 11).value, 1.0);
    EXPECT_EQ(ShownItemOf(shown[1], 13).value, 1.0);
    EXPECT_EQ(record.order, 0);
    EXPECT_EQ(record.decimals, 1);
    EXPECT_EQ(Bytes("out.txt"),
              "0.0\t0.0\t1.5\r\n0.0\t10.0\t2.5\r\n5.0\t10.0\t3.5\r\n5.0\t0.0\t4.5\r\n"
              "2.0\t4.0\t2.8\r\n");

    // Again with X-Y-Z: the file holds only the second export.
    Answer("dialog 32567: click 8; click 1");
    EXPECT_EQ(ExportMeshToText(record, mesh, cancelled), 1);
    EXPECT_EQ(Fields(Bytes("out.txt")).size(), 5u);
    EXPECT_EQ(Bytes("out.txt").substr(0, 14), "0.0\t0.0\t1.5\r\n1");

    // Cancelled in the advanced dialog: nothing written; preferences that cannot be read fail.
    fs::remove(folder_ / "out.txt");
    Answer("dialog 32567: click 14");
    Answer("dialog 32514: click 2");
    EXPECT_EQ(ExportMeshToText(record, mesh, cancelled), 1);
    EXPECT_TRUE(cancelled);
    StandIn::FailPreferences(true);
    Answer("dialog 32567");
    EXPECT_EQ(ExportMeshToText(record, mesh, cancelled), 0);
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(Leftovers({}), std::vector<std::string>{});
}

// The save dialog: a .txt name in any letter case is taken, another is refused with the path
// kept; cancel is no refusal.
TEST_F(TextExportTest, SaveDialogWantsTxt)
{
    for (const auto& [name, taken] :
         {std::pair{"a.txt", true}, {"b.TxT", true}, {"c.csv", false}, {"d", false}}) {
        SCOPED_TRACE(name);
        Answer(std::string("file ") + (folder_ / name).string());
        TxtExportRec record;
        bool cancelled = true;
        EXPECT_EQ(AskSaveTextFile(record, cancelled), taken);
        EXPECT_FALSE(cancelled);
        EXPECT_EQ(Utf8(record.path), Utf8(HostPath(folder_ / name)));
    }
    Answer("file cancel");
    TxtExportRec record;
    bool cancelled = false;
    EXPECT_TRUE(AskSaveTextFile(record, cancelled));
    EXPECT_TRUE(cancelled);
    const std::vector<std::string> dialogs = StandIn::ShownHostDialogs();
    ASSERT_FALSE(dialogs.empty());
    EXPECT_EQ(dialogs.back(), "save-file \"Save as...\" *.TXT cancel");
}
