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
// Steps: "click ITEM" (a check box flips, a radio button is set, then the click is sent; the
// callback's answer may close the dialog), "select ITEM ROW" (list row or pop-up entry, from 1,
// then a change message), "value ITEM NUMBER" and "text ITEM TEXT" (set, kept inside the item's
// range, then a change message), "close ITEM" (the host closes the dialog with that item, as Esc
// does with 2). A step on a missing, hidden or disabled item is reported and skipped.
#pragma once

#include "HostTypes.h"

#include <string>
#include <vector>

namespace StandIn {

struct DialogStep {
    enum Kind { Click, Select, Value, Text, Close };
    Kind kind = Click;
    Int16 item = 0;
    Int32 row = 0;
    double value = 0.0;
    std::u16string text;
};

struct DialogAnswer {
    bool alert = false;
    Int16 dialogId = 0;  // dialogs
    Int16 button = 1;    // alerts
    std::vector<DialogStep> steps;
};

// Parses an answer in the syntax above; false with a message.
bool ParseDialogAnswer(const std::string& text, DialogAnswer* answer, std::string* error);
void QueueDialogAnswer(const DialogAnswer& answer);
// Answers announced and not yet used.
size_t PendingDialogAnswers();

// A dialog or alert as it was when it closed (UTF-8 texts).
struct ShownRow {
    std::vector<std::string> texts;  // per tab field, from field 1
    std::vector<Int16> icons;        // per tab field; 0 for none
    bool selected = false;
};
struct ShownItem {
    Int16 id = 0;
    Int32 kind = 0;  // DG_ITEM_ of HostDialogs.h
    std::string text;
    double value = 0.0;
    bool enabled = true;
    bool visible = true;
    Int16 image = 0;
    std::vector<ShownRow> rows;        // list boxes
    std::vector<std::string> entries;  // pop-ups
};
struct ShownDialog {
    bool alert = false;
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
};
// Every dialog and alert since the last reset, in the order they were opened.
std::vector<ShownDialog> ShownDialogs();

// For tests that run add-on code in-process: the resources of a module file (an add-on build)
// become the host's own resource module, the one ACAPI_GetOwnResModule answers until the next
// reset. False with a message when the file's resources cannot be read.
bool ServeModuleResources(const std::string& modulePath, std::string* error);
// Replaces a string list of the served module (no texts: removes it).
void SetServedStringList(Int16 listId, const std::vector<std::u16string>& texts);

}  // namespace StandIn
