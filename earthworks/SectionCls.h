// earthworks/SectionCls.h - the road section tool: a road's longitudinal profile, placed as a
// second object of the road part ("sezione" 1) with the host's object tool, linked to its road
// by its tag (kind 16, the road's "result" object), and kept in step with the road both ways.
//
// Every section carries the road's lists in the road object's frame: the side lists
// ("perimetro_base_SX/DX", z the design heights, start to end) and the edge lists
// ("road_SX/DX", z the ground).
#pragma once

#include "terrain/ToolBase.h"

#include "model/SettingsRecords.h"

#include <cstddef>

constexpr size_t SectionFieldCount = 17;

class SectionCls : public BaseCls {
public:
    SectionSettings settings;                  // cleared, then the built-in defaults
    UInt8 modified[SectionFieldCount] = {};    // one per settings index 0 to 16

    // Handed over by the command entry: the section settings of the global settings (copied in
    // before the dialogs and back after an accepted creation or defaults dialog), and the
    // header mode and edited count of the dialogs.
    SectionSettings* section = nullptr;
    Int16 headerMode = 0;
    Int32 editedCount = 0;

    SectionCls();

    // Tool operations (message numbers).
    Int32 EditSections(const MV_List<API_Element>& roads);
    Int32 SectionDrawProfile(const API_Element& road);
    void SectionDefaults();
    Int32 RecomputeSections(const API_Element& road);

    // The dialog pair: 0 accepted (settings and modified flags taken), 1 cancelled.
    Int32 SectionSettingsLoop();
    // The first object's drawing settings and its layer into settings.
    bool ReadRoadSectionSettings(const MV_List<API_Element>& sections);
    // The modified fields into every object; true at once when none is flagged.
    bool ApplySectionChanges(MV_List<API_Element>& sections);
};

// Copies the flagged fields 1 to 16 of edited into object (field 0, the layer, travels in the
// element record).
void MergeModifiedSectionFields(const UInt8 (&modified)[SectionFieldCount],
                                SectionSettings& object, const SectionSettings& edited);

// The heights of the section's side points given to the road's, by index: a section with more
// points gives heights only to the road points that exist, one with fewer leaves the remaining
// road points as they were; plan positions and codes stay.
void TakeSectionHeights(MV_List<MV_Coord3DLong>& road, const MV_List<MV_Coord3DLong>& section);

// The library part can be read and is not marked missing.
bool IsRoadLibPartUsable(Int32 libPartIndex);
// Keeps in the list only the road sections: objects of the road part (its library-part index)
// with a non-zero "sezione". False when the floor plan cannot be made current or a memo or its
// "sezione" cannot be read (the list is then left as it came).
bool KeepRoadsWithSection(MV_List<API_Element>& objects, Int32 roadLibPartIndex);

// The change dispatcher's hook of the road sections: code 1 (new elements) tags the new
// sections among the heads (TagNewRoadSections) and answers its verdict; every other code
// answers true.
bool OnTerrainEditSections(Int32 code, MV_List<API_Elem_Head>& heads);
// New objects of the road part with a non-zero "sezione" get an observer and, when they have
// no section tag yet, a tag naming the road last prepared by SectionDrawProfile. False when the
// floor plan cannot be made current; true when the road part is not loaded (nothing to tag).
bool TagNewRoadSections(const MV_List<API_Elem_Head>& heads);
// The road of the last prepared section (null before any), for the tagging.
const API_Guid& LastSectionRoadGuid();

// Writes the road's current side and edge lists into every section of it, in the floor plan
// and in every section window; the road may be given by any of its three objects. True when
// every section was written (also when there is none).
bool RedrawRoadSections(const API_Element& road);
