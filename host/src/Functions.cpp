// host/src/Functions.cpp - the host functions behind the table slots, and the table itself.
//
// Each function checks the caller's token first (the one Initialize handed out; 0 is accepted
// only before Initialize) and answers APIERR_GENERAL to a wrong one.
#include "GSRoot.h"
#include "Host.h"
#include "ResourceModule.h"

#include <algorithm>
#include <cstring>

namespace StandIn {

namespace {

// Menu texts as the host shows them: everything from the first '^' control code on is dropped.
std::string MenuItemText(const std::u16string& text)
{
    // "Open^E3" gives "Open"; a text that starts with '^' gives an empty string, and one without
    // '^' is converted whole.
    const size_t caret = text.find(u'^');
    return ToUtf8(caret == std::u16string::npos ? text : text.substr(0, caret));
}

// Serves the single code 'APPL' and answers APIERR_BADPARS to other codes and to a null par1. The
// variant and main version come from the host state; release and build are fixed.
GSErrCode EnvironmentCall(API_Token token, Int32 code, void* par1, void* /*par2*/)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    const HostState& host = Host();
    if (code == APICode("APPL")) {
        auto* info = static_cast<API_ServerApplicationInfo*>(par1);
        if (info == nullptr)
            return APIERR_BADPARS;
        // Zeroing the record first leaves the fields not set below at 0. It also keeps variantCode
        // terminated, since strncpy copies at most size - 1 characters and adds no terminator to a
        // longer variant.
        std::memset(info, 0, sizeof(*info));
        std::strncpy(info->variantCode, host.environment.variant.c_str(),
                     sizeof(info->variantCode) - 1);
        info->mainVersion = host.mainVersion;
        info->releaseVersion = 0;
        info->buildNum = 3000;
        return NoError;
    }
    return APIERR_BADPARS;
}

// The record in par1 works both ways: 'GWIN' and 'GDAT' write its typeID, 'CDAT' reads it. The
// window type comes from the environment, so switching the database with 'CDAT' does not change
// it.
GSErrCode Database(API_Token token, Int32 code, void* par1, void* /*par2*/)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    auto* info = static_cast<API_DatabaseInfo*>(par1);
    if (info == nullptr)
        return APIERR_BADPARS;
    HostState& host = Host();
    if (code == APICode("GWIN")) {
        info->typeID = host.environment.windowType;
        return NoError;
    }
    if (code == APICode("GDAT")) {
        info->typeID = host.currentDatabase;
        return NoError;
    }
    if (code == APICode("CDAT")) {
        // A refused type leaves the current database as it was. The accepted one decides whether
        // ElementGet hands out an element.
        if (info->typeID != APIDb_FloorPlanID && info->typeID != APIDb_3DModelID)
            return APIERR_BADDATABASE;
        host.currentDatabase = info->typeID;
        return NoError;
    }
    return APIERR_BADPARS;
}

// Reports the selection in two parts: counts in info and, when neigs is given, a new handle with
// one API_Neig per element. A caller that wants only the counts passes null for neigs. The handle
// is not kept here, so it is the caller's from then on.
GSErrCode SelectionGet(API_Token token, API_SelectionInfo* info, GSHandle* neigs,
                       bool onlyEditable, bool /*ignorePartialSelection*/,
                       Int32 /*relativePosition*/)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (info == nullptr)
        return APIERR_BADPARS;
    std::memset(info, 0, sizeof(*info));
    // Cleared before the selection is looked at, so that the caller finds null rather than an old
    // handle when the answer is APIERR_NOSEL.
    if (neigs != nullptr)
        *neigs = nullptr;
    std::vector<API_Neig> refs;
    Int32 editable = 0;
    for (const API_Guid& guid : Host().selection) {
        // SetSelection stores GUIDs unchecked, so one without a stored element can turn up here;
        // it is neither counted nor listed.
        const StoredElement* stored = FindElement(guid);
        if (stored == nullptr)
            continue;
        // Both counts are taken before the onlyEditable filter. With three elements selected, one
        // of them not editable, and onlyEditable set, sel_nElem is 3, sel_nElemEdit is 2 and the
        // handle holds 2 entries.
        ++info->sel_nElem;
        editable += stored->editable ? 1 : 0;
        if (onlyEditable && !stored->editable)
            continue;
        API_Neig neig{};
        neig.neigID = stored->element.header.typeID;
        neig.guid = guid;
        refs.push_back(neig);
    }
    info->sel_nElemEdit = editable;
    // The test uses the unfiltered count: a selection of non-editable elements alone, asked for
    // with onlyEditable, is still a success, with a handle of size 0.
    if (info->sel_nElem == 0)
        return APIERR_NOSEL;
    info->typeID = API_SelElems;
    if (neigs != nullptr) {
        *neigs = BMAllocateHandle(Int32(refs.size() * sizeof(API_Neig)), 0, 0);
        if (*neigs == nullptr)
            return APIERR_GENERAL;
        if (!refs.empty())
            std::memcpy(**neigs, refs.data(), refs.size() * sizeof(API_Neig));
    }
    return NoError;
}

