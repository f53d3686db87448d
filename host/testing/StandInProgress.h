// host/testing/StandInProgress.h - the process window as the scripted user sees it.
//
// Every window the add-on opens ('IPWD' .. 'CPWD', HostProcess.h) is recorded with its phases
// and their last values. A second open while one is open, a phase, value or close with no
// window, and a window still open when the host is reset are reported (ReportScenarioFailure).
// The user may cancel: a cancel announced before the action is taken by the next window that
// opens, and its 'CANC' answers "cancelled" once a value of at least AT has been set (in the
// given phase, when one is named). A cancel never taken, or taken by a window that closed
// before it asked 'CANC' at that value, is reported.
//
// Answer syntax (the runner's "answer" verb takes the same text):
//   cancel-progress at VALUE [phase N]    phases count from 1
#pragma once

#include "HostTypes.h"

#include <functional>
#include <string>
#include <vector>

namespace StandIn {

struct ProgressCancel {
    Int32 atValue = 0;
    Int32 phase = 0;  // 0: any phase
};

// Parses an answer in the syntax above; false with a message. *parsed tells whether the text
// is a progress answer at all.
bool ParseProgressAnswer(const std::string& text, ProgressCancel* answer, std::string* error,
                         bool* parsed);
void QueueProgressCancel(const ProgressCancel& answer);
size_t PendingProgressCancels();

struct ProgressPhase {
    std::string text;  // UTF-8
    Int32 maximum = 0;
    Int32 value = 0;   // the last value set
    Int32 values = 0;  // how many values were set
};
struct ProgressWindow {
    std::string title;  // UTF-8
    Int32 phaseCount = 0;
    std::vector<ProgressPhase> phases;
    bool open = false;
    bool cancelAnnounced = false;
    bool cancelled = false;  // 'CANC' answered "cancelled"
};
// Every window since the last reset, in the order opened.
std::vector<ProgressWindow> ProgressWindows();

// Called after each open, phase, value and close, with the window as it is then (the runner
// prints it); an empty function removes the listener.
using ProgressListener = std::function<void(const ProgressWindow& window)>;
void SetProgressListener(ProgressListener listener);

// Forgets the windows and announced cancels; reports unused cancels and an open window.
void ResetProgress();

}  // namespace StandIn
