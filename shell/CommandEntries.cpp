// shell/CommandEntries.cpp - the earthmoving, street furniture and parameters entries and the
// button actions.
//
// An entry edits the selected objects of its tool's kind; otherwise, with a terrain in the
// project and the tool's 2D input selected, it creates new objects on the first terrain;
// otherwise it opens the tool's default settings. The steps the entries share (the collector of
// selected tagged objects, the floor-plan step, the scans that show message 10) are here too.
#include "CommandEntries.h"

#include "AddOnState.h"
#include "ComputeAll.h"
#include "HostHelpers.h"
#include "Messages.h"
#include "Preferences.h"
#include "ToolPalette.h"

#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/ProjectCalls.h"

#include "common/Language.h"
#include "common/Constants.h"
#include "common/LibPartLookup.h"
#include "common/PointInput.h"
#include "common/Selection.h"
#include "common/StringLists.h"
#include "dialogs/Alerts.h"
#include "dialogs/NoticeDlgs.h"
#include "dialogs/SettingsCaptureDlgs.h"
#include "earthworks/BasinCls.h"
#include "earthworks/BuildingCls.h"
#include "earthworks/CalculationCls.h"
#include "earthworks/CutFillResult.h"
#include "earthworks/DiggingCls.h"
#include "earthworks/ObstacleCls.h"
#include "earthworks/RoadCls.h"
#include "earthworks/SectionCls.h"
#include "earthworks/SideWalkCls.h"
#include "earthworks/WallCls.h"
#include "import/ImportServices.h"
#include "model/Collection.h"
#include "model/ElemTag.h"
#include "model/SiteLinks.h"
#include "model/SiteObjectHelpers.h"
#include "site/CameraCls.h"
#include "site/GravityCls.h"
#include "site/MarkerCls.h"
#include "site/PaintCls.h"
#include "site/TreeTool.h"
#include "terrain/Layers.h"
#include "terrain/ResultTriples.h"
#include "terrain/TerrainServices.h"

#include <cstring>
#include <functional>

// Decides, from what is selected and what the project holds, which operation of a tool a palette
// button runs. Most entries build a tool on the stack, tie it to its section of the settings, call
// BeginCommandEntry, and then try editing, creating and the defaults in that order. A collecting
// step that answers false has already shown its alert, so the caller just returns. Most tool
// results are message numbers passed straight to ShowCommandMessage; CommandMessage carries the
// result where an entry needs it beyond a single call, as in DoEditXYZ and DoMarker.
Int32 CommandMessage = 0;

