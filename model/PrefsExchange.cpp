// model/PrefsExchange.cpp - the sections' parameter tables and the one exchange that runs them.
//
// A table lists a section's parameters in calling order with their value kind and the record
// field each one fills. Working values are taken from the record before writing and stored into
// it after a complete read; the terrain's triangle flags are converted on the way, font names
// checked after reading, the depth colours travel as one 4 x 3 real array.
#include "PrefsExchange.h"

#include "SettingsHostDefaults.h"
#include "SiteObjectHelpers.h"

#include "GSRoot.h"

#include <cstring>

namespace {

enum class PrefKind : UInt8 { Short, Real, Text, Font, Colours };
enum class PrefConv : UInt8 { None, Triangles2D, Triangles3D };

struct PrefRow {
    Int32 param;
    PrefKind kind;
    Int16 field;
    bool readOnly = false;  // read into the section, written by another one
    PrefConv conv = PrefConv::None;
};

constexpr PrefKind S = PrefKind::Short;
constexpr PrefKind R = PrefKind::Real;
constexpr PrefKind T = PrefKind::Text;
constexpr PrefKind F = PrefKind::Font;

constexpr Int32 DepthColourCount = 4;
constexpr Int32 ColourCells = DepthColourCount * 3;

struct PrefValue {
    Int16 shortValue = 0;
    double realValue = 0.0;
    MV_String text{""};
    SettingsColour colours[DepthColourCount];
};

// Field access by index; the sidewalk thickness and the contour colours have no indexed
// accessor and are reached as plain fields.
template <typename Rec>
double RealOf(const Rec& record, Int16 field)
{
    return record.GetReal(field);
}
template <typename Rec>
void SetRealOf(Rec& record, Int16 field, double value)
{
    record.SetReal(field, value);
}
double RealOf(const SidewalkSettings& record, Int16 field)
{
    return field == 6 ? record.thickness : 0.0;
}
void SetRealOf(SidewalkSettings& record, Int16 field, double value)
{
    if (field == 6)
        record.thickness = value;
}
template <typename Rec>
void ColoursOf(const Rec&, SettingsColour*)
{
}
template <typename Rec>
void SetColoursOf(Rec&, const SettingsColour*)
{
}
void ColoursOf(const ContourSettings& record, SettingsColour* colours)
{
    for (Int32 i = 0; i < DepthColourCount; ++i)
        colours[i] = record.colours[i];
}
void SetColoursOf(ContourSettings& record, const SettingsColour* colours)
{
    for (Int32 i = 0; i < DepthColourCount; ++i)
        record.colours[i] = colours[i];
}

// The depth colours as rows 0 to 3 of (red, green, blue); reading needs all twelve cells.
bool ExchangeDepthColours(PrefsLP& lp, SettingsColour* colours, Int32 param, Int16 direction)
{
    MV_List<double> cells;
    Int32 dim1 = DepthColourCount, dim2 = 3;
    if (direction == LPWrite) {
        for (Int32 i = 0; i < DepthColourCount; ++i) {
            cells.Insert(colours[i].red, -1);
            cells.Insert(colours[i].green, -1);
            cells.Insert(colours[i].blue, -1);
        }
        return cells.count == ColourCells &&
               lp.ExchangeRealArray(cells, dim1, dim2, param, LPWrite);
    }
    if (!lp.ExchangeRealArray(cells, dim1, dim2, param, LPRead))
        return false;
    if (cells.count < ColourCells)
        return lp.params.Fail(LPErr_CellRange, false);
    for (Int32 i = 0; i < DepthColourCount; ++i)
        colours[i] = {cells[3 * i], cells[3 * i + 1], cells[3 * i + 2]};
    return true;
}

Int16 ToParamFlag(Int16 field) { return field == 1 ? 0 : 1; }

template <typename Rec>
void TakeFromRecord(const Rec& record, const PrefRow& row, PrefValue& value)
{
    switch (row.kind) {
    case PrefKind::Short:
        value.shortValue = Int16(record.GetShort(row.field));
        if (row.conv != PrefConv::None)
            value.shortValue = ToParamFlag(value.shortValue);
        break;
    case PrefKind::Real: value.realValue = RealOf(record, row.field); break;
    case PrefKind::Text:
    case PrefKind::Font:
        // A text never set is the null string, which no parameter takes.
        if (record.GetText(row.field).buffer != nullptr)
            value.text = record.GetText(row.field);
        break;
    case PrefKind::Colours: ColoursOf(record, value.colours); break;
    }
}

template <typename Rec>
void StoreIntoRecord(Rec& record, const PrefRow& row, const PrefValue& value)
{
    switch (row.kind) {
    case PrefKind::Short: {
        Int16 v = value.shortValue;
        if (row.conv == PrefConv::Triangles2D)
            v = v == 0 ? 1 : 2;
        else if (row.conv == PrefConv::Triangles3D)
            v = v == 0 ? 1 : 0;
        record.SetShort(row.field, UInt16(v));
        break;
    }
    case PrefKind::Real: SetRealOf(record, row.field, value.realValue); break;
    case PrefKind::Text: record.SetText(row.field, value.text); break;
    case PrefKind::Font: record.SetText(row.field, CheckedFontName(value.text)); break;
    case PrefKind::Colours: SetColoursOf(record, value.colours); break;
    }
}

bool ExchangeValue(PrefsLP& lp, const PrefRow& row, PrefValue& value, Int16 direction)
{
    switch (row.kind) {
    case PrefKind::Short: return lp.ExchangeShort(value.shortValue, row.param, direction);
    case PrefKind::Real: return lp.ExchangeReal(value.realValue, row.param, direction);
    case PrefKind::Text:
    case PrefKind::Font: return lp.ExchangeString(value.text, row.param, direction);
    case PrefKind::Colours: return ExchangeDepthColours(lp, value.colours, row.param, direction);
    }
    return false;
}

// Writing skips the read-only rows; reading sets the record only after every row was read.
template <typename Rec, size_t N>
bool ExchangeRows(PrefsLP& lp, Rec& record, const PrefRow (&rows)[N], Int16 direction)
{
    const bool writing = direction == LPWrite;
    const Int16 dir = writing ? LPWrite : LPRead;
    PrefValue values[N];
    for (size_t i = 0; i < N; ++i) {
        if (writing && rows[i].readOnly)
            continue;
        if (writing)
            TakeFromRecord(record, rows[i], values[i]);
        if (!ExchangeValue(lp, rows[i], values[i], dir))
            return false;
    }
    if (!writing)
        for (size_t i = 0; i < N; ++i)
            StoreIntoRecord(record, rows[i], values[i]);
    return true;
}

const PrefRow generalRows[] = {
    {180, S, 0}, {134, S, 1}, {135, S, 2}, {136, S, 3}, {58, R, 4},
    {68, R, 5},  {138, R, 6}, {123, S, 7}, {181, R, 9},
};
const PrefRow pointRows[] = {{3, S, 0}, {4, T, 2}};
const PrefRow constraintRows[] = {{5, S, 0}, {6, S, 1}};
const PrefRow outlineRows[] = {{9, S, 0}, {10, S, 1}, {11, S, 2}, {8, S, 3}, {7, S, 4}, {12, T, 6}};
const PrefRow terrainRows[] = {
    {20, S, 0},  {21, S, 1},  {22, S, 2},  {27, S, 3, false, PrefConv::Triangles2D},
    {23, S, 4},  {25, S, 5},  {26, S, 6},  {24, S, 7},
    {29, S, 8},  {30, S, 9},  {31, S, 10}, {28, S, 11, false, PrefConv::Triangles3D},
    {34, S, 14}, {33, S, 15}, {35, S, 16}, {36, S, 17},
    {37, S, 18}, {32, T, 12},
};
const PrefRow contourRows[] = {
    {16, S, 4},  {15, S, 5},  {17, S, 6},  {19, S, 7},  {18, S, 8},
    {13, S, 9},  {14, S, 10}, {38, S, 22}, {39, S, 26}, {40, S, 23},
    {41, S, 25}, {42, S, 24}, {43, PrefKind::Colours, 18},
};
const PrefRow roadRows[] = {
    {69, R, 1},  {71, R, 2},  {70, R, 3},  {72, R, 4},  {82, T, 5},  {76, S, 6},
    {78, S, 7},  {77, S, 8},  {75, S, 9},  {79, S, 10}, {80, S, 11}, {81, S, 12},
    {73, R, 16}, {74, R, 17},
    {134, S, 13, true}, {135, S, 14, true}, {136, S, 15, true},
};
const PrefRow plateauRows[] = {
    {44, R, 1},  {46, R, 3},  {47, R, 4},  {57, T, 5},  {51, S, 6},  {53, S, 7},
    {52, S, 8},  {45, R, 9},  {50, S, 10}, {54, S, 11}, {55, S, 12}, {56, S, 13},
    {48, R, 17}, {49, R, 18},
    {134, S, 14, true}, {135, S, 15, true}, {136, S, 16, true},
};
const PrefRow paintRows[] = {{118, S, 0}, {122, T, 2}, {120, R, 3}, {121, S, 4}, {119, S, 5}};
const PrefRow buildingRows[] = {
    {113, S, 0}, {110, S, 1}, {107, S, 2}, {108, R, 3},  {111, S, 4},  {114, S, 5},
    {115, S, 6}, {116, S, 7}, {112, S, 8}, {117, T, 10}, {109, S, 12},
};
const PrefRow wallRows[] = {
    {126, S, 0}, {128, S, 1}, {125, R, 2}, {130, S, 4},  {131, S, 5},
    {132, S, 6}, {129, S, 7}, {133, T, 9}, {124, R, 10}, {127, S, 11},
};
const PrefRow sidewalkRows[] = {
    {67, T, 1}, {61, S, 2}, {63, S, 3}, {62, S, 4}, {60, S, 5},
    {59, R, 6}, {64, S, 7}, {65, S, 8}, {66, S, 9},
};
const PrefRow basinRows[] = {
    {100, S, 0}, {99, S, 1},  {102, S, 3}, {103, S, 4},
    {104, S, 5}, {105, S, 6}, {101, S, 2}, {106, T, 9},
};
const PrefRow markerRows[] = {
    {149, S, 2}, {150, R, 3},  {151, R, 5},  {152, S, 4},  {153, S, 6},  {154, F, 7},
    {155, R, 8}, {156, S, 9},  {157, S, 10}, {159, S, 12}, {158, S, 11},
};
const PrefRow retainingWallRows[] = {
    {137, R, 0}, {139, R, 1}, {140, R, 2}, {141, S, 3}, {142, S, 4},  {143, S, 5},
    {144, S, 6}, {145, S, 7}, {146, S, 8}, {147, S, 9}, {148, T, 10},
};
const PrefRow sectionRows[] = {
    {83, R, 1},  {84, S, 2},  {85, S, 3},  {86, S, 4},  {87, S, 5},  {88, S, 6},
    {89, S, 7},  {90, S, 8},  {91, F, 9},  {92, R, 10}, {93, S, 11}, {94, S, 12},
    {95, S, 13}, {96, S, 15}, {97, S, 14}, {98, S, 16},
};
const PrefRow slopeRangeRows[] = {
    {160, S, 0},  {161, S, 1},  {162, S, 2},  {163, S, 3},  {164, S, 4},
    {165, S, 5},  {166, S, 6},  {167, S, 7},  {168, S, 8},  {169, S, 9},
    {170, S, 10}, {171, S, 11}, {172, S, 12}, {173, T, 15}, {174, T, 16},
    {175, T, 17}, {176, F, 18}, {177, R, 19}, {178, S, 20}, {179, S, 21},
};

}  // namespace

