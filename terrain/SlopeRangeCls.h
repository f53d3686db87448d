// terrain/SlopeRangeCls.h - the slope-range tool class.
//
// A slope-range object is an object of GX4_SLOPE_RANGE at the project origin, level 0, on the
// terrain's story, tagged kind 18 with the terrain's GUID as its terrain link (objects of
// earlier versions have none); the part draws the classes from the tool's settings and the
// terrain's 3D model: every polygon's points ("XYZ_mask", one row per point index, three
// columns per polygon, zeros where a polygon has fewer points), point count ("indici") and
// slope in radians ("slopes").
#pragma once

#include "ToolBase.h"

#include "model/SettingsRecords.h"

// The library-part index of GX4_SLOPE_RANGE; -1 while unknown.
extern Int32 SlopeRangePartIndex;

// The dialog pair over a record, installed by the shell (the terrain layer does not see the
// dialogs): true when confirmed, changed then holding the confirming dialog's flags. Left null,
// the pair counts as cancelled.
struct SlopeRangeDialogServices {
    bool (*runSettingsPair)(SlopeRangeSettings& settings, UInt8 (&changed)[25], Int16 headerMode,
                            Int32 editedCount) = nullptr;
};
void SetSlopeRangeDialogServices(const SlopeRangeDialogServices& services);

class SlopeRangeCls : public BaseCls {
public:
    SlopeRangeSettings settings;  // reset, then the built-in defaults
    UInt8 changed[25] = {};       // one per settings index 0 to 24

    SlopeRangeSettings* defaults = nullptr;  // the tool's defaults (the settings' section 18)
    Int16 headerMode = 0;                    // the basic dialog's header (SettingsDialog.h)
    Int32 editedEntityCount = 0;

    SlopeRangeCls();

    // Places the slope-range object of the terrain mesh (SlopeRangePartIndex must be that of
    // GX4_SLOPE_RANGE); false when the model cannot be read or nothing was created and tagged.
    bool CreateSlopeRangeObject(const API_Element& mesh);

    // Tool operations (message numbers: 0 done or cancelled, 42 the floor plan could not be
    // made current, 43 an object could not be made or changed). DoSlopeRange places one object
    // per terrain in one undoable step, stopping at the first failure (those placed stay), and
    // the accepted settings become the defaults; UpdateSlopeRangeObjects writes the flagged
    // fields into every object, leaving their geometry and the defaults as they are.
    Int32 UpdateSlopeRangeObjects(const MV_List<API_Element>& objects);
    Int32 DoSlopeRange(const MV_List<API_Element>& terrains);
    void EditDefaultSlopeRangeSettings();

    // The dialog pair over settings; true when cancelled, else changed holds its flags.
    bool RunSlopeRangeSettingsDialogs();
    // settings := the first object's parameters and layer (reset first); false when they
    // cannot be read.
    bool LoadSlopeRangeSettingsFromObject(const MV_List<API_Element>& objects);
    // The flagged fields into every object (nothing when no flag is set); inside the caller's
    // undoable step; false at the first failure, the objects before it changed.
    bool ApplySlopeRangeSettingsToObjects(const MV_List<API_Element>& objects);
    void StoreSlopeRangeDefaults(const SlopeRangeSettings& accepted);
};

// Redraws the object from the mesh as it stands: its polygons from the model, the object back
// at the project origin, level 0, unturned, as a new object stands; its settings stay. False
// when the model or the object cannot be read or changed.
bool RebuildSlopeRangeObject(const API_Element& object, const API_Element& mesh);

// Each field 0-22 and 24 whose flag is set takes source's value; the layer (23) lives in the
// element record.
void MergeChangedSlopeRangeSettings(const UInt8 (&changed)[25], SlopeRangeSettings& target,
                                    const SlopeRangeSettings& source);
