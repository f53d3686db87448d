// host/testing/StandInLibrary.h - the stand-in's library store, for the runner and tests.
//
// The active libraries in the host's order: the add-on's built-in library (when registered),
// the local folders, the project's embedded library. At start only the built-in library is
// active; the add-on adds its own folder. The embedded library is a folder of the stand-in's
// own; the project file keeps its part files.
#pragma once

#include "HostTypes.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace StandIn {

struct ActiveLibrary {
    std::string path;  // POSIX folder
    Int32 libraryType = 0;  // API_LibraryTypeID
    bool available = false;
};
std::vector<ActiveLibrary> ActiveLibraries();

// A local library folder joins (as 'ALIB' does; its parts are indexed again when it already is
// active); false when no folder is there. Removing drops it (its parts become missing
// placeholders); false when it was not active.
bool AddLibraryFolder(const std::string& posixFolder);
bool RemoveLibraryFolder(const std::string& posixFolder);

// The folder the loaded add-on's file lies in; empty when none is loaded.
std::string AddOnFolder();

// The project's embedded library folder (made on first use).
std::string EmbeddedLibraryFolder();
// Its part files by file name, for the project file; and replacing them (new, open).
std::map<std::string, std::vector<UInt8>> EmbeddedLibraryFiles();
void SetEmbeddedLibraryFiles(const std::map<std::string, std::vector<UInt8>>& files);

enum class LibraryPartState { Found, Missing, Unknown };
// A part of that document name (any type, without regard to case): found when its file is
// there, missing when only a placeholder is known.
LibraryPartState FindLibraryPartState(const std::u16string& name);

// The owner-writing mode ('OWLP') is on now.
bool OwnerWritingMode();
// Parts saved since the last reset, in order: the file written (POSIX), whether the
// owner-writing mode was on when the part was started, the flag bytes and values of the record
// it was started with, and the details it was given (Slot_LibPart_SetDetails_ParamDef) while
// it was built, if any.
struct CreatedLibraryPart {
    std::string file;
    bool ownerWriting = false;
    std::array<UInt8, 4> flags{};
    std::array<Int32, 2> flagValues{};
    bool hasDetails = false;
    std::array<Int16, 16> details{};
};
std::vector<CreatedLibraryPart> CreatedLibraryParts();

}  // namespace StandIn
