// host/runner/Scenario.cpp - the scenario interpreter.
#include "Scenario.h"

#include "StandInDialogs.h"
#include "StandInPlan.h"
#include "StandInProject.h"
#include "StandInTesting.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

namespace {

using StandIn::Trim;

std::string Join(const std::vector<std::string>& parts, const std::string& sep)
{
    // Separators go in front of every part but the first, so an empty list gives "" and a single
    // part comes back unchanged.
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i)
        out += (i ? sep : "") + parts[i];
    return out;
}

// Accepts the text only if all of it is a number that fits 32 bits; otherwise it returns false and
// leaves *value untouched, which lets callers try another reading of the same word.
bool ParseInt(const std::string& text, Int32* value)
{
    try {
        size_t used = 0;
        // Base 0 takes the radix from the prefix, so "0x10" gives 16 and "010" gives 8. Empty or
        // non-numeric text throws and ends in the catch below.
        const long long v = std::stoll(text, &used, 0);
        // A number followed by anything else is refused: for "12x", used is 2 while the size is 3.
        if (used != text.size() || v < INT32_MIN || v > INT32_MAX)
            return false;
        *value = Int32(v);
        return true;
    } catch (...) {
        return false;
    }
}

// The words of text; a word in double quotes may hold blanks.
std::vector<std::string> QuotedWords(const std::string& text)
{
    std::vector<std::string> words;
    for (size_t at = 0; at < text.size();) {
        if (text[at] == ' ') {
            ++at;
        } else if (text[at] == '"') {
            const size_t close = text.find('"', at + 1);
            // Without a closing quote the word runs to the end of the text, because substr with
            // npos takes everything that is left. An empty pair of quotes still yields a word, an
            // empty one.
            words.push_back(text.substr(at + 1, close == std::string::npos ? close : close - at - 1));
            at = close == std::string::npos ? text.size() : close + 1;
        } else {
            // The npos that find returns for the last word is cut down to the text size, so at
            // ends exactly there and the loop stops.
            const size_t end = std::min(text.find(' ', at), text.size());
            words.push_back(text.substr(at, end - at));
            at = end;
        }
    }
    return words;
}

// The list and item of the registered menu titled as the first word whose item now shows the
// second word.
bool FindMenuItem(const std::string& rest, Int32* list, Int32* item)
{
    // Exactly two words are needed, so titles and items that hold blanks must be quoted.
    const std::vector<std::string> words = QuotedWords(rest);
    if (words.size() != 2)
        return false;
    for (const StandIn::MenuRegistration& menu : StandIn::RegisteredMenus()) {
        if (menu.texts.empty() || menu.texts[0] != words[0])
            continue;
        // Entry 0 of texts is the menu's title, so items count from 1. The comparison asks for the
        // text the item shows now, not the registered one, since an item's text may have changed.
        // If no item matches, a later menu with the same title is still tried.
        for (Int32 i = 1; i < Int32(menu.texts.size()); ++i)
            if (StandIn::MenuItemText(menu.listId, i) == words[1]) {
                *list = menu.listId;
                *item = i;
                return true;
            }
    }
    return false;
}

// What the ScenarioActions objects have registered. Both lists are searched in registration order
// and the first match wins, so a verb registered twice runs its first action.
struct Registry {
    std::vector<std::pair<std::string, ScenarioAction>> actions;
    std::vector<ScenarioQuery> queries;
};

Registry& Registered()
{
    // A function-local static is built on first use. File-level ScenarioActions objects in other
    // source files can therefore register during start-up, whatever order those files are
    // initialised in.
    static Registry registry;
    return registry;
}

// Prints what the host found wrong since the last call, each prefixed with where; the count.
int ReportHostFailures(const std::string& where)
{
    int count = 0;
    for (const std::string& failure : StandIn::TakeScenarioFailures()) {
        ++count;
        std::cerr << where << ": " << failure << "\n";
    }
    return count;
}

