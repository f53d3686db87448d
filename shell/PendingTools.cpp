// shell/PendingTools.cpp - the recording stand-ins of the tool operations not built yet.
//
// Each stand-in logs the elements and the terrain it was handed and answers the result number
// set for its operation. Only the work notice shows something: its modal dialog, so that the
// user (or a scenario) sees the button do what it will do.
#include "PendingTools.h"

#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"

#include "earthworks/BasinCls.h"
#include "earthworks/BuildingCls.h"
#include "earthworks/CalculationCls.h"
#include "earthworks/DiggingCls.h"
#include "earthworks/ObstacleCls.h"
#include "earthworks/RoadCls.h"
#include "earthworks/SectionCls.h"
#include "earthworks/SideWalkCls.h"
#include "earthworks/WallCls.h"
#include "site/CameraCls.h"
#include "site/GravityCls.h"
#include "site/MarkerCls.h"
#include "site/PaintCls.h"
#include "terrain/ContourLineCls.h"
#include "terrain/SlopeRangeCls.h"

#include "HostDialogs.h"

#include <deque>
#include <map>

namespace {

// Queued results are used once each and come first; the standing one answers whenever the queue is
// empty.
struct ResultSetting {
    std::deque<Int32> queued;
    Int32 standing = 0;
};

std::map<std::string, ResultSetting>& Results()
{
    static std::map<std::string, ResultSetting> results;
    return results;
}

Int32 NextResult(const std::string& operation)
{
    // Indexing creates the entry on first use with standing 0, so an operation nobody configured
    // answers 0.
    ResultSetting& setting = Results()[operation];
    if (setting.queued.empty())
        return setting.standing;
    // With standing 5 and the queue 1, 2, four calls answer 1, 2, 5, 5.
    const Int32 result = setting.queued.front();
    setting.queued.pop_front();
    return result;
}

// Each overload decides what one input leaves in the log. An element head adds both to the count
// and to the ids; the next two overloads reduce their input to that head.
void Add(PendingToolCall& call, const API_Elem_Head& head)
{
    ++call.count;
    call.ids.push_back(head.guid);
}
void Add(PendingToolCall& call, const API_Element& element) { Add(call, element.header); }
void Add(PendingToolCall& call, const ElemData& data) { Add(call, data.element.header); }
// A segment is counted but leaves no id, so count can be larger than the number of ids.
void Add(PendingToolCall& call, const MV_Segment2D& /*segment*/) { ++call.count; }

// An overload for a further type belongs above this template. The Add call in the loop finds
// functions of this unnamed namespace only if they are declared before it.
template <typename T>
void Add(PendingToolCall& call, const MV_List<T>& list)
{
    for (Int32 i = 0; i < list.count; ++i)
        Add(call, list[i]);
}

// Logs the call with its inputs and answers the operation's result.
template <typename... Inputs>
Int32 Log(const char* operation, const API_Element* terrain, const Inputs&... inputs)
{
    // The inputs are added from left to right, so ids follow the order of the arguments. Two lists
    // of 2 and 3 elements give count 5, with the first list's ids in front.
    PendingToolCall call;
    call.operation = operation;
    (Add(call, inputs), ...);
    // The terrain stays out of count and ids. A null pointer leaves hasTerrain as it was, which is
    // how a call without a terrain is told apart.
    if (terrain != nullptr) {
        call.hasTerrain = true;
        call.terrain = terrain->header.guid;
    }
    // The entry is stored before the result is fetched, and it becomes the last one in the log.
    // The callers that set value afterwards through back() depend on this.
    PendingToolCalls().push_back(call);
    return NextResult(operation);
}

// A settings dialog of the capture pair: the result is the item that closes it.
bool PrefsDialog(const char* operation, SettingsDlgHead& record)
{
    // Item 1 confirms and item 3 asks for the other dialog while returning false. With nothing set
    // the result is 0, which counts as not confirmed, so a scenario has to set 1 for OK.
    const Int32 item = Log(operation, nullptr);
    record.switchRequested = item == 3 ? 1 : 0;
    return item == 1;
}

constexpr Int16 WorkInProgressDialogId = 32563;

Int16 WorkInProgressProc(Int16 message, Int16 /*dialId*/, Int16 item, void* /*userData*/,
                         void* /*msgData*/)
{
    // Only a click on item 1 answers nonzero and so closes the dialog; other messages and items
    // answer 0.
    return message == DG_MSG_CLICK && item == 1 ? 1 : 0;
}

}  // namespace

