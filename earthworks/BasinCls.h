// earthworks/BasinCls.h - the basin tool: a water body on a terrain, whose level is the ground's
// height at a clicked point and whose outline is the region of the terrain below that level
// around the click; its defaults, the editing of placed basins, their recompute after a terrain
// edit and the unlinking of copies.
//
// The outline comes from an auxiliary object (GX3_BasinBuilder) placed over the terrain with the
// terrain's frozen 3D model and the level: its plan drawing shows the regions below the level as
// fills, which the tool reads back (MV_Explode) and chooses among. The builder lives only inside
// the tool's undoable step.
#pragma once

#include "common/Explode.h"
#include "terrain/ToolBase.h"

#include "model/SettingsRecords.h"

constexpr size_t BasinFieldCount = 11;

namespace Basin {

class BasinCls : public BaseCls {
public:
    Int32 builderPartIndex = -1;         // GX3_BasinBuilder
    BasinSettings settings;              // cleared, then the built-in defaults
    UInt8 modified[BasinFieldCount] = {};  // one per settings index, set by the dialog loop
    double pickedX = 0.0;                // the clicked point; z becomes the basin level
    double pickedY = 0.0;
    double pickedZ = 0.0;
    MV_List<MV_CoordLong> outline;       // plan coordinates, -1 ends each contour

    // Handed over by the command entry: the basin section of the global settings (copied in
    // before the dialogs, back after they were confirmed) and how message 47 is shown while
    // the point is asked again.
    BasinSettings* section = nullptr;
    void (*showMessage)(Int32 message) = nullptr;
    Int16 headerMode = 0;
    Int32 editedCount = 0;

    BasinCls();

    // Tool operations (message numbers).
    Int32 EditBasins(const MV_List<API_Element>& basins);
    Int32 DoBasin(const API_Element& terrain);
    void BasinDefaults();
    // Data update of one basin: RecomputeBasin.
    Int32 DoBasinBuilder(const API_Element& basin);
    Int32 RecomputeBasin(const API_Element& basin);

    // The settings pair: 0 confirmed (settings and flags taken), 1 cancelled.
    Int32 BasinDialogLoop();
    bool ReadBasinSettings(const MV_List<API_Element>& basins);
    bool ApplyBasinEdits(const MV_List<API_Element>& basins);
    // The basin object over the outline, tagged, observed and cut by its terrain.
    bool CreateBasinObject();
    // Places the builder (its record in ownElement) for the loaded terrain and the level.
    bool CreateObject(const MV_String& name, Int16 mode, Int16 value,
                      const MV_List<CalculationVolume>* quantities,
                      const API_Element* templateElement) override;
    // Inside the caller's step: the builder placed with the terrain's frozen model, its plan
    // drawing exploded into explode and reduced to its fills. False when it cannot be placed.
    bool PlaceBuilder(MV_Explode& explode);
};

// Creates an object of the tool from the record and the memo its parameters were written into
// (the memo disposed of in every case), the own-creation flag set; false when written is false
// or the host refuses it.
bool CreateOwnObject(API_Element& element, API_ElementMemo& memo, bool written);

}  // namespace Basin

// Whether the level lies below the loaded terrain's top by 1e-7 or more: at or above it no
// ground bounds the water.
bool LevelBelowTerrainTop(const BaseCls& tool, double level);
// Removes, in place, every polygon record not drawn inside a fill (group code 1).
void KeepFillPolygons(MV_Explode& explode);
// All contours of the record, codes 0 and -1 at each contour's last point (its closing repeat).
void ExtractPolygonContours(Int32 record, const MV_Explode& explode, MV_List<MV_CoordLong>& list);
// first: the record's first contour, its closing point included; all: every coordinate of the
// record; codes 0.
void ExtractOuterContour(Int32 record, const MV_Explode& explode, MV_List<MV_CoordLong>& first,
                         MV_List<MV_CoordLong>& all);
// The outline around the point from the fills: one fill is taken whole; of several, the one
// whose edge is nearest the point (by the perpendicular foot on its edges) and every fill that
// touches one gathered, united. False without fills or without a seed.
bool ComputeBasinOutline(double px, double py, const MV_Explode& explode,
                         MV_List<MV_CoordLong>& outline);
// On entry the old outline (plan); the first fill whose outer contour crosses or touches the
// old outline's first contour or lies inside it, all its contours. False when none does.
bool PickRecomputedOutline(const MV_Explode& explode, MV_List<MV_CoordLong>& outline);

// The change dispatcher's hook of the basins: new elements while the add-on creates its own
// answer true; copied ones (code 2) and new ones made by the user (code 1) lose their terrain
// link; every other code answers true.
bool OnTerrainEditBasins(Int32 code, MV_List<API_Elem_Head>& heads);
bool UnlinkCopiedBasins(const MV_List<API_Elem_Head>& heads);
