// host/src/Library.cpp - the library store: the active libraries' parts, found by name and type.
//
// The built-in library is the add-on's embedded files. At the first library call after the
// add-on registered it (or registered it anew), the store unpacks those files into a fresh
// temporary folder of its own, as a host unpacks its built-in library, and indexes them: each picture file (.jpg, .png, .gif, .bmp) is one part of
// type LibType_Picture named by its file name without the extension. Other embedded files are
// unpacked but not yet parts. The folder is removed when the host is reset and at exit.
#include "Host.h"
#include "HostLibrary.h"
#include "ResourceModule.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace StandIn {

namespace {

namespace fs = std::filesystem;

struct LibraryPart {
    Int32 typeID = 0;
    std::u16string name;      // document name
    std::u16string fileName;  // name with its extension
    std::string ownUnID;
    std::string parentUnID;
    std::string file;  // POSIX path
};

struct LibraryStore {
    // What the parts were indexed from: the module and the file names it registered.
    GSResModule module = InvalidResModule;
    std::vector<std::string> indexedFiles;
    bool indexed = false;
    std::string folder;  // the unpacked built-in library; empty when none
    std::vector<LibraryPart> parts;  // part i has index i + 1

    void Clear()
    {
        if (!folder.empty()) {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
        module = InvalidResModule;
        indexedFiles.clear();
        indexed = false;
        folder.clear();
        parts.clear();
    }
    ~LibraryStore() { Clear(); }
};

LibraryStore& Store()
{
    static LibraryStore store;
    return store;
}

char16_t FoldCase(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
}

bool SameNameNoCase(const std::u16string& a, const std::u16string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldCase(a[i]) != FoldCase(b[i]))
            return false;
    return true;
}

bool IsPictureExtension(const std::u16string& extension)
{
    for (const char16_t* known : {u"jpg", u"png", u"gif", u"bmp"})
        if (SameNameNoCase(extension, known))
            return true;
    return false;
}

// An embedded file's name is one plain name: no separators, not "." or "..", no control codes.
bool IsPlainFileName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':' || UInt8(c) < 0x20)
            return false;
    return true;
}

std::string MakeTemporaryFolder()
{
    std::error_code error;
    const fs::path base = fs::temp_directory_path(error);
    std::string pattern = (error ? fs::path("/tmp") : base) / "standin-library-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    return ::mkdtemp(buffer.data()) != nullptr ? std::string(buffer.data()) : std::string();
}

bool WriteWholeFile(const std::string& path, const std::vector<UInt8>& data)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    return bool(out);
}

void IndexBuiltInLibrary(LibraryStore& store, const ResourceModule& module)
{
    store.folder = MakeTemporaryFolder();
    if (store.folder.empty())
        return;
    for (const EmbeddedFile& file : module.files) {
        if (!IsPlainFileName(file.name))
            continue;
        const std::string path = store.folder + "/" + file.name;
        std::error_code error;
        if (fs::exists(path, error) || error || !WriteWholeFile(path, file.data))
            continue;  // of two files of one name the first is the part; unwritable ones none
        const std::u16string fileName = FromUtf8(file.name);
        const size_t dot = fileName.rfind(u'.');
        const bool picture = dot != std::u16string::npos && dot > 0 &&
                             IsPictureExtension(fileName.substr(dot + 1));
        if (!picture)
            continue;
        // A name the record cannot hold is never a part: it could not be asked for or given.
        if (fileName.size() >= size_t(API_LibPartNameLen))
            continue;
        LibraryPart part;
        part.typeID = LibType_Picture;
        part.name = fileName.substr(0, dot);
        part.fileName = fileName;
        part.file = path;
        store.parts.push_back(part);
    }
}

// Brings the store up to what is registered: the built-in library of the loaded add-on.
LibraryStore& ActiveStore()
{
    LibraryStore& store = Store();
    const HostState& host = Host();
    const bool current = store.indexed && store.module == host.resModule &&
                         store.indexedFiles == host.builtInFiles;
    if (!host.builtInLibrary) {
        if (store.indexed)
            store.Clear();
        return store;
    }
    if (current)
        return store;
    store.Clear();
    store.indexed = true;
    store.module = host.resModule;
    store.indexedFiles = host.builtInFiles;
    if (const ResourceModule* module = FindResourceModule(host.resModule))
        IndexBuiltInLibrary(store, *module);
    return store;
}

bool MatchesName(const LibraryPart& part, const std::u16string& name)
{
    return SameNameNoCase(part.name, name) ||
           (part.typeID == LibType_Picture && SameNameNoCase(part.fileName, name));
}

void CopyText(char* target, size_t size, const std::string& text)
{
    std::memset(target, 0, size);
    std::memcpy(target, text.data(), std::min(text.size(), size - 1));
}

void FillRecord(const LibraryPart& part, Int32 index, API_LibPart* libPart)
{
    libPart->index = index;
    libPart->typeID = part.typeID;
    CopyText(libPart->ownUnID, sizeof(libPart->ownUnID), part.ownUnID);
    CopyText(libPart->parentUnID, sizeof(libPart->parentUnID), part.parentUnID);
    std::memset(libPart->docu_UName, 0, sizeof(libPart->docu_UName));
    std::memcpy(libPart->docu_UName, part.name.data(), part.name.size() * sizeof(char16_t));
    std::error_code error;
    libPart->missingDef = !fs::is_regular_file(part.file, error);
    if (libPart->location != nullptr) {
        const std::u16string path = ToHostPath(part.file);
        *libPart->location = IO::Location(path.c_str(), Int32(path.size()));
    }
}

GSErrCode LibPartSearch(API_Token token, API_LibPart* libPart, bool /*createIfMissing*/,
                        bool onlyPlaceable)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (libPart == nullptr)
        return APIERR_BADPARS;
    const GS::UniChar* units = libPart->docu_UName;
    const GS::UniChar* end = std::find(units, units + API_LibPartNameLen, u'\0');
    if (end == units || end == units + API_LibPartNameLen)
        return APIERR_BADPARS;
    const std::u16string name(units, end);
    const LibraryStore& store = ActiveStore();
    for (size_t i = 0; i < store.parts.size(); ++i) {
        const LibraryPart& part = store.parts[i];
        if (part.typeID != libPart->typeID || !MatchesName(part, name))
            continue;
        if (onlyPlaceable && part.typeID != LibType_Object)
            continue;
        FillRecord(part, Int32(i + 1), libPart);
        return NoError;
    }
    return APIERR_LIBPARTNOTFOUND;
}

GSErrCode LibPartGet(API_Token token, API_LibPart* libPart)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (libPart == nullptr)
        return APIERR_BADPARS;
    const LibraryStore& store = ActiveStore();
    if (libPart->index < 1 || size_t(libPart->index) > store.parts.size())
        return APIERR_BADID;
    FillRecord(store.parts[size_t(libPart->index - 1)], libPart->index, libPart);
    return NoError;
}

}  // namespace

void FillLibrarySlots(std::vector<void*>& table)
{
    FillSlot(table, Slot_LibPart_Search, LibPartSearch);
    FillSlot(table, Slot_LibPart_Get, LibPartGet);
}

void ResetLibrary()
{
    Store().Clear();
}

}  // namespace StandIn
