// tests/terrain/HelperSlabsTest.cpp - heights read through helper slabs, solid links, the element
// lookup and the shared object fields, against the stand-in.
//
// Terrains (a tilted plane, a cone, random points with ridges) lie near the origin and at
// projected coordinates; heights read at points and polygon corners are compared with heights
// the test works out itself: analytically, or by its own interpolation over the top triangles
// it reads from the 3D components. Every probe runs inside one undoable command, as the tools
// run it; afterwards no helper slab, no link to one and no undo entry of it may remain, also
// when the probe failed.
#include "terrain/HelperSlabs.h"

#include "common/Constants.h"
#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"

#include "tests/terrain/ModelTesting.h"
#include "tests/testing/FaultSweep.h"
#include "tests/testing/ProjectBuilders.h"

#include "HostApi.h"
#include "StandIn.h"
#include "StandInProject.h"
#include "StandInTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

using model_testing::ReadModel;
using terrain_shapes::kPlaces;
using terrain_shapes::kStoryLevel;
using terrain_shapes::Place;
using terrain_shapes::Terrain;

// The height starts at -999, far from any terrain here, so a point that a probe skipped shows up
// in the comparison.
MV_List<MV_Coord3DLong> PointList(const std::vector<API_Coord>& points)
{
    MV_List<MV_Coord3DLong> list;
    for (const API_Coord& p : points)
        list.Insert(MV_Coord3DLong{p.x, p.y, -999.0, PolyCode::Vertex}, -1);
    return list;
}

// The polygon closed by its first point.
MV_List<MV_Coord3DLong> ClosedPolygon(std::vector<API_Coord> corners)
{
    // Takes the first corner, so the list must not be empty. A hole of n corners becomes n + 1
    // points, and the tests expect the last to get the same height as the first.
    corners.push_back(corners.front());
    return PointList(corners);
}

// The values also appear as numbers in the trace messages of failing cases.
enum class Shape { Plane, Cone, Ridges };

struct Surface {
    // The generated terrain, whose level and skirt the expected heights are worked out from.
    Terrain terrain;
    std::vector<terrain_shapes::Triangle> top;  // for the ridges, read back from the model
};

class HelperSlabsTest : public model_testing::ModelTest {
protected:
    // The height in the project the test expects at (x, y).
    static double Expected(Shape shape, const Place& at, const Surface& s, double x, double y)
    {
        // The plane and the cone are computed from their formulas, relative to the mesh, so the
        // story level and the terrain's own level are added. The ridges have no formula; their
        // triangles come from the model, which already holds project heights, and nothing is
        // added.
        switch (shape) {
        case Shape::Plane:
            return kStoryLevel + s.terrain.level + terrain_shapes::Plane{}.Height(at, x, y);
        case Shape::Cone:
            return kStoryLevel + s.terrain.level + terrain_shapes::ConeHeight(at, x, y);
        case Shape::Ridges: return terrain_shapes::Interpolate(s.top, x, y);
        }
        return 0.0;
    }

    static API_Element MakeSurface(Shape shape, const Place& at, Surface* s)
    {
        // The fixed seed gives the same terrain on each run, so a failure can be repeated.
        std::mt19937 rng(17);
        s->terrain = shape == Shape::Plane  ? terrain_shapes::TiltedPlane(at, {}, rng)
                     : shape == Shape::Cone ? terrain_shapes::Cone(at)
                                            : terrain_shapes::RandomWithRidges(at, rng);
        const API_Element mesh = Mesh(s->terrain);
        const auto bodies = ReadModel(mesh);
        // Not an assertion, because those cannot be used in a function that returns a value. With
        // no body, top stays empty and the caller's own checks report the rest.
        EXPECT_EQ(bodies.size(), 1u);
        if (!bodies.empty())
            s->top = model_testing::TopTriangles(bodies[0]);
        return mesh;
    }

    // A random point whose probe square lies on the terrain.
    static API_Coord RandomPoint(Shape shape, const Place& at, std::mt19937& rng)
    {
        // A probe square reaches 0.5 to the right of its point and 0.5 below it, so each range
        // keeps a margin to the terrain's edge. On the plane, 100 by 80, x runs from 1 to 99 and y
        // from 1 to 79; the square then ends at 99.5 and 0.5 at the furthest.
        std::uniform_real_distribution<double> u(0.0, 1.0);
        switch (shape) {
        case Shape::Plane: return {at.x0 + 1 + 98 * u(rng), at.y0 + 1 + 78 * u(rng)};
        case Shape::Cone: {
            // The square root spreads the points evenly over the disc; a plain random radius would
            // crowd them around the apex. The radius stays within 42, inside the cone.
            const double r = 42.0 * std::sqrt(u(rng)), a = 2 * std::numbers::pi * u(rng);
            return {at.x0 + r * std::cos(a), at.y0 + r * std::sin(a)};
        }
        case Shape::Ridges: return {at.x0 + 12 + 75 * u(rng), at.y0 + 5 + 65 * u(rng)};
        }
        return {};
    }

    // Nothing of the probes is left: no slab, no link on the owner, no undo entry.
    static void ExpectNothingLeft(const API_Element& owner, Int32 undoDepth)
    {
        // Called after successful and failed probes alike. The undo depth is compared with the one
        // taken before the probe, so a step that kept an entry shows up even when the slab itself
        // is gone.
        EXPECT_EQ(Count(API_SlabID), 0u);
        EXPECT_TRUE(Links(owner.header.guid).empty());
        EXPECT_EQ(StandIn::UndoDepth(), undoDepth);
    }

