// tests/host/WinTextTest.cpp - the stand-in's code-page conversion and case mapping.
//
// Single-byte pages byte by byte both ways, the UTF-8 and UTF-7 codecs on known and ill-formed
// input, the measure/write/too-small protocol, counted and terminated input, rejected
// arguments, and single-unit case mapping across scripts.
#include "WinText.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <string_view>

namespace {

// Code page 0 names the system's ANSI page in the Windows API. The cases below expect it to act
// like 1252: byte 0x80 gives U+20AC and 0x8A gives U+0160.
constexpr UInt32 kAnsi = 0;
constexpr UInt32 kUtf7 = 65000;
constexpr UInt32 kUtf8 = 65001;
constexpr UInt32 kAscii = 20127;
constexpr UInt32 kMacRoman = 10000;
constexpr UInt32 kWindows1252 = 1252;
constexpr UInt32 kLatin1 = 28591;

// The expected unit for input that cannot be decoded. On the way back it becomes '?' in ASCII,
// which has no byte for it, while UTF-8 and UTF-7 can encode it.
constexpr char16_t kFFFD = 0xFFFD;

// Converts counted bytes to UTF-16 by measuring first, then writing into a buffer of exactly
// the measured size; both steps must agree.
std::u16string Decode(UInt32 codePage, std::string_view bytes)
{
    // The length is passed explicitly, so zero bytes count as data. An empty view gives count 0,
    // which the function answers with 0, and the result is an empty string.
    const Int32 count = static_cast<Int32>(bytes.size());
    const Int32 needed = MultiByteToWideChar(codePage, 0, bytes.data(), count, nullptr, 0);
    std::u16string units(static_cast<size_t>(needed), u'\0');
    // With a size of 0 the second call would measure again instead of writing, so it is skipped. A
    // rejected call also ends here and shows up as an empty result in the caller's comparison.
    if (needed > 0) {
        // EXPECT_EQ rather than ASSERT_EQ, because a fatal assertion returns without a value and
        // does not compile in a function that returns a string.
        EXPECT_EQ(needed, MultiByteToWideChar(codePage, 0, bytes.data(), count, units.data(), needed));
    }
    return units;
}

// The counterpart of Decode, with the same two steps. The last two arguments stay null because a
// call that passes a default character or a used-default flag is expected to return 0.
std::string Encode(UInt32 codePage, std::u16string_view units)
{
    const Int32 count = static_cast<Int32>(units.size());
    const Int32 needed =
        WideCharToMultiByte(codePage, 0, units.data(), count, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(needed), '\0');
    if (needed > 0) {
        EXPECT_EQ(needed, WideCharToMultiByte(codePage, 0, units.data(), count, bytes.data(), needed,
                                              nullptr, nullptr));
    }
    return bytes;
}

// Byte b sits at index b, so a decoded result can be checked by position. The counter is an int
// because an 8-bit one would wrap before reaching 256.
std::string AllBytes()
{
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes.push_back(static_cast<char>(b));
    return bytes;
}

// --- single-byte pages ---

class FullSingleBytePage : public testing::TestWithParam<UInt32> {};

// Shows that a page is a one-to-one mapping without a table of its upper half: 256 distinct units,
// none of them U+FFFD, that encode back to the same bytes.
TEST_P(FullSingleBytePage, EveryByteMapsToItsOwnUnitAndBack)
{
    const std::string bytes = AllBytes();
    const std::u16string units = Decode(GetParam(), bytes);
    ASSERT_EQ(256u, units.size());
    // Only the lower half is compared by value, since the pages agree there with ASCII. What 0x80
    // to 0xFF give differs by page; KnownBytesMapBothWays samples it.
    for (int b = 0; b < 0x80; ++b)
        EXPECT_EQ(static_cast<char16_t>(b), units[b]) << "byte " << b;
    const std::set<char16_t> distinct(units.begin(), units.end());
    EXPECT_EQ(256u, distinct.size());
    EXPECT_EQ(0u, distinct.count(kFFFD));
    EXPECT_EQ(bytes, Encode(GetParam(), units));
}

// ASCII cannot join this list: its upper 128 bytes all decode to U+FFFD, so the count of distinct
// units would fail. It has its own test below.
INSTANTIATE_TEST_SUITE_P(WinText, FullSingleBytePage,
                         testing::Values(kAnsi, kWindows1252, kMacRoman, kLatin1));

// The round trip loses information here: 0xE9 decodes to U+FFFD, and that encodes as '?', not as
// 0xE9.
TEST(WinTextAscii, HighBytesBecomeReplacementAndEncodeAsQuestionMark)
{
    const std::u16string units = Decode(kAscii, AllBytes());
    ASSERT_EQ(256u, units.size());
    std::string back;
    for (int b = 0; b < 256; ++b) {
        EXPECT_EQ(b < 0x80 ? static_cast<char16_t>(b) : kFFFD, units[b]) << "byte " << b;
        back.push_back(b < 0x80 ? static_cast<char>(b) : '?');
    }
    EXPECT_EQ(back, Encode(kAscii, units));
}

// A pair that must hold in both directions, so a byte whose unit encodes to something else does
// not belong in this table.
struct ByteUnit {
    UInt32 codePage;
    UInt8 byte;
    char16_t unit;
};

TEST(WinTextSingleByte, KnownBytesMapBothWays)
{
    // In 1252 the bytes 81, 8D, 8F, 90 and 9D have no character of their own and are expected as
    // the control unit of the same value. Mac Roman's F0 maps to a private-use unit, U+F8FF.
    const ByteUnit cases[] = {
        {kWindows1252, 0x80, 0x20AC}, {kWindows1252, 0x81, 0x0081}, {kWindows1252, 0x8D, 0x008D},
        {kWindows1252, 0x8F, 0x008F}, {kWindows1252, 0x90, 0x0090}, {kWindows1252, 0x9D, 0x009D},
        {kWindows1252, 0x9F, 0x0178}, {kWindows1252, 0xE9, 0x00E9}, {kAnsi, 0x80, 0x20AC},
        {kAnsi, 0x8A, 0x0160},        {kMacRoman, 0x80, 0x00C4},    {kMacRoman, 0x8E, 0x00E9},
        {kMacRoman, 0xA5, 0x2022},    {kMacRoman, 0xCA, 0x00A0},    {kMacRoman, 0xDB, 0x20AC},
        {kMacRoman, 0xF0, 0xF8FF},    {kMacRoman, 0xFF, 0x02C7},    {kLatin1, 0x80, 0x0080},
        {kLatin1, 0xFF, 0x00FF},      {kAscii, 0x7F, 0x007F},
    };
    for (const ByteUnit& c : cases) {
        // The cast makes the trace print the byte as a number; an 8-bit character type would be
        // streamed as a character.
        SCOPED_TRACE(testing::Message() << "code page " << c.codePage << ", byte " << int(c.byte));
        const std::string byte(1, static_cast<char>(c.byte));
        EXPECT_EQ(std::u16string(1, c.unit), Decode(c.codePage, byte));
        EXPECT_EQ(byte, Encode(c.codePage, std::u16string(1, c.unit)));
    }
}

// Shared by the encoding tests of several sections. The code page is part of the row so that one
// table can mix pages.
struct EncodeCase {
    const char* name;
    UInt32 codePage;
    std::u16string units;
    std::string bytes;
};

TEST(WinTextSingleByte, UnitsWithoutMappingBecomeQuestionMarks)
{
    const EncodeCase cases[] = {
        {"A-macron in 1252", kWindows1252, u"\u0100", "?"},
        {"C1 control 80 in 1252", kWindows1252, u"\u0080", "?"},
        {"currency sign in Mac Roman", kMacRoman, u"x\u00A4y", "x?y"},
        {"e-acute in ASCII", kAscii, u"caf\u00E9", "caf?"},
        {"euro in Latin-1", kLatin1, u"\u20AC", "?"},
        {"Cyrillic in ANSI", kAnsi, u"\u0434", "?"},
        {"lone high surrogate", kWindows1252, u"a\xD800", "a?"},
        {"lone low surrogate", kLatin1, u"\xDC00z", "?z"},
        {"surrogate pair, one mark per unit", kWindows1252, u"\xD83D\xDE00", "??"},
    };
    for (const EncodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.bytes, Encode(c.codePage, c.units));
    }
}

