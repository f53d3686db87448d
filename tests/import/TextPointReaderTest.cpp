// tests/import/TextPointReaderTest.cpp - the text point reader: column layouts, delimiters,
// units, the number rule of the fields, line ends and chunks, text encodings, the filter and
// its buckets, cancel, and the option dialogs' loop.
#include "PointFileTesting.h"

#include "import/ImportOptionDlgs.h"


#include "StandInProgress.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

struct Expected {
    double x, y, z;
    const char* code;
    const char* comment;
};

void ExpectPoints(const TextFileCls& importer, const std::vector<Expected>& expected)
{
    ASSERT_EQ(importer.finalPoints.count, Int32(expected.size()));
    for (Int32 i = 0; i < importer.finalPoints.count; ++i) {
        SCOPED_TRACE(i);
        const TextFilePoint& p = importer.finalPoints[i];
        const Expected& e = expected[size_t(i)];
        EXPECT_DOUBLE_EQ(p.x, e.x);
        EXPECT_DOUBLE_EQ(p.y, e.y);
        EXPECT_DOUBLE_EQ(p.z, e.z);
        EXPECT_EQ(Utf8(p.code), e.code);
        EXPECT_EQ(Utf8(p.comment), e.comment);
    }
}

}  // namespace

class TextPointReaderTest : public PointFileTest {
protected:
    void SetUp() override
    {
        PointFileTest::SetUp();
        importer_.filterDistance = 0.0;
    }
    TextFileCls importer_;
};

