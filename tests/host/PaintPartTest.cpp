// tests/host/PaintPartTest.cpp - the coloured-area part: its polygons read from the parameters,
// drawn in plan and draped on a terrain.
//
// The terrain is a pyramid at projected coordinates (its square 100 m wide at x 5e5, y 6.6e6,
// its apex 10 m above its edges), four triangles meeting at the apex, so that every fill
// crosses the triangles' edges. A patch's plan area must equal the fill's area over the terrain
// (closed forms: rectangles, a trapezoid where a triangle reaches beyond the edge), and every
// patch vertex must lie on the pyramid raised by the lift.
#include "PaintScripts.h"
#include "PartModel.h"
#include "PartRuntime.h"

#include "tests/testing/PartFileWriting.h"
#include "tests/testing/PartSolids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using part_file_writing::NumberParam;
using part_solids::Array;
using part_solids::TextParam;

constexpr double X0 = 500000.0;
constexpr double Y0 = 6600000.0;

double Pyramid(double x, double y)
{
    const double d = std::max(std::fabs(x - X0 - 50.0), std::fabs(y - Y0 - 50.0));
    return 110.0 - 10.0 * d / 50.0;
}

std::vector<std::array<API_Coord3D, 3>> PyramidTriangles()
{
    const API_Coord3D apex{X0 + 50.0, Y0 + 50.0, 110.0};
    const API_Coord3D c[4] = {{X0, Y0, 100.0},
                              {X0 + 100.0, Y0, 100.0},
                              {X0 + 100.0, Y0 + 100.0, 100.0},
                              {X0, Y0 + 100.0, 100.0}};
    std::vector<std::array<API_Coord3D, 3>> t;
    for (int i = 0; i < 4; ++i)
        t.push_back({c[i], c[(i + 1) % 4], apex});
    return t;
}

std::vector<API_Coord> Ring(std::vector<API_Coord> points)
{
    for (API_Coord& p : points)
        p = {X0 + p.x, Y0 + p.y};
    points.push_back(points.front());
    return points;
}

double PlanArea(const StandIn::ModelBody& body)
{
    double area = 0.0;
    for (const auto& t : body.top) {
        const API_Coord3D &a = body.vertices[t[0]], &b = body.vertices[t[1]],
                          &c = body.vertices[t[2]];
        area += 0.5 * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
    }
    return area;
}

TEST(PaintPartTest, PatchesCoverTheFillOverTheTerrainOnItsSurface)
{
    struct Case {
        const char* what;
        std::vector<std::vector<API_Coord>> contours;
        double area;
    };
    const Case cases[] = {
        {"a square across the apex", {Ring({{30, 30}, {70, 30}, {70, 70}, {30, 70}})}, 1600.0},
        {"a square with a hole",
         {Ring({{10, 10}, {90, 10}, {90, 90}, {10, 90}}), Ring({{40, 40}, {40, 60}, {60, 60}, {60, 40}})},
         6400.0 - 400.0},
        {"a triangle reaching beyond the east edge", {Ring({{80, 20}, {120, 20}, {80, 60}})}, 600.0},
        {"a fill beside the terrain", {Ring({{120, 0}, {140, 0}, {140, 20}})}, 0.0},
    };
    const double lift = 0.25;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StandIn::PaintPolygon polygon;
        polygon.contours = c.contours;
        polygon.material = 17;
        StandIn::ModelBody patch;
        ASSERT_TRUE(StandIn::DrapePolygon(polygon, PyramidTriangles(), lift, &patch));
        EXPECT_NEAR(PlanArea(patch), c.area, 1e-6);
        for (const API_Coord3D& v : patch.vertices)
            EXPECT_NEAR(v.z, Pyramid(v.x, v.y) + lift, 1e-7) << v.x - X0 << " " << v.y - Y0;
        EXPECT_EQ(patch.topMaterials, std::vector<Int16>(patch.top.size(), 17));
    }
}

