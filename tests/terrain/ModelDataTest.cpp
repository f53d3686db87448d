// tests/terrain/ModelDataTest.cpp - reading 3D models: mesh vertices and polygons without the
// bottom, edge directions, slopes, and the drop and height steps on their own.
//
// Meshes are made in the stand-in near the origin and at projected coordinates; what the
// readers give is checked against the model read component by component in the test and
// against the terrains' own geometry (plan area, analytic slopes). Each reading loop shows its
// own process window, recorded by the stand-in.
#include "terrain/ModelData.h"

#include "common/Constants.h"
#include "common/Language.h"

#include "tests/terrain/ModelTesting.h"
#include "tests/testing/FaultSweep.h"
#include "tests/testing/ProjectBuilders.h"

#include "StandIn.h"
#include "StandInProgress.h"
#include "StandInTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

using terrain_shapes::kPlaces;
using terrain_shapes::kStoryLevel;
using terrain_shapes::Place;
using terrain_shapes::Terrain;
using model_testing::ReadBody;
using model_testing::ReadModel;

// Adds two helpers to the shared fixture. PlaneMesh makes a mesh and reads its body by the
// independent component reader; ClosedWindowMaxima checks the recorded process windows and then
// clears them, so each call judges only what was shown since the last one.
class ModelDataTest : public model_testing::ModelTest {
protected:
    // A tilted plane with that many level points at projected coordinates, and its one body.
    static API_Element PlaneMesh(unsigned seed, int levelPoints, ReadBody* body)
    {
        std::mt19937 rng(seed);
        const API_Element mesh =
            Mesh(terrain_shapes::TiltedPlane(kPlaces[1], {}, rng, levelPoints));
        const std::vector<ReadBody> read = ReadModel(mesh);
        // An ASSERT can't stand in a function that returns a value, so a failure here doesn't stop
        // the run. Without a body, *body keeps what the caller passed, which is why callers check
        // it before indexing.
        EXPECT_EQ(read.size(), 1u);
        if (!read.empty())
            *body = read[0];
        return mesh;
    }

    // The windows shown since the last call: each closed, titled, of one phase with the 3D
    // readings' text, run to its maximum one value at a time; their maxima.
    static std::vector<Int32> ClosedWindowMaxima(const std::string& phaseText = "No Title")
    {
        std::vector<Int32> maxima;
        for (const StandIn::ProgressWindow& w : StandIn::ProgressWindows()) {
            EXPECT_FALSE(w.open);
            EXPECT_EQ(w.title, "Glebixon");
            EXPECT_EQ(w.phaseCount, 1);
            EXPECT_FALSE(w.cancelAnnounced);
            // A window with another number of phases yields no maximum, so phases[0] is never read
            // from an empty list and the caller's comparison fails on the missing entry as well.
            if (w.phases.size() != 1) {
                ADD_FAILURE() << "phases: " << w.phases.size();
                continue;
            }
            const StandIn::ProgressPhase& p = w.phases[0];
            EXPECT_EQ(p.text, phaseText);
            EXPECT_EQ(p.value, p.maximum);
            EXPECT_EQ(p.values, p.maximum);
            maxima.push_back(p.maximum);
        }
        StandIn::ResetProgress();
        return maxima;
    }
};

