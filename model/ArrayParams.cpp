// model/ArrayParams.cpp - the array parameters of the site objects, cell by cell.
//
// Every array goes through the parameter class's array exchanges. Readers work on a temporary
// list of cells and take a cell only when its index lies inside the array's rows x columns.
#include "ArrayParams.h"

#include "ParamExchange.h"

#include "common/CoordLists.h"

#include "GSRoot.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr Int32 ColourCount = 4;
constexpr Int32 ColourCells = ColourCount * 3;
// One less than the 16 bytes of the identifier, so the last byte stays free for the closing zero.
constexpr UInt32 IdentifierMax = 15;

// Any value other than LPWrite counts as reading, and the functions below follow that when they
// pass a direction on.
bool Writing(Int16 direction) { return direction == LPWrite; }

// A list that did not grow as asked (the list died on a failed allocation).
bool Grown(LPParamList& params, Int32 count, Int32 expected)
{
    // Comparing the total once after a series of inserts replaces a check on every single insert.
    // Fail is reached only when the counts differ.
    return count == expected || params.Fail(LPErr_Memory, false);
}

// Rows and columns come by value, so callers can pass constants and expressions although the
// exchange needs variables it can refer to.
bool WriteReals(BaseLP& lp, Int32 index, MV_List<double>& cells, Int32 rows, Int32 columns)
{
    return lp.ExchangeRealArray(cells, rows, columns, index, LPWrite);
}

// The exchange fills in the stored dimensions. They start at 0 so that no earlier value of the
// caller's variables is taken for a dimension.
bool ReadReals(BaseLP& lp, Int32 index, MV_List<double>& cells, Int32& rows, Int32& columns)
{
    rows = 0;
    columns = 0;
    return lp.ExchangeRealArray(cells, rows, columns, index, LPRead);
}

// The cell at (row, column) of a rows x columns block, when the block holds it.
bool CellAt(const MV_List<double>& cells, Int32 columns, Int32 row, Int32 column, double& value)
{
    // The product is formed in 64 bits, since row times columns can exceed an Int32. With 4
    // columns, row 2 and column 1 give cell 9, which needs at least 10 cells.
    const Int64 at = Int64(row) * columns + column;
    // The column is tested on its own, because column 3 of a 3-column row would otherwise land on
    // the first cell of the next row.
    if (row < 0 || column < 0 || column >= columns || at >= cells.count)
        return false;
    value = cells[Int32(at)];
    return true;
}

// Adds three cells per point in the order x, y, code, the order in which CoordLongAt reads them.
// Writers rely on the fixed number when they check their totals.
void AppendPoint(MV_List<double>& cells, const MV_CoordLong& p)
{
    cells.Insert(p.x, -1);
    cells.Insert(p.y, -1);
    cells.Insert(double(p.code), -1);
}

// The coded point whose x lies at (row, column); false when any of its cells is missing.
bool CoordLongAt(const MV_List<double>& cells, Int32 columns, Int32 row, Int32 column,
                 MV_CoordLong& p)
{
    double x = 0.0, y = 0.0, code = 0.0;
    if (!CellAt(cells, columns, row, column, x) || !CellAt(cells, columns, row, column + 1, y) ||
        !CellAt(cells, columns, row, column + 2, code))
        return false;
    // The point is assigned only when all three cells were found; otherwise it keeps what the
    // caller put in.
    p = {x, y, TruncToInt32(code)};
    return true;
}

// The first width cells of every row that has them, as one block of rows x width.
void TakeColumns(const MV_List<double>& cells, Int32 rows, Int32 columns, Int32 width,
                 MV_List<double>& out)
{
    // Testing the last wanted cell of a row covers the ones before it, so the inner loop needs no
    // check. With 5 columns and a width of 3, row 1 gives cells 5, 6 and 7. If the array is
    // narrower than the width, the test fails at row 0 and out stays empty.
    for (Int32 r = 0; r < rows; ++r) {
        double v = 0.0;
        if (!CellAt(cells, columns, r, width - 1, v))
            break;
        for (Int32 c = 0; c < width; ++c) {
            CellAt(cells, columns, r, c, v);
            out.Insert(v, -1);
        }
    }
}

