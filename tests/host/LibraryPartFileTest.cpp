// tests/host/LibraryPartFileTest.cpp - the part file and its parameter section in bytes.
//
// A part with a parameter of each type (an array, a text array, flags, descriptions) and a
// foreign section goes through the writer and the reader unchanged; damaged files and sections
// are refused, and long texts are cut to the host's limit when read.
#include "PartFile.h"

#include "tests/testing/ByteWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace {

using PartFile::Bytes;
using PartFile::Param;

// Packs four letters into one number with the first in the top byte: "3DSC" gives 0x33445343. The
// char[5] parameter admits only four letters and their terminator, and the UInt8 casts stop a
// negative char from spreading its sign bits over the other letters.
constexpr UInt32 Code(const char (&s)[5])
{
    return (UInt32(UInt8(s[0])) << 24) | (UInt32(UInt8(s[1])) << 16) | (UInt32(UInt8(s[2])) << 8) |
           UInt32(UInt8(s[3]));
}

// Builds one single-valued parameter for each type from first to last, then a number array and a
// text array. Each call gives the same list, so a test can call it again to get the expected
// value.
std::vector<Param> EveryKindOfParam()
{
    std::vector<Param> params;
    for (Int32 type = PartFile::kFirstParamType; type <= PartFile::kLastParamType; ++type) {
        Param p;
        p.name = "p" + std::to_string(type);
        p.type = type;
        p.description = u"Parameter " + std::u16string(1, char16_t(u'A' + type));
        // A parameter fills either texts or numbers, by its type. Type 2, for example, gets 2.5;
        // multiples of 1.25 like these are exact in a double, so they can be compared with plain
        // equality after the round trip.
        if (p.IsText())
            p.texts = {u"text \u00e9"};
        else
            p.numbers = {type * 1.25};
        params.push_back(p);
    }
    Param array;
    array.name = "grid";
    array.type = 2;
    array.flags = 128;
    array.dim1 = 2;
    array.dim2 = 3;
    // Six values fill the 2 by 3 dimensions; the distinct numbers would show a changed order.
    array.numbers = {1, 2, 3, 4, 5, 6};
    params.push_back(array);
    Param texts;
    texts.name = "names";
    texts.type = PartFile::kTextParamType;
    texts.dim1 = 1;
    texts.dim2 = 2;
    // The empty first cell checks that an empty text keeps its place instead of being dropped.
    texts.texts = {u"", u"second"};
    params.push_back(texts);
    return params;
}

// Compares field by field and in order, with exact equality for the numbers, since the file should
// bring back the very same bits.
bool SameParams(const std::vector<Param>& a, const std::vector<Param>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].type != b[i].type || a[i].flags != b[i].flags ||
            a[i].dim1 != b[i].dim1 || a[i].dim2 != b[i].dim2 ||
            a[i].description != b[i].description || a[i].numbers != b[i].numbers ||
            a[i].texts != b[i].texts)
            return false;
    return true;
}

// The damage tests compute byte offsets from this part, so a change to its name, its identifiers
// or the order of its sections has to be carried over to them.
PartFile::Part SamplePart()
{
    PartFile::Part part;
    part.typeID = 4;
    part.name = u"Sample Bench";
    part.ownUnID = "{11111111-2222-3333-4444-555555555555}-{00000000-0000-0000-0000-000000000001}";
    part.parentUnID =
        "{F938E33A-329D-4A36-BE3E-85E126820996}-{00000000-0000-0000-0000-000000000000}";
    part.sections.push_back(
        {PartFile::kParamSection, 0, PartFile::WriteParams(EveryKindOfParam())});
    // The zero byte, 0xFF and the newline would show any handling of section data as text.
    part.sections.push_back({Code("3DSC"), 0, {'B', 'L', 0, 0xFF, '\n'}});
    // Same type as the section before it but subIdent 1, so a lookup has to use both. It is also
    // empty, which makes its length field the end of the file.
    part.sections.push_back({Code("3DSC"), 1, {}});
    return part;
}

using byte_writer::Put32;

