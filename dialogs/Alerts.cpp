// dialogs/Alerts.cpp - alerts through the host's dialog manager.
#include "Alerts.h"

#include "common/ResString.h"
#include "common/StringLists.h"

#include "HostDialogs.h"

// Shows one modal alert and waits for it; the last two button texts are null, so the OK button
// stands alone.
void ShowAlertBox(Int16 kind, const MV_String& title, const MV_String& largeText,
                  const MV_String& smallText)
{
    const MV_String ok = CommonText(64);
    DGAlert(kind, TextUnits(title), TextUnits(largeText), TextUnits(smallText), TextUnits(ok),
            nullptr, nullptr);
}
