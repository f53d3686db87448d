// dialogs/AboutDlg.cpp - the about box, dialog 32529.
//
// Items 3 to 5 name the lines ("Name", "Version", "Date"), items 6 to 8 give the build's fixed
// values (common/ProductVersion.h). OK (item 1) closes it; Cancel (item 2) is hidden.
#include "AboutDlg.h"

#include "common/ProductVersion.h"
#include "common/ResString.h"
#include "common/StringLists.h"

#include "hostcalls/HostCalls.h"

#include "HostDialogs.h"

namespace {

constexpr Int16 AboutDialogId = 32529;

struct AboutLine {
    Int16 labelItem;
    Int16 label;  // entry of list 32540
    Int16 valueItem;
    const char* value;
};

constexpr AboutLine AboutLines[] = {
    {3, 185, 6, ProductReleaseName},
    {4, 225, 7, ProductVersionNumber},
    {5, 226, 8, ProductDate},
};

Int16 AboutDlgProc(Int16 message, Int16 dialId, Int16 item, void* /*userData*/,
                   void* /*msgData*/)
{
    if (message == DG_MSG_INIT) {
        DGSetItemText(dialId, 1, TextUnits(CommonText(64)));
        DGSetItemText(dialId, 2, TextUnits(CommonText(5)));
        DGHideItem(dialId, 2);
        for (const AboutLine& line : AboutLines) {
            DGSetItemText(dialId, line.labelItem,
                          TextUnits(LocalString(StringList::DialogTexts, line.label)));
            DGSetItemText(dialId, line.valueItem,
                          TextUnits(MV_String(line.value, MV_EncodingSystem)));
        }
        DGSetDialogClientSize(dialId, 390, 137, 0, false);
        DGSetFocus(dialId, -1);
    } else if (message == DG_MSG_CLICK && (item == 1 || item == 2)) {
        return item;
    }
    return 0;
}

}  // namespace

void AboutDlg()
{
    const GSResModule module = ACAPI_GetOwnResModule();
    DGModalDialog(module, AboutDialogId, module, AboutDlgProc, nullptr);
}
