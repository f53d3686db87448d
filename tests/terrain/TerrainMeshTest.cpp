// tests/terrain/TerrainMeshTest.cpp - the terrain built from an outline and its survey points,
// the settings change, the host mesh conversion and the point index.
#include "terrain/HelperSlabs.h"
#include "terrain/ModelData.h"
#include "terrain/PlanPointIndex.h"
#include "terrain/PolygonHeights.h"
#include "terrain/TerrainMesh.h"
#include "terrain/TerrainMeshInternal.h"

#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"

#include "common/FakeCalls.h"
#include "common/LibPartLookup.h"
#include "model/Collection.h"
#include "model/ElemTag.h"
#include "model/SiteLinks.h"
#include "model/SiteObjectHelpers.h"
#include "terrain/TerrainServices.h"

#include "tests/terrain/ModelTesting.h"
#include "tests/terrain/TerrainMeshes.h"
#include "tests/testing/FaultSweep.h"
#include "tests/testing/HostLeaks.h"
#include "tests/testing/LayerBuilders.h"
#include "tests/testing/ObservedElements.h"
#include "tests/testing/StrTesting.h"

#include "StandInLegacy.h"
#include "StandInLibrary.h"
#include "StandInProgress.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <cmath>
#include <random>

namespace {

using model_testing::ModelTest;

struct BuiltMesh {
    std::vector<API_Coord3D> corners;       // the polygon, closing point included
    std::vector<API_Coord3D> levels;
};

BuiltMesh ReadBuiltMesh(const API_Element& mesh)
{
    BuiltMesh built;
    API_ElementMemo memo{};
    EXPECT_EQ(ACAPI_Element_GetMemo(mesh.header.guid, &memo, APIMemoMask_All), NoError);
    for (Int32 i = 1; i <= mesh.mesh.poly.nCoords; ++i)
        built.corners.push_back({(*memo.coords)[i].x, (*memo.coords)[i].y, (*memo.meshPolyZ)[i]});
    // One contour: its ends are 0 and the last coordinate. Each corner has its own vertex id,
    // the closing point the first's, and the record before them holds the highest.
    const Int32 n = mesh.mesh.poly.nCoords;
    const auto records = [](auto** handle) {
        return BMGetHandleSize(reinterpret_cast<GSHandle>(handle)) / Int32(sizeof(**handle));
    };
    EXPECT_EQ(mesh.mesh.poly.nSubPolys, 1);
    EXPECT_EQ(records(memo.pends), 2);
    EXPECT_EQ(records(memo.vertexIDs), n + 1);
    EXPECT_EQ(records(memo.meshPolyZ), n + 1);
    EXPECT_EQ((*memo.pends)[0], 0);
    EXPECT_EQ((*memo.pends)[1], n);
    for (Int32 i = 1; i < n; ++i)
        EXPECT_EQ((*memo.vertexIDs)[i], UInt32(i)) << "vertex " << i;
    EXPECT_EQ((*memo.vertexIDs)[n], 1u);
    EXPECT_EQ((*memo.vertexIDs)[0], UInt32(n - 1));
    // The record as the builder makes it: the tool's plain mesh, its skirt shown, no arcs.
    EXPECT_EQ(mesh.header.variationID, 0);
    EXPECT_EQ(mesh.mesh.skirtDisplay, 1);
    EXPECT_EQ(mesh.mesh.builderFlag, 0);
    EXPECT_EQ(mesh.mesh.poly.nArcs, 0);
    const Int32 levels = memo.meshLevelCoords == nullptr
                             ? 0
                             : BMGetHandleSize(reinterpret_cast<GSHandle>(memo.meshLevelCoords)) /
                                   Int32(sizeof(API_MeshLevelCoord));
    for (Int32 i = 0; i < levels; ++i)
        built.levels.push_back((*memo.meshLevelCoords)[i].c);
    ACAPI_DisposeElemMemoHdls(&memo);
    return built;
}


class TerrainMesh : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        ResetFakes();
        // The new terrain's contour-lines object comes from the build's library folder.
        const IO::Location folder(StandIn::ToHostPath(GLEBIXON_LIBRARY_DIR).c_str());
        ASSERT_EQ(ACAPI_Environment(APICode("ALIB"), const_cast<IO::Location*>(&folder)),
                  NoError);
        TerrainDialogServices services;
        services.settingsPair = [](TerrainDialogRequest&) { return Int32(0); };
        services.meshConversion = [] { return true; };
        SetTerrainDialogServices(services);
    }
    void TearDown() override
    {
        SetTerrainDialogServices(TerrainDialogServices{});
        ModelTest::TearDown();
    }

    static API_Guid SurveyPoint(double x, double y, double z, Int16 layer = 1)
    {
        API_Guid guid{};
        EXPECT_TRUE(StandIn::UserAction("point", [&] {
            guid = StandIn::DrawElement(API_HotspotID, {{x, y, 0}});
            API_Element e;
            StandIn::GetElement(guid, &e);
            if (layer != 1) {
                API_Element mask;
                std::memset(&mask, 0, sizeof(mask));
                mask.header.layer = -1;
                e.header.layer = layer;
                API_Elem_Head head = e.header;
                ACAPI_Element_ChangeParameters(&head, 1, &e, nullptr, &mask);
            }
            ElemInfo info;
            ResetElemInfo(info);
            info.height = z;
            return WriteElemTag(info, ElemKindPoint, e.header);
        }));
        return guid;
    }

    static API_Element Outline(const std::vector<API_Coord>& corners,
                               const HatchAttributes& attributes = HatchAttributes{})
    {
        API_Element fill;
        EXPECT_TRUE(StandIn::UserAction("outline", [&] {
            MV_List<API_Coord> list;
            for (const API_Coord& c : corners)
                list.Insert(c, -1);
            if (CreateHatchFromPolygon(list, attributes, fill) != 1)
                return false;
            ElemInfo info;
            ResetElemInfo(info);
            return WriteElemTag(info, ElemKindOutline, fill.header);
        }));
        StandIn::GetElement(fill.header.guid, &fill);
        return fill;
    }

    // A 40 x 30 outline at (x, y) with survey points on its corners (100 to 103) and one inside
    // at (x + 10, y + 10), 104.
    static API_Element SurveyedRectangle(double x, double y)
    {
        const std::vector<API_Coord> corners = {{x, y}, {x + 40, y}, {x + 40, y + 30}, {x, y + 30}};
        for (size_t i = 0; i < corners.size(); ++i)
            SurveyPoint(corners[i].x, corners[i].y, 100.0 + double(i));
        SurveyPoint(x + 10, y + 10, 104.0);
        return Outline(corners);
    }

    static std::vector<API_Element> Terrains()
    {
        MV_List<API_Element> list;
        CollectTaggedElements(ElemKindTerrain, API_MeshID, false, list);
        std::vector<API_Element> out;
        for (Int32 i = 0; i < list.count; ++i)
            out.push_back(list[i]);
        return out;
    }

    static Int32 Build(const API_Element& fill)
    {
        TerrainWorkRec work;
        return TerrainFromHatches(work, fill);
    }

    // A sweep over the command on fill (as setUp leaves it); message receives its answer. A
    // clean failure leaves nothing to put back.
    static fault_sweep::Sweep CommandSweep(const API_Element& fill, Int32& message)
    {
        fault_sweep::Sweep sweep;
        sweep.again = [] {};
        sweep.operation = [&fill, &message] {
            message = Build(fill);
            return message == 0;
        };
        return sweep;
    }

    // A refused allocation at each place in turn while work's mesh is built as the command runs
    // it (a failed build takes back its step): a failure leaves the model as it was and nothing
    // alive; a build that ends right is checked by endedRight.
    static void SweepMeshBuild(TerrainWorkRec& work, const std::function<void()>& endedRight)
    {
        const std::string before = StandIn::ModelText();
        fault_sweep::Sweep sweep;
        sweep.operation = [&] {
            return RunTerrainCommand([&] {
                API_Element mesh;
                API_ElementMemo memo;
                return TerrainBuildMesh(work, nullptr, mesh, memo) ? 0 : 43;
            }) == 0;
        };
        sweep.endedRight = [&] {
            endedRight();
            StandIn::NewProject();
        };
        sweep.cleanError = [&] { EXPECT_EQ(StandIn::ModelText(), before); };
        sweep.leakFree = true;
        fault_sweep::SweepAllocations(sweep);
    }
};

