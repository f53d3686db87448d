// import/SosiDialogsFake.cpp - fakes of the SOSI mode dialogs of import/SosiDialogs.h: each
// records its call with the number of object types offered (common/FakeCalls.h) and answers the
// outcome a test queued (by default OK). They change no choice.
#include "SosiDialogs.h"

#include "common/FakeCalls.h"

namespace {

bool TakeDialog(const char* operation, const SOSIFileCls& importer)
{
    const FakeOutcome outcome = TakeFakeOutcome(operation);
    FakeCalls().back().count = importer.objectTypes.count;
    return outcome.result && !outcome.cancel;
}

}  // namespace

bool SosiObjectTypeDlg(SOSIFileCls& importer)
{
    return TakeDialog("SosiObjectTypeDlg", importer);
}

bool SOSIDlg::Run()
{
    return TakeDialog(mode_ == 1 ? "SOSIGDLDlg" : "SOSI2DDlg", importer_);
}
