// common/ProcessWindow.h - the host's process window of a long operation, titled "Glebixon".
//
// The window opens with its phase count, each phase starts with a text and a maximum, and the
// value grows by one per item handled. The window closes when its owner goes out of scope, on
// every way out. One window is open at a time: when the host refuses to open one, the phases
// and values of this one are not sent. Cancellation is the caller's to ask (Cancelled).
#pragma once

#include "MVString.h"

class ProcessWindow {
public:
    explicit ProcessWindow(Int32 phaseCount = 1);
    ~ProcessWindow();
    ProcessWindow(const ProcessWindow&) = delete;
    ProcessWindow& operator=(const ProcessWindow&) = delete;

    // The next phase ('SPRP'); its value starts again from 0.
    void StartPhase(const MV_String& text, Int32 maximum);
    // The value of the next item ('SPRV'): 1 for the first.
    void Advance();
    // Whether the user has cancelled ('CANC'); false when no window is open.
    bool Cancelled() const;
    // Closes the window ('CPWD') now; the destructor then does nothing.
    void Close();

    bool IsOpen() const { return open_; }
    Int32 Value() const { return value_; }

private:
    bool open_ = false;
    Int32 value_ = 0;
};
