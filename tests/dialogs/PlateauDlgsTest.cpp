// tests/dialogs/PlateauDlgsTest.cpp - the plateau settings pair opened in the stand-in with the
// 22 build's resources and answered as a user would: angles shown in degrees and stored in
// radians, the materials' link, the sloping rules of creation and editing, values carried over
// the switch both ways, and the slope direction that reaches the caller.
#include "dialogs/PlateauDlgs.h"

#include "tests/dialogs/PairDlgTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr Int16 Basic = PlateauBasicDlgId;
constexpr Int16 Advanced = PlateauAdvancedDlgId;

class PlateauDlgsTest : public PairDlgTest {
protected:
    void SetUp() override
    {
        PairDlgTest::SetUp();
        settings.Clear();
        SetDefaultPlateauSettings(settings);
    }
    // One dialog of the pair shown alone (not through the loop).
    bool ShowOne(Int16 id, UInt8 editMode = 0, UInt8 slopedOnly = 0)
    {
        return id == Basic ? PlateauBasicDlg(data, &settings, editMode, slopedOnly)
                           : PlateauAdvancedDlg(data, &settings, editMode, slopedOnly);
    }
    std::vector<int> Flags() const
    {
        std::vector<int> on;
        for (size_t i = 0; i < PlateauFlagCount; ++i)
            if (data.modified[i] != 0)
                on.push_back(int(i));
        return on;
    }
    // The pair loop as the tool runs it.
    Int32 Loop(UInt8 editMode, UInt8 slopedOnly)
    {
        return RunPlateauSettingsPair(settings, modified, direction, directionChanged, editMode,
                                      slopedOnly, editMode != 0 ? 3 : 2, editMode != 0 ? 2 : 0);
    }

    PlateauSettings settings;
    PlateauDlgData data;
    UInt8 modified[PlateauFlagCount] = {};
    double direction = 0.0;
    UInt8 directionChanged = 0;
};

// Where each angle sits in each dialog.
struct AngleItems {
    Int16 dialog, cut, fill, slope;
};
constexpr AngleItems kAngleItems[] = {{Basic, 18, 20, 11}, {Advanced, 16, 18, 11}};

TEST_F(PlateauDlgsTest, AnglesShowInDegreesAndAreStoredInRadians)
{
    const struct {
        double degrees, radians;
    } cases[] = {
        {30, 0.5235987755982988}, {45, 0.7853981633974483}, {90, 1.5707963267948966}};
    for (const AngleItems& at : kAngleItems)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(at.dialog) + " at " + std::to_string(c.degrees));
            // Shown: the stored radians in degrees.
            settings.sloped = 1;
            settings.cutAngle = settings.fillAngle = settings.slope = c.radians;
            Answer("dialog " + std::to_string(at.dialog) + ": click 2");
            EXPECT_FALSE(ShowOne(at.dialog));
            const StandIn::ShownDialog shown = Shown().back();
            for (const Int16 item : {at.cut, at.fill, at.slope})
                EXPECT_NEAR(Item(shown, item).value, c.degrees, 1e-9) << item;

            // Typed: degrees stored as radians (from other values, so that each is a change).
            settings.cutAngle = settings.fillAngle = settings.slope = 0.1;
            const std::string d = std::to_string(c.degrees);
            Answer("dialog " + std::to_string(at.dialog) + ": value " + std::to_string(at.cut) +
                   " " + d + "; value " + std::to_string(at.fill) + " " + d + "; value " +
                   std::to_string(at.slope) + " " + d + "; click 1");
            ASSERT_TRUE(ShowOne(at.dialog));
            EXPECT_DOUBLE_EQ(settings.cutAngle, c.radians);
            EXPECT_DOUBLE_EQ(settings.fillAngle, c.radians);
            EXPECT_DOUBLE_EQ(settings.slope, c.radians);
            EXPECT_EQ(Flags(), (std::vector<int>{3, 4, 9}));
        }
    // The example of the guide, to the last digit.
    settings.cutAngle = 1.0;
    Answer("dialog 32553: value 18 45; click 1");
    ASSERT_TRUE(ShowOne(Basic));
    EXPECT_EQ(settings.cutAngle, 0.7853981633974483);
    // Beyond a right angle the item keeps its range: vertical sides.
    Answer("dialog 32553: value 18 91; value 20 -5; click 1");
    ASSERT_TRUE(ShowOne(Basic));
    EXPECT_DOUBLE_EQ(settings.cutAngle, kPi / 2);
    EXPECT_EQ(settings.fillAngle, 0.0);
}

// The material controls and their link, per dialog: top, cut, fill, link.
struct MaterialItems {
    Int16 dialog, top, cut, fill, link;
};
constexpr MaterialItems kMaterialItems[] = {{Basic, 30, 31, 32, 33},
                                            {Advanced, 28, 29, 30, 31}};