TEST_F(TerrainMesh, BadOutlinesLeaveTheProjectAsItWas)
{
    const struct {
        const char* name;
        int missing;        // 0 none, 1 a corner without a point anywhere, 2 on a hidden layer
        Int32 message;
    } cases[] = {{"corner without a point", 1, 0}, {"hidden corner point", 2, 19}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StandIn::NewProject();
        const Int16 hidden = layer_builders::AddLayer("hidden", 1);
        const std::vector<API_Coord> corners = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
        for (size_t i = 0; i < corners.size(); ++i) {
            if (i == 2 && c.missing == 1)
                continue;
            SurveyPoint(corners[i].x, corners[i].y, 1.0 + double(i), i == 2 ? hidden : 1);
        }
        if (c.missing == 1)
            SurveyPoint(0, 10.5, 3.0);  // a point elsewhere keeps the plan's list non-empty
        const API_Element fill = Outline(c.missing == 1 ? corners : corners);
        const std::string before = StandIn::ModelText();
        const Int32 message = Build(fill);
        if (c.missing == 1) {
            // Three corners stay: the fill is replaced by the triangle and the terrain built.
            EXPECT_EQ(message, 0);
            ASSERT_EQ(Terrains().size(), 1u);
            const BuiltMesh built = ReadBuiltMesh(Terrains()[0]);
            ASSERT_EQ(built.corners.size(), 4u);
            EXPECT_EQ(built.corners[2].x, 0.0);
            EXPECT_EQ(built.corners[2].y, 10.0);
            EXPECT_EQ(built.corners[2].z, 4.0);
            const std::vector<API_Guid> fills = StandIn::ElementList(API_HatchID);
            ASSERT_EQ(fills.size(), 1u);
            EXPECT_NE(fills[0], fill.header.guid);
            API_Elem_Head head{};
            head.guid = fills[0];
            MV_List<API_Coord> polygon;
            ASSERT_TRUE(ReadElementPolygon(head, polygon));
            EXPECT_EQ(polygon.count, 4);
        } else {
            EXPECT_EQ(message, c.message);
            EXPECT_EQ(StandIn::ModelText(), before);
            EXPECT_TRUE(Terrains().empty());
        }
    }
}

// Only hotspots whose tag reads as a survey point's are taken: at projected coordinates, a
// hotspot inside the outline whose tag is another kind's, one with a tag cut short, and a bare
// one are left out; the one sound inner point is the mesh's only level point.
TEST_F(TerrainMesh, HotspotsThatAreNoSurveyPointsAreLeftOut)
{
    StandIn::NewProject();
    const double x = 512000.0, y = 6600000.0;
    const std::vector<API_Coord> corners = {{x, y}, {x + 40, y}, {x + 40, y + 30}, {x, y + 30}};
    for (const API_Coord& c : corners)
        SurveyPoint(c.x, c.y, 100.0);
    SurveyPoint(x + 10, y + 10, 104.0);
    const auto hotspot = [&](double px, double py) {
        API_Guid guid{};
        EXPECT_TRUE(StandIn::UserAction("hotspot", [&] {
            guid = StandIn::DrawElement(API_HotspotID, {{px, py, 0}});
            return true;
        }));
        API_Element e;
        StandIn::GetElement(guid, &e);
        return e.header;
    };
    const API_Elem_Head otherKind = hotspot(x + 20, y + 10);
    ElemInfo info;
    ResetElemInfo(info);
    info.height = 150.0;
    ASSERT_TRUE(StandIn::UserAction("tag", [&] {
        return WriteElemTag(info, ElemKindTerrain, otherKind);
    }));
    const API_Elem_Head cut = hotspot(x + 30, y + 20);
    ASSERT_TRUE(StandIn::UserAction("tag", [&] {
        API_ElementUserData data{};
        data.dataVersion = 2;
        data.platformSign = APIPlatformSign_Win;
        std::vector<char> bytes(599, 0);
        bytes[0] = ElemTagKindChar(ElemKindPoint);
        data.dataHdl = BMAllocateHandle(Int32(bytes.size()), 0, 0);
        std::memcpy(*data.dataHdl, bytes.data(), bytes.size());
        const bool set = ACAPI_Element_SetUserData(&cut, &data) == NoError;
        BMKillHandle(&data.dataHdl);
        return set;
    }));
    hotspot(x + 20, y + 20);
    ASSERT_EQ(Build(Outline(corners)), 0);
    ASSERT_EQ(Terrains().size(), 1u);
    const BuiltMesh built = ReadBuiltMesh(Terrains()[0]);
    ASSERT_EQ(built.levels.size(), 1u);
    EXPECT_EQ(built.levels[0].x, x + 10);
    EXPECT_EQ(built.levels[0].y, y + 10);
    EXPECT_NEAR(built.levels[0].z, 104.0, 1e-5);
}

TEST_F(TerrainMesh, ANoOutlineFillIsRefused)
{
    StandIn::NewProject();
    API_Element fill;
    ASSERT_TRUE(StandIn::UserAction("fill", [&] {
        MV_List<API_Coord> list;
        for (const API_Coord& c : std::vector<API_Coord>{{0, 0}, {1, 0}, {1, 1}})
            list.Insert(c, -1);
        return CreateHatchFromPolygon(list, HatchAttributes{}, fill) == 1;
    }));
    EXPECT_EQ(Build(fill), 18);
}

TEST_F(TerrainMesh, EditingWritesOnlyTheChangedFieldsAndUndoRestoresThem)
{
    StandIn::NewProject();
    for (const API_Coord& c : std::vector<API_Coord>{{0, 0}, {10, 0}, {10, 10}, {0, 10}})
        SurveyPoint(c.x, c.y, 2.0);
    ASSERT_EQ(Build(Outline({{0, 0}, {10, 0}, {10, 10}, {0, 10}})), 0);
    std::vector<API_Element> terrains = Terrains();
    ASSERT_EQ(terrains.size(), 1u);
    const API_Element before = terrains[0];
    TerrainDialogServices services;
    services.settingsPair = [](TerrainDialogRequest& r) {
        r.settings->ridgePen = 5;
        r.settings->topMaterial = 77;  // typed but not flagged: not written
        r.modified[2] = 1;
        return Int32(0);
    };
    SetTerrainDialogServices(services);
    MV_List<API_Element> list;
    list.Insert(before, -1);
    TerrainWorkRec work;
    EXPECT_EQ(EditTerrain(work, list), 0);
    API_Element after;
    ASSERT_TRUE(StandIn::GetElement(before.header.guid, &after));
    EXPECT_EQ(after.mesh.levelLinePen, 5);
    EXPECT_EQ(after.mesh.topMat, before.mesh.topMat);
    ASSERT_TRUE(StandIn::Undo());
    ASSERT_TRUE(StandIn::GetElement(before.header.guid, &after));
    EXPECT_EQ(after.mesh.levelLinePen, before.mesh.levelLinePen);
    // No flag set: the mesh is not written (its contour object follows the edit on its own).
    services.settingsPair = [](TerrainDialogRequest&) { return Int32(0); };
    SetTerrainDialogServices(services);
    API_Element unchanged;
    ASSERT_TRUE(StandIn::GetElement(before.header.guid, &unchanged));
    TerrainWorkRec again;
    EXPECT_EQ(EditTerrain(again, list), 0);
    ASSERT_TRUE(StandIn::GetElement(before.header.guid, &after));
    EXPECT_EQ(std::memcmp(&after, &unchanged, sizeof(after)), 0);
}

TEST(PlanPointIndex, AgreesWithTheWalkOverEveryPoint)
{
    for (const double x0 : {0.0, 6.6e6}) {
        std::mt19937 rng(3);
        std::uniform_real_distribution<double> u(0, 1e-3);
        std::vector<API_Coord> points;
        for (int i = 0; i < 2000; ++i)
            points.push_back({x0 + u(rng), 4.6e6 * (x0 > 0) + u(rng)});
        for (int i = 0; i < 200; ++i)
            points.push_back(points[size_t(i) * 7]);  // duplicates later in the list
        for (const double tol : {1e-7, 5e-5}) {
            const PlanPointIndex index(points, tol);
            for (int k = 0; k < 3000; ++k) {
                const API_Coord q = k % 2 == 0 ? points[size_t(k) % points.size()]
                                               : API_Coord{x0 + u(rng), 4.6e6 * (x0 > 0) + u(rng)};
                auto odd = [](Int32 i) { return i % 2 == 1; };
                EXPECT_EQ(index.FirstWithin(q), FirstPointWithinPlain(points, q, tol));
                EXPECT_EQ(index.FirstWithin(q, odd), FirstPointWithinPlain(points, q, tol, odd));
            }
        }
    }
}

}  // namespace


// Survey point heights keep six significant digits in their tag.
constexpr double kTagHeightTolerance = 1e-5;

// The heights of the terrain at the points, read through helper slabs in one step.
std::vector<double> ProbeHeights(const API_Element& mesh, const std::vector<API_Coord>& at)
{
    MV_List<MV_Coord3DLong> points;
    for (const API_Coord& p : at)
        points.Insert(MV_Coord3DLong{p.x, p.y, -999.0, PolyCode::Vertex}, -1);
    ModelData data;
    double lowest = 0, highest = 0;
    bool read = false;
    ACAPI_CallUndoableCommand(u"probe", [&] {
        read = CreateLinkedHelperSlab(data, mesh, points, lowest, highest);
        return NoError;
    });
    EXPECT_TRUE(read);
    std::vector<double> z;
    for (Int32 i = 0; i < points.count; ++i)
        z.push_back(points[i].z);
    return z;
}

