// import/AscGridReader.cpp - the ESRI ASCII grid importer's record and its reading.
#include "AscGridReader.h"

#include "ImportOptionDlgs.h"
#include "SurveyValues.h"

#include <algorithm>
#include <cmath>

using ASCFile::ASCFileCls;
using ASCFile::ASCFilePoint;

namespace {

// Cancel is asked after this many lines, and after every chunk.
constexpr Int32 CancelInterval = 256;

// Turns the lines of an ESRI ASCII grid into survey points. ReadOpenGridFile feeds each line to
// one GridReading, which takes keyword lines until a line starts with another word; StartCells
// then checks the header, and CellLine numbers the values that follow in order to place them. Kept
// cells go through a BucketFiller into importer.buckets, and FinishPointReading receives the
// importer with the outcome. ResetReading has to run before each reading, and the unit factor has
// to be set before the first line, because StartCells and CellLine scale by it.
enum HeaderKey : Int32 {
    Key_Ncols,
    Key_Nrows,
    Key_XCorner,
    Key_XCentre,
    Key_YCorner,
    Key_YCentre,
    Key_Cellsize,
    Key_NoData,
    Key_None,
};

// In the order of HeaderKey, because KeyOf casts the index of the matching name to the key.
constexpr const char* HeaderNames[] = {"ncols",     "nrows",     "xllcorner", "xllcenter",
                                       "yllcorner", "yllcenter", "cellsize",  "nodata_value"};

bool IsSeparator(char c, char extra)
{
    return c == ' ' || c == '\t' || (c == extra && extra != 0);
}

// The header keyword that the bytes spell (any case).
HeaderKey KeyOf(const char* bytes, UInt32 size)
{
    for (Int32 k = 0; k < Key_None; ++k) {
        const char* name = HeaderNames[k];
        UInt32 i = 0;
        while (i < size && name[i] != 0 &&
               (bytes[i] >= 'A' && bytes[i] <= 'Z' ? char(bytes[i] | 0x20) : bytes[i]) == name[i])
            ++i;
        // Both texts must end together, so "ncol" and "ncols2" match nothing. "NCOLS" matches,
        // since 'N' (0x4E) | 0x20 is 'n' (0x6E).
        if (i == size && name[i] == 0)
            return HeaderKey(k);
    }
    return Key_None;
}

// A whole number of 1 to 2^31 - 1 written as a number (4000, 4000.0).
bool ReadCount(const char* bytes, UInt32 size, Int32* count)
{
    double value = 0.0;
    // The range is tested before the cast, as converting an out-of-range double to Int32 is
    // undefined. A NaN slips past both range tests and is caught by the last one, being unequal
    // even to itself; 4000.5 fails there too.
    if (size == 0 || !ReadFieldNumber(bytes, size, false, &value) || value < 1.0 ||
        value > 2147483647.0 || value != std::floor(value))
        return false;
    *count = Int32(value);
    return true;
}

// The reading of one grid: the header by keywords, then the cells in order.
class GridReading {
public:
    GridReading(ASCFileCls& importer, UInt32 length) : importer_(importer), length_(length),
        filler_(importer.buckets, 1)
    {
        extra_ = importer.delimiterKind == 2 || importer.delimiterKind == 4
                     ? importer.delimiterChar : 0;
    }

    // One line of the file; false stops the reading (error_ set).
    bool Line(const char* bytes, UInt32 size)
    {
        // Counted before anything is skipped, so it is the line's place in the file: blank lines
        // count, and skipFirstRow drops the first line even when that one is blank.
        ++importer_.currentLine;
        if (importer_.skipFirstRow != 0 && importer_.currentLine == 1)
            return true;
        UInt32 i = 0;
        while (i < size && IsSeparator(bytes[i], extra_))
            ++i;
        if (i == size)
            return true;  // a line of blanks: nothing
        sawText_ = true;
        if (inHeader_) {
            UInt32 wordEnd = i;
            while (wordEnd < size && !IsSeparator(bytes[wordEnd], extra_))
                ++wordEnd;
            const HeaderKey key = KeyOf(bytes + i, wordEnd - i);
            if (key != Key_None)
                return HeaderLine(key, bytes + wordEnd, size - wordEnd);
            // The first word that is no keyword closes the header for good, and its line goes on
            // as cells. A keyword line further down is handed to CellLine like any other.
            inHeader_ = false;
            if (!StartCells())
                return false;
        }
        return CellLine(bytes + i, size - i);
    }

