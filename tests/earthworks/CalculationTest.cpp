// tests/earthworks/CalculationTest.cpp - the volume calculation's bookkeeping on the stand-in:
// which operators get a row, in which role and order, the terrain and earthwork texts, dead
// operators, the copy that never outlives the command, and the progress window.
#include "tests/earthworks/CalculationFixture.h"

#include "terrain/TerrainServices.h"

#include "StandInModel.h"
#include "StandInProgress.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using namespace calculation_fixture;
using Spot = terrain_shapes::Place;

// A plane z = 10 + 0.02 (x - x0) - 0.01 (y - y0) over 100 x 80 with its corner at (x0, y0).
terrain_shapes::Terrain Plane(const Spot& at)
{
    terrain_shapes::Terrain t;
    terrain_shapes::Contour outline;
    for (auto [dx, dy] : {std::pair{0.0, 0.0}, {100.0, 0.0}, {100.0, 80.0}, {0.0, 80.0}})
        outline.push_back({at.x0 + dx, at.y0 + dy, 10.0 + 0.02 * dx - 0.01 * dy});
    t.contours.push_back(outline);
    t.level = 0.0;
    t.skirt = 10.0;
    return t;
}

PlateauShape Flat(const Spot& at, double x0, double y0, double x1, double y1, double level,
                  const char* id)
{
    PlateauShape s;
    s.outline = Rectangle(at.x0 + x0, at.y0 + y0, at.x0 + x1, at.y0 + y1);
    s.level = level;
    s.id = id;
    return s;
}

std::vector<API_Guid> Operators(const API_Element& terrain)
{
    GSHandle links = nullptr;
    Int32 count = 0;
    std::vector<API_Guid> out;
    if (ACAPI_Element_SolidLink_GetOperators(terrain.header.guid, &links, &count) == NoError)
        for (Int32 i = 0; i < count; ++i)
            out.push_back(reinterpret_cast<API_SolidLinkInfo*>(*links)[i].operatorGuid);
    BMKillHandle(&links);
    return out;
}

class CalculationTest : public CalculationFixture {};

// No earthwork: the list handed on is empty and the result 0; the copy leaves no element, no
// undo entry, and the own-creation flag is down again.
TEST_F(CalculationTest, WithoutEarthworksTheListIsEmptyAndNothingRemains)
{
    const API_Element terrain = MakeTerrain(Plane(terrain_shapes::kPlaces[0]));
    const size_t meshes = StandIn::ElementList(API_MeshID).size();
    const Int32 undo = StandIn::UndoDepth();
    StandIn::ResetProgress();
    EXPECT_EQ(Calculate(terrain), 0);
    EXPECT_EQ(HandedCount(), 1);
    EXPECT_TRUE(HandedRows().empty());
    EXPECT_EQ(StandIn::ElementList(API_MeshID).size(), meshes);
    EXPECT_EQ(StandIn::UndoDepth(), undo);
    EXPECT_FALSE(CreatingOwnElements);
    // Four phases, each "Please wait...".
    const auto windows = StandIn::ProgressWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].title, "Glebixon");
    EXPECT_EQ(windows[0].phaseCount, 4);
    ASSERT_EQ(windows[0].phases.size(), 4u);
    for (const auto& phase : windows[0].phases)
        EXPECT_EQ(phase.text, "Please wait...");
    EXPECT_FALSE(windows[0].open);
}

// The records sort by link time, then sub-time, whatever order the host lists them in.
TEST_F(CalculationTest, RecordsSortByTimeThenSubTime)
{
    struct Case {
        Int32 time;
        UInt32 subTime;
        int made;  // the order the links were made in
    };
    const Case cases[] = {{7, 2, 5}, {3, 0, 0}, {7, 0, 3}, {5, 9, 2}, {7, 1, 4}, {4, 4, 1},
                          {-2, 0, -1}};
    CalculationCls tool;
    for (const Case& c : cases) {
        CalculationData record;
        record.linkTime = c.time;
        record.linkSubTime = c.subTime;
        record.flags = c.made;
        tool.data.Insert(record, -1);
    }
    tool.SortCalculationData();
    ASSERT_EQ(tool.data.count, Int32(std::size(cases)));
    for (Int32 i = 0; i < tool.data.count; ++i)
        EXPECT_EQ(tool.data[i].flags, i - 1) << i;
}

