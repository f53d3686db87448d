// tests/import/ImportLinesTest.cpp - the lines of an importer's file as the option dialogs read
// them, and the guess of the format: line ends (also split between the reading blocks), blanks
// and tabs, zero bytes, the preview's five lines, runs of blanks to tabs, the fields of a line,
// the commonest run, the text and grid guesses on a table of small files, and bad input.
#include "PointFileTesting.h"

#include "import/ImportLines.h"

#include "StandInFiles.h"


namespace {

// Each test writes a few bytes to a file, attaches it to an importer and calls the line readers or
// format guesses on it. The importer carries the state between calls: ReadNextLine starts at
// readPosition and moves it past the line it returns, with dataLength as the limit. The guesses
// run only while their detect flag is set, clear it, and leave delimiter, decimal mark and layout
// in the importer. The helpers turn host strings into UTF-8 so that whole lists can be compared at
// once.
class ImportLinesTest : public PointFileTest {
protected:
    void Open(BaseFileCls& importer, const std::string& bytes) { OpenChannel(importer, bytes); }
    // Every line up to the end of the file.
    static std::vector<std::string> AllLines(BaseFileCls& importer)
    {
        std::vector<std::string> lines;
        // Ends only when the position reaches dataLength, so this suits files whose length is
        // stated truly; with a length beyond the real end the loop would never finish.
        while (importer.readPosition < importer.dataLength)
            lines.push_back(Utf8(ReadNextLine(importer)));
        return lines;
    }
    // The lines up to the first that does not move the read position.
    static std::vector<std::string> LinesWhileMoving(BaseFileCls& importer)
    {
        std::vector<std::string> lines;
        for (;;) {
            // The position decides, not the text: an empty line also gives an empty text but moves
            // past its line end, while the end of the data or a failed read leaves the position
            // unchanged.
            const Int32 before = importer.readPosition;
            const MV_String line = ReadNextLine(importer);
            if (importer.readPosition == before)
                return lines;
            lines.push_back(Utf8(line));
        }
    }
    static std::vector<std::string> Texts(const MV_List<MV_String>& list)
    {
        std::vector<std::string> texts;
        for (Int32 i = 0; i < list.count; ++i)
            texts.push_back(Utf8(list[i]));
        return texts;
    }
};

TEST_F(ImportLinesTest, LineEndsBlanksAndZeroBytes)
{
    // With 4095 characters the CR is byte 4096 and the next byte opens a new block. If that byte
    // is LF it must be taken as part of the same line end; if it is "y" it must not be lost.
    const std::string longLine(4095, 'x');  // its end falls on the end of a reading block
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    // CR LF counts as one line end, but CR CR and LF CR count as two, which gives the empty line
    // between "a" and "b". A last line without a line end is still returned. The zero-byte case
    // passes the length 4, because a string built from the bare literal would stop at the zero.
    const Case cases[] = {
        {"LF", "a\nb\n", {"a", "b"}},
        {"CR LF", "a\r\nb", {"a", "b"}},
        {"CR alone", "a\rb", {"a", "b"}},
        {"CR CR", "a\r\rb", {"a", "", "b"}},
        {"LF CR", "a\n\rb", {"a", "", "b"}},
        {"blanks trimmed, tabs kept", "  x\t y  \n\t x\t\n", {"x\t y", "\t x\t"}},
        {"a zero byte appends nothing", std::string("a\0b\n", 4), {"ab"}},
        {"a lone CR", "\r", {""}},
        {"CR LF across two blocks", longLine + "\r\ny", {longLine, "y"}},
        {"CR across two blocks", longLine + "\ry", {longLine, "y"}},
        {"a line over several blocks", std::string(10000, 'z') + "\nq", {std::string(10000, 'z'), "q"}},
        {"system code page", "caf\xE9\n", {"caf\xC3\xA9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextFileCls importer;
        Open(importer, c.bytes);
        EXPECT_EQ(AllLines(importer), c.lines);
        EXPECT_EQ(importer.readPosition, importer.dataLength);
        // An empty text alone does not tell the end from an empty line, so the position is checked
        // as well.
        EXPECT_EQ(ReadNextLine(importer).length, 0u) << "at the end: the empty text";
        EXPECT_EQ(importer.readPosition, importer.dataLength) << "and the position stays";
    }
}

// One read of the file brings a whole block: a line of 3000 bytes needs one read only, and a
// failing read gives the empty text with the position where it was.
TEST_F(ImportLinesTest, ReadsInBlocksAndStopsAtAFailure)
{
    TextFileCls importer;
    Open(importer, std::string(3000, 'a') + "\nnext\n");
    // Lets one read succeed and fails the next. The file is 3006 bytes long, so the first line and
    // its line end fit into a single block.
    StandIn::InjectFileErrorAfter(1, StandIn::FileOperation::Read, IO::IOErr_System);
    EXPECT_EQ(ReadNextLine(importer).length, 3000u);
    EXPECT_EQ(StandIn::InjectedFileErrors(), 0) << "the line took one read";
    // The first block already held "next", yet this call reads the file again: nothing read ahead
    // is kept between calls, only the position.
    EXPECT_EQ(ReadNextLine(importer).length, 0u) << "the injected failure";
    EXPECT_EQ(StandIn::InjectedFileErrors(), 1);
    // 3000 characters and the LF: the position after the first line, which the failed read did not
    // move.
    EXPECT_EQ(importer.readPosition, 3001);
    StandIn::StopFileErrors();
    // Because the failure left the position alone, the same call simply succeeds when repeated.
    EXPECT_EQ(Utf8(ReadNextLine(importer)), "next");

    // A length beyond the file's end, a position beyond the length, no channel.
    Open(importer, "a\nb");
    // The file has 3 bytes but claims 1000. The reader has to stop moving after "b", which is why
    // the lines are gathered by movement and not up to dataLength.
    importer.dataLength = 1000;
    EXPECT_EQ(LinesWhileMoving(importer), (std::vector<std::string>{"a", "b"}));
    importer.readPosition = 5000;
    EXPECT_EQ(ReadNextLine(importer).length, 0u);
    importer.channel = nullptr;
    // Back to a valid position, so that the missing channel is the only reason for the empty text.
    importer.readPosition = 0;
    EXPECT_EQ(ReadNextLine(importer).length, 0u);
}

// Empty lines are dropped but still use up one of the five places: "1, 2, empty, 4, 5" gives four
// lines and never reaches "6". The skipped header line uses no place, so five lines can still
// follow it.
TEST_F(ImportLinesTest, PreviewLinesAreTheNonEmptyOfFive)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool skip;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"three lines, the first skipped", "h\n1\n2\n", true, {"1", "2"}},
        {"an empty third line takes a place", "1\n2\n\n4\n5\n6\n", false, {"1", "2", "4", "5"}},
        {"never beyond the fifth", "1\n2\n3\n4\n5\n6\n7\n", false, {"1", "2", "3", "4", "5"}},
        {"the skipped line and five after it", "h\n1\n2\n3\n4\n5\n6\n", true,
         {"1", "2", "3", "4", "5"}},
        {"an empty file", "", false, {}},
        {"only empty lines", "\n\n  \n\r\n", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextFileCls importer;
        Open(importer, c.bytes);
        importer.readPosition = importer.dataLength;  // the preview starts again at the start
        MV_List<MV_String> lines;
        ReadPreviewLines(importer, c.skip, lines);
        EXPECT_EQ(Texts(lines), c.lines);
    }
}

// A run becomes one tab when it has at least the minimum number of blanks, and shorter runs stay
// as they are: with minimum 3, "a  b   c" keeps its two blanks and turns the three into a tab. A
// leading run counts like an inner one.
TEST_F(ImportLinesTest, RunsOfBlanksBecomeTabs)
{
    struct Case {
        Int32 kind;
        Int32 minimum;
        const char* line;
        const char* result;
    };
    const Case cases[] = {
        {3, 3, "a  b   c", "a  b\tc"},
        {3, 3, "   a", "\ta"},
        {3, 1, "a b  c    d", "a\tb\tc\td"},
        {3, 40, "a" "                                       " "b", "a" "                                       " "b"},  // 39
        {3, 40, "a" "                                        " "b", "a\tb"},  // 40
        {3, 1, "a b  ", "a\tb  "},  // trailing blanks are never a tab
        {1, 1, "a b", "a b"},       // other kinds change nothing
        {2, 1, "a b", "a b"},
        {3, 2, "", ""},
    };
    for (const Case& c : cases) {
        MV_String line = FromUtf8(c.line);
        // The line is changed in place, so each case builds its own.
        ReplaceSpaceRunsWithTab(c.kind, c.minimum, line);
        EXPECT_EQ(Utf8(line), c.result) << "\"" << c.line << "\" N " << c.minimum;
    }
}

// A line with n separators gives n + 1 fields, so empty fields at the start, in the middle and at
// the end keep their columns. An empty text is one empty field, and separator 0 never splits.
TEST_F(ImportLinesTest, FieldsOfALine)
{
    struct Case {
        const char* text;
        char separator;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"1;2;;x", ';', {"1", "2", "", "x"}},
        {"1;2;", ';', {"1", "2", ""}},
        {";1", ';', {"", "1"}},
        {"", ';', {""}},
        {"1;2", 0, {"1;2"}},
    };
    for (const Case& c : cases) {
        MV_List<MV_String> fields;
        SplitLineByChar(c.text, c.separator, fields);
        EXPECT_EQ(Texts(fields), c.fields) << c.text;
    }
    MV_List<MV_String> fields;
    // An old entry shows that the list is emptied even when there is no text to split.
    fields.Insert(FromUtf8("old"), -1);
    SplitLineByChar(nullptr, ';', fields);
    EXPECT_EQ(fields.count, 0) << "no text, no field";
}