// The record forms of a coordinate row: (x, y, code), (x, y, code, z) and (x, y, z).
using Reals = MV_List<double>;
// A form tells ExchangeCoordRows the record type, its cells per row and the conversion both ways.
// Columns must equal the number of cells Flatten adds per record, or the total check on writing
// fails.
struct CoordLongForm {
    using Record = MV_CoordLong;
    static constexpr Int32 Columns = 3;
    static void Flatten(const MV_List<Record>& s, Reals& c) { CoordLongsToReals(s, c, true); }
    static void Rebuild(const Reals& c, MV_List<Record>& t) { RealsToCoordLongs(c, t, true); }
};
// The only four-cell form, with z behind the code. Read through a three-cell form, such a row
// would lose its z.
struct Coord3DLongForm {
    using Record = MV_Coord3DLong;
    static constexpr Int32 Columns = 4;
    static void Flatten(const MV_List<Record>& s, Reals& c)
    {
        Coord3DLongsToReals(s, c, true, true);
    }
    static void Rebuild(const Reals& c, MV_List<Record>& t)
    {
        RealsToCoord3DLongs(c, t, true, true);
    }
};
// As wide as CoordLongForm, so the stored array cannot show which of the two it is. The caller's
// choice of form decides whether the third cell is z or a code.
struct Coord3DForm {
    using Record = API_Coord3D;
    static constexpr Int32 Columns = 3;
    static void Flatten(const MV_List<Record>& s, Reals& c)
    {
        for (Int32 i = 0; i < s.count; ++i)
            for (const double v : {s[i].x, s[i].y, s[i].z})
                c.Insert(v, -1);
    }
    static void Rebuild(const Reals& c, MV_List<Record>& t) { DoublesToCoordList(c, t, true); }
};

// n rows of a record form. A stored array wider than the form gives the first cells of each
// row; a narrower one holds no whole record.
template <typename Form>
bool ExchangeCoordRows(BaseLP& lp, Int32 index, MV_List<typename Form::Record>& points,
                       Int16 direction)
{
    MV_List<double> cells;
    if (Writing(direction)) {
        Form::Flatten(points, cells);
        // Checked before the exchange, so a list cut short is not stored: 5 points of three cells
        // must have given 15 cells.
        if (!Grown(lp.params, cells.count, points.count * Form::Columns))
            return false;
        return WriteReals(lp, index, cells, points.count, Form::Columns);
    }
    Int32 rows = 0, columns = 0;
    if (!ReadReals(lp, index, cells, rows, columns))
        return false;
    // An array of the exact width is converted as it is. Any other width goes through TakeColumns
    // first, because Rebuild works on consecutive cells and would mix up the rows.
    if (columns == Form::Columns) {
        Form::Rebuild(cells, points);
    } else {
        MV_List<double> rowCells;
        TakeColumns(cells, rows, columns, Form::Columns, rowCells);
        Form::Rebuild(rowCells, points);
    }
    return true;
}

// A point of two cells (x, y) as a 1 x 2 array.
bool ExchangePoint(BaseLP& lp, Int32 index, API_Coord& point, Int16 direction)
{
    MV_List<double> cells;
    if (Writing(direction)) {
        cells.Insert(point.x, -1);
        cells.Insert(point.y, -1);
        // The array is written only if both cells arrived in the list.
        return Grown(lp.params, cells.count, 2) && WriteReals(lp, index, cells, 1, 2);
    }
    Int32 rows = 0, columns = 0;
    if (!ReadReals(lp, index, cells, rows, columns))
        return false;
    // Tested before the assignment, so a failed read leaves the caller's point unchanged. Surplus
    // cells are ignored.
    if (cells.count < 2)
        return lp.params.Fail(LPErr_CellRange, false);
    point = {cells[0], cells[1]};
    return true;
}

