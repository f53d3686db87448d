// tests/host/ResourceTest.cpp - the resource blob parser and string lookup on damaged input.
#include "ResourceModule.h"

#include "HostResources.h"

#include "tests/testing/ByteWriter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using byte_writer::Append32;
using byte_writer::AppendCounted;
using byte_writer::AppendReal;

// Where the fields of the dialog entry lie in ValidBlob.
struct DialogOffsets {
    size_t kind;       // dialog kind
    size_t itemCount;
    size_t item2Id;    // id of the second item record
    size_t item2Kind;
    size_t item2Min;   // f64 minimum of the second item
    size_t titleLen;
};
// Written by every ValidBlob call, so its offsets mean nothing until one has run. The blob is
// built the same way each time, so offsets taken from one call fit the blob of the next.
DialogOffsets dialogAt;

// A blob with one string list (id 32501: "Glebixon", "", "Über"), one embedded file, dialog
// 32734 (a button and an edit with the range 0 to 255) and icon 32758.
std::vector<UInt8> ValidBlob()
{
    std::vector<UInt8> list;
    // The list's data is a count, then for each string a length in bytes and the bytes without a
    // terminator. Here that is 4 + (4 + 8) + (4 + 0) + (4 + 5) = 29 bytes.
    Append32(list, 3);
    // The literal is split because b and e are hex digits: written in one piece, the escape \x9C
    // would run on into them.
    for (const char* s : {"Glebixon", "", "\xC3\x9C" "ber"}) {
        Append32(list, UInt32(std::strlen(s)));
        list.insert(list.end(), s, s + std::strlen(s));
    }
    std::vector<UInt8> blob = {'G', 'X', 'R', 'S'};
    Append32(blob, 1);
    // Must equal the number of entries appended below: string list, file, dialog and icon.
    Append32(blob, 4);
    // An entry is a four-character type, an id, a counted name and counted data. The header takes
    // 12 bytes, so this entry has its id at 16, name length at 20, data length at 24 and data at
    // 28; PatchedFieldsAreRefused relies on these fixed offsets.
    blob.insert(blob.end(), {'S', 'T', 'R', '#'});
    Append32(blob, 32501);
    Append32(blob, 0);
    Append32(blob, UInt32(list.size()));
    blob.insert(blob.end(), list.begin(), list.end());
    blob.insert(blob.end(), {'F', 'I', 'L', 'E'});
    Append32(blob, 0);
    Append32(blob, 9);
    blob.insert(blob.end(), {'D', 'l', 'g', 'I', 'm', 'g', '.', 'j', 'p'});
    Append32(blob, 2);
    blob.insert(blob.end(), {0xFF, 0xD8});

    blob.insert(blob.end(), {'D', 'L', 'G', ' '});
    Append32(blob, 32734);
    Append32(blob, 0);
    // The dialog is written straight into the blob, not into a vector of its own, so that the
    // offsets kept in dialogAt count from the start of the blob. Its length is therefore known
    // only at the end.
    const size_t lengthAt = blob.size();
    Append32(blob, 0);  // data length, patched below
    const size_t body = blob.size();
    dialogAt.kind = blob.size();
    Append32(blob, 1);  // modal
    Append32(blob, 483);
    Append32(blob, 282);
    dialogAt.titleLen = blob.size();
    AppendCounted(blob, "Glebixon");
    dialogAt.itemCount = blob.size();
    Append32(blob, 2);
    struct Item {
        UInt32 id, kind;
        Int32 rect[4];
        UInt32 flags;
        double minimum, maximum, value;
        const char* text;
    };
    const Item items[] = {{1, 1, {393, 246, 80, 26}, 0, 0, 0, 0, "OK"},
                          {4, 3, {10, 10, 80, 20}, 3, 0, 255, 7, ""}};
    for (const Item& item : items) {
        if (item.id == 4) {
            dialogAt.item2Id = blob.size();
            dialogAt.item2Kind = blob.size() + 4;
            // Id 4, kind 4, four rectangle values 16 and flags 4 bytes come before the minimum: 28
            // in all. A change to the order of the appends below must be carried over here and to
            // the + 24 in ItemFlags.
            dialogAt.item2Min = blob.size() + 28;
        }
        Append32(blob, item.id);
        Append32(blob, item.kind);
        for (Int32 v : item.rect)
            Append32(blob, UInt32(v));
        Append32(blob, item.flags);
        AppendReal(blob, item.minimum);
        AppendReal(blob, item.maximum);
        AppendReal(blob, item.value);
        AppendCounted(blob, item.text);
    }
    const UInt32 length = UInt32(blob.size() - body);
    byte_writer::Put32(blob, lengthAt, length);

    blob.insert(blob.end(), {'I', 'C', 'O', 'N'});
    Append32(blob, 32758);
    AppendCounted(blob, "language Italian");
    Append32(blob, 0);
    return blob;
}

