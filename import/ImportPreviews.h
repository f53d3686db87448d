// import/ImportPreviews.h - the previews of the text point and grid option dialogs.
//
// Each option dialog shows the first lines of the chosen file twice: as text in a rich edit,
// with blanks and tabs made visible, and split into the fields the import will read, in a list
// with one column per field, the coordinates converted by the chosen unit. The text is filled
// when a dialog opens; the list at every change of an option it depends on (delimiter, N, the
// other character, layout, x - y reversed, unit, skip first row).
//
// A filler reads the lines again from the file's start and rebuilds the list from the dialog's
// items as they stand, or, with fromRecord, takes the delimiter character from the importer (as
// guessed or accepted last). Reading the dialog, a filler stores the dialog's delimiter kind
// (and, for a run of blanks, N) in the importer.
#pragma once

#include "ImportLines.h"
#include "ImportOptionDlgs.h"

// The preview lines as the rich edit shows them: every blank as U+2022, every tab as U+00BB and
// three blanks, each line followed by CR LF.
MV_String PreviewRawText(const MV_List<MV_String>& lines);

// One line of the field preview in column layout 1 to 7 (any other as 3, "x y z"): the line is
// split at the delimiter and its slots joined by tabs in the layout's order; x and y (and z in
// layouts 1 to 3) as numbers times the unit factor in %g form, z of layouts 6 and 7, code and
// comment as their text. A missing field reads "0.0" for a coordinate and a blank for a text;
// with swap the x slot reads the y field and the y slot the x field.
void FormatPreviewLine(Int32 layout, char delimiter, bool swap, double unitFactor,
                       MV_String& line);

// The row of the basic grid preview: the grid point of the first value of the preview row at
// index row (from 0, the grid's top row first), "x<TAB>y<TAB>z" times the unit factor; with swap
// the x and y columns exchanged.
void FormatAscPreviewRow(const AscPreviewHeader& header, Int32 row, char delimiter, bool swap,
                         double unitFactor, MV_String& line);

// The first character of the item's text in the system code page; 0 for an empty text.
char FirstItemCharacter(Int16 dialId, Int16 item);

// The fillers of the four option dialogs (record: the open dialog); withText fills the rich
// edit too.
void FillTextImportPreview(ImportOptionsRecord& record, TextFileCls& importer, bool fromRecord,
                           bool withText);
void FillTextAdvancedPreview(ImportOptionsRecord& record, TextFileCls& importer,
                             bool fromRecord, bool withText);
void FillAscBasicPreview(ImportOptionsRecord& record, ASCFile::ASCFileCls& importer,
                         bool fromRecord, bool withText);
void FillAscAdvancedPreview(ImportOptionsRecord& record, ASCFile::ASCFileCls& importer,
                            bool fromRecord, bool withText);