// --- UTF-8 ---

struct DecodeCase {
    // There is no code page in this row: each table of this type is decoded with the one page its
    // test names.
    const char* name;
    std::string bytes;
    std::u16string units;
};

TEST(WinTextUtf8, DecodesWellFormedAndReplacesMaximalSubparts)
{
    // An incomplete but valid beginning is replaced as a whole, so E2 82 gives one U+FFFD. In E0
    // 80 80 the second byte may not follow E0, so each of the three bytes is replaced separately.
    // A byte that breaks off a sequence is read afresh: in E2 C3 A9 the C3 A9 still gives U+00E9.
    // The literal before "A" is split because the hex escape would otherwise take in the A.
    const DecodeCase cases[] = {
        {"ASCII", "Ab1", u"Ab1"},
        {"two bytes", "\xC3\xA9", u"\u00E9"},
        {"three bytes", "\xE2\x82\xAC", u"\u20AC"},
        {"highest BMP", "\xEF\xBF\xBF", u"\uFFFF"},
        {"four bytes to a pair", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
        {"highest code point", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
        {"overlong E0 80 80", "\xE0\x80\x80", {kFFFD, kFFFD, kFFFD}},
        {"overlong C0 AF", "\xC0\xAF", {kFFFD, kFFFD}},
        {"overlong F0 80 80 80", "\xF0\x80\x80\x80", {kFFFD, kFFFD, kFFFD, kFFFD}},
        {"surrogate ED A0 80", "\xED\xA0\x80", {kFFFD, kFFFD, kFFFD}},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", {kFFFD, kFFFD, kFFFD, kFFFD}},
        {"truncated lead byte last", "A\xE2", {u'A', kFFFD}},
        {"truncated sequence is one subpart", "\xE2\x82", {kFFFD}},
        {"truncated four-byte before ASCII", "\xF0\x9F\x98" "A", {kFFFD, u'A'}},
        {"stray continuation bytes", "\x80\xBF", {kFFFD, kFFFD}},
        {"bytes F5 and FF", "\xF5\xFF", {kFFFD, kFFFD}},
        {"interrupted by a new lead", "\xE2\xC3\xA9", {kFFFD, 0x00E9}},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.units, Decode(kUtf8, c.bytes));
    }
}

TEST(WinTextUtf8, EncodesPairsAsFourBytesAndLoneSurrogatesAsReplacement)
{
    // The UTF-8 form of U+FFFD, which stands for each unpaired surrogate. The unit after a lone
    // high surrogate is not consumed: D83D followed by "A" gives these three bytes and then "A".
    const std::string fffd = "\xEF\xBF\xBD";
    // The limit rows sit on both sides of a change in length: U+07FF is the last two-byte value
    // (DF BF) and U+0800 the first three-byte one (E0 A0 80).
    const EncodeCase cases[] = {
        {"ASCII", kUtf8, u"Ab1", "Ab1"},
        {"two-byte limits", kUtf8, u"\u0080\u07FF", "\xC2\x80\xDF\xBF"},
        {"three-byte limits", kUtf8, u"\u0800\uFFFF", "\xE0\xA0\x80\xEF\xBF\xBF"},
        {"U+1F600", kUtf8, u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
        {"U+10FFFF", kUtf8, u"\xDBFF\xDFFF", "\xF4\x8F\xBF\xBF"},
        {"lone high surrogate", kUtf8, u"\xD800", fffd},
        {"high surrogate before ASCII", kUtf8, u"\xD83D" "A", fffd + "A"},
        {"lone low surrogate", kUtf8, u"\xDE00", fffd},
        {"pair in the wrong order", kUtf8, u"\xDE00\xD83D", fffd + fffd},
    };
    for (const EncodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.bytes, Encode(c.codePage, c.units));
    }
}

// --- UTF-7 ---

struct Utf7Case {
    // The two texts must be each other's exact result. Spellings that decode but would be encoded
    // differently belong in the lenient test below.
    const char* name;
    std::u16string units;
    std::string bytes;
};

TEST(WinTextUtf7, KnownVectorsBothWays)
{
    // A run is the base64 of the UTF-16 units, high byte first: U+263A is 001001 100011 1010,
    // padded with two zero bits to the values 9, 35 and 40, hence "Jjo". The closing hyphen is
    // needed when the next character could be read as part of the run, such as the 1 after the
    // pound sign, or is itself a hyphen; a period ends the run without one. At the end of the text
    // the run is closed too.
    const Utf7Case cases[] = {
        {"smiley between hyphens", u"Hi Mom -\u263A-!", "Hi Mom -+Jjo--!"},
        {"Japanese", u"\u65E5\u672C\u8A9E", "+ZeVnLIqe-"},
        {"run ended by a period", u"A\u2262\u0391.", "A+ImIDkQ."},
        {"pound sign before a digit", u"Item 3 is \u00A31.", "Item 3 is +AKM-1."},
        {"plus sign", u"1 + 1", "1 +- 1"},
        {"plus sign after a run", u"\u263A+", "+Jjo-+-"},
        {"tilde and backslash are not direct", u"~\\", "+AH4AXA-"},
        {"surrogate pair", u"\xD83D\xDE00", "+2D3eAA-"},
        {"optional direct characters", u"!\"#$%&*;<=>@[]^_`{|}", "!\"#$%&*;<=>@[]^_`{|}"},
        {"blank, tab, CR, LF", u" \t\r\n", " \t\r\n"},
    };
    for (const Utf7Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.bytes, Encode(kUtf7, c.units));
        EXPECT_EQ(c.units, Decode(kUtf7, c.bytes));
    }
}

