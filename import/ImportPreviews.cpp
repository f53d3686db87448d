// import/ImportPreviews.cpp - the raw text and the field list of the option dialogs' previews.
#include "ImportPreviews.h"

#include "dialogs/DialogServices.h"

#include "common/ResString.h"

#include "GSRoot.h"
#include "HostDialogs.h"

#include <string>

namespace {

// How a dialog's list shows the fields.
enum PreviewLayout {
    Layout_Popup,       // the layout pop-up of the basic text dialog
    Layout_Radios,      // the layout radios of the advanced text dialog
    Layout_XYZ,         // the advanced grid dialog: every row as "x y z"
    Layout_GridPoints,  // the basic grid dialog: the grid point of each row
};

// The items a preview reads and writes.
struct PreviewItems {
    Int16 rawText;
    Int16 list;
    Int16 delimiterPopup;  // 0: the delimiter radios
    Int16 radios[4];       // tab, semicolon, N or more spaces, other
    Int16 spacesEdit;
    Int16 otherEdit;
    Int16 swapCheck;
    Int16 skipCheck;       // 0: none
    PreviewLayout layout;
};

constexpr PreviewItems TextBasicPreview = {4, 6, 18, {0, 0, 0, 0}, 19, 20, 10, 9, Layout_Popup};
constexpr PreviewItems TextAdvancedPreview = {40, 7, 0, {19, 20, 21, 23}, 22, 24, 13, 25,
                                              Layout_Radios};
constexpr PreviewItems AscBasicPreview = {4, 6, 15, {0, 0, 0, 0}, 16, 17, 9, 0,
                                          Layout_GridPoints};
constexpr PreviewItems AscAdvancedPreview = {40, 7, 0, {19, 20, 21, 23}, 22, 24, 13, 0,
                                             Layout_XYZ};

// The tab fields of the list: five of 80 pixels, or three of 130 for the grid points.
constexpr Int16 FieldEdges[5][2] = {{1, 80}, {81, 160}, {161, 240}, {241, 320}, {321, 400}};
constexpr Int16 GridFieldEdges[3][2] = {{1, 130}, {131, 260}, {261, 400}};
// The single column is this much narrower than the list.
constexpr Int16 SingleColumnMargin = 30;

MV_String Text(const char* text)
{
    return MV_String(text, MV_EncodingSystem);
}

// The field as a number times the factor, in %g form.
MV_String NumberText(const MV_String& field, double factor)
{
    const SystemText bytes(field);
    return FormatRealWidth(ParseReal(bytes.Bytes()) * factor, 0, 0);
}

// The fields of a line split at the delimiter.
void SplitLine(const MV_String& line, char delimiter, MV_List<MV_String>& fields)
{
    const SystemText bytes(line);
    SplitLineByChar(bytes.Bytes(), delimiter, fields);
}

void AppendTab(MV_String& line)
{
    const GS::UniChar tab = u'\t';
    line.AppendChars(&tab, 1);
}

// The delimiter character the dialog's items choose; kind and, for a run of blanks, N are
// stored in the importer.
template <typename Importer>
char DialogDelimiter(Int16 dialId, const PreviewItems& items, Importer& importer)
{
    Int32 kind = Delimiter_Other;
    if (items.delimiterPopup != 0) {
        const Int16 entry = DGPopUpGetSelected(dialId, items.delimiterPopup);
        kind = entry >= Delimiter_Tab && entry <= Delimiter_Other ? Int32(entry) : Int32(Delimiter_Other);
    } else {
        const Int16 checked = DGGetCheckedRadio(dialId, items.radios[0]);
        for (Int32 k = 0; k < 4; ++k)
            if (checked == items.radios[k])
                kind = k + 1;
    }
    importer.delimiterKind = kind;
    switch (kind) {
        case Delimiter_Tab:
            return '\t';
        case Delimiter_Semicolon:
            return ';';
        case Delimiter_Spaces:
            importer.minimumSpaces = DGGetItemValLong(dialId, items.spacesEdit);
            return items.layout == Layout_GridPoints ? ' ' : '\t';
        default:
            return FirstItemCharacter(dialId, items.otherEdit);
    }
}

// The delimiter character of the importer. A run of blanks is cut where the preview's own
// reading of the dialog cuts it (at a blank for the grid points, else at the tab the runs
// become), whatever character the guess or the last accept stored for that kind.
template <typename Importer>
char RecordDelimiter(const PreviewItems& items, const Importer& importer)
{
    if (importer.delimiterKind == Delimiter_Spaces)
        return items.layout == Layout_GridPoints ? ' ' : '\t';
    return importer.delimiterChar;
}

bool AnyLineHolds(const MV_List<MV_String>& lines, char delimiter)
{
    const GS::UniChar unit = CharToUniChar(delimiter, MV_EncodingSystem);
    for (Int32 i = 0; i < lines.count; ++i)
        for (UInt32 c = 0; c < lines[i].length; ++c)
            if (lines[i].buffer[c] == unit)
                return true;
    return false;
}

// Rows of the list, one per line, its tab-separated pieces in the fields (pieces beyond the
// last field stay in it); with one field every line as it stands.
void SetListRows(Int16 dialId, Int16 list, const MV_List<MV_String>& lines, Int16 fields)
{
    DGListDisableDraw(dialId, list);
    DGListDeleteItem(dialId, list, 0);
    for (Int32 i = 0; i < lines.count; ++i) {
        if (!DGListInsertItem(dialId, list, DG_LIST_BOTTOM))
            break;
        const Int16 row = DGListGetItemCount(dialId, list);
        const MV_String& line = lines[i];
        Int16 field = 1;
        UInt32 start = 0;
        for (UInt32 c = 0; c <= line.length; ++c) {
            const bool end = c == line.length;
            if (!end && (line.buffer[c] != u'\t' || field == fields))
                continue;
            MV_String piece = line.Substring(start, c - start);
            DGListSetTabItemText(dialId, list, row, field, TextUnits(piece));
            ++field;
            start = c + 1;
        }
    }
    DGListEnableDraw(dialId, list);
    DGRedrawItem(dialId, list);
}

void SetFields(Int16 dialId, Int16 list, const Int16 (*edges)[2], Int16 count)
{
    DGListSetTabFieldCount(dialId, list, count);
    for (Int16 f = 0; f < count; ++f)
        DGListSetTabFieldData(dialId, list, Int16(f + 1), edges[f][0], edges[f][1]);
}

Int32 ColumnFormatOf(const ImportOptionsRecord& record, PreviewLayout layout)
{
    if (layout == Layout_Popup)
        return ColumnFormatFromPopup(record);
    if (layout == Layout_Radios)
        return ColumnFormatFromRadio(record);
    return 3;
}

// The field list of a dialog from the preview lines (rewritten in place).
template <typename Importer>
void BuildPreview(ImportOptionsRecord& record, const PreviewItems& items, Importer& importer,
                  MV_List<MV_String>& lines, bool fromRecord, const AscPreviewHeader* header)
{
    const Int16 dialId = record.dialogId;
    const char delimiter = fromRecord ? RecordDelimiter(items, importer)
                                      : DialogDelimiter(dialId, items, importer);
    if (items.layout != Layout_GridPoints)
        for (Int32 i = 0; i < lines.count; ++i)
            ReplaceSpaceRunsWithTab(importer.delimiterKind, importer.minimumSpaces, lines[i]);
    if (delimiter == 0 || !AnyLineHolds(lines, delimiter)) {
        const Int16 width = DGGetItemWidth(dialId, items.list);
        const Int16 edges[1][2] = {{0, Int16(width - SingleColumnMargin)}};
        SetFields(dialId, items.list, edges, 1);
        SetListRows(dialId, items.list, lines, 1);
        return;
    }
    const bool swap = DGGetCheckBoxState(dialId, items.swapCheck);
    const double factor = UnitFactorOfCode(importer.unitCode);
    if (items.layout == Layout_GridPoints) {
        for (Int32 i = 0; i < lines.count; ++i)
            FormatAscPreviewRow(*header, i, delimiter, swap, factor, lines[i]);
        SetFields(dialId, items.list, GridFieldEdges, 3);
        SetListRows(dialId, items.list, lines, 3);
        return;
    }
    const Int32 layout = ColumnFormatOf(record, items.layout);
    for (Int32 i = 0; i < lines.count; ++i)
        FormatPreviewLine(layout, delimiter, swap, factor, lines[i]);
    SetFields(dialId, items.list, FieldEdges, 5);
    SetListRows(dialId, items.list, lines, 5);
}

void SetRawText(Int16 dialId, Int16 item, const MV_List<MV_String>& lines)
{
    DGSetItemText(dialId, item, TextUnits(PreviewRawText(lines)));
}

void FillText(ImportOptionsRecord& record, const PreviewItems& items, TextFileCls& importer,
              bool fromRecord, bool withText)
{
    MV_List<MV_String> lines;
    ReadPreviewLines(importer, DGGetCheckBoxState(record.dialogId, items.skipCheck), lines);
    if (withText)
        SetRawText(record.dialogId, items.rawText, lines);
    BuildPreview(record, items, importer, lines, fromRecord, nullptr);
}

void FillGrid(ImportOptionsRecord& record, const PreviewItems& items,
              ASCFile::ASCFileCls& importer, bool fromRecord, bool withText)
{
    MV_List<MV_String> lines;
    AscPreviewHeader header;
    ReadAscPreview(importer, header, lines);
    if (withText)
        SetRawText(record.dialogId, items.rawText, lines);
    BuildPreview(record, items, importer, lines, fromRecord, &header);
}

}  // namespace

