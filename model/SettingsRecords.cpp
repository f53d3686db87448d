// model/SettingsRecords.cpp - field tables, copies, clearing and built-in values of the records.
//
// Each record's field tables list the fields its accessors reach, by kind; fields outside them
// (the point number, the sidewalk thickness, the contour main-line step and colours) are plain
// members only.
#include "SettingsRecords.h"

#include "common/Constants.h"

#include <cstring>

namespace {

// The three aliases pair a field number with a pointer to a member of one value type. The numbers
// of a record are shared out among its tables, so a number missing from one table may be found in
// another of the same record.
template <typename R>
using ShortRef = SettingsFieldRef<R, UInt16>;
template <typename R>
using RealRef = SettingsFieldRef<R, double>;
template <typename R>
using TextRef = SettingsFieldRef<R, MV_String>;

MV_String Text(const char* text)
{
    return MV_String(text, MV_EncodingSystem);
}

// Copies src into dst and returns a copy of dst, as every record copy does.
template <typename R>
R CopyRecord(R& dst, const R& src)
{
    // Assign changes dst, and the value handed back is a separate copy: changing it later does not
    // affect dst.
    return dst.Assign(src);
}

// --- field tables ------------------------------------------------------------------------------

using G = GeneralSettings;
// The three tables together cover 0 to 14 once each. A new field needs an unused number, since
// callers reach fields by number and not by position in the table.
constexpr ShortRef<G> GeneralShorts[] = {
    {0, &G::deleteSwitch}, {1, &G::obstaclesShown}, {2, &G::obstaclePen},
    {3, &G::obstacleLineType}, {7, &G::paintMaterial}, {12, &G::sosiOption1},
    {13, &G::sosiOption2}, {14, &G::roadOption}};
constexpr RealRef<G> GeneralReals[] = {
    {4, &G::sidewalkWidth}, {5, &G::roadWidth}, {6, &G::retainingWallThickness},
    {8, &G::paintValue}, {9, &G::cameraValue}};
constexpr TextRef<G> GeneralTexts[] = {{10, &G::sosiText1}, {11, &G::sosiText2}};

using Pt = PointSettings;
// Number 3 is in none of the three tables, because the point number is a plain member without
// accessor.
constexpr ShortRef<Pt> PointShorts[] = {{0, &Pt::pen}, {1, &Pt::layer}};
constexpr RealRef<Pt> PointReals[] = {{5, &Pt::height}};
constexpr TextRef<Pt> PointTexts[] = {{2, &Pt::code}, {4, &Pt::comment}};

using Cn = ConstraintSettings;
constexpr ShortRef<Cn> ConstraintShorts[] = {{0, &Cn::pen}, {1, &Cn::lineType}, {2, &Cn::layer}};

using Ol = OutlineSettings;
constexpr ShortRef<Ol> OutlineShorts[] = {
    {0, &Ol::pen}, {1, &Ol::fillPen}, {2, &Ol::fillBackPen},
    {3, &Ol::fill}, {4, &Ol::lineType}, {5, &Ol::layer}};
constexpr TextRef<Ol> OutlineTexts[] = {{6, &Ol::name}};

using Tr = TerrainSettings;
// The numbers run on without a gap but for 12, which is the name in the text table.
constexpr ShortRef<Tr> TerrainShorts[] = {
    {0, &Tr::lineType}, {1, &Tr::contourPen}, {2, &Tr::ridgePen},
    {3, &Tr::triangles2D}, {4, &Tr::fill}, {5, &Tr::fillPen},
    {6, &Tr::fillBackPen}, {7, &Tr::fillContourPen}, {8, &Tr::topMaterial},
    {9, &Tr::sideMaterial}, {10, &Tr::bottomMaterial}, {11, &Tr::triangles3D},
    {13, &Tr::layer}, {14, &Tr::buildingMaterial}, {15, &Tr::overrideSwitch},
    {16, &Tr::topOverride}, {17, &Tr::sideOverride}, {18, &Tr::bottomOverride}};
constexpr TextRef<Tr> TerrainTexts[] = {{12, &Tr::name}};

using Co = ContourSettings;
// The numbers 23 to 26 do not follow the names: 23 is colourIndex2, 24 is colourIndex4, 25 is
// colourIndex3 and 26 is colourIndex1. The order must not be tidied up, or callers would reach the
// wrong colour. Numbers 18 to 21 are colours and have their own accessors.
constexpr ShortRef<Co> ContourShorts[] = {
    {3, &Co::layer}, {4, &Co::lineType}, {5, &Co::linePen},
    {6, &Co::shown2D}, {7, &Co::shown3D}, {8, &Co::shownInSections},
    {9, &Co::mainLineMode}, {10, &Co::mainLinePen}, {12, &Co::useMeanLevel1},
    {13, &Co::useMeanLevel2}, {22, &Co::depthPen}, {23, &Co::colourIndex2},
    {24, &Co::colourIndex4}, {25, &Co::colourIndex3}, {26, &Co::colourIndex1}};
constexpr RealRef<Co> ContourReals[] = {
    {0, &Co::lowestLevel}, {1, &Co::highestLevel}, {2, &Co::step},
    {14, &Co::lowestDepth}, {15, &Co::meanLevel1}, {16, &Co::meanLevel2},
    {17, &Co::highestDepth}};

using Pl = PlateauSettings;
// The switch sloped (0) and the angle slope (9) are separate fields of different kinds, so they
// sit in different tables.
constexpr ShortRef<Pl> PlateauShorts[] = {
    {0, &Pl::sloped}, {2, &Pl::layer}, {6, &Pl::topMaterial},
    {7, &Pl::fillMaterial}, {8, &Pl::cutMaterial}, {10, &Pl::arcResolution},
    {11, &Pl::shown2D}, {12, &Pl::pen2D}, {13, &Pl::pen3D},
    {14, &Pl::obstaclesShown}, {15, &Pl::obstaclePen}, {16, &Pl::obstacleLineType}};
constexpr RealRef<Pl> PlateauReals[] = {
    {1, &Pl::level}, {3, &Pl::cutAngle}, {4, &Pl::fillAngle},
    {9, &Pl::slope}, {17, &Pl::cutExtension}, {18, &Pl::fillExtension}};
constexpr TextRef<Pl> PlateauTexts[] = {{5, &Pl::name}};

using Rd = RoadSettings;
// A field shared with another record need not have the same number there: obstaclesShown is 13
// here, 14 in the plateau and 1 in the general record. Numbers cannot be carried over between
// records.
constexpr ShortRef<Rd> RoadShorts[] = {
    {0, &Rd::layer}, {6, &Rd::surfaceMaterial}, {7, &Rd::fillMaterial},
    {8, &Rd::cutMaterial}, {9, &Rd::arcResolution}, {10, &Rd::shown2D},
    {11, &Rd::pen2D}, {12, &Rd::pen3D}, {13, &Rd::obstaclesShown},
    {14, &Rd::obstaclePen}, {15, &Rd::obstacleLineType}};
constexpr RealRef<Rd> RoadReals[] = {
    {1, &Rd::leftCutAngle}, {2, &Rd::rightCutAngle}, {3, &Rd::leftFillAngle},
    {4, &Rd::rightFillAngle}, {16, &Rd::cutExtension}, {17, &Rd::fillExtension}};
constexpr TextRef<Rd> RoadTexts[] = {{5, &Rd::name}};

using Sc = SectionSettings;
constexpr ShortRef<Sc> SectionShorts[] = {
    {0, &Sc::layer}, {2, &Sc::straightPen}, {3, &Sc::curvePen},
    {4, &Sc::terrainPen}, {5, &Sc::leaderLineType}, {6, &Sc::leaderPen},
    {7, &Sc::gridLineType}, {8, &Sc::gridPen}, {11, &Sc::textPen},
    {12, &Sc::roadInPlan}, {13, &Sc::leftShown}, {14, &Sc::rightShown},
    {15, &Sc::leftFlipped}, {16, &Sc::rightFlipped}};
constexpr RealRef<Sc> SectionReals[] = {{1, &Sc::bottomLevel}, {10, &Sc::textSize}};
constexpr TextRef<Sc> SectionTexts[] = {{9, &Sc::font}};

using Ca = ColouredAreaSettings;
constexpr ShortRef<Ca> ColouredAreaShorts[] = {
    {0, &Ca::shown2D}, {1, &Ca::layer}, {4, &Ca::arcResolution}, {5, &Ca::nameShown}};
constexpr RealRef<Ca> ColouredAreaReals[] = {{3, &Ca::heightOffset}};
constexpr TextRef<Ca> ColouredAreaTexts[] = {{2, &Ca::name}};

using Wl = WallSettings;
constexpr ShortRef<Wl> WallShorts[] = {
    {0, &Wl::pen3D}, {1, &Wl::material}, {4, &Wl::fill}, {5, &Wl::fillPen},
    {6, &Wl::fillBackPen}, {7, &Wl::pen2D}, {8, &Wl::layer}, {11, &Wl::arcResolution}};
constexpr RealRef<Wl> WallReals[] = {{2, &Wl::thickness}, {10, &Wl::height}};
constexpr TextRef<Wl> WallTexts[] = {{3, &Wl::position}, {9, &Wl::name}};

using Sw = SidewalkSettings;
// Number 6 is left out because the sidewalk thickness is a plain member. This record has no table
// of reals.
constexpr ShortRef<Sw> SidewalkShorts[] = {
    {0, &Sw::layer}, {2, &Sw::surfaceMaterial}, {3, &Sw::fillMaterial},
    {4, &Sw::cutMaterial}, {5, &Sw::arcResolution}, {7, &Sw::shown2D},
    {8, &Sw::pen2D}, {9, &Sw::pen3D}, {10, &Sw::leftSide}};
constexpr TextRef<Sw> SidewalkTexts[] = {{1, &Sw::name}};

using Rw = RetainingWallSettings;
constexpr ShortRef<Rw> RetainingWallShorts[] = {
    {3, &Rw::pen3D}, {4, &Rw::arcResolution}, {5, &Rw::material}, {6, &Rw::pen2D},
    {7, &Rw::fill}, {8, &Rw::fillPen}, {9, &Rw::fillBackPen}, {11, &Rw::layer}};
constexpr RealRef<Rw> RetainingWallReals[] = {
    {0, &Rw::height}, {1, &Rw::leftAngle}, {2, &Rw::rightAngle}};
constexpr TextRef<Rw> RetainingWallTexts[] = {{10, &Rw::name}};

using Bd = BuildingSettings;
constexpr ShortRef<Bd> BuildingShorts[] = {
    {0, &Bd::pen3D}, {1, &Bd::material}, {2, &Bd::roofShown}, {4, &Bd::roofMaterial},
    {5, &Bd::fill}, {6, &Bd::fillPen}, {7, &Bd::fillBackPen}, {8, &Bd::pen2D},
    {9, &Bd::layer}, {12, &Bd::arcResolution}};
constexpr RealRef<Bd> BuildingReals[] = {
    {3, &Bd::roofAngle}, {11, &Bd::height}, {13, &Bd::heightAboveTerrain}};
constexpr TextRef<Bd> BuildingTexts[] = {{10, &Bd::name}};

using Bs = BasinSettings;
// These numbers are also the positions in the eleven change flags used by MakeBasinChangeMask and
// MergeModifiedBasinFields, so renumbering a field means changing those two as well.
constexpr ShortRef<Bs> BasinShorts[] = {
    {0, &Bs::pen3D}, {1, &Bs::material}, {2, &Bs::pen2D}, {3, &Bs::lineType},
    {4, &Bs::fill}, {5, &Bs::fillPen}, {6, &Bs::fillBackPen}, {7, &Bs::fillShown},
    {8, &Bs::layer}};
constexpr RealRef<Bs> BasinReals[] = {{10, &Bs::depth}};
constexpr TextRef<Bs> BasinTexts[] = {{9, &Bs::name}};

using Mk = MarkerSettings;
constexpr ShortRef<Mk> MarkerShorts[] = {
    {0, &Mk::distancePair}, {1, &Mk::layer}, {2, &Mk::markerType}, {4, &Mk::markerPen},
    {6, &Mk::textPen}, {9, &Mk::italic}, {10, &Mk::showLevel}, {11, &Mk::showCode},
    {12, &Mk::showComment}, {15, &Mk::active}};
constexpr RealRef<Mk> MarkerReals[] = {
    {3, &Mk::markerSize}, {5, &Mk::textAngle}, {8, &Mk::textSize},
    {13, &Mk::distance1}, {14, &Mk::distance2}};
constexpr TextRef<Mk> MarkerTexts[] = {{7, &Mk::font}};

using Sr = SlopeRangeSettings;
// The tables hold just the single fields. Numbers 0 to 12 and 15 to 18 belong to arrays and the
// font, which ShortField and TextField resolve by range.
constexpr ShortRef<Sr> SlopeRangeShorts[] = {
    {13, &Sr::shown3D}, {20, &Sr::textPen}, {21, &Sr::framePen},
    {22, &Sr::showZeros}, {23, &Sr::layer}, {24, &Sr::shown2D}};
constexpr RealRef<Sr> SlopeRangeReals[] = {{14, &Sr::raise}, {19, &Sr::textSize}};

// Contour colours 18 to 21, in storage order.
constexpr double ContourDefaultColours[4][3] = {
    {133.0 / 255.0, 36.0 / 255.0, 5.0 / 255.0},
    {182.0 / 255.0, 116.0 / 255.0, 40.0 / 255.0},
    {114.0 / 255.0, 166.0 / 255.0, 11.0 / 255.0},
    {210.0 / 255.0, 240.0 / 255.0, 4.0 / 255.0}};

// Shared by SetDefaults and ResetFixedFields of the contour record, so both give the same levels,
// layer and colours.
void SetContourFixedLevels(ContourSettings& s)
{
    s.lowestLevel = 0.0;
    s.highestLevel = 30.0;
    s.step = 1.0;
    s.layer = 1;
    // Set directly because the main-line step has no field number.
    s.mainLineStep = 5;
    s.useMeanLevel1 = 0;
    s.useMeanLevel2 = 0;
    s.lowestDepth = 0.0;
    s.meanLevel1 = 20.0;
    s.meanLevel2 = 25.0;
    s.highestDepth = 30.0;
    // Row i becomes the colour that the accessors call 18 + i, so the rows must stay in that
    // order.
    for (Int16 i = 0; i < 4; ++i)
        s.colours[i] = {ContourDefaultColours[i][0], ContourDefaultColours[i][1],
                        ContourDefaultColours[i][2]};
}

}  // namespace

