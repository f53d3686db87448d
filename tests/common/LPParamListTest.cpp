// tests/common/LPParamListTest.cpp - LPParamList: lookup, single values, array cells and sizes,
// array exchanges, copies between lists, and damaged or oversized input.
#include "common/LPParamList.h"

#include "LPParamListTestRecords.h"
#include "StandInTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <string>
#include <vector>

namespace {

// A null string becomes the marker "<null>", so that a failed read differs from an empty cell. The
// stored length is used, so zero units inside a text are kept.
std::u16string U(const MV_String& s)
{
    return s.buffer == nullptr ? std::u16string(u"<null>") : std::u16string(s.buffer, s.length);
}

// Passes the length along, so a text with a zero unit inside arrives whole; the tests on cutting
// depend on that. An empty text gives an empty string and not a null one, a difference the setters
// act on.
MV_String W(const std::u16string& text)
{
    MV_String s("");
    s.AppendChars(text.data(), UInt32(text.size()));
    return s;
}

const MV_String current;  // the null string: the record found last

// reals 3x2 "grid", texts 3x1 "names", single real "depth", single text "label".
struct ArrayFixture : ::testing::Test {
    // Owns the four records. The list works directly on this handle, so the tests change records
    // through p and see what the list wrote there.
    TestParams p{4};
    LPParamList list;
    void SetUp() override
    {
        // Cells are stored row by row: in this 3 x 2 array, row 1 and column 1 is flat index 1 * 2
        // + 1 = 3. The values equal their flat indices, so a wrong offset shows at once.
        p.RealArray(0, "grid", 3, 2, {0, 1, 2, 3, 4, 5});
        p.TextArray(1, "names", 3, 1, {u"A", u"BB", u"C"});
        p.Real(2, "depth", 2.5);
        p.Text(3, "label", u"cut");
        list.Attach(p.handle);
    }
    // Reads each cell by its flat index, with -1 as the column. If the array is not found the
    // count is -1, the loop does not run and the result is empty.
    std::vector<std::u16string> Cells(const char* name)
    {
        std::vector<std::u16string> out;
        Int32 d1 = 0, d2 = 0;
        const Int32 n = list.GetArrayDims(name, d1, d2);
        for (Int32 k = 0; k < n; ++k)
            out.push_back(U(GetArrayParamText(list, name, k, -1)));
        return out;
    }
};

TEST(LPParamListLookup, FindsByNameAndRemembersTheRecord)
{
    TestParams p(2);
    p.Real(0, "livello", 1.0);
    p.Real(1, "Passo", 2.0);
    LPParamList list;
    // With no records attached the error is "empty" and not "no such name", so a caller can tell a
    // missing list from a missing parameter.
    EXPECT_EQ(list.FindParamIndex("livello"), -1);
    EXPECT_EQ(list.lastError, LPErr_Empty);

    list.Attach(p.handle);
    EXPECT_EQ(list.count, 2);
    // The null string asks for the record found last. Right after attaching there is none, which
    // has an error of its own.
    EXPECT_EQ(list.FindParamIndex(current), -1);
    EXPECT_EQ(list.lastError, LPErr_NoCurrent);
    EXPECT_EQ(list.FindParamIndex("Passo"), 1);
    EXPECT_EQ(list.FindParamIndex(current), 1);
    EXPECT_EQ(list.FindParamIndex(""), -1) << "an empty text is looked up like any name";
    EXPECT_EQ(list.lastError, LPErr_NoSuchName);

    // Fails because names are compared with case by default; the same lookup succeeds once the
    // flag is off.
    EXPECT_EQ(list.FindParamIndex("passo"), -1);
    list.caseSensitive = 0;
    EXPECT_EQ(list.FindParamIndex("passo"), 1);
    EXPECT_EQ(list.FindParamIndex("livell"), -1) << "a prefix is not a match";
}

TEST(LPParamListLookup, ErrorStaysUntilClearedUnlessSuccessClearsIt)
{
    TestParams p(1);
    p.Real(0, "depth", 1.0);
    LPParamList list;
    list.Attach(p.handle);
    list.clearErrorOnSuccess = 0;
    list.FindParamIndex("missing");
    // The read succeeds, but with the flag off it leaves the error of the failed lookup. A caller
    // can thus make several reads and check for an error once at the end.
    EXPECT_DOUBLE_EQ(list.GetRealByName("depth"), 1.0);
    EXPECT_EQ(list.lastError, LPErr_NoSuchName);
    list.clearErrorOnSuccess = 1;
    EXPECT_DOUBLE_EQ(list.GetRealByName("depth"), 1.0);
    EXPECT_EQ(list.lastError, 0);
}

TEST(LPParamListLookup, NameAtAPositionSetsOrClearsTheError)
{
    TestParams p(2);
    p.Real(0, "livello", 1.0);
    // The name is stored in 8 bits and returned in UTF-16. Byte E6 becomes U+00E6 in a code page
    // such as 1252, so the expected text depends on the system code page.
    p.Real(1, "\xE6ra", 2.0);  // an 8-bit name in the system code page
    LPParamList list;
    list.Attach(p.handle);
    const struct {
        Int32 index;
        std::u16string name;
        Int32 error;
    } cases[] = {
        {0, u"livello", 0},
        {1, u"\u00E6ra", 0},
        {2, u"", LPErr_NoCurrent},
        {-1, u"", LPErr_NoCurrent},
    };
    for (const auto& c : cases) {
        // Set to a different error first, so that both outcomes are visible: a valid index has to
        // clear it and an index outside 0 to count - 1 has to replace it.
        list.lastError = LPErr_NoSuchName;
        EXPECT_EQ(U(GetParamNameAt(list, c.index)), c.name) << c.index;
        EXPECT_EQ(list.lastError, c.error) << c.index;
    }
    list.clearErrorOnSuccess = 0;
    list.lastError = LPErr_NoSuchName;
    EXPECT_EQ(U(GetParamNameAt(list, 0)), u"livello");
    EXPECT_EQ(list.lastError, LPErr_NoSuchName) << "kept without the clear-error flag";
}

TEST_F(ArrayFixture, SingleValuesCheckTheirKind)
{
    // The setters return the index of the record they wrote, here 2 for "depth", and -1 on
    // failure. Index 0 is therefore a success, and a result must not be tested as true or false.
    EXPECT_EQ(list.SetRealByName("depth", -1.5), 2);
    EXPECT_DOUBLE_EQ(list.GetRealByName("depth"), -1.5);
    // A failed read gives 0.0, which is also a valid value; only lastError tells the two apart.
    EXPECT_DOUBLE_EQ(list.GetRealByName("label"), 0.0);
    EXPECT_EQ(list.lastError, LPErr_WrongKind);
    // An array of reals is not a single real: the kind check covers the shape of the record as
    // well as its type.
    EXPECT_EQ(list.SetRealByName("grid", 1.0), -1);
    EXPECT_EQ(list.lastError, LPErr_WrongKind);

    // Filled beforehand to show that a failed read empties the output instead of leaving the old
    // text in it.
    MV_String out("old");
    list.GetStringByName(out, "depth");
    EXPECT_EQ(U(out), u"");
    EXPECT_EQ(list.lastError, LPErr_WrongKind);
    list.GetStringByName(out, "label");
    EXPECT_EQ(U(out), u"cut");

    // A null text is refused, while the empty text below is a valid value and clears the field.
    EXPECT_EQ(list.SetStringByName("label", MV_String()), -1);
    EXPECT_EQ(list.lastError, LPErr_NullText);
    EXPECT_EQ(list.SetStringByName("label", MV_String("")), 3);
    list.GetString(out, "label");
    EXPECT_EQ(U(out), u"");
}

TEST_F(ArrayFixture, TextsLongerThanTheFieldAreCutAndUnterminatedOnesReadToTheField)
{
    const std::u16string longText(300, u'x');
    EXPECT_EQ(list.SetStringByName("label", W(longText)), 3);
    // The field has LPParamTextMax + 1 units, the last one reserved for the terminator.
    EXPECT_EQ(p[3].value.uStr[LPParamTextMax], 0);
    EXPECT_EQ(p[3].uDescname[0], 0) << "nothing written past the text field";
    MV_String out;
    list.GetString(out, "label");
    EXPECT_EQ(U(out), longText.substr(0, LPParamTextMax));

    // Overwrites the whole field including its terminator. With a non-zero unit in uDescname
    // behind it, a read that only looked for a terminator would run on into that field.
    for (auto& unit : p[3].value.uStr)
        unit = u'y';
    p[3].uDescname[0] = u'z';
    list.GetString(out, "label");
    EXPECT_EQ(U(out), std::u16string(LPParamTextMax, u'y'));
}

TEST_F(ArrayFixture, CellIndicesAndKinds)
{
    // A column of -1 makes the row a flat index. Otherwise each index is checked against its own
    // dimension: row 0, column 2 would be offset 0 * 2 + 2 = 2, which lies inside the data, and is
    // refused all the same.
    struct Case {
        const char* what;
        Int32 row, column;
        double value;
        Int32 error;
    } cases[] = {
        {"row and column", 1, 1, 3.0, 0},
        {"flat index", 3, -1, 3.0, 0},
        {"last flat index", 5, -1, 5.0, 0},
        {"row beyond dim1", 3, 0, 0.0, LPErr_CellRange},
        {"flat index beyond", 6, -1, 0.0, LPErr_CellRange},
        {"column beyond dim2", 0, 2, 0.0, LPErr_CellRange},
        {"negative row", -1, 0, 0.0, LPErr_CellRange},
    };
    for (const Case& c : cases) {
        // Cleared for each row, so that an error seen below comes from this read and not from the
        // row before.
        list.lastError = 0;
        EXPECT_DOUBLE_EQ(list.GetRealCell("grid", c.row, c.column), c.value) << c.what;
        EXPECT_EQ(list.lastError, c.error) << c.what;
        // Writes back the value just read, so the valid rows leave the grid as it was for the rows
        // after them. The 0 expected on success is the record index of "grid".
        EXPECT_EQ(list.SetArrayParamCell("grid", c.row, c.column, c.value), c.error ? -1 : 0)
            << c.what;
    }
    EXPECT_DOUBLE_EQ(list.GetRealCell("names", 0, 0), 0.0);
    EXPECT_EQ(list.lastError, LPErr_WrongKind);
    // A failed text read returns a null string, unlike an empty cell, which returns an empty one.
    EXPECT_EQ(U(list.GetStringCell("grid", 0, 0)), u"<null>");
    EXPECT_EQ(list.lastError, LPErr_WrongKind);
    // Whole numbers are stored as reals. Row 0, column 1 is flat index 1, where the next line
    // reads the 7 back.
    EXPECT_EQ(list.SetArrayParamCell("grid", 0, 1, Int32(7)), 0);
    EXPECT_DOUBLE_EQ(list.GetRealCell("grid", 1, -1), 7.0);

    Int32 d1 = 0, d2 = 0;
    // Returns the number of cells, 3 * 2 = 6, and the dimensions through the references. A single
    // value has no dimensions and counts as the wrong kind.
    EXPECT_EQ(list.GetArrayDims("grid", d1, d2), 6);
    EXPECT_EQ(d1, 3);
    EXPECT_EQ(d2, 2);
    EXPECT_EQ(list.GetArrayDims("depth", d1, d2), -1);
    EXPECT_EQ(list.lastError, LPErr_WrongKind);
    EXPECT_EQ(list.GetArrayDims("nothing", d1, d2), -1);
    EXPECT_EQ(list.lastError, LPErr_NoSuchName);
}

TEST_F(ArrayFixture, TextCellsAreReplacedInPlaceOrRebuilt)
{
    // Kept to show later that a replacement of equal length, "XX" for "BB", writes into the
    // existing block.
    const GSHandle before = p[1].value.array;
    EXPECT_EQ(list.SetStringCell("names", 1, 0, MV_String("XX")), 1);
    EXPECT_EQ(Cells("names"), (std::vector<std::u16string>{u"A", u"XX", u"C"}));
    EXPECT_EQ(p[1].value.array, before) << "same length: in place";
    EXPECT_EQ(list.SetStringCell("names", 1, 0, W(u"B")), 1);
    EXPECT_EQ(Cells("names"), (std::vector<std::u16string>{u"A", u"B", u"C"}));
    EXPECT_EQ(list.SetStringCell("names", 1, 0, W(u"DDD")), 1);
    EXPECT_EQ(Cells("names"), (std::vector<std::u16string>{u"A", u"DDD", u"C"}));
    // The texts lie packed, each followed by one zero unit: 2 + 4 + 2 = 8 units. A cell has no
    // fixed offset, so a change of length moves all the cells behind it.
    EXPECT_EQ(p.Units(1), std::u16string(u"A\0DDD\0C\0", 8));

    // A 0 unit inside a text would end the cell early and shift the later cells: the text is
    // cut there, in place or rebuilt, cell by cell or whole.
    EXPECT_EQ(list.SetStringCell("names", 0, 0, W(std::u16string(u"x\0y", 3))), 1);
    EXPECT_EQ(p.Units(1), std::u16string(u"x\0DDD\0C\0", 8));
    // The zero unit comes first, so the cell becomes empty and only its terminator remains: 2 + 4
    // + 1 = 7 units.
    EXPECT_EQ(list.SetStringCell("names", 2, 0, W(std::u16string(u"\0z", 2))), 1);
    EXPECT_EQ(p.Units(1), std::u16string(u"x\0DDD\0\0", 7));
    MV_List<MV_String> texts;
    texts.Insert(W(std::u16string(u"x\0y", 3)), -1);
    texts.Insert(W(u"B"), -1);
    texts.Insert(W(u"C"), -1);
    Int32 d1 = 3, d2 = 1;
    EXPECT_TRUE(list.ExchangeStringArray(texts, d1, d2, MV_String("names"), 1));
    EXPECT_EQ(Cells("names"), (std::vector<std::u16string>{u"x", u"B", u"C"}));
    EXPECT_EQ(p.Units(1), std::u16string(u"x\0B\0C\0", 6));

    // Null is refused for a single cell, whereas ExchangeStringArray writes a null string in its
    // list as an empty cell.
    EXPECT_EQ(list.SetStringCell("names", 1, 0, MV_String()), -1);
    EXPECT_EQ(list.lastError, LPErr_NullText);
    EXPECT_EQ(list.SetStringCell("names", 3, 0, W(u"E")), -1);
    EXPECT_EQ(list.lastError, LPErr_CellRange);
}

TEST_F(ArrayFixture, ResizingKeepsLeadingCells)
{
    // A dimension of 0 is refused before anything changes: both the dimensions and the values must
    // be the old ones.
    EXPECT_EQ(list.SetArraySize("grid", 0, 2, false), -1);
    EXPECT_EQ(list.lastError, LPErr_BadSize);
    EXPECT_EQ(p[0].dim1, 3);
    EXPECT_EQ(p.Reals(0), (std::vector<double>{0, 1, 2, 3, 4, 5}));

    // Cells keep their flat position, not their row and column: the value 2 stood at row 1, column
    // 0 of the 3 x 2 array and is at row 0, column 2 of the 2 x 4 one. The two added cells are 0.
    EXPECT_EQ(list.SetArraySize("grid", 2, 4, false), 0);
    EXPECT_EQ(p.Reals(0), (std::vector<double>{0, 1, 2, 3, 4, 5, 0, 0}));
    EXPECT_EQ(list.SetArraySize("grid", 1, 3, false), 0);
    EXPECT_EQ(p.Reals(0), (std::vector<double>{0, 1, 2}));
    // With the last argument true nothing is kept, even though the first two cells would have
    // fitted.
    EXPECT_EQ(list.SetArraySize("grid", 1, 2, true), 0);
    EXPECT_EQ(p.Reals(0), (std::vector<double>{0, 0}));

    p.TextArray(1, "names", 2, 1, {u"A", u"BB"});
    EXPECT_EQ(list.SetArraySize("names", 2, 2, false), 1);
    EXPECT_EQ(Cells("names"), (std::vector<std::u16string>{u"A", u"BB", u"", u""}));
    EXPECT_EQ(list.SetArraySize("names", 1, 1, false), 1);
    EXPECT_EQ(Cells("names"), (std::vector<std::u16string>{u"A"}));
    EXPECT_EQ(list.SetArraySize("names", 1, 3, true), 1);
    // Three empty cells are three terminators and nothing else.
    EXPECT_EQ(p.Units(1), std::u16string(3, u'\0'));
    EXPECT_EQ(list.SetArraySize("depth", 1, 1, true), -1);
    EXPECT_EQ(list.lastError, LPErr_WrongKind);
}

TEST_F(ArrayFixture, FailedAllocationsLeaveTheArray)
{
    // Made before allocations start to fail, since building the strings may itself need memory.
    // "LONGER" does not fit in place of "A", so writing it has to rebuild the array.
    const MV_String grid("grid"), names("names"), longer("LONGER");
    StandIn::FailAllocationAfter(0, true);
    const Int32 resized = list.SetArraySize(grid, 4, 4, false);
    // Saved at once, because the next call sets lastError again. The checks wait until allocations
    // work again, as the test framework may allocate too.
    const Int32 error = list.lastError;
    const Int32 written = list.SetStringCell(names, 0, 0, longer);
    StandIn::StopFailingAllocations();
    EXPECT_EQ(resized, -1);
    EXPECT_EQ(error, LPErr_Memory);
    EXPECT_EQ(written, -1);
    // The old dimensions next to the old data show that the record is not altered before the new
    // block has been obtained.
    EXPECT_EQ(p[0].dim1, 3);
    EXPECT_EQ(p.Reals(0).size(), 6u);
    EXPECT_EQ(Cells("names"), (std::vector<std::u16string>{u"A", u"BB", u"C"}));
}

TEST_F(ArrayFixture, ExchangesReadAppendAndWriteWithReset)
{
    MV_List<double> reals;
    // Two values already in the list show that reading appends: 2 + 6 = 8 values, with the first
    // cell of the array at index 2.
    reals.Insert(-1, -1);
    reals.Insert(-2, -1);
    Int32 d1 = 0, d2 = 0;
    p.RealArray(0, "grid", 2, 3, {0.5, 1.9, -2.9, 3, 4, 5});
    EXPECT_TRUE(list.ExchangeRealArray(reals, d1, d2, "grid", 0));
    EXPECT_EQ(reals.count, 8);
    // Packs both dimensions into one number, here 2 and 3 into 23, so that one check covers both.
    // It works only for a second dimension below 10.
    EXPECT_EQ(d1 * 10 + d2, 23);
    EXPECT_DOUBLE_EQ(reals[2], 0.5);
    EXPECT_EQ(list.currentIndex, 0);

    MV_List<Int32> ints;
    MV_List<Int16> shorts;
    EXPECT_TRUE(list.ExchangeIntArray(ints, d1, d2, "grid", 0));
    EXPECT_TRUE(list.ExchangeShortArray(shorts, d1, d2, "grid", 0));
    // Fractions are dropped toward zero: 1.9 gives 1 and -2.9 gives -2, not -3.
    EXPECT_EQ(ints[1], 1);
    EXPECT_EQ(ints[2], -2);
    EXPECT_EQ(shorts[2], -2);

    MV_List<double> empty;
    // Writing an empty list resets the array to a single 0 cell. The 2 x 3 still held in d1 and d2
    // is ignored.
    EXPECT_TRUE(list.ExchangeRealArray(empty, d1, d2, "grid", 1));
    EXPECT_EQ(p[0].dim1 * 10 + p[0].dim2, 11);
    EXPECT_EQ(p.Reals(0), (std::vector<double>{0}));

    d1 = 2;
    d2 = 1;
    // The list holds 0, 1, -2, 3, 4 and 5, and a 2 x 1 array takes only the first two. Too many
    // values are fine; too few, as in the next write, are refused.
    EXPECT_TRUE(list.ExchangeIntArray(ints, d1, d2, "grid", 1));
    EXPECT_EQ(p.Reals(0), (std::vector<double>{0, 1}));
    d1 = 3;
    d2 = 3;
    EXPECT_FALSE(list.ExchangeIntArray(ints, d1, d2, "grid", 1)) << "6 values for 9 cells";
    EXPECT_EQ(p.Reals(0), (std::vector<double>{0, 1})) << "a refused write changes nothing";
    // The last argument is 0 to read and 1 to write; any other value, such as 2, is refused.
    EXPECT_FALSE(list.ExchangeRealArray(reals, d1, d2, "grid", 2));
    EXPECT_FALSE(list.ExchangeRealArray(reals, d1, d2, "names", 0));
    EXPECT_EQ(list.lastError, LPErr_WrongKind);

    MV_List<MV_String> texts;
    EXPECT_TRUE(list.ExchangeStringArray(texts, d1, d2, "names", 0));
    ASSERT_EQ(texts.count, 3);
    EXPECT_EQ(U(texts[1]), u"BB");
    // Inserted at the front, which makes four texts for the 2 x 2 write below. The null one has to
    // arrive as an empty cell.
    texts.Insert(MV_String(), 0);
    d1 = 2;
    d2 = 2;
    EXPECT_TRUE(list.ExchangeStringArray(texts, d1, d2, "names", 1));
    EXPECT_EQ(Cells("names"), (std::vector<std::u16string>{u"", u"A", u"BB", u"C"}));
    MV_List<MV_String> none;
    // As with reals, an empty list leaves a 1 x 1 array, here with one empty text.
    EXPECT_TRUE(list.ExchangeStringArray(none, d1, d2, "names", 1));
    EXPECT_EQ(Cells("names"), (std::vector<std::u16string>{u""}));
}

// Whole text arrays are read and written in one pass; the results are those of the cells read
// and written one by one, damaged arrays included.
TEST_F(ArrayFixture, TextExchangesGiveWhatCellByCellGives)
{
    const std::u16string damaged[] = {
        std::u16string(u"A\0BB\0C\0D\0", 9),  // whole
        std::u16string(u"A\0BB", 4),           // the last cell without its terminator
        std::u16string(u"A\0BB\0", 5),         // fewer cells than the dimensions say
        std::u16string(u"\0\0\0\0", 4),         // empty cells
        std::u16string(),                      // no units at all
    };
    for (const std::u16string& units : damaged) {
        SCOPED_TRACE(testing::Message() << units.size() << " units");
        p.TextArrayRaw(1, "names", 2, 2, units);
        // Starts with the same "old" entry as the list read below, so the comparison also shows
        // that the exchange appends, even when it fails partway.
        std::vector<std::u16string> cellByCell{u"old"};
        bool whole = true;
        // Stops at the first cell that cannot be read. For the 5-unit row that is cell 2, so the
        // exchange has to return false and still have appended "A" and "BB".
        for (Int32 k = 0; k < 4 && whole; ++k) {
            const MV_String cell = GetArrayParamText(list, "names", k, -1);
            whole = cell.buffer != nullptr;
            if (whole)
                cellByCell.push_back(U(cell));
        }
        // Taken before the exchange sets lastError itself, so that the errors of the two ways can
        // be compared.
        const Int32 cellError = list.lastError;
        MV_List<MV_String> texts;
        texts.Insert(W(u"old"), -1);
        Int32 d1 = 0, d2 = 0;
        EXPECT_EQ(list.ExchangeStringArray(texts, d1, d2, MV_String("names"), 0), whole);
        EXPECT_EQ(list.lastError, cellError);
        std::vector<std::u16string> read;
        for (Int32 k = 0; k < texts.count; ++k)
            read.push_back(U(texts[k]));
        EXPECT_EQ(read, cellByCell);
        // The dimensions come from the record and are reported even when the units do not fill
        // them.
        EXPECT_EQ(d1 * 10 + d2, 22);
    }

    // Writing: null strings become empty cells; a longer list gives only its first cells.
    MV_List<MV_String> texts;
    for (const MV_String& t : {W(u"one"), MV_String(), W(u""), W(u"four"), W(u"five")})
        texts.Insert(t, -1);
    p.TextArray(1, "names", 1, 1, {u"x"});
    ASSERT_EQ(list.SetArraySize("names", 2, 2, true), 1);
    // The reference result, written cell by cell. Null strings are replaced with empty ones here
    // because SetStringCell refuses null.
    for (Int32 k = 0; k < 4; ++k)
        ASSERT_EQ(list.SetStringCell(MV_String("names"), k, -1,
                                     texts[k].buffer != nullptr ? texts[k] : W(u"")),
                  1);
    const std::u16string cellByCell = p.Units(1);
    // Back to the same 1 x 1 start, so that the exchange cannot profit from what the loop above
    // has written.
    p.TextArray(1, "names", 1, 1, {u"x"});
    Int32 d1 = 2, d2 = 2;
    EXPECT_TRUE(list.ExchangeStringArray(texts, d1, d2, MV_String("names"), 1));
    EXPECT_EQ(p.Units(1), cellByCell);
    // The texts "one", "", "" and "four" take 4 + 1 + 1 + 5 = 11 units; "five" has no cell left
    // and is dropped.
    EXPECT_EQ(p.Units(1), std::u16string(u"one\0\0\0four\0", 11));
    EXPECT_EQ(p[1].dim1 * 10 + p[1].dim2, 22);

    // A failed allocation fails the write with error 6 and leaves the array's units whole.
    StandIn::FailAllocationAfter(1, false);
    EXPECT_FALSE(list.ExchangeStringArray(texts, d1, d2, MV_String("names"), 1));
    StandIn::StopFailingAllocations();
    EXPECT_EQ(list.lastError, LPErr_Memory);
    const std::u16string after = p.Units(1);
    // Four terminators for the 2 x 2 array show that no cell was cut or lost. The count says
    // nothing about the texts themselves.
    EXPECT_EQ(std::count(after.begin(), after.end(), u'\0'), 4);
}

// A survey of 10^5 points keeps a code per point in a text array: written, read, grown and
// copied partly, each in one pass over the cells.
TEST(LPParamListLargeArrays, TextArrayOfAHundredThousandCells)
{
    constexpr Int32 kCells = 100000;
    TestParams p(2);
    p.TextArray(0, "codes", 1, 1, {u""});
    p.TextArray(1, "copy", 2, 1, {u"a", u"b"});
    LPParamList list;
    list.Attach(p.handle);
    MV_List<MV_String> texts;
    // Each text is its own index, so a cell shifted by even one place shows up as a difference.
    for (Int32 k = 0; k < kCells; ++k)
        texts.Insert(FormatInteger(k, 0), -1);
    ASSERT_EQ(texts.count, kCells);
    Int32 d1 = kCells / 4, d2 = 4;
    ASSERT_TRUE(list.ExchangeStringArray(texts, d1, d2, MV_String("codes"), 1));
    MV_List<MV_String> back;
    ASSERT_TRUE(list.ExchangeStringArray(back, d1, d2, MV_String("codes"), 0));
    ASSERT_EQ(back.count, kCells);
    // Counts the differences and checks the sum once, so that a fault in the reading does not
    // print up to 100000 messages.
    Int32 wrong = 0;
    for (Int32 k = 0; k < kCells; ++k)
        wrong += CompareText(back[k], 0, texts[k], 0, 0) != 0 || back[k].length != texts[k].length;
    EXPECT_EQ(wrong, 0);

    // Doubles the array to 50000 x 4 cells. Index 99999 must keep its text, and index 100000, the
    // first new cell, must be empty and not null.
    ASSERT_EQ(list.SetArraySize("codes", kCells / 2, 4, false), 0);
    EXPECT_EQ(U(list.GetStringCell(MV_String("codes"), kCells - 1, -1)), u"99999");
    EXPECT_EQ(U(list.GetStringCell(MV_String("codes"), kCells, -1)), u"");
    // Source and target are records of the same list. Only as much is copied as the 2 x 1 target
    // holds, so the first two cells arrive.
    ASSERT_TRUE(CopyParamBetweenLists(list, list, MV_String("codes"), MV_String("copy"), false,
                                      true));
    // The literal is split because "\01" would be read as one octal escape instead of a zero unit
    // followed by the digit 1.
    EXPECT_EQ(p.Units(1), std::u16string(u"0\0" u"1\0", 4));
}

// Arrays edited in the host may be smaller than their dimensions say: never read past the end.
TEST_F(ArrayFixture, DamagedArraysAreReadOnlyAsFarAsTheyGo)
{
    // Three values for 3 x 2 cells. Row 1, column 0 is flat index 2 and still there; row 1, column
    // 1 is index 3, which is within the dimensions but past the data.
    p.RealArray(0, "grid", 3, 2, {0, 1, 2});
    EXPECT_DOUBLE_EQ(list.GetRealCell("grid", 1, 0), 2.0);
    EXPECT_DOUBLE_EQ(list.GetRealCell("grid", 1, 1), 0.0);
    EXPECT_EQ(list.lastError, LPErr_CellRange);
    EXPECT_EQ(list.SetArrayParamCell("grid", 2, 1, 1.0), -1);
    MV_List<double> reals;
    Int32 d1 = 0, d2 = 0;
    EXPECT_FALSE(list.ExchangeRealArray(reals, d1, d2, "grid", 0));
    // Resizing brings data and dimensions back together: the three existing values stay and the
    // missing fourth cell becomes 0.
    EXPECT_EQ(list.SetArraySize("grid", 2, 2, false), 0);
    EXPECT_EQ(p.Reals(0), (std::vector<double>{0, 1, 2, 0}));

    p.TextArrayRaw(1, "names", 3, 1, std::u16string(u"A\0BB", 4));
    // The last text has no terminator and is read up to the end of the data. The cell after it
    // does not exist, which gives null and not an empty text.
    EXPECT_EQ(U(list.GetStringCell("names", 1, 0)), u"BB");
    EXPECT_EQ(U(list.GetStringCell("names", 2, 0)), u"<null>");
    EXPECT_EQ(list.lastError, LPErr_CellRange);
    EXPECT_EQ(list.SetStringCell("names", 1, 0, W(u"CCCC")), 1);
    // Rewriting the unterminated cell adds its terminator, 2 + 5 = 7 units, but the missing third
    // cell is not filled in. The resize below does that.
    EXPECT_EQ(p.Units(1), std::u16string(u"A\0CCCC\0", 7));
    EXPECT_EQ(list.SetArraySize("names", 4, 1, false), 1);
    EXPECT_EQ(Cells("names"), (std::vector<std::u16string>{u"A", u"CCCC", u"", u""}));

    p[2].dim1 = -2;  // a damaged single value holding dimensions below 0
    p[2].dim2 = 3;
    // With dimensions that are not 0, the record no longer counts as a plain single value. Their
    // product is -6, so not even index 0 is in range, and the error is about the range and not the
    // kind.
    EXPECT_DOUBLE_EQ(list.GetRealCell("depth", 0, -1), 0.0);
    EXPECT_EQ(list.lastError, LPErr_CellRange);
    // Makes the record a plain single value again before p is destroyed.
    p[2].dim1 = p[2].dim2 = 0;
}

TEST(LPParamListCopy, CopiesValuesWholeOrPartly)
{
    TestParams a(4), b(4);
    a.RealArray(0, "v", 4, 1, {1, 2, 3, 4});
    b.RealArray(0, "v", 2, 1, {8, 9});
    a.TextArray(1, "t", 3, 1, {u"a", u"bb", u"c"});
    b.TextArray(1, "t", 2, 1, {u"x", u"y"});
    a.Real(2, "r", 5.0);
    b.Real(2, "r", 0.0);
    a.Text(3, "s", u"left");
    b.Text(3, "s", u"");
    LPParamList src, dst;
    src.Attach(a.handle);
    dst.Attach(b.handle);

    // The fifth argument demands equal dimensions, and 4 x 1 is not 2 x 1. The sixth copies only
    // what fits: the target keeps its size and takes the first two values.
    EXPECT_FALSE(CopyParamBetweenLists(src, dst, "v", "v", true, false)) << "sizes differ";
    EXPECT_TRUE(CopyParamBetweenLists(src, dst, "v", "v", false, true));
    EXPECT_EQ(b.Reals(0), (std::vector<double>{1, 2}));
    EXPECT_EQ(b[0].dim1, 2);
    EXPECT_TRUE(CopyParamBetweenLists(src, dst, "t", "t", false, true));
    EXPECT_EQ(b.Units(1), std::u16string(u"a\0bb\0", 5));
    // With both flags off the target takes over the size of the source, growing from two cells to
    // three.
    EXPECT_TRUE(CopyParamBetweenLists(src, dst, "t", "t", false, false));
    EXPECT_EQ(b.Units(1), a.Units(1));
    EXPECT_EQ(b[1].dim1, 3);
    // The copy must have a block of its own; with a shared handle, a change or release in one list
    // would affect the other.
    EXPECT_NE(b[1].value.array, a[1].value.array);
    // Demanding equal sizes does not stand in the way of single values.
    EXPECT_TRUE(CopyParamBetweenLists(src, dst, "r", "r", true, false));
    EXPECT_DOUBLE_EQ(b[2].value.real, 5.0);
    EXPECT_TRUE(CopyParamBetweenLists(src, dst, "s", "s", false, false));
    EXPECT_EQ(std::u16string(b[3].value.uStr), u"left");

    EXPECT_FALSE(CopyParamBetweenLists(src, dst, "r", "s", false, false)) << "kinds differ";
    EXPECT_FALSE(CopyParamBetweenLists(src, dst, "r", "v", false, false)) << "array and value";
    EXPECT_FALSE(CopyParamBetweenLists(src, dst, "none", "r", false, false));
}

TEST(LPParamListTruncation, TowardZeroSaturatedLow16Bits)
{
    // The 16-bit result is the low half of the 32-bit one and is not limited separately: 70000
    // becomes 70000 - 65536 = 4464. 1e300 first stops at 0x7FFFFFFF, whose low half FFFF is -1,
    // and -1e300 at the smallest Int32, whose low half is 0. Not-a-number gives 0 in both.
    struct Case {
        double value;
        Int32 asInt;
        Int16 asShort;
    } cases[] = {
        {2.9, 2, 2},     {-2.9, -2, -2},           {70000.0, 70000, Int16(70000 - 65536)},
        {1e300, 0x7FFFFFFF, -1}, {-1e300, Int32(-0x7FFFFFFF - 1), 0}, {std::nan(""), 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TruncToInt32(c.value), c.asInt) << c.value;
        EXPECT_EQ(TruncToInt16(c.value), c.asShort) << c.value;
    }
}

}  // namespace
