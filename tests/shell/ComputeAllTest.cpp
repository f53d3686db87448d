// tests/shell/ComputeAllTest.cpp - Data update and the road refresh, in-process.
//
// Data update: one table of projects (terrains and tagged objects, some selected) to the
// recompute operations reached, with the elements they got, and the messages shown. The road
// refresh: road objects of earlier versions converted in one undo step, the others untouched,
// and a road whose parameters cannot all be written left as it was.
#include "common/Language.h"
#include "common/FakeCalls.h"
#include "common/LibPartLookup.h"
#include "common/LPParamList.h"
#include "common/ResString.h"
#include "model/ElemTag.h"
#include "model/ParamNames.h"
#include "model/ProjectConversion.h"
#include "model/SiteLinks.h"
#include "shell/AddOnState.h"
#include "shell/CommandEntries.h"
#include "shell/ComputeAll.h"
#include "shell/EntryPoints.h"
#include "shell/Handlers.h"
#include "terrain/ContourLineCls.h"
#include "hostcalls/ElementCalls.h"

#include "InProcessAddOn.h"
#include "StandInModel.h"
#include "StandInProject.h"

#include "tests/terrain/TerrainMeshes.h"
#include "tests/testing/LayerBuilders.h"
#include "tests/testing/ProjectBuilders.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Elem {
    Int16 type;
    Int32 kind = 0;              // tag kind; 0 untagged
    bool selected = true;
    const char* part = nullptr;  // library part of an object
    bool section = false;        // placed with its part's parameters and "sezione" 1
};
const Elem Terrain{API_MeshID, ElemKindTerrain, false};
const Elem SelectedTerrain{API_MeshID, ElemKindTerrain, true};
const Elem Hatch{API_HatchID};
// An object of the road part with "sezione" 1 and no section tag (so no road), and one without
// parameters, whose "sezione" cannot be read.
const Elem RoadSection{API_ObjectID, 0, true, "GX3_ROAD", true};
const Elem BareRoadPart{API_ObjectID, 0, true, "GX3_ROAD"};
Elem Sel(Int32 kind) { return {API_ObjectID, kind}; }

struct Row {
    const char* name;
    std::vector<Elem> project;
    // "Operation [i,j] @t =v": the project indices of the elements and of the terrain handed
    // in; v the further number, "road" for the road part's index.
    std::vector<std::string> calls;
    std::vector<Int32> shown = {};  // messages shown, in order
    std::vector<std::pair<const char*, std::vector<Int32>>> results = {};
    Int32 presses = 1;
    bool askAfter = true;           // AskBeforeComputeAll afterwards
    bool changeFails = false;       // the host refuses the first element change
};

// "RefreshTerrains [i,j]" stands for a press of Data update that deepened the skirts of terrains
// i and j: every terrain is drawn with its skirt above its lowest point.
constexpr double ShallowSkirt = -5.0;

// No fake results.
const std::vector<std::pair<const char*, std::vector<Int32>>> NoSections = {};

