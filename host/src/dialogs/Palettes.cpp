// host/src/dialogs/Palettes.cpp - modeless dialogs, palettes registered with the host, palette messages.
//
// A modeless dialog stays open across user actions until DGModelessClose; its init and close
// messages are sent inside DGModelessInit and DGModelessClose. Registered palettes receive the
// host's palette messages: hide and show again when the front window changes to a kind their
// flags leave out or include, the others when a scenario sends them.
#include "DialogState.h"
#include "Host.h"

namespace StandIn {

namespace {

// Finds modeless dialogs by id in the shared list of open dialogs, opens and closes them, lets
// scripted steps click and type into them, and passes messages to callbacks registered by
// reference id. A dialog joins the open list before its init message and leaves it after its close
// message, so a handler can look itself up during both. Closed dialogs move to a second list that
// DisposeClosedDialogs empties, so pointers are checked again after each call that may run a
// handler. Registered palettes are a separate table: they carry window flags and a hidden mark,
// and nothing here ties them to a dialog id.
OpenDialog* FindModeless(Int16 dialId)
{
    for (auto& dialog : Dialogs().open)
        if (dialog->modeless && dialog->parent == nullptr && dialog->id == dialId)
            return dialog.get();
    return nullptr;
}

// Lookup for calls that need an open dialog: a miss is reported as a scenario failure under the
// name of the call, and the caller still has to handle the null result.
OpenDialog* ModelessOrReport(Int16 dialId, const char* call)
{
    OpenDialog* dialog = FindModeless(dialId);
    if (dialog == nullptr)
        ReportScenarioFailure(std::string(call) + ": no modeless dialog " +
                              std::to_string(dialId) + " is open");
    return dialog;
}

// The flag of the window kinds a palette is offered in.
Int32 WindowFlag(Int32 windowType)
{
    switch (windowType) {
    case APIWind_FloorPlanID: return PaletteFlag_FloorPlan;
    case APIWind_SectionID:
    case 10:  // elevation
    case 11:  // interior elevation
        return PaletteFlag_Section;
    case APIWind_3DModelID: return PaletteFlag_3D;
    case APIWind_WorksheetID: return PaletteFlag_Worksheet;
    default: return 0;
    }
}

// Sends one message to one palette. An id that is gone is skipped silently, because callers
// collect their ids first and an earlier callback may have unregistered a later one.
void Deliver(Int32 referenceId, Int32 message)
{
    auto& palettes = Dialogs().palettes;
    const auto it = palettes.find(referenceId);
    if (it == palettes.end())
        return;
    // The mark is set before the callback runs, so a window notification raised from inside the
    // callback already sees the new state and does not send the same message again.
    if (message == PaletteMsg_HideBegin)
        it->second.hiddenByHost = true;
    else if (message == PaletteMsg_HideEnd)
        it->second.hiddenByHost = false;
    const HostPaletteCallback callback = it->second.callback;  // the entry may go meanwhile
    // The depth counts callbacks in progress, so the raise and the drop must stay paired around
    // the call.
    ++Dialogs().callbackDepth;
    callback(referenceId, message);
    --Dialogs().callbackDepth;
}

GSErrCode RegisterModelessWindow(API_Token token, Int32 referenceId, HostPaletteCallback callback,
                                 Int32 flags, const API_Guid* /*paletteGuid*/)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (callback == nullptr)
        return APIERR_BADPARS;
    // Registering an id again replaces its callback and flags and clears the hidden mark, so a
    // palette hidden by the host counts as shown afterwards.
    Dialogs().palettes[referenceId] = RegisteredPalette{callback, flags, false};
    return NoError;
}

GSErrCode UnregisterModelessWindow(API_Token token, Int32 referenceId)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    // The erase count tells whether the id was registered; a second unregister of the same id
    // gives APIERR_BADID.
    return Dialogs().palettes.erase(referenceId) != 0 ? NoError : APIERR_BADID;
}

}  // namespace

