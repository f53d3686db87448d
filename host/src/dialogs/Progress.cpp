// host/src/dialogs/Progress.cpp - the process window ('IPWD', 'SPRP', 'SPRV', 'CPWD', 'CANC').
//
// Serves the interface codes of HostProcess.h through the coded-call dispatcher and keeps what
// StandInProgress.h reports; cancels come from the scripted user's queue.
#include "DialogCodes.h"
#include "DialogState.h"
#include "HostProcess.h"
#include "StandIn.h"
#include "StandInProgress.h"

#include <deque>
#include <sstream>

namespace StandIn {

namespace {

// Keeps a record of each process window with its phases and values, and plays announced cancels
// against them. Opening a window takes the oldest queued cancel, setting values marks it as
// reached, asking for a cancel turns the mark into a cancelled window, and closing checks that
// this happened. All of it works on one shared state, in which only the last window of the list
// can be open. A listener is told after each open, phase, value and close.
struct ProgressState {
    std::vector<ProgressWindow> windows;
    std::deque<ProgressCancel> cancels;
    bool hasCancel = false;  // the open window took a cancel
    ProgressCancel cancel;
    bool cancelReached = false;  // a value at the cancel's mark was set
    ProgressListener listener;
};

// A function-local static is built on first use, so the state is ready even for a call made while
// other statics are still being initialised.
ProgressState& Progress()
{
    static ProgressState state;
    return state;
}

// The pointer goes into the window list and becomes invalid when Open appends another window, so
// it is fetched anew in each call.
ProgressWindow* OpenWindow()
{
    ProgressState& state = Progress();
    if (state.windows.empty() || !state.windows.back().open)
        return nullptr;
    return &state.windows.back();
}

// Phase 0 means any phase and is left out of the text: value 50 gives "cancel at 50", with phase 2
// "cancel at 50 in phase 2".
std::string CancelText(const ProgressCancel& cancel)
{
    return "cancel at " + std::to_string(cancel.atValue) +
           (cancel.phase > 0 ? " in phase " + std::to_string(cancel.phase) : "");
}

void Tell(const ProgressWindow& window)
{
    if (Progress().listener)
        Progress().listener(window);
}

// The window open now; reports a call that needs one when there is none.
ProgressWindow* NeedWindow(const char* code)
{
    ProgressWindow* window = OpenWindow();
    if (window == nullptr)
        ReportScenarioFailure(std::string("process window: '") + code + "' with no window open");
    return window;
}

// Refuses a second window while one is open, which keeps the rule that only the last can be open.
// A refused call takes no cancel from the queue.
GSErrCode Open(const GS::UniChar* title, const Int32* phases)
{
    if (title == nullptr || phases == nullptr || *phases < 1)
        return APIERR_BADPARS;
    ProgressState& state = Progress();
    if (const ProgressWindow* open = OpenWindow()) {
        ReportScenarioFailure("process window \"" + ToUtf8(TextFromUnits(title)) +
                              "\" opened while \"" + open->title + "\" is open");
        return APIERR_GENERAL;
    }
    ProgressWindow window;
    window.title = ToUtf8(TextFromUnits(title));
    window.phaseCount = *phases;
    window.open = true;
    // Each window takes at most one cancel, in the order queued. The reached mark is cleared so
    // that one left by an earlier window cannot cancel this one.
    state.hasCancel = !state.cancels.empty();
    state.cancelReached = false;
    if (state.hasCancel) {
        state.cancel = state.cancels.front();
        state.cancels.pop_front();
        window.cancelAnnounced = true;
    }
    state.windows.push_back(window);
    // The listener gets the stored window, not the local copy.
    Tell(state.windows.back());
    return NoError;
}

GSErrCode SetPhase(const GS::UniChar* text, const Int32* maximum)
{
    // The window is looked up before the parameters are checked, so a call without a window is
    // reported even when its parameters are bad too.
    ProgressWindow* window = NeedWindow("SPRP");
    if (window == nullptr)
        return APIERR_GENERAL;
    if (text == nullptr || maximum == nullptr || *maximum < 0)
        return APIERR_BADPARS;
    ProgressPhase phase;
    phase.text = ToUtf8(TextFromUnits(text));
    phase.maximum = *maximum;
    window->phases.push_back(phase);
    Tell(*window);
    return NoError;
}

// Stores the value in the latest phase and checks it against the cancel this window took.
GSErrCode SetValue(const Int32* value)
{
    ProgressWindow* window = NeedWindow("SPRV");
    if (window == nullptr)
        return APIERR_GENERAL;
    if (value == nullptr)
        return APIERR_BADPARS;
    if (window->phases.empty())
        window->phases.push_back(ProgressPhase());  // a value before any phase text
    ProgressPhase& phase = window->phases.back();
    phase.value = *value;
    ++phase.values;
    ProgressState& state = Progress();
    // The value may jump past the mark: for a cancel at 50 in phase 2, a 60 in phase 1 does
    // nothing, while 40 and then 60 in phase 2 reach it. The phase number is the count of phases
    // so far, including one added just above. A later, lower value does not clear the mark.
    if (state.hasCancel && *value >= state.cancel.atValue &&
        (state.cancel.phase == 0 || state.cancel.phase == Int32(window->phases.size())))
        state.cancelReached = true;
    Tell(*window);
    return NoError;
}

// A cancel takes effect only when the caller asks, not when the value is set. Once given, the same
// answer is repeated until the window closes.
GSErrCode AskCancelled()
{
    ProgressWindow* window = NeedWindow("CANC");
    if (window == nullptr)
        return APIERR_GENERAL;
    if (Progress().cancelReached)
        window->cancelled = true;
    return window->cancelled ? APIERR_CANCEL : NoError;
}

GSErrCode Close()
{
    ProgressWindow* window = NeedWindow("CPWD");
    if (window == nullptr)
        return APIERR_GENERAL;
    ProgressState& state = Progress();
    // This catches both a mark that no value reached and one that was reached without the caller
    // asking afterwards.
    if (state.hasCancel && !window->cancelled)
        ReportScenarioFailure("process window \"" + window->title + "\" closed before the " +
                              CancelText(state.cancel) + " was asked for");
    state.hasCancel = false;
    window->open = false;
    Tell(*window);
    return NoError;
}

// The return value says whether the code belongs here, not whether the call succeeded; for a
// foreign code result is left untouched.
bool ProgressCodes(Int32 code, void* par1, void* par2, GSErrCode* result)
{
    if (code == APICode("IPWD"))
        *result = Open(static_cast<const GS::UniChar*>(par1), static_cast<const Int32*>(par2));
    else if (code == APICode("SPRP"))
        *result = SetPhase(static_cast<const GS::UniChar*>(par1), static_cast<const Int32*>(par2));
    else if (code == APICode("SPRV"))
        *result = SetValue(static_cast<const Int32*>(par1));
    else if (code == APICode("CPWD"))
        *result = Close();
    else if (code == APICode("CANC"))
        *result = AskCancelled();
    else
        return false;
    return true;
}

// The comma expression registers the handler during static initialisation; the constant only gives
// that call a place to run.
const bool progressCodesInstalled = (AddInterfaceHandler(ProgressCodes), true);

bool ParseCount(const std::string& word, Int32* value)
{
    // Nine digits at most keep the number within Int32, and allowing digits alone rules out signs,
    // so the value is never negative.
    if (word.empty() || word.size() > 9 || word.find_first_not_of("0123456789") != std::string::npos)
        return false;
    *value = Int32(std::stol(word));
    return true;
}

}  // namespace

// Returning false has two meanings: with parsed false the text is another kind of answer and error
// is untouched, with parsed true it is a malformed cancel and error says so. "cancel-progress at
// 50 phase 2" gives value 50 and phase 2; without the last two words the phase keeps its default.
bool ParseProgressAnswer(const std::string& text, ProgressCancel* answer, std::string* error,
                         bool* parsed)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    *parsed = !words.empty() && words[0] == "cancel-progress";
    if (!*parsed)
        return false;
    ProgressCancel cancel;
    const bool good = (words.size() == 3 || words.size() == 5) && words[1] == "at" &&
                      ParseCount(words[2], &cancel.atValue) &&
                      (words.size() == 3 ||
                       (words[3] == "phase" && ParseCount(words[4], &cancel.phase) && cancel.phase > 0));
    if (!good) {
        *error = "cancel-progress needs \"at VALUE [phase N]\": " + text;
        return false;
    }
    *answer = cancel;
    return true;
}

void QueueProgressCancel(const ProgressCancel& answer)
{
    Progress().cancels.push_back(answer);
}

// Counts only cancels still waiting; the one an open window has taken is no longer included.
size_t PendingProgressCancels()
{
    return Progress().cancels.size();
}

std::vector<ProgressWindow> ProgressWindows()
{
    return Progress().windows;
}

void SetProgressListener(ProgressListener listener)
{
    Progress().listener = std::move(listener);
}

// Reports what the scenario left behind, an open window and unused cancels, before clearing
// everything.
void ResetProgress()
{
    ProgressState& state = Progress();
    if (const ProgressWindow* window = OpenWindow())
        ReportScenarioFailure("process window \"" + window->title + "\" was never closed");
    for (const ProgressCancel& cancel : state.cancels)
        ReportScenarioFailure("an announced " + CancelText(cancel) + " was never used");
    // The listener is moved out and back because the assignment below resets the whole state; it
    // stays set across resets.
    ProgressListener listener = std::move(state.listener);
    state = ProgressState();
    state.listener = std::move(listener);
}

}  // namespace StandIn
