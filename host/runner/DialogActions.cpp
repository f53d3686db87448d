// host/runner/DialogActions.cpp - scenario verbs and queries of the dialog manager.
//
// Every dialog or alert the add-on will show is announced before the action that shows it:
//   answer alert [BUTTON]
//   answer dialog ID[: STEP; STEP; ...]   steps: click ITEM [ROW [X]], select ITEM ROW, value ITEM
//                                         NUMBER, track ITEM NUMBER, text ITEM TEXT, close ITEM,
//                                         grow DX DY (the user resizes the dialog)
//                                         (see StandInDialogs.h)
//   answer color R G B | answer color cancel
//   answer tool-settings: [set NAME VALUE; ...] ok|cancel      the host's tool settings dialog
//   answer object-settings: [part NAME;] [set NAME VALUE; ...] ok|cancel   its object settings
//   answer folder PATH | answer folder cancel   the folder chooser (PATH from the script's folder,
//                                         or from the add-on's folder when it starts with
//                                         "{addon-folder}")
//   answer file PATH | answer files PATH... | answer file cancel   the open or save dialog, the
//                                         multiple-open dialog (PATH as with folder)
//   answer cancel-progress at VALUE [phase N]   the user cancels the next process window once
//                                         a value of at least VALUE is set (ProgressActions.cpp)
//   palette-click DIALOG ITEM [MODIFIERS]  the user clicks an item of an open palette (modeless
//                                          dialog); MODIFIERS shift, ctrl, alt joined by "+", or
//                                          the flag word as a number
//   palette-message REF MESSAGE            the host sends a palette message (1 close, 2 hide
//                                          begins, 3 hide ends, 4 disable begins, 5 disable
//                                          ends) to the palette registered as REF (0: all)
// An unannounced dialog or alert fails the step that showed it and is closed at once.
// Queries (about what was shown since load; a dialog as it was when it closed):
//   dialogs-shown            ids in the order shown, "alert" for an alert, comma-separated
//   dialogs-pending          announced answers not yet used
//   alert.title, alert.text, alert.small, alert.kind, alert.buttons, alert.button  (last alert)
//   message                  the text of the last alert
//   dialog ID title|result|size
//   dialog ID item N text|value|enabled|visible|image|rows|selected|rect|fields   (rect "LEFT
//                            TOP WIDTH HEIGHT"; fields: a list's tab fields "BEGIN-END,...")
//   dialog ID item N row R text|icon [FIELD]
//   dialog ID item N tooltip  the help text the item's help index selects
//   palettes                 ids of the open modeless dialogs
//   palette ID open|visible|registered|flags
//   palette ID item N text|value|enabled|visible|image|tooltip|picture|drawing   (as it is now;
//                            picture: the files of the bitmaps its last drawing shows)
//   drawing DIALOG ITEM [ROW FIELD]   the operations of the item's (or list cell's) last
//                            drawing, joined by "; "
//   menu-item LIST ITEM      the text the menu item shows
//   host-dialog              the last of the host's own dialogs, e.g. "tool-settings 6/0 ok",
//                            "folder "TITLE" C:\data\lib"; host-dialogs: all, joined by "; "
//   opened-document          the last document the shell was asked to open: "VERB FILE";
//                            opened-documents: how many
#include "Scenario.h"
#include "HostDialogs.h"
#include "StandInDialogs.h"
#include "StandInLibrary.h"
#include "StandInProgress.h"
#include "StandInShell.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace {

using StandIn::ShownDialog;
using StandIn::ShownItem;

bool Answer(Scenario& scenario, const std::string& rest, std::string* error)
{
    StandIn::ProgressCancel cancel;
    bool progress = false;
    if (StandIn::ParseProgressAnswer(rest, &cancel, error, &progress)) {
        StandIn::QueueProgressCancel(cancel);
        return true;
    }
    if (progress)
        return false;
    StandIn::DialogAnswer answer;
    if (!StandIn::ParseDialogAnswer(rest, &answer, error))
        return false;
    const std::string addOnFolder = "{addon-folder}";
    const auto resolve = [&](const std::string& path) {
        return path.rfind(addOnFolder, 0) == 0
                   ? StandIn::AddOnFolder() + path.substr(addOnFolder.size())
                   : scenario.HostFile(path);
    };
    if (answer.hostDialog == "folder" && !answer.cancel)
        answer.folder = resolve(answer.folder);
    for (std::string& file : answer.files)
        file = resolve(file);
    StandIn::QueueDialogAnswer(answer);
    return true;
}

bool ParseModifiers(const std::string& text, UInt32* flags)
{
    *flags = 0;
    if (text.empty())
        return true;
    if (text.find_first_not_of("0123456789") == std::string::npos) {
        if (text.size() > 9)
            return false;
        *flags = UInt32(std::strtoul(text.c_str(), nullptr, 10));
        return true;
    }
    std::istringstream parts(text);
    for (std::string part; std::getline(parts, part, '+');) {
        if (part == "shift")
            *flags |= DG_MOD_SHIFT;
        else if (part == "ctrl")
            *flags |= DG_MOD_COMMAND;
        else if (part == "alt")
            *flags |= DG_MOD_OPTION;
        else
            return false;
    }
    return true;
}

bool PaletteClick(Scenario& /*scenario*/, const std::string& rest, std::string* error)
{
    std::istringstream words(rest);
    int dialog = 0;
    int item = 0;
    std::string modifiers;
    std::string more;
    UInt32 flags = 0;
    if (!(words >> dialog >> item) || (words >> modifiers && words >> more) ||
        !ParseModifiers(modifiers, &flags) || dialog < 1 || dialog > 32767 || item < 1 ||
        item > 32767) {
        *error = "palette-click takes DIALOG ITEM [shift+ctrl+alt|FLAGS]";
        return false;
    }
    return StandIn::ClickModelessItem(Int16(dialog), Int16(item), flags, error);
}

