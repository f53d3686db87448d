// common/SettingsStore.cpp - the shared settings store, the suite marker and product identity.
//
// The store and the marker are read and written whole through the host's file objects; their
// text is bytes of the system code page with every byte's halves swapped.
#include "SettingsStore.h"

#include "hostcalls/HostCalls.h"

#include "GSRoot.h"

#include <cstring>
#include <new>
#include <string>

// Keeps key and value settings in one shared list, backed by a file, and holds the file, path,
// marker and version-text helpers around it. Reading loads the whole file, swaps the halves of
// each byte, parses the text into the list and sets the read flag. Changing a setting first makes
// sure the list was read, then alters it and writes all of it back. Settings are written to a
// neighbouring temporary file that takes the real name only after success. The suite marker uses
// the same format and writer with a list of its own.
MV_List<MV_Setting> SettingsStore;
bool SettingsStoreRead = false;
MV_String AdditionalLanguages("jap rus", MV_EncodingSystem);

namespace {

// --- helpers -----------------------------------------------------------------------------------

// The integer in a text (ParseInteger on its system code-page form).
Int32 ParseIntegerOf(const MV_String& text)
{
    MV_TextBuffer bytes = text.ToText(MV_EncodingSystem);
    const Int32 value = ParseInteger(bytes.bytes);
    // The converted bytes belong to this function and are released once the number is taken.
    GS::MemoryManager::Free(bytes.bytes);
    return value;
}

bool SameKey(const MV_String& a, const MV_String& b)
{
    return CompareText(a, 0, b, 0, 0) == 0;
}

// The first match wins, so when a file holds a key twice, the earlier entry is the one read and
// changed. Gives -1 when the key is absent.
Int32 FindSetting(const MV_String& key)
{
    for (Int32 i = 0; i < SettingsStore.count; ++i)
        if (SameKey(SettingsStore[i].key, key))
            return i;
    return -1;
}

bool IsLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

// Appends the setting of key and value, both bytes of the system code page.
void AppendSetting(const std::string& key, const std::string& value)
{
    MV_Setting setting;
    setting.key = MV_String(key.data(), UInt32(key.size()), MV_EncodingSystem);
    setting.value = value.empty()
                        ? MV_String("", MV_EncodingSystem)
                        : MV_String(value.data(), UInt32(value.size()), MV_EncodingSystem);
    SettingsStore.Insert(setting, -1);
}

// Parses the unswapped store text into SettingsStore; false at the first malformed setting.
bool ParseSettings(const char* text, UInt32 size)
{
    // For "$Size: 12" and CR LF, the colon is at 5, the value starts at 7, its line break is at 9
    // and pos moves to 11, the end of the text. An empty text gives true and no settings.
    UInt32 pos = 0;
    while (pos < size) {
        if (text[pos] != '$')
            return false;
        UInt32 colon = pos + 1;
        while (colon < size && text[colon] != ':')
            ++colon;
        // A missing colon or an empty key stops the parsing; settings already appended stay in the
        // list.
        if (colon >= size || colon == pos + 1)
            return false;
        const std::string key(text + pos + 1, colon - pos - 1);
        std::string value;
        // The separator after ':' is skipped unread, unless the line ends right there (an empty
        // value in a file whose lines end in LF alone): skipping the LF would take the next
        // line as the value.
        UInt32 start = colon + 2;
        if (colon + 1 < size && IsLineBreak(text[colon + 1]))
            start = colon + 1;
        // Each pass takes one line of the value, and a '#' at the start of the next line means
        // that the value goes on.
        for (;;) {
            UInt32 brk = start;
            while (brk < size && !IsLineBreak(text[brk]))
                ++brk;
            if (brk >= size)
                return true;  // a last line without a line break is not taken
            // CR LF counts as one break, so that the test for '$' or '#' looks past both
            // characters.
            const bool crlf = text[brk] == '\r' && brk + 1 < size && text[brk + 1] == '\n';
            const UInt32 after = brk + (crlf ? 2 : 1);
            // The next setting or the end of the text follows, so this break closes the setting
            // and is not part of its value.
            if (after >= size || text[after] == '$') {
                value.append(text + start, brk - start);
                AppendSetting(key, value);
                pos = after;
                break;
            }
            if (text[after] != '#') {
                // The setting's own line is whole; what follows it is malformed.
                value.append(text + start, brk - start);
                AppendSetting(key, value);
                return false;
            }
            // Here the break belongs to the value and is copied with the line, while the '#' is
            // skipped: "a", LF, "#b" reads as "a", LF, "b".
            value.append(text + start, after - start);
            start = after + 1;
        }
    }
    return true;
}

// Appends the text in the system code page; false when it cannot be converted.
bool AppendSystemText(std::string& out, const MV_String& text)
{
    MV_TextBuffer bytes = text.ToText(MV_EncodingSystem);
    if (bytes.bytes == nullptr)
        return false;
    // The length includes the terminator, which must not end up inside the file text. The test for
    // 0 keeps the unsigned subtraction from wrapping.
    out.append(bytes.bytes, bytes.length > 0 ? bytes.length - 1 : 0);
    GS::MemoryManager::Free(bytes.bytes);
    return true;
}

}  // namespace

