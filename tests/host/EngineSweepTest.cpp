// tests/host/EngineSweepTest.cpp - solid links through swept operators, carved terrains and the
// cost of link chains.
//
// Swept bodies are checked against the volumes of the prisms and frustums they make; a terrain
// (a tilted plane) carved by cut and fill operators against the plane's integrals, its height
// probes against the general boolean; link chains by the booleans they form. Near the origin and
// at projected coordinates.
#include "Engine.h"
#include "Host.h"
#include "Host3D.h"
#include "Project.h"
#include "StandIn.h"
#include "StandInModel.h"

#include "tests/host/HostTableTesting.h"
#include "tests/testing/CutSolids.h"
#include "tests/testing/ProjectBuilders.h"
#include "tests/testing/StoredMemos.h"
#include "tests/testing/TerrainShapes.h"

#include <functional>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using host_table_testing::Slot;
using cut_solids::CutSolid;
using StandIn::Body;
using terrain_shapes::Place;
using terrain_shapes::Terrain;

const Place kAt[] = {{"origin", 0.0, 0.0, 1e-9}, {"projected", 5e5, 6.6e6, 1e-6}};

// --- bodies ------------------------------------------------------------------------------------

// Two boxes one above the other, the upper one wider (every vertical line through the overhang
// meets one interval, through the middle two when they are apart).
Body Stack(double cx, double cy, double gap)
{
    std::vector<API_Coord3D> v;
    std::vector<std::vector<Int32>> loops;
    const auto box = [&](double h, double z0, double z1) {
        const Int32 b = Int32(v.size());
        const double corner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (double z : {z0, z1})
            for (const auto& c : corner)
                v.push_back({cx + h * c[0], cy + h * c[1], z});
        loops.push_back({b, b + 3, b + 2, b + 1});
        loops.push_back({b + 4, b + 5, b + 6, b + 7});
        for (Int32 i = 0; i < 4; ++i)
            loops.push_back({b + i, b + (i + 1) % 4, b + 4 + (i + 1) % 4, b + 4 + i});
    };
    box(1.0, 0.0, 1.0);
    box(2.0, 1.0 + gap, 2.0 + gap);
    return StandIn::BodyFromLoops(v, loops, {});
}

TEST(EngineSweepTest, SweptOperatorsAreThePrismsOverTheirLowerOrUpperSurface)
{
    for (const Place& at : kAt) {
        const double cx = at.x0 + 30, cy = at.y0 + 20;
        // Sloped underside, vertical sides: the prism from the plane up to z has the volume of
        // its plan times the height above the plane's centre.
        const Body sloped = CutSolid(cx, cy, 5, 5, 2.0, 0.1, -0.05, 4.0);
        // Outward-leaning sides on a flat underside: a frustum (areas 36 and 100, height 4)
        // and the prism over its top.
        const Body frustum = CutSolid(cx, cy, 3, 5, 0.0, 0, 0, 4.0);
        // Swept down: an upside-down frustum is met by its top face only.
        struct Case {
            const char* name;
            const Body* op;
            bool up;
            double z;
            double volume;
        };
        const Case cases[] = {
            {"sloped underside up", &sloped, true, 10.0, 100.0 * (10.0 - 2.0)},
            {"sloped underside down", &sloped, false, -3.0, 100.0 * (4.0 + 3.0)},
            {"leaning sides up", &frustum, true, 9.0, 4.0 / 3.0 * (36 + 100 + 60) + 100 * 5},
            {"leaning sides down", &frustum, false, -1.0, 100.0 * 5.0},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(at.name) + " " + c.name);
            Body swept;
            ASSERT_EQ(StandIn::SweptBody(*c.op, c.up, c.z, &swept), NoError);
            EXPECT_NEAR(swept.Volume(), c.volume, 1e-9 * c.volume);
            EXPECT_EQ(c.up ? swept.box.zMax : swept.box.zMin, c.z);
        }
        // Not beyond the operator, or not one interval per vertical line: refused.
        Body swept;
        EXPECT_EQ(StandIn::SweptBody(sloped, true, 3.0, &swept), APIERR_NOTSUPPORTED);
        EXPECT_EQ(StandIn::SweptBody(Stack(cx, cy, 0.5), true, 9.0, &swept),
                  APIERR_NOTSUPPORTED);
        EXPECT_EQ(StandIn::SweptBody(Stack(cx, cy, 0.0), true, 9.0, &swept),
                  APIERR_NOTSUPPORTED);
        EXPECT_EQ(StandIn::SweptBody(Stack(cx, cy, 0.5), false, -9.0, &swept),
                  APIERR_NOTSUPPORTED);
    }
}

