// host/src/DialogItems.cpp - the dialog manager's calls on dialogs, items, lists and pop-ups.
//
// Every call addresses the innermost open dialog of its id. A missing dialog, item, row or
// entry is a fault of the caller: the call does nothing (getters answer 0 or the empty text)
// and the fault is reported, so a scenario fails on it.
#include "DialogState.h"
#include "Host.h"

using namespace StandIn;

namespace {

// Narrows FindItem to one resource kind, so that the list and pop-up calls below can use rows or
// entries without testing the kind themselves. A null answer means the fault has been reported
// already, here or in FindItem, and the caller only has to return.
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

// Rows are numbered from 1 by the callers. The pointer aims into the list's row vector, so
// inserting or deleting a row makes it stale; use it at once and don't keep it.
ListRowState* ListRow(Int16 dialId, Int16 item, Int16 row, const char* call)
{
    ItemState* list = ItemOfKind(dialId, item, DG_ITEM_LISTBOX, call);
    if (list == nullptr)
        return nullptr;
    // In a list of three rows, 1 to 3 pass while 0 and 4 are reported. Testing row < 1 first keeps
    // a negative number from reaching the cast, where it would turn into a huge one.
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
    // On failure index keeps the caller's value, so the answer must be tested before index is
    // used.
    if (field < 1) {
        ReportScenarioFailure(std::string(call) + ": tab field " + std::to_string(field));
        return false;
    }
    *index = size_t(field) - 1;
    return true;
}

// An unknown module and an unknown icon id both answer false, and neither is reported here; the
// callers store icon 0 and pass the false on to the add-on.
bool IconExists(GSResModule module, Int16 iconId)
{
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

// Answers the full length of the title even when out is too short for it, so the caller can tell
// that text was cut.
Int32 DGGetDialogTitle(Int16 dialId, GS::UniChar* out, Int32 capacity)
{
    const OpenDialog* dialog = FindDialog(dialId, "DGGetDialogTitle");
    return CopyToUnits(dialog ? dialog->title : std::u16string(), out, capacity);
}

void DGSetDialogClientSize(Int16 dialId, Int16 width, Int16 height, Int16 /*anchor*/,
                           bool /*keepOld*/)
{
    if (OpenDialog* dialog = FindDialog(dialId, "DGSetDialogClientSize")) {
        // Negative sizes are stored as 0, so the getters below never answer less than 0.
        dialog->width = width < 0 ? 0 : width;
        dialog->height = height < 0 ? 0 : height;
    }
}

// A 0 can mean a missing dialog as well as a width of 0; only the reported fault tells them apart.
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

// Goes through the double setter so that the range applies here too. A double holds each Int32
// exactly, so nothing is lost on the way; a fault is reported under the shared name DGSetItemVal.
void DGSetItemValLong(Int16 dialId, Int16 item, Int32 value)
{
    DGSetItemValDouble(dialId, item, double(value));
}

Int32 DGGetItemValLong(Int16 dialId, Int16 item)
{
    const ItemState* state = FindItem(dialId, item, "DGGetItemValLong");
    // The cast drops the fraction towards zero: a stored 2.7 reads as 2 and -2.7 as -2.
    return state ? Int32(state->value) : 0;
}

void DGSetItemValDouble(Int16 dialId, Int16 item, double value)
{
    if (ItemState* state = FindItem(dialId, item, "DGSetItemVal")) {
        state->value = value;
        // With a range of 0 to 10, setting 12 stores 10. The add-on gets no message about the
        // correction, so it has to read the value back to see it.
        state->Clamp();
    }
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
        // The flag has to be set before Clamp, which ignores a limit whose flag is off. A value
        // already below the new minimum is raised at once.
        state->hasMinimum = true;
        state->Clamp();
    }
}

void DGSetItemMaxDouble(Int16 dialId, Int16 item, double maximum)
{
    if (ItemState* state = FindItem(dialId, item, "DGSetItemMaxDouble")) {
        state->maximum = maximum;
        // Same order as for the minimum: flag first, then a value above the new limit is lowered
        // at once.
        state->hasMaximum = true;
        state->Clamp();
    }
}

void DGSetItemEnable(Int16 dialId, Int16 item, bool enable)
{
    if (ItemState* state = FindItem(dialId, item, "DGSetItemEnable"))
        state->enabled = enable;
}

// Faults in this call and in DGDisableItem are reported under the name DGSetItemEnable, since that
// call does the lookup.
void DGEnableItem(Int16 dialId, Int16 item)
{
    DGSetItemEnable(dialId, item, true);
}

void DGDisableItem(Int16 dialId, Int16 item)
{
    DGSetItemEnable(dialId, item, false);
}

bool DGIsItemEnabled(Int16 dialId, Int16 item)
{
    const ItemState* state = FindItem(dialId, item, "DGIsItemEnabled");
    // A missing item reads as disabled, besides being reported by FindItem.
    return state != nullptr && state->enabled;
}

void DGSetItemVisible(Int16 dialId, Int16 item, bool visible)
{
    if (ItemState* state = FindItem(dialId, item, "DGSetItemVisible"))
        state->visible = visible;
}

// As with enabling, a fault here is reported under the name of the shared setter,
// DGSetItemVisible.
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
    // An icon that isn't found replaces the earlier image with 0 instead of leaving it in place.
    state->image = exists ? iconId : 0;
    return exists;
}

// Stores at least 1. The count serves as the limit in DGListSetTabFieldData; it neither trims the
// rows nor limits the fields that can be written to them.
void DGListSetTabFieldCount(Int16 dialId, Int16 item, Int16 count)
{
    if (ItemState* list = ItemOfKind(dialId, item, DG_ITEM_LISTBOX, "DGListSetTabFieldCount"))
        list->fieldCount = count < 1 ? 1 : count;
}

