// host/src/Dialogs.cpp - the headless dialog manager: modal runs, alerts, the scripted user.
//
// A modal dialog is built from the add-on's dialog resource, receives the init message, then
// the user item updates, and is then answered by the scripted user (StandInDialogs.h) before it
// receives the close message and returns its closing item. Nothing waits: a dialog without a
// fitting answer is reported and closed with Cancel at once.
#include "DialogState.h"
#include "Host.h"

#include <cstdio>

namespace StandIn {

namespace {

std::string Quoted(const std::u16string& text)
{
    return "\"" + ToUtf8(text) + "\"";
}

// Reads the title at the time of the call, so a report shows the title the add-on has set by then
// and not the one from the resource.
std::string DialogName(const OpenDialog& dialog)
{
    return "dialog " + std::to_string(dialog.id) + " " + Quoted(dialog.title);
}

// Copies the dialog's state into the history's own form, with texts as UTF-8, so that the record
// outlives the dialog. The answered flag isn't part of OpenDialog and has to be carried over by
// the caller.
ShownDialog Snapshot(const OpenDialog& dialog)
{
    ShownDialog shown;
    shown.id = dialog.id;
    shown.title = ToUtf8(dialog.title);
    shown.width = dialog.width;
    shown.height = dialog.height;
    shown.result = dialog.result;
    for (const ItemState& item : dialog.items) {
        ShownItem s;
        s.id = item.resource.id;
        s.kind = item.resource.kind;
        s.text = ToUtf8(item.text);
        s.value = item.value;
        s.enabled = item.enabled;
        s.visible = item.visible;
        s.image = item.image;
        for (const ListRowState& row : item.rows) {
            ShownRow r;
            for (const std::u16string& text : row.texts)
                r.texts.push_back(ToUtf8(text));
            r.icons = row.icons;
            r.selected = row.selected;
            s.rows.push_back(r);
        }
        for (const std::u16string& entry : item.entries)
            s.entries.push_back(ToUtf8(entry));
        shown.items.push_back(s);
    }
    return shown;
}

// The user item updates the host sends once a dialog is on screen.
void UpdateUserItems(OpenDialog& dialog)
{
    // The closing flag is tested before each item because the callback may close the dialog during
    // an update; the remaining items then get no message.
    for (size_t i = 0; i < dialog.items.size() && !dialog.closing; ++i) {
        const ItemState& item = dialog.items[i];
        if (item.resource.kind != DG_ITEM_USERITEM || !item.visible)
            continue;
        // The resource gives a position and a size, the message wants edges: left 10 and width 100
        // give a right edge of 110. The data lives on the stack, so the callback may use it only
        // during the call.
        DGUserUpdateData data{dialog.id,
                              item.resource.id,
                              item.resource.left,
                              item.resource.top,
                              Int16(item.resource.left + item.resource.width),
                              Int16(item.resource.top + item.resource.height),
                              nullptr};
        SendDialogMessage(dialog, DG_MSG_UPDATE, item.resource.id, &data);
    }
}

}  // namespace

// The state is made on the first call and shared from then on by the calls in both dialog sources.
DialogManagerState& Dialogs()
{
    static DialogManagerState state;
    return state;
}

void FillDialogSlots(std::vector<void*>& /*table*/) {}

void ResetDialogs()
{
    DialogManagerState& state = Dialogs();
    // Answers still queued mean that an expected dialog or alert never came, so they are reported
    // before the queue is cleared.
    for (const DialogAnswer& answer : state.answers)
        ReportScenarioFailure(answer.alert ? std::string("an announced alert was never shown")
                                           : "announced dialog " +
                                                 std::to_string(answer.dialogId) +
                                                 " was never shown");
    state.answers.clear();
    state.history.clear();
    state.open.clear();
}

// Dialogs and alerts take their answers from the front of this one queue, so answers must be
// queued in the order in which the windows will appear.
void QueueDialogAnswer(const DialogAnswer& answer)
{
    Dialogs().answers.push_back(answer);
}

size_t PendingDialogAnswers()
{
    return Dialogs().answers.size();
}

// Returns a copy. A dialog that is still running has only a placeholder in it, without title or
// items, until DGModalDialog stores the final state.
std::vector<ShownDialog> ShownDialogs()
{
    return Dialogs().history;
}

std::u16string TextFromUnits(const GS::UniChar* text)
{
    return text == nullptr ? std::u16string() : std::u16string(text);
}

Int32 CopyToUnits(const std::u16string& text, GS::UniChar* out, Int32 capacity)
{
    if (out != nullptr && capacity > 0) {
        // One unit is kept for the terminator. With capacity 4, a text of 5 units is cut to 3 plus
        // the zero, and the answer is still 5. A null out or a capacity of 0 only measures the
        // text.
        const size_t n = text.size() < size_t(capacity) - 1 ? text.size() : size_t(capacity) - 1;
        text.copy(out, n);
        out[n] = 0;
    }
    return Int32(text.size());
}

OpenDialog* FindDialog(Int16 dialId, const char* call)
{
    auto& open = Dialogs().open;
    // Searches from the last opened dialog down, so when two open dialogs have the same id the
    // inner one is found.
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if ((*it)->id == dialId)
            return it->get();
    ReportScenarioFailure(std::string(call) + ": dialog " + std::to_string(dialId) +
                          " is not open");
    return nullptr;
}

// When the dialog itself is missing, FindDialog has reported it and no second fault is added. The
// item list is filled before the dialog opens and not resized later, so the pointer holds until
// the dialog ends.
ItemState* FindItem(Int16 dialId, Int16 item, const char* call)
{
    OpenDialog* dialog = FindDialog(dialId, call);
    if (dialog == nullptr)
        return nullptr;
    for (ItemState& state : dialog->items)
        if (state.resource.id == item)
            return &state;
    ReportScenarioFailure(std::string(call) + ": dialog " + std::to_string(dialId) +
                          " has no item " + std::to_string(item));
    return nullptr;
}

void ItemState::Clamp()
{
    if (hasMinimum && value < minimum)
        value = minimum;
    // The maximum is applied last and so wins if the limits cross: with minimum 8 and maximum 5, a
    // value of 6 goes to 8 and then to 5.
    if (hasMaximum && value > maximum)
        value = maximum;
}

Int16 SendDialogMessage(OpenDialog& dialog, Int16 message, Int16 item, void* msgData)
{
    if (dialog.callback == nullptr)
        return 0;
    return dialog.callback(message, dialog.id, item, dialog.userData, msgData);
}

// Only marks the dialog; DGModalDialog removes it after the close message. If a callback aborts
// the dialog and then also answers a closing item, the abort stands because it came first.
void CloseDialog(OpenDialog& dialog, Int16 item)
{
    if (dialog.closing)
        return;
    dialog.closing = true;
    dialog.result = item;
}

}  // namespace StandIn

