// host/src/library/Library.cpp - the library store: the active libraries and their indexed parts.
//
// The built-in library is the add-on's embedded files. At the first library call after the
// add-on registered it (or registered it anew), the store unpacks those files into a fresh
// temporary folder of its own and indexes them: each picture file (.jpg, .png, .gif, .bmp) is a
// part of type LibType_Picture named by its file name without the extension, each sound .gsm
// file a part of its own type and name. Local folders (their .gsm files, found recursively) and
// the project's embedded library (a temporary folder per project) follow in that order.
// Parts keep their index while the store knows them: a part whose library is dropped stays as
// a missing placeholder and gets its index back when its file is indexed again. The search,
// get and active-library codes are here; parameters and sections in LibraryParts.cpp.
#include "DialogCodes.h"
#include "GSRoot.h"
#include "Host.h"
#include "HostLibrary.h"
#include "LibraryStore.h"
#include "PartFile.h"
#include "Project.h"
#include "ResourceModule.h"
#include "StandInLibrary.h"
#include "StandInProject.h"

#include <map>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include <unistd.h>

namespace StandIn {

namespace {

// Folds the ASCII letters only: "DOOR" equals "door", while accented letters of different case
// stay different.
char16_t FoldCase(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
}

// Takes the extension without its dot, unlike IsPartFileName, which compares with the dot because
// path::extension() includes it.
bool IsPictureExtension(const std::u16string& extension)
{
    for (const char16_t* known : {u"jpg", u"png", u"gif", u"bmp"})
        if (SameNameNoCase(extension, known))
            return true;
    return false;
}

bool IsPartFileName(const fs::path& path)
{
    return SameNameNoCase(FromUtf8(path.extension().string()), u".gsm");
}

// An embedded file's name is one plain name: no separators, not "." or "..", no control codes.
bool IsPlainFileName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    // The cast matters where char is signed: the bytes of a non-ASCII UTF-8 name would be negative
    // there and be taken for control codes.
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':' || UInt8(c) < 0x20)
            return false;
    return true;
}

// Gives the path of a new, empty folder, or an empty string when none could be made. Callers test
// for the empty string.
std::string MakeTemporaryFolder(const char* kind)
{
    std::error_code error;
    const fs::path base = fs::temp_directory_path(error);
    std::string pattern = (error ? fs::path("/tmp") : base) / (std::string(kind) + "-XXXXXX");
    // mkdtemp writes the chosen name over the six X characters, so it needs a writable buffer with
    // its own terminating zero.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    return ::mkdtemp(buffer.data()) != nullptr ? std::string(buffer.data()) : std::string();
}

// Takes the name by reference and clears it, so a second call does nothing and the store does not
// go on naming a folder that is gone.
void RemoveFolder(std::string& folder)
{
    if (folder.empty())
        return;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    folder.clear();
}

// A part of the store as a scan finds it.
struct ScannedPart {
    LibraryPart part;
    bool scanned = false;
};

// The part a .gsm file holds; false for a file that is no sound part file.
bool ReadPartHeader(const std::string& file, LibraryPart* part)
{
    // A reindex reads every part's header again; a part file unchanged since (same size and
    // write time) gives the header read before, so saving a large model part does not read
    // every other part whole once more.
    struct Known {
        std::uintmax_t size = 0;
        fs::file_time_type written;
        LibraryPart header;
    };
    // Keyed by the path as given and kept for the life of the process. ResetLibrary does not empty
    // it, which does no harm to a new file of the same path as long as its size or write time
    // differs.
    static std::map<std::string, Known> known;
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    // If either the size or the time can't be had, the file is read anyway and its header is not
    // remembered.
    const fs::file_time_type written = error ? fs::file_time_type{} : fs::last_write_time(file, error);
    if (!error) {
        auto it = known.find(file);
        if (it != known.end() && it->second.size == size && it->second.written == written) {
            *part = it->second.header;
            return true;
        }
    }
    PartFile::Part read;
    PartFile::Bytes data;
    std::vector<PartFile::SectionSpan> spans;
    if (!ReadWholeFile(file, &data) || !PartFile::ReadPartLayout(data, &read, &spans, nullptr))
        return false;
    part->typeID = read.typeID;
    part->name = read.name;
    part->fileName = FromUtf8(fs::path(file).filename().string());
    part->ownUnID = read.ownUnID;
    part->parentUnID = read.parentUnID;
    part->file = file;
    part->isPartFile = true;
    if (!error)
        known[file] = Known{size, written, *part};
    return true;
}