TEST(WinTextUtf7, EncodesLoneSurrogatesAsReplacement)
{
    // U+FFFD gives the base64 values 63, 63 and 52, hence "//0". In the last row the first high
    // surrogate is replaced and the second still joins its low one; the three units make 48 bits,
    // so eight characters hold them without padding.
    const EncodeCase cases[] = {
        {"lone high surrogate", kUtf7, u"\xD800", "+//0-"},
        {"lone low surrogate before a hyphen", kUtf7, u"a\xDC00-b", "a+//0--b"},
        {"high surrogate before a pair", kUtf7, u"\xD83D\xD83D\xDE00", "+//3YPd4A-"},
    };
    for (const EncodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.bytes, Encode(c.codePage, c.units));
    }
}

TEST(WinTextUtf7, DecodesLenientAndIllFormedInput)
{
    // Checked in one direction, since encoding would give another spelling: "~\" comes back as
    // "+AH4AXA-". In "+AKM" three characters carry 18 bits, 16 for U+00A3 and two that are
    // dropped. A plus that starts no run becomes U+FFFD, and the byte after it is kept.
    const DecodeCase cases[] = {
        {"run without closing hyphen", "+ZeVnLIqe", u"\u65E5\u672C\u8A9E"},
        {"closing hyphen is absorbed", "A+ImIDkQ-.", u"A\u2262\u0391."},
        {"second hyphen is kept", "+Jjo--", u"\u263A-"},
        {"non-direct ASCII taken as is", "~\\", u"~\\"},
        {"plus at the end", "a+", {u'a', kFFFD}},
        {"plus before a non-base64 byte", "+!", {kFFFD, u'!'}},
        {"byte above 7F", "a\xE9", {u'a', kFFFD}},
        {"byte above 7F ends a run", "+Jjo\xE9", {0x263A, kFFFD}},
        {"leftover bits are dropped", "+AKM", u"\u00A3"},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.units, Decode(kUtf7, c.bytes));
    }
}