MV_String CheckedFontName(const MV_String& name)
{
    constexpr UInt32 FontBufferSize = 256;
    char buffer[FontBufferSize] = {};
    // The system code page has one byte per character: a cut never splits one.
    const auto cutInto = [&buffer](const MV_String& text) {
        MV_TextBuffer converted = text.ToText(MV_EncodingSystem);
        if (converted.bytes == nullptr)
            return;
        std::memset(buffer, 0, sizeof(buffer));
        for (UInt32 i = 0; i + 1 < FontBufferSize && i < converted.length; ++i) {
            if (converted.bytes[i] == 0)
                break;
            buffer[i] = converted.bytes[i];
        }
        GS::MemoryManager::Free(converted.bytes);
    };
    cutInto(name);
    if (!IsFontAvailable(MV_String(buffer, MV_EncodingSystem))) {
        const MV_String fallback = GetDefaultTextFontName();
        if (fallback.length > 0)
            cutInto(fallback);
    }
    return MV_String(buffer, MV_EncodingSystem);
}

bool ExchangeGeneralPrefs(PrefsLP& lp, GeneralSettings& settings, Int16 direction)
{
    return ExchangeRows(lp, settings, generalRows, direction);
}

bool ExchangePointPrefs(PrefsLP& lp, PointSettings& settings, Int16 direction)
{
    return ExchangeRows(lp, settings, pointRows, direction);
}

