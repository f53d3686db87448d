// dialogs/Alerts.h - the add-on's modal alert: one kind, three texts, one OK button.
#pragma once

#include "common/MVString.h"

// Shows the dialog manager's modal alert of that kind (-1 error, -3 information) with the
// title, the large and the small text (a null text shows as empty) and one button, entry 64 of
// list 32710 + LanguageIndex ("OK"). Returns when the user has closed it.
void ShowAlertBox(Int16 kind, const MV_String& title, const MV_String& largeText,
                  const MV_String& smallText);
