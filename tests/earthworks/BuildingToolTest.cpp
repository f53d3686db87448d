// tests/earthworks/BuildingToolTest.cpp - the building tool on a sloping plane: the top rule of
// creation (one dialog for two fills, each later pad its own lowest point plus the first one's
// height plus 0.001) and of the update after a terrain edit (a height below the rise gives the
// highest point plus 0.001, flat ground the lowest plus the height plus 0.001), the top split
// over two parameters, the pad's volume against area x (top - ground at the centroid), the edit
// merge and mask, copies unlinked, and refused fills, a cancelled dialog and a fault at any host
// call leaving nothing. Near the origin and at projected coordinates.
#include "tests/earthworks/CalculationFixture.h"
#include "tests/testing/ProjectBuilders.h"

#include "earthworks/BuildingCls.h"
#include "model/ArrayParams.h"
#include "model/ParamExchange.h"
#include "model/ParamNames.h"
#include "model/SiteLinks.h"
#include "model/SiteObjectHelpers.h"
#include "terrain/TerrainServices.h"

#include "StandInModel.h"
#include "StandInProject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace calculation_fixture;

// The plane the terrain lies on, relative to its south-west corner.
double PlaneAt(double dx, double dy) { return 50.0 + 0.03 * dx + 0.015 * dy; }

struct Rect {
    double x0, y0, x1, y1;  // relative to the terrain's corner
    double Area() const { return (x1 - x0) * (y1 - y0); }
    double Lowest() const { return PlaneAt(x0, y0); }
    double Highest() const { return PlaneAt(x1, y1); }
    double AtCentroid() const { return PlaneAt((x0 + x1) / 2, (y0 + y1) / 2); }
};
constexpr Rect kFirst{20, 20, 60, 30};
constexpr Rect kSecond{70, 40, 90, 70};

class BuildingToolTest : public CalculationFixture {
protected:
    // A 120 x 90 terrain on the plane (flat at flatHeight with flat) with its corner at (x0, y0).
    void Build(double x0, double y0, bool flat = false, double flatHeight = 50.0)
    {
        x0_ = x0;
        y0_ = y0;
        terrain_shapes::Terrain t;
        terrain_shapes::Contour outline;
        for (auto [dx, dy] : {std::pair{0.0, 0.0}, {120.0, 0.0}, {120.0, 90.0}, {0.0, 90.0}})
            outline.push_back({x0 + dx, y0 + dy, flat ? flatHeight : PlaneAt(dx, dy)});
        t.contours.push_back(outline);
        t.level = 0.0;
        t.skirt = 100.0;  // the bottom below the mesh's level
        terrain_ = MakeTerrain(t);
    }
    API_Element Hatch(const std::vector<std::pair<double, double>>& corners)
    {
        std::vector<API_Coord3D> points;
        for (auto [dx, dy] : corners)
            points.push_back({x0_ + dx, y0_ + dy, 0.0});
        API_Guid guid = APINULLGuid;
        EXPECT_TRUE(StandIn::UserAction("hatch", [&] {
            guid = StandIn::DrawElement(API_HatchID, points, {});
            return guid != APINULLGuid;
        }));
        API_Element hatch{};
        EXPECT_TRUE(StandIn::GetElement(guid, &hatch));
        return hatch;
    }
    API_Element Hatch(const Rect& r)
    {
        return Hatch({{r.x0, r.y0}, {r.x1, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}});
    }
    // Queued unless an answer left by a run whose dialog never opened is still waiting.
    static void Answer(const std::string& text)
    {
        if (text.empty() || StandIn::PendingDialogAnswers() > 0)
            return;
        StandIn::DialogAnswer answer;
        std::string error;
        EXPECT_TRUE(StandIn::ParseDialogAnswer(text, &answer, &error)) << error;
        StandIn::QueueDialogAnswer(answer);
    }
    Int32 Create(const std::vector<API_Element>& hatches, const std::string& answer)
    {
        BuildingCls tool;
        tool.section = &section_;
        Answer(answer);
        MV_List<API_Element> list;
        for (const API_Element& h : hatches)
            list.Insert(h, -1);
        return list.count == 1 ? tool.DoBuilding(list[0], Reread(terrain_))
                               : tool.NewBuildings(list, Reread(terrain_));
    }
    static std::vector<API_Element> Objects()
    {
        std::vector<API_Element> out;
        for (const API_Guid& g : StandIn::ElementList(API_ObjectID)) {
            API_Element e{};
            EXPECT_TRUE(StandIn::GetElement(g, &e));
            out.push_back(e);
        }
        return out;
    }
    // The one object made since before.
    static API_Element Made(const std::vector<API_Element>& before)
    {
        for (const API_Element& e : Objects()) {
            bool old = false;
            for (const API_Element& b : before)
                old = old || b.header.guid == e.header.guid;
            if (!old)
                return e;
        }
        ADD_FAILURE() << "no new object";
        return {};
    }
    static BuildingSettings Stored(const API_Element& building)
    {
        BuildingSettings s;
        BuildingLP lp(ElemKindBuilding);
        EXPECT_TRUE(WithElementParams(lp, building.header.guid, SiteObjectMemoMask, [&](API_ElementMemo&) {
            return ExchangeBuildingParams(lp, s, LPRead);
        }));
        return s;
    }
    static double Param(const API_Element& building, Int32 index)
    {
        double value = 0.0;
        BuildingLP lp(ElemKindBuilding);
        EXPECT_TRUE(WithElementParams(lp, building.header.guid, SiteObjectMemoMask, [&](API_ElementMemo&) {
            return lp.ExchangeReal(value, index, LPRead);
        }));
        return value;
    }

