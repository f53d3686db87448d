// import/ImportFrame.cpp - the importers' open-file dialogs, file kinds, results loop and distance
// filter entries.
#include "ImportFrame.h"

#include "ImportOptionDlgs.h"
#include "ImportResultsDlgs.h"

#include "common/PathText.h"
#include "common/ResString.h"
#include "common/SettingsStore.h"
#include "common/StringLists.h"

#include "HostFileDialogs.h"

#include <string>

IO::Location ToLocation(const MV_String& path)
{
    return PathLocation(path);
}

// --- file types ------------------------------------------------------------------------------

UInt32 FileTypeManager::AddType(const FileTypeInfo& type)
{
    // An id is the type's position plus one, which leaves 0 free to mean no type.
    types_.push_back(type);
    return UInt32(types_.size());
}

// Null for 0 and for an id past the last type, so callers have to test the result before using it.
const FileTypeInfo* FileTypeManager::Find(UInt32 id) const
{
    return id >= 1 && id <= types_.size() ? &types_[id - 1] : nullptr;
}

namespace {

constexpr Int16 OpenTitleEntry = 2;

// The 8-bit text of an ASCII string (extensions are ASCII).
std::string AsciiText(const MV_String& text)
{
    // One character comes out for each unit, with '?' for a unit outside ASCII, so the length is
    // kept and ';' separators stay where they were.
    std::string out;
    for (UInt32 i = 0; i < text.length; ++i)
        out += text.buffer[i] < 0x80 ? char(text.buffer[i]) : '?';
    return out;
}

// The extensions of a ';'-joined list, empty pieces left out.
std::vector<MV_String> SplitExtensions(const MV_String& extensions)
{
    std::vector<MV_String> parts;
    UInt32 start = 0;
    // The loop runs one step past the last unit so that the final piece is closed without a
    // trailing ';'. The length test has to stand first, or the buffer would be read beyond its
    // text. "TXT;;CSV" gives "TXT" and "CSV": at the second ';' the start equals i and nothing is
    // added.
    for (UInt32 i = 0; i <= extensions.length; ++i)
        if (i == extensions.length || extensions.buffer[i] == u';') {
            if (i > start)
                parts.push_back(extensions.Substring(start, i - start));
            start = i + 1;
        }
    return parts;
}

// Compares without regard to case and without dots. An empty list accepts only a name without an
// extension. The lengths are compared first because the text comparison covers only the part's
// length; without that test "DXFX" would pass for "DXF".
bool ExtensionIn(const MV_String& extension, const MV_String& extensions)
{
    const std::vector<MV_String> parts = SplitExtensions(extensions);
    if (parts.empty())
        return extension.length == 0;
    for (const MV_String& part : parts)
        if (part.length == extension.length &&
            CompareTextNoCase(part, 0, extension, 0, part.length) == 0)
            return true;
    return false;
}

// The one filter the host's dialog shows for the ids: the first type's description and the
// extensions of all of them.
struct DialogFilter {
    MV_String description;
    std::string extensions;
};

DialogFilter FilterOf(const FileTypeManager& types, const MV_List<UInt32>& typeIds)
{
    DialogFilter filter;
    filter.description = MV_String("");
    // Unknown ids are skipped, and a type without extensions can still give the description. Types
    // with "TXT;XYZ" and "ASC" join to "TXT;XYZ;ASC", with no separator at the front.
    for (Int32 i = 0; i < typeIds.count; ++i) {
        const FileTypeInfo* type = types.Find(typeIds[i]);
        if (type == nullptr)
            continue;
        if (filter.description.length == 0)
            filter.description = type->description;
        const std::string own = AsciiText(type->extensions);
        if (own.empty())
            continue;
        filter.extensions += (filter.extensions.empty() ? "" : ";") + own;
    }
    return filter;
}

// The first listed type that accepts the file's extension wins, so the order of the ids matters
// when two types share one. Without a match the first id is the answer, and 0 when there are no
// ids.
UInt32 FilterOfFile(const FileTypeManager& types, const MV_List<UInt32>& typeIds,
                    const MV_String& path)
{
    const MV_String extension = GetFileExtension(path);
    for (Int32 i = 0; i < typeIds.count; ++i)
        if (const FileTypeInfo* type = types.Find(typeIds[i]);
            type != nullptr && ExtensionIn(extension, type->extensions))
            return typeIds[i];
    return typeIds.count > 0 ? typeIds[0] : 0;
}

// The dialog's title (null: the host's own) and start folder (null: none).
struct DialogFrame {
    // Stays null for an empty title, which is what makes the dialog use its own.
    const GS::UniChar* title = nullptr;
    IO::Location folder;
    bool hasFolder = false;
};

DialogFrame FrameOf(const MV_String& title, const MV_String* startFolder)
{
    DialogFrame frame;
    if (title.length > 0)
        frame.title = TextUnits(title);
    if (startFolder != nullptr && startFolder->length > 0) {
        frame.folder = ToLocation(*startFolder);
        frame.hasFolder = true;
    }
    return frame;
}

// Called by the host for a chosen file; userData must be the list that ShowOpenFilesDialog passes
// along, as the cast is unchecked.
void ReceiveFile(void* userData, const IO::Location* file)
{
    static_cast<MV_List<MV_String>*>(userData)->Insert(LocationToString(*file), -1);
}

}  // namespace

