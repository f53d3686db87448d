// tests/host/EngineTest.cpp - the model engine: mesh and slab bodies, solid links, 3D components.
//
// Heights are read as the add-on reads them: a helper slab covering the terrain's box except a
// small square hole is subtracted with downward extrusion, the cut body's vertices are read
// (each body's last vertex dropped), the bottom ones removed and the highest vertex at the hole's
// corner taken; the slab is deleted again. Terrains lie on story 1 (level 3) with a mesh level
// of 0.5, near the origin and at projected coordinates.
#include "Engine.h"
#include "Host.h"
#include "Host3D.h"
#include "Project.h"
#include "StandIn.h"

#include "tests/host/HostTableTesting.h"
#include "tests/testing/ProjectBuilders.h"
#include "tests/testing/StoredMemos.h"
#include "tests/testing/TerrainShapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using project_builders::Record;
using StandIn::Bytes;
using StandIn::StoredMemo;

constexpr double kStory = 3.0;  // level of story 1
constexpr double kLevel = 0.5;  // the meshes' level
// ProbeHeight returns this when it finds no height. Callers have to test it with std::isnan, since
// NaN compares unequal even to itself.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using host_table_testing::Slot;

using stored_memos::BytesOf;
using stored_memos::MemoOf;
using terrain_shapes::Contour;
using terrain_shapes::kPlaces;
using terrain_shapes::Place;
using terrain_shapes::Terrain;

// Runs in a step of its own, so it is called before the caller opens one. The guid is written
// whatever the result, so the returned code has to be checked before the guid is used.
GSErrCode CreateMesh(const Terrain& t, API_Guid* guid)
{
    API_Element mesh = Record(API_MeshID, 1);
    mesh.mesh.level = kLevel;
    // The skirt is a depth measured down from the mesh level: the body's bottom lies at kStory +
    // kLevel - skirt, and a negative skirt puts it above the level.
    mesh.mesh.skirtLevel = t.skirt;
    mesh.mesh.topMat = 7;
    StandIn::BeginStep(u"mesh");
    const GSErrCode err = StandIn::CreateStoredElement(&mesh, MemoOf(t));
    StandIn::EndStep();
    *guid = mesh.header.guid;
    return err;
}

// Scans the whole project rather than one step or story, so a result of 0 for slabs shows that no
// earlier probe in the same test has left one behind.
size_t CountOf(Int16 type)
{
    size_t n = 0;
    for (const StandIn::StoredElement& e : StandIn::Project().model.elements)
        n += e.element.header.typeID == type ? 1 : 0;
    return n;
}

// --- reading bodies ----------------------------------------------------------------------------

struct ReadBody {
    API_BodyType head{};
    std::vector<API_Coord3D> vertices;
    // Each pair holds the 1-based numbers of the edge's first and second vertex, so 1 has to be
    // taken off before indexing vertices.
    std::vector<std::array<Int32, 2>> edges;
    // The sign gives the direction: +3 runs edge 3 from its first vertex to its second, -3 runs it
    // back. Edge numbers start at 1, so every edge has a distinct negative.
    std::vector<std::vector<Int32>> polygons;  // signed edges
};

// The header's typeID and index are the request and must be set before the call; the answer comes
// back in the same struct.
GSErrCode Component(API_Component3D* c)
{
    return Slot<HostProc_3D_GetComponent>(Slot_3D_GetComponent)(0, c);
}

// Every body of the element's model, read component by component.
GSErrCode ReadModel(const API_Guid& guid, std::vector<ReadBody>* bodies)
{
    API_Elem_Head head{};
    head.guid = guid;
    API_ElemInfo3D info{};
    if (GSErrCode err = Slot<HostProc_Element_Get3DInfo>(Slot_Element_Get3DInfo)(0, &head, &info);
        err != NoError)
        return err;
    // Cleared only once the element's 3D info has been read, so a failure there leaves the
    // caller's vector as it was. A later failure leaves the bodies read up to then.
    bodies->clear();
    // Both ends are inclusive. When lbody is below fbody the loop does not run, and an element
    // that has been cut away entirely gives NoError with no bodies.
    for (Int32 b = info.fbody; b <= info.lbody; ++b) {
        ReadBody body;
        // The body has to be read before its parts: vertex, edge and polygon numbers start again
        // at 1 in each body, and the requests below do not name the body they mean.
        API_Component3D c{};
        c.header.typeID = API_BodyID;
        c.header.index = b;
        if (GSErrCode err = Component(&c); err != NoError)
            return err;
        // Kept apart because c is reused for the reads that follow, while the counts in the head
        // still bound the three loops.
        body.head = c.body;
        for (Int32 i = 1; i <= body.head.nVert; ++i) {
            c.header.typeID = API_VertID;
            c.header.index = i;
            EXPECT_EQ(Component(&c), NoError);
            body.vertices.push_back({c.vert.x, c.vert.y, c.vert.z});
        }
        for (Int32 i = 1; i <= body.head.nEdge; ++i) {
            c.header.typeID = API_EdgeID;
            c.header.index = i;
            EXPECT_EQ(Component(&c), NoError);
            body.edges.push_back({c.edge.vert1, c.edge.vert2});
        }
        for (Int32 i = 1; i <= body.head.nPgon; ++i) {
            c.header.typeID = API_PgonID;
            c.header.index = i;
            EXPECT_EQ(Component(&c), NoError);
            std::vector<Int32> pedges;
            for (Int32 k = c.pgon.fpedg; k <= c.pgon.lpedg; ++k) {
                // A second component is used here because c still holds the polygon, whose lpedg
                // is the bound of this loop.
                API_Component3D p{};
                p.header.typeID = API_PedgID;
                p.header.index = k;
                EXPECT_EQ(Component(&p), NoError);
                pedges.push_back(p.pedg.pedg);
            }
            body.polygons.push_back(pedges);
        }
        bodies->push_back(std::move(body));
    }
    return NoError;
}

