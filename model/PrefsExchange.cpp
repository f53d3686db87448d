// model/PrefsExchange.cpp - the sections' parameter tables of the settings part.
//
// A table lists a section's parameters in calling order with their value kind and the record
// field each one fills; the row exchange of the site objects runs them. Besides: the terrain's
// triangle flags are stored inverted, the depth colours travel as one 4 x 3 real array, and the
// plateau and the road read the three obstacle parameters that the general section writes.
#include "PrefsExchange.h"

#include "ArrayParams.h"
#include "ParamExchange.h"
#include "SettingsHostDefaults.h"
#include "SiteObjectHelpers.h"

#include "GSRoot.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

using PrefRow = ParamRow;
constexpr ParamKind S = ParamKind::Short;
constexpr ParamKind R = ParamKind::Real;
constexpr ParamKind T = ParamKind::Text;
// The rows for 91, 154 and 176 use this kind for font names, although prefsDefs lists them as
// LPText like the T rows.
constexpr ParamKind F = ParamKind::Font;

// The rows, then with reading the obstacle rows; the record changes after the last read.
template <typename Rec, size_t N>
bool ExchangeWithObstacles(PrefsLP& lp, Rec& record, const PrefRow (&rows)[N],
                           Int16 firstObstacleField, Int16 direction)
{
    // Writing leaves out 134 to 136. They are written through generalRows, and a second write from
    // here could replace them with the copy held in the road or plateau record.
    if (direction == LPWrite)
        return ExchangeRecordRows(lp, record, rows, LPWrite);
    // The three fields must be adjacent in the record: 13 for the road gives 13, 14 and 15. The
    // casts are needed because the sums are int, which braces do not narrow.
    const PrefRow obstacleRows[] = {
        {134, S, firstObstacleField},
        {135, S, Int16(firstObstacleField + 1)},
        {136, S, Int16(firstObstacleField + 2)},
    };
    WorkingValue values[N];
    WorkingValue obstacles[3];
    // Both sets go into working values first, so if either read fails the record keeps all its old
    // values.
    if (!ExchangeParamRows(lp, rows, values, LPRead) ||
        !ExchangeParamRows(lp, obstacleRows, obstacles, LPRead))
        return false;
    StoreParamRows(record, rows, values);
    StoreParamRows(record, obstacleRows, obstacles);
    return true;
}

// A row is parameter index, kind and record field. By name, 58, 68, 138 and 123 belong to the
// sidewalk, road, retaining wall and paint groups, but they are exchanged here and are absent from
// those sections' rows. Field 8 has no row.
constexpr PrefRow generalRows[] = {
    {180, S, 0}, {134, S, 1}, {135, S, 2}, {136, S, 3}, {58, R, 4},
    {68, R, 5},  {138, R, 6}, {123, S, 7}, {181, R, 9},
};
constexpr PrefRow pointRows[] = {{3, S, 0}, {4, T, 2}};
constexpr PrefRow constraintRows[] = {{5, S, 0}, {6, S, 1}};
constexpr PrefRow outlineRows[] = {{9, S, 0}, {10, S, 1}, {11, S, 2}, {8, S, 3}, {7, S, 4}, {12, T, 6}};
// The row order matters here: the constants below find 27 and 28 by position, counted from 0.
// Field 13 has no row.
constexpr PrefRow terrainRows[] = {
    {20, S, 0},  {21, S, 1},  {22, S, 2},  {27, S, 3},
    {23, S, 4},  {25, S, 5},  {26, S, 6},  {24, S, 7},
    {29, S, 8},  {30, S, 9},  {31, S, 10}, {28, S, 11},
    {34, S, 14}, {33, S, 15}, {35, S, 16}, {36, S, 17},
    {37, S, 18}, {32, T, 12},
};
// The triangle flags' rows: writing gives 0 for the field value 1 and 1 for any other;
// reading gives 1 for the parameter 0 and 2 (2D) or 0 (3D) for any other.
constexpr size_t Triangles2DRow = 3;
constexpr size_t Triangles3DRow = 11;
// If a row is moved, this stops the build before the inversion can hit another parameter.
static_assert(terrainRows[Triangles2DRow].param == 27 && terrainRows[Triangles3DRow].param == 28);