// Every layout on one line of its fields, as read and with x and y reversed.
TEST_F(TextPointReaderTest, ColumnLayouts)
{
    struct Case {
        Int32 layout;
        const char* line;
        Expected read;
        Expected reversed;
    };
    const Case cases[] = {
        {1, "1\t2\t3\tA", {1, 2, 3, "A", ""}, {2, 1, 3, "A", ""}},
        {2, "A\t1\t2\t3", {1, 2, 3, "A", ""}, {2, 1, 3, "A", ""}},
        {3, "1\t2\t3", {1, 2, 3, "", ""}, {2, 1, 3, "", ""}},
        {4, "1\t2\tA\tnote", {1, 2, 0, "A", "note"}, {2, 1, 0, "A", "note"}},
        {5, "1\t2\tnote\tA", {1, 2, 0, "A", "note"}, {2, 1, 0, "A", "note"}},
        {6, "A\t1\t2\t3\tnote", {1, 2, 3, "A", "note"}, {2, 1, 3, "A", "note"}},
        {7, "1\t2\t3\tA\tnote", {1, 2, 3, "A", "note"}, {2, 1, 3, "A", "note"}},
        // Unknown layouts read as "x y z"; surplus fields are ignored.
        {0, "1\t2\t3\tA\tB\tC", {1, 2, 3, "", ""}, {2, 1, 3, "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        importer_.columnLayout = c.layout;
        importer_.xyReversed = 0;
        ASSERT_TRUE(ReadText(importer_, std::string(c.line) + "\r\n"));
        ExpectPoints(importer_, {c.read});
        importer_.xyReversed = 1;
        ASSERT_TRUE(ReadText(importer_, c.line));
        ExpectPoints(importer_, {c.reversed});
    }
}

// A line with fewer fields than its layout needs gives no point; the others do.
TEST_F(TextPointReaderTest, ShortLinesAreDropped)
{
    importer_.columnLayout = 7;
    ASSERT_TRUE(ReadText(importer_, "1\t2\t3\tA\n1\t2\t3\tA\tB\n"));
    ExpectPoints(importer_, {{1, 2, 3, "A", "B"}});
    EXPECT_EQ(importer_.pointsRead, 1);
    EXPECT_EQ(importer_.currentLine, 2);
}

TEST_F(TextPointReaderTest, Delimiters)
{
    struct Case {
        const char* name;
        Int32 kind;
        char character;
        Int32 spaces;
        const char* line;
        std::vector<Expected> points;
    };
    const Case cases[] = {
        {"semicolon, an empty field reads 0", 2, ';', 3, "1;;2;3", {{1, 0, 2, "", ""}}},
        {"three blanks: single blanks join the field", 3, '\t', 3, "1 2 3", {}},
        {"one blank", 3, '\t', 1, "1 2 3", {{1, 2, 3, "", ""}}},
        {"runs of three", 3, '\t', 3, "1   2     3", {{1, 2, 3, "", ""}}},
        {"leading blanks make no field, trailing ones stay in the last", 3, '\t', 1,
         "   1 2 3  ", {{1, 2, 3, "", ""}}},
        {"tabs split beside blank runs", 3, '\t', 2, "1\t2  3", {{1, 2, 3, "", ""}}},
        {"other character", 4, ',', 3, "1,2,3", {{1, 2, 3, "", ""}}},
        {"tab: blanks inside fields", 1, '\t', 3, " 1\t 2 \t3 ", {{1, 2, 3, "", ""}}},
        {"comma as a decimal mark beside the point", 2, ';', 3, "1,5;2.5;3",
         {{1.5, 2.5, 3, "", ""}}},
    };
    importer_.columnLayout = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        importer_.delimiterKind = c.kind;
        importer_.delimiterChar = c.character;
        importer_.minimumSpaces = c.spaces;
        // A file without a point reads nothing (message 34).
        ASSERT_EQ(ReadText(importer_, c.line), !c.points.empty());
        EXPECT_EQ(importer_.readError, c.points.empty() ? PointReadNothing : PointReadOk);
        ExpectPoints(importer_, c.points);
    }
}

// Values beyond any survey (not finite, or beyond 1e9 m after the unit) are refused: counted as
// read and not imported. Files of words, or whose lines hold no point, read nothing.
TEST_F(TextPointReaderTest, ValuesBeyondASurveyAreRefusedAndWordsReadNothing)
{
    importer_.columnLayout = 3;
    importer_.delimiterKind = 1;
    importer_.delimiterChar = '\t';
    ASSERT_TRUE(ReadText(importer_, "1\t2\t3\n1e308\t2\t3\n4\t-2e9\t5\n6\t7\t1e300\n8\t9\t10\n"));
    ExpectPoints(importer_, {{1, 2, 3, "", ""}, {8, 9, 10, "", ""}});
    EXPECT_EQ(importer_.pointsRead, 5);
    EXPECT_EQ(importer_.pointsKept, 2);
    importer_.unitCode = 2;  // millimetres: 2e11 mm is 2e8 m, a survey's value
    ASSERT_TRUE(ReadText(importer_, "2e11\t0\t0\n"));
    EXPECT_EQ(importer_.pointsKept, 1);
    importer_.unitCode = 0;
    for (const char* words : {"Survey of the site\nno points were taken\n", "x y z\n",
                              "\x01\x02\tjunk\t\x7f\n", "a\tb\tc\nd\te\tf\n"}) {
        SCOPED_TRACE(words);
        EXPECT_FALSE(ReadText(importer_, words));
        EXPECT_EQ(importer_.readError, PointReadNothing);
        EXPECT_EQ(PointReadMessage(importer_.readError), 34);
        EXPECT_EQ(importer_.pointsRead, 0);
    }
}

TEST_F(TextPointReaderTest, UnitFactorScalesEveryCoordinate)
{
    const double factors[] = {1.0, 0.01, 0.001, 0.3048, 0.0254, 1.0};
    importer_.columnLayout = 3;
    for (Int16 unit = 0; unit <= 5; ++unit) {
        SCOPED_TRACE(unit);
        importer_.unitCode = unit;
        ASSERT_TRUE(ReadText(importer_, "10\t20\t30\n"));
        const double f = factors[unit];
        ExpectPoints(importer_, {{10 * f, 20 * f, 30 * f, "", ""}});
        EXPECT_DOUBLE_EQ(importer_.unitFactor, f);
    }
}

// The number rule of the fields: exponents with and without sign, either decimal mark, bounds.
TEST(ReadFieldNumberTest, Table)
{
    struct Case {
        const char* text;
        bool number;
        double value;
    };
    const Case cases[] = {
        {"", true, 0.0},
        {"  ", true, 0.0},
        {"12", true, 12.0},
        {" -12.5 ", true, -12.5},
        {"+3", true, 3.0},
        {"12.", true, 12.0},
        {".5", true, 0.5},
        {"-,5", true, -0.5},
        {"12,25", true, 12.25},
        {"1e5", true, 1e5},
        {"1.5E+02", true, 150.0},
        {",270E+01", true, 2.7},
        {"1.726645996093750000e+03", true, 1726.64599609375},
        {"6600000.123", true, 6600000.123},
        {"0.1000000000000000055511151231257827", true, 0.1},
        {"123456789012345678901234567890", true, 1.2345678901234568e29},
        {"1e-400", true, 0.0},
        {"1.7976931348623157e308", true, 1.7976931348623157e308},
        {"1e309", false, 0},
        {"1e999999999999999999999", false, 0},
        {"1e-999999999999999999999", true, 0.0},
        {"1e", false, 0},
        {"1e+", false, 0},
        {"e5", false, 0},
        {"x", false, 0},
        {"X Y Z", false, 0},
        {"1,234.5", false, 0},
        {"12m", false, 0},
        {"-", false, 0},
        {".", false, 0},
        {"nan", false, 0},
        {"inf", false, 0},
        {"0x10", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        double value = -7.0;
        EXPECT_EQ(ReadFieldNumber(c.text, UInt32(std::strlen(c.text)), false, &value), c.number);
        EXPECT_EQ(value, c.number ? c.value : -7.0);
    }
    double value = 0.0;
    ASSERT_TRUE(ReadFieldNumber("-NaN", 4, true, &value));
    EXPECT_TRUE(std::isnan(value));
    // Every double printed in full reads back as itself.
    for (double v : {0.1, 1.0 / 3.0, 6604000.5, 1e-300, 4.9e-324, 123456.789e10}) {
        char text[64];
        std::snprintf(text, sizeof text, "%.17g", v);
        ASSERT_TRUE(ReadFieldNumber(text, UInt32(std::strlen(text)), false, &value)) << text;
        EXPECT_EQ(value, v) << text;
    }
}

// A header line and other lines whose numbers are no numbers give no point (never a point at
// 1.8e308); an empty numeric field still reads 0.
TEST_F(TextPointReaderTest, LinesWithoutNumbersGiveNoPoint)
{
    importer_.columnLayout = 1;
    importer_.delimiterKind = 4;
    importer_.delimiterChar = ',';
    ASSERT_TRUE(ReadText(importer_, "X,Y,Z,Code\n1,2,3,A\n4,5,z6,B\n7,,9,C\n"));
    ExpectPoints(importer_, {{1, 2, 3, "A", ""}, {7, 0, 9, "C", ""}});
    EXPECT_EQ(importer_.extent[2], 7.0);
}

TEST_F(TextPointReaderTest, LineEndsAndChunks)
{
    importer_.columnLayout = 3;
    // Lines long enough that the twenty chunks cut lines and CR LF pairs at many places.
    std::string lf, crlf, cr;
    std::vector<Expected> points;
    for (int i = 0; i < 97; ++i) {
        const std::string line = std::to_string(i) + "\t" + std::to_string(2 * i) + "\t" +
                                 std::to_string(i % 7);
        lf += line + "\n";
        crlf += line + "\r\n";
        cr += line + "\r";
        points.push_back({double(i), double(2 * i), double(i % 7), "", ""});
    }
    for (const std::string* text : {&lf, &crlf, &cr}) {
        ASSERT_TRUE(ReadText(importer_, *text));
        ExpectPoints(importer_, points);
        EXPECT_EQ(importer_.currentLine, 97);
        // The last line without its line end is read too.
        ASSERT_TRUE(ReadText(importer_, text->substr(0, text->size() - 1)));
        ExpectPoints(importer_, points);
    }
    // Every split of a CR LF pair between two chunks: a file of 20 k + r bytes, the pair at
    // every position.
    for (size_t pad = 0; pad < 40; ++pad) {
        const std::string text = std::string(pad, ' ') + "1\t2\t3\r\n4\t5\t6\r\n";
        ASSERT_TRUE(ReadText(importer_, text)) << pad;
        ExpectPoints(importer_, {{1, 2, 3, "", ""}, {4, 5, 6, "", ""}});
        EXPECT_EQ(importer_.currentLine, 2);
    }
}

TEST_F(TextPointReaderTest, SkipFirstRowRemovesTheFirstLineWhateverItHolds)
{
    importer_.columnLayout = 3;
    importer_.skipFirstRow = 1;
    const std::string longFirst = std::string(500, 'h') + "\n1\t2\t3\n4\t5\t6\n";
    const struct {
        std::string text;
        std::vector<Expected> points;
    } cases[] = {
        {"\n1\t2\t3\n", {{1, 2, 3, "", ""}}},
        {"9\t9\t9\n1\t2\t3\n", {{1, 2, 3, "", ""}}},
        {longFirst, {{1, 2, 3, "", ""}, {4, 5, 6, "", ""}}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(ReadText(importer_, c.text));
        ExpectPoints(importer_, c.points);
    }
}

// UTF-8 with or without its mark reads as UTF-8; bytes that are not UTF-8 anywhere in the file
// make the whole file the system code page, also for the lines before them.
TEST_F(TextPointReaderTest, TextEncodings)
{
    importer_.columnLayout = 1;
    const std::string oe = "\xC3\xB8";  // U+00F8 in UTF-8
    ASSERT_TRUE(ReadText(importer_, "\xEF\xBB\xBF" "1\t2\t3\tB" + oe + "yle\n"));
    ExpectPoints(importer_, {{1, 2, 3, "B\xC3\xB8yle", ""}});
    ASSERT_TRUE(ReadText(importer_, "1\t2\t3\tB" + oe + "yle\n"));
    ExpectPoints(importer_, {{1, 2, 3, "B\xC3\xB8yle", ""}});
    // Windows-1252: 0xF8 is U+00F8, 0xC3 U+00C3.
    ASSERT_TRUE(ReadText(importer_, "1\t2\t3\tB" + oe + "\n4\t5\t6\tB\xF8\n"));
    ExpectPoints(importer_, {{1, 2, 3, "B\xC3\x83\xC2\xB8", ""}, {4, 5, 6, "B\xC3\xB8", ""}});
    // A mark and then bytes that are not UTF-8: the system code page as well.
    ASSERT_TRUE(ReadText(importer_, "\xEF\xBB\xBF" "1\t2\t3\tB\xF8\n"));
    ExpectPoints(importer_, {{1, 2, 3, "B\xC3\xB8", ""}});
}

TEST_F(TextPointReaderTest, FilterWindowIsASquareWithItsBounds)
{
    importer_.columnLayout = 1;
    importer_.filterDistance = 0.5;
    const struct {
        const char* text;
        Int32 kept;
    } cases[] = {
        {"0\t0\t0\tA\n0.3\t0.3\t0\tB\n", 1},
        {"0\t0\t0\tA\n0.5\t0.5\t0\tB\n", 1},
        {"0\t0\t0\tA\n0.3\t0.6\t0\tB\n", 2},
        {"0\t0\t0\tA\n0.6\t0\t0\tB\n", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(ReadText(importer_, c.text));
        EXPECT_EQ(importer_.pointsRead, 2);
        EXPECT_EQ(importer_.pointsKept, c.kept);
        EXPECT_EQ(Utf8(importer_.finalPoints[0].code), "A");
    }
}

// Filter 0 keeps duplicates in the lines' order; a filter sorts by x (equal x by code) and
// computes the extent anew when it dropped a point.
TEST_F(TextPointReaderTest, FilterOrderAndExtent)
{
    importer_.columnLayout = 1;
    const std::string text = "5\t0\t1\tC\n1\t9\t1\tB\n1\t1\t1\tA\n1\t9\t1\tB\n";
    ASSERT_TRUE(ReadText(importer_, text));
    ExpectPoints(importer_,
                 {{5, 0, 1, "C", ""}, {1, 9, 1, "B", ""}, {1, 1, 1, "A", ""}, {1, 9, 1, "B", ""}});
    importer_.filterDistance = 0.1;
    ASSERT_TRUE(ReadText(importer_, text));
    ExpectPoints(importer_, {{1, 1, 1, "A", ""}, {1, 9, 1, "B", ""}, {5, 0, 1, "C", ""}});
    importer_.filterDistance = 4.0;
    ASSERT_TRUE(ReadText(importer_, text));
    ExpectPoints(importer_, {{1, 1, 1, "A", ""}, {1, 9, 1, "B", ""}});
    EXPECT_EQ(importer_.extent[0], 1.0);
    EXPECT_EQ(importer_.extent[1], 1.0);
    EXPECT_EQ(importer_.extent[2], 1.0);
    EXPECT_EQ(importer_.extent[3], 9.0);
}

// 400001 usable lines make three buckets; a near point in another bucket is caught by the pass
// over all points. At projected coordinates.
TEST_F(TextPointReaderTest, BucketsAndTheLastPass)
{
    importer_.columnLayout = 3;
    importer_.filterDistance = 0.05;
    std::string text;
    text.reserve(400001 * 30);
    char line[64];
    for (int i = 0; i < 400000; ++i) {
        std::snprintf(line, sizeof line, "%.1f\t%.1f\t%d\n", 500000.0 + i * 0.1,
                      6600000.0 + (i % 100), i % 50);
        text += line;
    }
    // Near the first point of the first bucket, in the third.
    text += "500000.01\t6600000.01\t7\n";
    ASSERT_TRUE(ReadText(importer_, text));
    EXPECT_EQ(importer_.pointsRead, 400001);
    EXPECT_EQ(importer_.pointsKept, 400000);
    EXPECT_EQ(importer_.finalPoints[0].x, 500000.0);
    for (Int32 i = 1; i < importer_.finalPoints.count; ++i)
        ASSERT_LE(importer_.finalPoints[i - 1].x, importer_.finalPoints[i].x);
}

// The sweep through rows finds exactly what the walk over every later point finds.
TEST(SweepSortedPointsTest, SameAsTheWalkOverEveryLaterPoint)
{
    std::srand(7);
    for (int round = 0; round < 40; ++round) {
        const Int32 n = 50 + std::rand() % 2000;
        const double d = (round % 4 == 0) ? 1.0 : 0.01 + (std::rand() % 1000) / 100.0;
        const double base = round % 2 == 0 ? 0.0 : 6.6e6;
        std::vector<double> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
        for (Int32 i = 0; i < n; ++i) {
            // Grid-like values (many equal x, bounds exactly at d) and random ones.
            x[size_t(i)] = base + (round % 3 == 0 ? double(std::rand() % 40)
                                                   : (std::rand() % 100000) / 1000.0);
            y[size_t(i)] = base + (round % 3 == 0 ? double(std::rand() % 40)
                                                   : (std::rand() % 100000) / 1000.0);
        }
        std::vector<size_t> order(static_cast<size_t>(n));
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return x[a] < x[b]; });
        std::vector<double> sx, sy;
        for (size_t i : order) {
            sx.push_back(x[i]);
            sy.push_back(y[i]);
        }
        std::vector<UInt8> keep(static_cast<size_t>(n));
        const Int32 dropped = SweepSortedPoints(sx.data(), sy.data(), n, d, keep.data());
        // The walk: each kept point drops the later kept points within its window.
        std::vector<UInt8> walk(static_cast<size_t>(n), 1);
        Int32 walked = 0;
        for (Int32 i = 0; i < n; ++i) {
            if (walk[size_t(i)] == 0)
                continue;
            for (Int32 j = i + 1; j < n; ++j) {
                if (walk[size_t(j)] == 0)
                    continue;
                if (sx[size_t(j)] - sx[size_t(i)] > d)
                    break;
                if (std::fabs(sx[size_t(i)] - sx[size_t(j)]) <= d &&
                    std::fabs(sy[size_t(i)] - sy[size_t(j)]) <= d) {
                    walk[size_t(j)] = 0;
                    ++walked;
                }
            }
        }
        ASSERT_EQ(keep, walk) << "round " << round;
        EXPECT_EQ(dropped, walked);
    }
}

// The reading under its process window: the phases, and a cancel that ends the reading with
// the points read so far, which the filter still takes.
TEST_F(TextPointReaderTest, ProcessWindowAndCancel)
{
    ServeAddOnResources();
    importer_.pointSettings.layer = UsableLayer;
    importer_.columnLayout = 3;
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += std::to_string(i) + "\t" + std::to_string(i) + "\t1\n";
    importer_.path = Write("points.txt", text);
    bool cancelled = true;
    Answer("dialog 32568: click 1");
    ASSERT_TRUE(TextFileRead(importer_, &cancelled));
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(importer_.pointsKept, 20000);
    std::vector<StandIn::ProgressWindow> windows = StandIn::ProgressWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].title, "Glebixon");
    EXPECT_EQ(windows[0].phaseCount, 2);
    ASSERT_EQ(windows[0].phases.size(), 2u);
    EXPECT_EQ(windows[0].phases[0].maximum, 20);
    EXPECT_EQ(windows[0].phases[0].value, 20);
    EXPECT_EQ(windows[0].phases[1].maximum, 1);
    EXPECT_FALSE(windows[0].open);
    EXPECT_EQ(DialogsShown(), std::vector<Int16>{32568});

    StandIn::QueueProgressCancel({5, 1});
    Answer("dialog 32568: click 1");
    ASSERT_TRUE(TextFileRead(importer_, &cancelled));
    EXPECT_FALSE(cancelled);
    EXPECT_GT(importer_.pointsRead, 0);
    EXPECT_LT(importer_.pointsRead, 20000);
    EXPECT_EQ(importer_.pointsKept, importer_.pointsRead);
    EXPECT_EQ(StandIn::PendingProgressCancels(), 0u);
}