// Hands out the live log for reading and changing. A reference to one of its entries must not be
// held across another logged call, since growing the vector can move the entries.
std::vector<PendingToolCall>& PendingToolCalls()
{
    static std::vector<PendingToolCall> calls;
    return calls;
}

void SetPendingToolResult(const std::string& operation, Int32 result)
{
    // Stays in force until it is set again or reset. Results already queued for the operation are
    // still answered first.
    Results()[operation].standing = result;
}

void QueuePendingToolResult(const std::string& operation, Int32 result)
{
    Results()[operation].queued.push_back(result);
}

void ResetPendingTools()
{
    // Log and results are cleared together, so queued results cannot leak into the next scenario.
    // The outcomes and log of PendingImports are kept elsewhere and need their own Reset.
    PendingToolCalls().clear();
    Results().clear();
}

Int32 RecordPendingToolCall(const PendingToolCall& call)
{
    // The call is stored as the caller filled it in; count is not checked against ids here.
    PendingToolCalls().push_back(call);
    return NextResult(call.operation);
}

// --- terrain model ---------------------------------------------------------------------------

bool SelectResultObjects(MV_List<API_Element>& objects, Int32 kind)
{
    const Int32 result = Log("SelectResultObjects", nullptr, objects);
    // Log has no parameter for value, so it is added to the entry just stored. This must come
    // before anything else is logged, or back() would be another call's entry.
    PendingToolCalls().back().value = kind;
    return result == 0;
}

bool CollectCutFillResultTriple(MV_List<ElemData>& objects)
{
    return Log("CollectCutFillResultTriple", nullptr, objects) == 0;
}

void UnlockElementLayers(const MV_List<MV_String>& /*layerNames*/,
                         const MV_List<ElemData>& objects, MV_List<LayerState>& states,
                         bool clearFirst)
{
    // The list is emptied only on request, and no state is added here. Without clearFirst, states
    // from earlier calls stay in it.
    if (clearFirst)
        states.Clear();
    Log("UnlockElementLayers", nullptr, objects);
}

void RestoreLayerStates(const MV_List<MV_String>& /*layerNames*/,
                        const MV_List<LayerState>& /*states*/)
{
    Log("RestoreLayerStates", nullptr);
}

bool CurvesToPointChains(bool /*withArcs*/, bool /*withSplines*/,
                         MV_List<MV_Segment2D>& segments, MV_List<API_Elem_Head>& heads)
{
    // Logged before the selection is read, so the entry holds no ids or count of the curves.
    const Int32 result = Log("CurvesToPointChains", nullptr);
    // Only -1 stands for failure; any other result goes on to collect the selection.
    if (result == -1)
        return false;
    // One pass per type, so the output is grouped in this order: lines, polylines, arcs, circles,
    // splines. If a later pass fails, the entries added by earlier ones stay in both lists.
    for (const Int16 type : {API_LineID, API_PolyLineID, API_ArcID, API_CircleID, API_SplineID}) {
        MV_List<API_Elem_Head> curves;
        if (!CollectSelectedElemHeads(curves, true, type, true, false, -1))
            return false;
        for (Int32 i = 0; i < curves.count; ++i) {
            // Each curve adds an empty segment and its head at the same position, so index i in
            // one list belongs to index i in the other. Adding to only one would break the
            // pairing.
            segments.Insert(MV_Segment2D{}, -1);
            heads.Insert(curves[i], -1);
        }
    }
    return true;
}

Int32 TerrainConvertHostMesh(TerrainWorkRec& /*work*/, const API_Element& mesh, Int32 /*mode*/,
                             Int32 /*option*/)
{
    return Log("TerrainConvertHostMesh", nullptr, mesh);
}

Int32 EditTerrain(TerrainWorkRec& /*work*/, const MV_List<API_Element>& terrains)
{
    return Log("EditTerrain", nullptr, terrains);
}

