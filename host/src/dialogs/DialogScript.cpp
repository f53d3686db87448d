// host/src/dialogs/DialogScript.cpp - parsing the scripted user's answers (syntax in StandInDialogs.h).
#include "DialogState.h"
#include "Host.h"
#include "StandIn.h"

#include <cstdlib>
#include <sstream>

namespace StandIn {

// Turns the text of a scripted answer into a DialogAnswer, and the text of one step into a
// DialogStep. ParseDialogAnswer tries the forms in a fixed order: alert, color, the host's own
// dialogs, file dialogs and last "dialog ID: STEP; ...", whose steps go one at a time through
// ParseStep. The host and file parsers say through their return value whether the line was theirs
// and through *parsed whether it was well formed. Output is filled in as parsing goes on, so a
// false result can leave it half filled; use it only after true.
std::string Trim(const std::string& s)
{
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return {};
    // The early return above ensures a character to keep, so this search finds one. "  a b " gives
    // b = 2 and e = 4, hence a length of 3.
    const size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

namespace {

bool ParseWhole(const std::string& text, long* value)
{
    // Without this test an empty text would pass as 0, because strtol would leave end on the
    // terminator. An overflowing number comes back as the largest or smallest long, which the
    // callers' range checks then turn down.
    if (text.empty())
        return false;
    char* end = nullptr;
    *value = std::strtol(text.c_str(), &end, 10);
    return *end == '\0';
}

// The range is the positive half of Int16, so the cast loses nothing. 0 is refused, which keeps it
// free to mean "no tab page" in DialogStep::page. *item is written only on success.
bool ParseItemId(const std::string& text, Int16* item)
{
    long v = 0;
    if (!ParseWhole(text, &v) || v < 1 || v > 32767)
        return false;
    *item = Int16(v);
    return true;
}


// "tool-settings: STEP; ..." and "object-settings: STEP; ...".
bool ParseHostSettings(const std::string& kind, const std::string& body, DialogAnswer* answer,
                       std::string* error)
{
    answer->hostDialog = kind;
    std::istringstream steps(body);
    bool closed = false;
    // The split at ";" comes before quotes are looked at, so a quoted value cannot hold a
    // semicolon.
    for (std::string part; std::getline(steps, part, ';');) {
        part = Trim(part);
        if (part.empty())
            continue;
        // Blank parts were skipped above, so "ok;" passes while "ok; part X" is refused.
        if (closed) {
            *error = "answer " + kind + ": \"ok\" or \"cancel\" comes last";
            return false;
        }
        const size_t blank = part.find_first_of(" \t");
        const std::string verb = part.substr(0, blank);
        // A part without a blank is all verb: substr(0, npos) took the whole of it and the rest
        // stays empty.
        const std::string rest = blank == std::string::npos ? "" : Trim(part.substr(blank));
        if ((verb == "ok" || verb == "cancel") && rest.empty()) {
            answer->cancel = verb == "cancel";
            closed = true;
        } else if (verb == "part" && !rest.empty()) {
            answer->part = rest;
        } else if (verb == "set" && !rest.empty()) {
            // Only the first blank separates name from value, so the value may hold blanks itself:
            // set Title "a b" gives Title and a b. Quotes also allow an empty value or one with
            // blanks at its ends, which Trim would otherwise remove.
            const size_t gap = rest.find_first_of(" \t");
            std::string value = gap == std::string::npos ? "" : Trim(rest.substr(gap));
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            if (gap == std::string::npos) {
                *error = "answer " + kind + ": set takes NAME VALUE";
                return false;
            }
            answer->settings.emplace_back(rest.substr(0, gap), value);
        } else {
            *error = "bad step \"" + part + "\" of answer " + kind +
                     " (set NAME VALUE, part NAME, ok, cancel)";
            return false;
        }
    }
    return true;
}

// The host's own dialogs; false when the line is none of them.
bool ParseHostDialogAnswer(const std::string& line, DialogAnswer* answer, std::string* error,
                           bool* parsed)
{
    for (const char* kind : {"tool-settings", "object-settings"}) {
        const std::string k = kind;
        // The name must stand alone or be followed directly by a colon, so a longer word that
        // merely starts with it does not match. The text after the colon becomes the body.
        if (line == k || line.rfind(k + ":", 0) == 0) {
            *parsed = ParseHostSettings(k, line.size() > k.size() ? line.substr(k.size() + 1) : "",
                                        answer, error);
            return true;
        }
    }
    // The line arrives trimmed, so a missing path leaves the bare word "folder". It is still
    // claimed here by returning true, with the failure passed on in *parsed.
    if (line.rfind("folder ", 0) == 0 || line == "folder") {
        answer->hostDialog = "folder";
        const std::string path = Trim(line.substr(6));
        answer->cancel = path == "cancel";
        answer->folder = answer->cancel ? "" : path;
        *parsed = !path.empty();
        if (path.empty())
            *error = "answer folder takes PATH or cancel";
        return true;
    }
    return false;
}

// A whole number from -9999 to 9999.
bool ParseSigned(const std::string& text, long* value)
{
    char* end = nullptr;
    *value = std::strtol(text.c_str(), &end, 10);
    // The empty text is ruled out here, since strtol reads it as 0 with end on the terminator. The
    // limits keep the later casts to Int16 exact.
    return !text.empty() && *end == '\0' && *value >= -9999 && *value <= 9999;
}

}  // namespace

bool ParseStep(const std::string& text, DialogStep* step, std::string* error)
{
    std::istringstream in(text);
    std::string verb;
    std::string item;
    in >> verb >> item;
    if (verb == "grow") {
        long dx = 0, dy = 0;
        std::string rest;
        std::getline(in, rest);
        step->kind = DialogStep::Grow;
        // "grow 10 -5" has no item: the word read as item is DX and the remainder is DY, giving 10
        // and -5. A third number fails, because strtol stops at the blank before it.
        if (ParseSigned(item, &dx) && ParseSigned(Trim(rest), &dy)) {
            step->dx = Int16(dx);
            step->dy = Int16(dy);
            return true;
        }
        *error = "step \"" + text + "\" needs grow DX DY (pixels, -9999 to 9999)";
        return false;
    }
    std::string rest;
    std::getline(in, rest);
    rest = Trim(rest);
    // "3/12" means item 12 on tab page 3. Without a slash step->page keeps its initial value.
    const size_t slash = item.find('/');
    if (slash != std::string::npos) {
        if (!ParseItemId(item.substr(0, slash), &step->page)) {
            *error = "step \"" + text + "\" needs a tab page number before \"/\"";
            return false;
        }
        item = item.substr(slash + 1);
    }
    // The item is checked before the verb, so an unknown verb without an item number is reported
    // as a missing number.
    if (!ParseItemId(item, &step->item)) {
        *error = "step \"" + text + "\" needs an item number";
        return false;
    }
    long number = 0;
    char* end = nullptr;
    if (verb == "click" || verb == "close") {
        step->kind = verb == "click" ? DialogStep::Click : DialogStep::Close;
        if (rest.empty())
            return true;
        // "click ITEM ROW": a click on a row of a list box.
        // "click ITEM ROW X": there, at the horizontal position X in the item.
        const size_t gap = rest.find(' ');
        long x = 0;
        // "click 4 7 20" gives item 4, row 7 and x 20; without the third number x stays 0. Extra
        // text after "close ITEM" matches nothing here and ends in the bad step message.
        const bool withX = gap != std::string::npos;
        if (verb == "click" && ParseWhole(rest.substr(0, gap), &number) && number >= 1 &&
            number <= 32767 &&
            (!withX || (ParseWhole(rest.substr(gap + 1), &x) && x >= 0 && x <= 32767))) {
            step->row = Int32(number);
            step->x = Int16(x);
            return true;
        }
    } else if (verb == "select") {
        step->kind = DialogStep::Select;
        if (ParseWhole(rest, &number) && number >= 1 && number <= 32767) {
            step->row = Int32(number);
            return true;
        }
    } else if (verb == "value" || verb == "track") {
        step->kind = verb == "value" ? DialogStep::Value : DialogStep::Track;
        step->value = std::strtod(rest.c_str(), &end);
        // An empty rest also leaves *end at the terminator, so it needs its own test.
        if (!rest.empty() && *end == '\0')
            return true;
    } else if (verb == "text") {
        step->kind = DialogStep::Text;
        // The text may be empty: "text 5" clears item 5. Blanks at either end have been trimmed.
        step->text = FromUtf8(rest);
        return true;
    }
    *error = "bad step \"" + text + "\" (click ITEM [ROW], select ITEM ROW, value ITEM NUMBER, "
             "track ITEM NUMBER, text ITEM TEXT, close ITEM, grow DX DY)";
    return false;
}

bool ParseDialogAnswer(const std::string& text, DialogAnswer* answer, std::string* error)
{
    *answer = DialogAnswer{};
    const std::string line = Trim(text);
    if (line == "alert" || line.rfind("alert ", 0) == 0) {
        answer->alert = true;
        const std::string button = Trim(line.substr(5));
        // A bare "alert" presses button 1.
        long v = 1;
        if (!button.empty() && (!ParseWhole(button, &v) || v < 1 || v > 3)) {
            *error = "answer alert takes a button from 1 to 3";
            return false;
        }
        answer->button = Int16(v);
        return true;
    }
    if (line.rfind("color ", 0) == 0) {
        answer->color = true;
        std::istringstream words(line.substr(6));
        std::string first;
        words >> first;
        if (first == "cancel") {
            answer->cancel = true;
            std::string more;
            if (!(words >> more))
                return true;
        } else {
            long c[3] = {0, 0, 0};
            std::string g;
            std::string b;
            // Missing words leave g or b empty, which ParseWhole refuses; a fourth word is caught
            // by the extra read below.
            words >> g >> b;
            std::string more;
            if (ParseWhole(first, &c[0]) && ParseWhole(g, &c[1]) && ParseWhole(b, &c[2]) &&
                !(words >> more) && c[0] >= 0 && c[0] <= 255 && c[1] >= 0 && c[1] <= 255 &&
                c[2] >= 0 && c[2] <= 255) {
                for (int i = 0; i < 3; ++i)
                    answer->rgb[i] = UInt8(c[i]);
                return true;
            }
        }
        *error = "answer color takes R G B (0 to 255) or cancel";
        return false;
    }
    if (bool parsed = false; ParseHostDialogAnswer(line, answer, error, &parsed))
        return parsed;
    if (bool parsed = false; ParseFileDialogAnswer(line, answer, error, &parsed))
        return parsed;
    if (line.rfind("dialog ", 0) != 0) {
        *error = "answer needs \"alert [BUTTON]\", \"color R G B|cancel\", \"dialog ID[: STEP; "
                 "...]\", \"tool-settings: ...\", \"object-settings: ...\", \"folder "
                 "PATH|cancel\" or \"file(s) PATH...|cancel\"";
        return false;
    }
    const std::string body = Trim(line.substr(7));
    const size_t colon = body.find(':');
    if (!ParseItemId(Trim(body.substr(0, colon)), &answer->dialogId)) {
        *error = "answer dialog needs a dialog id";
        return false;
    }
    // An answer without steps is valid; AnswerDialog then clicks item 1.
    if (colon == std::string::npos)
        return true;
    std::istringstream steps(body.substr(colon + 1));
    for (std::string part; std::getline(steps, part, ';');) {
        part = Trim(part);
        if (part.empty())
            continue;
        DialogStep step;
        // The first bad step ends the parse with ParseStep's message; the steps before it are
        // already in the answer.
        if (!ParseStep(part, &step, error))
            return false;
        answer->steps.push_back(step);
    }
    return true;
}

}  // namespace StandIn
