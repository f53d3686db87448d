// import/TextExportFake.cpp - fakes of import/TextExport.h: each records its call
// (common/FakeCalls.h) and answers by the number set for it. The real export
// replaces them and deletes this file.
#include "TextExport.h"

#include "common/FakeCalls.h"

bool AskSaveTextFile(TextExportRec& /*record*/, bool& cancelled)
{
    const Int32 result = RecordFake("AskSaveTextFile", nullptr);
    cancelled = result == 0;
    return result == 0 || result == 1;
}

bool ExportMeshToText(TextExportRec& /*record*/, const API_Element& terrain, bool& cancelled)
{
    const Int32 result = RecordFake("ExportMeshToText", &terrain);
    cancelled = result == 2;
    return result == 0 || result == 2;
}