// --- links on a terrain --------------------------------------------------------------------------

constexpr double kBottom = 1.5;  // story 3, level 0.5, skirt 2

// The terrain's surface: 4.5 + 0.03 dx - 0.02 dy over 100 x 80.
double Surface(const Place& at, double x, double y)
{
    return 3.5 + terrain_shapes::Plane{}.Height(at, x, y);
}

// A square mesh of side 20 at (dx, dy) of the place from z0 to z1 (story 1, level z1 - 3,
// skirt z1 - z0), materials top, side, bottom.
API_Guid SquareMesh(const Place& at, double dx, double dy, double z0, double z1, Int16 material)
{
    Terrain t;
    t.contours = {{{at.x0 + dx, at.y0 + dy, 0},
                   {at.x0 + dx + 20, at.y0 + dy, 0},
                   {at.x0 + dx + 20, at.y0 + dy + 20, 0},
                   {at.x0 + dx, at.y0 + dy + 20, 0}}};
    API_Element mesh = project_builders::Record(API_MeshID, 1);
    mesh.mesh.level = z1 - 3.0;
    mesh.mesh.skirtLevel = z1 - z0;
    mesh.mesh.topMat = mesh.mesh.sideMat = mesh.mesh.botMat = material;
    StandIn::BeginStep(u"mesh");
    EXPECT_EQ(StandIn::CreateStoredElement(&mesh, stored_memos::MemoOf(t)), NoError);
    StandIn::EndStep();
    return mesh.header.guid;
}

API_Guid TerrainMesh(const Place& at)
{
    std::mt19937 rng(5);
    Terrain t = terrain_shapes::TiltedPlane(at, {}, rng);
    API_Element mesh = project_builders::Record(API_MeshID, 1);
    mesh.mesh.level = 0.5;
    mesh.mesh.skirtLevel = t.skirt;
    mesh.mesh.topMat = 7;
    StandIn::BeginStep(u"terrain");
    EXPECT_EQ(StandIn::CreateStoredElement(&mesh, stored_memos::MemoOf(t)), NoError);
    StandIn::EndStep();
    return mesh.header.guid;
}

// Links are model data: made and removed in a step (a step of their own when none is open).
GSErrCode InStep(const std::function<GSErrCode()>& change)
{
    if (StandIn::StepIsOpen())
        return change();
    StandIn::BeginStep(u"links");
    const GSErrCode err = change();
    StandIn::EndStep();
    return err;
}

GSErrCode Link(const API_Guid& target, const API_Guid& op, Int32 operation)
{
    return InStep([&] {
        return Slot<HostProc_Element_SolidLink_Create>(Slot_Element_SolidLink_Create)(
            0, &target, &op, operation, 1);
    });
}

GSErrCode Unlink(const API_Guid& target, const API_Guid& op)
{
    return InStep([&] {
        return Slot<HostProc_Element_SolidLink_Remove>(Slot_Element_SolidLink_Remove)(
            0, &target, &op);
    });
}

StandIn::SharedBody Result(const API_Guid& guid)
{
    StandIn::SharedBody body;
    EXPECT_EQ(StandIn::ElementBody(guid, true, &body), NoError);
    return body;
}

// The terrain's body under a helper slab with the square hole of side 1 at (x, y), the slab
// linked 'SSUD' as the add-on's probe does, and the booleans it took.
StandIn::SharedBody Probe(const API_Guid& terrain, double x, double y, UInt64* booleans)
{
    StandIn::SharedBody base = Result(terrain);
    API_Element slab = project_builders::Record(API_SlabID, 0);
    slab.slab.level = base->box.zMax + 10;
    slab.slab.thickness = base->box.zMax - base->box.zMin + 20;
    const double x0 = base->box.xMin - 50, x1 = base->box.xMax + 50;
    const double y0 = base->box.yMin - 50, y1 = base->box.yMax + 50;
    const std::vector<API_Coord> coords{{0, 0},     {x0, y0},     {x0, y1},         {x1, y1},
                                        {x1, y0},   {x0, y0},     {x, y},           {x + 1, y},
                                        {x + 1, y + 1}, {x, y + 1}, {x, y}};
    StandIn::StoredMemo memo;
    memo.parts[StandIn::MemoCoords] = stored_memos::BytesOf(coords);
    memo.parts[StandIn::MemoPends] = stored_memos::BytesOf(std::vector<Int32>{0, 5, 10});
    memo.parts[StandIn::MemoArcs] = StandIn::Bytes{};
    StandIn::BeginStep(u"probe");
    EXPECT_EQ(StandIn::CreateStoredElement(&slab, std::move(memo)), NoError);
    EXPECT_EQ(Link(terrain, slab.header.guid, APICode("SSUD")), NoError);
    const UInt64 before = StandIn::BooleanCount();
    StandIn::SharedBody cut = Result(terrain);
    *booleans = StandIn::BooleanCount() - before;
    EXPECT_EQ(Unlink(terrain, slab.header.guid), NoError);
    EXPECT_EQ(StandIn::DeleteStoredElements({slab.header.guid}), NoError);
    StandIn::EndStep();
    return cut;
}