    // The host again from scratch, with slot left empty (0: none).
    void FreshHost(Int32 blankSlot)
    {
        // The old table is unbound before the host behind it is reset, and the slot is blanked
        // before the new table is built from it. All elements are gone afterwards, so a test has
        // to create its mesh again after this call.
        HostInterface::BindTable(nullptr);
        StandIn::ResetHost();
        std::string error;
        ASSERT_TRUE(StandIn::ServeModuleResources(GLEBIXON_BUILD_DIR "/libglebixon22.so", &error));
        if (blankSlot != 0)
            StandIn::BlankSlot(blankSlot);
        table_ = StandIn::BuildFunctionTable(0x160001);
        HostInterface::BindTable(table_.data());
    }
};

// --- heights at points ---------------------------------------------------------------------------

TEST_F(HelperSlabsTest, HeightsAtPointsAreTheSurfacesHeights)
{
    for (const Place& at : kPlaces)
        for (Shape shape : {Shape::Plane, Shape::Cone, Shape::Ridges}) {
            SCOPED_TRACE(std::string(at.name) + " shape " + std::to_string(int(shape)));
            Surface s;
            const API_Element mesh = MakeSurface(shape, at, &s);
            // Taken after the mesh exists, so that its own creation does not count against the
            // probe.
            const Int32 undo = StandIn::UndoDepth();
            std::mt19937 rng(23);
            std::vector<API_Coord> coords;
            for (int i = 0; i < 1000; ++i)
                coords.push_back(RandomPoint(shape, at, rng));
            MV_List<MV_Coord3DLong> points = PointList(coords);
            ModelData data;
            double lowest = -1, highest = -1;
            // All thousand points are probed in a single undoable step, which also shows that the
            // slabs do not pile up within it.
            ASSERT_TRUE(InStep([&] {
                return CreateLinkedHelperSlab(data, mesh, points, lowest, highest);
            }));
            double worst = 0.0;
            for (Int32 i = 0; i < points.count; ++i) {
                const double expected = Expected(shape, at, s, points[i].x, points[i].y);
                // Without this check a point off the known triangles would slip through:
                // std::max(worst, NaN) returns worst, because a comparison with NaN is false.
                ASSERT_FALSE(std::isnan(expected));
                worst = std::max(worst, std::fabs(points[i].z - expected));
                // Only the height of a point may be written; its code has to survive the probe.
                EXPECT_EQ(points[i].code, PolyCode::Vertex);
            }
            EXPECT_LE(worst, at.tolerance);
            ExpectNothingLeft(mesh, undo);

            // The range written is the last square's: on the plane, its corners' extremes.
            if (shape == Shape::Plane) {
                const API_Coord p = coords.back();
                double lo = 1e300, hi = -1e300;
                // These offsets are the corners of the probe square, with the point at its upper
                // left. A plane takes its extremes over a square at the corners, so four heights
                // are enough.
                for (auto [dx, dy] : {std::pair{0.0, 0.0}, {0.5, 0.0}, {0.5, -0.5}, {0.0, -0.5}}) {
                    const double z = Expected(shape, at, s, p.x + dx, p.y + dy);
                    lo = std::min(lo, z), hi = std::max(hi, z);
                }
                EXPECT_NEAR(lowest, lo, at.tolerance);
                EXPECT_NEAR(highest, hi, at.tolerance);
            }
        }
}