namespace {

constexpr Int16 ErrorAlert = -1;
// These two are entries of the ToolTexts string list and belong to ShowCommandAlert. They are not
// message numbers, so they must not be passed to ShowCommandMessage.
constexpr Int16 AlertNeedsTerrain = 7;
constexpr Int16 AlertNeedsTerrainAndPolyline = 8;

using Objects = MV_List<API_Element>;

// The edit case: with selected objects of the kind, results (roads, plateaus and sidewalks:
// reduced to the result objects of their triples first) are counted and edited. True when the
// entry is done: edited, or stopped after message 10.
template <typename Edit>
bool EditSelected(GlobalSettingsCls& settings, Int32 kind, bool results, Edit&& edit)
{
    // A failed read and an empty selection need different answers. The failure returns true
    // because the user has been told and the create case must not run after it; an empty list
    // returns false so that the caller goes on to its create case.
    MV_List<API_Element> objects;
    if (!CollectSelectedOfKind(kind, API_ObjectID, objects))
        return true;
    if (objects.count == 0)
        return false;
    // The list is reduced in place before ShowEditResult counts it, so EditedEntityCount is the
    // number of result objects and not of everything selected. If three selected objects reduce to
    // one result object, the count is 1.
    if (results && !SelectResultObjects(objects, kind)) {
        ShowCommandMessage(MessageFindError);
        return true;
    }
    ShowEditResult(settings, objects, edit);
    return true;
}

// The create case's inputs: the project's terrains and, when there is one, the selected 2D
// input of each type in order. False after message 10.
bool CollectCreateInput(MV_List<API_Element>& terrains,
                        std::initializer_list<std::pair<Int16, MV_List<API_Element>*>> inputs)
{
    if (!CollectProjectTerrains(terrains))
        return false;
    // With no terrain the input lists are left as the caller passed them and the answer is still
    // true. Callers therefore have to test the terrain count before they use an input or
    // terrains[0].
    if (terrains.count == 0)
        return true;
    // The lists are filled through pointers, one per requested type, and the first unreadable type
    // ends the loop, so the user gets one alert and not one for each type.
    for (const auto& [type, list] : inputs)
        if (!CollectSelectedOfType(type, false, *list))
            return false;
    return true;
}

using CreateOne = std::function<Int32(const API_Element& input, const API_Element& terrain)>;
using CreateMany = std::function<Int32(const Objects& inputs, const API_Element& terrain)>;

// The whole pattern for a tool with one kind of 2D input: the edit case; else, with a terrain
// in the project, one input element goes to createOne and more (or, without createOne, any
// number) to createMany on the first terrain; every other case opens the defaults.
template <typename Edit, typename Defaults>
void EditCreateOrDefaults(GlobalSettingsCls& settings, Int32 kind, bool results, Edit&& edit,
                          Int16 inputType, const CreateOne& createOne,
                          const CreateMany& createMany, Defaults&& defaults)
{
    // The edit case comes first, so selected objects of the kind win over any 2D input selected
    // with them.
    if (EditSelected(settings, kind, results, edit))
        return;
    Objects terrains;
    Objects inputs;
    if (!CollectCreateInput(terrains, {{inputType, &inputs}}))
        return;
    // An absent callback moves the limits. With both callbacks, one input goes to createOne, three
    // go to createMany and none opens the defaults. Without createMany, two inputs open the
    // defaults; without createOne, a single input already goes to createMany. With several
    // terrains in the project the first one is used.
    const bool onTerrain = terrains.count >= 1;
    if (onTerrain && inputs.count == 1 && createOne)
        ShowCommandMessage(createOne(inputs[0], terrains[0]));
    else if (onTerrain && inputs.count >= (createOne ? 2 : 1) && createMany)
        ShowCommandMessage(createMany(inputs, terrains[0]));
    else
        defaults();
}

// The pointer refers to an element inside the list, so the list must stay alive and unchanged
// while the pointer is in use. A null result stands for an empty list.
const API_Element* FirstOrNone(const MV_List<API_Element>& list)
{
    return list.count > 0 ? &list[0] : nullptr;
}

// The library part's index; false when it is missing (the lookup has told the user).
bool FindObjectPart(const char* name, Int32* index)
{
    return FindLibPartOrAsk(MV_String(name, MV_EncodingSystem), index, true,
                            MV_String("", MV_EncodingSystem), ObjectLibPartType);
}

}  // namespace

// --- shared steps ----------------------------------------------------------------------------

bool CollectSelectedTaggedElements(Int32 kind, Int16 typeID, bool onlyEditable,
                                   bool switchDatabase, MV_List<API_Element>& out)
{
    // The selection is read into a list of its own and filtered afterwards, which is why a failed
    // read leaves out untouched. The same switchDatabase value goes to both the selection read and
    // the tag read, so both work under the same database setting.
    MV_List<API_Element> selected;
    if (!CollectElements(selected, true, typeID, onlyEditable, switchDatabase, -1))
        return false;
    for (Int32 i = 0; i < selected.count; ++i) {
        ElemInfo info;
        // An element for which the tag read answers false is passed over; it does not make the
        // whole collection fail.
        if (ReadElemTagOfElement(info, kind, selected[i].header, switchDatabase))
            out.Insert(selected[i], -1);
    }
    return true;
}

void BeginCommandEntry(GlobalSettingsCls& settings)
{
    // The message and both counts outlive a single command, so without this reset an entry that
    // returns early would leave the values of the command before it.
    CommandMessage = 0;
    settings.SelectedEntityCount = 0;
    settings.EditedEntityCount = 0;
}

// Since 0 shows nothing, callers can pass a tool's result on directly without testing it for
// success.
void ShowCommandMessage(Int32 message) { ShowMessage(message, ErrorAlert); }

void ShowCommandAlert(Int16 entry)
{
    ShowAlertBox(ErrorAlert, LocalString(StringList::Messages, StringList::MessageTitleEntry),
                 LocalString(StringList::ToolTexts, entry),
                 MV_String("", MV_EncodingSystem));
}

