// import/ImportLines.cpp - reading and cutting the lines of an importer's file, the format guess.
#include "ImportLines.h"

#include "common/TextSplit.h"

#include "GSRoot.h"
#include "HostIO.h"

#include <string>

namespace {

// Bytes one read of the file asks for.
constexpr UInt32 LineBlockSize = 4096;
// The longest run of blanks the guess counts.
constexpr UInt32 LongestCountedRun = 50;

MV_String EmptyText()
{
    return MV_String("", MV_EncodingSystem);
}

// The length of the run of blanks at index, 0 when line[index] is not a blank.
UInt32 RunAt(const MV_String& line, UInt32 index)
{
    UInt32 end = index;
    while (end < line.length && line.buffer[end] == u' ')
        ++end;
    return end - index;
}

// Counts the characters c of the line.
UInt32 CountChar(const MV_String& line, GS::UniChar c)
{
    UInt32 count = 0;
    for (UInt32 i = 0; i < line.length; ++i)
        count += line.buffer[i] == c ? 1 : 0;
    return count;
}

// The delimiter the line's characters suggest: two tabs, else two semicolons, else two blanks
// (0 when none); blank is the character stored for a run of blanks.
bool GuessDelimiter(const MV_String& line, Int32* kind, char* character)
{
    if (CountChar(line, u'\t') >= 2) {
        *kind = Delimiter_Tab;
        *character = '\t';
    } else if (CountChar(line, u';') >= 2) {
        *kind = Delimiter_Semicolon;
        *character = ';';
    } else if (CountChar(line, u' ') >= 2) {
        *kind = Delimiter_Spaces;
        *character = '\t';
    } else {
        return false;
    }
    return true;
}

// 1 dot when the line holds a '.', else 2 comma when it holds a ','; 0 for neither.
Int32 GuessDecimalSeparator(const MV_String& line)
{
    if (CountChar(line, u'.') > 0)
        return 1;
    return CountChar(line, u',') > 0 ? 2 : 0;
}

// The number that ends the line: from the first position from which the rest is a number.
// Only the last characters are tried, so that a long line costs no more than a short one.
template <typename Number, typename Parse>
Number TrailingNumber(const MV_String& line, Parse parse)
{
    constexpr UInt32 TriedCharacters = 64;
    const MV_String tail =
        line.length > TriedCharacters ? line.SubstringFrom(line.length - TriedCharacters) : line;
    const SystemText text(tail);
    Number value = 0;
    for (const char* at = text.Bytes(); *at != 0; ++at)
        if (GetTextNumberKind(at) != 0) {
            value = Number(parse(at));
            break;
        }
    return value;
}

}  // namespace

SystemText::~SystemText()
{
    if (text_.bytes != nullptr)
        GS::MemoryManager::Free(text_.bytes);
}

MV_String ReadNextLine(BaseFileCls& importer)
{
    IO::File* file = static_cast<IO::File*>(importer.channel);
    if (file == nullptr || importer.readPosition < 0 || importer.dataLength < 0)
        return EmptyText();
    UInt32 position = UInt32(importer.readPosition);
    const UInt32 length = UInt32(importer.dataLength);
    std::string bytes;
    char block[LineBlockSize];
    bool ended = false;
    bool afterReturn = false;
    while (!ended && position < length) {
        UInt32 got = 0;
        const UInt32 want = length - position < LineBlockSize ? length - position : LineBlockSize;
        if (file->SetPosition(position) != NoError || file->ReadBin(block, want, &got) != NoError ||
            got == 0)
            break;
        for (UInt32 i = 0; i < got && !ended; ++i) {
            const char c = block[i];
            if (afterReturn) {
                // The byte after a CR: an LF belongs to the line's end, anything else starts
                // the next line.
                position += c == '\n' ? 1 : 0;
                ended = true;
            } else if (c == '\n') {
                ++position;
                ended = true;
            } else {
                ++position;
                if (c == '\r')
                    afterReturn = true;
                else if (c != 0)
                    bytes.push_back(c);
            }
        }
    }
    importer.readPosition = Int32(position);
    file->SetPosition(position);
    if (bytes.empty())
        return EmptyText();
    const MV_String line(bytes.data(), UInt32(bytes.size()), MV_EncodingSystem);
    return line.Trim(true, true, false);
}

void ReadPreviewLines(BaseFileCls& importer, bool skipFirst, MV_List<MV_String>& lines)
{
    importer.readPosition = 0;
    if (IO::File* file = static_cast<IO::File*>(importer.channel))
        file->SetPosition(0);
    MV_String line = ReadNextLine(importer);
    if (skipFirst)
        line = ReadNextLine(importer);
    for (int step = 0; step < 5; ++step) {
        if (line.length > 0)
            lines.Insert(line, -1);
        if (step < 4)
            line = ReadNextLine(importer);
    }
}

