// common/ToolsPlt.cpp - the palette base: dialog life, dialog messages, host palette messages.
//
// The dialog manager sends the init message inside DGModelessInit and the close message inside
// DGModelessClose, so CurrentPalette and the registration follow the dialog itself, however it
// is closed.
#include "ToolsPlt.h"

#include "hostcalls/DialogCalls.h"
#include "hostcalls/HostCalls.h"

#include "common/Constants.h"

#include "HostDialogs.h"
#include "HostElements.h"

#include <cstring>

// Runs a modeless palette through two callbacks. Open passes the object itself to the dialog
// manager, whose messages PaletteDialogCallback turns into virtual calls. The init message makes
// that object CurrentPalette and registers it with the host, and PaletteHostCallback then finds it
// through this pointer, since the host passes only a reference number. The close message undoes
// both, so the object must stay alive until its dialog has closed.
MV_ToolsPlt* CurrentPalette = nullptr;

namespace {

constexpr Int16 NoItem = -1;  // a click on item 65535

void RebuildViews()
{
    API_RebuildPars pars{};
    // Rebuilds the views without asking for a full regeneration.
    pars.regenerate = false;
    ACAPI_Automate(APICode("RBLD"), &pars);
}

}  // namespace

MV_ToolsPlt::MV_ToolsPlt()
{
    // The mesh and the box have no initializers in the class, and Reset does not touch them, so
    // they get their idle values here.
    std::memset(&trackedMesh, 0, sizeof(trackedMesh));
    SetEmptyBox(trackedBox);
}

MV_ToolsPlt::~MV_ToolsPlt()
{
    // The qualified name makes it plain that only the base version runs; the derived part is
    // already destroyed at this point.
    MV_ToolsPlt::Reset();
    CurrentPalette = nullptr;
}

void MV_ToolsPlt::SetClientSize(Int16 dialog)
{
    DGSetDialogClientSize(dialog, clientWidth, clientHeight, 0, true);
}

void MV_ToolsPlt::Hide()
{
    DGHideModelessDialog(dialogId);
}

void MV_ToolsPlt::Show()
{
    DGShowModelessDialog(dialogId, 0);
}

void MV_ToolsPlt::Reset()
{
    dialogId = 0;
    firstOpen = true;
    // The resource id and client size are cleared too, so they must be set again before the next
    // Open.
    resourceId = 0;
    clientWidth = 0;
    clientHeight = 0;
    hostFlags = 0;
    allowHostClose = true;
    allowHostHide = true;
    allowHostDisable = true;
}

void MV_ToolsPlt::OnMessage(Int16 /*dialog*/, Int16 /*item*/) {}

void MV_ToolsPlt::SetFocus()
{
    if (dialogId != 0)
        DGSetFocus(dialogId, -1);
}

void MV_ToolsPlt::OnClosed() {}

void MV_ToolsPlt::ToggleVisible()
{
    if (dialogId == 0)
        return;
    // Visibility is asked of the dialog manager each time, so no flag of our own can fall out of
    // step with it.
    if (!DGIsModelessDialogVisible(dialogId))
        DGShowModelessDialog(dialogId, 0);
    else
        DGHideModelessDialog(dialogId);
    UpdateItems();
}

void MV_ToolsPlt::SetHidden(bool hide)
{
    if (dialogId == 0)
        return;
    if (!hide) {
        DGShowModelessDialog(dialogId, 0);
        UpdateItems();
        return;
    }
    if (DGIsModelessDialogVisible(dialogId)) {
        DGHideModelessDialog(dialogId);
        UpdateItems();
    }
}

void MV_ToolsPlt::EnableItems(bool enable)
{
    if (dialogId != 0)
        DGSetItemEnable(dialogId, 0, enable);
}