// "~=": the same words, where both words are numbers they agree within 1e-6 of the larger
// magnitude (1e-6 absolute below 1).
bool NearlyEqual(const std::string& actual, const std::string& expected)
{
    // Splitting at white space first makes the amount of blank space between words irrelevant; a
    // different number of words is a mismatch.
    const std::vector<std::string> a = Words(actual), b = Words(expected);
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char* endA = nullptr;
        char* endB = nullptr;
        const double x = std::strtod(a[i].c_str(), &endA);
        const double y = std::strtod(b[i].c_str(), &endB);
        // A word counts as a number only if strtod consumed it to its end, so "12mm" is compared
        // as text.
        const bool numbers = !a[i].empty() && !b[i].empty() && *endA == '\0' && *endB == '\0';
        // For 1000000 against 1000000.5 the difference 0.5 lies within the tolerance of about 1.0,
        // so they agree; the 1.0 in the max keeps the tolerance at 1e-6 for values near zero.
        // Writing the test as !(... <= ...) makes a NaN on either side a mismatch.
        if (!numbers ? a[i] != b[i]
                     : !(std::fabs(x - y) <= 1e-6 * std::max({std::fabs(x), std::fabs(y), 1.0})))
            return false;
    }
    return true;
}

}  // namespace

ScenarioActions::ScenarioActions(
    std::initializer_list<std::pair<const char*, ScenarioAction>> actions, ScenarioQuery query)
{
    // Built-in verbs and keys are tested before the registered ones in Run and Query, so an entry
    // with a built-in name is never reached.
    for (const auto& [verb, action] : actions)
        Registered().actions.emplace_back(verb, action);
    if (query != nullptr)
        Registered().queries.push_back(query);
}

std::vector<std::string> Words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

std::string ErrorText(GSErrCode err)
{
    if (err == NoError)
        return "0";
    char text[16];
    // The unsigned cast shows negative codes as their two's complement, so -1 becomes
    // "0xFFFFFFFF". The text needs 11 characters with its terminator, which fits the buffer.
    std::snprintf(text, sizeof(text), "0x%08X", UInt32(err));
    return text;
}

Scenario::Scenario(std::string addOnPath, std::string prefsFolder)
    : addOnPath_(std::move(addOnPath)), prefsFolder_(std::move(prefsFolder))
{
    // The host version the add-on is built for, for "{version}" in scripts.
    StandIn::AddOn probe;
    // Errors are dropped here: a later load command meets and reports them itself. version_ then
    // stays empty and "{version}" is replaced by nothing. Otherwise the integer division keeps the
    // thousands, so a hostVersion of 22005 would give "22".
    std::string ignored;
    if (probe.Load(addOnPath_, &ignored) && probe.Bind(&ignored, false))
        version_ = std::to_string(probe.Exported().hostVersion / 1000);
}

std::string Scenario::HostFile(const std::string& path) const
{
    // The six characters of "prefs/" are replaced by the folder, so "prefs/a.txt" becomes
    // prefsFolder_ + "/a.txt". This is tested first, because the path would otherwise count as
    // relative to the script.
    if (path.rfind("prefs/", 0) == 0)
        return prefsFolder_ + "/" + path.substr(6);
    // Absolute and empty paths pass through unchanged, and so does a relative path while no script
    // folder is set.
    if (!path.empty() && path[0] != '/' && !scriptFolder_.empty())
        return scriptFolder_ + "/" + path;
    return path;
}

bool Scenario::Load(bool required, std::string* error)
{
    // An add-on still loaded gets its FreeData call before the new one is bound, so load may be
    // repeated within a script.
    Unload();
    addOn_ = std::make_unique<StandIn::AddOn>();
    // A module that cannot be loaded or bound is an error for both load and try-load; only the
    // refusals further down depend on required.
    if (!addOn_->Load(addOnPath_, error) || !addOn_->Bind(error)) {
        addOn_.reset();
        return false;
    }
    const Int32 type = addOn_->CheckEnvironment();
    checkEnvironment_ = std::to_string(type);
    // Cleared only after the Unload above, which may have stored a FreeData result of the previous
    // add-on. A "-" means that the entry point was not called in this load.
    registerInterface_ = initialize_ = freeData_ = "-";
    // From here to Initialize, a refusal returns true for try-load. addOn_ stays bound so that
    // name, description and versions can still be queried, but loaded_ stays false, so LoadedAddOn
    // gives null and Unload skips FreeData.
    if (type == APIAddon_DontRegister) {
        *error = "the add-on refused to load into application " +
                 std::to_string(StandIn::HostEnvironment().applicationId);
        return !required;
    }
    const GSErrCode regErr = addOn_->RegisterInterface();
    registerInterface_ = ErrorText(regErr);
    if (regErr != NoError) {
        *error = "RegisterInterface returned " + registerInterface_;
        return !required;
    }
    const GSErrCode initErr = addOn_->Initialize();
    initialize_ = ErrorText(initErr);
    if (initErr != NoError) {
        *error = "Initialize returned " + initialize_;
        return !required;
    }
    // Set before the project is opened, so that FreeData is still called at the next Unload when
    // opening fails. That failure returns false whatever required says.
    loaded_ = true;
    if (!startProject_.empty() && !StandIn::OpenProjectFile(startProject_, error)) {
        *error = "cannot open the project " + startProject_ + ": " + *error;
        return false;
    }
    return true;
}

