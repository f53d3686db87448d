// import/TextExport.h - the terrain export to a text point file.
//
// Fakes until the export lands (TextExportFake.cpp): each logs its call and answers as said
// below by the number set for it.
#pragma once

#include "common/MVString.h"

#include "HostElements.h"

// The export's record: the file's path.
struct TextExportRec {
    MV_String path;
};

// The host's save dialog. The fake: number 0, the dialog was cancelled (true, cancelled set);
// 1, a ".TXT" name (true); any other, a name with another extension (false).
bool AskSaveTextFile(TextExportRec& record, bool& cancelled);
// The export options and the file. The fake: number 0, written (true); 2, cancelled in the
// options (true, cancelled set); any other, false.
bool ExportMeshToText(TextExportRec& record, const API_Element& terrain, bool& cancelled);
