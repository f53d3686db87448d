// tests/earthworks/RetainingWallCrossingsTest.cpp - the retaining wall's faces draped on the
// stand-in's terrain: on a cone, whose triangle edges are known (apex to each rim corner, rim
// chords), the first face holds a vertex at every crossing of its segments with a triangle edge
// (found by trying every segment against every edge), every vertex at the cone's height there,
// no two within 0.01; a path with a counter-clockwise and a clockwise arc, the wall on either
// side, near the origin and at projected coordinates.
#include "earthworks/ObstacleCls.h"

#include "tests/terrain/ModelTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using terrain_shapes::kPlaces;
using terrain_shapes::kStoryLevel;
using terrain_shapes::Place;

constexpr double Pi = std::numbers::pi;

PrimPoly Straight(API_Coord a, API_Coord b) { return {a, b, true, {0, 0}, {0, 0}, 0.0}; }

PrimPoly Arc(API_Coord c, double r, double a0, double a1)
{
    const auto at = [&](double a) { return API_Coord{c.x + r * std::cos(a), c.y + r * std::sin(a)}; };
    return {at(a0), at(a1), false, at((a0 + a1) / 2.0), c, r};
}

// The proper crossing of segments ab and pq (strictly inside both), if any.
bool Crossing(API_Coord a, API_Coord b, API_Coord p, API_Coord q, API_Coord* out)
{
    const double rx = b.x - a.x, ry = b.y - a.y, sx = q.x - p.x, sy = q.y - p.y;
    const double d = rx * sy - ry * sx;
    if (std::fabs(d) < 1e-12)
        return false;
    const double t = ((p.x - a.x) * sy - (p.y - a.y) * sx) / d;
    const double u = ((p.x - a.x) * ry - (p.y - a.y) * rx) / d;
    if (!(t > 1e-9 && t < 1 - 1e-9 && u > 1e-9 && u < 1 - 1e-9))
        return false;
    *out = {a.x + t * rx, a.y + t * ry};
    return true;
}

class RetainingWallCrossingsTest : public model_testing::ModelTest {};

TEST_F(RetainingWallCrossingsTest, TheFirstFaceHoldsEveryCrossingAtTheSurfaceHeight)
{
    for (const Place& at : kPlaces) {
        const terrain_shapes::Terrain cone = terrain_shapes::Cone(at);
        const API_Element mesh = Mesh(cone);
        const double base = kStoryLevel + cone.level;
        // The cone's triangle edges in plan.
        std::vector<std::pair<API_Coord, API_Coord>> triangleEdges;
        for (int k = 0; k < terrain_shapes::kRim; ++k) {
            const API_Coord3D r = terrain_shapes::RimCorner(at, k);
            const API_Coord3D n = terrain_shapes::RimCorner(at, (k + 1) % terrain_shapes::kRim);
            triangleEdges.push_back({{at.x0, at.y0}, {r.x, r.y}});
            triangleEdges.push_back({{r.x, r.y}, {n.x, n.y}});
        }
        for (const UInt8 side : {UInt8(0), UInt8(1)}) {
            SCOPED_TRACE(std::string(at.name) + (side == 1 ? ", wall on the left" : ", on the right"));
            const auto makeTool = [&](ObstacleCls& tool) {
                const API_Coord o{at.x0, at.y0};
                tool.settings.arcResolution = 6;
                tool.thickness = 0.4;
                tool.side = side;
                tool.terrainElement = mesh;
                // Straight, then a counter-clockwise and a clockwise quarter arc.
                tool.edges.Insert(Straight({o.x - 30, o.y - 10}, {o.x - 10, o.y - 10}), -1);
                tool.edges.Insert(Arc({o.x - 10, o.y + 5}, 15.0, -Pi / 2, 0.0), -1);
                tool.edges.Insert(Arc({o.x + 20, o.y + 5}, 15.0, Pi, Pi / 2), -1);
                tool.SegmentRetainingWallPath();
            };
            ObstacleCls plan;
            makeTool(plan);
            plan.BuildFacePlans();
            ObstacleCls tool;
            makeTool(tool);
            ASSERT_TRUE(InStep([&] { return tool.BuildRetainingWallFaces(); }));
            const MV_List<MV_Coord3DLong>& face = tool.vertices;
            ASSERT_GT(face.count, plan.edges.count + 1);
            // Every vertex at the cone's height.
            for (Int32 i = 0; i < face.count; ++i)
                EXPECT_NEAR(face[i].z, base + terrain_shapes::ConeHeight(at, face[i].x, face[i].y),
                            10 * at.tolerance)
                    << i;
            // A vertex at every crossing of the unrefined face with a triangle edge.
            Int32 crossings = 0;
            for (Int32 k = 0; k < plan.edges.count; ++k)
                for (const auto& [p, q] : triangleEdges) {
                    API_Coord c{};
                    if (!Crossing(plan.edges[k].begin, plan.edges[k].end, p, q, &c))
                        continue;
                    ++crossings;
                    double nearest = 1e300;
                    for (Int32 i = 0; i < face.count; ++i)
                        nearest = std::min(nearest, std::hypot(face[i].x - c.x, face[i].y - c.y));
                    // A crossing within 0.01 of the segment's ends is that end.
                    const PrimPoly& e = plan.edges[k];
                    const bool atEnd = std::hypot(c.x - e.begin.x, c.y - e.begin.y) < 0.01 ||
                                       std::hypot(c.x - e.end.x, c.y - e.end.y) < 0.01;
                    EXPECT_LT(nearest, atEnd ? 0.01 : 1e-6)
                        << "segment " << k << " crossing " << c.x << " " << c.y;
                }
            EXPECT_GE(crossings, 8);
            // No two vertices closer than 0.01.
            for (Int32 i = 0; i < face.count; ++i)
                for (Int32 j = i + 1; j < face.count; ++j)
                    EXPECT_GE(std::hypot(face[i].x - face[j].x, face[i].y - face[j].y), 0.01)
                        << i << " " << j;
            // The second face takes the first face's heights where it lies square to it.
            EXPECT_EQ(tool.secondPoints[0].z, face[0].z);
        }
    }
}

}  // namespace