    double x0_ = 0.0, y0_ = 0.0;
    API_Element terrain_{};
    BuildingSettings section_ = [] {
        BuildingSettings s;
        s.SetDefaults();
        return s;
    }();
};

const struct {
    const char* name;
    double x0, y0, tolerance;
} kPlaces[] = {{"origin", 0.0, 0.0, 1e-9}, {"projected", 5e5, 6.6e6, 1e-6}};

TEST(BuildingTopRule, RecomputedTopKeepsAboveTheHighestGround)
{
    const struct {
        const char* what;
        double height, lowest, highest, top;
    } cases[] = {
        {"height below the rise", 1.0, 50.9, 52.25, 52.251},
        {"height above the rise", 6.0, 50.9, 52.25, 56.901},
        {"flat ground", 3.0, 50.0, 50.0, 53.001},
        {"flat ground, no height", 0.0, 120.5, 120.5, 120.501},
        {"equal to the rise", 1.35, 50.9, 52.25, 52.251},
        {"survey heights", 4.0, 1012.25, 1013.0, 1016.251},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(RecomputedBuildingTop(c.height, c.lowest, c.highest), c.top, 1e-9) << c.what;
}

TEST(BuildingEdits, MergeAndMaskTakeOnlyTheFlaggedFields)
{
    BuildingSettings object;
    object.SetDefaults();
    object.layer = 7;
    object.name = MV_String("OWN");
    BuildingSettings edited;
    edited.Clear();
    edited.pen3D = 4;
    edited.roofAngle = 0.5;
    edited.fillBackPen = 33;
    edited.layer = 2;
    edited.name = MV_String("EDITED");
    edited.height = 12.5;
    edited.heightAboveTerrain = 3.5;
    edited.arcResolution = 12;
    UInt8 flags[BuildingFieldCount] = {};
    for (const int f : {0, 3, 9, 10, 11, 13})
        flags[f] = 1;
    BuildingSettings merged = object;
    MergeModifiedBuildingFields(flags, merged, edited);
    EXPECT_EQ(merged.pen3D, 4);
    EXPECT_EQ(merged.roofAngle, 0.5);
    EXPECT_EQ(merged.height, 12.5);
    EXPECT_EQ(merged.heightAboveTerrain, 3.5);
    // Unflagged fields keep their values; the layer and the ID text go other ways.
    EXPECT_EQ(merged.fillBackPen, object.fillBackPen);
    EXPECT_EQ(merged.arcResolution, object.arcResolution);
    EXPECT_EQ(merged.layer, 7);
    EXPECT_EQ(CompareText(merged.name, 0, MV_String("OWN"), 0, 0), 0);

    API_Element none;
    std::memset(&none, 0, sizeof(none));
    const API_Element mask = MakeBuildingChangeMask(flags);
    EXPECT_EQ(mask.header.layer, Int16(-1));
    flags[9] = 0;
    const API_Element unmasked = MakeBuildingChangeMask(flags);
    EXPECT_EQ(std::memcmp(&none, &unmasked, sizeof(none)), 0);
}

// Two fills, one dialog: the first pad takes the typed height above its lowest point, the second
// its own lowest point plus that height plus 0.001; each pad's volume after the terrain's cut is
// its area times its top above the ground at its centroid.
TEST_F(BuildingToolTest, TwoFillsOneDialogAndTheirVolumes)
{
    for (const auto& place : kPlaces) {
        SCOPED_TRACE(place.name);
        Build(place.x0, place.y0);
        const API_Element first = Hatch(kFirst);
        const API_Element second = Hatch(kSecond);
        const Int32 depth = StandIn::UndoDepth();
        ASSERT_EQ(Create({first, second}, "dialog 32561: value 8 6; click 1"), 0);
        EXPECT_EQ(StandIn::UndoDepth(), depth + 1);
        const std::vector<API_Element> pads = Objects();
        ASSERT_EQ(pads.size(), 2u);
        const double tops[] = {kFirst.Lowest() + 6.0, kSecond.Lowest() + 6.0 + 0.001};
        const Rect rects[] = {kFirst, kSecond};
        for (size_t i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            const BuildingSettings s = Stored(pads[i]);
            EXPECT_NEAR(s.height, tops[i], place.tolerance);
            EXPECT_NEAR(s.heightAboveTerrain, 6.0, 1e-12);
            EXPECT_NEAR(pads[i].object.pos.x, place.x0 + rects[i].x0, 1e-9);
            EXPECT_NEAR(pads[i].object.pos.y, place.y0 + rects[i].y0, 1e-9);
            EXPECT_EQ(pads[i].object.level, 0.0);
            ElemInfo info;
            EXPECT_TRUE(ReadElemTagOfElement(info, ElemKindBuilding, pads[i].header, false));
            EXPECT_EQ(GuidFromText(info.terrainLink), terrain_.header.guid);
            EXPECT_EQ(StandIn::SolidLinkEntries(pads[i].header.guid).size(), 1u);
            double volume = 0.0;
            ASSERT_EQ(StandIn::ElementVolume(pads[i].header.guid, &volume), NoError);
            EXPECT_NEAR(volume, rects[i].Area() * (tops[i] - rects[i].AtCentroid()),
                        1e-9 * rects[i].Area() * 10.0 + place.tolerance);
        }
        // The dialog's values became the defaults.
        EXPECT_NEAR(section_.heightAboveTerrain, 6.0, 1e-12);
        EXPECT_TRUE(StandIn::Undo());
        EXPECT_EQ(Objects().size(), 0u);
    }
}

// The height typed below the rise is raised to it; the update after the terrain was raised
// takes the new ground: a height below the rise gives the highest point + 0.001.
TEST_F(BuildingToolTest, UpdateAfterATerrainEditFollowsTheTopRule)
{
    for (const auto& place : kPlaces) {
        SCOPED_TRACE(place.name);
        Build(place.x0, place.y0);
        const std::vector<API_Element> before = Objects();
        ASSERT_EQ(Create({Hatch(kFirst)}, "dialog 32561: value 8 0.5; click 1"), 0);
        API_Element pad = Made(before);
        const double rise = kFirst.Highest() - kFirst.Lowest();
        EXPECT_NEAR(Stored(pad).height, kFirst.Highest() + 0.001, place.tolerance);
        EXPECT_NEAR(Stored(pad).heightAboveTerrain, rise + 0.001, 1e-9);

        // Only the stored height above the ground changes: below the rise.
        StandIn::UserAction("params", [&] {
            BuildingLP lp(ElemKindBuilding);
            return WithElementParams(lp, pad.header.guid, SiteObjectMemoMask, [&](API_ElementMemo& memo) {
                double h = 0.25;
                return lp.ExchangeReal(h, 45, LPWrite) && ChangeElementMemo(pad, memo) == NoError;
            });
        });
        BuildingCls tool;
        ASSERT_EQ(tool.RecomputeBuilding(Reread(pad)), 0);
        pad = Reread(pad);
        EXPECT_NEAR(Stored(pad).height, kFirst.Highest() + 0.001, place.tolerance);
        // The perimeter now carries the draped heights of its first contour.
        MV_List<MV_Coord3DLong> outline;
        BuildingLP lp(ElemKindBuilding);
        ASSERT_TRUE(WithElementParams(lp, pad.header.guid, SiteObjectMemoMask, [&](API_ElementMemo&) {
            return ExchangePerimeterBase(lp, outline, LPRead);
        }));
        for (Int32 i = 0; i < outline.count; ++i)
            EXPECT_NEAR(outline[i].z, PlaneAt(outline[i].x + kFirst.x0, outline[i].y + kFirst.y0),
                        place.tolerance);
        EXPECT_EQ(StandIn::SolidLinkEntries(pad.header.guid).size(), 1u);
    }
}

// Also on ground far below the mesh's level: the new pad reaches down to it.
TEST_F(BuildingToolTest, FlatGroundGivesTheLowestPointPlusTheHeight)
{
    for (const auto& place : kPlaces) {
        for (const double ground : {50.0, -20.0}) {
            SCOPED_TRACE(std::string(place.name) + ", ground " + std::to_string(ground));
            Build(place.x0, place.y0, true, ground);
            const std::vector<API_Element> before = Objects();
            ASSERT_EQ(Create({Hatch(kSecond)}, "dialog 32561: value 8 4; click 1"), 0);
            const API_Element pad = Made(before);
            EXPECT_NEAR(Stored(pad).height, ground + 4.0, place.tolerance);
            double volume = 0.0;
            ASSERT_EQ(StandIn::ElementVolume(pad.header.guid, &volume), NoError);
            EXPECT_NEAR(volume, kSecond.Area() * 4.0, 1e-6);
            BuildingCls tool;
            ASSERT_EQ(tool.RecomputeBuilding(pad), 0);
            EXPECT_NEAR(Stored(Reread(pad)).height, ground + 4.001, place.tolerance);
            ASSERT_EQ(StandIn::ElementVolume(pad.header.guid, &volume), NoError);
            EXPECT_NEAR(volume, kSecond.Area() * 4.001, 1e-6);
        }
    }
}

// A fill with a hole: the pad is open over the hole; only the outer contour is draped.
TEST_F(BuildingToolTest, AHoleOfTheFillIsOpenThroughThePad)
{
    for (const auto& place : kPlaces) {
        SCOPED_TRACE(place.name);
        Build(place.x0, place.y0, true);
        const auto at = [&](double dx, double dy) { return API_Coord{place.x0 + dx, place.y0 + dy}; };
        API_Element record = project_builders::Record(API_HatchID);
        std::vector<API_Coord> coords{{0, 0},        at(20, 20), at(60, 20), at(60, 50), at(20, 50),
                                      at(20, 20),    at(30, 30), at(30, 40), at(40, 40), at(40, 30),
                                      at(30, 30)};
        std::vector<Int32> ends{0, 5, 10};
        record.hatch.poly = {10, 2, 0, 0};
        API_ElementMemo memo{};
        memo.coords = reinterpret_cast<API_Coord**>(project_builders::HandleOf(coords));
        memo.pends = reinterpret_cast<Int32**>(project_builders::HandleOf(ends));
        ASSERT_TRUE(StandIn::UserAction("hatch", [&] { return ACAPI_Element_Create(&record, &memo) == NoError; }));
        ACAPI_DisposeElemMemoHdls(&memo);
        const std::vector<API_Element> before = Objects();
        ASSERT_EQ(Create({Reread(record)}, "dialog 32561: value 8 4; click 1"), 0);
        const API_Element pad = Made(before);
        EXPECT_NEAR(Stored(pad).height, 54.0, place.tolerance);
        double volume = 0.0;
        ASSERT_EQ(StandIn::ElementVolume(pad.header.guid, &volume), NoError);
        EXPECT_NEAR(volume, (1200.0 - 100.0) * 4.0, 1e-6);
    }
}

TEST_F(BuildingToolTest, TheTopIsSplitAtMinusOneTenMillionth)
{
    Build(5e5, 6.6e6);
    ASSERT_EQ(Create({Hatch(kFirst)}, "dialog 32561: click 1"), 0);
    const API_Element pad = Objects().front();
    const struct {
        double top, zzyzx, negative;
    } cases[] = {{-1e-7, 0.0, -1e-7}, {-1e-8, -1e-8, 0.0}, {-3.5, 0.0, -3.5}, {9.0, 9.0, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.top);
        BuildingLP lp(ElemKindBuilding);
        double zzyzx = 1.0, negative = 1.0;
        ASSERT_TRUE(WithElementParams(lp, pad.header.guid, SiteObjectMemoMask, [&](API_ElementMemo&) {
            return WriteBuildingHeight(lp, c.top) && lp.ExchangeReal(zzyzx, 2, LPRead) &&
                   lp.ExchangeReal(negative, 44, LPRead);
        }));
        EXPECT_EQ(zzyzx, c.zzyzx);
        EXPECT_EQ(negative, c.negative);
    }
}

// A fill crossing itself, one reaching beyond the terrain and a cancelled dialog make nothing.
TEST_F(BuildingToolTest, RefusedFillsAndCancelLeaveNothing)
{
    for (const auto& place : kPlaces) {
        SCOPED_TRACE(place.name);
        Build(place.x0, place.y0);
        const struct {
            const char* what;
            std::vector<std::pair<double, double>> corners;
            const char* answer;
            Int32 message;
        } cases[] = {
            {"crossing itself", {{20, 20}, {60, 30}, {60, 20}, {20, 30}}, "", 43},
            {"beyond the terrain", {{100, 20}, {130, 20}, {130, 40}, {100, 40}}, "", 43},
            {"cancelled", {{20, 20}, {60, 20}, {60, 30}, {20, 30}}, "dialog 32561: click 2", 0},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            const API_Element hatch = Hatch(c.corners);
            const Int32 depth = StandIn::UndoDepth();
            const size_t before = Objects().size();
            EXPECT_EQ(Create({hatch}, c.answer), c.message);
            EXPECT_EQ(Objects().size(), before);
            EXPECT_EQ(StandIn::UndoDepth(), depth);
        }
    }
}

// Each element creation, change and tag of the command fails in turn until a run meets no
// fault: every failed run reports 43 and leaves no object and no undo entry behind.
TEST_F(BuildingToolTest, AFaultAtAnyHostCallLeavesNothing)
{
    Build(5e5, 6.6e6);
    const API_Element first = Hatch(kFirst);
    const API_Element second = Hatch(kSecond);
    for (const StandIn::ElementOperation operation :
         {StandIn::ElementOperation::Create, StandIn::ElementOperation::Change,
          StandIn::ElementOperation::SetUserData}) {
        SCOPED_TRACE(Int32(operation));
        bool completed = false;
        Int32 faulted = 0;
        for (Int32 k = 0; k < 40 && !completed; ++k) {
            SCOPED_TRACE("fault at call " + std::to_string(k + 1));
            const Int32 depth = StandIn::UndoDepth();
            StandIn::InjectElementErrorAfter(k, operation, APIERR_GENERAL);
            const Int32 result = Create({first, second}, "dialog 32561: click 1");
            const bool fired = StandIn::InjectedElementErrors() > 0;
            StandIn::StopElementErrors();
            if (!fired) {
                completed = true;
                EXPECT_EQ(result, 0);
                EXPECT_EQ(Objects().size(), 2u);
                EXPECT_TRUE(StandIn::Undo());
                continue;
            }
            ++faulted;
            EXPECT_EQ(result, 43);
            EXPECT_EQ(Objects().size(), 0u);
            EXPECT_EQ(StandIn::UndoDepth(), depth);
            EXPECT_FALSE(CreatingOwnElements);
        }
        EXPECT_TRUE(completed);
        // The probes and the pads are created, the pads tagged; nothing is changed.
        if (operation != StandIn::ElementOperation::Change) {
            EXPECT_GT(faulted, 0);
        }
    }
}

// A fault at any creation or change of the update leaves the pad as it was, its link to the
// terrain included, with 43 and no undo entry.
TEST_F(BuildingToolTest, AFailedUpdateKeepsThePadAndItsLink)
{
    Build(5e5, 6.6e6);
    ASSERT_EQ(Create({Hatch(kFirst)}, "dialog 32561: value 8 0.5; click 1"), 0);
    const API_Element pad = Objects().front();
    const double top = Stored(pad).height;
    for (const StandIn::ElementOperation operation :
         {StandIn::ElementOperation::Create, StandIn::ElementOperation::Change}) {
        SCOPED_TRACE(Int32(operation));
        bool completed = false;
        bool faulted = false;
        for (Int32 k = 0; k < 40 && !completed; ++k) {
            SCOPED_TRACE("fault at call " + std::to_string(k + 1));
            const Int32 depth = StandIn::UndoDepth();
            StandIn::InjectElementErrorAfter(k, operation, APIERR_GENERAL);
            BuildingCls tool;
            const Int32 result = tool.RecomputeBuilding(Reread(pad));
            const bool fired = StandIn::InjectedElementErrors() > 0;
            StandIn::StopElementErrors();
            if (!fired) {
                completed = true;
                EXPECT_EQ(result, 0);
                EXPECT_TRUE(StandIn::Undo());
                continue;
            }
            faulted = true;
            EXPECT_EQ(result, 43);
            EXPECT_EQ(StandIn::UndoDepth(), depth);
            EXPECT_EQ(StandIn::SolidLinkEntries(pad.header.guid).size(), 1u);
            EXPECT_EQ(Stored(Reread(pad)).height, top);
        }
        EXPECT_TRUE(completed);
        EXPECT_TRUE(faulted);
    }
}

// Editing two pads: a pen reaches both and each keeps its own ID text and top; an ID text typed
// reaches both.
TEST_F(BuildingToolTest, EditingSeveralPadsKeepsTheirOwnIdsAndTops)
{
    Build(5e5, 6.6e6);
    std::vector<API_Element> before = Objects();
    ASSERT_EQ(Create({Hatch(kFirst)}, "dialog 32561: text 35 NORTH; value 8 2; click 1"), 0);
    const API_Element north = Made(before);
    before = Objects();
    ASSERT_EQ(Create({Hatch(kSecond)}, "dialog 32561: text 35 SOUTH; value 8 3; click 1"), 0);
    const API_Element south = Made(before);
    const double tops[] = {Stored(north).height, Stored(south).height};
    const auto hasId = [](const API_Element& pad, const char* expected) {
        MV_String text;
        GetElementIdString(text, Reread(pad));
        return CompareText(text, 0, MV_String(expected), 0, 0) == 0;
    };
    const auto edit = [&](const std::string& answer) {
        MV_List<API_Element> both;
        both.Insert(Reread(north), -1);
        both.Insert(Reread(south), -1);
        Answer(answer);
        BuildingCls tool;
        return tool.EditBuildings(both);
    };
    ASSERT_EQ(edit("dialog 32561: value 24 9; click 1"), 0);
    EXPECT_EQ(Stored(Reread(north)).pen2D, 9);
    EXPECT_EQ(Stored(Reread(south)).pen2D, 9);
    EXPECT_TRUE(hasId(north, "NORTH"));
    EXPECT_TRUE(hasId(south, "SOUTH"));
    EXPECT_EQ(Stored(Reread(north)).height, tops[0]);
    EXPECT_EQ(Stored(Reread(south)).height, tops[1]);
    ASSERT_EQ(edit("dialog 32561: text 35 HALL; click 1"), 0);
    EXPECT_TRUE(hasId(north, "HALL"));
    EXPECT_TRUE(hasId(south, "HALL"));
    EXPECT_EQ(Stored(Reread(south)).height, tops[1]);
}

// A copy loses its terrain link: the marker, the tag's terrain text and its solid links.
TEST_F(BuildingToolTest, CopiesAreUnlinked)
{
    Build(5e5, 6.6e6);
    ASSERT_EQ(Create({Hatch(kFirst)}, "dialog 32561: click 1"), 0);
    const API_Element pad = Objects().front();
    MV_List<API_Elem_Head> heads;
    heads.Insert(pad.header, -1);
    ASSERT_TRUE(StandIn::UserAction("unlink", [&] { return OnTerrainEditBuildings(2, heads); }));
    ElemInfo info;
    EXPECT_TRUE(ReadElemTagOfElement(info, ElemKindBuilding, pad.header, false));
    EXPECT_EQ(GuidFromText(info.terrainLink), APINULLGuid);
    EXPECT_EQ(StandIn::SolidLinkEntries(pad.header.guid).size(), 0u);
    double marker = 0.0;
    BuildingLP lp(ElemKindBuilding);
    ASSERT_TRUE(WithElementParams(lp, pad.header.guid, SiteObjectMemoMask, [&](API_ElementMemo&) {
        Int16 value = 0;
        const bool ok = lp.ExchangeShort(value, 6, LPRead);
        marker = value;
        return ok;
    }));
    EXPECT_EQ(marker, -1.0);
    // The add-on's own creations are not copies.
    CreatingOwnElements = true;
    EXPECT_TRUE(OnTerrainEditBuildings(1, heads));
    CreatingOwnElements = false;
}

}  // namespace
