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

// Counts the library's writes and re-indexings: what was read from part files stays valid while
// it is unchanged.
UInt64 LibraryGeneration();
void NoteLibraryChange();
// The index (from 1) of the present part of that document name (without regard to case) and
// type; 0 when there is none.
Int32 FindPartIndex(const std::u16string& name, Int32 typeID);
// The part file of a part; APIERR_BADID for no part or a placeholder, APIERR_GENERAL for a
// file that does not read. A picture part has a header and no sections.
GSErrCode LoadPart(Int32 libInd, PartFile::Part* part, std::string* file = nullptr);
// The same as the file's bytes, the header and where its sections lie, no section copied.
GSErrCode LoadPartLayout(Int32 libInd, PartFile::Bytes* data, PartFile::Part* header,
                         std::vector<PartFile::SectionSpan>* spans, std::string* file = nullptr);
// The parameters of a placed element (its memo's), or none when its memo holds none; false
// when the memo's records are damaged.
struct StoredElement;
bool ElementParams(const StoredElement& element, std::vector<PartFile::Param>* params,
                   bool* present);
// The parameters as a new handle of records, names cut to 31 bytes and texts to 255 units;
// null when memory ran out.
API_AddParType** ParamsToRecords(const std::vector<PartFile::Param>& params);
// Writes the part to its file and indexes it, as Slot_LibPart_Save does: a part of the same
// file keeps its index. NoError with its index in *index, or the host's file error.
GSErrCode SavePartFile(const PartFile::Part& part, const std::string& file, Int32* index);

// A new unique identifier text, "{main}-{revision}".
std::string NewUnID();
// The part file a location names: a location whose last name does not end in ".gsm" (a folder
// and the part's name) gets that extension.
std::string PartFilePath(const IO::Location& location);

// The parameter, section and part-making slots and codes (LibraryParts.cpp).
void FillLibraryPartSlots(std::vector<void*>& table);
void ResetLibraryParts();

}  // namespace StandIn
