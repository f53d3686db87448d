// host/src/dialogs/Dialogs.cpp - the headless dialog manager: modal runs, alerts, the scripted user.
//
// A modal dialog is built from the add-on's dialog resource, receives the init message, then
// the user item updates, and is then answered by the scripted user (StandInDialogs.h) before it
// receives the close message and returns its closing item. Nothing waits: a dialog without a
// fitting answer is reported and closed with Cancel at once.
#include "DialogState.h"
#include "Host.h"
#include "ImageCodec.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace StandIn {

namespace {

// Runs an add-on's dialogs without a screen: each is built from its resource, driven through its
// callback by queued answers, and recorded for later queries. The state sits in the one object
// behind Dialogs(): the stack of open dialogs, the answer queue, the history and the remembered
// positions. Dialogs, alerts and colour dialogs each look only at the front answer and remove it
// when it fits, so answers must be queued in the order the dialogs appear. Callbacks can open
// further dialogs, so code that runs after one must not rely on references into the history.
// Mismatches go to ReportScenarioFailure and the run carries on with a default.
std::string Quoted(const std::u16string& text)
{
    return "\"" + ToUtf8(text) + "\"";
}

std::string DialogName(const OpenDialog& dialog)
{
    return "dialog " + std::to_string(dialog.id) + " " + Quoted(dialog.title);
}

}  // namespace

DialogManagerState& Dialogs()
{
    // Created on the first call and kept until the program ends, so a reference to it can be held
    // across callbacks. Elements of its vectors can still move.
    static DialogManagerState state;
    return state;
}

bool ShowsPicture(const DialogItemResource& item)
{
    switch (item.kind) {
    case DG_ITEM_ICON:
    case DG_ITEM_PICTURE:
    case DG_ITEM_ICONBUTTON:
    case DG_ITEM_ICONCHECK:
        return true;
    // These kinds exist with either a text or a picture, so the resource's own flag decides.
    case DG_ITEM_BUTTON:
    case DG_ITEM_CHECKBOX:
    case DG_ITEM_RADIO:
        return item.pictureStyle;
    default:
        return false;
    }
}

// Copies everything, with texts as UTF-8, so the result stays usable after the dialog is
// destroyed. It does not fill answered or disabledPalettes; DGModalDialog carries those over
// itself.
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
        s.picture = ShowsPicture(item.resource);
        s.tooltip = ToUtf8(ItemTooltip(item));
        for (const ListRowState& row : item.rows) {
            ShownRow r;
            for (const std::u16string& text : row.texts)
                r.texts.push_back(ToUtf8(text));
            r.icons = row.icons;
            r.selected = row.selected;
            r.value = row.userData;
            s.rows.push_back(r);
        }
        for (const std::u16string& entry : item.entries)
            s.entries.push_back(ToUtf8(entry));
        s.fontName = ToUtf8(item.fontName);
        s.fontSize = item.fontSize;
        s.rowHeight = item.rowHeight;
        s.left = item.resource.left;
        s.top = item.resource.top;
        s.width = item.resource.width;
        s.height = item.resource.height;
        s.controlStyle = item.controlStyle;
        // Every field gets an entry, with 0, 0 where no edges were set, so index 0 is field 1
        // whatever is missing.
        for (Int16 field = 1; field <= item.fieldCount; ++field) {
            const auto edges = item.fieldEdges.find(field);
            s.tabFields.push_back(edges != item.fieldEdges.end() ? edges->second
                                                                 : std::pair<Int16, Int16>{0, 0});
        }
        shown.items.push_back(s);
    }
    return shown;
}

// The index counts from 1: 2 picks help[1], while 0, a negative index or one past the end gives an
// empty text.
std::u16string ItemTooltip(const ItemState& item)
{
    return item.helpIndex >= 1 && size_t(item.helpIndex) <= item.help.size()
               ? item.help[size_t(item.helpIndex) - 1]
               : std::u16string();
}