Int32 TerrainFromHatches(TerrainWorkRec& /*work*/, const API_Element& outline)
{
    return Log("TerrainFromHatches", nullptr, outline);
}

void EditDefaultTerrainSettings(TerrainWorkRec& /*work*/)
{
    Log("EditDefaultTerrainSettings", nullptr);
}

Int32 InputSurveyPoints(PointSettings& /*settings*/)
{
    return Log("InputSurveyPoints", nullptr);
}

Int32 EditSurveyPoints(PointSettings& /*settings*/, const MV_List<API_Element>& points)
{
    return Log("EditSurveyPoints", nullptr, points);
}

Int32 DoConstraint(ConstraintSettings& /*settings*/)
{
    return Log("DoConstraint", nullptr);
}

Int32 DoConstraintFromElements(ConstraintSettings& /*settings*/,
                               const MV_List<API_Element>& lines)
{
    return Log("DoConstraintFromElements", nullptr, lines);
}

Int32 ContourLineCls::DoContourLinesForTerrain(const API_Element& terrain)
{
    // The terrain goes in as Log's terrain argument, not as an input, so the entry has hasTerrain
    // set, count 0 and no ids.
    return Log("DoContourLinesForTerrain", &terrain);
}

Int32 ContourLineCls::DoContourAltitudeEdit(const MV_List<API_Element>& points,
                                            const MV_List<API_Element>& lines)
{
    // Points come before lines in ids, and the entry does not mark where one list ends: 2 points
    // and 3 lines show as count 5.
    return Log("DoContourAltitudeEdit", nullptr, points, lines);
}

Int32 ContourLineCls::DoContourAltitudeFromCurves(const MV_List<MV_Segment2D>& chains,
                                                  const MV_List<API_Elem_Head>& /*heads*/)
{
    // Chains are segments, so four of them log count 4 and no ids. The heads that would identify
    // the curves are not logged.
    return Log("DoContourAltitudeFromCurves", nullptr, chains);
}

void ContourLineCls::EditDefaultContourSettings()
{
    Log("EditDefaultContourSettings", nullptr);
}

Int32 SlopeRangeCls::UpdateSlopeRangeObjects(const MV_List<API_Element>& objects)
{
    return Log("UpdateSlopeRangeObjects", nullptr, objects);
}

Int32 SlopeRangeCls::DoSlopeRange(const MV_List<API_Element>& terrains)
{
    return Log("DoSlopeRange", nullptr, terrains);
}

void SlopeRangeCls::EditDefaultSlopeRangeSettings()
{
    Log("EditDefaultSlopeRangeSettings", nullptr);
}

// --- earthworks ------------------------------------------------------------------------------

bool KeepRoadsWithSection(MV_List<API_Element>& objects, Int32 /*roadLibPartIndex*/)
{
    // Logged before the list may be emptied, so the entry still shows the objects that were handed
    // in.
    const Int32 result = Log("KeepRoadsWithSection", nullptr, objects);
    // Result 2 plays the case where no road has a section: the list is emptied and the call still
    // succeeds. Result 0 keeps the list whole, and any other number fails without touching it.
    if (result == 2)
        objects.Clear();
    return result == 0 || result == 2;
}

namespace Basin {

Int32 BasinCls::EditBasins(const MV_List<API_Element>& basins)
{
    return Log("EditBasins", nullptr, basins);
}

Int32 BasinCls::DoBasin(const API_Element& terrain) { return Log("DoBasin", &terrain); }

void BasinCls::BasinDefaults() { Log("BasinDefaults", nullptr); }

}  // namespace Basin

Int32 BuildingCls::EditBuildings(const MV_List<API_Element>& buildings)
{
    return Log("EditBuildings", nullptr, buildings);
}

Int32 BuildingCls::DoBuilding(const API_Element& hatch, const API_Element& terrain)
{
    // The terrain takes Log's second argument and the hatch follows as an input, the reverse of
    // the parameter order here. Both are API_Element, so a mix-up would compile and log them in
    // each other's place.
    return Log("DoBuilding", &terrain, hatch);
}

