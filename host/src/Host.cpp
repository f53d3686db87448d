// host/src/Host.cpp - the stand-in's state and its queries.
#include "Host.h"

#include "ResourceModule.h"

namespace StandIn {

HostState& Host()
{
    // Created on first use, so callers need no set-up order; every function here works on this one
    // object.
    static HostState host;
    return host;
}

bool TokenIsValid(API_Token token)
{
    const HostState& host = Host();
    // With token 7 handed out, 7 passes and 0 fails once initialized is set; before that both
    // pass.
    return host.initialized ? token == host.token : token == 0 || token == host.token;
}

Environment& HostEnvironment()
{
    return Host().environment;
}

void ResetHost()
{
    HostState& host = Host();
    // Copied out first because the assignment below overwrites it. Everything else returns to its
    // default, including blank slots and the GUID counter, so old GUIDs can be issued again.
    Environment environment = host.environment;
    host = HostState();
    host.environment = environment;
}

void BlankSlot(HostSlot slot)
{
    Host().blankSlots.insert(slot);
}

std::vector<MenuRegistration> RegisteredMenus()
{
    return Host().menus;
}

std::vector<Int16> MenuHandlerLists()
{
    std::vector<Int16> lists;
    // The map is ordered by key, so the IDs come out ascending, whatever the order of
    // installation.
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

// The pointer leads into the elements vector, so a later AddElement or ResetHost can invalidate
// it.
StoredElement* FindElement(const API_Guid& guid)
{
    for (StoredElement& stored : Host().elements)
        if (stored.element.header.guid == guid)
            return &stored;
    return nullptr;
}

API_Guid AddElement(const API_Element& element, bool editable)
{
    HostState& host = Host();
    StoredElement stored;
    stored.element = element;
    stored.editable = editable;
    // A reference into the local record: the GUID must be complete before push_back copies it. Any
    // GUID the caller supplied is replaced; the first element gets time_low 1.
    API_Guid& guid = stored.element.header.guid;
    guid = APINULLGuid;
    guid.time_low = host.nextGuid++;
    guid.time_hi_and_version = 0x4000;  // a version-4 form, as the host's GUIDs have
    host.elements.push_back(stored);
    return guid;
}

void SetSelection(const std::vector<API_Guid>& guids)
{
    Host().selection = guids;
}

std::vector<API_Guid> Selection()
{
    return Host().selection;
}

Int32 CurrentDatabase()
{
    return Host().currentDatabase;
}

GSErrCode SendMenuCommand(Int16 listId, Int32 item)
{
    auto it = Host().menuHandlers.find(listId);
    if (it == Host().menuHandlers.end())
        return APIERR_BADID;
    // The parameters live only for the duration of the call; the handler's own result is passed
    // back.
    API_MenuParams params{};
    params.menuResID = listId;
    params.itemIndex = item;
    return it->second(&params);
}

}  // namespace StandIn