// --- sizes and counts ---

struct PageText {
    UInt32 codePage;
    std::u16string units;
};

// Each text must survive its page without loss, because the test compares the decoded units with
// the original. Most samples include characters outside ASCII; in the UTF-8 one, five units become
// ten bytes, so a mix-up of the two counts would show.
const PageText kSamples[] = {
    {kAnsi, u"Gr\u00FC\u00DFe \u20AC"},
    {kWindows1252, u"Gr\u00FC\u00DFe \u20AC"},
    {kMacRoman, u"Gr\u00FC\u00DFe \u2022"},
    {kLatin1, u"Gr\u00FC\u00DFe \u00FF"},
    {kAscii, u"Grusse ~"},
    {kUtf8, u"\u0434\u20AC\xD83D\xDE00!"},
    {kUtf7, u"Hi \u263A\u65E5!"},
};

TEST(WinTextSizes, MeasureMatchesWriteAndTooSmallFailsUntouched)
{
    for (const PageText& s : kSamples) {
        SCOPED_TRACE(testing::Message() << "code page " << s.codePage);
        const Int32 units = static_cast<Int32>(s.units.size());
        const Int32 bytes =
            WideCharToMultiByte(s.codePage, 0, s.units.data(), units, nullptr, 0, nullptr, nullptr);
        ASSERT_GT(bytes, 0);

        // One element more than needed, filled with '#', so that a write past the reported size
        // can be seen.
        std::string encoded(static_cast<size_t>(bytes) + 1, '#');
        // The samples must be long enough for this size to stay above 0; a size of 0 would ask for
        // a measurement and return the length instead of failing.
        EXPECT_EQ(0, WideCharToMultiByte(s.codePage, 0, s.units.data(), units, encoded.data(),
                                         bytes - 1, nullptr, nullptr));
        // A destination that is too small must be left as it was, without a partial result.
        EXPECT_EQ(std::string(encoded.size(), '#'), encoded);
        // A larger buffer does not change the returned length, and the mark after the text
        // survives: counted input gets no terminator added.
        EXPECT_EQ(bytes, WideCharToMultiByte(s.codePage, 0, s.units.data(), units, encoded.data(),
                                             bytes + 1, nullptr, nullptr));
        EXPECT_EQ('#', encoded[static_cast<size_t>(bytes)]);
        encoded.resize(static_cast<size_t>(bytes));

        const Int32 needed =
            MultiByteToWideChar(s.codePage, 0, encoded.data(), bytes, nullptr, 0);
        // Fatal, because the buffer and the sizes passed below are built from this count.
        ASSERT_EQ(units, needed);
        std::u16string decoded(static_cast<size_t>(units) + 1, u'#');
        EXPECT_EQ(0, MultiByteToWideChar(s.codePage, 0, encoded.data(), bytes, decoded.data(),
                                         units - 1));
        EXPECT_EQ(std::u16string(decoded.size(), u'#'), decoded);
        EXPECT_EQ(units, MultiByteToWideChar(s.codePage, 0, encoded.data(), bytes, decoded.data(),
                                             units + 1));
        EXPECT_EQ(u'#', decoded[static_cast<size_t>(units)]);
        decoded.resize(static_cast<size_t>(units));
        EXPECT_EQ(s.units, decoded);
    }
}

