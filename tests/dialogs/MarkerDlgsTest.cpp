// tests/dialogs/MarkerDlgsTest.cpp - the spot height pair opened in the stand-in with the 22
// build's resources and answered as a user would: the text angle shown in degrees and stored in
// radians, the texts shown fixed while level markers are placed and locked while level markers
// are edited, the grid usable only while level markers are placed, marker type 8 through both
// dialogs and the switch, and only the changed fields flagged.
#include "dialogs/MarkerDlgs.h"

#include "tests/dialogs/PairDlgTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr Int16 Basic = SpotHeightBasicDlgId;
constexpr Int16 Advanced = SpotHeightAdvancedDlgId;

class MarkerDlgsTest : public PairDlgTest {
protected:
    void SetUp() override
    {
        PairDlgTest::SetUp();
        settings.SetDefaults(MV_String("Arial"));
    }
    // Placing level markers (mode 0), placing point markers (1), editing a selection with a
    // level marker (2) or of point markers only (3).
    Int32 Loop(int mode)
    {
        std::memset(modified, 0, sizeof(modified));
        return RunMarkerSettingsPair(settings, modified, mode == 0, mode >= 2, mode == 3,
                                     mode >= 2 ? 3 : 2, mode >= 2 ? 2 : 0);
    }
    std::vector<int> Flags() const
    {
        std::vector<int> on;
        for (size_t i = 0; i < MarkerFlagCount; ++i)
            if (modified[i] != 0)
                on.push_back(int(i));
        return on;
    }
    StandIn::ShownDialog Last(Int16 id) const
    {
        const std::vector<StandIn::ShownDialog> shown = Shown();
        for (size_t i = shown.size(); i-- > 0;)
            if (shown[i].id == id)
                return shown[i];
        ADD_FAILURE() << "dialog " << id << " was not shown";
        return {};
    }

    MarkerSettings settings;
    UInt8 modified[MarkerFlagCount] = {};
};

TEST_F(MarkerDlgsTest, TheTextAngleShowsInDegreesAndIsStoredInRadians)
{
    for (const auto& [dialog, item] : {std::pair{Basic, Int16(21)}, std::pair{Advanced, Int16(20)}}) {
        SCOPED_TRACE(dialog);
        settings.textAngle = 0.0;
        if (dialog == Advanced)
            Answer("dialog 32551: click 39");
        Answer("dialog " + std::to_string(dialog) + ": value " + std::to_string(item) + " 90; click 1");
        ASSERT_EQ(Loop(1), 0);
        EXPECT_NEAR(settings.textAngle, 1.5707963267948966, 1e-7);
        EXPECT_EQ(Flags(), (std::vector<int>{5}));
        Answer("dialog 32551: click 2");
        EXPECT_EQ(Loop(1), 1);
        EXPECT_NEAR(Item(Last(Basic), 21).value, 90.0, 1e-9);
    }
}

TEST_F(MarkerDlgsTest, TheTextsShownFollowWhatIsPlacedOrEdited)
{
    const struct {
        const char* name;
        int mode;
        bool basicEnabled, advancedEnabled;
        UInt16 level, code, comment;  // after the user chose "altitude, code" (entry 4)
        std::vector<int> flags;
    } cases[] = {
        {"placing level markers", 0, true, false, 1, 0, 0, {}},
        {"placing point markers", 1, true, true, 1, 1, 0, {11}},
        {"editing with a level marker", 2, false, false, 1, 0, 0, {}},
        {"editing point markers", 3, true, true, 1, 1, 0, {11}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Int16 dialog : {Basic, Advanced}) {
            settings.SetDefaults(MV_String("Arial"));
            if (dialog == Basic) {
                Answer(c.basicEnabled && c.mode != 0 ? "dialog 32551: select 35 4; click 1"
                                                     : "dialog 32551: click 1");
            } else {
                Answer("dialog 32551: click 39");
                Answer(c.advancedEnabled ? "dialog 32518: click 34; click 1" : "dialog 32518: click 1");
            }
            ASSERT_EQ(Loop(c.mode), 0);
            EXPECT_EQ(settings.showLevel, c.level);
            EXPECT_EQ(settings.showCode, c.code);
            EXPECT_EQ(settings.showComment, c.comment);
            EXPECT_EQ(Flags(), c.flags);
            if (dialog == Basic)
                EXPECT_EQ(Item(Last(Basic), 35).enabled, c.basicEnabled);
            else
                EXPECT_EQ(Item(Last(Advanced), 34).enabled, c.advancedEnabled);
        }
    }
}

