// tests/terrain/ChangeDispatcherTest.cpp - the change dispatcher on the stand-in: its routing of
// each batch to the upkeep steps, the terrains' site objects carried along with a drag, raised
// with the level and kept or deleted with deletions, and the triples kept whole; each user
// action and its upkeep undo as one step. Terrains lie at projected coordinates.
#include "tests/terrain/SiteFixture.h"
#include "tests/terrain/SiteInvariants.h"
#include "tests/terrain/TaggedProject.h"
#include "tests/terrain/TerrainMeshes.h"
#include "tests/testing/LayerBuilders.h"
#include "tests/testing/NearBytes.h"
#include "tests/testing/ProjectBuilders.h"

#include "common/Selection.h"
#include "hostcalls/ModelCalls.h"
#include "model/ElemTag.h"
#include "terrain/ChangeDispatcher.h"
#include "terrain/Layers.h"
#include "terrain/ResultTriples.h"
#include "terrain/TerrainMesh.h"
#include "terrain/TerrainServices.h"

#include "Project.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

using site_invariants::SiteInvariantsHold;
using site_invariants::TakeSiteSnapshot;

// What the hooks and the host's edit were asked, in order.
std::vector<std::string> Calls;
std::vector<API_Guid> Edited;
bool BuildingsAnswer = true;

template <const char* Name>
bool RecordingHook(Int32 code, MV_List<API_Elem_Head>& /*heads*/)
{
    Calls.push_back(std::string(Name) + " " + std::to_string(code));
    return std::string(Name) != "buildings" || BuildingsAnswer;
}
constexpr char Sections[] = "sections", Buildings[] = "buildings", Basins[] = "basins",
               Paints[] = "paints", Walls[] = "walls", RetainingWalls[] = "retaining";

// The host's edit as the stand-in gives it to the user: a drag moves, an elevation raises the
// objects' level.
GSErrCode TestEdit(API_Neig* refs, Int32 count, const EditParamsRec& pars)
{
    std::vector<API_Guid> guids;
    for (Int32 i = 0; i < count; ++i)
        guids.push_back(refs[i].guid);
    Edited.insert(Edited.end(), guids.begin(), guids.end());
    if (pars.typeID == APICode("DRAG"))
        return StandIn::MoveElements(guids, pars.endC.x, pars.endC.y);
    if (pars.typeID != APICode("ELEV"))
        return APIERR_GENERAL;
    for (const API_Guid& guid : guids) {
        API_Element element{};
        element.header.guid = guid;
        if (ACAPI_Element_Get(&element) != NoError)
            return APIERR_GENERAL;
        element.object.level += pars.endC.z;
        API_Element mask;
        std::memset(&mask, 0, sizeof(mask));
        std::memset(&mask.object.level, 0xFF, sizeof(mask.object.level));
        if (const GSErrCode err = ACAPI_Element_Change(&element, &mask, nullptr, 0, true))
            return err;
    }
    return NoError;
}

class ChangeDispatcher : public SiteFixture {
protected:
    void SetUp() override
    {
        SiteFixture::SetUp();
        SiteObjectHooks hooks;
        hooks.sections = RecordingHook<Sections>;
        hooks.buildings = RecordingHook<Buildings>;
        hooks.basins = RecordingHook<Basins>;
        hooks.paints = RecordingHook<Paints>;
        hooks.walls = RecordingHook<Walls>;
        hooks.retainingWalls = RecordingHook<RetainingWalls>;
        hooks.showMessage = [](Int16 message) {
            Calls.push_back("message " + std::to_string(message));
        };
        SetSiteObjectHooks(hooks);
        SetElementEditCall(TestEdit);
        Calls.clear();
        Edited.clear();
        BuildingsAnswer = true;
        CreatingOwnElements = false;
    }
    void TearDown() override
    {
        SetSiteObjectHooks(SiteObjectHooks());
        SetElementEditCall(nullptr);
        CreatingOwnElements = false;
        SiteFixture::TearDown();
    }

    static ElementEventRec Batch(Int32 code, std::initializer_list<API_Element> elements,
                                 std::initializer_list<API_Element> before = {})
    {
        ElementEventRec record;
        ResetElementEventRecord(record);
        record.code = code;
        for (const API_Element& e : elements)
            record.heads.Insert(e.header, -1);
        for (const API_Element& e : before)
            record.parents.Insert(e, -1);
        record.editPars.typeID = APICode("GENE");
        return record;
    }

    // The terrain dragged by (dx, dy) and its edit batch.
    static ElementEventRec Dragged(const API_Element& terrain, double dx, double dy)
    {
        EXPECT_EQ(StandIn::MoveElements({terrain.header.guid}, dx, dy), NoError);
        ElementEventRec record = Batch(4, {Reread(terrain)}, {terrain});
        record.editPars.typeID = APICode("DRAG");
        record.editPars.endC = {dx, dy, 0.0};
        return record;
    }

    // The terrain's level raised by dz through its settings and the change batch.
    static ElementEventRec Raised(const API_Element& terrain, double dz)
    {
        API_Element mesh = Reread(terrain);
        const API_Element before = mesh;
        mesh.mesh.level += dz;
        API_Element mask;
        std::memset(&mask, 0, sizeof(mask));
        std::memset(&mask.mesh.level, 0xFF, sizeof(mask.mesh.level));
        API_Elem_Head head = mesh.header;
        EXPECT_EQ(ACAPI_Element_ChangeParameters(&head, 1, &mesh, nullptr, &mask), NoError);
        return Batch(3, {mesh}, {before});
    }

