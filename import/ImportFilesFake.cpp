// import/ImportFilesFake.cpp - fakes of the importers' operations of import/ImportFiles.h: each
// records its call (common/FakeCalls.h) and answers the outcome a test queued for it (by default
// success, not cancelled, no value). AskImportFile does its job in small: it shows the host's
// open dialog with the kind's filter. The real readers and placers replace
// them and delete this file, one operation with each importer.
#include "ImportFiles.h"

#include "common/FakeCalls.h"
#include "common/Language.h"
#include "common/ResString.h"
#include "common/SettingsStore.h"

#include "HostFileDialogs.h"

namespace {

bool TakeRead(const char* operation, bool* cancelled)
{
    const FakeOutcome outcome = TakeFakeOutcome(operation);
    if (outcome.cancel && cancelled != nullptr)
        *cancelled = true;
    return outcome.result;
}

struct FileKind {
    const char* description;
    const char* extension;
};

constexpr FileKind FileKinds[] = {
    {"Text Files", "TXT"}, {"ASC Files", "ASC"}, {"DXF Files", "DXF"}, {"SOSI Files", "SOS"}};

constexpr Int16 ImportTextsList = 32540;
constexpr Int16 OpenTitleEntry = 2;

}  // namespace

bool AskImportFile(BaseFileCls& importer, bool* cancelled)
{
    TakeFakeOutcome("AskImportFile");
    const FileKind& kind = FileKinds[importer.kind >= 0 && importer.kind <= 3 ? importer.kind : 0];
    const MV_String description(kind.description);
    const DGFileFilter filter{TextUnits(description), kind.extension};
    const MV_String title = LoadResString(Int16(ImportTextsList + LanguageIndex), OpenTitleEntry);
    IO::Location file;
    if (!DGOpenFileDialog(TextUnits(title), &filter, nullptr, &file)) {
        *cancelled = true;
        return true;
    }
    const MV_String path = LocationToString(file);
    const MV_String dotted = MV_String(".") + kind.extension;
    if (!path.ToUpper().EndsWith(dotted))
        return false;
    importer.path = path;
    return true;
}

bool PlaceTextFilePoints(TextFileCls& /*importer*/)
{
    return TakeFakeOutcome("PlaceTextFilePoints").result;
}

bool PlaceImportedPoints(ASCFile::ASCFileCls& /*importer*/)
{
    return TakeFakeOutcome("PlaceImportedPoints").result;
}

bool ReadDxfFile(DXFFileCls& /*importer*/, bool* cancelled, Int32* message)
{
    const FakeOutcome outcome = TakeFakeOutcome("ReadDxfFile");
    if (outcome.cancel)
        *cancelled = true;
    if (outcome.value != 0)
        *message = outcome.value;
    return outcome.result;
}

bool PlaceDxfElements(DXFFileCls& /*importer*/)
{
    return TakeFakeOutcome("PlaceDxfElements").result;
}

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

bool SosiRead(SOSIFileCls& /*importer*/, bool* cancelled)
{
    return TakeRead("SosiRead", cancelled);
}

void SosiAssembleObjects(SOSIFileCls& /*importer*/)
{
    TakeFakeOutcome("SosiAssembleObjects");
}

void SosiComputeExtents(SOSIFileCls& /*importer*/)
{
    TakeFakeOutcome("SosiComputeExtents");
}

void SosiFindLocatorDatabases(SOSIFileCls& /*importer*/)
{
    TakeFakeOutcome("SosiFindLocatorDatabases");
}

void SosiFilterContourLines(SOSIFileCls& /*importer*/)
{
    TakeFakeOutcome("SosiFilterContourLines");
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