TEST_F(HelperSlabsTest, PolygonHoleCornersGetTheirSurfaceHeights)
{
    for (const Place& at : kPlaces)
        for (Shape shape : {Shape::Plane, Shape::Ridges}) {
            Surface s;
            const API_Element mesh = MakeSurface(shape, at, &s);
            const Int32 undo = StandIn::UndoDepth();
            // One convex and one concave outline, given relative to the place so that the same
            // holes are cut near the origin and far from it.
            const struct {
                const char* what;
                std::vector<API_Coord> corners;  // about the place
            } holes[] = {
                {"convex pentagon", {{30, 30}, {45, 28}, {55, 40}, {42, 55}, {28, 47}}},
                {"concave L", {{20, 20}, {40, 20}, {40, 30}, {30, 30}, {30, 45}, {20, 45}}},
            };
            for (const auto& h : holes) {
                SCOPED_TRACE(std::string(at.name) + " " + std::to_string(int(shape)) + " " +
                             h.what);
                std::vector<API_Coord> corners;
                for (const API_Coord& c : h.corners)
                    corners.push_back({at.x0 + c.x, at.y0 + c.y});
                MV_List<MV_Coord3DLong> hole = ClosedPolygon(corners);
                ModelData data;
                double lowest = -1, highest = -1;
                ASSERT_TRUE(InStep([&] {
                    // Returns a number, not a bool; 1 is success.
                    return CreateLinkedHelperSlabForPoints(data, mesh, hole, lowest, highest) == 1;
                }));
                double lo = 1e300, hi = -1e300;
                for (Int32 i = 0; i < hole.count; ++i) {
                    const double expected = Expected(shape, at, s, hole[i].x, hole[i].y);
                    EXPECT_NEAR(hole[i].z, expected, at.tolerance) << i;
                    // The loop includes the closing point, which repeats the first corner and so
                    // cannot change the extremes.
                    lo = std::min(lo, expected), hi = std::max(hi, expected);
                }
                // Compared exactly: the closing point has to take over the first corner's height,
                // not one read separately.
                EXPECT_EQ(hole[hole.count - 1].z, hole[0].z);
                // The cut's top lies within the corners' range on the plane (a linear surface);
                // on any surface the range holds every corner.
                if (shape == Shape::Plane && h.corners.size() == 5) {
                    EXPECT_NEAR(lowest, lo, at.tolerance);
                    EXPECT_NEAR(highest, hi, at.tolerance);
                }
                // Between its corners a ridge may rise or a valley dip, so on general terrain the
                // range can only be wider than the corners' own.
                EXPECT_LE(lowest, lo + at.tolerance);
                EXPECT_GE(highest, hi - at.tolerance);
                ExpectNothingLeft(mesh, undo);

                // The vertices of the cut alone, bottom ones included.
                MV_List<MV_Coord3DLong> again = ClosedPolygon(corners);
                // This variant writes no range; it leaves the vertices of the cut in data, where
                // the next checks read them.
                ASSERT_TRUE(InStep(
                    [&] { return CreateLinkedHelperSlabSimple(data, mesh, again) == 1; }));
                // The cut is a solid with a top and a bottom, so it has more vertices than the
                // hole has corners.
                ASSERT_GT(data.vertices.count, Int32(corners.size()));
                // The lowest vertex lies on the underside of the terrain, the skirt's depth below
                // the mesh level. Callers who want the surface have to leave these bottom vertices
                // out.
                EXPECT_EQ(MinZOfPoints(data.vertices),
                          kStoryLevel + s.terrain.level - s.terrain.skirt);
                ExpectNothingLeft(mesh, undo);
            }
        }
}

TEST_F(HelperSlabsTest, CornersOffTheTerrainTakeTheLowestHeight)
{
    const Place& at = kPlaces[1];
    Surface s;
    const API_Element mesh = MakeSurface(Shape::Plane, at, &s);
    // Across the outline's edge y = y0: two corners on the terrain, two off it.
    MV_List<MV_Coord3DLong> hole =
        ClosedPolygon({{at.x0 + 40, at.y0 + 3}, {at.x0 + 40, at.y0 - 3}, {at.x0 + 46, at.y0 - 3},
                       {at.x0 + 46, at.y0 + 3}});
    ModelData data;
    double lowest = 0, highest = 0;
    ASSERT_TRUE(InStep(
        [&] { return CreateLinkedHelperSlabForPoints(data, mesh, hole, lowest, highest) == 1; }));
    // The cut's top runs from the hole's corners on the terrain to the crossings of its edges
    // with the outline: on the plane its lowest point is a corner of that rectangle.
    double low = 1e300;
    // The part of the hole on the terrain is the rectangle from 40 to 46 in x and from 0 to 3 in
    // y. The range comes from this cut, not from the hole's own corners at y = -3, where there is
    // no terrain.
    for (auto [dx, dy] : {std::pair{40.0, 0.0}, {46.0, 0.0}, {40.0, 3.0}, {46.0, 3.0}})
        low = std::min(low, Expected(Shape::Plane, at, s, at.x0 + dx, at.y0 + dy));
    EXPECT_NEAR(lowest, low, at.tolerance);
    // In the order of the hole: corners 0 and 3 lie on the terrain and get their own heights,
    // while 1 and 2 lie off it and get the lowest height of the cut.
    const double expected[] = {Expected(Shape::Plane, at, s, at.x0 + 40, at.y0 + 3), lowest,
                               lowest, Expected(Shape::Plane, at, s, at.x0 + 46, at.y0 + 3)};
    for (Int32 i = 0; i < 4; ++i)
        EXPECT_NEAR(hole[i].z, expected[i], at.tolerance) << i;
    EXPECT_EQ(hole[4].z, hole[0].z);
}

TEST_F(HelperSlabsTest, ACutWithNothingAboveItsBottomGivesZero)
{
    for (const Place& at : kPlaces) {
        SCOPED_TRACE(at.name);
        Surface s;
        const API_Element mesh = MakeSurface(Shape::Cone, at, &s);
        const Int32 undo = StandIn::UndoDepth();
        // Beside the cone, inside its box: the cut leaves nothing of it.
        MV_List<MV_Coord3DLong> hole = ClosedPolygon(
            {{at.x0 + 45, at.y0 + 45}, {at.x0 + 49, at.y0 + 45}, {at.x0 + 49, at.y0 + 49}});
        ModelData data;
        // Starts at -1 so that the zeros checked below must have been written by the probe.
        double lowest = -1, highest = -1;
        // An empty cut still counts as success. A caller cannot tell from the return value that
        // there was no terrain; it only sees zero heights and a zero range.
        ASSERT_TRUE(InStep([&] {
            return CreateLinkedHelperSlabForPoints(data, mesh, hole, lowest, highest) == 1;
        }));
        EXPECT_EQ(lowest, 0.0);
        EXPECT_EQ(highest, 0.0);
        for (Int32 i = 0; i < hole.count; ++i)
            EXPECT_EQ(hole[i].z, 0.0) << i;

        // The apex, then a point off the cone, whose cut is the last one read.
        MV_List<MV_Coord3DLong> points = PointList({{at.x0, at.y0}, {at.x0 + 47, at.y0 + 47}});
        ASSERT_TRUE(InStep(
            [&] { return CreateLinkedHelperSlab(data, mesh, points, lowest, highest); }));
        // The empty cut of the second point must not disturb the height already read for the
        // first.
        EXPECT_NEAR(points[0].z, kStoryLevel + s.terrain.level + terrain_shapes::kApex,
                    at.tolerance);
        EXPECT_EQ(points[1].z, 0.0) << "off the cone";
        // The range belongs to the last point probed and is not gathered over all of them: the
        // apex height was read first and has left no trace in it.
        EXPECT_EQ(lowest, 0.0);
        EXPECT_EQ(highest, 0.0);
        ExpectNothingLeft(mesh, undo);
    }
}