// Parses ValidBlob with the u32 at offset replaced by value.
bool ParsePatched(size_t offset, UInt32 value, std::string* error)
{
    std::vector<UInt8> blob = ValidBlob();
    // Only these four bytes change. The lengths and counts around them stay as they were, so a
    // refusal comes from the patched field alone.
    byte_writer::Put32(blob, offset, value);
    StandIn::ResourceModule module;
    return StandIn::ParseResourceBlob(blob.data(), blob.size(), &module, error);
}

TEST(ResourceBlob, ValidBlobReads)
{
    const std::vector<UInt8> blob = ValidBlob();
    StandIn::ResourceModule module;
    std::string error;
    ASSERT_TRUE(StandIn::ParseResourceBlob(blob.data(), blob.size(), &module, &error)) << error;
    // Checked before the subscripts below, since operator[] on a missing key would add an empty
    // list and [2] would then read past its end.
    ASSERT_EQ(module.stringLists.count(32501), 1u);
    EXPECT_EQ(module.stringLists[32501][2], u"\u00DCber");
    ASSERT_EQ(module.files.size(), 1u);
    EXPECT_EQ(module.files[0].name, "DlgImg.jp");
    ASSERT_EQ(module.dialogs.count(32734), 1u);
    const StandIn::DialogResource& dialog = module.dialogs[32734];
    EXPECT_EQ(dialog.title, u"Glebixon");
    EXPECT_EQ(dialog.width, 483);
    ASSERT_EQ(dialog.items.size(), 2u);
    EXPECT_EQ(dialog.items[0].text, u"OK");
    EXPECT_EQ(dialog.items[1].id, 4);
    EXPECT_TRUE(dialog.items[1].hasMinimum && dialog.items[1].hasMaximum);
    EXPECT_EQ(dialog.items[1].maximum, 255.0);
    EXPECT_EQ(dialog.items[1].value, 7.0);
    EXPECT_EQ(module.icons[32758], "language Italian");
    EXPECT_EQ(module.stringLists.count(32734), 0u) << "ids are unique per type only";

    // All fatal assertions come before this point, so a failing ASSERT cannot leave the test with
    // the module still registered.
    const GSResModule id = StandIn::RegisterResourceModule(module);
    GS::UniChar text[4];
    // String numbers start at 1. The buffer of 4 holds three characters and the terminator, so
    // "Glebixon" is cut to "Gle" while the result stays 8.
    EXPECT_EQ(GetIndStringU(32501, 1, id, text, 4), 8) << "the full length, though cut to fit";
    EXPECT_EQ(std::u16string(text), u"Gle");
    // An empty string that exists gives 0, which keeps it apart from the -1 of the lookups below:
    // number 4 of a list of three, number 0, an unknown list and an unknown module.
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
    // Stops one short of the full size, which is valid. The blob ends with the icon's four-byte
    // data length, so even the longest prefix breaks off inside a field.
    for (size_t n = 0; n < blob.size(); ++n) {
        // The prefix gets a vector of its own, so the bytes cut off do not simply follow it in
        // memory. At n = 0 the parser is handed an empty vector.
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
    // Offsets count from the start of the blob, the last four falling in the string list entry.
    // The largest values would wrap in 32-bit sums: a name starting at 24 with length 0xFFFFFFF0
    // would seem to end at 8.
    const Case cases[] = {
        {4, 2, "format version"},
        {8, 0x10000000, "entry count"},
        {20, 0xFFFFFFF0, "name length"},
        {24, 0xFFFFFFFF, "data length"},
        {28, 1000, "string count"},
        {32, 0x7FFFFFFF, "string length"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParsePatched(c.offset, c.value, &error)) << c.fault;
    }
}

// Each field of the dialog entry patched to a value the host cannot use; the message names the
// dialog.
TEST(ResourceBlob, PatchedDialogFieldsAreRefused)
{
    // Called only to fill dialogAt, which the table below reads while it is being built.
    ValidBlob();
    struct Case {
        size_t offset;
        UInt32 value;
        const char* fault;
    };
    // The minimum is a little-endian double equal to 0, so patching its upper four bytes, at + 4,
    // to 0x40800000 makes it exactly 512. Id 1 collides with the button, the first item.
    const Case cases[] = {
        {dialogAt.kind, 9, "dialog kind"},
        {dialogAt.titleLen, 0x7FFFFFFF, "title length"},
        {dialogAt.itemCount, 0x40000000, "item count beyond the data"},
        {dialogAt.item2Id, 1, "item id repeated"},
        {dialogAt.item2Id, 0, "item id 0"},
        {dialogAt.item2Kind, 40, "item kind"},
        {dialogAt.item2Min + 4, 0x40800000, "minimum 512 above maximum 255"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParsePatched(c.offset, c.value, &error)) << c.fault;
        EXPECT_NE(error.find("dialog 32734"), std::string::npos) << c.fault << ": " << error;
    }
}

// The item flags: ranges, the integer edit, the picture style and the radio group in the high
// half.
TEST(ResourceBlob, ItemFlags)
{
    ValidBlob();
    struct Case {
        UInt32 flags;
        bool reads;
        bool integer;
        Int32 group;
        bool picture = false;
    };
    // The value 3 marks both minimum and maximum as present, 4 the integer edit and 8 the picture
    // style. The upper 16 bits are the group number, so 3 | (5u << 16) is 0x50003 and gives group
    // 5. Bits 16 and 0x8000 make the parser refuse the blob.
    const Case cases[] = {
        {3, true, false, 0},
        {3 | 4, true, true, 0},
        {3 | (5u << 16), true, false, 5},
        {3 | (65535u << 16), true, false, 65535},
        {3 | 8, true, false, 0, true},
        {3 | 4 | 8 | (2u << 16), true, true, 2, true},
        {3 | 16, false, false, 0},
        {3 | 0x8000, false, false, 0},
    };
    for (const Case& c : cases) {
        std::vector<UInt8> blob = ValidBlob();
        // The flags follow the item's id, kind and rectangle: 4 + 4 + 16 = 24 bytes.
        byte_writer::Put32(blob, dialogAt.item2Id + 24, c.flags);
        StandIn::ResourceModule module;
        std::string error;
        // Fatal, because the lines below index the second item and a failed parse need not have
        // produced one.
        ASSERT_EQ(StandIn::ParseResourceBlob(blob.data(), blob.size(), &module, &error), c.reads)
            << c.flags << ": " << error;
        if (!c.reads)
            continue;
        const StandIn::DialogItemResource& item = module.dialogs[32734].items[1];
        EXPECT_EQ(item.integer, c.integer) << c.flags;
        EXPECT_EQ(item.pictureStyle, c.picture) << c.flags;
        EXPECT_EQ(item.radioGroup, c.group) << c.flags;
    }
}

// A blob with one entry of that type for dialog 32400.
std::vector<UInt8> SingleEntryBlob(const char* type, const std::vector<UInt8>& body)
{
    std::vector<UInt8> blob = {'G', 'X', 'R', 'S'};
    Append32(blob, 1);
    Append32(blob, 1);
    // Exactly four characters are copied, so type must point to at least four.
    blob.insert(blob.end(), type, type + 4);
    Append32(blob, 32400);
    Append32(blob, 0);
    // Taken from the body as given, so spare bytes put into a body lie inside the entry's data and
    // reach the reader of that type.
    Append32(blob, UInt32(body.size()));
    blob.insert(blob.end(), body.begin(), body.end());
    return blob;
}

// Every prefix of the blob is refused with a message.
void ExpectEveryCutRefused(const std::vector<UInt8>& blob)
{
    // The entry's data closes the blob, so each prefix ends either inside the headers or with less
    // data than the stored length promises.
    for (size_t n = 0; n < blob.size(); ++n) {
        std::vector<UInt8> cut(blob.begin(), blob.begin() + long(n));
        StandIn::ResourceModule m;
        std::string e;
        EXPECT_FALSE(StandIn::ParseResourceBlob(cut.data(), cut.size(), &m, &e)) << "cut at " << n;
        EXPECT_FALSE(e.empty()) << "cut at " << n;
    }
}

// A blob with only the item help of dialog 32400: item 1 with seven texts, item 8 with two.
std::vector<UInt8> HelpBlob(UInt32 item1Texts = 7, UInt32 item8Id = 8, UInt32 extra = 0)
{
    // The body holds the number of items, then for each item its id, its number of texts and the
    // counted texts. The defaults give a valid blob; each parameter damages one aspect.
    std::vector<UInt8> help;
    Append32(help, 2);
    Append32(help, 1);
    Append32(help, item1Texts);
    for (UInt32 t = 0; t < item1Texts; ++t)
        AppendCounted(help, t == 1 ? "About" : "Info");
    Append32(help, item8Id);
    Append32(help, 2);
    AppendCounted(help, "Mostra coordinate");
    AppendCounted(help, "Show Coordinates");
    // Zero bytes after the last item, covered by the data length but belonging to no item.
    for (UInt32 i = 0; i < extra; ++i)
        help.push_back(0);
    return SingleEntryBlob("DLGH", help);
}

TEST(ResourceBlob, ItemHelpReadsAndRefusesDamage)
{
    std::vector<UInt8> blob = HelpBlob();
    StandIn::ResourceModule module;
    std::string error;
    ASSERT_TRUE(StandIn::ParseResourceBlob(blob.data(), blob.size(), &module, &error)) << error;
    ASSERT_EQ(module.itemHelp[32400][1].size(), 7u);
    EXPECT_EQ(module.itemHelp[32400][1][1], u"About");
    EXPECT_EQ(module.itemHelp[32400][8][1], u"Show Coordinates");

    ExpectEveryCutRefused(blob);
    struct Case {
        std::vector<UInt8> blob;
        const char* fault;
    };
    // Seven texts are read and eight refused, so the first case sits just over the limit. In the
    // second, item8Id = 1 repeats the first item's id.
    const Case cases[] = {
        {HelpBlob(8), "eight texts"},
        {HelpBlob(7, 1), "item repeated"},
        {HelpBlob(7, 0), "item 0"},
        {HelpBlob(7, 8, 3), "bytes left over"},
    };
    for (const Case& c : cases) {
        StandIn::ResourceModule m;
        std::string e;
        EXPECT_FALSE(StandIn::ParseResourceBlob(c.blob.data(), c.blob.size(), &m, &e)) << c.fault;
        EXPECT_NE(e.find("dialog 32400"), std::string::npos) << c.fault << ": " << e;
    }
}

// The tab pages of dialog 32400: pairs of tab item and page dialog.
std::vector<UInt8> PageBlob(std::vector<std::pair<UInt32, UInt32>> pages, UInt32 count)
{
    std::vector<UInt8> body;
    // The count is passed apart from the pairs so that the two can disagree, and the pairs are
    // 32-bit so that values too large for the module's Int16 can be written.
    Append32(body, count);
    for (const auto& [item, page] : pages) {
        Append32(body, item);
        Append32(body, page);
    }
    return SingleEntryBlob("DLGT", body);
}

TEST(ResourceBlob, TabPagesReadAndRefuseDamage)
{
    const std::vector<UInt8> blob = PageBlob({{5, 32561}, {5, 32562}}, 2);
    StandIn::ResourceModule module;
    std::string error;
    ASSERT_TRUE(StandIn::ParseResourceBlob(blob.data(), blob.size(), &module, &error)) << error;
    // Item 5 appears twice on purpose: one tab item may own several pages, and their order is
    // kept. The outer parentheses stop the macro from splitting its arguments at the commas.
    EXPECT_EQ(module.tabPages[32400],
              (std::vector<std::pair<Int16, Int16>>{{5, 32561}, {5, 32562}}));
    ExpectEveryCutRefused(blob);
    struct Case {
        std::vector<UInt8> blob;
        const char* fault;
    };
    // Two pairs need 4 + 2 * 8 = 20 bytes but the first body has 12; the second body has 20 where
    // a count of 1 uses 12, leaving 8 over. Page 40000 exceeds the Int16 maximum of 32767.
    const Case cases[] = {
        {PageBlob({{5, 32561}}, 2), "count beyond the data"},
        {PageBlob({{5, 32561}, {5, 32562}}, 1), "bytes left over"},
        {PageBlob({{0, 32561}}, 1), "item 0"},
        {PageBlob({{5, 40000}}, 1), "page id out of range"},
        {PageBlob({{5, 32400}}, 1), "the dialog as its own page"},
    };
    for (const Case& c : cases) {
        StandIn::ResourceModule m;
        std::string e;
        EXPECT_FALSE(StandIn::ParseResourceBlob(c.blob.data(), c.blob.size(), &m, &e)) << c.fault;
        EXPECT_NE(e.find("dialog 32400"), std::string::npos) << c.fault << ": " << e;
    }
}

}  // namespace
