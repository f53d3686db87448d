// model/ColouredAreaParams.cpp - coloured-area polygons as parallel arrays, and the take-over
// of parameters by name.
//
// The polygons' points travel through "nodes" and "coordinates"; their five pens and
// materials and their level difference are one n x 1 array each, entry i for polygon i.
#include "ColouredAreaParams.h"

#include <cstring>

namespace {

// The polygons' Int16 values in their write order: "retino", "penna", "penna_retino",
// "sfondo_retino", "mat".
constexpr Int32 PaintShortParams[] = {42, 45, 43, 44, 41};
// Has to follow the length of PaintShortParams, which is not checked against it: a sixth entry
// there would be neither written nor read until this count and the field table grow too.
constexpr Int32 PaintShortCount = 5;
constexpr Int32 PaintLevelParam = 49;

// Entry k belongs to entry k of PaintShortParams, so both tables must be reordered together. For k
// = 1 the pen goes with parameter 45, for k = 4 the material with parameter 41.
Int16 PaintInfo::*const PaintShortFields[PaintShortCount] = {
    &PaintInfo::fill, &PaintInfo::pen, &PaintInfo::fillPen, &PaintInfo::fillBackgroundPen,
    &PaintInfo::material};

// Indices as the class numbers its parameters, not positions in a placed object's list; IsSkipped
// turns them into names before comparing.
constexpr Int32 ContourLineSkip[] = {0,  1,  6,  15, 16, 28, 29, 30, 39, 40, 41, 42, 43,
                                     44, 45, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59,
                                     60, 61, 62, 64, 65};
constexpr Int32 PaintSkip[] = {0, 1, 6, 9, 15, 16, 26, 28, 29, 30, 34, 39,
                               40, 41, 42, 43, 44, 45, 47, 48, 49};

template <typename T>
T EntryOr0(const MV_List<T>& list, Int32 i)
{
    // Covers only an index past the end; the callers count up from 0.
    return i < list.count ? list[i] : T(0);
}

// Whether name is what the class calls one of the skipped indices (letter case counts).
template <size_t N>
bool IsSkipped(const BaseLP& lp, const MV_String& name, const Int32 (&skip)[N])
{
    for (const Int32 index : skip) {
        if (CompareText(name, 0, MV_String(lp.GetParamName(index), MV_EncodingSystem), 0, 0) == 0)
            return true;
    }
    return false;
}

// One parameter by name: read from the source, then written into the target.
bool CopyOneParam(BaseLP& source, BaseLP& target, const MV_String& name, bool array, bool text)
{
    // The read and the write share these two, so the shape left by the read is the one the target
    // is written with.
    Int32 rows = 0, columns = 0;
    if (array && text) {
        MV_List<MV_String> cells;
        // The write is reached only after a successful read, so a parameter that cannot be read
        // leaves its counterpart in the target untouched.
        return source.ExchangeStringArrayByName(cells, rows, columns, name, LPRead) &&
               target.ExchangeStringArrayByName(cells, rows, columns, name, LPWrite);
    }
    if (array) {
        MV_List<double> cells;
        return source.ExchangeRealArrayByName(cells, rows, columns, name, LPRead) &&
               target.ExchangeRealArrayByName(cells, rows, columns, name, LPWrite);
    }
    if (text) {
        MV_String value("", MV_EncodingSystem);
        return source.ExchangeStringByName(value, name, LPRead) &&
               target.ExchangeStringByName(value, name, LPWrite);
    }
    // Every scalar that is not text travels as a double, whole numbers and switches included.
    double value = 0.0;
    return source.ExchangeRealByName(value, name, LPRead) &&
           target.ExchangeRealByName(value, name, LPWrite);
}

// Walks the source's own list, so a parameter that exists only in the target keeps its value. N is
// deduced from the table, which lets a skip list grow without a separate count.
template <size_t N>
bool CopyParams(BaseLP& source, BaseLP& target, const Int32 (&skip)[N])
{
    for (Int32 i = 0; i < source.params.count; ++i) {
        const API_AddParType* r = source.params.Record(i);
        if (r == nullptr)
            return false;
        // Both dimensions must be non-zero for an array; a 1 x 1 array therefore still takes the
        // array path and not the scalar one.
        const bool array = r->dim1 != 0 && r->dim2 != 0;
        const bool text = r->typeID == APIParT_CString;
        // The length is bounded by the field's size, so a name that fills the field without a
        // terminator is not read past its end.
        const MV_String name(r->name, UInt32(strnlen(r->name, sizeof(r->name))), MV_EncodingSystem);
        if (name.buffer == nullptr)
            return source.params.Fail(LPErr_Memory, false);
        if (IsSkipped(source, name, skip))
            continue;
        if (!CopyOneParam(source, target, name, array, text))
            return false;
    }
    return true;
}

}  // namespace