void UpdateListCells(OpenDialog& dialog, ItemState& list, Int16 row, Int16 field)
{
    const Int16 dialogId = dialog.id;
    const Int16 itemId = list.resource.id;
    // Until a row height is set, a cell is given the height of the whole list.
    const Int16 height = list.rowHeight > 0 ? list.rowHeight : list.resource.height;
    for (const auto& [f, update] : list.fieldUpdates) {
        if (!update || (field != 0 && f != field))
            continue;
        // A field with edges 40 and 100 is 60 wide; one without edges takes the full width of the
        // list.
        const auto edges = list.fieldEdges.find(f);
        const Int16 width = edges == list.fieldEdges.end()
                                ? list.resource.width
                                : Int16(edges->second.second - edges->second.first);
        // The list may change while its cells are drawn: rows are counted again each time.
        for (size_t r = 1; r <= list.rows.size() && !dialog.closing; ++r) {
            if (row != 0 && size_t(row) != r)
                continue;
            // The cell key holds the row in the upper 16 bits and the field in the lower ones: row
            // 2, field 3 gives 131075. The cast to UInt16 stops a negative field from spreading
            // its sign over the row bits.
            ListCellUpdate data{dialogId, itemId, Int16(r), f, width, height,
                                OpenDrawContext(dialogId, itemId, Int32(r) << 16 | UInt16(f))};
            SendDialogMessage(dialog, DG_MSG_UPDATE, itemId, &data);
            // Each cell has its own drawing context, open only while its callback runs.
            CloseDrawContext(data.drawContext);
        }
    }
}

void UpdateUserItems(OpenDialog& dialog, Int16 only)
{
    const Int16 dialogId = dialog.id;
    // Indexes, not references: a callback may add nothing to the items, but may close.
    for (size_t i = 0; i < dialog.items.size() && !dialog.closing; ++i) {
        ItemState& item = dialog.items[i];
        if (!item.visible || (only != 0 && item.resource.id != only))
            continue;
        // A list box gets no update of its own; its flagged cells are sent one by one instead.
        if (item.resource.kind == DG_ITEM_LISTBOX) {
            UpdateListCells(dialog, item, 0, 0);
            continue;
        }
        if (item.resource.kind != DG_ITEM_USERITEM)
            continue;
        const Int16 itemId = item.resource.id;
        // The data holds edges, not sizes: left 10 with width 80 gives a right edge of 90.
        DGUserUpdateData data{dialogId,
                              itemId,
                              item.resource.left,
                              item.resource.top,
                              Int16(item.resource.left + item.resource.width),
                              Int16(item.resource.top + item.resource.height),
                              OpenDrawContext(dialogId, itemId)};
        SendDialogMessage(dialog, DG_MSG_UPDATE, itemId, &data);
        CloseDrawContext(data.drawContext);
    }
}

// Copies the resource into a fresh dialog, so later changes to items leave the module as it was.
// The dialog is neither opened nor given a callback here.
std::unique_ptr<OpenDialog> BuildDialog(GSResModule resModule, Int16 dialId,
                                        GSResModule helpModule)
{
    const ResourceModule* module = FindResourceModule(resModule);
    if (module == nullptr || module->dialogs.count(dialId) == 0)
        return nullptr;
    const DialogResource& resource = module->dialogs.at(dialId);
    // A help module that is absent, or has nothing for this dialog, is no error: the items simply
    // have no help texts.
    const ResourceModule* helpRes = FindResourceModule(helpModule);
    const std::map<Int16, std::vector<std::u16string>>* help = nullptr;
    if (helpRes != nullptr && helpRes->itemHelp.count(dialId) != 0)
        help = &helpRes->itemHelp.at(dialId);
    auto dialog = std::make_unique<OpenDialog>();
    dialog->id = dialId;
    dialog->module = resModule;
    dialog->title = resource.title;
    dialog->width = resource.width;
    dialog->height = resource.height;
    dialog->palette = resource.kind == DG_DIALOG_PALETTE;
    dialog->helpModule = helpModule;
    if (module->tabPages.count(dialId) != 0)
        dialog->pages = module->tabPages.at(dialId);
    // Positions are kept by dialog id alone. A dialog that has not been closed before starts at 0,
    // 0.
    const auto position = Dialogs().positions.find(dialId);
    if (position != Dialogs().positions.end()) {
        dialog->x = position->second.first;
        dialog->y = position->second.second;
    }
    for (const DialogItemResource& res : resource.items) {
        ItemState item;
        item.resource = res;
        item.text = res.text;
        item.value = res.value;
        item.minimum = res.minimum;
        item.maximum = res.maximum;
        item.hasMinimum = res.hasMinimum;
        item.hasMaximum = res.hasMaximum;
        if (help != nullptr && help->count(res.id) != 0)
            item.help = help->at(res.id);
        // A tab control's value is its current page, so the range comes from the number of pages
        // that name this item and replaces the resource's. Three pages give 1 to 3, starting at 1;
        // no pages give 0 to 0.
        if (res.kind == DG_ITEM_TABCONTROL) {
            Int16 count = 0;
            for (const auto& page : dialog->pages)
                count = Int16(count + (page.first == res.id ? 1 : 0));
            item.hasMinimum = item.hasMaximum = true;
            item.minimum = count > 0 ? 1.0 : 0.0;
            item.maximum = count;
            item.value = item.minimum;
        }
        dialog->items.push_back(std::move(item));
    }
    return dialog;
}

