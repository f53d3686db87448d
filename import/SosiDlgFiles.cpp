// import/SosiDlgFiles.cpp - the choice of the SOSI files: one file in the terrain and object
// imports, several at once in the worksheet drawing.
#include "ImportFiles.h"

#include "common/StringLists.h"

namespace {

constexpr Int16 OpenTitle = 2;  // "Open...", of the dialog texts

}  // namespace

bool AskSosiFiles(SOSIFileCls& importer, bool* cancelled)
{
    *cancelled = false;
    const ImportFileKind kind = ImportFileKindOf(importer.kind);
    const MV_String title = LocalString(StringList::DialogTexts, OpenTitle);
    MV_List<MV_String> paths;
    if (importer.mode == 2) {
        FileTypeManager types("Module");
        MV_List<UInt32> ids;
        ids.Insert(types.AddType({MV_String(kind.description), MV_String(kind.extensions),
                                  FileTypeCreator, FileTypeText, FileTypeIcon}),
                   -1);
        if (!ShowOpenFilesDialog(types, &paths, nullptr, title, ids, nullptr)) {
            *cancelled = true;
            return true;
        }
    } else {
        MV_String path;
        if (!AskOpenFileOfType(&path, kind.description, kind.extensions, FileTypeText, title,
                               nullptr)) {
            *cancelled = true;
            return true;
        }
        paths.Insert(path, -1);
    }
    for (Int32 i = 0; i < paths.count; ++i)
        if (!HasOneOfExtensions(paths[i], kind.extensions))
            return false;
    if (importer.mode == 2)
        importer.files.Clear();
    for (Int32 i = 0; i < paths.count; ++i)
        importer.files.Insert(SOSIFileData(paths[i]), -1);
    return true;
}