// --- file codes and whole-file helpers ---------------------------------------------------------

UInt32 FileErrorCode(GSErrCode error)
{
    switch (error) {
    case NoError: return FileCodeOk;
    case IO::IOErr_AccessDenied: return 2;
    case IO::IOErr_NotFound: return 3;
    case IO::IOErr_NotOpen: return 4;
    case IO::IOErr_EndOfData: return 5;
    default: return FileCodeOther;
    }
}

IO::Location PathLocation(const MV_String& path)
{
    // A null string has no units to pass on, so it becomes an empty location.
    if (path.buffer == nullptr)
        return IO::Location();
    return IO::Location(path.buffer, Int32(path.length));
}

bool FileExists(const MV_String& path)
{
    // Fail keeps the test from creating the file. Every status but NoError counts as not existing,
    // a denied access included.
    const IO::File file(PathLocation(path), IO::File::Fail);
    return file.GetStatus() == NoError;
}

namespace {

// The file opened for writing, its content replaced unless append; null with *code on failure.
IO::File* OpenForWriting(const MV_String& path, bool append, bool create, UInt32* code)
{
    *code = FileCodeOther;
    // Without create, a missing file ends here with FileCodeOther, and no file object is made.
    if (!create && !FileExists(path))
        return nullptr;
    IO::File* file = new (std::nothrow) IO::File(PathLocation(path), create ? IO::File::Create
                                                                            : IO::File::Fail);
    if (file == nullptr)
        return nullptr;
    *code = FileErrorCode(file->GetStatus());
    // Opening is tried only on a file object without error, so the code tells which of the two
    // steps failed.
    if (*code == FileCodeOk)
        *code = FileErrorCode(file->Open(append ? IO::File::AppendMode : IO::File::WriteEmptyMode,
                                         IO::File::FailOnAccessDenied));
    if (*code != FileCodeOk) {
        // Released here on failure, so a caller receives either an open file that it must close or
        // null.
        delete file;
        return nullptr;
    }
    return file;
}

UInt32 WriteToOpen(IO::File& file, const char* buffer, UInt32 count)
{
    UInt32 written = 0;
    UInt32 code = FileErrorCode(file.WriteBin(buffer, count, &written));
    // A short write without a host error must fail too, or a truncated file would pass as
    // complete.
    if (code == FileCodeOk && written != count)
        code = FileCodeOther;
    return code;
}

// Closes and destroys the file; the first failure of the writing and the closing.
UInt32 CloseWritten(IO::File* file, UInt32 code)
{
    if (code != FileCodeOk)
        file->Flush();
    // Closed even after a failed write. After a good write, an error in closing still makes the
    // whole result a failure.
    const UInt32 closeCode = FileErrorCode(file->Close());
    delete file;
    return code == FileCodeOk ? closeCode : code;
}

}  // namespace

UInt32 WriteBufferToFile(const MV_String& path, const char* buffer, UInt32 count, bool append,
                         bool create)
{
    UInt32 code = FileCodeOk;
    IO::File* file = OpenForWriting(path, append, create, &code);
    if (file == nullptr)
        return code;
    return CloseWritten(file, WriteToOpen(*file, buffer, count));
}