// Exact comparison without a tolerance. It suits points that both the reader and the test take
// unchanged from the same model.
bool Same(const API_Coord3D& a, const API_Coord3D& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// The points of the list as a sorted vector, for comparing sets.
std::vector<std::array<double, 3>> Sorted(std::vector<API_Coord3D> points)
{
    // Arrays compare lexicographically, by x, then y, then z. Duplicates are kept, so two sorted
    // lists match only if each point occurs equally often in both.
    std::vector<std::array<double, 3>> out;
    for (const API_Coord3D& p : points)
        out.push_back({p.x, p.y, p.z});
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<API_Coord3D> Points(const MV_List<API_Coord3D>& list)
{
    std::vector<API_Coord3D> out;
    for (Int32 i = 0; i < list.count; ++i)
        out.push_back(list[i]);
    return out;
}

// --- vertices of a mesh ------------------------------------------------------------------------

TEST_F(ModelDataTest, MeshDataIsTheTopSurfaceWithoutSkirtAndSpareVertex)
{
    for (const Place& at : kPlaces) {
        SCOPED_TRACE(at.name);
        // Seeded anew for each place, so both the terrain at the origin and the one at projected
        // coordinates start from the same random sequence.
        std::mt19937 rng(4);
        const Terrain t = terrain_shapes::TiltedPlane(at, {}, rng, 10);
        const API_Element mesh = Mesh(t);
        const std::vector<ReadBody> read = ReadModel(mesh);
        ASSERT_EQ(read.size(), 1u);
        StandIn::ResetProgress();

        ModelData data;
        MV_List<API_Coord3D> out;
        out.Insert(API_Coord3D{1, 2, 3}, -1);  // emptied first
        ASSERT_EQ(CollectModelMeshData(data, mesh, out), 1);

        // Exactly the outline corners and the level points, each at its height in the project.
        std::vector<API_Coord3D> expected;
        for (const auto& c : t.contours)
            expected.insert(expected.end(), c.begin(), c.end());
        expected.insert(expected.end(), t.points.begin(), t.points.end());
        ASSERT_EQ(out.count, Int32(expected.size()));
        std::vector<API_Coord3D> got = Points(out);
        // Contour and level points carry heights relative to the mesh, whose level is itself
        // relative to the story. Both are added to get the project height the reader returns.
        for (API_Coord3D& p : expected)
            p.z += kStoryLevel + t.level;
        // The order of the vertices is not part of what is tested, so both lists are sorted first.
        // Then x and y must match exactly, while z may differ by the rounding of the added levels.
        const auto a = Sorted(got), b = Sorted(expected);
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i][0], b[i][0]);
            EXPECT_EQ(a[i][1], b[i][1]);
            EXPECT_NEAR(a[i][2], b[i][2], at.tolerance);
        }
        ASSERT_EQ(data.bodies.count, 1);
        // The head keeps the count the model was read with, although the vertex list beside it has
        // been shortened by the drop steps.
        EXPECT_EQ(data.bodies[0].body.nVert, read[0].head.nVert);
        EXPECT_EQ(data.bodies[0].edges.count, 0) << "emptied with the unused vertices";
        EXPECT_EQ(data.bodies[0].vertices.count, out.count);

        // Reading, then unused (the spare one goes), then lowest: a window each.
        const Int32 nVert = read[0].head.nVert, nEdge = read[0].head.nEdge;
        // Each drop step runs to twice the number of vertices it starts with. With 10 vertices and
        // 20 edges the maxima are 30 for reading, 20 for the unused step and 18 for the lowest
        // step, which gets one vertex fewer.
        EXPECT_EQ(ClosedWindowMaxima(),
                  (std::vector<Int32>{nVert + nEdge, 2 * nVert, 2 * (nVert - 1)}));
    }
}

TEST_F(ModelDataTest, SurfacePointsAtTheBottomLevelGoWithTheBottom)
{
    // A square with a raised centre; its first corner lies at the mesh level, which is the
    // bottom when the skirt is 0 and just above it with a skirt of 1e-6.
    for (const Place& at : kPlaces) {
        // The surface has five points and four triangles around the centre. With skirt 0 the first
        // corner is itself at the lowest z and goes, leaving 4 vertices and the 2 triangles that
        // don't touch it. A skirt of 1e-6 puts the corner further above the bottom than the
        // tolerance of 1e-7, so all 5 vertices and 4 triangles stay.
        const struct {
            double skirt;
            Int32 vertices;  // kept by CollectModelMeshData
            Int32 polygons;  // kept by CollectModelPolygons
        } cases[] = {{0.0, 4, 2}, {1e-6, 5, 4}};
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(at.name) + " skirt " + std::to_string(c.skirt));
            Terrain t;
            t.contours.push_back({{at.x0, at.y0, 0.0},
                                  {at.x0 + 10, at.y0, 1.0},
                                  {at.x0 + 10, at.y0 + 10, 1.0},
                                  {at.x0, at.y0 + 10, 1.0}});
            t.points.push_back({at.x0 + 5, at.y0 + 5, 2.0});
            t.skirt = c.skirt;
            const API_Element mesh = Mesh(t);
            ModelData data;
            MV_List<API_Coord3D> out;
            ASSERT_EQ(CollectModelMeshData(data, mesh, out), 1);
            EXPECT_EQ(out.count, c.vertices);
            const double corner = kStoryLevel + t.level;
            Int32 atCorner = 0;
            // Only the first corner can match: the other corners lie 1 higher and the centre 2
            // higher. The count therefore tells whether that corner itself was kept or dropped.
            for (Int32 i = 0; i < out.count; ++i)
                atCorner += out[i].z == corner ? 1 : 0;
            EXPECT_EQ(atCorner, c.skirt > 0.0 ? 1 : 0);

            // A top triangle with the first corner touches the bottom with that one point.
            ASSERT_EQ(CollectModelPolygons(data, mesh), 1);
            EXPECT_EQ(data.polygons.count, c.polygons);
            // corner - c.skirt is the height of the bottom, so no kept polygon may have a point
            // there. With skirt 0 this is the height of the first corner itself.
            for (Int32 i = 0; i < data.polygons.count; ++i)
                for (Int32 k = 0; k < data.polygons[i].count; ++k)
                    EXPECT_NE(data.polygons[i][k].z, corner - c.skirt);
        }
    }
}

