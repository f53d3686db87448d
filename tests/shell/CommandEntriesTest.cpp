// tests/shell/CommandEntriesTest.cpp - every command entry of the sub-palettes, in-process.
//
// One table: each row builds a small project on the stand-in (terrains, tagged objects, hatches,
// polylines, markers; some selected), presses one entry (twice for the Edit X-Y / Edit Z
// toggle) and compares the tool operations it reached, with the element counts and the terrain
// they got, and the alerts and dialogs the scripted user answered.
#include "common/FakeCalls.h"
#include "common/LibPartLookup.h"
#include "common/ResString.h"
#include "model/ElemTag.h"
#include "model/SiteObjectHelpers.h"
#include "shell/AddOnState.h"
#include "shell/CommandEntries.h"
#include "dialogs/SlopeRangeDlgs.h"
#include "terrain/InputServices.h"
#include "terrain/SlopeRangeCls.h"
#include "hostcalls/ElementCalls.h"

#include "InProcessAddOn.h"
#include "StandInInput.h"
#include "StandInProject.h"

#include "tests/testing/LayerBuilders.h"
#include "tests/testing/ProjectBuilders.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using Entry = void (*)(GlobalSettingsCls& settings);

// One element of a row's project, in the host's element order.
struct Elem {
    Int16 type;
    Int32 kind = 0;             // tag kind; 0 untagged
    bool selected = true;
    const char* part = nullptr; // library part of an object
    Int16 layer = 0;            // the element's layer; 0 the host's choice
    bool danglingLink = false;  // its tag's result link names an element that does not exist
};
const Elem Terrain{API_MeshID, ElemKindTerrain, false};
const Elem SelectedTerrain{API_MeshID, ElemKindTerrain, true};
const Elem PlainMesh{API_MeshID};
const Elem Hatch{API_HatchID};
const Elem Polyline{API_PolyLineID};
const Elem PlainLine{API_LineID};
const Elem Lamp{API_LampID};
const Elem Tree{API_ObjectID, 0, true, "RV_TREE"};
const Elem Point{API_HotspotID, ElemKindPoint};
const Elem BreakLine{API_LineID, ElemKindBreakLine};
const Elem Outline{API_HatchID, ElemKindOutline, false};
const Elem SelectedOutline{API_HatchID, ElemKindOutline};
Elem Sel(Int32 kind) { return {API_ObjectID, kind}; }
Elem Unselected(Int32 kind) { return {API_ObjectID, kind, false}; }
// A site object of its library part, placed with the part's parameters.
Elem Placed(Int32 kind, const char* part) { return {API_ObjectID, kind, false, part}; }
Elem SelectedPlaced(Int32 kind, const char* part) { return {API_ObjectID, kind, true, part}; }
Elem WithDanglingLink(Elem e)
{
    e.danglingLink = true;
    return e;
}

struct Row {
    const char* name;
    Entry entry;
    std::vector<Elem> project;
    // "Operation COUNT [@TERRAIN] [=VALUE]": TERRAIN is the index in project of the mesh handed
    // in, VALUE the kind or change_level the call carried.
    std::vector<std::string> calls;
    // What the user answered: "message N" (text of message N), "text LIST/ENTRY", "dialog ID"
    // (confirmed, or answered with the steps after a colon), "tool-settings: ..." (the host's
    // tool settings, answered so and not listed among the dialogs shown),
    // "info ..." for an information alert, else the alert's literal text.
    std::vector<std::string> shown = {};
    std::vector<std::pair<const char*, std::vector<Int32>>> results = {};  // queued per operation
    Int32 edited = 0;              // EditedEntityCount afterwards
    Int32 presses = 1;
    Int32 window = APIWind_FloorPlanID;
    UInt8 toggle = 1;              // ChangeLevelToggle afterwards (it starts at 1)
    bool groupsSuspended = false;  // before the press; it must be so afterwards too
    Int16 tool = 0;                // the host's current tool afterwards; 0 unchecked
    const char* input = nullptr;   // the point input's answer
    // After each press: change_level of the placed site objects, in project order.
    std::vector<std::string> levels = {};
};

