// host/testing/StandInDialogs.h - the scripted user of the headless dialog manager.
//
// Nothing ever waits for a person: every modal dialog and alert the add-on shows takes the next
// announced answer. A dialog takes an answer announced for its id and runs its steps in order
// (after the init message, so the add-on's texts are in place); the steps must close it. An
// alert takes the next alert answer. A dialog or alert that finds no fitting answer at the front
// of the queue is reported (ReportScenarioFailure, with its id and title) and closed at once: a
// dialog with Cancel (item 2), an alert with its first button; the answer stays queued. Answers
// still queued when the host is reset are reported as never used.
//
// Answer syntax (the runner's "answer" verb takes the same text):
//   alert [BUTTON]                     the next alert; button 1 when none is named
//   dialog ID[: STEP; STEP; ...]       the next dialog, which must be ID; no steps = "click 1"
//   color R G B | color cancel         the next colour dialog: confirm with that colour (8-bit
//                                      components) or cancel
//   tool-settings: STEP; ...           the next tool settings dialog of the host ('SETD')
//   object-settings: STEP; ...         the next object settings dialog of the host ('OBJS')
//     steps: "set NAME VALUE" (a parameter of the tool's default object: a number, or a text for
//     a text parameter), "part NAME" (the object part chosen), then "ok" or
//     "cancel" last; without either the dialog is confirmed
//   folder PATH | folder cancel        the next folder chooser: that folder (the runner takes a
//                                      relative PATH from the script's folder) or cancel
//   file PATH | files PATH ... | file cancel   the next file dialog (StandInFileDialogs.h)
// Steps: "click ITEM" (a check box flips, a radio button is set, then the click is sent; the
// callback's answer may close the dialog), "click ITEM ROW" (a list box's row, from 1: the row
// is selected and the click sent with it; "click ITEM ROW X" at the horizontal position X in the
// item), "select ITEM ROW" (list row or pop-up entry, from 1,
// then a change message), "value ITEM NUMBER" and "text ITEM TEXT" (set, kept inside the item's
// range, then a change message), "track ITEM NUMBER" (the value dragged there, as a slider or
// an attribute control is: set, then a track message), "close ITEM" (the host closes the dialog with that item, as Esc
// does with 2), "grow DX DY" (the user drags the dialog's corner: its client size grows by DX,
// DY, never below 1, and the grow message reports the growth made, kind 2 with its flag set). A step on a missing, hidden or disabled item is reported and skipped. ITEM may
// be PAGE/ITEM: the item of the dialog's tab page PAGE (its messages carry the page id).
#pragma once

#include "HostTypes.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace StandIn {

struct DialogStep {
    enum Kind { Click, Select, Value, Text, Close, Track, Grow };
    Kind kind = Click;
    Int16 item = 0;
    Int32 row = 0;
    double value = 0.0;
    std::u16string text;
    Int16 page = 0;  // a tab page of the dialog; 0 for the dialog itself
    Int16 x = 0;     // a list click: the horizontal position in the item
    Int16 dx = 0;    // a grow: the growth of the client width and height
    Int16 dy = 0;
};

struct DialogAnswer {
    bool alert = false;
    bool color = false;   // a colour dialog: confirmed unless cancel
    bool cancel = false;
    UInt8 rgb[3] = {0, 0, 0};
    Int16 dialogId = 0;  // dialogs
    Int16 button = 1;    // alerts
    std::vector<DialogStep> steps;
    // The host's own dialogs: "tool-settings", "object-settings", "folder", "file" or "files";
    // empty otherwise.
    // cancel is set for a cancel answer.
    std::string hostDialog;
    std::vector<std::pair<std::string, std::string>> settings;  // set NAME VALUE, in order
    std::string part;    // object settings: the part chosen; empty keeps the tool's part
    std::string folder;  // folder chooser: the folder (POSIX)
    std::vector<std::string> files;  // file dialogs ("file", "files"): the files (POSIX)
};