TEST_F(PlateauDlgsTest, TheMaterialLinkCopiesOneMaterialIntoTheOthers)
{
    const struct {
        const char* what;
        bool link;
        int changed;  // 0 top, 1 cut, 2 fill
        UInt16 top, cut, fill;
        std::vector<int> flags;
    } cases[] = {
        // Defaults: top 69, fill 78, cut 77.
        {"unlinked fill", false, 2, 69, 77, 12, {7}},
        {"unlinked top", false, 0, 12, 77, 78, {6}},
        {"linked fill", true, 2, 12, 12, 12, {6, 7, 8}},
        {"linked cut", true, 1, 12, 12, 12, {6, 7, 8}},
    };
    for (const MaterialItems& at : kMaterialItems)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " in " + std::to_string(at.dialog));
            settings.Clear();
            SetDefaultPlateauSettings(settings);
            const Int16 item = c.changed == 0 ? at.top : c.changed == 1 ? at.cut : at.fill;
            std::string steps = "value " + std::to_string(item) + " 12; click 1";
            if (c.link)
                steps = "click " + std::to_string(at.link) + "; " + steps;
            Answer("dialog " + std::to_string(at.dialog) + ": " + steps);
            ASSERT_TRUE(ShowOne(at.dialog));
            EXPECT_EQ(settings.topMaterial, c.top);
            EXPECT_EQ(settings.cutMaterial, c.cut);
            EXPECT_EQ(settings.fillMaterial, c.fill);
            EXPECT_EQ(Flags(), c.flags);
        }
    // Switching the link on copies the top material into the other two at once.
    settings.Clear();
    SetDefaultPlateauSettings(settings);
    Answer("dialog 32553: click 33; click 2");
    EXPECT_FALSE(ShowOne(Basic));
    const StandIn::ShownDialog shown = Shown().back();
    EXPECT_EQ(Item(shown, 31).value, 69);
    EXPECT_EQ(Item(shown, 32).value, 69);
}

TEST_F(PlateauDlgsTest, SlopingRulesOfCreationAndEditing)
{
    const struct {
        const char* what;
        UInt8 editMode, slopedOnly, sloped;
        bool checkEnabled, slopeEnabled;
        Int16 slopeIcon;
        bool directionEnabled;  // advanced only
        Int16 directionIcon;
    } cases[] = {
        {"creating a sloped plateau", 0, 0, 1, true, true, 32575, false, 32643},
        {"creating a plain plateau", 0, 0, 0, true, false, 32642, false, 32643},
        {"editing sloped plateaus only", 1, 1, 1, false, true, 32575, true, 32576},
        {"editing a mixed selection", 1, 0, 1, false, false, 32642, false, 32643},
        {"editing plain plateaus", 1, 0, 0, false, false, 32642, false, 32643},
    };
    for (const Int16 dialog : {Basic, Advanced})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " in " + std::to_string(dialog));
            settings.sloped = c.sloped;
            Answer("dialog " + std::to_string(dialog) + ": click 2");
            EXPECT_FALSE(ShowOne(dialog, c.editMode, c.slopedOnly));
            const StandIn::ShownDialog shown = Shown().back();
            EXPECT_EQ(Item(shown, 9).enabled, c.checkEnabled);
            EXPECT_EQ(Item(shown, 11).enabled, c.slopeEnabled);
            EXPECT_EQ(Item(shown, 10).image, c.slopeIcon);
            if (dialog == Advanced) {
                EXPECT_EQ(Item(shown, 13).enabled, c.directionEnabled);
                EXPECT_EQ(Item(shown, 12).image, c.directionIcon);
            }
        }
}

TEST_F(PlateauDlgsTest, UncheckingSlopingGreysTheSlopeAndKeepsItsValue)
{
    for (const Int16 dialog : {Basic, Advanced}) {
        SCOPED_TRACE(dialog);
        settings.sloped = 1;
        settings.slope = 0.2;
        // The slope typed, then sloping switched off: the slope is not taken.
        Answer("dialog " + std::to_string(dialog) + ": value 11 20; click 9; click 1");
        ASSERT_TRUE(ShowOne(dialog));
        const StandIn::ShownDialog shown = Shown().back();
        EXPECT_FALSE(Item(shown, 11).enabled);
        EXPECT_EQ(Item(shown, 10).image, 32642);
        EXPECT_EQ(settings.sloped, 0);
        EXPECT_EQ(settings.slope, 0.2);
        EXPECT_EQ(Flags(), std::vector<int>{0});
    }
}