// Parameters of polygons as the add-on writes them: "nodes" and rows of "coordinates".
StandIn::ScriptParams Params(const std::vector<double>& nodes, Int32 columns,
                             const std::vector<double>& coordinates, Int32 values, double showPlan)
{
    const Int32 n = Int32(nodes.size());
    const auto each = [&](double v) { return std::vector<double>(size_t(values), v); };
    return StandIn::ScriptParams({
        Array("nodes", n, 1, nodes),
        Array("coordinates", n, columns, coordinates),
        Array("retino", values, 1, each(65)),
        Array("penna", values, 1, each(3)),
        Array("penna_retino", values, 1, each(4)),
        Array("sfondo_retino", values, 1, each(5)),
        Array("mat", values, 1, each(6)),
        Array("dislivello", values, 1, each(0.5)),
        NumberParam("show_2d", 2, showPlan),
        TextParam("macro_name", 0, 0, {u""}),
    });
}

TEST(PaintPartTest, PolygonsReadWithTheirHolesOrRefused)
{
    // A square (ending on its closing corner, -1) with a square hole, and a triangle.
    const std::vector<double> holed = {20, 0,  0, 20, 20, 0, 0, 20, 0, 0, 0, -1,
                                       5,  5,  0, 5,  10, 0, 10, 10, 0, 10, 5, -1};
    const std::vector<double> triangle = {1, 0, 0, 0, 1, 0, 0, 0, -1, 0, 0, 0,
                                          0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0};
    std::vector<double> both = holed;
    both.insert(both.end(), triangle.begin(), triangle.end());
    std::vector<StandIn::PaintPolygon> polygons;
    std::string error;
    ASSERT_TRUE(StandIn::ReadPaintPolygons(Params({8, 3}, 24, both, 2, 1), &polygons, &error))
        << error;
    ASSERT_EQ(polygons.size(), 2u);
    ASSERT_EQ(polygons[0].contours.size(), 2u);
    EXPECT_EQ(polygons[0].contours[1].size(), 5u);  // closed: the first corner again
    EXPECT_EQ(polygons[0].contours[1].back().x, 5.0);
    EXPECT_EQ(polygons[1].contours.size(), 1u);
    EXPECT_EQ(polygons[1].material, 6);
    EXPECT_EQ(polygons[1].levelDifference, 0.5);

    // In plan: one fill per polygon with its contours, nothing with "show_2d" 0.
    StandIn::PartContext context;
    context.params = Params({8, 3}, 24, both, 2, 1);
    StandIn::Drawing2D plan;
    ASSERT_TRUE(StandIn::Painter2D(context, &plan, &error));
    ASSERT_EQ(plan.prims.size(), 2u);
    EXPECT_EQ(plan.prims[0].contourEnds, (std::vector<UInt32>{5, 10}));
    EXPECT_EQ(plan.prims[0].fillType, 65);
    EXPECT_EQ(plan.prims[0].pen, 4);
    EXPECT_EQ(plan.prims[0].backgroundPen, 5);
    EXPECT_EQ(plan.prims[0].contourPen, 3);
    context.params = Params({8, 3}, 24, both, 2, 0);
    plan.prims.clear();
    ASSERT_TRUE(StandIn::Painter2D(context, &plan, &error));
    EXPECT_TRUE(plan.prims.empty());

    struct Bad {
        const char* what;
        StandIn::ScriptParams params;
    };
    std::vector<double> notFinite = both;
    notFinite[3] = std::nan("");
    const Bad bad[] = {
        {"fewer values than polygons", Params({8, 3}, 24, both, 1, 1)},
        {"more points than a row holds", Params({9, 3}, 24, both, 2, 1)},
        {"a point not finite", Params({8, 3}, 24, notFinite, 2, 1)},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.what);
        polygons.clear();
        error.clear();
        EXPECT_FALSE(StandIn::ReadPaintPolygons(b.params, &polygons, &error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
