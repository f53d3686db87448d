// model/ParamExchange.cpp - the earthworks objects' parameter exchanges and their helpers.
//
// Each member lists its parameters in calling order; the basin and the building pad split
// their depth over two parameters, the plateau adds the slope of a sloped plateau, the road
// reads its extensions from the pair its "use_new_slope" flag selects.
#include "ParamExchange.h"

#include "common/Constants.h"

#include <iterator>

namespace {

// Exchanges each earthworks record through a row table and a parallel array of working values, so
// a row's position in its table is also the position of its value. Plain records go straight
// through ExchangeRecordRows; split depths, the plateau slope and the older road extensions are
// handled between the parameter exchange and the copy to or from the record. Some functions
// address rows by position, so reordering a table can break code further down. The FieldReal and
// FieldInt overloads serve fields that the records expose as plain members.
constexpr ParamKind S = ParamKind::Short;
constexpr ParamKind R = ParamKind::Real;
constexpr ParamKind T = ParamKind::Text;
constexpr ParamKind F = ParamKind::Font;

constexpr double SunkDepth = -CoordTolerance;

// The two NoField rows must stay at positions 0 and 1, which ExchangeBasinParams passes as the
// positive and negative part of the depth.
constexpr ParamRow BasinRows[] = {
    {2, R, NoField}, {42, R, NoField}, {8, S, 0},  {23, S, 1}, {41, S, 4},
    {31, S, 5},      {32, S, 6},       {33, S, 2}, {40, S, 7},
};

// The depth rows for 2 and 44 sit at positions 9 and 10, counted from 0, and
// ExchangeBuildingParams relies on that.
constexpr ParamRow BuildingRows[] = {
    {8, S, 0},  {39, S, 1}, {40, S, 2}, {41, R, 3},       {42, S, 4},       {43, S, 5}, {31, S, 6},
    {32, S, 7}, {33, S, 8}, {2, R, NoField}, {44, R, NoField}, {34, S, 12}, {45, R, 13},
};

constexpr ParamRow DiggingRows[] = {
    {41, R, 1},  {39, R, 3},  {40, R, 4},  {23, S, 6},  {25, S, 7},  {24, S, 8},  {34, S, 10},
    {26, S, 11}, {33, S, 12}, {37, S, 14}, {36, S, 15}, {35, S, 16}, {19, R, 17}, {18, R, 18},
};
// Kept apart from DiggingRows because only a sloped plateau has this parameter; in the common
// table, its failed lookup would fail the exchange of a plain one.
constexpr ParamRow DiggingSlopeRow[] = {{43, R, 9}};

constexpr ParamRow RoadRows[] = {
    {39, R, 1},  {40, R, 2},  {41, R, 3},  {42, R, 4},  {23, S, 6},  {25, S, 7},  {24, S, 8},
    {34, S, 9},  {26, S, 10}, {33, S, 11}, {37, S, 13}, {36, S, 14}, {67, R, 16}, {66, R, 17},
    {35, S, 15},
};
// Read after the table: the extensions of a road placed before the depth parameters, and the
// flag that tells which pair holds the road's values.
constexpr ParamRow RoadLegacyRows[] = {{19, R, NoField}, {18, R, NoField}, {65, S, NoField}};
// Positions counted from 0, not parameter indices. Inserting a row before 67 or 66 in RoadRows
// means changing both, or the older extensions overwrite other values.
constexpr Int32 RoadDepthCut = 12;  // rows of 67 and 66 in RoadRows
constexpr Int32 RoadDepthFill = 13;

constexpr ParamRow SectionRows[] = {
    {55, R, 1},  {48, S, 2},  {49, S, 3},  {51, S, 4},  {56, S, 5},  {47, S, 6},
    {57, S, 7},  {50, S, 8},  {52, F, 9},  {53, R, 10}, {54, S, 11}, {58, S, 12},
    {59, S, 13}, {60, S, 14}, {61, S, 15}, {62, S, 16},
};

constexpr ParamRow SideWalkRows[] = {
    {23, S, 2}, {25, S, 3}, {24, S, 4}, {34, S, 5}, {39, R, 6}, {26, S, 7}, {33, S, 8}, {40, S, 10},
};

// Parameter 2 maps straight to field 0, so this depth keeps its sign and is not split as in
// BasinRows.
constexpr ParamRow ObstacleRows[] = {
    {2, R, 0}, {39, R, 1}, {40, R, 2}, {34, S, 4}, {42, S, 5},
    {33, S, 6}, {41, S, 7}, {31, S, 8}, {32, S, 9},
};

constexpr ParamRow WallRows[] = {
    {8, S, 0},  {39, S, 1}, {40, R, 2}, {41, T, 3},  {42, S, 4},
    {31, S, 5}, {32, S, 6}, {33, S, 7}, {2, R, 10}, {34, S, 11},
};

// A record whose depth (field) is split over the two rows holding NoField, the first being
// "ZZYZX".
template <typename Rec, size_t N>
bool ExchangeSplitDepth(BaseLP& lp, Rec& record, double& depth, const ParamRow (&rows)[N],
                        size_t positiveRow, size_t negativeRow, Int16 direction)
{
    WorkingValue values[N];
    if (direction == LPWrite) {
        TakeParamRows(record, rows, values);
        // Must follow TakeParamRows, which skips NoField rows and leaves both parts at 0.
        SplitDepth(depth, values[positiveRow].realValue, values[negativeRow].realValue);
        return ExchangeParamRows(lp, rows, values, LPWrite);
    }
    if (!ExchangeParamRows(lp, rows, values, LPRead))
        return false;
    StoreParamRows(record, rows, values);
    depth = values[positiveRow].realValue + values[negativeRow].realValue;
    return true;
}

}  // namespace

