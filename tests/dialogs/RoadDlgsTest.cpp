// tests/dialogs/RoadDlgsTest.cpp - the road settings pair opened in the stand-in with the 22
// build's resources and answered as a user would: the four slope angles shown in degrees and
// stored in radians, the width and the position buttons by the loop's flags and what OK writes
// into the general settings, values carried over the switch both ways, and the fields that a
// dialog leaves alone.
#include "dialogs/RoadDlgs.h"

#include "tests/dialogs/PairDlgTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;

class RoadDlgsTest : public PairDlgTest {
protected:
    void SetUp() override
    {
        PairDlgTest::SetUp();
        settings.Clear();
        settings.SetDefaults();
        general.SetDefaults();
    }
    Int32 Loop(UInt8 positionFlag, UInt8 widthFlag, UInt8 editFlag = 0)
    {
        return RunRoadSettingsPair(settings, modified, general, positionFlag, widthFlag, editFlag,
                                   2, 0);
    }
    std::vector<int> Flags() const
    {
        std::vector<int> on;
        for (size_t i = 0; i < RoadFlagCount; ++i)
            if (modified[i] != 0)
                on.push_back(int(i));
        return on;
    }

    RoadSettings settings;
    GeneralSettings general;
    UInt8 modified[RoadFlagCount] = {};
};

TEST_F(RoadDlgsTest, SlopeAnglesShowInDegreesAndAreStoredInRadians)
{
    // Items of the left cut, right cut, left fill and right fill angle (fields 1 to 4).
    const struct {
        Int16 dialog;
        Int16 items[4];
    } dialogs[] = {{RoadBasicDlgId, {15, 17, 18, 20}}, {RoadAdvancedDlgId, {12, 17, 14, 19}}};
    for (const auto& at : dialogs) {
        SCOPED_TRACE(at.dialog);
        settings.SetDefaults();
        // The defaults: 60 degrees for the cuts, 45 for the fills.
        std::string typed;
        const double degrees[] = {30, 45, 90, 12.5};
        for (int k = 0; k < 4; ++k)
            typed += "value " + std::to_string(at.items[k]) + " " + std::to_string(degrees[k]) + "; ";
        if (at.dialog == RoadAdvancedDlgId)
            Answer("dialog 32554: click 44");
        Answer("dialog " + std::to_string(at.dialog) + ": click 2");
        ASSERT_EQ(Loop(1, 1), 1);
        const StandIn::ShownDialog shown = Shown().back();
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(Item(shown, at.items[k]).value, k < 2 ? 60.0 : 45.0, 1e-9);
        settings.SetDefaults();
        if (at.dialog == RoadAdvancedDlgId)
            Answer("dialog 32554: click 44");
        Answer("dialog " + std::to_string(at.dialog) + ": " + typed + "click 1");
        ASSERT_EQ(Loop(1, 1), 0);
        EXPECT_DOUBLE_EQ(settings.leftCutAngle, kPi / 6);
        EXPECT_EQ(settings.rightCutAngle, 0.7853981633974483);
        EXPECT_DOUBLE_EQ(settings.leftFillAngle, kPi / 2);
        EXPECT_DOUBLE_EQ(settings.rightFillAngle, 12.5 * kPi / 180);
        EXPECT_EQ(Flags(), (std::vector<int>{1, 2, 3, 4}));
    }
}

