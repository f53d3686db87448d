// tests/shell/SlopeAnalysisDlgsTest.cpp - the slope analysis pair over the add-on's own
// resources, run by the scripted user: what each dialog's OK writes and flags, the pair's
// switch both ways, and the bound check at OK.
#include "dialogs/SlopeRangeDlgs.h"

#include "InProcessAddOn.h"
#include "StandInDialogs.h"

#include "tests/testing/LayerBuilders.h"

#include <string>
#include <vector>

namespace {

class SlopeAnalysisDlgsTest : public InProcessAddOn {
protected:
    void SetUp() override
    {
        InProcessAddOn::SetUp();
        layer_ = layer_builders::AddLayer("Slopes", 0);
        ResetSlopeRangeSettings(settings_);
        settings_.SetDefaults(MV_String("Arial"));
        settings_.layer = UInt16(layer_);
        settings_.legendTexts[0] = MV_String("North slope");
    }
    // The pair run over settings_: true when confirmed; flags_ then holds the flags.
    bool Run(const std::vector<std::string>& answers)
    {
        for (const std::string& answer : answers)
            Answer(answer);
        const bool confirmed = RunSlopeAnalysisPair(settings_, flags_, 3, 2);
        EXPECT_EQ(StandIn::PendingDialogAnswers(), 0u);
        return confirmed;
    }
    std::vector<Int16> Flagged() const
    {
        std::vector<Int16> out;
        for (Int16 i = 0; i < 25; ++i)
            if (flags_[i] != 0)
                out.push_back(i);
        return out;
    }
    const StandIn::ShownItem* Item(Int16 dialogId, Int16 item) const
    {
        const std::vector<StandIn::ShownDialog> shown = StandIn::ShownDialogs();
        for (auto d = shown.rbegin(); d != shown.rend(); ++d)
            if (!d->alert && d->id == dialogId)
                for (const StandIn::ShownItem& i : d->items)
                    if (i.id == item) {
                        items_.push_back(i);
                        return &items_.back();
                    }
        return nullptr;
    }
    Int16 layer_ = 0;
    SlopeRangeSettings settings_;
    UInt8 flags_[25] = {};
    mutable std::vector<StandIn::ShownItem> items_;
};

}  // namespace

// Each dialog's OK flags what it found changed in its own fields: the basic one never the frame
// pen or the zero values, the advanced one never the 2D switch, unless the other dialog changed
// them before a switch; a header that changes only in letter case counts as changed; the raise
// height typed and then disabled with the 3D display still counts; empty headers and a project
// without fonts to offer change nothing.
TEST_F(SlopeAnalysisDlgsTest, OkFlagsOnlyTheChangedFieldsOfItsDialog)
{
    struct Case {
        const char* name;
        std::vector<std::string> answers;
        std::vector<Int16> flagged;
    };
    const Case cases[] = {
        {"nothing changed", {"dialog 32548: click 1"}, {}},
        {"basic: a bound, a pen, 2D off, a header's case, the raise",
         {"dialog 32548: value 20 11; value 27 7; click 43; text 51 north slope; click 45; "
          "value 47 0.5; click 45; click 1"},
         {1, 7, 14, 15, 24}},
        {"advanced: frame pen, zero values, 3D on",
         {"dialog 32548: click 67", "dialog 32537: value 61 9; click 63; click 42; click 1"},
         {13, 21, 22}},
        {"advanced changes confirmed in the basic dialog",
         {"dialog 32548: click 67", "dialog 32537: value 61 9; click 67",
          "dialog 32548: value 59 3; click 1"},
         {19, 21}},
        {"basic changes confirmed in the advanced dialog",
         {"dialog 32548: value 20 11; click 43; click 67", "dialog 32537: click 1"}, {1, 24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        EXPECT_TRUE(Run(c.answers));
        EXPECT_EQ(Flagged(), c.flagged);
    }
    // The last case: the 2D switch the advanced dialog does not show went off in the basic one.
    EXPECT_EQ(settings_.shown2D, 0);
    EXPECT_EQ(settings_.limits[1], 11);
}

// The frame pen typed in the advanced dialog and confirmed in the basic one is kept and flagged.
TEST_F(SlopeAnalysisDlgsTest, AValueTypedBeforeASwitchIsFlagged)
{
    EXPECT_TRUE(Run({"dialog 32548: click 67", "dialog 32537: value 61 9; click 67",
                     "dialog 32548: value 59 3; click 1"}));
    EXPECT_EQ(settings_.framePen, 9);
    EXPECT_EQ(settings_.textSize, 3.0);
    EXPECT_EQ(Flagged(), (std::vector<Int16>{19, 21}));
}

// Bounds are checked at OK, not while they are typed: a set that does not strictly increase
// (equal neighbours too) gets the alert and the dialog stays open with the bounds as typed, the
// echoes following them; the switch hands them over unchecked.
TEST_F(SlopeAnalysisDlgsTest, BoundsOutOfOrderAreRefusedAtOk)
{
    Answer("dialog 32548: value 21 10; value 22 24; click 67");
    Answer("dialog 32537: value 24 24; click 1; value 21 15; value 24 30; click 1");
    Answer("alert");
    EXPECT_TRUE(RunSlopeAnalysisPair(settings_, flags_, 3, 2));
    const std::vector<StandIn::ShownDialog> shown = StandIn::ShownDialogs();
    std::vector<std::string> alerts;
    for (const StandIn::ShownDialog& d : shown)
        if (d.alert)
            alerts.push_back(d.largeText);
    EXPECT_EQ(alerts, std::vector<std::string>(1, "The intervals defined are not congruent"));
    // 5, 10, 10, 24, 25, 30 handed over; the advanced dialog refused 24 as the sixth and took
    // the set once the third and the sixth were mended.
    const Int16 expected[6] = {5, 10, 15, 24, 25, 30};
    for (Int16 k = 0; k < 6; ++k)
        EXPECT_EQ(settings_.limits[k], expected[k]) << k;
    ASSERT_NE(Item(32537, 25), nullptr);
    EXPECT_EQ(Item(32537, 25)->value, 30.0);
    EXPECT_EQ(Item(32537, 10)->text, "24");
    EXPECT_FALSE(Item(32537, 25)->enabled);
    // The fourth bound differs from the record the pair started with; the third was typed in
    // the confirming dialog.
    EXPECT_EQ(Flagged(), (std::vector<Int16>{2, 3}));
}