bool CommandFloorPlanStep()
{
    if (EnsureFloorPlan(true))
        return true;
    ShowCommandMessage(MessageDatabaseError);
    return false;
}

bool CollectProjectTerrains(MV_List<API_Element>& terrains)
{
    // A true answer with an empty list means the project has no terrain. That is a normal case
    // which each caller handles in its own way, by defaults, an alert or a null terrain.
    if (CollectTaggedElements(ElemKindTerrain, API_MeshID, true, terrains))
        return true;
    ShowCommandMessage(MessageFindError);
    return false;
}

bool CollectSelectedOfKind(Int32 kind, Int16 typeID, MV_List<API_Element>& out)
{
    // The collector appends, so a list that already holds elements keeps them; the callers here
    // pass a fresh list for each kind.
    if (CollectSelectedTaggedElements(kind, typeID, true, true, out))
        return true;
    ShowCommandMessage(MessageFindError);
    return false;
}

bool CollectSelectedOfType(Int16 typeID, bool switchDatabase, MV_List<API_Element>& out)
{
    if (CollectElements(out, true, typeID, true, switchDatabase, -1))
        return true;
    ShowCommandMessage(MessageFindError);
    return false;
}

void ClearSelection() { ACAPI_Element_Select(nullptr, 0, false); }

void RunUndoableCommand(const std::function<void()>& body)
{
    // The host is told NoError whatever happens in body, so a failure cannot travel through the
    // return value. A body that can fail has to record it elsewhere, as DoEditXYZ does in
    // CommandMessage.
    ACAPI_CallUndoableCommand(TextUnits(UndoText()), [&body]() -> GSErrCode {
        body();
        return NoError;
    });
}

// --- earthmoving -----------------------------------------------------------------------------

void DoPlateau(GlobalSettingsCls& settings)
{
    DiggingCls tool;
    tool.section = &settings.plateau;
    // The tool is tied only to the plateau section, so a change of the obstacle display goes back
    // through this callback, which holds the whole settings object by reference.
    tool.setObstacleDisplay = [&](Int16 show2D, Int16 pen, Int16 lineType) {
        SetObstacleDisplay(settings, show2D, pen, lineType);
    };
    BeginCommandEntry(settings);
    // The true after the kind asks for the reduction to result objects, so EditPlateaus receives
    // one list of results however many parts of each triple were selected.
    EditCreateOrDefaults(
        settings, ElemKindPlateau, true, [&](const Objects& e) { return tool.EditPlateaus(e); },
        API_HatchID,
        [&](const API_Element& h, const API_Element& t) { return tool.NewPlateau(h, t); },
        [&](const Objects& h, const API_Element& t) { return tool.NewPlateaus(h, t); },
        [&] { tool.PlateauDefaults(); });
}

void DoRoadFromSelection(GlobalSettingsCls& settings)
{
    RoadCls tool;
    tool.section = &settings.road;
    tool.general = &settings.general;
    tool.setObstacleDisplay = [&](Int16 show2D, Int16 pen, Int16 lineType) {
        SetObstacleDisplay(settings, show2D, pen, lineType);
    };
    tool.showMessage = [](Int32 message) { ShowCommandMessage(message); };
    BeginCommandEntry(settings);
    // The steps are written out here because a road accepts two kinds of 2D input, while
    // EditCreateOrDefaults handles a single input type.
    if (EditSelected(settings, ElemKindRoad, true,
                     [&](const MV_List<API_Element>& e) { return tool.EditRoads(e); }))
        return;
    MV_List<API_Element> terrains;
    MV_List<API_Element> hatches;
    MV_List<API_Element> polylines;
    if (!CollectCreateInput(terrains, {{API_HatchID, &hatches}, {API_PolyLineID, &polylines}}))
        return;
    // The input must be exactly one element of one kind. One fill alone or one polyline alone
    // creates a road; a fill together with a polyline, or two polylines, is ambiguous and opens
    // the defaults.
    if (terrains.count >= 1 && hatches.count == 1 && polylines.count == 0)
        ShowCommandMessage(tool.RoadFromHatch(hatches[0], terrains[0]));
    else if (terrains.count >= 1 && hatches.count == 0 && polylines.count == 1)
        ShowCommandMessage(tool.RoadFromPolyline(polylines[0], terrains[0]));
    else
        tool.RoadDefaults();
}