using namespace StandIn;

extern "C" Int16 DGModalDialog(GSResModule resModule, Int16 dialId, GSResModule /*helpModule*/,
                               DGDialCallBack callback, void* userData)
{
    const ResourceModule* module = FindResourceModule(resModule);
    // Without the resource there is nothing to build, so no message is sent, no history entry is
    // made and a queued answer stays in the queue.
    if (module == nullptr || module->dialogs.count(dialId) == 0) {
        ReportScenarioFailure("DGModalDialog: dialog " + std::to_string(dialId) +
                              " is not among the add-on's resources");
        return 0;
    }
    const DialogResource& resource = module->dialogs.at(dialId);
    auto dialog = std::make_unique<OpenDialog>();
    dialog->id = dialId;
    dialog->module = resModule;
    dialog->title = resource.title;
    dialog->width = resource.width;
    dialog->height = resource.height;
    dialog->callback = callback;
    dialog->userData = userData;
    // Each run works on its own copy of the resource's items, so what the add-on or the scripted
    // user changes is gone when the same dialog is opened again.
    for (const DialogItemResource& res : resource.items) {
        ItemState item;
        item.resource = res;
        item.text = res.text;
        item.value = res.value;
        item.minimum = res.minimum;
        item.maximum = res.maximum;
        item.hasMinimum = res.hasMinimum;
        item.hasMaximum = res.hasMaximum;
        dialog->items.push_back(std::move(item));
    }
    DialogManagerState& state = Dialogs();
    // The slot is kept as an index because nested dialogs and alerts add to the history during the
    // run, which can move its entries. Reserving it now also keeps the history in opening order.
    dialog->historySlot = state.history.size();
    state.history.push_back(ShownDialog{});
    state.history.back().id = dialId;
    state.open.push_back(std::move(dialog));
    // The reference stays good while nested dialogs grow the stack, since the vector holds
    // pointers and the dialog itself doesn't move.
    OpenDialog& d = *state.open.back();

    SendDialogMessage(d, DG_MSG_INIT, 0, nullptr);
    UpdateUserItems(d);
    // The callback may have closed the dialog during the init or update messages. The scripted
    // user then does nothing, and an answer queued for this dialog stays at the front.
    if (!d.closing)
        AnswerDialog(d);
    // Sent while the dialog is still on the stack, so the callback can read the final item values
    // through the DG calls. The result is settled by now, as a later close has no effect.
    SendDialogMessage(d, DG_MSG_CLOSE, d.result, nullptr);
    const Int16 result = d.result;
    ShownDialog& shown = state.history[d.historySlot];
    // Snapshot builds a fresh record, which would lose the mark AnswerDialog made in the history,
    // so the mark is saved and put back.
    const bool answered = shown.answered;
    shown = Snapshot(d);
    shown.answered = answered;
    // Destroys the dialog that d refers to, which is why the result and the snapshot are taken
    // before.
    state.open.pop_back();
    return result;
}

