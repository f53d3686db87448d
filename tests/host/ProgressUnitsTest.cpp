// tests/host/ProgressUnitsTest.cpp - the process window, the unit texts and 'NTOE'.
//
// The process window is driven through the interface slot as the add-on drives it: phases and
// values are recorded, one window at a time, a scripted cancel answers 'CANC' from its value
// on, and every misuse is a scenario failure. The unit texts follow the unit settings the
// runner sets.
#include "HostDialogs.h"
#include "HostInput.h"
#include "HostProcess.h"
#include "StandIn.h"
#include "StandInDialogs.h"
#include "StandInProgress.h"

#include "HostTableTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace host_table_testing;

// Each test starts on a fresh host and has to collect the scenario failures it expects with
// Failures(), because whatever is still listed at teardown fails the test. The helpers turn typed
// arguments into the untyped parameters of the interface slot.
class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override { FreshHost(); }
    void TearDown() override
    {
        EXPECT_TRUE(StandIn::TakeScenarioFailures().empty());
        StandIn::ResetHost();
        // The reset may report failures of its own, such as a window still open after an ASSERT
        // ended the test early. They are dropped here so that they don't show up in the next test.
        StandIn::TakeScenarioFailures();
    }

    // The array reference takes exactly four characters and the closing zero, so a code of another
    // length doesn't compile. Parameters that a code doesn't use stay null.
    static GSErrCode Call(const char (&code)[5], void* par1 = nullptr, void* par2 = nullptr)
    {
        return Slot<HostProc_Interface>(Slot_Interface)(0, APICode(code), par1, par2);
    }
    static GSErrCode Open(const std::u16string& title, Int32 phases)
    {
        // The slot takes plain void pointers, hence the const_cast. The phase count goes by
        // address, and since it is this function's own copy it lives until the call returns.
        return Call("IPWD", const_cast<char16_t*>(title.c_str()), &phases);
    }
    static GSErrCode Phase(const std::u16string& text, Int32 maximum)
    {
        return Call("SPRP", const_cast<char16_t*>(text.c_str()), &maximum);
    }
    static GSErrCode Value(Int32 value) { return Call("SPRV", &value); }
    // Returns void because ASSERT_TRUE leaves with a bare return. That return ends only this
    // helper: after a text that doesn't parse, the test goes on with nothing queued.
    static void Cancel(const std::string& text)
    {
        StandIn::ProgressCancel cancel;
        std::string error;
        bool parsed = false;
        ASSERT_TRUE(StandIn::ParseProgressAnswer(text, &cancel, &error, &parsed)) << error;
        StandIn::QueueProgressCancel(cancel);
    }
    // Taking empties the list, so each call gives only the failures reported since the one before.
    static std::vector<std::string> Failures() { return StandIn::TakeScenarioFailures(); }
};

TEST_F(ProgressTest, RecordsPhasesAndValuesOfOneWindowAtATime)
{
    std::vector<std::string> heard;
    // Notes the title while the window has no phase, and after that the newest phase with its
    // value. The lambda holds a reference to heard, so the listener has to be removed before heard
    // goes out of scope.
    StandIn::SetProgressListener([&](const StandIn::ProgressWindow& window) {
        heard.push_back(window.phases.empty() ? window.title
                                              : window.phases.back().text + " " +
                                                    std::to_string(window.phases.back().value));
    });
    ASSERT_EQ(Open(u"Glebixon", 2), NoError);
    EXPECT_EQ(Open(u"Other", 1), APIERR_GENERAL);  // one window at a time
    EXPECT_EQ(Failures(), std::vector<std::string>{
                              "process window \"Other\" opened while \"Glebixon\" is open"});
    ASSERT_EQ(Phase(u"Reading...", 3), NoError);
    for (Int32 v = 1; v <= 3; ++v)
        ASSERT_EQ(Value(v), NoError);
    EXPECT_EQ(Call("CANC"), NoError);  // nobody cancels
    ASSERT_EQ(Phase(u"No Title", 10), NoError);
    ASSERT_EQ(Value(4), NoError);
    ASSERT_EQ(Call("CPWD"), NoError);
    StandIn::SetProgressListener(nullptr);

    // The list still holds the window after it was closed. The refused "Other" left no entry, so
    // the size is 1.
    const std::vector<StandIn::ProgressWindow> windows = StandIn::ProgressWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].title, "Glebixon");
    EXPECT_EQ(windows[0].phaseCount, 2);
    EXPECT_FALSE(windows[0].open);
    ASSERT_EQ(windows[0].phases.size(), 2u);
    EXPECT_EQ(windows[0].phases[0].text, "Reading...");
    EXPECT_EQ(windows[0].phases[0].maximum, 3);
    EXPECT_EQ(windows[0].phases[0].value, 3);
    // This counts the values set in the phase, not the last value. Here both are 3, since 1, 2 and
    // 3 were set one after another.
    EXPECT_EQ(windows[0].phases[0].values, 3);
    EXPECT_EQ(windows[0].phases[1].value, 4);
    // Eight notices: the opening, the first phase at 0, its three values, the second phase at 0,
    // its value 4, and the closing, which repeats "No Title 4" because the phase is unchanged. The
    // refused opening and the 'CANC' question give none.
    EXPECT_EQ(heard, (std::vector<std::string>{"Glebixon", "Reading... 0", "Reading... 1",
                                               "Reading... 2", "Reading... 3", "No Title 0",
                                               "No Title 4", "No Title 4"}));
}

