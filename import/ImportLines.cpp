// import/ImportLines.cpp - reading and cutting the lines of an importer's file, the format guess.
#include "ImportLines.h"

#include "common/TextSplit.h"

#include "GSRoot.h"
#include "HostIO.h"

#include <string>

namespace {

// Bytes one read of the file asks for.
constexpr UInt32 LineBlockSize = 4096;
// The most bytes of one line the dialogs read; the rest of a longer line is left unread.
constexpr UInt32 LongestReadLine = 65536;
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

// The delimiter the line's characters suggest: two tabs, else two semicolons, else (withComma)
// two commas when the line also holds a '.' or no blank (else its commas are decimal marks),
// else two blanks (0 when none); tab is the character stored for a run of blanks.
bool GuessDelimiter(const MV_String& line, Int32* kind, char* character, bool withComma)
{
    if (CountChar(line, u'\t') >= 2) {
        *kind = Delimiter_Tab;
        *character = '\t';
    } else if (CountChar(line, u';') >= 2) {
        *kind = Delimiter_Semicolon;
        *character = ';';
    } else if (withComma && CountChar(line, u',') >= 2 &&
               (CountChar(line, u'.') > 0 || CountChar(line, u' ') == 0)) {
        *kind = Delimiter_Other;
        *character = ',';
    } else if (CountChar(line, u' ') >= 2) {
        *kind = Delimiter_Spaces;
        *character = '\t';
    } else {
        return false;
    }
    return true;
}

// 1 dot when the line holds a '.', else 2 comma when it holds a ',' that is no delimiter; 0
// for neither.
Int32 GuessDecimalSeparator(const MV_String& line, char delimiter)
{
    if (CountChar(line, u'.') > 0)
        return 1;
    return delimiter != ',' && CountChar(line, u',') > 0 ? 2 : 0;
}

// The fields of the line at the guessed delimiter (runs of blanks of at least minimum become
// one), blanks around each removed; none without a delimiter.
void GuessedFields(const MV_String& line, Int32 kind, char character, Int32 minimum,
                   MV_List<MV_String>& fields)
{
    MV_String split = line;
    ReplaceSpaceRunsWithTab(kind, minimum, split);
    SplitLineByChar(SystemText(split).Bytes(), character, fields);
    for (Int32 i = 0; i < fields.count; ++i)
        fields[i] = fields[i].Trim(true, true, false);
}

// How many fields of the line, split at its own guessed delimiter, are numbers.
Int32 NumberFieldCount(const MV_String& line)
{
    Int32 kind = 0;
    char character = 0;
    if (!GuessDelimiter(line, &kind, &character, true))
        return 0;
    MV_List<MV_String> fields;
    GuessedFields(line, kind, character, 1, fields);
    Int32 numbers = 0;
    for (Int32 i = 0; i < fields.count; ++i)
        numbers += fields[i].GetNumberKind() != 0 ? 1 : 0;
    return numbers;
}

// Lines the text guess looks at for its sample.
constexpr Int32 GuessedLines = 20;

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
    const UInt32 first = position;
    while (!ended && position < length && position - first < LongestReadLine) {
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
            } else if (position - first == LongestReadLine) {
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
    // The sample: the first of the first lines that holds two numbers between its delimiters
    // (a header, blank or short lines before it are passed over); else the second line.
    MV_String line;
    MV_String second;
    bool found = false;
    for (Int32 i = 0; i < GuessedLines && !found; ++i) {
        const MV_String next = ReadNextLine(importer);
        if (i == 1)
            second = next;
        found = NumberFieldCount(next) >= 2;
        if (found)
            line = next;
    }
    if (!found)
        line = second;
    if (GuessDelimiter(line, &importer.delimiterKind, &importer.delimiterChar, true)) {
        DetectSpaceRunLength(importer, line);
        MV_List<MV_String> fields;
        GuessedFields(line, importer.delimiterKind, importer.delimiterChar,
                      importer.minimumSpaces, fields);
        const auto number = [&](Int32 i) { return fields[i].GetNumberKind() != 0; };
        const bool first = fields.count > 0 && number(0);
        if (fields.count == 4) {
            importer.columnLayout = first ? 1 : 2;
        } else if (fields.count >= 5) {
            // A whole number before three numbers and a text is the point's number, its code.
            const bool numbered = first && fields[0].GetNumberKind() == 1 && number(1) &&
                                  number(2) && number(3) && !number(4);
            importer.columnLayout = first && !numbered ? 7 : 6;
        } else {
            importer.columnLayout = 3;
        }
    } else {
        importer.delimiterKind = Delimiter_Tab;
        importer.delimiterChar = '\t';
    }
    importer.decimalSeparator = GuessDecimalSeparator(line, importer.delimiterChar);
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
    if (!GuessDelimiter(line, &importer.delimiterKind, &importer.delimiterChar, false)) {
        importer.delimiterKind = Delimiter_Tab;
        importer.delimiterChar = '\t';
    }
    importer.decimalSeparator = GuessDecimalSeparator(line, importer.delimiterChar);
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