std::unique_ptr<OpenDialog> BuildCalledDialog(const char* call, GSResModule resModule,
                                              Int16 dialId, GSResModule helpModule,
                                              DGDialCallBack callback, void* userData)
{
    std::unique_ptr<OpenDialog> dialog = BuildDialog(resModule, dialId, helpModule);
    // The failure is reported under the name of the calling function, so callers need only test
    // for null.
    if (dialog == nullptr) {
        ReportScenarioFailure(std::string(call) + ": dialog " + std::to_string(dialId) +
                              " is not among the add-on's resources");
        return nullptr;
    }
    dialog->callback = callback;
    dialog->userData = userData;
    return dialog;
}

void OpenTabPages(OpenDialog& dialog)
{
    for (const auto& [tabItem, pageId] : dialog.pages) {
        const ResourceModule* module = FindResourceModule(dialog.module);
        std::unique_ptr<OpenDialog> page = BuildDialog(dialog.module, pageId, dialog.helpModule);
        // The null test must come first: a page that was built proves that the module exists and
        // holds pageId, which the second half relies on.
        if (page == nullptr || module->dialogs.at(pageId).kind != DG_DIALOG_TABPAGE) {
            ReportScenarioFailure("dialog " + std::to_string(dialog.id) + ": tab page " +
                                  std::to_string(pageId) + " of item " +
                                  std::to_string(tabItem) + " is no tab page resource");
            continue;
        }
        // Pages share the callback and user data of their dialog; the callback tells them apart by
        // the dialog id that SendDialogMessage passes.
        page->callback = dialog.callback;
        page->userData = dialog.userData;
        page->modeless = dialog.modeless;
        // The open dialogs are held by pointer, so this address stays good when the push below
        // makes the vector grow. CloseTabPages finds the pages by it.
        page->parent = &dialog;
        Dialogs().open.push_back(std::move(page));
    }
}

void CloseTabPages(const OpenDialog& dialog)
{
    DialogManagerState& state = Dialogs();
    // The pages are collected first because TakeOpenDialog erases from state.open, which would
    // upset a loop running over it.
    std::vector<const OpenDialog*> pages;
    for (const auto& open : state.open)
        if (open->parent == &dialog)
            pages.push_back(open.get());
    for (const OpenDialog* page : pages) {
        std::unique_ptr<OpenDialog> taken = TakeOpenDialog(page);
        // A modeless page is parked rather than destroyed, as its callback may still be running;
        // DisposeClosedDialogs frees it later.
        if (taken->modeless) {
            state.closed.push_back(std::move(taken));
            continue;
        }
        // The page is recorded just before taken goes out of scope and destroys it.
        state.history.push_back(Snapshot(*taken));
    }
}