void Scenario::Unload()
{
    // FreeData is called only after a successful Initialize, and before reset destroys the object
    // it is called on. A second Unload does nothing and keeps the stored result.
    if (addOn_ && loaded_)
        freeData_ = ErrorText(addOn_->FreeData());
    addOn_.reset();
    loaded_ = false;
}

std::string Scenario::Query(const std::string& key, bool* known) const
{
    *known = true;
    if (key == "name")
        return addOn_ ? addOn_->Name() : "";
    if (key == "description")
        return addOn_ ? addOn_->Description() : "";
    if (key == "interface" || key == "host-version") {
        if (!addOn_)
            return "";
        char text[16];
        if (key == "interface")
            std::snprintf(text, sizeof(text), "0x%X", addOn_->Exported().interfaceVersion);
        else
            std::snprintf(text, sizeof(text), "%u", addOn_->Exported().hostVersion);
        return text;
    }
    if (key == "loaded")
        return loaded_ ? "yes" : "no";
    if (key == "menu" || key == "menu-list") {
        // With several registered menus, both keys describe the last one. Its title comes first in
        // the joined text, as in "Title | First | Second".
        const auto menus = StandIn::RegisteredMenus();
        if (menus.empty())
            return "";
        return key == "menu" ? Join(menus.back().texts, " | ") : std::to_string(menus.back().listId);
    }
    if (key == "menu-handlers") {
        std::vector<std::string> ids;
        for (Int16 id : StandIn::MenuHandlerLists())
            ids.push_back(std::to_string(id));
        return Join(ids, ",");
    }
    if (key == "notifications") {
        // The parts are added in a fixed order, so a script can compare the whole list with "=".
        const StandIn::InstalledNotifications n = StandIn::Notifications();
        std::vector<std::string> parts;
        if (n.newElement)
            parts.push_back("new-element");
        if (n.elementObserver)
            parts.push_back("observer");
        if (n.projectEvents)
            parts.push_back("project(" + std::to_string(n.projectEventMask) + ")");
        if (n.toolChange)
            parts.push_back("tool-change");
        return Join(parts, ",");
    }
    if (key == "builtin-library")
        return StandIn::BuiltInLibraryRegistered() ? "yes" : "no";
    if (key == "result.check-environment")
        return checkEnvironment_;
    if (key == "result.register-interface")
        return registerInterface_;
    if (key == "result.initialize")
        return initialize_;
    if (key == "result.free-data")
        return freeData_;
    if (key == "result.menu")
        return menuResult_;
    // The blank belongs to the prefix, which keeps "file-bytes PATH" from matching here. The rest
    // of the key is the path and may hold blanks.
    if (key.rfind("file ", 0) == 0) {
        std::ifstream f(HostFile(Trim(key.substr(5))));
        return f.good() ? "exists" : "absent";
    }
    if (key.rfind("file-bytes ", 0) == 0) {
        std::ifstream f(HostFile(Trim(key.substr(11))), std::ios::binary);
        if (!f.good())
            return "absent";
        std::string shown;
        // Reading in binary mode character by character keeps line ends as they are in the file,
        // so a script can tell CR LF from LF. Other characters, backslashes included, are shown
        // unchanged.
        for (char c; f.get(c);)
            shown += c == '\t' ? "\\t" : c == '\r' ? "\\r" : c == '\n' ? "\\n" : std::string(1, c);
        return shown;
    }
    std::string value;
    // Each registered query is asked in turn until one recognises the key; *known turns false only
    // when none does.
    for (ScenarioQuery query : Registered().queries)
        if (query(*this, key, &value))
            return value;
    *known = false;
    return "";
}