// False when the dialog gives no file, with *path and *chosenFilter left as they were. The host
// sees a single combined filter, so the type reported is worked out afterwards from the chosen
// file's extension.
bool ShowOpenFileDialog(const FileTypeManager& types, MV_String* path,
                        const MV_String* startFolder, const MV_String& title,
                        const MV_List<UInt32>& typeIds, UInt32* chosenFilter)
{
    const DialogFilter filter = FilterOf(types, typeIds);
    // The extensions pointer is borrowed from the filter above, which therefore has to stay a
    // named local until the dialog returns; a temporary would leave it dangling.
    const DGFileFilter hostFilter{TextUnits(filter.description), filter.extensions.c_str()};
    const DialogFrame frame = FrameOf(title, startFolder);
    IO::Location file;
    if (!DGOpenFileDialog(frame.title, &hostFilter, frame.hasFolder ? &frame.folder : nullptr,
                          &file))
        return false;
    *path = LocationToString(file);
    if (chosenFilter != nullptr)
        *chosenFilter = FilterOfFile(types, typeIds, *path);
    return true;
}

// Unlike the open dialogs, the reported type is the first id whatever extension the user gave the
// file, or 0 without ids. A null or empty default name is passed to the host as null.
bool ShowSaveFileDialog(const FileTypeManager& types, MV_String* path, const MV_String* defaultName,
                        const MV_String* startFolder, const MV_String& title,
                        const MV_List<UInt32>& typeIds, UInt32* chosenFilter)
{
    const DialogFilter filter = FilterOf(types, typeIds);
    const DGFileFilter hostFilter{TextUnits(filter.description), filter.extensions.c_str()};
    const DialogFrame frame = FrameOf(title, startFolder);
    const bool named = defaultName != nullptr && defaultName->length > 0;
    IO::Location file;
    if (!DGSaveFileDialog(frame.title, &hostFilter, frame.hasFolder ? &frame.folder : nullptr,
                          named ? TextUnits(*defaultName) : nullptr, &file))
        return false;
    *path = LocationToString(file);
    if (chosenFilter != nullptr)
        *chosenFilter = typeIds.count > 0 ? typeIds[0] : 0;
    return true;
}

bool ShowOpenFilesDialog(const FileTypeManager& types, MV_List<MV_String>* paths,
                         const MV_String* startFolder, const MV_String& title,
                         const MV_List<UInt32>& typeIds, UInt32* chosenFilter)
{
    const DialogFilter filter = FilterOf(types, typeIds);
    const DGFileFilter hostFilter{TextUnits(filter.description), filter.extensions.c_str()};
    const DialogFrame frame = FrameOf(title, startFolder);
    // Files are gathered in a local list, so a cancelled dialog leaves *paths as it was; a
    // confirmed one replaces its contents rather than adding to them.
    MV_List<MV_String> chosen;
    if (!DGOpenFilesDialog(frame.title, &hostFilter, frame.hasFolder ? &frame.folder : nullptr,
                           ReceiveFile, &chosen))
        return false;
    *paths = chosen;
    // Only the first chosen file decides the type reported for the whole selection, even when the
    // extensions are mixed.
    if (chosenFilter != nullptr)
        *chosenFilter = chosen.count > 0 ? FilterOfFile(types, typeIds, chosen[0])
                                         : (typeIds.count > 0 ? typeIds[0] : 0);
    return true;
}

