// tests/earthworks/SideWalkCommandTest.cpp - the sidewalk tool on a fill with an arc over a
// sloping plane: the two side lists as stored (the right one from the first side to the last),
// the draped heights against the plane, the heights of the named side carried across by index,
// the same rule in the re-draping after the terrain was raised (refused with 26, nothing changed,
// once the terrain no longer lies under the sidewalk), wrong clicks asked again, and
// refused fills, a cancelled picking and a fault at any host call leaving no object and no undo
// entry. Near the origin and at projected coordinates.
#include "tests/earthworks/CalculationFixture.h"
#include "tests/testing/ProjectBuilders.h"

#include "earthworks/SideWalkCls.h"
#include "model/ArrayParams.h"
#include "model/ParamNames.h"
#include "model/SiteLinks.h"
#include "terrain/TerrainServices.h"

#include "StandInInput.h"
#include "StandInProject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace calculation_fixture;

// The plane the terrain lies on, relative to its south-west corner.
double PlaneAt(double dx, double dy) { return 50.0 + 0.03 * dx + 0.015 * dy; }

std::vector<Int32> shownMessages;
void RecordMessage(Int32 message) { shownMessages.push_back(message); }

struct Sides {
    std::vector<MV_Coord3DLong> left, right;
};

class SideWalkCommandTest : public CalculationFixture {
protected:
    // A 120 x 90 terrain on the plane with its corner at (x0, y0); a fill from (20, 20) to
    // (60, 30) whose north side bulges outward by an arc of 60 degrees.
    void Build(double x0, double y0)
    {
        x0_ = x0;
        y0_ = y0;
        terrain_shapes::Terrain t;
        terrain_shapes::Contour outline;
        for (auto [dx, dy] : {std::pair{0.0, 0.0}, {120.0, 0.0}, {120.0, 90.0}, {0.0, 90.0}})
            outline.push_back({x0 + dx, y0 + dy, PlaneAt(dx, dy)});
        t.contours.push_back(outline);
        t.level = 0.0;
        t.skirt = 20.0;
        terrain_ = MakeTerrain(t);
        StandIn::DrawnContour arcs;
        arcs.arcAngles = {0.0, 0.0, std::numbers::pi / 3.0, 0.0};
        EXPECT_TRUE(StandIn::UserAction("hatch", [&] {
            hatch_ = StandIn::DrawElement(API_HatchID,
                                          {{x0 + 20, y0 + 20, 0}, {x0 + 60, y0 + 20, 0},
                                           {x0 + 60, y0 + 30, 0}, {x0 + 20, y0 + 30, 0}},
                                          arcs);
            return hatch_ != APINULLGuid;
        }));
        shownMessages.clear();
    }
    void Click(double dx, double dy)
    {
        StandIn::InputAnswer a;
        a.points.push_back({x0_ + dx, y0_ + dy, 0.0});
        StandIn::QueueInputAnswer(a);
    }
    // The command with the basic dialog confirmed and the clicks queued before it.
    Int32 Create(UInt16 leftSide)
    {
        SidewalkSettings section;
        section.SetDefaults();
        section.leftSide = leftSide;
        SideWalkCls tool;
        tool.section = &section;
        tool.showMessage = RecordMessage;
        StandIn::DialogAnswer answer;
        std::string error;
        EXPECT_TRUE(StandIn::ParseDialogAnswer("dialog 32552: click 1", &answer, &error)) << error;
        StandIn::QueueDialogAnswer(answer);
        API_Element hatch{};
        EXPECT_TRUE(StandIn::GetElement(hatch_, &hatch));
        return tool.SideWalkCreate(hatch, Reread(terrain_));
    }
    std::vector<API_Element> Objects() const
    {
        std::vector<API_Element> out;
        for (const API_Guid& g : StandIn::ElementList(API_ObjectID)) {
            API_Element e{};
            EXPECT_TRUE(StandIn::GetElement(g, &e));
            out.push_back(e);
        }
        return out;
    }
    // The stored side lists of an object, in plan.
    static Sides Stored(const API_Element& object)
    {
        Sides s;
        SideWalkLP lp(ElemKindSidewalk);
        MV_List<MV_Coord3DLong> left, right;
        EXPECT_TRUE(WithElementParams(lp, object.header.guid, SiteObjectMemoMask, [&](API_ElementMemo&) {
            return ExchangePerimeterLeft(lp, left, LPRead) && ExchangePerimeterRight(lp, right, LPRead);
        }));
        for (Int32 i = 0; i < left.count; ++i)
            s.left.push_back({left[i].x + object.object.pos.x, left[i].y + object.object.pos.y,
                              left[i].z, left[i].code});
        for (Int32 i = 0; i < right.count; ++i)
            s.right.push_back({right[i].x + object.object.pos.x, right[i].y + object.object.pos.y,
                               right[i].z, right[i].code});
        return s;
    }
    double Plane(const MV_Coord3DLong& p) const { return PlaneAt(p.x - x0_, p.y - y0_); }

