// tests/model/ElemTagTest.cpp - the element tag through the stand-in: every kind written and
// read back, the record's layout, damaged blocks, the older layout and its rewrite.
#include "model/ElemTag.h"
#include "model/SiteObjectHelpers.h"
#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"

#include "ElemTagTestFixture.h"
#include "tests/testing/FaultSweep.h"
#include "tests/testing/HostLeaks.h"
#include "GSRoot.h"
#include "StandInProject.h"
#include "StandInTesting.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

class ElemTagTest : public BoundStandInTest {
protected:
    static API_Elem_Head NewElement(Int16 typeID)
    {
        API_Element element{};
        element.header.typeID = typeID;
        API_Elem_Head head{};
        head.typeID = typeID;
        head.guid = StandIn::AddElement(element);
        return head;
    }
    static bool Write(const ElemInfo& info, Int32 kind, const API_Elem_Head& head)
    {
        return StandIn::UserAction("tag", [&] { return WriteElemTag(info, kind, head); });
    }
    // Stores raw bytes as the element's user data.
    static bool StoreBytes(const API_Elem_Head& head, const std::vector<char>& bytes,
                           Int16 version = ElemTagDataVersion)
    {
        return StandIn::UserAction("raw", [&] {
            GSHandle h = BMAllocateHandle(Int32(bytes.size()), 0, 0);
            std::memcpy(*h, bytes.data(), bytes.size());
            API_ElementUserData data{};
            data.dataVersion = version;
            data.platformSign = APIPlatformSign_Win;
            data.dataHdl = h;
            const bool ok = ACAPI_Element_SetUserData(&head, &data) == NoError;
            // The handle is freed whether or not the store succeeded; later reads get the data
            // from the element, not from this handle.
            BMKillHandle(&h);
            return ok;
        });
    }
    // The element's stored bytes and header.
    static std::vector<char> Bytes(const API_Elem_Head& head, API_ElementUserData* header = nullptr)
    {
        API_ElementUserData data{};
        // An element without user data gives an empty vector, which the failure tests use as the
        // sign that nothing was stored.
        if (ACAPI_Element_GetUserData(&head, &data) != NoError)
            return {};
        std::vector<char> bytes(*data.dataHdl, *data.dataHdl + BMGetHandleSize(data.dataHdl));
        if (header != nullptr)
            *header = data;
        // A header handed back was copied before this call, so its dataHdl refers to the freed
        // handle. Callers may use only the other fields, such as the version and the flags.
        BMKillHandle(&data.dataHdl);
        return bytes;
    }
    static std::string TextAt(const std::vector<char>& bytes, size_t offset)
    {
        // Reads up to the first zero byte, so a field without a terminator would run on into the
        // next one and show up as a longer text.
        return std::string(bytes.data() + offset);
    }
};

// An info with every field set, each text distinct.
ElemInfo FullInfo()
{
    ElemInfo info;
    ResetElemInfo(info);
    info.code = "PT";
    info.pointNumber = 42;
    info.height = 12.5;
    info.comment = "a comment";
    // The bytes are all different, so a swapped pair would show in the text form
    // 01234567-89AB-CDEF-1032-547698BADCFE. The name is left empty: for a terrain the writer makes
    // the identity from this guid and the number below, and the reader returns it as the name.
    info.guid = {0x01234567, 0x89AB, 0xCDEF, 0x10, 0x32, {0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE}};
    info.number = 123456;
    info.contourTerrainName = "contour terrain";
    info.paintTerrainName = "paint terrain";
    info.resultLink = "result";
    info.fillLink = "fill";
    info.cutLink = "cut";
    info.terrainLink = "terrain";
    info.roadLink = "road";
    info.value1 = 1.5;
    info.value2 = -2.25;
    info.value3 = 300;
    return info;
}