void DGListSetTabFieldData(Int16 dialId, Int16 item, Int16 field, Int16 /*begin*/,
                           Int16 /*end*/)
{
    ItemState* list = ItemOfKind(dialId, item, DG_ITEM_LISTBOX, "DGListSetTabFieldData");
    // The field count has to be set before the fields are described. A new list has a count of 1,
    // so describing field 2 is reported until DGListSetTabFieldCount has raised it. The field's
    // begin and end are not kept.
    if (list != nullptr && (field < 1 || field > list->fieldCount))
        ReportScenarioFailure("DGListSetTabFieldData: list " + std::to_string(item) +
                              " has no tab field " + std::to_string(field));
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
    // The new row goes in front of row pos, and a position outside the list appends. With three
    // rows, pos 2 gives index 1 and the old row 2 becomes row 3, while pos 0 or 4 adds the row at
    // the end.
    const size_t at = pos < 1 || size_t(pos) > list->rows.size() ? list->rows.size()
                                                                  : size_t(pos) - 1;
    // The row starts without texts or icons and unselected; DGListSetTabItemText and
    // DGListSetTabItemIcon fill it afterwards.
    list->rows.insert(list->rows.begin() + long(at), ListRowState{});
    return true;
}

void DGListDeleteItem(Int16 dialId, Int16 item, Int16 row)
{
    if (ListRow(dialId, item, row, "DGListDeleteItem") != nullptr) {
        // ListRow hands back only the row, so the list is looked up again to erase from it. This
        // lookup can't fail, because ListRow has just found the same item.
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
    // Writing field 3 of a row that holds one text grows it to three, with field 2 left empty.
    // Texts already written stay.
    if (r->texts.size() <= index)
        r->texts.resize(index + 1);
    r->texts[index] = TextFromUnits(text);
}

Int32 DGListGetTabItemText(Int16 dialId, Int16 item, Int16 row, Int16 field, GS::UniChar* out,
                           Int32 capacity)
{
    const ListRowState* r = ListRow(dialId, item, row, "DGListGetTabItemText");
    size_t index = 0;
    // A field that was never written reads as empty text without a fault, while a missing row or a
    // field below 1 is reported.
    const bool ok = r != nullptr && FieldIndex(field, &index, "DGListGetTabItemText") &&
                    index < r->texts.size();
    return CopyToUnits(ok ? r->texts[index] : std::u16string(), out, capacity);
}

bool DGListSetTabItemIcon(Int16 dialId, Int16 item, Int16 row, Int16 field,
                          GSResModule iconModule, Int16 iconId)
{
    ListRowState* r = ListRow(dialId, item, row, "DGListSetTabItemIcon");
    size_t index = 0;
    if (r == nullptr || !FieldIndex(field, &index, "DGListSetTabItemIcon"))
        return false;
    // Icons grow apart from the texts, so a row can hold more of one than of the other. Fields
    // skipped over get 0, the same value as for an icon that isn't found.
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
    // A field past the stored icons answers 0 without a fault, as one with no icon does.
    return index < r->icons.size() ? r->icons[index] : 0;
}

void DGListSelectItem(Int16 dialId, Int16 item, Int16 row)
{
    if (ListRow(dialId, item, row, "DGListSelectItem") == nullptr)
        return;
    ItemState* list = FindItem(dialId, item, "DGListSelectItem");
    // Selecting a row clears the others, so at most one row is selected afterwards. A row number
    // that doesn't exist returns above and leaves the old selection alone.
    for (size_t r = 0; r < list->rows.size(); ++r)
        list->rows[r].selected = r + 1 == size_t(row);
}

void DGListDeselectItem(Int16 dialId, Int16 item, Int16 row)
{
    if (ListRowState* r = ListRow(dialId, item, row, "DGListDeselectItem"))
        r->selected = false;
}

// Finds the first selected row at or after start, and answers 0 when there is none. To go on from
// a found row 3, the caller passes 4; passing 3 would find the same row again. A start below 1
// searches from the first row.
Int16 DGListGetSelected(Int16 dialId, Int16 item, Int16 start)
{
    const ItemState* list = ItemOfKind(dialId, item, DG_ITEM_LISTBOX, "DGListGetSelected");
    if (list == nullptr)
        return 0;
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
    // Positions work as in DGListInsertItem: in front of entry pos, or at the end when pos is
    // outside the list.
    const size_t at = pos < 1 || size_t(pos) > popup->entries.size() ? popup->entries.size()
                                                                      : size_t(pos) - 1;
    popup->entries.insert(popup->entries.begin() + long(at), std::u16string());
    // The selection is kept in value as an entry number from 1. The first entry put into a pop-up
    // without a selection thus becomes selected, and a value of 1 or more stays as it is.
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
    // The entry must have been inserted before; unlike the tab fields of a row, the entries don't
    // grow to fit the number written.
    popup->entries[size_t(entry) - 1] = TextFromUnits(text);
}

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
    // An entry number outside the list leaves the selection as it was. No message goes to the
    // dialog's callback; only the scripted user's selection sends one.
    if (popup != nullptr && entry >= 1 && size_t(entry) <= popup->entries.size())
        popup->value = entry;
}

Int16 DGPopUpGetSelected(Int16 dialId, Int16 item)
{
    const ItemState* popup = ItemOfKind(dialId, item, DG_ITEM_POPUP, "DGPopUpGetSelected");
    return popup ? Int16(popup->value) : 0;
}

}  // extern "C"
