// shell/PendingImports.cpp - the stand-ins of the importers' operations and the import dialogs.
#include "PendingImports.h"

#include "common/Language.h"
#include "common/ResString.h"
#include "common/SettingsStore.h"

#include "HostFileDialogs.h"

#include <deque>
#include <map>

namespace {

// Both members go by the operation's name as text. A name queued with a different spelling than
// the one given to Take leaves an outcome that is not taken.
struct PendingState {
    std::vector<std::string> log;
    std::map<std::string, std::deque<PendingImports::Outcome>> outcomes;
};

PendingState& State()
{
    // Built on first use and kept until the program ends, so the log and leftover outcomes carry
    // over from one scenario to the next unless Reset is called.
    static PendingState state;
    return state;
}

// Records the call and hands out its outcome.
PendingImports::Outcome Take(const char* operation)
{
    PendingState& state = State();
    // Logged before the queue is looked at, so a call counts even when no outcome was queued for
    // it.
    state.log.emplace_back(operation);
    // Indexing creates an empty queue for a new name. The empty case then answers a default
    // Outcome: success, not cancelled, value 0.
    std::deque<PendingImports::Outcome>& queued = state.outcomes[operation];
    if (queued.empty())
        return {};
    // Copied before pop_front, which destroys the queued entry. With one failure queued, the first
    // call fails and the second succeeds by default.
    const PendingImports::Outcome outcome = queued.front();
    queued.pop_front();
    return outcome;
}

// The flag is only ever raised here, so the caller must start it at false. Cancel and result are
// independent: an outcome with just cancel set returns true with *cancelled true.
bool TakeRead(const char* operation, bool* cancelled)
{
    const PendingImports::Outcome outcome = Take(operation);
    if (outcome.cancel && cancelled != nullptr)
        *cancelled = true;
    return outcome.result;
}

struct FileKind {
    const char* description;
    const char* extension;
};

// Indexed by the importer's kind, so the order is fixed: kind 0 picks TXT and kind 3 picks SOS.
constexpr FileKind FileKinds[] = {
    {"Text Files", "TXT"}, {"ASC Files", "ASC"}, {"DXF Files", "DXF"}, {"SOSI Files", "SOS"}};

// The base of a run of text lists, one per language: LanguageIndex 2 reads list 32542.
constexpr Int16 ImportTextsList = 32540;
constexpr Int16 OpenTitleEntry = 2;

// --- the result dialogs ---

enum ResultsItem : Int16 {
    ResultsItem_OK = 1,
    ResultsItem_Cancel = 2,
    ResultsItem_Switch = 3,
    ResultsItem_ImportAgain = 4,
};

Int16 ResultsClick(SettingsDlgHead& data, Int16 item)
{
    switch (item) {
    case ResultsItem_OK:
        return item;
    case ResultsItem_Cancel:
        // Cancel and the switch both close with the Cancel item, and this flag is what tells them
        // apart. A value left from an earlier switch would make a plain cancel look like another
        // one.
        data.switchRequested = 0;
        return item;
    case ResultsItem_Switch:
        SaveDialogPosition(data);
        data.switchRequested = 1;
        return ResultsItem_Cancel;
    case ResultsItem_ImportAgain:
        // The cast holds only because ShowResults runs this dialog with an ImportResultsRecord.
        // Since OK is returned, the caller has to look at importAgain to tell a repeat from a
        // plain confirmation.
        static_cast<ImportResultsRecord&>(data).importer->importAgain = 1;
        return ResultsItem_OK;
    default:
        return 0;
    }
}

// Filled by position, so a change in the field order of SettingsDlgHandlers must be followed here.
// Of the handlers, only the click handler is set.
constexpr SettingsDlgHandlers ResultsHandlers = {
    300, 130, nullptr, nullptr, ResultsClick, nullptr, nullptr, nullptr, nullptr};

Int16 ResultsDlgProc(Int16 message, Int16 dialId, Int16 item, void* userData, void* msgData)
{
    return DispatchSettingsDlgMessage(ResultsHandlers, message, dialId, item, userData, msgData);
}

// clearAgain: the import-again flag is cleared before the dialog shows.
bool ShowResults(const char* operation, Int16 dialogId, ImportResultsRecord& record,
                 BaseFileCls& importer, bool clearAgain)
{
    // Called for the log entry alone. The outcome is dropped, because the user's click in the
    // dialog decides the result.
    Take(operation);
    // Must be set before the dialog runs, since ResultsClick follows this pointer. The record does
    // not own the importer, which has to outlive its use through the record.
    record.importer = &importer;
    if (clearAgain)
        importer.importAgain = 0;
    return RunSettingsDlgModal(dialogId, ResultsDlgProc, &record) == ResultsItem_OK;
}

bool TakeChoice(const char* operation, Int16* choice)
{
    const PendingImports::Outcome outcome = Take(operation);
    // Value 0 leaves the caller's preset choice standing. Another value is written even when the
    // outcome's result is false.
    if (outcome.value != 0)
        *choice = Int16(outcome.value);
    return outcome.result;
}

}  // namespace

namespace PendingImports {

// The reference is to the live log: it grows with later calls and is emptied by Reset. Copy it to
// keep a snapshot.
const std::vector<std::string>& CallLog()
{
    return State().log;
}

Int32 CallCount(const std::string& operation)
{
    Int32 n = 0;
    for (const std::string& call : State().log)
        n += call == operation ? 1 : 0;
    return n;
}

void QueueOutcome(const std::string& operation, const Outcome& outcome)
{
    State().outcomes[operation].push_back(outcome);
}

void Reset()
{
    State().log.clear();
    State().outcomes.clear();
}

}  // namespace PendingImports

// --- the importers' operations ---

