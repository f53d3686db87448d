// tests/import/ImportPreviewsTest.cpp - the previews' texts: blanks and tabs made visible in the
// raw text, and each line of the field preview split and formatted by its column layout, with
// the unit, the swap and the placeholders of missing fields; the rows of the grid preview.
#include "PointFileTesting.h"

#include "import/ImportPreviews.h"

namespace {

class ImportPreviewsTest : public PointFileTest {};

TEST_F(ImportPreviewsTest, RawTextShowsBlanksAndTabs)
{
    MV_List<MV_String> lines;
    lines.Insert(FromUtf8("1 2\t3"), -1);
    lines.Insert(FromUtf8("P\t\tx"), -1);
    EXPECT_EQ(Utf8(PreviewRawText(lines)),
              "1\xE2\x80\xA2" "2\xC2\xBB   3\r\nP\xC2\xBB   \xC2\xBB   x\r\n");
    EXPECT_EQ(PreviewRawText(MV_List<MV_String>()).length, 0u);
}

// The field preview of one line; "→" in the comments stands for a tab.
TEST_F(ImportPreviewsTest, FieldPreviewByLayout)
{
    constexpr double Metre = 1.0;
    struct Case {
        const char* line;
        char delimiter;
        Int32 layout;
        bool swap;
        double unit;
        const char* shown;
    };
    const Case cases[] = {
        {"101.5\t200.25\t10", '\t', 3, false, Metre, "101.5\t200.25\t10"},
        {"P7;12,5;8", ';', 2, false, Metre, "P7\t12.5\t8\t0"},  // z missing: "0.0"
        {"1;2", ';', 1, false, Metre, "1\t2\t0\t "},            // code missing: a blank
        {"1\t2\t3", '\t', 3, true, Metre, "2\t1\t3"},
        {"A\t1\t2\t3.75\tnote", '\t', 6, false, 0.01, "A\t0.01\t0.02\t3.75\tnote"},
        {"1\t2\t3\tC\tremark", '\t', 7, false, 0.3048, "0.3048\t0.6096\t3\tC\tremark"},
        {"1\t2\tC\tremark", '\t', 4, false, Metre, "1\t2\tC\tremark"},
        {"1\t2\tremark\tC", '\t', 5, false, Metre, "1\t2\tremark\tC"},
        {"1\t2\t3\tC", '\t', 1, false, 0.001, "0.001\t0.002\t0.003\tC"},
        {"6543210.5\t612345.25\t1", '\t', 3, false, Metre, "6.54321e+06\t612345\t1"},
        {"0.5\t0.5\t0.5", '\t', 3, false, 0.0254, "0.0127\t0.0127\t0.0127"},
        {"x\t\t7", '\t', 3, false, Metre, "1.79769e+308\t0\t7"},  // no digit; an empty field
        {"1\t2\t3\t4\t5\t6\t7", '\t', 3, false, Metre, "1\t2\t3"},  // fields beyond the layout
        {"1 2 3", '\t', 3, false, Metre, "1\t0\t0"},             // no delimiter: one field
        {"1\t2", '\t', 7, false, Metre, "1\t2\t0.0\t \t "},       // z of layout 7 as its text
        {"1\t2\t3", '\t', 0, false, Metre, "1\t2\t3"},            // no layout: as layout 3
    };
    for (const Case& c : cases) {
        MV_String line = FromUtf8(c.line);
        FormatPreviewLine(c.layout, c.delimiter, c.swap, c.unit, line);
        EXPECT_EQ(Utf8(line), c.shown) << c.line << " layout " << c.layout;
    }
}

// "1 2 3" is x, y, z of the grid's first value at its row, projected coordinates included.
TEST_F(ImportPreviewsTest, GridPreviewRows)
{
    AscPreviewHeader header;
    header.ncols = 3;
    header.nrows = 4;
    header.xllcorner = 612000.0;
    header.yllcorner = 6543000.0;
    header.cellsize = 10.0;
    struct Case {
        const char* line;
        Int32 row;
        bool swap;
        double unit;
        const char* shown;
    };
    const Case cases[] = {
        {"12.5 13 14", 0, false, 1.0, "612000\t6.54303e+06\t12.5"},
        {"12.5 13 14", 3, false, 1.0, "612000\t6.543e+06\t12.5"},
        {"12.5 13 14", 0, true, 1.0, "6.54303e+06\t612000\t12.5"},
        {"250 1", 1, false, 0.01, "6120\t65430.2\t2.5"},
        {"", 0, false, 1.0, "612000\t6.54303e+06\t0"},
    };
    for (const Case& c : cases) {
        MV_String line = FromUtf8(c.line);
        FormatAscPreviewRow(header, c.row, ' ', c.swap, c.unit, line);
        EXPECT_EQ(Utf8(line), c.shown) << c.line << " row " << c.row;
    }
}

}  // namespace
