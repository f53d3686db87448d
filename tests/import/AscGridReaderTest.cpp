// tests/import/AscGridReaderTest.cpp - the grid reader: the header by keywords, corner and
// centre, no-data values, the cells as a stream of values, units and swap; and the table of bad
// input for both readers.
#include "PointFileTesting.h"

#include <chrono>
#include <cmath>

using ASCFile::ASCFileCls;
using ASCFile::ASCFilePoint;

namespace {

struct Xyz {
    double x, y, z;
};

// Compares in reading order, so the sequence of the points matters as well as their values. A
// failed ASSERT in here leaves only this helper; the calling test goes on.
void ExpectPoints(const ASCFileCls& importer, const std::vector<Xyz>& expected)
{
    // Must come before the loop: with a surplus of points, expected would be indexed past its end.
    ASSERT_EQ(importer.points.count, Int32(expected.size()));
    for (Int32 i = 0; i < importer.points.count; ++i) {
        SCOPED_TRACE(i);
        const ASCFilePoint& p = importer.points[i];
        // EXPECT_DOUBLE_EQ allows a few units in the last place, which scaled values such as 1.05
        // need.
        EXPECT_DOUBLE_EQ(p.x, expected[size_t(i)].x);
        EXPECT_DOUBLE_EQ(p.y, expected[size_t(i)].y);
        EXPECT_DOUBLE_EQ(p.z, expected[size_t(i)].z);
    }
}

// Three columns by two rows of 10 unit cells. The first cell read is centred at x = 100 + 5 = 105
// and y = 200 + 15 = 215. Tests append six cells to it.
const std::string Header = "ncols 3\nnrows 2\nxllcorner 100\nyllcorner 200\ncellsize 10\n"
                           "NODATA_value -9999\n";

}  // namespace

class AscGridReaderTest : public PointFileTest {
protected:
    void SetUp() override
    {
        PointFileTest::SetUp();
        // The default distance of 1.0 would drop neighbouring points in the grids with cells of 1
        // or less, so thinning is off unless a test wants it.
        importer_.filterDistance = 0.0;
    }
    // Reused for several reads within a test, so each read has to replace the points, counts and
    // error of the one before.
    ASCFileCls importer_;
};

// Points at the cells' centres, half a cell from the lower-left corner, the north row first;
// the no-data cell left out.
TEST_F(AscGridReaderTest, CentresUnitsAndSwap)
{
    const std::string grid = Header + "1 2 3\n4 -9999 6\n";
    ASSERT_TRUE(ReadGrid(importer_, grid));
    ExpectPoints(importer_, {{105, 215, 1}, {115, 215, 2}, {125, 215, 3}, {105, 205, 4},
                             {125, 205, 6}});
    // Five of the six cells: a no-data cell isn't even counted as read, unlike a refused one.
    EXPECT_EQ(importer_.pointsRead, 5);
    EXPECT_EQ(importer_.ncols, 3);
    EXPECT_EQ(importer_.nrows, 2);
    // The extent spans the cell centres, not the cell edges, which would give 100 and 220 here.
    EXPECT_EQ(importer_.extent[0], 105.0);
    EXPECT_EQ(importer_.extent[3], 215.0);

    // Unit code 1 divides by 100, heights included: 105 becomes 1.05 and a height of 1 becomes
    // 0.01.
    importer_.unitCode = 1;
    ASSERT_TRUE(ReadGrid(importer_, grid));
    ExpectPoints(importer_, {{1.05, 2.15, 0.01}, {1.15, 2.15, 0.02}, {1.25, 2.15, 0.03},
                             {1.05, 2.05, 0.04}, {1.25, 2.05, 0.06}});

    // Back to unscaled values, so that the swap alone turns the first point (105, 215) into (215,
    // 105).
    importer_.unitCode = 0;
    importer_.swapXY = 1;
    ASSERT_TRUE(ReadGrid(importer_, grid));
    ASSERT_EQ(importer_.points.count, 5);
    EXPECT_EQ(importer_.points[0].x, 215.0);
    EXPECT_EQ(importer_.points[0].y, 105.0);
}