void DoRoadSection(GlobalSettingsCls& settings)
{
    SectionCls tool;
    tool.section = &settings.crossSection;
    BeginCommandEntry(settings);
    // The part index is needed before anything is collected, because KeepRoadsWithSection filters
    // by it and the tool works with it. No terrain is asked for in this entry.
    Int32 roadPart = -1;
    if (!FindObjectPart("GX3_ROAD", &roadPart))
        return;
    tool.libPartIndex = roadPart;
    MV_List<API_Element> sections;
    if (!CollectSelectedOfType(API_ObjectID, true, sections))
        return;
    // Up to here the list holds every selected editable object, whatever its kind; this call cuts
    // it down in place, so the count below is meaningful only after it.
    if (!KeepRoadsWithSection(sections, roadPart)) {
        ShowCommandMessage(MessageFindError);
        return;
    }
    // Roads that already have a section are edited even when other roads are selected with them; a
    // new profile is drawn only when none is left by the filter and exactly one road is selected.
    if (sections.count >= 1) {
        ShowEditResult(settings, sections, [&](const Objects& e) { return tool.EditSections(e); });
        return;
    }
    MV_List<API_Element> roads;
    if (!CollectSelectedOfKind(ElemKindRoad, API_ObjectID, roads))
        return;
    if (roads.count == 1)
        ShowCommandMessage(tool.SectionDrawProfile(roads[0]));
    else
        tool.SectionDefaults();
}

void DoSideWalk(GlobalSettingsCls& settings)
{
    SideWalkCls tool;
    tool.section = &settings.sidewalk;
    tool.showMessage = [](Int32 message) { ShowCommandMessage(message); };
    BeginCommandEntry(settings);
    // There is no callback for several fills, so two selected fills open the defaults just as an
    // empty selection does.
    EditCreateOrDefaults(
        settings, ElemKindSidewalk, true, [&](const Objects& e) { return tool.EditSideWalks(e); },
        API_HatchID,
        [&](const API_Element& h, const API_Element& t) { return tool.SideWalkCreate(h, t); },
        nullptr, [&] { tool.SideWalkDefaults(); });
}

// --- street furniture ------------------------------------------------------------------------

void DoTrees(GlobalSettingsCls& settings)
{
    BeginCommandEntry(settings);
    // This has to come before the selection is read. If the floor plan had to be brought to the
    // front, the selection has been cleared, and the entry then places a tree instead of
    // regenerating the selected ones.
    if (!CommandFloorPlanStep())
        return;
    Int32 treePart = -1;
    if (!FindObjectPart("RV_TREE", &treePart))
        return;
    MV_List<API_Element> trees;
    // Trees are recognised by their library part and not by a tag, which is why the part index is
    // passed here and the shared tag collectors are not used.
    if (!CollectElements(trees, true, API_ObjectID, true, false, treePart)) {
        ShowCommandMessage(MessageFindError);
        return;
    }
    // A failed tree run is taken back whole; its message follows.
    Int32 message = 0;
    if (trees.count >= 1) {
        settings.EditedEntityCount = trees.count;
        // The command gets only a yes or no, so the message number leaves the lambda through the
        // captured variable. A tool result of 0 becomes true and any other number becomes false.
        RunEarthworkCommand([&] { return (message = RegenerateTrees(trees)) == 0; });
    } else {
        MV_List<API_Element> terrains;
        if (!CollectProjectTerrains(terrains))
            return;
        // Placing also runs in a project without terrain; PlaceTree then gets a null pointer. The
        // terrain list lives in this block, so the pointer into it stays valid for the whole call.
        RunEarthworkCommand([&] { return (message = PlaceTree(FirstOrNone(terrains))) == 0; });
    }
    if (message != 0)
        ShowCommandMessage(message);
}

