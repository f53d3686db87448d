// host/testing/StandIn.h - the stand-in's control surface: environment, loader, state queries.
//
// The runner and the tests drive the host through this header: they set up the environment the
// host reports, load an add-on and call its entry points in the host's order, send user actions
// (menu commands) and read back what the add-on registered. Add-ons never see it.
#pragma once

#include "HostApi.h"

#include <memory>
#include <string>
#include <vector>

namespace StandIn {

// What the host reports about itself and its machine.
struct Environment {
    Int32 applicationId = APIAppl_Main;
    std::string variant = "INT";
    std::string prefsFolder;  // POSIX folder of special location 14; empty: the host has none
    Int32 windowType = APIWind_FloorPlanID;
    bool suiteManagerPresent = false;
    // The user's length unit settings (DGGetUnit): a DGLengthUnit, the decimals and the
    // decimal separator.
    Int32 lengthUnit = 0;
    Int32 lengthDecimals = 3;
    char decimalSeparator = '.';
};
Environment& HostEnvironment();

// Forgets everything the add-on registered and every blanked slot; the environment stays.
void ResetHost();
// Leaves a slot of the function table empty for the next binding.
void BlankSlot(Int32 slot);

// The host's function table for an add-on that declared interfaceVersion; empty for a version
// the host does not serve.
std::vector<void*> BuildFunctionTable(UInt32 interfaceVersion);

// Host paths ("C:\dir\file") and POSIX paths.
std::u16string ToHostPath(const std::string& posixPath);
std::string ToPosixPath(const std::u16string& hostPath);
std::string ToUtf8(const std::u16string& text);
std::u16string FromUtf8(const std::string& text);
// The text without the blanks, tabs and carriage returns at either end.
std::string Trim(const std::string& s);

// What the add-on registered with the host.
struct MenuRegistration {
    Int16 listId = 0;
    Int32 position = 0;
    std::vector<std::string> texts;  // title first, then the items, control codes stripped
};
std::vector<MenuRegistration> RegisteredMenus();
std::vector<Int16> MenuHandlerLists();  // list ids with an installed handler, ascending
std::vector<std::string> BuiltInLibraryFiles();
bool BuiltInLibraryRegistered();
struct InstalledNotifications {
    bool newElement = false;
    bool elementObserver = false;
    bool projectEvents = false;
    Int32 projectEventMask = 0;
    bool toolChange = false;
};
InstalledNotifications Notifications();

// Runs the handler installed for the menu list, as the user choosing item (from 1) would.
// APIERR_BADID when no handler is installed for that list.
GSErrCode SendMenuCommand(Int16 listId, Int32 item);

// What the host found wrong during a scripted run (an unexpected dialog, a refused change):
// areas report it, the runner takes it after each step and fails that step.
void ReportScenarioFailure(const std::string& failure);
std::vector<std::string> TakeScenarioFailures();

// One loaded add-on module and its entry points, called in the host's order.
class AddOn {
public:
    AddOn();
    ~AddOn();
    AddOn(const AddOn&) = delete;
    AddOn& operator=(const AddOn&) = delete;

    // Opens the module file and reads its resources; false with a message on failure.
    bool Load(const std::string& path, std::string* error);
    // GetExportedFuncAddrs, then SetImportedFuncAddrs with the table of the declared version.
    // With handTable false the table is withheld, as a host would before it had one.
    bool Bind(std::string* error, bool handTable = true);

    Int32 CheckEnvironment();
    GSErrCode RegisterInterface();
    GSErrCode Initialize();
    GSErrCode FreeData();
    // Closes the module; FreeData is called first when Initialize ran and FreeData did not.
    void Unload();

    // The whole start-up: Bind, CheckEnvironment, RegisterInterface, Initialize. False with a
    // message when a step failed or the add-on refused the environment.
    bool Start(std::string* error);

    const API_ExportedFuncs& Exported() const { return exported_; }
    std::string Name() const;
    std::string Description() const;
    // The token the host gave the add-on at Initialize (0 before), for test code that calls the
    // host beside the loaded add-on.
    API_Token Token() const;
    GSResModule ResModule() const { return resModule_; }

private:
    void* library_ = nullptr;
    std::string path_;
    GSResModule resModule_ = InvalidResModule;
    API_ExportedFuncs exported_{};
    API_EnvirParams envir_{};
    bool initialized_ = false;
    bool freed_ = false;
};

}  // namespace StandIn
