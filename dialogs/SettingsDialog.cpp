// dialogs/SettingsDialog.cpp - message dispatch, shared clicks, header, logo and controls.
#include "SettingsDialog.h"

#include "DialogServices.h"

#include "common/Images.h"
#include "common/Language.h"
#include "common/LibPartLookup.h"
#include "common/ResString.h"
#include "common/StringLists.h"
#include "hostcalls/HostCalls.h"

#include "GSRoot.h"

#include <cstdlib>

namespace {

// The record of the 'SUCC' interface code.
// PLACEHOLDER: local until host/api/HostDialogs.h declares the user-control registration.
struct UserControlRegistration {
    // The host gets only the address of this record, so the order and widths of the fields are
    // part of the call.
    Int32 kind;
    Int16 dialogId;
    Int16 item;
};

// One side of a pen pair follows the other; the fill sample, when there is one, follows too.
void CopyPenItem(Int16 dialId, Int16 from, Int16 to, Int16 fillItem, Int16 slot)
{
    // The value passes unchecked from one item to the other: 7 in the source becomes 7 in the
    // target. A fillItem of 0 means there is no sample to recolour.
    const Int32 pen = DGGetItemValLong(dialId, from);
    DGSetItemValLong(dialId, to, pen);
    if (fillItem != 0)
        SetColourSwatch(dialId, fillItem, UInt16(pen), slot);
}

}  // namespace

Int16 DispatchSettingsDlgMessage(const SettingsDlgHandlers& handlers, Int16 message,
                                 Int16 dialId, Int16 item, void* userData, void* msgData)
{
    // Handlers take the record by reference, so without one no message reaches them.
    if (userData == nullptr)
        return 0;
    // The Show functions pass the address of the whole record. Reading it as the head works
    // because the head is the record's first and only base.
    SettingsDlgHead& data = *static_cast<SettingsDlgHead*>(userData);
    switch (message) {
        case DG_MSG_INIT:
            // Set before the init handler, which addresses its items through this id, as does the
            // position restore below.
            data.dialogId = dialId;
            if (handlers.init != nullptr)
                handlers.init(data);
            DGSetDialogClientSize(dialId, handlers.clientWidth, handlers.clientHeight, 0, false);
            RestoreDialogPosition(data);
            DGSetFocus(dialId, -1);
            return 0;
        case DG_MSG_CLOSE:
            // Accept must run before the id is cleared, because it still reads the items through
            // it. Any other closing item, the switch's 2 included, leaves the target unwritten.
            if (item == 1 && handlers.accept != nullptr)
                handlers.accept(data);
            data.dialogId = 0;
            return item;
        case DG_MSG_CLICK:
            // An answer of 0 keeps the dialog open.
            return handlers.click != nullptr ? handlers.click(data, item) : 0;
        case DG_MSG_CHANGE:
            if (handlers.change != nullptr)
                handlers.change(data, item);
            return 0;
        case DG_MSG_TRACK:
            if (handlers.track != nullptr)
                handlers.track(data, item);
            return 0;
        // msgData is cast only for this message and the update, each to its own type; the other
        // handlers do not receive it.
        case DG_MSG_GROW:
            if (handlers.grow != nullptr)
                handlers.grow(data, static_cast<DGGrowData*>(msgData));
            return 0;
        case DG_MSG_UPDATE:
            if (handlers.update != nullptr)
                handlers.update(data, item, static_cast<DGUserUpdateData*>(msgData));
            return 0;
        default:
            return 0;
    }
}

void RestoreDialogPosition(const SettingsDlgHead& data)
{
    // One non-zero coordinate is enough: x 0 with y 40 is restored, while 0 and 0 leave the dialog
    // where the host opened it.
    if (data.x != 0 || data.y != 0)
        DGSetDialogClientPosition(data.dialogId, 1, data.x, data.y);
}

void SaveDialogPosition(SettingsDlgHead& data)
{
    DGGetDialogClientPosition(data.dialogId, DG_POS_CLIENT, 1, &data.x, &data.y);
}

SettingsDlgHead& CopyDialogPosition(SettingsDlgHead& to, const SettingsDlgHead& from)
{
    // Only the coordinates move; the id and the switch flag stay those of each dialog.
    to.x = from.x;
    to.y = from.y;
    return to;
}