void ReplaceSpaceRunsWithTab(Int32 delimiterKind, Int32 minimum, MV_String& line)
{
    if (delimiterKind != Delimiter_Spaces || line.length == 0)
        return;
    std::u16string rebuilt;
    UInt32 start = 0;  // the first character not yet copied
    UInt32 i = 0;
    while (i < line.length) {
        const UInt32 run = RunAt(line, i);
        if (run == 0) {
            ++i;
            continue;
        }
        // A run that ends the line stays as it is.
        if (i + run < line.length && Int64(run) >= Int64(minimum)) {
            rebuilt.append(line.buffer + start, line.buffer + i);
            rebuilt += u'\t';
            start = i + run;
        }
        i += run;
    }
    if (start == 0)
        return;
    rebuilt.append(line.buffer + start, line.buffer + line.length);
    MV_String replaced("", MV_EncodingSystem);
    replaced.AppendChars(rebuilt.data(), UInt32(rebuilt.size()));
    line = replaced;
}

void ReplaceSpaceRunsWithTab(const TextFileCls& importer, MV_String& line)
{
    ReplaceSpaceRunsWithTab(importer.delimiterKind, importer.minimumSpaces, line);
}

void ReplaceSpaceRuns(const ASCFile::ASCFileCls& importer, MV_String& line)
{
    ReplaceSpaceRunsWithTab(importer.delimiterKind, importer.minimumSpaces, line);
}

void SplitLineByChar(const char* text, char separator, MV_List<MV_String>& fields)
{
    SplitTextByChar(text, separator, fields);
}

void DetectSpaceRunLength(TextFileCls& importer, const MV_String& line)
{
    if (importer.delimiterKind != Delimiter_Spaces)
        return;
    UInt32 counts[LongestCountedRun + 1] = {};
    for (UInt32 i = 0; i < line.length;) {
        const UInt32 run = RunAt(line, i);
        if (run == 0) {
            ++i;
            continue;
        }
        if (i + run < line.length && run <= LongestCountedRun)
            ++counts[run];
        i += run;
    }
    UInt32 commonest = 1;
    for (UInt32 run = 1; run <= LongestCountedRun; ++run)
        if (counts[run] > counts[commonest])
            commonest = run;
    importer.commonestRun = Int32(commonest);
    importer.minimumSpaces = Int32(commonest < 3 ? commonest : 3);
}

void DetectTextFileFormat(TextFileCls& importer)
{
    if (importer.detectFormat == 0)
        return;
    importer.columnLayout = 0;
    importer.decimalSeparator = 0;
    importer.delimiterKind = 0;
    importer.delimiterChar = 0;
    importer.minimumSpaces = 3;
    ReadNextLine(importer);
    MV_String line = ReadNextLine(importer);
    importer.decimalSeparator = GuessDecimalSeparator(line);
    if (GuessDelimiter(line, &importer.delimiterKind, &importer.delimiterChar)) {
        DetectSpaceRunLength(importer, line);
        ReplaceSpaceRunsWithTab(importer, line);
        MV_List<MV_String> fields;
        SplitLineByChar(SystemText(line).Bytes(), importer.delimiterChar, fields);
        const bool number = fields.count > 0 && fields[0].GetNumberKind() != 0;
        if (fields.count == 4)
            importer.columnLayout = number ? 1 : 2;
        else if (fields.count >= 5)
            importer.columnLayout = number ? 7 : 6;
        else
            importer.columnLayout = 3;
    } else {
        importer.delimiterKind = Delimiter_Tab;
        importer.delimiterChar = '\t';
    }
    if (importer.columnLayout == 0)
        importer.columnLayout = 3;
    if (importer.decimalSeparator == 0)
        importer.decimalSeparator = 1;
    importer.detectFormat = 0;
}

void DetectAscFileFormat(ASCFile::ASCFileCls& importer)
{
    if (importer.detect == 0)
        return;
    importer.decimalSeparator = 0;
    importer.delimiterKind = 0;
    importer.delimiterChar = 0;
    importer.minimumSpaces = 1;
    MV_String line;
    for (int i = 0; i < 7; ++i)
        line = ReadNextLine(importer);
    importer.decimalSeparator = GuessDecimalSeparator(line);
    if (!GuessDelimiter(line, &importer.delimiterKind, &importer.delimiterChar)) {
        importer.delimiterKind = Delimiter_Tab;
        importer.delimiterChar = '\t';
    }
    if (importer.decimalSeparator == 0)
        importer.decimalSeparator = 1;
    importer.detect = 0;
}

void ReadAscPreview(ASCFile::ASCFileCls& importer, AscPreviewHeader& header,
                    MV_List<MV_String>& lines)
{
    importer.readPosition = 0;
    if (IO::File* file = static_cast<IO::File*>(importer.channel))
        file->SetPosition(0);
    header.ncols = TrailingNumber<Int32>(ReadNextLine(importer), ParseInteger);
    header.nrows = TrailingNumber<Int32>(ReadNextLine(importer), ParseInteger);
    header.xllcorner = TrailingNumber<double>(ReadNextLine(importer), ParseReal);
    header.yllcorner = TrailingNumber<double>(ReadNextLine(importer), ParseReal);
    header.cellsize = TrailingNumber<double>(ReadNextLine(importer), ParseReal);
    header.noData = TrailingNumber<Int32>(ReadNextLine(importer), ParseInteger);
    for (int i = 0; i < 5; ++i) {
        const MV_String line = ReadNextLine(importer);
        if (line.length > 0)
            lines.Insert(line, -1);
    }
}