void SetItemValue(OpenDialog& dialog, ItemState& item, double value)
{
    // Rounding comes before the range check, and halves go away from zero: 2.5 becomes 3.
    item.value = item.resource.integer ? std::round(value) : value;
    // Clamping can bring back a fraction, which the next step removes. With a maximum of 7.5, 9
    // becomes 7.5 and then 7; with a minimum of 2.5, 1 becomes 2.5 and then 3.
    item.Clamp();
    // A bound that is no whole number keeps an integer edit at the whole number inside it.
    if (item.resource.integer && item.value != std::round(item.value))
        item.value = item.hasMaximum && item.value >= item.maximum ? std::floor(item.value)
                                                                   : std::ceil(item.value);
    // Group 0 means the button belongs to no group, so it clears no others. The cleared buttons
    // get no message.
    if (item.resource.kind == DG_ITEM_RADIO && item.value != 0.0 && item.resource.radioGroup != 0)
        for (ItemState& other : dialog.items)
            if (&other != &item && other.resource.kind == DG_ITEM_RADIO &&
                other.resource.radioGroup == item.resource.radioGroup)
                other.value = 0.0;
}

// The item's state changes before the message goes out, so the callback already reads the new
// value or selection.
Int16 ClickItem(OpenDialog& dialog, ItemState& item, UInt32 modifiers, Int16 row, Int16 x)
{
    const Int32 kind = item.resource.kind;
    // Row 0 or a row past the end leaves the selection as it was; a valid row becomes the only
    // selected one.
    if (kind == DG_ITEM_LISTBOX && row >= 1 && size_t(row) <= item.rows.size())
        for (size_t r = 0; r < item.rows.size(); ++r)
            item.rows[r].selected = r + 1 == size_t(row);
    if (kind == DG_ITEM_CHECKBOX)
        item.value = item.value != 0.0 ? 0.0 : 1.0;
    else if (kind == DG_ITEM_RADIO)
        SetItemValue(dialog, item, 1.0);
    const Int16 itemId = item.resource.id;
    // An icon check reports a change instead of a click, and the callback's answer is dropped, so
    // it cannot close the dialog this way. lastClick is not updated either.
    if (kind == DG_ITEM_ICONCHECK) {
        item.value = item.value != 0.0 ? 0.0 : 1.0;
        SendDialogMessage(dialog, DG_MSG_CHANGE, itemId, nullptr);
        return 0;
    }
    const bool list = kind == DG_ITEM_LISTBOX;
    DGItemClickData data{dialog.id, itemId, modifiers, list ? row : Int16(0), list ? x : Int16(0)};
    // Stored before the callback runs, with the item's top left corner as the position; the x of a
    // list click is passed only in the click data.
    dialog.lastClick = DGMousePosData{dialog.id, itemId, Int16(item.resource.left),
                                      Int16(item.resource.top), modifiers};
    return SendDialogMessage(dialog, DG_MSG_CLICK, itemId, &data);
}

// Hands ownership to the caller, so ignoring the result destroys the dialog. The pointer is only
// compared, and null comes back when it is not among the open ones.
std::unique_ptr<OpenDialog> TakeOpenDialog(const OpenDialog* dialog)
{
    auto& open = Dialogs().open;
    for (auto it = open.begin(); it != open.end(); ++it)
        if (it->get() == dialog) {
            std::unique_ptr<OpenDialog> taken = std::move(*it);
            open.erase(it);
            return taken;
        }
    return nullptr;
}

void DisposeClosedDialogs()
{
    // At a depth above 0, one of these dialogs may have its callback on the call stack, and
    // freeing it would pull the data from under that callback.
    if (Dialogs().callbackDepth == 0)
        Dialogs().closed.clear();
}

void ResetDialogs()
{
    DialogManagerState& state = Dialogs();
    // Answers still queued belong to dialogs that did not appear, so each is reported before the
    // queue is emptied.
    for (const DialogAnswer& answer : state.answers)
        ReportScenarioFailure(answer.alert   ? std::string("an announced alert was never shown")
                              : answer.color ? std::string("an announced colour dialog was never shown")
                              : !answer.hostDialog.empty()
                                  ? "an announced " + answer.hostDialog + " dialog was never shown"
                                             : "announced dialog " +
                                                   std::to_string(answer.dialogId) +
                                                   " was never shown");
    state.answers.clear();
    state.history.clear();
    // Dialogs still open are destroyed without a close message to their callbacks.
    state.open.clear();
    state.closed.clear();
    state.positions.clear();
    state.drawings.clear();
    state.palettes.clear();
    state.menuTexts.clear();
    state.hostDialogs.clear();
    state.shellRequests.clear();
    ResetImages();
}

