// model/ParamExchange.h - settings records to and from the parameters of their site objects.
//
// Each Exchange...Params function moves one record between its fields and the parameters of one
// object, through the object's parameter class already attached to its parameter records.
// Direction 1 writes the record into the parameters, stopping at the first parameter that fails
// (the ones before it stay written); 0 reads every parameter first and changes the record only
// when all of them were read. Fields a function does not list are never touched.
//
// The row tables below drive every such function: a row names a parameter index, how its value
// is exchanged and the record field it belongs to (NoField: the function fills the working value
// itself). Font names are checked after reading (CheckedFontName).
#pragma once

#include "ParamNames.h"
#include "SettingsRecords.h"

#include "common/MVList.h"

#include <cstddef>

enum class ParamKind : UInt8 { Short, Int, Real, Text, Font };

constexpr Int16 NoField = -1;

struct ParamRow {
    Int32 param;
    ParamKind kind;
    Int16 field;
};

// One working value per row; texts start as the empty text.
struct WorkingValue {
    Int16 shortValue = 0;
    Int32 intValue = 0;
    double realValue = 0.0;
    MV_String text{""};
};

// Fields without an indexed accessor: the sidewalk's thickness (6) and the contour record's
// main-line step (11, the record's one Int32) are reached as plain fields.
template <typename R>
double FieldReal(const R& record, Int16 field)
{
    return record.GetReal(field);
}
template <typename R>
void SetFieldReal(R& record, Int16 field, double value)
{
    record.SetReal(field, value);
}
double FieldReal(const SidewalkSettings& record, Int16 field);
void SetFieldReal(SidewalkSettings& record, Int16 field, double value);
template <typename R>
Int32 FieldInt(const R&, Int16)
{
    return 0;
}
template <typename R>
void SetFieldInt(R&, Int16, Int32)
{
}
Int32 FieldInt(const ContourSettings& record, Int16 field);
void SetFieldInt(ContourSettings& record, Int16 field, Int32 value);

// The name a record keeps after reading a font text (defined with the settings-part exchange).
MV_String CheckedFontName(const MV_String& name);

// Calls the typed operation of one row.
bool ExchangeParamValue(BaseLP& lp, const ParamRow& row, WorkingValue& value,
                        Int16 direction);

template <size_t N>
bool ExchangeParamRows(BaseLP& lp, const ParamRow (&rows)[N], WorkingValue (&values)[N],
                       Int16 direction)
{
    for (size_t i = 0; i < N; ++i) {
        if (!ExchangeParamValue(lp, rows[i], values[i], direction))
            return false;
    }
    return true;
}

template <typename R, size_t N>
void TakeParamRows(const R& record, const ParamRow (&rows)[N], WorkingValue (&values)[N])
{
    for (size_t i = 0; i < N; ++i) {
        const ParamRow& row = rows[i];
        WorkingValue& v = values[i];
        if (row.field == NoField)
            continue;
        switch (row.kind) {
        case ParamKind::Short: v.shortValue = Int16(record.GetShort(row.field)); break;
        case ParamKind::Int: v.intValue = FieldInt(record, row.field); break;
        case ParamKind::Real: v.realValue = FieldReal(record, row.field); break;
        case ParamKind::Text:
        case ParamKind::Font:
            // A text never set is the null string, which no parameter takes.
            if (record.GetText(row.field).buffer != nullptr)
                v.text = record.GetText(row.field);
            break;
        }
    }
}

template <typename R, size_t N>
void StoreParamRows(R& record, const ParamRow (&rows)[N], const WorkingValue (&values)[N])
{
    for (size_t i = 0; i < N; ++i) {
        const ParamRow& row = rows[i];
        const WorkingValue& v = values[i];
        if (row.field == NoField)
            continue;
        switch (row.kind) {
        case ParamKind::Short: record.SetShort(row.field, UInt16(v.shortValue)); break;
        case ParamKind::Int: SetFieldInt(record, row.field, v.intValue); break;
        case ParamKind::Real: SetFieldReal(record, row.field, v.realValue); break;
        case ParamKind::Text: record.SetText(row.field, v.text); break;
        case ParamKind::Font: record.SetText(row.field, CheckedFontName(v.text)); break;
        }
    }
}

// The whole exchange of a record whose rows need no conversion.
template <typename R, size_t N>
bool ExchangeRecordRows(BaseLP& lp, R& record, const ParamRow (&rows)[N], Int16 direction)
{
    WorkingValue values[N];
    if (direction == LPWrite) {
        TakeParamRows(record, rows, values);
        return ExchangeParamRows(lp, rows, values, LPWrite);
    }
    if (!ExchangeParamRows(lp, rows, values, LPRead))
        return false;
    StoreParamRows(record, rows, values);
    return true;
}

// Depth split of basins and building pads: "ZZYZX" holds the positive part of a depth, and
// "negative_level" a depth at or below -1e-7; reading adds the two.
void SplitDepth(double depth, double& positivePart, double& negativePart);

bool ExchangeBasinParams(BasinLP& lp, BasinSettings& settings, Int16 direction);
bool ExchangeBuildingParams(BuildingLP& lp, BuildingSettings& settings, Int16 direction);
// sloped: a sloped plateau (the only one with "slope"); the caller built lp with the same value.
bool ExchangeDiggingParams(DiggingLP& lp, PlateauSettings& settings, bool sloped,
                           Int16 direction);
bool ExchangeRoadParams(RoadLP& lp, RoadSettings& settings, Int16 direction);
// The road-section object's drawing settings (a RoadLP of that object).
bool ExchangeSectionParams(RoadLP& lp, SectionSettings& settings, Int16 direction);
bool ExchangeSideWalkParams(SideWalkLP& lp, SidewalkSettings& settings, Int16 direction);
// A retaining wall's settings.
bool ExchangeObstacleParams(ObstacleLP& lp, RetainingWallSettings& settings, Int16 direction);
bool ExchangeWallParams(WallLP& lp, WallSettings& settings, Int16 direction);

// Writes "BB_coor" as ((min x, min y), (max x, max y)) of box (min x, y, z, max x, y, z).
bool WriteBBoxParam(ContourLineLP& lp, const double (&box)[6]);

// Appends the points that values hold (three per point; values after the last whole point are
// ignored): interleaved x, y, z per point, otherwise all x, then all y, then all z.
void DoublesToCoordList(const MV_List<double>& values, MV_List<API_Coord3D>& target,
                        bool interleaved);
