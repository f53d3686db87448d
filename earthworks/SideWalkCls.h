// earthworks/SideWalkCls.h - the sidewalk tool class: a strip of constant thickness on a fill
// between two picked sides, level across its width and following the terrain along its length;
// its defaults, the editing of placed sidewalks and their update after a terrain edit.
#pragma once

#include "terrain/RoadSides.h"
#include "terrain/ToolBase.h"

#include "model/SettingsRecords.h"

constexpr size_t SidewalkFieldCount = 11;

class SideWalkCls : public BaseRSWCls {
public:
    SidewalkSettings settings;  // the built-in values, left-side field 0
    UInt8 modified[SidewalkFieldCount] = {};  // one per settings index 0 to 10
    UInt8 leftSide = 1;         // which side list gives its heights to the other

    // Handed over by the command entry: the sidewalk section of the global settings (copied in
    // before the dialogs, back after an accepted creation or defaults dialog), the header mode
    // and edited count of the dialogs, and how the side picking shows its messages.
    SidewalkSettings* section = nullptr;
    Int16 headerMode = 0;
    Int32 editedCount = 0;
    SideMessageProc showMessage = nullptr;
    Int32 sidewalkPartIndex = -1;  // GX3_SIDEWALK, found at the start of every creation

    SideWalkCls();

    // Tool operations (message numbers).
    Int32 EditSideWalks(const MV_List<API_Element>& sidewalks);
    Int32 SideWalkCreate(const API_Element& hatch, const API_Element& terrain);
    void SideWalkDefaults();
    // Re-drapes one sidewalk (any role) on its terrain; 0, 26, 42 or 43.
    Int32 RecomputeSideWalks(const API_Element& sidewalk);

    // The dialog pair over the settings: 0 accepted (settings and modified flags taken), 1
    // cancelled.
    Int32 SidewalkSettingsLoop(bool editing);
    bool ReadSideWalkSettings(const MV_List<API_Element>& objects);
    bool ApplySideWalkChanges(const MV_List<API_Element>& objects);

    // The bodies (inside the tool's undoable command): the side lists as draped, the right one
    // in the order BuildSidesFromOutline gave it.
    bool SideWalkBuildBodies();
    bool CreateSideWalkBody(API_Element& record, API_ElementMemo& memo, Int16 layer,
                            const char* role);
};

// The heights of one side given to the other by index: with fromLeft the right side takes the
// left side's, else the left takes the right's; indices from the shorter list's length on keep
// their own. Both lists run from the first side to the last.
void CarrySideHeights(MV_List<MV_Coord3DLong>& left, MV_List<MV_Coord3DLong>& right, bool fromLeft);
// The edited value of every field whose flag is set into the object's settings (fields 0, 1
// and 9 go through the element record, the mask and the ID text).
void MergeModifiedSideWalkFields(const UInt8 (&modified)[SidewalkFieldCount],
                                 SidewalkSettings& object, const SidewalkSettings& edited);
