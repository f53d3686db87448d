// import/TextExport.h - the terrain export to a text point file.
//
// One line per point: the two plan coordinates in the chosen order and the height, each in C
// fixed-point notation with the host's number of decimals ("%g" for a negative number), cut by
// tabs, every line ended by CR LF; plain ASCII, no header. Source 0 writes the mesh's outline
// (each contour's vertices once, without its closing repetition) and then its level points,
// heights plus the mesh level; source 1 the vertices of the mesh's 3D model, whose heights are
// project heights already. The file is written once, through a name beside it that takes the
// file's name only when the whole text was written.
#pragma once

#include "common/MVString.h"
#include "common/SettingsStore.h"

#include "HostElements.h"

#include <string>

// The export's record. The command starts with source 0 and order 1.
struct TxtExportRec {
    API_Element mesh{};
    MV_String path;      // the destination's full path
    Int16 decimals = 0;  // from the host's preferences, after the dialogs
    UInt8 source = 0;    // 0 the mesh's own points, 1 the points of its 3D model
    UInt8 order = 1;     // 1 x before y, 0 y before x
};

// The lines of an export, each ended by CR LF, and their number. Without a write step the
// whole text is kept; with one it is handed on in pieces of 1 MiB as it grows, and code keeps
// the first failed piece's file code.
struct TxtExportLines {
    std::string text;
    Int32 count = 0;
    const FileWriteStep* write = nullptr;
    UInt32 code = 0;
};

// The save dialog for a text file titled "Save as...", proposing "No Title". Cancelled: true
// with cancelled set. A chosen file is stored as the record's path; true when its extension is
// TXT in any letter case.
bool AskSaveTextFile(TxtExportRec& record, bool& cancelled);
// The save dialog over one file type (description, extension, 'GSAC', typeCode, icon 145). A
// non-empty default path gives the proposed name (after its last backslash) and the start
// folder (before it, when not empty). 1 when a file was chosen (*path set), 0 when cancelled.
Int32 AskSaveFileOfType(MV_String* path, const MV_String& description, const MV_String& extension,
                        UInt32 typeCode, const MV_String& title, const MV_String& defaultPath);
// The text before the last backslash, with it when withSeparator; without a backslash a single
// backslash with the flag, else empty; an empty path gives an empty folder.
MV_String FolderFromPath(const MV_String& path, bool withSeparator);

// The options dialogs, the preferences' decimals, the text and the file. 1 when written or when
// the options were cancelled (cancelled set); 0 on any failure, with no file written.
Int32 ExportMeshToText(TxtExportRec& record, const API_Element& mesh, bool& cancelled);
// The options pair, basic dialog first: 0 confirmed, 1 cancelled.
Int32 ShowTxtExportDialogs(TxtExportRec& record);
// The lines of the record's mesh by its source; false when the memo or the 3D model cannot be
// read, the memo's lists do not hold what its counts say, the model has no vertices, or a
// piece could not be written.
bool ComposeMeshText(const TxtExportRec& record, TxtExportLines& lines);
// The lines written as the whole content of the record's path, through a file beside it that
// takes its name only when every line was written; false when not written (nothing replaced).
bool WriteMeshTextFile(const TxtExportRec& record);

// Appends the value as printf's "%.<decimals>f" in the C locale, or "%g" for negative decimals.
void AppendFixedReal(std::string& text, double value, Int32 decimals);
