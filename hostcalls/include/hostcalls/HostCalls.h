// hostcalls/HostCalls.h - the add-on's host interface layer: every host call goes through here.
//
// The host's function table arrives through SetImportedFuncAddrs and the token through
// Initialize. Each call passes the token first (menu and built-in library registration take
// none) and answers APIERR_MISSINGFUNCTION when the host left its slot empty or no table has
// been handed over yet. Nothing else in the add-on touches the table.
#pragma once

#include "HostApi.h"

namespace HostInterface {

// Number of slots this build's table has (519 for the 22 interface, 502 for 21).
Int32 TableSize();
// Copies the host's table; a null table leaves no table present.
void BindTable(void* const* table);
bool IsTablePresent();
void SetToken(API_Token token);
void ClearToken();
API_Token Token();
// The function in a slot, or null when the slot is empty, out of the table or no table is there.
void* SlotAddress(Int32 slot);

// The slot's function as its signature, or null.
template <typename Proc>
Proc SlotProc(Int32 slot)
{
    return reinterpret_cast<Proc>(SlotAddress(slot));
}

// Calls the slot's function with the token first, or answers APIERR_MISSINGFUNCTION.
template <typename Proc, typename... Args>
GSErrCode CallSlot(Int32 slot, Args... args)
{
    auto proc = SlotProc<Proc>(slot);
    return proc ? proc(Token(), args...) : APIERR_MISSINGFUNCTION;
}

}  // namespace HostInterface

GSErrCode ACAPI_Environment(Int32 code, void* par1 = nullptr, void* par2 = nullptr);
GSErrCode ACAPI_Database(Int32 code, void* par1 = nullptr, void* par2 = nullptr);
GSErrCode ACAPI_Automate(Int32 code, void* par1 = nullptr, void* par2 = nullptr);
GSErrCode ACAPI_Interface(Int32 code, void* par1 = nullptr, void* par2 = nullptr);
GSErrCode ACAPI_Goodies(Int32 code, void* par1 = nullptr, void* par2 = nullptr);

GSErrCode ACAPI_Register_Menu(Int16 menuStrResID, Int16 promptStrResID, Int32 position,
                              Int32 flags);
GSErrCode ACAPI_Register_BuiltInLibrary();
GSErrCode ACAPI_Install_MenuHandler(Int16 menuStrResID, APIMenuCommandProc handler);
GSErrCode ACAPI_KeepInMemory(bool keepIn);
GSErrCode ACAPI_GetOwnLocation(IO::Location* ownFileLoc);
// InvalidResModule when the host cannot say.
GSResModule ACAPI_GetOwnResModule();

GSErrCode ACAPI_Notify_CatchNewElement(const API_ToolBoxItem* item,
                                       APIElementEventHandlerProc handler);
GSErrCode ACAPI_Notify_InstallElementObserver(APIElementEventHandlerProc handler);
GSErrCode ACAPI_Notify_CatchProjectEvent(Int32 eventMask, APIProjectEventHandlerProc handler);
GSErrCode ACAPI_Notify_CatchToolChange(APIToolChangeHandlerProc handler);

GSErrCode ACAPI_Command_Test(const API_ModulID* mdid, Int32 cmdID, Int32 cmdVersion);