UInt32 ReadWholeFile(const MV_String& path, char* buffer, UInt32 capacity, UInt32* length,
                     bool* exists, UInt32 position)
{
    // length works both ways: on entry the bytes wanted, with 0 for the whole file, and on return
    // the bytes read. The request is saved before the clearing, so early returns report 0 bytes.
    const UInt32 asked = *length;
    *length = 0;
    // Only a missing file reads as empty: a file object that cannot be made is an error.
    const GSErrCode status = IO::File(PathLocation(path), IO::File::Fail).GetStatus();
    // A file that exists but cannot be reached, for instance because access is denied, is reported
    // as existing and gives an error below.
    const bool found = status != IO::IOErr_NotFound;
    if (exists != nullptr)
        *exists = found;
    if (!found)
        return FileCodeOk;
    if (status != NoError)
        return FileErrorCode(status);
    IO::File* file = new (std::nothrow) IO::File(PathLocation(path), IO::File::Fail);
    if (file == nullptr)
        return FileCodeNoChannel;
    UInt32 code = FileErrorCode(file->Open(IO::File::ReadMode, IO::File::FailOnAccessDenied));
    if (code == FileCodeOk) {
        UInt32 count = asked;
        if (count == 0)
            code = FileErrorCode(file->GetDataLength(&count));
        // Data larger than the buffer is refused before anything is read, rather than cut off.
        if (code == FileCodeOk && count > capacity)
            code = FileCodeOther;
        if (code == FileCodeOk)
            code = FileErrorCode(file->SetPosition(position));
        if (code == FileCodeOk) {
            UInt32 read = 0;
            code = FileErrorCode(file->ReadBin(buffer, count, &read));
            *length = read;
        }
        // The file is closed whichever step failed, and the error of that earlier step is kept
        // over the one from closing.
        const UInt32 closeCode = FileErrorCode(file->Close());
        if (code == FileCodeOk)
            code = closeCode;
    }
    delete file;
    return code;
}

// --- the settings store ------------------------------------------------------------------------

void SwapByteHalves(char* bytes, UInt32 count)
{
    // 0x41 becomes 0x14, and a second pass gives 0x41 again, so reading and writing share this one
    // function.
    for (UInt32 i = 0; i < count; ++i) {
        // Unsigned, because shifting a negative char to the right would bring copies of the sign
        // bit into the result.
        const UInt8 b = UInt8(bytes[i]);
        bytes[i] = char(UInt8((b << 4) | (b >> 4)));
    }
}

GSErrCode SettingsFilePath(MV_String* path)
{
    return PreferencesFilePath(MV_String("Corvenda.cfg", MV_EncodingSystem), path);
}

bool ReadSettingsFile(bool onlyIfNotRead)
{
    // Once the store has been read, later calls answer from memory; passing false forces a new
    // read.
    if (onlyIfNotRead && SettingsStoreRead)
        return true;
    // List and flag are reset before anything can fail, so a failed read does not leave old
    // settings marked as current, and the next call tries again.
    SettingsStore.Clear();
    SettingsStoreRead = false;
    MV_String path;
    if (SettingsFilePath(&path) != NoError)
        return false;
    char* text = static_cast<char*>(GS::MemoryManager::Allocate(SettingsFileLimit));
    if (text == nullptr)
        return false;
    UInt32 size = 0;
    // size is 0 on entry, which asks for the whole file. A missing file comes back as FileCodeOk
    // with no bytes, so the store then counts as read and empty.
    const UInt32 code = ReadWholeFile(path, text, SettingsFileLimit, &size, nullptr, 0);
    bool ok = code == FileCodeOk;
    if (ok) {
        SwapByteHalves(text, size);
        // After a malformed setting the ones before it stay in the list, but the read flag remains
        // false.
        ok = ParseSettings(text, size);
    }
    GS::MemoryManager::Free(text);
    SettingsStoreRead = ok;
    return ok;
}

bool GetSetting(const MV_String& key, MV_String* value, bool readIfNeeded)
{
    // With readIfNeeded false, an unread store is not loaded and the search runs on whatever the
    // list holds.
    if (!SettingsStoreRead && readIfNeeded && !ReadSettingsFile(true))
        return false;
    const Int32 i = FindSetting(key);
    if (i < 0)
        return false;
    // A null value pointer is allowed and only asks whether the key exists.
    if (value != nullptr)
        *value = SettingsStore[i].value;
    return true;
}

bool SetSetting(const MV_String& key, const MV_String& value, bool create)
{
    // The write below replaces the whole file, so the existing settings must be in the list first
    // or they would be lost.
    if (!ReadSettingsFile(true))
        return false;
    if (!SetSettingInList(key, value, create))
        return false;
    // When this write fails, the changed value still stays in memory.
    return WriteSettingsFile();
}

