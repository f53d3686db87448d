// model/SettingsRecords.h - the tools' settings records, addressed by field index.
//
// Every tool keeps its settings in one plain record. Fields are declared in storage order and
// numbered by the record's own field indices, which the global settings object, the dialogs and
// the parameter exchanges use. An index the record does not have for a kind reads 0, 0.0 or the
// empty text and writes nothing. Shorts are UInt16 and read back zero-extended. Records own their
// texts; copying a record copies them. Texts start as the null string (length 0).
#pragma once

#include "common/MVString.h"

#include "HostElements.h"

#include <cstddef>

// Field tables: which member holds the field of an index, per kind.
template <typename R, typename F>
struct SettingsFieldRef {
    Int16 index;
    F R::*member;
};

template <typename R, typename F, size_t N>
F* FindSettingsField(R& record, const SettingsFieldRef<R, F> (&table)[N], Int16 index)
{
    for (const SettingsFieldRef<R, F>& ref : table) {
        if (ref.index == index)
            return &(record.*ref.member);
    }
    return nullptr;
}

// The text every missing text field reads as.
const MV_String& EmptySettingsText();

// Get and set by index for a record R that locates its fields with ShortField, RealField and
// TextField (null for an index it does not have).
template <typename R>
class IndexedSettings {
public:
    Int32 GetShort(Int16 index) const
    {
        const UInt16* field = Self().ShortField(index);
        return field != nullptr ? Int32(*field) : 0;
    }
    void SetShort(Int16 index, UInt16 value)
    {
        if (UInt16* field = Self().ShortField(index))
            *field = value;
    }
    double GetReal(Int16 index) const
    {
        const double* field = Self().RealField(index);
        return field != nullptr ? *field : 0.0;
    }
    void SetReal(Int16 index, double value)
    {
        if (double* field = Self().RealField(index))
            *field = value;
    }
    const MV_String& GetText(Int16 index) const
    {
        const MV_String* field = Self().TextField(index);
        return field != nullptr ? *field : EmptySettingsText();
    }
    void SetText(Int16 index, const MV_String& value)
    {
        if (MV_String* field = Self().TextField(index))
            *field = value;
    }

    // Copies every field of source into this record and returns a copy of it.
    R Assign(const R& source)
    {
        Self() = source;
        return Self();
    }

private:
    R& Self() { return static_cast<R&>(*this); }
    // The locators only hand out addresses; reading through them leaves the record unchanged.
    R& Self() const { return const_cast<R&>(static_cast<const R&>(*this)); }
};

// Records without fields of a kind answer every index of it with null.
struct NoRealFields {
    double* RealField(Int16) { return nullptr; }
};
struct NoTextFields {
    MV_String* TextField(Int16) { return nullptr; }
};

// Section 0: values shared by several tools.
struct GeneralSettings : IndexedSettings<GeneralSettings> {
    UInt16 deleteSwitch = 0;          // 0
    UInt16 obstaclesShown = 0;        // 1 (also plateau 14, road 13)
    UInt16 obstaclePen = 0;           // 2 (plateau 15, road 14)
    UInt16 obstacleLineType = 0;      // 3 (plateau 16, road 15)
    double sidewalkWidth = 0.0;       // 4
    double roadWidth = 0.0;           // 5
    double retainingWallThickness = 0.0;  // 6
    UInt16 paintMaterial = 0;         // 7
    double paintValue = 0.0;          // 8
    double cameraValue = 0.0;         // 9
    MV_String sosiText1;              // 10
    MV_String sosiText2;              // 11
    UInt16 sosiOption1 = 1;           // 12
    UInt16 sosiOption2 = 1;           // 13
    UInt16 roadOption = 2;            // 14: 1 left edge, 2 centre line, 3 right edge

    UInt16* ShortField(Int16 index);
    double* RealField(Int16 index);
    MV_String* TextField(Int16 index);

    void SetDefaults();
    void ResetFixedFields();
};

// Section 1: survey points.
struct PointSettings : IndexedSettings<PointSettings> {
    UInt16 pen = 0;          // 0
    UInt16 layer = 0;        // 1
    MV_String code;          // 2
    Int32 number = 0;        // 3: next point number, kept below 100000
    double height = 0.0;     // 5
    MV_String comment;       // 4
    UInt8 modified[6] = {};  // change flags: pen, layer, code, number, comment, height
    double position[3] = {}; // the point last clicked during point input