    double x0_ = 0.0, y0_ = 0.0;
    API_Element terrain_{};
    API_Guid hatch_ = APINULLGuid;
};

const struct {
    const char* name;
    double x0, y0, tolerance;
} kPlaces[] = {{"origin", 0.0, 0.0, 1e-9}, {"projected", 5e5, 6.6e6, 1e-6}};

TEST_F(SideWalkCommandTest, TheNamedSideGivesItsHeightsByIndex)
{
    for (const auto& place : kPlaces) {
        for (const UInt16 leftSide : {UInt16(1), UInt16(0)}) {
            SCOPED_TRACE(std::string(place.name) + ", latosinistro " + std::to_string(leftSide));
            Build(place.x0, place.y0);
            const size_t before = Objects().size();
            // The first side: the east end; the last: the west end.
            Click(60, 25);
            Click(20, 25);
            ASSERT_EQ(Create(leftSide), 0);
            EXPECT_TRUE(shownMessages.empty());
            const std::vector<API_Element> objects = Objects();
            ASSERT_EQ(objects.size(), before + 3);
            const API_Element& result = objects.back();
            EXPECT_EQ(Param(result, "operatore"), "result");
            EXPECT_EQ(Param(result, "latosinistro"), std::to_string(leftSide));
            EXPECT_NEAR(result.object.pos.x, place.x0 + 60, 1e-9);
            EXPECT_NEAR(result.object.pos.y, place.y0 + 30, 1e-9);
            const Sides s = Stored(result);
            // Left: the north side with its arc, east to west; right: the south side, from the
            // first side (east) to the last.
            ASSERT_EQ(s.left.size(), 3u);
            ASSERT_EQ(s.right.size(), 2u);
            EXPECT_EQ(s.left[1].code, 2);
            EXPECT_NEAR(s.left[1].x, place.x0 + 40, 1e-6);
            EXPECT_NEAR(s.left[1].y, place.y0 + 30 + 40.0 * (1.0 - std::cos(std::numbers::pi / 6)), 1e-6);
            EXPECT_NEAR(s.right[0].x, place.x0 + 60, 1e-9);
            EXPECT_NEAR(s.right[1].x, place.x0 + 20, 1e-9);
            EXPECT_NEAR(s.right[0].y, place.y0 + 20, 1e-9);
            const std::vector<MV_Coord3DLong>& giver = leftSide == 1 ? s.left : s.right;
            const std::vector<MV_Coord3DLong>& taker = leftSide == 1 ? s.right : s.left;
            for (const MV_Coord3DLong& p : giver)
                EXPECT_NEAR(p.z, Plane(p), place.tolerance);
            for (size_t i = 0; i < 2; ++i)
                EXPECT_EQ(s.left[i].z, s.right[i].z) << i;
            // The longer left side's last vertex keeps its own height.
            if (leftSide == 0) {
                EXPECT_NEAR(taker[2].z, Plane(taker[2]), place.tolerance);
            }
            // The partners carry the same lists.
            for (size_t k = objects.size() - 3; k < objects.size() - 1; ++k) {
                const Sides p = Stored(objects[k]);
                ASSERT_EQ(p.left.size(), 3u);
                for (size_t i = 0; i < 3; ++i)
                    EXPECT_EQ(p.left[i].z, s.left[i].z);
            }
        }
    }
}