TEST_F(HelperSlabsTest, AnEmptyPointListCreatesNothing)
{
    Surface s;
    const API_Element mesh = MakeSurface(Shape::Plane, kPlaces[0], &s);
    MV_List<MV_Coord3DLong> none;
    ModelData data;
    // Recognisable values, to show that with no points the range is left untouched.
    double lowest = -5, highest = 5;
    // Outside an undoable command: a slab would be refused and reported.
    EXPECT_TRUE(CreateLinkedHelperSlab(data, mesh, none, lowest, highest));
    EXPECT_TRUE(StandIn::TakeScenarioFailures().empty());
    EXPECT_EQ(lowest, -5.0);
    EXPECT_EQ(highest, 5.0);
    EXPECT_EQ(Count(API_SlabID), 0u);
}

// --- failures ------------------------------------------------------------------------------------

TEST_F(HelperSlabsTest, AFailedProbeLeavesNoSlab)
{
    // The enumerators double as indexes into expected, so their order has to match the columns
    // there.
    enum Function { Points, Polygon, Simple };
    // Each row breaks one thing, by a blank slot, a mesh that cannot be modelled or a missing
    // undoable step. Only the refused link removal treats the functions differently: Points fails,
    // while Polygon and Simple still succeed. The link must be gone afterwards in that row as
    // well.
    const struct {
        const char* what;
        Int32 blankSlot;
        bool badMesh;
        bool inStep;
        bool expected[3];  // of Points, Polygon, Simple
        const char* failure;
    } cases[] = {
        {"the model cannot be formed", 0, true, true, {false, false, false}, ""},
        {"the link is refused", Slot_Element_SolidLink_Create, false, true, {false, false, false},
         ""},
        {"the link cannot be removed", Slot_Element_SolidLink_Remove, false, true,
         {false, true, true}, ""},
        {"no model", Slot_Element_Get3DInfo, false, true, {false, false, false}, ""},
        {"no slab defaults", Slot_Element_GetDefaults, false, true, {false, false, false}, ""},
        {"outside an undoable command", 0, false, false, {false, false, false},
         "element creation outside an undoable command"},
    };
    for (const auto& c : cases) {
        for (Function f : {Points, Polygon, Simple}) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(int(f)));
            // Each function gets a host of its own, so nothing left by the function before it can
            // pass for a result of this one.
            FreshHost(c.blankSlot);
            Terrain t;
            if (c.badMesh)
                t.contours.push_back({{0, 0, 0}, {10, 10, 0}, {10, 0, 0}, {0, 10, 0}});
            else
                t.contours.push_back({{0, 0, 1}, {10, 0, 1}, {10, 10, 2}, {0, 10, 2}});
            const API_Element mesh = Mesh(t);
            const Int32 undo = StandIn::UndoDepth();
            MV_List<MV_Coord3DLong> points = PointList({{2, 8}, {5, 5}, {7, 3}});
            MV_List<MV_Coord3DLong> hole = ClosedPolygon({{2, 2}, {8, 2}, {8, 8}});
            // The three functions return different types; the lambda reduces them to one bool, so
            // that it can run inside a step or without one.
            const auto probe = [&] {
                ModelData data;
                double lowest = 0, highest = 0;
                switch (f) {
                case Points: return CreateLinkedHelperSlab(data, mesh, points, lowest, highest);
                case Polygon:
                    return CreateLinkedHelperSlabForPoints(data, mesh, hole, lowest, highest) ==
                           1;
                case Simple: return CreateLinkedHelperSlabSimple(data, mesh, hole) == 1;
                }
                return false;
            };
            // The last row calls the probe directly, so the refusal comes from the host and is
            // reported there.
            const bool result = c.inStep ? InStep(probe) : probe();
            EXPECT_EQ(result, c.expected[f]);
            const std::vector<std::string> failures = StandIn::TakeScenarioFailures();
            // The whole list is compared. A row with an empty text therefore also proves that the
            // probe provoked no complaint from the host.
            EXPECT_EQ(failures, *c.failure != '\0' ? std::vector<std::string>{c.failure}
                                                    : std::vector<std::string>{});
            ExpectNothingLeft(mesh, undo);
        }
    }
    // Binds a complete table again before the fixture is torn down, whichever row came last.
    FreshHost(0);
}

