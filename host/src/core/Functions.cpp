// host/src/core/Functions.cpp - the host functions behind the table slots, and the table itself.
//
// Each function checks the caller's token first (the one Initialize handed out; 0 is accepted
// only before Initialize) and answers APIERR_GENERAL to a wrong one.
#include "DialogCodes.h"
#include "Host.h"
#include "ResourceModule.h"

#include <cstring>

namespace StandIn {

namespace {

// Answers the add-on's calls and puts them into the function table. Most functions here only
// record in Host() what the add-on installs, such as menus, handlers and flags, for other code to
// query or call later. EnvironmentCall answers 'APPL' itself, offers other codes to the installed
// handlers and turns to ProjectEnvironment last. RegisterMenu and RegisterBuiltInLibrary take no
// token; they, like InstallMenuHandler, look up the resource module that loading has registered.
// BuildFunctionTable fills this area's slots and then has the other areas fill theirs.
GSErrCode EnvironmentCall(API_Token token, Int32 code, void* par1, void* par2)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    const HostState& host = Host();
    if (code == APICode("APPL")) {
        auto* info = static_cast<API_ServerApplicationInfo*>(par1);
        if (info == nullptr)
            return APIERR_BADPARS;
        std::memset(info, 0, sizeof(*info));
        std::strncpy(info->variantCode, host.environment.variant.c_str(),
                     sizeof(info->variantCode) - 1);
        info->mainVersion = host.mainVersion;
        info->releaseVersion = 0;
        info->buildNum = 3000;
        return NoError;
    }
    GSErrCode served = NoError;
    // True means that a handler claimed the code, even if its result is an error, so such an error
    // is returned and not replaced by the project's answer.
    if (DispatchEnvironment(code, par1, par2, &served))
        return served;
    return ProjectEnvironment(code, par1, par2);
}

// Index 0 of the stored texts is not an item; items count from 1. A list of "Tools", "Open" and
// "Close" makes "Open" item 1 and "Close" item 2. A list with fewer than two strings is refused.
GSErrCode RegisterMenu(Int16 menuStrResID, Int16 /*promptStrResID*/, Int32 position,
                       Int32 /*flags*/)
{
    HostState& host = Host();
    const ResourceModule* module = FindResourceModule(host.resModule);
    if (module == nullptr)
        return APIERR_GENERAL;
    auto list = module->stringLists.find(menuStrResID);
    if (list == module->stringLists.end() || list->second.size() < 2)
        return APIERR_RESOURCE;
    MenuRegistration menu;
    menu.listId = menuStrResID;
    menu.position = position;
    for (const std::u16string& text : list->second)
        if (!text.empty())
            menu.texts.push_back(ShownMenuText(text));
    host.menus.push_back(menu);
    return NoError;
}

GSErrCode RegisterBuiltInLibrary()
{
    HostState& host = Host();
    const ResourceModule* module = FindResourceModule(host.resModule);
    if (module == nullptr)
        return APIERR_GENERAL;
    host.builtInLibrary = true;
    // Cleared first, so that registering again replaces the names instead of listing them twice.
    // Only names are copied; the file data stays in the resource module.
    host.builtInFiles.clear();
    for (const EmbeddedFile& file : module->files)
        host.builtInFiles.push_back(file.name);
    return NoError;
}

// The list ID is accepted if it was registered as a menu or if the module has a string list of
// that number. Installing again for the same ID replaces the earlier handler.
GSErrCode InstallMenuHandler(API_Token token, Int16 menuStrResID, APIMenuCommandProc handler)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (handler == nullptr)
        return APIERR_BADPARS;
    bool registered = false;
    for (const MenuRegistration& menu : Host().menus)
        registered = registered || menu.listId == menuStrResID;
    const ResourceModule* module = FindResourceModule(Host().resModule);
    if (!registered && (module == nullptr || module->stringLists.count(menuStrResID) == 0))
        return APIERR_BADID;
    Host().menuHandlers[menuStrResID] = handler;
    return NoError;
}

GSErrCode KeepInMemory(API_Token token, bool keepIn)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    Host().keepInMemory = keepIn;
    return NoError;
}

