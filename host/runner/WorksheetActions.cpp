// host/runner/WorksheetActions.cpp - scenario queries of the project's worksheets.
//
// Queries: worksheets (each as REF:NAME in the order they were made, " | " between them; empty
// when none), worksheet-elements REF (the elements of the worksheet of that reference id by
// type number, "TYPE:COUNT" in increasing type order, blank-separated; "none" without the
// worksheet; "%20" in REF is a blank).
#include "Scenario.h"
#include "StandInProject.h"

#include <map>

namespace {

std::string Decoded(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 3, "%20") == 0) {
            out += ' ';
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool WorksheetQuery(const Scenario& /*scenario*/, const std::string& key, std::string* value)
{
    const std::vector<StandIn::WorksheetInfo> sheets = StandIn::Worksheets();
    if (key == "worksheets") {
        value->clear();
        for (const StandIn::WorksheetInfo& sheet : sheets)
            *value += (value->empty() ? "" : " | ") + StandIn::ToUtf8(sheet.ref) + ":" +
                      StandIn::ToUtf8(sheet.name);
        return true;
    }
    if (key.rfind("worksheet-elements ", 0) != 0)
        return false;
    const std::u16string ref = StandIn::FromUtf8(Decoded(key.substr(19)));
    *value = "none";
    for (const StandIn::WorksheetInfo& sheet : sheets) {
        if (sheet.ref != ref)
            continue;
        std::map<Int16, int> counts;
        for (const API_Guid& guid : StandIn::ElementList()) {
            Int32 type = 0;
            API_Guid unId{};
            API_Element element{};
            if (StandIn::ElementDatabase(guid, &type, &unId) && type == APIDb_WorksheetID &&
                unId == sheet.unId && StandIn::GetElement(guid, &element))
                ++counts[element.header.typeID];
        }
        value->clear();
        for (const auto& [typeID, count] : counts)
            *value += (value->empty() ? "" : " ") + std::to_string(typeID) + ":" +
                      std::to_string(count);
        return true;
    }
    return true;
}

const ScenarioActions worksheetActions({}, WorksheetQuery);

}  // namespace
