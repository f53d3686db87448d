// import/ImportLines.h - the lines of an importer's open file as the option dialogs read them,
// and the guess of a file's format.
//
// The option dialogs of the text point and grid imports read the first lines of the chosen
// file through the importer's channel (its open file, length and read position): to guess the
// decimal separator, the delimiter, the run of blanks and the column layout when they open, and
// for their previews at every change. A line ends at LF, CR LF or a lone CR; its bytes are text
// of the system code page (a zero byte is dropped), without leading and trailing blanks (tabs
// stay). The file is read in blocks, and the read position moves past each line's end.
#pragma once

#include "AscGridReader.h"
#include "TextPointReader.h"

#include "common/MVList.h"
#include "common/MVString.h"

// An 8-bit copy of a text in the system code page ("" when it cannot be made); released by the
// destructor.
class SystemText {
public:
    explicit SystemText(const MV_String& text) : text_(text.ToText(MV_EncodingSystem)) {}
    ~SystemText();
    SystemText(const SystemText&) = delete;
    SystemText& operator=(const SystemText&) = delete;
    const char* Bytes() const { return text_.bytes != nullptr ? text_.bytes : ""; }

private:
    MV_TextBuffer text_;
};

// The delimiter kinds of the option dialogs.
enum DelimiterKind : Int32 {
    Delimiter_Tab = 1,
    Delimiter_Semicolon = 2,
    Delimiter_Spaces = 3,  // a run of N or more blanks
    Delimiter_Other = 4,
};

// The next line from the importer's read position; the position moves past the line's end (a
// CR and the LF after it are one end; a line is cut after 64 KiB, and the next read goes on
// there). At the end of the file, with no open channel, or when
// the file cannot be read at the position, the empty text (the position stays).
MV_String ReadNextLine(BaseFileCls& importer);

// The read position back to the start; the first line (the first two with skipFirst), then
// the next five lines, of which the non-empty ones are appended to lines in file order.
void ReadPreviewLines(BaseFileCls& importer, bool skipFirst, MV_List<MV_String>& lines);

// With delimiter kind 3, every run of at least minimum blanks that another character follows
// becomes one tab; shorter runs and blanks ending the line stay. Other kinds change nothing.
void ReplaceSpaceRunsWithTab(Int32 delimiterKind, Int32 minimum, MV_String& line);
// The same with the importer's delimiter kind and minimum space count.
void ReplaceSpaceRunsWithTab(const TextFileCls& importer, MV_String& line);
void ReplaceSpaceRuns(const ASCFile::ASCFileCls& importer, MV_String& line);

// The fields of an 8-bit text between its separators, empty ones included (SplitTextByChar).
void SplitLineByChar(const char* text, char separator, MV_List<MV_String>& fields);

// The run of blanks of a line the guess takes (delimiter kind 3 only): the commonest length
// (1 to 50; the shorter on a tie; 1 when there is no run) of the runs that another character
// follows becomes the commonest run, and at most 3 of it the minimum space count N.
void DetectSpaceRunLength(TextFileCls& importer, const MV_String& line);

// While the importer's detect flag is set: the decimal separator, the delimiter (kind and
// character: tab, semicolon, comma or a run of blanks), N and the column layout guessed from
// the first of the first 20 lines from the read position that holds two numbers between its
// delimiters (the second line when none does), and the flag cleared. Without a delimiter on
// that line: tab, layout 3 and dot. Five fields led by a whole number before three numbers and
// a text read as "Code x y z Comment" (the point's number as its code).
void DetectTextFileFormat(TextFileCls& importer);

// While the grid importer's detect flag is set: the decimal separator and the delimiter guessed
// from the seventh line read from the read position (the first row of values), N 1, and the
// flag cleared. Blanks give kind 3 with the tab character, as the dialogs store that kind.
void DetectAscFileFormat(ASCFile::ASCFileCls& importer);

// The header values a preview of the grid uses.
struct AscPreviewHeader {
    Int32 ncols = 0;
    Int32 nrows = 0;
    double xllcorner = 0.0;
    double yllcorner = 0.0;
    double cellsize = 0.0;
    Int32 noData = 0;
};
// The read position back to the start; lines 1 to 6 give the header, each the number that ends
// it (0 for a line without one); the non-empty ones of lines 7 to 11 are appended to lines.
void ReadAscPreview(ASCFile::ASCFileCls& importer, AscPreviewHeader& header,
                    MV_List<MV_String>& lines);
