// host/src/core/Host.cpp - the stand-in's state and its queries.
#include "Host.h"

#include "ResourceModule.h"
#include "StandInFiles.h"
#include "StandInInput.h"
#include "StandInProgress.h"

namespace StandIn {

// Holds the one HostState and answers queries about it. The table functions write the add-on's
// registrations into it, and the list queries return copies that later changes do not touch.
// SendMenuCommand goes the other way and calls a handler the add-on installed. ResetHost returns
// this state and that of the other areas to the start, keeping only the environment.
HostState& Host()
{
    static HostState host;
    return host;
}

// "Save^S" becomes "Save"; a text that starts with '^' becomes empty.
std::string ShownMenuText(const std::u16string& text)
{
    const size_t caret = text.find(u'^');
    return ToUtf8(caret == std::u16string::npos ? text : text.substr(0, caret));
}

// Before Initialize has returned, both 0 and the drawn token pass, because the token is stored
// before the add-on's Initialize is called. Afterwards 0 is refused.
bool TokenIsValid(API_Token token)
{
    const HostState& host = Host();
    return host.initialized ? token == host.token : token == 0 || token == host.token;
}

Environment& HostEnvironment()
{
    return Host().environment;
}

void ResetHost()
{
    HostState& host = Host();
    // Copied out first, because the assignment below wipes everything, blanked slots included;
    // those must be set again before the next table is built.
    Environment environment = host.environment;
    host = HostState();
    host.environment = environment;
    ResetProject();
    ResetDialogs();
    ResetLibrary();
    ResetFiles();
    ResetInput();
    ResetProgress();
    ResetFileDialogs();
}

// Read by FillSlot while a table is built, so a table already handed over keeps its entry.
void BlankSlot(Int32 slot)
{
    Host().blankSlots.insert(slot);
}

std::vector<MenuRegistration> RegisteredMenus()
{
    return Host().menus;
}

// The IDs come out in ascending order, the order of the map's keys.
std::vector<Int16> MenuHandlerLists()
{
    std::vector<Int16> lists;
    for (const auto& [list, handler] : Host().menuHandlers)
        lists.push_back(list);
    return lists;
}

std::vector<std::string> BuiltInLibraryFiles()
{
    return Host().builtInFiles;
}

bool BuiltInLibraryRegistered()
{
    return Host().builtInLibrary;
}

InstalledNotifications Notifications()
{
    const HostState& host = Host();
    InstalledNotifications n;
    n.newElement = host.newElementHandler != nullptr;
    n.elementObserver = host.observerHandler != nullptr;
    n.projectEvents = host.projectHandler != nullptr;
    n.projectEventMask = host.projectEventMask;
    n.toolChange = host.toolChangeHandler != nullptr;
    return n;
}

namespace {
// Kept outside HostState so that ResetHost, which runs at unload, does not lose failures not yet
// collected.
std::vector<std::string> scenarioFailures;
}

void ReportScenarioFailure(const std::string& failure)
{
    scenarioFailures.push_back(failure);
}

// The swap empties the store, so each reported failure is handed out once.
std::vector<std::string> TakeScenarioFailures()
{
    std::vector<std::string> taken;
    taken.swap(scenarioFailures);
    return taken;
}

// The item number is passed on without a check against the menu's texts. APIERR_BADID means that
// no handler is installed for the list, unless the handler itself returns it.
GSErrCode SendMenuCommand(Int16 listId, Int32 item)
{
    auto it = Host().menuHandlers.find(listId);
    if (it == Host().menuHandlers.end())
        return APIERR_BADID;
    API_MenuParams params{};
    params.menuResID = listId;
    params.itemIndex = item;
    return it->second(&params);
}

}  // namespace StandIn