// The option dialogs: a cancel there reads nothing; the switch leads to the advanced dialog.
TEST_F(TextPointReaderTest, OptionDialogs)
{
    ServeAddOnResources();
    importer_.pointSettings.layer = UsableLayer;
    importer_.path = Write("points.txt", "1\t2\t3\tA\n");
    importer_.detectFormat = 0;
    Answer("dialog 32568: click 2");
    bool cancelled = false;
    EXPECT_TRUE(TextFileRead(importer_, &cancelled));
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(importer_.detectFormat, 0) << "set for the dialogs, cleared by their guess";
    EXPECT_EQ(importer_.pointsRead, 0);
    EXPECT_TRUE(StandIn::ProgressWindows().empty());

    Answer("dialog 32568: click 35");
    Answer("dialog 32500: click 48");
    Answer("dialog 32568: click 1");
    EXPECT_TRUE(TextFileRead(importer_, &cancelled));
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(importer_.pointsRead, 1);
    EXPECT_EQ(DialogsShown(), (std::vector<Int16>{32568, 32568, 32500, 32568}));
}

// A 2 GB file of zero bytes named .xyz or .asc is refused at its first bytes, before the
// option dialogs; one that starts as text opens them and reads only what they show.
TEST_F(TextPointReaderTest, HugeFilesAreJudgedByTheirStart)
{
    ServeAddOnResources();
    importer_.pointSettings.layer = UsableLayer;
    const auto start = std::chrono::steady_clock::now();
    const MV_String zeros = Write("zeros.xyz", "");
    std::filesystem::resize_file(folder_ / "zeros.xyz", 2000000000u);
    {
        std::ofstream head(folder_ / "texthead.xyz");
        for (int i = 0; i < 1000; ++i)
            head << "1 2 3\n";  // more than the 4 KiB the start is judged by
    }
    std::filesystem::resize_file(folder_ / "texthead.xyz", 2000000000u);
    bool cancelled = true;
    const size_t shown = DialogsShown().size();
    importer_.path = zeros;
    EXPECT_FALSE(TextFileRead(importer_, &cancelled));
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(importer_.readError, PointReadNotText);
    ASCFile::ASCFileCls grid;
    grid.pointSettings.layer = UsableLayer;
    grid.path = zeros;
    EXPECT_FALSE(ImportAscFile(grid, &cancelled));
    EXPECT_EQ(grid.readError, PointReadNotText);
    EXPECT_EQ(DialogsShown().size(), shown) << "no option dialog";
    Answer("dialog 32568: click 2");
    importer_.path = HostPath(folder_ / "texthead.xyz");
    EXPECT_TRUE(TextFileRead(importer_, &cancelled));
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(importer_.delimiterKind, 3);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    std::filesystem::remove(folder_ / "zeros.xyz");
    std::filesystem::remove(folder_ / "texthead.xyz");
}

// The reset empties the points and keeps every option and base field.
TEST_F(TextPointReaderTest, ResetKeepsTheOptions)
{
    importer_.columnLayout = 7;
    importer_.delimiterKind = 2;
    importer_.delimiterChar = ';';
    importer_.decimalSeparator = 2;
    ASSERT_TRUE(ReadText(importer_, "1;2;3;A;B\n"));
    BaseFileCls& base = importer_;
    base.Reset();
    EXPECT_EQ(importer_.finalPoints.count, 0);
    EXPECT_EQ(importer_.columnLayout, 7);
    EXPECT_EQ(importer_.delimiterKind, 2);
    EXPECT_EQ(importer_.decimalSeparator, 2);
    EXPECT_EQ(importer_.pointsRead, 1);
    const TextFileCls fresh;
    EXPECT_EQ(fresh.detectFormat, 1);
    EXPECT_EQ(fresh.columnLayout, 1);
    EXPECT_EQ(fresh.delimiterKind, 1);
    EXPECT_EQ(fresh.delimiterChar, '\t');
    EXPECT_EQ(fresh.minimumSpaces, 3);
    EXPECT_EQ(fresh.filterDistance, 0.1);
    EXPECT_EQ(fresh.kind, -1);
}
