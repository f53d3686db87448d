// fuzz/import-lines/ImportLinesFuzz.cpp - the option dialogs' reading of a file on any bytes:
// the lines, the format guesses of the text and grid imports and the previews' texts.
//
// The first byte chooses the preview's options (layout, delimiter kind, N, x - y reversed, skip
// first row, unit); the rest is the file. Every line read has no line break, no blank at either
// end, and the read position stays inside the file; the guesses give values the dialogs show;
// a line split at tabs formats into exactly its layout's fields.
#include "FuzzHost.h"

#include "import/ImportLines.h"
#include "import/ImportPreviews.h"

#include <memory>

namespace {

void CheckLine(const MV_String& line, const BaseFileCls& importer)
{
    for (UInt32 i = 0; i < line.length; ++i)
        if (line.buffer[i] == u'\r' || line.buffer[i] == u'\n')
            fuzz_host::Fail("a line break inside a line");
    if (line.length > 0 && (line.buffer[0] == u' ' || line.buffer[line.length - 1] == u' '))
        fuzz_host::Fail("a blank at an end of a line");
    if (importer.readPosition < 0 || importer.readPosition > importer.dataLength)
        fuzz_host::Fail("the read position outside the file");
}

UInt32 Tabs(const MV_String& line)
{
    UInt32 count = 0;
    for (UInt32 i = 0; i < line.length; ++i)
        count += line.buffer[i] == u'\t' ? 1 : 0;
    return count;
}

std::unique_ptr<IO::File> Open(BaseFileCls& importer)
{
    importer.path = fuzz_host::HostPath("lines.txt");
    UInt32 length = 0;
    PointReadError error = PointReadOk;
    std::unique_ptr<IO::File> file(OpenPointFile(importer.path, &length, &error));
    if (file == nullptr)
        fuzz_host::Fail("the written file does not open");
    importer.channel = file.get();
    importer.dataLength = Int32(length);
    importer.readPosition = 0;
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uint8_t options = 0;
    if (!fuzz_host::OptionsAndFile(data, size, "lines.txt", &options))
        return 0;
    const Int32 layout = 1 + options % 7;
    const Int32 kind = 1 + (options >> 3) % 4;
    const Int32 minimum = 1 + (options >> 5) % 3;
    const bool swap = (options >> 5) & 1;
    const bool skip = (options >> 6) & 1;
    const double unit = UnitFactorOfCode(Int16((options >> 4) % 5));

    TextFileCls text;
    const std::unique_ptr<IO::File> textFile = Open(text);
    DetectTextFileFormat(text);
    if (text.detectFormat != 0 || text.columnLayout < 1 || text.columnLayout > 7 ||
        text.columnLayout == 4 || text.columnLayout == 5)
        fuzz_host::Fail("a guessed layout the guess never gives");
    if (text.delimiterKind < 1 || text.delimiterKind > 4 ||
        text.delimiterChar != (text.delimiterKind == 2   ? ';'
                               : text.delimiterKind == 4 ? ','
                                                         : '\t'))
        fuzz_host::Fail("a guessed delimiter without its character");
    if (text.decimalSeparator < 1 || text.decimalSeparator > 2 || text.minimumSpaces < 1 ||
        text.minimumSpaces > 3)
        fuzz_host::Fail("a guessed separator or run out of range");
    MV_List<MV_String> lines;
    ReadPreviewLines(text, skip, lines);
    if (lines.count > 5)
        fuzz_host::Fail("more than five preview lines");
    PreviewRawText(lines);
    for (Int32 i = 0; i < lines.count; ++i) {
        MV_String& line = lines[i];
        CheckLine(line, text);
        if (line.length == 0)
            fuzz_host::Fail("an empty preview line");
        ReplaceSpaceRunsWithTab(kind, minimum, line);
        const bool byTab = kind == 1 || kind == 3;
        FormatPreviewLine(layout, byTab ? '\t' : ';', swap, unit, line);
        if (byTab && Tabs(line) + 1 != UInt32(TextLayout(layout).fewest))
            fuzz_host::Fail("a formatted line without its layout's fields");
    }

    ASCFile::ASCFileCls grid;
    const std::unique_ptr<IO::File> gridFile = Open(grid);
    DetectAscFileFormat(grid);
    if (grid.detect != 0 || grid.delimiterKind < 1 || grid.delimiterKind > 3 ||
        grid.decimalSeparator < 1 || grid.decimalSeparator > 2)
        fuzz_host::Fail("a grid guess out of range");
    AscPreviewHeader header;
    MV_List<MV_String> rows;
    ReadAscPreview(grid, header, rows);
    if (rows.count > 5)
        fuzz_host::Fail("more than five grid rows");
    for (Int32 i = 0; i < rows.count; ++i) {
        CheckLine(rows[i], grid);
        FormatAscPreviewRow(header, i, ' ', swap, unit, rows[i]);
        if (Tabs(rows[i]) != 2)
            fuzz_host::Fail("a grid row without x, y and z");
    }
    return 0;
}
