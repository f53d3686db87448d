// host/src/Host.h - the stand-in's state: environment, the loaded add-on and its registrations.
#pragma once

#include "HostApi.h"
#include "StandIn.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace StandIn {

// An element of the project and the database it belongs to.
struct StoredElement {
    API_Element element;
    Int32 database = APIDb_FloorPlanID;
    bool editable = true;
};

struct HostState {
    Environment environment;

    // The project: elements in the host's element order, the selection, the current database.
    std::vector<StoredElement> elements;
    std::vector<API_Guid> selection;
    Int32 currentDatabase = APIDb_FloorPlanID;
    UInt32 nextGuid = 1;

    // The add-on being served.
    std::string addOnPath;  // POSIX
    GSResModule resModule = InvalidResModule;
    Int32 mainVersion = 22;
    API_Token token = 0;
    bool initialized = false;

    std::vector<MenuRegistration> menus;
    std::map<Int16, APIMenuCommandProc> menuHandlers;
    bool builtInLibrary = false;
    std::vector<std::string> builtInFiles;
    APIElementEventHandlerProc newElementHandler = nullptr;
    APIElementEventHandlerProc observerHandler = nullptr;
    APIProjectEventHandlerProc projectHandler = nullptr;
    Int32 projectEventMask = 0;
    APIToolChangeHandlerProc toolChangeHandler = nullptr;
    bool keepInMemory = false;

    std::set<Int32> blankSlots;
};

HostState& Host();

// A call's token is good when it is the one Initialize handed out, or 0 before Initialize.
bool TokenIsValid(API_Token token);

// The stored element of a GUID, or null.
StoredElement* FindElement(const API_Guid& guid);

}  // namespace StandIn
