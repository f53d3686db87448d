// common/ProgressWindow.cpp - opening, phases, values and cancel of the process window.
#include "common/ProgressWindow.h"

#include "common/ResString.h"
#include "common/StringLists.h"
#include "hostcalls/HostCalls.h"

namespace {

// " N Points" after a phase text.
constexpr Int16 PointsEntry = 51;

}  // namespace

// Closes first, so one object can serve several operations in turn. open_ is set only when the
// host accepts the window.
void ProgressWindow::Open(Int16 phases)
{
    Close();
    const MV_String title("Glebixon");
    // The host call takes the address of an Int32, so the Int16 parameter is widened first.
    Int32 count = phases;
    open_ = ACAPI_Interface(APICode("IPWD"), const_cast<GS::UniChar*>(TextUnits(title)),
                            &count) == NoError;
}

void ProgressWindow::Phase(Int16 entry, Int32 maximum, bool withCount, Int32 count)
{
    // The text is built before the open check, so Title() gives it even when there is no window.
    title_ = LocalString(StringList::DialogTexts, entry);
    if (withCount) {
        title_ += " ";
        title_ += FormatInteger(count, 0);
        title_ += " ";
        title_ += LocalString(StringList::DialogTexts, PointsEntry);
    }
    if (!open_)
        return;
    Int32 steps = maximum;
    ACAPI_Interface(APICode("SPRP"), const_cast<GS::UniChar*>(TextUnits(title_)), &steps);
}

void ProgressWindow::Step(Int32 value)
{
    if (open_)
        ACAPI_Interface(APICode("SPRV"), &value);
}

bool ProgressWindow::Cancelled()
{
    return open_ && ACAPI_Interface(APICode("CANC")) == APIERR_CANCEL;
}

void ProgressWindow::Close()
{
    if (open_)
        ACAPI_Interface(APICode("CPWD"));
    // Cleared so that a second Close, such as the destructor's, sends nothing.
    open_ = false;
}