bool ExchangeConstraintPrefs(PrefsLP& lp, ConstraintSettings& settings, Int16 direction)
{
    return ExchangeRows(lp, settings, constraintRows, direction);
}

bool ExchangeOutlinePrefs(PrefsLP& lp, OutlineSettings& settings, Int16 direction)
{
    return ExchangeRows(lp, settings, outlineRows, direction);
}

bool ExchangeTerrainPrefs(PrefsLP& lp, TerrainSettings& settings, Int16 direction)
{
    return ExchangeRows(lp, settings, terrainRows, direction);
}

bool ExchangeContourPrefs(PrefsLP& lp, ContourSettings& settings, Int16 direction)
{
    return ExchangeRows(lp, settings, contourRows, direction);
}

bool ExchangeRoadPrefs(PrefsLP& lp, RoadSettings& settings, Int16 direction)
{
    return ExchangeRows(lp, settings, roadRows, direction);
}

bool ExchangePlateauPrefs(PrefsLP& lp, PlateauSettings& settings, Int16 direction)
{
    return ExchangeRows(lp, settings, plateauRows, direction);
}

bool ExchangePaintPrefs(PrefsLP& lp, ColouredAreaSettings& settings, Int16 direction)
{
    return ExchangeRows(lp, settings, paintRows, direction);
}

