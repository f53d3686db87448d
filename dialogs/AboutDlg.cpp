// dialogs/AboutDlg.cpp - the about box, dialog 32529.
//
// Item 1 closes it ("OK"); items 2 to 4 show "Name:", "Version:" and "Date:" (list 32710,
// entries 3, 26 and 27, in the current language) each followed by a blank and the product's
// value (common/ProductVersion.h).
#include "AboutDlg.h"

#include "common/ProductVersion.h"
#include "common/ResString.h"
#include "common/StringLists.h"

#include "hostcalls/HostCalls.h"

#include "HostDialogs.h"

namespace {

constexpr Int16 AboutDialogId = 32529;

struct AboutLine {
    Int16 item;
    Int16 label;  // entry of list 32710
    const char* value;
};

constexpr AboutLine AboutLines[] = {
    {2, 3, ProductName},
    {3, 26, ProductVersionNumber},
    {4, 27, ProductDate},
};

Int16 AboutDlgProc(Int16 message, Int16 dialId, Int16 item, void* /*userData*/,
                   void* /*msgData*/)
{
    if (message == DG_MSG_INIT) {
        DGSetDialogTitle(dialId, TextUnits(MV_String(ProductName, MV_EncodingSystem)));
        DGSetItemText(dialId, 1, TextUnits(CommonText(64)));
        for (const AboutLine& line : AboutLines) {
            MV_String text = CommonText(line.label);
            text += " ";
            text += line.value;
            DGSetItemText(dialId, line.item, TextUnits(text));
        }
    } else if (message == DG_MSG_CLICK && item == 1) {
        return 1;
    }
    return 0;
}

}  // namespace

void AboutDlg()
{
    const GSResModule module = ACAPI_GetOwnResModule();
    DGModalDialog(module, AboutDialogId, module, AboutDlgProc, nullptr);
}