    UInt16* ShortField(Int16 index);
    double* RealField(Int16 index);
    MV_String* TextField(Int16 index);

    void Clear();
    void ResetFixedFields();
};
void SetDefaultPointSettings(PointSettings& settings);
PointSettings CopyPointSettings(PointSettings& dst, const PointSettings& src);

// Section 2: break lines. Stored line type first; ids 0 pen, 1 line type, 2 layer.
struct ConstraintSettings : IndexedSettings<ConstraintSettings>, NoRealFields, NoTextFields {
    UInt16 lineType = 0;     // 1
    UInt16 pen = 0;          // 0
    UInt16 layer = 0;        // 2
    UInt8 modified[3] = {};  // change flags: pen, line type, layer

    UInt16* ShortField(Int16 index);
};
ConstraintSettings CopyConstraintSettings(ConstraintSettings& dst, const ConstraintSettings& src);

// How curves are divided into points: by a count of segments or by a segment length (kept
// while the add-on is loaded, not saved).
struct CurveSegmentationRec {
    bool byCount;
    double length;
    Int32 count;
};

// Section 3: terrain outline.
struct OutlineSettings : IndexedSettings<OutlineSettings>, NoRealFields {
    UInt16 pen = 0;           // 0
    UInt16 fillPen = 0;       // 1
    UInt16 fillBackPen = 0;   // 2
    UInt16 fill = 0;          // 3
    UInt16 lineType = 0;      // 4
    UInt16 layer = 0;         // 5
    MV_String name;           // 6

    UInt16* ShortField(Int16 index);
    MV_String* TextField(Int16 index);
};
OutlineSettings CopyOutlineSettings(OutlineSettings& dst, const OutlineSettings& src);

// Section 4: terrain mesh.
struct TerrainSettings : IndexedSettings<TerrainSettings>, NoRealFields {
    UInt16 lineType = 0;          // 0
    UInt16 contourPen = 0;        // 1
    UInt16 ridgePen = 0;          // 2
    UInt16 triangles2D = 0;       // 3: 1 hidden, 2 shown
    UInt16 fill = 0;              // 4
    UInt16 fillPen = 0;           // 5
    UInt16 fillBackPen = 0;       // 6
    UInt16 fillContourPen = 0;    // 7
    UInt16 topMaterial = 0;       // 8
    UInt16 sideMaterial = 0;      // 9
    UInt16 bottomMaterial = 0;    // 10
    UInt16 triangles3D = 0;       // 11: 1 hidden, other values shown
    MV_String name;               // 12
    UInt16 layer = 0;             // 13
    UInt16 buildingMaterial = 0;  // 14
    UInt16 overrideSwitch = 0;    // 15
    UInt16 topOverride = 0;       // 16
    UInt16 sideOverride = 0;      // 17
    UInt16 bottomOverride = 0;    // 18

    UInt16* ShortField(Int16 index);
    MV_String* TextField(Int16 index);
};
TerrainSettings CopyTerrainSettings(TerrainSettings& dst, const TerrainSettings& src);

// A colour of three components from 0 to 1.
struct SettingsColour {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
};

// Section 5: contour lines. The record ends with the shorts 22, 26, 23, 25, 24 in that order.
struct ContourSettings : IndexedSettings<ContourSettings>, NoTextFields {
    double lowestLevel = 0.0;     // 0
    double highestLevel = 0.0;    // 1
    double step = 0.0;            // 2
    UInt16 layer = 0;             // 3
    UInt16 lineType = 0;          // 4
    UInt16 linePen = 0;           // 5
    UInt16 shown2D = 0;           // 6
    UInt16 shown3D = 0;           // 7
    UInt16 shownInSections = 0;   // 8
    UInt16 mainLineMode = 0;      // 9
    UInt16 mainLinePen = 0;       // 10
    Int32 mainLineStep = 0;       // 11, no accessor
    UInt16 useMeanLevel1 = 0;     // 12
    UInt16 useMeanLevel2 = 0;     // 13
    double lowestDepth = 0.0;     // 14
    double meanLevel1 = 0.0;      // 15
    double meanLevel2 = 0.0;      // 16
    double highestDepth = 0.0;    // 17
    SettingsColour colours[4];    // 18 to 21
    UInt16 depthPen = 0;          // 22
    UInt16 colourIndex1 = 0;      // 26
    UInt16 colourIndex2 = 0;      // 23
    UInt16 colourIndex3 = 0;      // 25
    UInt16 colourIndex4 = 0;      // 24