    // After the last line: every cell read, the header complete.
    PointReadError Finish()
    {
        filler_.Finish();
        // An error that stopped the reading goes first, since the cells left unread would
        // otherwise be reported as too few.
        if (error_ != PointReadOk)
            return error_;
        if (!sawText_)
            return PointReadEmpty;
        // A file that ends inside its header still gets the header checked: an incomplete one is
        // reported as such, a complete one without values as too few cells.
        if (inHeader_ && !StartCells())
            return error_;
        if (cell_ < cells_)
            return PointReadGridTooFewCells;
        // pointsRead also counts cells beyond the survey range, so PointReadNothing means that the
        // grid held just no-data and NaN cells.
        return importer_.pointsRead == 0 ? PointReadNothing : PointReadOk;
    }

    bool Failed() const { return error_ != PointReadOk; }

private:
    bool Fail(PointReadError error)
    {
        error_ = error;
        return false;
    }

    bool HeaderLine(HeaderKey key, const char* rest, UInt32 size)
    {
        // The value is the line's last field.
        UInt32 end = size;
        // For the line "ncols  4000 " rest is "  4000 ": end moves back from 7 to 6 and start to
        // 2, which leaves "4000".
        while (end > 0 && IsSeparator(rest[end - 1], extra_))
            --end;
        UInt32 start = end;
        while (start > 0 && !IsSeparator(rest[start - 1], extra_))
            --start;
        const char* value = rest + start;
        const UInt32 length = end - start;
        // Centre and corner share one slot, so a header that gives both for the same axis is
        // refused as a duplicate, and StartCells needs to test only the corner slots.
        const Int32 slot = key == Key_XCentre ? Key_XCorner : key == Key_YCentre ? Key_YCorner : key;
        if (length == 0 || seen_[slot])
            return Fail(PointReadGridHeader);
        seen_[slot] = true;
        double number = 0.0;
        switch (key) {
        case Key_Ncols:
            return ReadCount(value, length, &importer_.ncols) || Fail(PointReadGridHeader);
        case Key_Nrows:
            return ReadCount(value, length, &importer_.nrows) || Fail(PointReadGridHeader);
        case Key_NoData:
            if (!ReadFieldNumber(value, length, true, &importer_.noData))
                return Fail(PointReadGridHeader);
            importer_.hasNoData = 1;
            return true;
        default:
            if (!ReadFieldNumber(value, length, false, &number))
                return Fail(PointReadGridHeader);
            // The origin is kept as given, since cellsize may stand on a later line; StartCells
            // works out the corner.
            if (key == Key_Cellsize)
                importer_.cellsize = number;
            else if (key == Key_XCorner || key == Key_XCentre)
                xOrigin_ = number, xCentre_ = key == Key_XCentre;
            else
                yOrigin_ = number, yCentre_ = key == Key_YCentre;
            return true;
        }
    }

