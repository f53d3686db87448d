// tests/engine/SweepOracleTest.cpp - the engine's upward subtraction against CGAL's Nef
// polyhedra.
//
// A terrain prism (a triangulated surface over walls and a flat bottom) less a cut solid with a
// sloped underside and sides leaning out, linked 'SSUU': the oracle subtracts the cut solid and
// the prism over its top face (together what lies above its underside) as Nef polyhedra.
#include "Engine.h"

#include "tests/testing/CutSolids.h"
#include "tests/testing/NefBodies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using nef_bodies::Kernel;
using nef_bodies::Mesh;
using nef_bodies::Nef;
using nef_bodies::NefOf;
using StandIn::Body;

// A surface over 100 x 80 at (x0, y0) from random points, 1.5 above its bottom at least.
Body TerrainPrism(double x0, double y0)
{
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> ux(1.0, 99.0), uy(1.0, 79.0);
    const auto height = [&](double x, double y) {
        return 5.0 + 0.03 * (x - x0) - 0.02 * (y - y0) + 0.7 * std::sin((x - x0) / 9.0);
    };
    StandIn::SurfaceInput input;
    input.contours.push_back({});
    for (auto [dx, dy] : {std::pair{0.0, 0.0}, {100.0, 0.0}, {100.0, 80.0}, {0.0, 80.0}})
        input.contours[0].push_back({x0 + dx, y0 + dy, height(x0 + dx, y0 + dy)});
    for (int i = 0; i < 60; ++i) {
        const double x = x0 + ux(rng), y = y0 + uy(rng);
        input.points.push_back({x, y, height(x, y)});
    }
    StandIn::Surface surface;
    EXPECT_EQ(StandIn::TriangulateSurface(input, &surface), NoError);
    return StandIn::PrismBody(std::move(surface), 1.5, {7, 8, 9});
}

TEST(SweepOracleTest, UpwardSubtractionIsTheNefDifferenceWithWhatLiesAboveTheUnderside)
{
    for (auto [name, x0, y0] : {std::tuple{"origin", 0.0, 0.0}, {"projected", 5e5, 6.6e6}}) {
        SCOPED_TRACE(name);
        const Body terrain = TerrainPrism(x0, y0);
        struct Case {
            const char* name;
            Body cut;
            double outer, z1;
        };
        const Case cases[] = {
            {"sloped and leaning", cut_solids::CutSolid(x0 + 40, y0 + 30, 6, 11, 4.2, 0.08, -0.05, 9.0, 31), 11, 9.0},
            {"across the outline", cut_solids::CutSolid(x0 + 95, y0 + 70, 8, 12, 4.0, -0.02, 0.03, 9.5, 31), 12, 9.5},
            {"vertical sides", cut_solids::CutSolid(x0 + 60, y0 + 20, 7, 7, 4.5, 0.02, 0.02, 9.0, 31), 7, 9.0},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            Body carved;
            ASSERT_EQ(StandIn::LinkBoolean(terrain, c.cut, APICode("SSUU"), &carved), NoError);
            // The oracle: the cut and the prism over its top, up past the terrain.
            const double cx = c.cut.box.xMin + c.outer, cy = c.cut.box.yMin + c.outer;
            const Body above = cut_solids::CutSolid(cx, cy, c.outer, c.outer, c.z1, 0, 0, 20.0);
            const Nef expected = NefOf(terrain) - (NefOf(c.cut) + NefOf(above));
            Mesh result;
            CGAL::convert_nef_polyhedron_to_polygon_mesh(expected, result, true);
            const double volume =
                CGAL::to_double(CGAL::Polygon_mesh_processing::volume(result));
            EXPECT_NEAR(carved.Volume(), volume, 1e-9 * volume);
            EXPECT_LT(volume, terrain.Volume() - 1.0) << "something is cut";
            // Every corner of the oracle's body is a vertex of the engine's.
            for (Mesh::Vertex_index v : result.vertices()) {
                const Kernel::Point_3& p = result.point(v);
                const double x = CGAL::to_double(p.x()), y = CGAL::to_double(p.y());
                const double z = CGAL::to_double(p.z());
                bool found = false;
                for (const API_Coord3D& w : carved.vertices)
                    found = found || (std::fabs(w.x - x) < 1e-7 && std::fabs(w.y - y) < 1e-7 &&
                                      std::fabs(w.z - z) < 1e-7);
                EXPECT_TRUE(found) << x - x0 << " " << y - y0 << " " << z;
            }
            // The carved terrain stands on its bottom with its top first; the cut's underside
            // brings its material.
            EXPECT_GT(carved.topCount, 0);
            bool cutMaterial = false;
            for (Int32 k = 0; k < carved.topCount; ++k)
                cutMaterial = cutMaterial || carved.pgonMaterial[size_t(k)] == 31;
            EXPECT_TRUE(cutMaterial);
        }
    }
}

}  // namespace