void DoBasinCommand(GlobalSettingsCls& settings)
{
    Basin::BasinCls tool;
    tool.section = &settings.basin;
    tool.showMessage = [](Int32 message) { ShowCommandMessage(message); };
    BeginCommandEntry(settings);
    if (EditSelected(settings, ElemKindBasin, false,
                     [&](const MV_List<API_Element>& e) { return tool.EditBasins(e); }))
        return;
    MV_List<API_Element> terrains;
    if (!CollectProjectTerrains(terrains))
        return;
    // A basin needs no selected 2D input, so a terrain in the project is enough to create one; the
    // defaults open only when there is none.
    if (terrains.count >= 1)
        ShowCommandMessage(tool.DoBasin(terrains[0]));
    else
        tool.BasinDefaults();
}

void DoBuildingCommand(GlobalSettingsCls& settings)
{
    BuildingCls tool;
    tool.section = &settings.building;
    BeginCommandEntry(settings);
    // The false after the kind skips the reduction to result objects, so the selected buildings
    // are edited as they are. One fill and several fills go to different tool methods.
    EditCreateOrDefaults(
        settings, ElemKindBuilding, false, [&](const Objects& e) { return tool.EditBuildings(e); },
        API_HatchID,
        [&](const API_Element& h, const API_Element& t) { return tool.DoBuilding(h, t); },
        [&](const Objects& h, const API_Element& t) { return tool.NewBuildings(h, t); },
        [&] { tool.BuildingDefaults(); });
}

void DoWall(GlobalSettingsCls& settings)
{
    WallCls tool;
    tool.section = &settings.wall;
    BeginCommandEntry(settings);
    // Only a single polyline creates a wall; with two or more selected the missing second callback
    // sends the entry to the defaults.
    EditCreateOrDefaults(
        settings, ElemKindWall, false, [&](const Objects& e) { return tool.EditWalls(e); },
        API_PolyLineID,
        [&](const API_Element& l, const API_Element& t) { return tool.PlaceWall(l, t); }, nullptr,
        [&] { tool.WallDefaults(); });
}

void DoObstacle(GlobalSettingsCls& settings)
{
    ObstacleCls tool;
    tool.section = &settings.retainingWall;
    tool.general = &settings.general;
    tool.showMessage = [](Int32 message) { ShowCommandMessage(message); };
    BeginCommandEntry(settings);
    if (EditSelected(settings, ElemKindRetainingWall, false,
                     [&](const MV_List<API_Element>& e) { return tool.EditRetainingWalls(e); }))
        return;
    MV_List<API_Element> terrains;
    if (!CollectProjectTerrains(terrains))
        return;
    // Every case below except the defaults is reached only with a terrain in the project, so the
    // check comes first and the selection is not read without one.
    if (terrains.count == 0) {
        tool.RetainingWallDefaults();
        return;
    }
    MV_List<API_Element> plateaus;
    MV_List<API_Element> roads;
    MV_List<API_Element> polylines;
    // The conditions stop at the first failure, so at most one alert appears.
    if (!CollectSelectedOfKind(ElemKindPlateau, API_ObjectID, plateaus) ||
        !CollectSelectedOfKind(ElemKindRoad, API_ObjectID, roads) ||
        !CollectSelectedOfType(API_PolyLineID, false, polylines))
        return;
    // The one plateau or road the wall is tied to; none when there is not exactly one of both.
    const bool onePlateau = plateaus.count == 1 && roads.count == 0;
    const bool oneRoad = plateaus.count == 0 && roads.count == 1;
    const API_Element* object = onePlateau ? &plateaus[0] : oneRoad ? &roads[0] : nullptr;
    // The kind also reads as road when no object was found; it has a meaning only together with a
    // non-null object, which both calls that use it check first.
    const Int32 kind = onePlateau ? ElemKindPlateau : ElemKindRoad;
    const bool noObject = plateaus.count == 0 && roads.count == 0;
    // One polyline alone places the wall on the terrain, and one polyline with one plateau or road
    // ties it to that object. One plateau or road without a polyline has its obstacle removed. A
    // plateau and a road together leave object null and noObject false, so they open the defaults.
    if (polylines.count == 1 && noObject)
        ShowCommandMessage(tool.PlaceRetainingWallOnTerrain(polylines[0], terrains[0]));
    else if (polylines.count == 1 && object != nullptr)
        ShowCommandMessage(tool.PlaceRetainingWall(polylines[0], terrains[0], *object, kind));
    else if (polylines.count == 0 && object != nullptr)
        ShowCommandMessage(tool.RemoveObstacle(*object, kind));
    else
        tool.RetainingWallDefaults();
}