// The colours come as an array of pointers, so four separate records of the caller can be looped
// over and, on reading, filled in place.
bool ExchangeColourTable(BaseLP& lp, Int32 index, SettingsColour* (&colours)[ColourCount],
                         Int16 direction)
{
    MV_List<double> cells;
    if (Writing(direction)) {
        for (const SettingsColour* c : colours)
            for (const double v : {c->red, c->green, c->blue})
                cells.Insert(v, -1);
        return Grown(lp.params, cells.count, ColourCells) &&
               WriteReals(lp, index, cells, ColourCount, 3);
    }
    Int32 rows = 0, columns = 0;
    if (!ReadReals(lp, index, cells, rows, columns))
        return false;
    // All 12 cells must be there before the first colour is set, so a short table does not leave
    // some colours new and others old.
    if (cells.count < ColourCells)
        return lp.params.Fail(LPErr_CellRange, false);
    for (Int32 r = 0; r < ColourCount; ++r)
        *colours[r] = {cells[3 * r], cells[3 * r + 1], cells[3 * r + 2]};
    return true;
}

// Simple n x 1 lists.
template <typename T, typename Exchange>
bool ExchangeColumn(MV_List<T>& list, Int16 direction, Exchange exchange)
{
    // Writing passes the list as n x 1, reading starts from 0 x 0 and lets the exchange fill in
    // the size. That size is then dropped, since the list carries its own count.
    Int32 rows = Writing(direction) ? list.count : 0;
    Int32 columns = Writing(direction) ? 1 : 0;
    return exchange(list, rows, columns, Writing(direction) ? LPWrite : LPRead);
}

bool ExchangeTextColumn(BaseLP& lp, Int32 index, MV_List<MV_String>& list, Int16 direction)
{
    // The lambda supplies the parameter index and the string exchange, so ExchangeColumn needs to
    // know neither.
    return ExchangeColumn(list, direction, [&](MV_List<MV_String>& l, Int32& r, Int32& c, Int16 d) {
        return lp.ExchangeStringArray(l, r, c, index, d);
    });
}

MV_String IdentifierText(const char (&identifier)[16])
{
    // The search is bounded by the array, so an identifier that fills all 16 bytes without a zero
    // is still read within its limits, with length 16.
    const char* end = static_cast<const char*>(std::memchr(identifier, 0, sizeof(identifier)));
    const UInt32 length = end != nullptr ? UInt32(end - identifier) : UInt32(sizeof(identifier));
    if (length == 0)
        return MV_String("", MV_EncodingSystem);
    return MV_String(identifier, length, MV_EncodingSystem);
}

// The number of points of a padded run: the count, at least 0 and at most what is stored.
Int32 ClampCount(Int32 count, Int32 stored) { return std::clamp(count, 0, std::max(stored, 0)); }

// Writes the counts of a padded run as one column at index; longest receives the largest count
// (0 when there are none).
bool WriteRunCounts(BaseLP& lp, Int32 index, MV_List<Int32>& counts, Int32& longest)
{
    // The exchange takes its dimensions by reference, hence the variables for n and 1.
    Int32 n = counts.count, one = 1;
    if (!lp.ExchangeIntArray(counts, n, one, index, LPWrite))
        return false;
    // Starting at 0 keeps negative counts from mattering: 3, -1 and 5 give 5. The callers use the
    // result as the padded length of every run.
    longest = 0;
    for (Int32 j = 0; j < counts.count; ++j)
        longest = std::max(longest, counts[j]);
    return true;
}

}  // namespace

void SetVolumeIdentifier(char (&identifier)[16], const MV_String& text)
{
    // Clearing all 16 bytes first gives the closing zero, as the loop writes at most 15, and
    // leaves an empty identifier when the conversion yields no buffer.
    std::memset(identifier, 0, sizeof(identifier));
    MV_TextBuffer converted = text.ToText(MV_EncodingSystem);
    if (converted.bytes == nullptr)
        return;
    for (UInt32 i = 0; i < IdentifierMax && i < converted.length && converted.bytes[i] != 0; ++i)
        identifier[i] = converted.bytes[i];
    // The converted buffer belongs to this function and is released once its bytes are copied.
    GS::MemoryManager::Free(converted.bytes);
}