// --- polygons ----------------------------------------------------------------------------------

double PlanArea(const MV_Poly3D& points)
{
    // Signed shoelace sum, positive when the points run counterclockwise. The list must not be
    // empty and must be closed, as the last pair ends at the repeated first point. The triangle
    // (0,0), (3,0), (3,4), (0,0) gives 0 + 12 + 0, halved to 6. Coordinates are taken from the
    // first point because products of values in the millions reach about 3e13, where neighbouring
    // doubles are some 0.004 apart.
    double area = 0.0;
    const API_Coord3D& o = points[0];
    for (Int32 i = 0; i + 1 < points.count; ++i)
        area += (points[i].x - o.x) * (points[i + 1].y - o.y) -
                (points[i + 1].x - o.x) * (points[i].y - o.y);
    return area / 2.0;
}

TEST_F(ModelDataTest, PolygonsAreTheTopSurfaceClosedWithTheirSizes)
{
    for (const Place& at : kPlaces)
        for (bool ridges : {false, true}) {
            SCOPED_TRACE(std::string(at.name) + (ridges ? " ridges" : " plane"));
            std::mt19937 rng(8);
            const Terrain t = ridges ? terrain_shapes::RandomWithRidges(at, rng, 60)
                                     : terrain_shapes::TiltedPlane(at, {}, rng, 25);
            const API_Element mesh = Mesh(t);
            const std::vector<ReadBody> read = ReadModel(mesh);
            ASSERT_EQ(read.size(), 1u);
            StandIn::ResetProgress();

            ModelData data;
            ASSERT_EQ(CollectModelPolygons(data, mesh), 1);
            // The two lists run in parallel, one size for each polygon. This has to hold before
            // the loop below indexes both with the same i.
            ASSERT_EQ(data.polygonSizes.count, data.polygons.count);
            ASSERT_EQ(data.bodies.count, 1);
            EXPECT_EQ(data.bodies[0].body.nPgon, read[0].head.nPgon);
            EXPECT_EQ(data.bodies[0].vertices.count, 0);

            // The same polygons as the top read from the components, each closed.
            std::vector<std::vector<API_Coord3D>> expected = model_testing::TopPolygons(read[0]);
            // Polygons are compared index by index, so the reader must also keep the model's order
            // when it removes the bottom and the skirt.
            ASSERT_EQ(data.polygons.count, Int32(expected.size()));
            double area = 0.0;
            for (Int32 i = 0; i < data.polygons.count; ++i) {
                const MV_Poly3D& p = data.polygons[i];
                // The reader repeats the first point at the end, which the component reader
                // doesn't: a triangle has 3 corners in expected and 4 points here.
                ASSERT_EQ(p.count, Int32(expected[size_t(i)].size()) + 1);
                EXPECT_EQ(data.polygonSizes[i], p.count);
                EXPECT_TRUE(Same(p[0], p[p.count - 1]));
                for (Int32 k = 0; k + 1 < p.count; ++k)
                    EXPECT_TRUE(Same(p[k], expected[size_t(i)][size_t(k)])) << i << " " << k;
                area += PlanArea(p);
            }
            // The top covers the outline's plan once.
            double outline = 0.0;
            const auto& c = t.contours[0];
            // The contour isn't closed, so the modulo joins the last corner to the first. The sum
            // is twice the plan area and is halved only in the comparison.
            for (size_t i = 0; i < c.size(); ++i) {
                const API_Coord3D& p = c[i];
                const API_Coord3D& q = c[(i + 1) % c.size()];
                outline += (p.x - at.x0) * (q.y - at.y0) - (q.x - at.x0) * (p.y - at.y0);
            }
            // A missing or doubly covered triangle would change the sum, and so would one running
            // the other way, since the areas are signed. The tolerance grows with the area, so it
            // fits outlines of different size.
            EXPECT_NEAR(area, outline / 2.0, 1e-9 * outline);

            const Int32 nPgon = read[0].head.nPgon;
            // Reading the polygons runs to their number and dropping the bottom to twice that
            // number: 40 polygons give 40 and 80.
            EXPECT_EQ(ClosedWindowMaxima(), (std::vector<Int32>{nPgon, 2 * nPgon}));
        }
}

