// tests/terrain/RoadSidesTest.cpp - a road's end sides picked by clicks on a hand-made fill,
// the side lists that follow, and the outline rebuilt through a temporary fill; near the
// origin and at projected coordinates.
#include "terrain/RoadSides.h"

#include "terrain/OutlinePrims.h"

#include "hostcalls/ElementCalls.h"

#include "tests/testing/BoundStandInTest.h"
#include "tests/testing/ProjectBuilders.h"

#include "StandInInput.h"
#include "StandInProject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using project_builders::HandleOf;
using project_builders::Record;

std::vector<Int32> shownMessages;
void Record_(Int32 message) { shownMessages.push_back(message); }

const API_Coord kOrigins[] = {{0.0, 0.0}, {534567.5, 6345678.25}};

class RoadSidesTest : public BoundStandInTest {
protected:
    // A fill: a hexagon (six sides, side k from corner k to k + 1) with an optional arc on side
    // 5 and a square hole; the road reads it as its outline.
    void MakeRoad(API_Coord o, bool arc, BaseRSWCls& road)
    {
        o_ = o;
        const std::vector<API_Coord> outer{{0, 0}, {10, 0}, {20, 0}, {20, 10}, {10, 10}, {0, 10}, {0, 0}};
        std::vector<API_Coord> coords{{0, 0}};
        for (API_Coord c : outer)
            coords.push_back({o.x + c.x, o.y + c.y});
        for (API_Coord c : std::vector<API_Coord>{{4, 4}, {6, 4}, {6, 6}, {4, 6}, {4, 4}})
            coords.push_back({o.x + c.x, o.y + c.y});
        API_Element e = Record(API_HatchID);
        e.hatch.poly = {12, 2, arc ? 1 : 0, 0};
        API_ElementMemo memo{};
        memo.coords = reinterpret_cast<API_Coord**>(HandleOf(coords));
        memo.pends = reinterpret_cast<Int32**>(HandleOf(std::vector<Int32>{0, 7, 12}));
        if (arc)
            memo.parcs = reinterpret_cast<API_PolyArc**>(HandleOf(std::vector<API_PolyArc>{{5, 6, -1.0}}));
        StandIn::UserAction("make", [&] { return ACAPI_Element_Create(&e, &memo) == 0; });
        ACAPI_DisposeElemMemoHdls(&memo);
        road.inputHead = e.header;
        ASSERT_TRUE(LoadOutlinePrims(road, false, true, false, true, false));
        ASSERT_EQ(road.segments.count, 6);
        shownMessages.clear();
    }
    void Click(double x, double y)
    {
        StandIn::InputAnswer a;
        a.points.push_back({o_.x + x, o_.y + y, 0.0});
        StandIn::QueueInputAnswer(a);
    }
    void Cancel()
    {
        StandIn::InputAnswer a;
        a.kind = StandIn::InputAnswer::Cancel;
        StandIn::QueueInputAnswer(a);
    }
    // Side k's middle point (sides 1 and 2 lie on y = 0).
    void ClickSide(Int32 k)
    {
        static const API_Coord mids[] = {{5, 0}, {15, 0}, {20, 5}, {15, 10}, {5, 10}, {0, 5}};
        Click(mids[k - 1].x, mids[k - 1].y);
    }
    API_Coord o_{};
};

// The prim positions of the two side lists' points, as x, y pairs about the origin.
std::vector<std::pair<double, double>> Points(const MV_List<MV_Coord3DLong>& list, API_Coord o)
{
    std::vector<std::pair<double, double>> out;
    for (Int32 i = 0; i < list.count; ++i)
        out.push_back({std::round((list[i].x - o.x) * 1e6) / 1e6, std::round((list[i].y - o.y) * 1e6) / 1e6});
    return out;
}

TEST_F(RoadSidesTest, ClicksPickTheSidesAndTheOutlineSplitsBetweenThem)
{
    using P = std::vector<std::pair<double, double>>;
    struct Case {
        const char* what;
        Int32 first;
        Int32 last;
        P firstSide;   // from the end of the first side to the start of the last
        P secondSide;  // from the end of the last side to the start of the first
    };
    const Case cases[] = {
        {"first and middle", 1, 4, {{10, 0}, {20, 0}, {20, 10}}, {{10, 10}, {0, 10}, {0, 0}}},
        {"last side before the first", 4, 1, {{10, 10}, {0, 10}, {0, 0}}, {{10, 0}, {20, 0}, {20, 10}}},
        {"wrapping past the end", 6, 3, {{0, 0}, {10, 0}, {20, 0}}, {{20, 10}, {10, 10}, {0, 10}}},
        {"two sides apart", 2, 5, {{20, 0}, {20, 10}, {10, 10}}, {{0, 10}, {0, 0}, {10, 0}}},
    };
    for (API_Coord o : kOrigins)
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            BaseRSWCls road;
            MakeRoad(o, false, road);
            ClickSide(c.first);
            ClickSide(c.last);
            ASSERT_TRUE(PickFirstAndLastSide(road, Record_));
            EXPECT_TRUE(shownMessages.empty());
            ASSERT_TRUE(BuildSidesFromOutline(road));
            EXPECT_EQ(Points(road.firstSidePoints, o), c.firstSide);
            EXPECT_EQ(Points(road.secondSidePoints, o), c.secondSide);
        }
}

