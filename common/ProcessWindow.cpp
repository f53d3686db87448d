// common/ProcessWindow.cpp - the process window through the host's interface codes.
#include "ProcessWindow.h"

#include "ProductVersion.h"
#include "ResString.h"

#include "hostcalls/HostCalls.h"

ProcessWindow::ProcessWindow(Int32 phaseCount)
{
    const MV_String title(ProductName);
    Int32 phases = phaseCount;
    // Any result but NoError leaves open_ false; the other methods then skip the host and
    // Cancelled answers false.
    open_ = ACAPI_Interface(APICode("IPWD"), const_cast<GS::UniChar*>(TextUnits(title)),
                            &phases) == NoError;
}

ProcessWindow::~ProcessWindow()
{
    Close();
}

void ProcessWindow::StartPhase(const MV_String& text, Int32 maximum)
{
    // Restarts the count, so the first Advance of every phase sends 1.
    value_ = 0;
    if (open_)
        ACAPI_Interface(APICode("SPRP"), const_cast<GS::UniChar*>(TextUnits(text)), &maximum);
}

void ProcessWindow::Advance()
{
    ++value_;
    if (open_)
        ACAPI_Interface(APICode("SPRV"), &value_);
}

bool ProcessWindow::Cancelled() const
{
    // Any code other than APIERR_CANCEL counts as not cancelled.
    return open_ && ACAPI_Interface(APICode("CANC")) == APIERR_CANCEL;
}

void ProcessWindow::Close()
{
    if (open_)
        ACAPI_Interface(APICode("CPWD"));
    // Makes a repeated Close harmless: the destructor sends no second CPWD after an explicit call.
    open_ = false;
}
