// import/DxfImportDlgs.h - the option dialogs of the DXF import: the layers read and those
// giving constraints, the drawing unit, the two filters, the link of lines and constraints, and
// the settings of the placed points and break lines.
//
// Both dialogs edit the importer in place: a click in the layer list or on a column's header
// icons writes the layer marks at once, every other item is read on OK and at the switch.
#pragma once

#include "DxfReader.h"

#include "dialogs/SettingsDialog.h"

// The record of a DXF option dialog: the dialog head, the importer, the values the next click
// on a column's header icons writes into every layer (both 1 when a dialog opens), and the
// last click in the layer list.
struct DxfImportRecord : SettingsDlgHead {
    BaseFileCls* importer = nullptr;
    UInt8 layerToggle = 1;
    UInt8 constraintToggle = 1;
    Int16 clickRow = 0;
    Int16 clickX = 0;
};

// True on OK; false on Cancel or the switch (switch flag in the record). Basic 32570, advanced
// 32510. OK refuses a unit scale that is not above 0 with message 76.
bool DxfImportBasicDlg(DxfImportRecord& record, DXFFileCls& importer);
bool DxfImportAdvancedDlg(DxfImportRecord& record, DXFFileCls& importer);