bool ExchangeBuildingPrefs(PrefsLP& lp, BuildingSettings& settings, Int16 direction)
{
    return ExchangeRows(lp, settings, buildingRows, direction);
}

bool ExchangeWallPrefs(PrefsLP& lp, WallSettings& settings, Int16 direction)
{
    return ExchangeRows(lp, settings, wallRows, direction);
}

bool ExchangeSidewalkPrefs(PrefsLP& lp, SidewalkSettings& settings, Int16 direction)
{
    return ExchangeRows(lp, settings, sidewalkRows, direction);
}

bool ExchangeBasinPrefs(PrefsLP& lp, BasinSettings& settings, Int16 direction)
{
    return ExchangeRows(lp, settings, basinRows, direction);
}

bool ExchangeLevelMarkerPrefs(PrefsLP& lp, MarkerSettings& settings, Int16 direction)
{
    return ExchangeRows(lp, settings, markerRows, direction);
}

bool ExchangeRetainingWallPrefs(PrefsLP& lp, RetainingWallSettings& settings, Int16 direction)
{
    return ExchangeRows(lp, settings, retainingWallRows, direction);
}

bool ExchangeRoadSectionPrefs(PrefsLP& lp, SectionSettings& settings, Int16 direction)
{
    return ExchangeRows(lp, settings, sectionRows, direction);
}

bool ExchangeSlopeRangePrefs(PrefsLP& lp, SlopeRangeSettings& settings, Int16 direction)
{
    return ExchangeRows(lp, settings, slopeRangeRows, direction);
}