// Parses an answer in the syntax above; false with a message.
bool ParseDialogAnswer(const std::string& text, DialogAnswer* answer, std::string* error);
void QueueDialogAnswer(const DialogAnswer& answer);
// Answers announced and not yet used.
size_t PendingDialogAnswers();

// A dialog or alert as it was when it closed (UTF-8 texts). A colour dialog shows with color
// set, its title, result 1 (confirmed) or 2 and the colour chosen as its small text "R G B".
struct ShownRow {
    std::vector<std::string> texts;  // per tab field, from field 1
    std::vector<Int16> icons;        // per tab field; 0 for none
    bool selected = false;
    Int64 value = 0;                 // the row's value (DGListSetItemUserData)
};
struct ShownItem {
    Int16 id = 0;
    Int32 kind = 0;  // DG_ITEM_ of HostDialogs.h
    std::string text;
    double value = 0.0;
    bool enabled = true;
    bool visible = true;
    Int16 image = 0;
    // It shows a picture, not a text: an icon, picture, icon button or icon check item, or a
    // button, check box or radio of the picture style.
    bool picture = false;
    std::string tooltip;               // the help text its help index selects
    std::vector<ShownRow> rows;        // list boxes
    std::vector<std::string> entries;  // pop-ups
    std::string fontName;              // rich edits: the font set, and its size
    Int32 fontSize = 0;
    Int16 rowHeight = 0;               // list boxes: the row height set (0: none)
    std::vector<std::pair<Int16, Int16>> tabFields;  // list boxes: each field's left, right
    Int16 left = 0, top = 0, width = 0, height = 0;  // where it stands (after moves and growth)
    Int32 controlStyle = 0;            // attribute controls: the style set (UC257SetStyle)
};
struct ShownDialog {
    bool alert = false;
    bool color = false;
    Int16 id = 0;           // dialogs
    std::string title;
    Int16 width = 0;
    Int16 height = 0;
    Int16 result = 0;       // closing item, or the alert's button
    bool answered = false;  // a scripted answer was used
    std::vector<ShownItem> items;
    Int16 alertKind = 0;    // alerts
    std::string largeText;
    std::string smallText;
    std::vector<std::string> buttons;
    // Open modeless dialogs that were disabled (DisabledPalettes) when it was shown.
    std::vector<Int16> disabledPalettes;
};
// Every dialog and alert since the last reset, in the order they were opened.
std::vector<ShownDialog> ShownDialogs();
// The host's own dialogs since the last reset, in the order shown, one text each:
//   tool-settings TYPE/VARIATION [part=NAME] ok|cancel|unannounced
//   object-settings TYPE/VARIATION [part=NAME] ok|cancel|unannounced
//   folder "TITLE" PATH|cancel|unannounced     (PATH in the host's form)
std::vector<std::string> ShownHostDialogs();

// For tests that run add-on code in-process: the resources of a module file (an add-on build)
// become the host's own resource module, the one ACAPI_GetOwnResModule answers until the next
// reset. False with a message when the file's resources cannot be read.
bool ServeModuleResources(const std::string& modulePath, std::string* error);
// Replaces a string list of the served module (no texts: removes it).
void SetServedStringList(Int16 listId, const std::vector<std::u16string>& texts);

// --- modeless dialogs and palettes ---