// Random points inside the 100 x 80 rectangle at the place, 1 off its edges.
std::vector<API_Coord> RandomProbes(const terrain_shapes::Place& at, std::mt19937& rng)
{
    std::uniform_real_distribution<double> ux(1.0, 99.0), uy(1.0, 79.0);
    std::vector<API_Coord> probes;
    for (int i = 0; i < 200; ++i)
        probes.push_back({at.x0 + ux(rng), at.y0 + uy(rng)});
    return probes;
}

// The top of the built terrain read back from its model: the three-cornered polygons above the
// skirt's bottom.
std::vector<terrain_shapes::Triangle> ReadTopTriangles(const API_Element& mesh)
{
    ModelData data;
    EXPECT_EQ(CollectModelPolygons(data, mesh), 1);
    std::vector<terrain_shapes::Triangle> top;
    for (Int32 i = 0; i < data.polygons.count; ++i) {
        const MV_Poly3D& p = data.polygons[i];
        if (p.count == 4)
            top.push_back({p[0], p[1], p[2]});
    }
    return top;
}

TEST_F(TerrainMesh, APlaneOfSurveyPointsBecomesThatPlane)
{
    for (const terrain_shapes::Place& at : terrain_shapes::kPlaces) {
        SCOPED_TRACE(at.name);
        StandIn::NewProject();
        std::mt19937 rng(5);
        const terrain_shapes::Plane plane;
        const terrain_shapes::Terrain t = terrain_shapes::TiltedPlane(at, plane, rng);
        std::vector<API_Coord> corners;
        for (const API_Coord3D& c : t.contours[0]) {
            SurveyPoint(c.x, c.y, c.z);
            corners.push_back({c.x, c.y});
        }
        for (const API_Coord3D& p : t.points)
            SurveyPoint(p.x, p.y, p.z);
        ASSERT_EQ(Build(Outline(corners)), 0);
        const std::vector<API_Element> terrains = Terrains();
        ASSERT_EQ(terrains.size(), 1u);
        const BuiltMesh built = ReadBuiltMesh(terrains[0]);
        ASSERT_EQ(built.corners.size(), 5u);
        for (size_t i = 0; i < 5; ++i) {
            const API_Coord3D& c = t.contours[0][i % 4];
            EXPECT_EQ(built.corners[i].x, c.x) << i;
            EXPECT_EQ(built.corners[i].y, c.y) << i;
            EXPECT_NEAR(built.corners[i].z, c.z, kTagHeightTolerance) << i;
        }
        ASSERT_EQ(built.levels.size(), t.points.size());
        for (size_t i = 0; i < t.points.size(); ++i) {
            EXPECT_EQ(built.levels[i].x, t.points[i].x) << i;
            EXPECT_EQ(built.levels[i].y, t.points[i].y) << i;
            EXPECT_NEAR(built.levels[i].z, t.points[i].z, kTagHeightTolerance) << i;
        }
        // Anywhere on it the terrain's height is the plane's.
        const std::vector<API_Coord> probes = RandomProbes(at, rng);
        const std::vector<double> z = ProbeHeights(terrains[0], probes);
        ASSERT_EQ(z.size(), probes.size());
        for (size_t i = 0; i < z.size(); ++i)
            EXPECT_NEAR(z[i], plane.Height(at, probes[i].x, probes[i].y), kTagHeightTolerance) << i;
        // The body stands 1 below the lowest point: the plane's mean height over the rectangle
        // (its centre's) above that bottom, times the area.
        double lowest = 1e300;
        for (const API_Coord3D& c : t.contours[0])
            lowest = std::min(lowest, c.z);
        for (const API_Coord3D& p : t.points)
            lowest = std::min(lowest, p.z);
        const auto bodies = model_testing::ReadModel(terrains[0]);
        ASSERT_EQ(bodies.size(), 1u);
        EXPECT_NEAR(bodies[0].head.volume,
                    8000.0 * (plane.Height(at, at.x0 + 50, at.y0 + 40) - (lowest - 1.0)),
                    8000.0 * kTagHeightTolerance);
    }
}

// A paraboloid sampled by survey points: the terrain's heights are the planar interpolation
// over its own triangles, whose corners are the survey points.
TEST_F(TerrainMesh, ACurvedSurfaceIsInterpolatedOverItsTriangles)
{
    for (const terrain_shapes::Place& at : terrain_shapes::kPlaces) {
        SCOPED_TRACE(at.name);
        StandIn::NewProject();
        auto height = [&](double x, double y) {
            const double dx = x - at.x0 - 50, dy = y - at.y0 - 40;
            return 10.0 - 0.002 * (dx * dx + dy * dy);
        };
        std::vector<API_Coord> corners;
        for (auto [dx, dy] : {std::pair{0.0, 0.0}, {100.0, 0.0}, {100.0, 80.0}, {0.0, 80.0}}) {
            corners.push_back({at.x0 + dx, at.y0 + dy});
            SurveyPoint(at.x0 + dx, at.y0 + dy, height(at.x0 + dx, at.y0 + dy));
        }
        std::vector<API_Coord3D> samples;
        for (int i = 1; i < 10; ++i)
            for (int k = 1; k < 8; ++k) {
                const double x = at.x0 + 10.0 * i + (k % 2) * 1.5, y = at.y0 + 10.0 * k;
                samples.push_back({x, y, height(x, y)});
                SurveyPoint(x, y, height(x, y));
            }
        ASSERT_EQ(Build(Outline(corners)), 0);
        const std::vector<API_Element> terrains = Terrains();
        ASSERT_EQ(terrains.size(), 1u);
        const std::vector<terrain_shapes::Triangle> top = ReadTopTriangles(terrains[0]);
        // Triangles cover the rectangle exactly.
        double area = 0.0;
        for (const terrain_shapes::Triangle& t : top)
            area += std::fabs((t[1].x - t[0].x) * (t[2].y - t[0].y) -
                              (t[2].x - t[0].x) * (t[1].y - t[0].y)) / 2.0;
        EXPECT_NEAR(area, 8000.0, 1e-6);
        // Every corner of a triangle is a survey point at its height.
        for (const terrain_shapes::Triangle& t : top)
            for (const API_Coord3D& c : t)
                EXPECT_NEAR(c.z, height(c.x, c.y), kTagHeightTolerance);
        std::mt19937 rng(11);
        const std::vector<API_Coord> probes = RandomProbes(at, rng);
        const std::vector<double> z = ProbeHeights(terrains[0], probes);
        ASSERT_EQ(z.size(), probes.size());
        double off = 0.0;
        for (size_t i = 0; i < z.size(); ++i) {
            const double expected = terrain_shapes::Interpolate(top, probes[i].x, probes[i].y);
            ASSERT_FALSE(std::isnan(expected));
            EXPECT_NEAR(z[i], expected, at.tolerance) << i;
            // The chords of a dome lie below it.
            EXPECT_LE(z[i], height(probes[i].x, probes[i].y) + kTagHeightTolerance) << i;
            off = std::max(off, height(probes[i].x, probes[i].y) - z[i]);
        }
        EXPECT_GT(off, 1e-3);
    }
}