// Bits for the groups of fields that a kind's tag stores. Kind 6, for example, has Triple,
// TerrainLink and RoadLink, 16 + 32 + 64 = 112. A field whose bit is not set must read back as
// empty or zero.
enum Carried : UInt32 {
    PointFields = 1, TerrainFields = 2, Contour = 4, Paint = 8, Triple = 16, TerrainLink = 32,
    RoadLink = 64,
};

TEST_F(ElemTagTest, EveryKindRoundTripsAndOnlyItsOwnKindReadsIt)
{
    const struct Case {
        Int32 kind;
        Int16 typeID;
        // The first byte of the block. It cannot be worked out from the kind's number: kind 4 is
        // stored as '5' and kind 5 as '4', so code that mixes the two up would still find a valid
        // character.
        char stored;
        UInt32 carried;
    } cases[] = {
        {1, API_HotspotID, '1', PointFields},
        {2, API_LineID, '2', 0},
        {3, API_HatchID, '3', 0},
        {4, API_MeshID, '5', TerrainFields},
        {5, API_ObjectID, '4', Contour | TerrainLink},
        {6, API_ObjectID, 'C', Triple | TerrainLink | RoadLink},
        {7, API_ObjectID, 'D', Triple | TerrainLink},
        {8, API_ObjectID, '6', Paint | TerrainLink},
        {9, API_ObjectID, '7', TerrainLink},
        {10, API_ObjectID, '8', TerrainLink},
        {11, API_ObjectID, 'B', Triple | TerrainLink},
        {12, API_ObjectID, '9', TerrainLink},
        {13, API_ObjectID, 'E', 0},
        {14, API_ObjectID, 'F', 0},
        {15, API_ObjectID, 'G', TerrainLink},
        {16, API_ObjectID, 'H', RoadLink},
        {18, API_ObjectID, 'I', TerrainLink},
        {19, API_ObjectID, 'M', Triple | TerrainLink},
    };
    const ElemInfo full = FullInfo();
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        const host_leaks::Balanced balanced;
        const API_Elem_Head head = NewElement(c.typeID);
        ASSERT_TRUE(Write(full, c.kind, head));
        API_ElementUserData header{};
        const std::vector<char> bytes = Bytes(head, &header);
        ASSERT_EQ(bytes.size(), 600u);
        EXPECT_EQ(bytes[0], c.stored);
        EXPECT_EQ(header.dataVersion, 2);
        EXPECT_EQ(header.platformSign, 0x5757);
        EXPECT_EQ(header.flags, 0u);

        // The target starts full, so a field that the kind does not carry passes only if the read
        // clears it.
        ElemInfo read = FullInfo();
        ASSERT_TRUE(ReadElemTagDirect(read, c.kind, head));
        EXPECT_TRUE(HasElemTag(c.kind, head));
        // Checks a field for every kind, not just for those that store it: the text is expected
        // where the bit is set and an empty string elsewhere.
        auto expect = [&](UInt32 bit, const MV_String& got, const char* want) {
            EXPECT_EQ(Str(got), (c.carried & bit) != 0 ? want : "");
        };
        const bool point = (c.carried & PointFields) != 0;
        const bool terrain = (c.carried & TerrainFields) != 0;
        expect(PointFields, read.code, "PT");
        expect(PointFields, read.comment, "a comment");
        EXPECT_EQ(read.height, point ? 12.5 : 0.0);
        // The point number has no field of its own. It is stored only as part of the code text,
        // and only when numberInCode is set, which it is not here.
        EXPECT_EQ(read.pointNumber, 0);
        // The number 123456 leaves only its last three digits in the identity, hence the ending
        // _456. The full number cannot be recovered, so read.number stays 0 below.
        expect(TerrainFields, read.name, "01234567-89AB-CDEF-1032-547698BADCFE_456");
        EXPECT_EQ(read.value1, terrain ? 1.5 : 0.0);
        EXPECT_EQ(read.value2, terrain ? -2.25 : 0.0);
        EXPECT_EQ(read.value3, terrain ? 300.0 : 0.0);
        EXPECT_EQ(read.number, 0u);
        expect(Contour, read.contourTerrainName, "contour terrain");
        expect(Paint, read.paintTerrainName, "paint terrain");
        expect(Triple, read.resultLink, "result");
        expect(Triple, read.fillLink, "fill");
        expect(Triple, read.cutLink, "cut");
        expect(TerrainLink, read.terrainLink, "terrain");
        expect(RoadLink, read.roadLink, "road");

        // Every other kind refuses the tag (kinds 4 and 5 included: their characters cross).
        for (Int32 other = 0; other <= 20; ++other)
            if (other != c.kind) {
                // The range also takes in 0, 17 and 20, which are not in the table and must refuse
                // every tag.
                EXPECT_FALSE(ReadElemTagDirect(read, other, head)) << "read as " << other;
                EXPECT_FALSE(HasElemTag(other, head)) << "held as " << other;
            }
    }
}