TEST_F(HelperSlabsTest, ProbesUnderFailingAllocationsEndRightOrLeaveNothing)
{
    const Place& at = kPlaces[1];
    Terrain t;
    t.contours.push_back({{at.x0, at.y0, 1}, {at.x0 + 20, at.y0, 1}, {at.x0 + 20, at.y0 + 20, 3},
                          {at.x0, at.y0 + 20, 3}});
    t.points.push_back({at.x0 + 10, at.y0 + 10, 4});
    const API_Element mesh = Mesh(t);
    const Int32 undo = StandIn::UndoDepth();
    const std::vector<API_Coord> coords{{at.x0 + 3, at.y0 + 15}, {at.x0 + 12, at.y0 + 9}};
    // A triangle, which becomes four points once it is closed.
    const std::vector<API_Coord> corners{{at.x0 + 5, at.y0 + 5}, {at.x0 + 15, at.y0 + 6},
                                         {at.x0 + 9, at.y0 + 16}};
    // The heights when nothing fails.
    std::vector<double> expected[2];
    {
        MV_List<MV_Coord3DLong> points = PointList(coords);
        MV_List<MV_Coord3DLong> hole = ClosedPolygon(corners);
        ModelData data;
        double lowest, highest;
        // Both probes run once undisturbed, on the mesh that the sweep uses later. The sweep can
        // then demand the very same heights, without a tolerance.
        ASSERT_TRUE(InStep([&] {
            return CreateLinkedHelperSlab(data, mesh, points, lowest, highest) &&
                   CreateLinkedHelperSlabForPoints(data, mesh, hole, lowest, highest) == 1;
        }));
        for (Int32 i = 0; i < points.count; ++i)
            expected[0].push_back(points[i].z);
        for (Int32 i = 0; i < hole.count; ++i)
            expected[1].push_back(hole[i].z);
    }
    for (bool persistent : {false, true})
        for (int f = 0; f < 2; ++f) {
            SCOPED_TRACE(std::string(f == 0 ? "points" : "polygon") +
                         (persistent ? " persistent" : ""));
            MV_List<MV_Coord3DLong> list;
            fault_sweep::Sweep sweep;
            sweep.persistent = persistent;
            // The list is built anew for each attempt. Heights written by an earlier attempt would
            // otherwise make an unfinished one look right.
            sweep.setUp = [&] { list = f == 0 ? PointList(coords) : ClosedPolygon(corners); };
            sweep.operation = [&] {
                return InStep([&] {
                    // Created inside the operation, so its allocations are part of what the sweep
                    // makes fail.
                    ModelData data;
                    double lowest, highest;
                    return f == 0 ? CreateLinkedHelperSlab(data, mesh, list, lowest, highest)
                                  : CreateLinkedHelperSlabForPoints(data, mesh, list, lowest,
                                                                    highest) == 1;
                });
            };
            sweep.endedRight = [&] {
                // The length is checked first, because the loop indexes the expected heights by
                // the list's own positions.
                ASSERT_EQ(list.count, Int32(expected[f].size()));
                for (Int32 i = 0; i < list.count; ++i)
                    EXPECT_EQ(list[i].z, expected[f][size_t(i)]) << i;
                ExpectNothingLeft(mesh, undo);
            };
            // After a failure only the project is checked. The heights in the list may be partly
            // written, and a caller must not use them.
            sweep.cleanError = [&] { ExpectNothingLeft(mesh, undo); };
            fault_sweep::SweepAllocations(sweep);
        }
}

// --- the caller's undoable step ------------------------------------------------------------------

TEST_F(HelperSlabsTest, ProbesLeaveNothingInTheCallersStepOrItsUndo)
{
    Surface s;
    const API_Element mesh = MakeSurface(Shape::Plane, kPlaces[0], &s);
    const Int32 undo = StandIn::UndoDepth();
    // Counts elements of all types, so a leftover of any kind would show up, not just a slab.
    const size_t elements = StandIn::ElementList().size();
    // One step that makes a hotspot and probes: one undo entry, the hotspot's.
    API_Element hotspot = project_builders::Record(API_HotspotID, 1);
    MV_List<MV_Coord3DLong> points = PointList({{10, 10}, {20, 30}, {50, 50}});
    ModelData data;
    double lowest, highest;
    // The hotspot and the probes share one step. The probes have to remove their slabs themselves
    // without undoing the caller's hotspot.
    ASSERT_TRUE(InStep([&] {
        return ACAPI_Element_Create(&hotspot, nullptr) == NoError &&
               CreateLinkedHelperSlab(data, mesh, points, lowest, highest);
    }));
    // Exactly one entry: the hotspot is kept as a step, and the probes add none of their own.
    EXPECT_EQ(StandIn::UndoDepth(), undo + 1);
    EXPECT_EQ(StandIn::ElementList().size(), elements + 1);
    EXPECT_EQ(Count(API_SlabID), 0u);
    ASSERT_TRUE(StandIn::Undo());
    EXPECT_EQ(StandIn::ElementList().size(), elements);
    ASSERT_TRUE(StandIn::Redo());
    // Redo replays what the step recorded. A slab created and deleted within it must not come
    // back, and neither must its link.
    EXPECT_EQ(StandIn::ElementList(API_HotspotID), std::vector<API_Guid>{hotspot.header.guid});
    EXPECT_EQ(Count(API_SlabID), 0u);
    EXPECT_TRUE(Links(mesh.header.guid).empty());
    // The terrain's model is whole again.
    const auto bodies = ReadModel(mesh);
    ASSERT_EQ(bodies.size(), 1u);
    // The volume is the base, 100 * 80, times the mean thickness. On a plane the mean height is
    // the height at the centre, (50, 40); the 2.0 is the part of the solid below the mesh level. A
    // remaining cut would make the volume smaller.
    EXPECT_NEAR(bodies[0].head.volume,
                100.0 * 80.0 * (terrain_shapes::Plane{}.Height(kPlaces[0], 50, 40) + 2.0),
                1e-9 * 8000.0 * 3.0);
}