// A mesh of the host's own becomes a terrain in one step: its tag names it, its skirt reaches
// below its lowest point, it is selected; a declined question changes nothing.
TEST_F(TerrainMesh, AHostMeshIsConvertedIntoATerrain)
{
    const struct {
        const char* name;
        double skirt, expected;
        bool accept;
    } cases[] = {{"too shallow", 2.0, 4.0, true}, {"deep enough", 3.5, 3.5, true},
                 {"declined", 2.0, 2.0, false}};
    for (const auto& c : cases) {
        for (const terrain_shapes::Place& at : terrain_shapes::kPlaces) {
            SCOPED_TRACE(std::string(c.name) + " " + at.name);
            StandIn::NewProject();
            terrain_meshes::TerrainMesh shape;
            shape.corners = {{at.x0, at.y0, 1.0}, {at.x0 + 30, at.y0, -3.0},
                             {at.x0 + 30, at.y0 + 20, 0.5}, {at.x0, at.y0 + 20, 2.0}};
            shape.skirt = c.skirt;
            shape.tagged = false;
            const API_Guid guid = terrain_meshes::DrawTerrainMesh(shape);
            ASSERT_NE(guid, APINULLGuid);
            const API_Element mesh = terrain_meshes::MeshRecord(guid);
            TerrainDialogServices services;
            services.meshConversion = c.accept ? +[] { return true; } : +[] { return false; };
            SetTerrainDialogServices(services);
            const std::string before = StandIn::ModelText();
            const Int32 undo = StandIn::UndoDepth();
            TerrainWorkRec work;
            work.projectOffset = {at.x0, at.y0};
            EXPECT_EQ(TerrainConvertHostMesh(work, mesh, 0, 1), 0);
            const API_Element after = terrain_meshes::MeshRecord(guid);
            EXPECT_EQ(after.mesh.skirtLevel, c.expected);
            ElemInfo info;
            if (!c.accept) {
                EXPECT_FALSE(ReadElemTagDirect(info, ElemKindTerrain, after.header));
                EXPECT_EQ(StandIn::ModelText(), before);
                EXPECT_EQ(StandIn::UndoDepth(), undo);
                continue;
            }
            ASSERT_TRUE(ReadElemTagDirect(info, ElemKindTerrain, after.header));
            // The identity text begins with the mesh's own GUID.
            ASSERT_GE(info.name.length, 36u);
            EXPECT_TRUE(GuidFromText(info.name.Substring(0, 36)) == guid);
            EXPECT_EQ(info.value1, at.x0);
            EXPECT_EQ(info.value2, at.y0);
            EXPECT_EQ(info.value3, mesh.mesh.level);
            EXPECT_EQ(StandIn::Selection(), std::vector<API_Guid>{guid});
            EXPECT_EQ(Terrains().size(), 1u);
            EXPECT_EQ(StandIn::UndoDepth(), undo + 1);
            ASSERT_TRUE(StandIn::Undo());
            EXPECT_EQ(StandIn::ModelText(), before);
        }
    }
}

// --- break lines in the built mesh ------------------------------------------------------------

namespace {

// The mesh's level coordinates as the host reads them: the runs between level ends of two
// coordinates or more are level lines, the others single points.
std::vector<std::vector<API_Coord3D>> ReadLevelRuns(const API_Element& mesh)
{
    API_ElementMemo memo{};
    EXPECT_EQ(ACAPI_Element_GetMemo(mesh.header.guid, &memo, APIMemoMask_All), NoError);
    const auto count = [](auto** handle, size_t size) {
        return handle == nullptr ? 0 : size_t(BMGetHandleSize(reinterpret_cast<GSHandle>(handle))) / size;
    };
    const size_t levels = count(memo.meshLevelCoords, sizeof(API_MeshLevelCoord));
    const size_t ends = count(memo.meshLevelEnds, sizeof(Int32));
    std::vector<std::vector<API_Coord3D>> runs;
    size_t at = 0;
    for (size_t e = 0; e < ends; ++e) {
        const size_t stop = size_t((*memo.meshLevelEnds)[e]);
        EXPECT_GT(stop, at) << "level end " << e;
        EXPECT_LE(stop, levels) << "level end " << e;
        std::vector<API_Coord3D> run;
        for (size_t i = at; i < std::min(stop, levels); ++i) {
            run.push_back((*memo.meshLevelCoords)[i].c);
            EXPECT_EQ((*memo.meshLevelCoords)[i].reserved, 0) << "level coordinate " << i;
        }
        runs.push_back(run);
        at = std::max(at, stop);
    }
    EXPECT_EQ(at, levels) << "level coordinates after the last end";
    ACAPI_DisposeElemMemoHdls(&memo);
    return runs;
}

API_Guid DrawLine(API_Coord a, API_Coord b, bool tagged)
{
    API_Guid guid{};
    EXPECT_TRUE(StandIn::UserAction("line", [&] {
        guid = StandIn::DrawElement(API_LineID, {{a.x, a.y, 0}, {b.x, b.y, 0}});
        if (!tagged)
            return guid != APINULLGuid;
        API_Element e;
        StandIn::GetElement(guid, &e);
        ElemInfo info;
        ResetElemInfo(info);
        return WriteElemTag(info, ElemKindBreakLine, e.header);
    }));
    return guid;
}

// The settings read back from the mesh: every one the mesh record holds is the one written
// (the fill and the name are not the record's).
TerrainSettings ExpectSettingsReadBack(const API_Element& mesh, const TerrainSettings& written)
{
    MV_List<API_Element> meshes;
    meshes.Insert(mesh, -1);
    TerrainSettings back;
    ReadTerrainSettingsFromMesh(back, meshes);
    for (Int16 i = 0; i < TerrainSettingsCount; ++i) {
        if (i != 4 && i != 12) {
            EXPECT_EQ(back.GetShort(i), written.GetShort(i)) << "setting " << i;
        }
    }
    return back;
}

}  // namespace

// Break lines between survey points at projected coordinates become the mesh's level lines:
// lines that follow on from each other are one level line, lines that do not touch stay apart
// (also when the next begins at the same x or the same y), a line from a corner takes the
// corner's height, an end 2e-5 off a survey point takes the point; a survey point doubling a
// corner, one on another story, a plain line, a break line reaching past the outline and one
// whose end is on no survey point are left out; the points on no line are single level points. The surface
// follows each level line.
TEST_F(TerrainMesh, BreakLinesBecomeTheMeshsLevelLines)
{
    const double x = 512000.0, y = 6600000.0;
    struct Point {
        double dx, dy, z;
    };
    const Point a{0, 0, 100}, b{60, 0, 101}, c{60, 40, 102}, d{0, 40, 103};
    const Point p1{10, 10, 105}, p2{25, 10, 106}, p3{25, 20, 107}, p4{40, 20, 108},
        p5{50, 20, 109}, p6{50, 30, 110}, p7{40, 30, 111}, lone{10, 30, 112}, onA{0, 0, 150};
    struct Line {
        Point from, to;
        bool tagged;
    };
    const Point nowhere{30, 5, 0}, pastCorner{60 + 2e-5, 40 + 2e-5, 0}, nearP6{50 + 2e-5, 30 - 2e-5, 0};
    const struct {
        const char* name;
        std::vector<Point> inner;
        std::vector<Line> lines;
        std::vector<std::vector<Point>> runs;
        std::vector<Point> upstairs;  // survey points on the story above
    } cases[] = {
        {"one line", {p1, p2, lone}, {{p1, p2, true}}, {{p1, p2}, {lone}}, {}},
        {"lines apart and chained",
         {p1, p2, p3, p4, p5, p6, p7, lone, onA},
         {{a, p1, true}, {p1, p2, true}, {p3, p4, true}, {p5, nearP6, true}, {p6, p7, true},
          {p7, lone, false}, {lone, pastCorner, true}, {p2, nowhere, true}},
         {{a, p1, p2}, {p3, p4}, {p5, p6, p7}, {lone}},
         {{55, 35, 120}}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        StandIn::NewProject();
        for (const Point& p : {a, b, c, d})
            SurveyPoint(x + p.dx, y + p.dy, p.z);
        for (const Point& p : t.inner)
            SurveyPoint(x + p.dx, y + p.dy, p.z);
        for (const Line& l : t.lines)
            DrawLine({x + l.from.dx, y + l.from.dy}, {x + l.to.dx, y + l.to.dy}, l.tagged);
        ASSERT_TRUE(StandIn::ChangeStory(1));
        for (const Point& p : t.upstairs)
            SurveyPoint(x + p.dx, y + p.dy, p.z);
        ASSERT_TRUE(StandIn::ChangeStory(0));
        ASSERT_EQ(Build(Outline({{x, y}, {x + 60, y}, {x + 60, y + 40}, {x, y + 40}})), 0);
        ASSERT_EQ(Terrains().size(), 1u);
        const API_Element mesh = Terrains()[0];
        const auto runs = ReadLevelRuns(mesh);
        ASSERT_EQ(runs.size(), t.runs.size());
        for (size_t r = 0; r < runs.size(); ++r) {
            ASSERT_EQ(runs[r].size(), t.runs[r].size()) << "run " << r;
            for (size_t i = 0; i < runs[r].size(); ++i) {
                EXPECT_EQ(runs[r][i].x, x + t.runs[r][i].dx) << "run " << r << " point " << i;
                EXPECT_EQ(runs[r][i].y, y + t.runs[r][i].dy) << "run " << r << " point " << i;
                EXPECT_NEAR(runs[r][i].z, t.runs[r][i].z, kTagHeightTolerance)
                    << "run " << r << " point " << i;
            }
        }
        // Midway along each segment of a level line the terrain is midway between its ends.
        std::vector<API_Coord> probes;
        std::vector<double> expected;
        for (const auto& run : t.runs)
            for (size_t i = 0; i + 1 < run.size(); ++i) {
                probes.push_back({x + (run[i].dx + run[i + 1].dx) / 2, y + (run[i].dy + run[i + 1].dy) / 2});
                expected.push_back((run[i].z + run[i + 1].z) / 2);
            }
        const std::vector<double> z = ProbeHeights(mesh, probes);
        ASSERT_EQ(z.size(), expected.size());
        for (size_t i = 0; i < z.size(); ++i)
            EXPECT_NEAR(z[i], expected[i], kTagHeightTolerance) << "probe " << i;
    }
}

// Break lines against an outline with a notch, at projected coordinates, whose first or last
// edge is the notch's floor. Lines inside, chained or starting at a corner fit; one crossing the
// notch from corner to corner, one leaving through its floor and two crossing each other do not.
TEST_F(TerrainMesh, BreakLinesFitTheOutlineOnlyInsideAndApart)
{
    const double x = 512000.0, y = 6600000.0;
    using Segment = std::array<double, 4>;
    const struct {
        const char* name;
        std::vector<Segment> lines;
        bool fits;
    } cases[] = {
        {"none", {}, true},
        {"apart", {{5, 5, 15, 5}, {5, 10, 15, 20}}, true},
        {"chained", {{5, 5, 15, 5}, {15, 5, 30, 10}}, true},
        {"from a corner", {{0, 0, 10, 10}, {20, 40, 10, 35}}, true},
        {"across the notch", {{5, 5, 15, 5}, {40, 30, 20, 40}}, false},
        {"out through the floor", {{20, 40, 38, 2}}, false},
        {"crossing", {{5, 5, 15, 15}, {30, 5, 35, 5}, {5, 15, 15, 5}}, false},
    };
    // The notch's floor as the first edge, then as the last.
    const std::vector<std::pair<double, double>> corners = {{40, 30}, {20, 30}, {20, 40}, {0, 40},
                                                            {0, 0}, {40, 0}};
    for (const size_t start : {size_t(0), size_t(1)})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (start == 0 ? ", floor first" : ", floor last"));
            TerrainWorkRec work;
            for (size_t i = 0; i <= corners.size(); ++i) {
                const auto [dx, dy] = corners[(start + i) % corners.size()];
                work.outline.Insert(API_Coord3D{x + dx, y + dy, 100.0}, -1);
            }
            for (const Segment& s : c.lines)
                work.breakLines.Insert(MV_Segment3D{{x + s[0], y + s[1], 101.0}, {x + s[2], y + s[3], 102.0}}, -1);
            EXPECT_EQ(BreakLinesFitOutline(work), c.fits);
        }
}