const Row Rows[] = {
    // Earthmoving.
    // The plateau tool is real: what the user sees tells which operation ran (its own
    // scenarios cover the operations).
    {"plateaus edited as result objects", DoPlateau,
     {Terrain, SelectedPlaced(ElemKindPlateau, "GX3_PLATEAU"),
      SelectedPlaced(ElemKindPlateau, "GX3_PLATEAU")},
     {}, {"dialog 32553: click 2"}, {}, 2},
    {"plateau on one hatch", DoPlateau, {Terrain, Hatch}, {}, {"message 43"}},
    {"plateaus on two hatches", DoPlateau, {Terrain, Hatch, Hatch}, {}, {"message 43"}},
    {"plateau without terrain", DoPlateau, {Hatch}, {}, {"dialog 32553: click 2"}},
    {"plateau results unreadable", DoPlateau, {Sel(ElemKindPlateau)}, {}, {"message 10"}},
    {"road edited", DoRoadFromSelection, {SelectedPlaced(ElemKindRoad, "GX3_ROAD")}, {},
     {"dialog 32554: click 2"}, {}, 1},
    {"road from hatch", DoRoadFromSelection, {Terrain, Hatch}, {}, {"message 43"}},
    {"road from polyline", DoRoadFromSelection, {Terrain, Polyline}, {}, {"message 43"}},
    {"road from polyline and hatch", DoRoadFromSelection, {Terrain, Polyline, Hatch}, {},
     {"dialog 32554: click 2"}},
    // The section tool is real (the edit of placed sections: scenario section-profile): a
    // road object ("sezione" 0) is no section, its profile is prepared; without a road the
    // defaults open.
    {"profile of a placed road", DoRoadSection, {SelectedPlaced(ElemKindRoad, "GX3_ROAD")}, {},
     {"dialog 32556: click 2"}},
    {"profile of a road object of another part", DoRoadSection, {Sel(ElemKindRoad)}, {},
     {"dialog 32556: click 2"}},
    {"section defaults", DoRoadSection, {Terrain}, {}, {"dialog 32556: click 2"}},
    // The sidewalk tool is real too (its scenarios cover the operations).
    {"sidewalk edited", DoSideWalk, {SelectedPlaced(ElemKindSidewalk, "GX3_SIDEWALK")}, {},
     {"dialog 32552: click 2"}, {}, 1},
    {"sidewalk on a hatch", DoSideWalk, {Terrain, Hatch}, {}, {"message 43"}},
    {"sidewalk on two hatches", DoSideWalk, {Terrain, Hatch, Hatch}, {}, {"dialog 32552: click 2"}},
    {"polyline tool", SelectPolylineTool, {}, {}, {}, {}, 0, 1, APIWind_FloorPlanID, 1, false,
     API_PolyLineID},
    {"fill tool", SelectFillTool, {}, {}, {}, {}, 0, 1, APIWind_FloorPlanID, 1, false,
     API_HatchID},

    // Street furniture.
    // The tree tool is real (scenarios tree-*): placing opens the tree dialog, so does editing
    // the selected trees; a terrain whose outline cannot be read ends with message 10.
    {"tree without terrain", DoTrees, {}, {}, {"dialog 32564: click 2"}},
    {"tree on an unreadable terrain", DoTrees, {Terrain, Terrain}, {}, {"message 10"}},
    {"trees regenerated", DoTrees, {Terrain, Tree, Sel(ElemKindRoad)}, {},
     {"dialog 32564: click 2"}, {}, 1},
    {"tree from the 3D window clears the selection", DoTrees, {Tree}, {},
     {"dialog 32564: click 2"}, {}, 0, 1, APIWind_3DModelID},
    {"work in progress", ShowWorkInProgress, {}, {}, {"dialog 32563"}},
    // The basin tool is real (its scenarios cover the operations): the fixture's terrain has
    // no outline to load.
    {"basin on the first of two terrains", DoBasinCommand, {Terrain, Terrain}, {}, {"message 43"}},
    {"two basins and a hatch", DoBasinCommand,
     {Terrain, SelectedPlaced(ElemKindBasin, "GX3_BASIN"), Hatch,
      SelectedPlaced(ElemKindBasin, "GX3_BASIN")},
     {}, {"dialog 32559: click 2"}, {}, 2},
    {"basin defaults", DoBasinCommand, {Hatch}, {}, {"dialog 32559: click 2"}},
    // The building tool is real (its scenarios cover the operations): these fixture fills lie
    // off the terrain's outline.
    {"building on a hatch", DoBuildingCommand, {Terrain, Hatch}, {}, {"message 43"}},
    {"buildings on three hatches", DoBuildingCommand, {Terrain, Hatch, Hatch, Hatch}, {},
     {"message 43"}},
    {"building edited", DoBuildingCommand,
     {Terrain, SelectedPlaced(ElemKindBuilding, "GX3_BUILDING"), Hatch}, {},
     {"dialog 32561: click 2"}, {}, 1},
    {"building defaults", DoBuildingCommand, {Hatch, Unselected(ElemKindBuilding)}, {},
     {"dialog 32561: click 2"}},
    // The wall tool is real (its scenarios cover the operations): a placed wall opens the edit;
    // this terrain and polyline do not read as a wall's (43); two polylines open the defaults.
    {"wall edited", DoWall, {SelectedPlaced(ElemKindWall, "GX3_WALL")}, {},
     {"dialog 32550: click 2"}, {}, 1},
    {"wall on a polyline", DoWall, {Terrain, Polyline}, {}, {"message 43"}},
    {"wall on two polylines", DoWall, {Terrain, Polyline, Polyline}, {},
     {"dialog 32550: click 2"}},
    // The retaining-wall tool is real (its scenarios cover the operations).
    {"retaining wall edited", DoObstacle,
     {SelectedPlaced(ElemKindRetainingWall, "GX3_RETAINING_WALL")}, {}, {"dialog 32560: click 2"},
     {}, 1},
    {"retaining wall without terrain", DoObstacle, {Polyline}, {}, {"dialog 32560: click 2"}},
    {"retaining wall on the terrain", DoObstacle, {Terrain, Polyline}, {}, {"message 43"}},
    {"retaining wall on a plateau", DoObstacle, {Terrain, Polyline, Sel(ElemKindPlateau)}, {},
     {"message 43"}},
    {"retaining wall on a road", DoObstacle, {Terrain, Sel(ElemKindRoad), Polyline}, {},
     {"message 43"}},
    {"obstacle removed from a plateau", DoObstacle, {Terrain, Sel(ElemKindPlateau)}, {},
     {"message 40"}},
    {"obstacle removed from a road", DoObstacle, {Terrain, Sel(ElemKindRoad)}, {},
     {"message 40"}},
    {"retaining wall on a plateau and a road", DoObstacle,
     {Terrain, Polyline, Sel(ElemKindPlateau), Sel(ElemKindRoad)}, {}, {"dialog 32560: click 2"}},
    // The coloured-area tool is real (scenarios paint-*): a placed object opens its dialogs;
    // these fills lie over no terrain's outline; nothing selected opens the defaults.
    {"coloured area edited", DoPaint, {SelectedPlaced(ElemKindPaint, "GX3_PAINTER")}, {},
     {"dialog 32562: click 2"}, {}, 1},
    {"coloured areas on hatches", DoPaint, {Terrain, Hatch, Hatch}, {}, {"message 52"}},
    {"coloured area defaults", DoPaint, {Terrain}, {}, {"dialog 32562: click 2"}},
    {"edit z then x-y", DoEditXYZ,
     {Placed(ElemKindBuilding, "GX3_BUILDING"), Terrain, Placed(ElemKindRoad, "GX3_ROAD"),
      Placed(ElemKindPlateau, "GX3_PLATEAU")},
     {}, {}, {}, 0, 2, APIWind_FloorPlanID, 1, false, 0, nullptr, {"1 1 1", "0 0 0"}},
    {"edit z of buildings only", DoEditXYZ, {Placed(ElemKindBuilding, "GX3_BUILDING")}, {}, {},
     {}, 0, 1, APIWind_FloorPlanID, 0, false, 0, nullptr, {"1"}},
    {"edit z from the 3D window", DoEditXYZ, {Placed(ElemKindSidewalk, "GX3_SIDEWALK")}, {}, {},
     {}, 0, 1, APIWind_3DModelID, 0, false, 0, nullptr, {"1"}},
    {"edit z of nothing", DoEditXYZ, {Terrain, Hatch}, {}},
    // A failed change keeps the toggle and its picture: the next press tries the same change.
    {"edit z of an object without parameters", DoEditXYZ, {Unselected(ElemKindPlateau)}, {},
     {"message 43"}, {}, 0, 1, APIWind_FloorPlanID, 1},
    {"edit z failing after the first object", DoEditXYZ,
     {Placed(ElemKindSidewalk, "GX3_SIDEWALK"), Unselected(ElemKindPlateau)}, {},
     {"message 43", "message 43"}, {}, 0, 2, APIWind_FloorPlanID, 1, false, 0, nullptr,
     {"1", "1"}},
    {"edit z with unreadable partners", DoEditXYZ,
     {WithDanglingLink(Placed(ElemKindRoad, "GX3_ROAD"))}, {}, {"message 43"}, {}, 0, 1,
     APIWind_3DModelID, 1},

    // Parameters.
    // The calculation and the read-out are real: a terrain without earthworks has nothing to
    // show.
    {"volumes of the terrain", DoCalculationCommand, {Terrain}, {}},
    {"volumes of two terrains", DoCalculationCommand, {Terrain, Terrain}, {},
     {"Command is applied when you have a terrain!"}},
    // The gravity tool is real (scenario gravity-place-drop): the fixture's terrain has no
    // outline to find objects in or to place on; without one the host's object settings open.
    {"gravity drops objects and lamps", DoGravityCommand, {Terrain, Sel(ElemKindRoad), Lamp},
     {}, {"message 43"}, {}, 2},
    {"gravity places on the terrain", DoGravityCommand, {Terrain}, {}, {"message 43"}},
    {"gravity places without terrain", DoGravityCommand, {}, {}, {"tool-settings: cancel"}},
    // The marker tool is real too (its scenarios cover the operations).
    {"point markers", DoMarker, {Terrain}, {}, {"dialog 32551: click 2"}},
    {"markers edited", DoMarker,
     {SelectedPlaced(ElemKindLevelMarker, "GX3_LEVEL_MARKER"),
      SelectedPlaced(ElemKindPointMarker, "GX3_POINT_MARKER")},
     {}, {"dialog 32551: click 2"}, {}, 2},
    {"markers unreadable", DoMarker, {Sel(ElemKindLevelMarker), Sel(ElemKindPointMarker)}, {},
     {"message 43"}, {}, 2},
    // This terrain has no outline to read: the spot heights are refused before the dialogs.
    {"level markers on the selected terrain", DoMarker, {Terrain, SelectedTerrain}, {},
     {"message 43"}},
    {"terrain and level marker", DoMarker, {SelectedTerrain, Sel(ElemKindLevelMarker)}, {},
     {"message 52"}},
    // The camera path is real (scenarios camera-path, camera-bad-input): the fixture's terrain
    // cannot be loaded.
    {"camera path", DoCameraCommand, {Terrain, Polyline}, {}, {"message 43"}},
    {"camera without polyline", DoCameraCommand, {Terrain}, {},
     {"Command is applied when you have a terrain and a selected polyline!"}},
    {"camera without terrain", DoCameraCommand, {Polyline}, {},
     {"Command is applied when you have a terrain and a selected polyline!"}},
    // The capture pair: Cancel ends it, each switch opens the other dialog.
    {"settings cancelled", DoDefaultSettings, {}, {}, {"dialog 32557: click 2"}},
    {"settings switched", DoDefaultSettings, {}, {},
     {"dialog 32557: click 15", "dialog 32521: click 17", "dialog 32557: click 15",
      "dialog 32521: click 2"}},
    {"settings from the 3D window", DoDefaultSettings, {Hatch}, {}, {"dialog 32557: click 2"}, {},
     0, 1, APIWind_3DModelID},
    {"coordinates read-out", RefreshPaletteTracking, {Terrain}, {}, {}, {},
     0, 1, APIWind_FloorPlanID, 1, false, 0, "point 1 2"},

    // Input.
    // The shell test installs no terrain dialogs: the question counts as declined, the pair as
    // cancelled.
    {"mesh transformed", DoTransformMesh, {PlainMesh}, {}},
    {"mesh beside a terrain", DoTransformMesh, {Terrain, PlainMesh}, {}},
    {"two meshes", DoTransformMesh, {PlainMesh, PlainMesh}, {}},
    // The survey-point tool is real: the point input cancelled, the edit's dialog cancelled.
    {"survey points input", DoSurveyPoint, {Hatch}, {}, {}, {}, 0, 1,
     APIWind_FloorPlanID, 1, false, 0, "cancel"},
    {"survey points edited", DoSurveyPoint, {Point, Point, Hatch}, {}, {"dialog 32555: click 2"},
     {}, 2},
    // So is the break-line tool: its dialog cancelled before any input or change.
    {"constraints input", DoConstraintCommand, {}, {}, {"dialog 32545: click 2"}},
    {"constraints edited", DoConstraintCommand, {BreakLine}, {}, {"dialog 32545: click 2"}, {},
     1},
    {"outline beside a terrain", DoOutline, {Terrain, Hatch}, {}, {"A terrain still exist!"}},
    // The outline tool itself: a fill without a polygon is no guide; the dialogs are cancelled.
    {"outline from a hatch", DoOutline, {Hatch}, {}, {"message 15"}},
    {"outline edited", DoOutline, {SelectedOutline}, {}, {"dialog 32546: click 2"}, {}, 1},
    {"two outlines", DoOutline, {Hatch, SelectedOutline}, {}, {"message 17"}},
    {"outline input", DoOutline, {}, {}, {"dialog 32546: click 2"}},
    // A terrain record without a mesh body: its contour objects cannot be loaded (43).
    {"terrain edited before outlines", DoTerrainMesh, {Outline, Terrain}, {}, {"message 43"}, {},
     1},
    // The selected terrains are edited, every terrain while none is selected.
    {"selected terrain edited", DoTerrainMesh, {Terrain, SelectedTerrain, Terrain}, {},
     {"message 43"}, {}, 1},
    {"every terrain edited", DoTerrainMesh, {Terrain, Terrain}, {}, {"message 43"}, {}, 2},
    // The fixture's outline has no survey points on its corners.
    {"terrain from the outline", DoTerrainMesh, {Outline, Outline}, {},
     {"The resulting outline has less than three nodes"}},
    {"terrain defaults", DoTerrainMesh, {Hatch}, {}},
    // The contour tool is real: a terrain record without a mesh body cannot be loaded (43).
    // The selected terrain is meant; an unselected one leaves the defaults to edit.
    {"contour lines of the terrain", DoContourLinesCommand, {Terrain, SelectedTerrain, Point},
     {}, {"message 43"}},
    {"contour lines with groups suspended", DoContourLinesCommand, {SelectedTerrain}, {},
     {"message 43"}, {}, 0, 1, APIWind_FloorPlanID, 1, true},
    {"contour defaults beside an unselected terrain", DoContourLinesCommand, {Terrain, Point},
     {}},
    {"contour lines of two terrains", DoContourLinesCommand, {SelectedTerrain, SelectedTerrain},
     {}, {"message 36"}},
    // Curves to point chains is real: a break line is a curve too; a polyline without its
    // memo cannot be read. The contour-altitude pair is cancelled.
    {"contour altitude of points and lines", DoContourLinesCommand, {Point, BreakLine}, {},
     {"dialog 32566: click 2"}, {}, 2},
    {"contour defaults with points only", DoContourLinesCommand, {Point, Point}, {}},
    {"contour altitude of plain curves", DoContourLinesCommand, {PlainLine}, {},
     {"dialog 32566: click 2"}},
    {"contour curves unreadable", DoContourLinesCommand, {Polyline}, {}, {"message 10"}},
    // The slope-range tool itself: tests/scenarios/slope-ranges.scn. The selection decides; an
    // object edit reads the object's settings first.
    {"slope ranges updated", DoSlopeRangeCommand,
     {SelectedTerrain, {API_ObjectID, ElemKindSlopeRange, true, "GX4_SLOPE_RANGE"}}, {},
     {"dialog 32548: click 2"}, {}, 1},
    {"slope range of an unreadable object", DoSlopeRangeCommand,
     {Terrain, Sel(ElemKindSlopeRange)}, {}, {"message 43"}, {}, 1},
    {"slope range of the selected terrains", DoSlopeRangeCommand,
     {SelectedTerrain, Terrain, SelectedTerrain, Unselected(ElemKindSlopeRange)}, {},
     {"dialog 32548: click 2"}},
    {"slope range defaults", DoSlopeRangeCommand, {Terrain, Unselected(ElemKindSlopeRange)}, {},
     {"dialog 32548: click 2"}},
    // The export itself: tests/shell/TextExportEntryTest.cpp.
    {"export of two terrains", DoTextExport, {Terrain, Terrain}, {}, {"message 52"}},
};

