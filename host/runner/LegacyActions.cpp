// host/runner/LegacyActions.cpp - scenario verbs and queries that look into the project's model.
//
// Verbs:
//   snapshot NAME [FILE]  keeps the model (elements with memos and user data, attributes) under
//                         NAME: the current one, or the one a project file holds
//   tag N|N-M|last OFFSET TEXT [OFFSET TEXT ...]   one user action: the elements (the N-th, the
//                         N-th to the M-th, or the last one, in the host's order) get a 600-byte
//                         user-data block of data version 2 with each TEXT at its byte OFFSET,
//                         the rest zero, as the add-on writes its tag ("%20" in TEXT is a blank)
//   say TEXT              prints TEXT, each {KEY} replaced by that query's value
// Queries (N: the N-th element, from 1, in the host's order over every database):
//   snapshot NAME         "same" when the model equals the snapshot, else "differs"
//   guid N                the element's GUID text
//   tag N OFFSET          the text at that byte of the element's user data (to its zero byte);
//                         "none" without user data
//   param N NAME          the element's parameter (numbers %g; an array as "(array R x C)" and
//                         its first six numbers, %.15g); "missing" when it has none
//   param N NAME row R    row R (from 1) of a number array: its cells, %.15g; "missing" without
//   fill N                a fill's attributes: "layer L contour-pen P line-type T fill F fill-pen P
//                         background-pen P id TEXT"; "no fill" for any other element
//   object N              an object's record (StandIn::ObjectAttributesText); "no object" for
//                         any other element
//   element N             a hotspot's or a line's record: "hotspot X Y layer L pen P story S" or
//                         "line X1 Y1 X2 Y2 layer L pen P line-type T story S" (%.10g); the type
//                         number for any other element
//   contour N             the element's first contour: "x y" per point (%.10g, the closing repeat
//                         included), joined by "; "; "none" without coordinates
//   mesh-summary N        a mesh's "area A m2, heights LOW to HIGH m" (its outline, its corner
//                         and level-point heights)
#include "Scenario.h"
#include "StandInLegacy.h"
#include "StandInProject.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

