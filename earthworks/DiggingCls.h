// earthworks/DiggingCls.h - the plateau tool class: new plateaus and sloped plateaus on outline
// fills, their defaults, the editing of placed plateaus and their update after a terrain edit.
#pragma once

#include "terrain/ToolBase.h"

#include "model/SettingsRecords.h"

#include <functional>

constexpr size_t PlateauFieldCount = 19;

class DiggingCls : public BaseCls {
public:
    PlateauSettings settings;        // cleared, then the built-in defaults
    UInt8 modified[PlateauFieldCount] = {};  // one per settings index 0 to 18
    double slopeOrigin[3] = {};      // first point clicked for a sloped plateau
    double slopeDirection = 0.0;     // radians, 0 to 2 pi
    UInt8 directionGiven = 0;

    // Handed over by the command entry: the plateau section of the global settings (the tool
    // copies it in before the dialogs and back after an accepted creation or defaults dialog),
    // the hand-over of the obstacle display fields 14 to 16, and the edited entity count.
    PlateauSettings* section = nullptr;
    std::function<void(Int16 show2D, Int16 pen, Int16 lineType)> setObstacleDisplay;
    Int16 headerMode = 0;
    Int32 editedCount = 0;
    Int32 plateauPartIndex = -1;     // GX3_PLATEAU, found at the start of every creation
    Int32 slopedPartIndex = -1;      // GX3_SLOPED_PLATEAU

    DiggingCls();

    // Tool operations (message numbers).
    Int32 EditPlateaus(const MV_List<API_Element>& plateaus);
    Int32 NewPlateau(const API_Element& hatch, const API_Element& terrain);
    Int32 NewPlateaus(const MV_List<API_Element>& hatches, const API_Element& terrain);
    void PlateauDefaults();
    // Brings one plateau (any role) up to date with its terrain; 0, 42 or 43.
    Int32 RecomputePlateau(const API_Element& plateau);
    // The shell's name of RecomputePlateau.
    Int32 RoadDigging(const API_Element& plateau) { return RecomputePlateau(plateau); }

    // The dialog pair over the settings: 0 accepted (settings and modified flags taken), 1
    // cancelled. mode 0 creation or defaults, 1 editing.
    Int32 PlateauSettingsLoop(double* direction, UInt8* directionFlag, Int16 mode,
                              bool slopedSelection);
    // The slope origin and direction from two clicks; inputFailed tells a failed (not
    // cancelled) input, and two clicks on one point.
    bool PickSlopeDirection(bool& inputFailed);
    bool ReadPlateauSettings(const MV_List<API_Element>& objects);
    bool CheckSlopedSelection(bool& allSloped, const MV_List<API_Element>& objects);
    bool ApplyPlateauChanges(const MV_List<API_Element>& objects, bool slopedSelection);

    // The bodies (inside the tool's undoable command).
    bool DrapePlateauOutline();
    bool BuildCutFillResult();
    bool CreatePlateauBody(API_Element& record, API_ElementMemo& memo, bool sloped, Int16 layer,
                           const char* role);

private:
    Int32 CreatePlateaus(const MV_List<API_Element>& hatches, const API_Element& terrain);
    bool LoadPlateauInput(const API_Element& hatch, const API_Element& terrain);
    bool FindPlateauParts();
    void TakeAcceptedSettings();
};

// The direction of the segment (x0, y0) to (x1, y1) in [0, 2 pi); a segment shorter than the
// tolerance in x is vertical (pi/2 up, 3 pi/2 down) or, shorter in y too, 0.
double VectorDirectionAngle(double x0, double y0, double x1, double y1, double tolerance);
// The edited value of every mergeable field whose flag is set into the object's settings
// (fields 0, 2, 5 and 13 are written elsewhere or never).
void MergeModifiedPlateauFields(const UInt8 (&modified)[PlateauFieldCount],
                                PlateauSettings& object, const PlateauSettings& edited);
// Whether the cut and fill angles are ones the plateau parts take: above 0, at most pi/2.
bool PlateauAnglesValid(const PlateauSettings& settings);
// The plan polygon of the fill is simple and lies inside the terrain's outline (touching it is
// allowed, crossing it is not).
bool PlateauOutlineFits(const MV_Poly& outline, const MV_Poly& terrainOutline);
