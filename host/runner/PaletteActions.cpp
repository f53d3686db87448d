// host/runner/PaletteActions.cpp - scenario verbs and queries of palette buttons by tooltip.
//
//   click-button TOOLTIP     the user clicks the one item of the open, visible palettes (modeless
//                            dialogs) whose tooltip reads TOOLTIP (quotes optional); fails when
//                            none or several show it, or the item is disabled
// Queries:
//   palette ID enabled       "yes" while the open palette has an enabled item that takes clicks
//   palette ID position      its client position "X Y"; empty while it is not open
//   alert.palettes-disabled  the palettes that were disabled (as "enabled" tells) when the last
//                            alert was shown, comma-separated ids
//   dialog ID palettes-disabled   the same for the last showing of that modal dialog
#include "Scenario.h"
#include "StandInDialogs.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace {

std::string Unquoted(const std::string& text)
{
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.substr(1, text.size() - 2);
    return text;
}

bool ClickButton(Scenario& /*scenario*/, const std::string& rest, std::string* error)
{
    const std::string tooltip = Unquoted(rest);
    if (tooltip.empty()) {
        *error = "click-button takes TOOLTIP";
        return false;
    }
    return StandIn::ClickModelessTooltip(tooltip, 0, error);
}

std::string JoinIds(const std::vector<Int16>& ids)
{
    std::string out;
    for (size_t i = 0; i < ids.size(); ++i)
        out += (i ? "," : "") + std::to_string(ids[i]);
    return out;
}

// The palettes disabled while the last alert (id 0) or the last showing of dialog id was up.
bool DisabledWhileShown(bool alert, int id, std::string* value)
{
    const std::vector<StandIn::ShownDialog> shown = StandIn::ShownDialogs();
    *value = "";
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
        if (alert ? it->alert : !it->alert && !it->color && it->id == id) {
            *value = JoinIds(it->disabledPalettes);
            break;
        }
    return true;
}

bool Query(const Scenario& /*scenario*/, const std::string& key, std::string* value)
{
    if (key == "alert.palettes-disabled")
        return DisabledWhileShown(true, 0, value);
    std::istringstream words(key);
    std::string head;
    int id = 0;
    std::string what;
    std::string more;
    if (!(words >> head >> id >> what) || words >> more)
        return false;
    if (head == "dialog" && what == "palettes-disabled")
        return DisabledWhileShown(false, id, value);
    if (head != "palette")
        return false;
    if (what == "enabled") {
        const std::vector<Int16> disabled = StandIn::DisabledPalettes();
        const bool open = StandIn::ModelessDialogState(Int16(id), nullptr, nullptr);
        *value = open && std::find(disabled.begin(), disabled.end(), id) == disabled.end() ? "yes"
                                                                                         : "no";
        return true;
    }
    if (what == "position") {
        Int16 x = 0;
        Int16 y = 0;
        *value = StandIn::ModelessDialogPosition(Int16(id), &x, &y)
                     ? std::to_string(x) + " " + std::to_string(y)
                     : "";
        return true;
    }
    return false;
}

const ScenarioActions paletteActions({{"click-button", ClickButton}}, Query);

}  // namespace