GSErrCode GetOwnLocation(API_Token token, IO::Location* location)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    // The path is empty until Load has stored one, and that case is reported like a null argument.
    if (location == nullptr || Host().addOnPath.empty())
        return APIERR_BADPARS;
    // The stored path is in POSIX form, so it is converted before the add-on sees it.
    const std::u16string path = ToHostPath(Host().addOnPath);
    *location = IO::Location(path.c_str(), Int32(path.size()));
    return NoError;
}

// There is no error code to return here, so a wrong token is answered with InvalidResModule.
GSResModule GetOwnResModule(API_Token token)
{
    return TokenIsValid(token) ? Host().resModule : InvalidResModule;
}

// The tool item is ignored: a single handler is kept for all element types, and a later call
// replaces it. A null handler removes it.
GSErrCode CatchNewElement(API_Token token, const API_ToolBoxItem* /*item*/,
                          APIElementEventHandlerProc handler)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    Host().newElementHandler = handler;
    return NoError;
}

// Holds one observer at a time; passing null makes Notifications report none.
GSErrCode InstallElementObserver(API_Token token, APIElementEventHandlerProc handler)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    Host().observerHandler = handler;
    return NoError;
}

GSErrCode CatchProjectEvent(API_Token token, Int32 eventMask, APIProjectEventHandlerProc handler)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    Host().projectHandler = handler;
    // Removing the handler also clears the mask, so Notifications does not show events that nobody
    // receives.
    Host().projectEventMask = handler ? eventMask : 0;
    return NoError;
}

// As with the other notifications, the last handler given wins and null removes it.
GSErrCode CatchToolChange(API_Token token, APIToolChangeHandlerProc handler)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    Host().toolChangeHandler = handler;
    return NoError;
}

// Another add-on answers a command: only the suite manager's 'SUIT' version 0 is known here.
GSErrCode CommandTest(API_Token token, const API_ModulID* mdid, Int32 cmdID, Int32 cmdVersion)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (mdid == nullptr)
        return APIERR_BADPARS;
    // The module ID is only tested for null; its contents play no part. 'SUIT' with version 1
    // gives APIERR_MISSINGFUNCTION even when the suite manager is present.
    const bool answered = Host().environment.suiteManagerPresent && cmdID == APICode("SUIT") &&
                          cmdVersion == 0;
    return answered ? NoError : APIERR_MISSINGFUNCTION;
}

}  // namespace

// The size follows the interface version, and slots that nothing fills stay null. Building also
// has effects outside the table: FillDialogSlots adds code handlers, and FillEngineSlots forgets
// the engine's caches. A slot blanked later takes effect only in the next table built.
std::vector<void*> BuildFunctionTable(UInt32 interfaceVersion)
{
    std::vector<void*> table(size_t(HostTableSize(interfaceVersion)), nullptr);
    // A version that is not served has size 0 and returns here, before the fill functions can have
    // those side effects.
    if (table.empty())
        return table;
    FillSlot(table, Slot_Environment, EnvironmentCall);
    FillSlot(table, Slot_Register_Menu, RegisterMenu);
    FillSlot(table, Slot_Register_BuiltInLibrary, RegisterBuiltInLibrary);
    FillSlot(table, Slot_Install_MenuHandler, InstallMenuHandler);
    FillSlot(table, Slot_KeepInMemory, KeepInMemory);
    FillSlot(table, Slot_GetOwnLocation, GetOwnLocation);
    FillSlot(table, Slot_GetOwnResModule, GetOwnResModule);
    FillSlot(table, Slot_Notify_CatchNewElement, CatchNewElement);
    FillSlot(table, Slot_Notify_InstallElementObserver, InstallElementObserver);
    FillSlot(table, Slot_Notify_CatchProjectEvent, CatchProjectEvent);
    FillSlot(table, Slot_Notify_CatchToolChange, CatchToolChange);
    FillSlot(table, Slot_Command_Test, CommandTest);
    FillProjectSlots(table);
    FillDialogSlots(table);
    FillLibrarySlots(table);
    FillShapePrimSlots(table);
    FillEngineSlots(table);
    return table;
}

}  // namespace StandIn