    UInt16* ShortField(Int16 index);
    double* RealField(Int16 index);

    // Colours 18 to 21; any other index changes nothing.
    void SetColour(Int16 index, const SettingsColour& colour);
    void SetDefaults();
    void ResetFixedFields();
};
inline Int32 GetContourSettingShort(const ContourSettings& s, Int16 index) { return s.GetShort(index); }
inline void SetContourSettingShort(ContourSettings& s, Int16 index, UInt16 value) { s.SetShort(index, value); }
inline double GetContourSettingReal(const ContourSettings& s, Int16 index) { return s.GetReal(index); }
inline void SetContourSettingReal(ContourSettings& s, Int16 index, double value) { s.SetReal(index, value); }
// Colours 18 to 21; black for any other index.
SettingsColour GetContourSettingColour(const ContourSettings& settings, Int16 index);
ContourSettings CopyContourSettings(ContourSettings& dst, const ContourSettings& src);

// The contour-altitude tool's record; it has no section number and is copied whole.
struct ContourAltitudeSettings {
    double altitude = 0.0;
    UInt16 pointPen = 0;
    UInt16 lineType = 0;
    UInt16 linePen = 0;
    UInt16 layer = 0;
};
ContourAltitudeSettings CopyContourAltitudeSettings(ContourAltitudeSettings& dst,
                                                    const ContourAltitudeSettings& src);

// Section 7: plateau and sloped plateau.
struct PlateauSettings : IndexedSettings<PlateauSettings> {
    UInt16 sloped = 0;            // 0: 0 plateau, 1 sloped plateau
    double level = 0.0;           // 1
    UInt16 layer = 0;             // 2
    double cutAngle = 0.0;        // 3
    double fillAngle = 0.0;       // 4
    MV_String name;               // 5
    UInt16 topMaterial = 0;       // 6
    UInt16 fillMaterial = 0;      // 7
    UInt16 cutMaterial = 0;       // 8
    double slope = 0.0;           // 9
    UInt16 arcResolution = 0;     // 10
    UInt16 shown2D = 0;           // 11
    UInt16 pen2D = 0;             // 12
    UInt16 pen3D = 0;             // 13
    UInt16 obstaclesShown = 0;    // 14
    UInt16 obstaclePen = 0;       // 15
    UInt16 obstacleLineType = 0;  // 16
    double cutExtension = 0.0;    // 17
    double fillExtension = 0.0;   // 18

    UInt16* ShortField(Int16 index);
    double* RealField(Int16 index);
    MV_String* TextField(Int16 index);

    void Clear();
    // The fields loading forces after the sections were read; the defaults include them.
    void ResetFixedFields();
};
void SetDefaultPlateauSettings(PlateauSettings& settings);
PlateauSettings CopyPlateauSettings(PlateauSettings& dst, const PlateauSettings& src);

// Section 6: road.
struct RoadSettings : IndexedSettings<RoadSettings> {
    UInt16 layer = 0;             // 0
    double leftCutAngle = 0.0;    // 1
    double rightCutAngle = 0.0;   // 2
    double leftFillAngle = 0.0;   // 3
    double rightFillAngle = 0.0;  // 4
    MV_String name;               // 5
    UInt16 surfaceMaterial = 0;   // 6
    UInt16 fillMaterial = 0;      // 7
    UInt16 cutMaterial = 0;       // 8
    UInt16 arcResolution = 0;     // 9
    UInt16 shown2D = 0;           // 10
    UInt16 pen2D = 0;             // 11
    UInt16 pen3D = 0;             // 12
    UInt16 obstaclesShown = 0;    // 13
    UInt16 obstaclePen = 0;       // 14
    UInt16 obstacleLineType = 0;  // 15
    double cutExtension = 0.0;    // 16
    double fillExtension = 0.0;   // 17