// The point where a signed edge begins. With edge 3 = {5, 8}, pedg 3 starts at vertex 5
// (vertices[4]) and -3 at vertex 8 (vertices[7]). pedg must not be 0, which would give an index
// out of range.
API_Coord3D StartOf(const ReadBody& b, Int32 pedg)
{
    const auto& e = b.edges[size_t(std::abs(pedg) - 1)];
    return b.vertices[size_t((pedg > 0 ? e[0] : e[1]) - 1)];
}

// Closed and consistently oriented: every polygon's edges chain round, every edge is run
// once each way; the last vertex is the spare one (no edge uses it, it lies at the lowest z).
void ExpectClosed(const ReadBody& b)
{
    // Counts how often each edge is run along and against its own direction. ASSERT_GE below ends
    // only this function, so the calling test goes on after such a failure.
    std::vector<int> forward(b.edges.size()), backward(b.edges.size());
    for (const auto& poly : b.polygons) {
        ASSERT_GE(poly.size(), 3u);
        for (size_t i = 0; i < poly.size(); ++i) {
            const Int32 s = poly[i], t = poly[(i + 1) % poly.size()];
            const auto& e = b.edges[size_t(std::abs(s) - 1)];
            const auto& f = b.edges[size_t(std::abs(t) - 1)];
            // The end of one signed edge must be the start of the next. The modulo makes the last
            // edge meet the first, so an open chain fails as well.
            EXPECT_EQ(s > 0 ? e[1] : e[0], t > 0 ? f[0] : f[1]);
            (s > 0 ? forward : backward)[size_t(std::abs(s) - 1)] += 1;
        }
    }
    // One run each way means that two faces meet at the edge with opposite senses. A missing face
    // leaves a count of 0, and a face turned over gives 2 one way and 0 the other.
    for (size_t i = 0; i < b.edges.size(); ++i) {
        EXPECT_EQ(forward[i], 1) << "edge " << i + 1;
        EXPECT_EQ(backward[i], 1) << "edge " << i + 1;
    }
    // Vertex numbers are 1-based, so the last vertex's number equals the vector's size.
    // ProbeHeight drops that vertex, which loses no corner only as long as no edge refers to it.
    const Int32 spare = Int32(b.vertices.size());
    double lowest = b.vertices.front().z;
    for (const API_Coord3D& v : b.vertices)
        lowest = std::min(lowest, v.z);
    for (const auto& e : b.edges) {
        EXPECT_NE(e[0], spare);
        EXPECT_NE(e[1], spare);
    }
    EXPECT_EQ(b.vertices.back().z, lowest);
}

// --- the helper-slab probe ---------------------------------------------------------------------

API_Box3D BoxOf(const API_Guid& guid)
{
    API_Box3D box{};
    // The call takes the guid through a pointer, so it gets a local copy instead of the caller's
    // const one. The heights in the box are project heights: a mesh's zMin is its bottom with
    // story level and mesh level included.
    API_Guid g = guid;
    EXPECT_EQ(Slot<HostProc_Database>(Slot_Database)(0, APICode("CABO"), &g, &box), NoError);
    return box;
}

