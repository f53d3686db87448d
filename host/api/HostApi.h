// host/api/HostApi.h - the host's add-on interface: binding, function table, records and codes.
//
// An add-on exports GetExportedFuncAddrs and SetImportedFuncAddrs. The host hands it a table of
// interface functions, one slot per HostSlot; the add-on calls the host only through that table,
// passing the token that Initialize received first (menu and built-in library registration
// take no token). A slot the host leaves empty must be answered with APIERR_MISSINGFUNCTION by
// the add-on's interface layer. The table has HostTableSize(version) slots.
#pragma once

#include "HostIO.h"
#include "HostTypes.h"

#include <cstddef>

// --- error codes -------------------------------------------------------------------------------

constexpr GSErrCode APIERR_GENERAL = GSErrCode(0x81060001);
constexpr GSErrCode APIERR_CANCEL = GSErrCode(0x81060003);
constexpr GSErrCode APIERR_BADPARS = GSErrCode(0x81060004);
constexpr GSErrCode APIERR_BADID = GSErrCode(0x81060005);
constexpr GSErrCode APIERR_BADDATABASE = GSErrCode(0x81060008);
constexpr GSErrCode APIERR_NOSEL = GSErrCode(0x810600CE);
constexpr GSErrCode APIERR_LINKEXIST = GSErrCode(0x810600DE);
constexpr GSErrCode APIERR_NAMEALREADYUSED = GSErrCode(0x8106012D);
constexpr GSErrCode APIERR_NOMODULEDATA = GSErrCode(0x81060195);
constexpr GSErrCode APIERR_MISSINGFUNCTION = GSErrCode(0x81060387);
// The add-on's resource module lacks what a call names (a string list, a dialog).
constexpr GSErrCode APIERR_RESOURCE = GSErrCode(0x81060388);

// --- four-character codes ----------------------------------------------------------------------

constexpr Int32 APICode(const char (&s)[5])
{
    return Int32((UInt32(UInt8(s[0])) << 24) | (UInt32(UInt8(s[1])) << 16) |
                 (UInt32(UInt8(s[2])) << 8) | UInt32(UInt8(s[3])));
}

// --- interface versions ------------------------------------------------------------------------

constexpr UInt32 APIInterfaceVersion22 = 0x160001;
constexpr UInt32 APIInterfaceVersion21 = 0x150001;

// Slots in the function table handed to an add-on of that interface version; 0 for versions
// the host does not serve.
constexpr Int32 HostTableSize(UInt32 interfaceVersion)
{
    return interfaceVersion == APIInterfaceVersion22   ? 519
           : interfaceVersion == APIInterfaceVersion21 ? 502
                                                       : 0;
}

// --- records -----------------------------------------------------------------------------------

using API_Token = Int64;

// What CheckEnvironment returns: how the host keeps the add-on.
enum API_AddonType : Int32 {
    APIAddon_DontRegister = 0,  // refuse to load
    APIAddon_Normal = 1,        // loaded on demand
    APIAddon_Preload = 2,       // loaded at start-up and kept loaded
};

// The host application's identity as the environment record and 'APPL' report it.
struct API_ServerApplicationInfo {
    char variantCode[32];    // variant of the host ("INT", "AUT", ...), 8-bit text
    Int32 mainVersion;       // 22 or 21
    Int32 releaseVersion;
    Int32 buildNum;
    Int32 reserved[5];
};

struct API_AddonInfo {
    GS::UniChar name[256];
    GS::UniChar description[256];
};

// Handed to CheckEnvironment.
struct API_EnvirParams {
    Int32 serverApplication;  // 1 is the main design application
    Int32 reserved;
    API_ServerApplicationInfo serverInfo;
    API_AddonInfo addOnInfo;
};

constexpr Int32 APIAppl_Main = 1;

// Window and database record (1624 bytes); typeID first.
enum API_WindowTypeID : Int32 {
    APIWind_FloorPlanID = 1,
    APIWind_SectionID = 2,
    APIWind_3DModelID = 4,
    APIWind_WorksheetID = 12,
};
// Worksheets ('GDBI', 'NDAT', 'MDAT') carry their reference id and name as zero-ended texts.
constexpr Int32 API_DatabaseNameLen = 256;
constexpr Int32 API_DatabaseRefLen = 32;
struct API_WindowInfo {
    Int32 typeID;
    Int32 index;
    API_Guid databaseUnId;
    GS::UniChar name[API_DatabaseNameLen];
    GS::UniChar ref[API_DatabaseRefLen];
    UInt8 reserved[1624 - 24 - 2 * (API_DatabaseNameLen + API_DatabaseRefLen)];
};
static_assert(sizeof(API_WindowInfo) == 1624, "window record is 1624 bytes");
using API_DatabaseInfo = API_WindowInfo;

// Element header (112 bytes).
struct API_Elem_Head {
    Int16 typeID;
    Int16 variationID;
    Int32 reserved0;
    API_Guid guid;
    UInt64 modiStamp;
    Int16 layer;
    Int16 floorInd;
    Int32 reserved1;
    UInt8 reserved2[112 - 40];
};
static_assert(sizeof(API_Elem_Head) == 112, "element header is 112 bytes");

struct API_Coord {
    double x;
    double y;
};

struct API_MenuParams {
    Int16 menuResID;
    Int16 reserved;
    Int32 itemIndex;  // from 1
};

// An element event: -1 opens a batch, 1..5 new, copy, change, edit, delete; -2 closes it.
struct API_NotifyElementType {
    Int32 notifID;
    Int32 reserved;
    API_Elem_Head elemHead;
};

struct API_ToolBoxItem {
    Int16 typeID;
    Int16 variationID;
    Int32 reserved;
};