char FirstItemCharacter(Int16 dialId, Int16 item)
{
    return SystemText(GetItemString(dialId, item)).Bytes()[0];
}

MV_String PreviewRawText(const MV_List<MV_String>& lines)
{
    std::u16string units;
    units.reserve(1000);
    for (Int32 i = 0; i < lines.count; ++i) {
        const MV_String& line = lines[i];
        for (UInt32 c = 0; c < line.length; ++c) {
            const GS::UniChar unit = line.buffer[c];
            if (unit == u' ')
                units += u'\u2022';
            else if (unit == u'\t')
                units += u"\u00BB   ";
            else
                units += unit;
        }
        units += u"\r\n";
    }
    MV_String text = Text("");
    text.AppendChars(units.data(), UInt32(units.size()));
    return text;
}

void FormatPreviewLine(Int32 layout, char delimiter, bool swap, double unitFactor,
                       MV_String& line)
{
    if (layout < 1 || layout > 7)
        layout = 3;
    const TextColumnLayout& slots = TextLayout(layout);
    const bool zAsText = layout == 6 || layout == 7;
    MV_List<MV_String> fields;
    SplitLine(line, delimiter, fields);
    const auto field = [&](Int32 position, const char* placeholder) {
        return position < fields.count ? fields[position] : Text(placeholder);
    };
    line = Text("");
    for (Int32 position = 0; position < slots.fewest; ++position) {
        if (position > 0)
            AppendTab(line);
        if (position == slots.x)
            line += NumberText(field(swap ? slots.y : slots.x, "0.0"), unitFactor);
        else if (position == slots.y)
            line += NumberText(field(swap ? slots.x : slots.y, "0.0"), unitFactor);
        else if (position == slots.z)
            line += zAsText ? field(position, "0.0") : NumberText(field(position, "0.0"), unitFactor);
        else
            line += field(position, " ");
    }
}

