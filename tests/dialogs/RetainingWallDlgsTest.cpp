// tests/dialogs/RetainingWallDlgsTest.cpp - the retaining wall settings pair opened in the
// stand-in with the 22 build's resources and answered as a user would: the face angles shown in
// degrees and stored in radians, the thickness carried over the switch both ways and handed
// back by OK, the thickness and arc resolution disabled while editing placed walls, and Cancel
// changing nothing.
#include "dialogs/RetainingWallDlgs.h"

#include "tests/dialogs/PairDlgTesting.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

namespace {

class RetainingWallDlgsTest : public PairDlgTest {
protected:
    void SetUp() override
    {
        PairDlgTest::SetUp();
        settings.SetDefaults();
    }
    Int32 Loop(UInt8 editing = 0)
    {
        return RunRetainingWallSettingsPair(settings, modified, thickness, editing, 2, 0);
    }
    std::vector<int> Flags() const
    {
        std::vector<int> on;
        for (size_t i = 0; i < RetainingWallFlagCount; ++i)
            if (modified[i] != 0)
                on.push_back(int(i));
        return on;
    }

    RetainingWallSettings settings;
    double thickness = 0.3;
    UInt8 modified[RetainingWallFlagCount] = {};
};

TEST_F(RetainingWallDlgsTest, FaceAnglesShowInDegreesAndAreStoredInRadians)
{
    for (const bool advanced : {false, true}) {
        SCOPED_TRACE(advanced ? "advanced" : "basic");
        settings.SetDefaults();
        const std::string dialog = advanced ? "dialog 32517: " : "dialog 32560: ";
        if (advanced)
            Answer("dialog 32560: click 36");
        Answer(dialog + "value 12 30; value 14 120; click 1");
        ASSERT_EQ(Loop(), 0);
        const StandIn::ShownDialog shown = Shown().back();
        EXPECT_NEAR(settings.leftAngle, std::numbers::pi / 6, 1e-12);
        EXPECT_NEAR(settings.rightAngle, 2 * std::numbers::pi / 3, 1e-12);
        EXPECT_EQ(Flags(), (std::vector<int>{1, 2}));
        EXPECT_EQ(thickness, 0.3);
        settings.SetDefaults();
        if (advanced)
            Answer("dialog 32560: click 36");
        Answer(dialog + "click 2");
        ASSERT_EQ(Loop(), 1);
        // The defaults, a right angle each.
        EXPECT_NEAR(Item(Shown().back(), 12).value, 90.0, 1e-9);
        EXPECT_NEAR(Item(Shown().back(), 14).value, 90.0, 1e-9);
    }
}

TEST_F(RetainingWallDlgsTest, TheThicknessCrossesTheSwitchBothWaysAndOkHandsItBack)
{
    // Each dialog is recorded as it closed: the ones left untouched show what they were handed.
    Answer("dialog 32560: value 10 0.7; click 36");
    Answer("dialog 32517: click 41");
    Answer("dialog 32560: value 10 0.9; click 36");
    Answer("dialog 32517: click 1");
    ASSERT_EQ(Loop(), 0);
    const std::vector<StandIn::ShownDialog> shown = Shown();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(Item(shown[1], 10).value, 0.7);
    EXPECT_EQ(Item(shown[3], 10).value, 0.9);
    EXPECT_EQ(thickness, 0.9);
    EXPECT_EQ(Flags(), std::vector<int>{});
}

TEST_F(RetainingWallDlgsTest, EditingDisablesThicknessAndResolutionAndCancelChangesNothing)
{
    const struct {
        const char* dialog;
        Int16 resolution;
    } dialogs[] = {{"dialog 32560: ", 16}, {"dialog 32517: ", 21}};
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.dialog);
        settings.SetDefaults();
        if (d.resolution == 21)
            Answer("dialog 32560: click 36");
        Answer(std::string(d.dialog) + "value 8 2.5; click 1");
        ASSERT_EQ(Loop(1), 0);
        const StandIn::ShownDialog shown = Shown().back();
        EXPECT_FALSE(Item(shown, 10).enabled);
        EXPECT_FALSE(Item(shown, d.resolution).enabled);
        EXPECT_EQ(settings.height, 2.5);
        EXPECT_EQ(Flags(), std::vector<int>{0});
        EXPECT_EQ(thickness, 0.3);
    }
    settings.SetDefaults();
    Answer("dialog 32560: value 8 4; value 10 1.5; click 2");
    ASSERT_EQ(Loop(), 1);
    EXPECT_EQ(settings.height, 0.5);
    EXPECT_EQ(thickness, 0.3);
}

}  // namespace
