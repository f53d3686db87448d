// import/TextPointReader.h - the text point importer: its record and the reading of a text
// point file (one point per line, fields split by a delimiter, seven column layouts).
//
// TextFileRead opens the file, runs the option dialogs, reads the file once in twenty chunks,
// interprets every usable line into a point as its chunk arrives, and filters the points; it
// leaves the kept points, the counts and the extent in the importer for the placement.
#pragma once

#include "BaseFileCls.h"
#include "PointFileReading.h"

using TextFilePtsCls = PointBucket<TextFilePoint>;

// Column layouts: the field of x, y, z, code and comment (-1: none) and the fields a line needs.
struct TextColumnLayout {
    Int32 x, y, z, code, comment, fewest;
};
// Layout 1 to 7; any other number reads as layout 3 ("x y z").
const TextColumnLayout& TextLayout(Int32 layout);

class TextFileCls : public BaseFileCls {
public:
    // Options (the option dialogs set them).
    UInt8 detectFormat = 1;      // the dialogs guess the format; set again before each reading
    Int16 unitCode = 0;          // 0 m, 1 cm, 2 mm, 3 decimal feet, 4 decimal inches
    UInt8 overwriteCode = 0;     // "Overwrite original code"
    UInt8 xyReversed = 0;        // "x - y reversed": the x and y columns swap roles
    UInt8 skipFirstRow = 0;      // "Skip the first row"
    Int32 columnLayout = 1;      // 1 to 7, TextLayout
    Int32 decimalSeparator = 1;  // 1 dot, 2 comma; the dialogs' preview only
    Int32 delimiterKind = 1;     // 1 tab, 2 semicolon, 3 N or more blanks, 4 other
    char delimiterChar = '\t';   // the byte a line is split at
    Int32 minimumSpaces = 3;     // N of delimiter kind 3
    Int32 commonestRun = 0;      // the commonest blank run the format guess found

    // What a reading leaves: the kept points in placement order, and while it runs the buckets.
    MV_List<TextFilePoint> finalPoints;
    MV_List<TextFilePtsCls> buckets;
    double unitFactor = 0.0;

    // The reading's process window and position.
    MV_String phaseTitle;
    Int16 phaseCount = 2;
    UInt8 processWindowOpen = 0;
    Int32 currentLine = 0;       // lines of the file handed to the interpretation so far
    // Why the last reading failed (PointReadError), PointReadOk after a good one.
    Int32 readError = PointReadOk;

    TextFileCls();
    ~TextFileCls() override;

    // Slot 0: empties the points and buckets; options and base fields stay.
    void Reset() override;
};

// The unit factor of the importer's unit code.
double GetUnitFactor(const TextFileCls& importer);

// The option dialogs: detect format set, the basic dialog, switching with the advanced one.
// 0 on OK, 1 on cancel.
Int32 RunTextImportDialogs(TextFileCls& importer);

// The whole reading of the importer's path with the options the user chooses. On return
// either *cancelled is set (the option dialogs were left), or the final points, the counts and
// the extent are set; false when the file could not be read (readError says why; the caller
// shows message 8).
bool TextFileRead(TextFileCls& importer, bool* cancelled);

// The reading without the dialogs, on the importer's current options: the file, the lines, the
// points and the filter (the process window with them when progress is set).
bool ReadTextPointFile(TextFileCls& importer, bool progress);

// Points a line of the file gives: none (false) when it is shorter than two characters, has
// fewer fields than the layout needs, or a numeric field is no number. The texts are decoded as
// UTF-8 when utf8 is set.
bool InterpretTextLine(const TextFileCls& importer, const char* line, UInt32 size, bool utf8,
                       TextFilePoint* point);
