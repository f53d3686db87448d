// import/ImportResultsDlgs.h - the import results dialogs, the SOSI results dialogs
// and the coordinate locator dialog.
//
// They belong with the settings dialogs, but they take the importers' records
// (BaseFileCls, SOSIFileCls, LocatorRec), which the dialogs layer below cannot see: they live in
// the import layer. Fakes until the dialogs land (ImportResultsDlgsFake.cpp).
#pragma once

#include "ImportFiles.h"

#include "dialogs/SettingsDialog.h"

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
// The coordinate locator's values; true on OK with the record changed.
bool CoordinateLocatorDlg(LocatorRec& locator);
