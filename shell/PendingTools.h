// shell/PendingTools.h - recording stand-ins for the tool operations the command entries call
// before the tools themselves exist.
//
// Every operation defined in PendingTools.cpp (the free functions and records below, and the
// tool-class methods declared in earthworks/, site/ and terrain/ headers) appends one record to
// PendingToolCalls() and answers the result number set for it: 0 unless a caller sets one.
// Message operations return that number; operations answering bool succeed with 0 and fail
// with any other number; the few with more outcomes say what their numbers mean. Each stand-in
// is deleted, with its entry here, when the real operation lands.
#pragma once

#include "common/MVList.h"
#include "common/MVString.h"
#include "dialogs/SettingsDialog.h"
#include "model/Collection.h"
#include "model/SettingsRecords.h"
#include "shell/ToolPalette.h"

#include "HostElements.h"
#include "HostInput.h"

#include <string>
#include <vector>

// One call as it reached a stand-in.
struct PendingToolCall {
    std::string operation;
    Int32 count = 0;             // elements handed in: the lists' counts, 1 for a single element
    std::vector<API_Guid> ids;   // their GUIDs, in the order handed in
    bool hasTerrain = false;     // a terrain mesh was handed in
    API_Guid terrain = {};
    Int32 value = -1;            // a further number of the call (a kind); -1 for none
};

// The calls since the last reset, in order.
std::vector<PendingToolCall>& PendingToolCalls();
// The result of every later call of the operation.
void SetPendingToolResult(const std::string& operation, Int32 result);
// The result of the operation's next call only; queued results are used before the set one.
void QueuePendingToolResult(const std::string& operation, Int32 result);
// Empties the log and forgets every result.
void ResetPendingTools();
// Appends the call to the log and answers the result set for its operation (for stand-ins
// kept in other files).
Int32 RecordPendingToolCall(const PendingToolCall& call);

// --- records of tools not built yet ----------------------------------------------------------

struct TerrainWorkRec {
    TerrainSettings settings;
};
struct OutlineCls {
    OutlineSettings settings;
};
struct TextExportRec {
    MV_String path;
};
struct LayerState {
    Int16 layer = 0;
    UInt32 status = 0;
};
// A piece of a 2D curve turned into a point chain.
struct MV_Segment2D {
    API_Coord begin;
    API_Coord end;
};

// --- terrain model ---------------------------------------------------------------------------

// Bool results (0 success). The list is left as it came: every object counts as a result
// object, every road carries a section; KeepRoadsWithSection with result 2 keeps none.
bool SelectResultObjects(MV_List<API_Element>& objects, Int32 kind);
bool CollectCutFillResultTriple(MV_List<ElemData>& objects);
void UnlockElementLayers(const MV_List<MV_String>& layerNames, const MV_List<ElemData>& objects,
                         MV_List<LayerState>& states, bool clearFirst);
void RestoreLayerStates(const MV_List<MV_String>& layerNames, const MV_List<LayerState>& states);
// Result -1 fails; otherwise one chain per selected line, polyline, arc, circle and spline.
bool CurvesToPointChains(bool withArcs, bool withSplines, MV_List<MV_Segment2D>& segments,
                         MV_List<API_Elem_Head>& heads);

Int32 TerrainConvertHostMesh(TerrainWorkRec& work, const API_Element& mesh, Int32 mode,
                             Int32 option);
Int32 EditTerrain(TerrainWorkRec& work, const MV_List<API_Element>& terrains);
Int32 TerrainFromHatches(TerrainWorkRec& work, const API_Element& outline);
void EditDefaultTerrainSettings(TerrainWorkRec& work);
Int32 InputSurveyPoints(PointSettings& settings);
Int32 EditSurveyPoints(PointSettings& settings, const MV_List<API_Element>& points);
Int32 DoConstraint(ConstraintSettings& settings);
Int32 DoConstraintFromElements(ConstraintSettings& settings, const MV_List<API_Element>& lines);

// --- earthworks ------------------------------------------------------------------------------

// Result 2 keeps none of the objects (see above).
bool KeepRoadsWithSection(MV_List<API_Element>& objects, Int32 roadLibPartIndex);

// --- site furnishing -------------------------------------------------------------------------

void PlaceTree(const API_Element* terrain);
void RegenerateTrees(const MV_List<API_Element>& trees);
Int32 EditOutline(OutlineCls& outline, const API_Elem_Head& hatch);
Int32 OutlineFromElement(OutlineCls& outline, const API_Elem_Head& hatch);
Int32 InputOutline(OutlineCls& outline);

// --- survey data export ----------------------------------------------------------------------

// Result 0: the dialog was cancelled (true, cancelled set); 1: a ".TXT" name (true); any other:
// a name with another extension (false).
bool AskSaveTextFile(TextExportRec& record, bool& cancelled);
// Result 0: written (true); 2: cancelled in the options (true, cancelled set); other: false.
bool ExportMeshToText(TextExportRec& record, const API_Element& terrain, bool& cancelled);

// --- settings dialogs ------------------------------------------------------------------------

// Result: the item that closes the dialog. 1 OK (true); 3 the switch button (false, switch flag
// set); any other Cancel (false).
bool PrefsBasicDlg(SettingsDlgHead& record);
bool PrefsAdvancedDlg(SettingsDlgHead& record);
// The notice, modal dialog 32563; true when closed with OK.
bool WorkInProgressDlg(SettingsDlgHead& record);

// --- tool palette ----------------------------------------------------------------------------

void TrackTerrainMesh(CToolsPlt& palette);
// The point input's feedback while the cursor moves; not recorded, answers 0.
GSErrCode ShowCursorCoordinates(const API_RubberLineInfo* info);