// The settings as the mesh takes them: the cut-fill pen switch (0 none, 1 the first, 2 the
// second, 3 both), each material override on its own, the 3D ridges; read back from the mesh,
// every setting the mesh holds is the one written.
TEST_F(TerrainMesh, SettingsWrittenToAMeshReadBack)
{
    const struct {
        UInt16 overrideSwitch, top, side, bottom, triangles3D;
        UInt8 firstPen, secondPen;
        bool topMat, sideMat, botMat;
        Int32 ridgeMode;
    } cases[] = {
        {0, 0, 0, 0, 0, 0, 0, false, false, false, 0},
        {1, 1, 0, 0, 1, 1, 0, true, false, false, 2},
        {2, 0, 1, 0, 0, 0, 1, false, true, false, 0},
        {3, 0, 0, 1, 1, 1, 1, false, false, true, 2},
    };
    StandIn::NewProject();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.overrideSwitch);
        TerrainWorkRec work;
        TerrainSettings& s = work.settings;
        for (Int16 i = 0; i < TerrainSettingsCount; ++i)
            if (i != 12)
                s.SetShort(i, UInt16(10 + i));
        s.overrideSwitch = c.overrideSwitch;
        s.topOverride = c.top;
        s.sideOverride = c.side;
        s.bottomOverride = c.bottom;
        s.triangles3D = c.triangles3D;
        API_Element mesh;
        std::memset(&mesh, 0, sizeof(mesh));
        WriteTerrainSettingsToMesh(s, mesh);
        EXPECT_EQ(mesh.mesh.cutFillPenOverride[0], c.firstPen);
        EXPECT_EQ(mesh.mesh.cutFillPenOverride[1], c.secondPen);
        EXPECT_EQ(mesh.mesh.overrideTopMat, c.topMat);
        EXPECT_EQ(mesh.mesh.overrideSideMat, c.sideMat);
        EXPECT_EQ(mesh.mesh.overrideBotMat, c.botMat);
        EXPECT_EQ(Int32(mesh.mesh.ridgeMode), c.ridgeMode);
        ExpectSettingsReadBack(mesh, s);
    }
}

namespace {

struct ShownAlert {
    Int16 kind;
    std::string text;
};
std::vector<ShownAlert> ShownAlerts;

void RecordAlert(Int16 kind, const MV_String&, const MV_String& largeText, const MV_String&)
{
    ShownAlerts.push_back({kind, Str(largeText)});
}

}  // namespace

// A terrain built with the dialogs' vertical offset at projected coordinates: the mesh holds
// the settings and the identity text, stands the offset lower, its tag keeps the project
// offset and that level, the user is told in an information alert, and each collection's
// process window counts its items to the end.
TEST_F(TerrainMesh, ABuiltTerrainKeepsItsSettingsAndOffsets)
{
    StandIn::NewProject();
    const double x = 512000.0, y = 6600000.0;
    const API_Element fill = SurveyedRectangle(x, y);
    SurveyPoint(x + 30, y + 20, 105.0);
    DrawLine({x + 10, y + 10}, {x + 30, y + 20}, true);
    DrawLine({x + 10, y + 20}, {x + 30, y + 10}, false);
    StandIn::SetSelection({fill.header.guid});
    // The dialog sees the request and gives a contour pen, a step and the vertical offset.
    static TerrainDialogRequest seen;
    TerrainDialogServices dialogs;
    dialogs.settingsPair = [](TerrainDialogRequest& r) {
        seen = r;
        r.settings->contourPen = 17;
        r.contour.step = 2.5;
        r.verticalOffset = 2.5;
        return Int32(0);
    };
    SetTerrainDialogServices(dialogs);
    LibPartLookupServices lookup;
    lookup.showAlertBox = RecordAlert;
    SetLibPartLookupServices(lookup);
    ShownAlerts.clear();
    const size_t windowsBefore = StandIn::ProgressWindows().size();
    const Int32 rebuildsBefore = StandIn::Rebuilds();
    TerrainWorkRec work;
    TerrainSettings defaults;
    CopyTerrainSettings(defaults, work.settings);
    defaults.ridgePen = 9;
    ContourSettings contourDefaults;
    contourDefaults.step = 0.5;
    work.defaults = &defaults;
    work.contourDefaults = &contourDefaults;
    work.projectOffset = {x - 12.0, y + 7.0};
    Int32 message = -1;
    CreatingOwnElements = false;
    {
        const host_leaks::Balanced balanced;
        message = TerrainFromHatches(work, fill);
    }
    // The new mesh is the add-on's own until the batch of its step ends.
    EXPECT_TRUE(CreatingOwnElements);
    CreatingOwnElements = false;
    SetLibPartLookupServices(LibPartLookupServices{});
    ASSERT_EQ(message, 0);
    EXPECT_EQ(seen.mode, TerrainDlgCreation);
    EXPECT_EQ(seen.headerMode, 2);
    EXPECT_EQ(seen.editedCount, -1);
    EXPECT_EQ(seen.lowest, 100.0);
    EXPECT_NEAR(seen.highest, 105.0, kTagHeightTolerance);
    EXPECT_EQ(seen.morphology, 0);
    EXPECT_EQ(seen.contour.step, 0.5);
    EXPECT_EQ(seen.settings->ridgePen, 9);
    // What the dialog gave goes back into the defaults.
    EXPECT_EQ(defaults.contourPen, 17);
    EXPECT_EQ(contourDefaults.step, 2.5);
    ASSERT_EQ(Terrains().size(), 1u);
    const API_Element mesh = Terrains()[0];
    EXPECT_EQ(mesh.mesh.contPen, 17);
    EXPECT_EQ(mesh.mesh.levelLinePen, 9);
    EXPECT_EQ(mesh.mesh.level, -2.5);
    EXPECT_EQ(Str(ExpectSettingsReadBack(mesh, work.settings).name), "TERRAIN");
    ElemInfo info;
    ASSERT_TRUE(ReadElemTagDirect(info, ElemKindTerrain, mesh.header));
    EXPECT_EQ(info.value1, x - 12.0);
    EXPECT_EQ(info.value2, y + 7.0);
    EXPECT_EQ(info.value3, -2.5);
    EXPECT_TRUE(StandIn::Selection().empty());
    EXPECT_EQ(StandIn::Rebuilds(), rebuildsBefore + 1);
    ASSERT_EQ(ShownAlerts.size(), 1u);
    EXPECT_EQ(ShownAlerts[0].kind, -3);
    EXPECT_EQ(ShownAlerts[0].text, "Terrain has been created!");
    const std::vector<StandIn::ProgressWindow> windows = StandIn::ProgressWindows();
    std::vector<std::string> counted;
    for (size_t w = windowsBefore; w < windows.size(); ++w)
        for (const StandIn::ProgressPhase& p : windows[w].phases)
            counted.push_back(p.text + " " + std::to_string(p.maximum) + " " +
                              std::to_string(p.value) + " " + std::to_string(p.values));
    // The survey points (four corners, two inside), the lines (one plain), the break line.
    EXPECT_EQ(counted, (std::vector<std::string>{"No Title 6 6 6", "No Title 2 2 2", "No Title 1 1 1"}));
}

