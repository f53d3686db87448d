// import/TextPointReader.cpp - the text point importer's record and its reading.
#include "TextPointReader.h"

#include "ImportOptionDlgs.h"
#include "SurveyValues.h"

#include <algorithm>
#include <new>

namespace {

constexpr TextColumnLayout Layouts[7] = {
    {0, 1, 2, 3, -1, 4},   // 1 "x y z Code"
    {1, 2, 3, 0, -1, 4},   // 2 "Code x y z"
    {0, 1, 2, -1, -1, 3},  // 3 "x y z"
    {0, 1, -1, 2, 3, 4},   // 4 "x y Code Comment"
    {0, 1, -1, 3, 2, 4},   // 5 "x y Comment Code"
    {1, 2, 3, 0, 4, 5},    // 6 "Code x y z Comment"
    {0, 1, 2, 3, 4, 5},    // 7 "x y z Code Comment"
};

struct FieldSpan {
    const char* bytes;
    UInt32 size;
};

// The most fields a layout reads; later fields are counted, not kept.
constexpr Int32 KeptFields = 5;

// Cancel is asked after this many lines, and after every chunk.
constexpr Int32 CancelInterval = 1024;

// Splits a line at every delimiter byte and, with spaceRuns, at every run of at least
// minSpaces blanks that another character follows (blanks ending the line stay in the last
// field). Every piece is a field, empty ones too. Returns the number of fields.
Int32 SplitFields(const char* line, UInt32 size, char delimiter, bool spaceRuns,
                  UInt32 minSpaces, FieldSpan spans[KeptFields])
{
    Int32 count = 0;
    const auto add = [&](UInt32 from, UInt32 to) {
        if (count < KeptFields)
            spans[count] = {line + from, to - from};
        ++count;
    };
    UInt32 start = 0;
    UInt32 i = 0;
    while (i < size) {
        const char c = line[i];
        if (c == delimiter) {
            add(start, i);
            start = ++i;
        } else if (spaceRuns && c == ' ') {
            UInt32 j = i;
            while (j < size && line[j] == ' ')
                ++j;
            if (j < size && j - i >= minSpaces) {
                add(start, i);
                start = j;
            }
            i = j;
        } else {
            ++i;
        }
    }
    add(start, size);
    return count;
}

bool HasNonAscii(const MV_String& text)
{
    for (UInt32 i = 0; i < text.length; ++i)
        if (text.buffer[i] >= 0x80)
            return true;
    return false;
}

// A text decoded as UTF-8 read again from its bytes in the system code page.
void RedecodeAsSystem(MV_String& text)
{
    if (!HasNonAscii(text))
        return;
    MV_TextBuffer bytes = text.ToText(MV_EncodingUTF8);
    if (bytes.bytes == nullptr)
        return;
    text = DecodeFieldText(bytes.bytes, bytes.length > 0 ? bytes.length - 1 : 0, false);
    GS::MemoryManager::Free(bytes.bytes);
}

// The reading of the open file: lines to points chunk by chunk, then the filter.
bool ReadOpenTextFile(TextFileCls& importer, IO::File* file, UInt32 length, bool withProgress)
{
    importer.unitFactor = GetUnitFactor(importer);
    ReadProgress window;
    ReadProgress* progress = withProgress ? &window : nullptr;
    FileLineReader reader;
    BucketFiller<TextFilePoint> filler(
        importer.buckets, Int32(std::min<UInt32>(PointBucketSize, length / 2 + 1)));
    bool text = false;  // a character other than blanks was seen
    bool cancelled = false;
    bool noMemory = false;
    // Points whose texts were read as UTF-8 beyond ASCII: bucket and slot.
    MV_List<Int32> decodedAsUtf8;
    const auto onLine = [&](const char* bytes, UInt32 size) -> bool {
        ++importer.currentLine;
        for (UInt32 i = 0; i < size && !text; ++i)
            text = bytes[i] != ' ' && bytes[i] != '\t';
        if (importer.skipFirstRow != 0 && importer.currentLine == 1)
            return true;
        TextFilePoint point;
        const bool usable = InterpretTextLine(importer, bytes, size, reader.Utf8(), &point);
        if (usable && (!IsSurveyValue(point.x) || !IsSurveyValue(point.y) ||
                       !IsSurveyValue(point.z))) {
            // Beyond any survey: refused, counted as read and not imported.
            ++importer.pointsRead;
        } else if (usable) {
            TextFilePoint* target = filler.Next();
            if (target == nullptr) {
                noMemory = true;
                return false;
            }
            target->~TextFilePoint();
            std::memcpy(static_cast<void*>(target), static_cast<const void*>(&point),
                        sizeof(TextFilePoint));
            point.code.InitEmpty();
            point.comment.InitEmpty();
            if (reader.Utf8() && reader.SawNonAscii() &&
                (HasNonAscii(target->code) || HasNonAscii(target->comment))) {
                decodedAsUtf8.Insert(filler.LastBucket(), -1);
                decodedAsUtf8.Insert(filler.LastSlot(), -1);
            }
            ++importer.pointsRead;
            double* extent = importer.extent;
            extent[0] = std::min(extent[0], target->x);
            extent[1] = std::min(extent[1], target->y);
            extent[2] = std::max(extent[2], target->x);
            extent[3] = std::max(extent[3], target->y);
        }
        if (progress != nullptr && importer.currentLine % CancelInterval == 0 &&
            progress->Cancelled()) {
            cancelled = true;
            return false;
        }
        return true;
    };
    PointReadError error = ReadChunkedLines(reader, file, length, progress, importer.phaseCount,
                                            onLine, &cancelled);
    importer.processWindowOpen = window.IsOpen() ? 1 : 0;
    filler.Finish();
    if (noMemory)
        error = PointReadNoMemory;
    if (error == PointReadOk && !cancelled && !text)
        error = PointReadEmpty;
    if (error == PointReadOk && !cancelled && importer.pointsRead == 0)
        error = PointReadNothing;
    if (error != PointReadOk)
        return FinishPointReading(importer, importer.finalPoints, error, progress);
    // A byte sequence that is not UTF-8 further down: the file is in the system code page.
    if (!reader.Utf8())
        for (Int32 i = 0; i + 1 < decodedAsUtf8.count; i += 2) {
            TextFilePoint& p = importer.buckets[decodedAsUtf8[i]].points[decodedAsUtf8[i + 1]];
            RedecodeAsSystem(p.code);
            RedecodeAsSystem(p.comment);
        }
    return FinishPointReading(importer, importer.finalPoints, error, progress);
}

}  // namespace