    // The terrain deleted and the delete batch.
    static ElementEventRec Deleted(const API_Element& terrain)
    {
        EXPECT_EQ(StandIn::DeleteElements({terrain.header.guid}), NoError);
        return Batch(5, {terrain});
    }

    // The user's action and the dispatcher after it, in one step.
    template <typename Action>
    static void Act(Action action)
    {
        ASSERT_TRUE(StandIn::UserAction("act", [&] {
            ElementEventRec record = action();
            OnTerrainElementsChanged(record);
            return true;
        }));
    }

    // Two terrains side by side, each with its contour object.
    void TwoTerrainsWithContours()
    {
        first = Terrain(512000.0, 6600000.0);
        second = Terrain(513000.0, 6600000.0);
        contour = Site("GX3_CONTOURLINES", ElemKindContourLines, &first, 512010.0, 6600010.0);
        otherContour =
            Site("GX3_CONTOURLINES", ElemKindContourLines, &second, 513010.0, 6600010.0);
    }
    API_Element first{}, second{}, contour{}, otherContour{};
};

// The chain in its order for every code; nothing for codes outside 1 to 5 or batches of foreign
// elements only; an edit batch is not narrowed; a step answering false ends the chain.
TEST_F(ChangeDispatcher, RoutesEachBatchThroughTheChainInOrder)
{
    const API_Element terrain = Terrain(512000.0, 6600000.0);
    API_Element foreign = Place(nullptr);
    const std::vector<std::string> chain = {"sections", "buildings", "basins",
                                            "paints",   "walls",     "retaining"};
    const auto with = [&](Int32 code, size_t count) {
        std::vector<std::string> calls;
        for (size_t i = 0; i < count; ++i)
            calls.push_back(chain[i] + " " + std::to_string(code));
        return calls;
    };
    struct Case {
        const char* what;
        Int32 code;
        bool foreignOnly;
        bool buildingsAnswer;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"new", 1, false, true, with(1, 6)},
        {"copy", 2, false, true, with(2, 6)},
        {"change", 3, false, true, with(3, 6)},
        {"delete", 5, false, true, with(5, 6)},
        {"edit of a foreign element", 4, true, true, with(4, 6)},
        {"change of a foreign element", 3, true, true, {}},
        {"unknown code", 9, false, true, {}},
        {"code 0", 0, false, true, {}},
        {"code 6", 6, false, true, {}},
        {"buildings stop the chain", 3, false, false, with(3, 2)},
    };
    for (const Case& c : cases) {
        Calls.clear();
        BuildingsAnswer = c.buildingsAnswer;
        Act([&] {
            return c.foreignOnly ? Batch(c.code, {foreign}, {foreign})
                                 : Batch(c.code, {terrain}, {terrain});
        });
        EXPECT_EQ(Calls, c.expected) << c.what;
        EXPECT_FALSE(CreatingOwnElements) << c.what;
    }
}

// Host walls and slabs are never the add-on's own, whatever their user data holds: a change of
// them alone runs nothing, beside a terrain the chain runs.
TEST_F(ChangeDispatcher, HostWallsAndSlabsAreNotTheAddOnsOwn)
{
    const API_Element terrain = Terrain(512000.0, 6600000.0);
    for (const Int16 type : {Int16(API_WallID), Int16(API_SlabID)}) {
        SCOPED_TRACE(type);
        API_Element host = project_builders::Record(type);
        ASSERT_TRUE(StandIn::UserAction("draw", [&] {
            return StandIn::CreateStoredElement(&host, StandIn::StoredMemo()) == NoError;
        }));
        // A terrain's tag on it does not make it a terrain.
        ElemInfo info;
        ResetElemInfo(info);
        ASSERT_TRUE(StandIn::UserAction("tag", [&] {
            return WriteElemTag(info, ElemKindTerrain, host.header);
        }));
        Calls.clear();
        Act([&] { return Batch(3, {host}, {host}); });
        EXPECT_TRUE(Calls.empty());
        Act([&] { return Batch(3, {host, terrain}, {host, terrain}); });
        EXPECT_EQ(Calls.size(), 6u);
    }
}

// A retaining wall changed without its terrain is reported once the chain ran; with its terrain
// in the batch, or in an edit batch, it is not; a skirt switched back on is reported instead.
TEST_F(ChangeDispatcher, RetainingWallAndSkirtMessages)
{
    const API_Element terrain = Terrain(512000.0, 6600000.0);
    const API_Element wall =
        Site("GX3_RETAINING_WALL", ElemKindRetainingWall, &terrain, 512010.0, 6600010.0);
    const auto messages = [] {
        std::vector<std::string> shown;
        for (const std::string& call : Calls)
            if (call.rfind("message", 0) == 0)
                shown.push_back(call);
        return shown;
    };
    Act([&] { return Batch(3, {wall}, {wall}); });
    EXPECT_EQ(messages(), std::vector<std::string>{"message 53"});
    Calls.clear();
    Act([&] { return Batch(3, {wall, terrain}, {wall, terrain}); });
    EXPECT_TRUE(messages().empty());
    Calls.clear();
    Act([&] { return Batch(4, {wall}, {wall}); });
    EXPECT_TRUE(messages().empty());

    // The skirt hidden with the host's settings comes back, and only message 30 is shown.
    Calls.clear();
    Act([&] {
        API_Element mesh = Reread(terrain);
        const API_Element before = mesh;
        mesh.mesh.skirtDisplay = 0;
        API_Element mask;
        std::memset(&mask, 0, sizeof(mask));
        std::memset(&mask.mesh.skirtDisplay, 0xFF, sizeof(mask.mesh.skirtDisplay));
        API_Elem_Head head = mesh.header;
        EXPECT_EQ(ACAPI_Element_ChangeParameters(&head, 1, &mesh, nullptr, &mask), NoError);
        return Batch(3, {wall, mesh}, {wall, before});
    });
    EXPECT_EQ(messages(), std::vector<std::string>{"message 30"});
    EXPECT_EQ(Reread(terrain).mesh.skirtDisplay, 1);
}