// Cells whose value or place is beyond any survey are refused: counted as read, not kept. A
// grid of nothing but no-data cells reads nothing (message 34).
TEST_F(AscGridReaderTest, ValuesBeyondASurveyAreRefusedAndCounted)
{
    // 1e308 and -2e9 are refused and -9999 is no data: of six cells five are read and three kept.
    ASSERT_TRUE(ReadGrid(importer_, Header + "1 1e308 3\n-2e9 -9999 6\n"));
    ExpectPoints(importer_, {{105, 215, 1}, {125, 215, 3}, {125, 205, 6}});
    EXPECT_EQ(importer_.pointsRead, 5);
    EXPECT_EQ(importer_.pointsKept, 3);
    // Here the heights are fine but x starts at 2e9. The read still succeeds with nothing kept,
    // because cells were read.
    ASSERT_TRUE(ReadGrid(importer_, "ncols 2\nnrows 1\nxllcorner 2e9\nyllcorner 0\n"
                                    "cellsize 1\n1 2\n"));
    EXPECT_EQ(importer_.pointsRead, 2);
    EXPECT_EQ(importer_.pointsKept, 0);
    // A nan cell counts as no data beside the declared -9999, which leaves nothing read and makes
    // the call fail.
    EXPECT_FALSE(ReadGrid(importer_, Header + "-9999 -9999 -9999\n-9999 nan -9999\n"));
    EXPECT_EQ(importer_.readError, PointReadNothing);
    EXPECT_EQ(PointReadMessage(importer_.readError), 34);
}

TEST_F(AscGridReaderTest, HeaderByKeywords)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<Xyz> points;
    };
    // Expected places follow from the header. XLLCENTER 5 is used as it stands, without the half
    // cell; the corner 0,5 with cell size 1 gives a first centre of 1, a decimal comma being
    // accepted. The 0 in the first case is dropped because it equals that grid's no-data value.
    const Case cases[] = {
        {"any order and case, centres half a cell from the corner",
         "NROWS 1\nNCOLS 2\nCELLSIZE 2\nXLLCENTER 5\nYLLCENTER 7\nNODATA_VALUE 0\n3 0\n",
         {{5, 7, 3}}},
        {"no no-data value: every cell is a point",
         "ncols 2\nnrows 1\nxllcorner 0\nyllcorner 0\ncellsize 1\n0 -9999\n",
         {{0.5, 0.5, 0}, {1.5, 0.5, -9999}}},
        {"a real no-data value is compared as a real",
         "ncols 3\nnrows 1\nxllcorner 0\nyllcorner 0\ncellsize 1\nnodata_value -9999.5\n"
         "-9999.5 -9999 -9999.50\n",
         {{1.5, 0.5, -9999}}},
        {"NaN cells are no data",
         "ncols 2\nnrows 1\nxllcorner 0\nyllcorner 0\ncellsize 1\nnodata_value nan\nnan 4\n",
         {{1.5, 0.5, 4}}},
        {"a one-column grid of one-digit values keeps every row",
         "ncols 1\nnrows 3\nxllcorner 0\nyllcorner 0\ncellsize 1\n5\n\n6\n7\n",
         {{0.5, 2.5, 5}, {0.5, 1.5, 6}, {0.5, 0.5, 7}}},
        {"rows wrapped over lines and values in exponent form",
         "ncols 3\nnrows 1\nxllcorner 0,5\nyllcorner 1e1\ncellsize 1.0E+00\n.270E+01\n1e1 ,5\n",
         {{1, 10.5, 2.7}, {2, 10.5, 10}, {3, 10.5, 0.5}}},
        {"a trailing blank is no cell", Header + "1 2 3 \n4 5 6\t\n",
         {{105, 215, 1}, {115, 215, 2}, {125, 215, 3}, {105, 205, 4}, {115, 205, 5},
          {125, 205, 6}}},
        {"CR line ends", "ncols 2\rnrows 1\rxllcorner 0\ryllcorner 0\rcellsize 1\r1 2\r",
         {{0.5, 0.5, 1}, {1.5, 0.5, 2}}},
        {"a UTF-8 mark", "\xEF\xBB\xBFncols 1\nnrows 1\nxllcorner 0\nyllcorner 0\ncellsize 1\n9",
         {{0.5, 0.5, 9}}},
        {"projected coordinates",
         "ncols 2\nnrows 2\nxllcorner 500000\nyllcorner 6600000\ncellsize 0.5\n1 2\n3 4\n",
         {{500000.25, 6600000.75, 1}, {500000.75, 6600000.75, 2}, {500000.25, 6600000.25, 3},
          {500000.75, 6600000.25, 4}}},
    };
    // The order is useful: the first case declares 0 as no data and the second declares none yet
    // expects its 0 as a point, so a no-data value carried over between reads would show up.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ReadGrid(importer_, c.text)) << importer_.readError;
        ExpectPoints(importer_, c.points);
    }
}