TEST_F(RoadDlgsTest, WidthAndPositionFollowTheFlagsAndReachTheGeneralSettings)
{
    const struct {
        const char* what;
        UInt8 positionFlag, widthFlag, editFlag;
        bool widthEnabled, positionsEnabled;
        double shownWidth, width;  // width shown, general width after OK
    } cases[] = {
        {"from a polyline", 1, 1, 0, true, true, 6.0, 7.25},
        {"defaults", 1, 0, 0, false, true, 0.1, 6.0},
        {"from a fill", 0, 0, 0, false, false, 0.1, 6.0},
        {"editing", 0, 0, 1, false, false, 0.1, 6.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        general.SetDefaults();
        general.roadOption = 1;
        Answer(std::string("dialog 32554: ") + (c.widthEnabled ? "value 8 7.25; " : "") +
               (c.positionsEnabled ? "click 48; " : "") + "click 1");
        ASSERT_EQ(Loop(c.positionFlag, c.widthFlag, c.editFlag), 0);
        const StandIn::ShownDialog shown = Shown().back();
        EXPECT_EQ(Item(shown, 8).value, c.widthEnabled ? 7.25 : c.shownWidth);
        EXPECT_EQ(Item(shown, 8).enabled, c.widthEnabled);
        EXPECT_EQ(Item(shown, 7).image, c.widthEnabled ? 32720 : 32641);
        for (const int item : {46, 47, 48})
            EXPECT_EQ(Item(shown, Int16(item)).enabled, c.positionsEnabled) << item;
        EXPECT_EQ(general.roadWidth, c.width);
        // The checked button is written whether or not it could be used: a disabled one keeps
        // the general position.
        EXPECT_EQ(general.roadOption, c.positionsEnabled ? 3 : 1);
    }
    // Cancel writes nothing.
    general.SetDefaults();
    Answer("dialog 32554: value 8 9; click 46; click 2");
    EXPECT_EQ(Loop(1, 1), 1);
    EXPECT_EQ(general.roadWidth, 6.0);
    EXPECT_EQ(general.roadOption, 2);
}

TEST_F(RoadDlgsTest, TheSwitchCarriesTheValuesBothWays)
{
    settings.pen2D = 4;
    Answer("dialog 32554: value 8 8.5; click 46; value 24 3.5; value 11 12; text 43 Main road; "
           "value 37 9; click 35; click 44");
    Answer("dialog 32504: value 40 7; click 44; value 46 6; value 22 1.25; click 55");
    Answer("dialog 32554: value 26 0.5; click 1");
    ASSERT_EQ(Loop(1, 1), 0);
    const std::vector<StandIn::ShownDialog> shown = Shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(Item(shown[1], 8).value, 8.5);
    EXPECT_EQ(Item(shown[1], 27).value, 12);
    EXPECT_EQ(Item(shown[1], 51).text, "Main road");
    // The switch copies the 2D pen whatever its check box says; OK does not.
    EXPECT_EQ(Item(shown[1], 37).value, 9);
    EXPECT_FALSE(Item(shown[1], 37).enabled);
    EXPECT_EQ(Item(shown[2], 8).value, 8.5);
    EXPECT_EQ(Item(shown[2], 24).value, 1.25);
    EXPECT_EQ(Item(shown[2], 11).value, 12);
    EXPECT_EQ(Item(shown[2], 46).value, 1) << "the position the basic dialog showed last";

    EXPECT_EQ(general.roadWidth, 8.5);
    EXPECT_EQ(general.roadOption, 1);
    EXPECT_EQ(settings.cutExtension, 1.25);
    EXPECT_EQ(settings.fillExtension, 0.5);
    EXPECT_EQ(settings.arcResolution, 12);
    EXPECT_EQ(settings.pen3D, 7);
    EXPECT_EQ(settings.obstaclesShown, 1);
    EXPECT_EQ(settings.obstaclePen, 6);
    EXPECT_EQ(CompareText(settings.name, 0, MV_String("Main road"), 0, 0), 0);
    // The confirming basic dialog changed the fill extension alone.
    EXPECT_EQ(Flags(), std::vector<int>{17});
}

TEST_F(RoadDlgsTest, BasicOkLeavesThePenOfAHidden2DViewAndTheObstacleFields)
{
    settings.shown2D = 1;
    settings.pen2D = 4;
    Answer("dialog 32554: value 37 11; click 35; click 1");
    ASSERT_EQ(Loop(1, 1), 0);
    EXPECT_EQ(settings.shown2D, 0);
    EXPECT_EQ(settings.pen2D, 4);
    EXPECT_EQ(Flags(), std::vector<int>{10});
    EXPECT_EQ(settings.obstaclePen, 3);
    EXPECT_EQ(settings.obstacleLineType, 5);
}

}  // namespace
