// earthworks/BuildingCls.h - the building-pad tool class: one pad per selected fill over a
// terrain, its outline draped, its top from the absolute top height or the height above the
// lowest ground point under it, its part below the terrain cut away; the defaults, the editing
// of placed pads, their update after a terrain edit and the unlinking of copies.
#pragma once

#include "terrain/ToolBase.h"

#include "model/ParamNames.h"
#include "model/SettingsRecords.h"

constexpr size_t BuildingFieldCount = 14;
// Added to the ground height under a pad's outline, so that the top never touches the ground.
constexpr double BuildingTopClearance = 0.001;

class BuildingCls : public BaseCls {
public:
    BuildingSettings settings;   // cleared, then the built-in defaults
    UInt8 modified[BuildingFieldCount] = {};  // one per settings index 0 to 13
    double zMin = 0.0;           // lowest and highest ground under the outline's first contour
    double zMax = 0.0;
    double zRange = 0.0;
    UInt8 noTerrain = 0;         // the edit dialogs shown without a terrain reference

    // Handed over by the command entry: the building section of the global settings (copied in
    // before the dialogs, back after an accepted creation or defaults dialog).
    BuildingSettings* section = nullptr;
    Int16 headerMode = 0;
    Int32 editedCount = 0;

    BuildingCls();

    // Tool operations (message numbers).
    Int32 EditBuildings(const MV_List<API_Element>& buildings);
    Int32 DoBuilding(const API_Element& hatch, const API_Element& terrain);
    Int32 NewBuildings(const MV_List<API_Element>& hatches, const API_Element& terrain);
    void BuildingDefaults();
    // Re-drapes one pad on its terrain and sets its top by the height-above-ground rule; 0, 42
    // or 43.
    Int32 RecomputeBuilding(const API_Element& building);
    // The shell's name of RecomputeBuilding.
    Int32 RecomputeBuildings(const API_Element& building) { return RecomputeBuilding(building); }

    // The dialog pair over the settings: 0 accepted (settings and modified flags taken), 1
    // cancelled. Null values are handed in as 0.
    Int32 BuildingDialogLoop(const double* lowest, const double* rise, UInt8 defaultsMode,
                             UInt8 editMode, UInt8 several, UInt8 withoutTerrain);
    bool ReadBuildingSettings(const MV_List<API_Element>& buildings);
    bool ApplyBuildingEdits(const MV_List<API_Element>& buildings);

    // The outline's first contour (up to and including the first point coded -1) gets the
    // terrain's heights; the range over it into zMin, zMax and zRange.
    bool DrapeBuildingOutline();
    void ComputeOutlineZRange();
    // The pad object on the draped outline, tagged and cut by its terrain (inside the tool's
    // undoable command).
    bool CreateBuildingObject();

private:
    Int32 CreateBuildings(const MV_List<API_Element>& hatches, const API_Element& terrain);
    bool LoadBuildingInput(const API_Element& hatch, const API_Element& terrain);
};

// The top a recompute gives: the height above the lowest ground plus the clearance, never below
// the highest ground plus the clearance.
double RecomputedBuildingTop(double heightAboveGround, double lowest, double highest);
// The top height split over "ZZYZX" and "negative_level": a top of -1e-7 or below goes to
// negative_level with ZZYZX 0, any other to ZZYZX with negative_level 0. Both written.
bool WriteBuildingHeight(BuildingLP& lp, double top);
// The change mask of an edit: the layer when field 9 was edited.
API_Element MakeBuildingChangeMask(const UInt8 (&modified)[BuildingFieldCount]);
// The edited value of every flagged field among 0 to 8, 11, 12 and 13 into the object's
// settings (the layer and the ID text go through the element record and the memo).
void MergeModifiedBuildingFields(const UInt8 (&modified)[BuildingFieldCount],
                                 BuildingSettings& object, const BuildingSettings& edited);

// The change dispatcher's hook of the buildings: copied elements, and new ones while the add-on
// is not creating its own, are unlinked from their terrain; every other code answers true.
bool OnTerrainEditBuildings(Int32 code, MV_List<API_Elem_Head>& heads);
// Every editable pad among the heads loses its terrain link and its solid links. False at the
// first pad that cannot be unlinked, or when the floor plan cannot be made current.
bool UnlinkCopiedBuildings(const MV_List<API_Elem_Head>& heads);
