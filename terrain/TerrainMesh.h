// terrain/TerrainMesh.h - the terrain mesh: built from an outline, edited and refreshed,
// converted from a host mesh.
//
// A terrain is a mesh tagged with kind 4 whose polygon is an outline fill (kind 3) with the
// heights of the survey points (kind 1) on its corners, and whose level lines are the break
// lines (kind 2) and the single survey points inside it; the host forms the surface. Every
// change runs as one undoable step whose body reports its failure, so a failed build leaves
// the project as it was. The settings dialogs are the shell's (SetTerrainDialogServices).
#pragma once

#include "common/MVList.h"
#include "model/SettingsRecords.h"

#include "HostElements.h"

class ContourLineCls;

struct MV_Segment3D {
    API_Coord3D begin;
    API_Coord3D end;
};

constexpr Int32 TerrainSettingsCount = 19;

// The work record of every terrain command.
struct TerrainWorkRec {
    TerrainSettings settings;                      // the defaults of a new terrain
    UInt8 modified[TerrainSettingsCount] = {};     // set by the dialogs' multi-edit accept
    MV_List<API_Coord3D> outline;                  // closed, with the corner heights
    MV_List<API_Coord3D> points;                   // survey points inside or on the outline
    MV_List<MV_Segment3D> breakLines;
    MV_List<bool> pointUsed;                       // one per survey point: ends a break line

    // Handed in by the command entry: the terrain and contour sections of the settings
    // object, the project offset stored with the project, and the header of the dialogs.
    TerrainSettings* defaults = nullptr;
    ContourSettings* contourDefaults = nullptr;
    API_Coord projectOffset{};
    Int16 dialogHeaderMode = 0;
    Int32 editedEntityCount = -1;

    TerrainWorkRec();
    TerrainWorkRec(const TerrainWorkRec&) = delete;
    TerrainWorkRec& operator=(const TerrainWorkRec&) = delete;
};

// Dialog modes.
constexpr Int16 TerrainDlgDefault = 0;
constexpr Int16 TerrainDlgCreation = 1;
constexpr Int16 TerrainDlgEditing = 2;
constexpr Int16 TerrainDlgEditingWithContours = 3;

// What the settings pair gets and gives back.
struct TerrainDialogRequest {
    TerrainSettings* settings = nullptr;           // in and out: only the flagged fields change
    UInt8 modified[TerrainSettingsCount] = {};
    ContourSettings contour;                       // in and out
    UInt8 contourModified[27] = {};
    Int16 mode = TerrainDlgDefault;
    Int16 headerMode = 0;
    Int32 editedCount = -1;
    double lowest = 0.0;                           // the terrain's altitude range (modes 1-3)
    double highest = 0.0;
    UInt16 morphology = 0;                         // in for mode 3, out after OK
    double verticalOffset = 0.0;                   // out: the advanced dialog's offset
};

struct TerrainDialogServices {
    // 0 confirmed, 1 cancelled. Null: cancelled.
    Int32 (*settingsPair)(TerrainDialogRequest& request) = nullptr;
    // True when the user chose to convert. Null: declined.
    bool (*meshConversion)() = nullptr;
};
void SetTerrainDialogServices(const TerrainDialogServices& services);

// The commands (message numbers).
Int32 TerrainFromHatches(TerrainWorkRec& work, const API_Element& outline);
Int32 EditTerrain(TerrainWorkRec& work, const MV_List<API_Element>& terrains);
void EditDefaultTerrainSettings(TerrainWorkRec& work);
// 0 refreshed, 42 or 43 on failure; 43 also when a terrain has no body (its contour lines
// are then left as they are, the other terrains refreshed).
Int32 RefreshTerrains(TerrainWorkRec& work, const MV_List<API_Element>& terrains);
// 0 converted or declined, 43 failed.
Int32 TerrainConvertHostMesh(TerrainWorkRec& work, const API_Element& mesh, Int32 mode,
                             Int32 option);

// 0 confirmed, 1 cancelled. verticalOffset and contour may be null.
Int32 TerrainSettingsDialogLoop(TerrainWorkRec& work, Int16 mode, Int32 count,
                                double* verticalOffset, ContourLineCls* contour);

// The parts of the build, each on the work record.
// The heights of the outline and the survey points inside it (the empty range when a corner
// has no survey point).
void GetTerrainHeightRange(TerrainWorkRec& work, const MV_List<API_Coord3D>& outline,
                           double& lowest, double& highest);
