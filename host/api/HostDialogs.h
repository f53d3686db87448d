// host/api/HostDialogs.h - the host's dialog manager (DG): dialogs, palettes, items, drawing.
//
// A host module, linked directly like the memory manager, except the palette registration
// (the table slots 300 and up below). Palettes and the picture conversions of ACAPI_Goodies
// ('CMPI', 'CPIC') and the menu item texts of ACAPI_Interface ('SMIT') are described here too. Dialogs are built from the dialog
// resources of an add-on's resource module; items are numbered from 1 as the resource numbers
// them, list rows and pop-up entries from 1. The dialog manager calls the dialog's callback with
// the message codes below; the callback's answer to a click is the item that closes the dialog,
// or 0 to keep it open. A call that names a dialog that is not open, or an item the dialog does
// not have, does nothing (getters answer 0 or the empty text).
#pragma once

#include "HostApi.h"
#include "HostIO.h"
#include "HostTypes.h"

// Messages to dialog callbacks.
enum DGMessage : Int16 {
    DG_MSG_NULL = 0,
    DG_MSG_INIT = 1,    // item 0; the dialog is built, before the user sees it
    DG_MSG_CLOSE = 3,   // item: the item that closed it; the dialog is still readable
    DG_MSG_CLICK = 4,   // item clicked; answer the item to close with, or 0
    DG_MSG_CHANGE = 6,  // the item's value, text or list selection changed
    DG_MSG_TRACK = 7,   // a value is being dragged (sliders)
    DG_MSG_GROW = 13,   // the dialog was resized; msgData is DGGrowData
    DG_MSG_PASSEDON = 15,
    DG_MSG_UPDATE = 16  // a user item must be drawn; msgData is the update data
};

// Modifier flags of clicks and of the mouse state.
constexpr UInt32 DG_MOD_SHIFT = 1;
constexpr UInt32 DG_MOD_COMMAND = 2;  // the control key
constexpr UInt32 DG_MOD_OPTION = 4;   // the alt key

// The message data of DG_MSG_CLICK (also of a click on a palette item): the modifier keys held
// and, for list boxes, the row clicked (from 1; 0 none) and the horizontal position in the item.
struct DGItemClickData {
    Int16 dialogId;
    Int16 item;
    UInt32 modifiers;
    Int16 row;
    Int16 x;
};

// The message data of DG_MSG_GROW.
struct DGGrowData {
    Int16 kind;    // 2: the user resized the dialog
    UInt8 flag;    // set while the size really changed
    UInt8 reserved;
    Int16 dx;
    Int16 dy;
};

// The mouse state DGGetMousePosition reports: the last click on the dialog.
struct DGMousePosData {
    Int16 dialogId;
    Int16 item;
    Int16 x;
    Int16 y;
    UInt32 modifiers;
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
    DG_ITEM_ICONBUTTON = 12, // button with an icon
    DG_ITEM_USERCONTROL = 13, // the host's attribute control; its value is the attribute index
    DG_ITEM_SLIDER = 14,     // value with a range
    DG_ITEM_SEPARATOR = 15,
    DG_ITEM_RICHEDIT = 16,   // multi-line text
    DG_ITEM_TABCONTROL = 17, // shows one of its tab pages; value: the page shown, from 1
    DG_ITEM_ICONCHECK = 18   // push button with an icon that keeps a value 0 or 1; a click flips
                             // it and sends a change message, not a click
};