// Gives accessors that return a reference something to refer to when a field does not exist. The
// static lives until the program ends, so the reference does not dangle.
const MV_String& EmptySettingsText()
{
    static const MV_String empty;
    return empty;
}

// --- GeneralSettings ---------------------------------------------------------------------------

UInt16* GeneralSettings::ShortField(Int16 index) { return FindSettingsField(*this, GeneralShorts, index); }
// The result points into this record, so a write through it changes the field itself. For example,
// 4 leads to sidewalkWidth.
double* GeneralSettings::RealField(Int16 index) { return FindSettingsField(*this, GeneralReals, index); }
MV_String* GeneralSettings::TextField(Int16 index) { return FindSettingsField(*this, GeneralTexts, index); }

// Nine fields are set here and the other six in ResetFixedFields, which together make up all the
// numbered fields of the record.
void GeneralSettings::SetDefaults()
{
    deleteSwitch = 0;
    obstaclesShown = 0;
    obstaclePen = 10;
    obstacleLineType = 5;
    sidewalkWidth = 3.0;
    roadWidth = 6.0;
    retainingWallThickness = 0.5;
    paintMaterial = 77;
    cameraValue = 10.0;
    ResetFixedFields();
}

// Can be called on its own. It then leaves the nine fields set directly in SetDefaults, such as
// the widths and the obstacle pen, as they are.
void GeneralSettings::ResetFixedFields()
{
    paintValue = 0.01;
    sosiText1 = MV_String();
    sosiText2 = MV_String();
    sosiOption1 = 10;
    sosiOption2 = 1;
    roadOption = 2;
}