TEST_F(ProgressTest, MisuseIsReportedAndRefused)
{
    struct Case {
        const char* what;
        // The lambdas capture nothing, so they convert to plain function pointers.
        GSErrCode (*call)();
        GSErrCode result;
        const char* failure;  // empty: none
    };
    // Two kinds of refusal: a call that needs an open window gives APIERR_GENERAL and a scenario
    // failure, while bad parameters give APIERR_BADPARS alone. No row leaves a window open, so the
    // rows don't depend on their order.
    const Case cases[] = {
        {"phase without a window", [] { return Phase(u"x", 1); }, APIERR_GENERAL,
         "process window: 'SPRP' with no window open"},
        {"value without a window", [] { return Value(1); }, APIERR_GENERAL,
         "process window: 'SPRV' with no window open"},
        {"cancel question without a window", [] { return Call("CANC"); }, APIERR_GENERAL,
         "process window: 'CANC' with no window open"},
        {"close without a window", [] { return Call("CPWD"); }, APIERR_GENERAL,
         "process window: 'CPWD' with no window open"},
        {"no phases", [] { return Open(u"G", 0); }, APIERR_BADPARS, ""},
        {"null title", [] { Int32 one = 1; return Call("IPWD", nullptr, &one); }, APIERR_BADPARS, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(), c.result) << c.what;
        // Taken in every round, also where none is expected, so that a failure is charged to the
        // row that caused it.
        const std::vector<std::string> failures = Failures();
        if (c.failure[0] == '\0')
            EXPECT_TRUE(failures.empty()) << c.what;
        else
            EXPECT_EQ(failures, std::vector<std::string>{c.failure}) << c.what;
    }
    EXPECT_TRUE(StandIn::ProgressWindows().empty());

    // A window left open fails the script when the host is reset.
    ASSERT_EQ(Open(u"Glebixon", 1), NoError);
    StandIn::ResetProgress();
    EXPECT_EQ(Failures(), std::vector<std::string>{"process window \"Glebixon\" was never closed"});
}