// Elements live in the floor-plan database; the 3D model database holds none of its own.
GSErrCode ElementGet(API_Token token, API_Element* element, UInt64 /*mask*/)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (element == nullptr)
        return APIERR_BADPARS;
    // The GUID in the caller's header is the only input read; on success the whole record is
    // overwritten, on an error it is left untouched.
    const StoredElement* stored = FindElement(element->header.guid);
    if (stored == nullptr)
        return APIERR_BADID;
    // After 'CDAT' has switched to the 3D model, an element stored for the floor plan is found but
    // refused until the caller switches back.
    if (stored->database != Host().currentDatabase)
        return APIERR_BADDATABASE;
    *element = stored->element;
    return NoError;
}

// Adds the listed elements to the selection or, with add false, takes them out. Either all entries
// are applied or, on an error, none.
GSErrCode ElementSelect(API_Token token, GSHandle neigs, Int32 count, bool add)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    HostState& host = Host();
    // Removing "nothing" means deselecting everything, and this is the one case where neigs may be
    // null.
    if (count == 0 && !add) {
        host.selection.clear();
        return NoError;
    }
    // The count must fit the handle's real size. The product is formed in 64 bits because a large
    // count would overflow Int32 and could pass the comparison.
    if (neigs == nullptr || count < 0 ||
        Int64(count) * Int64(sizeof(API_Neig)) > Int64(BMGetHandleSize(neigs)))
        return APIERR_BADPARS;
    const API_Neig* refs = reinterpret_cast<const API_Neig*>(*neigs);
    // A separate pass checks every GUID before the selection is touched, so an unknown one at the
    // end cannot leave half the list applied.
    for (Int32 i = 0; i < count; ++i)
        if (FindElement(refs[i].guid) == nullptr)
            return APIERR_BADID;
    for (Int32 i = 0; i < count; ++i) {
        // Looked up afresh for each entry, so a GUID listed twice is added once, and a second
        // removal of it does nothing.
        auto at = std::find(host.selection.begin(), host.selection.end(), refs[i].guid);
        if (add && at == host.selection.end())
            host.selection.push_back(refs[i].guid);
        if (!add && at != host.selection.end())
            host.selection.erase(at);
    }
    return NoError;
}

// Takes no token; it relies on host.resModule already naming a loaded module, whose string list
// supplies the texts. Registering the same list again appends another entry.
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
    // Empty strings are dropped before the '^' cut, so a text made only of a control code still
    // takes a place as an empty item.
    for (const std::u16string& text : list->second)
        if (!text.empty())
            menu.texts.push_back(MenuItemText(text));
    host.menus.push_back(menu);
    return NoError;
}

// Records only the names of the module's files. Unpacking waits for the first library call, where
// ActiveStore compares these names and the module with what it last indexed.
GSErrCode RegisterBuiltInLibrary()
{
    HostState& host = Host();
    const ResourceModule* module = FindResourceModule(host.resModule);
    if (module == nullptr)
        return APIERR_GENERAL;
    host.builtInLibrary = true;
    // Without this a second registration would list each file twice.
    host.builtInFiles.clear();
    for (const EmbeddedFile& file : module->files)
        host.builtInFiles.push_back(file.name);
    return NoError;
}