bool Scenario::Run(const std::string& verb, const std::string& rest, std::string* error)
{
    std::istringstream args(rest);
    // A known key with an unusable value falls through its condition to the final else, so
    // "decimals -1" is reported as a bad host setting. The "return *error = ..., false" form used
    // in this method stores the message and then returns false through the comma operator.
    if (verb == "host") {
        std::string key;
        std::string value;
        args >> key;
        // The value is the remainder of the line, not one word, so a variant may hold blanks.
        std::getline(args, value);
        value = Trim(value);
        StandIn::Environment& env = StandIn::HostEnvironment();
        Int32 number = 0;
        if (key == "app-id" && ParseInt(value, &number)) {
            env.applicationId = number;
        } else if (key == "variant") {
            env.variant = value;
        } else if (key == "length-unit" && StandIn::ParseLengthUnit(value, &env.lengthUnit)) {
        } else if (key == "decimals" && ParseInt(value, &number) && number >= 0 &&
                   number <= StandIn::MaxUnitDecimals) {
            env.lengthDecimals = number;
        } else if (key == "decimal-separator" && (value == "." || value == ",")) {
            env.decimalSeparator = value[0];
        } else if (key == "suite-manager" && (value == "yes" || value == "no")) {
            env.suiteManagerPresent = value == "yes";
        } else if (key == "window") {
            // The four names are shorthands; other windows can be given by their number.
            if (value == "floor-plan")
                env.windowType = APIWind_FloorPlanID;
            else if (value == "3d")
                env.windowType = APIWind_3DModelID;
            else if (value == "worksheet")
                env.windowType = APIWind_WorksheetID;
            else if (value == "section")
                env.windowType = APIWind_SectionID;
            else if (ParseInt(value, &number))
                env.windowType = number;
            else
                return *error = "unknown window " + value, false;
        } else {
            return *error = "bad host setting: " + rest, false;
        }
        return true;
    }
    if (verb == "file-create") {
        // Opening for output also empties a file that already exists.
        std::ofstream f(HostFile(Trim(rest)), std::ios::binary);
        return f.good() || (*error = "cannot create " + rest, false);
    }
    if (verb == "load" || verb == "try-load") {
        std::string why;
        if (!Load(verb == "load", &why)) {
            // RunFile already ends the script when Run returns false. When try-load forgives a
            // refusal, the message in why is dropped and the outcome is read through the result.*
            // keys.
            stop_ = true;
            *error = why;
            return false;
        }
        return true;
    }
    if (verb == "menu") {
        Int32 list = 0;
        Int32 item = 0;
        std::string a;
        std::string b;
        args >> a >> b;
        if (!loaded_)
            return *error = "menu command before load", false;
        // Two numbers are taken as list and item directly. Otherwise the unsplit rest is searched
        // by title and text, because the split into a and b breaks quoted words at their blanks.
        if ((!ParseInt(a, &list) || !ParseInt(b, &item)) && !FindMenuItem(rest, &list, &item))
            return *error = "menu needs a list id and an item, or a menu's title and an item's "
                            "text as the menu shows them: " + rest,
                   false;
        // An error code from the command does not fail the step; a script checks it with "expect
        // result.menu".
        menuResult_ = ErrorText(StandIn::SendMenuCommand(Int16(list), item));
        return true;
    }
    if (verb == "unload") {
        Unload();
        return true;
    }
    if (verb == "quit") {
        stop_ = true;
        return true;
    }
    for (const auto& [name, action] : Registered().actions)
        if (name == verb)
            return action(*this, rest, error);
    *error = "unknown action " + verb;
    return false;
}