extern "C" void DGAbortModalDialog(Int16 dialId)
{
    if (OpenDialog* dialog = FindDialog(dialId, "DGAbortModalDialog"))
        CloseDialog(*dialog, 2);
}

namespace StandIn {

void AnswerDialog(OpenDialog& dialog)
{
    DialogManagerState& state = Dialogs();
    // Only the front answer counts. One that is meant for an alert or another dialog is left in
    // the queue for the window it belongs to.
    if (state.answers.empty() || state.answers.front().alert ||
        state.answers.front().dialogId != dialog.id) {
        ReportScenarioFailure("unexpected " + DialogName(dialog) + ": closed with Cancel");
        CloseDialog(dialog, 2);
        return;
    }
    // Copied and removed before any step runs, because a step's callback may open a nested dialog
    // or alert, which must find its own answer at the front.
    const DialogAnswer answer = state.answers.front();
    state.answers.pop_front();
    state.history[dialog.historySlot].answered = true;
    std::vector<DialogStep> steps = answer.steps;
    // An answer without steps stands for a single click on item 1.
    if (steps.empty())
        steps.push_back(DialogStep{DialogStep::Click, 1, 0, 0.0, {}});
    for (const DialogStep& step : steps) {
        if (dialog.closing) {
            ReportScenarioFailure(DialogName(dialog) + " closed before all its steps ran");
            return;
        }
        ItemState* item = FindItem(dialog.id, step.item, "scripted step");
        // FindItem has reported the missing item; the steps after it still run.
        if (item == nullptr)
            continue;
        const std::string where = DialogName(dialog) + " item " + std::to_string(step.item);
        // Handled ahead of the visible and enabled test, so this step closes the dialog even
        // through a hidden or disabled item. No click message is sent, but the item must exist.
        if (step.kind == DialogStep::Close) {
            CloseDialog(dialog, step.item);
            continue;
        }
        if (!item->visible || !item->enabled) {
            ReportScenarioFailure(where + (item->visible ? " is disabled" : " is hidden") +
                                  ": step skipped");
            continue;
        }
        const Int32 kind = item->resource.kind;
        switch (step.kind) {
        case DialogStep::Click: {
            // The state changes before the message goes out, so the callback reads the new value:
            // a checked box is already 0 when its click arrives.
            if (kind == DG_ITEM_CHECKBOX)
                item->value = item->value != 0.0 ? 0.0 : 1.0;
            else if (kind == DG_ITEM_RADIO)
                item->value = 1.0;
            // A callback answer other than 0 is the item the dialog closes with; 0 keeps it open
            // for the next step.
            const Int16 close = SendDialogMessage(dialog, DG_MSG_CLICK, step.item, nullptr);
            if (close != 0)
                CloseDialog(dialog, close);
            break;
        }
        case DialogStep::Select: {
            // Other kinds have nothing to select, so their count of 0 turns any Select step into a
            // reported fault.
            const size_t count = kind == DG_ITEM_LISTBOX ? item->rows.size()
                                 : kind == DG_ITEM_POPUP ? item->entries.size()
                                                         : 0;
            if (step.row < 1 || size_t(step.row) > count) {
                ReportScenarioFailure(where + " has no row " + std::to_string(step.row) +
                                      " to select");
                break;
            }
            if (kind == DG_ITEM_LISTBOX)
                for (size_t r = 0; r < item->rows.size(); ++r)
                    item->rows[r].selected = r + 1 == size_t(step.row);
            else
                item->value = step.row;
            // The answer to a change message is ignored, unlike that to a click; a callback that
            // wants to close the dialog here has to call DGAbortModalDialog.
            SendDialogMessage(dialog, DG_MSG_CHANGE, step.item, nullptr);
            break;
        }
        case DialogStep::Value:
            item->value = step.value;
            // The value is brought into range before the message, so the callback sees the same
            // number the item keeps.
            item->Clamp();
            SendDialogMessage(dialog, DG_MSG_CHANGE, step.item, nullptr);
            break;
        case DialogStep::Text:
            item->text = step.text;
            SendDialogMessage(dialog, DG_MSG_CHANGE, step.item, nullptr);
            break;
        case DialogStep::Close:
            break;
        }
    }
    // Ensures the modal run ends with a result even if no step closed the dialog, since nothing
    // else would.
    if (!dialog.closing) {
        ReportScenarioFailure(DialogName(dialog) +
                              " was still open after its scripted steps: closed with Cancel");
        CloseDialog(dialog, 2);
    }
}

}  // namespace StandIn