// The same range from a collection already made into work (collected: its result).
void TerrainHeightRange(const TerrainWorkRec& work, bool collected, double& lowest, double& highest);
// The visible survey points of the current story: those on a corner give it their height (the
// first one met), the others on or inside the outline become the survey point list, without a
// point at the position of a corner or of an earlier point. False (cornerMissing set) when a
// corner got no height; false with cornerMissing clear when a list could not be allocated.
bool CollectOutlineSurveyPoints(TerrainWorkRec& work, bool& cornerMissing);
// The visible break lines of the current story with both ends on or inside the outline; false
// when a list could not be allocated.
bool CollectOutlineBreakLines(TerrainWorkRec& work);
// Each break line end takes the first survey point within 5e-5 in x and y (which is then used),
// else the first outline corner; lines with an end matched by neither are dropped. False when a
// list could not be allocated.
bool ResolveBreakLineHeights(TerrainWorkRec& work);
// False when a break line crosses another or an outline edge, or lies outside the outline.
bool BreakLinesFitOutline(const TerrainWorkRec& work);
// Creates and tags the mesh; true when both succeeded.
bool TerrainBuildMesh(TerrainWorkRec& work, const double* verticalOffset, API_Element& mesh,
                      API_ElementMemo& memo);

// Settings of a mesh and their change.
void ReadTerrainSettingsFromMesh(TerrainSettings& settings, const MV_List<API_Element>& meshes);
// The mesh record's fields from the settings, as the builder writes them.
void WriteTerrainSettingsToMesh(const TerrainSettings& settings, API_Element& mesh);
void BuildTerrainChangeMask(const UInt8 (&modified)[TerrainSettingsCount], API_Element& mask);
bool ApplyTerrainSettingsChanges(TerrainWorkRec& work, const MV_List<API_Element>& meshes);
// Writes mesh_skirt into the site objects linked to each flagged mesh; true on success.
bool UpdateSkirtParamsOfSiteObjects(const MV_List<API_Element>& meshes,
                                    const MV_List<bool>& changed);

// --- the terrain meshes' upkeep after the user's edits (the change dispatcher's step) ----------

struct ElementEventRec;

// The step by the batch's code: new (unless the add-on is creating) and copied meshes get a tag
// of their own; changed meshes carry a new level, skirt depth or skirt material to their site
// objects; edited meshes carry the edit to their site objects; a deletion deletes the site
// objects whose terrain is gone. 1 lets the dispatcher go on, 0 stops it.
Int32 OnTerrainMeshEvent(ElementEventRec& record, Int32 code, MV_List<API_Elem_Head>& heads,
                         MV_List<API_Element>& parents);
bool RetagNewTerrainMeshes(const MV_List<API_Elem_Head>& heads);
bool UpdateSiteObjectsAfterTerrainChange(ElementEventRec& record,
                                         const MV_List<API_Elem_Head>& heads,
                                         const MV_List<API_Element>& parents);
bool UpdateAfterTerrainEdit(ElementEventRec& record, MV_List<API_Elem_Head>& heads);
// The batch's edit applied, in one host edit, to the site objects of each edited terrain mesh:
// its contour objects and its other linked objects (of the triples only the result objects,
// whose cut and fill bodies then follow), its slope ranges and those without a terrain link;
// each object once, none that was itself among the edited elements. Nothing is carried while
// no host edit is installed (SetElementEditCall). An edit that is not rigid (stretch, vertical
// stretch, resize) carries no linked contour object or slope range: they are redrawn from the
// edited surface; a terrain left without a body keeps them and message 43 ends the batch.
bool CarryTerrainEditToSiteObjects(const ElementEventRec& record,
                                   const MV_List<API_Element>& edited);
bool UpdatePaintOriginsAfterTerrainEdit(const MV_List<API_Element>& meshes);
// Whether the host makes a body of the mesh.
bool TerrainHasBody(const API_Element& mesh);
bool OnTerrainMeshDelete();
// Deletes the site objects whose terrain link names a terrain that is not among the remaining
// ones; an object without a terrain link (a freed copy) stays.
bool DeleteOrphanedSiteObjects(const MV_List<API_Element>& terrains);
// Raises the element by dz through the host's elevation edit; the record then carries the
// element's GUID after the edit.
bool ElevateElement(API_Element& element, double dz);