// --- PointSettings -----------------------------------------------------------------------------

UInt16* PointSettings::ShortField(Int16 index) { return FindSettingsField(*this, PointShorts, index); }
double* PointSettings::RealField(Int16 index) { return FindSettingsField(*this, PointReals, index); }
MV_String* PointSettings::TextField(Int16 index) { return FindSettingsField(*this, PointTexts, index); }

// Goes back to the values a new record is constructed with. It does not apply the built-in values
// of SetDefaultPointSettings.
void PointSettings::Clear()
{
    *this = PointSettings();
}

// The pen and the code survive this call. The number starts again at 1.
void PointSettings::ResetFixedFields()
{
    layer = 1;
    number = 1;
    height = 0.0;
    comment = MV_String();
}

// Sets pen and code, then leaves the remaining four fields to ResetFixedFields, so a change there
// also changes the defaults.
void SetDefaultPointSettings(PointSettings& settings)
{
    settings.pen = 4;
    settings.code = Text("Point");
    settings.ResetFixedFields();
}

// Copies member by member instead of through Assign, so a field added to the record must be added
// here too or it would be lost in the copy.
PointSettings CopyPointSettings(PointSettings& dst, const PointSettings& src)
{
    dst.pen = src.pen;
    dst.layer = src.layer;
    dst.code = src.code;
    dst.number = src.number;
    dst.height = src.height;
    dst.comment = src.comment;
    return dst;
}

