// import/ImportOptionDlgsFake.cpp - fakes of the option dialogs of import/ImportOptionDlgs.h:
// each records its call (common/FakeCalls.h) and answers the outcome a test queued for it: by
// default OK; cancel set closes the dialog, value 1 asks for the other dialog of the pair. The
// real dialogs replace them and delete this file.
#include "ImportOptionDlgs.h"

#include "common/FakeCalls.h"

namespace {

bool ShowOptions(const char* operation, ImportOptionsRecord& record, BaseFileCls& importer)
{
    const FakeOutcome outcome = TakeFakeOutcome(operation);
    record.importer = &importer;
    if (outcome.value == 1) {
        record.switchRequested = 1;
        return false;
    }
    return outcome.result && !outcome.cancel;
}

}  // namespace

bool TextImportBasicDlg(ImportOptionsRecord& record, TextFileCls& importer)
{
    return ShowOptions("TextImportBasicDlg", record, importer);
}

bool TextImportAdvancedDlg(ImportOptionsRecord& record, TextFileCls& importer)
{
    return ShowOptions("TextImportAdvancedDlg", record, importer);
}

bool AscImportBasicDlg(ImportOptionsRecord& record, ASCFile::ASCFileCls& importer)
{
    return ShowOptions("AscImportBasicDlg", record, importer);
}

bool AscImportAdvancedDlg(ImportOptionsRecord& record, ASCFile::ASCFileCls& importer)
{
    return ShowOptions("AscImportAdvancedDlg", record, importer);
}