// The settings loop answers 1 when no dialog is installed or the dialog is cancelled, the
// vertical offset then 0; confirmed, it answers 0 and takes the dialog's flags and offset.
TEST_F(TerrainMesh, TheSettingsLoopTakesOnlyAConfirmedDialog)
{
    const struct {
        const char* name;
        bool installed;
        Int32 answer, expected;
        double offset;
        UInt8 flag;
    } cases[] = {{"no dialog", false, 0, 1, 0.0, 0},
                 {"cancelled", true, 1, 1, 0.0, 0},
                 {"confirmed", true, 0, 0, 1.5, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        static Int32 answer;
        answer = c.answer;
        TerrainDialogServices dialogs;
        if (c.installed)
            dialogs.settingsPair = [](TerrainDialogRequest& r) {
                r.modified[5] = 1;
                r.verticalOffset = 1.5;
                return answer;
            };
        SetTerrainDialogServices(dialogs);
        TerrainWorkRec work;
        double offset = 7.0;
        EXPECT_EQ(TerrainSettingsDialogLoop(work, TerrainDlgCreation, -1, &offset, nullptr), c.expected);
        EXPECT_EQ(offset, c.offset);
        EXPECT_EQ(work.modified[5], c.flag);
    }
}

// Without defaults handed in, a terrain takes the builder's own settings; a morphology chosen
// in the dialog adds its contour object; a cancelled dialog builds nothing.
TEST_F(TerrainMesh, TheDialogsAnswerDecidesWhatIsBuilt)
{
    const struct {
        const char* name;
        Int32 answer;
        UInt16 morphology;
        size_t terrains, objects;
        Int32 regenerations;  // rebuilds that asked to regenerate
    } cases[] = {{"plain", 0, 0, 1, 0, 0},
                 {"with morphology", 0, 1, 1, 1, 2},
                 {"cancelled", 1, 0, 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StandIn::NewProject();
        const API_Element fill = SurveyedRectangle(512000.0, 6600000.0);
        static Int32 answer;
        static UInt16 morphology;
        answer = c.answer;
        morphology = c.morphology;
        TerrainDialogServices dialogs;
        dialogs.settingsPair = [](TerrainDialogRequest& r) {
            r.morphology = morphology;
            r.contour.step = 1.0;
            return answer;
        };
        SetTerrainDialogServices(dialogs);
        const std::string before = StandIn::ModelText();
        const Int32 regenerations = StandIn::Regenerations();
        EXPECT_EQ(Build(fill), 0);
        ASSERT_EQ(Terrains().size(), c.terrains);
        EXPECT_EQ(Count(API_ObjectID), c.objects);
        EXPECT_EQ(StandIn::Regenerations() - regenerations, c.regenerations);
        if (c.terrains == 0) {
            EXPECT_EQ(StandIn::ModelText(), before);
            continue;
        }
        TerrainSettings builders;
        const UInt16 own[TerrainSettingsCount] = {1, 53, 73, 1, 0, 113, 133, 93, 26, 33,
                                                  33, 1, 0, 1, 1, 1, 0, 0, 0};
        for (Int16 i = 0; i < TerrainSettingsCount; ++i) {
            if (i != 12)
                builders.SetShort(i, own[i]);
        }
        ExpectSettingsReadBack(Terrains()[0], builders);
    }
}

// An outline with a corner off the survey points is redrawn through the corners that have one,
// with the first fill's attributes, and tagged as an outline; an outline without any survey
// point is refused and the project left as it was.
TEST_F(TerrainMesh, AnOutlineIsRedrawnThroughItsSurveyedCorners)
{
    const double x = 512000.0, y = 6600000.0;
    for (const bool surveyed : {true, false}) {
        SCOPED_TRACE(surveyed ? "a corner off the points" : "no survey point");
        StandIn::NewProject();
        const Int16 layer = layer_builders::AddLayer("outlines", 0);
        const std::vector<API_Coord> corners = {
            {x, y}, {x + 40, y}, {x + 50, y + 15}, {x + 40, y + 30}, {x, y + 30}};
        if (surveyed)
            for (size_t i = 0; i < corners.size(); ++i)
                if (i != 2)
                    SurveyPoint(corners[i].x, corners[i].y, 100.0 + double(i));
        HatchAttributes drawn;
        drawn.layer = layer;
        drawn.contourPen = 5;
        drawn.fillPen = 6;
        drawn.fillBackgroundPen = 7;
        drawn.fillIndex = 2;
        drawn.elementId = MV_String("SITE-7");
        const API_Element fill = Outline(corners, drawn);
        // Its outline replaces what the list held; an element that cannot be read gives none.
        MV_List<API_Coord3D> outline;
        outline.Insert(API_Coord3D{1, 2, 3}, -1);
        ASSERT_TRUE(GetFillOutline3D(fill.header, outline));
        ASSERT_EQ(outline.count, Int32(corners.size()) + 1);
        EXPECT_EQ(outline[0].x, x);
        EXPECT_EQ(outline[0].z, 0.0);
        API_Elem_Head gone{};
        gone.typeID = API_HatchID;
        EXPECT_FALSE(GetFillOutline3D(gone, outline));
        std::string attributes;
        ASSERT_TRUE(StandIn::FillAttributesText(fill.header.guid, &attributes));
        const std::string before = StandIn::ModelText();
        const Int32 message = Build(fill);
        if (!surveyed) {
            EXPECT_EQ(message, 16);
            EXPECT_EQ(StandIn::ModelText(), before);
            continue;
        }
        ASSERT_EQ(message, 0);
        const std::vector<API_Guid> fills = StandIn::ElementList(API_HatchID);
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_NE(fills[0], fill.header.guid);
        std::string redrawn;
        ASSERT_TRUE(StandIn::FillAttributesText(fills[0], &redrawn));
        EXPECT_EQ(redrawn, attributes);
        API_Element made;
        ASSERT_TRUE(StandIn::GetElement(fills[0], &made));
        ElemInfo info;
        EXPECT_TRUE(ReadElemTagDirect(info, ElemKindOutline, made.header));
        ASSERT_EQ(Terrains().size(), 1u);
        EXPECT_EQ(ReadBuiltMesh(Terrains()[0]).corners.size(), 5u);
    }
}

// A refused element creation or tag write in the build fails it with the object message and
// leaves the project, the memory and the own-creation flag as they were.
TEST_F(TerrainMesh, AFailingHostCallLeavesNoTerrain)
{
    const double x = 512000.0, y = 6600000.0;
    const std::vector<API_Coord> corners = {{x, y}, {x + 40, y}, {x + 50, y + 15}, {x + 40, y + 30}, {x, y + 30}};
    API_Element fill;
    std::string before;
    Int32 message = -1;
    fault_sweep::Sweep sweep = CommandSweep(fill, message);
    sweep.setUp = [&] {
        StandIn::NewProject();
        for (size_t i = 0; i < corners.size(); ++i)
            if (i != 2)
                SurveyPoint(corners[i].x, corners[i].y, 100.0 + double(i));
        SurveyPoint(x + 10, y + 10, 104.0);
        fill = Outline(corners);
        before = StandIn::ModelText();
        CreatingOwnElements = false;  // as the dispatcher leaves it when a batch ends
    };
    sweep.endedRight = [&] {
        ASSERT_EQ(Terrains().size(), 1u);
        ElemInfo info;
        EXPECT_TRUE(ReadElemTagDirect(info, ElemKindTerrain, Terrains()[0].header));
        const BuiltMesh built = ReadBuiltMesh(Terrains()[0]);
        EXPECT_EQ(built.corners.size(), 5u);
        ASSERT_EQ(built.levels.size(), 1u);
        EXPECT_EQ(built.levels[0].x, x + 10);
    };
    sweep.cleanError = [&] {
        EXPECT_EQ(message, 43);
        EXPECT_EQ(StandIn::ModelText(), before);
        EXPECT_FALSE(CreatingOwnElements);
    };
    sweep.leakFree = true;
    for (const StandIn::ElementOperation operation :
         {StandIn::ElementOperation::Create, StandIn::ElementOperation::SetUserData}) {
        SCOPED_TRACE(Int32(operation));
        fault_sweep::SweepElementCalls(sweep, operation, APIERR_GENERAL);
    }
}

// A refused allocation while the mesh is built fails the build; its step taken back, nothing is
// made and nothing left alive.
TEST_F(TerrainMesh, AnAllocationRefusedInTheMeshBuildMakesNothing)
{
    StandIn::NewProject();
    TerrainWorkRec work;
    for (const API_Coord3D c : {API_Coord3D{0, 0, 1}, API_Coord3D{10, 0, 1}, API_Coord3D{10, 10, 1},
                                API_Coord3D{0, 10, 1}, API_Coord3D{0, 0, 1}})
        work.outline.Insert(API_Coord3D{c.x + 512000.0, c.y + 6600000.0, c.z}, -1);
    work.points.Insert(API_Coord3D{512005.0, 6600005.0, 2}, -1);
    work.pointUsed.Insert(false, -1);
    SweepMeshBuild(work, [] {
        ASSERT_EQ(Terrains().size(), 1u);
        EXPECT_EQ(ReadBuiltMesh(Terrains()[0]).levels.size(), 1u);
    });
}

// A work record whose used-point flags do not match its points (a list that could not grow)
// builds no mesh.
TEST_F(TerrainMesh, AMeshIsNotBuiltFromFlagsThatDoNotMatchThePoints)
{
    StandIn::NewProject();
    TerrainWorkRec work;
    for (const API_Coord3D c : {API_Coord3D{0, 0, 1}, API_Coord3D{10, 0, 1}, API_Coord3D{10, 10, 1},
                                API_Coord3D{0, 10, 1}, API_Coord3D{0, 0, 1}})
        work.outline.Insert(c, -1);
    work.points.Insert(API_Coord3D{5, 5, 2}, -1);
    API_Element mesh;
    API_ElementMemo memo;
    bool built = true;
    ASSERT_TRUE(StandIn::UserAction("mesh", [&] {
        built = TerrainBuildMesh(work, nullptr, mesh, memo);
        return true;
    }));
    EXPECT_FALSE(built);
    EXPECT_TRUE(Terrains().empty());
}

// --- a refused allocation anywhere in the terrain command ----------------------------------------

// A refused allocation anywhere in the command (reading the outline and the survey points, the
// break lines, the mesh, the contour lines), at projected coordinates, either builds the whole
// terrain (the one built without a fault) or fails with the object message and leaves the model,
// the undo history, the own-creation flag and the memory as they were; a failure after the
// terrain's step (loading it for its contour lines) leaves the whole terrain and the flag down.
TEST_F(TerrainMesh, AnAllocationRefusedAnywhereInTheCommandLeavesNoTerrainOrAWholeOne)
{
    const double x = 500000.0, y = 6600000.0;
    const std::vector<API_Coord> corners = {{x, y}, {x + 40, y}, {x + 40, y + 30}, {x, y + 30}};
    API_Element fill;
    std::string before;
    Int32 undoDepth = 0;
    Int32 message = -1;
    const auto setUp = [&] {
        StandIn::NewProject();
        for (size_t i = 0; i < corners.size(); ++i)
            SurveyPoint(corners[i].x, corners[i].y, 100.0 + double(i));
        SurveyPoint(x + 10, y + 10, 104.0);
        SurveyPoint(x + 30, y + 20, 105.0);
        SurveyPoint(x + 20, y + 25, 106.0);
        DrawLine({x + 10, y + 10}, {x + 30, y + 20}, true);
        fill = Outline(corners);
        before = StandIn::ModelText();
        undoDepth = StandIn::UndoDepth();
        CreatingOwnElements = false;
    };
    setUp();
    ASSERT_EQ(Build(fill), 0);
    ASSERT_EQ(Terrains().size(), 1u);
    const BuiltMesh whole = ReadBuiltMesh(Terrains()[0]);
    const auto wholeRuns = ReadLevelRuns(Terrains()[0]);
    ASSERT_EQ(whole.corners.size(), corners.size() + 1);
    ASSERT_EQ(wholeRuns.size(), 2u);  // the break line and the point on none

    const auto samePoints = [](const std::vector<API_Coord3D>& a, const std::vector<API_Coord3D>& b) {
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].x, b[i].x) << "point " << i;
            EXPECT_EQ(a[i].y, b[i].y) << "point " << i;
            EXPECT_EQ(a[i].z, b[i].z) << "point " << i;
        }
    };
    fault_sweep::Sweep sweep = CommandSweep(fill, message);
    sweep.setUp = setUp;
    sweep.endedRight = [&] {
        ASSERT_EQ(Terrains().size(), 1u);
        const BuiltMesh built = ReadBuiltMesh(Terrains()[0]);
        samePoints(built.corners, whole.corners);
        samePoints(built.levels, whole.levels);
        const auto runs = ReadLevelRuns(Terrains()[0]);
        ASSERT_EQ(runs.size(), wholeRuns.size());
        for (size_t r = 0; r < runs.size(); ++r)
            samePoints(runs[r], wholeRuns[r]);
    };
    // The contour lines follow in a step of their own: when they fail, the terrain's step stands.
    sweep.cleanError = [&] {
        EXPECT_NE(message, 0);
        EXPECT_FALSE(CreatingOwnElements);
        if (!Terrains().empty()) {
            EXPECT_EQ(StandIn::UndoDepth(), undoDepth + 1);
            sweep.endedRight();
            return;
        }
        EXPECT_EQ(message, MessageObjectFailure);
        EXPECT_EQ(StandIn::ModelText(), before);
        EXPECT_EQ(StandIn::UndoDepth(), undoDepth);
    };
    sweep.again = [&] {
        if (!Terrains().empty())
            setUp();
    };
    sweep.leakFree = true;
    for (const bool persistent : {false, true}) {
        SCOPED_TRACE(persistent ? "every allocation from then on refused" : "one allocation refused");
        sweep.persistent = persistent;
        fault_sweep::SweepAllocations(sweep);
    }
}

