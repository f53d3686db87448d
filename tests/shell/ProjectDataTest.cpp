// tests/shell/ProjectDataTest.cpp - the import offset and shape height kept with the project,
// and the number text they are written with.
#include "dialogs/NumberText.h"
#include "shell/ProjectData.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/ProjectCalls.h"

#include "StandIn.h"
#include "StandInTesting.h"

#include "GSRoot.h"

#include "tests/testing/FaultSweep.h"
#include "tests/testing/ScenarioFailures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <cstring>
#include <string>

namespace {

// Checks that the import offset and shape height survive in the project as one text block, and
// that unreadable blocks are not lost. The tests set the globals ImportOffset and ShapeHeight,
// call StoreProjectData or LoadProjectData, and compare the result with raw bytes that StoreBlock
// and Block move past those two functions. The globals outlive a test, so the fixture resets them
// and binds a fresh function table before each one. The last test works one step lower, on
// StoreModuleText and ReadModuleText.
std::string Text(const MV_String& s)
{
    // The converted buffer belongs to this function: it is copied into a std::string first and
    // freed afterwards, and a null buffer reads as an empty text.
    MV_TextBuffer t = s.ToText(MV_EncodingSystem);
    std::string out(t.bytes != nullptr ? t.bytes : "");
    GS::MemoryManager::Free(t.bytes);
    return out;
}

class ProjectDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StandIn::ResetHost();
        // The table is a member, so the pointer given to BindTable stays valid until TearDown
        // unbinds it.
        table_ = StandIn::BuildFunctionTable(0x160001);
        HostInterface::BindTable(table_.data());
        ImportOffset = {0.0, 0.0};
        ShapeHeight = ShapeHeightNotSet;
    }
    void TearDown() override
    {
        // Failing allocations are switched off first, so that a sweep that ended early cannot
        // disturb the clean-up after it.
        StandIn::StopFailingAllocations();
        HostInterface::BindTable(nullptr);
        StandIn::ResetHost();
        scenario_failures::FailOnUnreported();
    }

    // Stores raw bytes under the empty name, as another version or a damaged project would.
    static void StoreBlock(const std::string& bytes, Int32 version = 1)
    {
        API_ModulData info;
        std::memset(&info, 0, sizeof(info));
        info.dataVersion = version;
        info.platformSign = 0x5757;
        // The handle gets exactly the size of the bytes and no terminator is added. A case that
        // needs a zero byte must carry it in its own string.
        info.dataHdl = BMAllocateHandle(Int32(bytes.size()), 0, 0);
        if (!bytes.empty())
            std::memcpy(*info.dataHdl, bytes.data(), bytes.size());
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_EQ(ACAPI_ModulData_Store(&info, u""), NoError);
        BMKillHandle(&info.dataHdl);
    }
    // The stored block: its bytes, data version and platform; false when there is none.
    static bool Block(std::string* bytes, Int32* version = nullptr, UInt16* platform = nullptr)
    {
        // On false the output arguments keep their former values, so a caller must test the result
        // before it looks at the bytes.
        API_ModulData info;
        std::memset(&info, 0, sizeof(info));
        if (ACAPI_ModulData_Get(&info, u"") != NoError)
            return false;
        // The length comes from the handle and not from a zero byte, so a stored terminator shows
        // up in the comparison.
        bytes->assign(*info.dataHdl, size_t(BMGetHandleSize(info.dataHdl)));
        if (version != nullptr)
            *version = info.dataVersion;
        if (platform != nullptr)
            *platform = info.platformSign;
        BMKillHandle(&info.dataHdl);
        return true;
    }

    std::vector<void*> table_;
};

TEST(NumberText, DecimalsWithoutTrailingZeros)
{
    // The cases pin the rounding and the trimming: 0.0005 at three decimals rounds up to 0.001,
    // -0.0004 rounds to zero and loses its sign, and 10.0 loses its decimals but not the zero that
    // belongs to the whole number.
    const std::tuple<double, UInt16, const char*> cases[] = {
        {1250.0, 3, "1250"}, {380.5, 3, "380.5"}, {-0.125, 3, "-0.125"}, {0.0005, 3, "0.001"},
        {0.0004, 3, "0"}, {-0.0004, 3, "0"}, {2.0, 0, "2"}, {1.23456789, 6, "1.234568"},
        {1e20, 3, "100000000000000000000"}, {10.0, 3, "10"},
    };
    for (const auto& [value, precision, text] : cases)
        EXPECT_EQ(Text(DoubleToText(value, precision)), text) << value;
}