TEST_F(ProgressTest, ScriptedCancelAnswersFromItsValueOn)
{
    Cancel("cancel-progress at 3");
    Cancel("cancel-progress at 2 phase 2");
    // Pending counts the cancels that no window has taken yet. They are taken in the order they
    // were queued, one by each window opened.
    EXPECT_EQ(StandIn::PendingProgressCancels(), 2u);

    // The first window takes the first cancel.
    ASSERT_EQ(Open(u"Glebixon", 1), NoError);
    ASSERT_EQ(Phase(u"Interpretation...", 5), NoError);
    std::vector<GSErrCode> answers;
    // The cancel stands at 3, so values 1 and 2 answer NoError and 3, 4 and 5 answer
    // APIERR_CANCEL. Each question follows its value because the answer depends on the value last
    // set.
    for (Int32 v = 1; v <= 5; ++v) {
        ASSERT_EQ(Value(v), NoError);
        answers.push_back(Call("CANC"));
    }
    EXPECT_EQ(answers, (std::vector<GSErrCode>{NoError, NoError, APIERR_CANCEL, APIERR_CANCEL,
                                               APIERR_CANCEL}));
    ASSERT_EQ(Call("CPWD"), NoError);

    // The second counts only in its second phase.
    ASSERT_EQ(Open(u"Glebixon", 2), NoError);
    ASSERT_EQ(Phase(u"Reading...", 9), NoError);
    // The value 5 is already past the cancel's 2, but this is phase 1, so the answer stays
    // NoError. In phase 2 the value 1 is still too low and 2 cancels.
    ASSERT_EQ(Value(5), NoError);
    EXPECT_EQ(Call("CANC"), NoError);
    ASSERT_EQ(Phase(u"Interpretation...", 9), NoError);
    ASSERT_EQ(Value(1), NoError);
    EXPECT_EQ(Call("CANC"), NoError);
    ASSERT_EQ(Value(2), NoError);
    EXPECT_EQ(Call("CANC"), APIERR_CANCEL);
    ASSERT_EQ(Call("CPWD"), NoError);
    EXPECT_EQ(StandIn::PendingProgressCancels(), 0u);

    const std::vector<StandIn::ProgressWindow> windows = StandIn::ProgressWindows();
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_TRUE(windows[0].cancelled);
    EXPECT_TRUE(windows[1].cancelled);
    // A cancel that was answered leaves no failure behind when its window closes.
    EXPECT_TRUE(Failures().empty());

    // A cancel whose window closes before asking at its value, and one never taken, fail.
    Cancel("cancel-progress at 4");
    // This window takes the cancel at 4 but gets only as far as 3. The question is therefore
    // answered NoError, and the closing reports the cancel as unasked.
    ASSERT_EQ(Open(u"Glebixon", 1), NoError);
    ASSERT_EQ(Phase(u"No Title", 3), NoError);
    ASSERT_EQ(Value(3), NoError);
    EXPECT_EQ(Call("CANC"), NoError);
    ASSERT_EQ(Call("CPWD"), NoError);
    EXPECT_EQ(Failures(), std::vector<std::string>{"process window \"Glebixon\" closed before "
                                                   "the cancel at 4 was asked for"});
    Cancel("cancel-progress at 1 phase 3");
    StandIn::ResetProgress();
    EXPECT_EQ(Failures(), std::vector<std::string>{
                              "an announced cancel at 1 in phase 3 was never used"});
}