TEST_F(ModelDataTest, EdgesRunBackwardsForNegativeIndices)
{
    ReadBody body;
    const API_Element mesh = PlaneMesh(2, 5, &body);
    ASSERT_FALSE(body.polygons.empty());
    // Every edge is run once each way; take the first polygon's edges and their opposites.
    ModelData data;
    API_ElemInfo3D info{};
    ASSERT_EQ(ACAPI_Element_Get3DInfo(mesh.header, &info), NoError);
    // Edge and vertex indices refer to the body fetched last, so the body component has to be
    // requested before GetEdgeEndPoints can look up an edge. The returned component itself isn't
    // needed.
    model_testing::Component(API_BodyID, info.fbody);
    for (Int32 pedg : body.polygons[0]) {
        for (Int32 edge : {pedg, -pedg}) {
            API_Coord3D start{}, end{};
            ASSERT_TRUE(GetEdgeEndPoints(data, edge, start, end)) << edge;
            // Signed edges and the vertex indices inside them count from 1, the test's vectors
            // from 0. Edge -3 is therefore edges[2], run from its second vertex to its first.
            const auto& e = body.edges[size_t(std::abs(edge) - 1)];
            const API_Coord3D& first = body.vertices[size_t(e[0] - 1)];
            const API_Coord3D& second = body.vertices[size_t(e[1] - 1)];
            EXPECT_TRUE(Same(start, edge > 0 ? first : second)) << edge;
            EXPECT_TRUE(Same(end, edge > 0 ? second : first)) << edge;
        }
    }
    API_Coord3D start{}, end{};
    // Index 0 has no direction and names no edge, and an index past the last edge has nothing to
    // read. Both must be reported as failure.
    EXPECT_FALSE(GetEdgeEndPoints(data, 0, start, end));
    EXPECT_FALSE(GetEdgeEndPoints(data, -(body.head.nEdge + 1), start, end));

    // In the polygons read, a polygon running along an edge backwards has its points reversed:
    // every polygon's points follow the signed edges' starts.
    ASSERT_EQ(CollectModelPolygons(data, mesh), 1);
    const auto top = model_testing::TopPolygons(body);
    bool backwards = false;
    size_t t = 0;
    // Walks the polygons of the whole body but advances t only for those clear of the bottom, so t
    // is the index of the same polygon in data.polygons, where the bottom ones are gone.
    for (const auto& poly : body.polygons) {
        bool low = false;
        for (Int32 s : poly)
            low = low || std::fabs(body.StartOf(s).z - body.LowestZ()) < 1e-7;
        if (low)
            continue;
        for (size_t k = 0; k < poly.size(); ++k) {
            backwards = backwards || poly[k] < 0;
            EXPECT_TRUE(Same(data.polygons[Int32(t)][Int32(k)], body.StartOf(poly[k])));
        }
        ++t;
    }
    EXPECT_EQ(t, top.size());
    // Without at least one negative edge in the surface, the loop above would pass without having
    // tested the reversed direction.
    EXPECT_TRUE(backwards) << "the surface has edges run backwards";
}

// --- slopes ------------------------------------------------------------------------------------

TEST_F(ModelDataTest, SlopesOfATiltedPlaneAreItsAngle)
{
    const double degree = std::numbers::pi / 180.0;
    for (const Place& at : kPlaces)
        for (double angle : {0.0, 5 * degree, 30 * degree, 60 * degree}) {
            SCOPED_TRACE(std::string(at.name) + " " + std::to_string(angle / degree));
            const double direction = 0.7;  // of the steepest ascent, from +x
            terrain_shapes::Plane plane;
            // The gradient (a, b) has length tan(angle) whatever the direction, so the slope
            // depends on the angle alone. For 30 degrees a is about 0.442 and b about 0.372, and
            // the root of their summed squares is 0.577, the tangent of 30 degrees.
            plane.a = std::tan(angle) * std::cos(direction);
            plane.b = std::tan(angle) * std::sin(direction);
            std::mt19937 rng(6);
            const API_Element mesh = Mesh(terrain_shapes::TiltedPlane(at, plane, rng, 30));
            ModelData data;
            ASSERT_EQ(CollectModelPolygons(data, mesh), 1);
            // Keeps the comparison below from passing on an empty or nearly empty list.
            ASSERT_GT(data.polygons.count, 30);
            ComputePolygonSlopes(data);
            ASSERT_EQ(data.slopes.count, data.polygons.count);
            // Slopes are in radians. The tolerance is wider away from the origin because large
            // coordinates leave fewer digits for the differences between points: at 6.6e6
            // neighbouring doubles are already about 1e-9 apart.
            for (Int32 i = 0; i < data.slopes.count; ++i)
                EXPECT_NEAR(data.slopes[i], angle, at.x0 == 0.0 ? 1e-12 : 1e-8) << i;
        }
    StandIn::ResetProgress();
}