TEST_F(MarkerDlgsTest, TheGridIsUsableOnlyWhileLevelMarkersArePlaced)
{
    for (const int mode : {0, 1, 2, 3}) {
        SCOPED_TRACE(mode);
        settings.SetDefaults(MV_String("Arial"));
        Answer("dialog 32551: click 39");
        Answer(mode == 0 ? "dialog 32518: click 39; value 41 2.5; value 43 4; click 1"
                         : "dialog 32518: click 1");
        ASSERT_EQ(Loop(mode), 0);
        const StandIn::ShownItem step = Item(Last(Advanced), 41);
        EXPECT_EQ(Item(Last(Advanced), 39).enabled, mode == 0);
        EXPECT_EQ(Item(Last(Advanced), 43).enabled, mode == 0);
        if (mode == 0) {
            EXPECT_EQ(settings.distancePair, 1);
            EXPECT_EQ(settings.distance1, 2.5);
            EXPECT_EQ(settings.distance2, 4.0);
            EXPECT_EQ(Flags(), (std::vector<int>{0, 13, 14}));
        } else {
            EXPECT_FALSE(step.enabled);
            EXPECT_EQ(step.value, 0.0);
            EXPECT_EQ(settings.distancePair, 0);
            EXPECT_EQ(settings.distance1, 10.0);
            EXPECT_TRUE(Flags().empty());
        }
    }
    // Unchecking the grid writes 0 and leaves the steps.
    settings.distancePair = 1;
    settings.distance1 = 7.0;
    Answer("dialog 32551: click 39");
    Answer("dialog 32518: click 39; click 1");
    ASSERT_EQ(Loop(0), 0);
    EXPECT_EQ(settings.distancePair, 0);
    EXPECT_EQ(settings.distance1, 7.0);
    EXPECT_EQ(Flags(), (std::vector<int>{0}));
}

TEST_F(MarkerDlgsTest, MarkerType8SurvivesBothDialogsAndTheSwitch)
{
    const struct {
        const char* name;
        std::vector<std::string> answers;
    } cases[] = {
        {"basic OK", {"dialog 32551: click 1"}},
        {"advanced OK", {"dialog 32551: click 39", "dialog 32518: click 1"}},
        {"there and back", {"dialog 32551: click 39", "dialog 32518: click 47", "dialog 32551: click 1"}},
    };
    for (const UInt16 stored : {UInt16(8), UInt16(12)}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " from type " + std::to_string(stored));
            settings.markerType = stored;
            for (const std::string& a : c.answers)
                Answer(a);
            ASSERT_EQ(Loop(3), 0);
            EXPECT_EQ(settings.markerType, 8);
            // A stored 8 is no change; a type outside 1 to 8 comes back as 8, a change.
            EXPECT_EQ(Flags(), stored == 8 ? std::vector<int>{} : std::vector<int>{2});
        }
    }
    // Type 8 chosen in the advanced dialog.
    settings.markerType = 3;
    Answer("dialog 32551: click 39");
    Answer("dialog 32518: click 48; click 1");
    ASSERT_EQ(Loop(3), 0);
    EXPECT_EQ(settings.markerType, 8);
    EXPECT_EQ(Flags(), (std::vector<int>{2}));
}

TEST_F(MarkerDlgsTest, OnlyTheChangedFieldIsFlaggedAndCancelWritesNothing)
{
    Answer("dialog 32551: value 32 4; click 1");
    ASSERT_EQ(Loop(2), 0);
    EXPECT_EQ(settings.textSize, 4.0);
    EXPECT_EQ(Flags(), (std::vector<int>{8}));
    // Typed in the basic dialog, confirmed in the advanced one: flagged too.
    Answer("dialog 32551: value 16 6; click 39");
    Answer("dialog 32518: click 1");
    ASSERT_EQ(Loop(2), 0);
    EXPECT_EQ(settings.markerSize, 6.0);
    EXPECT_EQ(Flags(), (std::vector<int>{3}));
    const MarkerSettings before = settings;
    Answer("dialog 32551: value 32 9; click 39");
    Answer("dialog 32518: click 2");
    EXPECT_EQ(Loop(2), 1);
    EXPECT_EQ(settings.textSize, before.textSize);
    // The active flag's picture toggles its check box.
    Answer("dialog 32551: click 26; click 1");
    ASSERT_EQ(Loop(1), 0);
    EXPECT_EQ(settings.active, 0);
    EXPECT_EQ(Flags(), (std::vector<int>{15}));
}

}  // namespace
