// import/ShpImportDlgs.h - the option dialogs of the two shapefile imports and their results
// page: the GIS object pair (basic 32571, advanced 32532) and the terrain pair (basic 32572,
// advanced 32535), each with one tab page (basic 32573, advanced 32531) showing the counts, the
// data's position and the import area.
//
// The dialogs edit the import record's options in place: OK and the switch write the node
// distance, the flags, the chosen object and height field, and the import area; the page writes
// the offset at once when the data's lower-left corner is typed or "Use previous offset" is
// pressed. Every coordinate item shows a value minus the offset and stores it plus the offset;
// the import area is kept in order and inside the data's extent at every change.
//
// The pop-ups show the stored choice again when a dialog opens (after a switch the other dialog
// shows what was chosen); the height field pop-up offers the fields of real-number kind only,
// "----" when there is none, and a choice names a field of that kind.
#pragma once

#include "ShpRecords.h"

#include "dialogs/SettingsDialog.h"

// The record of each option dialog: the dialog head, the id of the open tab page (0 while the
// dialog is closed), the import and the names of its real-number fields (built when the dialog
// is shown).
struct ShapeImportDlgData : SettingsDlgHead {
    Int16 pageId = 0;
    ShpImportRec* target = nullptr;
    MV_List<MV_String> realFieldNames;
};

// True on OK; false on Cancel or the switch (switch flag in the record).
bool ShapeGisImportBasicDlg(ShapeImportDlgData& data, ShpImportRec& record);
bool ShapeGisImportAdvancedDlg(ShapeImportDlgData& data, ShpImportRec& record);
bool ShapeTerrainImportBasicDlg(ShapeImportDlgData& data, ShpImportRec& record);
bool ShapeTerrainImportAdvancedDlg(ShapeImportDlgData& data, ShpImportRec& record);

// The loops of the pairs, basic dialog first: 0 confirmed, 1 cancelled.
Int32 ShpGisOptionsLoop(ShpImportRec& record);
Int32 ShpTerrainOptionsLoop(ShpImportRec& record);