// Dragging a terrain drags its contour object and the slope ranges once each, not the contour
// object of another terrain nor a freed result object; the drag and the upkeep undo together.
TEST_F(ChangeDispatcher, DraggingATerrainCarriesItsSiteObjectsAndUndoesInOneStep)
{
    TwoTerrainsWithContours();
    const API_Element slopes =
        Site("GX4_SLOPE_RANGE", ElemKindSlopeRange, nullptr, 512020.0, 6600020.0);
    const API_Element freed = Site("GX3_ROAD", ElemKindRoad, nullptr, 512030.0, 6600030.0,
                                   {{"operatore", 0, "result"}});
    const auto snapshot = TakeSiteSnapshot();
    const Int32 depth = StandIn::UndoDepth();

    Act([&] { return Dragged(first, 25.0, -40.0); });
    EXPECT_EQ(Pos(contour).x, 512035.0);
    EXPECT_EQ(Pos(contour).y, 6599970.0);
    EXPECT_EQ(Pos(slopes).x, 512045.0);
    EXPECT_EQ(Pos(otherContour).x, 513010.0);
    EXPECT_EQ(Pos(freed).x, 512030.0);
    EXPECT_EQ(Edited.size(), 2u) << "each carried object once";
    EXPECT_TRUE(SiteInvariantsHold(snapshot));

    EXPECT_EQ(StandIn::UndoDepth(), depth + 1);
    ASSERT_TRUE(StandIn::Undo());
    EXPECT_EQ(Pos(contour).x, 512010.0);
    EXPECT_EQ(Pos(slopes).x, 512020.0);
    EXPECT_EQ(Reread(first).header.guid, first.header.guid);
}

// Slope maps that name their terrain follow only it: a drag of one terrain moves its own and
// those that name no terrain (of earlier versions), a level change raises its own, a deletion
// deletes its own; those that name no terrain are never deleted with a terrain.
TEST_F(ChangeDispatcher, SlopeMapsFollowTheirOwnTerrain)
{
    TwoTerrainsWithContours();
    const API_Element own = Site("GX4_SLOPE_RANGE", ElemKindSlopeRange, &first, 0.0, 0.0);
    const API_Element others = Site("GX4_SLOPE_RANGE", ElemKindSlopeRange, &second, 0.0, 0.0);
    const API_Element old = Site("GX4_SLOPE_RANGE", ElemKindSlopeRange, nullptr, 0.0, 0.0);

    Act([&] { return Dragged(first, 25.0, -40.0); });
    EXPECT_EQ(Pos(own).x, 25.0);
    EXPECT_EQ(Pos(old).x, 25.0);
    EXPECT_EQ(Pos(others).x, 0.0);

    Act([&] { return Raised(second, 2.0); });
    EXPECT_DOUBLE_EQ(Reread(others).object.level, others.object.level + 2.0);
    EXPECT_DOUBLE_EQ(Reread(own).object.level, own.object.level);
    EXPECT_DOUBLE_EQ(Reread(old).object.level, old.object.level);

    Act([&] { return Deleted(second); });
    EXPECT_TRUE(Gone(others));
    EXPECT_FALSE(Gone(own));
    EXPECT_FALSE(Gone(old));
}

// A general edit of a terrain carries nothing.
TEST_F(ChangeDispatcher, AGeneralEditCarriesNothing)
{
    TwoTerrainsWithContours();
    Act([&] { return Batch(4, {first}, {first}); });
    EXPECT_TRUE(Edited.empty());
    EXPECT_EQ(Pos(contour).x, 512010.0);
}

// Raising a terrain's level raises the objects linked to it by as much, and only those.
TEST_F(ChangeDispatcher, RaisingATerrainRaisesItsObjects)
{
    TwoTerrainsWithContours();
    const API_Element building = Site("GX3_BUILDING", ElemKindBuilding, &first, 512040.0,
                                      6600040.0);
    const auto snapshot = TakeSiteSnapshot();
    Act([&] { return Raised(first, 2.0); });
    EXPECT_DOUBLE_EQ(Reread(contour).object.level, contour.object.level + 2.0);
    EXPECT_DOUBLE_EQ(Reread(building).object.level, building.object.level + 2.0);
    EXPECT_DOUBLE_EQ(Reread(otherContour).object.level, otherContour.object.level);
    EXPECT_TRUE(SiteInvariantsHold(snapshot, {}, {first.header.guid}));
}