bool Scenario::RunFile(const std::string& path)
{
    std::ifstream in(path);
    if (!in) {
        std::cerr << path << ": cannot open\n";
        return false;
    }
    const size_t slash = path.find_last_of('/');
    // A script named without a folder uses ".", the current directory.
    scriptFolder_ = slash == std::string::npos ? "." : path.substr(0, slash);
    // Each script starts from the host the command line set up.
    const StandIn::Environment startEnvironment = StandIn::HostEnvironment();
    // ok covers errors that end the script or keep a picture from being written. Failed
    // expectations and host failures only raise failed_, which adds up over all scripts, so a
    // caller needs both this result and Failed().
    bool ok = true;
    std::string line;
    int lineNo = 0;
    stop_ = false;
    while (!stop_ && std::getline(in, line)) {
        ++lineNo;
        line = Trim(line);
        if (line.empty() || line[0] == '#')
            continue;
        // Replaced before the line is taken apart, so it works in labels, verbs and values alike;
        // 9 is the length of "{version}".
        for (size_t at; (at = line.find("{version}")) != std::string::npos;)
            line.replace(at, 9, version_);
        std::string label;
        if (line[0] == '[') {
            const size_t close = line.find(']');
            if (close == std::string::npos) {
                std::cerr << path << ":" << lineNo << ": unclosed step label\n";
                ok = false;
                break;
            }
            // The label keeps its brackets for the messages, and the command is what follows them.
            label = line.substr(0, close + 1);
            line = Trim(line.substr(close + 1));
        }
        const std::string where = path + ":" + std::to_string(lineNo) + (label.empty() ? "" : " " + label);
        const size_t space = line.find(' ');
        const std::string verb = line.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : Trim(line.substr(space + 1));
        if (verb == "expect") {
            // The operator is the first token that is one: keys may hold blanks.
            std::istringstream tokens(rest);
            std::vector<std::string> words;
            for (std::string w; tokens >> w;)
                words.push_back(w);
            size_t op = 0;
            while (op < words.size() && words[op] != "=" && words[op] != "!=" && words[op] != "~" &&
                   words[op] != "~=")
                ++op;
            // An operator in first place leaves no key, and reaching the end means there was none.
            // Either one ends the script.
            if (op == 0 || op == words.size()) {
                std::cerr << where << ": expect needs KEY OP VALUE\n";
                ok = false;
                break;
            }
            // For "file my notes.txt = exists", op is 3 and the key becomes "file my notes.txt".
            // Runs of blanks within a key shrink to one.
            const std::string key = Join({words.begin(), words.begin() + long(op)}, " ");
            // The value is cut from rest rather than joined from words, so its inner spacing
            // survives. With nothing after the operator, as in "menu =", the search finds no match
            // and the value is empty, which is how a script expects an empty result.
            const size_t valueAt = rest.find(" " + words[op] + " ");
            const std::string value =
                valueAt == std::string::npos ? "" : Trim(rest.substr(valueAt + words[op].size() + 2));
            bool known = false;
            const std::string actual = Query(key, &known);
            // An unknown key ends the script, whereas an expectation that does not hold is counted
            // and the script goes on.
            if (!known) {
                std::cerr << where << ": unknown expectation key " << key << "\n";
                ok = false;
                break;
            }
            // The last case is "~", which looks for the value anywhere in the actual text; an
            // empty value is always found.
            const bool held = words[op] == "=" ? actual == value
                              : words[op] == "!=" ? actual != value
                              : words[op] == "~=" ? NearlyEqual(actual, value)
                                                  : actual.find(value) != std::string::npos;
            if (held) {
                ++passed_;
            } else {
                ++failed_;
                std::cerr << where << ": expected " << key << " " << words[op] << " \"" << value
                          << "\", got \"" << actual << "\"\n";
            }
            continue;
        }
        std::string error;
        // Host failures are collected before the result is looked at, so they are printed and
        // counted even when the step itself ends the script.
        const bool ran = Run(verb, rest, &error);
        // What the host found wrong meanwhile (an unexpected dialog, say) fails the step.
        failed_ += ReportHostFailures(where);
        if (!ran) {
            std::cerr << where << ": " << error << "\n";
            ok = false;
            break;
        }
    }
    // Reached after an early break too, so a script that stopped on an error still leaves its
    // pictures. They must be written before ResetHost below.
    if (!planFile_.empty()) {
        std::string error;
        if (!StandIn::WritePlanPicture(planFile_, &error)) {
            std::cerr << path << ": " << error << "\n";
            ok = false;
        }
    }
    if (!view3DFile_.empty()) {
        std::string error;
        if (!StandIn::WriteView3DPicture(view3DFile_, StandIn::View3DSettings(), &error)) {
            std::cerr << path << ": " << error << "\n";
            ok = false;
        }
    }
    // Answers announced and never taken fail this script, whether or not an add-on is still
    // loaded; the reset reports them, and the next script starts with none.
    Unload();
    // Comes after Unload, so an allocation failure still pending can also strike during FreeData,
    // but does not carry over into the next script.
    StandIn::StopFailingAllocations();
    StandIn::ResetHost();
    // These failures belong to no single line, so they are reported under the script's path alone.
    failed_ += ReportHostFailures(path + ": at the end of the script");
    StandIn::HostEnvironment() = startEnvironment;
    return ok;
}