// The parameters 39 to 42 do not run in step with the fields: they fill 26, 23, 25 and 24. The
// array at 43 has no row, because ExchangeContourPrefs handles it separately.
constexpr PrefRow contourRows[] = {
    {16, S, 4},  {15, S, 5},  {17, S, 6},  {19, S, 7},  {18, S, 8},
    {13, S, 9},  {14, S, 10}, {38, S, 22}, {39, S, 26}, {40, S, 23},
    {41, S, 25}, {42, S, 24},
};
// The record groups the angles by kind: both cuts (69, 71) fill fields 1 and 2, both fills (70,
// 72) fields 3 and 4. Fields 13 to 15 are left to the obstacle rows.
constexpr PrefRow roadRows[] = {
    {69, R, 1},  {71, R, 2},  {70, R, 3},  {72, R, 4},  {82, T, 5},  {76, S, 6},
    {78, S, 7},  {77, S, 8},  {75, S, 9},  {79, S, 10}, {80, S, 11}, {81, S, 12},
    {73, R, 16}, {74, R, 17},
};
// Fields 14 to 16 are left to the obstacle rows, hence the jump from 13 to 17.
constexpr PrefRow plateauRows[] = {
    {44, R, 1},  {46, R, 3},  {47, R, 4},  {57, T, 5},  {51, S, 6},  {53, S, 7},
    {52, S, 8},  {45, R, 9},  {50, S, 10}, {54, S, 11}, {55, S, 12}, {56, S, 13},
    {48, R, 17}, {49, R, 18},
};
constexpr PrefRow paintRows[] = {{118, S, 0}, {122, T, 2}, {120, R, 3}, {121, S, 4}, {119, S, 5}};
constexpr PrefRow buildingRows[] = {
    {113, S, 0}, {110, S, 1}, {107, S, 2}, {108, R, 3},  {111, S, 4},  {114, S, 5},
    {115, S, 6}, {116, S, 7}, {112, S, 8}, {117, T, 10}, {109, S, 12},
};
constexpr PrefRow wallRows[] = {
    {126, S, 0}, {128, S, 1}, {125, R, 2}, {130, S, 4},  {131, S, 5},
    {132, S, 6}, {129, S, 7}, {133, T, 9}, {124, R, 10}, {127, S, 11},
};
constexpr PrefRow sidewalkRows[] = {
    {67, T, 1}, {61, S, 2}, {63, S, 3}, {62, S, 4}, {60, S, 5},
    {59, R, 6}, {64, S, 7}, {65, S, 8}, {66, S, 9},
};
constexpr PrefRow basinRows[] = {
    {100, S, 0}, {99, S, 1},  {102, S, 3}, {103, S, 4},
    {104, S, 5}, {105, S, 6}, {101, S, 2}, {106, T, 9},
};
constexpr PrefRow markerRows[] = {
    {149, S, 2}, {150, R, 3},  {151, R, 5},  {152, S, 4},  {153, S, 6},  {154, F, 7},
    {155, R, 8}, {156, S, 9},  {157, S, 10}, {159, S, 12}, {158, S, 11},
};
constexpr PrefRow retainingWallRows[] = {
    {137, R, 0}, {139, R, 1}, {140, R, 2}, {141, S, 3}, {142, S, 4},  {143, S, 5},
    {144, S, 6}, {145, S, 7}, {146, S, 8}, {147, S, 9}, {148, T, 10},
};
// The record has both show flags before both flips, so 95, 97, 96 and 98 fill 13 to 16 in that
// order.
constexpr PrefRow sectionRows[] = {
    {83, R, 1},  {84, S, 2},  {85, S, 3},  {86, S, 4},  {87, S, 5},  {88, S, 6},
    {89, S, 7},  {90, S, 8},  {91, F, 9},  {92, R, 10}, {93, S, 11}, {94, S, 12},
    {95, S, 13}, {96, S, 15}, {97, S, 14}, {98, S, 16},
};
// Fields 13 and 14 have no row: 172 fills 12 and 173 goes on at 15.
constexpr PrefRow slopeRangeRows[] = {
    {160, S, 0},  {161, S, 1},  {162, S, 2},  {163, S, 3},  {164, S, 4},
    {165, S, 5},  {166, S, 6},  {167, S, 7},  {168, S, 8},  {169, S, 9},
    {170, S, 10}, {171, S, 11}, {172, S, 12}, {173, T, 15}, {174, T, 16},
    {175, T, 17}, {176, F, 18}, {177, R, 19}, {178, S, 20}, {179, S, 21},
};

}  // namespace

// Returns the name cut to at most 255 bytes of the system code page if that font is available,
// otherwise the default text font cut the same way.
MV_String CheckedFontName(const MV_String& name)
{
    constexpr UInt32 FontBufferSize = 256;
    char buffer[FontBufferSize] = {};
    // The system code page has one byte per character: a cut never splits one.
    const auto cutInto = [&buffer](const MV_String& text) {
        // The converted bytes belong to this function and are freed below. If there are none, the
        // buffer keeps what it held.
        MV_TextBuffer converted = text.ToText(MV_EncodingSystem);
        if (converted.bytes == nullptr)
            return;
        // Clearing first matters on the second call: a shorter fallback would otherwise end in the
        // tail of the first name.
        std::memset(buffer, 0, sizeof(buffer));
        // The last index written is 254, so byte 255 stays 0 and ends the string.
        for (UInt32 i = 0; i + 1 < FontBufferSize && i < converted.length; ++i) {
            if (converted.bytes[i] == 0)
                break;
            buffer[i] = converted.bytes[i];
        }
        GS::MemoryManager::Free(converted.bytes);
    };
    cutInto(name);
    // The test uses the cut name, since that is what would be returned.
    if (!IsFontAvailable(MV_String(buffer, MV_EncodingSystem))) {
        const MV_String fallback = GetDefaultTextFontName();
        // Without a default font name the cut original is returned, available or not.
        if (fallback.length > 0)
            cutInto(fallback);
    }
    return MV_String(buffer, MV_EncodingSystem);
}