TEST_F(ImportLinesTest, CommonestRunOfBlanks)
{
    struct Case {
        const char* line;
        Int32 commonest;
        Int32 minimum;
    };
    // The minimum follows the commonest run but stops at 3 here: runs of 8 give 3, runs of 2 give
    // 2. A line without any run gives 1 for both.
    const Case cases[] = {
        {"1 2 3", 1, 1},
        {"1        2        3", 8, 3},
        {"1  2   3  4   5", 2, 2},        // two of 2, two of 3: the shorter wins
        {"1  2 3  4", 2, 2},
        {"1 2", 1, 1},
        {"123", 1, 1},                     // no run
        {"1 2  ", 1, 1},                   // the trailing run does not count
    };
    for (const Case& c : cases) {
        TextFileCls importer;
        // The run length is worked out only for kind 3, the blank-separated files; with another
        // kind the call would leave the fields untouched.
        importer.delimiterKind = 3;
        DetectSpaceRunLength(importer, FromUtf8(c.line));
        EXPECT_EQ(importer.commonestRun, c.commonest) << c.line;
        EXPECT_EQ(importer.minimumSpaces, c.minimum) << c.line;
    }
    TextFileCls importer;
    importer.delimiterKind = 3;
    // Both runs are 51 long, so counting them would give 51; the result is 1, the same as for a
    // line with no run.
    const std::string long51 = "1" + std::string(51, ' ') + "2" + std::string(51, ' ') + "3";
    DetectSpaceRunLength(importer, FromUtf8(long51));
    EXPECT_EQ(importer.commonestRun, 1) << "runs of 51 and more are not counted";
    importer.delimiterKind = 1;
    // 7 is a marker: the line "1 2" would set it to 1 if the function ran for kind 1.
    importer.commonestRun = 7;
    DetectSpaceRunLength(importer, FromUtf8("1 2"));
    EXPECT_EQ(importer.commonestRun, 7) << "only for a run of blanks";
}