// A slab over box (enlarged by 200 in plan, from zMin - 1 to zMax + 101) with the hole.
API_Guid CreateHelperSlab(const API_Box3D& box, const std::vector<API_Coord>& hole)
{
    API_Element slab = Record(API_SlabID, 0);
    // The level is the slab's top and the thickness runs down from it. For a box from z 0 to 1 the
    // thickness is 103 and the top 102, so the bottom is at -1, one below the box.
    slab.slab.thickness = std::fabs(box.zMax - box.zMin) + 102;
    slab.slab.level = box.zMax + 101;
    const double x0 = box.xMin - 200, x1 = box.xMax + 200;
    const double y0 = box.yMin - 200, y1 = box.yMax + 200;
    // The first entry is a placeholder because contour points are counted from 1. Each contour
    // repeats its first point at the end, so the outline takes entries 1 to 5.
    std::vector<API_Coord> coords{{0, 0}, {x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
    coords.insert(coords.end(), hole.begin(), hole.end());
    coords.push_back(hole.front());
    StoredMemo memo;
    memo.parts[StandIn::MemoCoords] = BytesOf(coords);
    // The last index of each contour, after a leading 0. A hole of four corners fills entries 6 to
    // 9 and its closing point is 10; coords then has 11 entries and the list is {0, 5, 10}.
    memo.parts[StandIn::MemoPends] = BytesOf(std::vector<Int32>{0, 5, Int32(coords.size() - 1)});
    memo.parts[StandIn::MemoArcs] = Bytes{};
    EXPECT_EQ(StandIn::CreateStoredElement(&slab, std::move(memo)), NoError);
    return slab.header.guid;
}

// The height at (x, y) read through a helper slab; NaN when a step failed. box: of the terrain
// (the slab's reach), shrink: how much smaller the slab is than the add-on makes it.
double ProbeHeight(const API_Guid& terrain, double x, double y, double shrink = 0.0)
{
    API_Box3D box = BoxOf(terrain);
    // Only the x extent shrinks. CreateHelperSlab adds 200 on each side again, so the slab still
    // covers the terrain until shrink exceeds 200.
    box.xMin += shrink, box.xMax -= shrink;
    // The slab is created and deleted within one step, so a probe as a whole leaves the project as
    // it found it. The test on degenerate meshes checks that not even an undo entry remains.
    StandIn::BeginStep(u"probe");
    // (x, y) is the upper left corner of a 0.5 square reaching right and down. Cutting along the
    // hole's walls makes that corner a vertex of the remaining body, so its height can be read
    // without interpolating.
    const API_Guid slab = CreateHelperSlab(box, {{x, y}, {x + 0.5, y}, {x + 0.5, y - 0.5},
                                                 {x, y - 0.5}});
    double height = kNaN;
    const GSErrCode linked = Slot<HostProc_Element_SolidLink_Create>(
        Slot_Element_SolidLink_Create)(0, &terrain, &slab, APICode("SSUD"), 1);
    std::vector<ReadBody> bodies;
    // An existing link cuts just as well as a new one, so LINKEXIST counts as success. Failures
    // skip the reading but do not return, because the link and the slab still have to be removed
    // below.
    if ((linked == NoError || linked == APIERR_LINKEXIST) &&
        ReadModel(terrain, &bodies) == NoError) {
        std::vector<API_Coord3D> vertices;
        // Vertices of all bodies are pooled, as a cut may leave more than one. Taking end() - 1
        // relies on every body having at least its spare vertex.
        for (const ReadBody& b : bodies)
            vertices.insert(vertices.end(), b.vertices.begin(), b.vertices.end() - 1);
        double lowest = std::numeric_limits<double>::max();
        for (const API_Coord3D& v : vertices)
            lowest = std::min(lowest, v.z);
        double best = -std::numeric_limits<double>::max();
        // The body also has a bottom vertex straight below the hole's corner with the same x and
        // y. Leaving out everything within 1e-7 of the lowest z keeps the bottom from being
        // returned as the surface when no top vertex matches.
        for (const API_Coord3D& v : vertices)
            if (std::fabs(v.z - lowest) >= 1e-7 && std::fabs(v.x - x) < 1e-7 &&
                std::fabs(v.y - y) < 1e-7)
                best = std::max(best, v.z);
        // If best still has its starting value, no vertex matched and the height stays NaN.
        if (best > -std::numeric_limits<double>::max())
            height = best;
    }
    // The result is ignored because the link may never have been made. The link goes before its
    // operator is deleted.
    Slot<HostProc_Element_SolidLink_Remove>(Slot_Element_SolidLink_Remove)(0, &terrain, &slab);
    API_Elem_Head head{};
    head.guid = slab;
    EXPECT_EQ(Slot<HostProc_Element_Delete>(Slot_Element_Delete)(0, &head, 1), NoError);
    StandIn::EndStep();
    return height;
}

// --- the terrains ------------------------------------------------------------------------------

// z = 1 + 0.03 (x - x0) - 0.02 (y - y0) over a 100 x 80 rectangle with random level points.
double PlaneHeight(const Place& at, double x, double y)
{
    // Measured from the mesh level, so callers add kStory + kLevel. In the middle of the rectangle
    // it is 1 + 1.5 - 0.8 = 1.7, which is 5.2 in the project.
    return terrain_shapes::Plane{}.Height(at, x, y);
}

Terrain TiltedPlane(const Place& at, std::mt19937& rng)
{
    return terrain_shapes::TiltedPlane(at, {}, rng);
}

// Unlike PlaneHeight this already includes story and mesh level, so nothing may be added to it.
double ConeHeightInProject(const Place& at, double x, double y)
{
    return kStory + kLevel + terrain_shapes::ConeHeight(at, x, y);
}

using terrain_shapes::Cone;
using terrain_shapes::Interpolate;
using terrain_shapes::RandomWithRidges;

// The top triangles of a body read back: polygons none of whose corners lies at the lowest z.
std::vector<std::array<API_Coord3D, 3>> TopTriangles(const ReadBody& b)
{
    double lowest = b.vertices.front().z;
    for (const API_Coord3D& v : b.vertices)
        lowest = std::min(lowest, v.z);
    std::vector<std::array<API_Coord3D, 3>> top;
    // Walls and bottom have a corner at the lowest z and drop out, which works as long as the
    // surface itself stays above the bottom. The corners keep project heights, so values
    // interpolated from them need no offset.
    for (const auto& poly : b.polygons) {
        bool low = false;
        for (Int32 s : poly)
            low = low || std::fabs(StartOf(b, s).z - lowest) < 1e-7;
        if (!low && poly.size() == 3)
            top.push_back({StartOf(b, poly[0]), StartOf(b, poly[1]), StartOf(b, poly[2])});
    }
    return top;
}

// Each test starts from a fresh host, but the loops inside a test go on adding meshes to the same
// project. Checks for leftovers therefore count slabs or compare with a size taken just before.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { host_table_testing::FreshHost(); }
    void TearDown() override { StandIn::TakeScenarioFailures(); }
};

TEST_F(EngineTest, HeightsReadThroughHelperSlabsMatchIndependentHeights)
{
    enum Kind { Plane, ConeKind, Random };
    for (const Place& at : kPlaces)
        for (Kind kind : {Plane, ConeKind, Random}) {
            SCOPED_TRACE(std::string(at.name) + " terrain " + std::to_string(kind));
            // The fixed seed makes every run repeatable. The same generator first builds the
            // terrain and then picks the points, so a change in how many numbers the terrain draws
            // also moves the probes.
            std::mt19937 rng(17);
            const Terrain t = kind == Plane      ? TiltedPlane(at, rng)
                              : kind == ConeKind ? Cone(at)
                                                 : RandomWithRidges(at, rng);
            API_Guid terrain;
            ASSERT_EQ(CreateMesh(t, &terrain), NoError);
            std::vector<ReadBody> whole;
            ASSERT_EQ(ReadModel(terrain, &whole), NoError);
            ASSERT_EQ(whole.size(), 1u);
            ExpectClosed(whole[0]);
            const auto top = TopTriangles(whole[0]);
            std::uniform_real_distribution<double> u(0.0, 1.0);
            double worst = 0.0;
            for (int i = 0; i < 1000; ++i) {
                double x, y, expected;
                if (kind == ConeKind) {
                    // The square root spreads the points evenly over the disc; a plain uniform
                    // radius would crowd them at the centre.
                    const double r = 42.0 * std::sqrt(u(rng)), a = 2 * std::numbers::pi * u(rng);
                    x = at.x0 + r * std::cos(a), y = at.y0 + r * std::sin(a);
                    expected = ConeHeightInProject(at, x, y);
                } else if (kind == Plane) {
                    // x runs from 1 to 99 and y from 1 to 79. The hole reaches 0.5 right and down
                    // from there, so it stays inside the 100 x 80 outline.
                    x = at.x0 + 1 + 98 * u(rng), y = at.y0 + 1 + 78 * u(rng);
                    expected = kStory + kLevel + PlaneHeight(at, x, y);
                } else {
                    x = at.x0 + 12 + 75 * u(rng), y = at.y0 + 5 + 65 * u(rng);
                    // There is no formula for the random surface, so the expected height comes
                    // from the uncut body's own triangles. This kind checks that cutting keeps the
                    // surface, not that the triangulation is the right one.
                    expected = Interpolate(top, x, y);
                }
                const double got = ProbeHeight(terrain, x, y);
                // Must come before the maximum: std::max(worst, NaN) returns worst, so a failed
                // probe would otherwise go unnoticed.
                ASSERT_FALSE(std::isnan(got)) << x << " " << y;
                worst = std::max(worst, std::fabs(got - expected));
            }
            EXPECT_LE(worst, at.tolerance);
            EXPECT_EQ(CountOf(API_SlabID), 0u);
            // Asking for the operators of a terrain without links gives APIERR_GENERAL, so this
            // shows that the probes took their links away again.
            GSHandle links = nullptr;
            Int32 count = 0;
            EXPECT_EQ(Slot<HostProc_Element_SolidLink_GetOperators>(
                          Slot_Element_SolidLink_GetOperators)(0, &terrain, &links, &count),
                      APIERR_GENERAL);
        }
}

TEST_F(EngineTest, RidgesAreEdgesOfTheSurface)
{
    std::mt19937 rng(5);
    const Terrain t = RandomWithRidges(kPlaces[0], rng);
    API_Guid terrain;
    ASSERT_EQ(CreateMesh(t, &terrain), NoError);
    std::vector<ReadBody> bodies;
    ASSERT_EQ(ReadModel(terrain, &bodies), NoError);
    const auto top = TopTriangles(bodies[0]);
    // Halfway along each ridge segment the surface has the ridge's height.
    for (const auto& line : t.lines)
        for (size_t i = 1; i < line.size(); ++i) {
            // Along a ridge kept as an edge, the midpoint has the mean height: ends at 2 and 4
            // give 3, or 6.5 in the project. Triangles laid across the ridge would take the height
            // from other corners and in general miss it.
            const double x = (line[i - 1].x + line[i].x) / 2, y = (line[i - 1].y + line[i].y) / 2;
            EXPECT_NEAR(Interpolate(top, x, y), kStory + kLevel + (line[i - 1].z + line[i].z) / 2,
                        1e-9);
        }
}

TEST_F(EngineTest, TiltedPlaneVolumeIsAnalytic)
{
    for (const Place& at : kPlaces) {
        std::mt19937 rng(3);
        const Terrain t = TiltedPlane(at, rng);
        API_Guid terrain;
        ASSERT_EQ(CreateMesh(t, &terrain), NoError);
        std::vector<ReadBody> bodies;
        ASSERT_EQ(ReadModel(terrain, &bodies), NoError);
        // Area times the height of the centroid above the bottom (level minus skirt).
        const double expected =
            100.0 * 80.0 * (kStory + kLevel + PlaneHeight(at, at.x0 + 50, at.y0 + 40) -
                            (kStory + kLevel - t.skirt));
        // The tolerance is relative, as the volume is in the tens of thousands. The formula is
        // exact because the surface is a plane, and the random level points lie on that plane.
        EXPECT_NEAR(bodies[0].head.volume, expected, 1e-9 * expected) << at.name;
        const API_Box3D box = BoxOf(terrain);
        EXPECT_DOUBLE_EQ(box.zMin, kStory + kLevel - t.skirt);
    }
}

TEST_F(EngineTest, CutsByHelperSlabsAreTheSurfaceInsideTheHole)
{
    // On the tilted plane, the cut body's volume is the area inside hole and outline times the
    // centroid's height above the bottom.
    struct Case {
        const char* name;
        std::vector<API_Coord> hole;  // about the outline's first corner
        // The part of the hole that lies inside the outline, not the whole hole. The square over
        // the corner measures 4, but only 1 x 1 of it is on the terrain, with its centroid at
        // (0.5, 0.5).
        double area;
        API_Coord centroid;
        // A non-convex hole is clipped as the triangles of its triangulation: its cut may have
        // vertices on their diagonals, which the general boolean does not make.
        bool convex = true;
    };
    // The centroids belong to the clipped areas. The L is a 10 x 2 bar (area 20, x 35) and a 2 x 8
    // bar (area 16, x 31), so x = (700 + 496) / 36 = 33.22, and y is the same by symmetry.
    const Case cases[] = {
        {"inside", {{30, 30}, {32, 30}, {32, 28}, {30, 28}}, 4.0, {31, 29}},
        {"over a corner", {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}}, 1.0, {0.5, 0.5}},
        {"across an edge", {{40, 2}, {44, 2}, {44, -2}, {40, -2}}, 8.0, {42, 1}},
        {"on the outline", {{0, 10}, {3, 10}, {3, 5}, {0, 5}}, 15.0, {1.5, 7.5}},
        {"triangle", {{60, 60}, {66, 60}, {60, 66}}, 18.0, {62, 62}},
        {"outside", {{-30, -30}, {-20, -30}, {-20, -40}, {-30, -40}}, 0.0, {0, 0}},
        {"L-shaped", {{30, 30}, {40, 30}, {40, 32}, {32, 32}, {32, 40}, {30, 40}}, 36.0,
         {33.2222222222222, 33.2222222222222}, false},
        {"a bending band", {{50, 10}, {60, 12}, {70, 8}, {70, 9}, {60, 13}, {50, 11}}, 20.0,
         {60.0, 11.0}, false},
    };
    for (const Place& at : kPlaces) {
        std::mt19937 rng(11);
        Terrain t = TiltedPlane(at, rng);
        // Puts a mesh vertex exactly under the hole corner at (30, 30) used by two of the cases.
        // It lies on the plane, so the expected volumes do not change.
        t.points.push_back({at.x0 + 30, at.y0 + 30, PlaneHeight(at, at.x0 + 30, at.y0 + 30)});
        API_Guid terrain;
        ASSERT_EQ(CreateMesh(t, &terrain), NoError);
        const API_Box3D box = BoxOf(terrain);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(at.name) + " " + c.name);
            std::vector<API_Coord> hole;
            for (const API_Coord& p : c.hole)
                hole.push_back({at.x0 + p.x, at.y0 + p.y});
            StandIn::BeginStep(u"cut");
            const API_Guid slab = CreateHelperSlab(box, hole);
            ASSERT_EQ(Slot<HostProc_Element_SolidLink_Create>(Slot_Element_SolidLink_Create)(
                          0, &terrain, &slab, APICode("SSUD"), 1),
                      NoError);
            std::vector<ReadBody> bodies;
            ASSERT_EQ(ReadModel(terrain, &bodies), NoError);
            if (c.area == 0.0) {
                // A hole off the terrain leaves nothing standing. That is a successful read with
                // no bodies, not an error.
                EXPECT_TRUE(bodies.empty());
            } else {
                ASSERT_EQ(bodies.size(), 1u);
                ExpectClosed(bodies[0]);
                // Story and mesh level cancel out, leaving the plane's height plus the skirt.
                // Across the edge the plane at (42, 1) is 1 + 1.26 - 0.02 = 2.24; with a skirt of
                // 2 the volume would be 8 x 4.24 = 33.92.
                const double height =
                    kStory + kLevel +
                    PlaneHeight(at, at.x0 + c.centroid.x, at.y0 + c.centroid.y) -
                    (kStory + kLevel - t.skirt);
                EXPECT_NEAR(bodies[0].head.volume, c.area * height, 1e-9 * c.area * height);
                // The general boolean gives the same body: the same volume, every vertex of the
                // cut's top among its vertices, and none besides but on the hole's walls.
                StandIn::UseGeneralBooleanOnly(true);
                std::vector<ReadBody> general;
                ASSERT_EQ(ReadModel(terrain, &general), NoError);
                // The switch is global and outlasts this read. Left on, the next case would
                // compare the general boolean with itself.
                StandIn::UseGeneralBooleanOnly(false);
                ASSERT_EQ(general.size(), 1u);
                ExpectClosed(general[0]);
                EXPECT_NEAR(general[0].head.volume, bodies[0].head.volume,
                            1e-9 * bodies[0].head.volume);
                const double bottom = kStory + kLevel - t.skirt;
                const auto has = [](const ReadBody& b, const API_Coord3D& p) {
                    for (const API_Coord3D& v : b.vertices)
                        if (std::fabs(v.x - p.x) < 1e-9 && std::fabs(v.y - p.y) < 1e-9 &&
                            std::fabs(v.z - p.z) < 1e-9)
                            return true;
                    return false;
                };
                // The cross product divided by the edge's length is the distance from the line
                // through a and b. It is the whole line, not just the stretch between the corners,
                // and the hole may have no edge of length 0.
                const auto onHoleEdge = [&](const API_Coord3D& p) {
                    for (size_t i = 0; i < hole.size(); ++i) {
                        const API_Coord& a = hole[i];
                        const API_Coord& b = hole[(i + 1) % hole.size()];
                        const double len = std::hypot(b.x - a.x, b.y - a.y);
                        const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
                        if (std::fabs(cross) / len < 1e-9)
                            return true;
                    }
                    return false;
                };
                for (const API_Coord3D& v : bodies[0].vertices) {
                    if (v.z > bottom + 1e-7 && c.convex) {
                        EXPECT_TRUE(has(general[0], v)) << v.x - at.x0 << " " << v.y - at.y0;
                    }
                }
                // The other direction is looser: an extra vertex of the general boolean is
                // accepted if it lies on a hole wall and not above the surface.
                for (const API_Coord3D& v : general[0].vertices) {
                    if (v.z > bottom + 1e-7 && !has(bodies[0], v)) {
                        EXPECT_TRUE(onHoleEdge(v) &&
                                    v.z <= kStory + kLevel + PlaneHeight(at, v.x, v.y) + 1e-9)
                            << v.x - at.x0 << " " << v.y - at.y0 << " " << v.z;
                    }
                }
                // The hole's corners inside the outline are vertices at the surface's height.
                for (const API_Coord& p : hole) {
                    // The comparisons are strict, so corners lying on the outline itself, such as
                    // (0, 10) in the case on the outline, are checked too.
                    if (p.x < at.x0 || p.y < at.y0 || p.x > at.x0 + 100 || p.y > at.y0 + 80)
                        continue;
                    bool found = false;
                    for (const API_Coord3D& v : bodies[0].vertices)
                        found = found || (std::fabs(v.x - p.x) < 1e-7 &&
                                          std::fabs(v.y - p.y) < 1e-7 &&
                                          std::fabs(v.z - kStory - kLevel -
                                                    PlaneHeight(at, p.x, p.y)) < 1e-6);
                    EXPECT_TRUE(found) << p.x - at.x0 << " " << p.y - at.y0;
                }
            }
            // The link is not removed first, unlike in ProbeHeight. The read that follows
            // therefore also shows that a deleted slab no longer cuts the terrain.
            API_Elem_Head head{};
            head.guid = slab;
            EXPECT_EQ(Slot<HostProc_Element_Delete>(Slot_Element_Delete)(0, &head, 1), NoError);
            StandIn::EndStep();
            // With the slab gone the terrain's whole body is back.
            std::vector<ReadBody> whole;
            ASSERT_EQ(ReadModel(terrain, &whole), NoError);
            ASSERT_EQ(whole.size(), 1u);
            EXPECT_EQ(whole[0].head.nPgon, Int32(whole[0].polygons.size()));
        }
    }
}