TEST_F(SideWalkCommandTest, ReDrapingFollowsTheRaisedTerrainWithTheSameRule)
{
    for (const auto& place : kPlaces) {
        for (const UInt16 leftSide : {UInt16(1), UInt16(0)}) {
            SCOPED_TRACE(std::string(place.name) + ", latosinistro " + std::to_string(leftSide));
            Build(place.x0, place.y0);
            Click(60, 25);
            Click(20, 25);
            ASSERT_EQ(Create(leftSide), 0);
            const API_Element result = Objects().back();
            const Sides created = Stored(result);
            // Right after creation the update changes nothing.
            SideWalkCls same;
            EXPECT_EQ(same.RecomputeSideWalks(Reread(result)), 0);
            const Sides again = Stored(Reread(result));
            for (size_t i = 0; i < 3; ++i)
                EXPECT_NEAR(again.left[i].z, created.left[i].z, place.tolerance) << i;
            for (size_t i = 0; i < 2; ++i)
                EXPECT_NEAR(again.right[i].z, created.right[i].z, place.tolerance) << i;

            ASSERT_TRUE(StandIn::UserAction("elevate", [&] {
                return StandIn::EditElements({terrain_.header.guid}, StandIn::ElevateParams(1.5),
                                             nullptr) == NoError;
            }));
            const Int32 depth = StandIn::UndoDepth();
            SideWalkCls tool;
            EXPECT_EQ(tool.RecomputeSideWalks(Reread(result)), 0);
            EXPECT_EQ(StandIn::UndoDepth(), depth + 1);
            const std::vector<API_Element> objects = Objects();
            for (size_t k = objects.size() - 3; k < objects.size(); ++k) {
                const Sides s = Stored(objects[k]);
                ASSERT_EQ(s.left.size(), 3u);
                ASSERT_EQ(s.right.size(), 2u);
                for (size_t i = 0; i < 3; ++i)
                    EXPECT_NEAR(s.left[i].z, created.left[i].z + 1.5, place.tolerance) << i;
                for (size_t i = 0; i < 2; ++i)
                    EXPECT_NEAR(s.right[i].z, created.right[i].z + 1.5, place.tolerance) << i;
                EXPECT_NEAR(s.left[0].x, created.left[0].x, 1e-9);
            }
            EXPECT_TRUE(StandIn::Undo());
            const Sides undone = Stored(Reread(result));
            EXPECT_EQ(undone.left[0].z, created.left[0].z);
        }
    }
}

TEST_F(SideWalkCommandTest, ReDrapingOffTheTerrainIsRefused)
{
    Build(5e5, 6.6e6);
    Click(60, 25);
    Click(20, 25);
    ASSERT_EQ(Create(1), 0);
    const API_Element result = Objects().back();
    const Sides created = Stored(result);
    // The terrain moved away from under the sidewalk.
    ASSERT_TRUE(StandIn::UserAction("move", [&] {
        return StandIn::MoveElements({terrain_.header.guid}, 500.0, 0.0) == NoError;
    }));
    const Int32 depth = StandIn::UndoDepth();
    SideWalkCls tool;
    const Int32 message = tool.RecomputeSideWalks(Reread(result));
    EXPECT_EQ(message, 26);
    EXPECT_EQ(StandIn::UndoDepth(), depth);
    const Sides now = Stored(Reread(result));
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(now.left[i].z, created.left[i].z) << i;
}

TEST_F(SideWalkCommandTest, WrongClicksAreAskedAgainWithTheirMessages)
{
    Build(5e5, 6.6e6);
    const double arcTop = 30 + 40.0 * (1.0 - std::cos(std::numbers::pi / 6));
    Click(40, arcTop);  // the arc: 21
    Click(40, 25);      // inside the fill, on no side: 23
    Click(60, 25);      // the first side
    Click(60, 28);      // the first side again: 22
    Click(40, 20);      // a neighbour of the first side: 24
    Click(20, 25);
    ASSERT_EQ(Create(1), 0);
    EXPECT_EQ(shownMessages, (std::vector<Int32>{21, 23, 22, 24}));
    EXPECT_EQ(Param(Objects().back(), "operatore"), "result");
}

TEST_F(SideWalkCommandTest, ASideOfTheFillsHoleIsRefused)
{
    Build(5e5, 6.6e6);
    // The fill again, now with a square hole; the hole's south side is clicked first.
    std::vector<API_Coord> coords{{0, 0}};
    for (API_Coord c : std::vector<API_Coord>{{20, 20}, {60, 20}, {60, 30}, {20, 30}, {20, 20},
                                              {30, 23}, {34, 23}, {34, 27}, {30, 27}, {30, 23}})
        coords.push_back({x0_ + c.x, y0_ + c.y});
    API_Element e = project_builders::Record(API_HatchID);
    e.hatch.poly = {10, 2, 0, 0};
    API_ElementMemo memo{};
    memo.coords = reinterpret_cast<API_Coord**>(project_builders::HandleOf(coords));
    memo.pends = reinterpret_cast<Int32**>(project_builders::HandleOf(std::vector<Int32>{0, 5, 10}));
    ASSERT_TRUE(StandIn::UserAction("make", [&] { return ACAPI_Element_Create(&e, &memo) == 0; }));
    ACAPI_DisposeElemMemoHdls(&memo);
    hatch_ = e.header.guid;
    Click(32, 23);
    Click(60, 25);
    Click(20, 25);
    ASSERT_EQ(Create(1), 0);
    EXPECT_EQ(shownMessages, (std::vector<Int32>{20}));
    const Sides s = Stored(Objects().back());
    EXPECT_EQ(s.left.size(), 2u);
    EXPECT_EQ(s.right.size(), 2u);
}

