// import/ImportResultsDlgsFake.cpp - fakes of the SOSI dialogs of import/ImportResultsDlgs.h:
// each records its call (common/FakeCalls.h). The SOSI result dialogs are small dialogs of the
// add-on's resources with OK (1), Cancel (2) and "Import again..." (4), which sets the
// importer's import-again flag and confirms; the coordinate locator answers the outcome a test
// queued for it. The real dialogs replace them and delete this file.
#include "ImportResultsDlgs.h"

#include "common/FakeCalls.h"

namespace {

enum ResultsItem : Int16 {
    ResultsItem_OK = 1,
    ResultsItem_Cancel = 2,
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

bool ShowResults(const char* operation, Int16 dialogId, ImportResultsRecord& record,
                 BaseFileCls& importer)
{
    TakeFakeOutcome(operation);
    record.importer = &importer;
    return RunSettingsDlgModal(dialogId, ResultsDlgProc, &record) == ResultsItem_OK;
}

}  // namespace

bool SosiResultsFilterDlg(ImportResultsRecord& record, SOSIFileCls& importer)
{
    return ShowResults("SosiResultsFilterDlg", 32544, record, importer);
}

bool SosiResultsDlg(ImportResultsRecord& record, SOSIFileCls& importer)
{
    return ShowResults("SosiResultsDlg", 32540, record, importer);
}

bool CoordinateLocatorDlg(LocatorRec& /*locator*/)
{
    return TakeFakeOutcome("CoordinateLocatorDlg").result;
}