    UInt16* ShortField(Int16 index);
    double* RealField(Int16 index);
    MV_String* TextField(Int16 index);

    void Clear();
    void SetDefaults();
    // The fields loading forces after the sections were read; the defaults include them.
    void ResetFixedFields();
};
RoadSettings CopyRoadSettings(RoadSettings& dst, const RoadSettings& src);

// Section 16: road cross-section drawing.
struct SectionSettings : IndexedSettings<SectionSettings> {
    UInt16 layer = 0;             // 0
    double bottomLevel = 0.0;     // 1
    UInt16 straightPen = 0;       // 2
    UInt16 curvePen = 0;          // 3
    UInt16 terrainPen = 0;        // 4
    UInt16 leaderLineType = 0;    // 5
    UInt16 leaderPen = 0;         // 6
    UInt16 gridLineType = 0;      // 7
    UInt16 gridPen = 0;           // 8
    MV_String font;               // 9
    double textSize = 0.0;        // 10
    UInt16 textPen = 0;           // 11
    UInt16 roadInPlan = 0;        // 12
    UInt16 leftShown = 0;         // 13
    UInt16 rightShown = 0;        // 14
    UInt16 leftFlipped = 0;       // 15
    UInt16 rightFlipped = 0;      // 16

    UInt16* ShortField(Int16 index);
    double* RealField(Int16 index);
    MV_String* TextField(Int16 index);

    void Clear();
    // fontName: the host's default text font (empty when there is none).
    void SetDefaults(const MV_String& fontName);
};

// Section 8: coloured area.
struct ColouredAreaSettings : IndexedSettings<ColouredAreaSettings> {
    UInt16 shown2D = 0;           // 0
    UInt16 layer = 0;             // 1
    MV_String name;               // 2
    double heightOffset = 0.0;    // 3
    UInt16 arcResolution = 0;     // 4
    UInt16 nameShown = 0;         // 5

    UInt16* ShortField(Int16 index);
    double* RealField(Int16 index);
    MV_String* TextField(Int16 index);
};
ColouredAreaSettings CopyColouredAreaSettings(ColouredAreaSettings& dst,
                                              const ColouredAreaSettings& src);

// Section 10: wall.
struct WallSettings : IndexedSettings<WallSettings> {
    UInt16 pen3D = 0;             // 0
    UInt16 material = 0;          // 1
    double thickness = 0.0;       // 2
    MV_String position;           // 3: body against the reference line ("left")
    UInt16 fill = 0;              // 4
    UInt16 fillPen = 0;           // 5
    UInt16 fillBackPen = 0;       // 6
    UInt16 pen2D = 0;             // 7
    UInt16 layer = 0;             // 8
    MV_String name;               // 9
    double height = 0.0;          // 10
    UInt16 arcResolution = 0;     // 11

    UInt16* ShortField(Int16 index);
    double* RealField(Int16 index);
    MV_String* TextField(Int16 index);

    void Clear();
    void SetDefaults();
    // The fields loading forces after the sections were read; the defaults include them.
    void ResetFixedFields();
};
WallSettings CopyWallSettings(WallSettings& dst, const WallSettings& src);

// Section 11: sidewalk. The thickness (6) has no accessor.
struct SidewalkSettings : IndexedSettings<SidewalkSettings>, NoRealFields {
    UInt16 layer = 0;             // 0
    MV_String name;               // 1
    UInt16 surfaceMaterial = 0;   // 2
    UInt16 fillMaterial = 0;      // 3
    UInt16 cutMaterial = 0;       // 4
    UInt16 arcResolution = 0;     // 5
    double thickness = 0.0;       // 6
    UInt16 shown2D = 0;           // 7
    UInt16 pen2D = 0;             // 8
    UInt16 pen3D = 0;             // 9
    UInt16 leftSide = 0;          // 10

    UInt16* ShortField(Int16 index);
    MV_String* TextField(Int16 index);

    // The built-in values; the left-side flag keeps its value.
    void SetDefaults();
    // The fields loading forces after the sections were read; the defaults include them.
    void ResetFixedFields();
};
SidewalkSettings CopySidewalkSettings(SidewalkSettings& dst, const SidewalkSettings& src);