// The caller returns *result as its click answer. On false *result is untouched, so the caller
// must have given it a value beforehand.
bool SettingsDlgCommonClick(SettingsDlgHead& data, Int16 item, Int16 layerItem,
                            Int16 switchItem, void (*readItems)(SettingsDlgHead& data),
                            Int16* result)
{
    if (item == 1) {
        const bool usable =
            layerItem == 0 || CheckLayerUsable(Int16(DGGetItemValLong(data.dialogId, layerItem)));
        *result = usable ? 1 : 0;
        return true;
    }
    if (item == 2) {
        // The pair loop goes on while this flag is set, so Cancel has to clear it.
        data.switchRequested = 0;
        *result = 2;
        return true;
    }
    // A dialog without a switch button passes 0, which must match no item.
    if (switchItem != 0 && item == switchItem) {
        if (readItems != nullptr)
            readItems(data);
        // Reading the items and the position both need the open dialog, so they come before the
        // closing answer. The pair loop then copies work into the record the other dialog starts
        // from.
        SaveDialogPosition(data);
        data.switchRequested = 1;
        *result = 2;
        return true;
    }
    return false;
}

// Any mode other than default and creation gets the editing text. With a count of 12 it joins
// entry 19, "12" and entry 20.
MV_String SettingsDlgHeaderText(Int16 headerMode, Int32 editedEntityCount)
{
    if (headerMode == DialogHeader_Default)
        return MV_String("Default", MV_EncodingSystem);
    if (headerMode == DialogHeader_Creation)
        return LocalString(StringList::ToolTexts, 18);
    MV_String text = LocalString(StringList::ToolTexts, 19);
    text += FormatInteger(editedEntityCount, 0);
    text += LocalString(StringList::ToolTexts, 20);
    return text;
}

void SetSettingsDlgHeader(Int16 dialId, Int16 item, Int16 headerMode, Int32 editedEntityCount)
{
    DGSetItemText(dialId, item, TextUnits(SettingsDlgHeaderText(headerMode, editedEntityCount)));
}

void SetSettingsDlgStandardTexts(Int16 dialId, Int16 titleIndex)
{
    DGSetDialogTitle(dialId, TextUnits(LocalString(StringList::DialogTitles, titleIndex)));
    DGSetItemText(dialId, 1, TextUnits(CommonText(64)));
    DGSetItemText(dialId, 2, TextUnits(CommonText(5)));
}

void SetAdvancedDlgLogo(Int16 dialId, Int16 item, bool sosiMode, bool autVariant)
{
    SetItemIcon(dialId, item, sosiMode || autVariant ? 32524 : 32501);
}

void UpdateDialogBanner(SettingsDlgHead& /*data*/, Int16 item, const DGUserUpdateData* update)
{
    // User items other than the banner are left to their own handlers.
    if (item != 3)
        return;
    // The lookup runs at each redraw. An index below 1 makes DrawImageInUserItem return without
    // drawing.
    const Int32 index = FindLibPartIndex("DlgImg.jpg", PictureLibPartType);
    DrawImageInUserItem(update, index, true);
}

bool DrawImageInUserItem(const DGUserUpdateData* update, Int32 libPartIndex, bool fromFile)
{
    if (libPartIndex < 1 || update == nullptr || update->drawContext == nullptr)
        return false;
    API_PictureHandle picture{};
    bool read = false;
    if (fromFile) {
        MV_String path;
        // The file is loaded only if its path was found.
        read = GetLibPartFilePath(libPartIndex, &path) && LoadImageFile(path, &picture, false);
    } else {
        read = LoadLibPartPreview(libPartIndex, &picture);
    }
    if (!read)
        return false;
    // The absolute value makes the order of the edges irrelevant: left 10 and right 210 give a
    // width of 200, and so does the reverse.
    const Int16 width = Int16(std::abs(update->right - update->left));
    const Int16 height = Int16(std::abs(update->bottom - update->top));
    // DrawScaledBitmap takes the height before the width.
    const bool drawn = DrawScaledBitmap(update->drawContext, 0, 0, height, width, picture);
    // The picture is owned here and released whether or not the drawing worked, which is why the
    // result is kept first.
    BMKillHandle(&picture.handle);
    return drawn;
}

GSErrCode RegisterUserControl(Int32 kind, Int16 dialId, Int16 item)
{
    UserControlRegistration record{};
    record.kind = kind;
    record.dialogId = dialId;
    record.item = item;
    return ACAPI_Interface(APICode("SUCC"), &record);
}

// For the change message: the typed number goes to the control. PenPairControlTracked is the
// opposite direction, for the track message.
void PenPairEditChanged(Int16 dialId, Int16 editItem, Int16 controlItem, Int16 fillItem,
                        Int16 slot)
{
    CopyPenItem(dialId, editItem, controlItem, fillItem, slot);
}

void PenPairControlTracked(Int16 dialId, Int16 controlItem, Int16 editItem, Int16 fillItem,
                           Int16 slot)
{
    CopyPenItem(dialId, controlItem, editItem, fillItem, slot);
}

// The answer is the item the dialog closed with, as the dispatch returned it; the Show functions
// compare it with 1.
Int16 RunSettingsDlgModal(Int16 resourceId, DGDialCallBack proc, void* userData)
{
    const GSResModule module = ACAPI_GetOwnResModule();
    return DGModalDialog(module, resourceId, module, proc, userData);
}