// Two plateaus one after the other and a foreign operator between them: two rows, newest
// earthwork first, named by the earthwork, the terrain's ID cut to 15 characters; the foreign
// operator has no row. Near the origin and at projected coordinates.
TEST_F(CalculationTest, EachEarthworkHasOneRowAndForeignOperatorsNone)
{
    for (const Spot& at : terrain_shapes::kPlaces) {
        SCOPED_TRACE(at.name);
        StandIn::NewProject();
        const API_Element terrain =
            MakeTerrain(Plane(at), "TERRAIN_ID_LONGER_THAN_FIFTEEN");
        MakePlateau(terrain, Flat(at, 10, 10, 30, 30, 10.3, "FIRST_PLATEAU_WITH_A_LONG_NAME"));
        // An untagged object linked as an operator acts but is no earthwork.
        const API_Element foreign = PlaceBody(terrain, Flat(at, 50, 50, 60, 60, 11.0, "X"), "cut");
        Link(terrain, foreign, APICode("SSUU"));
        MakePlateau(terrain, Flat(at, 60, 10, 80, 30, 10.9, "SECOND"));
        ASSERT_EQ(Calculate(terrain), 0);
        ASSERT_EQ(HandedRows().size(), 2u);
        EXPECT_EQ(Str(HandedRows()[0].name), "SECOND");
        EXPECT_EQ(Str(HandedRows()[1].name), "FIRST_PLATEAU_WITH_A_LONG_NAME");
        for (const CalculationVolume& v : HandedRows()) {
            EXPECT_EQ(IdentifierOf(v), "TERRAIN_ID_LONG");
            EXPECT_DOUBLE_EQ(v.result, v.cut + v.fill);
        }
        // Every link stays on the terrain; the copy is gone.
        EXPECT_EQ(Operators(terrain).size(), 5u);
        EXPECT_EQ(StandIn::ElementList(API_MeshID).size(), 1u);
    }
}

// A plateau whose fill link failed is measured alone: its cut goes to its row and its fill is
// 0; the plateau made after it keeps its own pair, although the failed plateau's cut lies
// between the other's links and nothing lies where its fill would be. The rows add up to the
// copy's whole change.
TEST_F(CalculationTest, AnEarthworkWithoutItsPartnerIsMeasuredAlone)
{
    const Spot& at = terrain_shapes::kPlaces[0];
    const API_Element terrain = MakeTerrain(Plane(at));
    const double bare = Volume(terrain);
    MakePlateau(terrain, Flat(at, 10, 10, 30, 30, 9.5, "ALONE"), true, false);
    MakePlateau(terrain, Flat(at, 50, 40, 70, 60, 11.5, "PAIR"));
    const double carved = Volume(terrain);
    ASSERT_EQ(Calculate(terrain), 0);
    ASSERT_EQ(HandedRows().size(), 2u);
    const CalculationVolume& pair = HandedRows()[0];
    const CalculationVolume& alone = HandedRows()[1];
    EXPECT_EQ(Str(pair.name), "PAIR");
    EXPECT_EQ(Str(alone.name), "ALONE");
    EXPECT_EQ(alone.fill, 0.0);
    // Vertical sides on a plane: the volume between the plane and the level, the plane's height
    // at the square's centre times its area. ALONE at 9.5 lies wholly below the ground (9.9 to
    // 10.5), PAIR at 11.5 wholly above it (10.4 to 11.0).
    EXPECT_NEAR(alone.cut, -400.0 * (10.2 - 9.5), 1e-6 * 280.0);
    EXPECT_NEAR(pair.cut, 0.0, 1e-6 * 320.0);
    EXPECT_NEAR(pair.fill, 400.0 * (11.5 - 10.7), 1e-6 * 320.0);
    const double nets = alone.result + pair.result;
    EXPECT_NEAR(nets, carved - bare, 1e-6 * std::fabs(carved - bare));
}

