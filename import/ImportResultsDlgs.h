// import/ImportResultsDlgs.h - the import results dialogs, the SOSI results dialogs
// and the coordinate locator dialog.
//
// They belong with the settings dialogs, but they take the importers' records
// (BaseFileCls, SOSIFileCls, LocatorRec), which the dialogs layer below cannot see: they live in
// the import layer.
//
// The point imports' result dialogs (basic 32569, advanced 32501) show the counts of a reading
// (the advice to filter from 5001 imported points on) and place the data: coordinates show
// minus the importer's offset and are stored plus it; typing the data's lower-left corner moves
// the offset; "Use previous offset" takes ImportOffset; the limited import area is kept in
// order and inside the data's extent; "Import again..." sets the flag and confirms.
#pragma once

#include "ImportFiles.h"

#include "dialogs/SettingsDialog.h"

// The record of a result dialog: the dialog head and the importer it shows.
struct ImportResultsRecord : SettingsDlgHead {
    BaseFileCls* importer = nullptr;
    double entryOffset[2] = {0.0, 0.0};  // SOSI: the importer's offset when the dialog opened
};

// The result dialogs: true on OK (and on "Import again..."), false on Cancel or the switch
// (switch flag in the record). Every showing of the pair clears the import-again flag first;
// the SOSI dialogs only set it.
bool ImportResultsBasicDlg(ImportResultsRecord& record, BaseFileCls& importer);
bool ImportResultsAdvancedDlg(ImportResultsRecord& record, BaseFileCls& importer);
// The data's extent and the limited area, each minus the offset, into the open basic or
// advanced dialog's items.
void ExtentsToItems(ImportResultsRecord& record);
void ExtentsToItemsAdvanced(ImportResultsRecord& record);
// The SOSI results (32540) and, in the terrain import, the results with the contour altitude
// filter before them (32544): the counts in full, the terrain position and the limited area as
// in the point imports, "Import again..." (sets the flag and closes without the accept step),
// the coordinate locator's items (hidden in the drawing import, disabled without a database
// holding a locator). The filter check box takes effect at once; the two altitudes and the
// equidistance (shown as the importer has them) only with OK. True on OK.
bool SosiResultsFilterDlg(ImportResultsRecord& record, SOSIFileCls& importer);
bool SosiResultsDlg(ImportResultsRecord& record, SOSIFileCls& importer);
// The coordinate locator's values (32541): world coordinates, marker and text settings, the
// style text "normale", "grassetto", "corsivo" or "grassetto e corsivo" as two check boxes
// (any other text checks both); true on OK with the record changed.
bool CoordinateLocatorDlg(LocatorRec& locator);
