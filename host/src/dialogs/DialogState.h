// host/src/dialogs/DialogState.h - the dialog manager's state: open dialogs, answers, history.
//
// Open dialogs form a stack (modal dialogs nest; modeless ones stay until closed); calls that
// name a dialog id address the innermost open dialog of that id. Each dialog is held by pointer
// so that a nested dialog opening never moves the state of the one below it while its callback
// runs; a modeless dialog closed from inside a callback is destroyed only once no callback runs.
#pragma once

#include "HostDialogs.h"
#include "ResourceModule.h"
#include "StandInDialogs.h"
#include "StandInShell.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace StandIn {

struct ListRowState {
    std::vector<std::u16string> texts;  // per tab field, index 0 is field 1
    std::vector<Int16> icons;
    bool selected = false;
    UInt16 color[3] = {0, 0, 0};
    UInt16 background[3] = {65535, 65535, 65535};
    Int32 style = 0;
    Int64 userData = 0;
};

struct ItemState {
    DialogItemResource resource;
    std::u16string text;
    double value = 0.0;
    double minimum = 0.0;
    double maximum = 0.0;
    bool hasMinimum = false;
    bool hasMaximum = false;
    bool enabled = true;
    bool visible = true;
    Int16 image = 0;
    Int16 helpIndex = 0;
    std::vector<std::u16string> help;  // per language, from the module's item help
    Int16 fieldCount = 1;
    Int16 rowHeight = 0;
    std::map<Int16, std::pair<Int16, Int16>> fieldEdges;  // field to left, right
    std::map<Int16, bool> fieldUpdates;                   // fields drawn by the add-on
    std::vector<ListRowState> rows;
    std::vector<std::u16string> entries;  // pop-up entries
    std::vector<Int32> entryStatus;       // per entry; DG_POPUP_NOT_SELECTABLE for separators
    std::map<Int16, Int16> fieldItems;    // tab field to the dialog item placed over it
    Int32 font = 0;
    std::u16string fontName;
    Int32 fontSize = 0;
    Int32 controlStyle = 0;  // attribute controls: UC257SetStyle's code

    // Keeps value inside the range.
    void Clamp();
};

struct OpenDialog {
    Int16 id = 0;
    GSResModule module = InvalidResModule;
    std::u16string title;
    Int16 width = 0;
    Int16 height = 0;
    std::vector<ItemState> items;
    DGDialCallBack callback = nullptr;
    void* userData = nullptr;
    bool closing = false;
    Int16 result = 0;
    size_t historySlot = 0;
    bool modeless = false;
    bool palette = false;
    GSResModule helpModule = InvalidResModule;
    std::vector<std::pair<Int16, Int16>> pages;  // tab control item, page dialog id
    const OpenDialog* parent = nullptr;         // a tab page's dialog
    bool visible = true;
    Int16 focus = -1;
    Int16 x = 0;  // client position
    Int16 y = 0;
    DGMousePosData lastClick{};
};

struct RegisteredPalette {
    HostPaletteCallback callback = nullptr;
    Int32 flags = 0;
    bool hiddenByHost = false;
};

struct DialogManagerState {
    std::vector<std::unique_ptr<OpenDialog>> open;
    std::vector<std::unique_ptr<OpenDialog>> closed;  // modeless, closed inside a callback
    int callbackDepth = 0;
    std::deque<DialogAnswer> answers;
    std::vector<ShownDialog> history;
    std::map<Int16, std::pair<Int16, Int16>> positions;  // where each dialog id last closed
    // Recorded drawings by dialog, item and cell (row << 16 | field; 0 for a user item).
    std::map<std::tuple<Int16, Int16, Int32>, std::vector<std::string>> drawings;
    std::map<Int32, RegisteredPalette> palettes;
    std::map<std::pair<Int16, Int32>, std::string> menuTexts;  // 'SMIT' texts
    std::vector<std::string> hostDialogs;     // the host's own dialogs (ShownHostDialogs)
    std::vector<ShellRequest> shellRequests;  // ShellExecuteA (Shell.cpp)
};

DialogManagerState& Dialogs();

// The innermost open dialog of that id; null (and a reported fault naming call) when none.
OpenDialog* FindDialog(Int16 dialId, const char* call);
// The item of an open dialog; null (and a reported fault naming call) when absent.
ItemState* FindItem(Int16 dialId, Int16 item, const char* call);

