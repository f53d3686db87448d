// import/ImportFrame.h - what the point importers share around their readers: the open-file
// dialogs with their file types, the file of an importer's kind, the results dialog loop, the
// distance filter of the text and grid importers; the offset of the last confirmed import,
// ImportOffset, is in ImportServices.h.
//
// A file type is a description, its extensions (one, or several joined by ';': "TXT;XYZ"), the
// creator 'GSAC', a type code and an icon, kept by a FileTypeManager for the time of one dialog;
// the dialogs take the ids the manager gave. The host's open dialog shows the types of the ids
// as one filter.
#pragma once

#include "AscGridReader.h"
#include "BaseFileCls.h"
#include "ImportServices.h"
#include "TextPointReader.h"

#include "common/MVList.h"
#include "common/MVString.h"

#include "HostApi.h"
#include "HostIO.h"

#include <vector>

// The host location of a path; every reader and writer of the importers opens files through it.
IO::Location ToLocation(const MV_String& path);

// --- file types and the open-file dialogs ----------------------------------------------------

struct FileTypeInfo {
    MV_String description;
    MV_String extensions;   // "TXT", or several joined by ';'
    UInt32 creator = 0;     // 'GSAC'
    UInt32 typeCode = 0;    // 'TEXT'
    Int32 icon = 0;
};

// The file types of one dialog; ids from 1 in the order of AddType.
class FileTypeManager {
public:
    explicit FileTypeManager(const char* name) : name_(name) {}
    UInt32 AddType(const FileTypeInfo& type);
    // The type of an id; null for an id the manager did not give.
    const FileTypeInfo* Find(UInt32 id) const;
    const MV_String& Name() const { return name_; }

private:
    MV_String name_;
    std::vector<FileTypeInfo> types_;
};

// The file type code and icon of every type the importers offer.
constexpr UInt32 FileTypeCreator = 0x47534143;  // 'GSAC'
constexpr UInt32 FileTypeText = 0x54455854;     // 'TEXT'
constexpr Int32 FileTypeIcon = 145;

// The open dialog with the types of typeIds as its filter, the title when it is not empty and
// startFolder (null: none). True when a file was chosen: *path becomes its path without a
// trailing separator and *chosenFilter (may be null) the id whose extensions hold the file's
// (the first id when none does). False on cancel, *path untouched.
bool ShowOpenFileDialog(const FileTypeManager& types, MV_String* path,
                        const MV_String* startFolder, const MV_String& title,
                        const MV_List<UInt32>& typeIds, UInt32* chosenFilter);
// The same with several files: on confirmation *paths is emptied and receives every chosen
// path in the dialog's order.
bool ShowOpenFilesDialog(const FileTypeManager& types, MV_List<MV_String>* paths,
                         const MV_String* startFolder, const MV_String& title,
                         const MV_List<UInt32>& typeIds, UInt32* chosenFilter);
// The save dialog, its twin: the title when it is not empty, startFolder and the proposed
// file name defaultName (each null: none). True when a file was chosen (*path its path without
// a trailing separator, *chosenFilter, may be null, the first id); false on cancel.
bool ShowSaveFileDialog(const FileTypeManager& types, MV_String* path, const MV_String* defaultName,
                        const MV_String* startFolder, const MV_String& title,
                        const MV_List<UInt32>& typeIds, UInt32* chosenFilter);
// One file of one type (description, extensions, 'GSAC', typeCode, icon 145) through a manager
// named "Module" made for the call. True when a file was chosen (*path set).
bool AskOpenFileOfType(MV_String* path, const char* description, const char* extensions,
                       UInt32 typeCode, const MV_String& title, const MV_String* startFolder);

// --- the importer's file ---------------------------------------------------------------------

// What the open dialog of an importer kind offers: 0 text point files (TXT, XYZ, CSV, PTS,
// DAT), 1 ESRI ASCII grids (ASC), 2 DXF, 3 SOSI; another kind offers every file and accepts
// names without an extension.
struct ImportFileKind {
    const char* description;
    const char* extensions;
};
ImportFileKind ImportFileKindOf(Int16 kind);
// Whether the path's extension (after the last '.' of the file name) is one of the ';'-joined
// extensions, in any letter case.
bool HasOneOfExtensions(const MV_String& path, const char* extensions);

// The open dialog for the importer's kind, titled "Open..." (entry 2 of the dialog texts). True
// when nothing was chosen (*cancelled set) or when the chosen file has one of the kind's
// extensions (the importer's path set); false for a file of another extension.
bool AskImportFile(BaseFileCls& importer, bool* cancelled);

// --- results ---------------------------------------------------------------------------------

// The results dialog pair on the importer, basic dialog first: 0 confirmed (also by "Import
// again...", which sets the importer's flag), 1 cancelled.
Int32 ImportResultsLoop(BaseFileCls& importer);

// --- the distance filter ---------------------------------------------------------------------

// The distance filter over the importer's buckets into its point list: with the filter distance
// d, each bucket is sorted (ascending x, equal x by code) and every point lying within d of a
// kept earlier one in x and in y (a square window, bounds included) is dropped; then the buckets
// are joined in order and, with more than one bucket, the joined list is sorted and swept once
// more. |d| below 1e-7 only joins the buckets. Points imported := the points left; the extent
// is computed anew when a point was dropped. progress (may be null) gets one step per bucket and
// one for the last pass. False when memory ran out.
bool FilterAscPoints(ASCFile::ASCFileCls& importer, ReadProgress* progress);
bool FilterTextFilePoints(TextFileCls& importer, ReadProgress* progress);
