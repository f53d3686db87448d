// dialogs/ImportChoiceDlgsFake.cpp - fakes of the choice dialogs of dialogs/ImportChoiceDlgs.h:
// each records its call (common/FakeCalls.h) and answers the outcome a test queued for it (the
// value, when not 0, as the choice). The real dialogs replace them and
// delete this file.
#include "ImportChoiceDlgs.h"

#include "common/FakeCalls.h"

namespace {

bool TakeChoice(const char* operation, Int16* choice)
{
    const FakeOutcome outcome = TakeFakeOutcome(operation);
    if (outcome.value != 0)
        *choice = Int16(outcome.value);
    return outcome.result;
}

}  // namespace

bool ShapeImportChoiceDlg(Int16* choice)
{
    return TakeChoice("ShapeImportChoiceDlg", choice);
}
