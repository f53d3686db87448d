// tests/model/SiteObjectHelpersTest.cpp - GUID and ID texts, stories, leaving the floor plan,
// the line and rotation formulas.
#include "model/SiteObjectHelpers.h"
#include "shell/api/HostCalls.h"

#include "ElemTagTestFixture.h"
#include "StandInProject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using SiteObjectHelpersTest = BoundStandInTest;

TEST_F(SiteObjectHelpersTest, GuidTexts)
{
    MV_String text;
    EXPECT_EQ(Str(GuidToString(text, APINULLGuid)), "00000000-0000-0000-0000-000000000000");
    const API_Guid guid = {0xDEADBEEF, 0x0102, 0xA0B0, 0x0C, 0xFF, {0, 1, 2, 3, 4, 0xAB}};
    EXPECT_EQ(Str(GuidToString(text, guid)), "DEADBEEF-0102-A0B0-0CFF-0001020304AB");
}

TEST_F(SiteObjectHelpersTest, ElementIdTextIsEmptyWhenTheHostFails)
{
    API_Element element{};
    element.header.typeID = API_HotspotID;
    element.header.guid = StandIn::AddElement(element);
    MV_String id = "stale";
    EXPECT_EQ(GetElementIdString(id, element).length, 0u) << "no ID set";
    element.header.guid = APINULLGuid;
    id = "stale";
    EXPECT_EQ(Str(GetElementIdString(id, element)), "");
}

TEST_F(SiteObjectHelpersTest, LibPartPathOfAnUnknownPartFailsAndKeepsThePath)
{
    MV_String path = "kept";
    for (Int32 index : {0, -1, 99999})
        EXPECT_FALSE(GetLibPartPath(index, path)) << index;
    EXPECT_EQ(Str(path), "kept");
}

TEST_F(SiteObjectHelpersTest, StoriesByIndex)
{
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
        SetUp();
        ASSERT_TRUE(StandIn::ChangeWindow(APIWind_3DModelID));
        ASSERT_TRUE(IsModelWindowCurrent());
        ASSERT_TRUE(SwitchDatabase(APIDb_FloorPlanID));
        const Int32 before = StandIn::Rebuilds();
        LeaveFloorPlanDatabase(c.wasIn3D, c.rebuild, 0);
        EXPECT_EQ(StandIn::CurrentDatabase(), c.database);
        EXPECT_EQ(StandIn::Rebuilds() - before, c.rebuilds);
    }
}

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
        double a = 9, b = 9, cc = 9;
        LineFromDirection(c.dx, c.dy, a, b, cc, c.x, c.y, c.tolerance);
        EXPECT_DOUBLE_EQ(a, c.a);
        EXPECT_DOUBLE_EQ(b, c.b);
        EXPECT_DOUBLE_EQ(cc, c.c);
    }
}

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
        EXPECT_NEAR(x, c.ex, 1e-12);
        EXPECT_NEAR(y, c.ey, 1e-12);
    }
}

}  // namespace
