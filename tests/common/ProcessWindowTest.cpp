// tests/common/ProcessWindowTest.cpp - the process window as the stand-in's user sees it.
#include "common/ProcessWindow.h"

#include "tests/testing/BoundStandInTest.h"

#include "StandIn.h"
#include "StandInProgress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ProcessWindowTest : public BoundStandInTest {
protected:
    // ASSERT_TRUE leaves only this helper when the text does not parse: nothing is queued then,
    // the failure is recorded, and the calling test runs on.
    static void AnnounceCancel(const std::string& text)
    {
        StandIn::ProgressCancel cancel;
        std::string error;
        bool parsed = false;
        ASSERT_TRUE(StandIn::ParseProgressAnswer(text, &cancel, &error, &parsed)) << error;
        StandIn::QueueProgressCancel(cancel);
    }
};

TEST_F(ProcessWindowTest, PhasesAndValuesUntilItCloses)
{
    {
        // The inner block destroys the window before the record is read; still open, it would add
        // " open" to the text compared below.
        ProcessWindow window(2);
        ASSERT_TRUE(window.IsOpen());
        window.StartPhase(MV_String("Reading..."), 3);
        for (int i = 0; i < 3; ++i)
            window.Advance();
        EXPECT_FALSE(window.Cancelled());
        window.StartPhase(MV_String("No Title"), 5);
        window.Advance();
        // The value counts within the current phase: after three advances in the first phase and
        // one in the second it is 1, not 4.
        EXPECT_EQ(window.Value(), 1);
    }  // closed on the way out
    std::string seen;
    for (const StandIn::ProgressWindow& w : StandIn::ProgressWindows()) {
        seen += w.title + " of " + std::to_string(w.phaseCount) + (w.open ? " open" : "");
        for (const StandIn::ProgressPhase& p : w.phases)
            seen += "; " + p.text + " " + std::to_string(p.value) + "/" +
                    std::to_string(p.maximum);
    }
    EXPECT_EQ(seen, "Glebixon of 2; Reading... 3/3; No Title 1/5");
}

TEST_F(ProcessWindowTest, TheUsersCancelAndASecondWindow)
{
    // With "at 2" the first Advance leaves the window uncancelled and the second cancels it.
    AnnounceCancel("cancel-progress at 2");
    ProcessWindow window;
    window.StartPhase(MV_String("No Title"), 4);
    window.Advance();
    EXPECT_FALSE(window.Cancelled());
    window.Advance();
    EXPECT_TRUE(window.Cancelled());

    // One window at a time: the second is refused and sends nothing.
    ProcessWindow second;
    EXPECT_FALSE(second.IsOpen());
    second.StartPhase(MV_String("Other"), 1);
    second.Advance();
    EXPECT_FALSE(second.Cancelled());
    second.Close();
    // A single message, from the constructor, shows that StartPhase, Advance and Close on the
    // refused window reported nothing further.
    EXPECT_EQ(StandIn::TakeScenarioFailures(),
              std::vector<std::string>{
                  "process window \"Glebixon\" opened while \"Glebixon\" is open"});
    window.Close();
    EXPECT_FALSE(window.IsOpen());
    EXPECT_TRUE(StandIn::ProgressWindows()[0].cancelled);
}

}  // namespace