TEST_F(EngineTest, SlabsCoveringPartOfTheTerrainCutThroughTheGeneralBoolean)
{
    for (const Place& at : kPlaces) {
        std::mt19937 rng(1);
        API_Guid terrain;
        ASSERT_EQ(CreateMesh(TiltedPlane(at, rng), &terrain), NoError);
        // The slab reaches only x 20 to 80 of the terrain's 0 to 100.
        const double x = at.x0 + 40.25, y = at.y0 + 20.5;
        // Shrinking by 220 and enlarging by 200 leaves the slab 20 inside the terrain at both x
        // ends. The parts beyond it stay uncut and are read as well, but only vertices at (x, y)
        // count, here with 1 + 1.2075 - 0.41 + 3.5 = 5.2975 expected.
        EXPECT_NEAR(ProbeHeight(terrain, x, y, 220.0), kStory + kLevel + PlaneHeight(at, x, y),
                    at.tolerance);
        EXPECT_EQ(CountOf(API_SlabID), 0u);
    }
}

TEST_F(EngineTest, SolidLinksAreKeptInOrderOnce)
{
    std::mt19937 rng(1);
    API_Guid terrain;
    ASSERT_EQ(CreateMesh(TiltedPlane(kPlaces[0], rng), &terrain), NoError);
    // Hotspots have no body, so the links can be tested for themselves without changing the
    // terrain's shape.
    const API_Guid a = project_builders::AddHotspot().header.guid;
    const API_Guid b = project_builders::AddHotspot().header.guid;
    const auto create = Slot<HostProc_Element_SolidLink_Create>(Slot_Element_SolidLink_Create);
    const auto remove = Slot<HostProc_Element_SolidLink_Remove>(Slot_Element_SolidLink_Remove);
    const auto operators =
        Slot<HostProc_Element_SolidLink_GetOperators>(Slot_Element_SolidLink_GetOperators);
    StandIn::BeginStep(u"links");
    EXPECT_EQ(create(0, &terrain, &a, APICode("SSUU"), 1), NoError);
    EXPECT_EQ(create(0, &terrain, &b, APICode("SADD"), 1), NoError);
    // A second link to the same operator is refused and the first one stays, which is why the
    // count below is 2.
    EXPECT_EQ(create(0, &terrain, &a, APICode("SSUU"), 1), APIERR_LINKEXIST);
    EXPECT_EQ(create(0, &terrain, &terrain, APICode("SSUU"), 1), APIERR_BADPARS);
    EXPECT_EQ(create(0, &terrain, &a, APICode("XXXX"), 1), APIERR_BADPARS);
    API_Guid none = APINULLGuid;
    EXPECT_EQ(create(0, &terrain, &none, APICode("SADD"), 1), APIERR_BADID);
    GSHandle links = nullptr;
    Int32 count = 0;
    ASSERT_EQ(operators(0, &terrain, &links, &count), NoError);
    ASSERT_EQ(count, 2);
    // The handle holds the records one after another in the order of linking. It belongs to the
    // caller, so the records must be read before BMKillHandle frees it.
    const auto* records = reinterpret_cast<const API_SolidLinkInfo*>(*links);
    EXPECT_EQ(records[0].operatorGuid, a);
    EXPECT_EQ(records[0].operation, APICode("SSUU"));
    EXPECT_EQ(records[1].operatorGuid, b);
    EXPECT_LT(records[0].time, records[1].time);
    BMKillHandle(&links);
    // Operators without a body change nothing.
    std::vector<ReadBody> bodies;
    ASSERT_EQ(ReadModel(terrain, &bodies), NoError);
    // The uncut volume: mean surface height 1.7 plus a skirt of 2 over 8000 gives 29600.
    EXPECT_NEAR(bodies[0].head.volume, 100.0 * 80.0 * (1.0 + 1.5 - 0.8 + 2.0), 1e-6);
    EXPECT_EQ(remove(0, &terrain, &a), NoError);
    EXPECT_EQ(remove(0, &terrain, &a), APIERR_GENERAL);
    EXPECT_EQ(remove(0, &terrain, &b), NoError);
    EXPECT_EQ(operators(0, &terrain, &links, &count), APIERR_GENERAL);
    EXPECT_EQ(links, nullptr);
    StandIn::EndStep();
}