// Fills builtInFolder and builtInFiles, which SyncBuiltIn has emptied before. Without a temporary
// folder both stay empty and the built-in library has no parts. The files keep the module's order,
// and so the order in which their parts first get an index.
void UnpackBuiltInLibrary(LibraryStore& store, const ResourceModule& module)
{
    store.builtInFolder = MakeTemporaryFolder("standin-library");
    if (store.builtInFolder.empty())
        return;
    for (const EmbeddedFile& file : module.files) {
        if (!IsPlainFileName(file.name))
            continue;
        const std::string path = store.builtInFolder + "/" + file.name;
        std::error_code error;
        if (fs::exists(path, error) || error || !WriteWholeFile(path, file.data))
            continue;  // of two files of one name the first is the part; unwritable ones none
        store.builtInFiles.push_back(path);
    }
}

// The parts the built-in library's unpacked files make, in registration order.
void ScanBuiltIn(const LibraryStore& store, std::vector<LibraryPart>* found)
{
    for (const std::string& path : store.builtInFiles) {
        const std::u16string fileName = FromUtf8(fs::path(path).filename().string());
        LibraryPart part;
        if (IsPartFileName(path)) {
            if (ReadPartHeader(path, &part))
                found->push_back(part);
            // A .gsm file that can't be read as a part is left out here and not tried as a
            // picture.
            continue;
        }
        // The last dot counts: "Logo.v2.png" becomes the picture "Logo.v2". A name such as ".png",
        // with nothing before the dot, makes no part.
        const size_t dot = fileName.rfind(u'.');
        if (dot == std::u16string::npos || dot == 0 ||
            !IsPictureExtension(fileName.substr(dot + 1)))
            continue;
        // A name the record cannot hold is never a picture part: it could not be asked for.
        if (fileName.size() >= size_t(API_LibPartNameLen))
            continue;
        part.typeID = LibType_Picture;
        part.name = fileName.substr(0, dot);
        part.fileName = fileName;
        part.file = path;
        found->push_back(part);
    }
}

// The .gsm files under folder, in path order.
void ScanFolder(const std::string& folder, std::vector<LibraryPart>* found)
{
    std::vector<std::string> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        // A separate error code for the single file, since the loop ends as soon as error is set.
        // A file whose type can't be found out is passed over and the walk goes on.
        std::error_code typeError;
        if (it->is_regular_file(typeError) && IsPartFileName(it->path()))
            files.push_back(it->path().string());
    }
    // A directory is walked in no particular order. Sorting gives new parts the same indices on
    // each run over the same files.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        LibraryPart part;
        if (ReadPartHeader(file, &part))
            found->push_back(part);
    }
}

// Compares the normalised text only, so it also works for folders that no longer exist. Two paths
// that meet through a symbolic link count as different.
bool SameFolder(const std::string& a, const std::string& b)
{
    return NormalPath(a) == NormalPath(b);
}

// Brings the built-in library up to what is registered: that of the loaded add-on.
void SyncBuiltIn(LibraryStore& store)
{
    // Three cases: nothing registered, where an earlier unpacking is taken back; the same
    // registration as last time, where nothing is done; and a new one, where the files are
    // unpacked afresh. The store is marked dirty only when something changed, so ActiveStore can
    // call this each time at little cost.
    const HostState& host = Host();
    if (!host.builtInLibrary) {
        if (store.builtInIndexed) {
            RemoveFolder(store.builtInFolder);
            store.builtInFiles.clear();
            store.builtInIndexed = false;
            store.dirty = true;
        }
        return;
    }
    if (store.builtInIndexed && store.module == host.resModule &&
        store.registeredFiles == host.builtInFiles)
        return;
    RemoveFolder(store.builtInFolder);
    store.builtInFiles.clear();
    // Set before the module is looked up, so a registration whose module isn't found is not tried
    // again at each call, only when the registration changes.
    store.builtInIndexed = true;
    store.module = host.resModule;
    store.registeredFiles = host.builtInFiles;
    if (const ResourceModule* module = FindResourceModule(host.resModule))
        UnpackBuiltInLibrary(store, *module);
    store.dirty = true;
}

}  // namespace