TEST_F(ProjectDataTest, TheExampleBlockAndItsRoundTrip)
{
    ImportOffset = {1250.0, 380.5};
    StoreProjectData();
    std::string bytes;
    Int32 version = 0;
    UInt16 platform = 0;
    ASSERT_TRUE(Block(&bytes, &version, &platform));
    // The spacing between the parts is compared byte for byte, so a changed blank fails here. The
    // five asterisks are written for a height that is not set.
    const std::string text = "OFFSET DATA   X: 1250 Y: 380.5   SHAPE HEIGHT    H: *****";
    EXPECT_EQ(bytes, text + '\0') << "the text and its zero byte";
    EXPECT_EQ(version, 1);
    EXPECT_EQ(platform, 0x5757);

    // Other values are put in place first, so the load has to overwrite both coordinates and also
    // turn the height of 3.0 back into the unset value.
    ImportOffset = {7.0, 7.0};
    ShapeHeight = 3.0;
    EXPECT_EQ(LoadProjectData(), 1);
    EXPECT_EQ(ImportOffset.x, 1250.0);
    EXPECT_EQ(ImportOffset.y, 380.5);
    EXPECT_EQ(ShapeHeight, ShapeHeightNotSet);

    ImportOffset = {-10.0, 20.0};
    ShapeHeight = 2.25;
    StoreProjectData();
    ASSERT_TRUE(Block(&bytes));
    EXPECT_EQ(bytes, std::string("OFFSET DATA   X: -10 Y: 20   SHAPE HEIGHT    H: 2.25") + '\0');
    ImportOffset = {0.0, 0.0};
    ShapeHeight = ShapeHeightNotSet;
    EXPECT_EQ(LoadProjectData(), 1);
    EXPECT_EQ(ImportOffset.x, -10.0);
    EXPECT_EQ(ImportOffset.y, 20.0);
    EXPECT_EQ(ShapeHeight, 2.25);
}

// Every value is written in the shortest text that reads back as the same double, without an
// exponent: what is stored comes back unchanged, however small or large.
TEST_F(ProjectDataTest, ValuesComeBackAsTheSameDoubles)
{
    // The very small value and 1e20 are ones that common formatting would write with an exponent,
    // and one third needs 16 significant digits to read back as the same double.
    const double values[] = {512345.6789, 6600000.123456789, 4.00000000000034e-7, -0.125,
                             1e20, 1.0 / 3.0};
    for (const double value : values) {
        SCOPED_TRACE(value);
        // The negated value goes into y, so both signs are tried for every entry.
        ImportOffset = {value, -value};
        ShapeHeight = value;
        StoreProjectData();
        std::string bytes;
        ASSERT_TRUE(Block(&bytes));
        // The markers are in capitals, so a small e could only come from an exponent.
        EXPECT_EQ(bytes.find('e'), std::string::npos) << "no exponent: " << bytes;
        ImportOffset = {0.0, 0.0};
        ShapeHeight = ShapeHeightNotSet;
        ASSERT_EQ(LoadProjectData(), 1);
        EXPECT_EQ(ImportOffset.x, value);
        EXPECT_EQ(ImportOffset.y, -value);
        EXPECT_EQ(ShapeHeight, value);
    }
}

TEST_F(ProjectDataTest, NothingSetRemovesTheBlock)
{
    // An offset of 0.00000005 counts as no offset, just as zero does. A block is stored before
    // each try so that its removal can be seen.
    for (const API_Coord offset : {API_Coord{0.0, 0.0}, API_Coord{0.00000005, 0.0}}) {
        StoreBlock("OFFSET DATA   X: 1 Y: 2   SHAPE HEIGHT    H: *****");
        ImportOffset = offset;
        ShapeHeight = ShapeHeightNotSet;
        StoreProjectData();
        std::string bytes;
        EXPECT_FALSE(Block(&bytes)) << offset.x;
    }
    StoreProjectData();  // nothing to delete: still fine
    std::string bytes;
    EXPECT_FALSE(Block(&bytes));
    ShapeHeight = 4.0;
    StoreProjectData();
    EXPECT_TRUE(Block(&bytes)) << "a shape height alone is kept";
}

