// import/ImportFilesFake.cpp - fakes of the importers' operations of import/ImportFiles.h: each
// records its call (common/FakeCalls.h) and answers the outcome a test queued for it (by default
// success, not cancelled, no value). The real readers and placers replace them and delete this
// file, one operation with each importer.
#include "ImportFiles.h"

#include "common/FakeCalls.h"

namespace {

bool TakeRead(const char* operation, bool* cancelled)
{
    const FakeOutcome outcome = TakeFakeOutcome(operation);
    if (outcome.cancel && cancelled != nullptr)
        *cancelled = true;
    return outcome.result;
}

}  // namespace

void ShpImportTerrain(ShpImportRec& /*record*/)
{
    TakeFakeOutcome("ShpImportTerrain");
}

void ShpImportObjects(ShpImportRec& /*record*/)
{
    TakeFakeOutcome("ShpImportObjects");
}

bool AskSosiFiles(SOSIFileCls& /*importer*/, bool* cancelled)
{
    return TakeRead("AskSosiFiles", cancelled);
}