bool SameNameNoCase(const std::u16string& a, const std::u16string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldCase(a[i]) != FoldCase(b[i]))
            return false;
    return true;
}

bool SameTextNoCase(const std::string& a, const std::string& b)
{
    return SameNameNoCase(FromUtf8(a), FromUtf8(b));
}

// Makes the path absolute, resolves "." and ".." by text alone and drops trailing slashes:
// "/tmp/lib/../parts/" becomes "/tmp/parts", while "/" stays. The file need not exist. Reindex
// recognises known parts by this form, so changing it changes which parts keep their index.
std::string NormalPath(const std::string& path)
{
    std::error_code error;
    fs::path p = fs::absolute(path, error).lexically_normal();
    std::string text = p.string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

bool ReadWholeFile(const std::string& path, PartFile::Bytes* data)
{
    // Opened at the end, so that tellg gives the size before anything is read.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    const std::streamoff size = in.tellg();
    if (size < 0)
        return false;
    data->resize(size_t(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(data->data()), size);
    // Fewer bytes than the size measured above, as when the file shrinks meanwhile, count as a
    // failure. An empty file succeeds with empty data.
    return !in.bad() && in.gcount() == size;
}

// Writes beside the file and renames over it, so that a reader (another process reading the
// same library folder) sees the old or the new part, never half of one.
bool WriteWholeFile(const std::string& path, const std::vector<UInt8>& data)
{
    // The process number keeps two writing processes apart. The suffix also hides the unfinished
    // file from a scan: the extension of "Door.gsm.writing-4711" is ".writing-4711", not ".gsm".
    // Being in the same folder, it can be renamed without a copy.
    const std::string temporary = path + ".writing-" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
        // Closed before the test, because buffered data may fail to reach the disk only now. A
        // file that couldn't be opened ends in the same branch.
        out.close();
        if (!out) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    fs::rename(temporary, path, error);
    // Only moves the counter. The store isn't marked dirty, so a caller that wants the new file
    // indexed has to see to that itself.
    NoteLibraryChange();
    if (error) {
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

namespace {

UInt64& Generation()
{
    static UInt64 generation = 0;
    return generation;
}

}  // namespace

// A number to compare with one kept earlier: it grows with each file written through
// WriteWholeFile, each Reindex and each Clear. An equal value means that none of these has
// happened in between.
UInt64 LibraryGeneration()
{
    return Generation();
}

void NoteLibraryChange()
{
    ++Generation();
}

// The one store of the process, as it stands: nothing is synchronised or indexed here. Code that
// needs current parts goes through ActiveStore.
LibraryStore& Store()
{
    static LibraryStore store;
    return store;
}

// The folders go first, since the assignment drops their names and nothing could find them
// afterwards. All indices are forgotten too, and the next indexing counts from 1 again.
void LibraryStore::Clear()
{
    NoteLibraryChange();
    RemoveFolder(builtInFolder);
    RemoveFolder(embeddedFolder);
    *this = LibraryStore();
}

// The store owns its temporary folders, and for the static store this removes them at process
// exit. A copy of a filled store would delete the folders of the original when it is destroyed, so
// pass stores by reference.
LibraryStore::~LibraryStore()
{
    RemoveFolder(builtInFolder);
    RemoveFolder(embeddedFolder);
}

// Rebuilds the parts without moving any: a part's index is its place in store.parts plus one, so
// entries are replaced or appended, never erased or sorted. With A, B and C at 1, 2 and 3,
// dropping B's library leaves a placeholder at 2 and C at 3. When B's file is found again it goes
// back to 2, while a new file gets 4.
void Reindex(LibraryStore& store)
{
    store.dirty = false;
    NoteLibraryChange();
    std::vector<LibraryPart> found;
    ScanBuiltIn(store, &found);
    for (const std::string& folder : store.localFolders)
        ScanFolder(folder, &found);
    if (!store.embeddedFolder.empty())
        ScanFolder(store.embeddedFolder, &found);
    // These files are indexed one by one, whether or not a library folder holds them. One already
    // found in a folder is dropped as a duplicate below.
    for (const std::string& file : store.savedFiles) {
        LibraryPart part;
        if (ReadPartHeader(file, &part))
            found.push_back(part);
    }
    // Everything counts as missing until the loop below finds its file again.
    for (LibraryPart& part : store.parts)
        part.placeholder = true;
    for (LibraryPart& part : found) {
        // Cleared before the copy, so that taking over a known entry also ends its being a
        // placeholder. A second find of the same file then sees a present part and leaves it
        // alone.
        part.placeholder = false;
        const std::string normal = NormalPath(part.file);
        // The file's path identifies a part, not its name or type. Two files holding parts of one
        // name are two entries, and a file whose part was renamed keeps its index.
        auto known =
            std::find_if(store.parts.begin(), store.parts.end(),
                         [&](const LibraryPart& p) { return NormalPath(p.file) == normal; });
        if (known == store.parts.end())
            store.parts.push_back(part);
        else if (known->placeholder)
            *known = part;  // the first library holding the file gives it
    }
}

// The usual way in: synchronises the built-in library, which may mark the store dirty, and then
// indexes once if needed. It may therefore change store.parts, so take pointers to parts only
// after calling it.
LibraryStore& ActiveStore()
{
    LibraryStore& store = Store();
    SyncBuiltIn(store);
    if (store.dirty)
        Reindex(store);
    return store;
}

// Asks the disk each time, so a file deleted since the last indexing counts as missing at once,
// without a Reindex.
bool PartIsPresent(const LibraryPart& part)
{
    std::error_code error;
    return !part.placeholder && fs::is_regular_file(part.file, error);
}

// Indices start at 1; 0, negative and too large ones give null. Placeholders are returned like
// other parts. The pointer holds only until the next Reindex or Clear, since parts may move in
// memory as the vector grows.
const LibraryPart* PartAt(Int32 index)
{
    const LibraryStore& store = ActiveStore();
    if (index < 1 || size_t(index) > store.parts.size())
        return nullptr;
    return &store.parts[size_t(index - 1)];
}

// Clears the whole target and cuts the text to leave a terminating zero: with size 8, "Staircase"
// becomes "Stairca". The size must be at least 1, or size - 1 wraps round.
void CopyText(char* target, size_t size, const std::string& text)
{
    std::memset(target, 0, size);
    std::memcpy(target, text.data(), std::min(text.size(), size - 1));
}

// The size is in units here, not bytes: pass an array's element count, not its sizeof.
void CopyUniText(GS::UniChar* target, size_t units, const std::u16string& text)
{
    std::memset(target, 0, units * sizeof(GS::UniChar));
    std::memcpy(target, text.data(), std::min(text.size(), units - 1) * sizeof(char16_t));
}

void FillRecord(const LibraryPart& part, Int32 index, API_LibPart* libPart)
{
    libPart->index = index;
    libPart->typeID = part.typeID;
    CopyText(libPart->ownUnID, sizeof(libPart->ownUnID), part.ownUnID);
    CopyText(libPart->parentUnID, sizeof(libPart->parentUnID), part.parentUnID);
    CopyUniText(libPart->docu_UName, API_LibPartNameLen, part.name);
    std::memset(libPart->flags, 0, sizeof(libPart->flags));
    std::memset(libPart->flagValues, 0, sizeof(libPart->flagValues));
    // A missing part still gets its full record, with only this flag telling the difference.
    libPart->missingDef = !PartIsPresent(part);
    // The location is the caller's object and is optional: it is filled when the caller has set
    // the pointer, and the pointer itself is left as it is.
    if (libPart->location != nullptr) {
        const std::u16string path = ToHostPath(part.file);
        *libPart->location = IO::Location(path.c_str(), Int32(path.size()));
    }
}

// Gives the index, or 0 for none. Of several present parts with the same name and type the lowest
// index wins. Unlike MatchesName, this does not accept a picture's file name.
Int32 FindPartIndex(const std::u16string& name, Int32 typeID)
{
    const LibraryStore& store = ActiveStore();
    for (size_t i = 0; i < store.parts.size(); ++i) {
        const LibraryPart& part = store.parts[i];
        if (part.typeID == typeID && SameNameNoCase(part.name, name) && PartIsPresent(part))
            return Int32(i + 1);
    }
    return 0;
}

namespace {

// A picture answers to both "Logo" and "Logo.png"; other parts answer to their own name only.
bool MatchesName(const LibraryPart& part, const std::u16string& name)
{
    return SameNameNoCase(part.name, name) ||
           (part.typeID == LibType_Picture && SameNameNoCase(part.fileName, name));
}

GSErrCode LibPartSearch(API_Token token, API_LibPart* libPart, bool /*createIfMissing*/,
                        bool onlyPlaceable)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (libPart == nullptr)
        return APIERR_BADPARS;
    // Both texts come from the caller in fixed arrays. One with no terminating zero inside its
    // array is refused, as reading on would run into the next field.
    const GS::UniChar* units = libPart->docu_UName;
    const GS::UniChar* end = std::find(units, units + API_LibPartNameLen, u'\0');
    const char* own = libPart->ownUnID;
    const char* ownEnd = std::find(own, own + API_LibPartUnIDLen, '\0');
    if (end == units + API_LibPartNameLen || ownEnd == own + API_LibPartUnIDLen)
        return APIERR_BADPARS;
    const std::u16string name(units, end);
    const std::string ownUnID(own, ownEnd);
    if (name.empty() && ownUnID.empty())
        return APIERR_BADPARS;
    const LibraryStore& store = ActiveStore();
    for (size_t i = 0; i < store.parts.size(); ++i) {
        const LibraryPart& part = store.parts[i];
        // A name, when given, decides together with the type, and the unique ID is then ignored.
        // Only with an empty name does the ID count, and then parts of any type match.
        const bool matches = name.empty()
                                 ? SameTextNoCase(part.ownUnID, ownUnID)
                                 : part.typeID == libPart->typeID && MatchesName(part, name);
        // The name is compared first, so the disk is asked only about parts that match. A missing
        // match doesn't end the search: a later part of the same name can still be found.
        if (!matches || !PartIsPresent(part))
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
    // A placeholder is found as well, so asking for a missing part succeeds and the record says
    // that its definition is missing. Only an index outside the list is a bad ID.
    const LibraryPart* part = PartAt(libPart->index);
    if (part == nullptr)
        return APIERR_BADID;
    FillRecord(*part, libPart->index, libPart);
    return NoError;
}

// --- active libraries ---------------------------------------------------------------------------

void FillInfo(const ActiveLibrary& library, API_LibraryInfo* info)
{
    std::memset(info, 0, sizeof(*info));
    CopyUniText(info->path, API_LibraryPathLen, ToHostPath(library.path));
    CopyUniText(info->name, std::size(info->name),
                FromUtf8(fs::path(library.path).filename().string()));
    info->libraryType = library.libraryType;
    info->readOnly = library.libraryType == API_BuiltInLibrary;
    info->available = library.available;
}

// Returns the libraries as one handle holding an array of records. The store keeps no hold on it,
// so it is the caller's to dispose of.
GSErrCode GetLibraries(API_LibraryInfo*** list, Int32* embeddedIndex)
{
    if (list == nullptr)
        return APIERR_BADPARS;
    const std::vector<ActiveLibrary> libraries = ActiveLibraries();
    GSHandle handle = BMAllocateHandle(Int32(libraries.size() * sizeof(API_LibraryInfo)), 0, 0);
    if (handle == nullptr)
        return APIERR_GENERAL;
    auto* infos = reinterpret_cast<API_LibraryInfo*>(*handle);
    // Stays -1 when no project is open, as ActiveLibraries lists the embedded library only for an
    // open one.
    Int32 embedded = -1;
    for (size_t i = 0; i < libraries.size(); ++i) {
        FillInfo(libraries[i], &infos[i]);
        if (libraries[i].libraryType == API_EmbeddedLibrary)
            embedded = Int32(i);
    }
    *list = reinterpret_cast<API_LibraryInfo**>(handle);
    if (embeddedIndex != nullptr)
        *embeddedIndex = embedded;
    return NoError;
}

GSErrCode AddLibrary(const IO::Location* location)
{
    if (location == nullptr || location->GetPathLength() == 0)
        return APIERR_BADPARS;
    return AddLibraryFolder(ToPosixPath(location->GetPath())) ? NoError : IO::IOErr_NotFound;
}

// Replaces the whole list of local folders with the one given. The new list is gathered first and
// the store touched only at the end, so a bad entry leaves the active libraries as they were.
GSErrCode SetLibraries(API_LibraryInfo** list)
{
    if (list == nullptr)
        return APIERR_BADPARS;
    // The number of entries isn't passed in; it follows from the size of the handle, so the handle
    // must be exactly as large as its records.
    const Int32 count = BMGetHandleSize(reinterpret_cast<GSHandle>(list)) /
                        Int32(sizeof(API_LibraryInfo));
    std::vector<std::string> folders;
    for (Int32 i = 0; i < count; ++i) {
        const GS::UniChar* path = (*list)[i].path;
        const GS::UniChar* end = std::find(path, path + API_LibraryPathLen, u'\0');
        if (end == path + API_LibraryPathLen)
            return APIERR_BADPARS;
        const std::string folder = NormalPath(ToPosixPath(std::u16string(path, end)));
        std::error_code error;
        // Empty paths and folders that don't exist are passed over without an error.
        if (end == path || !fs::is_directory(folder, error))
            continue;
        // A folder given twice, as with "/parts" and "/parts/", is kept once, at its first place.
        if (std::none_of(folders.begin(), folders.end(),
                         [&](const std::string& f) { return SameFolder(f, folder); }))
            folders.push_back(folder);
    }
    LibraryStore& store = ActiveStore();
    store.localFolders = folders;
    Reindex(store);
    return NoError;
}

// The return value says whether the code belongs to the libraries; the outcome of the call goes
// into result. For an unknown code result is left untouched. The untyped parameters are cast by
// code alone, so each code must come with the types named here.
bool LibraryEnvironment(Int32 code, void* par1, void* par2, GSErrCode* result)
{
    if (code == APICode("GLIB"))
        *result = GetLibraries(static_cast<API_LibraryInfo***>(par1), static_cast<Int32*>(par2));
    else if (code == APICode("ALIB"))
        *result = AddLibrary(static_cast<const IO::Location*>(par1));
    else if (code == APICode("SLIB"))
        *result = SetLibraries(static_cast<API_LibraryInfo**>(par1));
    else
        return false;
    return true;
}

}  // namespace

// --- the control surface ------------------------------------------------------------------------

std::vector<ActiveLibrary> ActiveLibraries()
{
    // Lists the libraries in the order in which Reindex scans them: built-in, local, embedded.
    const LibraryStore& store = ActiveStore();
    std::vector<ActiveLibrary> libraries;
    std::error_code error;
    if (!store.builtInFolder.empty())
        libraries.push_back({store.builtInFolder, API_BuiltInLibrary, true});
    // A local folder that has disappeared stays in the list as not available, until it is removed
    // or the list is replaced.
    for (const std::string& folder : store.localFolders)
        libraries.push_back({folder, API_LocalLibrary, fs::is_directory(folder, error)});
    // Asking for the folder creates it if the project has none yet.
    if (ProjectIsOpen())
        libraries.push_back({EmbeddedLibraryFolder(), API_EmbeddedLibrary, true});
    return libraries;
}

// Fails only for an empty path or one that is no folder. Adding a folder that is already active
// succeeds and indexes again, which picks up files put there since.
bool AddLibraryFolder(const std::string& posixFolder)
{
    std::error_code error;
    if (posixFolder.empty() || !fs::is_directory(posixFolder, error))
        return false;
    LibraryStore& store = ActiveStore();
    const std::string folder = NormalPath(posixFolder);
    if (std::none_of(store.localFolders.begin(), store.localFolders.end(),
                     [&](const std::string& f) { return SameFolder(f, folder); }))
        store.localFolders.push_back(folder);
    Reindex(store);
    return true;
}

// The folder need not exist any more, as only the paths are compared. Its parts become
// placeholders and keep their indices, unless another library or savedFiles also gives their
// files.
bool RemoveLibraryFolder(const std::string& posixFolder)
{
    LibraryStore& store = ActiveStore();
    const auto it = std::find_if(store.localFolders.begin(), store.localFolders.end(),
                                 [&](const std::string& f) { return SameFolder(f, posixFolder); });
    if (it == store.localFolders.end())
        return false;
    store.localFolders.erase(it);
    Reindex(store);
    return true;
}

std::string AddOnFolder()
{
    const std::string& path = Host().addOnPath;
    return path.empty() ? std::string() : NormalPath(fs::path(path).parent_path().string());
}

// Made at the first call and then kept until the store is cleared or destroyed. A new folder is
// empty, so the store need not be marked dirty.
std::string EmbeddedLibraryFolder()
{
    LibraryStore& store = Store();
    if (store.embeddedFolder.empty())
        store.embeddedFolder = MakeTemporaryFolder("standin-embedded");
    return store.embeddedFolder;
}

// Gives each embedded .gsm file under its path relative to the folder, such as "doors/Door.gsm",
// the form SetEmbeddedLibraryFiles takes back. It asks Store() for the folder directly, so that
// merely reading doesn't create one.
std::map<std::string, std::vector<UInt8>> EmbeddedLibraryFiles()
{
    std::map<std::string, std::vector<UInt8>> files;
    const std::string folder = Store().embeddedFolder;
    if (folder.empty())
        return files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code typeError;
        PartFile::Bytes data;
        if (it->is_regular_file(typeError) && IsPartFileName(it->path()) &&
            ReadWholeFile(it->path().string(), &data))
            files[fs::relative(it->path(), folder, typeError).string()] = data;
    }
    return files;
}

void SetEmbeddedLibraryFiles(const std::map<std::string, std::vector<UInt8>>& files)
{
    // The folder stays where it is, so that the parts of a reopened project keep their indices.
    LibraryStore& store = Store();
    const std::string folder = EmbeddedLibraryFolder();
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored))
        fs::remove_all(entry.path(), ignored);
    for (const auto& [name, data] : files) {
        // Normalised before the tests, so that a name climbing out midway shows it at the front:
        // "doors/../../Door.gsm" becomes "../Door.gsm" and is refused below.
        const fs::path relative = fs::path(name).lexically_normal();
        if (folder.empty() || relative.empty() || relative.is_absolute() ||
            *relative.begin() == ".." || !IsPartFileName(relative))
            continue;  // a file would land outside the folder
        std::error_code error;
        // The subfolders must exist first, since WriteWholeFile creates only the file.
        fs::create_directories((fs::path(folder) / relative).parent_path(), error);
        WriteWholeFile((fs::path(folder) / relative).string(), data);
    }
    // Indexing waits for the next ActiveStore call, so the whole set of files is taken in at once.
    store.dirty = true;
}

// Looks at parts of any type. A present part settles the answer at once; a missing one is only
// remembered, since a later part of the same name may be present.
LibraryPartState FindLibraryPartState(const std::u16string& name)
{
    LibraryPartState state = LibraryPartState::Unknown;
    for (const LibraryPart& part : ActiveStore().parts) {
        if (!SameNameNoCase(part.name, name))
            continue;
        if (PartIsPresent(part))
            return LibraryPartState::Found;
        state = LibraryPartState::Missing;
    }
    return state;
}

void FillLibrarySlots(std::vector<void*>& table)
{
    FillSlot(table, Slot_LibPart_Search, LibPartSearch);
    FillSlot(table, Slot_LibPart_Get, LibPartGet);
    // The active-library codes have no slots of their own here; they reach LibraryEnvironment
    // through this handler.
    AddEnvironmentHandler(LibraryEnvironment);
    FillLibraryPartSlots(table);
}

void ResetLibrary()
{
    Store().Clear();
    ResetLibraryParts();
}

}  // namespace StandIn
