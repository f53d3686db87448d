// tests/common/MVStringTest.cpp - the wide string, conversion between encodings and number text.
//
// Tables of cases for building strings, ConvertEncoding, byte-order marks, the encoding guess,
// UTF-8 validation, number kinds, the parsers and the formatting; the exact capacity rules;
// allocation failures injected through the stand-in; and that operations leave no block behind.
#include "common/MVString.h"

#include "GSRoot.h"
#include "StandInTesting.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A value that none of the tables expects as a real encoding. The detection tests put it in the
// output argument first, so an unchanged value shows that a failed detection wrote nothing.
constexpr MV_Encoding kUntouched = -99;

// Bytes from hex pairs separated by blanks: "FF FE 41 00".
std::string Hex(std::string_view hex)
{
    // Reads two digits at a time. For "FF FE", i = 0 gives FF, the inner step skips the second
    // digit, i = 2 is the blank and i = 3 gives FE.
    std::string bytes;
    // Writing the bound as i + 1 keeps an empty string from underflowing the unsigned size, and it
    // drops a lone digit at the end.
    for (size_t i = 0; i + 1 < hex.size(); ++i) {
        if (hex[i] == ' ')
            continue;
        bytes.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
        ++i;
    }
    return bytes;
}

// Takes the units by length and not up to a terminator, so a 0 inside the text survives, as the
// "a\0b" case needs. The null string reads as empty text here, so a test that must tell the two
// apart also needs IsNull or IsEmptyText.
std::u16string Units(const MV_String& s)
{
    return s.buffer == nullptr ? std::u16string() : std::u16string(s.buffer, s.length);
}

// The null string has no buffer and both counts at 0. Checking the three fields together catches
// an operation that releases the buffer but leaves a stale length or capacity behind.
bool IsNull(const MV_String& s)
{
    return s.buffer == nullptr && s.length == 0 && s.capacity == 0;
}

// Empty text owns a buffer of one unit, the terminator, and capacity counts that unit. An empty
// string with spare room, as Reserve leaves it, does not pass this check because its capacity is
// above 1.
bool IsEmptyText(const MV_String& s)
{
    return s.buffer != nullptr && s.length == 0 && s.capacity == 1 && s.buffer[0] == 0;
}

// A string from a terminated UTF-16 literal.
MV_String W(const char16_t* text)
{
    // The byte length 0 means "up to the terminator", so a literal with a 0 inside is cut there.
    // Reading the units of the literal as UTF-16LE bytes relies on a little-endian host.
    return MV_String(reinterpret_cast<const char*>(text), 0, MV_EncodingUTF16LE);
}

// The length of a text buffer counts bytes and includes the terminator, so the result can be
// compared with a hex list that ends in 00 bytes. A failed conversion, with null bytes, gives an
// empty string.
std::string TextOf(const MV_TextBuffer& text)
{
    return text.bytes == nullptr ? std::string() : std::string(text.bytes, text.length);
}

// --- building strings ---------------------------------------------------------------------

TEST(MVStringBuild, EmptyTextAndNullStringDiffer)
{
    const MV_String empty("");
    EXPECT_TRUE(IsEmptyText(empty));
    EXPECT_TRUE(IsNull(MV_String(nullptr)));
    // A null pointer outweighs the byte count: no attempt is made to read the 5 bytes promised.
    EXPECT_TRUE(IsNull(MV_String(nullptr, 5, MV_EncodingUTF8)));
    EXPECT_TRUE(IsNull(MV_String()));

    const MV_String null;
    // Null sorts before empty text, and two null strings are equal. The two states must stay
    // distinct in comparison as well as in copies, which the last two checks cover.
    EXPECT_EQ(-1, CompareText(null, 0, empty, 0, 0));
    EXPECT_EQ(0, CompareText(null, 0, MV_String(), 0, 0));
    EXPECT_EQ(1, CompareText(empty, 0, null, 0, 0));
    EXPECT_TRUE(IsEmptyText(MV_String(empty)));
    EXPECT_TRUE(IsNull(MV_String(null)));
}