// --- ConstraintSettings, OutlineSettings, TerrainSettings --------------------------------------

UInt16* ConstraintSettings::ShortField(Int16 index) { return FindSettingsField(*this, ConstraintShorts, index); }

// As with points, the members are listed one by one, and a new field needs a line here.
ConstraintSettings CopyConstraintSettings(ConstraintSettings& dst, const ConstraintSettings& src)
{
    dst.lineType = src.lineType;
    dst.pen = src.pen;
    dst.layer = src.layer;
    return dst;
}

UInt16* OutlineSettings::ShortField(Int16 index) { return FindSettingsField(*this, OutlineShorts, index); }
MV_String* OutlineSettings::TextField(Int16 index) { return FindSettingsField(*this, OutlineTexts, index); }
OutlineSettings CopyOutlineSettings(OutlineSettings& dst, const OutlineSettings& src) { return CopyRecord(dst, src); }

UInt16* TerrainSettings::ShortField(Int16 index) { return FindSettingsField(*this, TerrainShorts, index); }
MV_String* TerrainSettings::TextField(Int16 index) { return FindSettingsField(*this, TerrainTexts, index); }
// The result is a second copy, made after dst was changed. A caller that just wants dst filled can
// ignore it.
TerrainSettings CopyTerrainSettings(TerrainSettings& dst, const TerrainSettings& src) { return CopyRecord(dst, src); }

// --- ContourSettings ---------------------------------------------------------------------------

UInt16* ContourSettings::ShortField(Int16 index) { return FindSettingsField(*this, ContourShorts, index); }
double* ContourSettings::RealField(Int16 index) { return FindSettingsField(*this, ContourReals, index); }

// The numbers 18 to 21 map to colours[0] to colours[3], so 19 sets colours[1]. Any other number is
// ignored.
void ContourSettings::SetColour(Int16 index, const SettingsColour& colour)
{
    if (index >= 18 && index <= 21)
        colours[index - 18] = colour;
}

// Reads with the same mapping as SetColour. A number outside 18 to 21 gives a default-constructed
// colour instead of an error.
SettingsColour GetContourSettingColour(const ContourSettings& settings, Int16 index)
{
    if (index >= 18 && index <= 21)
        return settings.colours[index - 18];
    return SettingsColour();
}

// The shared levels and colours are set first, then the pens, line type, switches and colour
// indices that ResetFixedFields does not touch. The two groups do not overlap, so their order is
// free.
void ContourSettings::SetDefaults()
{
    SetContourFixedLevels(*this);
    lineType = 1;
    linePen = 8;
    shown2D = 1;
    shown3D = 1;
    shownInSections = 0;
    mainLineMode = 0;
    mainLinePen = 54;
    depthPen = 4;
    colourIndex1 = 104;
    colourIndex2 = 19;
    colourIndex3 = 144;
    colourIndex4 = 121;
}

// Puts back the level range 0 to 30 with step 1, the layer, the mean levels and the four colours.
// Pens, line type, display switches and colour indices stay as they are.
void ContourSettings::ResetFixedFields()
{
    SetContourFixedLevels(*this);
}