TEST_F(HelperSlabsTest, ProbesFromThe3DWindow)
{
    Surface s;
    const API_Element mesh = MakeSurface(Shape::Cone, kPlaces[1], &s);
    // Switched after the mesh is made, so only the probe itself runs with the 3D window in front.
    ASSERT_TRUE(StandIn::ChangeWindow(APIWind_3DModelID));
    MV_List<MV_Coord3DLong> points =
        PointList({{kPlaces[1].x0 + 10, kPlaces[1].y0 - 7}, {kPlaces[1].x0 - 20, kPlaces[1].y0}});
    ModelData data;
    double lowest, highest;
    ASSERT_TRUE(InStep([&] { return CreateLinkedHelperSlab(data, mesh, points, lowest, highest); }));
    for (Int32 i = 0; i < points.count; ++i)
        EXPECT_NEAR(points[i].z, Expected(Shape::Cone, kPlaces[1], s, points[i].x, points[i].y),
                    kPlaces[1].tolerance);
    // The probe may change window or database while it works, but the caller has to find both as
    // they were.
    EXPECT_EQ(StandIn::CurrentWindow(), APIWind_3DModelID);
    EXPECT_EQ(StandIn::CurrentDatabase(), APIDb_3DModelID);
    EXPECT_EQ(Count(API_SlabID), 0u);
}

// --- links ---------------------------------------------------------------------------------------

TEST_F(HelperSlabsTest, TerrainObjectsAreCutAndFilledAndOwnersCut)
{
    Surface s;
    const API_Element mesh = MakeSurface(Shape::Plane, kPlaces[0], &s);
    const API_Guid cut = project_builders::AddHotspot({1, 1}).header.guid;
    const API_Guid fill = project_builders::AddHotspot({2, 2}).header.guid;
    // Flipping bits of a real guid gives one that belongs to no element, so a link to it must
    // fail.
    API_Guid missing = cut;
    missing.time_low ^= 0xFFFFu;
    BaseCls terrain;
    terrain.terrainElement = mesh;
    // Reads the links in the order the host lists them and checks on the way that each carries
    // flag 1. The comparisons below depend on that order.
    const auto operations = [&] {
        std::vector<std::pair<API_Guid, Int32>> out;
        for (const API_SolidLinkInfo& l : Links(mesh.header.guid)) {
            EXPECT_EQ(l.flags, 1);
            out.emplace_back(l.operatorGuid, l.operation);
        }
        return out;
    };
    using Ops = std::vector<std::pair<API_Guid, Int32>>;
    // Links are made and removed inside the tool's undo step.
    StandIn::UserAction("links", [&] {
        // A failed cut link leaves the fill alone.
        EXPECT_FALSE(LinkTerrainObjects(terrain, missing, fill));
        EXPECT_TRUE(operations().empty());
        // A cut linked already still gets its fill.
        EXPECT_EQ(ACAPI_Element_SolidLink_Create(mesh.header.guid, cut, APICode("SSUU"), 1),
                  NoError);
        // The cut is linked before the fill, and a link that is already there counts as success.
        // The function can therefore be run again after it stopped halfway; the cut made by hand
        // above stands for such a state.
        EXPECT_TRUE(LinkTerrainObjects(terrain, cut, fill));
        EXPECT_EQ(operations(), (Ops{{cut, APICode("SSUU")}, {fill, APICode("SADD")}}));
        EXPECT_TRUE(LinkTerrainObjects(terrain, cut, fill)) << "both present";
        // The cut is present and passes, so the result is decided by the fill alone.
        EXPECT_FALSE(LinkTerrainObjects(terrain, cut, missing));

        // An object cut by its owner.
        const API_Element object = project_builders::AddHotspot({3, 3});
        // The first header is the object that cuts, the second the owner that is cut, so the new
        // link appears among those of the mesh.
        EXPECT_TRUE(LinkToOwner(object.header, mesh.header));
        EXPECT_TRUE(LinkToOwner(object.header, mesh.header)) << "present";
        EXPECT_EQ(operations().back(), (std::pair{object.header.guid, APICode("SSUD")}));
        // An element cannot be its own operator; the call must report this as a failure.
        EXPECT_FALSE(LinkToOwner(mesh.header, mesh.header)) << "itself";

        // Unlinking removes every link of the target, and nothing is left to remove then.
        EXPECT_TRUE(UnlinkElement(mesh));
        EXPECT_TRUE(operations().empty());
        EXPECT_TRUE(UnlinkElement(mesh));
        EXPECT_TRUE(UnlinkElement(object)) << "an element without links";
        return true;
    });
}