namespace {

std::map<std::string, std::string>& Snapshots()
{
    static std::map<std::string, std::string> snapshots;
    return snapshots;
}

// The GUID of the N-th element; false when there is none.
bool NthElement(const std::string& text, API_Guid* guid)
{
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    const std::vector<API_Guid> all = StandIn::ElementList();
    if (text.empty() || *end != 0 || n < 1 || size_t(n) > all.size())
        return false;
    *guid = all[size_t(n) - 1];
    return true;
}

std::string GuidText(const API_Guid& g)
{
    char text[40];
    std::snprintf(text, sizeof(text), "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X",
                  g.time_low, g.time_mid, g.time_hi_and_version, g.clock_seq_hi_and_reserved,
                  g.clock_seq_low, g.node[0], g.node[1], g.node[2], g.node[3], g.node[4],
                  g.node[5]);
    return text;
}

bool Snapshot(Scenario& scenario, const std::string& rest, std::string* error)
{
    const std::vector<std::string> words = Words(rest);
    if (words.empty() || words.size() > 2)
        return *error = "snapshot needs NAME [FILE]", false;
    if (words.size() == 1) {
        Snapshots()[words[0]] = StandIn::ModelText();
        return true;
    }
    std::string text;
    if (!StandIn::ModelTextOfFile(scenario.HostFile(words[1]), &text, error))
        return false;
    Snapshots()[words[0]] = text;
    return true;
}

// The element numbers (from 1) that "N", "N-M" or "last" name; false when they name none.
bool ElementRange(const std::string& text, size_t count, size_t* first, size_t* last)
{
    if (text == "last") {
        *first = *last = count;
        return count > 0;
    }
    const size_t dash = text.find('-');
    char* end = nullptr;
    const long a = std::strtol(text.c_str(), &end, 10);
    long b = a;
    if (dash != std::string::npos) {
        if (end != text.c_str() + dash)
            return false;
        b = std::strtol(text.c_str() + dash + 1, &end, 10);
    }
    if (text.empty() || *end != 0 || a < 1 || b < a || size_t(b) > count)
        return false;
    *first = size_t(a);
    *last = size_t(b);
    return true;
}

std::string Unblank(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
        if (text.compare(i, 3, "%20") == 0) {
            out.push_back(' ');
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    return out;
}

bool Tag(Scenario&, const std::string& rest, std::string* error)
{
    const std::vector<std::string> words = Words(rest);
    const std::vector<API_Guid> all = StandIn::ElementList();
    size_t first = 0;
    size_t last = 0;
    if (words.size() < 3 || words.size() % 2 == 0 || !ElementRange(words[0], all.size(), &first, &last))
        return *error = "tag needs N|N-M|last OFFSET TEXT [OFFSET TEXT ...]", false;
    std::vector<char> data(600, 0);
    for (size_t i = 1; i + 1 < words.size(); i += 2) {
        char* end = nullptr;
        const unsigned long offset = std::strtoul(words[i].c_str(), &end, 10);
        const std::string text = Unblank(words[i + 1]);
        if (words[i].empty() || *end != 0 || offset >= data.size() ||
            text.size() > data.size() - offset)
            return *error = "tag text " + words[i + 1] + " does not fit at " + words[i], false;
        std::copy(text.begin(), text.end(), data.begin() + long(offset));
    }
    bool done = true;
    StandIn::UserAction("tag " + rest, [&] {
        for (size_t n = first; n <= last && done; ++n)
            done = StandIn::SetElementUserData(all[n - 1], data);
        return done;
    });
    return done || (*error = "the host did not take the user data", false);
}

bool LegacyQuery(const Scenario&, const std::string& key, std::string* value)
{
    const std::vector<std::string> words = Words(key);
    if (words.size() == 2 && words[0] == "snapshot") {
        const auto at = Snapshots().find(words[1]);
        *value = at == Snapshots().end()        ? "no such snapshot"
                 : at->second == StandIn::ModelText() ? "same"
                                                      : "differs";
        return true;
    }
    API_Guid guid{};
    if (words.size() == 2 && words[0] == "guid") {
        *value = NthElement(words[1], &guid) ? GuidText(guid) : "no such element";
        return true;
    }
    if (words.size() == 3 && words[0] == "tag") {
        std::vector<char> data;
        char* end = nullptr;
        const unsigned long offset = std::strtoul(words[2].c_str(), &end, 10);
        if (!NthElement(words[1], &guid))
            *value = "no such element";
        else if (!StandIn::ElementUserData(guid, &data))
            *value = "none";
        else if (*end != 0 || offset >= data.size())
            *value = "beyond the data";
        else
            *value = std::string(data.begin() + long(offset),
                                 std::find(data.begin() + long(offset), data.end(), '\0'));
        return true;
    }
    if (words.size() == 2 && (words[0] == "fill" || words[0] == "object")) {
        const bool fill = words[0] == "fill";
        if (!NthElement(words[1], &guid))
            *value = "no such element";
        else if (!(fill ? StandIn::FillAttributesText(guid, value)
                        : StandIn::ObjectAttributesText(guid, value)))
            *value = fill ? "no fill" : "no object";
        return true;
    }
    if (words.size() == 2 && words[0] == "mesh") {
        if (!NthElement(words[1], &guid))
            *value = "no such element";
        else if (!StandIn::MeshHeightsText(guid, value))
            *value = "no mesh";
        return true;
    }
    if (words.size() == 2 && words[0] == "mesh-summary") {
        std::vector<API_Coord> contour;
        std::string heights;
        if (!NthElement(words[1], &guid) || !StandIn::ElementContour(guid, &contour) ||
            !StandIn::MeshHeightsText(guid, &heights)) {
            *value = "no mesh";
            return true;
        }
        // The outline's area (shoelace, relative to its first corner) and the range of its
        // corner and level-point heights.
        double twiceArea = 0.0;
        for (size_t i = 1; i + 1 < contour.size(); ++i)
            twiceArea += (contour[i].x - contour[0].x) * (contour[i + 1].y - contour[0].y) -
                         (contour[i + 1].x - contour[0].x) * (contour[i].y - contour[0].y);
        double low = 1e308;
        double high = -1e308;
        const size_t bar = heights.find('|');
        std::istringstream corners(heights.substr(0, bar));
        for (double z = 0.0; corners >> z;) {
            low = std::min(low, z);
            high = std::max(high, z);
        }
        std::string levels = heights.substr(bar + 1);
        std::replace(levels.begin(), levels.end(), ';', ' ');
        std::istringstream points(levels);
        for (double x = 0.0, y = 0.0, z = 0.0; points >> x >> y >> z;) {
            low = std::min(low, z);
            high = std::max(high, z);
        }
        char text[160];
        std::snprintf(text, sizeof(text), "area %.1f m2, heights %.3f to %.3f m",
                      std::fabs(twiceArea) / 2.0, low, high);
        *value = text;
        return true;
    }
    if (words.size() == 2 && words[0] == "element") {
        API_Element element{};
        if (!NthElement(words[1], &guid) || !StandIn::GetElement(guid, &element)) {
            *value = "no such element";
            return true;
        }
        const API_Elem_Head& h = element.header;
        char text[256];
        if (h.typeID == API_HotspotID)
            std::snprintf(text, sizeof(text), "hotspot %.10g %.10g layer %d pen %d story %d",
                          element.hotspot.pos.x, element.hotspot.pos.y, h.layer,
                          element.hotspot.pen, h.floorInd);
        else if (h.typeID == API_LineID)
            std::snprintf(text, sizeof(text),
                          "line %.10g %.10g %.10g %.10g layer %d pen %d line-type %d story %d",
                          element.line.begC.x, element.line.begC.y, element.line.endC.x,
                          element.line.endC.y, h.layer, element.line.pen, element.line.ltypeInd,
                          h.floorInd);
        else
            std::snprintf(text, sizeof(text), "%d", h.typeID);
        *value = text;
        return true;
    }
    if (words.size() == 2 && words[0] == "contour") {
        std::vector<API_Coord> contour;
        if (!NthElement(words[1], &guid)) {
            *value = "no such element";
        } else if (!StandIn::ElementContour(guid, &contour)) {
            *value = "none";
        } else {
            value->clear();
            for (const API_Coord& c : contour) {
                char text[64];
                std::snprintf(text, sizeof(text), "%.10g %.10g", c.x, c.y);
                *value += (value->empty() ? "" : "; ") + std::string(text);
            }
        }
        return true;
    }
    if ((words.size() == 3 || (words.size() == 5 && words[3] == "row")) && words[0] == "param") {
        const size_t row = words.size() == 5 ? size_t(std::strtoul(words[4].c_str(), nullptr, 10)) : 0;
        if (!NthElement(words[1], &guid))
            *value = "no such element";
        else if ((words.size() == 5 && row == 0) ||
                 !StandIn::ElementParamText(guid, words[2], value, row))
            *value = "missing";
        return true;
    }
    return false;
}

// say TEXT: prints the text on a line of its own, each {KEY} replaced by the query's value.
bool Say(Scenario& scenario, const std::string& rest, std::string* error)
{
    std::string out;
    for (size_t i = 0; i < rest.size();) {
        const size_t open = rest.find('{', i);
        if (open == std::string::npos) {
            out += rest.substr(i);
            break;
        }
        const size_t close = rest.find('}', open);
        if (close == std::string::npos)
            return *error = "say: a '{' without its '}'", false;
        out += rest.substr(i, open - i);
        bool known = false;
        out += scenario.Query(rest.substr(open + 1, close - open - 1), &known);
        if (!known)
            return *error = "say: no query " + rest.substr(open + 1, close - open - 1), false;
        i = close + 1;
    }
    std::printf("%s\n", out.c_str());
    std::fflush(stdout);
    return true;
}

const ScenarioActions legacyActions({{"snapshot", Snapshot}, {"tag", Tag}, {"say", Say}},
                                    LegacyQuery);

}  // namespace
