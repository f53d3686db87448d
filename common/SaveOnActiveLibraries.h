// common/SaveOnActiveLibraries.h - the save-as-library-part dialog and the active libraries.
//
// The caller offers file types and a proposed name; the user picks one of the project's loaded
// libraries, a name and a type, and Save hands back the full path of the file to write.
#pragma once

#include "MVList.h"
#include "MVString.h"

#include "HostLibrary.h"

// One offered file type: its name and its extension without the dot.
struct MV_Dialog_SaveOnActiveLibrariesType {
    MV_String name;
    MV_String extension;
};

struct SaveOnActiveLibrariesData {
    MV_List<MV_Dialog_SaveOnActiveLibrariesType> fileTypes;
    // On entry a proposed name or path; after Save the full path of the file to write.
    MV_String name;
};

// The dialog's callback; the dialog is run modally with it, a close by item 1 is Save.
Int16 SaveOnActiveLibrariesDlgProc(Int16 message, Int16 dialId, Int16 item, void* userData,
                                   void* msgData);

// Runs the dialog modally; true on Save, with data.name the path of the file to write.
bool RunSaveOnActiveLibrariesDialog(SaveOnActiveLibrariesData& data);

// Empties paths and fills it with the path of every loaded library, without a trailing
// separator: the project's embedded library first, the others in the host's order. True when
// the host answered.
bool GetActiveLibraries(MV_List<MV_String>& paths);

// The path of an active library as the host reports it, without a trailing separator.
MV_String LibraryInfoPath(const API_LibraryInfo& library);

// Whether the path's last name is "rfs", letter case ignored.
bool IsRfsFolder(const MV_String& path);