TEST_F(AscGridReaderTest, SemicolonsAndSkipFirstRow)
{
    // The semicolon separates the cells while the header keeps its blanks. The skipped first row
    // is the title, the blank before 3 is ignored, and the semicolon closing the row adds no
    // fourth cell.
    importer_.delimiterKind = 2;
    importer_.delimiterChar = ';';
    importer_.skipFirstRow = 1;
    ASSERT_TRUE(ReadGrid(importer_, "exported grid\nncols 3\nnrows 1\nxllcorner 0\nyllcorner 0\n"
                                    "cellsize 1\n1;2; 3;\n"));
    ExpectPoints(importer_, {{0.5, 0.5, 1}, {1.5, 0.5, 2}, {2.5, 0.5, 3}});
}

// The filter's default distance of the grid is 1.0: neighbours of 1 m cells fall inside it.
TEST_F(AscGridReaderTest, DefaultFilterOnMetreCells)
{
    // A new importer, because the fixture's own has its filter distance set to 0.
    ASCFileCls fresh;
    EXPECT_EQ(fresh.filterDistance, 1.0);
    EXPECT_EQ(fresh.delimiterKind, 3);
    EXPECT_EQ(fresh.minimumSpaces, 1);
    fresh.path = Write("grid.asc", "ncols 3\nnrows 1\nxllcorner 0\nyllcorner 0\ncellsize 1\n"
                                   "1 2 3\n");
    ASSERT_TRUE(ReadAscGridFile(fresh, false));
    // Centres lie at 0.5, 1.5 and 2.5. The second is exactly 1.0 from the first and is dropped;
    // the third is measured from the last kept point, 2.0 away, and stays.
    EXPECT_EQ(fresh.pointsRead, 3);
    EXPECT_EQ(fresh.pointsKept, 2);
    EXPECT_EQ(fresh.points[1].x, 2.5);
}