GSErrCode InstallMenuHandler(API_Token token, Int16 menuStrResID, APIMenuCommandProc handler)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (handler == nullptr)
        return APIERR_BADPARS;
    // A list is accepted if it was registered as a menu or merely exists in the add-on's
    // resources, so a handler may be installed before its menu is registered.
    bool registered = false;
    for (const MenuRegistration& menu : Host().menus)
        registered = registered || menu.listId == menuStrResID;
    const ResourceModule* module = FindResourceModule(Host().resModule);
    if (!registered && (module == nullptr || module->stringLists.count(menuStrResID) == 0))
        return APIERR_BADID;
    // One handler per list: a later call replaces the earlier one. SendMenuCommand looks it up
    // here.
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
    if (location == nullptr || Host().addOnPath.empty())
        return APIERR_BADPARS;
    // addOnPath is kept in POSIX form and converted only on the way out.
    const std::u16string path = ToHostPath(Host().addOnPath);
    *location = IO::Location(path.c_str(), Int32(path.size()));
    return NoError;
}

GSResModule GetOwnResModule(API_Token token)
{
    // The return type has no room for an error code, so a wrong token shows as InvalidResModule.
    return TokenIsValid(token) ? Host().resModule : InvalidResModule;
}

GSErrCode CatchNewElement(API_Token token, const API_ToolBoxItem* /*item*/,
                          APIElementEventHandlerProc handler)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    // The tool item is ignored, so one handler stands for all tools; a null handler removes it.
    Host().newElementHandler = handler;
    return NoError;
}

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
    // Removing the handler also zeroes the mask, so Notifications cannot report events nobody
    // receives.
    Host().projectEventMask = handler ? eventMask : 0;
    return NoError;
}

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
    const bool answered = Host().environment.suiteManagerPresent && cmdID == APICode("SUIT") &&
                          cmdVersion == 0;
    return answered ? NoError : APIERR_MISSINGFUNCTION;
}

// Callers name Proc explicitly, so a function whose signature differs from its slot's type fails
// to compile; after the cast to void* nothing could detect it. The slot must lie within the table,
// as the index is not checked.
template <typename Proc>
void Fill(std::vector<void*>& table, HostSlot slot, Proc proc)
{
    if (Host().blankSlots.count(slot) == 0)
        table[size_t(slot)] = reinterpret_cast<void*>(proc);
}

}  // namespace

// Slots not filled below stay null, as do those marked by BlankSlot, which must therefore be
// called before the table is built.
std::vector<void*> BuildFunctionTable(UInt32 interfaceVersion)
{
    std::vector<void*> table(size_t(HostTableSize(interfaceVersion)), nullptr);
    // A size of 0 for the interface version yields an empty table; filling it would write out of
    // bounds.
    if (table.empty())
        return table;
    Fill<HostProc_Environment>(table, Slot_Environment, EnvironmentCall);
    Fill<HostProc_Database>(table, Slot_Database, Database);
    Fill<HostProc_Register_Menu>(table, Slot_Register_Menu, RegisterMenu);
    Fill<HostProc_Register_BuiltInLibrary>(table, Slot_Register_BuiltInLibrary,
                                           RegisterBuiltInLibrary);
    Fill<HostProc_Install_MenuHandler>(table, Slot_Install_MenuHandler, InstallMenuHandler);
    Fill<HostProc_KeepInMemory>(table, Slot_KeepInMemory, KeepInMemory);
    Fill<HostProc_GetOwnLocation>(table, Slot_GetOwnLocation, GetOwnLocation);
    Fill<HostProc_GetOwnResModule>(table, Slot_GetOwnResModule, GetOwnResModule);
    Fill<HostProc_Notify_CatchNewElement>(table, Slot_Notify_CatchNewElement, CatchNewElement);
    Fill<HostProc_Notify_InstallElementObserver>(table, Slot_Notify_InstallElementObserver,
                                                 InstallElementObserver);
    Fill<HostProc_Notify_CatchProjectEvent>(table, Slot_Notify_CatchProjectEvent,
                                            CatchProjectEvent);
    Fill<HostProc_Notify_CatchToolChange>(table, Slot_Notify_CatchToolChange, CatchToolChange);
    Fill<HostProc_Command_Test>(table, Slot_Command_Test, CommandTest);
    Fill<HostProc_Selection_Get>(table, Slot_Selection_Get, SelectionGet);
    Fill<HostProc_Element_Get>(table, Slot_Element_Get, ElementGet);
    Fill<HostProc_Element_Select>(table, Slot_Element_Select, ElementSelect);
    return table;
}

}  // namespace StandIn