void DoPaint(GlobalSettingsCls& settings)
{
    PaintCls tool;
    BeginCommandEntry(settings);
    Int32 paintPart = -1;
    if (!FindObjectPart("GX3_PAINTER", &paintPart)) {
        ShowCommandMessage(MessageFindError);
        return;
    }
    tool.libPartIndex = paintPart;
    tool.defaults = &settings.colouredArea;
    tool.general = &settings.general;
    tool.refreshContourLines = [](const API_Element& terrain) {
        RefreshContourLines(terrain, nullptr, GlobalSettings);
    };
    // With no callback for a single fill, one fill and many fills both go through PlacePaintAreas.
    EditCreateOrDefaults(
        settings, ElemKindPaint, false, [&](const Objects& e) { return tool.EditPaints(e); },
        API_HatchID, nullptr,
        [&](const Objects& h, const API_Element& t) { return tool.PlacePaintAreas(h, t); },
        [&] { tool.PaintDefaults(); });
}

void DoEditXYZ(GlobalSettingsCls& settings)
{
    BeginCommandEntry(settings);
    // The result starts as a failure and is cleared only at the end of a complete run. If the host
    // does not run the body at all, the error stands and the toggle does not move.
    CommandMessage = MessageObjectError;
    MV_List<ElemData> buildings;
    MV_List<ElemData> sidewalks;
    MV_List<ElemData> plateaus;
    MV_List<ElemData> roads;
    if (!CollectTaggedElemData(ElemKindBuilding, API_ObjectID, true, buildings) ||
        !CollectTaggedElemData(ElemKindSidewalk, API_ObjectID, true, sidewalks) ||
        !CollectTaggedElemData(ElemKindPlateau, API_ObjectID, true, plateaus) ||
        !CollectTaggedElemData(ElemKindRoad, API_ObjectID, true, roads)) {
        ShowCommandMessage(MessageFindError);
        return;
    }
    // Buildings stay in a list of their own for now, because completing the triples and unlocking
    // the layers concern only the site objects.
    MV_List<ElemData> changes = sidewalks;
    changes.InsertList(plateaus, -1);
    changes.InsertList(roads, -1);
    // With nothing to change the entry ends silently, before any switch of the database.
    if (buildings.count == 0 && changes.count == 0)
        return;
    // Remembered before the switch, because every way out from here on has to know whether to go
    // back to the 3D database.
    const bool wasIn3D = IsModelWindowCurrent();
    if (wasIn3D && !SwitchDatabase(APIDb_FloorPlanID)) {
        ShowCommandMessage(MessageObjectError);
        return;
    }
    // A failed completion goes back to the 3D database as every other path does.
    if (!CollectCutFillResultTriple(changes)) {
        LeaveFloorPlanDatabase(wasIn3D, true, 0);
        ShowCommandMessage(MessageObjectError);
        return;
    }
    // The toggle (and the button's picture) moves on only when every object took the new mode;
    // after a failure part way the next press writes the same mode again.
    const UInt8 next = ChangeLevelToggle != 0 ? 0 : 1;
    const bool toggle = next != 0;
    // The layers of the site objects are shown and unlocked, and given back their status, in
    // the same undoable step as the change.
    RunUndoableCommand([&changes, &buildings, toggle] {
        MV_List<LayerState> layerStates;
        // Taken before the buildings join the list, so it tells whether there are site objects.
        // With buildings alone no layer is touched, and the restore below is skipped to match.
        const bool unlocked = changes.count > 0;
        if (unlocked)
            UnlockElementLayers(changes, layerStates, true);
        changes.InsertList(buildings, -1);
        bool done = true;
        // The loop stops at the first object that refuses the parameter. The objects before it
        // keep the new mode, since RunUndoableCommand reports success to the host in every case.
        for (Int32 i = 0; i < changes.count && done; ++i) {
            // The list mixes several kinds, so the parameter access is set up anew for each
            // element from its own kind.
            BaseIDLP lp(changes[i].kind);
            done = SetChangeLevelParam(lp, changes[i].element, toggle);
        }
        if (done)
            CommandMessage = 0;
        // The layers are given back their status whether or not the loop finished, since otherwise
        // a failure would leave them shown and unlocked.
        if (unlocked)
            RestoreLayerStates(layerStates);
    });
    if (CommandMessage == 0)
        ChangeLevelToggle = next;
    // The return to the 3D database comes before the message, on success and on failure alike.
    LeaveFloorPlanDatabase(wasIn3D, true, 0);
    ShowCommandMessage(CommandMessage);
}

