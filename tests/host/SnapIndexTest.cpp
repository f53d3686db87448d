// tests/host/SnapIndexTest.cpp - the neighbour lookup through the snap grids against the walk.
//
// Random survey-sized projects at projected coordinates: hotspots, objects and lamps on shared
// spots (ties), short and long lines, fills with straight and arc edges and a hole, some
// elements in a section's database. After each kind of change (new elements, moves, a change of
// database, deletes, undo, redo, a project saved and opened again) clicks on and beside every
// snap place give the same neighbour record through the grids as by trying every element.
#include "Project.h"
#include "SnapIndex.h"
#include "StandIn.h"
#include "StandInInput.h"
#include "StandInProject.h"
#include "tests/testing/ScenarioFailures.h"
#include "tests/testing/StoredMemos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using stored_memos::BytesOf;
using StandIn::StoredMemo;

constexpr double X0 = 5.0e5;
constexpr double Y0 = 6.6e6;

class SnapIndexTest : public ::testing::Test {
protected:
    void SetUp() override { StandIn::ResetHost(); }
    void TearDown() override
    {
        scenario_failures::FailOnUnreported();
        StandIn::ResetHost();
    }

    API_Coord Spot()
    {
        // A fifth of the places are taken again, so that elements tie.
        if (!spots.empty() && std::uniform_int_distribution<int>(0, 4)(rng) == 0)
            return spots[std::uniform_int_distribution<size_t>(0, spots.size() - 1)(rng)];
        std::uniform_real_distribution<double> u(0.0, 200.0);
        const API_Coord c{X0 + u(rng), Y0 + u(rng)};
        spots.push_back(c);
        return c;
    }

    API_Guid Make(API_Element element, StoredMemo memo = {})
    {
        EXPECT_EQ(StandIn::CreateStoredElement(&element, std::move(memo)), NoError);
        return element.header.guid;
    }

    API_Guid MakeFill()
    {
        std::uniform_real_distribution<double> size(0.05, 30.0);
        const API_Coord o = Spot();
        const double w = size(rng);
        const double h = size(rng);
        std::vector<API_Coord> coords{{0, 0},           o,        {o.x + w, o.y}, {o.x + w, o.y + h},
                                      {o.x, o.y + h},   o,        {o.x + w / 4, o.y + h / 4},
                                      {o.x + w / 2, o.y + h / 4}, {o.x + w / 4, o.y + h / 2},
                                      {o.x + w / 4, o.y + h / 4}};
        std::vector<Int32> ends{0, 5, 9};
        std::uniform_real_distribution<double> angle(-6.0, 6.0);
        // Small and large bulges, a half turn, and a second record for one begin (the last
        // one counts).
        std::vector<API_PolyArc> arcs{{1, 2, angle(rng)}, {2, 3, 1e-9}, {3, 4, 3.14159},
                                      {1, 2, angle(rng)}, {6, 7, -0.4}};
        API_Element fill{};
        fill.header.typeID = API_HatchID;
        fill.hatch.poly.nCoords = 9;
        fill.hatch.poly.nSubPolys = 2;
        fill.hatch.poly.nArcs = Int32(arcs.size());
        StoredMemo memo;
        memo.parts[StandIn::MemoCoords] = BytesOf(coords);
        memo.parts[StandIn::MemoPends] = BytesOf(ends);
        memo.parts[StandIn::MemoArcs] = BytesOf(arcs);
        const API_Guid guid = Make(fill, std::move(memo));
        // Clicks also go to the middle of each edge, on its arc.
        for (const StandIn::HatchEdge& edge : StandIn::HatchEdges(*StandIn::FindElement(guid))) {
            if (edge.arcAngle == 0.0) {
                spots.push_back({(edge.a.x + edge.b.x) / 2, (edge.a.y + edge.b.y) / 2});
                continue;
            }
            double cx = 0.0;
            double cy = 0.0;
            double r = 0.0;
            StandIn::ArcCircle(edge.a, edge.b, edge.arcAngle, &cx, &cy, &r);
            const double mid = std::atan2(edge.a.y - cy, edge.a.x - cx) + edge.arcAngle / 2;
            spots.push_back({cx + r * std::cos(mid), cy + r * std::sin(mid)});
        }
        return guid;
    }