TEST_F(HelperSlabsTest, UnlinkingFailsWhenTheHostRefuses)
{
    // Unlinking first reads the operators and then removes them one by one; each of the two calls
    // is made unavailable in turn.
    for (Int32 slot : {Int32(Slot_Element_SolidLink_GetOperators),
                       Int32(Slot_Element_SolidLink_Remove)}) {
        FreshHost(slot);
        Surface s;
        const API_Element mesh = MakeSurface(Shape::Plane, kPlaces[0], &s);
        const API_Element a = project_builders::AddHotspot({1, 1});
        const API_Element b = project_builders::AddHotspot({2, 2});
        StandIn::UserAction("links", [&] {
            // Making a link has to work with either slot blank, otherwise there would be nothing
            // to fail on when unlinking.
            EXPECT_TRUE(LinkToOwner(a.header, mesh.header));
            EXPECT_TRUE(LinkToOwner(b.header, mesh.header));
            EXPECT_FALSE(UnlinkElement(mesh)) << slot;
            // Without links nothing is removed; only the links that cannot be read fail.
            EXPECT_EQ(UnlinkElement(a), slot == Slot_Element_SolidLink_Remove) << slot;
            return true;
        });
    }
    // The last round left a slot blank, so a complete table is bound again at the end.
    FreshHost(0);
}

// --- the element lookup --------------------------------------------------------------------------

// The plain scan: every element of every type 1 to 69, listed, filtered, read and compared.
bool ElementGuidFoundByScan(const API_Guid& guid)
{
    // Serves as the yardstick for ElementGuidExists: slow, but simple enough to check by eye. It
    // sees only what the host lists for the current database.
    for (Int16 type = 1; type <= 69; ++type) {
        GSHandle list = nullptr;
        if (ACAPI_Element_GetElemList(type, &list) != NoError) {
            // The handle is released on the error path too, in case the host had allocated it
            // before failing.
            BMKillHandle(&list);
            continue;
        }
        // The list is a bare block of guids without a count, so the count follows from its size in
        // bytes.
        const Int32 n = BMGetHandleSize(list) / Int32(sizeof(API_Guid));
        bool found = false;
        for (Int32 i = 0; i < n && !found; ++i) {
            const API_Guid g = reinterpret_cast<const API_Guid*>(*list)[i];
            // Elements that the filter turns away count as not found, even though they are listed.
            if (!ACAPI_Element_Filter(g, APIFilt_None))
                continue;
            API_Element element;
            std::memset(&element, 0, sizeof(element));
            element.header.guid = g;
            // The guid read back is compared, not the one listed, so an element that cannot be
            // read does not count as existing.
            found = ACAPI_Element_Get(&element) == NoError && element.header.guid == guid;
        }
        // Released before the early return below, so a match does not leak the list.
        BMKillHandle(&list);
        if (found)
            return true;
    }
    return false;
}

TEST_F(HelperSlabsTest, ElementLookupAgreesWithTheScanOverEveryType)
{
    std::vector<API_Guid> made;
    std::vector<API_Guid> deleted;
    ASSERT_TRUE(StandIn::UserAction("draw", [&] {
        for (Int16 type = 1; type <= 34; ++type) {
            if (type == API_CutPlaneID || type == API_ElevationID ||
                type == API_InteriorElevationID)
                continue;  // markers open databases of their own
            const API_Guid g = StandIn::DrawElement(
                type, {{1, 1, 0}, {4, 1, 0}, {4, 3, 0}, {1, 3, 0}, {1, 1, 0}});
            // Types that cannot be drawn from five plain points give the null guid and are left
            // out.
            if (!(g == APINULLGuid))
                made.push_back(g);
        }
        return true;
    }));
    // Takes away whatever was reported while drawing, so that it is not held against the lookup.
    StandIn::TakeScenarioFailures();
    // Makes sure that enough types were drawn for the comparison to mean something, and that the
    // indexes 1, 4 and 7 used next exist.
    ASSERT_GE(made.size(), 10u);
    ASSERT_TRUE(StandIn::UserAction("delete", [&] {
        deleted = {made[1], made[4], made[7]};
        return StandIn::DeleteElements(deleted) == NoError;
    }));
    // The at(0) calls also require that a hotspot and a fill have survived the deletion; without
    // one the test ends here.
    const API_Guid hotspot = StandIn::ElementList(API_HotspotID).at(0);
    const API_Guid fill = StandIn::ElementList(API_HatchID).at(0);
    API_Guid unknown = hotspot;
    // Differs from the hotspot's guid in a single byte, so a lookup that compared only part of the
    // guid would find it by mistake.
    unknown.node[0] ^= 0x5A;

    // The list mixes elements that exist with three kinds that must not be found: deleted ones,
    // the null guid and the unknown one.
    std::vector<API_Guid> candidates = StandIn::ElementList();
    candidates.insert(candidates.end(), deleted.begin(), deleted.end());
    candidates.push_back(APINULLGuid);
    candidates.push_back(unknown);
    // The lookup answers for the current database. With the 3D window in front the same guids must
    // all be reported missing, and the scan has to agree.
    for (bool in3D : {false, true}) {
        if (in3D) {
            ASSERT_TRUE(StandIn::ChangeWindow(APIWind_3DModelID));
        }
        size_t found = 0;
        for (const API_Guid& g : candidates) {
            const bool exists = ElementGuidExists(g);
            EXPECT_EQ(exists, ElementGuidFoundByScan(g)) << (in3D ? "3D " : "") << g.time_low;
            found += exists ? 1 : 0;
        }
        // Agreement alone could mean that both are wrong in the same way, so the number found is
        // checked as well: on the plan, everything drawn less the three deleted.
        EXPECT_EQ(found, in3D ? 0u : made.size() - deleted.size()) << "the 3D model holds none";
    }
    // The elements were there all along; going back to the plan makes them visible to the lookup
    // again.
    ASSERT_TRUE(StandIn::ChangeWindow(APIWind_FloorPlanID));
    EXPECT_TRUE(ElementGuidExists(hotspot));
    EXPECT_TRUE(ElementGuidExists(fill));
    EXPECT_FALSE(ElementGuidExists(APINULLGuid));
    EXPECT_FALSE(ElementGuidExists(deleted[0]));
}

