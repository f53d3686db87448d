// common/ProgressWindow.h - the host's process window for the add-on's long operations.
#pragma once

#include "common/MVString.h"

#include "HostTypes.h"

// The host's process window of one long operation, titled "Glebixon"; closed by the destructor
// when still open. Every call does nothing when the window did not open.
class ProgressWindow {
public:
    ProgressWindow() = default;
    ~ProgressWindow() { Close(); }
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    void Open(Int16 phases);
    // A phase of the window: the text of entry of the dialog texts, with " N Points" when
    // withCount is set, and maximum steps.
    void Phase(Int16 entry, Int32 maximum, bool withCount, Int32 count);
    void Step(Int32 value);
    // True once the user cancelled the window.
    bool Cancelled();
    void Close();
    bool IsOpen() const { return open_; }
    const MV_String& Title() const { return title_; }

private:
    bool open_ = false;
    MV_String title_;
};