TEST_F(PlateauDlgsTest, TheSwitchCarriesTheValuesBothWays)
{
    settings.sloped = 1;
    settings.shown2D = 0;
    Answer("dialog 32553: value 8 12.5; value 18 30; value 11 4; value 24 3.5; "
           "text 43 Yard A; click 44");
    Answer("dialog 32505: value 26 12; value 39 7; value 21 1.25; click 43; value 45 6; "
           "click 54");
    Answer("dialog 32553: value 20 60; click 1");
    ASSERT_EQ(Loop(0, 0), 0);

    const std::vector<StandIn::ShownDialog> shown = Shown();
    ASSERT_EQ(shown.size(), 3u);
    // The advanced dialog opened with what was typed in the basic one (as each dialog closed).
    EXPECT_EQ(Item(shown[1], 8).value, 12.5);
    EXPECT_NEAR(Item(shown[1], 16).value, 30, 1e-9);
    EXPECT_NEAR(Item(shown[1], 11).value, 4, 1e-9);
    EXPECT_EQ(Item(shown[1], 50).text, "Yard A");
    EXPECT_FALSE(Item(shown[1], 36).enabled) << "the 2D pen follows show in 2D";
    // And the basic dialog again with what the advanced one gave.
    EXPECT_EQ(Item(shown[2], 14).value, 12);
    EXPECT_EQ(Item(shown[2], 24).value, 1.25);
    EXPECT_EQ(Item(shown[2], 8).value, 12.5);

    EXPECT_EQ(settings.level, 12.5);
    EXPECT_DOUBLE_EQ(settings.cutAngle, 30 * 0.017453292519943295);
    EXPECT_DOUBLE_EQ(settings.fillAngle, 60 * 0.017453292519943295);
    EXPECT_DOUBLE_EQ(settings.slope, 4 * 0.017453292519943295);
    EXPECT_EQ(settings.cutExtension, 1.25);
    EXPECT_EQ(settings.arcResolution, 12);
    EXPECT_EQ(settings.pen3D, 7);
    EXPECT_EQ(settings.obstaclesShown, 1);
    EXPECT_EQ(settings.obstaclePen, 6);
    // The confirming basic dialog changed the fill angle alone.
    std::vector<int> flags;
    for (size_t i = 0; i < PlateauFlagCount; ++i)
        if (modified[i] != 0)
            flags.push_back(int(i));
    EXPECT_EQ(flags, std::vector<int>{4});
}

// The slope direction of sloped plateaus being edited: what reaches the caller, from a
// direction that does not survive degrees and back exactly.
TEST_F(PlateauDlgsTest, TheSlopeDirectionReachesTheCallerOnlyWhenChanged)
{
    const double start = 0.3;
    const struct {
        const char* what;
        std::vector<std::string> answers;
        UInt8 slopedOnly;
        Int32 result;
        double direction;
        UInt8 changed;
    } cases[] = {
        {"advanced OK with a new direction",
         {"dialog 32553: click 44", "dialog 32505: value 13 90; click 1"}, 1, 0, kPi / 2, 1},
        {"new direction, switched back, basic OK",
         {"dialog 32553: click 44", "dialog 32505: value 13 90; click 54", "dialog 32553: click 1"},
         1, 0, kPi / 2, 1},
        {"new direction, then the advanced dialog again unchanged, basic OK",
         {"dialog 32553: click 44", "dialog 32505: value 13 90; click 54",
          "dialog 32553: click 44", "dialog 32505: click 54", "dialog 32553: click 1"},
         1, 0, kPi / 2, 1},
        {"basic OK at once", {"dialog 32553: click 1"}, 1, 0, start, 0},
        {"advanced OK, direction as shown", {"dialog 32553: click 44", "dialog 32505: click 1"},
         1, 0, start, 0},
        {"advanced seen, basic OK",
         {"dialog 32553: click 44", "dialog 32505: click 54", "dialog 32553: click 1"}, 1, 0,
         start, 0},
        {"mixed selection: the direction is not editable",
         {"dialog 32553: click 44", "dialog 32505: value 8 3; click 1"}, 0, 0, start, 0},
        {"new direction, then Cancel",
         {"dialog 32553: click 44", "dialog 32505: value 13 90; click 54", "dialog 32553: click 2"},
         1, 1, start, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        settings.Clear();
        SetDefaultPlateauSettings(settings);
        settings.sloped = c.slopedOnly;
        direction = start;
        directionChanged = 0;
        for (const std::string& a : c.answers)
            Answer(a);
        EXPECT_EQ(Loop(1, c.slopedOnly), c.result);
        EXPECT_NEAR(direction, c.direction, 1e-12);
        EXPECT_EQ(directionChanged, c.changed);
        if (c.changed == 0) {
            EXPECT_EQ(direction, start) << "an unchanged direction is handed back as it came";
        }
    }
}

}  // namespace