const Row Rows[] = {
    {"nothing selected: every terrain", {Terrain, Terrain},
     {"UpdateProjectDlg", "RefreshTerrains [0,1]"}},
    {"nothing selected and no terrain", {{API_HatchID, 0, false}}, {}, {52}},
    {"the update declined", {Terrain}, {"UpdateProjectDlg"}, {}, {{"UpdateProjectDlg", {2}}}},
    {"not asked again once the box is ticked", {Terrain, Terrain},
     {"UpdateProjectDlg", "RefreshTerrains [0,1]", "RefreshTerrains [0,1]"}, {},
     {{"UpdateProjectDlg", {1}}}, 2, false},
    {"the box ticked and No: this update stops, the next ones are not asked", {Terrain},
     {"UpdateProjectDlg", "RefreshTerrains [0]"}, {}, {{"UpdateProjectDlg", {3}}}, 2, false},
    {"the selected terrain", {Terrain, SelectedTerrain},
     {"UpdateProjectDlg", "RefreshTerrains [1]"}},
    {"terrain refresh failing: nothing deepened", {Terrain}, {"UpdateProjectDlg"}, {43}, {}, 1,
     true, true},
    {"a terrain and one more element without marker", {SelectedTerrain, Hatch},
     {}, {52}},
    // The level marker's update is real; this marker has no parameters, so it fails.
    {"the terrain's level marker", {SelectedTerrain, Sel(ElemKindLevelMarker)}, {}, {43}},
    {"a level marker beside two terrains", {Terrain, SelectedTerrain, Sel(ElemKindLevelMarker)},
     {}, {52}},
    // The walls' update is real; these walls' tags name no terrain, so each fails and the
    // update shows 51 once.
    {"three walls in one step", {Sel(ElemKindWall), Sel(ElemKindWall), Sel(ElemKindWall)},
     {}, {51}, NoSections},
    {"one wall", {Sel(ElemKindWall)}, {}, {51}, NoSections},
    // The basin's recompute is real; the fixture's terrain has no outline to load, so it fails.
    {"a basin", {Terrain, Sel(ElemKindBasin)}, {}, {43}},
    // The road's re-evaluation is real too; this road's tag names no partners, so it fails.
    {"a road", {Sel(ElemKindRoad)}, {}, {43}, NoSections},
    // A section without a road link is kept: the update fails and changes nothing.
    {"a road section without its road", {RoadSection}, {}, {43}},
    // The plateau's recompute is real; this plateau's tag names no terrain, so it fails.
    {"a plateau", {Sel(ElemKindPlateau)}, {}, {43}, NoSections},
    // So is the sidewalk's.
    {"a sidewalk", {Sel(ElemKindSidewalk)}, {}, {43}, NoSections},
    // And the retaining wall's; this wall's tag names no terrain, so it fails.
    {"a retaining wall", {Sel(ElemKindRetainingWall)}, {}, {43}, NoSections},
    // So is the building's: its tag names no terrain.
    {"a building", {Sel(ElemKindBuilding)}, {}, {43}, NoSections},
    // The coloured area's refresh is real; this object's tag names no terrain, so it fails.
    {"a coloured area", {Sel(ElemKindPaint)}, {}, {43}, NoSections},
    {"an object that is none of these", {Sel(ElemKindPointMarker)},
     {}, {52}, NoSections},
    {"a road and a plateau", {Sel(ElemKindRoad), Sel(ElemKindPlateau)},
     {}, {52}},
    {"road sections unreadable", {Sel(ElemKindRoad), BareRoadPart}, {}, {10}},
};

using terrain_meshes::DrawTerrainMesh;
using terrain_meshes::TerrainMesh;

// A terrain mesh the stand-in draws and tags, with heights 2 to 4.
TerrainMesh SmallTerrain()
{
    TerrainMesh mesh;
    mesh.corners = {{0, 0, 2}, {20, 0, 3}, {20, 15, 4}, {0, 15, 2.5}};
    mesh.skirt = -1.0;
    return mesh;
}