// Section 15: obstacle and retaining wall.
struct RetainingWallSettings : IndexedSettings<RetainingWallSettings> {
    double height = 0.0;          // 0
    double leftAngle = 0.0;       // 1
    double rightAngle = 0.0;      // 2
    UInt16 pen3D = 0;             // 3
    UInt16 arcResolution = 0;     // 4
    UInt16 material = 0;          // 5
    UInt16 pen2D = 0;             // 6
    UInt16 fill = 0;              // 7
    UInt16 fillPen = 0;           // 8
    UInt16 fillBackPen = 0;       // 9
    MV_String name;               // 10
    UInt16 layer = 0;             // 11

    UInt16* ShortField(Int16 index);
    double* RealField(Int16 index);
    MV_String* TextField(Int16 index);

    void SetDefaults();
};
RetainingWallSettings CopyRetainingWallSettings(RetainingWallSettings& dst,
                                                const RetainingWallSettings& src);

// Section 9: building pad.
struct BuildingSettings : IndexedSettings<BuildingSettings> {
    UInt16 pen3D = 0;             // 0
    UInt16 material = 0;          // 1
    UInt16 roofShown = 0;         // 2
    double roofAngle = 0.0;       // 3
    UInt16 roofMaterial = 0;      // 4
    UInt16 fill = 0;              // 5
    UInt16 fillPen = 0;           // 6
    UInt16 fillBackPen = 0;       // 7
    UInt16 pen2D = 0;             // 8
    UInt16 layer = 0;             // 9
    MV_String name;               // 10
    double height = 0.0;          // 11: negative values give a sunk part
    UInt16 arcResolution = 0;     // 12
    double heightAboveTerrain = 0.0;  // 13

    UInt16* ShortField(Int16 index);
    double* RealField(Int16 index);
    MV_String* TextField(Int16 index);

    void Clear();
    void SetDefaults();
    void ResetFixedFields();
};

// Section 12: basin.
struct BasinSettings : IndexedSettings<BasinSettings> {
    UInt16 pen3D = 0;             // 0
    UInt16 material = 0;          // 1
    UInt16 lineType = 0;          // 3
    UInt16 fill = 0;              // 4
    UInt16 fillPen = 0;           // 5
    UInt16 fillBackPen = 0;       // 6
    UInt16 pen2D = 0;             // 2
    UInt16 layer = 0;             // 8
    UInt16 fillShown = 0;         // 7
    MV_String name;               // 9
    double depth = 0.0;           // 10: at or below -1e-7 the basin is a sunk part

    UInt16* ShortField(Int16 index);
    double* RealField(Int16 index);
    MV_String* TextField(Int16 index);

    void Clear();
    void SetDefaults();
    // The fields the preferences do not hold (show fill, layer); the saved ones stay.
    void ResetFixedFields();
};
// The element mask of a basin edit: the layer when flag 8 is set, the line type when flag 3 is.
API_Element MakeBasinChangeMask(const UInt8 (&flags)[11]);
// Fields 0, 1, 2, 4, 5, 6, 7 and 10 whose flag is set, from source into target; the layer, line
// type and name go through the element record, its mask and the ID text.
void MergeModifiedBasinFields(const UInt8 (&flags)[11], BasinSettings& target,
                              const BasinSettings& source);

// Sections 13 and 14: level and point markers, one record for both.
struct MarkerSettings : IndexedSettings<MarkerSettings> {
    UInt16 distancePair = 0;      // 0: enables 13 and 14
    UInt16 layer = 0;             // 1
    UInt16 markerType = 0;        // 2
    double markerSize = 0.0;      // 3
    UInt16 markerPen = 0;         // 4
    double textAngle = 0.0;       // 5
    UInt16 textPen = 0;           // 6
    MV_String font;               // 7
    double textSize = 0.0;        // 8
    UInt16 italic = 0;            // 9
    UInt16 showLevel = 0;         // 10
    UInt16 showCode = 0;          // 11
    UInt16 showComment = 0;       // 12
    double distance1 = 0.0;       // 13
    double distance2 = 0.0;       // 14
    UInt16 active = 0;            // 15

