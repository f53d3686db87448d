// tests/model/SiteObjectHelpersTest.cpp - GUID and ID texts, stories, leaving the floor plan,
// the line and rotation formulas, a part's default parameters and the font check.
#include "model/SiteObjectHelpers.h"
#include "common/FontList.h"
#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/LibraryCalls.h"
#include "hostcalls/ProjectCalls.h"

#include "tests/common/LPParamListTestRecords.h"
#include "tests/testing/PartFileTesting.h"
#include "tests/testing/ProjectBuilders.h"

#include "ElemTagTestFixture.h"
#include "StandInProject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <unistd.h>

namespace {

using SiteObjectHelpersTest = BoundStandInTest;

// Besides the null GUID, the sample mixes small values with full ones, so every group shows
// whether its width and digit case hold.
TEST_F(SiteObjectHelpersTest, GuidTexts)
{
    MV_String text;
    EXPECT_EQ(Str(GuidToString(text, APINULLGuid)), "00000000-0000-0000-0000-000000000000");
    // The two single bytes 0x0C and 0xFF join into the fourth group, 0CFF, and the six last bytes
    // form the fifth. Leading zeros must stay: 0x0102 prints as 0102, and the bytes 0 to 4 as
    // 0001020304. Hex letters are upper case.
    const API_Guid guid = {0xDEADBEEF, 0x0102, 0xA0B0, 0x0C, 0xFF, {0, 1, 2, 3, 4, 0xAB}};
    EXPECT_EQ(Str(GuidToString(text, guid)), "DEADBEEF-0102-A0B0-0CFF-0001020304AB");
}

TEST_F(SiteObjectHelpersTest, ElementIdTextIsEmptyWhenTheHostFails)
{
    API_Element element = project_builders::AddHotspot();
    // The text starts non-empty, so a helper that returned without clearing it would be caught.
    MV_String id = "stale";
    EXPECT_EQ(GetElementIdString(id, element).length, 0u) << "no ID set";
    // The first check has a placed element without an ID; the null GUID now names no element at
    // all. Both must give the empty text.
    element.header.guid = APINULLGuid;
    id = "stale";
    EXPECT_EQ(Str(GetElementIdString(id, element)), "");
}

TEST_F(SiteObjectHelpersTest, LibPartPathOfAnUnknownPartFailsAndKeepsThePath)
{
    // The opposite rule to the element ID text: on failure the caller's path stays as it was.
    MV_String path = "kept";
    for (Int32 index : {0, -1, 99999})
        EXPECT_FALSE(GetLibPartPath(index, path)) << index;
    EXPECT_EQ(Str(path), "kept");
}

TEST_F(SiteObjectHelpersTest, StoriesByIndex)
{
    // The largest double is the level reported for a story that does not exist, so it cannot be
    // confused with a real level such as 0.0.
    const double none = std::numeric_limits<double>::max();
    const struct Case {
        Int16 index;
        bool exists;
        double level;
    } cases[] = {{0, true, 0.0}, {1, true, 3.0}, {2, false, none}, {-1, false, none}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(GetStoryLevel(c.index), c.level);
        EXPECT_EQ(GoToStory(c.index), c.exists);
    }
}

// The rebuild flag counts only together with wasIn3D: the first case asks for a rebuild, yet stays
// in the floor plan database with none counted.
TEST_F(SiteObjectHelpersTest, LeavingTheFloorPlanReturnsTo3DAndRebuildsOnRequest)
{
    const struct Case {
        bool wasIn3D;
        bool rebuild;
        Int32 database;
        Int32 rebuilds;
    } cases[] = {{false, true, APIDb_FloorPlanID, 0},
                 {true, false, APIDb_3DModelID, 0},
                 {true, true, APIDb_3DModelID, 1}};
    for (const Case& c : cases) {
        // Repeats the fixture's set-up for each case, on top of the run gtest makes before the
        // body, because the case before has changed the window and database.
        SetUp();
        ASSERT_TRUE(StandIn::ChangeWindow(APIWind_3DModelID));
        ASSERT_TRUE(IsModelWindowCurrent());
        // Only the database changes here, after the 3D window was made current; this is the state
        // the helper has to leave.
        ASSERT_TRUE(SwitchDatabase(APIDb_FloorPlanID));
        // The counter is compared by difference, so rebuilds from earlier steps do not matter.
        const Int32 before = StandIn::Rebuilds();
        LeaveFloorPlanDatabase(c.wasIn3D, c.rebuild, 0);
        EXPECT_EQ(StandIn::CurrentDatabase(), c.database);
        EXPECT_EQ(StandIn::Rebuilds() - before, c.rebuilds);
    }
}

// The line is a*x + b*y + c = 0, with b = -1 unless it is vertical. Direction (2, 1) through (2,
// 5) has slope 0.5 and c = 5 - 0.5 * 2 = 4. A vertical line has a = 1, b = 0 and c = -x, here -3.
TEST(SiteObjectGeometry, LineFromDirection)
{
    const double tol = 1e-7;
    const double negTol = -1e-7;
    const struct Case {
        double dx, dy, x, y;
        const double* tolerance;
        double a, b, c;
    } cases[] = {
        {0, 1, 3, 4, &tol, 1, 0, -3},          // vertical
        {1e-8, 1, 3, 4, &negTol, 1, 0, -3},    // below the tolerance's absolute value
        {2, 1, 2, 5, &tol, 0.5, -1, 4},        // y = 0.5x + 4
        {1, 0, 7, -2, &tol, 0, -1, -2},        // horizontal
    };
    for (const Case& c : cases) {
        // No case expects 9, so a coefficient left unwritten fails the comparison.
        double a = 9, b = 9, cc = 9;
        LineFromDirection(c.dx, c.dy, a, b, cc, c.x, c.y, c.tolerance);
        EXPECT_DOUBLE_EQ(a, c.a);
        EXPECT_DOUBLE_EQ(b, c.b);
        EXPECT_DOUBLE_EQ(cc, c.c);
    }
}

// Angles are in radians, positive counterclockwise, about the centre (cx, cy). In the second case
// (2, 1) lies at (1, 0) from the centre (1, 1); half a turn makes that (-1, 0), which gives (0,
// 1).
TEST(SiteObjectGeometry, RotatePoint)
{
    const double pi = std::acos(-1.0);
    const struct Case {
        double x, y, cx, cy, angle, ex, ey;
    } cases[] = {
        {1, 0, 0, 0, pi / 2, 0, 1},
        {2, 1, 1, 1, pi, 0, 1},
        {3, 4, 0, 0, 0, 3, 4},
        {1, 1, 0, 0, -pi / 2, 1, -1},
    };
    for (const Case& c : cases) {
        double x = c.x, y = c.y;
        RotatePoint(x, y, c.cx, c.cy, c.angle);
        // The sine and cosine of multiples of pi are not exact in doubles, hence a tolerance
        // instead of equality.
        EXPECT_NEAR(x, c.ex, 1e-12);
        EXPECT_NEAR(y, c.ey, 1e-12);
    }
}

// --- fonts ------------------------------------------------------------------------------------

const GS::UniChar kStep[] = {u'F', 0};

void AddFont(const char* name, Int32 kind)
{
    API_Attribute font;
    std::memset(&font, 0, sizeof(font));
    font.header.typeID = API_FontID;
    std::strcpy(font.header.name, name);
    font.font.fontKind = kind;
    ASSERT_EQ(ACAPI_CallUndoableCommand(kStep, [&] { return ACAPI_Attribute_Create(&font); }),
              NoError);
}

void SetTextToolFontKind(Int32 kind)
{
    API_Element text = project_builders::Record(API_TextID);
    // The current defaults are read first, so writing them back changes nothing but the font kind.
    ASSERT_EQ(ACAPI_Element_GetDefaults(&text, nullptr), NoError);
    text.text.fontKind = kind;
    ASSERT_EQ(ACAPI_Element_ChangeDefaults(&text, nullptr, nullptr), NoError);
}

TEST_F(SiteObjectHelpersTest, FontsMatchByNameAndTheTextToolsFontKind)
{
    AddFont("Bodoni", 7);
    AddFont("Gill Sans", 0);
    // Built after both fonts are added and before the tool's kind is changed, so the loop also
    // shows that the kind is looked up at each query and not stored with the list.
    BuildFontList();
    const struct Case {
        Int32 toolKind;
        const char* name;
        bool available;
    } cases[] = {
        {0, "Arial", true},      {0, "ARIAL", true},    {0, "gill sans", true},
        {0, "Bodoni", false},    {0, "Missing", false}, {0, "", false},
        {0, "Arial ", false},    {7, "BODONI", true},   {7, "Arial", false},
    };
    // Letter case is ignored but a trailing blank is not. The same name can change its answer with
    // the tool: Bodoni, of kind 7, is refused at kind 0 and found at kind 7, while Arial does the
    // reverse.
    for (const Case& c : cases) {
        SetTextToolFontKind(c.toolKind);
        EXPECT_EQ(IsFontAvailable(MV_String(c.name)), c.available) << c.toolKind << " " << c.name;
    }
    FontList.Clear();
    EXPECT_FALSE(IsFontAvailable(MV_String("Arial")));
}

// --- a part's default parameters ----------------------------------------------------------------

// A part saved into a fresh library folder through the host's store: A, B and a text.
class LibPartDefaultsTest : public BoundStandInTest {
protected:
    void SetUp() override
    {
        BoundStandInTest::SetUp();
        // The process ID keeps test processes running at the same time out of each other's
        // folders.
        folder_ = std::filesystem::temp_directory_path() /
                  ("glebixon-partdefaults-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        const std::u16string folder = StandIn::ToHostPath(folder_.string());
        IO::Location location(folder.c_str(), Int32(folder.size()));
        ASSERT_EQ(ACAPI_Environment(APICode("ALIB"), &location), NoError);

        TestParams params(3);
        params.Real(0, "A", 1.25);
        // Set after Real, so the parameter ends as a length whatever type Real stored.
        params[0].typeID = APIParT_Length;
        params.Real(1, "B", 0.5);
        params[1].typeID = APIParT_Length;
        params.Text(2, "label", u"bench");
        GSHandle section = nullptr;
        ASSERT_EQ(ACAPI_LibPart_ParamsToSection(params.handle, &section), NoError);

        // A fatal failure inside the helper would end only the helper; the macro makes it end this
        // set-up too.
        ASSERT_NO_FATAL_FAILURE(
            part_file_testing::SaveObjectPart(folder_ / "Bench.gsm", u"Bench", section, &index_));
        ASSERT_GT(index_, 0);
    }
    void TearDown() override
    {
        // The base class finishes first, so the folder is deleted only after its tear-down.
        BoundStandInTest::TearDown();
        std::filesystem::remove_all(folder_);
    }
    std::filesystem::path folder_;
    Int32 index_ = 0;
};

TEST_F(LibPartDefaultsTest, DefaultsWithAndWithoutTheSizes)
{
    const struct Case {
        const char* what;
        bool unknown;      // an index that names no part
        bool wantHandle;
        bool wantSizes;
        bool result;
    } cases[] = {
        {"handle and sizes", false, true, true, true},
        {"the handle alone", false, true, false, true},
        {"the sizes alone", false, false, true, true},
        {"an unknown part", true, true, true, false},
        {"an unknown part, handle alone", true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        API_AddParType** params = nullptr;
        double a = -1, b = -1;
        Int32 count = -1;
        // A null pointer stands for an output the caller does not want; the sizes and the count
        // are left out together.
        const bool result = GetLibPartDefaultParams(
            c.unknown ? index_ + 1000 : index_, c.wantHandle ? &params : nullptr,
            c.wantSizes ? &a : nullptr, c.wantSizes ? &b : nullptr,
            c.wantSizes ? &count : nullptr);
        EXPECT_EQ(result, c.result);
        // Outputs are checked only after success; for an unknown part just the result counts.
        if (c.result && c.wantSizes) {
            EXPECT_DOUBLE_EQ(a, 1.25);
            EXPECT_DOUBLE_EQ(b, 0.5);
            EXPECT_EQ(count, 3);
        }
        if (c.result && c.wantHandle) {
            ASSERT_NE(params, nullptr);
            // The handle must hold exactly the three records saved in SetUp, with no spare room.
            ASSERT_EQ(BMGetHandleSize(reinterpret_cast<GSHandle>(params)),
                      Int32(3 * sizeof(API_AddParType)));
            EXPECT_STREQ((*params)[2].name, "label");
            EXPECT_EQ(std::u16string((*params)[2].value.uStr), u"bench");
        }
        // The caller owns the returned handle and disposes of it.
        if (params != nullptr)
            ACAPI_DisposeAddParHdl(&params);
        // The parameters are closed again: the next opening succeeds.
        API_ParamOwnerType owner;
        std::memset(&owner, 0, sizeof(owner));
        // The known part is opened even after the unknown cases, so a failure here points to
        // parameters left open and not to a bad index.
        owner.libInd = index_;
        EXPECT_EQ(ACAPI_Goodies(APICode("OPAR"), &owner), NoError);
        // Closes what the check itself opened, so the next case starts with no parameters open.
        ACAPI_Goodies(APICode("CPAR"));
    }
}

}  // namespace