ContourSettings CopyContourSettings(ContourSettings& dst, const ContourSettings& src) { return CopyRecord(dst, src); }

// Uses plain assignment where the other whole-record copies go through Assign. The result is again
// a copy of dst.
ContourAltitudeSettings CopyContourAltitudeSettings(ContourAltitudeSettings& dst,
                                                    const ContourAltitudeSettings& src)
{
    dst = src;
    return dst;
}

// --- PlateauSettings, RoadSettings -------------------------------------------------------------

UInt16* PlateauSettings::ShortField(Int16 index) { return FindSettingsField(*this, PlateauShorts, index); }
double* PlateauSettings::RealField(Int16 index) { return FindSettingsField(*this, PlateauReals, index); }
MV_String* PlateauSettings::TextField(Int16 index) { return FindSettingsField(*this, PlateauTexts, index); }

// Returns to the constructed state. For the built-in values SetDefaultPlateauSettings has to be
// called.
void PlateauSettings::Clear()
{
    *this = PlateauSettings();
}

// Turns the slope switch off but leaves the slope angle, so the last angle is still there when the
// switch is turned on again. The obstacle pen is 3 here, while the general record starts with 10.
void PlateauSettings::ResetFixedFields()
{
    sloped = 0;
    layer = 1;
    obstaclesShown = 0;
    obstaclePen = 3;
    obstacleLineType = 5;
}

void SetDefaultPlateauSettings(PlateauSettings& s)
{
    s.level = 10.0;
    // Angles are in radians: Pi / 3 is 60 degrees for the cut and Pi / 4 is 45 degrees for the
    // fill.
    s.cutAngle = Pi / 3.0;
    s.fillAngle = Pi / 4.0;
    s.name = Text("PLATEAU");
    s.topMaterial = 69;
    s.fillMaterial = 78;
    s.cutMaterial = 77;
    // This is 5 degrees in radians: 5 * Pi / 180 = 0.0872665.
    s.slope = 0.08726646259971647;
    s.arcResolution = 6;
    s.shown2D = 1;
    s.pen2D = 4;
    s.pen3D = 4;
    s.cutExtension = 2.0;
    s.fillExtension = 2.0;
    // Adds the switch, the layer and the obstacle fields. None of them is set above, so nothing is
    // overwritten.
    s.ResetFixedFields();
}

PlateauSettings CopyPlateauSettings(PlateauSettings& dst, const PlateauSettings& src) { return CopyRecord(dst, src); }

UInt16* RoadSettings::ShortField(Int16 index) { return FindSettingsField(*this, RoadShorts, index); }
double* RoadSettings::RealField(Int16 index) { return FindSettingsField(*this, RoadReals, index); }
MV_String* RoadSettings::TextField(Int16 index) { return FindSettingsField(*this, RoadTexts, index); }

void RoadSettings::Clear()
{
    *this = RoadSettings();
}

// A road keeps separate angles for its left and right side. Both start at the plateau's values, 60
// degrees for the cut and 45 for the fill.
void RoadSettings::SetDefaults()
{
    leftCutAngle = Pi / 3.0;
    rightCutAngle = Pi / 3.0;
    leftFillAngle = Pi / 4.0;
    rightFillAngle = Pi / 4.0;
    name = Text("ROAD");
    surfaceMaterial = 99;
    fillMaterial = 78;
    cutMaterial = 77;
    arcResolution = 6;
    shown2D = 1;
    pen2D = 4;
    pen3D = 4;
    cutExtension = 2.0;
    fillExtension = 2.0;
    ResetFixedFields();
}

// The layer and the obstacle values equal those of the plateau record. They are written out in
// both places, so changing one does not change the other.
void RoadSettings::ResetFixedFields()
{
    layer = 1;
    obstaclesShown = 0;
    obstaclePen = 3;
    obstacleLineType = 5;
}

RoadSettings CopyRoadSettings(RoadSettings& dst, const RoadSettings& src) { return CopyRecord(dst, src); }

// --- SectionSettings, ColouredAreaSettings -----------------------------------------------------

UInt16* SectionSettings::ShortField(Int16 index) { return FindSettingsField(*this, SectionShorts, index); }
double* SectionSettings::RealField(Int16 index) { return FindSettingsField(*this, SectionReals, index); }
MV_String* SectionSettings::TextField(Int16 index) { return FindSettingsField(*this, SectionTexts, index); }

// Empties the record to its constructed state, the font included. SetDefaults needs a font name
// and is a separate call.
void SectionSettings::Clear()
{
    *this = SectionSettings();
}

// Sets all the numbered fields itself, layer included, as this record has no separate step for
// fixed fields.
void SectionSettings::SetDefaults(const MV_String& fontName)
{
    layer = 1;
    bottomLevel = 0.0;
    straightPen = 7;
    curvePen = 20;
    terrainPen = 4;
    leaderLineType = 4;
    leaderPen = 63;
    gridLineType = 1;
    gridPen = 1;
    // The name is taken as given. It may be empty, since GetDefaultTextFontName returns an empty
    // text when the host has no answer.
    font = fontName;
    textSize = 2.0;
    textPen = 99;
    roadInPlan = 0;
    leftShown = 1;
    rightShown = 1;
    leftFlipped = 0;
    rightFlipped = 0;
}

