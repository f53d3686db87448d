// import/ShpGisOptionsLoopFake.cpp - fakes of the shapefile import's file choice and of its
// object option pair (import/ShpObjects.h), until the shapefile import dialogs bring them. Each
// records its call (common/FakeCalls.h) and answers the outcome a test queued: the file choice
// keeps the path already in the reader and fails when cancelled; the option pair is confirmed
// with the outcome's value as the chosen object (0: "none of these"), or cancelled.
#include "ShpObjects.h"

#include "common/FakeCalls.h"

bool ShpSelectFile(ShpReaderRec& /*reader*/)
{
    const FakeOutcome outcome = TakeFakeOutcome("ShpSelectFile");
    return outcome.result && !outcome.cancel;
}

Int32 ShpGisOptionsLoop(ShpImportRec& record)
{
    const FakeOutcome outcome = TakeFakeOutcome("ShpGisOptionsLoop");
    if (outcome.cancel || !outcome.result)
        return 1;
    record.settings.chosenObject = outcome.value;
    return 0;
}