extern "C" Int16 DGAlert(Int16 kind, const GS::UniChar* title, const GS::UniChar* largeText,
                         const GS::UniChar* smallText, const GS::UniChar* button1,
                         const GS::UniChar* button2, const GS::UniChar* button3)
{
    ShownDialog shown;
    shown.alert = true;
    shown.alertKind = kind;
    shown.title = ToUtf8(TextFromUnits(title));
    shown.largeText = ToUtf8(TextFromUnits(largeText));
    shown.smallText = ToUtf8(TextFromUnits(smallText));
    // Null and empty buttons are left out, and the button numbers count the ones kept. With only
    // button1 and button3 given, the alert has two buttons and 2 means button3.
    for (const GS::UniChar* button : {button1, button2, button3})
        if (button != nullptr && button[0] != 0)
            shown.buttons.push_back(ToUtf8(button));
    // Gives the alert at least one button, so that the fallback to button 1 below names one that
    // exists.
    if (shown.buttons.empty())
        shown.buttons.push_back("OK");

    DialogManagerState& state = Dialogs();
    Int16 pressed = 1;
    const std::string name = "alert \"" + shown.title + "\" (\"" + shown.largeText + "\")";
    if (state.answers.empty() || !state.answers.front().alert) {
        ReportScenarioFailure("unexpected " + name + ": closed with its first button");
    } else {
        pressed = state.answers.front().button;
        state.answers.pop_front();
        shown.answered = true;
        // The answer has been used up by now and the alert counts as answered, even when its
        // button number doesn't fit and the first button is taken instead.
        if (pressed < 1 || size_t(pressed) > shown.buttons.size()) {
            ReportScenarioFailure(name + " has no button " + std::to_string(pressed) +
                                  ": closed with its first button");
            pressed = 1;
        }
    }
    shown.result = pressed;
    state.history.push_back(shown);
    return pressed;
}
