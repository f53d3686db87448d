// tests/host/ResourceTest.cpp - the resource blob parser and string lookup on damaged input.
#include "ResourceModule.h"

#include "HostResources.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

void Put32(std::vector<UInt8>& out, UInt32 v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(UInt8(v >> (8 * i)));
}

// A blob with one string list (id 32501: "Glebixon", "", "Über") and one embedded file.
std::vector<UInt8> ValidBlob()
{
    std::vector<UInt8> list;
    Put32(list, 3);
    for (const char* s : {"Glebixon", "", "\xC3\x9C" "ber"}) {
        Put32(list, UInt32(std::strlen(s)));
        list.insert(list.end(), s, s + std::strlen(s));
    }
    std::vector<UInt8> blob = {'G', 'X', 'R', 'S'};
    Put32(blob, 1);
    Put32(blob, 2);
    blob.insert(blob.end(), {'S', 'T', 'R', '#'});
    Put32(blob, 32501);
    Put32(blob, 0);
    Put32(blob, UInt32(list.size()));
    blob.insert(blob.end(), list.begin(), list.end());
    blob.insert(blob.end(), {'F', 'I', 'L', 'E'});
    Put32(blob, 0);
    Put32(blob, 9);
    blob.insert(blob.end(), {'D', 'l', 'g', 'I', 'm', 'g', '.', 'j', 'p'});
    Put32(blob, 2);
    blob.insert(blob.end(), {0xFF, 0xD8});
    return blob;
}

TEST(ResourceBlob, ValidBlobReads)
{
    const std::vector<UInt8> blob = ValidBlob();
    StandIn::ResourceModule module;
    std::string error;
    ASSERT_TRUE(StandIn::ParseResourceBlob(blob.data(), blob.size(), &module, &error)) << error;
    ASSERT_EQ(module.stringLists.count(32501), 1u);
    EXPECT_EQ(module.stringLists[32501][2], u"\u00DCber");
    ASSERT_EQ(module.files.size(), 1u);
    EXPECT_EQ(module.files[0].name, "DlgImg.jp");

    const GSResModule id = StandIn::RegisterResourceModule(module);
    GS::UniChar text[4];
    EXPECT_EQ(GetIndStringU(32501, 1, id, text, 4), 8) << "the full length, though cut to fit";
    EXPECT_EQ(std::u16string(text), u"Gle");
    EXPECT_EQ(GetIndStringU(32501, 2, id, text, 4), 0);
    EXPECT_EQ(GetIndStringU(32501, 4, id, text, 4), -1);
    EXPECT_EQ(GetIndStringU(32501, 0, id, text, 4), -1);
    EXPECT_EQ(GetIndStringU(32502, 1, id, text, 4), -1);
    EXPECT_EQ(GetIndStringU(32501, 1, id + 100, text, 4), -1);
    StandIn::UnregisterResourceModule(id);
}

// Every prefix of a valid blob is either refused with a message or read whole; nothing crashes.
TEST(ResourceBlob, EveryTruncationIsRefused)
{
    const std::vector<UInt8> blob = ValidBlob();
    for (size_t n = 0; n < blob.size(); ++n) {
        std::vector<UInt8> cut(blob.begin(), blob.begin() + long(n));
        StandIn::ResourceModule module;
        std::string error;
        EXPECT_FALSE(StandIn::ParseResourceBlob(cut.data(), cut.size(), &module, &error))
            << "cut at " << n;
        EXPECT_FALSE(error.empty()) << "cut at " << n;
    }
}

TEST(ResourceBlob, PatchedFieldsAreRefused)
{
    struct Case {
        size_t offset;
        UInt32 value;
        const char* fault;
    };
    const Case cases[] = {
        {4, 2, "format version"},
        {8, 0x10000000, "entry count"},
        {20, 0xFFFFFFF0, "name length"},
        {24, 0xFFFFFFFF, "data length"},
        {28, 1000, "string count"},
        {32, 0x7FFFFFFF, "string length"},
    };
    for (const Case& c : cases) {
        std::vector<UInt8> blob = ValidBlob();
        for (int i = 0; i < 4; ++i)
            blob[c.offset + size_t(i)] = UInt8(c.value >> (8 * i));
        StandIn::ResourceModule module;
        std::string error;
        EXPECT_FALSE(StandIn::ParseResourceBlob(blob.data(), blob.size(), &module, &error))
            << c.fault;
    }
}

}  // namespace