TEST(ModelDataSlopeTest, SlopeIsTheSameWhicheverWayAPolygonRuns)
{
    ModelData data;
    // The triangle rises by h over 3 units in x and not at all in y, so its slope is atan(h / 3) =
    // 0.4.
    const double h = std::tan(0.4) * 3.0;
    for (bool reversed : {false, true}) {
        std::vector<API_Coord3D> corners{{0, 0, 0}, {3, 0, h}, {3, 4, h}, {0, 0, 0}};
        // Reversing a closed list leaves it closed but turns its normal downwards. An angle taken
        // from the signed normal would then come out as pi - 0.4, about 2.74, instead of 0.4.
        if (reversed)
            std::reverse(corners.begin(), corners.end());
        MV_Poly3D poly;
        for (const API_Coord3D& c : corners)
            poly.Insert(c, -1);
        data.polygons.Insert(poly, -1);
    }
    // Only data.polygons has been filled: the slopes come from the points alone, without
    // polygonSizes or a body.
    ComputePolygonSlopes(data);
    ASSERT_EQ(data.slopes.count, 2);
    EXPECT_NEAR(data.slopes[0], 0.4, 1e-15);
    EXPECT_NEAR(data.slopes[1], 0.4, 1e-15);
}

// --- the drop steps on their own ---------------------------------------------------------------

MeshBody BodyOf(const std::vector<double>& z, const std::vector<std::array<Int32, 2>>& edges)
{
    // Fills only the lists, not the counts in the body's head, because the drop steps are tested
    // on the lists themselves. A vertex is recognised afterwards by its z.
    MeshBody body;
    for (size_t i = 0; i < z.size(); ++i) {
        API_VertType v{};
        v.x = double(i);
        v.y = -double(i);
        v.z = z[i];
        body.vertices.Insert(v, -1);
    }
    for (const auto& e : edges) {
        API_EdgeType edge{};
        // Vertex indices count from 1 as in the model, so {1, 2} joins z[0] and z[1].
        edge.vert1 = e[0];
        edge.vert2 = e[1];
        body.edges.Insert(edge, -1);
    }
    return body;
}

TEST_F(ModelDataTest, UnusedVerticesAreThoseNoEdgeNames)
{
    std::mt19937 rng(12);
    for (int round = 0; round < 20; ++round) {
        std::uniform_int_distribution<Int32> nv(1, 30);
        const Int32 n = nv(rng);
        // Both ends are drawn freely, so an edge may join a vertex to itself or occur twice, and
        // with no edges at all every vertex has to go.
        std::uniform_int_distribution<Int32> pick(1, n), ne(0, n);
        std::vector<std::array<Int32, 2>> edges;
        const Int32 m = ne(rng);
        for (Int32 i = 0; i < m; ++i)
            edges.push_back({pick(rng), pick(rng)});
        // Multiples of 0.25 are exact in a double and differ for each vertex, so z tells which
        // ones were kept. With 4 vertices and the edges {1, 3} and {3, 3}, the kept heights are 0
        // and 0.5.
        std::vector<double> z(static_cast<size_t>(n));
        for (Int32 i = 0; i < n; ++i)
            z[size_t(i)] = double(i) * 0.25;
        MeshBody body = BodyOf(z, edges);
        ModelData data;
        DropUnusedVertices(data, body);
        // The plain scan: vertex i is used when some edge names it.
        std::vector<double> kept;
        for (Int32 i = 1; i <= n; ++i) {
            bool used = false;
            for (const auto& e : edges)
                used = used || e[0] == i || e[1] == i;
            if (used)
                kept.push_back(z[size_t(i - 1)]);
        }
        ASSERT_EQ(body.vertices.count, Int32(kept.size())) << round;
        for (Int32 i = 0; i < body.vertices.count; ++i)
            EXPECT_EQ(body.vertices[i].z, kept[size_t(i)]);
        // The edges name vertices by their old positions, which no longer hold once the list has
        // been shortened.
        EXPECT_EQ(body.edges.count, 0);
        EXPECT_EQ(ClosedWindowMaxima(), std::vector<Int32>{2 * n});
    }
}

