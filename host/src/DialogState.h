// host/src/DialogState.h - the dialog manager's state: open dialogs, answers, history.
//
// Open dialogs form a stack (modal dialogs nest); calls that name a dialog id address the
// innermost open dialog of that id. Each dialog is held by pointer so that a nested dialog
// opening never moves the state of the one below it while its callback runs.
#pragma once

#include "HostDialogs.h"
#include "ResourceModule.h"
#include "StandInDialogs.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace StandIn {

struct ListRowState {
    std::vector<std::u16string> texts;  // per tab field, index 0 is field 1
    std::vector<Int16> icons;
    bool selected = false;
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
    Int16 fieldCount = 1;
    Int16 rowHeight = 0;
    std::vector<ListRowState> rows;
    std::vector<std::u16string> entries;  // pop-up entries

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
};

struct DialogManagerState {
    std::vector<std::unique_ptr<OpenDialog>> open;
    std::deque<DialogAnswer> answers;
    std::vector<ShownDialog> history;
};

DialogManagerState& Dialogs();

// The innermost open dialog of that id; null (and a reported fault naming call) when none.
OpenDialog* FindDialog(Int16 dialId, const char* call);
// The item of an open dialog; null (and a reported fault naming call) when absent.
ItemState* FindItem(Int16 dialId, Int16 item, const char* call);

// Sends a message to the dialog's callback and returns its answer (0 without a callback).
Int16 SendDialogMessage(OpenDialog& dialog, Int16 message, Int16 item, void* msgData);
// Marks the dialog as closing with that item; the first close wins.
void CloseDialog(OpenDialog& dialog, Int16 item);

// Runs the scripted user's answer for a dialog that has just been initialised.
void AnswerDialog(OpenDialog& dialog);

std::u16string TextFromUnits(const GS::UniChar* text);
// Copies at most capacity - 1 units and a terminator into out; returns the text's length.
Int32 CopyToUnits(const std::u16string& text, GS::UniChar* out, Int32 capacity);

}  // namespace StandIn
