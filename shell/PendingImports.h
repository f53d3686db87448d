// shell/PendingImports.h - stand-ins for the importers' readers and placers and the import
// dialogs that are not built yet.
//
// Each stand-in is the operation itself (import/ImportFiles.h, and the dialogs below), records
// its call in one log and returns the outcome a test queued for it (by default: success, not
// cancelled, no message). AskImportFile does its job in small: it shows the host's open dialog
// with the kind's filter. The result dialogs are small dialogs of the add-on's resources with
// OK (1), Cancel (2), the switch to the other dialog of the pair (3, the pairs only) and
// "Import again..." (4), which sets the importer's import-again flag and confirms. Delete an
// operation here when its importer or dialog arrives.
#pragma once

#include "dialogs/SettingsDialog.h"
#include "import/ImportFiles.h"

#include <string>
#include <vector>

namespace PendingImports {

struct Outcome {
    bool result = true;
    bool cancel = false;   // the operation's cancel flag is set
    Int32 value = 0;       // a message number (ReadDxfFile), a choice (choice dialogs, 0: as
                           // preset), whether an element was created (SosiCreateElements)
};

// The calls since the last Reset, each as the operation's name.
const std::vector<std::string>& CallLog();
Int32 CallCount(const std::string& operation);
// The next call of operation takes this outcome (queued outcomes are taken in order).
void QueueOutcome(const std::string& operation, const Outcome& outcome);
// Empties the log and the queued outcomes.
void Reset();

}  // namespace PendingImports

// The record of a result dialog: the dialog head and the importer it shows.
struct ImportResultsRecord : SettingsDlgHead {
    BaseFileCls* importer = nullptr;
};

// The result dialogs: true on OK (and on "Import again..."), false on Cancel or the switch
// (switch flag in the record). Every showing of the pair clears the import-again flag first;
// the SOSI dialogs only set it.
bool ImportResultsBasicDlg(ImportResultsRecord& record, BaseFileCls& importer);
bool ImportResultsAdvancedDlg(ImportResultsRecord& record, BaseFileCls& importer);
bool SosiResultsFilterDlg(ImportResultsRecord& record, SOSIFileCls& importer);
bool SosiResultsDlg(ImportResultsRecord& record, SOSIFileCls& importer);
// The choice dialogs: true when confirmed, *choice the chosen entry (from 1).
bool ShapeImportChoiceDlg(Int16* choice);
bool SosiImportStepsDlg(Int16* choice);
// The coordinate locator's values; true on OK with the record changed.
bool CoordinateLocatorDlg(LocatorRec& locator);
// Applies the memo's parameters to the element; a host error code.
GSErrCode ChangeElementMemo(API_Element& element, API_ElementMemo& memo);