// Being a non-template with an exact match, this overload is preferred to the generic FieldReal,
// which would call GetReal on the record. Fields other than 6 read as 0, and the setter ignores
// them.
double FieldReal(const SidewalkSettings& record, Int16 field)
{
    return field == 6 ? record.thickness : 0.0;
}

void SetFieldReal(SidewalkSettings& record, Int16 field, double value)
{
    if (field == 6)
        record.thickness = value;
}

Int32 FieldInt(const ContourSettings& record, Int16 field)
{
    return field == 11 ? record.mainLineStep : 0;
}

void SetFieldInt(ContourSettings& record, Int16 field, Int32 value)
{
    if (field == 11)
        record.mainLineStep = value;
}

bool ExchangeParamValue(BaseLP& lp, const ParamRow& row, WorkingValue& value,
                        Int16 direction)
{
    switch (row.kind) {
    case ParamKind::Short: return lp.ExchangeShort(value.shortValue, row.param, direction);
    case ParamKind::Int: return lp.ExchangeInt(value.intValue, row.param, direction);
    case ParamKind::Real: return lp.ExchangeReal(value.realValue, row.param, direction);
    case ParamKind::Text:
    // A font name travels as ordinary text; the two kinds differ only in StoreParamRows, which
    // checks the font name before the record takes it.
    case ParamKind::Font: return lp.ExchangeString(value.text, row.param, direction);
    }
    return false;
}

// The two parts add up to depth again: -0.5 gives 0 and -0.5, and 2 gives 2 and 0. A depth of
// -1e-8 is above the threshold, so it stays in the positive part with its sign.
void SplitDepth(double depth, double& positivePart, double& negativePart)
{
    const bool sunk = depth <= SunkDepth;
    positivePart = sunk ? 0.0 : depth;
    negativePart = sunk ? depth : 0.0;
}

bool ExchangeBasinParams(BasinLP& lp, BasinSettings& settings, Int16 direction)
{
    return ExchangeSplitDepth(lp, settings, settings.depth, BasinRows, 0, 1, direction);
}

bool ExchangeBuildingParams(BuildingLP& lp, BuildingSettings& settings, Int16 direction)
{
    return ExchangeSplitDepth(lp, settings, settings.height, BuildingRows, 9, 10, direction);
}

// The slope goes first when writing and last when reading; reading sets the sloped flag and
// gives a plain plateau the slope 0.
bool ExchangeDiggingParams(DiggingLP& lp, PlateauSettings& settings, bool sloped,
                           Int16 direction)
{
    WorkingValue values[std::size(DiggingRows)];
    WorkingValue slope[1];
    if (direction == LPWrite) {
        TakeParamRows(settings, DiggingRows, values);
        TakeParamRows(settings, DiggingSlopeRow, slope);
        // If the slope cannot be written, the function returns before any other parameter has been
        // changed.
        if (sloped && !ExchangeParamRows(lp, DiggingSlopeRow, slope, LPWrite))
            return false;
        return ExchangeParamRows(lp, DiggingRows, values, LPWrite);
    }
    lp.sloped = sloped;
    if (!ExchangeParamRows(lp, DiggingRows, values, LPRead))
        return false;
    if (sloped && !ExchangeParamRows(lp, DiggingSlopeRow, slope, LPRead))
        return false;
    // Both reads have succeeded by this point, so the record takes the rows, the flag and the
    // slope together or not at all.
    StoreParamRows(settings, DiggingRows, values);
    settings.sloped = sloped ? 1 : 0;
    settings.slope = sloped ? slope[0].realValue : 0.0;
    return true;
}