TEST_F(ProjectDataTest, ReadingDamagedAndForeignBlocks)
{
    struct Case {
        const char* name;
        std::string bytes;
        Int32 version;
        Int32 result;
        double x, y, h;
    };
    // A height that cannot be read must end as this value, not as zero, while an unreadable
    // coordinate ends as 0.0.
    const double unset = ShapeHeightNotSet;
    // A result of 1 says that a block of data version 1 was found, even when nothing in it could
    // be read. A bad number costs only its own value: with "X: abc Y: 20" x becomes 0 and y is
    // still 20. A missing SHAPE HEIGHT marker costs all three values. The explicit length of 38
    // keeps the bytes behind the inner zero, 32 characters of text, the zero and 5 more, so the
    // height must come out as 6 and not 9.
    const Case cases[] = {
        {"x not a number", "OFFSET DATA   X: abc Y: 20   SHAPE HEIGHT    H: 5", 1, 1, 0.0, 20.0, 5.0},
        {"decimal commas", "OFFSET DATA   X: 12,5 Y: -3,25   SHAPE HEIGHT    H: 1,5", 1, 1, 12.5, -3.25, 1.5},
        {"height not a number", "OFFSET DATA   X: 1 Y: 2   SHAPE HEIGHT    H: *****", 1, 1, 1.0, 2.0, unset},
        {"a marker missing", "OFFSET DATA   X: 1 Y: 2   H: 5", 1, 1, 0.0, 0.0, unset},
        {"cut short", "OFFSET DATA   X: 1 Y: 2   SHAPE HEI", 1, 1, 0.0, 0.0, unset},
        {"empty block", "", 1, 1, 0.0, 0.0, unset},
        {"no zero byte, text to the end", "X: 4 Y: 5   SHAPE HEIGHT    H: 6", 1, 1, 4.0, 5.0, 6.0},
        {"text stops at the first zero byte", std::string("X: 4 Y: 5   SHAPE HEIGHT    H: 6\0 H: 9", 38), 1, 1, 4.0, 5.0, 6.0},
        {"markers out of order", "OFFSET DATA    Y: 2 X: 1   SHAPE HEIGHT    H: 3", 1, 1, 0.0, 0.0, 3.0},
        {"garbage bytes", std::string("\xff\x01\x80 H: X: ", 10), 1, 1, 0.0, 0.0, unset},
        {"another data version", "OFFSET DATA   X: 1 Y: 2   SHAPE HEIGHT    H: 3", 2, 0, 0.0, 0.0, unset},
    };
    for (const Case& c : cases) {
        StoreBlock(c.bytes, c.version);
        // 99.0 appears in no expected result, so a value that the load leaves untouched is
        // noticed.
        ImportOffset = {99.0, 99.0};
        ShapeHeight = 99.0;
        EXPECT_EQ(LoadProjectData(), c.result) << c.name;
        EXPECT_EQ(ImportOffset.x, c.x) << c.name;
        EXPECT_EQ(ImportOffset.y, c.y) << c.name;
        EXPECT_EQ(ShapeHeight, c.h) << c.name;
    }
    // The last case left its block of data version 2 behind; it has to go before the project
    // counts as one without a block.
    ACAPI_ModulData_Delete(u"");
    ImportOffset = {99.0, 99.0};
    ShapeHeight = 99.0;
    EXPECT_EQ(LoadProjectData(), 0) << "a project without a block";
    EXPECT_EQ(ImportOffset.x, 0.0);
    EXPECT_EQ(ImportOffset.y, 0.0);
    EXPECT_EQ(ShapeHeight, ShapeHeightNotSet);
}