// Deleting any element keeps what stands on the remaining terrains and the freed copies;
// deleting a terrain deletes what was built on it.
TEST_F(ChangeDispatcher, DeletionsDeleteOnlyWhatStoodOnADeletedTerrain)
{
    TwoTerrainsWithContours();
    const API_Element freed = Site("GX3_ROAD", ElemKindRoad, nullptr, 512030.0, 6600030.0,
                                   {{"operatore", 0, "result"}});
    API_Guid line = APINULLGuid;
    ASSERT_TRUE(StandIn::UserAction("line", [&] {
        line = StandIn::DrawElement(API_LineID, {{512000.0, 6600000.0, 0.0},
                                                 {512050.0, 6600050.0, 0.0}});
        return line != APINULLGuid;
    }));
    const auto snapshot = TakeSiteSnapshot();

    Act([&] {
        API_Element deleted = project_builders::Record(API_LineID);
        deleted.header.guid = line;
        EXPECT_EQ(StandIn::DeleteElements({line}), NoError);
        return Batch(5, {deleted});
    });
    EXPECT_FALSE(Gone(freed));
    EXPECT_FALSE(Gone(contour));
    EXPECT_TRUE(SiteInvariantsHold(snapshot));

    Act([&] { return Deleted(first); });
    EXPECT_TRUE(Gone(contour));
    EXPECT_FALSE(Gone(otherContour));
    EXPECT_FALSE(Gone(freed));
    EXPECT_TRUE(SiteInvariantsHold(snapshot, {first.header.guid}));
}

// A copied terrain gets a tag of its own; a copied contour object is deleted unless the add-on
// made it itself.
TEST_F(ChangeDispatcher, CopiesOfTerrainsAreRetaggedAndCopiedContourObjectsDeleted)
{
    const API_Element terrain = Terrain(6512000.0, 4600000.0);
    const API_Element copy = Terrain(6513000.0, 4600000.0);
    ElemInfo inherited;
    inherited.guid = terrain.header.guid;
    ASSERT_TRUE(StandIn::UserAction("copy tag", [&] {
        return WriteElemTag(inherited, ElemKindTerrain, copy.header);
    }));
    const API_Element copied =
        Site("GX3_CONTOURLINES", ElemKindContourLines, &copy, 6513010.0, 4600010.0);
    Act([&] { return Batch(2, {copy, copied}); });
    ElemInfo info;
    ASSERT_TRUE(ReadElemTagDirect(info, ElemKindTerrain, copy.header));
    EXPECT_EQ(Str(info.name).rfind(GuidText(copy.header.guid), 0), 0u) << Str(info.name);
    EXPECT_TRUE(Gone(copied));

    const API_Element own =
        Site("GX3_CONTOURLINES", ElemKindContourLines, &copy, 6513010.0, 4600010.0);
    CreatingOwnElements = true;
    Act([&] { return Batch(1, {own}); });
    EXPECT_FALSE(Gone(own));
    EXPECT_FALSE(CreatingOwnElements);
}

// The edit the add-on reads from an edit event, handed to the host's edit call for a twin of the
// edited element, gives the twin what the user's edit gave the element, and edits the twin
// itself (no copy is made).
TEST_F(ChangeDispatcher, TheCapturedEditReplayedOnATwinGivesTheUsersEdit)
{
    constexpr double X0 = 512000.0, Y0 = 6600000.0;
    struct Case {
        const char* name;
        API_EditPars pars;
    };
    const Case cases[] = {
        {"drag", StandIn::DragParams(3.0, -4.0)},
        {"rotate", StandIn::RotateParams(X0, Y0, std::numbers::pi / 3)},
        {"mirror in an axis away from the origin", StandIn::MirrorParams(X0 + 5, Y0, X0 + 9, Y0 + 7)},
        {"elevate", StandIn::ElevateParams(1.25)},
        {"stretch", StandIn::StretchParams(5.0, -2.0)},
        {"vertical stretch", StandIn::VerticalStretchParams(0.5)},
        {"resize", StandIn::ResizeParams(X0, Y0, 2.0)},
    };
    const StandIn::EditFence everything{X0 - 1000, Y0 - 1000, X0 + 1000, Y0 + 1000};
    static API_Guid user, twin;
    static bool replayed;
    ASSERT_EQ(ACAPI_Notify_InstallElementObserver([](const API_NotifyElementType* note) {
                  if (note->notifID != 4 || note->elemHead.guid != user)
                      return NoError;
                  ElementEventRec record;
                  ResetElementEventRecord(record);
                  CaptureEditParams(record);
                  API_Elem_Head head{};
                  head.typeID = API_MeshID;
                  head.guid = twin;
                  API_Neig neig;
                  EXPECT_TRUE(ElemHeadToNeig(&neig, head));
                  replayed = ACAPI_Element_Edit(&neig, 1, record.editPars) == NoError;
                  return NoError;
              }),
              NoError);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto draw = [&] {
            API_Guid guid = APINULLGuid;
            EXPECT_TRUE(StandIn::UserAction("draw", [&] {
                guid = StandIn::DrawElement(API_MeshID, {{X0 + 1, Y0 + 2, 100.0},
                                                         {X0 + 11, Y0 + 2, 101.0},
                                                         {X0 + 11, Y0 + 12, 102.0}});
                return guid != APINULLGuid;
            }));
            return guid;
        };
        user = draw();
        twin = draw();
        ASSERT_TRUE(StandIn::ObserveElement(user));
        const size_t elements = StandIn::ElementList().size();
        replayed = false;
        ASSERT_TRUE(StandIn::UserAction(c.name, [&] {
            return StandIn::EditElements({user}, c.pars, &everything) == NoError;
        }));
        EXPECT_TRUE(replayed);
        EXPECT_EQ(StandIn::ElementList().size(), elements) << "the twin itself is edited";
        const StandIn::StoredElement* a = StandIn::FindElement(user);
        const StandIn::StoredElement* b = StandIn::FindElement(twin);
        ASSERT_TRUE(a != nullptr && b != nullptr);
        API_Element ea = a->element, eb = b->element;
        ea.header = eb.header = API_Elem_Head{};
        near_bytes::ExpectDoublesNear(ea.bytes, eb.bytes, sizeof(API_Element), "record");
        for (const auto part : {StandIn::MemoCoords, StandIn::MemoLevelCoords}) {
            const auto& pa = a->memo.parts[part];
            const auto& pb = b->memo.parts[part];
            ASSERT_EQ(pa ? pa->size() : 0u, pb ? pb->size() : 0u);
            if (pa)
                near_bytes::ExpectDoublesNear(pa->data(), pb->data(), pa->size(), "memo");
        }
    }
    ACAPI_Notify_InstallElementObserver(nullptr);
}