// Identifier of an add-on, for calls to other add-ons.
struct API_ModulID {
    UInt32 developerID;
    UInt32 localID;
};

// --- callbacks the add-on installs -------------------------------------------------------------

using APIMenuCommandProc = GSErrCode (*)(const API_MenuParams* params);
using APIElementEventHandlerProc = GSErrCode (*)(const API_NotifyElementType* event);
using APIProjectEventHandlerProc = GSErrCode (*)(Int32 notifID, Int32 param);
using APIToolChangeHandlerProc = GSErrCode (*)(const API_ToolBoxItem* newTool);

// --- entry points and binding ------------------------------------------------------------------

using APICheckEnvironmentProc = Int32 (*)(API_EnvirParams* envir);
using APIRegisterInterfaceProc = GSErrCode (*)();
using APIInitializeProc = GSErrCode (*)(API_Token token);
using APIFreeDataProc = GSErrCode (*)();

// The 120-byte record GetExportedFuncAddrs fills.
struct API_ExportedFuncs {
    UInt32 interfaceVersion;
    UInt32 reserved0;
    APICheckEnvironmentProc checkEnvironment;
    APIRegisterInterfaceProc registerInterface;
    APIInitializeProc initialize;
    APIFreeDataProc freeData;
    UInt32 hostVersion;  // 22000 or 21000
    UInt8 reserved1[120 - 44];
};
static_assert(sizeof(API_ExportedFuncs) == 120, "binding record is 120 bytes");
static_assert(offsetof(API_ExportedFuncs, checkEnvironment) == 8, "binding record layout");
static_assert(offsetof(API_ExportedFuncs, hostVersion) == 40, "binding record layout");

using APIGetExportedFuncAddrsProc = void (*)(API_ExportedFuncs* funcs);
using APISetImportedFuncAddrsProc = void (*)(void* const* table);

// --- the function table ------------------------------------------------------------------------

// Core slot numbers; slot 0 is never used.
enum HostSlot : Int32 {
    Slot_Environment = 1,
    Slot_Database,
    Slot_Automate,
    Slot_Interface,
    Slot_Goodies,
    Slot_Register_Menu,
    Slot_Register_BuiltInLibrary,
    Slot_Install_MenuHandler,
    Slot_KeepInMemory,
    Slot_GetOwnLocation,
    Slot_GetOwnResModule,
    Slot_Notify_CatchNewElement,
    Slot_Notify_InstallElementObserver,
    Slot_Notify_CatchProjectEvent,
    Slot_Notify_CatchToolChange,
    Slot_Command_Test,
    Slot_CoreEnd
};
static_assert(Slot_CoreEnd <= 100, "core slots are 1 to 99");
// Other areas number their slots in their own headers: elements and project 100 to 299
// (HostElements.h), dialogs and palettes 300 to 399 (HostDialogs.h). Every slot stays below 502.
// library 400 to 499 (HostLibrary.h)

// Signature of each slot.
using HostProc_Environment = GSErrCode (*)(API_Token, Int32 code, void* par1, void* par2);
using HostProc_Database = GSErrCode (*)(API_Token, Int32 code, void* par1, void* par2);
using HostProc_Automate = GSErrCode (*)(API_Token, Int32 code, void* par1, void* par2);
using HostProc_Interface = GSErrCode (*)(API_Token, Int32 code, void* par1, void* par2);
using HostProc_Goodies = GSErrCode (*)(API_Token, Int32 code, void* par1, void* par2);
using HostProc_Register_Menu = GSErrCode (*)(Int16 menuStrResID, Int16 promptStrResID,
                                             Int32 position, Int32 flags);
using HostProc_Register_BuiltInLibrary = GSErrCode (*)();
using HostProc_Install_MenuHandler = GSErrCode (*)(API_Token, Int16 menuStrResID,
                                                   APIMenuCommandProc handler);
using HostProc_KeepInMemory = GSErrCode (*)(API_Token, bool keepIn);
using HostProc_GetOwnLocation = GSErrCode (*)(API_Token, IO::Location* ownFileLoc);
using HostProc_GetOwnResModule = GSResModule (*)(API_Token);
// A null toolbox item catches new elements of every type.
using HostProc_Notify_CatchNewElement = GSErrCode (*)(API_Token, const API_ToolBoxItem* item,
                                                      APIElementEventHandlerProc handler);
using HostProc_Notify_InstallElementObserver = GSErrCode (*)(API_Token,
                                                             APIElementEventHandlerProc handler);
// eventMask -1 catches every project event.
using HostProc_Notify_CatchProjectEvent = GSErrCode (*)(API_Token, Int32 eventMask,
                                                        APIProjectEventHandlerProc handler);
using HostProc_Notify_CatchToolChange = GSErrCode (*)(API_Token, APIToolChangeHandlerProc handler);
// NoError when the add-on named answers the command in that version.
using HostProc_Command_Test = GSErrCode (*)(API_Token, const API_ModulID* mdid, Int32 cmdID,
                                            Int32 cmdVersion);

// Project events handed to the project event handler (notifID).
constexpr Int32 APINotify_New = 0x00000001;
constexpr Int32 APINotify_NewAndReset = 0x00000002;
constexpr Int32 APINotify_Open = 0x00000004;
constexpr Int32 APINotify_PreSave = 0x00000008;
constexpr Int32 APINotify_Save = 0x00000010;
constexpr Int32 APINotify_Close = 0x00000020;
constexpr Int32 APINotify_ConvertUnId = 0x00000100;
constexpr Int32 APINotify_ChangeWindow = 0x00080000;
constexpr Int32 APINotify_ChangeLibrary = 0x00800000;

// Menu position code of the add-on's own menu.
constexpr Int32 MenuCode_UserDef = 13;

// Special location of the preferences folder.
constexpr Int32 SpecialLocation_Preferences = 14;