// --- fills that make no terrain, the defaults a new terrain is offered ---------------------------

// At projected coordinates, with a survey point inside: a fill that is no outline (no tag, or
// another kind's) is refused, and an outline with fewer than three of its four corners on a
// survey point leaves too few nodes; neither changes the project.
TEST_F(TerrainMesh, FillsWithoutThreeSurveyedCornersMakeNoTerrain)
{
    const double x = 512000.0, y = 6600000.0;
    const std::vector<API_Coord> corners = {{x, y}, {x + 40, y}, {x + 40, y + 30}, {x, y + 30}};
    const struct {
        const char* name;
        Int32 kind;  // the fill's tag, 0 none
        size_t surveyed;
        Int32 message;
    } cases[] = {{"no tag", 0, 4, MessageNoOutline},
                 {"a terrain's tag", ElemKindTerrain, 4, MessageNoOutline},
                 {"no corner surveyed", ElemKindOutline, 0, MessageFewOutlineNodes},
                 {"one corner surveyed", ElemKindOutline, 1, MessageFewOutlineNodes},
                 {"two corners surveyed", ElemKindOutline, 2, MessageFewOutlineNodes}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StandIn::NewProject();
        for (size_t i = 0; i < c.surveyed; ++i)
            SurveyPoint(corners[i].x, corners[i].y, 100.0 + double(i));
        SurveyPoint(x + 10, y + 10, 104.0);
        API_Element fill;
        ASSERT_TRUE(StandIn::UserAction("fill", [&] {
            MV_List<API_Coord> list;
            for (const API_Coord& corner : corners)
                list.Insert(corner, -1);
            if (CreateHatchFromPolygon(list, HatchAttributes{}, fill) != 1)
                return false;
            const ElemInfo info;
            return c.kind == 0 || WriteElemTag(info, c.kind, fill.header);
        }));
        StandIn::GetElement(fill.header.guid, &fill);
        const std::string before = StandIn::ModelText();
        EXPECT_EQ(Build(fill), c.message);
        EXPECT_EQ(StandIn::ModelText(), before);
    }
}

// With nothing stored, the default settings offered are the builder's own, named TERRAIN.
TEST_F(TerrainMesh, TheDefaultSettingsAreTheBuildersOwn)
{
    static TerrainSettings offered;
    TerrainDialogServices dialogs;
    dialogs.settingsPair = [](TerrainDialogRequest& r) {
        CopyTerrainSettings(offered, *r.settings);
        return Int32(1);
    };
    SetTerrainDialogServices(dialogs);
    TerrainWorkRec work;
    EditDefaultTerrainSettings(work);
    // The line type, the pens, the 2D triangles, the fill and its pens, the materials, the 3D
    // triangles, the layer, the building material, the override switches.
    const UInt16 own[TerrainSettingsCount] = {1, 53, 73, 1, 38, 113, 133, 93, 26, 33,
                                              33, 1, 0, 1, 1, 1, 0, 0, 0};
    for (Int16 i = 0; i < TerrainSettingsCount; ++i) {
        if (i != 12) {
            EXPECT_EQ(offered.GetShort(i), own[i]) << "setting " << i;
        }
    }
    EXPECT_EQ(Str(offered.name), "TERRAIN");
}