// The highest vertex at (x, y), or NaN.
double HeightAt(const Body& body, double x, double y)
{
    double best = std::nan("");
    for (const API_Coord3D& v : body.vertices)
        if (std::fabs(v.x - x) < 1e-7 && std::fabs(v.y - y) < 1e-7 && !(v.z <= best))
            best = v.z;
    return best;
}

class EngineSweepLinkTest : public ::testing::Test {
protected:
    void SetUp() override { host_table_testing::FreshHost(); }
    void TearDown() override { StandIn::TakeScenarioFailures(); }
};

TEST_F(EngineSweepLinkTest, CarvedTerrainsKeepTheirTopAndMaterialsAndProbeOnTheFastPath)
{
    for (const Place& at : kAt) {
        SCOPED_TRACE(at.name);
        const API_Guid terrain = TerrainMesh(at);
        const double whole = Result(terrain)->Volume();
        // A cut from 4.0 (the surface lies above it over x 20..40, y 20..40) and a fill up to
        // 7.0 from the terrain's bottom (the surface below it over x 60..80, y 30..50).
        const API_Guid cut = SquareMesh(at, 20, 20, 4.0, 5.0, 31);
        const API_Guid fill = SquareMesh(at, 60, 30, kBottom, 7.0, 41);
        ASSERT_EQ(Link(terrain, cut, APICode("SSUU")), NoError);
        ASSERT_EQ(Link(terrain, fill, APICode("SADD")), NoError);
        const StandIn::SharedBody carved = Result(terrain);
        ASSERT_TRUE(carved);
        const double removed = 400.0 * (Surface(at, at.x0 + 30, at.y0 + 30) - 4.0);
        const double added = 400.0 * (7.0 - Surface(at, at.x0 + 70, at.y0 + 40));
        EXPECT_NEAR(carved->Volume(), whole - removed + added, 1e-9 * whole);
        ASSERT_GT(carved->topCount, 0) << "the top kept";
        EXPECT_EQ(carved->bottomZ, kBottom);
        EXPECT_FALSE(carved->steps.empty()) << "the cut's walls";
        // The top's materials: the cut's floor, the fill's top, the terrain's own.
        std::vector<Int16> seen;
        for (Int32 k = 0; k < carved->topCount; ++k)
            if (std::find(seen.begin(), seen.end(), carved->pgonMaterial[size_t(k)]) == seen.end())
                seen.push_back(carved->pgonMaterial[size_t(k)]);
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(seen, (std::vector<Int16>{7, 31, 41}));

        struct Hole {
            const char* name;
            double dx, dy, height;  // of the corner at (dx, dy); NaN: the surface's
            bool fast;
        };
        const double plain = std::nan("");
        const Hole holes[] = {
            {"on the cut's floor", 25.25, 25.5, 4.0, true},
            {"on the fill", 70.5, 40.25, 7.0, true},
            {"on the terrain", 50.5, 10.5, plain, true},
            {"across the cut's wall", 39.5, 30.25, 4.0, false},
            {"across the fill's wall", 59.5, 35.5, plain, false},
        };
        for (const Hole& h : holes) {
            SCOPED_TRACE(h.name);
            const double x = at.x0 + h.dx, y = at.y0 + h.dy;
            UInt64 booleans = 0;
            const StandIn::SharedBody fast = Probe(terrain, x, y, &booleans);
            ASSERT_TRUE(fast);
            EXPECT_EQ(booleans == 0, h.fast);
            const double expected = std::isnan(h.height) ? Surface(at, x, y) : h.height;
            EXPECT_NEAR(HeightAt(*fast, x, y), expected, at.tolerance);
            StandIn::UseGeneralBooleanOnly(true);
            const StandIn::SharedBody general = Probe(terrain, x, y, &booleans);
            StandIn::UseGeneralBooleanOnly(false);
            ASSERT_TRUE(general);
            EXPECT_GT(booleans, 0u);
            EXPECT_NEAR(fast->Volume(), general->Volume(), 1e-9 * general->Volume());
            // Every top vertex of the fast path's body is one of the general boolean's, or (a
            // hole across a wall, whose faces near it are triangulated on their own) lies on
            // one of its edges.
            const auto onEdge = [&](const API_Coord3D& v) {
                for (const auto& e : general->edges) {
                    const API_Coord3D& a = general->vertices[size_t(e[0] - 1)];
                    const API_Coord3D& b = general->vertices[size_t(e[1] - 1)];
                    const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
                    const double t = ((v.x - a.x) * dx + (v.y - a.y) * dy + (v.z - a.z) * dz) /
                                     (dx * dx + dy * dy + dz * dz);
                    if (t > 0.0 && t < 1.0 && std::hypot(a.x + t * dx - v.x, a.y + t * dy - v.y,
                                                         a.z + t * dz - v.z) < 1e-7)
                        return true;
                }
                return false;
            };
            for (const API_Coord3D& v : fast->vertices) {
                if (v.z <= kBottom + 1e-7)
                    continue;
                bool found = false;
                for (const API_Coord3D& g : general->vertices)
                    found = found || (std::fabs(g.x - v.x) < 1e-7 && std::fabs(g.y - v.y) < 1e-7 &&
                                      std::fabs(g.z - v.z) < 1e-7);
                EXPECT_TRUE(found || (!h.fast && onEdge(v)))
                    << v.x - at.x0 << " " << v.y - at.y0 << " " << v.z;
            }
        }
    }
}