// Dialog kinds of dialog resources.
enum DGDialogKind : Int32 {
    DG_DIALOG_MODAL = 1,
    DG_DIALOG_MODELESS = 2,
    DG_DIALOG_PALETTE = 3,
    DG_DIALOG_TABPAGE = 4  // a page of a tab control item of another dialog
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

// The message data of a list-box or list-view cell's update (message 16 for a list item).
struct DGListCellUpdateData {
    Int16 dialogId;
    Int16 item;
    Int16 row;
    Int16 field;
    Int16 cellWidth;
    Int16 cellHeight;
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
// Row 0 deletes every row.
void DGListDeleteItem(Int16 dialId, Int16 item, Int16 row);
Int16 DGListGetItemCount(Int16 dialId, Int16 item);
void DGListSetTabItemText(Int16 dialId, Int16 item, Int16 row, Int16 field,
                          const GS::UniChar* text);
Int32 DGListGetTabItemText(Int16 dialId, Int16 item, Int16 row, Int16 field, GS::UniChar* out,
                           Int32 capacity);
// False (and the cell shows no icon) when iconModule has no icon iconId. The host's stock icons
// (negative ids, DG_STOCK_ICON_EMPTY_BOX) are found whatever the module.
constexpr Int16 DG_STOCK_ICON_EMPTY_BOX = -4;
bool DGListSetTabItemIcon(Int16 dialId, Int16 item, Int16 row, Int16 field,
                          GSResModule iconModule, Int16 iconId);
Int16 DGListGetTabItemIcon(Int16 dialId, Int16 item, Int16 row, Int16 field);
// Single selection: selecting a row deselects the others. Sends no change message.
void DGListSelectItem(Int16 dialId, Int16 item, Int16 row);
// Row 0 deselects every row.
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
// The host's folder chooser. title may be null or empty (the host's own title). On OK the chosen
// folder's location (host path form, no trailing separator) is written to *folder and true is
// returned; false on cancel (folder untouched).
bool DGFolderDialog(const GS::UniChar* title, IO::Location* folder);

Int16 DGAlert(Int16 kind, const GS::UniChar* title, const GS::UniChar* largeText,
              const GS::UniChar* smallText, const GS::UniChar* button1,
              const GS::UniChar* button2, const GS::UniChar* button3);

}  // extern "C"

// --- check boxes, radio groups, help, focus, positions -------------------------------------
//
// Radio buttons form groups by the group number of their resource; setting one (a click,
// DGSelectRadio or a value of 1) clears the others of its group. Integer edits (the resource's
// integer flag) keep whole values: a value set is rounded, then kept inside the range.
// Item help: every item may carry seven help texts, one per language; DGSetItemHelpIndex
// selects the text shown as the item's tooltip (index n shows the n-th text; 0 none).
// Item 0 of DGSetItemEnable stands for every item of the dialog.

extern "C" {

void DGSetCheckBoxState(Int16 dialId, Int16 item, bool checked);
bool DGGetCheckBoxState(Int16 dialId, Int16 item);
// Sets the radio button and clears the others of its group.
void DGSelectRadio(Int16 dialId, Int16 item);
// The set radio button of the group of groupItem (any member of the group); 0 when none.
Int16 DGGetCheckedRadio(Int16 dialId, Int16 groupItem);

void DGSetItemHelpIndex(Int16 dialId, Int16 item, Int16 helpIndex);
Int16 DGGetItemHelpIndex(Int16 dialId, Int16 item);

// -1: no item has the focus.
void DGSetFocus(Int16 dialId, Int16 item);
Int16 DGGetFocus(Int16 dialId);

// Asks the host to draw the dialog or item again: user items get their update message again.
void DGRedrawDialog(Int16 dialId);
void DGRedrawItem(Int16 dialId, Int16 item);
// Which further messages the dialog wants (null messages); accepted, the stand-in sends none.
void DGEnableMessage(Int16 dialId, Int16 message, Int16 reserved1, Int16 reserved2);

// Positions in pixels. The host remembers where each dialog id was when it last closed and opens
// it there again; a dialog opened for the first time stands at 0, 0. The frame's top-left
// corner lies DG_FRAME_TITLE_HEIGHT above the client's.
constexpr Int16 DG_FRAME_TITLE_HEIGHT = 20;
constexpr Int16 DG_POS_CLIENT = 0;
constexpr Int16 DG_POS_FRAME = 1;
// kind DG_POS_CLIENT or DG_POS_FRAME; unit is accepted (1: pixels).
void DGGetDialogClientPosition(Int16 dialId, Int16 kind, Int16 unit, Int16* x, Int16* y);
void DGSetDialogClientPosition(Int16 dialId, Int16 unit, Int16 x, Int16 y);
void DGSetDialogFramePosition(Int16 dialId, Int16 unit, Int16 x, Int16 y);
// The older calls with a position kind (DG_POS_CLIENT, DG_POS_FRAME).
void DGGetDialogPosition(Int16 dialId, Int16 kind, Int16* x, Int16* y);
void DGSetDialogPosition(Int16 dialId, Int16 kind, Int16 x, Int16 y);
void DGSetDialogSize(Int16 dialId, Int16 kind, Int16 width, Int16 height, Int16 anchor,
                     bool keepOld);
// The client size the resource gives: what 1 width, 2 height; 0 when there is no such dialog.
Int16 DGGetDialogClientSize(GSResModule resModule, Int16 dialId, Int16 what);

// The last click on the dialog's items; false (and *state zeroed) when the dialog is not open.
bool DGGetMousePosition(Int16 dialId, DGMousePosData* state);

// The colour dialog: the colour in and out as three 16-bit components (0 to 65535). 1 when the
// user confirmed (the components then hold the colour), 0 on cancel.
Int16 DGGetColor(const GS::UniChar* title, UInt16* red, UInt16* green, UInt16* blue);

// List cells whose tab field has its update flag set are drawn by the add-on: the host sends
// DG_MSG_UPDATE with the list item and, as msgData, the list-cell update data: Int16 dialogId,
// item, row (from 1), field (from 1), cellWidth, cellHeight, then void* drawContext. It does so
// for every row when the dialog is shown, and for the cells named by DGListRedrawTabItem.
void DGListSetTabFieldUpdateFlag(Int16 dialId, Int16 item, Int16 field, bool update);
// Row 0 or field 0 stands for all rows or all fields.
void DGListRedrawTabItem(Int16 dialId, Int16 item, Int16 row, Int16 field);

// Tab pages: a tab control item holds the pages its dialog's resource names, each a dialog
// resource of kind DG_DIALOG_TABPAGE. The pages open and close with their dialog; calls address
// a page's items with the page id as dialog id, and the page's messages reach the dialog's
// callback with the page id as dialog id. The page id of page (from 1) of the tab control; 0
// when there is no such page.
Int16 DGTabControlGetTabPageId(Int16 dialId, Int16 tabItem, Int16 page);

// More list calls. Row colours are 16-bit components; styles and fonts are the host's codes,
// kept as given. A list view keeps a value per row, 0 when the row is inserted.
void DGListGetTabFieldData(Int16 dialId, Int16 item, Int16 field, Int16* begin, Int16* end);
void DGListSetItemColor(Int16 dialId, Int16 item, Int16 row, UInt16 red, UInt16 green,
                        UInt16 blue);
void DGListSetItemBackgroundColor(Int16 dialId, Int16 item, Int16 row, UInt16 red,
                                  UInt16 green, UInt16 blue);
void DGListSetItemStyle(Int16 dialId, Int16 item, Int16 row, Int32 style);
bool DGListIsSeparatorItem(Int16 dialId, Int16 item, Int16 row);
// Places dialog item dialItem over tab field field of the list (0 removes it).
void DGListSetDialItemOnTabField(Int16 dialId, Int16 item, Int16 field, Int16 dialItem);
void DGListDisableDraw(Int16 dialId, Int16 item);
void DGListEnableDraw(Int16 dialId, Int16 item);
void DGListViewSetItemUserData(Int16 dialId, Int16 item, Int16 row, Int64 value);
Int64 DGListViewGetItemUserData(Int16 dialId, Int16 item, Int16 row);
// A plain list keeps a value per row too, 0 when the row is inserted.
void DGListSetItemUserData(Int16 dialId, Int16 item, Int16 row, Int64 value);
Int64 DGListGetItemUserData(Int16 dialId, Int16 item, Int16 row);
// The face of an attribute control (a user control registered with 'SUCC'): the host's style
// code, kept as given.
void UC257SetStyle(Int16 dialId, Int16 item, Int32 style);

// Pop-up separators and entry status: status 2 makes an entry not selectable.
constexpr Int32 DG_POPUP_NOT_SELECTABLE = 2;
bool DGPopUpInsertSeparator(Int16 dialId, Int16 item, Int16 pos);
void DGPopUpSetItemStatus(Int16 dialId, Int16 item, Int16 entry, Int32 status);

// Fonts of items, kept as given.
void DGSetItemFont(Int16 dialId, Int16 item, Int32 fontCode);
void DGRichEditSetFont(Int16 dialId, Int16 item, const GS::UniChar* fontName, Int32 size);

// The item's width and height in pixels as it stands (after any move or growth); 0 for an item
// the dialog does not have.
Int16 DGGetItemWidth(Int16 dialId, Int16 item);
Int16 DGGetItemHeight(Int16 dialId, Int16 item);

// Moving and growing items (dialog pixels); the bracket calls are accepted.
void DGBeginMoveGrowItems(Int16 dialId);
void DGEndMoveGrowItems(Int16 dialId);
void DGMoveItem(Int16 dialId, Int16 item, Int16 dx, Int16 dy);
void DGGrowItem(Int16 dialId, Int16 item, Int16 dw, Int16 dh);
void DGMoveGrowItem(Int16 dialId, Int16 item, Int16 dx, Int16 dy, Int16 dw, Int16 dh);

// --- modeless dialogs and palettes -------------------------------------------------------------
//
// DGModelessInit builds the dialog, sends it the init message during the call, shows it and
// sends its user item updates; it returns the dialog id, 0 when the module has no such dialog.
// DGModelessClose sends the close message (item 0) during the call and forgets the dialog.
// Palette-kind dialogs (DG_DIALOG_PALETTE or the palette argument 1) float over the windows.

Int16 DGModelessInit(GSResModule resModule, Int16 dialId, GSResModule helpModule,
                     DGDialCallBack callback, void* userData, Int16 palette);
void DGModelessClose(Int16 dialId);
bool DGIsDialogOpen(Int16 dialId);
// behindDialog is accepted (0: in front).
void DGShowModelessDialog(Int16 dialId, Int16 behindDialog);
void DGHideModelessDialog(Int16 dialId);
bool DGIsModelessDialogVisible(Int16 dialId);

}  // extern "C"

// --- drawing in user items ---------------------------------------------------------------------
//
// The update message hands a drawing context (DGUserUpdateData::drawContext). Coordinates are
// the item's own, in pixels, as floats; colours are 8-bit components with full opacity. The
// stand-in records every operation (see the testing header). A null or stale context is
// ignored.

extern "C" {

void DGDrawSetForeColor(void* context, UInt8 red, UInt8 green, UInt8 blue);
void DGDrawSetBackColor(void* context, UInt8 red, UInt8 green, UInt8 blue);
void DGDrawSetLineWidth(void* context, float width);
// 8 bytes, one row of 8 pixels each.
void DGDrawSetFillPattern(void* context, const UInt8* pattern);
// Fills or frames with the foreground colour.
void DGDrawFillRect(void* context, float left, float top, float right, float bottom);
void DGDrawFrameRect(void* context, float left, float top, float right, float bottom);
void DGDrawMoveTo(void* context, float x, float y);
void DGDrawLineTo(void* context, float x, float y);
void DGDrawGetCurrentPos(void* context, float* x, float* y);
// MoveTo and LineTo between these two make one filled polygon.
void DGDrawBeginPolygon(void* context);
void DGDrawEndPolygon(void* context);
// Angles in radians, counter-clockwise from the x axis.
void DGDrawArc(void* context, float centerX, float centerY, float radius, float startAngle,
               float endAngle);
void DGDrawText(void* context, float x, float y, const GS::UniChar* text);

// The Windows bitmap calls on the same context (a device context there). info is a
// BITMAPINFOHEADER (40 bytes, little-endian) followed by its colour table; bits the pixels.
// StretchDIBits returns the rows drawn, 0 when the header is unusable.
Int32 SetStretchBltMode(void* context, Int32 mode);
Int32 StretchDIBits(void* context, Int32 x, Int32 y, Int32 width, Int32 height, Int32 srcX,
                    Int32 srcY, Int32 srcWidth, Int32 srcHeight, const void* bits,
                    const void* info, UInt32 usage, UInt32 rop);

}  // extern "C"

// --- table slots: palettes registered with the host ---------------------------------------------

// The host's palette messages to a registered palette's callback.
enum HostPaletteMessage : Int32 {
    PaletteMsg_Close = 1,         // close the palette
    PaletteMsg_HideBegin = 2,     // the host hides its palettes
    PaletteMsg_HideEnd = 3,       // they show again
    PaletteMsg_DisableBegin = 4,  // the host is busy: items off
    PaletteMsg_DisableEnd = 5     // items on again
};

// Registration flags: the windows the palette is offered in. When the front window changes to a
// kind outside its flags, the host sends PaletteMsg_HideBegin; back in one of them,
// PaletteMsg_HideEnd. Elevation windows count as section windows; other windows as none of
// these.
constexpr Int32 PaletteFlag_FloorPlan = 1;
constexpr Int32 PaletteFlag_Section = 2;
constexpr Int32 PaletteFlag_3D = 4;
constexpr Int32 PaletteFlag_Worksheet = 64;

// referenceId is the palette's dialog id; the answer is ignored.
using HostPaletteCallback = GSErrCode (*)(Int32 referenceId, Int32 message);

enum DialogSlot : Int32 {
    Slot_RegisterModelessWindow = 300,
    Slot_UnregisterModelessWindow = 301,
    Slot_DialogEnd
};
static_assert(Slot_DialogEnd <= 400, "dialog slots are 300 to 399");

// APIERR_BADPARS for a null callback; a second registration of a reference replaces the first.
// paletteGuid may be null.
using HostProc_RegisterModelessWindow = GSErrCode (*)(API_Token, Int32 referenceId,
                                                      HostPaletteCallback callback, Int32 flags,
                                                      const API_Guid* paletteGuid);
// APIERR_BADID when the reference is not registered.
using HostProc_UnregisterModelessWindow = GSErrCode (*)(API_Token, Int32 referenceId);

// --- records of the interface and goodies codes served with the dialog manager ------------------

// 'SMIT' (ACAPI_Interface): par1 the menu item, par2 the new text (const GS::UniChar*, control
// codes from the first '^' on are dropped). APIERR_BADPARS for a null record or text,
// APIERR_BADID for a menu list that was not registered or an item it does not have.
struct API_MenuItemRef {
    Int16 menuResID;
    Int16 reserved0;
    Int32 itemIndex;  // from 1, after the title
    Int32 reserved1[2];
};
static_assert(sizeof(API_MenuItemRef) == 16, "menu item record is 16 bytes");

// 'CMPI' (ACAPI_Goodies): par1 the record, zeroed first. Converts the source data between MIME
// types; served: "image/png", "image/jpeg" and "image/x-bmp" to "image/x-bmp". The host
// allocates targetData (the caller frees it). APIERR_BADPARS for a missing record, type or
// data, or a conversion not served; APIERR_GENERAL for data that is not a usable image.
struct API_MimePicture {
    char sourceMimeType[64];
    GSHandle sourceData;
    char targetMimeType[64];
    GSHandle targetData;
    bool storeFlag;       // 0
    Int32 storeValue;     // -1
};

// Picture kinds of host picture records.
enum API_PictureKind : UInt32 {
    PictureKind_Unknown = 0,  // the host tells the format from the data
    PictureKind_Bmp = 1,      // Windows bitmap file, with its 14-byte file header
    PictureKind_Gif = 2,
    PictureKind_Tiff = 3,
    PictureKind_Jpeg = 4,
    PictureKind_Pict = 5
};

// A host picture record (16 bytes).
struct API_PictureHandle {
    UInt32 kind;
    UInt32 reserved;
    GSHandle handle;
};
static_assert(sizeof(API_PictureHandle) == 16, "picture record is 16 bytes");

// 'CPIC' (ACAPI_Goodies): par1 the source picture, par2 the target with its kind; the host
// allocates target->handle (the caller frees it). Served: PNG, JPEG and bitmap sources (kind 0,
// 1 or 4) to a bitmap (kind 1), 24 bits per pixel, bottom-up. APIERR_BADPARS for a missing
// record or handle or a conversion not served; APIERR_GENERAL for damaged data.

// --- units of numbers shown to the user ----------------------------------------------------------

// Length units of the unit data.
enum DGLengthUnit : Int32 {
    DG_UNIT_METER = 0,
    DG_UNIT_CENTIMETER = 1,
    DG_UNIT_MILLIMETER = 2,
    DG_UNIT_FOOT_DECIMAL = 3,  // feet as decimal numbers
    DG_UNIT_INCH_DECIMAL = 4   // inches as decimal numbers
};

// The user's current unit settings for lengths.
struct DGUnitData {
    Int32 lengthUnit;      // DGLengthUnit
    Int32 lengthDecimals;  // decimals the user chose for lengths
    GS::UniChar decimalSeparator;
    Int16 reserved0;
    Int32 reserved1[13];
};

extern "C" {

// Fills the record with the user's current unit settings (zeroed first); a null record is
// ignored.
void DGGetUnit(DGUnitData* unitData);
// The text of a length (value in metres) in the unit data's length unit: fixed point with that
// many decimals (0 to 9; a negative count takes the unit data's decimals), the unit data's
// decimal separator, no thousands separators and no unit mark; a value that rounds to zero has
// no minus sign. Writes at most capacity units including the terminator into out (cut to fit)
// and returns the text's full length; 0 and an empty text for a null record, a value that is not
// finite or an unknown unit.
Int32 DGDoubleToStringUnit(const DGUnitData* unitData, double value, Int32 decimals,
                           GS::UniChar* out, Int32 capacity);

}  // extern "C"
