// import/ImportResultsDlgsFake.cpp - fakes of the dialogs of import/ImportResultsDlgs.h: each
// records its call (common/FakeCalls.h). The result dialogs are small dialogs of the add-on's
// resources with OK (1), Cancel (2), the switch to the other dialog of the pair (3, the pairs
// only) and "Import again..." (4), which sets the importer's import-again flag and confirms; the
// coordinate locator answers the outcome a test queued for it. The real dialogs replace them and delete this file.
#include "ImportResultsDlgs.h"

#include "common/FakeCalls.h"

namespace {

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
        data.switchRequested = 0;
        return item;
    case ResultsItem_Switch:
        SaveDialogPosition(data);
        data.switchRequested = 1;
        return ResultsItem_Cancel;
    case ResultsItem_ImportAgain:
        static_cast<ImportResultsRecord&>(data).importer->importAgain = 1;
        return ResultsItem_OK;
    default:
        return 0;
    }
}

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
    TakeFakeOutcome(operation);
    record.importer = &importer;
    if (clearAgain)
        importer.importAgain = 0;
    return RunSettingsDlgModal(dialogId, ResultsDlgProc, &record) == ResultsItem_OK;
}

}  // namespace

bool ImportResultsBasicDlg(ImportResultsRecord& record, BaseFileCls& importer)
{
    return ShowResults("ImportResultsBasicDlg", 32569, record, importer, true);
}

bool ImportResultsAdvancedDlg(ImportResultsRecord& record, BaseFileCls& importer)
{
    return ShowResults("ImportResultsAdvancedDlg", 32501, record, importer, true);
}

bool SosiResultsFilterDlg(ImportResultsRecord& record, SOSIFileCls& importer)
{
    return ShowResults("SosiResultsFilterDlg", 32544, record, importer, false);
}

bool SosiResultsDlg(ImportResultsRecord& record, SOSIFileCls& importer)
{
    return ShowResults("SosiResultsDlg", 32540, record, importer, false);
}

bool CoordinateLocatorDlg(LocatorRec& /*locator*/)
{
    return TakeFakeOutcome("CoordinateLocatorDlg").result;
}
