// common/SaveOnActiveLibraries.cpp - the save-as-library-part dialog and the active libraries.
//
// The library paths are refilled at every opening and kept until the next one: entry n - 1
// stands for entry n of the library pop-up. Texts come from the common string list.
#include "SaveOnActiveLibraries.h"

#include "Language.h"
#include "PathText.h"
#include "ResString.h"
#include "SettingsStore.h"
#include "StringLists.h"

#include "hostcalls/HostCalls.h"
#include "hostcalls/LibraryCalls.h"

#include "GSRoot.h"
#include "HostDialogs.h"

#include <vector>

namespace {

// Turns a proposed name, a chosen library and a file type into the full path of a file to write.
// The caller's data travels through the modal call to the dialog procedure: opening fills the
// controls from it, a type change rewrites the shown name, and Save stores the finished path back
// in it. Opening also refills a static list of library paths that Save later indexes by pop-up
// position, so list and pop-up must keep the same order. The library helpers at the end also work
// without the dialog.
constexpr Int16 SaveDialogId = 32752;

// SaveButton and CancelButton are also the values the dialog procedure returns to close the
// dialog, and the modal call's result is compared with SaveButton.
enum SaveItem : Int16 {
    SaveButton = 1,
    CancelButton = 2,
    NameLabel = 3,
    NameEdit = 4,
    LibraryLabel = 5,
    LibraryPopup = 6,
    HintText = 8,
    TypeLabel = 9,
    TypePopup = 10
};

// These are entries of the common string list, not dialog items. Both enums convert silently to
// Int16, so the compiler does not notice one used for the other.
enum SaveText : Int16 {
    NameText = 3,
    CancelText = 5,
    TitleText = 52,
    SaveIntoText = 53,
    SaveText = 54,
    HintEntry = 55,
    TypeText = 56,
    BuiltInLibraryText = 57
};

// A function-local static, because the list filled on opening must still be there when a later
// message handles the click.
MV_List<MV_String>& LibraryPaths()
{
    static MV_List<MV_String> paths;
    return paths;
}

MV_String ItemText(Int16 dialId, Int16 item)
{
    MV_String text("", MV_EncodingSystem);
    // Called without a buffer to learn the length; the second call fetches the text with room for
    // its terminator.
    const Int32 length = DGGetItemText(dialId, item, nullptr, 0);
    if (length <= 0)
        return text;
    std::vector<GS::UniChar> units(size_t(length) + 1, 0);
    DGGetItemText(dialId, item, units.data(), length + 1);
    text.AppendChars(units.data(), UInt32(length));
    return text;
}

MV_String WithoutTrailingBackslash(const MV_String& path)
{
    // Takes off one backslash at most; the length test keeps the index from wrapping below 0 on an
    // empty path.
    if (path.length > 0 && path.GetUniChar(path.length - 1) == u'\\')
        return path.Substring(0, path.length - 1);
    return path;
}

// Gives the path the extension unless it has it already (letter case ignored).
void ApplyExtension(MV_String& path, const MV_String& extension)
{
    const MV_String current = GetFileExtension(path);
    if (current.length == 0 || CompareTextNoCase(current, 0, extension, 0, 0) != 0)
        ReplaceFileExtension(path, extension);
}

// The selected file type; null when none is selected.
const MV_Dialog_SaveOnActiveLibrariesType* SelectedType(Int16 dialId,
                                                        const SaveOnActiveLibrariesData& data)
{
    const Int16 entry = DGPopUpGetSelected(dialId, TypePopup);
    // Pop-up entries count from 1 and the list from 0, so entry 2 is fileTypes[1].
    if (entry < 1 || entry > data.fileTypes.count)
        return nullptr;
    return &data.fileTypes[entry - 1];
}

void SetText(Int16 dialId, Int16 item, Int16 entry)
{
    DGSetItemText(dialId, item, TextUnits(CommonText(entry)));
}

void AppendPopupEntry(Int16 dialId, Int16 item, const MV_String& text)
{
    DGPopUpInsertItem(dialId, item, DG_POPUP_BOTTOM);
    // The new entry is the last one, so the count after the insertion is its number.
    DGPopUpSetItemText(dialId, item, DGPopUpGetItemCount(dialId, item), TextUnits(text));
}

void InitSaveDialog(Int16 dialId, const SaveOnActiveLibrariesData& data)
{
    DGSetDialogTitle(dialId, TextUnits(CommonText(TitleText)));
    SetText(dialId, SaveButton, SaveText);
    SetText(dialId, CancelButton, CancelText);
    SetText(dialId, NameLabel, NameText);
    SetText(dialId, LibraryLabel, SaveIntoText);
    SetText(dialId, HintText, HintEntry);
    SetText(dialId, TypeLabel, TypeText);

    MV_List<MV_String>& paths = LibraryPaths();
    GetActiveLibraries(paths);
    // Runs from the end, so a deletion does not shift the entries still to be tested. It must come
    // before the pop-up is filled, or positions and paths would no longer match.
    for (Int32 i = paths.count - 1; i >= 0; --i)
        if (IsRfsFolder(paths[i]))
            paths.Delete(i);

    AppendPopupEntry(dialId, LibraryPopup, CommonText(BuiltInLibraryText));
    // Starts at 1 because the entry just added stands for paths[0]. With three paths the pop-up
    // entries 1 to 3 stand for paths[0] to paths[2].
    for (Int32 i = 1; i < paths.count; ++i)
        AppendPopupEntry(dialId, LibraryPopup, FileNameFromPath(paths[i]));
    DGPopUpSelectItem(dialId, LibraryPopup, 1);

    // A proposed path is cut to its last name: "C:\Parts\Door\" shows as "Door".
    DGSetItemText(dialId, NameEdit,
                  TextUnits(FileNameFromPath(WithoutTrailingBackslash(data.name))));

    for (Int32 i = 0; i < data.fileTypes.count; ++i) {
        const MV_Dialog_SaveOnActiveLibrariesType& type = data.fileTypes[i];
        AppendPopupEntry(dialId, TypePopup, type.name + " (*." + type.extension + ")");
    }
    if (data.fileTypes.count > 0)
        DGPopUpSelectItem(dialId, TypePopup, 1);
}

// Save: 1 with data.name the full path, 0 (the dialog stays open) when something is missing.
Int16 SaveClicked(Int16 dialId, SaveOnActiveLibrariesData& data)
{
    const MV_String name = ItemText(dialId, NameEdit);
    if (name.length == 0)
        return 0;
    const Int16 library = DGPopUpGetSelected(dialId, LibraryPopup);
    const MV_List<MV_String>& paths = LibraryPaths();
    // The pop-up's first entry stands for entry 0 even when the host reported no library.
    if (library < 1 || library > paths.count)
        return 0;
    MV_String path = paths[library - 1] + "\\" + name;
    // When the caller offers no types, the name is taken as typed, without an extension check.
    if (data.fileTypes.count > 0) {
        const MV_Dialog_SaveOnActiveLibrariesType* type = SelectedType(dialId, data);
        if (type == nullptr)
            return 0;
        ApplyExtension(path, type->extension);
    }
    // Stored only after every check has passed, so a refused Save leaves the caller's name as it
    // was.
    data.name = path;
    return SaveButton;
}

void TypeChanged(Int16 dialId, const SaveOnActiveLibrariesData& data)
{
    const MV_Dialog_SaveOnActiveLibrariesType* type = SelectedType(dialId, data);
    if (type == nullptr)
        return;
    // Works on the text now in the edit field, so what the user typed is kept and only its
    // extension follows the new type.
    MV_String name = WithoutTrailingBackslash(ItemText(dialId, NameEdit));
    ApplyExtension(name, type->extension);
    DGSetItemText(dialId, NameEdit, TextUnits(FileNameFromPath(name)));
}

}  // namespace