// A grid that claims far more cells than the file holds is refused without reserving them.
TEST_F(AscGridReaderTest, ClaimedSizeIsBoundByTheFile)
{
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(ReadGrid(importer_, "ncols 2000000000\nnrows 2000000000\nxllcorner 0\n"
                                     "yllcorner 0\ncellsize 1\n1 2 3\n"));
    EXPECT_EQ(importer_.readError, PointReadGridHeader);  // more than 2^31 cells
    // 46340 squared is 2147395600, just under 2^31, so this header passes the size limit and the
    // read fails on the three cells found.
    EXPECT_FALSE(ReadGrid(importer_, "ncols 46340\nnrows 46340\nxllcorner 0\nyllcorner 0\n"
                                     "cellsize 1\n1 2 3\n"));
    EXPECT_EQ(importer_.readError, PointReadGridTooFewCells);
    EXPECT_EQ(importer_.points.count, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

// Bad input of both readers: each a clear error, never a crash.
TEST_F(AscGridReaderTest, BadInput)
{
    struct Case {
        const char* name;
        std::string bytes;
        Int32 gridError;   // PointReadOk: read
        Int32 textError;
    };
    const std::string head5 = "ncols 3\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\n";
    // The explicit length keeps the zero bytes; built from the literal alone, the string would end
    // at the first of them.
    const std::string binary("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    // The readers often disagree: the text reader passes over lines that give no point and
    // succeeds if one line of three numbers remains. The grid reader counts cells across line
    // ends, so a short row leaves 5 of 6 cells and a long one makes 7.
    const Case cases[] = {
        {"empty file", "", PointReadEmpty, PointReadEmpty},
        {"blanks and line ends only", " \n\r\n\t\n", PointReadEmpty, PointReadEmpty},
        {"header of four keywords", "ncols 3\nnrows 2\nxllcorner 0\ncellsize 1\n1 2 3\n4 5 6\n",
         PointReadGridHeader, PointReadOk},
        {"a keyword twice", "ncols 3\n" + head5 + "1 2 3\n4 5 6\n", PointReadGridHeader,
         PointReadOk},
        {"a keyword without its value", "ncols\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\n",
         PointReadGridHeader, PointReadNothing},
        {"ncols not a whole number", "ncols 2.5\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\n",
         PointReadGridHeader, PointReadNothing},
        {"ncols 0", "ncols 0\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\n",
         PointReadGridHeader, PointReadNothing},
        {"NaN cellsize", "ncols 3\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize nan\n1 2 3\n",
         PointReadGridHeader, PointReadOk},
        {"negative cellsize", "ncols 3\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize -1\n",
         PointReadGridHeader, PointReadNothing},
        {"huge cellsize", "ncols 3\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1e308\n1 2 3\n",
         PointReadGridHeader, PointReadOk},
        {"non-numeric cell", head5 + "1 2 x\n4 5 6\n", PointReadGridCell, PointReadOk},
        {"short row", head5 + "1 2\n4 5 6\n", PointReadGridTooFewCells, PointReadOk},
        {"long row", head5 + "1 2 3 4\n4 5 6\n", PointReadGridTooManyCells, PointReadOk},
        {"more rows than nrows", head5 + "1 2 3\n4 5 6\n7 8 9\n", PointReadGridTooManyCells,
         PointReadOk},
        {"file ending mid-line", head5 + "1 2 3\n4 5", PointReadGridTooFewCells, PointReadOk},
        {"no cells at all", head5, PointReadGridTooFewCells, PointReadNothing},
        {"words only", "survey of the site\nno points yet\n", PointReadGridHeader,
         PointReadNothing},
        {"binary file", binary, PointReadNotText, PointReadNotText},
        {"UTF-16 text", std::string("\xFF\xFEn\0c\0", 6), PointReadNotText, PointReadNotText},
    };
    // Set once for all cases, with the same delimiter values as the grid's defaults.
    TextFileCls text;
    text.columnLayout = 3;
    text.delimiterKind = 3;
    text.minimumSpaces = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadGrid(importer_, c.bytes), c.gridError == PointReadOk);
        EXPECT_EQ(importer_.readError, c.gridError);
        if (c.gridError != PointReadOk) {
            EXPECT_EQ(importer_.points.count, 0);
            // Holds even when cells were parsed before the error, as with the 1 and 2 ahead of the
            // x.
            EXPECT_EQ(importer_.pointsRead, 0);
            EXPECT_EQ(PointReadMessage(importer_.readError), 8);
        }
        if (c.textError == PointReadNothing) {
            EXPECT_EQ(PointReadMessage(c.textError), 34);
        }
        EXPECT_EQ(ReadText(text, c.bytes), c.textError == PointReadOk);
        EXPECT_EQ(text.readError, c.textError);
    }
    EXPECT_EQ(PointReadMessage(PointReadOk), 0);
}

TEST_F(AscGridReaderTest, MissingFileCannotBeOpened)
{
    // The path is set directly, since ReadGrid takes a grid's contents. A missing file has its own
    // error, apart from PointReadEmpty.
    importer_.path = HostPath(folder_ / "missing.asc");
    EXPECT_FALSE(ReadAscGridFile(importer_, false));
    EXPECT_EQ(importer_.readError, PointReadOpenFailed);
    TextFileCls text;
    text.path = importer_.path;
    EXPECT_FALSE(ReadTextPointFile(text, false));
    EXPECT_EQ(text.readError, PointReadOpenFailed);
}