// The guess on the first line holding two numbers (the second line when none does).
TEST_F(ImportLinesTest, TextFormatGuess)
{
    struct Case {
        const char* name;
        std::string bytes;
        Int32 kind;
        char character;
        Int32 minimum;
        Int32 decimal;
        Int32 layout;
    };
    // Kinds are 1 tab, 2 semicolon, 3 blanks, 4 comma; decimal 1 is the point and 2 the comma.
    // Kind 3 still expects a tab as its character, in line with ReplaceSpaceRunsWithTab turning
    // runs into tabs. Layouts are 3 for x y z, 1 with a code after, 2 with a code before, 7 for x
    // y z code comment and 6 for code x y z comment. With five fields a whole number in front is
    // read as the code: "1,6600000.123,..." gives 6, while "1.5,2.5,..." gives 7.
    const Case cases[] = {
        {"code and three numbers, two blanks apart", "anything at all\nP1  1200.50  830.25  12.0\n",
         3, '\t', 2, 1, 2},
        {"tabs, x y z", "h\n1\t2\t3\n", 1, '\t', 3, 1, 3},
        {"tabs, x y z code", "h\n1.5\t2.5\t3\tA\n", 1, '\t', 3, 1, 1},
        {"semicolons, integers", "h\n1;2;3\n", 2, ';', 3, 1, 3},
        {"semicolons, x y z code comment", "h\n1.0;2.0;3.0;A;note\n", 2, ';', 3, 1, 7},
        {"semicolons, code x y z comment", "h\nP;1;2;3;note\n", 2, ';', 3, 1, 6},
        {"comma decimals with tabs", "h\n1,5\t2,5\t3,5\n", 1, '\t', 3, 2, 3},
        {"comma decimals with semicolons", "h\nP1;12,5;8;1\n", 2, ';', 3, 2, 2},
        {"runs of eight blanks", "h\n1        2        3\n", 3, '\t', 3, 1, 3},
        {"single blanks, five fields", "h\n1 2 3 A B\n", 3, '\t', 1, 1, 7},
        {"more than five fields", "h\nA;1;2;3;x;y;z\n", 2, ';', 3, 1, 6},
        {"one field: no delimiter", "h\n12.5\n", 1, '\t', 3, 1, 3},
        {"a single line", "1\t2\t3\n", 1, '\t', 3, 1, 3},
        {"an empty second line", "1;2;3\n\n4;5;6\n", 2, ';', 3, 1, 3},
        {"a header, then a short line", "X;Y;Z\n7\n1;2;3;A\n", 2, ';', 3, 1, 1},
        {"commas with decimal points", "100.5,200.25,10.0\n", 4, ',', 3, 1, 3},
        {"commas under a header", "X,Y,Z\n1.5,2.5,3.5\n", 4, ',', 3, 1, 3},
        {"commas and blanks after them", "1.5, 2.5, 3.5, A\n", 4, ',', 3, 1, 1},
        {"commas between whole numbers", "h\n1,2,3\n", 4, ',', 3, 1, 3},
        {"commas as decimal marks between blanks", "h\n1,5 2,5 3,5\n", 3, '\t', 1, 2, 3},
        {"a numbered list: the number is the code", "1,6600000.123,500000.456,101.5,TREE\n",
         4, ',', 3, 1, 6},
        {"five fields led by a real", "1.5,2.5,3.5,12,TREE\n", 4, ',', 3, 1, 7},
        {"no line with two numbers: the second", "a b\nc d e\n", 3, '\t', 1, 1, 3},
        {"an empty file", "", 1, '\t', 3, 1, 3},
        {"two tabs win over semicolons", "h\n1;2\t3;4\t5\n", 1, '\t', 3, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextFileCls importer;
        // A new importer for each case, so fields the guess leaves alone show their initial
        // values, such as the minimum of 3 where the delimiter is not blanks.
        Open(importer, c.bytes);
        importer.detectFormat = 1;
        DetectTextFileFormat(importer);
        EXPECT_EQ(importer.delimiterKind, c.kind);
        EXPECT_EQ(importer.delimiterChar, c.character);
        EXPECT_EQ(importer.minimumSpaces, c.minimum);
        EXPECT_EQ(importer.decimalSeparator, c.decimal);
        EXPECT_EQ(importer.columnLayout, c.layout);
        // The guess clears its own flag, so a second call would not overwrite what has been set
        // since.
        EXPECT_EQ(importer.detectFormat, 0);
    }
}

// Only while the detect flag is set; layouts 4 and 5 are never guessed.
TEST_F(ImportLinesTest, TextGuessOnlyWhenAskedAndNeverLayoutsFourAndFive)
{
    TextFileCls importer;
    Open(importer, "h\n1;2;3;4\n");
    importer.detectFormat = 0;
    // Layout 5 is set by hand and must survive, and the kind stays 1 although the line is split by
    // semicolons: without the flag nothing is guessed.
    importer.columnLayout = 5;
    DetectTextFileFormat(importer);
    EXPECT_EQ(importer.columnLayout, 5);
    EXPECT_EQ(importer.delimiterKind, 1);
    // Four fields with only two numbers, the shapes that come closest to a layout without a full x
    // y z. The importer is reused, so the first round starts with layout 5 and the guess has to
    // replace it.
    for (const char* second : {"1 2 A B", "1;2;A;B", "1\t2\tB\tA", "A B 1 2"}) {
        Open(importer, std::string("h\n") + second + "\n");
        importer.detectFormat = 1;
        DetectTextFileFormat(importer);
        EXPECT_NE(importer.columnLayout, 4) << second;
        EXPECT_NE(importer.columnLayout, 5) << second;
    }
}

TEST_F(ImportLinesTest, GridSeparatorsGuessedFromTheFirstRow)
{
    // The header itself holds blanks and decimal points. The case "1,5;2;3" must still give
    // semicolon and decimal comma, so the guess has to come from the first data row and not from
    // these lines.
    const std::string header =
        "ncols 3\nnrows 2\nxllcorner 612000.5\nyllcorner 6543000.25\ncellsize 10\n"
        "NODATA_value -9999\n";
    struct Case {
        const char* name;
        std::string rows;
        Int32 kind;
        char character;
        Int32 decimal;
    };
    const Case cases[] = {
        {"single blanks", "1 2 3\n4 5 6\n", 3, '\t', 1},
        {"tabs", "1.5\t2\t3\n", 1, '\t', 1},
        {"semicolons with comma decimals", "1,5;2;3\n", 2, ';', 2},
        {"one value: the tab", "7\n", 1, '\t', 1},
        {"no rows", "", 1, '\t', 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASCFile::ASCFileCls importer;
        Open(importer, header + c.rows);
        importer.detect = 1;
        DetectAscFileFormat(importer);
        EXPECT_EQ(importer.delimiterKind, c.kind);
        EXPECT_EQ(importer.delimiterChar, c.character);
        // The grid guess sets 1 in every case, even for tabs and for no rows, unlike the text
        // guess, which leaves 3 where the delimiter is not blanks.
        EXPECT_EQ(importer.minimumSpaces, 1);
        EXPECT_EQ(importer.decimalSeparator, c.decimal);
        EXPECT_EQ(importer.detect, 0);
    }

    ASCFile::ASCFileCls importer;
    Open(importer, header + "1 2 3\n\n4 -9999 6\n");
    AscPreviewHeader values;
    MV_List<MV_String> rows;
    // Runs without a format guess before it: the header values and the rows are read from the raw
    // lines.
    ReadAscPreview(importer, values, rows);
    EXPECT_EQ(values.ncols, 3);
    EXPECT_EQ(values.nrows, 2);
    EXPECT_DOUBLE_EQ(values.xllcorner, 612000.5);
    EXPECT_DOUBLE_EQ(values.yllcorner, 6543000.25);
    EXPECT_DOUBLE_EQ(values.cellsize, 10.0);
    EXPECT_EQ(values.noData, -9999);
    // The empty line between the rows is dropped, and the no-data value stays in the row as plain
    // text.
    EXPECT_EQ(Texts(rows), (std::vector<std::string>{"1 2 3", "4 -9999 6"}));
}

// Empty files, binary bytes and very long lines are read without a fault.
TEST_F(ImportLinesTest, BadInputIsReadWithoutAFault)
{
    std::string binary;
    // 37 is odd, so each 256 bytes in a row hold every byte value once, among them zero, CR, LF,
    // tab and the separators.
    for (int i = 0; i < 3000; ++i)
        binary.push_back(char((i * 37) & 0xFF));
    // The second line has over two million characters: one number of 1048576 digits, then as many
    // semicolons, which would split into 1048577 fields.
    const std::string longLine =
        "h\n" + std::string(1 << 20, '7') + " " + std::string(1 << 20, ';') + "\n";
    // The other inputs are nothing at all, 5000 empty lines ended by CR, and a single line whose
    // leading blanks fill many reading blocks before the "x".
    for (const std::string& bytes : {std::string(), binary, longLine, std::string(5000, '\r'),
                                     std::string(70000, ' ') + "x"}) {
        TextFileCls text;
        Open(text, bytes);
        text.detectFormat = 1;
        DetectTextFileFormat(text);
        // No particular guess is expected from such bytes, only a layout within the valid range 1
        // to 7.
        EXPECT_GE(text.columnLayout, 1);
        EXPECT_LE(text.columnLayout, 7);
        MV_List<MV_String> lines;
        ReadPreviewLines(text, true, lines);
        // The limit of five holds however many lines the file has, here up to 5000.
        EXPECT_LE(lines.count, 5);
        for (Int32 i = 0; i < lines.count; ++i)
            ReplaceSpaceRunsWithTab(3, 1, lines[i]);

        ASCFile::ASCFileCls grid;
        // The same bytes go through the grid readers, although none of them has a grid header;
        // again only the limit on the rows is fixed.
        Open(grid, bytes);
        grid.detect = 1;
        DetectAscFileFormat(grid);
        AscPreviewHeader values;
        MV_List<MV_String> rows;
        ReadAscPreview(grid, values, rows);
        EXPECT_LE(rows.count, 5);
    }
}

}  // namespace