bool AskImportFile(BaseFileCls& importer, bool* cancelled)
{
    // Logged only; a queued outcome is used up without effect, as the host's dialog and the
    // extension check decide the answer.
    Take("AskImportFile");
    // A kind outside 0 to 3 falls back to the first entry, so kind 7 asks for a TXT file instead
    // of reading past the table.
    const FileKind& kind = FileKinds[importer.kind >= 0 && importer.kind <= 3 ? importer.kind : 0];
    const MV_String description(kind.description);
    const DGFileFilter filter{TextUnits(description), kind.extension};
    const MV_String title = LoadResString(Int16(ImportTextsList + LanguageIndex), OpenTitleEntry);
    IO::Location file;
    // Closing the dialog without a file returns true with *cancelled set, which keeps false for a
    // file of the wrong type.
    if (!DGOpenFileDialog(TextUnits(title), &filter, nullptr, &file)) {
        *cancelled = true;
        return true;
    }
    const MV_String path = LocationToString(file);
    const MV_String dotted = MV_String(".") + kind.extension;
    // Only the comparison uses upper case, so "points.txt" passes for TXT and "points.txt.bak"
    // does not. The importer's path is stored as chosen, and only after this check.
    if (!path.ToUpper().EndsWith(dotted))
        return false;
    importer.path = path;
    return true;
}

bool TextFileRead(TextFileCls& /*importer*/, bool* cancelled)
{
    return TakeRead("TextFileRead", cancelled);
}

bool ImportAscFile(ASCFile::ASCFileCls& /*importer*/, bool* cancelled)
{
    return TakeRead("ImportAscFile", cancelled);
}

bool PlaceTextFilePoints(TextFileCls& /*importer*/)
{
    return Take("PlaceTextFilePoints").result;
}

bool PlaceImportedPoints(ASCFile::ASCFileCls& /*importer*/)
{
    return Take("PlaceImportedPoints").result;
}

bool ReadDxfFile(DXFFileCls& /*importer*/, bool* cancelled, Int32* message)
{
    const PendingImports::Outcome outcome = Take("ReadDxfFile");
    if (outcome.cancel)
        *cancelled = true;
    // The message is written only for a nonzero value, so a number the caller preset survives
    // otherwise. Both pointers are used without a null test and must be valid.
    if (outcome.value != 0)
        *message = outcome.value;
    return outcome.result;
}

bool PlaceDxfElements(DXFFileCls& /*importer*/)
{
    return Take("PlaceDxfElements").result;
}

void ShpImportTerrain(ShpImportRec& /*record*/)
{
    // The outcome is taken but not reported, as there is no return value to carry it. The log
    // entry is the only effect.
    Take("ShpImportTerrain");
}

void ShpImportObjects(ShpImportRec& /*record*/)
{
    Take("ShpImportObjects");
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
    Take("SosiAssembleObjects");
}

void SosiComputeExtents(SOSIFileCls& /*importer*/)
{
    Take("SosiComputeExtents");
}

void SosiFindLocatorDatabases(SOSIFileCls& /*importer*/)
{
    Take("SosiFindLocatorDatabases");
}

void SosiFilterContourLines(SOSIFileCls& /*importer*/)
{
    Take("SosiFilterContourLines");
}

bool AskCurveSegmentation(SOSIFileCls& /*importer*/)
{
    return Take("AskCurveSegmentation").result;
}

bool SosiAskObjectSettings(SOSIFileCls& /*importer*/)
{
    return Take("SosiAskObjectSettings").result;
}

void SosiCreateElements(SOSIFileCls& importer, bool* created)
{
    const PendingImports::Outcome outcome = Take("SosiCreateElements");
    // Failure and creation are reported separately. A failed result with value 1 means some
    // element was created before the failure; with value 0 nothing was. A successful result always
    // counts as created.
    importer.elementFailed = outcome.result ? 0 : 1;
    *created = outcome.value != 0 || outcome.result;
}

bool ExchangeLocatorParams(API_AddParType** /*params*/, LocatorRec& /*record*/,
                           Int32 /*direction*/)
{
    return Take("ExchangeLocatorParams").result;
}

// --- the dialogs ---

bool ImportResultsBasicDlg(ImportResultsRecord& record, BaseFileCls& importer)
{
    // The last argument clears importAgain first, so after the return the flag tells about this
    // showing only.
    return ShowResults("ImportResultsBasicDlg", 32569, record, importer, true);
}

bool ImportResultsAdvancedDlg(ImportResultsRecord& record, BaseFileCls& importer)
{
    return ShowResults("ImportResultsAdvancedDlg", 32501, record, importer, true);
}

bool SosiResultsFilterDlg(ImportResultsRecord& record, SOSIFileCls& importer)
{
    // Passing false keeps importAgain as the caller left it, so whoever loops on the flag has to
    // clear it.
    return ShowResults("SosiResultsFilterDlg", 32544, record, importer, false);
}

bool SosiResultsDlg(ImportResultsRecord& record, SOSIFileCls& importer)
{
    return ShowResults("SosiResultsDlg", 32540, record, importer, false);
}

bool ShapeImportChoiceDlg(Int16* choice)
{
    return TakeChoice("ShapeImportChoiceDlg", choice);
}

bool SosiImportStepsDlg(Int16* choice)
{
    return TakeChoice("SosiImportStepsDlg", choice);
}

bool CoordinateLocatorDlg(LocatorRec& /*locator*/)
{
    return Take("CoordinateLocatorDlg").result;
}

GSErrCode ChangeElementMemo(API_Element& /*element*/, API_ElementMemo& /*memo*/)
{
    // The queued result is turned into a host code, with any failure becoming APIERR_GENERAL.
    // Neither the element nor the memo is changed.
    return Take("ChangeElementMemo").result ? NoError : APIERR_GENERAL;
}
