// shell/BuiltInDefaults.cpp - built-in defaults, fixed values and the layer step of the sections.
#include "BuiltInDefaults.h"

#include "model/SettingsHostDefaults.h"

namespace {

// Fills the settings sections with start values, restores the fields that must keep a fixed value,
// and sets one layer across the sections. Sections with their own SetDefaults or ResetFixedFields
// are delegated to; the plain records are filled by the helpers here. Each function writes
// straight into the object it is given, so the last call wins for a field that several of them
// touch.
MV_String Text(const char* text)
{
    return MV_String(text, MV_EncodingSystem);
}

void SetConstraintDefaults(ConstraintSettings& s)
{
    s.lineType = 1;
    s.pen = 64;
    s.layer = 1;
}

void SetOutlineDefaults(OutlineSettings& s)
{
    s.pen = 13;
    s.fillPen = 13;
    s.fillBackPen = 0;
    s.fill = 65;
    s.lineType = 1;
    s.layer = 1;
    s.name = Text("OUTLINE");
}

void SetTerrainDefaults(TerrainSettings& s)
{
    s.lineType = 1;
    s.contourPen = 53;
    s.ridgePen = 73;
    s.triangles2D = 1;
    s.fill = 38;
    s.fillPen = 113;
    s.fillBackPen = 133;
    s.fillContourPen = 93;
    s.topMaterial = 26;
    s.sideMaterial = 33;
    s.bottomMaterial = 33;
    s.triangles3D = 1;
    s.name = Text("TERRAIN");
    s.layer = 1;
    s.buildingMaterial = 1;
    s.overrideSwitch = 1;
    s.topOverride = 0;
    s.sideOverride = 0;
    s.bottomOverride = 0;
}

void SetColouredAreaDefaults(ColouredAreaSettings& s)
{
    s.shown2D = 1;
    s.layer = 1;
    s.name = Text("COLOURED AREA");
    s.heightOffset = 0.01;
    s.arcResolution = 6;
    s.nameShown = 0;
}

}  // namespace

// Only the cross section, marker and slope range sections take the font name. The contour altitude
// record is not touched here; ResetContourAltitude gives it its values.
void ApplyBuiltInDefaults(GlobalSettingsCls& s, const MV_String& fontName)
{
    SetDefaultPointSettings(s.point);
    SetConstraintDefaults(s.constraint);
    SetOutlineDefaults(s.outline);
    SetTerrainDefaults(s.terrain);
    s.contour.SetDefaults();
    SetDefaultPlateauSettings(s.plateau);
    s.road.SetDefaults();
    s.crossSection.SetDefaults(fontName);
    SetColouredAreaDefaults(s.colouredArea);
    s.wall.SetDefaults();
    s.building.SetDefaults();
    s.sidewalk.SetDefaults();
    s.basin.SetDefaults();
    s.markers.SetDefaults(fontName);
    s.retainingWall.SetDefaults();
    s.slopeRange.SetDefaults(fontName);
    s.general.SetDefaults();
}

void ApplyBuiltInDefaults(GlobalSettingsCls& settings)
{
    ApplyBuiltInDefaults(settings, GetDefaultTextFontName());
}

// Overwrites whatever the fields hold. Called after SetLayerFields, it puts at least the layers
// assigned directly here back to 1.
void ApplyFixedValues(GlobalSettingsCls& s)
{
    s.point.ResetFixedFields();
    s.constraint.layer = 1;
    s.outline.layer = 1;
    s.contour.ResetFixedFields();
    s.terrain.layer = 1;

    s.plateau.ResetFixedFields();
    s.road.ResetFixedFields();
    s.crossSection.layer = 1;
    s.colouredArea.layer = 1;
    s.wall.ResetFixedFields();
    s.building.ResetFixedFields();
    s.sidewalk.ResetFixedFields();
    s.basin.ResetFixedFields();
    s.markers.ResetFixedFields();
    s.retainingWall.layer = 1;
    s.slopeRange.ResetFixedFields();
    s.general.ResetFixedFields();
}

void ResetContourAltitude(ContourAltitudeSettings& record)
{
    // Values go to the members by position, so reordering ContourAltitudeSettings would change
    // their meaning without a compile error where the types still fit.
    record = {0.0, 4, 64, 1, 1};
}

void SetLayerFields(GlobalSettingsCls& s, UInt16 layer)
{
    // Gathers the addresses of the layer fields so that one loop sets them all. A new section with
    // a layer must be added to this list, or it keeps its old layer.
    UInt16* const fields[] = {
        &s.point.layer, &s.constraint.layer, &s.outline.layer, &s.terrain.layer,
        &s.contour.layer, &s.contourAltitude.layer, &s.plateau.layer, &s.road.layer,
        &s.crossSection.layer, &s.colouredArea.layer, &s.wall.layer, &s.building.layer,
        &s.sidewalk.layer, &s.basin.layer, &s.markers.layer, &s.retainingWall.layer,
        &s.slopeRange.layer};
    for (UInt16* field : fields)
        *field = layer;
}