class Triples : public ChangeDispatcher {
protected:
    void SetUp() override
    {
        ChangeDispatcher::SetUp();
        terrain = Terrain(512000.0, 6600000.0);
        // The three GUIDs are known only once placed: place, then tag each with all three.
        result = Site("GX3_ROAD", ElemKindRoad, &terrain, 512010.0, 6600010.0,
                      {{"operatore", 0, "result"}});
        fill = Site("GX3_ROAD", ElemKindRoad, &terrain, 512010.0, 6600010.0,
                    {{"operatore", 0, "fill"}});
        cut = Site("GX3_ROAD", ElemKindRoad, &terrain, 512010.0, 6600010.0,
                   {{"operatore", 0, "cut"}});
        for (const API_Element* body : {&result, &fill, &cut})
            Link(*body, result.header.guid, fill.header.guid, cut.header.guid);
    }
    void Link(const API_Element& body, const API_Guid& r, const API_Guid& f, const API_Guid& c)
    {
        LinkBody(ElemKindRoad, body, r, f, c, terrain.header.guid);
    }
    API_Element terrain{}, result{}, fill{}, cut{};
};

// Deleting the fill body deletes the rest of its road; a whole road stays.
TEST_F(Triples, DeletingOneBodyDeletesTheTriple)
{
    Act([&] { return Batch(5, {terrain}); });
    EXPECT_FALSE(Gone(result) || Gone(fill) || Gone(cut));
    Act([&] {
        EXPECT_EQ(StandIn::DeleteElements({fill.header.guid}), NoError);
        return Batch(5, {fill});
    });
    EXPECT_TRUE(Gone(result));
    EXPECT_TRUE(Gone(cut));
}

// Copied bodies: the result becomes a free copy without links, cut and fill copies go.
TEST_F(Triples, CopiesLeaveOnlyAFreeResult)
{
    Act([&] { return Batch(2, {result, cut}); });
    EXPECT_TRUE(Gone(cut));
    EXPECT_FALSE(Gone(fill));
    ASSERT_FALSE(Gone(result));
    EXPECT_EQ(Param(result, "IDresult"), "-1");
    EXPECT_EQ(Param(result, "IDterrain"), "-1");
    ElemInfo info;
    ASSERT_TRUE(ReadElemTagDirect(info, ElemKindRoad, result.header));
    EXPECT_EQ(GuidFromText(info.resultLink), APINULLGuid);
    EXPECT_EQ(GuidFromText(info.terrainLink), APINULLGuid);
}

// The result moved by the user takes its bodies along; bodies that do not name it back stay.
TEST_F(Triples, BodiesFollowTheirResultOnlyWhenTheyNameItBack)
{
    Act([&] {
        EXPECT_EQ(StandIn::MoveElements({result.header.guid}, 5.0, 7.0), NoError);
        return Batch(4, {result}, {result});
    });
    EXPECT_EQ(Pos(fill).x, 512015.0);
    EXPECT_EQ(Pos(cut).y, 6600017.0);

    Link(fill, cut.header.guid, fill.header.guid, cut.header.guid);
    Act([&] {
        EXPECT_EQ(StandIn::MoveElements({result.header.guid}, 5.0, 7.0), NoError);
        return Batch(4, {result}, {result});
    });
    EXPECT_EQ(Pos(fill).x, 512015.0);
    EXPECT_EQ(Pos(cut).x, 512015.0);
    EXPECT_TRUE(SyncCutFillResult(Reread(result), ElemKindRoad, false));
}

