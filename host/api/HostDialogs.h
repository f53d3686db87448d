// host/api/HostDialogs.h - the host's dialog manager (DG): modal dialogs, items, lists, alerts.
//
// A host module, linked directly like the memory manager. Dialogs are built from the dialog
// resources of an add-on's resource module; items are numbered from 1 as the resource numbers
// them, list rows and pop-up entries from 1. The dialog manager calls the dialog's callback with
// the message codes below; the callback's answer to a click is the item that closes the dialog,
// or 0 to keep it open. A call that names a dialog that is not open, or an item the dialog does
// not have, does nothing (getters answer 0 or the empty text).
#pragma once

#include "HostTypes.h"

// Messages to dialog callbacks.
enum DGMessage : Int16 {
    DG_MSG_NULL = 0,
    DG_MSG_INIT = 1,    // item 0; the dialog is built, before the user sees it
    DG_MSG_CLOSE = 3,   // item: the item that closed it; the dialog is still readable
    DG_MSG_CLICK = 4,   // item clicked; answer the item to close with, or 0
    DG_MSG_CHANGE = 6,  // the item's value, text or list selection changed
    DG_MSG_UPDATE = 16  // a user item must be drawn; msgData is the update data
};

using DGDialCallBack = Int16 (*)(Int16 message, Int16 dialId, Int16 item, void* userData,
                                 void* msgData);

// Item kinds of dialog resources.
enum DGItemKind : Int32 {
    DG_ITEM_BUTTON = 1,
    DG_ITEM_TEXT = 2,        // static text
    DG_ITEM_EDIT = 3,        // text and number edit; keeps a text and a value with a range
    DG_ITEM_POPUP = 4,
    DG_ITEM_CHECKBOX = 5,    // value 0 or 1; a click flips it before the callback hears of it
    DG_ITEM_RADIO = 6,       // value 0 or 1; a click sets it
    DG_ITEM_LISTBOX = 7,
    DG_ITEM_USERITEM = 8,
    DG_ITEM_ICON = 9,        // shows an icon resource
    DG_ITEM_PICTURE = 10,    // shows an icon or picture resource
    DG_ITEM_GROUP = 11,      // frame
    DG_ITEM_ICONBUTTON = 12  // button with an icon
};

// Dialog kinds of dialog resources.
enum DGDialogKind : Int32 {
    DG_DIALOG_MODAL = 1,
    DG_DIALOG_MODELESS = 2,
    DG_DIALOG_PALETTE = 3
};

// Alert kinds.
constexpr Int16 DG_ERROR = -1;
constexpr Int16 DG_WARNING = -2;
constexpr Int16 DG_INFORMATION = -3;

// The message data of DG_MSG_UPDATE: the user item and its rectangle in dialog coordinates.
// drawContext is the host's drawing context of the item; null while the host draws nothing.
struct DGUserUpdateData {
    Int16 dialogId;
    Int16 item;
    Int16 left;
    Int16 top;
    Int16 right;
    Int16 bottom;
    void* drawContext;
};

// Insert position meaning "after the last row / entry".
constexpr Int16 DG_LIST_BOTTOM = 0;
constexpr Int16 DG_POPUP_BOTTOM = 0;