// Break lines given to the build end and begin exactly the tolerance apart, in x or in y, or
// less than it apart, near the origin (where the tolerance is exact) and at projected
// coordinates: those less than the tolerance apart make one level line, the others two.
TEST_F(TerrainMesh, BreakLinesJoinOnlyLessThanTheToleranceApart)
{
    const double t = CoordTolerance;
    const struct {
        const char* name;
        double x0, y0;          // the outline's corner
        double endX, endY;      // the first line's end, from the corner
        double nextX, nextY;    // the second line's begin
        size_t runs;
    } cases[] = {
        {"on the edge x, the tolerance apart in x", 0, 0, 0, 5, t, 5, 2},
        {"on the edge y, the tolerance apart in y", 0, 0, 5, 0, 5, t, 2},
        {"half the tolerance apart", 0, 0, 0, 5, t / 2, 5, 1},
        {"projected, ten times the tolerance apart", 512000, 6600000, 5, 5, 5 + 10 * t, 5, 2},
        {"projected, the same point", 512000, 6600000, 5, 5, 5, 5, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StandIn::NewProject();
        TerrainWorkRec work;
        for (const API_Coord3D d : {API_Coord3D{0, 0, 1}, API_Coord3D{10, 0, 1}, API_Coord3D{10, 10, 1},
                                    API_Coord3D{0, 10, 1}, API_Coord3D{0, 0, 1}})
            work.outline.Insert(API_Coord3D{c.x0 + d.x, c.y0 + d.y, d.z}, -1);
        const API_Coord3D from{c.x0 + 2, c.y0 + 2, 2}, end{c.x0 + c.endX, c.y0 + c.endY, 3},
            next{c.x0 + c.nextX, c.y0 + c.nextY, 3}, to{c.x0 + 8, c.y0 + 8, 4};
        work.breakLines.Insert(MV_Segment3D{from, end}, -1);
        work.breakLines.Insert(MV_Segment3D{next, to}, -1);
        ASSERT_EQ(RunTerrainCommand([&] {
                      API_Element mesh;
                      API_ElementMemo memo;
                      return TerrainBuildMesh(work, nullptr, mesh, memo) ? 0 : 43;
                  }),
                  0);
        ASSERT_EQ(Terrains().size(), 1u);
        const auto runs = ReadLevelRuns(Terrains()[0]);
        ASSERT_EQ(runs.size(), c.runs);
        EXPECT_EQ(runs[0].size(), c.runs == 1 ? 3u : 2u);
        EXPECT_EQ(runs.back().back().x, to.x);
    }
}

// Editing a terrain with a contour-lines object at projected coordinates: the dialog is shown
// the object's contour settings (not the defaults) and the terrain's morphology; a contour
// setting flagged there goes into the object, and the next edit is shown it.
TEST_F(TerrainMesh, EditingATerrainCarriesItsContourSettingsToItsObject)
{
    StandIn::NewProject();
    const API_Element fill = SurveyedRectangle(512000.0, 6600000.0);
    TerrainDialogServices dialogs;
    dialogs.settingsPair = [](TerrainDialogRequest& r) {
        r.morphology = 1;
        r.contour.step = 1.0;
        return Int32(0);
    };
    SetTerrainDialogServices(dialogs);
    ASSERT_EQ(Build(fill), 0);
    ASSERT_EQ(Count(API_ObjectID), 1u);
    static std::vector<TerrainDialogRequest> seen;
    seen.clear();
    dialogs.settingsPair = [](TerrainDialogRequest& r) {
        seen.push_back(r);
        r.contour.step = 2.5;
        r.contourModified[2] = 1;
        return Int32(0);
    };
    SetTerrainDialogServices(dialogs);
    for (int edit = 0; edit < 2; ++edit) {
        SCOPED_TRACE(edit);
        MV_List<API_Element> list;
        list.Insert(Terrains()[0], -1);
        TerrainWorkRec work;
        ContourSettings defaults;
        defaults.step = 0.25;
        work.contourDefaults = &defaults;
        EXPECT_EQ(EditTerrain(work, list), 0);
        EXPECT_EQ(defaults.step, 2.5);
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].mode, TerrainDlgEditingWithContours);
    EXPECT_EQ(seen[0].morphology, 1);
    EXPECT_EQ(seen[0].contour.step, 1.0);
    EXPECT_EQ(seen[1].contour.step, 2.5);
    EXPECT_EQ(Count(API_ObjectID), 1u);
}

// The add-on observes the terrain it built: moving it reaches the element observer.
TEST_F(TerrainMesh, ABuiltTerrainIsObserved)
{
    StandIn::NewProject();
    ASSERT_EQ(Build(SurveyedRectangle(512000.0, 6600000.0)), 0);
    ASSERT_EQ(Terrains().size(), 1u);
    const API_Guid terrain = Terrains()[0].header.guid;
    const std::vector<API_Guid> observed = observed_elements::ObservedMoving({terrain});
    EXPECT_NE(std::find(observed.begin(), observed.end(), terrain), observed.end());
}

// A terrain of corners only, at projected coordinates, under a refused allocation anywhere in
// its build: it is either not made, or made with no level point at all.
TEST_F(TerrainMesh, ATerrainOfCornersOnlyGetsNoLevelPointUnderARefusedAllocation)
{
    StandIn::NewProject();
    TerrainWorkRec work;
    for (const API_Coord3D c : {API_Coord3D{0, 0, 1}, API_Coord3D{10, 0, 2}, API_Coord3D{10, 10, 3},
                                API_Coord3D{0, 10, 4}, API_Coord3D{0, 0, 1}})
        work.outline.Insert(API_Coord3D{c.x + 512000.0, c.y + 6600000.0, c.z}, -1);
    SweepMeshBuild(work, [] {
        ASSERT_EQ(Terrains().size(), 1u);
        const BuiltMesh built = ReadBuiltMesh(Terrains()[0]);
        EXPECT_EQ(built.corners.size(), 5u);
        EXPECT_TRUE(built.levels.empty());
        EXPECT_TRUE(ReadLevelRuns(Terrains()[0]).empty());
    });
}

// Survey points and a break line on a shown but locked layer, at projected coordinates, are the
// terrain's like any others: the corners' heights, the level line and the single point.
TEST_F(TerrainMesh, SurveyDataOnALockedLayerIsUsed)
{
    StandIn::NewProject();
    const double x = 512000.0, y = 6600000.0;
    const Int16 survey = layer_builders::AddLayer("survey", 0);
    const std::vector<API_Coord> corners = {{x, y}, {x + 40, y}, {x + 40, y + 30}, {x, y + 30}};
    for (size_t i = 0; i < corners.size(); ++i)
        SurveyPoint(corners[i].x, corners[i].y, 100.0 + double(i), survey);
    SurveyPoint(x + 10, y + 10, 104.0, survey);
    SurveyPoint(x + 30, y + 20, 105.0, survey);
    SurveyPoint(x + 20, y + 25, 106.0, survey);
    const API_Guid line = DrawLine({x + 10, y + 10}, {x + 30, y + 20}, true);
    ASSERT_TRUE(StandIn::UserAction("lock", [&] {
        API_Element e;
        StandIn::GetElement(line, &e);
        API_Element mask;
        std::memset(&mask, 0, sizeof(mask));
        mask.header.layer = -1;
        e.header.layer = survey;
        API_Elem_Head head = e.header;
        if (ACAPI_Element_ChangeParameters(&head, 1, &e, nullptr, &mask) != NoError)
            return false;
        API_Attribute layer;
        std::memset(&layer, 0, sizeof(layer));
        layer.header.typeID = API_LayerID;
        layer.header.index = survey;
        if (ACAPI_Attribute_Get(&layer) != NoError)
            return false;
        layer.header.flags |= APILay_Locked;
        return ACAPI_Attribute_Modify(&layer) == NoError;
    }));
    ASSERT_EQ(Build(Outline(corners)), 0);
    ASSERT_EQ(Terrains().size(), 1u);
    const BuiltMesh built = ReadBuiltMesh(Terrains()[0]);
    ASSERT_EQ(built.corners.size(), 5u);
    EXPECT_NEAR(built.corners[2].z, 102.0, kTagHeightTolerance);
    const auto runs = ReadLevelRuns(Terrains()[0]);
    ASSERT_EQ(runs.size(), 2u);
    ASSERT_EQ(runs[0].size(), 2u);
    EXPECT_EQ(runs[0][1].x, x + 30);
    ASSERT_EQ(runs[1].size(), 1u);
    EXPECT_NEAR(runs[1][0].z, 106.0, kTagHeightTolerance);
}
