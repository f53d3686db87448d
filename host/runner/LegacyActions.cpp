// host/runner/LegacyActions.cpp - scenario verbs and queries that look into the project's model.
//
// Verbs:
//   snapshot NAME [FILE]  keeps the model (elements with memos and user data, attributes) under
//                         NAME: the current one, or the one a project file holds
// Queries (N: the N-th element, from 1, in the host's order over every database):
//   snapshot NAME         "same" when the model equals the snapshot, else "differs"
//   guid N                the element's GUID text
//   tag N OFFSET          the text at that byte of the element's user data (to its zero byte);
//                         "none" without user data
//   param N NAME          the element's parameter (numbers %g); "missing" when it has none
#include "Scenario.h"
#include "StandInLegacy.h"
#include "StandInProject.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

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
    if (words.size() == 3 && words[0] == "param") {
        if (!NthElement(words[1], &guid))
            *value = "no such element";
        else if (!StandIn::ElementParamText(guid, words[2], value))
            *value = "missing";
        return true;
    }
    return false;
}

const ScenarioActions legacyActions({{"snapshot", Snapshot}}, LegacyQuery);

}  // namespace