TEST_F(ElemTagTest, AResetClearsEveryField)
{
    ElemInfo info = FullInfo();
    // FullInfo leaves the name and the flag at their reset values. Without setting them here, the
    // test would pass even if ResetElemInfo skipped them.
    info.name = "a name";
    info.numberInCode = true;
    ResetElemInfo(info);
    for (const MV_String* text : {&info.code, &info.comment, &info.name, &info.contourTerrainName,
                                  &info.paintTerrainName, &info.resultLink, &info.fillLink,
                                  &info.cutLink, &info.terrainLink, &info.roadLink})
        EXPECT_EQ(Str(*text), "");
    EXPECT_EQ(info.pointNumber, 0);
    EXPECT_EQ(info.height, 0.0);
    EXPECT_FALSE(info.numberInCode);
    EXPECT_TRUE(info.guid == API_Guid{});
    EXPECT_EQ(info.number, 0u);
    // One sum covers the three values. The magnitude of value2 is used because it is negative in
    // FullInfo and could hide part of the others; without a reset the sum would be 1.5 + 2.25 +
    // 300 = 303.75.
    EXPECT_EQ(info.value1 + std::fabs(info.value2) + info.value3, 0.0);
}

TEST_F(ElemTagTest, PointAndTerrainFieldsAreLaidOutAsText)
{
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const std::string guidText = "01234567-89AB-CDEF-1032-547698BADCFE";
    const struct Case {
        const char* name;
        Int32 kind;
        std::string code;
        // The code field holds 25 characters. With the flag set the code is cut to 20, which
        // leaves five for the number, so 1234567 is stored as 12345. Without the flag the code may
        // fill all 25 and the number is dropped.
        bool numberInCode;
        Int32 pointNumber;
        double height;
        // Only the low 32 bits count towards the identity. (5 << 32) | 98765 is 21474935245, which
        // would end in _245 if all 64 bits were used; the expected ending is _765, from 98765.
        UInt64 number;
        // Where the checked field starts in the block: 1 for the height, 27 for the point code, 53
        // for the terrain identity.
        size_t offset;
        std::string expected;
    } cases[] = {
        {"long code, long number", 1, letters, true, 1234567, 0, 0, 27,
         letters.substr(0, 20) + "12345"},
        {"short code and number", 1, "A", true, 12, 0, 0, 27, "A12"},
        {"code alone without the flag", 1, "P1", false, 99, 0, 0, 27, "P1"},
        {"long code without the flag", 1, letters, false, 0, 0, 0, 27, letters.substr(0, 25)},
        {"height in full", 1, "", false, 0, 1234.5678, 0, 1, "1234.5678"},
        {"height in exponent form", 1, "", false, 0, 1e6, 0, 1, "1e+06"},
        {"identity of a short number ends at the underscore", 4, "", false, 0, 0, 7, 53,
         guidText + "_"},
        {"identity keeps the last three digits", 4, "", false, 0, 0, 123456, 53,
         guidText + "_456"},
        {"identity takes the low 32 bits", 4, "", false, 0, 0, (UInt64(5) << 32) | 98765, 53,
         guidText + "_765"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ElemInfo info = FullInfo();
        info.code = c.code.c_str();
        info.numberInCode = c.numberInCode;
        info.pointNumber = c.pointNumber;
        info.height = c.height;
        info.number = c.number;
        const API_Elem_Head head = NewElement(c.kind == 1 ? API_HotspotID : API_MeshID);
        ASSERT_TRUE(Write(info, c.kind, head));
        const std::vector<char> bytes = Bytes(head);
        ASSERT_EQ(bytes.size(), 600u);
        EXPECT_EQ(TextAt(bytes, c.offset), c.expected);
        // The 37 bytes from 563 to the end belong to no field and have to be zero, whatever the
        // other fields contain.
        for (size_t i = 563; i < 600; ++i)
            ASSERT_EQ(bytes[i], 0) << "reserved byte " << i;
        if (c.kind == 1 && c.offset == 27) {
            // The reader keeps the whole field as the code.
            ElemInfo read;
            ASSERT_TRUE(ReadElemTagDirect(read, 1, head));
            EXPECT_EQ(Str(read.code), c.expected);
            EXPECT_EQ(read.pointNumber, 0);
        }
        // The guid text takes 36 bytes from offset 53, the underscore stands at 53 + 36 = 89, and
        // the digits have the three bytes 90 to 92, filled from the right. For 7 the first two
        // stay zero, so the text already ends at the underscore although the digit is in the
        // block.
        if (c.number == 7) {
            // Zero bytes stand before the single digit.
            EXPECT_EQ(bytes[53 + 37], 0);
            EXPECT_EQ(bytes[53 + 38], 0);
            EXPECT_EQ(bytes[53 + 39], '7');
        }
    }
}

TEST_F(ElemTagTest, RealsAreWrittenInTheShortestTextThatReadsBackTheSameDouble)
{
    const struct Case {
        double value;
        const char* text;  // null: only the round trip is checked
    } cases[] = {
        {1234.5678, "1234.5678"},
        {98765.4321, "98765.4321"},
        {512345.678, "512345.678"},
        {6600000.123, "6600000.123"},
        {-0.1, "-0.1"},
        {1e6, "1e+06"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1.0 / 3.0, nullptr},
        {-6612345.678901234, nullptr},
        {std::numeric_limits<double>::min(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ElemInfo info;
        ResetElemInfo(info);
        info.height = c.value;
        const API_Elem_Head point = NewElement(API_HotspotID);
        ASSERT_TRUE(Write(info, 1, point));
        if (c.text != nullptr) {
            EXPECT_EQ(TextAt(Bytes(point), 1), c.text);
        }
        ElemInfo read;
        ASSERT_TRUE(ReadElemTagDirect(read, 1, point));
        // The height must be exact for every row. Its field runs from 1 up to the code at 27,
        // which gives 25 characters and a terminator, and the shortest text of a double needs at
        // most 24, as in -2.2250738585072014e-308.
        EXPECT_EQ(read.height, c.value);
        // The terrain's values have 19 characters of room: the value read back is the same
        // double where its shortest text fits, else the nearest that 19 characters hold (12
        // significant digits at least).
        info.value1 = c.value;
        info.value2 = -c.value;
        const API_Elem_Head mesh = NewElement(API_MeshID);
        ASSERT_TRUE(Write(info, 4, mesh));
        ASSERT_TRUE(ReadElemTagDirect(read, 4, mesh));
        // The two fields start 20 bytes apart, which is 19 characters and a terminator. The offset
        // also tells the loop which sign was written, since value2 holds the negated value.
        for (const auto& [value, offset] : {std::pair{read.value1, 503}, {read.value2, 523}}) {
            const double written = offset == 503 ? c.value : -c.value;
            char shortest[40];
            const auto end = std::to_chars(shortest, shortest + sizeof shortest, written).ptr;
            // Works out whether the exact text had room. 0.30000000000000004 has 19 characters and
            // must come back as the same double; its negative has 20, so it is shortened and only
            // has to be close. Twelve significant digits are off by at most 5e-12 of the value,
            // which is within the tolerance of 1e-11.
            if (end - shortest <= 19)
                EXPECT_EQ(value, written);
            else
                EXPECT_NEAR(value, written, std::fabs(written) * 1e-11);
            EXPECT_LE(TextAt(Bytes(mesh), size_t(offset)).size(), 19u);
        }
    }
}

TEST_F(ElemTagTest, RealsWrittenWithSixDigitsBeforeStillReadAsTheyDid)
{
    for (const char* text : {"1234.57", "1e+06", "98765.4", "512346", "-2.5e-05"}) {
        // A block made by hand: the character of kind 1, the height text at offset 1 and zeros
        // elsewhere, so the text is terminated and the other fields are empty.
        std::vector<char> bytes(600, 0);
        bytes[0] = '1';
        std::memcpy(bytes.data() + 1, text, std::strlen(text));
        const API_Elem_Head head = NewElement(API_HotspotID);
        ASSERT_TRUE(StoreBytes(head, bytes));
        ElemInfo read;
        ASSERT_TRUE(ReadElemTagDirect(read, 1, head));
        // The stored text decides the value: 1234.57 must read as exactly the double that strtod
        // makes of it.
        EXPECT_EQ(read.height, std::strtod(text, nullptr)) << text;
    }
}

TEST_F(ElemTagTest, LongTextsAreCutToTheirFieldAndInvalidKindsStoreZeros)
{
    const API_Elem_Head head = NewElement(API_ObjectID);
    ElemInfo info = FullInfo();
    info.terrainLink = std::string(60, 'x').c_str();
    info.cutLink = std::string(60, 'y').c_str();
    ASSERT_TRUE(Write(info, 7, head));
    std::vector<char> bytes = Bytes(head);
    // The fields at 303 and 353 are 50 bytes each, so 49 of the 60 characters fit before the
    // terminator. If the byte at 352 were not zero, this text would go on into the x's of the next
    // field.
    EXPECT_EQ(TextAt(bytes, 303), std::string(49, 'y'));
    EXPECT_EQ(TextAt(bytes, 353), std::string(49, 'x'));

    // These kinds have no tag character. The write still succeeds and replaces the kind 7 tag on
    // the same element with zeros, so the old tag must not survive it.
    for (Int32 kind : {0, 17, 20, -1}) {
        ASSERT_TRUE(Write(info, kind, head));
        bytes = Bytes(head);
        ASSERT_EQ(bytes.size(), 600u);
        EXPECT_EQ(bytes, std::vector<char>(600, 0)) << "kind " << kind;
        // A first byte of zero matches no kind, so the element now counts as untagged for all the
        // kinds tried.
        ElemInfo read;
        for (Int32 k = 1; k <= 19; ++k)
            EXPECT_FALSE(ReadElemTagDirect(read, k, head));
    }
}

TEST_F(ElemTagTest, DamagedBlocksAreRefusedOrCutNeverReadPast)
{
    // Every text and number field runs into the next one here, so only the reader's own knowledge
    // of the field widths can end a text.
    std::vector<char> unterminated(600, 'x');
    unterminated[0] = '1';
    std::vector<char> good(600, 0);
    good[0] = '6';
    std::memcpy(good.data() + 153, "area", 4);
    std::vector<char> shortBlock(good.begin(), good.begin() + 599);
    std::vector<char> longer = good;
    // A block may be longer than 600 bytes, and what follows is ignored; one byte fewer is
    // refused.
    longer.resize(700, 'z');
    const struct Case {
        const char* name;
        std::vector<char> bytes;
        Int16 version;
        Int32 kind;
        bool accepted;
    } cases[] = {
        {"600 bytes", good, 2, 8, true},
        {"longer block", longer, 2, 8, true},
        {"one byte short", shortBlock, 2, 8, false},
        {"other version", good, 1, 8, false},
        {"version 3", good, 3, 8, false},
        {"no terminators anywhere", unterminated, 2, 1, true},
        {"kind 17 never reads", good, 2, 17, false},
        {"kind 20 never reads", good, 2, 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The block goes straight to ReadElemTag without being stored on an element, so the
        // version and the size reach the reader exactly as the row gives them.
        API_ElementUserData data{};
        data.dataVersion = c.version;
        data.platformSign = APIPlatformSign_Win;
        data.dataHdl = BMAllocateHandle(Int32(c.bytes.size()), 0, 0);
        std::memcpy(*data.dataHdl, c.bytes.data(), c.bytes.size());
        // Starting from a full info shows that a refused read empties it and does not leave the
        // previous texts behind.
        ElemInfo info = FullInfo();
        EXPECT_EQ(ReadElemTag(info, c.kind, data), c.accepted);
        BMKillHandle(&data.dataHdl);
        if (!c.accepted) {
            EXPECT_EQ(Str(info.terrainLink), "") << "info is reset";
            continue;
        }
        if (c.kind == 8) {
            EXPECT_EQ(Str(info.paintTerrainName), "area");
        } else {
            // Without a terminator the reader stops at the width of the field: 25 characters for
            // the code and 49 for the comment.
            EXPECT_EQ(Str(info.code), std::string(25, 'x'));
            EXPECT_EQ(Str(info.comment), std::string(49, 'x'));
            // A height field that contains text but no number reads as the largest double, not as
            // 0, so callers have to expect this value.
            EXPECT_EQ(info.height, std::numeric_limits<double>::max()) << "no number in it";
        }
    }
    // A missing handle and an element without user data.
    ElemInfo info;
    // The version is right and only the handle is missing, so the refusal comes from the null
    // handle.
    API_ElementUserData none{};
    none.dataVersion = 2;
    EXPECT_FALSE(ReadElemTag(info, 1, none));
    const API_Elem_Head bare = NewElement(API_HotspotID);
    EXPECT_FALSE(ReadElemTagDirect(info, 1, bare));
    EXPECT_FALSE(HasElemTag(1, bare));
    EXPECT_FALSE(ReadLegacyElemTag(info, 1, bare));
}

TEST_F(ElemTagTest, ThreeDWindowSwitchesForTheStoreAndTheSwitchedRead)
{
    const API_Elem_Head head = NewElement(API_MeshID);
    ASSERT_TRUE(StandIn::ChangeWindow(APIWind_3DModelID));
    ElemInfo info = FullInfo();
    // The mesh belongs to the floor plan, which is not the current database now. WriteElemTag has
    // to switch for the store and switch back, as the next check confirms.
    ASSERT_TRUE(Write(info, 4, head));
    EXPECT_EQ(StandIn::CurrentDatabase(), APIDb_3DModelID);
    ElemInfo read;
    EXPECT_FALSE(ReadElemTagDirect(read, 4, head)) << "not in the 3D database";
    // With false the call behaves like the direct read and stays in the current database; with
    // true it switches for the read and restores the 3D database afterwards.
    EXPECT_FALSE(ReadElemTagOfElement(read, 4, head, false));
    ASSERT_TRUE(ReadElemTagOfElement(read, 4, head, true));
    EXPECT_EQ(read.value3, 300.0);
    EXPECT_EQ(StandIn::CurrentDatabase(), APIDb_3DModelID);
}

TEST_F(ElemTagTest, WriteFailuresStoreNothing)
{
    const API_Elem_Head head = NewElement(API_HotspotID);
    const ElemInfo info = FullInfo();
    EXPECT_FALSE(WriteElemTag(info, 1, head)) << "outside an undoable step";
    EXPECT_EQ(StandIn::TakeScenarioFailures(),
              std::vector<std::string>{"user data change outside an undoable command"});
    EXPECT_TRUE(Bytes(head).empty());
    EXPECT_FALSE(StandIn::UserAction("tag", [&] {
        // The argument is the number of allocations that still succeed, so 0 fails the very first.
        // Failing is switched off again inside the step, before Bytes needs memory to look at the
        // result.
        StandIn::FailAllocationAfter(0);
        const bool written = WriteElemTag(info, 1, head);
        StandIn::StopFailingAllocations();
        return written;
    }));
    EXPECT_TRUE(Bytes(head).empty());
}

// A text of the record that cannot be made for want of memory (the numbered point code, the
// comment, the terrain identity) stores nothing: never a tag with a field missing.
TEST_F(ElemTagTest, AnAllocationFailingAnywhereStoresTheWholeTagOrNothing)
{
    ElemInfo info = FullInfo();
    // With the flag set the point code is put together from the code and the number, which adds a
    // text that can fail to be made.
    info.numberInCode = true;
    for (Int32 kind : {ElemKindPoint, ElemKindTerrain}) {
        SCOPED_TRACE(kind);
        // Written without faults to get the complete block. It can be compared with the block of
        // another element because the bytes depend only on the info and the kind.
        const API_Elem_Head reference = NewElement(API_HotspotID);
        ASSERT_TRUE(Write(info, kind, reference));
        const std::vector<char> whole = Bytes(reference);
        API_Elem_Head head{};
        fault_sweep::Sweep sweep;
        // Each round needs a new element: the error check expects no user data at all, and a tag
        // left from an earlier round would break it.
        sweep.setUp = [&] { head = NewElement(API_HotspotID); };
        sweep.operation = [&] { return Write(info, kind, head); };
        sweep.endedRight = [&] { EXPECT_EQ(Bytes(head), whole); };
        sweep.cleanError = [&] { EXPECT_TRUE(Bytes(head).empty()); };
        fault_sweep::SweepAllocations(sweep);
    }
}

TEST_F(ElemTagTest, LegacyTagsAreReadAtTheOldOffsetsAndRewritten)
{
    // Builds a block in the older layout, which has the height text at 2 and a single text at 28,
    // whatever the kind. The current layout has the height at 1, the point code at 27 and the
    // terrain identity at 53, so the wrong reader would miss or shift the texts. The zero fill
    // terminates both.
    auto legacy = [](char kindChar, const char* at2, const char* at28) {
        std::vector<char> bytes(600, 0);
        bytes[0] = kindChar;
        std::memcpy(bytes.data() + 2, at2, std::strlen(at2));
        std::memcpy(bytes.data() + 28, at28, std::strlen(at28));
        return bytes;
    };
    const struct Case {
        const char* name;
        Int32 kind;
        Int16 typeID;
        std::vector<char> bytes;
        // The field that receives the text at 28, which differs by kind: the code for a point, the
        // name for a terrain, and the terrain's name for contours and coloured areas. The member
        // pointer lets one loop check them all.
        MV_String ElemInfo::*text;
        std::string expected;
    } cases[] = {
        {"point keeps a code ending in digits", 1, API_ObjectID, legacy('1', "12.5", "PT99"),
         &ElemInfo::code, "PT99"},
        {"terrain identity unchanged", 4, API_MeshID, legacy('5', "", "1234_ab"), &ElemInfo::name,
         "1234_ab"},
        {"contour object", 5, API_ObjectID, legacy('4', "", "77_x"),
         &ElemInfo::contourTerrainName, "77_x"},
        {"coloured area", 8, API_ObjectID, legacy('6', "", "78_y"), &ElemInfo::paintTerrainName,
         "78_y"},
        {"wall carries only its character", 10, API_ObjectID, legacy('8', "", ""),
         &ElemInfo::terrainLink, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const API_Elem_Head head = NewElement(c.typeID);
        // Stored under the default ElemTagDataVersion, so the version does not tell the two
        // layouts apart; the choice of ReadLegacyElemTag does.
        ASSERT_TRUE(StoreBytes(head, c.bytes));
        ElemInfo info;
        ASSERT_TRUE(ReadLegacyElemTag(info, c.kind, head));
        EXPECT_EQ(Str(info.*c.text), c.expected);
        if (c.kind == 1) {
            EXPECT_EQ(info.height, 12.5);
        }
        info.numberInCode = true;  // ignored by the rewrite
        // If the rewrite used the flag, PT99 would be stored as PT995 and the comparison below
        // would fail.
        info.pointNumber = 5;
        ASSERT_TRUE(StandIn::UserAction("convert",
                                        [&] { return ConvertLegacyElemTag(info, c.kind, head); }));
        ElemInfo read;
        ASSERT_TRUE(ReadElemTagDirect(read, c.kind, head));
        // The text has to survive the rewrite as it is. For the terrain this means that 1234_ab is
        // carried over and not made again from the guid and the number, as an ordinary write does.
        EXPECT_EQ(Str(read.*c.text), c.expected);
        if (c.kind == 1) {
            EXPECT_EQ(read.height, 12.5);
        }
    }
    // Kind 16 has no older layout; a wrong character fails.
    const API_Elem_Head road = NewElement(API_ObjectID);
    // 'H' is the right character for kind 16, so that refusal is due to the kind alone, while kind
    // 6 is refused because its own character is 'C'.
    ASSERT_TRUE(StoreBytes(road, legacy('H', "", "")));
    ElemInfo info;
    EXPECT_FALSE(ReadLegacyElemTag(info, 16, road));
    EXPECT_FALSE(ReadLegacyElemTag(info, 6, road));
}

TEST_F(ElemTagTest, FailedRewriteKeepsTheOldTag)
{
    const struct Case {
        const char* name;
        Int32 kind;
        bool inStep;  // outside an undoable step the removal is refused
    } cases[] = {
        {"removal refused", 2, false},
        {"new point record cannot be allocated", 1, true},
        {"new record of another kind cannot be allocated", 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const host_leaks::Balanced balanced;
        const API_Elem_Head head = NewElement(API_ObjectID);
        std::vector<char> bytes(600, 0);
        // The smallest older tag that can be read: the kind's character, one letter at 28 and
        // zeros elsewhere.
        bytes[0] = ElemTagKindChar(c.kind);
        bytes[28] = 'k';
        ASSERT_TRUE(StoreBytes(head, bytes));
        ElemInfo info;
        ASSERT_TRUE(ReadLegacyElemTag(info, c.kind, head));
        auto convert = [&] {
            // The old block is read first; the allocation after it fails.
            StandIn::FailAllocationAfter(1);
            const bool converted = ConvertLegacyElemTag(info, c.kind, head);
            StandIn::StopFailingAllocations();
            return converted;
        };
        // The first row runs outside UserAction and without allocation faults, so the refused
        // removal is its only cause of failure. The other two run inside a step and fail on
        // memory.
        EXPECT_FALSE(c.inStep ? StandIn::UserAction("convert", convert)
                              : ConvertLegacyElemTag(info, c.kind, head));
        EXPECT_EQ(StandIn::TakeScenarioFailures(),
                  c.inStep ? std::vector<std::string>{}
                           : std::vector<std::string>{
                                 "user data change outside an undoable command"});
        // Wherever the rewrite stops, all 600 old bytes must still be on the element; otherwise a
        // failed conversion would lose the tag.
        EXPECT_EQ(Bytes(head), bytes);
    }
}

}  // namespace