UInt16* ColouredAreaSettings::ShortField(Int16 index) { return FindSettingsField(*this, ColouredAreaShorts, index); }
double* ColouredAreaSettings::RealField(Int16 index) { return FindSettingsField(*this, ColouredAreaReals, index); }
MV_String* ColouredAreaSettings::TextField(Int16 index) { return FindSettingsField(*this, ColouredAreaTexts, index); }
ColouredAreaSettings CopyColouredAreaSettings(ColouredAreaSettings& dst, const ColouredAreaSettings& src) { return CopyRecord(dst, src); }

// --- WallSettings, SidewalkSettings, RetainingWallSettings -------------------------------------

UInt16* WallSettings::ShortField(Int16 index) { return FindSettingsField(*this, WallShorts, index); }
double* WallSettings::RealField(Int16 index) { return FindSettingsField(*this, WallReals, index); }
MV_String* WallSettings::TextField(Int16 index) { return FindSettingsField(*this, WallTexts, index); }

void WallSettings::Clear()
{
    *this = WallSettings();
}

// The position and the layer are missing from this list because ResetFixedFields sets them at the
// end.
void WallSettings::SetDefaults()
{
    pen3D = 99;
    material = 18;
    thickness = 0.45;
    fill = 4;
    fillPen = 2;
    fillBackPen = 19;
    pen2D = 1;
    name = Text("WALL");
    height = 3.0;
    // Walls start with 24 here, while the plateau, road, sidewalk, retaining wall and building
    // records start with 6.
    arcResolution = 24;
    ResetFixedFields();
}

// The height and thickness survive this call, unlike a building's height, which its own
// ResetFixedFields sets back.
void WallSettings::ResetFixedFields()
{
    // The position is stored as a word and not as a number, so it is reached through TextField
    // with number 3.
    position = Text("left");
    layer = 1;
}

WallSettings CopyWallSettings(WallSettings& dst, const WallSettings& src) { return CopyRecord(dst, src); }

UInt16* SidewalkSettings::ShortField(Int16 index) { return FindSettingsField(*this, SidewalkShorts, index); }
MV_String* SidewalkSettings::TextField(Int16 index) { return FindSettingsField(*this, SidewalkTexts, index); }

// The materials are not listed here. For a sidewalk they belong to the fixed fields, whereas roads
// and plateaus set theirs in their defaults.
void SidewalkSettings::SetDefaults()
{
    name = Text("SIDEWALK");
    arcResolution = 6;
    // The thickness can be set by its member name alone, as it has no field number.
    thickness = 0.15;
    shown2D = 1;
    pen2D = 4;
    pen3D = 4;
    ResetFixedFields();
}

// Resets the three materials along with the layer, so a material chosen earlier does not survive
// this call.
void SidewalkSettings::ResetFixedFields()
{
    layer = 1;
    surfaceMaterial = 4;
    fillMaterial = 7;
    cutMaterial = 7;
}

SidewalkSettings CopySidewalkSettings(SidewalkSettings& dst, const SidewalkSettings& src) { return CopyRecord(dst, src); }

UInt16* RetainingWallSettings::ShortField(Int16 index) { return FindSettingsField(*this, RetainingWallShorts, index); }
double* RetainingWallSettings::RealField(Int16 index) { return FindSettingsField(*this, RetainingWallReals, index); }
MV_String* RetainingWallSettings::TextField(Int16 index) { return FindSettingsField(*this, RetainingWallTexts, index); }

// Sets the layer itself, as this record has no separate step for fixed fields.
void RetainingWallSettings::SetDefaults()
{
    height = 0.5;
    // Both sides start at Pi / 2, which is 90 degrees in radians.
    leftAngle = Pi / 2.0;
    rightAngle = Pi / 2.0;
    pen3D = 1;
    arcResolution = 6;
    material = 53;
    pen2D = 1;
    fill = 4;
    fillPen = 2;
    fillBackPen = 19;
    name = Text("RETAINING WALL");
    layer = 1;
}

RetainingWallSettings CopyRetainingWallSettings(RetainingWallSettings& dst, const RetainingWallSettings& src) { return CopyRecord(dst, src); }

// --- BuildingSettings, BasinSettings -----------------------------------------------------------

UInt16* BuildingSettings::ShortField(Int16 index) { return FindSettingsField(*this, BuildingShorts, index); }
double* BuildingSettings::RealField(Int16 index) { return FindSettingsField(*this, BuildingReals, index); }
MV_String* BuildingSettings::TextField(Int16 index) { return FindSettingsField(*this, BuildingTexts, index); }

// Restores the constructed state without going through SetDefaults.
void BuildingSettings::Clear()
{
    *this = BuildingSettings();
}

void BuildingSettings::SetDefaults()
{
    pen3D = 1;
    material = 18;
    roofShown = 0;
    // This is 25 degrees in radians: 25 * Pi / 180 = 0.436332.
    roofAngle = 0.4363323129985824;
    roofMaterial = 50;
    fill = 65;
    fillPen = 2;
    fillBackPen = 19;
    pen2D = 1;
    name = Text("BUILDING");
    arcResolution = 6;
    ResetFixedFields();
}