// Stores the table as two parallel n x 2 arrays, where row i has its values and its texts at cells
// 2i and 2i + 1. The result volume is not stored, so after a read it holds its default 0.
bool ExchangeQuantityArrays(ContourLineLP& lp, MV_List<CalculationVolume>& volumes,
                            Int16 direction)
{
    MV_List<double> reals;
    MV_List<MV_String> texts;
    Int32 rows = 0, columns = 2;
    if (Writing(direction)) {
        const MV_String empty("", MV_EncodingSystem);
        for (Int32 i = 0; i < volumes.count; ++i) {
            reals.Insert(volumes[i].cut, -1);
            reals.Insert(volumes[i].fill, -1);
            // A name without a buffer is replaced by an empty text, so each row still adds exactly
            // two texts and the rows stay aligned.
            texts.Insert(volumes[i].name.buffer != nullptr ? volumes[i].name : empty, -1);
            texts.Insert(IdentifierText(volumes[i].identifier), -1);
        }
        rows = volumes.count;
        // The filler row is not treated specially on reading, where a row of zeros counts as one
        // record.
        if (rows == 0) {
            rows = 1;
            for (Int32 c = 0; c < 2; ++c) {
                reals.Insert(0.0, -1);
                texts.Insert(empty, -1);
            }
        }
        if (!Grown(lp.params, reals.count, rows * 2) || !Grown(lp.params, texts.count, rows * 2))
            return false;
        // The texts get dimensions of their own, because the first exchange receives rows and
        // columns by reference. If it fails, the texts are not written.
        Int32 textRows = rows, textColumns = 2;
        return lp.ExchangeRealArray(reals, rows, columns, 64, LPWrite) &&
               lp.ExchangeStringArray(texts, textRows, textColumns, 65, LPWrite);
    }
    // The list is emptied before the arrays are read, so after a failed read it is empty rather
    // than holding the old rows.
    volumes.Clear();
    Int32 textRows = 0, textColumns = 0;
    if (!ReadReals(lp, 64, reals, rows, columns) ||
        !lp.ExchangeStringArray(texts, textRows, textColumns, 65, LPRead))
        return false;
    // One record per whole row of values; a missing text stays empty.
    for (Int32 i = 0; 2 * i + 1 < reals.count; ++i) {
        // A new record for each row, so fields without a stored cell keep their defaults instead
        // of the previous row's values.
        CalculationVolume volume;
        volume.cut = reals[2 * i];
        volume.fill = reals[2 * i + 1];
        // Name and identifier are checked separately, as the text array can be shorter than the
        // values. With 3 texts and 2 rows, row 1 has its name in cell 2 but no identifier.
        volume.name = 2 * i < texts.count ? texts[2 * i] : MV_String("", MV_EncodingSystem);
        if (2 * i + 1 < texts.count)
            SetVolumeIdentifier(volume.identifier, texts[2 * i + 1]);
        volumes.Insert(volume, -1);
    }
    return true;
}

bool WriteSlopeRangeMask(SlopeRangeLP& lp, const MV_List<MV_List<API_Coord3D>>& lists)
{
    // The longest list sets the number of rows. Lists of 2 and 3 points give 3 rows of 6 columns,
    // 18 cells in all.
    Int32 longest = 0;
    for (Int32 k = 0; k < lists.count; ++k)
        longest = std::max(longest, lists[k].count);
    MV_List<double> cells;
    for (Int32 r = 0; r < longest; ++r)
        for (Int32 k = 0; k < lists.count; ++k) {
            // Padding keeps list k at columns 3k to 3k + 2 in every row. Leaving out a missing
            // point would shift the lists behind it.
            const API_Coord3D p = r < lists[k].count ? lists[k][r] : API_Coord3D{0.0, 0.0, 0.0};
            for (const double v : {p.x, p.y, p.z})
                cells.Insert(v, -1);
        }
    if (!Grown(lp.params, cells.count, longest * 3 * lists.count))
        return false;
    return WriteReals(lp, 3, cells, longest, 3 * lists.count);
}