TEST_F(SideWalkCommandTest, CancelledPickingAndRefusedFillsMakeNothing)
{
    Build(5e5, 6.6e6);
    const size_t before = Objects().size();
    const Int32 depth = StandIn::UndoDepth();
    Click(60, 25);
    StandIn::InputAnswer cancel;
    cancel.kind = StandIn::InputAnswer::Cancel;
    StandIn::QueueInputAnswer(cancel);
    EXPECT_EQ(Create(1), 0);
    EXPECT_EQ(Objects().size(), before);
    EXPECT_EQ(StandIn::UndoDepth(), depth);

    // A triangle has no two sides that are not neighbours; a fill leaving the terrain.
    for (const std::vector<API_Coord3D>& corners :
         {std::vector<API_Coord3D>{{5e5 + 20, 6.6e6 + 40, 0}, {5e5 + 60, 6.6e6 + 40, 0},
                                   {5e5 + 40, 6.6e6 + 60, 0}},
          std::vector<API_Coord3D>{{5e5 + 100, 6.6e6 + 40, 0}, {5e5 + 140, 6.6e6 + 40, 0},
                                   {5e5 + 140, 6.6e6 + 50, 0}, {5e5 + 100, 6.6e6 + 50, 0}}}) {
        EXPECT_TRUE(StandIn::UserAction("hatch", [&] {
            hatch_ = StandIn::DrawElement(API_HatchID, corners);
            return hatch_ != APINULLGuid;
        }));
        SideWalkCls tool;
        API_Element hatch{};
        EXPECT_TRUE(StandIn::GetElement(hatch_, &hatch));
        const Int32 now = StandIn::UndoDepth();
        EXPECT_EQ(tool.SideWalkCreate(hatch, Reread(terrain_)), 43);
        EXPECT_EQ(Objects().size(), before);
        EXPECT_EQ(StandIn::UndoDepth(), now);
    }
}

// Each element creation, change and tag of the command fails in turn until a run meets no
// fault: every failed run reports 43 and leaves no object and no undo entry behind.
TEST_F(SideWalkCommandTest, AFaultAtAnyHostCallLeavesNothing)
{
    Build(5e5, 6.6e6);
    for (const StandIn::ElementOperation operation :
         {StandIn::ElementOperation::Create, StandIn::ElementOperation::Change,
          StandIn::ElementOperation::SetUserData}) {
        SCOPED_TRACE(Int32(operation));
        bool completed = false;
        Int32 faulted = 0;
        for (Int32 k = 0; k < 60 && !completed; ++k) {
            SCOPED_TRACE("fault at call " + std::to_string(k + 1));
            const size_t before = Objects().size();
            const Int32 depth = StandIn::UndoDepth();
            Click(60, 25);
            Click(20, 25);
            StandIn::InjectElementErrorAfter(k, operation, APIERR_GENERAL);
            const Int32 result = Create(1);
            const bool fired = StandIn::InjectedElementErrors() > 0;
            StandIn::StopElementErrors();
            if (!fired) {
                completed = true;
                EXPECT_EQ(result, 0);
                EXPECT_EQ(Objects().size(), before + 3);
                EXPECT_TRUE(StandIn::Undo());
                continue;
            }
            ++faulted;
            EXPECT_EQ(result, 43);
            EXPECT_EQ(Objects().size(), before);
            EXPECT_EQ(StandIn::UndoDepth(), depth);
            EXPECT_FALSE(CreatingOwnElements);
        }
        EXPECT_TRUE(completed);
        // The probe and the three bodies are created, their links changed, their tags written.
        EXPECT_GE(faulted, operation == StandIn::ElementOperation::Create ? 4 : 3);
    }
}

}  // namespace