TEST_F(RoadSidesTest, RefusedClicksShowTheirMessageAndAskAgain)
{
    for (API_Coord o : kOrigins) {
        BaseRSWCls road;
        MakeRoad(o, true, road);
        // Side 5 is an arc; a click on its midpoint.
        Int32 arcPrim = -1;
        for (Int32 i = 0; i < road.prims.count; ++i)
            if (road.prims[i].straight == 0)
                arcPrim = i;
        ASSERT_GE(arcPrim, 0);
        const MV_Coord3DLong m = road.prims[arcPrim].midpoint;
        Click(5, 4);                  // on the hole: 20
        Click(50, 50);                // outside every fill: 23
        Click(m.x - o.x, m.y - o.y);  // on the arc: 21
        ClickSide(1);
        ClickSide(1);                 // the same side: 22
        ClickSide(2);                 // adjacent after: 24
        ClickSide(6);                 // adjacent before: 24
        ClickSide(4);
        ASSERT_TRUE(PickFirstAndLastSide(road, Record_));
        EXPECT_EQ(shownMessages, (std::vector<Int32>{20, 23, 21, 22, 24, 24}));
        EXPECT_EQ(StandIn::PendingInputAnswers(), 0u);
        // The second side runs over the arc: its midpoint comes between its ends with code 2.
        ASSERT_TRUE(BuildSidesFromOutline(road));
        ASSERT_EQ(road.secondSidePoints.count, 4);
        EXPECT_EQ(road.secondSidePoints[1].code, 2);
        EXPECT_NEAR(road.secondSidePoints[1].x, m.x, 1e-12);
        EXPECT_EQ(road.secondSidePoints[2].x, o.x);
        EXPECT_EQ(road.secondSidePoints[2].code, 0);

        // A corner picks the side that starts there; cancel ends the pick.
        BaseRSWCls corner;
        MakeRoad(o, false, corner);
        API_Neig neig{};
        ASSERT_TRUE(FindFirstSideAtPoint(corner, {o.x + 20, o.y + 0}, neig, Record_));
        EXPECT_EQ(corner.firstSide, 3);
        EXPECT_EQ(neig.inIndex, 3);
        EXPECT_FALSE(FindLastSideAtPoint(corner, {o.x + 20, o.y + 5}, neig, Record_));
        EXPECT_EQ(shownMessages.back(), 22);
        Cancel();
        EXPECT_FALSE(PickFirstAndLastSide(corner, Record_));
    }
}

TEST_F(RoadSidesTest, TheOutlineComesBackThroughATemporaryFill)
{
    for (API_Coord o : kOrigins) {
        BaseRSWCls road;
        road.edges.Insert({{o.x, o.y}, {o.x + 8, o.y}, true, {0, 0}, {0, 0}, 0.0}, -1);
        road.edges.Insert({{o.x + 8, o.y}, {o.x + 8, o.y + 8}, false, {o.x + 10, o.y + 4},
                           {o.x + 6, o.y + 4}, std::sqrt(20.0)}, -1);
        road.edges.Insert({{o.x + 8, o.y + 8}, {o.x, o.y}, true, {0, 0}, {0, 0}, 0.0}, -1);
        const size_t fillsBefore = StandIn::ElementList(API_HatchID).size();
        ASSERT_TRUE(StandIn::UserAction("rebuild", [&] { return RebuildPrimsViaHatch(road, 0); }));
        EXPECT_EQ(StandIn::ElementList(API_HatchID).size(), fillsBefore);
        ASSERT_EQ(road.prims.count, 3);
        Int32 arcs = 0;
        for (Int32 i = 0; i < road.prims.count; ++i)
            if (road.prims[i].straight == 0) {
                ++arcs;
                EXPECT_NEAR(road.prims[i].midpoint.x - o.x, 10.0, 1e-6);
                EXPECT_NEAR(road.prims[i].midpoint.y - o.y, 4.0, 1e-6);
            }
        EXPECT_EQ(arcs, 1);
    }
}

}  // namespace