TEST_F(EngineTest, DegenerateMeshesHaveNoModelAndProbesOnThemLeaveNothing)
{
    const Contour square{{0, 0, 1}, {10, 0, 1}, {10, 10, 1}, {0, 10, 1}};
    struct Case {
        const char* name;
        Terrain terrain;
    };
    // The braces give the contours (outline first, then holes), the level points, the ridge lines
    // and, where present, the skirt.
    Terrain collinear{{{{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}}, {}, {}};
    Terrain twoCorners{{{{0, 0, 0}, {5, 0, 0}}}, {}, {}};
    Terrain duplicate{{{{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {0, 10, 0}}}, {}, {}};
    Terrain repeated{{{{0, 0, 0}, {10, 0, 0}, {5, 5, 0}, {10, 10, 0}, {0, 10, 0}, {5, 5, 0}}},
                     {},
                     {}};
    Terrain bowTie{{{{0, 0, 0}, {10, 10, 0}, {10, 0, 0}, {0, 10, 0}}}, {}, {}};
    Terrain ridgeOut{{square}, {}, {{{5, 5, 2}, {15, 5, 2}}}};
    // The ridges meet at (5, 5), both at height 2. Agreeing heights do not help: a crossing
    // without a common vertex is still refused.
    Terrain ridgesCross{{square}, {}, {{{2, 2, 2}, {8, 8, 2}}, {{2, 8, 2}, {8, 2, 2}}}};
    // The hole's corner (0, 2) lies on the outline's side x = 0. In holeOnEdge it is (2, 0) on the
    // side y = 0.
    Terrain holeTouching{{square, {{0, 2, 1}, {3, 3, 1}, {3, 5, 1}}}, {}, {}};
    Terrain holeOnEdge{{square, {{2, 0, 1}, {4, 2, 1}, {2, 2, 1}}}, {}, {}};
    Terrain belowBottom{{square}, {{5, 5, -3}}, {}};
    const Case cases[] = {{"collinear", collinear},     {"two corners", twoCorners},
                          {"duplicate", duplicate},     {"repeated corner", repeated},
                          {"self-intersecting", bowTie}, {"ridge crossing", ridgeOut},
                          {"ridges crossing", ridgesCross}, {"hole at a corner", holeTouching},
                          {"hole on the outline", holeOnEdge}, {"below the bottom", belowBottom}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        API_Guid guid = APINULLGuid;
        // Creating such a mesh succeeds; the bad shape shows only when its model is read. The
        // element therefore exists, and the sizes taken next include it.
        ASSERT_EQ(CreateMesh(c.terrain, &guid), NoError);
        const size_t elements = StandIn::Project().model.elements.size();
        const size_t undo = StandIn::Project().undo.size();
        std::vector<ReadBody> bodies;
        EXPECT_EQ(ReadModel(guid, &bodies), APIERR_BADPOLYGON);
        // A probe on it fails and takes its slab away again.
        EXPECT_TRUE(std::isnan(ProbeHeight(guid, 5, 5)));
        EXPECT_EQ(CountOf(API_SlabID), 0u);
        EXPECT_EQ(StandIn::Project().model.elements.size(), elements);
        EXPECT_EQ(StandIn::Project().undo.size(), undo);  // the probe changed nothing
    }
    // A negative skirt depth is a bottom above the level: fine while the surface is above it.
    Terrain raised{{{{0, 0, 2}, {10, 0, 2}, {10, 10, 3}, {0, 10, 3}}}, {}, {}, -1.0};
    API_Guid guid;
    EXPECT_EQ(CreateMesh(raised, &guid), NoError);
    std::vector<ReadBody> bodies;
    ASSERT_EQ(ReadModel(guid, &bodies), NoError);
    // The skirt of -1 puts the bottom 1 above the level and the surface rises evenly from 2 to 3,
    // so the volume is 100 x 1.5 = 150.
    EXPECT_NEAR(bodies[0].head.volume, 100.0 * (2.5 - 1.0), 1e-9);
}

TEST_F(EngineTest, SlabsArePrismsWithHoles)
{
    StandIn::BeginStep(u"slab");
    API_Box3D box{0, 0, 0, 10, 10, 1};
    const API_Guid slab = CreateHelperSlab(box, {{2, 2}, {4, 2}, {4, 4}, {2, 4}});
    StandIn::EndStep();
    std::vector<ReadBody> bodies;
    ASSERT_EQ(ReadModel(slab, &bodies), NoError);
    ASSERT_EQ(bodies.size(), 1u);
    // ExpectClosed follows each polygon as one unbroken chain, so the faces around the hole have
    // to come as such chains too.
    ExpectClosed(bodies[0]);
    // The box's side of 10 grows by 200 at both ends to 410, the hole takes away 2 x 2, and the
    // thickness is 1 + 102 = 103.
    EXPECT_NEAR(bodies[0].head.volume, (410.0 * 410.0 - 4.0) * 103.0, 1e-6);
    // Component reads out of range are refused.
    API_Component3D c{};
    c.header.typeID = API_VertID;
    // Valid numbers run from 1 to nVert inclusive, so this is the first one past the end.
    c.header.index = bodies[0].head.nVert + 1;
    EXPECT_EQ(Component(&c), APIERR_BADINDEX);
    c.header.typeID = API_BodyID;
    c.header.index = 99;
    EXPECT_EQ(Component(&c), APIERR_BADINDEX);
}

}  // namespace