bool ExchangePaintPolygons(PaintLP& lp, MV_List<PaintInfo>& polygons, Int16 direction)
{
    MV_List<Int32> counts;
    MV_List<MV_CoordLong> points;
    MV_List<Int16> shorts[PaintShortCount];
    MV_List<double> levels;
    if (direction == LPWrite) {
        for (Int32 i = 0; i < polygons.count; ++i) {
            const PaintInfo& p = polygons[i];
            counts.Insert(p.points.count, -1);
            // Points of all polygons go into one run, with counts telling where each ends:
            // polygons of 4 and 3 points give counts {4, 3} and 7 points.
            points.InsertList(p.points, points.count);
            for (Int32 k = 0; k < PaintShortCount; ++k)
                shorts[k].Insert(p.*PaintShortFields[k], -1);
            levels.Insert(p.levelDifference, -1);
        }
        // An insert that found no memory shows as a list shorter than polygons; this is tested
        // before the first exchange, so nothing has been written to lp by then.
        if (counts.count != polygons.count || levels.count != polygons.count)
            return lp.params.Fail(LPErr_Memory, false);
        if (!ExchangePaintNodes(lp, counts, points, LPWrite))
            return false;
        for (Int32 k = 0; k < PaintShortCount; ++k) {
            Int32 rows = shorts[k].count, one = 1;
            if (!lp.ExchangeShortArray(shorts[k], rows, one, PaintShortParams[k], LPWrite))
                return false;
        }
        Int32 rows = levels.count, one = 1;
        return lp.ExchangeRealArray(levels, rows, one, PaintLevelParam, LPWrite);
    }
    polygons.Clear();
    if (!ExchangePaintNodes(lp, counts, points, LPRead))
        return false;
    for (Int32 k = 0; k < PaintShortCount; ++k) {
        // Set anew for each array, so that the shape of one does not carry over into the request
        // for the next.
        Int32 rows = 1, columns = 1;
        if (!lp.ExchangeShortArray(shorts[k], rows, columns, PaintShortParams[k], LPRead))
            return false;
    }
    // The last array to be read. The caller's list gets its first entry only after this succeeds,
    // which is why a failed read cannot leave half the polygons in it.
    Int32 rows = 1, columns = 1;
    if (!lp.ExchangeRealArray(levels, rows, columns, PaintLevelParam, LPRead))
        return false;
    // The counts match the points read: each polygon takes the next run of them.
    Int32 next = 0;
    for (Int32 i = 0; i < counts.count; ++i) {
        PaintInfo p;
        for (Int32 k = 0; k < PaintShortCount; ++k)
            p.*PaintShortFields[k] = EntryOr0(shorts[k], i);
        // With three polygons and only two stored levels, the polygon at index 2 gets 0.0.
        p.levelDifference = EntryOr0(levels, i);
        // next runs on across polygons: with counts {4, 3} the first takes points 0 to 3, the
        // second 4 to 6. A count of 0 takes none, yet the polygon is still inserted, so later ones
        // keep their index into the value arrays.
        for (Int32 j = 0; j < counts[i] && next < points.count; ++j, ++next)
            p.points.Insert(points[next], -1);
        polygons.Insert(p, -1);
    }
    return true;
}

bool CopyContourLineParams(ContourLineLP& source, ContourLineLP& target, bool skipQuantities)
{
    // The quantity table goes through its own exchange, as records rather than parameter by
    // parameter. If either half fails, the copy by name does not start.
    if (!skipQuantities) {
        MV_List<CalculationVolume> volumes;
        if (!ExchangeQuantityArrays(source, volumes, LPRead) ||
            !ExchangeQuantityArrays(target, volumes, LPWrite))
            return false;
    }
    return CopyParams(source, target, ContourLineSkip);
}

bool CopyPaintParams(PaintLP& source, PaintLP& target)
{
    // PaintSkip holds 41 to 45 and 49, the polygons' pens, fills, materials and levels, so this
    // copy does not carry them; ExchangePaintPolygons is the way to move those.
    return CopyParams(source, target, PaintSkip);
}