    void MakeSome(int count)
    {
        StandIn::BeginStep(u"make");
        for (int i = 0; i < count; ++i) {
            API_Element element{};
            const int kind = std::uniform_int_distribution<int>(0, 9)(rng);
            if (kind <= 3) {
                element.header.typeID = API_HotspotID;
                element.hotspot.pos = Spot();
            } else if (kind <= 5) {
                element.header.typeID = kind == 4 ? API_ObjectID : API_LampID;
                element.object.pos = Spot();
            } else if (kind <= 8) {
                element.header.typeID = API_LineID;
                element.line.begC = Spot();
                element.line.endC = kind == 8 ? Spot() : API_Coord{element.line.begC.x + 0.3,
                                                                    element.line.begC.y - 0.2};
            } else {
                guids.push_back(MakeFill());
                continue;
            }
            guids.push_back(Make(element));
        }
        StandIn::EndStep();
    }

    std::vector<API_Guid> Pick(size_t count)
    {
        std::vector<API_Guid> picked;
        for (size_t i = 0; i < count && !guids.empty(); ++i)
            picked.push_back(guids[std::uniform_int_distribution<size_t>(0, guids.size() - 1)(rng)]);
        return picked;
    }

    // Clicks on and within a few snap distances of every spot, and at random.
    void ExpectSameAnswers(const char* after)
    {
        std::uniform_real_distribution<double> near(-0.015, 0.015);
        std::uniform_real_distribution<double> far(0.0, 200.0);
        int found = 0;
        int clicks = 0;
        const auto click = [&](double x, double y) {
            const API_Neig indexed = StandIn::NeighbourAt(x, y);
            const API_Neig walked = StandIn::NeighbourAmongAll(x, y);
            ++clicks;
            found += indexed.neigID != APINeig_None ? 1 : 0;
            EXPECT_EQ(indexed.neigID, walked.neigID) << after << " at " << x << " " << y;
            EXPECT_TRUE(indexed.guid == walked.guid) << after << " at " << x << " " << y;
            EXPECT_EQ(indexed.inIndex, walked.inIndex) << after << " at " << x << " " << y;
            EXPECT_EQ(indexed.inPart, walked.inPart) << after << " at " << x << " " << y;
        };
        for (const API_Coord& c : spots) {
            click(c.x, c.y);
            click(c.x + near(rng), c.y + near(rng));
            click(c.x + 0.1 + near(rng), c.y + near(rng));
            click(c.x + near(rng) * 100.0, c.y + near(rng) * 100.0);
            click(X0 + far(rng), Y0 + far(rng));
        }
        EXPECT_GT(found, clicks / 5) << after;
    }

    std::mt19937_64 rng{20};
    std::vector<API_Coord> spots;
    std::vector<API_Guid> guids;
};

TEST_F(SnapIndexTest, GridsAnswerAsTheWalkThroughEveryChange)
{
    MakeSome(400);
    ExpectSameAnswers("made");
    MakeSome(100);
    ExpectSameAnswers("made more after a lookup");

    StandIn::BeginStep(u"move and change database");
    API_Guid section = APINULLGuid;
    section.time_low = 0x5EC7;
    for (const API_Guid& guid : Pick(60)) {
        StandIn::StoredElement* stored = StandIn::WritableElement(guid);
        ASSERT_NE(stored, nullptr);
        API_Element& e = stored->element;
        if (e.header.typeID == API_HotspotID)
            e.hotspot.pos = Spot();
        else if (e.header.typeID == API_LineID)
            e.line.endC = Spot();
        else
            stored->database = StandIn::DatabaseRef{APIDb_SectionID, section};
    }
    StandIn::EndStep();
    ExpectSameAnswers("moved");

    StandIn::BeginStep(u"delete");
    std::vector<API_Guid> gone = Pick(150);
    std::sort(gone.begin(), gone.end(), [](const API_Guid& a, const API_Guid& b) {
        return std::memcmp(&a, &b, sizeof(a)) < 0;
    });
    gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
    ASSERT_EQ(StandIn::DeleteStoredElements(gone), NoError);
    StandIn::EndStep();
    ExpectSameAnswers("deleted");

    ASSERT_TRUE(StandIn::Undo());
    ExpectSameAnswers("delete undone");
    ASSERT_TRUE(StandIn::Undo());
    ExpectSameAnswers("move undone");
    ASSERT_TRUE(StandIn::Redo());
    ASSERT_TRUE(StandIn::Redo());
    ExpectSameAnswers("redone");

    char folder[] = "/tmp/snap-index-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string file = std::string(folder) + "/survey.json";
    std::string error;
    ASSERT_TRUE(StandIn::SaveProjectFile(file, &error)) << error;
    StandIn::NewProject();
    EXPECT_EQ(StandIn::NeighbourAt(spots[0].x, spots[0].y).neigID, APINeig_None);
    ASSERT_TRUE(StandIn::OpenProjectFile(file, &error)) << error;
    ExpectSameAnswers("opened");
    std::remove(file.c_str());
    rmdir(folder);
}