Int32 BuildingCls::NewBuildings(const MV_List<API_Element>& hatches, const API_Element& terrain)
{
    return Log("NewBuildings", &terrain, hatches);
}

void BuildingCls::BuildingDefaults() { Log("BuildingDefaults", nullptr); }

Int32 WallCls::EditWalls(const MV_List<API_Element>& walls)
{
    return Log("EditWalls", nullptr, walls);
}

Int32 WallCls::PlaceWall(const API_Element& polyline, const API_Element& terrain)
{
    return Log("PlaceWall", &terrain, polyline);
}

void WallCls::WallDefaults() { Log("WallDefaults", nullptr); }

Int32 DiggingCls::EditPlateaus(const MV_List<API_Element>& plateaus)
{
    return Log("EditPlateaus", nullptr, plateaus);
}

Int32 DiggingCls::NewPlateau(const API_Element& hatch, const API_Element& terrain)
{
    return Log("NewPlateau", &terrain, hatch);
}

Int32 DiggingCls::NewPlateaus(const MV_List<API_Element>& hatches, const API_Element& terrain)
{
    return Log("NewPlateaus", &terrain, hatches);
}

void DiggingCls::PlateauDefaults() { Log("PlateauDefaults", nullptr); }

Int32 RoadCls::EditRoads(const MV_List<API_Element>& roads)
{
    return Log("EditRoads", nullptr, roads);
}

Int32 RoadCls::RoadFromHatch(const API_Element& hatch, const API_Element& terrain)
{
    return Log("RoadFromHatch", &terrain, hatch);
}

Int32 RoadCls::RoadFromPolyline(const API_Element& polyline, const API_Element& terrain)
{
    return Log("RoadFromPolyline", &terrain, polyline);
}

void RoadCls::RoadDefaults() { Log("RoadDefaults", nullptr); }

Int32 SideWalkCls::EditSideWalks(const MV_List<API_Element>& sidewalks)
{
    return Log("EditSideWalks", nullptr, sidewalks);
}

Int32 SideWalkCls::SideWalkCreate(const API_Element& hatch, const API_Element& terrain)
{
    return Log("SideWalkCreate", &terrain, hatch);
}

void SideWalkCls::SideWalkDefaults() { Log("SideWalkDefaults", nullptr); }

Int32 SectionCls::EditSections(const MV_List<API_Element>& roads)
{
    return Log("EditSections", nullptr, roads);
}

Int32 SectionCls::SectionDrawProfile(const API_Element& road)
{
    return Log("SectionDrawProfile", nullptr, road);
}

void SectionCls::SectionDefaults() { Log("SectionDefaults", nullptr); }

Int32 CalculationCls::DoCalculation(const API_Element& terrain)
{
    return Log("DoCalculation", &terrain);
}

Int32 ObstacleCls::EditRetainingWalls(const MV_List<API_Element>& walls)
{
    return Log("EditRetainingWalls", nullptr, walls);
}

Int32 ObstacleCls::PlaceRetainingWallOnTerrain(const API_Element& polyline,
                                              const API_Element& terrain)
{
    return Log("PlaceRetainingWallOnTerrain", &terrain, polyline);
}

Int32 ObstacleCls::PlaceRetainingWall(const API_Element& polyline, const API_Element& terrain,
                                      const API_Element& object, Int32 kind)
{
    // Two inputs give count 2, with the polyline's id first and the object's second.
    const Int32 result = Log("PlaceRetainingWall", &terrain, polyline, object);
    // The result is already held in a local, so setting the kind on the last entry does not
    // disturb it.
    PendingToolCalls().back().value = kind;
    return result;
}

Int32 ObstacleCls::PlaceRetainingWallAround(const API_Element& object, Int32 kind)
{
    const Int32 result = Log("PlaceRetainingWallAround", nullptr, object);
    PendingToolCalls().back().value = kind;
    return result;
}

void ObstacleCls::RetainingWallDefaults() { Log("RetainingWallDefaults", nullptr); }

// --- site furnishing -------------------------------------------------------------------------

Int32 CameraCls::DoCamera(const API_Element& polyline, const API_Element& terrain)
{
    return Log("DoCamera", &terrain, polyline);
}

