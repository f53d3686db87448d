// import/ImportFilesFake.cpp - fakes of the importers' operations of import/ImportFiles.h: each
// records its call (common/FakeCalls.h) and answers the outcome a test queued for it (by default
// success, not cancelled, no value). The real readers and placers replace them and delete this
// file, one operation with each importer.
#include "ImportFiles.h"

#include "common/FakeCalls.h"

void SosiFindLocatorDatabases(SOSIFileCls& /*importer*/)
{
    TakeFakeOutcome("SosiFindLocatorDatabases");
}

bool AskCurveSegmentation(SOSIFileCls& /*importer*/)
{
    return TakeFakeOutcome("AskCurveSegmentation").result;
}

bool SosiAskObjectSettings(SOSIFileCls& /*importer*/)
{
    return TakeFakeOutcome("SosiAskObjectSettings").result;
}

void SosiCreateElements(SOSIFileCls& importer, bool* created)
{
    const FakeOutcome outcome = TakeFakeOutcome("SosiCreateElements");
    importer.elementFailed = outcome.result ? 0 : 1;
    *created = outcome.value != 0 || outcome.result;
}

bool ExchangeLocatorParams(API_AddParType** /*params*/, LocatorRec& /*record*/,
                           Int32 /*direction*/)
{
    return TakeFakeOutcome("ExchangeLocatorParams").result;
}
