// host/src/core/Host.h - the stand-in's state: environment, the loaded add-on and its registrations.
#pragma once

#include "HostApi.h"
#include "StandIn.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace StandIn {

struct HostState {
    Environment environment;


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

// A menu text as the host shows it: everything from the first '^' control code on is dropped.
std::string ShownMenuText(const std::u16string& text);

// A call's token is good when it is the one Initialize handed out, or 0 before Initialize.
bool TokenIsValid(API_Token token);

// Puts proc into the table's slot unless the slot is blanked.
template <typename Proc>
void FillSlot(std::vector<void*>& table, Int32 slot, Proc proc)
{
    if (slot > 0 && size_t(slot) < table.size() && Host().blankSlots.count(slot) == 0)
        table[size_t(slot)] = reinterpret_cast<void*>(proc);
}

// Each area of the host fills its own slots and forgets its own state.
void FillProjectSlots(std::vector<void*>& table);
// Environment codes other than 'APPL' (stories, libraries, tools) belong to the project.
GSErrCode ProjectEnvironment(Int32 code, void* par1, void* par2);
void ResetProject();
void FillDialogSlots(std::vector<void*>& table);
void ResetDialogs();
void FillLibrarySlots(std::vector<void*>& table);
void FillShapePrimSlots(std::vector<void*>& table);
// The model engine's calls (engine/Model3D.cpp); filling them forgets the engine's caches.
void FillEngineSlots(std::vector<void*>& table);
void ResetLibrary();
// The file dialogs, the grid and the zoom (FileDialogs.cpp): 'GGRI' of ACAPI_Database and
// 'ZOOM' of ACAPI_Automate (true when served), answers "file ..." and "files ..." (true when
// the line is one; *parsed tells whether it is good).
bool GridDatabaseCode(Int32 code, void* par1, GSErrCode* result);
bool ZoomAutomateCode(Int32 code, GSErrCode* result);
// 'GPRF' of ACAPI_Environment (true when served).
bool PreferencesEnvironmentCode(Int32 code, void* par1, GSErrCode* result);
// The 3D window (engine/View3D.cpp): 'GP3D' and 'CP3D' of ACAPI_Database, 'SS3D', 'SA3D' and
// 'SAVE' of ACAPI_Automate (true when served).
bool View3DDatabaseCode(Int32 code, void* par1, GSErrCode* result);
bool View3DAutomateCode(Int32 code, void* par1, void* par2, GSErrCode* result);
struct DialogAnswer;
bool ParseFileDialogAnswer(const std::string& line, DialogAnswer* answer, std::string* error,
                           bool* parsed);
void ResetFileDialogs();

}  // namespace StandIn
