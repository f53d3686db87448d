// model/ObjectParamExchange.cpp - the parameter tables of the contour-lines, slope-range,
// marker and coloured-area objects.
//
// The contour-lines object's four depth colours travel between its two groups of rows as one
// colour table; the point marker appends its offset rows when writing.
#include "ObjectParamExchange.h"

#include "ArrayParams.h"

#include <iterator>

namespace {

// Moves settings records to and from library-part parameters by walking constant row tables, each
// row tying a parameter index and value kind to a record field. Values pass through an array of
// working values with one entry per row: writing fills it from the record and then exchanges,
// reading exchanges first and stores into the record last. Records that map row for row go through
// ExchangeRecordRows, while the contour lines repeat those steps by hand to fit the colours in
// between.
constexpr ParamKind S = ParamKind::Short;
constexpr ParamKind I = ParamKind::Int;
constexpr ParamKind R = ParamKind::Real;
constexpr ParamKind T = ParamKind::Text;
constexpr ParamKind F = ParamKind::Font;

// Before the colours (field 11 is the record's Int32).
constexpr ParamRow ContourRowsBefore[] = {
    {28, R, 0},  {29, R, 1},  {39, R, 2},  {44, S, 5},  {61, S, 6},  {62, S, 7},
    {59, S, 8},  {42, S, 9},  {43, S, 10}, {45, I, 11}, {49, S, 12}, {50, S, 13},
    {40, R, 14}, {52, R, 15}, {53, R, 16}, {41, R, 17},
};
// Parameter order is not field order here: 55 belongs to field 26, while 56, 57 and 58 belong to
// 23, 25 and 24.
constexpr ParamRow ContourRowsAfter[] = {
    {54, S, 22}, {55, S, 26}, {56, S, 23}, {57, S, 25}, {58, S, 24},
};

constexpr ParamRow SlopeRangeRows[] = {
    {6, S, 0},   {7, S, 1},   {8, S, 2},   {9, S, 3},   {10, S, 4},  {11, S, 5},
    {12, S, 6},  {13, S, 7},  {14, S, 8},  {15, S, 9},  {16, S, 10}, {17, S, 11},
    {18, S, 12}, {19, S, 13}, {20, R, 14}, {21, T, 15}, {22, T, 16}, {23, T, 17},
    {24, F, 18}, {25, R, 19}, {27, S, 20}, {26, S, 21}, {30, S, 22}, {31, S, 24},
};

constexpr ParamRow MarkerRows[] = {
    {3, S, 2}, {4, R, 3}, {18, S, 4}, {20, R, 5}, {19, S, 6},
    {5, F, 7}, {6, R, 8}, {7, S, 9},  {25, S, 15},
};

// Fills the same record type as MarkerRows through another class's indices, so the numbers cannot
// be shared: field 4 is parameter 18 there but 13 here, where 18 is an offset.
constexpr ParamRow MarkerPtRows[] = {
    {3, S, 2}, {4, R, 3},  {13, S, 4},  {15, R, 5},  {14, S, 6},  {5, F, 7},
    {6, R, 8}, {16, S, 9}, {10, S, 10}, {12, S, 12}, {11, S, 11}, {19, S, 15},
};
constexpr ParamRow MarkerPtOffsetRows[] = {{17, R, NoField}, {18, R, NoField}};

constexpr ParamRow PaintRows[] = {{26, S, 0}, {46, R, 3}, {34, S, 4}, {48, S, 5}};

}  // namespace

bool ExchangeContourLineParams(ContourLineLP& lp, ContourSettings& settings, Int16 direction)
{
    WorkingValue before[std::size(ContourRowsBefore)];
    WorkingValue after[std::size(ContourRowsAfter)];
    SettingsColour colours[4];
    // Any direction but 1 becomes 0, because the code below tests for both values and another one
    // would read without storing.
    const Int16 dir = direction == LPWrite ? LPWrite : LPRead;
    if (dir == LPWrite) {
        TakeParamRows(settings, ContourRowsBefore, before);
        TakeParamRows(settings, ContourRowsAfter, after);
        for (Int32 i = 0; i < 4; ++i)
            colours[i] = settings.colours[i];
    }
    // The chain stops at the first failure. When reading, only the local arrays have changed by
    // then, so settings stays whole.
    if (!ExchangeParamRows(lp, ContourRowsBefore, before, dir) ||
        !ExchangeContourColours(lp, colours[0], colours[1], colours[2], colours[3], dir) ||
        !ExchangeParamRows(lp, ContourRowsAfter, after, dir))
        return false;
    if (dir == LPRead) {
        StoreParamRows(settings, ContourRowsBefore, before);
        StoreParamRows(settings, ContourRowsAfter, after);
        for (Int32 i = 0; i < 4; ++i)
            settings.colours[i] = colours[i];
    }
    return true;
}

bool ExchangeSlopeRangeParams(SlopeRangeLP& lp, SlopeRangeSettings& settings, UInt8 direction)
{
    return ExchangeRecordRows(lp, settings, SlopeRangeRows, direction == 1 ? LPWrite : LPRead);
}

bool ExchangeMarkerParams(MarkerLP& lp, MarkerSettings& settings, Int16 direction)
{
    return ExchangeRecordRows(lp, settings, MarkerRows, direction);
}

bool ExchangeMarkerPtParams(MarkerPtLP& lp, MarkerSettings& settings, Int16 direction,
                            const API_Coord& importOffset)
{
    if (!ExchangeRecordRows(lp, settings, MarkerPtRows, direction))
        return false;
    if (direction != LPWrite)
        return true;
    WorkingValue offset[std::size(MarkerPtOffsetRows)];
    // An import offset of x = 1000 is written as -1000. These rows have no record field, so the
    // values are set here by hand.
    offset[0].realValue = -importOffset.x;
    offset[1].realValue = -importOffset.y;
    return ExchangeParamRows(lp, MarkerPtOffsetRows, offset, LPWrite);
}

bool ExchangePaintParams(PaintLP& lp, ColouredAreaSettings& settings, Int16 direction)
{
    return ExchangeRecordRows(lp, settings, PaintRows, direction);
}