// Rows with a byte length of 0 carry their own terminator in the hex, as wide as the unit of the
// encoding: one byte for UTF-8, two for UTF-16 and four for UTF-32. Counted rows stop at the
// count, so "61 62 63 64" with 3 gives "abc", and a 0 byte within the count is kept as text.
TEST(MVStringBuild, FromEncodedText)
{
    struct Case {
        const char* what;
        MV_Encoding encoding;
        const char* hex;
        UInt32 byteLength;  // 0: up to the terminator
        std::u16string expected;
    };
    // Lengths are in UTF-16 units, not characters. U+1F600 becomes the pair D83D DE00, so the
    // supplementary row has length 2 and capacity 3. An id that names no encoding, such as 57, is
    // read with the system code page, where 80 is the euro sign.
    const Case cases[] = {
        {"system code page", MV_EncodingSystem, "41 E9 80 00", 0, u"A\u00E9\u20AC"},
        {"system, counted cut", MV_EncodingSystem, "61 62 63 64", 3, u"abc"},
        {"UTF-8", MV_EncodingUTF8, "C3 A9 E2 82 AC 00", 0, u"\u00E9\u20AC"},
        {"UTF-16LE terminated", MV_EncodingUTF16LE, "41 00 42 00 00 00", 0, u"AB"},
        {"UTF-16LE counted", MV_EncodingUTF16LE, "41 00 42 00 43 00", 4, u"AB"},
        {"UTF-16BE", MV_EncodingUTF16BE, "00 41 20 AC 00 00", 0, u"A\u20AC"},
        {"UTF-32LE supplementary", MV_EncodingUTF32LE, "00 F6 01 00 00 00 00 00", 0, u"\U0001F600"},
        {"UTF-32BE", MV_EncodingUTF32BE, "00 00 00 41 00 01 F6 00", 8, u"A\U0001F600"},
        {"Mac Roman", MV_EncodingMacRoman, "8E 00", 0, u"\u00E9"},
        {"ISO-8859-1", MV_EncodingLatin1, "80 00", 0, u"\u0080"},
        {"unknown id as system", 57, "80 00", 0, u"\u20AC"},
        {"counted with a 0 inside", MV_EncodingSystem, "61 00 62", 3, std::u16string(u"a\0b", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = Hex(c.hex);
        const MV_String s(bytes.data(), c.byteLength, c.encoding);
        EXPECT_EQ(c.expected, Units(s));
        // A newly built string gets exactly its length plus one unit for the terminator, with no
        // growth reserve.
        EXPECT_EQ(s.length + 1, s.capacity);
        EXPECT_EQ(0, s.buffer[s.length]);
    }
}

TEST(MVStringBuild, AssignAndFailedConversion)
{
    MV_String s("abc");
    // "abc" allocated 4 units and "de" needs 3, so the assignment reuses the buffer and the
    // capacity stays at 4.
    s = "de";
    EXPECT_EQ(u"de", Units(s));
    EXPECT_EQ(4u, s.capacity);  // the buffer was large enough
    EXPECT_TRUE(s.Assign("xyz", 0, MV_EncodingUTF8));
    EXPECT_EQ(u"xyz", Units(s));

    // A rejected encoding leaves the string as it was.
    EXPECT_FALSE(s.Assign("q", 0, MV_EncodingNone));
    EXPECT_FALSE(s.Assign("q", 0, MV_EncodingUnsupported));
    EXPECT_EQ(u"xyz", Units(s));
    // A new string has no earlier text to fall back on, so a rejected encoding yields the null
    // string here, unlike Assign above.
    EXPECT_TRUE(IsNull(MV_String("q", MV_EncodingNone)));

    s = static_cast<const char*>(nullptr);
    EXPECT_TRUE(IsNull(s));
    s = "abc";
    // Assigning null text counts as success and makes the string null. The return value therefore
    // reports whether the assignment worked, not whether the string holds text.
    EXPECT_TRUE(s.Assign(nullptr, 0, MV_EncodingSystem));
    EXPECT_TRUE(IsNull(s));
}

// Each maximum is an upper limit in bytes, and 0 stands for the whole part. In the cut row "abc"
// with 2 gives "ab", "defg" with 1 gives "d", and "hi" with 9 ends at its terminator, which makes
// "abdhi". Null parts add nothing, but the result is the null string just when the three parts are
// null; one empty part is enough for empty text.
TEST(MVStringBuild, AssignParts)
{
    struct Case {
        const char* what;
        const char* a;
        UInt32 maxA;
        const char* b;
        UInt32 maxB;
        const char* c;
        UInt32 maxC;
        std::u16string expected;
        bool isNull;
    };
    const Case cases[] = {
        {"three whole parts", "ab", 0, "cd", 0, "ef", 0, u"abcdef", false},
        {"cut parts", "abc", 2, "defg", 1, "hi", 9, u"abdhi", false},
        {"null parts skipped", nullptr, 0, "x\xE9", 0, nullptr, 0, u"x\u00E9", false},
        {"empty part", "", 0, nullptr, 0, nullptr, 0, u"", false},
        {"three null parts", nullptr, 0, nullptr, 0, nullptr, 0, u"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MV_String s("old text");
        EXPECT_TRUE(s.AssignParts(c.a, c.maxA, c.b, c.maxB, c.c, c.maxC));
        EXPECT_EQ(c.isNull, IsNull(s));
        EXPECT_EQ(c.expected, Units(s));
    }
}

// A byte-order mark outranks the given encoding and is left out of the text. The return value
// names the encoding found, but the text can come from the system page even so: after a failed
// guess and for a given 0 the value is MV_EncodingNone, and for an unsupported mark it is
// MV_EncodingUnsupported. In that last row F7 64 4C is skipped and the remaining 80 is read as the
// euro sign.
TEST(MVStringBuild, AssignBytes)
{
    struct Case {
        const char* what;
        const char* hex;
        // Here 0 really means no bytes, unlike the byte lengths of the constructor and Assign,
        // where it means up to the terminator. The "empty line" row puts 41 41 behind a count of 0
        // to show that they stay unread.
        UInt32 count;  // bytes beyond count must never be read
        bool guess;
        MV_Encoding given;
        MV_Encoding returned;
        std::u16string expected;
    };
    // An incomplete unit at the end is dropped. In the UTF-32 row the count of 5 covers the 4 mark
    // bytes and one byte of the next unit, so the text is empty although more whole units follow
    // in memory.
    const Case cases[] = {
        {"UTF-16LE mark", "FF FE 41 00 42 00", 6, false, MV_EncodingSystem, MV_EncodingUTF16LE, u"AB"},
        {"UTF-8 mark beats the given encoding", "EF BB BF 41 C3 A9", 6, false, MV_EncodingUTF16BE,
         MV_EncodingUTF8, u"A\u00E9"},
        {"guessed UTF-16LE", "61 00 62 00 63 00", 6, true, MV_EncodingSystem, MV_EncodingUTF16LE,
         u"abc"},
        {"guessed UTF-8", "61 62 63 64", 4, true, MV_EncodingSystem, MV_EncodingUTF8, u"abcd"},
        {"failed guess reads the system page", "C3 28", 2, true, MV_EncodingUTF8, MV_EncodingNone,
         u"\u00C3("},
        {"given encoding", "E9 41", 2, false, MV_EncodingLatin1, MV_EncodingLatin1, u"\u00E9A"},
        {"given 0 reads the system page", "80 41", 2, false, MV_EncodingNone, MV_EncodingNone,
         u"\u20ACA"},
        {"unsupported mark", "F7 64 4C 80", 4, false, MV_EncodingUTF8, MV_EncodingUnsupported,
         u"\u20AC"},
        {"mark only", "EF BB BF 41 41 00", 3, false, MV_EncodingSystem, MV_EncodingUTF8, u""},
        {"UTF-32 mark and a partial unit", "FF FE 00 00 41 00 00 00 42 00 00 00 00 00 00 00", 5,
         false, MV_EncodingSystem, MV_EncodingUTF32LE, u""},
        {"empty line", "41 41 00", 0, false, MV_EncodingUTF16LE, MV_EncodingUTF16LE, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = Hex(c.hex);
        MV_String s("previous");
        EXPECT_EQ(c.returned, s.AssignBytes(bytes.data(), c.count, c.guess, c.given));
        EXPECT_EQ(c.expected, Units(s));
        // "previous" takes 8 units and a terminator, and the longest expected text here takes 5. A
        // capacity other than 9 would mean a needless new buffer.
        EXPECT_EQ(9u, s.capacity);  // the old buffer was large enough
    }
    MV_String s("previous");
    // Null bytes make the string null whatever the count, the guess flag and the given encoding
    // say.
    EXPECT_EQ(MV_EncodingNone, s.AssignBytes(nullptr, 4, true, MV_EncodingUTF8));
    EXPECT_TRUE(IsNull(s));
}

// --- capacity -----------------------------------------------------------------------------

TEST(MVStringCapacity, ReserveAndSetCapacity)
{
    MV_String s("abc");
    EXPECT_TRUE(s.Reserve(2, false));  // large enough: nothing happens, whatever keep says
    EXPECT_EQ(u"abc", Units(s));
    EXPECT_EQ(4u, s.capacity);
    // Reserve counts the terminator in the capacity it is asked for and allocates exactly that: 10
    // units leave room for 9 units of text.
    EXPECT_TRUE(s.Reserve(10, true));
    EXPECT_EQ(u"abc", Units(s));
    EXPECT_EQ(10u, s.capacity);
    // Growing with keep set to false drops the text but leaves a terminated empty string in the
    // new buffer, so the old content must not be expected afterwards.
    EXPECT_TRUE(s.Reserve(20, false));
    EXPECT_EQ(0u, s.length);
    EXPECT_EQ(20u, s.capacity);

    MV_String t("abcdef");
    // A capacity of 3 holds two units and the terminator, so "abcdef" is cut to "ab". Unlike
    // Reserve, SetCapacity also shrinks.
    EXPECT_TRUE(t.SetCapacity(3, true));  // shrinks and cuts
    EXPECT_EQ(u"ab", Units(t));
    EXPECT_EQ(3u, t.capacity);
    EXPECT_EQ(0, t.buffer[2]);
    EXPECT_TRUE(t.SetCapacity(8, true));
    EXPECT_EQ(u"ab", Units(t));
    EXPECT_EQ(8u, t.capacity);
    // Without keep the text goes even though "ab" would fit in 5 units.
    EXPECT_TRUE(t.SetCapacity(5, false));
    EXPECT_EQ(0u, t.length);
    EXPECT_EQ(5u, t.capacity);

    MV_String null;
    // Reserving on the null string turns it into an empty one: it now has a buffer with a
    // terminator in front and is no longer null.
    EXPECT_TRUE(null.Reserve(4, true));
    EXPECT_EQ(4u, null.capacity);
    EXPECT_EQ(0u, null.length);
    EXPECT_EQ(0, null.buffer[0]);
}

// Appending allocates just the new length plus the terminator, so a run of small appends allocates
// again and again unless Reserve came first. The capacities below follow from that: "abcd" needs
// 5, three more units make 8, the pair for U+1F600 makes 10 and "!" makes 11.
TEST(MVStringCapacity, AppendGrowsToExactlyTheNewLength)
{
    MV_String s("ab");
    EXPECT_TRUE(s += "cd");
    EXPECT_EQ(u"abcd", Units(s));
    EXPECT_EQ(5u, s.capacity);
    EXPECT_TRUE(s.AppendChars(u"xyz", 3));
    EXPECT_EQ(8u, s.capacity);
    // The byte count is needed here: the literal ends with a single 0 byte, which is too short to
    // be a UTF-32 terminator. One character of 4 bytes adds two UTF-16 units.
    EXPECT_TRUE(s.AppendText("\x00\x01\xF6\x00", 4, MV_EncodingUTF32BE));
    EXPECT_EQ(u"abcdxyz\U0001F600", Units(s));
    EXPECT_EQ(10u, s.capacity);
    EXPECT_TRUE(s += W(u"!"));
    EXPECT_EQ(11u, s.capacity);

    // Room to spare: no new buffer.
    MV_String r("a");
    ASSERT_TRUE(r.Reserve(20, true));
    // "abc" fits in the 20 units reserved, so the capacity must not move, neither up nor down to
    // the exact size.
    EXPECT_TRUE(r += "bc");
    EXPECT_EQ(20u, r.capacity);
    EXPECT_EQ(u"abc", Units(r));

    // Appending the string to itself reads the old buffer before releasing it.
    MV_String self("xy");
    // Each self-append doubles the text and needs a larger buffer: "xy" becomes "xyxy" and then 8
    // units with a capacity of 9.
    EXPECT_TRUE(self += self);
    EXPECT_TRUE(self += self);
    EXPECT_EQ(u"xyxyxyxy", Units(self));
    EXPECT_EQ(9u, self.capacity);

    // Nothing to append succeeds and changes nothing.
    MV_String n;
    EXPECT_TRUE(n.AppendText(nullptr, 0, MV_EncodingSystem));
    // A null pointer is accepted even with a count above 0, and the null string stays null.
    // Appending an empty MV_String does the same, whereas appending the char text "" below turns
    // null into empty text.
    EXPECT_TRUE(n.AppendChars(nullptr, 3));
    EXPECT_TRUE(n.AppendChars(u"a", 0));
    EXPECT_TRUE(n += MV_String(""));
    EXPECT_TRUE(IsNull(n));
    EXPECT_TRUE(n += "");  // converted text: the terminator alone makes the empty text
    EXPECT_TRUE(IsEmptyText(n));

    // A rejected encoding is detected without loss: text and capacity stay as they were. This
    // differs from a failed allocation, which costs the string its text.
    EXPECT_FALSE(s.AppendText("q", 0, MV_EncodingUnsupported));
    EXPECT_EQ(u"abcdxyz\U0001F600!", Units(s));
    EXPECT_EQ(11u, s.capacity);
}

TEST(MVStringCapacity, ConcatenationAndCopies)
{
    MV_String a("abc");
    const MV_String b("de");
    // The spare room in a shows that the capacity of a sum comes from the lengths and not from the
    // operands: "abc" and "de" give 5 + 1 = 6, not 50.
    ASSERT_TRUE(a.Reserve(50, true));
    const MV_String ab = a + b;
    EXPECT_EQ(u"abcde", Units(ab));
    EXPECT_EQ(6u, ab.capacity);
    const MV_String ax = a + "x\xE9";
    EXPECT_EQ(u"abcx\u00E9", Units(ax));
    EXPECT_EQ(6u, ax.capacity);
    const MV_String xa = "<" + b;
    EXPECT_EQ(u"<de", Units(xa));
    EXPECT_EQ(4u, xa.capacity);

    const MV_String null;
    // A sum is null just when both sides are null. One empty operand, as a string or as char text,
    // is enough to make the result empty text instead.
    EXPECT_TRUE(IsNull(null + null));
    EXPECT_TRUE(IsNull(null + static_cast<const char*>(nullptr)));
    EXPECT_TRUE(IsEmptyText(null + MV_String("")));
    EXPECT_TRUE(IsEmptyText(null + ""));
    EXPECT_EQ(u"de", Units(null + b));
    EXPECT_EQ(3u, (b + null).capacity);

    // Copies are exact; copy assignment reuses a large enough buffer and never shrinks it.
    const MV_String copy(a);
    EXPECT_EQ(u"abc", Units(copy));
    EXPECT_EQ(4u, copy.capacity);
    MV_String target("0123456789");
    // The buffer of the ten digits has 11 units. Assigning "de" leaves it in place, so a
    // long-lived string keeps the size of its largest content.
    target = b;
    EXPECT_EQ(u"de", Units(target));
    EXPECT_EQ(11u, target.capacity);
    MV_String small("z");
    small = ab;
    EXPECT_EQ(u"abcde", Units(small));
    EXPECT_EQ(6u, small.capacity);
    // Self-assignment must leave the buffer alone. The pointer is compared as well as the text,
    // since a copy into a new buffer would still show the right text.
    const GS::UniChar* before = small.buffer;
    small = small;
    EXPECT_EQ(before, small.buffer);
    EXPECT_EQ(u"abcde", Units(small));
    // The null string is the exception to keeping a large enough buffer: after assigning it the
    // capacity is 0.
    small = null;
    EXPECT_TRUE(IsNull(small));
}

// --- failures and leaks ---------------------------------------------------------------------

class MVStringAllocation : public ::testing::Test {
protected:
    // Runs also when a fatal assertion ends a test body early. Without it the injected failure
    // would stay active and make later tests fail for no reason of their own.
    void TearDown() override { StandIn::StopFailingAllocations(); }
};

// Functions that return a new string have no status to report, so a failed allocation must show as
// the null string. Callers can test for that, since the same calls with memory available give
// non-null results.
TEST_F(MVStringAllocation, NewStringsAreNull)
{
    // The operands are built before failures are switched on, so the allocation that fails belongs
    // to the operation under test and not to its input.
    const MV_String source("ab_cd");
    const MV_String other("x");
    const MV_String b("b");
    struct Case {
        const char* what;
        // Stored as a function and not as a result, so that the string is made inside the window
        // in which allocations fail, and can be made a second time outside it.
        std::function<MV_String()> make;
    };
    const Case cases[] = {
        {"from text", [] { return MV_String("abc"); }},
        {"copy", [&] { return MV_String(source); }},
        {"concatenation", [&] { return source + other; }},
        {"concatenation with text", [&] { return source + "yz"; }},
        {"substring", [&] { return source.Substring(1, 2); }},
        {"right", [&] { return source.Right(2, 0); }},
        {"replace", [&] { return source.Replace(b, other); }},
        {"lower case", [&] { return source.ToLower(); }},
        {"trim", [&] { return source.Trim(true, true, true); }},
        {"text before underscore", [&] { return TextBeforeUnderscore(source); }},
        {"formatted real", [] { return FormatReal(2.5, 2); }},
        {"formatted integer", [] { return FormatInteger(42, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StandIn::FailAllocationAfter(0, true);
        const MV_String made = c.make();
        StandIn::StopFailingAllocations();
        EXPECT_TRUE(IsNull(made));
        // The same operation is run again with allocations working. This shows that the null
        // result came from the failure and not from an operation that returns null for these
        // operands anyway.
        EXPECT_FALSE(IsNull(c.make()));
    }
}

// An operation on an existing string that cannot get memory returns false and also loses the old
// text; it does not roll back. Callers that need the old text after a failure must keep a copy.
TEST_F(MVStringAllocation, InPlaceOperationsFailToTheNullString)
{
    struct Case {
        const char* what;
        std::function<bool(MV_String&)> apply;
    };
    // The rows must require a new buffer, or no allocation would happen and nothing would fail.
    // "abc" owns 4 units, so the appended and assigned texts are longer than that, and the set
    // capacity row uses 2 because shrinking allocates too.
    const Case cases[] = {
        {"reserve", [](MV_String& s) { return s.Reserve(100, true); }},
        {"set capacity", [](MV_String& s) { return s.SetCapacity(2, true); }},
        {"append units", [](MV_String& s) { return s.AppendChars(u"xyz", 3); }},
        {"append text", [](MV_String& s) { return s += "xyz"; }},
        {"assign longer text", [](MV_String& s) { return s.Assign("longer text", 0, MV_EncodingSystem); }},
        {"copy assignment", [](MV_String& s) {
             // The temporary takes the first allocation, which is let through, and the copy into s
             // takes the second. The lambda reads the buffer afterwards to report success in the
             // same form as the other rows.
             s = MV_String("longer text");
             return s.buffer != nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MV_String s("abc");
        // The copy assignment first makes its source, which must succeed.
        StandIn::FailAllocationAfter(c.what == std::string("copy assignment") ? 1 : 0);
        EXPECT_FALSE(c.apply(s));
        EXPECT_TRUE(IsNull(s));
        StandIn::StopFailingAllocations();
    }
}

TEST_F(MVStringAllocation, ToTextFails)
{
    const MV_String s("abc");
    StandIn::FailAllocationAfter(0);
    const MV_TextBuffer text = s.ToText(MV_EncodingUTF8);
    EXPECT_EQ(nullptr, text.bytes);
    EXPECT_EQ(0u, text.length);
    // The requested encoding is filled in even when the conversion fails, so it says nothing about
    // success. Callers must look at the bytes pointer.
    EXPECT_EQ(UInt32(MV_EncodingUTF8), text.encoding);
}

TEST(MVStringLeaks, OperationsReleaseEveryBlock)
{
    // Compares against a starting count and not against 0, because other blocks may already be
    // live when this test starts. The inner scope destroys its strings before the final count.
    const Int64 before = StandIn::GetMemoryStats().liveBlocks;
    {
        MV_String s("Terrain_01");
        s += " and more";
        s += s;
        s.AppendChars(u"\U0001F600", 2);
        MV_String t = s.ToUpper().Trim(true, true, true) + "x";
        t = s.Replace(MV_String("r"), MV_String("RR"));
        t = t.Substring(1, 4) + TextAfterUnderscore(s);
        t.SetCapacity(3, true);
        s.Reserve(500, true);
        MV_String big;
        for (int i = 0; i < 100; ++i)
            big += "0123456789";  // long enough for heap scratch in the conversion below
        MV_TextBuffer text = big.ToText(MV_EncodingUTF32BE);
        // The length counts the 4-byte terminator. A counted conversion keeps 0 values as text, so
        // without the subtraction the string would have 1001 units: big has 1000, the buffer 4004
        // bytes, and 4000 of them are text.
        MV_String back(text.bytes, text.length - 4, MV_EncodingUTF32BE);
        EXPECT_EQ(0, CompareText(big, 0, back, 0, 0));
        // The bytes from ToText belong to the caller and have no destructor, so they must be freed
        // by hand, with the memory manager that supplied them.
        GS::MemoryManager::Free(text.bytes);
        // The literal is split because a, b and c are hex digits and would otherwise be taken into
        // the escape \xBF. The count of 6 covers the 3 mark bytes and the 3 letters.
        t.AssignBytes("\xEF\xBB\xBF" "abc", 6, true, MV_EncodingSystem);
        t.AssignParts("a", 0, "b", 0, "c", 0);
        t = FormatRealWidth(1e300, 0, 2);
        // Shows that the counter sees the blocks of these strings. If it did not, the equality
        // after the scope would hold without proving anything.
        EXPECT_GT(StandIn::GetMemoryStats().liveBlocks, before);
    }
    EXPECT_EQ(before, StandIn::GetMemoryStats().liveBlocks);
}

// --- ConvertEncoding ----------------------------------------------------------------------

struct ConvertCase {
    const char* what;
    MV_Encoding from;
    const char* sourceHex;
    UInt32 sourceBytes;  // 0: up to the terminator
    MV_Encoding to;
    // False passes a null destination, which asks for the size alone: the result is the number of
    // bytes the conversion would write, and destinationBytes plays no part.
    bool withDestination;
    UInt32 destinationBytes;
    // Adds a terminator in the unit size of the destination and counts it in the result. "A"
    // therefore measures 2 bytes for the system page, 4 for UTF-16 and 8 for UTF-32.
    bool addTerminator;
    // Zero or more is a byte count. Of the failures, -1 is a high surrogate with nothing after it,
    // -2 too little room, -3 a null source, -4 a rejected source encoding and -5 a rejected
    // destination encoding.
    Int32 expected;
    const char* outputHex;  // the bytes written, when expected > 0
};

TEST(MVStringConvert, Table)
{
    // The surrogate rows follow the UTF-16 arithmetic. For U+1F600, subtracting 10000 leaves F600;
    // its upper ten bits, 3D, give D83D and its lower ten, 200, give DE00. Values that are no
    // character, such as D800 or 110000 in UTF-32, become FFFD, and so does a high surrogate
    // followed by an ordinary unit. A high surrogate at the very end fails instead, while a lone
    // low surrogate passes through unchanged.
    const ConvertCase cases[] = {
        // Measuring the UTF-8 text "A" with its terminator.
        {"A to UTF-16", MV_EncodingUTF8, "41 00", 0, MV_EncodingUTF16LE, false, 0, true, 4, ""},
        {"A to UTF-32", MV_EncodingUTF8, "41 00", 0, MV_EncodingUTF32LE, false, 0, true, 8, ""},
        {"A to system", MV_EncodingUTF8, "41 00", 0, MV_EncodingSystem, false, 0, true, 2, ""},
        {"A without terminator", MV_EncodingUTF8, "41 00", 0, MV_EncodingUTF32BE, false, 0, false, 4, ""},

        // An empty terminated source.
        {"empty, terminator written", MV_EncodingUTF8, "00", 0, MV_EncodingUTF32LE, true, 4, true, 4,
         "00 00 00 00"},
        {"empty, no terminator", MV_EncodingUTF8, "00", 0, MV_EncodingUTF32LE, true, 4, false, 0, ""},
        {"empty, measured", MV_EncodingUTF16LE, "00 00", 0, MV_EncodingUTF32BE, false, 0, true, 4, ""},
        {"empty, no room", MV_EncodingUTF8, "00", 0, MV_EncodingUTF32LE, true, 3, true, -2, ""},
        {"empty UTF-32 to UTF-8", MV_EncodingUTF32LE, "00 00 00 00", 0, MV_EncodingUTF8, true, 1, true,
         1, "00"},

        // Room for the text but not for the terminator, to every destination encoding.
        {"no terminator room, 12", MV_EncodingSystem, "41", 1, MV_EncodingUTF16LE, true, 2, true, -2, ""},
        {"no terminator room, 13", MV_EncodingSystem, "41", 1, MV_EncodingUTF16BE, true, 2, true, -2, ""},
        {"no terminator room, 14", MV_EncodingSystem, "41", 1, MV_EncodingUTF32LE, true, 4, true, -2, ""},
        {"no terminator room, 15", MV_EncodingSystem, "41", 1, MV_EncodingUTF32BE, true, 4, true, -2, ""},
        {"no terminator room, 2", MV_EncodingUTF16LE, "41 00", 2, MV_EncodingSystem, true, 1, true, -2, ""},
        {"no terminator room, 10", MV_EncodingUTF16LE, "41 00", 2, MV_EncodingUTF7, true, 1, true, -2, ""},
        {"no terminator room, 11", MV_EncodingUTF16LE, "41 00", 2, MV_EncodingUTF8, true, 1, true, -2, ""},
        {"no terminator room, 100", MV_EncodingUTF16LE, "41 00", 2, MV_EncodingASCII, true, 1, true, -2, ""},
        {"no terminator room, 101", MV_EncodingUTF16LE, "41 00", 2, MV_EncodingMacRoman, true, 1, true, -2, ""},
        {"no terminator room, 102", MV_EncodingUTF16LE, "41 00", 2, MV_EncodingWindows1252, true, 1, true, -2, ""},
        {"no terminator room, 103", MV_EncodingUTF16LE, "41 00", 2, MV_EncodingLatin1, true, 1, true, -2, ""},

        // Written with the terminator in the destination's unit size.
        {"to UTF-16LE", MV_EncodingSystem, "41 80", 2, MV_EncodingUTF16LE, true, 6, true, 6,
         "41 00 AC 20 00 00"},
        {"to UTF-16BE", MV_EncodingSystem, "41 80", 2, MV_EncodingUTF16BE, true, 6, true, 6,
         "00 41 20 AC 00 00"},
        {"to UTF-32LE", MV_EncodingSystem, "41", 1, MV_EncodingUTF32LE, true, 8, true, 8,
         "41 00 00 00 00 00 00 00"},
        {"to UTF-32BE", MV_EncodingSystem, "41", 1, MV_EncodingUTF32BE, true, 8, true, 8,
         "00 00 00 41 00 00 00 00"},
        {"UTF-8 to system", MV_EncodingUTF8, "C3 A9 00", 0, MV_EncodingSystem, true, 2, true, 2, "E9 00"},
        {"system to UTF-8", MV_EncodingSystem, "E9", 1, MV_EncodingUTF8, true, 9, true, 3, "C3 A9 00"},
        {"UTF-16BE to UTF-16LE", MV_EncodingUTF16BE, "00 41 20 AC", 4, MV_EncodingUTF16LE, true, 4, false,
         4, "41 00 AC 20"},
        {"odd UTF-16 byte count", MV_EncodingUTF16LE, "41 00 42", 3, MV_EncodingUTF16LE, true, 8, false,
         2, "41 00"},

        // Supplementary characters and surrogates.
        {"U+1F600 to a pair", MV_EncodingUTF32LE, "00 F6 01 00", 4, MV_EncodingUTF16LE, true, 4, false, 4,
         "3D D8 00 DE"},
        {"pair to U+1F600", MV_EncodingUTF16LE, "3D D8 00 DE", 4, MV_EncodingUTF32LE, true, 4, false, 4,
         "00 F6 01 00"},
        {"pair to UTF-32BE", MV_EncodingUTF16LE, "3D D8 00 DE", 4, MV_EncodingUTF32BE, true, 4, false, 4,
         "00 01 F6 00"},
        {"UTF-32BE to a pair", MV_EncodingUTF32BE, "00 01 F6 00", 4, MV_EncodingUTF16BE, true, 4, false, 4,
         "D8 3D DE 00"},
        // The ends of the supplementary range, both ways.
        {"U+10000 to a pair", MV_EncodingUTF32LE, "00 00 01 00", 4, MV_EncodingUTF16LE, true, 4, false, 4,
         "00 D8 00 DC"},
        {"pair to U+10000", MV_EncodingUTF16LE, "00 D8 00 DC", 4, MV_EncodingUTF32LE, true, 4, false, 4,
         "00 00 01 00"},
        {"U+10FFFF to a pair", MV_EncodingUTF32LE, "FF FF 10 00", 4, MV_EncodingUTF16LE, true, 4, false, 4,
         "FF DB FF DF"},
        {"pair to U+10FFFF", MV_EncodingUTF16LE, "FF DB FF DF", 4, MV_EncodingUTF32LE, true, 4, false, 4,
         "FF FF 10 00"},
        {"U+10FFFF from UTF-32BE", MV_EncodingUTF32BE, "00 10 FF FF", 4, MV_EncodingUTF16BE, true, 4, false,
         4, "DB FF DF FF"},
        {"pair to U+10FFFF in UTF-32BE", MV_EncodingUTF16BE, "DB FF DF FF", 4, MV_EncodingUTF32BE, true, 4,
         false, 4, "00 10 FF FF"},
        {"value D800", MV_EncodingUTF32LE, "00 D8 00 00", 4, MV_EncodingUTF16LE, true, 2, false, 2, "FD FF"},
        {"value 110000", MV_EncodingUTF32LE, "00 00 11 00", 4, MV_EncodingUTF16LE, true, 2, false, 2,
         "FD FF"},
        {"lone high surrogate at the end", MV_EncodingUTF16LE, "41 00 3D D8", 4, MV_EncodingUTF32LE, false,
         0, true, -1, ""},
        {"lone high surrogate before the terminator", MV_EncodingUTF16LE, "41 00 3D D8 00 00", 0,
         MV_EncodingUTF32BE, true, 64, true, -1, ""},
        {"high surrogate before a non-surrogate", MV_EncodingUTF16LE, "3D D8 41 00", 4, MV_EncodingUTF32LE,
         true, 8, false, 8, "FD FF 00 00 41 00 00 00"},
        {"lone low surrogate stays", MV_EncodingUTF16LE, "00 DE", 2, MV_EncodingUTF32LE, true, 4, false, 4,
         "00 DE 00 00"},

        // Counted and terminated UTF-32.
        {"counted UTF-32 keeps 0 values", MV_EncodingUTF32LE, "41 00 00 00 00 00 00 00 42 00 00 00", 12,
         MV_EncodingUTF16LE, true, 6, false, 6, "41 00 00 00 42 00"},
        {"terminated UTF-32 ends at 0", MV_EncodingUTF32LE, "41 00 00 00 00 00 00 00 42 00 00 00", 0,
         MV_EncodingUTF16LE, true, 6, false, 2, "41 00"},
        {"UTF-32 shorter than a unit", MV_EncodingUTF32LE, "41 00 00 42 00 00 00 00", 3,
         MV_EncodingUTF16LE, true, 8, true, 2, "00 00"},

        // Rejected arguments, checked in this order.
        {"source encoding 0", MV_EncodingNone, "41 00", 0, MV_EncodingUTF8, false, 0, true, -4, ""},
        {"source encoding 1", MV_EncodingUnsupported, "41 00", 0, MV_EncodingNone, false, 0, true, -4, ""},
        {"destination encoding 0", MV_EncodingUTF8, "41 00", 0, MV_EncodingNone, false, 0, true, -5, ""},
        {"destination encoding 1", MV_EncodingUTF8, "41 00", 0, MV_EncodingUnsupported, false, 0, true, -5,
         ""},
        {"too small", MV_EncodingUTF8, "41 42", 2, MV_EncodingUTF16LE, true, 3, false, -2, ""},
    };
    for (const ConvertCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string source = Hex(c.sourceHex);
        // Filled with a marker byte and made 4 bytes longer than the converter is told, so that a
        // terminator written past the stated size, up to 4 bytes wide, is caught inside the
        // buffer.
        std::string out(c.destinationBytes + 4, '\xCC');
        const Int32 result = ConvertEncoding(c.from, source.data(), c.sourceBytes, c.to,
                                             c.withDestination ? out.data() : nullptr,
                                             c.destinationBytes, c.addTerminator);
        EXPECT_EQ(c.expected, result);
        if (c.withDestination && result >= 0) {
            const std::string expected = Hex(c.outputHex);
            // The result includes the terminator when one was asked for, so the expected hex lists
            // it too. A result of 0 compares two empty strings.
            EXPECT_EQ(expected, out.substr(0, size_t(result)));
            // Bytes after the result must stay untouched even where the destination still has
            // room. The index is in range because the buffer is 4 bytes longer than the stated
            // size.
            EXPECT_EQ('\xCC', out[size_t(result)]) << "wrote past the result";
        }
        if (c.withDestination && result < 0) {
            // A failure must leave no partial output, also when part of the source is valid: in
            // the row with 41 00 before a lone high surrogate, the "A" must not appear in the
            // destination.
            EXPECT_EQ(std::string(out.size(), '\xCC'), out) << "a failure wrote bytes";
        }
    }
}

TEST(MVStringConvert, NullSource)
{
    char out[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(-3, ConvertEncoding(MV_EncodingUTF8, nullptr, 0, MV_EncodingUTF16LE, out, 4, true));
    // A null source leaves a single 0 byte in the destination, not a whole UTF-16 terminator, so
    // the second byte keeps its old value.
    EXPECT_EQ(0, out[0]);
    EXPECT_EQ('x', out[1]);
    // The null source is reported before the rejected encodings.
    EXPECT_EQ(-3, ConvertEncoding(MV_EncodingNone, nullptr, 0, MV_EncodingNone, nullptr, 0, true));
    // A destination of no bytes is not written.
    out[0] = 'x';
    EXPECT_EQ(-3, ConvertEncoding(MV_EncodingUTF8, nullptr, 0, MV_EncodingUTF16LE, out, 0, true));
    EXPECT_EQ('x', out[0]);
}

TEST(MVStringConvert, RoundTripThroughEveryEncoding)
{
    // The two accented letters exist in the listed encodings; ASCII is absent because it has
    // neither. The plus sign is there for UTF-7, where it opens an encoded run and must itself be
    // escaped.
    const MV_String text = W(u"Gr\u00FCn caf\u00E9 +-x");
    const MV_Encoding encodings[] = {MV_EncodingSystem, MV_EncodingUTF7, MV_EncodingUTF8,
                                     MV_EncodingUTF16LE, MV_EncodingUTF16BE, MV_EncodingUTF32LE,
                                     MV_EncodingUTF32BE, MV_EncodingMacRoman,
                                     MV_EncodingWindows1252, MV_EncodingLatin1};
    for (const MV_Encoding encoding : encodings) {
        SCOPED_TRACE(encoding);
        const MV_TextBuffer bytes = text.ToText(encoding);
        // Fatal, because the string built below from null bytes would be the null string and the
        // comparison would hide the cause.
        ASSERT_NE(nullptr, bytes.bytes);
        EXPECT_EQ(UInt32(encoding), bytes.encoding);
        const MV_String back(bytes.bytes, 0, encoding);  // read up to the terminator written
        EXPECT_EQ(Units(text), Units(back));
        GS::MemoryManager::Free(bytes.bytes);
    }
}

TEST(MVStringConvert, ToText)
{
    struct Case {
        const char* what;
        MV_String source;
        MV_Encoding encoding;
        const char* hex;  // every byte, terminator included
    };
    // The null string converts like empty text, to a bare terminator, so the difference between
    // the two is lost on the way out. A character without a form in the system page becomes a
    // question mark, byte 3F.
    const Case cases[] = {
        {"null as the empty text", MV_String(), MV_EncodingUTF32LE, "00 00 00 00"},
        {"empty text", MV_String(""), MV_EncodingSystem, "00"},
        {"system page", W(u"a\u20AC"), MV_EncodingSystem, "61 80 00"},
        {"no single-byte form", W(u"\u4E00"), MV_EncodingSystem, "3F 00"},
        {"UTF-16BE", W(u"a\u20AC"), MV_EncodingUTF16BE, "00 61 20 AC 00 00"},
        {"UTF-32LE", W(u"\U0001F600"), MV_EncodingUTF32LE, "00 F6 01 00 00 00 00 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MV_TextBuffer text = c.source.ToText(c.encoding);
        EXPECT_EQ(Hex(c.hex), TextOf(text));
        GS::MemoryManager::Free(text.bytes);
    }
    const MV_TextBuffer refused = W(u"a").ToText(MV_EncodingNone);
    EXPECT_EQ(nullptr, refused.bytes);
    EXPECT_EQ(0u, refused.length);
    // The text ends in a high surrogate without its partner. ConvertEncoding reports that as a
    // failure, and ToText passes it on as a null pointer, so there is nothing to free.
    const MV_TextBuffer broken = W(u"a\xD83D").ToText(MV_EncodingUTF32LE);
    EXPECT_EQ(nullptr, broken.bytes);
}

TEST(MVStringConvert, CodePages)
{
    // The result 0 has two meanings: it stands for the system page, id 2, and for ids that have no
    // code page, such as 0, 1, 3 and -7. A caller cannot tell these apart from the result.
    const std::pair<MV_Encoding, UInt32> cases[] = {
        {2, 0},          {10, 65000},   {11, 65001}, {12, 1200},  {13, 1201},  {14, 12000},
        {15, 12001},     {100, 20127},  {101, 10000}, {102, 1252}, {103, 28591}, {0, 0},
        {1, 0},          {3, 0},        {-7, 0},
    };
    for (const auto& [encoding, codePage] : cases)
        EXPECT_EQ(codePage, EncodingToCodePage(encoding)) << encoding;
}

// --- byte-order marks, guessing, UTF-8 ----------------------------------------------------

TEST(MVStringDetect, ByteOrderMarks)
{
    struct Case {
        const char* hex;
        // The number of bytes to skip before the text. 0 means that no mark was found, and then
        // the encoding argument must keep its old value.
        UInt32 markLength;
        MV_Encoding encoding;
    };
    // Longer marks are tried against shorter ones that they contain. FF FE 00 00 counts as
    // UTF-32LE, although it could also be a UTF-16LE mark before a 0 unit, and needs its 4 bytes:
    // FF FE 00 stays UTF-16LE. For UTF-7 the fifth byte 2D belongs to the mark after 38 but not
    // after 39, so those rows give 5 and 4.
    const Case cases[] = {
        {"FF FE 41 00", 2, MV_EncodingUTF16LE},
        {"FF FE 00 00", 4, MV_EncodingUTF32LE},
        {"FF FE", 2, MV_EncodingUTF16LE},
        {"FF FE 00", 2, MV_EncodingUTF16LE},
        {"FF FE 00 01", 2, MV_EncodingUTF16LE},  // only two 0 bytes make the UTF-32 mark
        {"FE FF 00 41", 2, MV_EncodingUTF16BE},
        {"EF BB BF 41", 3, MV_EncodingUTF8},
        {"EF BB", 0, kUntouched},
        {"F7 64 4C", 3, MV_EncodingUnsupported},
        {"0E FE FF 41", 3, MV_EncodingUnsupported},
        {"FB EE 28", 3, MV_EncodingUnsupported},
        {"2B 2F 76 38 2D", 5, MV_EncodingUTF7},
        {"2B 2F 76 38 41", 4, MV_EncodingUTF7},
        {"2B 2F 76 38", 4, MV_EncodingUTF7},
        {"2B 2F 76 2B", 4, MV_EncodingUTF7},
        {"2B 2F 76 39 2D", 4, MV_EncodingUTF7},
        {"2B 2F 76 41", 0, kUntouched},
        {"2B 2F 76", 0, kUntouched},
        {"00 00 FE FF", 4, MV_EncodingUTF32BE},
        {"00 00 FE", 0, kUntouched},
        {"DD 73 66 73", 4, MV_EncodingUnsupported},
        {"84 31 95 33", 4, MV_EncodingUnsupported},
        {"41 42 43 44", 0, kUntouched},
        {"FF", 0, kUntouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        const std::string bytes = Hex(c.hex);
        MV_Encoding encoding = kUntouched;
        EXPECT_EQ(c.markLength, DetectByteOrderMark(bytes.data(), UInt32(bytes.size()), encoding));
        EXPECT_EQ(c.encoding, encoding);
    }
    MV_Encoding encoding = kUntouched;
    // A null pointer is handled before the length is believed, so the 4 promised bytes are not
    // read.
    EXPECT_EQ(0u, DetectByteOrderMark(nullptr, 4, encoding));
    EXPECT_EQ(kUntouched, encoding);
}

TEST(MVStringDetect, GuessEncoding)
{
    struct Case {
        const char* hex;
        MV_Encoding encoding;  // kUntouched: the guess fails
    };
    // The UTF-32 rows depend on which byte order gives valid characters. 00 01 F6 00 read as
    // little-endian is F60100, beyond 10FFFF, so it must be big-endian, where it is 1F600. Four 0
    // bytes are valid both ways and count as little-endian. No bytes at all also succeed, as
    // UTF-32LE, so a caller should not take a successful guess as proof of content.
    const Case cases[] = {
        {"61 00 62 00 63 00", MV_EncodingUTF16LE},
        {"00 61 00 62 00 63 00 64", MV_EncodingUTF16BE},
        {"61 62 63 64", MV_EncodingUTF8},
        {"C3 28", kUntouched},
        {"", MV_EncodingUTF32LE},
        {"00 00 00 00", MV_EncodingUTF32LE},
        {"41 00 00 00 00 F6 01 00", MV_EncodingUTF32LE},
        {"00 01 F6 00", MV_EncodingUTF32BE},
        {"61 62 C3 A9 63", MV_EncodingUTF8},
        {"FF 41 42", kUntouched},
        {"61 00 62 00 63 00 64", MV_EncodingUTF16LE},  // odd count: zeros still decide
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        const std::string bytes = Hex(c.hex);
        MV_Encoding encoding = kUntouched;
        // The return value and the output argument are checked together: false must go with an
        // untouched encoding, which leaves a caller's default in place.
        EXPECT_EQ(c.encoding != kUntouched,
                  GuessEncoding(bytes.data(), UInt32(bytes.size()), encoding));
        EXPECT_EQ(c.encoding, encoding);
    }
}

TEST(MVStringDetect, IsValidUtf8)
{
    struct Case {
        const char* hex;
        // Asks for at least one character of several bytes. Plain ASCII is valid UTF-8 but then
        // fails, because it gives no evidence for UTF-8 over a single-byte code page.
        bool requireMultibyte;
        bool valid;
    };
    // The rows sit on both sides of the limits. E0 A0 80 is U+0800, the first value that needs
    // three bytes, while E0 80 80 is overlong. ED 9F BF is U+D7FF and ED A0 80 would be the
    // surrogate D800. F4 8F BF BF is U+10FFFF and F4 90 80 80 lies one beyond it.
    const Case cases[] = {
        {"", false, true},           {"", true, false},           {"41 42", false, true},
        {"41 42", true, false},      {"C3 A9", true, true},       {"E0 80 80", false, false},
        {"E0 A0 80", false, true},   {"ED A0 80", false, false},  {"ED 9F BF", false, true},
        {"F4 90 80 80", false, false}, {"F4 8F BF BF", false, true}, {"F0 9F 98 80", true, true},
        {"F0 8F BF BF", false, false}, {"41 C3", false, false},   {"E2 82", false, false},
        {"C0 80", false, false},     {"C1 BF", false, false},     {"80", false, false},
        {"C3 41", false, false},     {"F5 80 80 80", false, false}, {"EE 80 80", false, true},
        {"E0 9F BF", false, false},  // overlong: U+07FF in three bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        const std::string bytes = Hex(c.hex);
        EXPECT_EQ(c.valid, IsValidUtf8(bytes.data(), UInt32(bytes.size()), c.requireMultibyte));
    }
    // Null is not valid text even with length 0, whereas an empty string with a real pointer is.
    EXPECT_FALSE(IsValidUtf8(nullptr, 0, false));
}

// --- numbers ------------------------------------------------------------------------------

TEST(MVStringNumbers, NumberKind)
{
    struct Case {
        const char* text;
        // 0 is no number, 1 a whole number and 2 a number with a decimal separator.
        Int32 kind;
    };
    // The whole text must be the number. Blanks may stand before the sign and between sign and
    // digits, but not at the end, and a tab is not a blank. Either a point or a comma may separate
    // decimals, just once, and a digit must follow it: ".5" is a number and "5." is not. Exponents
    // are not accepted, although ParseReal reads them in one form.
    const Case cases[] = {
        {"12", 1},   {" -3,5", 2}, {".5", 2},    {"5.", 0},     {"1.2.3", 0}, {"12 ", 0},
        {"", 0},     {"-", 0},     {"+", 0},     {"  +  7", 1}, {"1a", 0},    {"1,5.3", 0},
        {" ", 0},    {"-.5", 2},   {"1e5", 0},   {"+-1", 0},    {"0", 1},     {"\t1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The function for char text and the method of the string must agree on the same input.
        EXPECT_EQ(c.kind, GetTextNumberKind(c.text));
        EXPECT_EQ(c.kind, MV_String(c.text).GetNumberKind());
    }
    EXPECT_EQ(0, GetTextNumberKind(nullptr));
    EXPECT_EQ(0, MV_String().GetNumberKind());
}

TEST(MVStringNumbers, ParseReal)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* text;
        double value;
    };
    // Leading text is skipped, so "abc12.5" gives 12.5. DBL_MAX means that no number was found,
    // but empty and null text give 0, and a separator without a digit after it, as in "1.", also
    // gives DBL_MAX. Since 1.7976931348623158e+308 is DBL_MAX as well, the value alone cannot tell
    // that number from a failure. An exponent counts in the form e+ or e- with digits; otherwise
    // the number ends before it, so "1.5e2" is 1.5.
    const Case cases[] = {
        {"abc12.5", 12.5},       {"-0,25", -0.25},        {"1.5e+2", 150.0},
        {"1.5e2", 1.5},          {"1.", DBL_MAX},         {"xyz", DBL_MAX},
        {"", 0.0},               {"2.5e-1", 0.25},        {"3E+2", 3.0},
        {"7e+", 7.0},            {"12.5x", 12.5},         {".5", 0.5},
        {"x,75", 0.75},          {"1.5e+2e+2", 150.0},    {"42", 42.0},
        {"1e+999999999", inf},   {"1e-999999999", 0.0},   {"-1e+400", -inf},
        {"5e+99999999999999999999999", inf},               {"2e+3", 2000.0},
        // An exponent without its sign, or with an upper-case E, ends the number.
        {"1e5", 1.0},            {"1E+5", 1.0},
        // A sign with no number after it is no number.
        {"-", DBL_MAX},          {"--5", DBL_MAX},        {"a-b", DBL_MAX},
        {"-.5", -0.5},           {"-,5e+1", -5.0},
        // Correctly rounded, not summed digit by digit.
        {"11111121111111111111111100", 11111121111111111111111100.0},
        {"0.1", 0.1},            {"0,3", 0.3},            {"123456.789", 123456.789},
        {"1e+23", 1e23},         {"2.2250738585072014e-308", 2.2250738585072014e-308},
        {"4.9406564584124654e-324", 4.9406564584124654e-324},
        {"1.7976931348623158e+308", DBL_MAX},               {"1e-330", 0.0},
        {"0.000000000000000000000000000000000000000000000000000123e+52", 1.23},
        {"000120.5000", 120.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Compared exactly and without a tolerance, because the rounding of the last bit is part
        // of what is tested.
        EXPECT_EQ(c.value, ParseReal(c.text));
    }
    EXPECT_EQ(0.0, ParseReal(nullptr));
    // The sign bit is checked by itself, since -0.0 and 0.0 compare equal.
    EXPECT_TRUE(std::signbit(ParseReal("-0")));
}

// A value printed in full and read back is the same double: module data and tags are stored
// and loaded again and again.
TEST(MVStringNumbers, ParseRealReadsBackWhatWasPrinted)
{
    const double values[] = {
        11111121111111111111111100.0, 0.1, 1.0 / 3.0, 2.0 / 3.0 * 1e-5, 1e23, 9007199254740993.0,
        123456.789, 3.5e5, 6.02214076e23, 1e-300, 5e-324, DBL_MAX, 2.2250738585072009e-308,
        0.30000000000000004, 7.0e22, 4503599627370497.5, 1e300 / 3.0,
    };
    // Seventeen significant digits identify a double, and printf writes the exponent as e+ or e-,
    // the form ParseReal accepts. The 340 decimals serve the smallest value: 5e-324 has its first
    // non-zero digit at decimal place 324, so 17 digits of it are printed.
    for (const double v : values) {
        // Shortest exact forms, and the full expansion without an exponent (whole values also
        // without decimals) as module data is written.
        std::vector<const char*> formats = {"%.17g", "%.340f"};
        if (std::nearbyint(v) == v)
            formats.push_back("%.0f");
        for (const char* format : formats) {
            // The longest text is DBL_MAX with 340 decimals: 309 digits, the point and the
            // decimals, 650 characters in all. A shorter buffer would make snprintf cut the text
            // and change the value read back.
            char text[1000];
            std::snprintf(text, sizeof text, format, v);
            SCOPED_TRACE(text);
            EXPECT_EQ(v, ParseReal(text));
        }
    }
    // A digit run far longer than the digits kept: only its non-zero rest rounds up.
    std::string halfway = "9007199254740993";  // halfway between two doubles: to even
    EXPECT_EQ(9007199254740992.0, ParseReal(halfway.c_str()));
    // Two thousand zeros leave the value exactly halfway, so it must still go to the even
    // neighbour, 9007199254740992.
    halfway += "." + std::string(2000, '0');
    EXPECT_EQ(9007199254740992.0, ParseReal(halfway.c_str()));
    // A single 1 behind the zeros puts the value above the halfway point, so it must now round up.
    // A parser that drops digits beyond its limit has to remember that a non-zero one was among
    // them.
    halfway += "1";
    EXPECT_EQ(9007199254740994.0, ParseReal(halfway.c_str()));
}

// A huge exponent once meant as many multiplications as the exponent says.
TEST(MVStringNumbers, HugeExponentReturnsQuickly)
{
    const auto start = std::chrono::steady_clock::now();
    // The repetition makes a cost that grows with the exponent show clearly against the limit of
    // one second, while constant work per call stays far below it.
    for (int i = 0; i < 1000; ++i) {
        EXPECT_TRUE(std::isinf(ParseReal("1e+999999999")));
        // The exponent is 2^32 - 1, too large for a signed 32-bit counter. Wrapped to -1 it would
        // turn the result into 10 instead of 0.
        EXPECT_EQ(0.0, ParseReal("1e-4294967295"));
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(elapsed, std::chrono::seconds(1));
}

TEST(MVStringNumbers, ParseInteger)
{
    struct Case {
        const char* text;
        Int32 value;
    };
    // Reads the first run of digits and ignores what follows, so "a5b6" is 5. Without a digit or
    // sign the result is 7FFFFFFF, the same value as for "2147483647", but a sign with no digit
    // after it gives 0, where ParseReal gives DBL_MAX. For the wrapping: 123456789012 less 28
    // times 2^32 is 3197704724, which as a signed 32-bit value is -1097262572.
    const Case cases[] = {
        {"x-42y", -42},
        {"abc", 0x7FFFFFFF},
        {"-x", 0},
        {"", 0},
        {"123", 123},
        {"a5b6", 5},
        {"--5", 0},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<Int32>::min()},
        // Beyond 32 bits the value wraps as unsigned 32-bit arithmetic does (no signed overflow).
        {"2147483648", std::numeric_limits<Int32>::min()},
        {"4294967296", 0},
        {"123456789012", -1097262572},
        {"-123456789012", 1097262572},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.value, ParseInteger(c.text));
    }
    EXPECT_EQ(0, ParseInteger(nullptr));
}

TEST(MVStringNumbers, Formatting)
{
    struct Case {
        const char* what;
        MV_String text;
        const char* expected;
    };
    // Zero decimals mean different things in the two functions. FormatRealWidth then uses the
    // general form, while FormatReal prints no decimals and takes a negative count for the general
    // form. The width is a minimum, so 123456 in a width of 3 is printed whole. -2.5 lies halfway
    // and goes to the even -2.
    const Case cases[] = {
        {"%g", FormatRealWidth(2.5, 0, 0), "2.5"},
        {"%8.3f", FormatRealWidth(2.5, 8, 3), "   2.500"},
        {"%6g", FormatRealWidth(2.5, 6, 0), "   2.5"},
        {"%.2f", FormatRealWidth(1.0 / 3.0, 0, 2), "0.33"},
        {"FormatReal %g", FormatReal(2.5, -1), "2.5"},
        {"FormatReal %g six digits", FormatReal(1234567.0, -1), "1.23457e+06"},
        {"FormatReal %.3f", FormatReal(2.0 / 3.0, 3), "0.667"},
        {"FormatReal %.0f", FormatReal(-2.5, 0), "-2"},
        {"%5ld", FormatInteger(42, 5), "   42"},
        {"%ld", FormatInteger(-42, 0), "-42"},
        {"%3ld overflowing", FormatInteger(123456, 3), "123456"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MV_String(c.expected).length, c.text.length);
        EXPECT_EQ(0, CompareText(MV_String(c.expected), 0, c.text, 0, 0));
        EXPECT_EQ(c.text.length + 1, c.text.capacity);
    }
    // Longer than any fixed print buffer: 301 digits and ".00".
    const MV_String big = FormatReal(1e300, 2);
    EXPECT_EQ(304u, big.length);
    // The digits between the first and the decimals are not compared: the double nearest to 1e300
    // is not exactly that power of ten, so they are not simply zeros.
    EXPECT_EQ(u'1', big.GetUniChar(0));
    EXPECT_TRUE(big.EndsWith(MV_String(".00")));
}

// --- parts, search, comparison ------------------------------------------------------------

TEST(MVStringParts, RightAndSubstring)
{
    const MV_String s("abcdef");
    struct Case {
        const char* what;
        MV_String result;
        const char16_t* expected;  // null: the null string
    };
    // Right takes a count and the number of units to leave off at the end, so (2, 1) on "abcdef"
    // gives "de". It returns null when the two together exceed the length, even with a count of 0,
    // as (0, 7) shows. Substring is milder about its count, which is cut at the end of the text,
    // but a start beyond the length gives null. A start equal to the length is still allowed and
    // gives empty text.
    const Case cases[] = {
        {"Right 3 0", s.Right(3, 0), u"def"},
        {"Right 2 1", s.Right(2, 1), u"de"},
        {"Right 7 0", s.Right(7, 0), nullptr},
        {"Right 1 6", s.Right(1, 6), nullptr},
        {"Right 0 6", s.Right(0, 6), u""},
        {"Right 0 7", s.Right(0, 7), nullptr},
        {"Right 6 0", s.Right(6, 0), u"abcdef"},
        {"Substring 1 3", s.Substring(1, 3), u"bcd"},
        {"Substring cut", s.Substring(4, 10), u"ef"},
        {"Substring at the end", s.Substring(6, 2), u""},
        {"Substring beyond", s.Substring(7, 0), nullptr},
        {"SubstringFrom 2", s.SubstringFrom(2), u"cdef"},
        {"SubstringFrom 6", s.SubstringFrom(6), u""},
        {"SubstringFrom 7", s.SubstringFrom(7), nullptr},
        {"of the null string", MV_String().Substring(0, 1), nullptr},
        {"Right of the null string", MV_String().Right(0, 0), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Checks for null first, because Units shows the null string and empty text alike.
        EXPECT_EQ(c.expected == nullptr, IsNull(c.result));
        if (c.expected != nullptr) {
            EXPECT_EQ(std::u16string(c.expected), Units(c.result));
            EXPECT_EQ(c.result.length + 1, c.result.capacity);
        }
    }
}

TEST(MVStringParts, Replace)
{
    struct Case {
        const char* source;
        const char* find;
        const char* by;
        const char16_t* expected;  // null: the null string
    };
    // Matches are taken from the left and do not overlap, so "aaa" with "aa" replaced by "b" gives
    // "ba". An empty search text matches nothing and the source comes back unchanged, while a null
    // string in one of the three places makes the result null.
    const Case cases[] = {
        {"aaaa", "aa", "b", u"bb"},
        {"aaaa", "", "b", u"aaaa"},
        {"aaa", "aa", "b", u"ba"},
        {"abcabc", "bc", "XYZ", u"aXYZaXYZ"},
        {"abc", "b", "", u"ac"},
        {"abc", "x", "y", u"abc"},
        {"ab", "abc", "y", u"ab"},
        {"", "a", "b", u""},
        {nullptr, "a", "b", nullptr},
        {"abc", nullptr, "b", nullptr},
        {"abc", "a", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source == nullptr ? "(null)" : c.source);
        const MV_String result = MV_String(c.source).Replace(MV_String(c.find), MV_String(c.by));
        EXPECT_EQ(c.expected == nullptr, IsNull(result));
        if (c.expected != nullptr) {
            EXPECT_EQ(std::u16string(c.expected), Units(result));
            EXPECT_EQ(result.length + 1, result.capacity);
        }
    }
}

TEST(MVStringParts, Trim)
{
    struct Case {
        const char* source;
        bool leading;
        bool trailing;
        bool tabsToo;
        const char16_t* expected;
    };
    // The ends are trimmed of blanks, and of tabs when tabsToo is set. Without it the tab in "\ta
    // " stops the trimming at the front, and with it a mixed run such as blank and tab goes as a
    // whole. Text of blanks alone ends as empty text and not as null.
    const Case cases[] = {
        {"  a b  ", true, true, false, u"a b"},
        {"   ", true, true, false, u""},
        {"   ", false, true, false, u""},
        {"\ta ", true, true, false, u"\ta"},
        {"\ta \t", true, true, true, u"a"},
        {"  a  ", true, false, false, u"a  "},
        {"  a  ", false, true, false, u"  a"},
        {"  a  ", false, false, false, u"  a  "},
        {"", true, true, true, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const MV_String result = MV_String(c.source).Trim(c.leading, c.trailing, c.tabsToo);
        EXPECT_EQ(std::u16string(c.expected), Units(result));
        EXPECT_EQ(result.length + 1, result.capacity);
    }
    EXPECT_TRUE(IsNull(MV_String().Trim(true, true, true)));
}

TEST(MVStringParts, CaseAndCharacterMapping)
{
    // Holds both an upper-case and a lower-case accented letter, so that the mapping is seen to go
    // beyond ASCII, and a blank and a hyphen that must stay as they are.
    const MV_String s = W(u"Ab\u00C9 z-\u00E9");
    const MV_String lower = s.ToLower();
    const MV_String upper = s.ToUpper();
    EXPECT_EQ(u"ab\u00E9 z-\u00E9", Units(lower));
    EXPECT_EQ(u"AB\u00C9 Z-\u00C9", Units(upper));
    EXPECT_EQ(lower.length + 1, lower.capacity);
    EXPECT_TRUE(IsNull(MV_String().ToLower()));
    EXPECT_TRUE(IsNull(MV_String().ToUpper()));

    // The char arguments are read with the system code page, like the text itself. \x80 is thus
    // the euro sign on both sides, and the replacement compares whole units, not bytes.
    const MV_String replaced = MV_String("a.b.c\x80").ReplaceChar('.', ',').ReplaceChar('\x80', '$');
    EXPECT_EQ(u"a,b,c$", Units(replaced));
    EXPECT_EQ(7u, replaced.capacity);
    EXPECT_TRUE(IsNull(MV_String().ReplaceChar('a', 'b')));
}

TEST(MVStringParts, Underscore)
{
    struct Case {
        const char* text;
        const char16_t* before;
        const char16_t* after;
    };
    // The split is at the first underscore, so "a_b_c" leaves "b_c" behind it. Without an
    // underscore both functions return the whole text, so a caller that needs to know whether
    // there was one must search for it.
    const Case cases[] = {
        {"Terrain_12", u"Terrain", u"12"},
        {"NoUnderscore", u"NoUnderscore", u"NoUnderscore"},
        {"a_b_c", u"a", u"b_c"},
        {"_x", u"", u"x"},
        {"x_", u"x", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(std::u16string(c.before), Units(TextBeforeUnderscore(MV_String(c.text))));
        EXPECT_EQ(std::u16string(c.after), Units(TextAfterUnderscore(MV_String(c.text))));
    }
    EXPECT_TRUE(IsNull(TextBeforeUnderscore(MV_String())));
    EXPECT_TRUE(IsNull(TextAfterUnderscore(MV_String())));
}

TEST(MVStringSearch, FindAndFindLast)
{
    // The second "Bc", at index 4, differs from the first in case, so exact and case-blind
    // searches give different answers: from index 2 "bc" is not found, but FindNoCase finds it at
    // 4.
    const MV_String s("abcaBc");
    const MV_String bc("bc");
    const MV_String null;
    struct Case {
        const char* what;
        Int32 found;
        Int32 expected;
    };
    // Results are indexes from the start of the text, not from the search start, and -1 means not
    // found. Empty and null search texts are not found anywhere, and neither is the character 0,
    // so the terminator is not reported as a match.
    const Case cases[] = {
        {"Find", s.Find(bc, 0), 1},
        {"Find from 2", s.Find(bc, 2), -1},
        {"Find whole only", s.Find(MV_String("Bcx"), 0), -1},
        {"Find at the end", s.Find(MV_String("Bc"), 4), 4},
        {"Find start at length", s.Find(MV_String("c"), 6), -1},
        {"Find empty", s.Find(MV_String(""), 0), -1},
        {"Find null", s.Find(null, 0), -1},
        {"Find in null", null.Find(bc, 0), -1},
        {"Find longer", s.Find(MV_String("abcaBcx"), 0), -1},
        {"FindNoCase", s.FindNoCase(MV_String("BC"), 2), 4},
        {"FindNoCase accented", W(u"caf\u00C9").FindNoCase(W(u"\u00E9"), 0), 3},
        {"FindChar", s.FindChar('c', 0), 2},
        {"FindChar from 3", s.FindChar('c', 3), 5},
        {"FindChar 0", s.FindChar(0, 0), -1},
        {"FindChar system page", W(u"x\u20AC").FindChar('\x80', 0), 1},
        {"FindLast", s.FindLast(MV_String("c")), 5},
        {"FindLast at 0", s.FindLast(MV_String("ab")), 0},
        {"FindLast case", s.FindLast(bc), 1},
        {"FindLast missing", s.FindLast(MV_String("x")), -1},
        {"FindLast empty", s.FindLast(MV_String("")), -1},
        {"FindLastChar", s.FindLastChar('a'), 3},
        {"FindLastChar missing", s.FindLastChar('z'), -1},
        {"FindLastChar 0", s.FindLastChar(0), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.expected, c.found);
    }
}

TEST(MVStringCompare, CompareText)
{
    struct Case {
        const char16_t* a;
        UInt32 aStart;
        const char16_t* b;
        UInt32 bStart;
        UInt32 count;
        Int32 expected;
        Int32 expectedNoCase;
    };
    // A count of 0 compares up to the terminator; otherwise at most that many units count, which
    // makes "abc" and "abd" equal for 2. The order is by unit value, so "ABC" comes before "abc".
    // FFFF against "a" must give 1, which signed 16-bit units would turn round.
    const Case cases[] = {
        {u"abc", 0, u"abd", 0, 0, -1, -1},
        {u"abc", 0, u"abc", 0, 0, 0, 0},
        {u"abd", 0, u"abc", 0, 0, 1, 1},
        {u"ab", 0, u"abc", 0, 0, -1, -1},
        {u"abc", 0, u"abd", 0, 2, 0, 0},
        {u"xabc", 1, u"abc", 0, 0, 0, 0},
        {u"ABC", 0, u"abc", 0, 0, -1, 0},
        {u"\u00C4b", 0, u"\u00E4B", 0, 0, -1, 0},
        {u"\uFFFF", 0, u"a", 0, 0, 1, 1},  // unsigned units
        {u"abc", 9, u"", 0, 0, 0, 0},       // a start beyond the text compares its terminator
        {u"", 0, u"", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(c.a)) + " / " +
                     testing::PrintToString(std::u16string(c.b)));
        const MV_String a = W(c.a);
        const MV_String b = W(c.b);
        EXPECT_EQ(c.expected, CompareText(a, c.aStart, b, c.bStart, c.count));
        EXPECT_EQ(c.expectedNoCase, CompareTextNoCase(a, c.aStart, b, c.bStart, c.count));
    }
    EXPECT_EQ(-1, CompareTextNoCase(MV_String(), 0, MV_String(""), 0, 0));
    EXPECT_EQ(1, CompareTextNoCase(MV_String(""), 0, MV_String(), 0, 0));
}

TEST(MVStringCompare, OrderAndMatches)
{
    const MV_String null;
    const MV_String empty("");
    const MV_String s("abcdef");
    // The order needed for sorted containers: null first, then empty text, then the rest, with no
    // string less than itself.
    EXPECT_TRUE(null < empty);
    EXPECT_FALSE(empty < null);
    EXPECT_FALSE(null < null);
    EXPECT_TRUE(empty < s);
    EXPECT_TRUE(MV_String("ab") < MV_String("abc"));
    EXPECT_FALSE(MV_String("abc") < MV_String("ab"));
    EXPECT_FALSE(s < s);
    EXPECT_TRUE(MV_String("abc") < MV_String("abd"));
    // Order follows unit values and not the alphabet: z is 7A and the accented e is E9.
    EXPECT_TRUE(MV_String("z") < W(u"\u00E9"));

    EXPECT_TRUE(s.EndsWith(MV_String("def")));
    EXPECT_TRUE(s.EndsWith(s));
    EXPECT_FALSE(s.EndsWith(MV_String("abc")));
    // An empty or null ending does not match, in contrast to the usual convention that each text
    // ends with the empty one. MatchesAt below treats empty and null text the same way.
    EXPECT_FALSE(s.EndsWith(empty));
    EXPECT_FALSE(s.EndsWith(null));
    EXPECT_FALSE(s.EndsWith(MV_String("xabcdef")));
    EXPECT_FALSE(null.EndsWith(s));

    EXPECT_TRUE(s.MatchesAt(MV_String("cd"), 2));
    EXPECT_FALSE(s.MatchesAt(MV_String("cd"), 3));
    EXPECT_TRUE(s.MatchesAt(MV_String("ef"), 4));
    // The text would have to go past the end: from index 4 "abcdef" has two units left and "efg"
    // needs three.
    EXPECT_FALSE(s.MatchesAt(MV_String("efg"), 4));
    EXPECT_FALSE(s.MatchesAt(MV_String("f"), 6));
    EXPECT_FALSE(s.MatchesAt(empty, 0));
    EXPECT_FALSE(s.MatchesAt(null, 0));
    EXPECT_FALSE(empty.MatchesAt(MV_String("a"), 0));
    EXPECT_FALSE(null.MatchesAt(s, 0));

    EXPECT_TRUE(EqualCStrings("abc", "abc"));
    EXPECT_FALSE(EqualCStrings("abc", "abd"));
    // Null compares unequal even to itself, so this function cannot be used to find out that both
    // pointers are null.
    EXPECT_FALSE(EqualCStrings(nullptr, nullptr));
    EXPECT_FALSE(EqualCStrings("a", nullptr));
    EXPECT_EQ(3u, CStringLength("abc"));
    EXPECT_EQ(0u, CStringLength(""));
    EXPECT_EQ(0u, CStringLength(nullptr));
}

TEST(MVStringUnits, GetAndSet)
{
    MV_String s = W(u"\u00E9\u4E00a");
    EXPECT_EQ(u'\u4E00', s.GetUniChar(1));
    // Index 3 is the length. Reading there or from the null string gives 0 and does not fail, so 0
    // can serve as the end condition of a loop.
    EXPECT_EQ(0, s.GetUniChar(3));
    EXPECT_EQ(0, MV_String().GetUniChar(0));
    EXPECT_EQ('\xE9', s.GetCharAt(0));
    // U+4E00 has no byte in the system page, so it reads as a question mark and cannot be told
    // from a real one through GetCharAt.
    EXPECT_EQ('?', s.GetCharAt(1));
    EXPECT_EQ('a', s.GetCharAt(2));
    EXPECT_EQ(0, s.GetCharAt(3));
    EXPECT_EQ(0, MV_String().GetCharAt(0));

    // The char is converted with the system page before it is stored, so \x80 puts the unit 20AC
    // into the string and not 0080.
    s.SetCharAt(2, '\x80');
    s.SetCharAt(3, 'x');  // out of range: ignored
    EXPECT_EQ(u"\u00E9\u4E00\u20AC", Units(s));
    MV_String null;
    null.SetCharAt(0, 'x');
    EXPECT_TRUE(IsNull(null));

    EXPECT_EQ(u'\u20AC', CharToUniChar('\x80', MV_EncodingSystem));
    EXPECT_EQ(u'\u00E9', CharToUniChar('\x8E', MV_EncodingMacRoman));
    // One char is converted by itself, so it must be a whole character in the given encoding. A
    // UTF-16 unit takes two bytes, which is why the next call gives 0, the same result as for a
    // rejected encoding.
    EXPECT_EQ(u'A', CharToUniChar('A', MV_EncodingUTF8));
    EXPECT_EQ(0, CharToUniChar('A', MV_EncodingUTF16LE));  // not a whole unit
    EXPECT_EQ(0, CharToUniChar('A', MV_EncodingNone));
}

}  // namespace