TEST(LibraryPartFile, PartAndParametersComeBackUnchanged)
{
    const PartFile::Part part = SamplePart();
    PartFile::Part read;
    std::string error;
    ASSERT_TRUE(PartFile::ReadPart(PartFile::WritePart(part), &read, &error)) << error;
    EXPECT_EQ(read.typeID, part.typeID);
    EXPECT_EQ(read.name, part.name);
    EXPECT_EQ(read.ownUnID, part.ownUnID);
    EXPECT_EQ(read.parentUnID, part.parentUnID);
    ASSERT_EQ(read.sections.size(), part.sections.size());
    for (size_t i = 0; i < part.sections.size(); ++i) {
        EXPECT_EQ(read.sections[i].type, part.sections[i].type);
        EXPECT_EQ(read.sections[i].subIdent, part.sections[i].subIdent);
        EXPECT_EQ(read.sections[i].data, part.sections[i].data) << "kept byte for byte";
    }
    std::vector<Param> params;
    ASSERT_TRUE(PartFile::ReadParams(read.sections[0].data, &params, &error)) << error;
    EXPECT_TRUE(SameParams(params, EveryKindOfParam()));
    // Comparing addresses shows that FindSection points into the part it was given, so the result
    // is good only while that part and its section list stay as they are.
    EXPECT_EQ(PartFile::FindSection(read, Code("3DSC"), 1), &read.sections[2]);
    EXPECT_EQ(PartFile::FindSection(read, Code("2DSC"), 0), nullptr);
}

TEST(LibraryPartFile, DamagedFilesAreRefused)
{
    // WritePart supplies an intact file, and each case below damages its own copy of it in one
    // way.
    const Bytes good = PartFile::WritePart(SamplePart());
    // Offsets in the sample: magic 0, version 4, type 8, name count 12, name 16 (24 bytes).
    const size_t ownCount = 16 + 24;
    // Here ownCount is 40. Each identifier is a 4-byte count and 77 characters (two braced groups
    // of 38 and a hyphen), so this comes to 40 + 81 + 81 = 202.
    const size_t sectionCount = ownCount + 4 + 77 + 4 + 77;
    // Skips the section count and the 4 and 2 bytes that stand before the first section's length:
    // 202 + 10 = 212.
    const size_t firstLength = sectionCount + 4 + 4 + 2;
    struct Case {
        const char* what;
        // Changes the copy in place. A section length equal to the whole file size would pass a
        // check against the size alone; it is too long only because the data starts further in.
        // The last section is empty, so dropping one byte cuts its length field.
        std::function<void(Bytes&)> damage;
    } const cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }},
        {"cut header", [](Bytes& b) { b.resize(14); }},
        {"other magic", [](Bytes& b) { b[0] = 'X'; }},
        {"other version", [](Bytes& b) { Put32(b, 4, 2); }},
        {"name count larger than the data", [](Bytes& b) { Put32(b, 12, 0x7FFFFFFF); }},
        {"identifier count larger than the data", [&](Bytes& b) { Put32(b, ownCount, 5000); }},
        {"section count larger than the data", [&](Bytes& b) { Put32(b, sectionCount, 1000000); }},
        {"section length past the end", [&](Bytes& b) { Put32(b, firstLength, UInt32(b.size())); }},
        {"cut in the last section", [](Bytes& b) { b.pop_back(); }},
        {"bytes after the sections", [](Bytes& b) { b.push_back(0); }},
    };
    // Guards the computed offsets: the first character of the own identifier, at 44, has to be its
    // opening brace. If the layout moves, the test stops here instead of damaging the wrong bytes.
    ASSERT_EQ(std::string(good.begin() + long(ownCount) + 4, good.begin() + long(ownCount) + 5),
              "{");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = good;
        c.damage(bytes);
        PartFile::Part read;
        // A marker that has to survive, since a refused file must leave the caller's part as it
        // was.
        read.name = u"untouched";
        std::string error;
        EXPECT_FALSE(PartFile::ReadPart(bytes, &read, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(read.name, u"untouched");
    }
}

// A parameter section of one text parameter "t" whose value is the given cells.
Bytes OneTextParam(Int32 dim1, Int32 dim2, const std::vector<std::u16string>& cells)
{
    // With both dimensions 0 the parameter holds a single text, so cells should then have one
    // entry; otherwise it should have dim1 times dim2.
    Param p;
    p.name = "t";
    p.type = PartFile::kTextParamType;
    p.dim1 = dim1;
    p.dim2 = dim2;
    p.texts = cells;
    return PartFile::WriteParams({p});
}