// The height goes back to 9 each time this runs, and the height above the terrain to 0. Name,
// pens, fills and roof fields are kept.
void BuildingSettings::ResetFixedFields()
{
    heightAboveTerrain = 0.0;
    layer = 1;
    height = 9.0;
}

UInt16* BasinSettings::ShortField(Int16 index) { return FindSettingsField(*this, BasinShorts, index); }
double* BasinSettings::RealField(Int16 index) { return FindSettingsField(*this, BasinReals, index); }
MV_String* BasinSettings::TextField(Int16 index) { return FindSettingsField(*this, BasinTexts, index); }

void BasinSettings::Clear()
{
    *this = BasinSettings();
}

// Sets nine of the eleven numbered fields. The layer and the fill switch follow from
// ResetFixedFields.
void BasinSettings::SetDefaults()
{
    pen3D = 6;
    pen2D = 6;
    lineType = 1;
    fill = 65;
    fillPen = 6;
    fillBackPen = 105;
    name = Text("BASIN");
    depth = 1.0;
    material = 28;
    ResetFixedFields();
}

// Besides the layer this turns the fill back on, while the fill type and its pens stay as they
// were.
void BasinSettings::ResetFixedFields()
{
    layer = 1;
    fillShown = 1;
}

// Builds the mask that tells the host which parts of an element to change: a field with all its
// bits set is changed, a zero field is left alone. The flags are indexed by the basin field
// numbers. Just 8 (layer) and 3 (line type) are host element fields here. Because the array is
// taken by reference with its size, a caller cannot pass a shorter one.
API_Element MakeBasinChangeMask(const UInt8 (&flags)[11])
{
    // Zeroed first, so with no flag set the mask asks for no change at all.
    API_Element mask;
    std::memset(&mask, 0, sizeof(mask));
    if (flags[8] != 0)
        std::memset(&mask.header.layer, 0xFF, sizeof(mask.header.layer));
    if (flags[3] != 0)
        std::memset(&mask.object.ltypeInd, 0xFF, sizeof(mask.object.ltypeInd));
    return mask;
}

// Copies the flagged fields from source into target and leaves the rest of target alone. With just
// flags[4] set, target gets the source's fill and keeps its own pens, material and depth.
void MergeModifiedBasinFields(const UInt8 (&flags)[11], BasinSettings& target,
                              const BasinSettings& source)
{
    // The line type (3) and the layer (8) are left out because MakeBasinChangeMask handles them.
    // The name (9) is not merged here either.
    constexpr Int16 merged[] = {0, 1, 2, 4, 5, 6, 7};
    for (const Int16 field : merged)
        if (flags[field] != 0)
            target.SetShort(field, UInt16(source.GetShort(field)));
    // The depth is a real, so it cannot go through SetShort with the others and is copied
    // directly.
    if (flags[10] != 0)
        target.depth = source.depth;
}

// --- MarkerSettings, SlopeRangeSettings --------------------------------------------------------

UInt16* MarkerSettings::ShortField(Int16 index) { return FindSettingsField(*this, MarkerShorts, index); }
double* MarkerSettings::RealField(Int16 index) { return FindSettingsField(*this, MarkerReals, index); }
MV_String* MarkerSettings::TextField(Int16 index) { return FindSettingsField(*this, MarkerTexts, index); }

// The font comes from the caller and is stored unchecked. The distances, the layer and the active
// switch are added by ResetFixedFields.
void MarkerSettings::SetDefaults(const MV_String& fontName)
{
    markerType = 3;
    markerSize = 3.0;
    markerPen = 1;
    textAngle = 0.0;
    textPen = 1;
    font = fontName;
    textSize = 2.5;
    italic = 0;
    showLevel = 1;
    showCode = 0;
    showComment = 0;
    ResetFixedFields();
}

// Switches the marker to active and puts both distances back to 10, whatever they were. The look
// of the marker and its text is kept.
void MarkerSettings::ResetFixedFields()
{
    distancePair = 0;
    layer = 1;
    distance1 = 10.0;
    distance2 = 10.0;
    active = 1;
}

// Two number ranges are arrays and are resolved by subtraction before the table is searched: 0 to
// 5 are the limits and 6 to 12 the colours, so 8 is colours[2]. The table must not list numbers
// from these ranges, as they would not be reached.
UInt16* SlopeRangeSettings::ShortField(Int16 index)
{
    if (index >= 0 && index <= 5)
        return &limits[index];
    if (index >= 6 && index <= 12)
        return &colours[index - 6];
    return FindSettingsField(*this, SlopeRangeShorts, index);
}

double* SlopeRangeSettings::RealField(Int16 index) { return FindSettingsField(*this, SlopeRangeReals, index); }

// Numbers 15 to 17 are the legend texts, so 16 is legendTexts[1], and 18 is the font. Any other
// number gives a null pointer, which the caller has to expect.
MV_String* SlopeRangeSettings::TextField(Int16 index)
{
    if (index >= 15 && index <= 17)
        return &legendTexts[index - 15];
    return index == 18 ? &font : nullptr;
}

