// host/src/dialogs/DialogItems.cpp - the dialog manager's calls on dialogs, items, lists and pop-ups.
//
// Every call addresses the innermost open dialog of its id. A missing dialog, item, row or
// entry is a fault of the caller: the call does nothing (getters answer 0 or the empty text)
// and the fault is reported, so a scenario fails on it.
#include "DialogState.h"
#include "Host.h"

using namespace StandIn;

namespace {

// Implements the calls that read and change the state of open dialogs. A call finds its target
// with FindDialog, FindItem, ItemOfKind or ListRow, passing a call name for the fault report, and
// works on the state only when the pointer is not null. Rows, tab fields and pop-up entries count
// from 1 and are turned into vector indexes just before use. Plain numeric values, their limits
// and radio buttons go through SetItemValue, while check boxes and pop-ups write the value
// directly. Redraw calls hand over to UpdateUserItems and UpdateListCells.
ItemState* ItemOfKind(Int16 dialId, Int16 item, Int32 kind, const char* call)
{
    ItemState* state = FindItem(dialId, item, call);
    if (state != nullptr && state->resource.kind != kind) {
        ReportScenarioFailure(std::string(call) + ": item " + std::to_string(item) +
                              " of dialog " + std::to_string(dialId) + " is of kind " +
                              std::to_string(state->resource.kind));
        return nullptr;
    }
    return state;
}

// The returned pointer leads into the list's row vector, so it must not be kept across an
// insertion or deletion of rows.
ListRowState* ListRow(Int16 dialId, Int16 item, Int16 row, const char* call)
{
    ItemState* list = ItemOfKind(dialId, item, DG_ITEM_LISTBOX, call);
    if (list == nullptr)
        return nullptr;
    // The test for row < 1 comes first; a negative row cast to size_t would become a huge number.
    if (row < 1 || size_t(row) > list->rows.size()) {
        ReportScenarioFailure(std::string(call) + ": list " + std::to_string(item) +
                              " of dialog " + std::to_string(dialId) + " has no row " +
                              std::to_string(row));
        return nullptr;
    }
    return &list->rows[size_t(row) - 1];
}

// Tab fields count from 1; a row grows to hold the field written.
bool FieldIndex(Int16 field, size_t* index, const char* call)
{
    // Only the lower bound is checked. Setters grow the row to the index, and getters must compare
    // it with the vector size themselves. On failure *index is left untouched.
    if (field < 1) {
        ReportScenarioFailure(std::string(call) + ": tab field " + std::to_string(field));
        return false;
    }
    *index = size_t(field) - 1;
    return true;
}

bool IconExists(GSResModule module, Int16 iconId)
{
    // The stock empty box counts as present without a module lookup, so it works with any module
    // value.
    if (iconId == DG_STOCK_ICON_EMPTY_BOX)
        return true;
    const ResourceModule* res = FindResourceModule(module);
    return res != nullptr && res->icons.count(iconId) != 0;
}

}  // namespace