// --- parameters ------------------------------------------------------------------------------

void DoCalculationCommand(GlobalSettingsCls& settings)
{
    CalculationCls tool;
    BeginCommandEntry(settings);
    MV_List<API_Element> terrains;
    if (!CollectProjectTerrains(terrains))
        return;
    // The calculation wants exactly one terrain in the project; unlike the creating entries it
    // does not take the first of several but shows the alert.
    if (terrains.count == 1)
        ShowCommandMessage(tool.DoCalculation(terrains[0]));
    else
        ShowCommandAlert(AlertNeedsTerrain);
}

void DoGravityCommand(GlobalSettingsCls& settings)
{
    GravityCls tool;
    BeginCommandEntry(settings);
    MV_List<API_Element> objects;
    // The first call empties the list and the second, with false, appends to it. Two selected
    // objects and one lamp thus give a list of three; true in the second call would lose the
    // objects.
    if (!CollectElements(objects, true, API_ObjectID, true, true, -1) ||
        !CollectElements(objects, false, API_LampID, true, true, -1)) {
        ShowCommandMessage(MessageFindError);
        return;
    }
    if (objects.count == 0) {
        MV_List<API_Element> terrains;
        if (!CollectProjectTerrains(terrains))
            return;
        // Without a terrain in the project the tool is still run, with a null pointer in its
        // place.
        ShowCommandMessage(tool.GravityPlaceObjects(FirstOrNone(terrains)));
        return;
    }
    ShowEditResult(settings, objects,
                   [&](const Objects& e) { return tool.GravityDropSelected(e); });
}

void DoMarker(GlobalSettingsCls& settings)
{
    MarkerCls tool;
    tool.section = &settings.markers;
    tool.importOffset = ImportOffset;
    tool.showMessage = [](Int32 message) { ShowCommandMessage(message); };
    BeginCommandEntry(settings);
    ElemListPair selection;
    // A failed read is stored as -1 to keep it apart from 0, because an empty selection is a valid
    // case here that places point markers.
    settings.SelectedEntityCount =
        GetSelectedElements(selection, true, 0, true, true, -1) ? selection.heads.count : -1;
    if (settings.SelectedEntityCount == -1) {
        ShowCommandMessage(MessageFindError);
        return;
    }
    if (settings.SelectedEntityCount == 0) {
        CommandMessage = tool.PlacePointMarkers();
        ShowCommandMessage(CommandMessage);
        return;
    }
    MV_List<API_Element> terrains;
    MV_List<API_Element> levelMarkers;
    MV_List<API_Element> pointMarkers;
    if (!CollectSelectedOfKind(ElemKindTerrain, API_MeshID, terrains) ||
        !CollectSelectedOfKind(ElemKindLevelMarker, API_ObjectID, levelMarkers) ||
        !CollectSelectedOfKind(ElemKindPointMarker, API_ObjectID, pointMarkers))
        return;
    // Editing requires that the selection holds nothing but markers. Three level markers and two
    // point markers out of five selected elements are edited; with a sixth element of another kind
    // 5 is not 6, and the entry ends with MessageNoConditions.
    const Int32 markers = levelMarkers.count + pointMarkers.count;
    if (markers == settings.SelectedEntityCount) {
        settings.EditedEntityCount = markers;
        tool.editedCount = markers;
        CommandMessage = tool.EditMarkers(levelMarkers, pointMarkers);
    } else if (terrains.count == 1 && settings.SelectedEntityCount == 1) {
        CommandMessage = tool.PlaceLevelMarkers(terrains[0]);
    } else {
        CommandMessage = MessageNoConditions;
    }
    ShowCommandMessage(CommandMessage);
}