TEST_F(ModelDataTest, LowestVerticesWithinTheTolerance)
{
    // The lowest z is 0.5 and the tolerance 1e-7. Both vertices at 0.5 and the one 5e-8 above go;
    // the one 1.5e-7 above is the first to stay, so 4 of 7 are left, in their old order.
    MeshBody body = BodyOf({2.0, 0.5, 0.5 + 5e-8, 0.5 + 1.5e-7, 0.5 + 2e-7, 0.5, 7.0}, {});
    ModelData data;
    DropLowestVertices(data, body);
    ASSERT_EQ(body.vertices.count, 4);
    const double kept[] = {2.0, 0.5 + 1.5e-7, 0.5 + 2e-7, 7.0};
    for (Int32 i = 0; i < 4; ++i)
        EXPECT_EQ(body.vertices[i].z, kept[i]);
    EXPECT_EQ(ClosedWindowMaxima(), std::vector<Int32>{14});

    // A body without vertices has no lowest z to start from, and the step must leave it empty.
    MeshBody empty;
    DropLowestVertices(data, empty);
    EXPECT_EQ(empty.vertices.count, 0);
    // The maxima are ignored here. The call still checks that any window shown was closed and run
    // to its end, and clears the records.
    ClosedWindowMaxima();
}

MV_Poly3D Poly(const std::vector<double>& z)
{
    // The last point repeats at most the z of the first, not its x, so these polygons aren't truly
    // closed. That is enough for a step that looks at heights only.
    MV_Poly3D poly;
    for (size_t i = 0; i < z.size(); ++i)
        poly.Insert(API_Coord3D{double(i), 0.0, z[i]}, -1);
    return poly;
}

TEST_F(ModelDataTest, BottomPolygonsTouchTheLowestZAnywhere)
{
    ModelData data;
    DropBottomPolygons(data);
    EXPECT_TRUE(StandIn::ProgressWindows().empty()) << "no polygon, no window";

    const std::vector<std::vector<double>> polygons = {
        {1, 2, 3, 1},       // kept
        {0, 0, 0, 0},       // the bottom
        {5, 0, 5, 5},       // one point on the bottom
        {4, 5e-8, 4, 4},    // within the tolerance of it
        {4, 1e-7, 4, 4},    // just clear of it
    };
    for (const auto& z : polygons) {
        data.polygons.Insert(Poly(z), -1);
        data.polygonSizes.Insert(Int32(z.size()), -1);
    }
    // The lowest z is taken over all polygons together and is 0 here. A polygon goes if any of its
    // points is less than 1e-7 above that, so the one at exactly 1e-7 stays. Sizes must be removed
    // along with their polygons to keep the lists parallel.
    DropBottomPolygons(data);
    ASSERT_EQ(data.polygons.count, 2);
    ASSERT_EQ(data.polygonSizes.count, 2);
    EXPECT_EQ(data.polygons[0][1].z, 2.0);
    EXPECT_EQ(data.polygons[1][1].z, 1e-7);
    EXPECT_EQ(data.polygonSizes[1], 4);
    EXPECT_EQ(ClosedWindowMaxima(), std::vector<Int32>{10});
    // An empty list has no lowest z, and EmptyValue is returned in its place.
    EXPECT_EQ(MinZOfPoints(MV_Poly3D()), EmptyValue);
}

