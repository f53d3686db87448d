// import/AscGridReader.h - the ESRI ASCII grid importer: its record and the reading of a grid.
//
// The header is read by its keywords (any case, any order): ncols, nrows, xllcorner or
// xllcenter, yllcorner or yllcenter, cellsize, and nodata_value, which may be left out. The
// values that follow are the cells row by row from the north row, west first, separated by
// blanks, tabs, line breaks (and the delimiter character of delimiter kinds 2 and 4). Every cell
// that is not the no-data value (compared as a real; NaN cells too) becomes a point on its
// cell's lower-left corner: x = xllcorner + column x cellsize, y = yllcorner + (nrows - 1 - row)
// x cellsize, times the unit factor; a centre given in the header stands half a cell from the
// corner.
#pragma once

#include "BaseFileCls.h"
#include "PointFileReading.h"

namespace ASCFile {

using ASCFilePtsCls = PointBucket<ASCFilePoint>;

class ASCFileCls : public BaseFileCls {
public:
    // Options (the option dialogs set them).
    UInt8 detect = 1;            // the dialogs guess the separators; set again before each reading
    Int16 unitCode = 0;          // 0 m, 1 cm, 2 mm, 3 decimal feet, 4 decimal inches
    UInt8 overwriteCode = 0;     // "Overwrite original code"
    UInt8 swapXY = 0;            // "x - y reversed"
    UInt8 skipFirstRow = 0;      // the file's first line is dropped before the header
    Int32 decimalSeparator = 1;  // 1 dot, 2 comma; the dialogs' only (either mark reads)
    Int32 delimiterKind = 3;     // 1 tab, 2 semicolon, 3 N or more blanks, 4 other
    char delimiterChar = '\t';   // kinds 2 and 4: a further separator of the cells
    Int32 minimumSpaces = 1;     // N of kind 3 (blanks always separate cells)

    // What a reading leaves: the kept points in placement order, and while it runs the buckets
    // (one per 200000 grid rows).
    MV_List<ASCFilePoint> points;
    MV_List<ASCFilePtsCls> buckets;
    double unitFactor = 0.0;

    MV_String phaseTitle;
    Int16 phaseCount = 2;
    UInt8 processWindowOpen = 0;
    Int32 currentLine = 0;       // lines of the file read so far

    // The header; xllcorner and yllcorner hold the corner also when the file gave a centre.
    Int32 ncols = 0;
    Int32 nrows = 0;
    double xllcorner = 0.0;
    double yllcorner = 0.0;
    double cellsize = 0.0;
    double noData = 0.0;
    UInt8 hasNoData = 0;         // the header gave nodata_value
    // Why the last reading failed (PointReadError), PointReadOk after a good one.
    Int32 readError = PointReadOk;

    ASCFileCls();
    ~ASCFileCls() override;

    // Slot 0: empties the points and buckets; options and base fields stay.
    void Reset() override;
};

}  // namespace ASCFile

// The unit factor of the importer's unit code.
double GetUnitFactor(const ASCFile::ASCFileCls& importer);

// The option dialogs: detect set, then the basic and advanced pair. 0 on OK, 1 on cancel.
Int32 AscOptionsLoop(ASCFile::ASCFileCls& importer);

// The whole import reading: the file of the importer's path, the option dialogs, the grid and
// the filter. *cancelled when the dialogs were left; false when the file could not be read or
// is no grid (readError says why; the caller shows message 8).
bool ImportAscFile(ASCFile::ASCFileCls& importer, bool* cancelled);

// The reading without the dialogs, on the importer's current options (the process window with
// it when progress is set).
bool ReadAscGridFile(ASCFile::ASCFileCls& importer, bool progress);