void SlopeRangeSettings::SetDefaults(const MV_String& fontName)
{
    // The six limits rise in steps of 5.
    constexpr UInt16 DefaultLimits[6] = {5, 10, 15, 20, 25, 30};
    // There is one colour more than there are limits, because six limits divide the slopes into
    // seven ranges.
    constexpr UInt16 DefaultColours[7] = {80, 104, 100, 117, 103, 3, 20};
    for (Int16 i = 0; i < 6; ++i)
        limits[i] = DefaultLimits[i];
    for (Int16 i = 0; i < 7; ++i)
        colours[i] = DefaultColours[i];
    // The loop variable is a reference. Without it, copies would be emptied and the record would
    // keep its legend texts.
    for (MV_String& text : legendTexts)
        text = MV_String();
    font = fontName;
    textSize = 2.5;
    textPen = 1;
    framePen = 1;
    ResetFixedFields();
}

// Turns the 2D display on and the 3D display off and restores the raise of 0.03. Limits, colours,
// legend texts and font are not touched.
void SlopeRangeSettings::ResetFixedFields()
{
    shown3D = 0;
    raise = 0.03;
    showZeros = 0;
    layer = 1;
    shown2D = 1;
}

// Gives the constructed state and not the built-in limits and colours, which SetDefaults supplies.
void ResetSlopeRangeSettings(SlopeRangeSettings& settings)
{
    settings = SlopeRangeSettings();
}

SlopeRangeSettings CopySlopeRangeSettings(SlopeRangeSettings& dst, const SlopeRangeSettings& src) { return CopyRecord(dst, src); }

// --- TreeSettings ------------------------------------------------------------------------------

namespace {

// The position in the array is the field number, so an entry must not be moved or inserted in the
// middle. The pens take 9 to 12 and their edit values 13 to 16. The pointers lead into the record
// passed in.
Int32* TreeInt(TreeSettings& s, Int16 index)
{
    Int32* const fields[] = {&s.branches,     &s.branchesSlider, &s.levels,      &s.levelsSlider,
                             &s.trunkMaterial, &s.leafMaterial,  &s.doubled,     &s.layer,
                             &s.symbolType,   &s.pens[0],        &s.pens[1],     &s.pens[2],
                             &s.pens[3],      &s.penEdits[0],    &s.penEdits[1], &s.penEdits[2],
                             &s.penEdits[3],  &s.sun,            &s.showText,    &s.textPen,
                             &s.textPenEdit,  &s.resolution};
    // The bounds must match the 22 entries above. Any other number gives null, which GetInt and
    // SetInt both test for.
    return index >= 0 && index <= 21 ? fields[index] : nullptr;
}

// The five reals are numbered 24 to 28, so 26 is the trunk. The subtraction relies on
// IsTreeRealField accepting no number outside that range.
double* TreeReal(TreeSettings& s, Int16 index)
{
    double* const fields[] = {&s.height, &s.angle, &s.trunk, &s.shadowDirection, &s.textSize};
    return IsTreeRealField(index) ? fields[index - 24] : nullptr;
}

// Follows on from the reals with 29 to 32: text, font, trunk part and leaf part. Other numbers
// give null.
MV_String* TreeText(TreeSettings& s, Int16 index)
{
    MV_String* const fields[] = {&s.text, &s.font, &s.trunkPart, &s.leafPart};
    return index >= 29 && index <= 32 ? fields[index - 29] : nullptr;
}

}  // namespace

Int32 TreeSettings::GetInt(Int16 index) const
{
    // The cast lets the getter share the lookup that SetInt uses. The record is just read through
    // it.
    TreeSettings& s = const_cast<TreeSettings&>(*this);
    // Numbers 22 and 23 are handled apart because the two styles are 16-bit members and an Int32
    // pointer cannot refer to them.
    if (index == 22)
        return trunkStyle;
    if (index == 23)
        return leafStyle;
    const Int32* field = TreeInt(s, index);
    return field != nullptr ? *field : 0;
}

void TreeSettings::SetInt(Int16 index, Int32 value)
{
    // The styles keep just the low 16 bits of the value, so it must fit an Int16: 70000 would be
    // stored as 4464. An unknown number changes nothing.
    if (index == 22)
        trunkStyle = Int16(value);
    else if (index == 23)
        leafStyle = Int16(value);
    else if (Int32* field = TreeInt(*this, index))
        *field = value;
}

double TreeSettings::GetReal(Int16 index) const
{
    // A number that is not a real field gives 0.0, which cannot be told from a stored zero.
    const double* field = TreeReal(const_cast<TreeSettings&>(*this), index);
    return field != nullptr ? *field : 0.0;
}

void TreeSettings::SetReal(Int16 index, double value)
{
    // A number without a real field is ignored without a message.
    if (double* field = TreeReal(*this, index))
        *field = value;
}

const MV_String& TreeSettings::GetText(Int16 index) const
{
    // The reference leads to the record's own text and is valid as long as the record lives. For
    // an unknown number it is the shared empty text.
    const MV_String* field = TreeText(const_cast<TreeSettings&>(*this), index);
    return field != nullptr ? *field : EmptySettingsText();
}

void TreeSettings::SetText(Int16 index, const MV_String& value)
{
    // Stores nothing for an unknown number, so the shared empty text that GetText may return stays
    // empty.
    if (MV_String* field = TreeText(*this, index))
        *field = value;
}