// An open modeless dialog as it is now; false when it is not open.
bool ModelessDialogState(Int16 dialId, ShownDialog* state, bool* visible);
// Ids of the open modeless dialogs, in the order they opened.
std::vector<Int16> OpenModelessDialogs();
// The user clicks an item of an open modeless dialog with the modifier flags (DG_MOD_ of
// HostDialogs.h): a check box flips, a radio is set, the click message is sent; a callback
// answer other than 0 and -1 closes the dialog. False with a message when the dialog is not
// open or visible, or the item is missing, hidden or disabled.
bool ClickModelessItem(Int16 dialId, Int16 item, UInt32 modifiers, std::string* error);
// The user works in an open, visible modeless dialog: "text ITEM TEXT" or "value ITEM NUMBER"
// sets the item and sends its change message, "click ITEM" clicks it as ClickModelessItem does.
// False with a message when the step does not parse or the item cannot take it.
bool ApplyModelessStep(Int16 dialId, const std::string& stepText, std::string* error);
// The user clicks the one item of the open, visible modeless dialogs whose tooltip is that
// text, as ClickModelessItem does. False with a message when no item or more than one shows it.
bool ClickModelessTooltip(const std::string& tooltip, UInt32 modifiers, std::string* error);
// Open modeless dialogs none of whose items that take clicks (all kinds but static texts,
// icons, pictures, group frames and separators) is enabled, in the order they opened.
std::vector<Int16> DisabledPalettes();
// The client position of an open modeless dialog; false when it is not open.
bool ModelessDialogPosition(Int16 dialId, Int16* x, Int16* y);
// Palettes registered with the host (reference ids, ascending) and their flags.
std::vector<Int32> RegisteredPalettes();
Int32 RegisteredPaletteFlags(Int32 referenceId);
// Sends a host palette message to one registered palette (reference 0: to all). False when
// none is registered under the reference.
bool SendPaletteMessage(Int32 referenceId, Int32 message);
// The host's part of a change of the front window: palettes whose flags leave out the new
// window's kind get PaletteMsg_HideBegin, those hidden so that include it PaletteMsg_HideEnd.
void NotifyPalettesOfWindow(Int32 windowType);

// --- units ---

// The most decimals a unit text has.
constexpr Int32 MaxUnitDecimals = 9;
// A length unit by its short name (m, cm, mm, ft, in); false for another name.
bool ParseLengthUnit(const std::string& name, Int32* unit);

// --- menus ---

// The text of a menu item as the user sees it (item from 1 after the title): the last 'SMIT'
// text, else the registered one; empty when there is none.
std::string MenuItemText(Int16 listId, Int32 item);

// --- drawing recorder ---

// The operations of the last update of a user item of that dialog, one text each:
//   fore R G B | back R G B | pen W | pattern HEX | fill L T R B | frame L T R B | move X Y |
//   line X1 Y1 X2 Y2 | polygon N (points follow as "line") | arc CX CY R A0 A1 | text X Y TEXT |
//   bitmap X Y W H SRCW SRCH [NAME]
// Numbers are printed with up to 6 significant digits. NAME is the embedded file of the served
// module whose conversion gave the bitmap, when the host converted it. Kept after the dialog
// closed, until the item is drawn again or the host is reset.
std::vector<std::string> DrawnOperations(Int16 dialId, Int16 item);
// The same for a list cell (row and field from 1).
std::vector<std::string> DrawnCellOperations(Int16 dialId, Int16 item, Int16 row, Int16 field);
// Runs draw on a fresh recording context of that user item, as an update message of it would,
// then ends the context; read the operations with DrawnOperations.
void DrawIntoItem(Int16 dialId, Int16 item, const std::function<void(void* context)>& draw);

// --- images (for tests and scenario fixtures) ---

// Encodes width x height RGB pixels (row by row from the top, 3 bytes a pixel); empty on failure.
std::vector<UInt8> EncodePng(Int32 width, Int32 height, const std::vector<UInt8>& rgb);
std::vector<UInt8> EncodeJpeg(Int32 width, Int32 height, const std::vector<UInt8>& rgb,
                              Int32 quality = 95);
// Decodes a PNG, JPEG or Windows bitmap file into RGB pixels as above; false with a message
// naming what is wrong.
bool DecodeImage(const std::vector<UInt8>& data, Int32* width, Int32* height,
                 std::vector<UInt8>* rgb, std::string* error);
// Why the last picture conversion the add-on asked for ('CMPI', 'CPIC') failed.
std::string LastImageError();

}  // namespace StandIn
