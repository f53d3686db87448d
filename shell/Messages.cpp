// shell/Messages.cpp - the numbered user messages.
#include "Messages.h"

#include "common/Language.h"
#include "dialogs/Alerts.h"

namespace {

constexpr Int16 MessageList = 32520;
constexpr Int16 SosiTextList = 32570;
constexpr Int16 TitleEntry = 54;

}  // namespace

void ShowMessage(Int32 message, Int16 alertKind)
{
    if (message < 1 || message > 70)
        return;
    const MV_String text =
        message <= 68 ? LoadResString(Int16(MessageList + LanguageIndex), Int16(message))
                      : LoadResString(Int16(SosiTextList + LanguageIndex), message == 69 ? 14 : 16);
    const MV_String title = LoadResString(Int16(MessageList + LanguageIndex), TitleEntry);
    ShowAlertBox(alertKind, title, text, MV_String("", MV_EncodingSystem));
}
