// import/ImportOptionDlgs.h - the option dialogs of the text point and grid imports, and the
// loop every basic and advanced pair of the import dialogs runs.
//
// They belong with the settings dialogs, but they take the importers' records, which the
// dialogs layer below cannot see: they live in the import layer.
//
// Each dialog edits its importer in place: the guess of the file's format when the first dialog
// of a reading opens, then the unit at every change of its pop-up, and every other option on OK
// or the switch. Both show the file's first lines (import/ImportPreviews.h).
#pragma once

#include "AscGridReader.h"
#include "TextPointReader.h"

#include "dialogs/SettingsDialog.h"

// The record of an option dialog: the dialog head and the importer it edits.
struct ImportOptionsRecord : SettingsDlgHead {
    BaseFileCls* importer = nullptr;
};

// True on OK; false on Cancel or the switch (switch flag in the record). The text dialogs are
// 32568 and 32500; the grid's basic dialog 32577 has no switch, so its advanced dialog 32576 is
// shown only by a caller that asks for it.
bool TextImportBasicDlg(ImportOptionsRecord& record, TextFileCls& importer);
bool TextImportAdvancedDlg(ImportOptionsRecord& record, TextFileCls& importer);
bool AscImportBasicDlg(ImportOptionsRecord& record, ASCFile::ASCFileCls& importer);
bool AscImportAdvancedDlg(ImportOptionsRecord& record, ASCFile::ASCFileCls& importer);

// The column layout (1 to 7) the open dialog shows: the entry of the basic text dialog's layout
// pop-up, or the checked layout radio of the advanced one; 0 for none.
Int32 ColumnFormatFromPopup(const ImportOptionsRecord& record);
Int32 ColumnFormatFromRadio(const ImportOptionsRecord& record);

// Runs an import dialog of the add-on's resources modally on a record of the importer (a
// record with an importer field); true when it closed with OK.
template <typename Record>
bool ShowImportDialog(Int16 dialogId, DGDialCallBack proc, Record& record, BaseFileCls& importer)
{
    record.importer = &importer;
    return RunSettingsDlgModal(dialogId, proc, &record) == 1;
}

// The loop of a pair: both records start unplaced, the basic dialog first; OK in either ends
// with 0; a switch shows the other dialog at this one's position; Cancel or a close without a
// switch ends with 1. showBasic / showAdvanced: bool(Record&).
template <typename Record, typename ShowBasic, typename ShowAdvanced>
Int32 RunImportDialogPair(ShowBasic&& showBasic, ShowAdvanced&& showAdvanced)
{
    Record basic;
    Record advanced;
    for (;;) {
        basic.switchRequested = 0;
        if (showBasic(basic))
            return 0;
        if (basic.switchRequested == 0)
            return 1;
        CopyDialogPosition(advanced, basic);
        advanced.switchRequested = 0;
        if (showAdvanced(advanced))
            return 0;
        if (advanced.switchRequested == 0)
            return 1;
        CopyDialogPosition(basic, advanced);
    }
}