// Builds a type manager holding one type for the length of the call, so the caller needs none of
// its own. The chosen type is not asked for, since there is only one. False leaves *path
// unchanged.
bool AskOpenFileOfType(MV_String* path, const char* description, const char* extensions,
                       UInt32 typeCode, const MV_String& title, const MV_String* startFolder)
{
    FileTypeManager types("Module");
    FileTypeInfo type;
    type.description = MV_String(description);
    type.extensions = MV_String(extensions);
    type.creator = FileTypeCreator;
    type.typeCode = typeCode;
    type.icon = FileTypeIcon;
    MV_List<UInt32> ids;
    ids.Insert(types.AddType(type), -1);
    return ShowOpenFileDialog(types, path, startFolder, title, ids, nullptr);
}

// --- the importer's file ---------------------------------------------------------------------

ImportFileKind ImportFileKindOf(Int16 kind)
{
    // The extensions are a ';'-joined list without dots, the form that both the dialog filter and
    // HasOneOfExtensions split. An unknown kind gives empty texts, and the check after the dialog
    // then accepts only a file without an extension.
    switch (kind) {
    case 0:
        return {"Text Files", "TXT;XYZ;CSV;PTS;DAT"};
    case 1:
        return {"ASC Files", "ASC"};
    case 2:
        return {"DXF Files", "DXF"};
    case 3:
        return {"SOSI Files", "SOS"};
    default:
        return {"", ""};
    }
}

bool HasOneOfExtensions(const MV_String& path, const char* extensions)
{
    return ExtensionIn(GetFileExtension(path), MV_String(extensions));
}

// Cancelling returns true with *cancelled set, so callers must look at *cancelled before treating
// true as a chosen file. False means only a wrong extension: for kind 2, "site.dxf" gives true and
// "site.txt" false.
bool AskImportFile(BaseFileCls& importer, bool* cancelled)
{
    *cancelled = false;
    const ImportFileKind kind = ImportFileKindOf(importer.kind);
    const MV_String title = LocalString(StringList::DialogTexts, OpenTitleEntry);
    MV_String path;
    if (!AskOpenFileOfType(&path, kind.description, kind.extensions, FileTypeText, title,
                           nullptr)) {
        *cancelled = true;
        return true;
    }
    // Stored before the extension is checked, so after false the importer already holds the
    // refused path.
    importer.path = path;
    return HasOneOfExtensions(path, kind.extensions);
}

// --- results ---------------------------------------------------------------------------------

Int32 ImportResultsLoop(BaseFileCls& importer)
{
    // Both pages work on the one record handed to them by the dialog pair and on the same
    // importer, captured by reference, so what one page changes there is seen by the other.
    return RunImportDialogPair<ImportResultsRecord>(
        [&](ImportResultsRecord& record) { return ImportResultsBasicDlg(record, importer); },
        [&](ImportResultsRecord& record) { return ImportResultsAdvancedDlg(record, importer); });
}

// --- the distance filter ---------------------------------------------------------------------

bool FilterAscPoints(ASCFile::ASCFileCls& importer, ReadProgress* progress)
{
    // Applies the finishing step to points already held in the importer. PointReadOk is passed as
    // the reading's outcome because this function reads no file itself.
    return FinishPointReading(importer, importer.points, PointReadOk, progress);
}

bool FilterTextFilePoints(TextFileCls& importer, ReadProgress* progress)
{
    // The same step as for grids, but on finalPoints, the list this importer keeps its points in.
    return FinishPointReading(importer, importer.finalPoints, PointReadOk, progress);
}