bool ExchangeGeneralPrefs(PrefsLP& lp, GeneralSettings& settings, Int16 direction)
{
    return ExchangeRecordRows(lp, settings, generalRows, direction);
}

bool ExchangePointPrefs(PrefsLP& lp, PointSettings& settings, Int16 direction)
{
    return ExchangeRecordRows(lp, settings, pointRows, direction);
}

bool ExchangeConstraintPrefs(PrefsLP& lp, ConstraintSettings& settings, Int16 direction)
{
    return ExchangeRecordRows(lp, settings, constraintRows, direction);
}

bool ExchangeOutlinePrefs(PrefsLP& lp, OutlineSettings& settings, Int16 direction)
{
    return ExchangeRecordRows(lp, settings, outlineRows, direction);
}

bool ExchangeTerrainPrefs(PrefsLP& lp, TerrainSettings& settings, Int16 direction)
{
    WorkingValue values[std::size(terrainRows)];
    // These refer into values, so changing them changes what is sent or stored.
    Int16& shown2D = values[Triangles2DRow].shortValue;
    Int16& shown3D = values[Triangles3DRow].shortValue;
    if (direction == LPWrite) {
        // The flags are inverted in the working copies, and the record keeps its own values.
        TakeParamRows(settings, terrainRows, values);
        shown2D = shown2D == 1 ? 0 : 1;
        shown3D = shown3D == 1 ? 0 : 1;
        return ExchangeParamRows(lp, terrainRows, values, LPWrite);
    }
    if (!ExchangeParamRows(lp, terrainRows, values, LPRead))
        return false;
    // This must come before the store. A 2D field of 2 is written as 1 and read back as 2, while a
    // 3D field of 0 is written as 1 and read back as 0.
    shown2D = shown2D == 0 ? 1 : 2;
    shown3D = shown3D == 0 ? 1 : 0;
    StoreParamRows(settings, terrainRows, values);
    return true;
}

bool ExchangeContourPrefs(PrefsLP& lp, ContourSettings& settings, Int16 direction)
{
    SettingsColour* c = settings.colours;
    // The rows go first; if they fail, the colours are not written.
    if (direction == LPWrite)
        return ExchangeRecordRows(lp, settings, contourRows, LPWrite) &&
               ExchangeDepthColoursPref(lp, c[0], c[1], c[2], c[3], LPWrite);
    WorkingValue values[std::size(contourRows)];
    // The colours are read into a local array, so a failed read leaves those of the record alone.
    SettingsColour read[4];
    if (!ExchangeParamRows(lp, contourRows, values, LPRead) ||
        !ExchangeDepthColoursPref(lp, read[0], read[1], read[2], read[3], LPRead))
        return false;
    StoreParamRows(settings, contourRows, values);
    std::copy(std::begin(read), std::end(read), c);
    return true;
}

bool ExchangeRoadPrefs(PrefsLP& lp, RoadSettings& settings, Int16 direction)
{
    // 13 is the first of the three fields that roadRows leaves free.
    return ExchangeWithObstacles(lp, settings, roadRows, 13, direction);
}

bool ExchangePlateauPrefs(PrefsLP& lp, PlateauSettings& settings, Int16 direction)
{
    // The plateau's obstacle fields begin at 14, one later than the road's.
    return ExchangeWithObstacles(lp, settings, plateauRows, 14, direction);
}

bool ExchangePaintPrefs(PrefsLP& lp, ColouredAreaSettings& settings, Int16 direction)
{
    return ExchangeRecordRows(lp, settings, paintRows, direction);
}

bool ExchangeBuildingPrefs(PrefsLP& lp, BuildingSettings& settings, Int16 direction)
{
    return ExchangeRecordRows(lp, settings, buildingRows, direction);
}

bool ExchangeWallPrefs(PrefsLP& lp, WallSettings& settings, Int16 direction)
{
    return ExchangeRecordRows(lp, settings, wallRows, direction);
}

bool ExchangeSidewalkPrefs(PrefsLP& lp, SidewalkSettings& settings, Int16 direction)
{
    return ExchangeRecordRows(lp, settings, sidewalkRows, direction);
}

bool ExchangeBasinPrefs(PrefsLP& lp, BasinSettings& settings, Int16 direction)
{
    return ExchangeRecordRows(lp, settings, basinRows, direction);
}

bool ExchangeLevelMarkerPrefs(PrefsLP& lp, MarkerSettings& settings, Int16 direction)
{
    return ExchangeRecordRows(lp, settings, markerRows, direction);
}

bool ExchangeRetainingWallPrefs(PrefsLP& lp, RetainingWallSettings& settings, Int16 direction)
{
    return ExchangeRecordRows(lp, settings, retainingWallRows, direction);
}

bool ExchangeRoadSectionPrefs(PrefsLP& lp, SectionSettings& settings, Int16 direction)
{
    return ExchangeRecordRows(lp, settings, sectionRows, direction);
}

bool ExchangeSlopeRangePrefs(PrefsLP& lp, SlopeRangeSettings& settings, Int16 direction)
{
    return ExchangeRecordRows(lp, settings, slopeRangeRows, direction);
}