// A count of -1 reads up to and including the zero, and the returned length includes it. An empty
// text therefore gives 1, whereas an explicit count of 0 is rejected.
TEST(WinTextSizes, CountMinusOneIncludesTheTerminator)
{
    const EncodeCase cases[] = {
        {"ANSI", kAnsi, u"\u00E9t\u00E9", "\xE9t\xE9"},
        {"Mac Roman", kMacRoman, u"\u00E9t\u00E9", "\x8Et\x8E"},
        {"UTF-8", kUtf8, u"\u00E9t\u00E9", "\xC3\xA9t\xC3\xA9"},
        {"UTF-7 closes its run before the terminator", kUtf7, u"\u65E5\u672C\u8A9E",
         "+ZeVnLIqe-"},
        {"empty", kUtf8, u"", ""},
    };
    for (const EncodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The zero is appended as a character, so it is part of the string's size and takes part
        // in the comparison.
        const std::string terminated = c.bytes + '\0';
        const std::u16string unitsTerminated = c.units + u'\0';

        // The longest case is the UTF-7 run with ten bytes and its terminator, so 32 elements
        // leave room in both directions.
        char bytes[32];
        const Int32 byteCount = WideCharToMultiByte(c.codePage, 0, unitsTerminated.c_str(), -1, bytes,
                                                    static_cast<Int32>(std::size(bytes)), nullptr,
                                                    nullptr);
        EXPECT_EQ(terminated, std::string(bytes, static_cast<size_t>(byteCount)));

        GS::UniChar units[32];
        const Int32 unitCount =
            MultiByteToWideChar(c.codePage, 0, terminated.c_str(), -1, units,
                                static_cast<Int32>(std::size(units)));
        EXPECT_EQ(unitsTerminated, std::u16string(units, static_cast<size_t>(unitCount)));
    }
}

TEST(WinTextSizes, CountedInputStopsAtTheCountNotAtZero)
{
    // The explicit lengths keep the inner zero in both strings; built from the bare literal they
    // would end after the "a".
    EXPECT_EQ(std::u16string(u"a\0b", 3), Decode(kWindows1252, std::string("a\0b", 3)));
    EXPECT_EQ(std::string("a\0b", 3), Encode(kUtf8, std::u16string(u"a\0b", 3)));
    EXPECT_EQ(u"ab", Decode(kUtf8, std::string("abc", 2)));
}

// --- rejected arguments ---