// The direction is fixed to writing. The list is still not const, because ExchangeColumn is shared
// with the readers.
bool WriteSlopeRangeIndices(SlopeRangeLP& lp, MV_List<Int32>& indices)
{
    return ExchangeColumn(indices, LPWrite, [&](MV_List<Int32>& l, Int32& r, Int32& c, Int16 d) {
        return lp.ExchangeIntArray(l, r, c, 4, d);
    });
}

bool WriteSlopeRangeSlopes(SlopeRangeLP& lp, MV_List<double>& slopes)
{
    return ExchangeColumn(slopes, LPWrite, [&](MV_List<double>& l, Int32& r, Int32& c, Int16 d) {
        return lp.ExchangeRealArray(l, r, c, 5, d);
    });
}

bool ExchangeMarkerCoordinates(MarkerPtLP& lp, MV_List<API_Coord3D>& points, Int16 direction)
{
    // The third cell of a row is z here, not a code.
    return ExchangeCoordRows<Coord3DForm>(lp, 7, points, direction);
}

bool ExchangeMarkerCodes(MarkerPtLP& lp, MV_List<MV_String>& codes, Int16 direction)
{
    return ExchangeTextColumn(lp, 8, codes, direction);
}

// Codes, comments and coordinates are separate arrays, and nothing here compares their lengths.
// Callers that match them by index must keep them in step.
bool ExchangeMarkerComments(MarkerPtLP& lp, MV_List<MV_String>& comments, Int16 direction)
{
    return ExchangeTextColumn(lp, 9, comments, direction);
}

// Passes the list and its dimensions straight through without a temporary list or a count check,
// so on writing the caller must make rows times columns agree with the number of levels.
bool ExchangeMarkerLevels(MarkerLP& lp, MV_List<double>& levels, Int32& rows, Int32& columns,
                          Int16 direction)
{
    return lp.ExchangeRealArray(levels, rows, columns, 8, Writing(direction) ? LPWrite : LPRead);
}

bool ExchangeMarkerPointRef(MarkerLP& lp, API_Coord& point, Int16 direction)
{
    return ExchangePoint(lp, 21, point, direction);
}

bool ExchangePaintOrigin(PaintLP& lp, API_Coord& point, Int16 direction)
{
    return ExchangePoint(lp, 47, point, direction);
}

// Row j holds polygon j's points, padded to the longest polygon. A single count 0 (what an
// empty list is stored as) reads as no polygons.
bool ExchangePaintNodes(PaintLP& lp, MV_List<Int32>& counts, MV_List<MV_CoordLong>& points,
                        Int16 direction)
{
    if (Writing(direction)) {
        Int32 longest = 0;
        if (!WriteRunCounts(lp, 39, counts, longest))
            return false;
        MV_List<double> cells;
        // Index of the current polygon's first point in the flat list. Counts 2 and 3 take points
        // 0 to 1 and 2 to 4, and are stored as 2 rows of 9 cells.
        Int32 next = 0;
        for (Int32 j = 0; j < counts.count; ++j) {
            // A negative count is taken as 0, so next does not move backwards into the points of
            // an earlier polygon.
            const Int32 own = std::max(counts[j], 0);
            for (Int32 p = 0; p < longest; ++p) {
                // Zeros are written past the polygon's own points, and also where the counts
                // promise more points than the list holds.
                const bool real = p < own && next + p < points.count;
                AppendPoint(cells, real ? points[next + p] : MV_CoordLong{0.0, 0.0, 0});
            }
            next += own;
        }
        if (!Grown(lp.params, cells.count, counts.count * longest * 3))
            return false;
        return WriteReals(lp, 40, cells, counts.count, 3 * longest);
    }
    // The counts go to a temporary list first, so the caller's lists are emptied only after both
    // arrays were read.
    MV_List<Int32> stored;
    MV_List<double> cells;
    Int32 n = 0, one = 0, rows = 0, columns = 0;
    if (!lp.ExchangeIntArray(stored, n, one, 39, LPRead) ||
        !ReadReals(lp, 40, cells, rows, columns))
        return false;
    counts.Clear();
    points.Clear();
    // Without this exit the loop would return one polygon with no points.
    if (stored.count == 1 && stored[0] == 0)
        return true;
    // Only whole points count: 9 columns hold 3 points, 8 columns hold 2.
    const Int32 perRow = columns / 3;
    for (Int32 j = 0; j < stored.count; ++j) {
        // A polygon without a row of its own gets no points, and a count of 5 with room for 3
        // becomes 3.
        const Int32 own = j < rows ? ClampCount(stored[j], perRow) : 0;
        for (Int32 p = 0; p < own; ++p) {
            // The point starts as zeros and is added even if its cells are missing, so the number
            // of points added still equals the count.
            MV_CoordLong point{};
            CoordLongAt(cells, columns, j, 3 * p, point);
            points.Insert(point, -1);
        }
        counts.Insert(own, -1);
    }
    return true;
}