bool SetSettingInList(const MV_String& key, const MV_String& value, bool create)
{
    // The parser ends a key at the first ':', and a line break inside a key would split the
    // setting, so such keys are refused before they reach the list.
    if (key.length == 0 || key.FindChar(':', 0) >= 0 || key.FindChar('\r', 0) >= 0 ||
        key.FindChar('\n', 0) >= 0)
        return false;
    const Int32 i = FindSetting(key);
    if (i >= 0) {
        SettingsStore[i].value = value;
    } else if (create) {
        MV_Setting setting;
        setting.key = key;
        setting.value = value;
        SettingsStore.Insert(setting, -1);
    }
    // True also when the key is absent and create is false; the list is then unchanged.
    return true;
}

bool SettingsToFileText(const MV_List<MV_Setting>& settings, MV_TextBuffer* out)
{
    std::string text;
    for (Int32 i = 0; i < settings.count; ++i) {
        std::string value;
        text += '$';
        // A text that cannot be converted ends the call before out is touched, so the caller has
        // nothing to release.
        if (!AppendSystemText(text, settings[i].key) || !AppendSystemText(value, settings[i].value))
            return false;
        text += ": ";
        // Mirrors the parser: each break inside a value is followed by '#', so "a", LF, "b" is
        // written as "a", LF, "#b" and not taken for a new setting.
        for (size_t k = 0; k < value.size(); ++k) {
            text += value[k];
            const bool crlf = value[k] == '\r' && k + 1 < value.size() && value[k + 1] == '\n';
            // A CR LF pair is copied in one step, so that it gets one '#' after it and none in
            // between.
            if (crlf)
                text += value[++k];
            if (IsLineBreak(value[k]))
                text += '#';
        }
        text += "\r\n";
    }
    // The same limit sizes the buffer for reading, so a store too large to be read back is not
    // written.
    if (text.size() > SettingsFileLimit)
        return false;
    out->bytes = static_cast<char*>(GS::MemoryManager::Allocate(text.size() + 1));
    if (out->bytes == nullptr)
        return false;
    std::memcpy(out->bytes, text.c_str(), text.size() + 1);
    // The length leaves out the terminator, so the swap below does not cover it and the file does
    // not receive it.
    out->length = UInt32(text.size());
    out->encoding = UInt32(MV_EncodingSystem);
    SwapByteHalves(out->bytes, out->length);
    return true;
}

namespace {

// The folder and the last name of a path; false when it has no name after a backslash.
bool SplitPath(const MV_String& path, IO::Location* folder, IO::Location* name)
{
    if (path.buffer == nullptr)
        return false;
    *folder = PathLocation(path);
    // The name must be taken before it is removed, since both calls work on the same location.
    // What remains is the folder.
    return folder->GetLastLocalName(name) == NoError && folder->DeleteLastLocalName() == NoError;
}

// Gives the file at from the last name of to; both lie in one folder.
bool RenameOver(const MV_String& from, const MV_String& to)
{
    IO::Location folder;
    IO::Location fromName;
    IO::Location toName;
    IO::Location toFolder;
    // The host renames inside one folder, the one of from; the target path is split only to get
    // its new name.
    return SplitPath(from, &folder, &fromName) && SplitPath(to, &toFolder, &toName) &&
           IO::RenameName(folder, fromName, toName) == NoError;
}

// Writes the settings swapped, replacing the file's content: the text goes to a file beside it
// that takes the file's name only when every write succeeded, so a failed write leaves the file
// as it was.
bool WriteSettingsTo(const MV_String& path, const MV_List<MV_Setting>& settings)
{
    MV_TextBuffer text{};
    if (!SettingsToFileText(settings, &text))
        return false;
    const UInt32 code = WriteFileReplacing(path, text.bytes, text.length);
    // Released whether or not the write succeeded; the file code alone decides the result.
    GS::MemoryManager::Free(text.bytes);
    return code == FileCodeOk;
}

}  // namespace

UInt32 ReplaceFileThrough(const MV_String& path, const TemporaryFileWriter& write)
{
    // The temporary file lies in the target's own folder, since the rename cannot move it
    // elsewhere: "a.cfg" is written as "a.cfg.writing".
    const MV_String temporary = path + ".writing";
    UInt32 code = write(temporary);
    // The target is touched only after the writer reported success.
    if (code == FileCodeOk && !RenameOver(temporary, path))
        code = FileCodeOther;
    // Covers a failed rename as well as a failed write, so no temporary file is meant to stay
    // behind. The outcome of the deletion does not change the code.
    if (code != FileCodeOk)
        DeleteFileAtLocation(temporary);
    return code;
}