// Links the host made at one time with rising sub-times sort into the order they were made:
// three overlapping plateaus linked under the host's time hold get the rows they get when each
// link has a time of its own (each measured on the terrain as the older ones left it, so the
// overlaps make the order matter).
TEST_F(CalculationTest, LinksOfOneTimeSortBySubTime)
{
    const Spot& at = terrain_shapes::kPlaces[1];
    std::vector<CalculationVolume> rows[2];
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "one time" : "own times");
        StandIn::NewProject();
        const API_Element terrain = MakeTerrain(Plane(at));
        StandIn::HoldLinkTime(held, 4);
        MakePlateau(terrain, Flat(at, 10, 10, 40, 40, 10.2, "FIRST"));
        MakePlateau(terrain, Flat(at, 25, 20, 55, 50, 10.6, "SECOND"));
        MakePlateau(terrain, Flat(at, 35, 5, 65, 35, 10.4, "THIRD"));
        StandIn::HoldLinkTime(false);
        const std::vector<StandIn::SolidLinkEntry> links =
            StandIn::SolidLinkEntries(terrain.header.guid);
        ASSERT_EQ(links.size(), 6u);
        for (size_t i = 0; i < links.size(); ++i) {
            EXPECT_TRUE(held ? links[i].time == links[0].time
                             : i == 0 || links[i].time > links[i - 1].time)
                << i;
            EXPECT_EQ(links[i].subTime, held ? UInt32(4 + i) : 0u) << i;
        }
        ASSERT_EQ(Calculate(terrain), 0);
        rows[held] = HandedRows();
    }
    ASSERT_EQ(rows[1].size(), 3u);
    ASSERT_EQ(rows[0].size(), 3u);
    const char* names[] = {"THIRD", "SECOND", "FIRST"};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(Str(rows[1][i].name), names[i]);
        EXPECT_EQ(Str(rows[0][i].name), names[i]);
        EXPECT_NEAR(rows[1][i].cut, rows[0][i].cut, 1e-9 * 900.0);
        EXPECT_NEAR(rows[1][i].fill, rows[0][i].fill, 1e-9 * 900.0);
    }
}

// An operator whose element is gone is unlinked from the terrain itself before the
// measurement; the others stay.
TEST_F(CalculationTest, DeadOperatorsAreUnlinkedFromTheTerrain)
{
    const Spot& at = terrain_shapes::kPlaces[0];
    const API_Element terrain = MakeTerrain(Plane(at));
    const Triple kept = MakePlateau(terrain, Flat(at, 10, 10, 30, 30, 10.3, "KEPT"));
    const Triple gone = MakePlateau(terrain, Flat(at, 50, 40, 70, 60, 10.9, "GONE"));
    ASSERT_EQ(StandIn::UserAction("delete", [&] {
                  return StandIn::DeleteElements({gone.cut.header.guid, gone.fill.header.guid,
                                                  gone.result.header.guid}) == NoError;
              }),
              true);
    ASSERT_EQ(Calculate(terrain), 0);
    ASSERT_EQ(HandedRows().size(), 1u);
    EXPECT_EQ(Str(HandedRows()[0].name), "KEPT");
    const std::vector<API_Guid> left = Operators(terrain);
    EXPECT_EQ(left, (std::vector<API_Guid>{kept.cut.header.guid, kept.fill.header.guid}));
}

// A copy that cannot be made fails the calculation: message 41, no rows handed on, nothing
// left in the project and no undo entry.
TEST_F(CalculationTest, AFailedCopyLeavesNothing)
{
    const Spot& at = terrain_shapes::kPlaces[0];
    const API_Element terrain = MakeTerrain(Plane(at));
    MakePlateau(terrain, Flat(at, 10, 10, 30, 30, 10.3, "P"));
    const size_t elements = StandIn::ElementList().size();
    const Int32 undo = StandIn::UndoDepth();
    StandIn::InjectElementErrorAfter(0, StandIn::ElementOperation::Create, APIERR_GENERAL);
    EXPECT_EQ(Calculate(terrain), 41);
    StandIn::StopElementErrors();
    EXPECT_EQ(HandedCount(), 0);
    EXPECT_EQ(StandIn::ElementList().size(), elements);
    EXPECT_EQ(StandIn::UndoDepth(), undo);
    EXPECT_FALSE(CreatingOwnElements);
    EXPECT_EQ(Operators(terrain).size(), 2u);
}

}  // namespace