void DoCameraCommand(GlobalSettingsCls& settings)
{
    CameraCls tool;
    tool.general = &settings.general;
    BeginCommandEntry(settings);
    MV_List<API_Element> terrains;
    if (!CollectProjectTerrains(terrains))
        return;
    // The project must hold exactly one terrain and the selection exactly one polyline; either
    // condition failing gives the same alert, which names both needs.
    if (terrains.count != 1) {
        ShowCommandAlert(AlertNeedsTerrainAndPolyline);
        return;
    }
    MV_List<API_Element> polylines;
    if (!CollectSelectedOfType(API_PolyLineID, false, polylines))
        return;
    if (polylines.count != 1) {
        ShowCommandAlert(AlertNeedsTerrainAndPolyline);
        return;
    }
    ShowCommandMessage(tool.DoCamera(polylines[0], terrains[0]));
}

// --- button actions --------------------------------------------------------------------------

void DoDefaultSettings(GlobalSettingsCls& settings)
{
    if (!CommandFloorPlanStep())
        return;
    // Both dialogs point to this one object, and its callbacks hold the settings by reference, so
    // it must outlive the loop below.
    const SettingsCaptureActions actions{[&settings] { SaveSettings(settings); },
                                         [&settings] { ResetSettingsToDefaults(settings); }};
    PrefsDlgData basic;
    PrefsDlgData advanced;
    basic.actions = &actions;
    advanced.actions = &actions;
    // OK is hidden: a dialog that ends without its switch ends the pair, a capture or restore
    // included.
    for (bool showBasic = true;; showBasic = !showBasic) {
        PrefsDlgData& shown = showBasic ? basic : advanced;
        // The two records are used again on each round, so the flag has to be cleared first; a
        // switch asked for earlier would otherwise keep the loop going after the dialog was
        // closed.
        shown.switchRequested = 0;
        showBasic ? PrefsBasicDlg(shown) : PrefsAdvancedDlg(shown);
        if (shown.switchRequested == 0)
            return;
        // The record of the dialog not shown takes over the position just before the loop flips to
        // it, so the pair appears to stay in one place while the user switches.
        CopyDialogPosition(showBasic ? advanced : basic, shown);
    }
}

void SelectPolylineTool(GlobalSettingsCls& /*settings*/)
{
    API_Element polyline;
    std::memset(&polyline, 0, sizeof(polyline));
    polyline.header.typeID = API_PolyLineID;
    ACAPI_Element_GetDefaults(&polyline, nullptr);
    polyline.polyLine.pen = 1;
    API_Element mask;
    std::memset(&mask, 0, sizeof(mask));
    // The mask is zero except for the bytes of the pen field, so only the pen of the polyline
    // defaults changes and the user's other defaults remain.
    std::memset(&mask.polyLine.pen, 0xFF, sizeof(mask.polyLine.pen));
    ACAPI_Element_ChangeDefaults(&polyline, nullptr, &mask);
    API_ToolBoxItem tool{API_PolyLineID, 0, 0};
    ACAPI_Environment(APICode("STBX"), &tool);
}

void SelectFillTool(GlobalSettingsCls& /*settings*/)
{
    API_ToolBoxItem tool{API_HatchID, 0, 0};
    ACAPI_Environment(APICode("STBX"), &tool);
}

void ShowWorkInProgress(GlobalSettingsCls& /*settings*/)
{
    SettingsDlgHead record;
    WorkInProgressDlg(record);
}

void RefreshPaletteTracking(GlobalSettingsCls& /*settings*/)
{
    // The selection is emptied before the tracking is set up, so the palette starts without
    // selected elements.
    ClearSelection();
    TrackTerrainMesh(ToolPalette);
    RunUndoableCommand([] {
        API_Coord3D point{};
        API_Neig neig{};
        // The picked point and its neighbour are discarded. The input is run for the time the user
        // moves the cursor, during which ShowCursorCoordinates is the function handed to it.
        InputPoint(&point, &neig, MV_String("", MV_EncodingSystem), nullptr, nullptr, nullptr,
                   nullptr, PointFilterNone, ShowCursorCoordinates, nullptr, true);
    });
    // Runs only once the point input has ended, so the read-out is not cleared while it is still
    // being followed.
    ResetToolReadout(ToolPalette);
}
