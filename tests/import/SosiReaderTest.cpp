// tests/import/SosiReaderTest.cpp - the SOSI reader: header values, object lines and types,
// line ends, character sets, bad input and the importer's reset.
#include "SosiTesting.h"

#include <cmath>
#include <string>

namespace {

// One curve of type Veg with two points, five lines long. Other tests count on that length: adding
// a line here changes the expected line count of 11 in the line end test.
const char* const Kurve = ".KURVE 1:\n..OBJTYPE Veg\n..NØ\n100 200\n110 210\n";

TEST_F(SosiTest, HeaderOriginMinimumAndMaximumInEitherOrder)
{
    // The expected pairs are east first, then north, whichever way the header writes them:
    // "...ORIGO-NØ 5 7" has north 5 and east 7, so the origin is {7, 5}. Minimum and maximum are
    // swapped in the same way. They stay as written and are not multiplied by the unit: with unit
    // 0.01 the minimum east is still 200000. A missing pair gives zeros and a missing unit gives
    // 1.0.
    struct Case {
        const char* name;
        std::string header;
        double origin[2], minimum[2], maximum[2], unit;
    } cases[] = {
        {"north first", "...ORIGO-NØ 6650000 250000\n...ENHET 0.01\n..OMRÅDE\n"
                        "...MIN-NØ 6600000 200000\n...MAX-NØ 6700000 300000\n",
         {250000, 6650000}, {200000, 6600000}, {300000, 6700000}, 0.01},
        {"east first", "...ORIGO-ØN 250000 6650000\n...ENHET 0.01\n..OMRÅDE\n"
                       "...MIN-ØN 200000 6600000\n...MAX-ØN 300000 6700000\n",
         {250000, 6650000}, {200000, 6600000}, {300000, 6700000}, 0.01},
        {"no minimum, no unit", "...ORIGO-NØ 5 7\n...MAX-NØ 9 8\n", {7, 5}, {0, 0}, {8, 9}, 1.0},
        {"only the first of each counts", "...ORIGO-NØ 5 7\n...ORIGO-NØ 1 1\n...ENHET 2\n"
                                          "...ENHET 3\n", {7, 5}, {0, 0}, {0, 0}, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SOSIFileCls importer;
        // The header text is put together by hand instead of through SosiFile, so that a case can
        // leave out or repeat a value.
        ASSERT_TRUE(Read(importer, ".HODE\n" + c.header + Kurve + ".SLUTT\n"));
        const SOSIFileData& file = importer.files[0];
        EXPECT_EQ(file.origin[0], c.origin[0]);
        EXPECT_EQ(file.origin[1], c.origin[1]);
        EXPECT_EQ(file.minimum[0], c.minimum[0]);
        EXPECT_EQ(file.minimum[1], c.minimum[1]);
        EXPECT_EQ(file.maximum[0], c.maximum[0]);
        EXPECT_EQ(file.maximum[1], c.maximum[1]);
        EXPECT_EQ(file.unit, c.unit);
        // The .HODE line that opens the file does not count as an object, while .SLUTT does.
        ASSERT_EQ(file.objects.count, 2);  // the curve and the end line
    }
}

TEST_F(SosiTest, LineEndsOfEveryKindGiveTheSameLines)
{
    // The same text is written three times, differing only in its line ends, so that the "\n"
    // reading can serve as the reference for the other two.
    const std::string lf = SosiFile(Kurve);
    std::string crlf, cr;
    for (char c : lf) {
        // For "\r\n" one character becomes two, hence the string; for "\r" alone a plain
        // replacement is enough.
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        cr += c == '\n' ? '\r' : c;
    }
    SOSIFileCls a, b, c;
    ASSERT_TRUE(Read(a, lf));
    ASSERT_TRUE(Read(b, crlf));
    ASSERT_TRUE(Read(c, cr));
    // Five header lines, the five of Kurve and .SLUTT make 11. Checking the number first keeps the
    // comparison below from passing on three readings that are wrong in the same way, such as a
    // whole file taken as one line.
    ASSERT_EQ(a.files[0].lines.count, 11);
    for (SOSIFileCls* other : {&b, &c}) {
        // A "\r\n" pair split twice would give extra empty lines and fail here, before the loop
        // indexes the other file's list with the reference's count.
        ASSERT_EQ(other->files[0].lines.count, a.files[0].lines.count);
        for (Int32 i = 0; i < a.files[0].lines.count; ++i)
            EXPECT_EQ(Utf8Of(other->files[0].lines[i]), Utf8Of(a.files[0].lines[i]));
    }
}

TEST_F(SosiTest, ObjectLinesGiveKeywordNumberCodeAndLines)
{
    SOSIFileCls importer;
    // The body holds lines that nearly look like objects. "..KURVE 3:" has two dots and stays
    // inside the curve, and ". 6:" has no word after its dot and stays inside the symbol. The
    // first line also has leading blanks, wide gaps and a trailing comment, none of which may
    // reach the keyword or the number.
    ASSERT_TRUE(Read(importer,
                     SosiFile("  .KURVE   250:   !kommentar\n..OBJTYPE Veg\n..KURVE 3:\n"
                              ".PUNKT 2:\n..NØ\n1 2\n.BUEP 3:\n.SIRKELP 4:\n.SYMBOL 5:\n"
                              ". 6:\n")));
    const MV_List<SOSIPrim>& prims = importer.files[0].objects;
    struct Want {
        const char* keyword;
        const char* number;
        UInt16 code;
        Int32 first, last;
    } want[] = {{".KURVE", "250", SosiKurve, 5, 7},     {".PUNKT", "2", SosiPunkt, 8, 10},
                {".BUEP", "3", SosiBueP, 11, 11},       {".SIRKELP", "4", SosiSirkelP, 12, 12},
                {".SYMBOL", "5", SosiNoGeometry, 13, 14}, {".SLUTT", "", SosiNoGeometry, 15, 15}};
    // Four geometry objects, the symbol and the end line. This must hold before the loop, which
    // indexes the table of six by the reader's own count.
    ASSERT_EQ(prims.count, 6);
    for (Int32 i = 0; i < prims.count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Utf8Of(prims[i].keyword), want[i].keyword);
        EXPECT_EQ(Utf8Of(prims[i].number), want[i].number);
        EXPECT_EQ(prims[i].code, want[i].code);
        EXPECT_EQ(prims[i].firstLine, want[i].first);
        EXPECT_EQ(prims[i].lastLine, want[i].last);
    }
    EXPECT_EQ(importer.files[0].endSeen, 1);
}

TEST_F(SosiTest, EveryGeometryWordHasItsCode)
{
    // The order matters: a word's place in this list is its expected code, from 0 for PUNKT to 10
    // for FLATE. HODE comes last as a word without geometry.
    const char* words[] = {"PUNKT", "SVERM", "LINJE", "KURVE", "BUE",  "BUEP",
                           "SIRKEL", "SIRKELP", "BEZIER", "TEKST", "FLATE", "HODE"};
    std::string body;
    for (const char* w : words)
        body += std::string(".") + w + " 1:\n";
    SOSIFileCls importer;
    ASSERT_TRUE(Read(importer, SosiFile(body)));
    // The twelve words and .SLUTT. A .HODE inside the body, unlike the one that opens the file,
    // does become an object.
    ASSERT_EQ(importer.files[0].objects.count, 13);
    // The first eleven are compared with their own index and the twelfth, HODE, with
    // SosiNoGeometry. The end line at index 12 is left to the test of the object lines.
    for (UInt16 i = 0; i < 12; ++i)
        EXPECT_EQ(importer.files[0].objects[i].code, i < 11 ? i : UInt16(SosiNoGeometry));
}

TEST_F(SosiTest, ObjectTypesAreTheObjectsOwnSortedAcrossFiles)
{
    SOSIFileCls importer;
    // Veg stands in both files and must appear once in the merged list. The last curve has no
    // coordinates at all, so a type is collected from the object's lines whether or not a geometry
    // follows.
    ASSERT_TRUE(ReadFiles(
        importer,
        {SosiFile(".KURVE 1:\n..OBJTYPE Veg\n..NØ\n1 1\n.PUNKT 2:\n..NØ\n1 1\n"
                  ".PUNKT 3:\n..OBJTYPE Terrengpunkt\n..NØ\n2 2\n"),
         SosiFile(".KURVE 1:\n..OBJTYPE Høydekurve\n..NØ\n1 1\n.KURVE 2:\n..OBJTYPE Veg\n")}));
    // An object without "..OBJTYPE" has none: it does not take the next object's.
    EXPECT_EQ(Utf8Of(importer.files[0].objects[1].objectType), "");
    EXPECT_EQ(Utf8Of(importer.files[0].objects[2].objectType), "Terrengpunkt");
    std::vector<std::string> names;
    for (Int32 i = 0; i < importer.objectTypes.count; ++i)
        names.push_back(Utf8Of(importer.objectTypes[i].name));
    // The empty name comes from the point without "..OBJTYPE" and sorts first. The checks below
    // use fixed places in this order: 1 is Høydekurve, a terrain type, and 3 is Veg, which is not.
    EXPECT_EQ(names, (std::vector<std::string>{"", "Høydekurve", "Terrengpunkt", "Veg"}));
    EXPECT_EQ(importer.objectTypes[1].terrainType, 1);
    EXPECT_EQ(importer.objectTypes[3].terrainType, 0);
    EXPECT_EQ(importer.objectTypes[1].pen, importer.settingsPen);
    EXPECT_EQ(importer.objectTypes[1].tolerance, 0.001);
}

TEST_F(SosiTest, TerrainTypesWhateverTheLetterBetween)
{
    // The second name has two characters where ø belongs, as when UTF-8 bytes are read as a
    // single-byte set and encoded again; it must still match. The comparison keeps to upper and
    // lower case: Terrenglinje is terrain, terrenglinje is not.
    struct Case {
        const char* name;
        bool terrain;
    } cases[] = {{"Høydekurve", true},  {"H\xC3\x83\xC2\xB8ydekurve", true},
                 {"Hoydekurver", false},  {"Veggrøpen", true},
                 {"VegkantAvkjørsel", true}, {"Innsjøkant", true},
                 {"Terrenglinje", true}, {"terrenglinje", false},
                 {"ElvBekk", true},      {"Toppunkt", true},
                 {"Bygning", false},     {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(SosiIsTerrainTypeName(FromUtf8(c.name)), c.terrain) << c.name;
}

// A file's bytes in the character set: "Høydekurve" and "Ærøåsen" written in it.
struct CharsetCase {
    const char* name;
    // What the header claims, which need not be how the bytes are written: the last two cases
    // declare ISO8859-1 and an unknown set over UTF-8 bytes.
    const char* declared;
    std::string hoyde;   // "Høydekurve"
    std::string street;  // "Ærøåsen"
    bool utf8Lines;
};

TEST_F(SosiTest, LinesAreDecodedInTheDeclaredSetOrAsUtf8WhenTheyAre)
{
    const CharsetCase cases[] = {
        {"ISO8859-1", "ISO8859-1", "H\xF8ydekurve", "\xC6r\xF8\xE5sen", false},
        {"ISO8859-10", "ISO8859-10", "H\xF8ydekurve", "\xC6r\xF8\xE5sen", false},
        {"ANSI", "ANSI", "H\xF8ydekurve", "\xC6r\xF8\xE5sen", false},
        {"DOSN8", "DOSN8", "H\x9B" "ydekurve", "\x92r\x9B\x86sen", false},
        {"ND7", "ND7", "H|ydekurve", "[r|}sen", false},
        {"UTF-8", "UTF-8", "H\xC3\xB8ydekurve", "\xC3\x86r\xC3\xB8\xC3\xA5sen", false},
        {"UTF-8 under ISO8859-1", "ISO8859-1", "H\xC3\xB8ydekurve",
         "\xC3\x86r\xC3\xB8\xC3\xA5sen", true},
        {"unknown set", "EBCDIC", "H\xC3\xB8ydekurve", "\xC3\x86r\xC3\xB8\xC3\xA5sen", true},
    };
    for (const CharsetCase& c : cases) {
        SCOPED_TRACE(c.name);
        SOSIFileCls importer;
        // The axis line must be in the tested set as well, so its letter is cut out of the type
        // name. After "H" and before the eight bytes of "ydekurve" lies just the ø, size - 9 bytes
        // long: 10 - 9 = 1 in a single-byte set, 11 - 9 = 2 in UTF-8.
        const std::string bytes = std::string(".HODE\n..TEGNSETT ") + c.declared +
                                  "\n...ENHET 1\n.TEKST 1:\n..OBJTYPE " + c.hoyde +
                                  "\n..STRENG \"" + c.street + "\"\n..N" +
                                  c.hoyde.substr(1, c.hoyde.size() - 9) + "\n1 2\n.SLUTT\n";
        ASSERT_TRUE(Read(importer, bytes));
        // One type from the text object; the end line adds none, not even an empty name.
        ASSERT_EQ(importer.objectTypes.count, 1);
        EXPECT_EQ(Utf8Of(importer.objectTypes[0].name), "Høydekurve");
        EXPECT_EQ(importer.objectTypes[0].terrainType, 1);
        // The counter rises only where lines turned out to be UTF-8 against the declared set. It
        // stays 0 when UTF-8 is declared, and also for the plain ASCII lines of the single-byte
        // cases.
        EXPECT_EQ(importer.files[0].utf8Lines > 0, c.utf8Lines);
        importer.objectTypes[0].use = 1;
        SosiAssembleObjects(importer);
        ASSERT_EQ(importer.objects.count, 1);
        ASSERT_EQ(importer.objects[0].texts.count, 1);
        // The quotes around the text in the file are not part of the result.
        EXPECT_EQ(Utf8Of(importer.objects[0].texts[0]), "Ærøåsen");
    }
}

TEST_F(SosiTest, AByteOrderMarkMakesTheFileUtf8)
{
    SOSIFileCls importer;
    // The mark wins over the declared ISO8859-1, and its three bytes must not hide the .HODE that
    // follows them, or the header would not be seen.
    ASSERT_TRUE(Read(importer, "\xEF\xBB\xBF.HODE\n..TEGNSETT ISO8859-1\n.PUNKT 1:\n"
                               "..OBJTYPE S\xC3\xB8yle\n..NØ\n1 1\n.SLUTT\n"));
    EXPECT_EQ(importer.files[0].headerSeen, 1);
    EXPECT_EQ(Utf8Of(importer.objectTypes[0].name), "Søyle");
}

TEST_F(SosiTest, WithoutTheEndLineTheLastObjectEndsAtTheLastLine)
{
    SOSIFileCls importer;
    // The last line lacks its line end too and must still give a point: "10 12" is north 10 and
    // east 12, times the unit 0.5 gives x 6 and y 5.
    ASSERT_TRUE(Assemble(importer, ".HODE\n...ENHET 0.5\n.KURVE 1:\n..OBJTYPE A\n..NØ\n2 4\n"
                                   "6 8\n10 12"));
    EXPECT_EQ(importer.files[0].endSeen, 0);
    ASSERT_EQ(importer.objects.count, 1);
    ASSERT_EQ(importer.objects[0].points.count, 3);
    EXPECT_EQ(importer.objects[0].points[2].x, 6.0);
    EXPECT_EQ(importer.objects[0].points[2].y, 5.0);
}

TEST_F(SosiTest, BadFilesStopTheReadingWithTheirReason)
{
    struct Case {
        const char* name;
        // A std::string because the binary case holds zero bytes. It is built with its length of
        // 7; without that it would end at its first byte and repeat the empty file case.
        std::string bytes;
        SosiReadError error;
        const char* reason;
    } cases[] = {
        {"no header", ".KURVE 1:\n..NØ\n1 1\n.SLUTT\n", SosiReadNoHeader, "no .HODE header"},
        {"unit 0", SosiFile(Kurve, "0", "0 0", ""), SosiReadBadUnit, "line 5: the unit"},
        {"unit 0 after blank lines", ".HODE\n\n\n!\n...ENHET 0\n" + std::string(Kurve),
         SosiReadBadUnit, "line 5: the unit"},
        {"negative unit", SosiFile(Kurve, "-0.01"), SosiReadBadUnit, "the unit"},
        {"unit no number", SosiFile(Kurve, "cm"), SosiReadBadUnit, "the unit"},
        {"a line of two megabytes", SosiFile("..STRENG " + std::string(2 << 20, 'x') + "\n"),
         SosiReadLongLine, "line 6: a line longer"},
        {"empty file", "", SosiReadNoHeader, "no .HODE"},
        {"binary", std::string("\0\x01\xFF\xFE\0\0.", 7), SosiReadNotText, "zero byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SOSIFileCls importer;
        importer.mode = 2;
        // A good file goes first so that the failing one has index 1, which tells a recorded index
        // apart from a 0 that was never set.
        importer.files.Insert(SOSIFileData(Write("good.sos", SosiFile(Kurve))), -1);
        importer.files.Insert(SOSIFileData(Write("bad.sos", c.bytes)), -1);
        Answer("alert");
        bool cancelled = false;
        EXPECT_FALSE(SosiRead(importer, &cancelled));
        EXPECT_TRUE(cancelled);
        EXPECT_EQ(importer.readError, c.error);
        EXPECT_EQ(importer.readErrorFile, 1);
        const std::string reason = Utf8Of(SosiReadErrorText(importer));
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        EXPECT_NE(reason.find("bad.sos"), std::string::npos) << reason;
        // The earlier file stays read; no mode dialog ran.
        EXPECT_GT(importer.files[0].objects.count, 0);
        EXPECT_EQ(FakeCallCount("SOSI2DDlg"), 0);
    }
}

TEST_F(SosiTest, AMissingFileStopsTheReading)
{
    SOSIFileCls importer;
    importer.files.Insert(SOSIFileData(HostPath(folder_ / "none.sos")), -1);
    Answer("alert");
    bool cancelled = false;
    EXPECT_FALSE(SosiRead(importer, &cancelled));
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(importer.readError, SosiReadOpenFailed);
}

TEST_F(SosiTest, TheModeDialogRunsAfterTheReadingAndAgainWithoutIt)
{
    ServeAddOnResources();
    SOSIFileCls importer;
    importer.mode = 0;
    importer.files.Insert(SOSIFileData(Write("a.sos", SosiFile(Kurve))), -1);
    Answer("dialog 32543: click 2");
    bool cancelled = false;
    // The result and the flag say different things: the reading succeeded, so the result is true,
    // while the second button sets cancelled.
    EXPECT_TRUE(SosiRead(importer, &cancelled));
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(DialogsShown(), std::vector<Int16>{32543});
    // Import again: the lines stay, only the dialog runs.
    importer.importAgain = 1;
    // With the name gone the file could not be found again, so the two objects below must come
    // from the first reading.
    importer.files[0].name = MV_String("");
    Answer("dialog 32543: click 1");
    EXPECT_TRUE(SosiRead(importer, &cancelled));
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(importer.files[0].objects.count, 2);
    EXPECT_EQ(DialogsShown(), (std::vector<Int16>{32543, 32543}));
}

TEST_F(SosiTest, ResetAndClearData)
{
    SOSIFileCls importer;
    ASSERT_TRUE(Assemble(importer, SosiFile(Kurve)));
    ASSERT_EQ(importer.objects.count, 1);
    // A value the reset has to overwrite; the check of box[0] below would prove nothing on a box
    // that was still empty.
    importer.box[0] = 3.0;
    // ClearData drops the assembled objects and their box but keeps the files and types, so the
    // objects can be assembled again. Clear, further down, also empties those two lists and puts
    // the settings back to their defaults.
    importer.ClearData();
    EXPECT_EQ(importer.objects.count, 0);
    EXPECT_EQ(importer.box[0], EmptyBoxMin);
    EXPECT_EQ(importer.box[5], EmptyBoxMax);
    EXPECT_EQ(importer.files.count, 1);
    EXPECT_EQ(importer.objectTypes.count, 1);
    importer.Clear();
    EXPECT_EQ(importer.files.count, 0);
    EXPECT_EQ(importer.objectTypes.count, 0);
    EXPECT_EQ(importer.mode, -1);
    EXPECT_EQ(importer.filterDistance, 0.0);
    EXPECT_EQ(importer.lineFilterDistance, 0.1);
    EXPECT_EQ(importer.worksheetNamesFromSettings, 1);
    // A record built from parts has no rings even when the source had some.
    SOSIPrim prim(MV_String(".FLATE"), MV_String("7"), SosiFlate, MV_String("Areal"), 3);
    MV_List<API_Coord3D> points;
    points.Insert({1, 2, 3}, -1);
    SOSIData record(prim, 0, points, MV_List<MV_String>(), MV_List<SOSIRefs>(), 2.5);
    EXPECT_EQ(record.rings.count, 0);
    EXPECT_EQ(record.points.count, 1);
    EXPECT_EQ(Utf8Of(record.number), "7");
    EXPECT_EQ(prim.lastLine, -1);
    EXPECT_EQ(prim.selected, 0);
}

}  // namespace

namespace {

// Numbers as the reader takes them: sign, digits with one point, an exponent with its sign.
TEST(SosiNumbers, SignsPointsAndExponents)
{
    // A value out of range is still a number: 1e-400 becomes 0 and 1e400 becomes HUGE_VAL. The
    // 17-digit integer lies above 2^53, where not every integer has a double, so it passes only if
    // it is rounded as the compiler rounds the literal. An exponent needs digits before and after
    // the "e".
    const struct Case {
        const char* text;
        bool number;
        double value;
    } cases[] = {
        {"123", true, 123.0},
        {"-45", true, -45.0},
        {"+7", true, 7.0},
        {"6600123.25", true, 6600123.25},
        {"-0.5", true, -0.5},
        {"1.5e-2", true, 0.015},
        {"1.5E+2", true, 150.0},
        {"-2E-3", true, -0.002},
        {"25e1", true, 250.0},
        {"1e-400", true, 0.0},
        {"1e400", true, HUGE_VAL},
        {"-1e400", true, -HUGE_VAL},
        {"12345678901234567", true, 12345678901234567.0},
        {"e5", false, 0.0},
        {"1e", false, 0.0},
        {"1e-", false, 0.0},
        {"1.2.3", false, 0.0},
        {"-", false, 0.0},
        {"12a", false, 0.0},
        {"", false, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The token gets a pointer into this string and a length, so the string must live as long
        // as the token is used. Copying char by char is enough because the cases are plain ASCII.
        std::u16string units;
        for (const char* p = c.text; *p != 0; ++p)
            units.push_back(char16_t(*p));
        SosiToken token;
        token.units = reinterpret_cast<const GS::UniChar*>(units.data());
        token.length = UInt32(units.size());
        // No case expects -1, so a Number that returns true without storing a value is noticed.
        double value = -1.0;
        ASSERT_EQ(token.Number(&value), c.number);
        if (c.number) {
            EXPECT_EQ(value, c.value);
        }
    }
}

}  // namespace