void FillPaletteSlots(std::vector<void*>& table)
{
    FillSlot(table, Slot_RegisterModelessWindow, RegisterModelessWindow);
    FillSlot(table, Slot_UnregisterModelessWindow, UnregisterModelessWindow);
}

// Both outputs are optional, and neither is written when the dialog is not open.
bool ModelessDialogState(Int16 dialId, ShownDialog* state, bool* visible)
{
    const OpenDialog* dialog = FindModeless(dialId);
    if (dialog == nullptr)
        return false;
    if (state != nullptr)
        *state = Snapshot(*dialog);
    if (visible != nullptr)
        *visible = dialog->visible;
    return true;
}

std::vector<Int16> OpenModelessDialogs()
{
    std::vector<Int16> ids;
    for (const auto& dialog : Dialogs().open)
        if (dialog->modeless && dialog->parent == nullptr)
            ids.push_back(dialog->id);
    return ids;
}

// Clicks an item as the scripted user would: a hidden palette and a missing, hidden or disabled
// item are refused with a text in error, which must not be null.
bool ClickModelessItem(Int16 dialId, Int16 item, UInt32 modifiers, std::string* error)
{
    // Dialogs closed earlier are cleared out before any pointer is taken, so the lookup below
    // starts from a settled list.
    DisposeClosedDialogs();
    OpenDialog* dialog = FindModeless(dialId);
    if (dialog == nullptr || !dialog->visible) {
        *error = "palette " + std::to_string(dialId) + (dialog ? " is hidden" : " is not open");
        return false;
    }
    ItemState* state = nullptr;
    for (ItemState& s : dialog->items)
        if (s.resource.id == item)
            state = &s;
    if (state == nullptr || !state->visible || !state->enabled) {
        *error = "palette " + std::to_string(dialId) + " item " + std::to_string(item) +
                 (state == nullptr ? " does not exist" : state->visible ? " is disabled"
                                                                        : " is hidden");
        return false;
    }
    // An answer of 0 or -1 leaves the palette open; any other answer closes it, unless the handler
    // has closed it already. Comparing the pointer as well as the id also covers a handler that
    // closed the dialog and opened a new one under the same id, which must stay open.
    const Int16 answer = ClickItem(*dialog, *state, modifiers);
    // The dialog may have closed itself meanwhile; it is then among the closed ones.
    if (answer != 0 && answer != -1 && FindModeless(dialId) == dialog)
        DGModelessClose(dialId);
    DisposeClosedDialogs();
    return true;
}

// Runs one step given as text. A click goes through ClickModelessItem; a value or text is written
// to the item first and then announced with a change message, so the handler reads the new
// content.
bool ApplyModelessStep(Int16 dialId, const std::string& stepText, std::string* error)
{
    DialogStep step;
    if (!ParseStep(stepText, &step, error))
        return false;
    if (step.kind != DialogStep::Click && step.kind != DialogStep::Value &&
        step.kind != DialogStep::Text) {
        *error = "a palette step is click ITEM, value ITEM NUMBER or text ITEM TEXT";
        return false;
    }
    if (step.kind == DialogStep::Click)
        return ClickModelessItem(dialId, step.item, 0, error);
    DisposeClosedDialogs();
    OpenDialog* dialog = FindModeless(dialId);
    ItemState* state = nullptr;
    if (dialog != nullptr)
        for (ItemState& s : dialog->items)
            if (s.resource.id == step.item)
                state = &s;
    // The tests run left to right, so dialog and state are read only once they are known not to be
    // null.
    if (dialog == nullptr || !dialog->visible || state == nullptr || !state->visible ||
        !state->enabled) {
        *error = "palette " + std::to_string(dialId) + " item " + std::to_string(step.item) +
                 " cannot be typed into";
        return false;
    }
    if (step.kind == DialogStep::Value)
        SetItemValue(*dialog, *state, step.value);
    else
        state->text = step.text;
    SendDialogMessage(*dialog, DG_MSG_CHANGE, step.item, nullptr);
    DisposeClosedDialogs();
    return true;
}