bool PaletteMessage(Scenario& /*scenario*/, const std::string& rest, std::string* error)
{
    std::istringstream words(rest);
    long reference = 0;
    int message = 0;
    std::string more;
    if (!(words >> reference >> message) || words >> more || message < 1 || message > 5) {
        *error = "palette-message takes REF MESSAGE (1 to 5)";
        return false;
    }
    if (!StandIn::SendPaletteMessage(Int32(reference), message)) {
        *error = "no palette is registered as " + std::to_string(reference);
        return false;
    }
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
    else if (what == "tooltip")
        *value = item.tooltip;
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
    else if (what == "rect")
        *value = std::to_string(item.left) + " " + std::to_string(item.top) + " " +
                 std::to_string(item.width) + " " + std::to_string(item.height);
    else if (what == "fields") {
        std::vector<std::string> fields;
        for (const auto& [begin, end] : item.tabFields)
            fields.push_back(std::to_string(begin) + "-" + std::to_string(end));
        *value = Join(fields);
    }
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

std::string JoinDrawing(const std::vector<std::string>& ops)
{
    std::string out;
    for (size_t i = 0; i < ops.size(); ++i)
        out += (i ? "; " : "") + ops[i];
    return out;
}

// The file names that the bitmap operations of a drawing name.
std::string DrawnPictures(const std::vector<std::string>& ops)
{
    std::vector<std::string> names;
    for (const std::string& op : ops) {
        std::istringstream words(op);
        std::string word;
        std::vector<std::string> w;
        while (words >> word)
            w.push_back(word);
        if (w.size() == 8 && w[0] == "bitmap")
            names.push_back(w[7]);
    }
    return Join(names);
}

bool PaletteQuery(const std::string& key, std::string* value)
{
    std::istringstream words(key);
    std::string head;
    int id = 0;
    words >> head >> id;
    if (head == "drawing" || head == "menu-item") {
        int item = 0;
        int row = 0;
        int field = 0;
        if (!(words >> item))
            return false;
        words >> row >> field;
        *value = head == "menu-item"
                     ? StandIn::MenuItemText(Int16(id), item)
                     : JoinDrawing(StandIn::DrawnCellOperations(Int16(id), Int16(item),
                                                                Int16(row), Int16(field)));
        return true;
    }
    std::string what;
    words >> what;
    if (head != "palette" || what.empty())
        return false;
    ShownDialog state;
    bool visible = false;
    const bool open = StandIn::ModelessDialogState(Int16(id), &state, &visible);
    const std::vector<Int32> registered = StandIn::RegisteredPalettes();
    if (what == "open" || what == "visible" || what == "registered") {
        const bool yes = what == "open"      ? open
                         : what == "visible" ? open && visible
                                             : std::find(registered.begin(), registered.end(),
                                                         id) != registered.end();
        *value = yes ? "yes" : "no";
        return true;
    }
    if (what == "flags") {
        *value = std::to_string(StandIn::RegisteredPaletteFlags(id));
        return true;
    }
    int itemId = 0;
    if (what != "item" || !(words >> itemId))
        return false;
    *value = "";
    std::istringstream rest(words.str().substr(size_t(words.tellg())));
    std::string field;
    rest >> field;
    if (field == "drawing" || field == "picture") {
        const std::vector<std::string> ops = StandIn::DrawnOperations(Int16(id), Int16(itemId));
        *value = field == "drawing" ? JoinDrawing(ops) : DrawnPictures(ops);
        return true;
    }
    std::istringstream again(field);
    for (const ShownItem& item : state.items)
        if (item.id == itemId)
            return ItemQuery(item, again, value);
    return true;
}

bool Query(const Scenario& /*scenario*/, const std::string& key, std::string* value)
{
    const std::vector<ShownDialog> shown = StandIn::ShownDialogs();
    if (key == "palettes") {
        std::vector<std::string> ids;
        for (Int16 id : StandIn::OpenModelessDialogs())
            ids.push_back(std::to_string(id));
        *value = Join(ids);
        return true;
    }
    if (PaletteQuery(key, value))
        return true;
    if (key == "dialogs-shown") {
        std::vector<std::string> ids;
        for (const ShownDialog& d : shown)
            ids.push_back(d.alert ? "alert" : d.color ? "color" : std::to_string(d.id));
        *value = Join(ids);
        return true;
    }
    if (key == "dialogs-pending") {
        *value = std::to_string(StandIn::PendingDialogAnswers());
        return true;
    }
    if (key == "host-dialog" || key == "host-dialogs") {
        const std::vector<std::string> hostShown = StandIn::ShownHostDialogs();
        *value = key == "host-dialogs" ? JoinDrawing(hostShown)
                 : hostShown.empty()   ? ""
                                       : hostShown.back();
        return true;
    }
    if (key == "opened-document" || key == "opened-documents") {
        const std::vector<StandIn::ShellRequest> requests = StandIn::ShellRequests();
        *value = key == "opened-documents" ? std::to_string(requests.size())
                 : requests.empty()        ? ""
                                           : requests.back().verb + " " + requests.back().file;
        return true;
    }
    return AlertQuery(key, shown, value) || DialogQuery(key, shown, value);
}

const ScenarioActions dialogActions({{"answer", Answer},
                                     {"palette-click", PaletteClick},
                                     {"palette-message", PaletteMessage}},
                                    Query);

}  // namespace