// After a deletion a terrain cut by plateaus takes the lowest of their levels at or below 0; a
// terrain cut only by the bodies of a road keeps its level.
TEST_F(Triples, PlateauLevelsSetTheTerrainLevelAndRoadsLeaveIt)
{
    const API_Element plain = Terrain(6512000.0, 4600000.0);
    const API_Element dug = Terrain(6513000.0, 4600000.0);
    const API_Element high = Site("GX3_PLATEAU", ElemKindPlateau, &dug, 6513010.0, 4600010.0,
                                  {{"operatore", 0, "fill"}, {"livello", -0.5}});
    const API_Element low = Site("GX3_PLATEAU", ElemKindPlateau, &dug, 6513020.0, 4600010.0,
                                 {{"operatore", 0, "cut"}, {"livello", -1.5}});
    ASSERT_TRUE(StandIn::UserAction("links", [&] {
        return ACAPI_Element_SolidLink_Create(plain.header.guid, cut.header.guid, APICode("SSUU"),
                                              1) == NoError &&
               ACAPI_Element_SolidLink_Create(dug.header.guid, high.header.guid, APICode("SSUU"),
                                              1) == NoError &&
               ACAPI_Element_SolidLink_Create(dug.header.guid, low.header.guid, APICode("SSUU"),
                                              1) == NoError;
    }));
    ASSERT_TRUE(StandIn::UserAction("level", [&] {
        API_Element mesh = Reread(plain);
        mesh.mesh.level = -3.25;
        API_Element mask;
        std::memset(&mask, 0, sizeof(mask));
        std::memset(&mask.mesh.level, 0xFF, sizeof(mask.mesh.level));
        API_Elem_Head head = mesh.header;
        return ACAPI_Element_ChangeParameters(&head, 1, &mesh, nullptr, &mask) == NoError;
    }));
    ASSERT_TRUE(StandIn::UserAction("levels", [&] {
        MV_List<API_Element> remaining;
        remaining.Insert(Reread(high), -1);
        remaining.Insert(Reread(low), -1);
        return UpdateTerrainLevels(ElemKindPlateau, remaining);
    }));
    EXPECT_EQ(Reread(plain).mesh.level, -3.25);
    EXPECT_EQ(Reread(dug).mesh.level, -1.5);
}

// A cut body alone selects its road's result; the triple of a result gathers its cut and fill.
TEST_F(Triples, PartnersAndResultSelection)
{
    MV_List<API_Element> objects;
    objects.Insert(cut, -1);
    ASSERT_TRUE(SelectResultObjects(objects, ElemKindRoad));
    ASSERT_EQ(objects.count, 1);
    EXPECT_EQ(objects[0].header.guid, result.header.guid);
    EXPECT_EQ(StandIn::Selection(), std::vector<API_Guid>{result.header.guid});

    MV_List<ElemData> triple;
    triple.Insert(ElemData{result, ElemKindRoad}, -1);
    ASSERT_TRUE(CollectCutFillResultTriple(triple));
    ASSERT_EQ(triple.count, 3);
    EXPECT_EQ(triple[1].element.header.guid, cut.header.guid);
    EXPECT_EQ(triple[2].element.header.guid, fill.header.guid);
    EXPECT_EQ(triple[2].kind, ElemKindRoad);
}

// --- the filters of the chain: walls reported, heads and their states kept, the last steps ---

// The messages the batch ended with.
std::vector<std::string> Messages()
{
    std::vector<std::string> shown;
    for (const std::string& call : Calls)
        if (call.rfind("message", 0) == 0)
            shown.push_back(call);
    return shown;
}

// A change batch of the elements, each with itself as its state before.
ElementEventRec ChangeOf(const std::vector<API_Element>& elements)
{
    ElementEventRec record;
    ResetElementEventRecord(record);
    record.code = 3;
    for (const API_Element& e : elements) {
        record.heads.Insert(e.header, -1);
        record.parents.Insert(e, -1);
    }
    record.editPars.typeID = APICode("GENE");
    return record;
}

// A changed retaining wall is reported unless its own terrain is in the batch, wherever that
// terrain stands and whatever other walls and terrains come with it, in either window; another
// site object is no retaining wall.
TEST_F(ChangeDispatcher, RetainingWallsAreReportedWithoutTheirOwnTerrain)
{
    const API_Element terrain = Terrain(512000.0, 6600000.0);
    const API_Element other = Terrain(513000.0, 6600000.0);
    const API_Element wall =
        Site("GX3_RETAINING_WALL", ElemKindRetainingWall, &terrain, 512010.0, 6600010.0);
    const API_Element otherWall =
        Site("GX3_RETAINING_WALL", ElemKindRetainingWall, &other, 513010.0, 6600010.0);
    const API_Element contours =
        Site("GX3_CONTOURLINES", ElemKindContourLines, &terrain, 512020.0, 6600020.0);
    struct Case {
        const char* what;
        std::vector<API_Element> batch;
        bool reported;
    };
    const Case cases[] = {
        {"the wall alone", {wall}, true},
        {"its terrain after it", {wall, terrain}, false},
        {"its terrain before it", {terrain, wall}, false},
        {"another terrain only", {wall, other}, true},
        {"another terrain's wall first", {otherWall, wall, terrain}, true},
        {"its terrain after another", {wall, other, terrain}, false},
        {"two walls with their terrains", {wall, otherWall, terrain, other}, false},
        {"a contour object", {contours}, false},
    };
    for (const Int32 window : {APIWind_FloorPlanID, APIWind_3DModelID}) {
        ASSERT_TRUE(StandIn::ChangeWindow(window));
        for (const Case& c : cases) {
            Calls.clear();
            Act([&] { return ChangeOf(c.batch); });
            EXPECT_EQ(Messages(), c.reported ? std::vector<std::string>{"message 53"}
                                             : std::vector<std::string>{})
                << c.what << " in window " << window;
        }
    }
    ASSERT_TRUE(StandIn::ChangeWindow(APIWind_FloorPlanID));
}

