// dialogs/ImportChoiceDlgs.cpp - the choice of the shapefile import (32530): terrain surveys or
// GDL objects.
#include "ImportChoiceDlgs.h"

#include "DialogServices.h"
#include "SettingsDialog.h"

#include "common/ResString.h"
#include "common/StringLists.h"

#include "HostDialogs.h"

namespace {

// Asks whether a shapefile import should make terrain surveys or GDL objects, and reports the
// answer through the caller's variable. Each of the two choice buttons both stores its choice and
// ends the dialog as OK would, so one click is enough. The choice travels in a local
// ShapeImportChoice that the dialog procedure reaches through userData, and it is copied out after
// a confirmed close.
constexpr Int16 ChoiceDialog = 32530;
constexpr Int16 TerrainButton = 4;
constexpr Int16 ObjectsButton = 5;
constexpr Int16 ChoiceIcon = 32705;
constexpr Int16 OkEntry = 64;        // of the common texts
constexpr Int16 CancelEntry = 5;
constexpr Int16 TerrainEntry = 215;  // of the dialog texts
constexpr Int16 ObjectsEntry = 216;
constexpr Int16 TitleEntry = 217;

struct ShapeImportChoice {
    Int16 dialogId = 0;
    Int16 choice = 1;  // 1 terrain surveys, 2 GDL objects
};

void SetText(Int16 dialId, Int16 item, const MV_String& text)
{
    DGSetItemText(dialId, item, TextUnits(text));
}

void ShapeImportChoiceDlgInit(Int16 dialId)
{
    DGSetDialogTitle(dialId, TextUnits(LocalString(StringList::DialogTexts, TitleEntry)));
    SetText(dialId, 1, CommonText(OkEntry));
    SetText(dialId, 2, CommonText(CancelEntry));
    SetText(dialId, TerrainButton, LocalString(StringList::DialogTexts, TerrainEntry));
    SetText(dialId, ObjectsButton, LocalString(StringList::DialogTexts, ObjectsEntry));
    SetItemIcon(dialId, 3, ChoiceIcon);
    // The choice buttons take over the part of OK, so item 1 is hidden; the procedure still
    // accepts it, and it would confirm the choice the dialog started with.
    DGHideItem(dialId, 1);
}

Int16 ShapeImportChoiceDlgProc(Int16 message, Int16 dialId, Int16 item, void* userData,
                               void* /*msgData*/)
{
    auto& data = *static_cast<ShapeImportChoice*>(userData);
    switch (message) {
    case DG_MSG_INIT:
        data.dialogId = dialId;
        ShapeImportChoiceDlgInit(dialId);
        DGSetDialogClientSize(dialId, 415, 142, 0, false);
        DGSetFocus(dialId, -1);
        return 0;
    case DG_MSG_CLICK:
        if (item == TerrainButton || item == ObjectsButton) {
            // Stored before returning 1, because the caller reads the choice from this record once
            // the dialog has ended.
            data.choice = item == TerrainButton ? 1 : 2;
            return 1;
        }
        // OK and Cancel pass their own number on; a click on another item, such as the icon, gives
        // 0 and does not end the dialog.
        return item == 1 || item == 2 ? item : Int16(0);
    case DG_MSG_CLOSE:
        data.dialogId = 0;
        return item;
    default:
        return 0;
    }
}

}  // namespace

bool ShapeImportChoiceDlg(Int16* choice)
{
    ShapeImportChoice data;
    data.choice = *choice;
    // On Cancel the function leaves before the copy, so the caller's choice keeps its value.
    if (RunSettingsDlgModal(ChoiceDialog, ShapeImportChoiceDlgProc, &data) != 1)
        return false;
    *choice = data.choice;
    return true;
}
