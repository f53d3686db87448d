// import/SosiReader.h - reading SOSI files: lines, character sets, the header and the objects.
//
// Each chosen file is read once in large blocks and cut into lines at LF, CR LF or a lone CR.
// A line is decoded on its own: plain ASCII as it stands; a line of well-formed UTF-8 with
// multi-byte characters as UTF-8, whatever the header declares (files often declare a one-byte
// set over UTF-8 text); any other line in the set that "..TEGNSETT" declares (ISO8859-1,
// ISO8859-10, ANSI, DOSN8, ND7/DECN7, UTF-8), or the system code page without a declaration or
// with one this reader does not know. A UTF-8 byte-order mark makes the whole file UTF-8. Lines
// are trimmed of blanks (tabs stay); lines of one character or none are not stored.
//
// The parser takes the header's origin, unit and extent, makes one SOSIPrim per object line (a
// first token with exactly one leading dot) and collects the object types ("..OBJTYPE") of all
// files in the importer's type list, sorted by name. An object's type is the first "..OBJTYPE"
// line of its own lines; an object without one has the empty type (listed unless the object
// line names no geometry, as the end line does). The last object of a file
// ends at the file's last line even without the end line ".SLUTT".
//
// A file that cannot be read, holds a zero byte, has no ".HODE", a header unit that is 0, negative or no number, or
// a line over SosiMaxLineBytes stops the reading: message 8 with the reason below it, and the
// import ends (the cancelled flag is set).
#pragma once

#include "SosiFile.h"

#include <vector>

// A token of a line: a run of units between blanks.
struct SosiToken {
    const GS::UniChar* units = nullptr;
    UInt32 length = 0;

    bool Is(const char* ascii) const;
    bool StartsWith(const char* ascii) const;
    bool EndsWith(const char* ascii) const;
    MV_String Text() const;
    // The token as an integer or a real (sign, digits with one point, exponent); false when it
    // is none.
    bool Number(double* value) const;
    // The number, or what the toolkit's reading of a text without one gives.
    double Value() const;
};

// The line cut at every blank (U+0020), empty pieces dropped.
void SosiSplitTokens(const MV_String& line, std::vector<SosiToken>& tokens);

// The character set of a "..TEGNSETT" value (case ignored).
SosiCharset SosiCharsetOfName(const char* name, UInt32 size);
// Decodes one line's bytes as the rules above say, without its leading and trailing blanks, into
// out; utf8 set when the line was read as UTF-8 although the set is another. False without
// memory.
bool SosiDecodeLine(const char* bytes, UInt32 size, SosiCharset charset, bool* utf8,
                    MV_String& out);

// The geometry code of an object keyword (".KURVE" gives 3).
UInt16 SosiGeometryOfKeyword(const SosiToken& keyword);
// Whether an object type is one that the terrain import offers as break lines.
bool SosiIsTerrainTypeName(const MV_String& type);

// Parses the stored lines of one file: header, objects, types (the type list is not sorted).
void SosiParseLines(SOSIFileCls& importer, SOSIFileData& file);
// Sorts the type list by name.
void SosiSortTypes(SOSIFileCls& importer);

// Reads one file into its record; SosiReadOk or the reason it failed (the line in
// importer.readErrorLine). The process window's phases are run when progress is set.
class ReadProgress;
SosiReadError SosiReadFile(SOSIFileCls& importer, SOSIFileData& file, ReadProgress* progress);

// Reads every file of importer.files (unless the import-again flag is set), then runs the
// mode's dialog; *cancelled set when the dialog was cancelled or a file failed. False when a
// file failed (message 8 shown, readError, readErrorFile and readErrorLine set).
bool SosiRead(SOSIFileCls& importer, bool* cancelled);

// The reason of a failed reading in words ("line 12: ..."), shown below message 8.
MV_String SosiReadErrorText(const SOSIFileCls& importer);