UInt32 WriteFileReplacingWith(const MV_String& path, const FileProducer& produce)
{
    return ReplaceFileThrough(path, [&](const MV_String& temporary) {
        UInt32 code = FileCodeOk;
        IO::File* file = OpenForWriting(temporary, false, true, &code);
        if (file == nullptr)
            return code;
        // The producer may call this step as often as it likes, but not after it has returned,
        // because the file is then destroyed. Its own return value decides whether the target is
        // replaced, so it must pass on a failed step's code.
        code = produce([file](const char* bytes, UInt32 count) {
            return WriteToOpen(*file, bytes, count);
        });
        // The file has to be closed before this returns, because the rename follows directly.
        return CloseWritten(file, code);
    });
}

UInt32 WriteFileReplacing(const MV_String& path, const char* buffer, UInt32 count)
{
    // The buffer goes out in a single step, whose code becomes the producer's result.
    return WriteFileReplacingWith(path, [&](const FileWriteStep& write) {
        return write(buffer, count);
    });
}

bool WriteSettingsFile()
{
    MV_String path;
    if (SettingsFilePath(&path) != NoError)
        return false;
    // Writes the list as it stands, without checking that it was read; a caller that skips the
    // reading replaces the file with only what is in memory.
    return WriteSettingsTo(path, SettingsStore);
}

// --- paths --------------------------------------------------------------------------------------

MV_String LocationToString(const IO::Location& location)
{
    Int32 length = location.GetPathLength();
    const GS::UniChar* units = location.GetPath();
    // One trailing backslash is dropped, so callers can add "\" and a name without doubling it.
    if (length > 0 && units[length - 1] == u'\\')
        --length;
    MV_String text("", MV_EncodingSystem);
    text.AppendChars(units, UInt32(length));
    return text;
}

GSErrCode PreferencesFilePath(const MV_String& name, MV_String* path)
{
    IO::Location folder;
    // On an error the host's code is returned and path keeps its old content.
    if (const GSErrCode err = IO::GetSpecialLocation(SpecialLocation_Preferences, &folder);
        err != NoError)
        return err;
    *path = LocationToString(folder) + "\\" + name;
    return NoError;
}

bool HostMainVersion(Int32* version)
{
    API_ServerApplicationInfo info;
    std::memset(&info, 0, sizeof(info));
    if (ACAPI_Environment(APICode("APPL"), &info) != NoError)
        return false;
    *version = info.mainVersion;
    return true;
}

bool DeleteFileAtLocation(const MV_String& location)
{
    IO::Location folder;
    IO::Location name;
    // False both when the path cannot be split into folder and name and when the host does not
    // delete the file.
    return SplitPath(location, &folder, &name) && IO::DeleteName(folder, name) == NoError;
}

// --- suite manager and marker ------------------------------------------------------------------

bool SuiteMarkerPath(Int32 n, MV_String* path)
{
    MV_String name("Glebixon_10_", MV_EncodingSystem);
    // Main version 22 gives "Glebixon_10_22.sui".
    name += FormatInteger(n, 0);
    name += ".sui";
    return PreferencesFilePath(name, path) == NoError;
}

bool WriteSuiteMarker(bool loaded)
{
    Int32 version = 0;
    MV_String path;
    if (!HostMainVersion(&version) || !SuiteMarkerPath(version, &path))
        return false;
    // An old marker is removed first, and the write goes ahead whatever the deletion gave.
    if (FileExists(path))
        DeleteFileAtLocation(path);
    MV_List<MV_Setting> marker;
    MV_Setting setting;
    setting.key = MV_String("Tessaron Loaded", MV_EncodingSystem);
    // Unloading is recorded as "FALSE" in the file rather than by removing it.
    setting.value = MV_String(loaded ? "TRUE" : "FALSE", MV_EncodingSystem);
    marker.Insert(setting, -1);
    // The count shows whether the insertion worked; without this test an empty marker could be
    // written.
    return marker.count == 1 && WriteSettingsTo(path, marker);
}

bool IsSuitePresent(bool* answered)
{
    const API_ModulID suiteManager = {0x54455353, 1};  // developer 'TESS', local id 1
    const bool answers = ACAPI_Command_Test(&suiteManager, APICode("SUIT"), 0) == NoError;
    if (answered != nullptr)
        *answered = answers;
    // The file is looked for only when the module does not answer. answered tells the two cases
    // apart, since the result is true for both.
    return answers || SuiteFileExists();
}

bool SuiteFilePath(Int32 version, MV_String* path)
{
    MV_String name("Tessaron_AC", MV_EncodingSystem);
    name += FormatInteger(version, 0);
    name += ".sui";
    return PreferencesFilePath(name, path) == NoError;
}

