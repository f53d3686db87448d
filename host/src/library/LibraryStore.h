// host/src/library/LibraryStore.h - the library store's state, shared by the store's files.
//
// Library.cpp keeps the active libraries and the index; LibraryParts.cpp serves parameters,
// sections and the making of parts over it.
#pragma once

#include "HostLibrary.h"
#include "PartFile.h"
#include "ResourceModule.h"

#include <filesystem>
#include <string>
#include <vector>

namespace StandIn {

namespace fs = std::filesystem;

struct LibraryPart {
    Int32 typeID = 0;
    std::u16string name;      // document name
    std::u16string fileName;  // name with its extension
    std::string ownUnID;
    std::string parentUnID;
    std::string file;          // POSIX path
    bool isPartFile = false;   // a .gsm file (pictures are not)
    bool placeholder = false;  // no active library holds the file now
};

struct LibraryStore {
    // What the built-in library was unpacked from, and where to.
    GSResModule module = InvalidResModule;
    std::vector<std::string> registeredFiles;
    bool builtInIndexed = false;
    std::string builtInFolder;
    std::vector<std::string> builtInFiles;  // unpacked, in registration order

    std::vector<std::string> localFolders;  // normal POSIX paths, in order
    std::string embeddedFolder;             // made on first use
    std::vector<std::string> savedFiles;    // parts saved outside the active folders
    std::vector<LibraryPart> parts;         // part i has index i + 1
    bool dirty = true;                      // the folders changed since the last index

    void Clear();
    LibraryStore() = default;
    LibraryStore& operator=(LibraryStore&&) = default;
    ~LibraryStore();
};

LibraryStore& Store();
// The store brought up to the registered built-in library, indexed.
LibraryStore& ActiveStore();
// Indexes every active library again; known parts keep their index.
void Reindex(LibraryStore& store);
// The part of an index (from 1), placeholders included; null for none.
const LibraryPart* PartAt(Int32 index);
bool PartIsPresent(const LibraryPart& part);
void FillRecord(const LibraryPart& part, Int32 index, API_LibPart* libPart);

bool SameNameNoCase(const std::u16string& a, const std::u16string& b);
bool SameTextNoCase(const std::string& a, const std::string& b);
std::string NormalPath(const std::string& path);
bool ReadWholeFile(const std::string& path, PartFile::Bytes* data);
bool WriteWholeFile(const std::string& path, const std::vector<UInt8>& data);
// Cut to size - 1 units, terminated, the rest zeroed.
void CopyText(char* target, size_t size, const std::string& text);
void CopyUniText(GS::UniChar* target, size_t units, const std::u16string& text);

// The parameter, section and part-making slots and codes (LibraryParts.cpp).
void FillLibraryPartSlots(std::vector<void*>& table);
void ResetLibraryParts();

}  // namespace StandIn