void FormatAscPreviewRow(const AscPreviewHeader& header, Int32 row, char delimiter, bool swap,
                         double unitFactor, MV_String& line)
{
    MV_List<MV_String> fields;
    SplitLine(line, delimiter, fields);
    const MV_String z = NumberText(fields.count > 0 ? fields[0] : Text(""), unitFactor);
    const double top = header.yllcorner + double(header.nrows - 1) * header.cellsize;
    MV_String x = FormatRealWidth(header.xllcorner * unitFactor, 0, 0);
    MV_String y = FormatRealWidth((top - double(row) * header.cellsize) * unitFactor, 0, 0);
    line = swap ? y : x;
    AppendTab(line);
    line += swap ? x : y;
    AppendTab(line);
    line += z;
}

void FillTextImportPreview(ImportOptionsRecord& record, TextFileCls& importer, bool fromRecord,
                           bool withText)
{
    FillText(record, TextBasicPreview, importer, fromRecord, withText);
}

void FillTextAdvancedPreview(ImportOptionsRecord& record, TextFileCls& importer,
                             bool fromRecord, bool withText)
{
    FillText(record, TextAdvancedPreview, importer, fromRecord, withText);
}

void FillAscBasicPreview(ImportOptionsRecord& record, ASCFile::ASCFileCls& importer,
                         bool fromRecord, bool withText)
{
    FillGrid(record, AscBasicPreview, importer, fromRecord, withText);
}

void FillAscAdvancedPreview(ImportOptionsRecord& record, ASCFile::ASCFileCls& importer,
                            bool fromRecord, bool withText)
{
    FillGrid(record, AscAdvancedPreview, importer, fromRecord, withText);
}