Int32 GravityCls::GravityPlaceObjects(const API_Element* terrain)
{
    // The terrain may be null here, and the entry then has hasTerrain false.
    return Log("GravityPlaceObjects", terrain);
}

Int32 GravityCls::GravityDropSelected(const MV_List<API_Element>& elements)
{
    return Log("GravityDropSelected", nullptr, elements);
}

Int32 MarkerCls::PlacePointMarkers() { return Log("PlacePointMarkers", nullptr); }

Int32 MarkerCls::EditMarkers(const MV_List<API_Element>& levelMarkers,
                             const MV_List<API_Element>& pointMarkers)
{
    // Level markers come first in ids, then point markers, under one common count.
    return Log("EditMarkers", nullptr, levelMarkers, pointMarkers);
}

Int32 MarkerCls::PlaceLevelMarkers(const API_Element& terrain)
{
    return Log("PlaceLevelMarkers", &terrain);
}

Int32 PaintCls::EditPaints(const MV_List<API_Element>& areas)
{
    return Log("EditPaints", nullptr, areas);
}

Int32 PaintCls::PlacePaintAreas(const MV_List<API_Element>& hatches, const API_Element& terrain)
{
    return Log("PlacePaintAreas", &terrain, hatches);
}

void PaintCls::PaintDefaults() { Log("PaintDefaults", nullptr); }

void PlaceTree(const API_Element* terrain) { Log("PlaceTree", terrain); }

void RegenerateTrees(const MV_List<API_Element>& trees) { Log("RegenerateTrees", nullptr, trees); }

Int32 EditOutline(OutlineCls& /*outline*/, const API_Elem_Head& hatch)
{
    // Only the element's head is at hand, which is enough, because the log keeps just its guid.
    return Log("EditOutline", nullptr, hatch);
}

Int32 OutlineFromElement(OutlineCls& /*outline*/, const API_Elem_Head& hatch)
{
    return Log("OutlineFromElement", nullptr, hatch);
}

Int32 InputOutline(OutlineCls& /*outline*/) { return Log("InputOutline", nullptr); }

// --- survey data export ----------------------------------------------------------------------

bool AskSaveTextFile(TextExportRec& /*record*/, bool& cancelled)
{
    const Int32 result = Log("AskSaveTextFile", nullptr);
    // Result 0 means the user cancelled, and it still returns true; 1 goes on, and other numbers
    // fail. Because 0 is also the unset result, a scenario that wants the export to continue has
    // to set 1.
    cancelled = result == 0;
    return result == 0 || result == 1;
}

bool ExportMeshToText(TextExportRec& /*record*/, const API_Element& terrain, bool& cancelled)
{
    const Int32 result = Log("ExportMeshToText", &terrain);
    // The numbers differ from AskSaveTextFile: here 0 is a finished export and 2 a cancelled one,
    // both returning true. Any other number is a failure with cancelled false.
    cancelled = result == 2;
    return result == 0 || result == 2;
}

// --- settings dialogs ------------------------------------------------------------------------

bool PrefsBasicDlg(SettingsDlgHead& record) { return PrefsDialog("PrefsBasicDlg", record); }

bool PrefsAdvancedDlg(SettingsDlgHead& record)
{
    return PrefsDialog("PrefsAdvancedDlg", record);
}

bool WorkInProgressDlg(SettingsDlgHead& /*record*/)
{
    // Logged before the dialog opens, so the call can be seen while the modal dialog is still up.
    // The result number is not used; the closing item decides the answer.
    Log("WorkInProgressDlg", nullptr);
    const GSResModule module = ACAPI_GetOwnResModule();
    return DGModalDialog(module, WorkInProgressDialogId, module, WorkInProgressProc, nullptr) == 1;
}

// --- tool palette ----------------------------------------------------------------------------

void TrackTerrainMesh(CToolsPlt& /*palette*/) { Log("TrackTerrainMesh", nullptr); }

// Leaves no entry in PendingToolCalls, unlike TrackTerrainMesh above, and reports success whatever
// it is given.
GSErrCode ShowCursorCoordinates(const API_RubberLineInfo* /*info*/) { return NoError; }
