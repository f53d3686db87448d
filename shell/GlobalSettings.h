// shell/GlobalSettings.h - the add-on's single settings object: every tool's defaults by section.
//
// GlobalSettings holds one settings record per numbered section (SettingsSection), the
// contour-altitude record without a number, and the two entity counts of the current command.
// Single fields are read and written by (section, field id) through six accessors; a section
// outside the table (17, above 18), an id the section does not have for the kind, or a field of
// another kind reads 0, 0.0 or the empty text and writes nothing.
#pragma once

#include "model/SettingsRecords.h"

enum SettingsSection : UInt32 {
    SettingsSection_General = 0,
    SettingsSection_Points = 1,
    SettingsSection_Constraints = 2,
    SettingsSection_Outline = 3,
    SettingsSection_Terrain = 4,
    SettingsSection_ContourLines = 5,
    SettingsSection_Road = 6,
    SettingsSection_Plateau = 7,
    SettingsSection_ColouredArea = 8,
    SettingsSection_Building = 9,
    SettingsSection_Wall = 10,
    SettingsSection_Sidewalk = 11,
    SettingsSection_Basin = 12,
    SettingsSection_LevelMarkers = 13,
    SettingsSection_PointMarkers = 14,  // the same record as 13
    SettingsSection_RetainingWall = 15,
    SettingsSection_CrossSection = 16,
    SettingsSection_SlopeRanges = 18,
};

class GlobalSettingsCls {
public:
    PointSettings point;                      // 1
    ConstraintSettings constraint;            // 2
    OutlineSettings outline;                  // 3
    TerrainSettings terrain;                  // 4
    ContourSettings contour;                  // 5
    ContourAltitudeSettings contourAltitude;  // no section number
    PlateauSettings plateau;                  // 7
    RoadSettings road;                        // 6
    SectionSettings crossSection;             // 16
    ColouredAreaSettings colouredArea;        // 8
    WallSettings wall;                        // 10
    BuildingSettings building;                // 9
    SidewalkSettings sidewalk;                // 11
    BasinSettings basin;                      // 12
    MarkerSettings markers;                   // 13 and 14
    RetainingWallSettings retainingWall;      // 15
    GeneralSettings general;                  // 0
    SlopeRangeSettings slopeRange;            // 18
    Int32 SelectedEntityCount = 0;  // selected editable elements; -1 when unreadable
    Int32 EditedEntityCount = 0;    // selected elements the current edit changes

    // Every number 0 and every text empty, except general 12 and 13 (1), 14 (2) and slope
    // ranges 24 (1); both counts 0.
    void Reset();

    Int32 GetSettingInt(UInt32 section, Int16 id) const;
    double GetSettingReal(UInt32 section, Int16 id) const;
    // The field itself; the empty text when the section has no text of that id.
    const MV_String& GetSettingString(UInt32 section, Int16 id) const;
    void SetSettingInt(UInt32 section, Int16 id, UInt16 value);
    void SetSettingReal(UInt32 section, Int16 id, double value);
    void SetSettingString(UInt32 section, Int16 id, const MV_String& value);

    // Calls visit with the record of a numbered section; false for a section outside the table.
    template <typename Visit>
    bool VisitSection(UInt32 section, Visit&& visit)
    {
        switch (section) {
            case SettingsSection_General: visit(general); return true;
            case SettingsSection_Points: visit(point); return true;
            case SettingsSection_Constraints: visit(constraint); return true;
            case SettingsSection_Outline: visit(outline); return true;
            case SettingsSection_Terrain: visit(terrain); return true;
            case SettingsSection_ContourLines: visit(contour); return true;
            case SettingsSection_Road: visit(road); return true;
            case SettingsSection_Plateau: visit(plateau); return true;
            case SettingsSection_ColouredArea: visit(colouredArea); return true;
            case SettingsSection_Building: visit(building); return true;
            case SettingsSection_Wall: visit(wall); return true;
            case SettingsSection_Sidewalk: visit(sidewalk); return true;
            case SettingsSection_Basin: visit(basin); return true;
            case SettingsSection_LevelMarkers:
            case SettingsSection_PointMarkers: visit(markers); return true;
            case SettingsSection_RetainingWall: visit(retainingWall); return true;
            case SettingsSection_CrossSection: visit(crossSection); return true;
            case SettingsSection_SlopeRanges: visit(slopeRange); return true;
            default: return false;
        }
    }
};

// The one settings object, built before the host calls the first entry point.
extern GlobalSettingsCls GlobalSettings;