bool SameGuid(const API_Guid& a, const API_Guid& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

std::string IndexOf(const API_Guid& guid, const std::vector<API_Guid>& guids)
{
    for (size_t i = 0; i < guids.size(); ++i)
        if (SameGuid(guids[i], guid))
            return std::to_string(i);
    return "?";
}

Int32 RoadPartIndex()
{
    return FindLibPartIndexByName(MV_String("GX3_ROAD", MV_EncodingSystem), 4);
}

std::string Render(const FakeCall& call, const std::vector<API_Guid>& guids)
{
    std::string text = call.operation;
    {
        text += " [";
        for (size_t i = 0; i < call.ids.size(); ++i)
            text += (i > 0 ? "," : "") + IndexOf(call.ids[i], guids);
        text += "]";
    }
    if (call.hasTerrain)
        text += " @" + IndexOf(call.terrain, guids);
    if (call.value != -1)
        text += " =" + (call.value == RoadPartIndex() ? std::string("road")
                                                      : std::to_string(call.value));
    return text;
}

class ComputeAllTest : public InProcessAddOn {
protected:
    void TearDown() override
    {
        ResetFakes();
        AskBeforeComputeAll = true;
        InProcessAddOn::TearDown();
    }
    static API_Guid Add(const Elem& e)
    {
        if (e.type == API_MeshID && e.kind == ElemKindTerrain) {
            TerrainMesh mesh;
            mesh.corners = {{512000, 6600000, 2}, {512020, 6600000, 3}, {512020, 6600015, 4}};
            mesh.skirt = ShallowSkirt;
            return DrawTerrainMesh(mesh);
        }
        if (e.section) {
            API_Guid placed = APINULLGuid;
            std::string error;
            StandIn::UserAction("place", [&] {
                placed = StandIn::PlaceObject(u"GX3_ROAD", {512005, 6600005, 0},
                                              {{"sezione", "1"}}, &error);
                return !(placed == APINULLGuid);
            });
            EXPECT_EQ(error, "");
            return placed;
        }
        API_Element element = project_builders::Record(e.type);
        if (e.part != nullptr)
            element.object.libInd = FindLibPartIndexByName(MV_String(e.part, MV_EncodingSystem), 4);
        API_Elem_Head head{};
        head.typeID = e.type;
        head.guid = StandIn::AddElement(element, true);
        if (e.kind != 0) {
            ElemInfo info;
            EXPECT_TRUE(StandIn::UserAction("tag", [&] { return WriteElemTag(info, e.kind, head); }));
        }
        return head.guid;
    }
};

TEST_F(ComputeAllTest, DataUpdateRecomputesWhatTheSelectionHolds)
{
    for (const Row& row : Rows) {
        SCOPED_TRACE(row.name);
        ServeResources();
        ResetFakes();
        AskBeforeComputeAll = true;
        std::vector<API_Guid> guids;
        std::vector<API_Guid> selection;
        for (const Elem& e : row.project) {
            guids.push_back(Add(e));
            if (e.selected)
                selection.push_back(guids.back());
        }
        StandIn::SetSelection(selection);
        // The update question is answered by the scripted user: 0 Yes, 1 Yes with the box
        // ticked, 2 No, 3 No with the box ticked.
        bool answered = false;
        for (const auto& [operation, results] : row.results)
            for (const Int32 result : results) {
                if (std::string(operation) != "UpdateProjectDlg") {
                    QueueFakeResult(operation, result);
                    continue;
                }
                const char* steps[] = {"click 1", "click 5; click 1", "click 2", "click 5; click 2"};
                Answer(std::string("dialog 32574: ") + steps[result]);
                answered = true;
            }
        const bool asked = std::find(row.calls.begin(), row.calls.end(), "UpdateProjectDlg") !=
                           row.calls.end();
        if (asked && !answered)
            Answer("dialog 32574: click 1");
        for (size_t i = 0; i < row.shown.size(); ++i)
            Answer("alert");
        GlobalSettingsCls settings;
        settings.Reset();
        if (row.changeFails)
            StandIn::InjectElementErrorAfter(0, StandIn::ElementOperation::Change, APIERR_GENERAL);
        std::vector<std::string> refreshes;
        for (Int32 i = 0; i < row.presses; ++i) {
            DoComputeAll(settings);
            std::string deepened;
            for (size_t t = 0; t < guids.size(); ++t) {
                API_Element mesh{};
                if (!StandIn::GetElement(guids[t], &mesh) || mesh.header.typeID != API_MeshID ||
                    mesh.mesh.skirtLevel == ShallowSkirt)
                    continue;
                EXPECT_DOUBLE_EQ(mesh.mesh.skirtLevel, 1.0 - 2.0) << "1 below the lowest point";
                deepened += (deepened.empty() ? "" : ",") + std::to_string(t);
                EXPECT_TRUE(StandIn::UserAction("shallow again", [&] {
                    mesh.mesh.skirtLevel = ShallowSkirt;
                    API_Element mask;
                    std::memset(&mask, 0, sizeof(mask));
                    std::memset(&mask.mesh.skirtLevel, 0xFF, sizeof(mask.mesh.skirtLevel));
                    return ACAPI_Element_ChangeParameters(&mesh.header, 1, &mesh, nullptr,
                                                          &mask) == NoError;
                }));
            }
            if (!deepened.empty())
                refreshes.push_back("RefreshTerrains [" + deepened + "]");
        }
        StandIn::StopElementErrors();

        std::vector<std::string> calls;
        std::vector<std::string> shown;
        for (const StandIn::ShownDialog& dialog : StandIn::ShownDialogs()) {
            if (dialog.alert)
                shown.push_back(dialog.largeText);
            else if (dialog.id == 32574)
                calls.push_back("UpdateProjectDlg");
        }
        calls.insert(calls.end(), refreshes.begin(), refreshes.end());
        for (const FakeCall& call : FakeCalls())
            calls.push_back(Render(call, guids));
        EXPECT_EQ(calls, row.calls);
        std::vector<std::string> expected;
        for (const Int32 message : row.shown) {
            const MV_String text = LoadResString(32521, Int16(message));
            std::string utf8;
            for (UInt32 i = 0; i < text.length; ++i)
                utf8.push_back(text.GetCharAt(i));
            expected.push_back(utf8);
        }
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(StandIn::TakeScenarioFailures(), std::vector<std::string>{});
        EXPECT_EQ(settings.SelectedEntityCount, Int32(selection.size()));
        EXPECT_EQ(AskBeforeComputeAll, row.askAfter);
    }
}

TEST_F(ComputeAllTest, ObstacleDisplayGoesToThreeSections)
{
    GlobalSettingsCls settings;
    settings.Reset();
    SetObstacleDisplay(settings, 1, 7, 4);
    const struct {
        UInt32 section;
        Int16 first;
    } targets[] = {{SettingsSection_Road, 13}, {SettingsSection_General, 1},
                   {SettingsSection_Plateau, 14}};
    for (const auto& target : targets) {
        EXPECT_EQ(settings.GetSettingInt(target.section, target.first), 1) << target.section;
        EXPECT_EQ(settings.GetSettingInt(target.section, Int16(target.first + 1)), 7);
        EXPECT_EQ(settings.GetSettingInt(target.section, Int16(target.first + 2)), 4);
    }
}

// --- contour lines ---------------------------------------------------------------------------

std::string Utf8(const MV_String& text)
{
    return text.buffer == nullptr ? std::string() : StandIn::ToUtf8(std::u16string(text.buffer));
}

// The contour objects of a terrain: objects tagged kind 5 naming the terrain's identity.
std::vector<API_Guid> ContourObjectsOf(const API_Guid& terrain)
{
    API_Element mesh{};
    ElemInfo terrainInfo;
    std::vector<API_Guid> found;
    if (!StandIn::GetElement(terrain, &mesh) ||
        !ReadElemTagFields(terrainInfo, ElemKindTerrain, mesh, false))
        return found;
    for (const API_Guid& guid : StandIn::ElementList(API_ObjectID)) {
        API_Elem_Head head{};
        head.typeID = API_ObjectID;
        head.guid = guid;
        ElemInfo info;
        if (ReadElemTagDirect(info, ElemKindContourLines, head) &&
            CompareText(info.contourTerrainName, 0, terrainInfo.name, 0, 0) == 0)
            found.push_back(guid);
    }
    return found;
}

// A number or text parameter of a placed object, read through its memo.
struct ObjectParams {
    explicit ObjectParams(const API_Guid& guid)
    {
        std::memset(&memo, 0, sizeof(memo));
        EXPECT_EQ(ACAPI_Element_GetMemo(guid, &memo, SiteObjectMemoMask), NoError);
        list.Attach(memo.params);
    }
    ~ObjectParams()
    {
        list.Attach(nullptr);
        ACAPI_DisposeElemMemoHdls(&memo);
    }
    double Number(const char* name) { return list.GetRealByName(MV_String(name)); }
    std::string Text(const char* name)
    {
        MV_String out;
        list.GetStringByName(out, name);
        return Utf8(out);
    }
    API_ElementMemo memo;
    LPParamList list;
};

// The rebuild runs for real: a tagged terrain gets one contour object over its frozen model, a
// second rebuild replaces it keeping its settings and mode values, a mesh without the terrain
// tag gets none.
TEST_F(ComputeAllTest, ContourLinesRebuiltFromTheTerrain)
{
    TerrainMesh mesh = SmallTerrain();
    const API_Guid terrainGuid = DrawTerrainMesh(mesh);
    API_Element terrain{};
    ASSERT_TRUE(StandIn::GetElement(terrainGuid, &terrain));
    GlobalSettingsCls settings;
    settings.contour.SetDefaults();
    settings.contour.step = 0.5;
    ASSERT_TRUE(StandIn::UserAction("refresh", [&] {
        RefreshContourLines(terrain, nullptr, settings);
        return true;
    }));
    const std::vector<API_Guid> first = ContourObjectsOf(terrainGuid);
    ASSERT_EQ(first.size(), 1u);
    ElemInfo terrainInfo;
    ASSERT_TRUE(ReadElemTagFields(terrainInfo, ElemKindTerrain, terrain, false));
    std::string id = Utf8(terrainInfo.name);
    id.erase(id.find('_'), 1);
    const std::string name = std::string("CL0000000000000000000000000000000000000000000")
                                 .substr(0, 45 - id.size()) + id;
    {
        ObjectParams p(first[0]);
        EXPECT_EQ(p.Text("macro_name"), name);
        EXPECT_EQ(p.Number("scarpate"), 1.0);
        EXPECT_EQ(p.Number("passo"), 0.5);
        EXPECT_DOUBLE_EQ(p.Number("A"), 20.0);
        EXPECT_DOUBLE_EQ(p.Number("B"), 15.0);
        EXPECT_EQ(p.Number("language"), LanguageIndex + 1.0);
    }
    EXPECT_EQ(FindLibPartIndexByName(MV_String(name.c_str()), 4) > 0, true);

    // The second rebuild keeps the first object's settings, not the defaults.
    settings.contour.step = 2.0;
    ASSERT_TRUE(StandIn::UserAction("refresh", [&] {
        RefreshContourLines(terrain, nullptr, settings);
        return true;
    }));
    const std::vector<API_Guid> second = ContourObjectsOf(terrainGuid);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_FALSE(SameGuid(second[0], first[0]));
    ObjectParams p(second[0]);
    EXPECT_EQ(p.Number("passo"), 0.5);
    EXPECT_EQ(p.Text("macro_name"), name);
    EXPECT_EQ(p.Number("scarpate"), 1.0);

    mesh.tagged = false;
    const API_Guid plain = DrawTerrainMesh(mesh);
    API_Element untagged{};
    ASSERT_TRUE(StandIn::GetElement(plain, &untagged));
    const size_t objects = StandIn::ElementList(API_ObjectID).size();
    RefreshContourLines(untagged, nullptr, settings);
    EXPECT_EQ(StandIn::ElementList(API_ObjectID).size(), objects);
}

// Contour objects name their terrain by its identity text: "=" is the terrain's own, "=+" the
// same with one more character, "=-" with one less.
TEST_F(ComputeAllTest, ContourObjectOfATerrain)
{
    struct Case {
        const char* name;
        std::vector<const char*> contourFor;  // the contour objects' terrain names
        Int32 window;
        bool expected;
    };
    const Case cases[] = {
        {"its object", {"South", "="}, APIWind_FloorPlanID, true},
        {"others only", {"South", "=+", "=-"}, APIWind_FloorPlanID, false},
        {"no object", {}, APIWind_FloorPlanID, false},
        {"from the 3D window", {"="}, APIWind_3DModelID, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServeResources();
        const auto tagged = [](Int16 type, Int32 kind, const ElemInfo& info) {
            API_Element element = project_builders::Record(type);
            API_Elem_Head head{};
            head.typeID = type;
            head.guid = StandIn::AddElement(element, true);
            EXPECT_TRUE(StandIn::UserAction("tag", [&] { return WriteElemTag(info, kind, head); }));
            return head.guid;
        };
        const API_Guid terrainGuid = tagged(API_MeshID, ElemKindTerrain, ElemInfo());
        API_Element terrain{};
        ASSERT_TRUE(StandIn::GetElement(terrainGuid, &terrain));
        ElemInfo terrainInfo;
        ASSERT_TRUE(ReadElemTagFields(terrainInfo, ElemKindTerrain, terrain, false));
        const MV_String& identity = terrainInfo.name;
        ASSERT_GT(identity.length, 1u);
        for (const std::string name : c.contourFor) {
            ElemInfo info;
            if (name == "=")
                info.contourTerrainName = identity;
            else if (name == "=-")
                info.contourTerrainName = identity.Substring(0, identity.length - 1);
            else if (name == "=+")
                info.contourTerrainName = identity + MV_String("0", MV_EncodingSystem);
            else
                info.contourTerrainName = MV_String(name.c_str(), MV_EncodingSystem);
            tagged(API_ObjectID, ElemKindContourLines, info);
        }
        if (c.window != APIWind_FloorPlanID) {
            ASSERT_TRUE(StandIn::ChangeWindow(c.window));
        }
        GlobalSettingsCls settings;
        EXPECT_EQ(ObjectWithTagIdExists(terrain, settings), c.expected);
        EXPECT_EQ(StandIn::CurrentDatabase(),
                  c.window == APIWind_3DModelID ? APIDb_3DModelID : APIDb_FloorPlanID);
    }
}

// The project conversion rebuilds, once it is done, the contour lines of each terrain that has
// a contour-lines object, through what Initialize installed; other meshes are left alone.
TEST_F(ComputeAllTest, ProjectConversionRebuildsTheContourLinesOfTerrainsWithAnObject)
{
    // What Initialize installs is taken back for the cases that follow.
    struct Uninstall {
        ~Uninstall()
        {
            FreeData();
            SetLibPartLookupServices(LibPartLookupServices());
            SetContourLinesRefresher(ContourLinesRefresher());
            SetContourDialogServices(ContourDialogServices());
        }
    } uninstall;
    ASSERT_EQ(Initialize(0), NoError);
    // Terrain identities end in the last digits of their number.
    const auto drawn = [](UInt64 number, bool isTerrain) {
        TerrainMesh mesh = SmallTerrain();
        mesh.number = number;
        mesh.tagged = isTerrain;
        return DrawTerrainMesh(mesh);
    };
    const std::vector<API_Guid> guids = {drawn(101, true), drawn(202, true), drawn(0, false)};
    API_Element first{};
    ASSERT_TRUE(StandIn::GetElement(guids[0], &first));

    // The first terrain's object is a real one, placed by a rebuild.
    GlobalSettingsCls settings;
    settings.contour.SetDefaults();
    ASSERT_TRUE(StandIn::UserAction("refresh", [&] {
        RefreshContourLines(first, nullptr, settings);
        return true;
    }));
    const std::vector<API_Guid> before = ContourObjectsOf(guids[0]);
    ASSERT_EQ(before.size(), 1u);

    ResetFakes();
    // In-process the add-on has no folder of its own: reinstalling its library after the
    // conversion leaves none active, and the user points the lookup at the build's.
    Answer("folder " GLEBIXON_BUILD_DIR "/VEQ_Library");
    ConvertProjectElements();
    // The first terrain's object was replaced by a new one; the second terrain, which has
    // none, got none.
    const std::vector<API_Guid> after = ContourObjectsOf(guids[0]);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_FALSE(SameGuid(after[0], before[0]));
    EXPECT_TRUE(ContourObjectsOf(guids[1]).empty());
    EXPECT_EQ(StandIn::PendingDialogAnswers(), 0u);
}

// --- the library language ------------------------------------------------------------------

// The localizer part holds the language index + 1; the parts are a copy of the build's library.
TEST_F(ComputeAllTest, LibraryLanguageWrittenWhenItChanged)
{
    const std::filesystem::path library = prefs_ / "library";
    std::filesystem::copy(GLEBIXON_BUILD_DIR "/VEQ_Library", library);
    const std::filesystem::path partFile = library / "GX3_Localizator.gsm";
    struct Case {
        const char* name;
        Int16 previous;
        Int16 current;
        Int16 stored;  // the part's "language" afterwards
        Int32 rebuilds;
    };
    const Case cases[] = {
        {"changed to German", 1, 3, 4, 1},
        {"changed to Italian", 3, 0, 1, 1},
        {"unchanged: the part is not touched", 5, 5, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandIn::ResetHost();
        ASSERT_TRUE(StandIn::AddLibraryFolder(library.string()));
        const auto written = std::filesystem::last_write_time(partFile);
        const Int32 rebuilds = StandIn::Rebuilds();
        LanguageIndex = c.current;
        GlobalSettingsCls settings;
        SetLibraryLanguage(settings, c.previous);
        EXPECT_EQ(StandIn::Rebuilds() - rebuilds, c.rebuilds);
        if (c.rebuilds == 0) {
            EXPECT_EQ(std::filesystem::last_write_time(partFile), written);
        }
        const Int32 index =
            FindLibPartIndexByName(MV_String("GX3_Localizator", MV_EncodingSystem), 4);
        LocalizatorLP lp;
        API_AddParType** params = GetLibPartDefaultParams(index);
        lp.params.Attach(params);
        Int16 stored = -1;
        EXPECT_TRUE(lp.ExchangeShort(stored, 3, LPRead));
        EXPECT_EQ(stored, c.stored);
        lp.params.Attach(nullptr);
        ACAPI_DisposeAddParHdl(&params);
    }
}

// --- the road refresh ------------------------------------------------------------------------

constexpr Int32 UseNewSlope = 65;
constexpr Int32 SlopeIncFill = 18;
constexpr Int32 SlopeIncCut = 19;
constexpr Int32 Language = 64;
constexpr Int32 DepthFill = 66;
constexpr Int32 DepthCut = 67;

// A road object's values of the refresh.
struct RoadValues {
    Int16 useNewSlope;
    double incFill;
    double incCut;
    double depthFill;
    double depthCut;
    Int16 language;
};

struct RoadCase {
    const char* name;
    bool tagged;
    bool roadPart;             // an object of the road part (else of the wall part)
    const char* missing;       // a parameter the object lacks, or null
    RoadValues before;
    RoadValues after;
};

// LanguageIndex 3 while the refresh runs: the language written is 4.
const RoadCase RoadCases[] = {
    {"earlier road converted", true, true, nullptr, {0, 1.5, 2.5, 0.0, 0.0, 1},
     {1, 1.5, 2.5, 1.5, 2.5, 4}},
    {"current road untouched", true, true, nullptr, {1, 1.5, 2.5, 0.25, 0.5, 1},
     {1, 1.5, 2.5, 0.25, 0.5, 1}},
    {"road without its language parameter stays unconverted", true, true, "language",
     {0, 1.5, 2.5, 0.0, 0.0, 0}, {0, 1.5, 2.5, 0.0, 0.0, 0}},
    {"road without its cut depth stays unconverted", true, true, "slope_depth_cut",
     {0, 1.5, 2.5, 0.0, 0.0, 1}, {0, 1.5, 2.5, 0.0, 0.0, 1}},
    {"untagged object of the road part untouched", false, true, nullptr,
     {0, 1.5, 2.5, 0.0, 0.0, 1}, {0, 1.5, 2.5, 0.0, 0.0, 1}},
};

class RoadRefreshTest : public ComputeAllTest {
protected:
    static bool Exchange(RoadLP& lp, RoadValues& v, Int16 direction)
    {
        bool ok = lp.ExchangeShort(v.useNewSlope, UseNewSlope, direction);
        ok = lp.ExchangeReal(v.incFill, SlopeIncFill, direction) && ok;
        ok = lp.ExchangeReal(v.incCut, SlopeIncCut, direction) && ok;
        ok = lp.ExchangeReal(v.depthFill, DepthFill, direction) && ok;
        ok = lp.ExchangeReal(v.depthCut, DepthCut, direction) && ok;
        ok = lp.ExchangeShort(v.language, Language, direction) && ok;
        return ok;
    }
    // The object with the part's default parameters set to the case's values.
    static API_Guid AddRoad(const RoadCase& c)
    {
        const Int32 part = c.roadPart ? RoadPartIndex()
                                      : FindLibPartIndexByName(MV_String("GX3_WALL"), 4);
        API_Element element = project_builders::Record(API_ObjectID);
        element.object.libInd = part;
        API_ElementMemo memo;
        std::memset(&memo, 0, sizeof(memo));
        memo.params = GetLibPartDefaultParams(part);
        EXPECT_NE(memo.params, nullptr);
        RoadLP lp(ElemKindRoad);
        lp.params.Attach(memo.params);
        RoadValues values = c.before;
        EXPECT_TRUE(Exchange(lp, values, LPWrite));
        if (c.missing != nullptr) {
            const Int32 at = lp.params.FindParamIndex(MV_String(c.missing));
            EXPECT_GE(at, 0);
            std::strcpy(lp.params.Record(at)->name, "renamed");
        }
        lp.params.Attach(nullptr);
        API_Guid guid = APINULLGuid;
        EXPECT_TRUE(StandIn::UserAction("place", [&] {
            if (ACAPI_Element_Create(&element, &memo) != NoError)
                return false;
            guid = element.header.guid;
            ElemInfo info;
            return !c.tagged || WriteElemTag(info, ElemKindRoad, element.header);
        }));
        ACAPI_DisposeAddParHdl(&memo.params);
        return guid;
    }
    static RoadValues Read(const API_Guid& guid)
    {
        RoadValues v{-1, -1, -1, -1, -1, -1};
        API_ElementMemo memo;
        std::memset(&memo, 0, sizeof(memo));
        EXPECT_EQ(ACAPI_Element_GetMemo(guid, &memo, SiteObjectMemoMask), NoError);
        RoadLP lp(ElemKindRoad);
        lp.params.Attach(memo.params);
        Exchange(lp, v, LPRead);
        lp.params.Attach(nullptr);
        ACAPI_DisposeElemMemoHdls(&memo);
        return v;
    }
};

TEST_F(RoadRefreshTest, EarlierRoadsConvertedInOneStep)
{
    std::vector<API_Guid> guids;
    for (const RoadCase& c : RoadCases)
        guids.push_back(AddRoad(c));
    LanguageIndex = 3;
    const Int32 undoBefore = StandIn::UndoDepth();
    GlobalSettingsCls settings;
    RefreshRoadObjects(settings);
    EXPECT_EQ(StandIn::UndoDepth(), undoBefore + 1);
    for (size_t i = 0; i < guids.size(); ++i) {
        const RoadCase& c = RoadCases[i];
        SCOPED_TRACE(c.name);
        const RoadValues v = Read(guids[i]);
        EXPECT_EQ(v.useNewSlope, c.after.useNewSlope);
        EXPECT_DOUBLE_EQ(v.depthFill, c.after.depthFill);
        EXPECT_DOUBLE_EQ(v.depthCut, c.missing != nullptr && std::string(c.missing) ==
                                                 "slope_depth_cut" ? -1.0 : c.after.depthCut);
        EXPECT_EQ(v.language, c.missing != nullptr && std::string(c.missing) == "language"
                                  ? -1 : c.after.language);
        EXPECT_DOUBLE_EQ(v.incFill, c.after.incFill);
        EXPECT_DOUBLE_EQ(v.incCut, c.after.incCut);
    }
    // The missing operators layer is made hidden in the same step, which one undo takes back
    // with the roads.
    EXPECT_EQ(layer_builders::LayerStatus("GX_Operators"), APILay_Hidden | APILay_Flag16);
    EXPECT_EQ(StandIn::TakeScenarioFailures(), std::vector<std::string>{});
    ASSERT_TRUE(StandIn::Undo());
    EXPECT_EQ(layer_builders::LayerStatus("GX_Operators"), -1);
    EXPECT_EQ(Read(guids[0]).useNewSlope, RoadCases[0].before.useNewSlope);
}

TEST_F(RoadRefreshTest, NothingToRefresh)
{
    struct Case {
        const char* name;
        bool withCurrentRoad;
    };
    const Case cases[] = {{"no road objects", false}, {"only current roads", true}};
    // The operators layer as the palette left it, locked by the user, with a bit of the host's.
    const Int16 status = APILay_Hidden | APILay_Locked | APILay_Flag16 | 0x0100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServeResources();
        const Int16 layer = layer_builders::AddLayer("GX_Operators", status);
        if (c.withCurrentRoad)
            AddRoad(RoadCases[1]);
        const Int32 undoBefore = StandIn::UndoDepth();
        GlobalSettingsCls settings;
        RefreshRoadObjects(settings);
        // With a road the layer is shown for the step and given back its status: no change.
        EXPECT_EQ(StandIn::UndoDepth(), undoBefore);
        EXPECT_EQ(layer_builders::LayerStatus(layer), status);
    }
}

}  // namespace