TEST_F(ProgressTest, ParsesCancelAnswers)
{
    // Two results are told apart: parsed says that the text is a progress answer at all, good that
    // it is also well formed. "alert" is neither, and no error text is asked of it. A text without
    // a phase gives phase 0, while writing "phase 0" is refused.
    const struct {
        const char* text;
        bool parsed;
        bool good;
        Int32 at;
        Int32 phase;
    } cases[] = {
        {"cancel-progress at 7", true, true, 7, 0},
        {"cancel-progress at 0 phase 2", true, true, 0, 2},
        {"cancel-progress at", true, false, 0, 0},
        {"cancel-progress at -1", true, false, 0, 0},
        {"cancel-progress at 3 phase 0", true, false, 0, 0},
        {"cancel-progress 3", true, false, 0, 0},
        {"cancel-progress at 3 stage 1", true, false, 0, 0},
        {"alert", false, false, 0, 0},
    };
    for (const auto& c : cases) {
        StandIn::ProgressCancel cancel;
        std::string error;
        bool parsed = false;
        EXPECT_EQ(StandIn::ParseProgressAnswer(c.text, &cancel, &error, &parsed), c.good) << c.text;
        EXPECT_EQ(parsed, c.parsed) << c.text;
        if (c.good) {
            EXPECT_EQ(cancel.atValue, c.at) << c.text;
            EXPECT_EQ(cancel.phase, c.phase) << c.text;
        } else if (c.parsed) {
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
}

// Formats with the unit settings in force at the moment of the call, so a test has to change the
// environment first. The loop relies on the closing zero that DGDoubleToStringUnit writes, and the
// '#' filling keeps untouched buffer from passing for one.
std::string UnitText(double value, Int32 decimals, Int32 capacity = 64)
{
    DGUnitData unit;
    DGGetUnit(&unit);
    std::vector<GS::UniChar> out(size_t(capacity) + 1, u'#');
    const Int32 length = DGDoubleToStringUnit(&unit, value, decimals, out.data(), capacity);
    std::string text;
    for (size_t i = 0; out[i] != 0; ++i)
        text += char(out[i]);
    // Not an equality, because the returned length is that of the uncut text: 123.456 with a
    // capacity of 4 gives "123" but returns 7.
    EXPECT_LE(text.size(), size_t(length));
    return text;
}

TEST(UnitTextTest, LengthsFollowTheUnitSettings)
{
    FreshHost();
    DGUnitData unit;
    DGGetUnit(&unit);
    EXPECT_EQ(unit.lengthUnit, DG_UNIT_METER);
    EXPECT_EQ(unit.lengthDecimals, 3);
    EXPECT_EQ(unit.decimalSeparator, u'.');

    struct Case {
        const char* unit;
        Int32 decimals;  // of the settings
        char separator;
        double value;
        Int32 asked;  // decimals asked for
        const char* text;
    };
    // Values are in metres and are converted before rounding: 1.0 in inches is 39.37, shown as
    // 39.4 with one decimal. Asking for -1 takes the decimals of the settings, so 0.0125 in
    // millimetres with 0 decimals is 12.5 and rounds to the even 12.
    const Case cases[] = {
        {"m", 3, '.', 0.0, 6, "0.000000"},
        {"m", 3, '.', 12.3456, -1, "12.346"},
        {"m", 3, '.', -0.0001, 3, "0.000"},  // no minus for a zero shown
        {"m", 3, '.', -2.5, 0, "-2"},         // printf rounding: half to even
        {"m", 3, '.', 1234567.891, 2, "1234567.89"},  // no thousands separators
        {"cm", 3, '.', 1.5, 1, "150.0"},
        {"mm", 0, '.', 0.0125, -1, "12"},
        {"ft", 2, '.', 0.3048, -1, "1.00"},
        {"in", 1, '.', 1.0, -1, "39.4"},
        {"m", 3, ',', 3.25, 2, "3,25"},
        {"m", 3, '.', 1.0, 12, "1.000000000"},  // at most 9 decimals
    };
    for (const Case& c : cases) {
        // A reference to the host's own settings, so the assignments below take effect in the next
        // DGGetUnit inside UnitText.
        StandIn::Environment& env = StandIn::HostEnvironment();
        ASSERT_TRUE(StandIn::ParseLengthUnit(c.unit, &env.lengthUnit)) << c.unit;
        env.lengthDecimals = c.decimals;
        env.decimalSeparator = c.separator;
        EXPECT_EQ(UnitText(c.value, c.asked), c.text) << c.unit << " " << c.value;
    }
    Int32 ignored = 0;
    EXPECT_FALSE(StandIn::ParseLengthUnit("yd", &ignored));

    // Cut to the capacity; the full length is returned. Bad input gives an empty text.
    StandIn::HostEnvironment() = StandIn::Environment();
    // The capacity includes the closing zero, which leaves room for three characters.
    EXPECT_EQ(UnitText(123.456, 3, 4), "123");
    DGGetUnit(&unit);
    GS::UniChar out[8] = {u'#'};
    EXPECT_EQ(DGDoubleToStringUnit(&unit, 123.456, 3, out, 4), 7);
    EXPECT_EQ(DGDoubleToStringUnit(&unit, std::nan(""), 3, out, 8), 0);
    // The buffer still held "123" from the call before, so this shows that a refused value clears
    // the old text as well.
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(DGDoubleToStringUnit(nullptr, 1.0, 3, out, 8), 0);
    unit.lengthUnit = 99;
    EXPECT_EQ(DGDoubleToStringUnit(&unit, 1.0, 3, out, 8), 0);
}

TEST(NeighbourTypeTest, NeighbourKindsGiveElementTypes)
{
    FreshHost();
    // The const_cast is needed because the slot takes untyped, non-const pointers. It also lets
    // the rows of the const table be passed directly.
    const auto call = [](const API_NeigID* kind, API_ElemTypeID* type) {
        return Slot<HostProc_Goodies>(Slot_Goodies)(0, APICode("NTOE"), const_cast<API_NeigID*>(kind),
                                                    type);
    };
    const struct {
        API_NeigID kind;
        GSErrCode result;
        API_ElemTypeID type;
    } cases[] = {
        {APINeig_Symb, NoError, API_ObjectID},   {APINeig_Hot, NoError, API_HotspotID},
        {APINeig_Line, NoError, API_LineID},     {APINeig_LineOn, NoError, API_LineID},
        {APINeig_None, APIERR_BADPARS, API_ZombieElemID},
        {API_NeigID(77), APIERR_BADPARS, API_ZombieElemID},
    };
    for (const auto& c : cases) {
        // Starts as a type that no row expects, so a call that leaves it unwritten fails. A
        // refused kind has to set API_ZombieElemID as well as return the error.
        API_ElemTypeID type = API_WallID;
        EXPECT_EQ(call(&c.kind, &type), c.result) << c.kind;
        EXPECT_EQ(type, c.type) << c.kind;
    }
    API_ElemTypeID type = API_WallID;
    EXPECT_EQ(call(nullptr, &type), APIERR_BADPARS);
    EXPECT_EQ(type, API_ZombieElemID);
}

}  // namespace