// A terrain raised behind a foreign element in the batch is paired with its own state before,
// whether the foreign element brought one (a changed mesh) or none (a new object).
TEST_F(ChangeDispatcher, ATerrainBehindAForeignElementKeepsItsStateBefore)
{
    TwoTerrainsWithContours();
    terrain_meshes::TerrainMesh plain;
    plain.corners = {{514000.0, 6600000.0, 90.0}, {514050.0, 6600000.0, 90.0},
                     {514050.0, 6600050.0, 90.0}};
    plain.tagged = false;
    const API_Element mesh = terrain_meshes::MeshRecord(terrain_meshes::DrawTerrainMesh(plain));
    API_Element meshBefore = mesh;
    meshBefore.mesh.level = mesh.mesh.level + 7.0;
    const API_Element object = Place(nullptr);
    // The terrain off level 0, so that no zeroed record passes for its state before.
    ASSERT_TRUE(StandIn::UserAction("level", [&] {
        Raised(first, 5.0);
        return true;
    }));
    const struct {
        const char* what;
        const API_Element& foreign;
        const API_Element* before;
    } cases[] = {{"a changed foreign mesh", mesh, &meshBefore},
                 {"a new foreign object", object, nullptr}};
    for (const auto& c : cases) {
        const double level = Reread(contour).object.level;
        Act([&] {
            const ElementEventRec raised = Raised(first, 2.0);
            ElementEventRec record = Batch(3, {c.foreign, Reread(first)});
            if (c.before != nullptr)
                record.parents.Insert(*c.before, -1);
            record.parents.Insert(raised.parents[0], -1);
            return record;
        });
        EXPECT_DOUBLE_EQ(Reread(contour).object.level, level + 2.0) << c.what;
        EXPECT_DOUBLE_EQ(Reread(otherContour).object.level, otherContour.object.level) << c.what;
    }
}

// Whichever way a batch ends (an unknown code, foreign elements only, the whole chain), the
// operators layer is there afterwards, hidden.
TEST_F(ChangeDispatcher, EveryBatchLeavesTheOperatorsLayer)
{
    const API_Element terrain = Terrain(512000.0, 6600000.0);
    const API_Element foreign = Place(nullptr);
    const struct {
        const char* what;
        Int32 code;
        const API_Element& element;
    } cases[] = {{"unknown code", 9, terrain}, {"foreign only", 3, foreign}, {"chain", 3, terrain}};
    for (const auto& c : cases) {
        ASSERT_EQ(layer_builders::LayerStatus("GX_Operators"), -1) << c.what;
        Act([&] { return Batch(c.code, {c.element}, {c.element}); });
        EXPECT_EQ(layer_builders::LayerStatus("GX_Operators"), OperatorsLayerStatus) << c.what;
        ASSERT_TRUE(StandIn::Undo()) << c.what;
    }
}

// A break line between the two positions, tagged.
API_Element BreakLine(API_Coord a, API_Coord b)
{
    API_Element line = project_builders::Record(API_LineID);
    line.line.begC = a;
    line.line.endC = b;
    return tagged_project::AddTagged(line, ElemKindBreakLine);
}

// The user's change as its own step.
void UserStep(const std::function<GSErrCode()>& change)
{
    ASSERT_TRUE(StandIn::UserAction("user", [&] { return change() == NoError; }));
}

// Survey points and break lines through the whole chain, each case on a square of four survey
// points of its own with a break line along its diagonal: the steps after the mesh step see the
// batch's hotspots and lines, each with its own state before.
TEST_F(ChangeDispatcher, SurveyPointsAndBreakLinesAreKeptInStep)
{
    using tagged_project::AddTagged;
    struct Square {
        API_Element a, b, c, d, line;
    };
    const auto square = [](double x, double y) {
        const auto point = [](double px, double py) {
            API_Element p = project_builders::Record(API_HotspotID);
            p.hotspot.pos = {px, py};
            return AddTagged(p, ElemKindPoint);
        };
        Square s;
        s.a = point(x, y);
        s.b = point(x + 30, y);
        s.c = point(x + 30, y + 40);
        s.d = point(x, y + 40);
        s.line = BreakLine(s.a.hotspot.pos, s.c.hotspot.pos);
        return s;
    };
    enum Outcome { Gone, Kept, Back };
    using Made = std::pair<ElementEventRec, API_Element>;
    struct Case {
        const char* what;
        bool own;
        Outcome outcome;
        // The user's change on the square at (x, y): its batch and the element looked at after.
        std::function<Made(const Square&, double, double)> change;
    };
    const Case cases[] = {
        {"a point copied onto another", false, Gone,
         [](const Square& s, double, double) {
             API_Element copy = project_builders::Record(API_HotspotID);
             copy.hotspot.pos = s.b.hotspot.pos;
             copy = AddTagged(copy, ElemKindPoint);
             return Made{Batch(2, {copy}), copy};
         }},
        {"a point dragged onto another", false, Back,
         [](const Square& s, double, double) {
             UserStep([&] { return StandIn::MoveElements({s.a.header.guid}, 30.0, 0.0); });
             return Made{Batch(4, {Reread(s.a), s.d}, {s.a, s.d}), s.a};
         }},
        {"a new line off the points", false, Gone,
         [](const Square& s, double x, double y) {
             const API_Element off = BreakLine(s.b.hotspot.pos, {x + 5, y + 5});
             return Made{Batch(1, {off}), off};
         }},
        {"the add-on's new line off the points", true, Kept,
         [](const Square& s, double x, double y) {
             const API_Element off = BreakLine(s.b.hotspot.pos, {x + 5, y + 5});
             return Made{Batch(1, {off}), off};
         }},
        {"a copied line off the points", false, Gone,
         [](const Square& s, double x, double y) {
             const API_Element off = BreakLine({x - 5, y}, s.d.hotspot.pos);
             return Made{Batch(2, {off}), off};
         }},
        {"a line's end dragged off its point", false, Back,
         [](const Square& s, double x, double y) {
             API_Element edited = s.line;
             edited.line.endC = {x + 3, y + 3};
             UserStep([&] {
                 API_Element mask{};
                 std::memset(static_cast<void*>(&mask.line.endC), 0xFF, sizeof(API_Coord));
                 return ACAPI_Element_Change(&edited, &mask, nullptr, 0, true);
             });
             return Made{Batch(4, {Reread(s.line), s.a}, {s.line, s.a}), s.line};
         }},
        {"a later line crossing the diagonal", false, Gone,
         [](const Square& s, double, double) {
             const API_Element crossing = BreakLine(s.b.hotspot.pos, s.d.hotspot.pos);
             return Made{ChangeOf({crossing}), crossing};
         }},
        {"the diagonal's point deleted", false, Gone,
         [](const Square& s, double, double) {
             UserStep([&] { return StandIn::DeleteElements({s.c.header.guid}); });
             return Made{Batch(5, {s.c}), s.line};
         }},
    };
    double x = 512000.0;
    const double y = 6600000.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        x += 1000.0;
        const Square s = square(x, y);
        const Made made = c.change(s, x, y);
        const API_Element& subject = made.second;
        Act([&] {
            CreatingOwnElements = c.own;
            return made.first;
        });
        EXPECT_FALSE(CreatingOwnElements);
        EXPECT_EQ(tagged_project::Exists(subject), c.outcome != Gone);
        if (c.outcome != Back)
            continue;
        const API_Element now = Reread(subject);
        if (subject.header.typeID == API_HotspotID) {
            EXPECT_EQ(now.hotspot.pos.x, subject.hotspot.pos.x);
        } else {
            EXPECT_EQ(now.line.endC.x, subject.line.endC.x);
            EXPECT_EQ(now.line.endC.y, subject.line.endC.y);
        }
    }
}