    UInt16* ShortField(Int16 index);
    double* RealField(Int16 index);
    MV_String* TextField(Int16 index);

    void SetDefaults(const MV_String& fontName);
    // The fields loading forces after the sections were read; the defaults include them.
    void ResetFixedFields();
};

// Section 18: slope ranges.
struct SlopeRangeSettings : IndexedSettings<SlopeRangeSettings> {
    UInt16 limits[6] = {};        // 0 to 5
    UInt16 colours[7] = {};       // 6 to 12
    UInt16 shown3D = 0;           // 13
    double raise = 0.0;           // 14
    MV_String legendTexts[3];     // 15 to 17
    MV_String font;               // 18
    double textSize = 0.0;        // 19
    UInt16 textPen = 0;           // 20
    UInt16 framePen = 0;          // 21
    UInt16 showZeros = 0;         // 22
    UInt16 layer = 0;             // 23
    UInt16 shown2D = 1;           // 24

    UInt16* ShortField(Int16 index);
    double* RealField(Int16 index);
    MV_String* TextField(Int16 index);

    void SetDefaults(const MV_String& fontName);
    // The fields loading forces after the sections were read; the defaults include them.
    void ResetFixedFields();
};
inline Int32 GetSlopeRangeSettingShort(const SlopeRangeSettings& s, Int16 index) { return s.GetShort(index); }
inline void SetSlopeRangeSettingShort(SlopeRangeSettings& s, Int16 index, UInt16 value) { s.SetShort(index, value); }
inline void SetSlopeRangeSettingText(SlopeRangeSettings& s, Int16 index, const MV_String& value) { s.SetText(index, value); }
// Every number 0 except 24 (1), the four texts empty.
void ResetSlopeRangeSettings(SlopeRangeSettings& settings);
SlopeRangeSettings CopySlopeRangeSettings(SlopeRangeSettings& dst, const SlopeRangeSettings& src);

// The tree tool's record (kept while the add-on is loaded, not saved). Fields 0 to 21 are
// 32-bit integers, 22 and 23 16-bit (the trunk style 1 to 4, the leaf style 0 to 3 or -1 for a
// custom part), 24 to 28 reals (lengths in metres, angles in degrees), 29 to 32 texts.
struct TreeSettings {
    static constexpr Int16 FieldCount = 33;
    Int32 branches = 0;        // 0
    Int32 branchesSlider = 0;  // 1
    Int32 levels = 0;          // 2
    Int32 levelsSlider = 0;    // 3
    Int32 trunkMaterial = 0;   // 4
    Int32 leafMaterial = 0;    // 5
    Int32 doubled = 0;         // 6
    Int32 layer = 0;           // 7
    Int32 symbolType = 0;      // 8
    Int32 pens[4] = {};        // 9 to 12: crown, outline, shadow, second shadow
    Int32 penEdits[4] = {};    // 13 to 16
    Int32 sun = 0;             // 17
    Int32 showText = 0;        // 18
    Int32 textPen = 0;         // 19
    Int32 textPenEdit = 0;     // 20
    Int32 resolution = 0;      // 21
    Int16 trunkStyle = 0;      // 22
    Int16 leafStyle = 0;       // 23
    double height = 0.0;       // 24
    double angle = 0.0;        // 25
    double trunk = 0.0;        // 26
    double shadowDirection = 0.0;  // 27
    double textSize = 0.0;     // 28
    MV_String text;            // 29
    MV_String font;            // 30
    MV_String trunkPart;       // 31
    MV_String leafPart;        // 32

    // Fields 0 to 23 as integers; 0 (nothing written) for another index.
    Int32 GetInt(Int16 index) const;
    void SetInt(Int16 index, Int32 value);
    double GetReal(Int16 index) const;
    void SetReal(Int16 index, double value);
    const MV_String& GetText(Int16 index) const;
    void SetText(Int16 index, const MV_String& value);
};
// Whether the field is an integer (0 to 23), a real (24 to 28) or a text (29 to 32).
inline bool IsTreeIntField(Int16 index) { return index >= 0 && index <= 23; }
inline bool IsTreeRealField(Int16 index) { return index >= 24 && index <= 28; }