TEST(LibraryPartFile, DamagedParameterSectionsAreRefused)
{
    // The description is empty, so its count ends at 29 and the two cells follow, each a 4-byte
    // count and 4 bytes of text. That makes 45 bytes, and size - 16 is the first cell's count.
    const Bytes texts = OneTextParam(1, 2, {u"ab", u"cd"});
    // Layout: count 0, name count 4, name 8, type 9, flags 13, dim1 17, dim2 21, description 25.
    struct Case {
        const char* what;
        // The dimension cases aim at the product. 0x7FFFFFFF squared leaves 1 in 32 bits, which
        // would look like a tiny array, and -1 times -2 gives 2, the true number of cells, so the
        // sign has to be checked before multiplying.
        std::function<void(Bytes&)> damage;
    } const cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }},
        {"count larger than the data", [](Bytes& b) { Put32(b, 0, 1000); }},
        {"text cell count larger than the data",
         [](Bytes& b) { Put32(b, b.size() - 16, 0x40000000); }},
        {"more cells than the data", [](Bytes& b) { Put32(b, 21, 50000); }},
        {"cells past 32 bits",
         [](Bytes& b) { Put32(b, 17, 0x7FFFFFFF), Put32(b, 21, 0x7FFFFFFF); }},
        {"negative dims", [](Bytes& b) { Put32(b, 17, UInt32(-1)), Put32(b, 21, UInt32(-2)); }},
        {"one dim zero", [](Bytes& b) { Put32(b, 17, 0); }},
        {"unknown type", [](Bytes& b) { Put32(b, 9, 16); }},
        {"cut in a cell", [](Bytes& b) { b.pop_back(); }},
        {"bytes after the last parameter", [](Bytes& b) { b.push_back(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = texts;
        c.damage(bytes);
        // Starts with one element so that a list cleared or filled by a refused read would show in
        // its size.
        std::vector<Param> params(1);
        std::string error;
        EXPECT_FALSE(PartFile::ReadParams(bytes, &params, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(params.size(), 1u) << "left alone";
    }
}

// Tries each length short of the whole, from 0 up, so that each field gets cut at each of its
// bytes. The null error pointer also checks that a caller may do without the message.
TEST(LibraryPartFile, EveryCutIsRefused)
{
    const Bytes file = PartFile::WritePart(SamplePart());
    const Bytes section = PartFile::WriteParams(EveryKindOfParam());
    for (size_t size = 0; size < file.size(); ++size) {
        PartFile::Part part;
        EXPECT_FALSE(PartFile::ReadPart(Bytes(file.begin(), file.begin() + long(size)), &part,
                                        nullptr))
            << size;
    }
    for (size_t size = 0; size < section.size(); ++size) {
        std::vector<Param> params;
        EXPECT_FALSE(PartFile::ReadParams(Bytes(section.begin(), section.begin() + long(size)),
                                          &params, nullptr))
            << size;
    }
}

TEST(LibraryPartFile, LongTextsAreCutWhenRead)
{
    const std::u16string longText(300, u'x');
    // The first tuple is a single text with dimensions 0, the second a 2 by 1 array of two texts;
    // the limit has to hold for both forms. WriteParams is given all 300 characters, and
    // ReadParams returns 255.
    for (const auto& [d1, d2, cells] :
         std::vector<std::tuple<Int32, Int32, size_t>>{{0, 0, 1}, {2, 1, 2}}) {
        std::vector<Param> params;
        ASSERT_TRUE(PartFile::ReadParams(OneTextParam(d1, d2, std::vector(cells, longText)),
                                         &params, nullptr));
        ASSERT_EQ(params[0].texts.size(), cells);
        for (const std::u16string& text : params[0].texts)
            EXPECT_EQ(text, std::u16string(255, u'x'));
    }
}

TEST(LibraryPartFile, IdentifierTexts)
{
    EXPECT_TRUE(PartFile::IsUnIDText(SamplePart().ownUnID));
    // The bad texts are an empty one, one with groups that are too short, and one of the right
    // length whose first half ends in G, which is no hexadecimal digit.
    for (const char* bad :
         {"", "{1111}-{2222}",
          "{11111111-2222-3333-4444-55555555555G}-{00000000-0000-0000-0000-000000000001}"})
        EXPECT_FALSE(PartFile::IsUnIDText(bad)) << bad;
}

}  // namespace