// --- copied contour objects in a pasted batch ---------------------------------------------------

// Every copy of a contour object in a pasted batch goes, the first of the batch as well as the
// last; the batch's other copies stay, a site object of another kind among them, and the batch
// runs on through the later steps. A copy the user cannot edit (its layer locked) is left alone.
TEST_F(ChangeDispatcher, EveryCopiedContourObjectGoesTheOtherCopiesStay)
{
    const API_Element terrain = Terrain(6512000.0, 4600000.0);
    const API_Element leading =
        Site("GX3_CONTOURLINES", ElemKindContourLines, &terrain, 6512010.0, 4600010.0);
    const API_Element slopes =
        Site("GX4_SLOPE_RANGE", ElemKindSlopeRange, &terrain, 6512020.0, 4600020.0);
    const API_Element plain = Place(nullptr);
    API_Element locked =
        Site("GX3_CONTOURLINES", ElemKindContourLines, &terrain, 6512040.0, 4600040.0);
    const API_Element trailing =
        Site("GX3_CONTOURLINES", ElemKindContourLines, &terrain, 6512030.0, 4600030.0);
    const Int16 layer = layer_builders::AddLayer("Locked copies", 0);
    ASSERT_TRUE(StandIn::UserAction("to the locked layer", [&] {
        API_Element mask{};
        std::memset(&mask.header.layer, 0xFF, sizeof(mask.header.layer));
        locked.header.layer = layer;
        API_Elem_Head head = locked.header;
        return ACAPI_Element_ChangeParameters(&head, 1, &locked, nullptr, &mask) == NoError;
    }));
    ASSERT_TRUE(StandIn::UserAction("lock", [&] {
        API_Attribute attribute{};
        attribute.header.typeID = API_LayerID;
        attribute.header.index = layer;
        if (ACAPI_Attribute_Get(&attribute) != NoError)
            return false;
        attribute.header.flags = APILay_Locked;
        return ACAPI_Attribute_Modify(&attribute) == NoError;
    }));
    Calls.clear();
    Act([&] { return Batch(2, {leading, slopes, plain, locked, trailing}); });
    EXPECT_TRUE(Gone(leading));
    EXPECT_TRUE(Gone(trailing));
    EXPECT_FALSE(Gone(locked));
    EXPECT_FALSE(Gone(slopes));
    EXPECT_FALSE(Gone(plain));
    EXPECT_FALSE(Gone(terrain));
    const std::vector<std::string> chain = {"sections 2", "buildings 2", "basins 2",
                                            "paints 2",   "walls 2",     "retaining 2"};
    EXPECT_EQ(Calls, chain);
}

// A copy whose model name the host refuses to clear stays, and the batch's upkeep stops there.
TEST_F(ChangeDispatcher, ACopyThatCannotBeClearedStopsTheBatch)
{
    const API_Element terrain = Terrain(6512000.0, 4600000.0);
    const API_Element copied =
        Site("GX3_CONTOURLINES", ElemKindContourLines, &terrain, 6512010.0, 4600010.0);
    Calls.clear();
    StandIn::InjectElementErrorAfter(0, StandIn::ElementOperation::Change, APIERR_GENERAL);
    Act([&] { return Batch(2, {copied}); });
    StandIn::StopElementErrors();
    EXPECT_FALSE(Gone(copied));
    EXPECT_EQ(Calls, std::vector<std::string>{"sections 2"});
}
}  // namespace
