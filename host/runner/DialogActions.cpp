// host/runner/DialogActions.cpp - scenario verbs and queries of the dialog manager.
//
// Every dialog or alert the add-on will show is announced before the action that shows it:
//   answer alert [BUTTON]
//   answer dialog ID[: STEP; STEP; ...]   steps: click ITEM, select ITEM ROW, value ITEM NUMBER,
//                                         text ITEM TEXT, close ITEM (see StandInDialogs.h)
// An unannounced dialog or alert fails the step that showed it and is closed at once.
// Queries (about what was shown since load; a dialog as it was when it closed):
//   dialogs-shown            ids in the order shown, "alert" for an alert, comma-separated
//   dialogs-pending          announced answers not yet used
//   alert.title, alert.text, alert.small, alert.kind, alert.buttons, alert.button  (last alert)
//   message                  the text of the last alert
//   dialog ID title|result|size
//   dialog ID item N text|value|enabled|visible|image|rows|selected
//   dialog ID item N row R text|icon [FIELD]
#include "Scenario.h"
#include "StandInDialogs.h"

#include <cstdio>
#include <sstream>
#include <vector>

namespace {

using StandIn::ShownDialog;
using StandIn::ShownItem;

bool Answer(Scenario& /*scenario*/, const std::string& rest, std::string* error)
{
    StandIn::DialogAnswer answer;
    if (!StandIn::ParseDialogAnswer(rest, &answer, error))
        return false;
    StandIn::QueueDialogAnswer(answer);
    return true;
}

std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.10g", value);
    return text;
}

std::string Join(const std::vector<std::string>& parts)
{
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i)
        out += (i ? "," : "") + parts[i];
    return out;
}

const ShownDialog* LastAlert(const std::vector<ShownDialog>& shown)
{
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
        if (it->alert)
            return &*it;
    return nullptr;
}

bool AlertQuery(const std::string& key, const std::vector<ShownDialog>& shown, std::string* value)
{
    const ShownDialog* alert = LastAlert(shown);
    if (key == "message") {
        *value = alert ? alert->largeText : "";
        return true;
    }
    if (key.rfind("alert.", 0) != 0)
        return false;
    const std::string field = key.substr(6);
    if (field == "title")
        *value = alert ? alert->title : "";
    else if (field == "text")
        *value = alert ? alert->largeText : "";
    else if (field == "small")
        *value = alert ? alert->smallText : "";
    else if (field == "kind")
        *value = alert ? std::to_string(alert->alertKind) : "";
    else if (field == "buttons")
        *value = alert ? Join(alert->buttons) : "";
    else if (field == "button")
        *value = alert ? std::to_string(alert->result) : "";
    else
        return false;
    return true;
}

// "row R text|icon [FIELD]" of a list item.
bool RowQuery(const ShownItem& item, std::istringstream& words, std::string* value)
{
    int row = 0;
    std::string what;
    int field = 1;
    words >> row >> what;
    if (!(words >> field))
        field = 1;
    if (what != "text" && what != "icon")
        return false;
    *value = "";
    if (row < 1 || size_t(row) > item.rows.size() || field < 1)
        return true;
    const StandIn::ShownRow& r = item.rows[size_t(row) - 1];
    const size_t f = size_t(field) - 1;
    if (what == "text")
        *value = f < r.texts.size() ? r.texts[f] : "";
    else
        *value = std::to_string(f < r.icons.size() ? r.icons[f] : 0);
    return true;
}

bool ItemQuery(const ShownItem& item, std::istringstream& words, std::string* value)
{
    std::string what;
    words >> what;
    if (what == "text")
        *value = item.text;
    else if (what == "value")
        *value = Number(item.value);
    else if (what == "enabled")
        *value = item.enabled ? "yes" : "no";
    else if (what == "visible")
        *value = item.visible ? "yes" : "no";
    else if (what == "image")
        *value = std::to_string(item.image);
    else if (what == "rows")
        *value = std::to_string(item.rows.size());
    else if (what == "selected") {
        std::vector<std::string> rows;
        for (size_t r = 0; r < item.rows.size(); ++r)
            if (item.rows[r].selected)
                rows.push_back(std::to_string(r + 1));
        *value = Join(rows);
    } else if (what == "row")
        return RowQuery(item, words, value);
    else
        return false;
    return true;
}

bool DialogQuery(const std::string& key, const std::vector<ShownDialog>& shown,
                 std::string* value)
{
    std::istringstream words(key);
    std::string head;
    int id = 0;
    std::string what;
    words >> head >> id >> what;
    if (head != "dialog" || what.empty())
        return false;
    const ShownDialog* dialog = nullptr;
    for (auto it = shown.rbegin(); it != shown.rend() && dialog == nullptr; ++it)
        if (!it->alert && it->id == id)
            dialog = &*it;
    *value = "";
    if (what == "title" || what == "result" || what == "size") {
        if (dialog != nullptr)
            *value = what == "title"    ? dialog->title
                     : what == "result" ? std::to_string(dialog->result)
                                        : std::to_string(dialog->width) + "x" +
                                              std::to_string(dialog->height);
        return true;
    }
    int itemId = 0;
    if (what != "item" || !(words >> itemId))
        return false;
    if (dialog == nullptr)
        return true;  // a dialog that was not shown has no items: every answer is empty
    for (const ShownItem& item : dialog->items)
        if (item.id == itemId)
            return ItemQuery(item, words, value);
    return true;
}

bool Query(const Scenario& /*scenario*/, const std::string& key, std::string* value)
{
    const std::vector<ShownDialog> shown = StandIn::ShownDialogs();
    if (key == "dialogs-shown") {
        std::vector<std::string> ids;
        for (const ShownDialog& d : shown)
            ids.push_back(d.alert ? "alert" : std::to_string(d.id));
        *value = Join(ids);
        return true;
    }
    if (key == "dialogs-pending") {
        *value = std::to_string(StandIn::PendingDialogAnswers());
        return true;
    }
    return AlertQuery(key, shown, value) || DialogQuery(key, shown, value);
}

const ScenarioActions dialogActions({{"answer", Answer}}, Query);

}  // namespace