    // The header is complete: its values checked, the first bucket reserved.
    bool StartCells()
    {
        for (Int32 k : {Key_Ncols, Key_Nrows, Key_XCorner, Key_YCorner, Key_Cellsize})
            if (!seen_[k])
                return Fail(PointReadGridHeader);
        const double size = importer_.cellsize;
        if (!std::isfinite(size) || size <= 0.0)
            return Fail(PointReadGridHeader);
        // A centre of 105 with cells of 10 gives the corner 105 - 5 = 100.
        importer_.xllcorner = xCentre_ ? xOrigin_ - size / 2.0 : xOrigin_;
        importer_.yllcorner = yCentre_ ? yOrigin_ - size / 2.0 : yOrigin_;
        // Every corner and its unit-scaled form must be finite.
        const double u = importer_.unitFactor;
        const double far[] = {importer_.xllcorner + double(importer_.ncols) * size,
                              importer_.yllcorner + double(importer_.nrows) * size,
                              importer_.xllcorner, importer_.yllcorner};
        for (double v : far)
            if (!std::isfinite(v) || !std::isfinite(v * u))
                return Fail(PointReadGridHeader);
        // Cells are counted in 32 bits, as the points are.
        cells_ = Int64(importer_.ncols) * importer_.nrows;
        // Two counts of up to 2^31 - 1 multiply in Int64 without overflow; 50000 x 50000 =
        // 2500000000 cells are refused here.
        if (cells_ > 0x7FFFFFFF)
            return Fail(PointReadGridHeader);
        // CellLine reserves from the second bucket on, so the first is reserved here.
        ReserveBucket(0);
        return true;
    }

    // Room for the cells of the bucket that starts at the row, as far as the file can hold
    // them (a value and a separator take two bytes at least).
    void ReserveBucket(Int64 row)
    {
        const Int64 rows = std::min<Int64>(PointBucketSize, importer_.nrows - row);
        // The extra 1 stands for the last value, which needs no separator: the 7 bytes "1 2 3 4"
        // give 7 / 2 + 1 = 4. A header that claims a huge grid thus reserves no more than the
        // file's length can fill.
        const Int64 bound = Int64(length_) / 2 + 1;
        filler_.Break(Int32(std::min<Int64>({Int64(importer_.ncols) * rows, bound,
                                             Int64(0x7FFFFFFF) / Int64(sizeof(ASCFilePoint))})));
    }

    bool CellLine(const char* bytes, UInt32 size)
    {
        const double u = importer_.unitFactor;
        const double cellSize = importer_.cellsize;
        const Int32 ncols = importer_.ncols;
        UInt32 i = 0;
        while (i < size) {
            while (i < size && IsSeparator(bytes[i], extra_))
                ++i;
            if (i == size)
                break;
            UInt32 end = i;
            while (end < size && !IsSeparator(bytes[end], extra_))
                ++end;
            double value = 0.0;
            if (!ReadFieldNumber(bytes + i, end - i, true, &value))
                return Fail(PointReadGridCell);
            if (cell_ >= cells_)
                return Fail(PointReadGridTooManyCells);
            // Only the running number places a cell; line breaks mean nothing, so a grid row may
            // be spread over several lines. With ncols 4, cell 9 is row 2, column 1.
            const Int64 row = cell_ / ncols;
            const Int64 column = cell_ - row * ncols;
            if (column == 0 && row > 0 && row % PointBucketSize == 0)
                ReserveBucket(row);
            // Counted before the cell can be passed over, so a no-data cell keeps its place and
            // those after it do not shift.
            ++cell_;
            i = end;
            if (std::isnan(value) || (importer_.hasNoData != 0 && value == importer_.noData))
                continue;
            // Each cell's value stands at the cell's centre.
            double x = ((double(column) + 0.5) * cellSize + importer_.xllcorner) * u;
            // Row 0 is the northernmost, so rows are counted from the other end: with 3 rows,
            // cells of 10 and yllcorner 200, row 0 gives (2 + 0.5) x 10 + 200 = 225 before the
            // unit factor.
            double y =
                ((double(importer_.nrows - 1 - row) + 0.5) * cellSize + importer_.yllcorner) * u;
            if (importer_.swapXY != 0)
                std::swap(x, y);
            if (!IsSurveyValue(value * u) || !IsSurveyValue(x) || !IsSurveyValue(y)) {
                // Beyond any survey: refused, counted as read and not imported.
                ++importer_.pointsRead;
                continue;
            }
            ASCFilePoint* point = filler_.Next();
            if (point == nullptr)
                return Fail(PointReadNoMemory);
            point->x = x;
            point->y = y;
            point->z = value * u;
            ++importer_.pointsRead;
            double* extent = importer_.extent;
            // Refused cells never get here, so one wild value cannot stretch the extent.
            extent[0] = std::min(extent[0], x);
            extent[1] = std::min(extent[1], y);
            extent[2] = std::max(extent[2], x);
            extent[3] = std::max(extent[3], y);
        }
        return true;
    }