void QueueDialogAnswer(const DialogAnswer& answer)
{
    Dialogs().answers.push_back(answer);
}

size_t PendingDialogAnswers()
{
    return Dialogs().answers.size();
}

// Returns a copy, so dialogs shown later do not alter a list already taken.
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
        // One unit is kept for the terminator. With capacity 4, "hello" is cut to "hel" but 5 is
        // returned, so a result equal to or above the capacity tells the caller that the text was
        // cut.
        const size_t n = text.size() < size_t(capacity) - 1 ? text.size() : size_t(capacity) - 1;
        text.copy(out, n);
        out[n] = 0;
    }
    return Int32(text.size());
}

OpenDialog* FindDialog(Int16 dialId, const char* call)
{
    auto& open = Dialogs().open;
    // The search runs from the newest dialog down, so when an id is open twice the later one is
    // found.
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if ((*it)->id == dialId)
            return it->get();
    ReportScenarioFailure(std::string(call) + ": dialog " + std::to_string(dialId) +
                          " is not open");
    return nullptr;
}

ItemState* FindItem(Int16 dialId, Int16 item, const char* call)
{
    OpenDialog* dialog = FindDialog(dialId, call);
    // FindDialog has already reported this failure, so nothing is added here.
    if (dialog == nullptr)
        return nullptr;
    for (ItemState& state : dialog->items)
        if (state.resource.id == item)
            return &state;
    ReportScenarioFailure(std::string(call) + ": dialog " + std::to_string(dialId) +
                          " has no item " + std::to_string(item));
    return nullptr;
}

// The maximum is tested last and therefore wins if the bounds cross: with minimum 10 and maximum
// 5, a value of 7 ends at 5.
void ItemState::Clamp()
{
    if (hasMinimum && value < minimum)
        value = minimum;
    if (hasMaximum && value > maximum)
        value = maximum;
}

Int16 SendDialogMessage(OpenDialog& dialog, Int16 message, Int16 item, void* msgData)
{
    if (dialog.callback == nullptr)
        return 0;
    DialogManagerState& state = Dialogs();
    // Counts callbacks nested in one another, as when one opens a second dialog;
    // DisposeClosedDialogs waits for 0.
    ++state.callbackDepth;
    const Int16 answer = dialog.callback(message, dialog.id, item, dialog.userData, msgData);
    --state.callbackDepth;
    return answer;
}

void GrowDialog(OpenDialog& dialog, Int16 dx, Int16 dy)
{
    const Int16 width = Int16(std::max(1, dialog.width + dx));
    const Int16 height = Int16(std::max(1, dialog.height + dy));
    // Reports the growth actually made, not the one asked for: a width of 100 with dx -150 becomes
    // 1, and the message says -99. It must be built before the old size is overwritten below.
    DGGrowData grow{2, 1, 0, Int16(width - dialog.width), Int16(height - dialog.height)};
    dialog.width = width;
    dialog.height = height;
    SendDialogMessage(dialog, DG_MSG_GROW, 0, &grow);
}

// Only marks the dialog. The update loops and AnswerDialog stop when they see the mark, and
// DGModalDialog later takes a modal dialog off the stack.
void CloseDialog(OpenDialog& dialog, Int16 item)
{
    if (dialog.closing)
        return;
    dialog.closing = true;
    dialog.result = item;
}

}  // namespace StandIn

using namespace StandIn;