// Clicks the item that shows this tooltip, but only when exactly one item on the visible palettes
// does; with several, the error lists each as dialog/item, such as 100/3 100/7. An empty tooltip
// matches nothing.
bool ClickModelessTooltip(const std::string& tooltip, UInt32 modifiers, std::string* error)
{
    std::vector<std::pair<Int16, Int16>> found;  // dialog, item
    for (const auto& dialog : Dialogs().open)
        if (dialog->modeless && dialog->parent == nullptr && dialog->visible && !dialog->closing)
            for (const ItemState& item : dialog->items)
                if (!tooltip.empty() && ToUtf8(ItemTooltip(item)) == tooltip)
                    found.emplace_back(dialog->id, item.resource.id);
    if (found.size() != 1) {
        *error = found.empty() ? "no open palette has an item with the tooltip \"" + tooltip + "\""
                               : "the tooltip \"" + tooltip + "\" is shown by more than one item:";
        for (const auto& [dialog, item] : found)
            *error += " " + std::to_string(dialog) + "/" + std::to_string(item);
        return false;
    }
    return ClickModelessItem(found.front().first, found.front().second, modifiers, error);
}

// Lists palettes without a single enabled item that a user could operate. Hidden palettes are
// included, and so is one holding only texts, icons, pictures, groups and separators, since those
// kinds never count as enabled.
std::vector<Int16> DisabledPalettes()
{
    std::vector<Int16> ids;
    for (const auto& dialog : Dialogs().open) {
        if (!dialog->modeless || dialog->parent != nullptr || dialog->closing)
            continue;
        bool enabled = false;
        for (const ItemState& item : dialog->items) {
            switch (item.resource.kind) {
            case DG_ITEM_TEXT:
            case DG_ITEM_ICON:
            case DG_ITEM_PICTURE:
            case DG_ITEM_GROUP:
            case DG_ITEM_SEPARATOR:
                break;
            default:
                enabled = enabled || item.enabled;
            }
        }
        if (!enabled)
            ids.push_back(dialog->id);
    }
    return ids;
}

// Both pointers must be valid: they are written even when the dialog is not open, then with 0.
bool ModelessDialogPosition(Int16 dialId, Int16* x, Int16* y)
{
    const OpenDialog* dialog = FindModeless(dialId);
    *x = dialog ? dialog->x : 0;
    *y = dialog ? dialog->y : 0;
    return dialog != nullptr;
}

std::vector<Int32> RegisteredPalettes()
{
    std::vector<Int32> ids;
    for (const auto& [id, palette] : Dialogs().palettes)
        ids.push_back(id);
    return ids;
}

// The result 0 stands both for an unknown id and for a palette registered without flags.
Int32 RegisteredPaletteFlags(Int32 referenceId)
{
    const auto& palettes = Dialogs().palettes;
    const auto it = palettes.find(referenceId);
    return it == palettes.end() ? 0 : it->second.flags;
}

// Reference id 0 addresses all registered palettes. The result tells whether there was a target at
// the start, even if it was unregistered before its turn.
bool SendPaletteMessage(Int32 referenceId, Int32 message)
{
    DisposeClosedDialogs();
    // Ids are copied first because a callback may register or unregister palettes, which would
    // disturb a loop over the table itself.
    std::vector<Int32> targets;
    for (const auto& [id, palette] : Dialogs().palettes)
        if (referenceId == 0 || id == referenceId)
            targets.push_back(id);
    for (Int32 id : targets)
        Deliver(id, message);
    DisposeClosedDialogs();
    return !targets.empty();
}