// Deleting most of the elements one step each sweeps the store's tombstones, and undo brings
// elements back into the middle of the order, where ties are decided.
TEST_F(SnapIndexTest, ElementsBroughtBackByUndoKeepTheirPlaceInTies)
{
    const API_Coord spot{X0 + 12.5, Y0 + 7.25};
    std::vector<API_Guid> made;
    StandIn::BeginStep(u"make");
    for (int i = 0; i < 3000; ++i) {
        API_Element hotspot{};
        hotspot.header.typeID = API_HotspotID;
        hotspot.hotspot.pos = i % 3 == 0 ? spot : API_Coord{X0 + i * 0.5, Y0 - i * 0.25};
        made.push_back(Make(hotspot));
    }
    StandIn::EndStep();
    EXPECT_TRUE(StandIn::NeighbourAt(spot.x, spot.y).guid == made[0]);
    StandIn::BeginStep(u"delete");
    ASSERT_EQ(StandIn::DeleteStoredElements(std::vector<API_Guid>(made.begin(), made.end() - 3)),
              NoError);
    StandIn::EndStep();
    EXPECT_TRUE(StandIn::NeighbourAt(spot.x, spot.y).guid == made[2997]);
    ASSERT_TRUE(StandIn::Undo());
    EXPECT_TRUE(StandIn::NeighbourAt(spot.x, spot.y).guid == made[0]);
    spots = {spot};
    for (int i = 1; i < 300; i += 3)
        spots.push_back(API_Coord{X0 + i * 0.5, Y0 - i * 0.25});
    ExpectSameAnswers("undone");
}

// The grids alone, built up from empty: elements moved round after round, some taken out and
// put back, are found where they are and nowhere they were, each once, through the cells'
// growth and the passes that drop the keys of moved elements.
TEST(SnapGridsTest, MovedElementsAreFoundWhereTheyAreOnly)
{
    StandIn::SnapIndex grids;
    grids.Start();
    constexpr UInt32 count = 2000;
    std::vector<API_Guid> guids(count);
    std::vector<API_Coord> at(count);
    std::vector<bool> present(count, false);
    StandIn::StoredElement stored;
    std::memset(&stored.element, 0, sizeof(stored.element));
    stored.element.header.typeID = API_HotspotID;
    std::mt19937_64 rng{41};
    std::uniform_real_distribution<double> offset(0.0, 400.0);
    std::vector<StandIn::SnapEntry> found;
    const auto holds = [&](double x, double y, UInt32 i) {
        grids.Query(x, y, &found);
        EXPECT_TRUE(std::is_sorted(found.begin(), found.end(),
                                   [](const auto& a, const auto& b) { return a.place < b.place; }));
        return std::count_if(found.begin(), found.end(),
                             [&](const StandIn::SnapEntry& e) { return e.guid == guids[i]; });
    };
    for (UInt32 round = 0; round < 6; ++round) {
        const std::vector<API_Coord> before = at;
        for (UInt32 i = 0; i < count; ++i) {
            guids[i].time_low = i + 1;
            at[i] = {X0 + offset(rng), Y0 + offset(rng)};
            stored.element.hotspot.pos = at[i];
            present[i] = (i + round) % 5 != 0;
            grids.Put(guids[i], i + 1, present[i] ? &stored : nullptr);
        }
        for (UInt32 i = 0; i < count; ++i) {
            ASSERT_EQ(holds(at[i].x, at[i].y, i), present[i] ? 1 : 0) << round << " " << i;
            if (round > 0) {
                ASSERT_EQ(holds(before[i].x, before[i].y, i), 0) << round << " " << i;
            }
        }
    }
}

}  // namespace
