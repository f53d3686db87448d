// hostcalls/HostCalls.cpp - calls through the host's function table.
#include "hostcalls/HostCalls.h"

namespace {

#if GLEBIXON_AC == 21
constexpr Int32 kTableSize = 502;
#else
// Both the copy in BindTable and the limit in SlotAddress use this constant, so it has to match
// the array the host hands over: a larger value would make the copy read past its end.
constexpr Int32 kTableSize = 519;
#endif

void* table[kTableSize];
// Set for any non-null table, even one whose entries are all null; it says nothing about single
// slots.
bool tablePresent = false;
// Zero until SetToken runs. The wrappers pass it on unchecked, so the slot lookup, not the token,
// decides whether a call reaches the host.
API_Token token = 0;

template <typename Proc>
Proc Slot(Int32 slot)
{
    return HostInterface::SlotProc<Proc>(slot);
}

// Calls a slot of the common (token, code, par1, par2) shape.
GSErrCode CallCoded(Int32 slot, Int32 code, void* par1, void* par2)
{
    // The five coded calls share HostProc_Environment as their signature and differ only in the
    // slot. A function with other parameters needs its own wrapper, since the cast in SlotProc is
    // not checked.
    auto proc = Slot<HostProc_Environment>(slot);
    return proc ? proc(token, code, par1, par2) : APIERR_MISSINGFUNCTION;
}

}  // namespace

namespace HostInterface {

Int32 TableSize()
{
    return kTableSize;
}

void BindTable(void* const* hostTable)
{
    tablePresent = hostTable != nullptr;
    // Every entry is overwritten, so a null table also drops the old pointers. Later changes to
    // the host's array do not show here until it is bound again.
    for (Int32 i = 0; i < kTableSize; ++i)
        table[i] = hostTable ? hostTable[i] : nullptr;
}

bool IsTablePresent()
{
    return tablePresent;
}

void SetToken(API_Token newToken)
{
    token = newToken;
}

void ClearToken()
{
    // The table stays bound, so later calls can still reach the host, now with token 0.
    token = 0;
}

API_Token Token()
{
    return token;
}

void* SlotAddress(Int32 slot)
{
    // Slot 0 and negative numbers are refused along with those past the end: with 502 entries, 501
    // is the last one read and 502 gives null. The wrappers test for that null before calling.
    if (!tablePresent || slot <= 0 || slot >= kTableSize)
        return nullptr;
    return table[slot];
}

}  // namespace HostInterface

GSErrCode ACAPI_Environment(Int32 code, void* par1, void* par2)
{
    return CallCoded(Slot_Environment, code, par1, par2);
}

GSErrCode ACAPI_Database(Int32 code, void* par1, void* par2)
{
    return CallCoded(Slot_Database, code, par1, par2);
}

GSErrCode ACAPI_Automate(Int32 code, void* par1, void* par2)
{
    return CallCoded(Slot_Automate, code, par1, par2);
}

GSErrCode ACAPI_Interface(Int32 code, void* par1, void* par2)
{
    return CallCoded(Slot_Interface, code, par1, par2);
}

GSErrCode ACAPI_Goodies(Int32 code, void* par1, void* par2)
{
    return CallCoded(Slot_Goodies, code, par1, par2);
}

GSErrCode ACAPI_Register_Menu(Int16 menuStrResID, Int16 promptStrResID, Int32 position,
                              Int32 flags)
{
    auto proc = Slot<HostProc_Register_Menu>(Slot_Register_Menu);
    // Needs the table but no token, so it can run before SetToken.
    return proc ? proc(menuStrResID, promptStrResID, position, flags) : APIERR_MISSINGFUNCTION;
}

GSErrCode ACAPI_Register_BuiltInLibrary()
{
    auto proc = Slot<HostProc_Register_BuiltInLibrary>(Slot_Register_BuiltInLibrary);
    return proc ? proc() : APIERR_MISSINGFUNCTION;
}

GSErrCode ACAPI_Install_MenuHandler(Int16 menuStrResID, APIMenuCommandProc handler)
{
    auto proc = Slot<HostProc_Install_MenuHandler>(Slot_Install_MenuHandler);
    return proc ? proc(token, menuStrResID, handler) : APIERR_MISSINGFUNCTION;
}

GSErrCode ACAPI_KeepInMemory(bool keepIn)
{
    auto proc = Slot<HostProc_KeepInMemory>(Slot_KeepInMemory);
    return proc ? proc(token, keepIn) : APIERR_MISSINGFUNCTION;
}

GSErrCode ACAPI_GetOwnLocation(IO::Location* ownFileLoc)
{
    auto proc = Slot<HostProc_GetOwnLocation>(Slot_GetOwnLocation);
    return proc ? proc(token, ownFileLoc) : APIERR_MISSINGFUNCTION;
}

GSResModule ACAPI_GetOwnResModule()
{
    auto proc = Slot<HostProc_GetOwnResModule>(Slot_GetOwnResModule);
    // The return type is a module, not an error code, so a null slot has to be reported as
    // InvalidResModule.
    return proc ? proc(token) : InvalidResModule;
}

GSErrCode ACAPI_Notify_CatchNewElement(const API_ToolBoxItem* item,
                                       APIElementEventHandlerProc handler)
{
    auto proc = Slot<HostProc_Notify_CatchNewElement>(Slot_Notify_CatchNewElement);
    return proc ? proc(token, item, handler) : APIERR_MISSINGFUNCTION;
}

GSErrCode ACAPI_Notify_InstallElementObserver(APIElementEventHandlerProc handler)
{
    auto proc = Slot<HostProc_Notify_InstallElementObserver>(Slot_Notify_InstallElementObserver);
    return proc ? proc(token, handler) : APIERR_MISSINGFUNCTION;
}

GSErrCode ACAPI_Notify_CatchProjectEvent(Int32 eventMask, APIProjectEventHandlerProc handler)
{
    auto proc = Slot<HostProc_Notify_CatchProjectEvent>(Slot_Notify_CatchProjectEvent);
    return proc ? proc(token, eventMask, handler) : APIERR_MISSINGFUNCTION;
}

GSErrCode ACAPI_Notify_CatchToolChange(APIToolChangeHandlerProc handler)
{
    auto proc = Slot<HostProc_Notify_CatchToolChange>(Slot_Notify_CatchToolChange);
    return proc ? proc(token, handler) : APIERR_MISSINGFUNCTION;
}

GSErrCode ACAPI_Command_Test(const API_ModulID* mdid, Int32 cmdID, Int32 cmdVersion)
{
    auto proc = Slot<HostProc_Command_Test>(Slot_Command_Test);
    // Without the slot the answer says only that the host could not be asked, nothing about the
    // command.
    return proc ? proc(token, mdid, cmdID, cmdVersion) : APIERR_MISSINGFUNCTION;
}