TEST(ModelDataHeightsTest, TopVerticesAndTheirRange)
{
    // In the first case the bottom is 1, so 1, 1 + 5e-8 and the second 1 go. The range is then
    // taken from the kept 2, 5 and 3, not from the bottom. When nothing is left, both ends of the
    // range are 0.
    const struct {
        const char* what;
        std::vector<double> z;
        Int32 kept;
        double lowest, highest;
    } cases[] = {
        {"bottom and top", {1, 1 + 5e-8, 2, 5, 1, 3}, 3, 2, 5},
        {"nothing above the bottom", {4, 4, 4 + 1e-8}, 0, 0, 0},
        {"no vertex at all", {}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        ModelData data;
        for (double z : c.z)
            data.vertices.Insert(API_Coord3D{0, 0, z}, -1);
        // Starting from -1 shows that the function writes the zeros itself when no vertex remains.
        double lowest = -1, highest = -1;
        DropBottomVertices(data, lowest, highest);
        EXPECT_EQ(data.vertices.count, c.kept) << c.what;
        EXPECT_EQ(lowest, c.lowest) << c.what;
        EXPECT_EQ(highest, c.highest) << c.what;
    }
}

TEST(ModelDataHeightsTest, HeightsAtPointsAreTheHighestVertexThere)
{
    const double x0 = 6.6e6, y0 = 4.6e6;
    ModelData data;
    // At (x0, y0) the vertices of height 4 and 9 both count, the second being 5e-8 off in x and in
    // y, and the higher one wins. The vertices of height 20 and 99 lie 2e-7 and 0.001 away and
    // must not be picked up, although they are higher.
    for (const API_Coord3D& v : std::vector<API_Coord3D>{{x0, y0, 4.0},
                                                         {x0 + 5e-8, y0 - 5e-8, 9.0},
                                                         {x0 + 2e-7, y0, 20.0},
                                                         {x0 + 10, y0, 3.0},
                                                         {x0 + 10, y0 + 10, 5.0},
                                                         {x0, y0 + 10, 6.0},
                                                         {x0 + 0.001, y0, 99.0}})
        data.vertices.Insert(v, -1);
    const struct {
        const char* what;
        double x, y, z;
    } cases[] = {
        {"the highest of two within the tolerance", x0, y0, 9.0},
        {"one vertex", x0 + 10, y0 + 10, 5.0},
        {"none there: the default", x0 + 5, y0 + 5, -2.0},
        {"none within the tolerance", x0 + 4e-7, y0, -2.0},
    };
    for (const auto& c : cases) {
        // The starting height of 123 must be replaced in every case, by a vertex height or by the
        // default. Finding no vertex still counts as success, and the point's code stays as it
        // was.
        MV_Coord3DLong p{c.x, c.y, 123.0, PolyCode::Vertex};
        EXPECT_TRUE(TopHeightAtPoint(data, p, -2.0));
        EXPECT_EQ(p.z, c.z) << c.what;
        EXPECT_EQ(p.code, PolyCode::Vertex);
    }

    // A closed square: the fifth point takes the first's height, also where a vertex lies at
    // the fifth point with another height.
    MV_List<MV_Coord3DLong> square;
    // The fifth point lies exactly on the vertex of height 99. Getting 9 there shows that the
    // closing point copies the first point's height and isn't looked up, so the outline closes in
    // z too.
    for (const API_Coord& c : std::vector<API_Coord>{
             {x0, y0}, {x0 + 10, y0}, {x0 + 10, y0 + 10}, {x0, y0 + 10}, {x0 + 0.001, y0}})
        square.Insert(MV_Coord3DLong{c.x, c.y, 0.0, PolyCode::Vertex}, -1);
    EXPECT_TRUE(AssignTopHeights(data, square, -2.0));
    const double expected[] = {9.0, 3.0, 5.0, 6.0, 9.0};
    for (Int32 i = 0; i < 5; ++i)
        EXPECT_EQ(square[i].z, expected[i]) << i;
    MV_List<MV_Coord3DLong> none;
    // An empty list has neither a first nor a last point to match up, and succeeds with nothing
    // done.
    EXPECT_TRUE(AssignTopHeights(data, none, -2.0));
}

// --- cut-body vertices -------------------------------------------------------------------------

TEST_F(ModelDataTest, BodyVerticesLoseOnlyTheSpareVertex)
{
    ReadBody body;
    const API_Element mesh = PlaneMesh(3, 8, &body);
    ASSERT_FALSE(body.vertices.empty());
    ModelData data;
    // ReadBodyVertices takes its element from data, whereas the Collect functions are given it as
    // an argument, so it must be set before the call.
    data.element = mesh;
    data.vertices.Insert(API_Coord3D{1, 2, 3}, -1);  // emptied first
    ASSERT_TRUE(ReadBodyVertices(data));
    const std::vector<API_Coord3D>& all = body.vertices;
    // Only one vertex is missing, so the bottom vertices stay in this list, unlike in
    // CollectModelMeshData. The spare one is the last, which is why the remaining indices still
    // match those of the model.
    ASSERT_EQ(data.vertices.count, Int32(all.size()) - 1);
    for (Int32 i = 0; i < data.vertices.count; ++i)
        EXPECT_TRUE(Same(data.vertices[i], all[size_t(i)]));
    // The spare vertex was a copy of a bottom vertex no edge uses.
    bool used = false;
    // Edges count vertices from 1, so all.size() is the index of the last vertex.
    for (const auto& e : body.edges)
        used = used || e[0] == Int32(all.size()) || e[1] == Int32(all.size());
    EXPECT_FALSE(used);
    EXPECT_EQ(all.back().z, body.LowestZ());
    EXPECT_TRUE(StandIn::ProgressWindows().empty());
}

TEST_F(ModelDataTest, ElementsWithoutAModelAndModelsThatCannotBeFormed)
{
    API_Element hotspot = project_builders::AddHotspot({5, 5});
    Terrain bowTie;
    // The outline crosses itself at (5, 5), where its first and third sides meet. The mesh can be
    // created, but no model can be formed from it.
    bowTie.contours.push_back({{0, 0, 0}, {10, 10, 0}, {10, 0, 0}, {0, 10, 0}});
    const API_Element bad = Mesh(bowTie);
    API_Element missing = hotspot;
    // Changing bits of the guid leaves an otherwise ordinary element whose header refers to
    // nothing in the project.
    missing.header.guid.time_low ^= 0xFFFF;

    ModelData data;
    MV_List<API_Coord3D> out;
    data.element = hotspot;
    // An element without a body is a success with an empty result. Callers can tell it from a
    // model that can't be read, which gives false or 0 below.
    EXPECT_TRUE(ReadBodyVertices(data)) << "no body: no vertex";
    EXPECT_EQ(data.vertices.count, 0);
    EXPECT_EQ(CollectModelMeshData(data, hotspot, out), 1);
    EXPECT_EQ(out.count, 0);
    EXPECT_EQ(CollectModelPolygons(data, hotspot), 1);
    EXPECT_EQ(data.polygons.count, 0);
    for (const API_Element& e : {bad, missing}) {
        data.element = e;
        EXPECT_FALSE(ReadBodyVertices(data));
        EXPECT_EQ(CollectModelMeshData(data, e, out), 0);
        EXPECT_EQ(CollectModelPolygons(data, e), 0);
    }
    // Neither the empty nor the failed readings get as far as opening a window.
    EXPECT_TRUE(StandIn::ProgressWindows().empty());
}

TEST_F(ModelDataTest, PhaseTextInTheCurrentLanguage)
{
    // The phase text follows LanguageIndex at the time the step runs, so it is set just before the
    // call and nothing in between can leave the test early.
    LanguageIndex = 3;
    MeshBody body = BodyOf({1, 2}, {{1, 2}});
    ModelData data;
    DropUnusedVertices(data, body);
    // Put back before the checks, because LanguageIndex is shared and the other tests expect the
    // text of language 1.
    LanguageIndex = 1;
    EXPECT_EQ(ClosedWindowMaxima("Ohne Titel"), std::vector<Int32>{4});
}

TEST_F(ModelDataTest, ReadersUnderFailingAllocationsFailCleanly)
{
    ReadBody body;
    const API_Element mesh = PlaneMesh(9, 3, &body);
    // Read once without failing allocations, to give the result that a successful run in the sweep
    // must reproduce.
    ModelData reference;
    MV_List<API_Coord3D> expected;
    ASSERT_EQ(CollectModelMeshData(reference, mesh, expected), 1);
    ASSERT_EQ(CollectModelPolygons(reference, mesh), 1);
    const Int32 polygons = reference.polygons.count;
    ASSERT_GT(polygons, 0);
    // Checks only that windows are closed, not that they ran to their maximum, since a reading
    // that fails midway stops short of it.
    const auto closedWindows = [] {
        for (const StandIn::ProgressWindow& w : StandIn::ProgressWindows())
            EXPECT_FALSE(w.open);
        StandIn::ResetProgress();
    };

    for (bool meshData : {true, false}) {
        SCOPED_TRACE(meshData ? "mesh data" : "polygons");
        // Declared outside the operation, so a repeated run meets whatever an earlier failed one
        // left in data and out. The reader has to start afresh for the counts to come out right.
        ModelData data;
        MV_List<API_Coord3D> out;
        fault_sweep::Sweep sweep;
        sweep.setUp = [] { StandIn::ResetProgress(); };
        sweep.operation = [&] {
            return meshData ? CollectModelMeshData(data, mesh, out) == 1
                            : CollectModelPolygons(data, mesh) == 1;
        };
        sweep.endedRight = [&] {
            if (meshData) {
                ASSERT_EQ(out.count, expected.count);
                for (Int32 i = 0; i < out.count; ++i)
                    EXPECT_TRUE(Same(out[i], expected[i]));
            } else {
                ASSERT_EQ(data.polygons.count, polygons);
                ASSERT_EQ(data.polygonSizes.count, polygons);
                for (Int32 i = 0; i < polygons; ++i)
                    EXPECT_EQ(data.polygons[i].count, reference.polygons[i].count);
            }
            closedWindows();
        };
        // After a failed reading the lists aren't compared, but a window left open would still be
        // an error.
        sweep.cleanError = closedWindows;
        fault_sweep::SweepAllocations(sweep);
    }
}

}  // namespace