// What cannot be read stays as it was through the saves that follow, until the values change;
// a value no text reads back is never written.
TEST_F(ProjectDataTest, BlocksNotReadWholeAreKeptAndOnlyReadableValuesWritten)
{
    // A one followed by 400 zeros lies far beyond the largest double, about 1.8e308, so the number
    // is well formed but has no finite value.
    const std::string digits401 = "1" + std::string(400, '0');
    const struct Case {
        const char* name;
        std::string bytes;
        Int32 version;
    } cases[] = {
        {"a newer data version", "OFFSET DATA   X: 1 Y: 2   SHAPE HEIGHT    H: 3", 2},
        {"an offset of 401 digits", "OFFSET DATA   X: " + digits401 + " Y: 2   SHAPE HEIGHT    H: *****", 1},
        {"x not a number", "OFFSET DATA   X: abc Y: 20   SHAPE HEIGHT    H: 5", 1},
        {"a marker missing", "OFFSET DATA   X: 1 Y: 2   H: 5", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreBlock(c.bytes, c.version);
        // The load comes before the save because the save has to know that the block was not read
        // whole. For "X: abc Y: 20" the globals then hold 0 and 20, and writing those would
        // destroy the abc.
        LoadProjectData();
        EXPECT_TRUE(std::isfinite(ImportOffset.x));
        StoreProjectData();
        std::string bytes;
        Int32 version = 0;
        ASSERT_TRUE(Block(&bytes, &version));
        EXPECT_EQ(bytes, c.bytes);
        EXPECT_EQ(version, c.version);
        // A new offset is the user's: written in the readable form.
        ImportOffset = {10.0, 20.0};
        // The height is cleared as well, because the "x not a number" case loaded 5 and the
        // expected text ends in asterisks.
        ShapeHeight = ShapeHeightNotSet;
        StoreProjectData();
        ASSERT_TRUE(Block(&bytes, &version));
        EXPECT_EQ(bytes, std::string("OFFSET DATA   X: 10 Y: 20   SHAPE HEIGHT    H: *****") + '\0');
        // Once the values change, a block of data version 2 is replaced by one of version 1.
        EXPECT_EQ(version, 1);
    }
    // A block read whole and left unchanged is written again as before.
    LoadProjectData();
    // Only x is infinite, yet the finite 5 is not written either: the former block stays whole,
    // with Y: 20.
    ImportOffset = {std::numeric_limits<double>::infinity(), 5.0};
    StoreProjectData();
    std::string bytes;
    ASSERT_TRUE(Block(&bytes));
    EXPECT_EQ(bytes, std::string("OFFSET DATA   X: 10 Y: 20   SHAPE HEIGHT    H: *****") + '\0')
        << "no inf written";
    EXPECT_EQ(bytes.find("inf"), std::string::npos);
}

TEST_F(ProjectDataTest, AFailedAllocationKeepsTheOldBlock)
{
    const std::string old = "OFFSET DATA   X: 1 Y: 2   SHAPE HEIGHT    H: *****";
    const std::string stored = "OFFSET DATA   X: 5 Y: 6   SHAPE HEIGHT    H: *****";
    // The text is made outside the swept operation, so its own allocation is not among those made
    // to fail.
    const MV_String text(stored.c_str());
    std::string bytes;
    fault_sweep::Sweep sweep;
    // The old block is put back before a run, so afterwards the project must hold either the
    // complete new text or exactly the old bytes.
    sweep.setUp = [&] { StoreBlock(old); };
    sweep.operation = [&] { return StoreModuleText(text); };
    sweep.endedRight = [&] {
        ASSERT_TRUE(Block(&bytes));
        EXPECT_EQ(bytes, stored + '\0') << "the text with its terminator";
    };
    sweep.cleanError = [&] {
        // The old bytes are expected without a terminator, since StoreBlock adds none.
        ASSERT_TRUE(Block(&bytes));
        EXPECT_EQ(bytes, old);
    };
    sweep.persistent = true;  // the converted text, then the handle, and on
    fault_sweep::SweepAllocations(sweep);

    // Storing an empty text succeeds and leaves no block, which also sets the scene for the
    // failing read below.
    EXPECT_TRUE(StoreModuleText(MV_String("")));
    EXPECT_FALSE(Block(&bytes)) << "an empty text only deletes";
    // The string starts with content so that a read that fails without clearing it would be
    // caught.
    MV_String read("stale");
    EXPECT_FALSE(ReadModuleText(&read));
    EXPECT_EQ(Text(read), "") << "emptied first";
}

}  // namespace