// Sends a message to the dialog's callback and returns its answer (0 without a callback).
Int16 SendDialogMessage(OpenDialog& dialog, Int16 message, Int16 item, void* msgData);
// The user resizes the dialog: its client size grows by dx, dy (never below 1), then the grow
// message (kind 2, flag set, the growth made).
void GrowDialog(OpenDialog& dialog, Int16 dx, Int16 dy);
// Marks the dialog as closing with that item; the first close wins.
void CloseDialog(OpenDialog& dialog, Int16 item);

// One step of a scripted answer ("click ITEM [ROW]", "value ITEM NUMBER", ...); false with a
// message.
bool ParseStep(const std::string& text, DialogStep* step, std::string* error);

// Runs the scripted user's answer for a dialog that has just been initialised.
void AnswerDialog(OpenDialog& dialog);

// The host's own dialogs (SettingsDialogs.cpp, FolderDialog.cpp): takes the announced answer
// for hostDialog ("tool-settings", ...) from the front of the queue into *answer; false, with
// the dialog reported as unannounced (shown names it), when the front answer is another.
bool TakeHostDialogAnswer(const std::string& hostDialog, const std::string& shown,
                          DialogAnswer* answer);
// Records a host dialog as ShownHostDialogs lists it.
void RecordHostDialog(const std::string& text);
// Installs the 'SETD' and 'OBJS' handlers (from FillDialogSlots).
void FillSettingsDialogCodes();

// Builds the state of dialog dialId of the module (items, help texts, remembered position);
// null when the module has no such dialog.
std::unique_ptr<OpenDialog> BuildDialog(GSResModule resModule, Int16 dialId,
                                        GSResModule helpModule);
using ListCellUpdate = DGListCellUpdateData;

// Sends the user item updates of the dialog (item 0: all visible user items and the cells of
// list fields with the update flag), each with a recording drawing context.
void UpdateUserItems(OpenDialog& dialog, Int16 item = 0);
// Sends the updates of the list's cells (row or field 0: all) whose field has the update flag.
void UpdateListCells(OpenDialog& dialog, ItemState& list, Int16 row, Int16 field);
// A user's click on an item: check boxes flip, radios are set, a list box's row (from 1; 0
// none) is selected, the click is sent with the modifiers and the row; returns the callback's
// answer.
Int16 ClickItem(OpenDialog& dialog, ItemState& item, UInt32 modifiers, Int16 row = 0,
                Int16 x = 0);
// Sets an item's value as the host does: rounded for integer edits, kept inside the range,
// radio groups kept to one set button.
void SetItemValue(OpenDialog& dialog, ItemState& item, double value);
// Whether the item shows a picture (set by the add-on) rather than a text.
bool ShowsPicture(const DialogItemResource& item);
// The dialog as it is now (history and queries).
ShownDialog Snapshot(const OpenDialog& dialog);
// BuildDialog with the callback; null (and a reported fault naming call) when the module has
// no such dialog.
std::unique_ptr<OpenDialog> BuildCalledDialog(const char* call, GSResModule resModule,
                                              Int16 dialId, GSResModule helpModule,
                                              DGDialCallBack callback, void* userData);
// Opens the tab pages of a dialog that has just been opened (after it in the open ones), and
// takes them out again when it closes: pages of a modal dialog go to the history, those of a
// modeless one among the closed ones.
void OpenTabPages(OpenDialog& dialog);
void CloseTabPages(const OpenDialog& dialog);
// Takes the dialog out of the open ones; null when it is not open.
std::unique_ptr<OpenDialog> TakeOpenDialog(const OpenDialog* dialog);
// Destroys modeless dialogs closed inside callbacks once no callback runs.
void DisposeClosedDialogs();

// The recording drawing context of one user item update (DialogDrawing.cpp): opening it
// clears the item's recorded operations; it stays valid until closed.
void* OpenDrawContext(Int16 dialId, Int16 item, Int32 cell = 0);
void CloseDrawContext(void* context);

// The text of the help index, or empty.
std::u16string ItemTooltip(const ItemState& item);

std::u16string TextFromUnits(const GS::UniChar* text);
// Copies at most capacity - 1 units and a terminator into out; returns the text's length.
Int32 CopyToUnits(const std::u16string& text, GS::UniChar* out, Int32 capacity);

}  // namespace StandIn