// Every entry of the earthmoving, street furniture, parameters and input buttons.
const Entry ButtonEntries[] = {
    DoPlateau, DoRoadFromSelection, DoRoadSection, DoSideWalk, DoTrees, DoBasinCommand,
    DoBuildingCommand, DoWall, DoObstacle, DoPaint, DoEditXYZ, DoCalculationCommand,
    DoGravityCommand, DoMarker, DoCameraCommand, DoDefaultSettings, SelectPolylineTool,
    SelectFillTool, ShowWorkInProgress, RefreshPaletteTracking, DoTransformMesh, DoSurveyPoint,
    DoConstraintCommand, DoOutline, DoTerrainMesh, DoContourLinesCommand, DoSlopeRangeCommand,
    DoTextExport,
};

bool SameGuid(const API_Guid& a, const API_Guid& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

std::string Utf8(const MV_String& text)
{
    std::string out;
    for (UInt32 i = 0; i < text.length; ++i)
        out.push_back(text.GetCharAt(i));
    return out;
}

// The text an expectation names, in the international language.
std::string ExpectedShown(const std::string& shown)
{
    if (shown.rfind("dialog ", 0) == 0)
        return shown.substr(0, shown.find(':'));
    if (shown.rfind("info ", 0) == 0)
        return "info " + ExpectedShown(shown.substr(5));
    if (shown.rfind("message ", 0) == 0)
        return Utf8(LoadResString(32521, Int16(std::stoi(shown.substr(8)))));
    if (shown.rfind("text ", 0) == 0) {
        const size_t slash = shown.find('/');
        return Utf8(LoadResString(Int16(std::stoi(shown.substr(5)) + 1),
                                  Int16(std::stoi(shown.substr(slash + 1)))));
    }
    return shown;
}

std::string ShownText(const StandIn::ShownDialog& shown)
{
    if (!shown.alert)
        return "dialog " + std::to_string(shown.id);
    return (shown.alertKind == -3 ? "info " : "") + shown.largeText;
}

class CommandEntriesTest : public InProcessAddOn {
protected:
    void SetUp() override
    {
        InProcessAddOn::SetUp();
        InstallTerrainInputServices();
        SlopeRangeDialogServices slopeDialogs;
        slopeDialogs.runSettingsPair = RunSlopeAnalysisPair;
        SetSlopeRangeDialogServices(slopeDialogs);
    }
    void TearDown() override
    {
        SetTerrainInputServices(TerrainInputServices());
        SetSlopeRangeDialogServices(SlopeRangeDialogServices());
        ResetFakes();
        ChangeLevelToggle = 1;
        InProcessAddOn::TearDown();
    }
    // Adds the row's elements and selects those marked so.
    static std::vector<API_Guid> Build(const std::vector<Elem>& project)
    {
        std::vector<API_Guid> guids;
        std::vector<API_Guid> selection;
        for (const Elem& e : project) {
            API_Element element = project_builders::Record(e.type);
            element.header.layer = e.layer;
            if (e.type == API_LineID)
                element.line.endC = {1.0, 1.0};  // a line of no length is no curve
            API_Elem_Head head{};
            head.typeID = e.type;
            head.guid = e.part != nullptr ? Place(element, e.part) : StandIn::AddElement(element);
            if (e.kind != 0) {
                ElemInfo info;
                if (e.danglingLink)
                    info.resultLink = MV_String("000000ff-0000-4000-8000-0000000000ff");
                EXPECT_TRUE(
                    StandIn::UserAction("tag", [&] { return WriteElemTag(info, e.kind, head); }));
            }
            guids.push_back(head.guid);
            if (e.selected)
                selection.push_back(head.guid);
        }
        StandIn::SetSelection(selection);
        return guids;
    }
    static API_Guid Place(API_Element& element, const char* part)
    {
        element.object.libInd = FindLibPartIndexByName(MV_String(part, MV_EncodingSystem), 4);
        API_ElementMemo memo{};
        memo.params = GetLibPartDefaultParams(element.object.libInd);
        EXPECT_NE(memo.params, nullptr) << part;
        EXPECT_TRUE(StandIn::UserAction(
            "place", [&] { return ACAPI_Element_Create(&element, &memo) == NoError; }));
        ACAPI_DisposeElemMemoHdls(&memo);
        return element.header.guid;
    }
    // change_level of each placed site object (read in the floor plan), "-" where it cannot be
    // read.
    static std::string Levels(const std::vector<Elem>& project, const std::vector<API_Guid>& guids)
    {
        const Int32 database = StandIn::CurrentDatabase();
        SwitchDatabase(APIDb_FloorPlanID);
        std::string text;
        for (size_t i = 0; i < project.size(); ++i) {
            if (project[i].part == nullptr || project[i].kind == 0)
                continue;
            API_ElementMemo memo{};
            std::string level = "-";
            if (ACAPI_Element_GetMemo(guids[i], &memo) == NoError && memo.params != nullptr) {
                const Int32 count = BMGetHandleSize(reinterpret_cast<GSHandle>(memo.params)) /
                                    Int32(sizeof(API_AddParType));
                for (Int32 p = 0; p < count; ++p)
                    if (std::strcmp((*memo.params)[p].name, "change_level") == 0)
                        level = std::to_string(Int32((*memo.params)[p].value.real));
            }
            ACAPI_DisposeElemMemoHdls(&memo);
            text += (text.empty() ? "" : " ") + level;
        }
        SwitchDatabase(database);
        return text;
    }
    static std::string Render(const FakeCall& call, const std::vector<API_Guid>& guids)
    {
        std::string text = call.operation + " " + std::to_string(call.count);
        if (call.hasTerrain) {
            text += " @";
            for (size_t i = 0; i < guids.size(); ++i)
                if (SameGuid(guids[i], call.terrain))
                    text += std::to_string(i);
        }
        if (call.value != -1)
            text += " =" + std::to_string(call.value);
        return text;
    }
    static bool GroupsSuspended()
    {
        bool suspended = false;
        EXPECT_EQ(ACAPI_Environment(APICode("ISSG"), &suspended), NoError);
        return suspended;
    }
};

TEST_F(CommandEntriesTest, SelectionAndProjectChooseTheOperation)
{
    for (const Row& row : Rows) {
        SCOPED_TRACE(row.name);
        StandIn::NewProject();
        ResetFakes();
        ChangeLevelToggle = 1;
        const size_t shownBefore = StandIn::ShownDialogs().size();
        const std::vector<API_Guid> guids = Build(row.project);
        if (row.window != APIWind_FloorPlanID) {
            ASSERT_TRUE(StandIn::ChangeWindow(row.window));
        }
        if (row.groupsSuspended) {
            ASSERT_EQ(ACAPI_Element_Tool(nullptr, 0, APICode("SUSP"), nullptr), NoError);
        }
        for (const auto& [operation, results] : row.results)
            for (const Int32 result : results)
                QueueFakeResult(operation, result);
        for (const std::string& shown : row.shown)
            Answer(shown.rfind("dialog ", 0) == 0 || shown.rfind("tool-settings", 0) == 0
                       ? shown
                       : "alert");
        if (row.input != nullptr) {
            StandIn::InputAnswer answer;
            std::string error;
            ASSERT_TRUE(StandIn::ParseInputAnswer(row.input, &answer, &error)) << error;
            StandIn::QueueInputAnswer(answer);
        }

        GlobalSettingsCls settings;
        settings.Reset();
        std::vector<std::string> levels;
        for (Int32 i = 0; i < row.presses; ++i) {
            row.entry(settings);
            if (!row.levels.empty())
                levels.push_back(Levels(row.project, guids));
        }
        EXPECT_EQ(levels, row.levels);

        std::vector<std::string> calls;
        for (const FakeCall& call : FakeCalls())
            calls.push_back(Render(call, guids));
        EXPECT_EQ(calls, row.calls);
        std::vector<std::string> shown;
        const std::vector<StandIn::ShownDialog> dialogs = StandIn::ShownDialogs();
        for (size_t i = shownBefore; i < dialogs.size(); ++i)
            shown.push_back(ShownText(dialogs[i]));
        std::vector<std::string> expectedShown;
        for (const std::string& text : row.shown)
            if (text.rfind("tool-settings", 0) != 0)
                expectedShown.push_back(ExpectedShown(text));
        EXPECT_EQ(shown, expectedShown);
        EXPECT_EQ(StandIn::TakeScenarioFailures(), std::vector<std::string>{});
        EXPECT_EQ(settings.EditedEntityCount, row.edited);
        EXPECT_EQ(ChangeLevelToggle, row.toggle);
        EXPECT_EQ(GroupsSuspended(), row.groupsSuspended);
        EXPECT_EQ(StandIn::PendingInputAnswers(), 0u);
        if (row.window != APIWind_FloorPlanID &&
            (row.entry == DoTrees || row.entry == DoDefaultSettings)) {
            // The floor-plan step: the floor plan in front, the selection cleared.
            EXPECT_EQ(StandIn::CurrentWindow(), APIWind_FloorPlanID);
            EXPECT_TRUE(StandIn::Selection().empty());
        }
        if (row.window == APIWind_3DModelID && row.entry == DoEditXYZ) {
            EXPECT_EQ(StandIn::CurrentDatabase(), APIDb_3DModelID);
        }
        if (row.tool != 0) {
            API_ToolBoxItem tool{};
            ASSERT_EQ(ACAPI_Environment(APICode("GTBX"), &tool), NoError);
            EXPECT_EQ(tool.typeID, row.tool);
        }
        if (row.tool == API_PolyLineID) {
            API_Element polyline = project_builders::Record(API_PolyLineID);
            ASSERT_EQ(ACAPI_Element_GetDefaults(&polyline, nullptr), NoError);
            EXPECT_EQ(polyline.polyLine.pen, 1);
        }
    }
    for (const Entry entry : ButtonEntries) {
        bool covered = false;
        for (const Row& row : Rows)
            covered = covered || row.entry == entry;
        EXPECT_TRUE(covered);
    }
}

// Edit X-Y / Edit Z changes site objects on hidden and locked layers: their layers are shown and
// unlocked within the command's own step and come back with every status bit they had, so one
// undo takes back the change and leaves the layers as they were.
TEST_F(CommandEntriesTest, EditZGivesTheObjectsLayersBackTheirStatus)
{
    StandIn::NewProject();
    ResetFakes();
    ChangeLevelToggle = 1;
    const Int16 hiddenStatus = APILay_Hidden | APILay_Locked | 0x0100;
    const Int16 lockedStatus = APILay_Locked | APILay_Flag4;
    const Int16 hidden = layer_builders::AddLayer("Roads", hiddenStatus);
    const Int16 locked = layer_builders::AddLayer("Plateaus", lockedStatus);
    Elem road = Placed(ElemKindRoad, "GX3_ROAD");
    road.layer = hidden;
    Elem plateau = Placed(ElemKindPlateau, "GX3_PLATEAU");
    plateau.layer = locked;
    const std::vector<Elem> project = {road, plateau};
    const std::vector<API_Guid> guids = Build(project);
    const std::string levelsBefore = Levels(project, guids);
    const Int32 undoBefore = StandIn::UndoDepth();

    GlobalSettingsCls settings;
    settings.Reset();
    DoEditXYZ(settings);
    EXPECT_EQ(Levels(project, guids), "1 1");
    EXPECT_EQ(StandIn::UndoDepth(), undoBefore + 1);
    EXPECT_EQ(layer_builders::LayerStatus(hidden), hiddenStatus);
    EXPECT_EQ(layer_builders::LayerStatus(locked), lockedStatus);
    EXPECT_EQ(StandIn::TakeScenarioFailures(), std::vector<std::string>{});

    ASSERT_TRUE(StandIn::Undo());
    EXPECT_EQ(Levels(project, guids), levelsBefore);
    EXPECT_EQ(layer_builders::LayerStatus(hidden), hiddenStatus);
    EXPECT_EQ(layer_builders::LayerStatus(locked), lockedStatus);
}

}  // namespace