// Writing marks the object as one whose extensions are in 67 and 66; reading takes them from
// 19 and 18 only for an object that is not so marked.
bool ExchangeRoadParams(RoadLP& lp, RoadSettings& settings, Int16 direction)
{
    WorkingValue values[std::size(RoadRows)];
    WorkingValue legacy[std::size(RoadLegacyRows)];
    WorkingValue& useNewSlope = legacy[2];
    // This is the value that writing stores in parameter 65; when reading, the exchange of the
    // legacy rows replaces it.
    useNewSlope.shortValue = 1;
    if (direction == LPWrite) {
        TakeParamRows(settings, RoadRows, values);
        // The flag is written last, so an object whose 67 or 66 could not be written is not marked
        // as holding them.
        return ExchangeParamRows(lp, RoadRows, values, LPWrite) &&
               ExchangeParamValue(lp, RoadLegacyRows[2], useNewSlope, LPWrite);
    }
    // The legacy rows are read whatever the flag says, since the flag is one of them; a failure on
    // 19 or 18 therefore fails the read even for a marked object.
    if (!ExchangeParamRows(lp, RoadRows, values, LPRead) ||
        !ExchangeParamRows(lp, RoadLegacyRows, legacy, LPRead))
        return false;
    if (useNewSlope.shortValue == 0) {
        values[RoadDepthCut].realValue = legacy[0].realValue;
        values[RoadDepthFill].realValue = legacy[1].realValue;
    }
    StoreParamRows(settings, RoadRows, values);
    return true;
}

bool ExchangeSectionParams(RoadLP& lp, SectionSettings& settings, Int16 direction)
{
    return ExchangeRecordRows(lp, settings, SectionRows, direction);
}

bool ExchangeSideWalkParams(SideWalkLP& lp, SidewalkSettings& settings, Int16 direction)
{
    return ExchangeRecordRows(lp, settings, SideWalkRows, direction);
}

bool ExchangeObstacleParams(ObstacleLP& lp, RetainingWallSettings& settings, Int16 direction)
{
    return ExchangeRecordRows(lp, settings, ObstacleRows, direction);
}

bool ExchangeWallParams(WallLP& lp, WallSettings& settings, Int16 direction)
{
    return ExchangeRecordRows(lp, settings, WallRows, direction);
}

bool WriteBBoxParam(ContourLineLP& lp, const double (&box)[6])
{
    MV_List<double> cells;
    // Skips box[2] and box[5], the z values, leaving min x, min y, max x, max y in the order of
    // the 2 x 2 array.
    for (const double v : {box[0], box[1], box[3], box[4]})
        cells.Insert(v, -1);
    // A count below 4 means an insertion failed, and a short list must not be written as a 2 x 2
    // array.
    if (cells.count != 4)
        return lp.params.Fail(LPErr_Memory, false);
    // The array exchange takes its dimensions by reference, so they have to be variables.
    Int32 rows = 2, columns = 2;
    return lp.ExchangeRealArray(cells, rows, columns, 60, LPWrite);
}

void DoublesToCoordList(const MV_List<double>& values, MV_List<API_Coord3D>& target,
                        bool interleaved)
{
    // Integer division drops an incomplete point: 7 values give 2 points. Interleaved, the second
    // point is values 3, 4 and 5; otherwise it is values 1, 3 and 5, because y starts at 2 and z
    // at 4. Value 6 is unused either way.
    const Int32 points = values.count / 3;
    for (Int32 i = 0; i < points; ++i) {
        const Int32 x = interleaved ? 3 * i : i;
        const Int32 step = interleaved ? 1 : points;
        const API_Coord3D p{values[x], values[x + step], values[x + 2 * step]};
        target.Insert(p, -1);
    }
}