    ASCFileCls& importer_;
    UInt32 length_;
    BucketFiller<ASCFilePoint> filler_;
    char extra_ = 0;
    bool inHeader_ = true;
    bool sawText_ = false;
    // Indexed by HeaderKey; the two centre slots stay false, as HeaderLine files centres under the
    // corners.
    bool seen_[Key_None] = {};
    double xOrigin_ = 0.0;
    double yOrigin_ = 0.0;
    bool xCentre_ = false;
    bool yCentre_ = false;
    Int64 cells_ = 0;
    Int64 cell_ = 0;
    PointReadError error_ = PointReadOk;
};

void ResetReading(ASCFileCls& importer)
{
    ResetPointReading(importer, importer.points);
    importer.ncols = importer.nrows = 0;
    importer.xllcorner = importer.yllcorner = importer.cellsize = 0.0;
    importer.noData = 0.0;
    // Without this, the no-data value of an earlier file would go on dropping cells in a file that
    // names none.
    importer.hasNoData = 0;
}

bool ReadOpenGridFile(ASCFileCls& importer, IO::File* file, UInt32 length, bool withProgress)
{
    importer.unitFactor = GetUnitFactor(importer);
    ReadProgress window;
    ReadProgress* progress = withProgress ? &window : nullptr;
    FileLineReader reader;
    GridReading grid(importer, length);
    bool cancelled = false;
    const auto onLine = [&](const char* bytes, UInt32 size) -> bool {
        if (!grid.Line(bytes, size))
            return false;
        if (progress != nullptr && importer.currentLine % CancelInterval == 0 &&
            progress->Cancelled()) {
            cancelled = true;
            return false;
        }
        return true;
    };
    PointReadError error =
        ReadChunkedLines(reader, file, length, progress, importer.phaseCount, onLine, &cancelled);
    importer.processWindowOpen = window.IsOpen() ? 1 : 0;
    const PointReadError gridError = grid.Finish();
    // A cancelled reading stops short and Finish then reports too few cells, so its answer is
    // ignored unless the grid had failed by itself. An error from reading the file goes ahead of
    // the grid's.
    if (error == PointReadOk && (!cancelled || grid.Failed()))
        error = gridError;
    return FinishPointReading(importer, importer.points, error, progress);
}

}  // namespace

ASCFileCls::ASCFileCls()
{
    // The base constructor has just set 0.1 through ResetBase. The 1.0 also survives Reset, which
    // this class overrides without calling ResetBase.
    filterDistance = 1.0;
}

ASCFileCls::~ASCFileCls() = default;

void ASCFileCls::Reset()
{
    points.Clear();
    buckets.Clear();
}

double GetUnitFactor(const ASCFileCls& importer)
{
    return UnitFactorOfCode(importer.unitCode);
}

Int32 AscOptionsLoop(ASCFileCls& importer)
{
    importer.detect = 1;
    return RunImportDialogPair<ImportOptionsRecord>(
        [&](ImportOptionsRecord& record) { return AscImportBasicDlg(record, importer); },
        [&](ImportOptionsRecord& record) { return AscImportAdvancedDlg(record, importer); });
}

bool ReadAscGridFile(ASCFileCls& importer, bool progress)
{
    ResetReading(importer);
    return WithPointFile(importer, [&](IO::File* file, UInt32 length) {
        return ReadOpenGridFile(importer, file, length, progress);
    });
}

bool ImportAscFile(ASCFileCls& importer, bool* cancelled)
{
    *cancelled = false;
    ResetReading(importer);
    return WithPointFile(importer, [&](IO::File* file, UInt32 length) {
        // Leaving the dialogs is no error and returns true, so a caller has to look at *cancelled
        // before it uses the points.
        if (AscOptionsLoop(importer) != 0) {
            *cancelled = true;
            return true;
        }
        return ReadOpenGridFile(importer, file, length, true);
    });
}
