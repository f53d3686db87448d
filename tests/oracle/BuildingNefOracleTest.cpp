// tests/oracle/BuildingNefOracleTest.cpp - the building pad's volume after the terrain's cut
// against exact booleans: the pad built here as a Nef polyhedron (the vertical prism over its
// outline, and with a roof each edge's half-space below the face rising inward from it at the
// roof angle) cut by the half-space above the terrain's plane. A flat top is also held against
// area x (top - ground at the centroid). Near the origin and at projected coordinates.
#include "tests/earthworks/CalculationFixture.h"

#include "earthworks/BuildingCls.h"
#include "model/ParamExchange.h"

#include "StandInModel.h"

#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Nef_polyhedron_3.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polyhedron_3.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/boost/graph/convert_nef_polyhedron_to_polygon_mesh.h>
#include <CGAL/convex_hull_3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace calculation_fixture;
using K = CGAL::Exact_predicates_exact_constructions_kernel;
using Point = K::Point_3;
using Nef = CGAL::Nef_polyhedron_3<K>;

// The terrain's plane relative to its south-west corner: z = c + gx dx + gy dy.
constexpr double kC = 40.0, kGx = 0.02, kGy = -0.01;

double VolumeOf(const Nef& nef)
{
    CGAL::Surface_mesh<Point> mesh;
    CGAL::convert_nef_polyhedron_to_polygon_mesh(nef, mesh, true);
    return CGAL::to_double(CGAL::Polygon_mesh_processing::volume(mesh));
}

Nef Hull(const std::vector<Point>& points)
{
    CGAL::Polyhedron_3<K> hull;
    CGAL::convex_hull_3(points.begin(), points.end(), hull);
    return Nef(hull);
}

// Over the box around the outline: the solid between z = plane(x, y) and the flat z (a
// half-space cut to the box).
Nef Between(const std::vector<API_Coord>& outline, double c, double gx, double gy, double z)
{
    double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
    for (const API_Coord& p : outline) {
        x0 = std::min(x0, p.x - 10.0);
        y0 = std::min(y0, p.y - 10.0);
        x1 = std::max(x1, p.x + 10.0);
        y1 = std::max(y1, p.y + 10.0);
    }
    std::vector<Point> points;
    for (const auto& [x, y] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}) {
        points.emplace_back(x, y, c + gx * x + gy * y);
        points.emplace_back(x, y, z);
    }
    return Hull(points);
}

// The pad above the ground plane: the prism over the outline, below the top (flat) or below
// every roof face, above the ground.
double OracleVolume(const std::vector<API_Coord>& outline, double x0, double y0, double top,
                    double angle, bool roof)
{
    std::vector<Point> corners;
    for (const API_Coord& c : outline)
        for (const double z : {top - 1000.0, roof ? top + 100.0 : top})
            corners.emplace_back(c.x, c.y, z);
    Nef pad = Hull(corners);
    pad *= Between(outline, kC - kGx * x0 - kGy * y0, kGx, kGy, top + 1000.0);
    if (roof) {
        const double t = std::tan(angle);
        const size_t n = outline.size();
        for (size_t k = 0; k < n; ++k) {
            const API_Coord a = outline[k], b = outline[(k + 1) % n];
            const double length = std::hypot(b.x - a.x, b.y - a.y);
            const double nx = -(b.y - a.y) / length, ny = (b.x - a.x) / length;  // inward
            // Below z = top + t (n . (p - a)).
            pad *= Between(outline, top - t * (nx * a.x + ny * a.y), t * nx, t * ny, top - 2000.0);
        }
    }
    return VolumeOf(pad);
}

class BuildingNefOracleTest : public CalculationFixture {};

TEST_F(BuildingNefOracleTest, PadVolumeAgreesWithExactBooleans)
{
    // A convex pentagon and a rectangle, relative to the terrain's corner.
    const std::vector<std::vector<API_Coord>> outlines = {
        {{30, 20}, {70, 25}, {75, 50}, {50, 65}, {25, 45}},
        {{20, 20}, {60, 20}, {60, 30}, {20, 30}},
    };
    const double angle = 30.0 * std::numbers::pi / 180.0;
    for (const auto& [place, x0, y0] :
         {std::tuple{"origin", 0.0, 0.0}, std::tuple{"projected", 5e5, 6.6e6}}) {
        for (const bool roof : {false, true}) {
            for (const auto& shape : outlines) {
                SCOPED_TRACE(std::string(place) + (roof ? ", roof" : ", flat") + ", " +
                             std::to_string(shape.size()) + " corners");
                terrain_shapes::Terrain t;
                terrain_shapes::Contour ground;
                for (auto [dx, dy] : {std::pair{0.0, 0.0}, {100.0, 0.0}, {100.0, 80.0}, {0.0, 80.0}})
                    ground.push_back({x0 + dx, y0 + dy, kC + kGx * dx + kGy * dy});
                t.contours.push_back(ground);
                t.level = 0.0;
                t.skirt = 20.0;
                const API_Element terrain = MakeTerrain(t);
                std::vector<API_Coord3D> points;
                std::vector<API_Coord> plan;
                for (const API_Coord& c : shape) {
                    points.push_back({x0 + c.x, y0 + c.y, 0.0});
                    plan.push_back({x0 + c.x, y0 + c.y});
                }
                API_Guid guid = APINULLGuid;
                ASSERT_TRUE(StandIn::UserAction("hatch", [&] {
                    guid = StandIn::DrawElement(API_HatchID, points, {});
                    return guid != APINULLGuid;
                }));
                API_Element hatch{};
                ASSERT_TRUE(StandIn::GetElement(guid, &hatch));
                StandIn::DialogAnswer answer;
                std::string error;
                ASSERT_TRUE(StandIn::ParseDialogAnswer(
                    roof ? "dialog 32561: click 16; value 18 30; value 8 4; click 1"
                         : "dialog 32561: value 8 4; click 1",
                    &answer, &error))
                    << error;
                StandIn::QueueDialogAnswer(answer);
                const std::vector<API_Guid> before = StandIn::ElementList(API_ObjectID);
                BuildingSettings section;
                section.SetDefaults();
                BuildingCls tool;
                tool.section = &section;
                ASSERT_EQ(tool.DoBuilding(hatch, Reread(terrain)), 0);
                API_Guid pad = APINULLGuid;
                for (const API_Guid& g : StandIn::ElementList(API_ObjectID))
                    if (std::find(before.begin(), before.end(), g) == before.end())
                        pad = g;
                ASSERT_NE(pad, APINULLGuid);
                double lowest = HUGE_VAL;
                double area = 0.0, cx = 0.0, cy = 0.0;
                for (size_t i = 0; i < shape.size(); ++i) {
                    const API_Coord a = shape[i], b = shape[(i + 1) % shape.size()];
                    lowest = std::min(lowest, kC + kGx * a.x + kGy * a.y);
                    const double cross = a.x * b.y - b.x * a.y;
                    area += cross / 2.0;
                    cx += (a.x + b.x) * cross / 6.0;
                    cy += (a.y + b.y) * cross / 6.0;
                }
                const double top = lowest + 4.0;
                double volume = 0.0;
                ASSERT_EQ(StandIn::ElementVolume(pad, &volume), NoError);
                const double exact = OracleVolume(plan, x0, y0, top, angle, roof);
                EXPECT_NEAR(volume, exact, 1e-7 * exact);
                if (!roof) {
                    EXPECT_NEAR(exact, area * (top - (kC + kGx * cx / area + kGy * cy / area)),
                                1e-9 * exact);
                }
            }
        }
    }
}

}  // namespace