const TextColumnLayout& TextLayout(Int32 layout)
{
    return layout >= 1 && layout <= 7 ? Layouts[layout - 1] : Layouts[2];
}

TextFileCls::TextFileCls()
{
    filterDistance = 0.1;
}

TextFileCls::~TextFileCls() = default;

void TextFileCls::Reset()
{
    finalPoints.Clear();
    buckets.Clear();
}

double GetUnitFactor(const TextFileCls& importer)
{
    return UnitFactorOfCode(importer.unitCode);
}

bool InterpretTextLine(const TextFileCls& importer, const char* line, UInt32 size, bool utf8,
                       TextFilePoint* point)
{
    if (size <= 1)
        return false;
    while (size > 0 && *line == ' ') {
        ++line;
        --size;
    }
    FieldSpan fields[KeptFields];
    const Int32 count = SplitFields(line, size, importer.delimiterChar,
                                    importer.delimiterKind == 3,
                                    UInt32(std::max(importer.minimumSpaces, 1)), fields);
    const TextColumnLayout& layout = TextLayout(importer.columnLayout);
    if (count < layout.fewest)
        return false;
    const Int32 xField = importer.xyReversed != 0 ? layout.y : layout.x;
    const Int32 yField = importer.xyReversed != 0 ? layout.x : layout.y;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    if (!ReadFieldNumber(fields[xField].bytes, fields[xField].size, false, &x) ||
        !ReadFieldNumber(fields[yField].bytes, fields[yField].size, false, &y) ||
        (layout.z >= 0 &&
         !ReadFieldNumber(fields[layout.z].bytes, fields[layout.z].size, false, &z)))
        return false;
    const double u = importer.unitFactor;
    point->x = x * u;
    point->y = y * u;
    point->z = z * u;
    if (layout.code >= 0)
        point->code = DecodeFieldText(fields[layout.code].bytes, fields[layout.code].size, utf8);
    if (layout.comment >= 0)
        point->comment =
            DecodeFieldText(fields[layout.comment].bytes, fields[layout.comment].size, utf8);
    return true;
}

Int32 RunTextImportDialogs(TextFileCls& importer)
{
    importer.detectFormat = 1;
    return RunImportDialogPair<ImportOptionsRecord>(
        [&](ImportOptionsRecord& record) { return TextImportBasicDlg(record, importer); },
        [&](ImportOptionsRecord& record) { return TextImportAdvancedDlg(record, importer); });
}

bool ReadTextPointFile(TextFileCls& importer, bool progress)
{
    ResetPointReading(importer, importer.finalPoints);
    return WithPointFile(importer, [&](IO::File* file, UInt32 length) {
        return ReadOpenTextFile(importer, file, length, progress);
    });
}

bool TextFileRead(TextFileCls& importer, bool* cancelled)
{
    *cancelled = false;
    ResetPointReading(importer, importer.finalPoints);
    return WithPointFile(importer, [&](IO::File* file, UInt32 length) {
        if (RunTextImportDialogs(importer) != 0) {
            *cancelled = true;
            return true;
        }
        return ReadOpenTextFile(importer, file, length, true);
    });
}