TEST(WinTextArguments, RejectedCallsReturnZero)
{
    const char bytes[] = "abc";
    const GS::UniChar units[] = u"abc";
    GS::UniChar wide[8];
    char narrow[8];
    Int32 used = 0;
    const char defaultChar[] = "*";

    // One row drives both conversions, with the null flags choosing between a real buffer and
    // nullptr.
    struct Case {
        const char* name;
        UInt32 codePage;
        UInt32 flags;
        bool nullSource;
        Int32 count;
        bool nullDestination;
        Int32 size;
    };
    // Each row breaks one rule and keeps the other arguments usable, so a 0 can be traced to that
    // rule. A null destination is rejected here because its size is 8; with size 0 it is the
    // measuring call.
    const Case cases[] = {
        {"UTF-16 code page", 1200, 0, false, 3, false, 8},
        {"Cyrillic code page", 1251, 0, false, 3, false, 8},
        {"unknown code page", 12345, 0, false, 3, false, 8},
        {"flags", kUtf8, 1, false, 3, false, 8},
        {"null source", kUtf8, 0, true, 3, false, 8},
        {"count 0", kUtf8, 0, false, 0, false, 8},
        {"count below -1", kWindows1252, 0, false, -2, false, 8},
        {"negative size", kWindows1252, 0, false, 3, false, -1},
        {"null destination with a size", kWindows1252, 0, false, 3, true, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(0, MultiByteToWideChar(c.codePage, c.flags, c.nullSource ? nullptr : bytes,
                                         c.count, c.nullDestination ? nullptr : wide, c.size));
        EXPECT_EQ(0, WideCharToMultiByte(c.codePage, c.flags, c.nullSource ? nullptr : units,
                                         c.count, c.nullDestination ? nullptr : narrow, c.size,
                                         nullptr, nullptr));
    }
    // These arguments are otherwise valid, so the refusal comes from the default character here
    // and from the used-default pointer in the next call.
    EXPECT_EQ(0, WideCharToMultiByte(kWindows1252, 0, units, 3, narrow, 8, defaultChar, nullptr));
    EXPECT_EQ(0, WideCharToMultiByte(kWindows1252, 0, units, 3, narrow, 8, nullptr, &used));
}

// --- case mapping ---

TEST(WinTextCase, MapsSingleUnitsAcrossScripts)
{
    struct Case {
        const char* name;
        char16_t unit;
        char16_t lower;
        char16_t upper;
    };
    // The mapping takes and returns one unit, so sharp s, whose capital form is two letters, stays
    // as it is, and so do halves of surrogate pairs. It need not be reversible: final sigma U+03C2
    // goes up to U+03A3, which goes down to U+03C3.
    const Case cases[] = {
        {"ASCII upper", u'A', u'a', u'A'},
        {"ASCII lower", u'z', u'z', u'Z'},
        {"digit", u'7', u'7', u'7'},
        {"punctuation", u'[', u'[', u'['},
        {"Latin-1 upper", 0x00C9, 0x00E9, 0x00C9},  // É
        {"Latin-1 lower", 0x00E9, 0x00E9, 0x00C9},  // é
        {"y-diaeresis leaves Latin-1", 0x00FF, 0x00FF, 0x0178},
        {"sharp s has no single upper unit", 0x00DF, 0x00DF, 0x00DF},
        {"Cyrillic upper", 0x0414, 0x0434, 0x0414},  // Д
        {"Cyrillic lower", 0x0434, 0x0434, 0x0414},  // д
        {"Greek sigma", 0x03A3, 0x03C3, 0x03A3},
        {"Greek final sigma", 0x03C2, 0x03C2, 0x03A3},
        {"Greek alpha with tonos", 0x03AC, 0x03AC, 0x0386},
        {"fullwidth letter", 0xFF21, 0xFF41, 0xFF21},
        {"high surrogate", 0xD801, 0xD801, 0xD801},
        {"low surrogate", 0xDC00, 0xDC00, 0xDC00},
        {"CJK ideograph", 0x65E5, 0x65E5, 0x65E5},
        {"zero", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both functions run on each unit, so a letter already in the wanted case must come back
        // unchanged.
        EXPECT_EQ(c.lower, CharLowerW(c.unit));
        EXPECT_EQ(c.upper, CharUpperW(c.unit));
    }
}

}  // namespace