extern "C" Int16 DGModalDialog(GSResModule resModule, Int16 dialId, GSResModule helpModule,
                               DGDialCallBack callback, void* userData)
{
    std::unique_ptr<OpenDialog> dialog =
        BuildCalledDialog("DGModalDialog", resModule, dialId, helpModule, callback, userData);
    if (dialog == nullptr)
        return 0;
    DialogManagerState& state = Dialogs();
    // The history entry is reserved before any callback runs, so dialogs opened from inside this
    // one are listed after it. An index is kept because their entries can make the vector
    // reallocate.
    dialog->historySlot = state.history.size();
    state.history.push_back(ShownDialog{});
    state.history.back().id = dialId;
    state.history.back().disabledPalettes = DisabledPalettes();
    // Taken before the pointer is moved into the stack; the object itself stays where it is.
    OpenDialog& d = *dialog;
    state.open.push_back(std::move(dialog));
    OpenTabPages(d);

    SendDialogMessage(d, DG_MSG_INIT, 0, nullptr);
    UpdateUserItems(d);
    // The init or update callback may already have closed the dialog. No answer is consumed then,
    // and one queued for it stays at the front.
    if (!d.closing)
        AnswerDialog(d);
    // The dialog and its pages are still open here, so the callback can read their items one last
    // time.
    SendDialogMessage(d, DG_MSG_CLOSE, d.result, nullptr);
    const Int16 result = d.result;
    ShownDialog& shown = state.history[d.historySlot];
    // Snapshot knows neither the disabled palettes nor whether an answer was found, so both are
    // saved before the entry is replaced and put back afterwards.
    std::vector<Int16> disabledPalettes = std::move(shown.disabledPalettes);
    const bool answered = shown.answered;
    shown = Snapshot(d);
    shown.answered = answered;
    shown.disabledPalettes = std::move(disabledPalettes);
    state.positions[dialId] = {d.x, d.y};
    // Pages go before their dialog because they point to it as parent.
    CloseTabPages(d);
    // The returned pointer is dropped, which destroys d; that is why the result was copied
    // earlier.
    TakeOpenDialog(&d);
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
    // Only the front answer counts. One that does not fit is left in place, and this dialog is
    // cancelled.
    if (state.answers.empty() || state.answers.front().alert || state.answers.front().color ||
        state.answers.front().dialogId != dialog.id) {
        ReportScenarioFailure("unexpected " + DialogName(dialog) + ": closed with Cancel");
        CloseDialog(dialog, 2);
        return;
    }
    // Copied and removed before the steps run, so a dialog opened by one of their callbacks finds
    // its own answer at the front.
    const DialogAnswer answer = state.answers.front();
    state.answers.pop_front();
    state.history[dialog.historySlot].answered = true;
    std::vector<DialogStep> steps = answer.steps;
    // With no steps scripted, the user clicks item 1. The dialog closes only if the callback
    // answers with something other than 0.
    if (steps.empty())
        steps.push_back(DialogStep{DialogStep::Click, 1, 0, 0.0, {}});
    for (const DialogStep& step : steps) {
        if (dialog.closing) {
            ReportScenarioFailure(DialogName(dialog) + " closed before all its steps ran");
            return;
        }
        if (step.kind == DialogStep::Grow) {
            GrowDialog(dialog, step.dx, step.dy);
            continue;
        }
        // With a page number the item is looked up on that tab page, yet closing still applies to
        // the dialog itself. A missing page or item has been reported by the lookup, and the
        // script goes on with the next step.
        OpenDialog* target = step.page != 0 ? FindDialog(step.page, "scripted step") : &dialog;
        ItemState* item = target ? FindItem(target->id, step.item, "scripted step") : nullptr;
        if (item == nullptr)
            continue;
        const std::string where = DialogName(dialog) + " item " +
                                  (step.page ? std::to_string(step.page) + "/" : "") +
                                  std::to_string(step.item);
        // Handled before the visibility test, so it also works with a hidden or disabled item. It
        // sends no click; the item must exist all the same.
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
            // Row 0 means a click on the item as a whole. A bad row skips this step only, as break
            // leaves the switch and not the loop.
            if (step.row != 0 && (kind != DG_ITEM_LISTBOX || size_t(step.row) > item->rows.size())) {
                ReportScenarioFailure(where + " has no row " + std::to_string(step.row) +
                                      " to click");
                break;
            }
            const Int16 close = ClickItem(*target, *item, 0, Int16(step.row), step.x);
            if (close != 0)
                CloseDialog(dialog, close);
            break;
        }
        case DialogStep::Select: {
            // For other kinds the count is 0, so the test below turns down every row.
            const size_t count = kind == DG_ITEM_LISTBOX ? item->rows.size()
                                 : kind == DG_ITEM_POPUP ? item->entries.size()
                                                         : 0;
            if (step.row < 1 || size_t(step.row) > count) {
                ReportScenarioFailure(where + " has no row " + std::to_string(step.row) +
                                      " to select");
                break;
            }
            if (kind == DG_ITEM_POPUP &&
                item->entryStatus[size_t(step.row) - 1] == DG_POPUP_NOT_SELECTABLE) {
                ReportScenarioFailure(where + " entry " + std::to_string(step.row) +
                                      " is not selectable");
                break;
            }
            if (kind == DG_ITEM_LISTBOX)
                for (size_t r = 0; r < item->rows.size(); ++r)
                    item->rows[r].selected = r + 1 == size_t(step.row);
            else
                item->value = step.row;
            // Unlike a click, the callback's answer is ignored, so a selection closes the dialog
            // only if the callback does so by a call of its own.
            SendDialogMessage(*target, DG_MSG_CHANGE, step.item, nullptr);
            break;
        }
        case DialogStep::Value:
        case DialogStep::Track:
            // Value and Track differ only in the message sent. The item may end up with another
            // value than the script gave: 12.6 in an integer edit with maximum 10 becomes 13 and
            // then 10.
            SetItemValue(*target, *item, step.value);
            SendDialogMessage(*target, step.kind == DialogStep::Value ? DG_MSG_CHANGE : DG_MSG_TRACK,
                              step.item, nullptr);
            break;
        case DialogStep::Text:
            item->text = step.text;
            SendDialogMessage(*target, DG_MSG_CHANGE, step.item, nullptr);
            break;
        // Both kinds were dealt with before the switch and do not reach it.
        case DialogStep::Close:
        case DialogStep::Grow:
            break;
        }
    }
    // Steps that neither close the dialog nor make its callback do so would leave the caller
    // without a result.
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
    // Empty buttons are left out, and the answer's number is checked against those that remain:
    // with three texts of which the second is empty, 3 is out of range.
    for (const GS::UniChar* button : {button1, button2, button3})
        if (button != nullptr && button[0] != 0)
            shown.buttons.push_back(ToUtf8(button));
    if (shown.buttons.empty())
        shown.buttons.push_back("OK");
    shown.disabledPalettes = DisabledPalettes();

    DialogManagerState& state = Dialogs();
    Int16 pressed = 1;
    const std::string name = "alert \"" + shown.title + "\" (\"" + shown.largeText + "\")";
    // An unfitting answer stays queued for the dialog it was meant for, and the alert returns 1.
    if (state.answers.empty() || !state.answers.front().alert || state.answers.front().color) {
        ReportScenarioFailure("unexpected " + name + ": closed with its first button");
    } else {
        pressed = state.answers.front().button;
        // The answer is used up even when its button number turns out not to exist.
        state.answers.pop_front();
        shown.answered = true;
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

extern "C" Int16 DGGetColor(const GS::UniChar* title, UInt16* red, UInt16* green, UInt16* blue)
{
    ShownDialog shown;
    shown.color = true;
    shown.title = ToUtf8(TextFromUnits(title));
    // The history shows 2 for a cancelled colour dialog, and this stands unless a colour is chosen
    // below.
    shown.result = 2;
    DialogManagerState& state = Dialogs();
    // Tested before the queue is touched, so a call with a null component uses up no answer.
    if (red == nullptr || green == nullptr || blue == nullptr) {
        ReportScenarioFailure("DGGetColor: no colour to edit");
    } else if (state.answers.empty() || !state.answers.front().color) {
        ReportScenarioFailure("unexpected colour dialog \"" + shown.title + "\": cancelled");
    } else {
        const DialogAnswer answer = state.answers.front();
        state.answers.pop_front();
        shown.answered = true;
        // On cancel the caller's three components keep their values.
        if (!answer.cancel) {
            // 8-bit components spread over the 16-bit range (255 gives 65535).
            *red = UInt16(answer.rgb[0] * 257);
            *green = UInt16(answer.rgb[1] * 257);
            *blue = UInt16(answer.rgb[2] * 257);
            shown.result = 1;
            shown.smallText = std::to_string(answer.rgb[0]) + " " +
                              std::to_string(answer.rgb[1]) + " " + std::to_string(answer.rgb[2]);
        }
    }
    state.history.push_back(shown);
    // The caller gets 1 or 0, while the recorded result is 1 or 2.
    return shown.result == 1 ? 1 : 0;
}