// Sends only changes. A palette with just the floor plan flag gets HideBegin when a 3D window
// comes to the front, nothing when a section follows, and HideEnd when the floor plan returns.
void NotifyPalettesOfWindow(Int32 windowType)
{
    DisposeClosedDialogs();
    const Int32 flag = WindowFlag(windowType);
    // The messages are decided for all palettes before the first is sent, so no callback can
    // change the table during the loop or affect another palette's decision.
    std::vector<std::pair<Int32, Int32>> sends;
    for (const auto& [id, palette] : Dialogs().palettes) {
        const bool offered = (palette.flags & flag) != 0;
        if (!offered && !palette.hiddenByHost)
            sends.emplace_back(id, PaletteMsg_HideBegin);
        else if (offered && palette.hiddenByHost)
            sends.emplace_back(id, PaletteMsg_HideEnd);
    }
    for (const auto& [id, message] : sends)
        Deliver(id, message);
    DisposeClosedDialogs();
}

}  // namespace StandIn

using namespace StandIn;

extern "C" {

Int16 DGModelessInit(GSResModule resModule, Int16 dialId, GSResModule helpModule,
                     DGDialCallBack callback, void* userData, Int16 palette)
{
    if (FindModeless(dialId) != nullptr) {
        ReportScenarioFailure("DGModelessInit: dialog " + std::to_string(dialId) +
                              " is already open");
        return 0;
    }
    std::unique_ptr<OpenDialog> dialog =
        BuildCalledDialog("DGModelessInit", resModule, dialId, helpModule, callback, userData);
    if (dialog == nullptr)
        return 0;
    dialog->modeless = true;
    dialog->palette = dialog->palette || palette != 0;
    // The reference stays valid after the move, because only the owning pointer goes into the list
    // and the dialog itself keeps its address.
    OpenDialog& d = *dialog;
    Dialogs().open.push_back(std::move(dialog));
    OpenTabPages(d);
    // The init handler may close its own dialog. From here on, d is read only after the lookup has
    // confirmed that it is still the open one, and a dialog closed during init makes the call
    // return 0.
    SendDialogMessage(d, DG_MSG_INIT, 0, nullptr);
    if (FindModeless(dialId) == &d && d.visible)
        UpdateUserItems(d);
    return FindModeless(dialId) == &d ? dialId : 0;
}

void DGModelessClose(Int16 dialId)
{
    OpenDialog* dialog = ModelessOrReport(dialId, "DGModelessClose");
    if (dialog == nullptr || dialog->closing)
        return;
    dialog->closing = true;  // a close from inside the close message does nothing more
    // The dialog is still in the open list here, so its handler can read items by dialog id.
    SendDialogMessage(*dialog, DG_MSG_CLOSE, 0, nullptr);
    DialogManagerState& state = Dialogs();
    // Saved after the close message, so the position kept is the one the dialog has once its
    // handler has finished.
    state.positions[dialId] = {dialog->x, dialog->y};
    CloseTabPages(*dialog);
    // Ownership passes from the open list to the closed one instead of ending here, since this
    // call may come from one of the dialog's own handlers.
    state.closed.push_back(TakeOpenDialog(dialog));
    DisposeClosedDialogs();
}

// A modeless dialog stops counting as open as soon as its close begins, while other dialogs count
// for as long as they are in the list.
bool DGIsDialogOpen(Int16 dialId)
{
    for (const auto& dialog : Dialogs().open)
        if (dialog->id == dialId && !(dialog->modeless && dialog->closing))
            return true;
    return false;
}

// Showing a dialog that is already visible does nothing; otherwise its user items are updated
// after the visible mark is set.
void DGShowModelessDialog(Int16 dialId, Int16 /*behindDialog*/)
{
    OpenDialog* dialog = ModelessOrReport(dialId, "DGShowModelessDialog");
    if (dialog == nullptr || dialog->visible)
        return;
    dialog->visible = true;
    UpdateUserItems(*dialog);
}

void DGHideModelessDialog(Int16 dialId)
{
    if (OpenDialog* dialog = ModelessOrReport(dialId, "DGHideModelessDialog"))
        dialog->visible = false;
}

bool DGIsModelessDialogVisible(Int16 dialId)
{
    const OpenDialog* dialog = FindModeless(dialId);
    return dialog != nullptr && dialog->visible;
}

}  // extern "C"