bool ExchangeObstacleOriginal(ObstacleLP& lp, MV_List<MV_CoordLong>& points, Int16 direction)
{
    return ExchangeCoordRows<CoordLongForm>(lp, 43, points, direction);
}

// Row r holds point r of every obstacle, each obstacle padded to the longest one.
bool ExchangeObstacleNodes(BaseIDLP& lp, MV_List<Int32>& counts, MV_List<MV_CoordLong>& points,
                           Int16 direction)
{
    if (Writing(direction)) {
        Int32 longest = 0;
        if (!WriteRunCounts(lp, 13, counts, longest))
            return false;
        // The rows run across the obstacles, so each one's first point must be known in advance.
        // Counts 2 and 3 give starts 0 and 2.
        MV_List<Int32> starts;
        Int32 next = 0;
        for (Int32 j = 0; j < counts.count; ++j) {
            starts.Insert(next, -1);
            next += std::max(counts[j], 0);
        }
        // The starts are indexed by obstacle below, so a list that came out short must stop the
        // write here.
        if (!Grown(lp.params, starts.count, counts.count))
            return false;
        MV_List<double> cells;
        for (Int32 r = 0; r < longest; ++r)
            for (Int32 j = 0; j < counts.count; ++j) {
                // With counts 2 and 3, row 2 takes point 4 for obstacle 1 and zeros for obstacle
                // 0, which has only rows 0 and 1.
                const Int32 at = starts[j] + r;
                const bool real = r < counts[j] && at < points.count;
                AppendPoint(cells, real ? points[at] : MV_CoordLong{0.0, 0.0, 0});
            }
        if (!Grown(lp.params, cells.count, longest * counts.count * 3))
            return false;
        return WriteReals(lp, 14, cells, longest, 3 * counts.count);
    }
    // The counts are read directly into the caller's list, while points is not emptied. Pass an
    // empty points list if the counts are to locate points from index 0.
    counts.Clear();
    Int32 n = 0, one = 0;
    if (!lp.ExchangeIntArray(counts, n, one, 13, LPRead))
        return false;
    // Returns before the coordinate array is read, as there is nothing to take from it.
    if (counts.count == 1 && counts[0] == 0) {
        counts.Clear();
        return true;
    }
    MV_List<double> cells;
    Int32 rows = 0, columns = 0;
    if (!ReadReals(lp, 14, cells, rows, columns))
        return false;
    for (Int32 j = 0; j < counts.count; ++j) {
        // Obstacle j needs columns 3j to 3j + 2, so obstacle 1 exists only in an array of at least
        // 6 columns. Otherwise its count becomes 0.
        const bool stored = 3 * j + 2 < columns;
        const Int32 own = stored ? ClampCount(counts[j], rows) : 0;
        for (Int32 r = 0; r < own; ++r) {
            MV_CoordLong point{};
            CoordLongAt(cells, columns, r, 3 * j, point);
            points.Insert(point, -1);
        }
        // The lowered count replaces the stored one, so the counts add up to the points appended
        // and the next obstacle's start can be found by summing.
        counts[j] = own;
    }
    return true;
}