Int16 SaveOnActiveLibrariesDlgProc(Int16 message, Int16 dialId, Int16 item, void* userData,
                                   void* /*msgData*/)
{
    // userData is the pointer given to the modal call and is used on every message, so it must not
    // be null.
    SaveOnActiveLibrariesData& data = *static_cast<SaveOnActiveLibrariesData*>(userData);
    switch (message) {
    case DG_MSG_INIT:
        InitSaveDialog(dialId, data);
        break;
    case DG_MSG_CLICK:
        if (item == SaveButton)
            return SaveClicked(dialId, data);
        if (item == CancelButton)
            return CancelButton;
        break;
    case DG_MSG_CHANGE:
        if (item == TypePopup)
            TypeChanged(dialId, data);
        break;
    default:
        break;
    }
    return 0;
}

bool RunSaveOnActiveLibrariesDialog(SaveOnActiveLibrariesData& data)
{
    const GSResModule module = ACAPI_GetOwnResModule();
    return DGModalDialog(module, SaveDialogId, module, SaveOnActiveLibrariesDlgProc, &data) ==
           SaveButton;
}

bool GetActiveLibraries(MV_List<MV_String>& paths)
{
    paths.Clear();
    API_LibraryInfo** libraries = nullptr;
    // -1 equals no index, so unless the host names an embedded library all paths are simply
    // appended.
    Int32 embedded = -1;
    const bool read = ACAPI_Environment(APICode("GLIB"), &libraries, &embedded) == NoError;
    GSHandle handle = reinterpret_cast<GSHandle>(libraries);
    // The host gives no count; it follows from the handle's size. A failed call counts as 0, which
    // leaves the list empty.
    const Int32 count = !read || handle == nullptr
                            ? 0
                            : BMGetHandleSize(handle) / Int32(sizeof(API_LibraryInfo));
    // Position 0 puts the embedded library in front and -1 appends: A, B, C with embedded 2
    // becomes C, A, B.
    for (Int32 i = 0; i < count; ++i)
        paths.Insert(LibraryInfoPath((*libraries)[i]), i == embedded ? 0 : -1);
    BMKillHandle(&handle);
    return read;
}

MV_String LibraryInfoPath(const API_LibraryInfo& library)
{
    Int32 length = 0;
    // Bounded by the array's size, so a path that fills it without a terminating 0 is still read
    // correctly.
    while (length < API_LibraryPathLen && library.path[length] != 0)
        ++length;
    return LocationToString(IO::Location(library.path, length));
}

bool IsRfsFolder(const MV_String& path)
{
    return CompareTextNoCase(FileNameFromPath(path), 0, MV_String("rfs", MV_EncodingSystem), 0,
                             0) == 0;
}