// --- shared object fields ------------------------------------------------------------------------

TEST_F(HelperSlabsTest, SharedObjectFieldsAreCopiedAndMaskedAlike)
{
    // Each field gets a value of its own derived from v, so a field copied into the wrong place
    // shows up. The reflected flag is true only for v above 2, hence for the source and not for
    // the two targets.
    const auto object = [](double v, Int16 story) {
        API_Element e = project_builders::Record(API_ObjectID, story);
        e.header.layer = 1;
        e.object.pen = Int16(v);
        e.object.libInd = Int32(v);
        e.object.reflected = v > 2;
        e.object.xRatio = v + 0.1, e.object.yRatio = v + 0.2;
        e.object.offset = {v + 0.3, v + 0.4};
        e.object.bottomOffset = v + 0.5;
        e.object.level = v + 0.6;
        e.object.pos = {v * 1e6, v * 1e5};
        e.object.angle = v + 0.7;
        return e;
    };
    const API_Element source = object(3, 1);
    // The targets differ from the source and from each other in pen and libInd, which shows below
    // that these fields stay with each object.
    API_Element first = object(0, 0), second = object(1, 0);
    ASSERT_TRUE(StandIn::UserAction("objects", [&] {
        return ACAPI_Element_Create(&first, nullptr) == NoError &&
               ACAPI_Element_Create(&second, nullptr) == NoError;
    }));
    API_Element a = first, b = second;
    CopySharedObjectFields(source, a, b);
    API_Element mask;
    // The mask is passed in uninitialised, so the function has to clear all of it before it marks
    // anything. The zeros expected below for layer and pen depend on that.
    MarkSharedObjectFields(mask);
    // The copy changed exactly the bytes of the marked fields.
    for (const API_Element* copy : {&a, &b}) {
        const API_Element& before = copy == &a ? first : second;
        for (size_t i = 0; i < sizeof(API_Element); ++i) {
            // A byte may hold its old value or the source's. Any third value would come from
            // neither element.
            if (copy->bytes[i] != before.bytes[i] && copy->bytes[i] != source.bytes[i])
                ADD_FAILURE() << "byte " << i;
        }
    }
    // The story is shared: both targets were made on story 0 and move to the source's story 1.
    EXPECT_EQ(a.header.floorInd, 1);
    EXPECT_EQ(mask.header.layer, 0);
    EXPECT_EQ(mask.object.pen, 0);
    EXPECT_EQ(a.object.pos.x, 3e6);
    EXPECT_EQ(b.object.angle, source.object.angle);
    EXPECT_EQ(a.object.pen, 0) << "not shared";
    EXPECT_EQ(b.object.libInd, 1) << "not shared";

    // Through the host: each partner takes the fields under the mask, and keeps its layer.
    API_Element layered = source;
    layered.header.layer = 7;
    CopySharedObjectFields(layered, a, b);
    // The layer is changed in both copies but is not marked in the mask, so the change must not
    // reach the project. This tests the mask, where the checks above test the copy.
    a.header.layer = b.header.layer = 7;
    ASSERT_TRUE(StandIn::UserAction("change", [&] {
        return ACAPI_Element_Change(&a, &mask, nullptr, 0, true) == NoError &&
               ACAPI_Element_Change(&b, &mask, nullptr, 0, true) == NoError;
    }));
    for (const API_Element* e : {&first, &second}) {
        API_Element read;
        ASSERT_TRUE(StandIn::GetElement(e->header.guid, &read));
        // Still the layer given at creation: the 7 was in the element passed to the change but
        // outside the mask.
        EXPECT_EQ(read.header.layer, 1);
        EXPECT_EQ(read.header.floorInd, 1);
        EXPECT_EQ(read.object.reflected, true);
        EXPECT_EQ(read.object.xRatio, 3.1);
        EXPECT_EQ(read.object.yRatio, 3.2);
        EXPECT_EQ(read.object.offset.y, 3.4);
        EXPECT_EQ(read.object.bottomOffset, 3.5);
        EXPECT_EQ(read.object.level, 3.6);
        EXPECT_EQ(read.object.pos.y, 3e5);
        EXPECT_EQ(read.object.angle, 3.7);
        // Compared with the element as it was created, since pen and libInd differ between the two
        // partners and must stay so.
        EXPECT_EQ(read.object.pen, e->object.pen);
        EXPECT_EQ(read.object.libInd, e->object.libInd);
    }
}

}  // namespace