extern "C" {

// Runs dialog dialId of resModule modally and returns the item that closed it; 0 when the
// module has no such dialog (the callback is then never called). helpModule names the module of
// the item help texts.
Int16 DGModalDialog(GSResModule resModule, Int16 dialId, GSResModule helpModule,
                    DGDialCallBack callback, void* userData);
// Closes the open modal dialog as Cancel (item 2) once the current callback has returned.
void DGAbortModalDialog(Int16 dialId);

void DGSetDialogTitle(Int16 dialId, const GS::UniChar* title);
// Copies at most capacity - 1 units and a terminator; returns the title's full length.
Int32 DGGetDialogTitle(Int16 dialId, GS::UniChar* out, Int32 capacity);
void DGSetDialogClientSize(Int16 dialId, Int16 width, Int16 height, Int16 anchor, bool keepOld);
Int16 DGGetDialogClientWidth(Int16 dialId);
Int16 DGGetDialogClientHeight(Int16 dialId);

void DGSetItemText(Int16 dialId, Int16 item, const GS::UniChar* text);
// As DGGetDialogTitle.
Int32 DGGetItemText(Int16 dialId, Int16 item, GS::UniChar* out, Int32 capacity);
// Values are kept inside the item's range: a value outside it is set to the nearer bound.
void DGSetItemValLong(Int16 dialId, Int16 item, Int32 value);
Int32 DGGetItemValLong(Int16 dialId, Int16 item);
void DGSetItemValDouble(Int16 dialId, Int16 item, double value);
double DGGetItemValDouble(Int16 dialId, Int16 item);
// A new bound moves a value that lies outside it onto it.
void DGSetItemMinDouble(Int16 dialId, Int16 item, double minimum);
void DGSetItemMaxDouble(Int16 dialId, Int16 item, double maximum);

void DGEnableItem(Int16 dialId, Int16 item);
void DGDisableItem(Int16 dialId, Int16 item);
void DGSetItemEnable(Int16 dialId, Int16 item, bool enable);
bool DGIsItemEnabled(Int16 dialId, Int16 item);
void DGShowItem(Int16 dialId, Int16 item);
void DGHideItem(Int16 dialId, Int16 item);
void DGSetItemVisible(Int16 dialId, Int16 item, bool visible);
bool DGIsItemVisible(Int16 dialId, Int16 item);
// Shows icon iconId of iconModule in an icon, picture or icon-button item; false (and the item
// shows nothing) when the module has no such icon.
bool DGSetItemImage(Int16 dialId, Int16 item, GSResModule iconModule, Int16 iconId);

// List boxes: rows from 1, tab fields (columns) from 1.
void DGListSetTabFieldCount(Int16 dialId, Int16 item, Int16 count);
void DGListSetTabFieldData(Int16 dialId, Int16 item, Int16 field, Int16 begin, Int16 end);
void DGListSetItemHeight(Int16 dialId, Int16 item, Int16 height);
// Inserts an empty row before row pos; DG_LIST_BOTTOM (or any pos beyond the rows) appends.
// False when the item is not a list box.
bool DGListInsertItem(Int16 dialId, Int16 item, Int16 pos);
void DGListDeleteItem(Int16 dialId, Int16 item, Int16 row);
Int16 DGListGetItemCount(Int16 dialId, Int16 item);
void DGListSetTabItemText(Int16 dialId, Int16 item, Int16 row, Int16 field,
                          const GS::UniChar* text);
Int32 DGListGetTabItemText(Int16 dialId, Int16 item, Int16 row, Int16 field, GS::UniChar* out,
                           Int32 capacity);
// False (and the cell shows no icon) when iconModule has no icon iconId.
bool DGListSetTabItemIcon(Int16 dialId, Int16 item, Int16 row, Int16 field,
                          GSResModule iconModule, Int16 iconId);
Int16 DGListGetTabItemIcon(Int16 dialId, Int16 item, Int16 row, Int16 field);
// Single selection: selecting a row deselects the others. Sends no change message.
void DGListSelectItem(Int16 dialId, Int16 item, Int16 row);
void DGListDeselectItem(Int16 dialId, Int16 item, Int16 row);
// The first selected row at or after row start (from 1); 0 when none.
Int16 DGListGetSelected(Int16 dialId, Int16 item, Int16 start);

// Pop-ups: entries from 1; the item's value is the selected entry.
bool DGPopUpInsertItem(Int16 dialId, Int16 item, Int16 pos);
void DGPopUpSetItemText(Int16 dialId, Int16 item, Int16 entry, const GS::UniChar* text);
Int32 DGPopUpGetItemText(Int16 dialId, Int16 item, Int16 entry, GS::UniChar* out,
                         Int32 capacity);
Int16 DGPopUpGetItemCount(Int16 dialId, Int16 item);
void DGPopUpSelectItem(Int16 dialId, Int16 item, Int16 entry);
Int16 DGPopUpGetSelected(Int16 dialId, Int16 item);

// A modal alert of kind (DG_ERROR, DG_WARNING, DG_INFORMATION) with a title, a large and a small
// text and up to three buttons (null or empty texts give no button; with none, button 1 is
// "OK"). Returns the number of the button pressed, from 1.
Int16 DGAlert(Int16 kind, const GS::UniChar* title, const GS::UniChar* largeText,
              const GS::UniChar* smallText, const GS::UniChar* button1,
              const GS::UniChar* button2, const GS::UniChar* button3);

}  // extern "C"