void MV_ToolsPlt::Open()
{
    const GSResModule module = ACAPI_GetOwnResModule();
    // The init message arrives inside this call, while dialogId is still 0; code reached from it
    // must use the dialog number passed with the message.
    dialogId = DGModelessInit(module, resourceId, module, PaletteDialogCallback, this, 1);
    if (dialogId != 0) {
        UpdateItems();
        UpdateState();
        RebuildViews();
    }
    firstOpen = false;
}

void MV_ToolsPlt::Close()
{
    if (dialogId != 0)
        DGModelessClose(dialogId);
    // For an open dialog the close message has already reset the fields; repeating it covers a
    // palette that was not open.
    Reset();
    CurrentPalette = nullptr;
}

void MV_ToolsPlt::UpdateItems() {}

void MV_ToolsPlt::UpdateState() {}

Int32 MV_ToolsPlt::ItemClicked(Int16 /*item*/, void* /*data*/)
{
    return 0;
}

void MV_ToolsPlt::ItemChanged(Int16 /*item*/, void* /*data*/) {}

void MV_ToolsPlt::NullMessage() {}

void MV_ToolsPlt::Message15(void* /*data*/) {}

void MV_ToolsPlt::UpdateUserItem(Int16 /*item*/, void* /*data*/) {}

bool MV_ToolsPlt::IsVisible() const
{
    return dialogId != 0 && DGIsModelessDialogVisible(dialogId);
}

Int16 PaletteDialogCallback(Int16 message, Int16 dialog, Int16 item, void* userData,
                            void* msgData)
{
    auto* palette = static_cast<MV_ToolsPlt*>(userData);
    if (palette == nullptr)
        return 0;
    palette->OnMessage(dialog, item);
    switch (message) {
    case DG_MSG_NULL:
        palette->NullMessage();
        return 0;
    case DG_MSG_INIT:
        CurrentPalette = palette;
        // The dialog number becomes the host's reference id, which PaletteHostCallback later
        // compares with dialogId.
        ACAPI_RegisterModelessWindow(dialog, PaletteHostCallback, Int32(palette->hostFlags),
                                     &APINULLGuid);
        palette->SetClientSize(dialog);
        palette->SetFocus();
        return 0;
    case DG_MSG_CLOSE:
        palette->UpdateItems();
        // Must come before Reset, which sets dialogId to 0 and would lose the id to unregister.
        ACAPI_UnregisterModelessWindow(palette->dialogId);
        palette->Reset();
        palette->OnClosed();
        CurrentPalette = nullptr;
        return 0;
    case DG_MSG_CLICK:
        if (item == NoItem)
            return -1;
        // Keeps the low 16 bits: 65537 gives 1, and -1 stays -1.
        return Int16(UInt16(UInt32(palette->ItemClicked(item, msgData)) & 0xFFFF));
    case DG_MSG_CHANGE:
        palette->ItemChanged(item, msgData);
        return 0;
    case DG_MSG_PASSEDON:
        palette->Message15(msgData);
        return 0;
    case DG_MSG_UPDATE:
        palette->UpdateUserItem(item, msgData);
        return 0;
    default:
        return 0;
    }
}

GSErrCode PaletteHostCallback(Int32 referenceId, Int32 message)
{
    MV_ToolsPlt* palette = CurrentPalette;
    if (palette == nullptr || referenceId != palette->dialogId)
        return NoError;
    switch (message) {
    case PaletteMsg_Close:
        if (palette->allowHostClose)
            palette->Close();
        break;
    case PaletteMsg_HideBegin:
    case PaletteMsg_HideEnd:
        if (palette->allowHostHide)
            palette->SetHidden(message == PaletteMsg_HideBegin);
        break;
    case PaletteMsg_DisableBegin:
    case PaletteMsg_DisableEnd:
        // The end message enables the items and the begin message disables them, hence the
        // comparison with DisableEnd.
        if (palette->allowHostDisable)
            palette->EnableItems(message == PaletteMsg_DisableEnd);
        break;
    default:
        break;
    }
    return NoError;
}