TEST_F(EngineSweepLinkTest, ALinkChainChangingAtItsEndCostsTheBooleansOfItsNewLinks)
{
    const Place& at = kAt[1];
    const API_Guid terrain = TerrainMesh(at);
    // Three earthworks of a cut and a fill each, linked as the volume list links them.
    std::vector<std::pair<API_Guid, Int32>> ops;
    for (int k = 0; k < 3; ++k) {
        ops.emplace_back(SquareMesh(at, 5 + 30 * k, 5, 4.0, 5.0, 31), APICode("SSUU"));
        ops.emplace_back(SquareMesh(at, 5 + 30 * k, 50, kBottom, 7.0, 41), APICode("SADD"));
    }
    for (const auto& [op, operation] : ops)
        ASSERT_EQ(Link(terrain, op, operation), NoError);
    const UInt64 start = StandIn::BooleanCount();
    std::vector<double> volumes{Result(terrain)->Volume()};
    EXPECT_EQ(StandIn::BooleanCount() - start, ops.size()) << "one per link";
    for (size_t k = ops.size(); k-- > 0;) {
        ASSERT_EQ(Unlink(terrain, ops[k].first), NoError);
        volumes.push_back(Result(terrain)->Volume());
    }
    EXPECT_EQ(StandIn::BooleanCount() - start, ops.size()) << "removing the newest: none";
    // The first one linked again is the kept first stage; another one costs one boolean.
    ASSERT_EQ(Link(terrain, ops[0].first, ops[0].second), NoError);
    EXPECT_DOUBLE_EQ(Result(terrain)->Volume(), volumes[volumes.size() - 2]);
    EXPECT_EQ(StandIn::BooleanCount() - start, ops.size());
    ASSERT_EQ(Link(terrain, ops[2].first, ops[2].second), NoError);
    const double two = Result(terrain)->Volume();
    EXPECT_EQ(StandIn::BooleanCount() - start, ops.size() + 1);
    ASSERT_EQ(Unlink(terrain, ops[2].first), NoError);
    ASSERT_EQ(Unlink(terrain, ops[0].first), NoError);
    for (size_t n = 0; n <= ops.size(); ++n) {
        SCOPED_TRACE(n);
        for (size_t k = 0; k < n; ++k)
            ASSERT_EQ(Link(terrain, ops[k].first, ops[k].second), NoError);
        StandIn::UseGeneralBooleanOnly(false);  // drops every kept result
        EXPECT_NEAR(Result(terrain)->Volume(), volumes[ops.size() - n], 1e-9 * volumes[0]);
        for (size_t k = 0; k < n; ++k)
            ASSERT_EQ(Unlink(terrain, ops[k].first), NoError);
    }
    // The first and third cut alone: the first's removal and the third's.
    const double removed = volumes[ops.size()] - volumes[ops.size() - 1];
    const double third = volumes[ops.size() - 2] - volumes[ops.size() - 3];
    EXPECT_NEAR(two, volumes[ops.size()] - removed - third, 1e-9 * two);
}

}  // namespace
