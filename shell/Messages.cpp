// shell/Messages.cpp - the numbered user messages.
#include "Messages.h"

#include "common/StringLists.h"
#include "dialogs/Alerts.h"

// Filters the number, picks the text's list and shows the alert. For example, 70 reads entry 16 of
// the second list, 78 lies between the two accepted ranges and returns, and 81 passes as a camera
// message.
void ShowMessage(Int32 message, Int16 alertKind)
{
    const bool camera = message >= FirstCameraMessage && message <= LastCameraMessage;
    if (message < 1 || message == 71 || (message > LastOwnMessage && !camera))
        return;
    const MV_String text =
        message <= 68 || message >= MessageWrongAscExtension
            ? LocalString(StringList::Messages, Int16(message))
                      : LocalString(StringList::SosiTexts, message == 69 ? 14 : 16);
    const MV_String title = LocalString(StringList::Messages, StringList::MessageTitleEntry);
    ShowAlertBox(alertKind, title, text, MV_String("", MV_EncodingSystem));
}