extern "C" {

void DGSetDialogTitle(Int16 dialId, const GS::UniChar* title)
{
    if (OpenDialog* dialog = FindDialog(dialId, "DGSetDialogTitle"))
        dialog->title = TextFromUnits(title);
}

Int32 DGGetDialogTitle(Int16 dialId, GS::UniChar* out, Int32 capacity)
{
    const OpenDialog* dialog = FindDialog(dialId, "DGGetDialogTitle");
    // With no dialog the empty text still goes through CopyToUnits, so the output is handled the
    // same way in both cases.
    return CopyToUnits(dialog ? dialog->title : std::u16string(), out, capacity);
}

// Negative sizes become 0. The anchor and the keepOld flag have no effect, and the items keep
// their places.
void DGSetDialogClientSize(Int16 dialId, Int16 width, Int16 height, Int16 /*anchor*/,
                           bool /*keepOld*/)
{
    if (OpenDialog* dialog = FindDialog(dialId, "DGSetDialogClientSize")) {
        dialog->width = width < 0 ? 0 : width;
        dialog->height = height < 0 ? 0 : height;
    }
}

Int16 DGGetDialogClientWidth(Int16 dialId)
{
    const OpenDialog* dialog = FindDialog(dialId, "DGGetDialogClientWidth");
    return dialog ? dialog->width : 0;
}

Int16 DGGetDialogClientHeight(Int16 dialId)
{
    const OpenDialog* dialog = FindDialog(dialId, "DGGetDialogClientHeight");
    return dialog ? dialog->height : 0;
}

void DGSetItemText(Int16 dialId, Int16 item, const GS::UniChar* text)
{
    if (ItemState* state = FindItem(dialId, item, "DGSetItemText"))
        state->text = TextFromUnits(text);
}

Int32 DGGetItemText(Int16 dialId, Int16 item, GS::UniChar* out, Int32 capacity)
{
    const ItemState* state = FindItem(dialId, item, "DGGetItemText");
    return CopyToUnits(state ? state->text : std::u16string(), out, capacity);
}

void DGSetItemValLong(Int16 dialId, Int16 item, Int32 value)
{
    // Integers share the double path, so limits and fault reports are the same for both setters.
    DGSetItemValDouble(dialId, item, double(value));
}

Int32 DGGetItemValLong(Int16 dialId, Int16 item)
{
    const ItemState* state = FindItem(dialId, item, "DGGetItemValLong");
    // The cast drops the fraction toward zero: a stored 2.9 reads as 2 and -2.9 as -2.
    return state ? Int32(state->value) : 0;
}

void DGSetItemValDouble(Int16 dialId, Int16 item, double value)
{
    // Once the item is found its dialog is open, so the FindDialog result is dereferenced without
    // a test. Other calls below rely on the same rule.
    if (ItemState* state = FindItem(dialId, item, "DGSetItemVal"))
        SetItemValue(*FindDialog(dialId, "DGSetItemVal"), *state, value);
}

double DGGetItemValDouble(Int16 dialId, Int16 item)
{
    const ItemState* state = FindItem(dialId, item, "DGGetItemValDouble");
    return state ? state->value : 0.0;
}

void DGSetItemMinDouble(Int16 dialId, Int16 item, double minimum)
{
    if (ItemState* state = FindItem(dialId, item, "DGSetItemMinDouble")) {
        state->minimum = minimum;
        state->hasMinimum = true;
        // The current value is set again after the limit and its flag are stored, so SetItemValue
        // already sees the new minimum. DGSetItemMaxDouble keeps the same order.
        SetItemValue(*FindDialog(dialId, "DGSetItemMinDouble"), *state, state->value);
    }
}

void DGSetItemMaxDouble(Int16 dialId, Int16 item, double maximum)
{
    if (ItemState* state = FindItem(dialId, item, "DGSetItemMaxDouble")) {
        state->maximum = maximum;
        state->hasMaximum = true;
        SetItemValue(*FindDialog(dialId, "DGSetItemMaxDouble"), *state, state->value);
    }
}

void DGSetItemEnable(Int16 dialId, Int16 item, bool enable)
{
    // Item 0 stands for all items of the dialog. The visibility calls have no such case and look 0
    // up like any other number.
    if (item == 0) {
        if (OpenDialog* dialog = FindDialog(dialId, "DGSetItemEnable"))
            for (ItemState& state : dialog->items)
                state.enabled = enable;
        return;
    }
    if (ItemState* state = FindItem(dialId, item, "DGSetItemEnable"))
        state->enabled = enable;
}

void DGEnableItem(Int16 dialId, Int16 item)
{
    DGSetItemEnable(dialId, item, true);
}

void DGDisableItem(Int16 dialId, Int16 item)
{
    DGSetItemEnable(dialId, item, false);
}

// A missing item reads as disabled, so false alone does not prove that the item exists.
bool DGIsItemEnabled(Int16 dialId, Int16 item)
{
    const ItemState* state = FindItem(dialId, item, "DGIsItemEnabled");
    return state != nullptr && state->enabled;
}

void DGSetItemVisible(Int16 dialId, Int16 item, bool visible)
{
    if (ItemState* state = FindItem(dialId, item, "DGSetItemVisible"))
        state->visible = visible;
}

void DGShowItem(Int16 dialId, Int16 item)
{
    DGSetItemVisible(dialId, item, true);
}

void DGHideItem(Int16 dialId, Int16 item)
{
    DGSetItemVisible(dialId, item, false);
}

bool DGIsItemVisible(Int16 dialId, Int16 item)
{
    const ItemState* state = FindItem(dialId, item, "DGIsItemVisible");
    return state != nullptr && state->visible;
}

bool DGSetItemImage(Int16 dialId, Int16 item, GSResModule iconModule, Int16 iconId)
{
    ItemState* state = FindItem(dialId, item, "DGSetItemImage");
    if (state == nullptr)
        return false;
    const bool exists = IconExists(iconModule, iconId);
    // An icon that is not found clears the earlier image instead of keeping it; the return value
    // tells the caller which case applied.
    state->image = exists ? iconId : 0;
    return exists;
}

// The count is at least 1. It bounds the fields that DGListSetTabFieldData and
// DGListSetTabFieldUpdateFlag accept, so it must be set before them. Lowering it leaves edges and
// flags already stored for higher fields in place.
void DGListSetTabFieldCount(Int16 dialId, Int16 item, Int16 count)
{
    if (ItemState* list = ItemOfKind(dialId, item, DG_ITEM_LISTBOX, "DGListSetTabFieldCount"))
        list->fieldCount = count < 1 ? 1 : count;
}

void DGListSetTabFieldData(Int16 dialId, Int16 item, Int16 field, Int16 begin, Int16 end)
{
    ItemState* list = ItemOfKind(dialId, item, DG_ITEM_LISTBOX, "DGListSetTabFieldData");
    if (list == nullptr)
        return;
    // With a field count of 3, fields 1 to 3 are accepted, and field 4 is reported without storing
    // its edges.
    if (field < 1 || field > list->fieldCount)
        ReportScenarioFailure("DGListSetTabFieldData: list " + std::to_string(item) +
                              " has no tab field " + std::to_string(field));
    else
        list->fieldEdges[field] = {begin, end};
}

void DGListSetTabFieldUpdateFlag(Int16 dialId, Int16 item, Int16 field, bool update)
{
    ItemState* list = ItemOfKind(dialId, item, DG_ITEM_LISTBOX, "DGListSetTabFieldUpdateFlag");
    if (list == nullptr)
        return;
    if (field < 1 || field > list->fieldCount)
        ReportScenarioFailure("DGListSetTabFieldUpdateFlag: list " + std::to_string(item) +
                              " has no tab field " + std::to_string(field));
    else
        list->fieldUpdates[field] = update;
}

void DGListRedrawTabItem(Int16 dialId, Int16 item, Int16 row, Int16 field)
{
    ItemState* list = ItemOfKind(dialId, item, DG_ITEM_LISTBOX, "DGListRedrawTabItem");
    // A hidden list is skipped without a report. Row and field are passed on as given, with no
    // range check here.
    if (list != nullptr && list->visible)
        UpdateListCells(*FindDialog(dialId, "DGListRedrawTabItem"), *list, row, field);
}

void DGListSetItemHeight(Int16 dialId, Int16 item, Int16 height)
{
    if (ItemState* list = ItemOfKind(dialId, item, DG_ITEM_LISTBOX, "DGListSetItemHeight"))
        list->rowHeight = height;
}

bool DGListInsertItem(Int16 dialId, Int16 item, Int16 pos)
{
    ItemState* list = ItemOfKind(dialId, item, DG_ITEM_LISTBOX, "DGListInsertItem");
    if (list == nullptr)
        return false;
    // A position of an existing row inserts before it; anything else appends. With three rows,
    // position 2 gives index 1, while 0 and 4 both give index 3.
    const size_t at = pos < 1 || size_t(pos) > list->rows.size() ? list->rows.size()
                                                                  : size_t(pos) - 1;
    list->rows.insert(list->rows.begin() + long(at), ListRowState{});
    return true;
}

void DGListDeleteItem(Int16 dialId, Int16 item, Int16 row)
{
    // Row 0 empties the whole list and is not a fault even when the list has no rows.
    if (row == 0) {
        if (ItemState* list = ItemOfKind(dialId, item, DG_ITEM_LISTBOX, "DGListDeleteItem"))
            list->rows.clear();
        return;
    }
    // ListRow has checked both the item kind and the row range, so the plain FindItem below is
    // enough and the erase stays inside the vector.
    if (ListRow(dialId, item, row, "DGListDeleteItem") != nullptr) {
        ItemState* list = FindItem(dialId, item, "DGListDeleteItem");
        list->rows.erase(list->rows.begin() + (row - 1));
    }
}

Int16 DGListGetItemCount(Int16 dialId, Int16 item)
{
    const ItemState* list = ItemOfKind(dialId, item, DG_ITEM_LISTBOX, "DGListGetItemCount");
    return list ? Int16(list->rows.size()) : 0;
}

void DGListSetTabItemText(Int16 dialId, Int16 item, Int16 row, Int16 field,
                          const GS::UniChar* text)
{
    ListRowState* r = ListRow(dialId, item, row, "DGListSetTabItemText");
    size_t index = 0;
    if (r == nullptr || !FieldIndex(field, &index, "DGListSetTabItemText"))
        return;
    // Fields skipped by a write become empty texts: a row with one text that gets field 3 grows to
    // three, with field 2 empty. The list's tab field count is not consulted.
    if (r->texts.size() <= index)
        r->texts.resize(index + 1);
    r->texts[index] = TextFromUnits(text);
}

Int32 DGListGetTabItemText(Int16 dialId, Int16 item, Int16 row, Int16 field, GS::UniChar* out,
                           Int32 capacity)
{
    const ListRowState* r = ListRow(dialId, item, row, "DGListGetTabItemText");
    size_t index = 0;
    // The order of the tests matters: the row must exist before its texts are read, and FieldIndex
    // must set the index before it is compared. A field that was not yet written reads as empty
    // without a report.
    const bool ok = r != nullptr && FieldIndex(field, &index, "DGListGetTabItemText") &&
                    index < r->texts.size();
    return CopyToUnits(ok ? r->texts[index] : std::u16string(), out, capacity);
}

// Icons have their own vector, apart from the texts, so a field can have either one without the
// other. An icon that is not found is stored as 0 and the call returns false.
bool DGListSetTabItemIcon(Int16 dialId, Int16 item, Int16 row, Int16 field,
                          GSResModule iconModule, Int16 iconId)
{
    ListRowState* r = ListRow(dialId, item, row, "DGListSetTabItemIcon");
    size_t index = 0;
    if (r == nullptr || !FieldIndex(field, &index, "DGListSetTabItemIcon"))
        return false;
    if (r->icons.size() <= index)
        r->icons.resize(index + 1, 0);
    const bool exists = IconExists(iconModule, iconId);
    r->icons[index] = exists ? iconId : 0;
    return exists;
}

Int16 DGListGetTabItemIcon(Int16 dialId, Int16 item, Int16 row, Int16 field)
{
    const ListRowState* r = ListRow(dialId, item, row, "DGListGetTabItemIcon");
    size_t index = 0;
    if (r == nullptr || !FieldIndex(field, &index, "DGListGetTabItemIcon"))
        return 0;
    // A field past the stored icons answers 0, the same as a field whose icon was not found.
    return index < r->icons.size() ? r->icons[index] : 0;
}

void DGListSelectItem(Int16 dialId, Int16 item, Int16 row)
{
    // The row is checked before any flag changes, so a bad row leaves the current selection as it
    // was.
    if (ListRow(dialId, item, row, "DGListSelectItem") == nullptr)
        return;
    ItemState* list = FindItem(dialId, item, "DGListSelectItem");
    // Selecting a row deselects all others, so at most one row is selected after this call.
    for (size_t r = 0; r < list->rows.size(); ++r)
        list->rows[r].selected = r + 1 == size_t(row);
}

void DGListDeselectItem(Int16 dialId, Int16 item, Int16 row)
{
    // Row 0 clears the selection of the whole list; any other row must exist and only its own flag
    // is cleared.
    if (row == 0) {
        if (ItemState* list = ItemOfKind(dialId, item, DG_ITEM_LISTBOX, "DGListDeselectItem"))
            for (ListRowState& r : list->rows)
                r.selected = false;
        return;
    }
    if (ListRowState* r = ListRow(dialId, item, row, "DGListDeselectItem"))
        r->selected = false;
}

Int16 DGListGetSelected(Int16 dialId, Int16 item, Int16 start)
{
    const ItemState* list = ItemOfKind(dialId, item, DG_ITEM_LISTBOX, "DGListGetSelected");
    if (list == nullptr)
        return 0;
    // The search includes the start row, and a start of 0 or 1 begins at the first row. To go on
    // after a hit at row 4, pass 5.
    for (size_t r = start < 1 ? 0 : size_t(start) - 1; r < list->rows.size(); ++r)
        if (list->rows[r].selected)
            return Int16(r + 1);
    return 0;
}

bool DGPopUpInsertItem(Int16 dialId, Int16 item, Int16 pos)
{
    ItemState* popup = ItemOfKind(dialId, item, DG_ITEM_POPUP, "DGPopUpInsertItem");
    if (popup == nullptr)
        return false;
    const size_t at = pos < 1 || size_t(pos) > popup->entries.size() ? popup->entries.size()
                                                                      : size_t(pos) - 1;
    popup->entries.insert(popup->entries.begin() + long(at), std::u16string());
    // The status vector grows at the same index as the entries. Both must keep equal length and
    // order, because the status is indexed after a check against the entries alone.
    popup->entryStatus.insert(popup->entryStatus.begin() + long(at), 0);
    // The first insertion into a pop-up without a selection selects entry 1, so a filled pop-up
    // has a current entry.
    if (popup->value < 1)
        popup->value = 1;
    return true;
}

void DGPopUpSetItemText(Int16 dialId, Int16 item, Int16 entry, const GS::UniChar* text)
{
    ItemState* popup = ItemOfKind(dialId, item, DG_ITEM_POPUP, "DGPopUpSetItemText");
    if (popup == nullptr)
        return;
    if (entry < 1 || size_t(entry) > popup->entries.size()) {
        ReportScenarioFailure("DGPopUpSetItemText: pop-up " + std::to_string(item) +
                              " has no entry " + std::to_string(entry));
        return;
    }
    popup->entries[size_t(entry) - 1] = TextFromUnits(text);
}

// An entry out of range, like a missing pop-up, gives the empty text.
Int32 DGPopUpGetItemText(Int16 dialId, Int16 item, Int16 entry, GS::UniChar* out,
                         Int32 capacity)
{
    const ItemState* popup = ItemOfKind(dialId, item, DG_ITEM_POPUP, "DGPopUpGetItemText");
    const bool ok = popup != nullptr && entry >= 1 && size_t(entry) <= popup->entries.size();
    return CopyToUnits(ok ? popup->entries[size_t(entry) - 1] : std::u16string(), out, capacity);
}

Int16 DGPopUpGetItemCount(Int16 dialId, Int16 item)
{
    const ItemState* popup = ItemOfKind(dialId, item, DG_ITEM_POPUP, "DGPopUpGetItemCount");
    return popup ? Int16(popup->entries.size()) : 0;
}

void DGPopUpSelectItem(Int16 dialId, Int16 item, Int16 entry)
{
    ItemState* popup = ItemOfKind(dialId, item, DG_ITEM_POPUP, "DGPopUpSelectItem");
    // The range test guards the status lookup behind it. An entry out of range or marked not
    // selectable leaves the selection unchanged and is not reported here.
    if (popup != nullptr && entry >= 1 && size_t(entry) <= popup->entries.size() &&
        popup->entryStatus[size_t(entry) - 1] != DG_POPUP_NOT_SELECTABLE)
        popup->value = entry;
}

Int16 DGPopUpGetSelected(Int16 dialId, Int16 item)
{
    const ItemState* popup = ItemOfKind(dialId, item, DG_ITEM_POPUP, "DGPopUpGetSelected");
    return popup ? Int16(popup->value) : 0;
}

void DGSetCheckBoxState(Int16 dialId, Int16 item, bool checked)
{
    // The state is stored as exactly 1.0 or 0.0. The getter takes any nonzero value as checked, so
    // a value set through DGSetItemValLong also counts.
    if (ItemState* state = ItemOfKind(dialId, item, DG_ITEM_CHECKBOX, "DGSetCheckBoxState"))
        state->value = checked ? 1.0 : 0.0;
}

bool DGGetCheckBoxState(Int16 dialId, Int16 item)
{
    const ItemState* state = ItemOfKind(dialId, item, DG_ITEM_CHECKBOX, "DGGetCheckBoxState");
    return state != nullptr && state->value != 0.0;
}

void DGSelectRadio(Int16 dialId, Int16 item)
{
    if (ItemState* state = ItemOfKind(dialId, item, DG_ITEM_RADIO, "DGSelectRadio"))
        SetItemValue(*FindDialog(dialId, "DGSelectRadio"), *state, 1.0);
}

// Any member of the group can be passed. Returns the id of the checked button, or 0 when none is
// checked.
Int16 DGGetCheckedRadio(Int16 dialId, Int16 groupItem)
{
    const ItemState* member = ItemOfKind(dialId, groupItem, DG_ITEM_RADIO, "DGGetCheckedRadio");
    if (member == nullptr)
        return 0;
    // Group 0 means the button belongs to no group, so it answers for itself alone and is not
    // matched with other ungrouped buttons.
    if (member->resource.radioGroup == 0)
        return member->value != 0.0 ? groupItem : 0;
    for (const ItemState& state : FindDialog(dialId, "DGGetCheckedRadio")->items)
        if (state.resource.kind == DG_ITEM_RADIO &&
            state.resource.radioGroup == member->resource.radioGroup && state.value != 0.0)
            return state.resource.id;
    return 0;
}

void DGSetItemHelpIndex(Int16 dialId, Int16 item, Int16 helpIndex)
{
    if (ItemState* state = FindItem(dialId, item, "DGSetItemHelpIndex"))
        state->helpIndex = helpIndex;
}

Int16 DGGetItemHelpIndex(Int16 dialId, Int16 item)
{
    const ItemState* state = FindItem(dialId, item, "DGGetItemHelpIndex");
    return state ? state->helpIndex : 0;
}

void DGSetFocus(Int16 dialId, Int16 item)
{
    OpenDialog* dialog = FindDialog(dialId, "DGSetFocus");
    // An item of -1 means no focus and skips the lookup; any other item must exist, or the focus
    // stays where it was. DGGetFocus also answers -1 for a missing dialog.
    if (dialog == nullptr || (item != -1 && FindItem(dialId, item, "DGSetFocus") == nullptr))
        return;
    dialog->focus = item;
}

Int16 DGGetFocus(Int16 dialId)
{
    const OpenDialog* dialog = FindDialog(dialId, "DGGetFocus");
    return dialog ? dialog->focus : -1;
}

void DGRedrawDialog(Int16 dialId)
{
    if (OpenDialog* dialog = FindDialog(dialId, "DGRedrawDialog"))
        UpdateUserItems(*dialog);
}

void DGRedrawItem(Int16 dialId, Int16 item)
{
    // The item is checked first, so the redraw is requested only for an item the dialog has.
    if (FindItem(dialId, item, "DGRedrawItem") != nullptr)
        UpdateUserItems(*FindDialog(dialId, "DGRedrawItem"), item);
}

void DGEnableMessage(Int16 dialId, Int16 /*message*/, Int16 /*reserved1*/, Int16 /*reserved2*/)
{
    // The lookup is made only so that a missing dialog is reported; the message settings change
    // nothing.
    FindDialog(dialId, "DGEnableMessage");
}

void DGGetDialogClientPosition(Int16 dialId, Int16 kind, Int16 /*unit*/, Int16* x, Int16* y)
{
    // The kind is passed on unchanged, so asking for the frame position here returns the frame and
    // not the client origin.
    DGGetDialogPosition(dialId, kind, x, y);
}

void DGSetDialogClientPosition(Int16 dialId, Int16 /*unit*/, Int16 x, Int16 y)
{
    DGSetDialogPosition(dialId, DG_POS_CLIENT, x, y);
}

void DGSetDialogFramePosition(Int16 dialId, Int16 /*unit*/, Int16 x, Int16 y)
{
    DGSetDialogPosition(dialId, DG_POS_FRAME, x, y);
}

void DGGetDialogPosition(Int16 dialId, Int16 kind, Int16* x, Int16* y)
{
    const OpenDialog* dialog = FindDialog(dialId, "DGGetDialogPosition");
    // The stored position is that of the client area. The frame starts one title height above it,
    // so only y differs between the two kinds.
    const Int16 offset = kind == DG_POS_FRAME ? DG_FRAME_TITLE_HEIGHT : 0;
    if (x != nullptr)
        *x = dialog ? dialog->x : 0;
    if (y != nullptr)
        *y = dialog ? Int16(dialog->y - offset) : 0;
}

void DGSetDialogPosition(Int16 dialId, Int16 kind, Int16 x, Int16 y)
{
    if (OpenDialog* dialog = FindDialog(dialId, "DGSetDialogPosition")) {
        dialog->x = x;
        // The inverse of the getter: a frame y is moved down by the title height before storing,
        // so reading it back with the same kind gives the value that was set.
        dialog->y = kind == DG_POS_FRAME ? Int16(y + DG_FRAME_TITLE_HEIGHT) : y;
    }
}

void DGSetDialogSize(Int16 dialId, Int16 /*kind*/, Int16 width, Int16 height, Int16 anchor,
                     bool keepOld)
{
    DGSetDialogClientSize(dialId, width, height, anchor, keepOld);
}

// Reads the size from the dialog's resource, not from an open dialog, so changes made by
// DGSetDialogClientSize do not show here. A value of what other than 1 or 2 gives 0, as does an
// unknown module or dialog.
Int16 DGGetDialogClientSize(GSResModule resModule, Int16 dialId, Int16 what)
{
    const ResourceModule* module = FindResourceModule(resModule);
    if (module == nullptr || module->dialogs.count(dialId) == 0)
        return 0;
    const DialogResource& dialog = module->dialogs.at(dialId);
    return what == 1 ? dialog.width : what == 2 ? dialog.height : 0;
}

bool DGGetMousePosition(Int16 dialId, DGMousePosData* state)
{
    if (state == nullptr)
        return false;
    *state = DGMousePosData{};
    const OpenDialog* dialog = FindDialog(dialId, "DGGetMousePosition");
    if (dialog == nullptr)
        return false;
    *state = dialog->lastClick;
    // The id is written after the copy of the last click, so the caller gets the dialog it asked
    // about whatever the stored data held.
    state->dialogId = dialId;
    return true;
}

Int16 DGTabControlGetTabPageId(Int16 dialId, Int16 tabItem, Int16 page)
{
    if (ItemOfKind(dialId, tabItem, DG_ITEM_TABCONTROL, "DGTabControlGetTabPageId") == nullptr)
        return 0;
    Int16 index = 0;
    // Pages of all tab controls share one list, and the index advances only on entries of this
    // control. With pages (7, 100), (9, 200), (7, 300), page 2 of item 7 is 300; a page past the
    // last gives 0.
    for (const auto& [item, pageId] : FindDialog(dialId, "DGTabControlGetTabPageId")->pages)
        if (item == tabItem && ++index == page)
            return pageId;
    return 0;
}

void DGListGetTabFieldData(Int16 dialId, Int16 item, Int16 field, Int16* begin, Int16* end)
{
    const ItemState* list = ItemOfKind(dialId, item, DG_ITEM_LISTBOX, "DGListGetTabFieldData");
    std::pair<Int16, Int16> edges{0, 0};
    // Fields whose edges were not set read as 0 and 0, without a report.
    if (list != nullptr && list->fieldEdges.count(field) != 0)
        edges = list->fieldEdges.at(field);
    if (begin != nullptr)
        *begin = edges.first;
    if (end != nullptr)
        *end = edges.second;
}

void DGListSetItemColor(Int16 dialId, Int16 item, Int16 row, UInt16 red, UInt16 green,
                        UInt16 blue)
{
    if (ListRowState* r = ListRow(dialId, item, row, "DGListSetItemColor")) {
        r->color[0] = red;
        r->color[1] = green;
        r->color[2] = blue;
    }
}

void DGListSetItemBackgroundColor(Int16 dialId, Int16 item, Int16 row, UInt16 red,
                                  UInt16 green, UInt16 blue)
{
    if (ListRowState* r = ListRow(dialId, item, row, "DGListSetItemBackgroundColor")) {
        r->background[0] = red;
        r->background[1] = green;
        r->background[2] = blue;
    }
}

void DGListSetItemStyle(Int16 dialId, Int16 item, Int16 row, Int32 style)
{
    if (ListRowState* r = ListRow(dialId, item, row, "DGListSetItemStyle"))
        r->style = style;
}

bool DGListIsSeparatorItem(Int16 dialId, Int16 item, Int16 row)
{
    // The result is dropped; the lookup is there to report a missing list or row.
    ListRow(dialId, item, row, "DGListIsSeparatorItem");
    return false;  // lists of this host have no separator rows
}

void DGListSetDialItemOnTabField(Int16 dialId, Int16 item, Int16 field, Int16 dialItem)
{
    ItemState* list = ItemOfKind(dialId, item, DG_ITEM_LISTBOX, "DGListSetDialItemOnTabField");
    if (list == nullptr ||
        (dialItem != 0 && FindItem(dialId, dialItem, "DGListSetDialItemOnTabField") == nullptr))
        return;
    // A dial item of 0 removes the link of the field. Any other item must exist in the same
    // dialog, or the earlier link stays.
    if (dialItem == 0)
        list->fieldItems.erase(field);
    else
        list->fieldItems[field] = dialItem;
}

void DGListDisableDraw(Int16 dialId, Int16 item)
{
    // Drawing is not held back; the call only checks that the item is a list, and DGListEnableDraw
    // does the same.
    ItemOfKind(dialId, item, DG_ITEM_LISTBOX, "DGListDisableDraw");
}

void DGListEnableDraw(Int16 dialId, Int16 item)
{
    ItemOfKind(dialId, item, DG_ITEM_LISTBOX, "DGListEnableDraw");
}

void DGListViewSetItemUserData(Int16 dialId, Int16 item, Int16 row, Int64 value)
{
    if (ListRowState* r = ListRow(dialId, item, row, "DGListViewSetItemUserData"))
        r->userData = value;
}

Int64 DGListViewGetItemUserData(Int16 dialId, Int16 item, Int16 row)
{
    const ListRowState* r = ListRow(dialId, item, row, "DGListViewGetItemUserData");
    return r ? r->userData : 0;
}

void DGListSetItemUserData(Int16 dialId, Int16 item, Int16 row, Int64 value)
{
    if (ListRowState* r = ListRow(dialId, item, row, "DGListSetItemUserData"))
        r->userData = value;
}

Int64 DGListGetItemUserData(Int16 dialId, Int16 item, Int16 row)
{
    const ListRowState* r = ListRow(dialId, item, row, "DGListGetItemUserData");
    return r ? r->userData : 0;
}

void UC257SetStyle(Int16 dialId, Int16 item, Int32 style)
{
    if (ItemState* control = ItemOfKind(dialId, item, DG_ITEM_USERCONTROL, "UC257SetStyle"))
        control->controlStyle = style;
}

bool DGPopUpInsertSeparator(Int16 dialId, Int16 item, Int16 pos)
{
    if (!DGPopUpInsertItem(dialId, item, pos))
        return false;
    ItemState* popup = FindItem(dialId, item, "DGPopUpInsertSeparator");
    // Finds the entry just inserted, now that the vector is one longer. With three entries before
    // the call, position 9 was appended and size - 1 gives index 3; position 4 also gives 3, and
    // position 2 gives 1.
    const size_t at = pos < 1 || size_t(pos) > popup->entries.size() ? popup->entries.size() - 1
                                                                      : size_t(pos) - 1;
    popup->entries[at].assign(1, u'-');
    popup->entryStatus[at] = DG_POPUP_NOT_SELECTABLE;
    return true;
}

void DGPopUpSetItemStatus(Int16 dialId, Int16 item, Int16 entry, Int32 status)
{
    ItemState* popup = ItemOfKind(dialId, item, DG_ITEM_POPUP, "DGPopUpSetItemStatus");
    // Only the status is stored: marking the current entry not selectable does not move the
    // selection, but blocks later calls of DGPopUpSelectItem for it.
    if (popup != nullptr && entry >= 1 && size_t(entry) <= popup->entries.size())
        popup->entryStatus[size_t(entry) - 1] = status;
}

void DGSetItemFont(Int16 dialId, Int16 item, Int32 fontCode)
{
    if (ItemState* state = FindItem(dialId, item, "DGSetItemFont"))
        state->font = fontCode;
}

void DGRichEditSetFont(Int16 dialId, Int16 item, const GS::UniChar* fontName, Int32 size)
{
    if (ItemState* state = ItemOfKind(dialId, item, DG_ITEM_RICHEDIT, "DGRichEditSetFont")) {
        state->fontName = TextFromUnits(fontName);
        state->fontSize = size;
    }
}

void DGBeginMoveGrowItems(Int16 dialId)
{
    // Moves between the begin and end calls are not collected; DGMoveGrowItem applies each one at
    // once.
    FindDialog(dialId, "DGBeginMoveGrowItems");
}

void DGEndMoveGrowItems(Int16 dialId)
{
    FindDialog(dialId, "DGEndMoveGrowItems");
}

Int16 DGGetItemWidth(Int16 dialId, Int16 item)
{
    const ItemState* state = FindItem(dialId, item, "DGGetItemWidth");
    // The size comes from the item's resource data, which DGMoveGrowItem changes, so it is the
    // current size.
    return state ? state->resource.width : 0;
}

Int16 DGGetItemHeight(Int16 dialId, Int16 item)
{
    const ItemState* state = FindItem(dialId, item, "DGGetItemHeight");
    return state ? state->resource.height : 0;
}

void DGMoveGrowItem(Int16 dialId, Int16 item, Int16 dx, Int16 dy, Int16 dw, Int16 dh)
{
    if (ItemState* state = FindItem(dialId, item, "DGMoveGrowItem")) {
        DialogItemResource& r = state->resource;
        r.left = Int16(r.left + dx);
        r.top = Int16(r.top + dy);
        // The sum is computed as int and a negative size becomes 0: a width of 10 with dw -15 ends
        // at 0, not -5. The left and top edges have no such limit and may go below 0.
        r.width = Int16(r.width + dw < 0 ? 0 : r.width + dw);
        r.height = Int16(r.height + dh < 0 ? 0 : r.height + dh);
    }
}

void DGMoveItem(Int16 dialId, Int16 item, Int16 dx, Int16 dy)
{
    DGMoveGrowItem(dialId, item, dx, dy, 0, 0);
}

void DGGrowItem(Int16 dialId, Int16 item, Int16 dw, Int16 dh)
{
    DGMoveGrowItem(dialId, item, 0, 0, dw, dh);
}

}  // extern "C"