bool SuiteFileExists()
{
    Int32 version = 0;
    MV_String path;
    // Each step supplies the next one's input, so the chain stops at the first failure and gives
    // false.
    return HostMainVersion(&version) && SuiteFilePath(version, &path) && FileExists(path);
}

// --- product identity --------------------------------------------------------------------------

void ResetProductInfo(ProductInfo* info)
{
    const MV_String empty("", MV_EncodingSystem);
    info->productName = empty;
    info->versionText = empty;
    for (Int16& n : info->version)
        n = 0;
    info->hostVersion = 0;
    info->dateKey = empty;
    info->dateText = empty;
    info->languages = empty;
}

void ParseProductVersion(const MV_String& text, ProductInfo* info)
{
    if (text.length == 0) {
        ResetProductInfo(info);
        return;
    }
    MV_List<MV_String> fields;
    // "Glebixon 1.1.3.1001 (AC220) 13/05/2019" gives four fields: name, version, host tag and
    // date.
    SplitAtBlanks(text, &fields);
    const MV_String empty("", MV_EncodingSystem);
    // A missing field reads as the empty text, so a shorter line fills the rest with empty texts
    // and zeros. The lambda returns a reference, so empty has to outlive its calls.
    const auto field = [&](Int32 i) -> const MV_String& {
        return i < fields.count ? fields[i] : empty;
    };

    info->productName = field(0);
    info->versionText = field(1);
    MV_List<MV_String> numbers;
    SplitAtChar(field(1), &numbers, '.');
    // Exactly four numbers are filled: "1.1" gives 1, 1, 0, 0, and a fifth number would be
    // ignored.
    for (Int32 i = 0; i < 4; ++i)
        info->version[i] = i < numbers.count ? Int16(ParseIntegerOf(numbers[i])) : Int16(0);
    const MV_String& host = field(2);
    // Skips the three characters "(AC" and leaves off the last two, "0)": "(AC220)" has length 7,
    // so two characters from position 3 give 22. A tag of five characters or fewer has no digits
    // left and gives 0.
    info->hostVersion = host.length > 5 ? UInt16(ParseIntegerOf(host.Substring(3, host.length - 5)))
                                        : UInt16(0);
    info->dateText = field(3);
    DateKeyFromText(info->dateKey, info->dateText);
}

namespace {

// Pieces between separators; with runs, a run of separators counts as one.
template <typename IsSeparator>
void SplitWhere(const MV_String& text, MV_List<MV_String>* pieces, IsSeparator isSeparator,
                bool runs)
{
    pieces->Clear();
    UInt32 start = 0;
    UInt32 i = 0;
    while (i < text.length) {
        if (!isSeparator(text.buffer[i])) {
            ++i;
            continue;
        }
        // The piece before the separator is taken even when empty, so a leading separator gives an
        // empty first piece in both modes.
        pieces->Insert(text.Substring(start, i - start), -1);
        ++i;
        // With runs set, "a", two blanks, "b" gives two pieces; without it, "1..2" gives three,
        // the middle one empty.
        while (runs && i < text.length && isSeparator(text.buffer[i]))
            ++i;
        start = i;
    }
    const MV_String last = text.length == 0 ? MV_String("", MV_EncodingSystem)
                                            : text.SubstringFrom(start);
    // The rest after the last separator is added even when empty, so the result has at least one
    // piece, also for an empty text.
    pieces->Insert(last, -1);
}

}  // namespace

void SplitAtChar(const MV_String& text, MV_List<MV_String>* pieces, char separator)
{
    // Converted once here, so the loop compares single units.
    const GS::UniChar unit = CharToUniChar(separator, MV_EncodingSystem);
    SplitWhere(text, pieces, [unit](GS::UniChar c) { return c == unit; }, false);
}

void SplitAtBlanks(const MV_String& text, MV_List<MV_String>* pieces)
{
    SplitWhere(text, pieces, [](GS::UniChar c) { return c == u' ' || c == u'\t'; }, true);
}

MV_String& DateKeyFromText(MV_String& out, const MV_String& date)
{
    // The fixed positions below need ten characters, so a shorter date gives an empty key.
    if (date.length < 10) {
        out = MV_String("", MV_EncodingSystem);
        return out;
    }
    // "13/05/2019" becomes "20190513": year from position 6, month from 3, day from 0. With the
    // year first, such keys compare as text in date order. The separators themselves are not
    // checked.
    out = date.Substring(6, 4) + date.Substring(3, 2) + date.Substring(0, 2);
    return out;
}