bool WriteCutNodes(BaseIDLP& lp, const MV_List<MV_CoordLong>& a, const MV_List<MV_CoordLong>& b)
{
    // The real lengths go out first as a 1 x 2 array, since the padding in the node array cannot
    // be told from points at the origin.
    MV_List<Int32> both;
    both.Insert(a.count, -1);
    both.Insert(b.count, -1);
    Int32 one = 1, two = 2;
    if (!Grown(lp.params, both.count, 2) || !lp.ExchangeIntArray(both, one, two, 15, LPWrite))
        return false;
    const Int32 longest = std::max(a.count, b.count);
    MV_List<double> cells;
    const MV_CoordLong none{0.0, 0.0, 0};
    // Each row has 6 cells, a's point before b's. With 2 points in a and 3 in b there are 3 rows,
    // and row 2 starts with three zeros.
    for (Int32 r = 0; r < longest; ++r) {
        AppendPoint(cells, r < a.count ? a[r] : none);
        AppendPoint(cells, r < b.count ? b[r] : none);
    }
    if (!Grown(lp.params, cells.count, longest * 6))
        return false;
    return WriteReals(lp, 16, cells, longest, 6);
}

bool ExchangePerimeterBase(BaseIDLP& lp, MV_List<MV_Coord3DLong>& points, Int16 direction)
{
    // Rows are (x, y, code, z). A stored array of only three columns holds no whole record and
    // adds no points.
    return ExchangeCoordRows<Coord3DLongForm>(lp, 27, points, direction);
}

bool ExchangePerimeterLeft(BaseIDLP& lp, MV_List<MV_Coord3DLong>& points, Int16 direction)
{
    return ExchangeCoordRows<Coord3DLongForm>(lp, 21, points, direction);
}

bool ExchangePerimeterRight(BaseIDLP& lp, MV_List<MV_Coord3DLong>& points, Int16 direction)
{
    return ExchangeCoordRows<Coord3DLongForm>(lp, 22, points, direction);
}

bool ExchangeBasinPerimeter(BasinLP& lp, MV_List<MV_CoordLong>& points, Int16 direction)
{
    return ExchangeCoordRows<CoordLongForm>(lp, 39, points, direction);
}

bool ExchangeRoadLeft(RoadLP& lp, MV_List<API_Coord3D>& points, Int16 direction)
{
    // Rows are plain (x, y, z), unlike the basin perimeter, whose third cell is a code truncated
    // on reading.
    return ExchangeCoordRows<Coord3DForm>(lp, 43, points, direction);
}

bool ExchangeRoadRight(RoadLP& lp, MV_List<API_Coord3D>& points, Int16 direction)
{
    return ExchangeCoordRows<Coord3DForm>(lp, 44, points, direction);
}

bool ExchangeContourColours(ContourLineLP& lp, SettingsColour& c1, SettingsColour& c2,
                            SettingsColour& c3, SettingsColour& c4, Int16 direction)
{
    // The addresses let one routine serve both directions, and a read writes through them into the
    // caller's colours. Their order here is the row order in the array, so changing it would swap
    // colours in stored data.
    SettingsColour* colours[ColourCount] = {&c1, &c2, &c3, &c4};
    return ExchangeColourTable(lp, 51, colours, direction);
}

bool ExchangeDepthColoursPref(PrefsLP& lp, SettingsColour& c1, SettingsColour& c2,
                              SettingsColour& c3, SettingsColour& c4, Int16 direction)
{
    // Same row order as for the contour colours, but in the preferences' own parameter.
    SettingsColour* colours[ColourCount] = {&c1, &c2, &c3, &c4};
    return ExchangeColourTable(lp, 43, colours, direction);
}
