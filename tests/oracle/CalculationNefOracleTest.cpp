// tests/oracle/CalculationNefOracleTest.cpp - the volume calculation's rows against exact
// booleans: the terrain and the plateau parts' cut and fill solids (as the parts define them)
// are built as Nef polyhedra here, and each row must be the change of volume its operator alone
// causes on the terrain as the older operators left it, within 1e-6 relative. Closed forms
// where there are some. Near the origin and at projected coordinates.
//
// Sign convention: cut = V(T - sweep(C)) - V(T) (zero or negative), fill = V(T + F) - V(T).
#include "tests/earthworks/CalculationFixture.h"

#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Nef_polyhedron_3.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polyhedron_3.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/boost/graph/convert_nef_polyhedron_to_polygon_mesh.h>
#include <CGAL/convex_hull_3.h>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using namespace calculation_fixture;
using Spot = terrain_shapes::Place;
using K = CGAL::Exact_predicates_exact_constructions_kernel;
using Point = K::Point_3;
using Nef = CGAL::Nef_polyhedron_3<K>;

constexpr double kHalfPi = std::numbers::pi / 2.0;

// The convex hull of the points as a Nef polyhedron.
Nef Hull(const std::vector<Point>& points)
{
    CGAL::Polyhedron_3<K> hull;
    CGAL::convex_hull_3(points.begin(), points.end(), hull);
    return Nef(hull);
}

double VolumeOf(const Nef& nef)
{
    if (nef.is_empty())
        return 0.0;
    CGAL::Surface_mesh<Point> mesh;
    CGAL::convert_nef_polyhedron_to_polygon_mesh(nef, mesh, true);
    return CGAL::to_double(CGAL::Polygon_mesh_processing::volume(mesh));
}

// The region between the height function's pieces and a flat z, over a convex plan piece:
// the prism over the corners, each corner from its height to z.
Nef Prism(const std::vector<API_Coord>& plan, const std::vector<double>& heights, double z)
{
    std::vector<Point> points;
    for (size_t i = 0; i < plan.size(); ++i) {
        points.emplace_back(plan[i].x, plan[i].y, heights[i]);
        points.emplace_back(plan[i].x, plan[i].y, z);
    }
    return Hull(points);
}

// The cut (sign +1, up to zTop) or fill (sign -1, down to zBottom) solid of a flat or sloped
// plateau with a convex counter-clockwise outline: the outline's prism, the band's edge quads
// and the bevel triangles at its corners.
Nef PlateauSolid(const PlateauShape& s, int sign, double zEnd)
{
    const double angle = sign > 0 ? s.cutAngle : s.fillAngle;
    const double reach = sign > 0 ? s.cutReach : s.fillReach;
    const auto design = [&](const API_Coord& p) {
        if (!s.sloped)
            return s.level;
        return s.level + std::tan(s.slope) * ((p.x - s.origin.x) * std::cos(s.direction) +
                                              (p.y - s.origin.y) * std::sin(s.direction));
    };
    std::vector<double> heights;
    for (const API_Coord& p : s.outline)
        heights.push_back(design(p));
    Nef solid = Prism(s.outline, heights, zEnd);
    if (angle >= kHalfPi - 1e-9 || reach <= 0.0)
        return solid;
    const double rise = sign * std::tan(angle) * reach;
    const size_t n = s.outline.size();
    std::vector<API_Coord> normals;
    for (size_t i = 0; i < n; ++i) {
        const API_Coord a = s.outline[i], b = s.outline[(i + 1) % n];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        normals.push_back({(b.y - a.y) / length, -(b.x - a.x) / length});
    }
    const auto out = [&](const API_Coord& p, const API_Coord& normal) {
        return API_Coord{p.x + reach * normal.x, p.y + reach * normal.y};
    };
    for (size_t i = 0; i < n; ++i) {
        const API_Coord a = s.outline[i], b = s.outline[(i + 1) % n];
        solid += Prism({a, b, out(b, normals[i]), out(a, normals[i])},
                       {design(a), design(b), design(b) + rise, design(a) + rise}, zEnd);
        const API_Coord& before = normals[(i + n - 1) % n];
        solid += Prism({a, out(a, before), out(a, normals[i])},
                       {design(a), design(a) + rise, design(a) + rise}, zEnd);
    }
    return solid;
}

// A terrain whose surface is the upper hull of the points (a plane, a pyramid, a fan): its
// solid reaches far below everything measured.
struct Ground {
    terrain_shapes::Terrain shape;
    std::vector<API_Coord3D> surface;
    Nef Solid() const
    {
        std::vector<Point> points;
        for (const API_Coord3D& p : surface) {
            points.emplace_back(p.x, p.y, p.z);
            points.emplace_back(p.x, p.y, -1000.0);
        }
        return Hull(points);
    }
};

Ground PlaneGround(const Spot& at)
{
    Ground g;
    terrain_shapes::Contour outline;
    for (auto [dx, dy] : {std::pair{0.0, 0.0}, {100.0, 0.0}, {100.0, 80.0}, {0.0, 80.0}})
        outline.push_back({at.x0 + dx, at.y0 + dy, 10.0 + 0.02 * dx - 0.01 * dy});
    g.shape.contours.push_back(outline);
    g.shape.level = 0.0;
    g.shape.skirt = 20.0;
    g.surface = outline;
    return g;
}

// A pyramid over 100 x 100: corners at 5, apex at 25 in the middle; its ridges are break lines.
Ground PyramidGround(const Spot& at)
{
    Ground g;
    terrain_shapes::Contour outline;
    for (auto [dx, dy] : {std::pair{0.0, 0.0}, {100.0, 0.0}, {100.0, 100.0}, {0.0, 100.0}})
        outline.push_back({at.x0 + dx, at.y0 + dy, 5.0});
    const API_Coord3D apex{at.x0 + 50.0, at.y0 + 50.0, 25.0};
    g.shape.contours.push_back(outline);
    for (const API_Coord3D& c : outline)
        g.shape.lines.push_back({c, apex});
    g.shape.level = 0.0;
    g.shape.skirt = 20.0;
    g.surface = outline;
    g.surface.push_back(apex);
    return g;
}

// The 12-corner cone of TerrainShapes (rim 0, apex 20), lifted by its mesh level.
Ground ConeGround(const Spot& at)
{
    Ground g;
    g.shape = terrain_shapes::Cone(at);
    g.shape.level = 0.0;
    g.shape.skirt = 20.0;
    g.surface = g.shape.contours.front();
    g.surface.insert(g.surface.end(), g.shape.points.begin(), g.shape.points.end());
    return g;
}

struct Expected {
    double cut, fill;
};

// The rows the plateaus made one after the other must have, newest first: each operator's
// change on the terrain as the older ones left it.
std::vector<Expected> Oracle(const Ground& ground, const std::vector<PlateauShape>& plateaus,
                             double zTop, double zBottom)
{
    Nef terrain = ground.Solid();
    std::vector<Expected> rows;
    for (const PlateauShape& s : plateaus) {
        const double before = VolumeOf(terrain);
        const Nef cut = terrain - PlateauSolid(s, +1, zTop);
        const double afterCut = VolumeOf(cut);
        terrain = cut + PlateauSolid(s, -1, zBottom);
        rows.insert(rows.begin(), Expected{afterCut - before, VolumeOf(terrain) - afterCut});
    }
    return rows;
}

class CalculationNefOracleTest : public CalculationFixture {
protected:
    // Places the plateaus in order, runs the calculation and compares each row with the oracle.
    void Check(const Ground& ground, std::vector<PlateauShape> plateaus)
    {
        const API_Element terrain = MakeTerrain(ground.shape);
        const std::vector<double> box = Box(terrain);
        bare_ = Volume(terrain);
        for (const PlateauShape& s : plateaus)
            MakePlateau(terrain, s);
        carved_ = Volume(terrain);
        ASSERT_EQ(Calculate(terrain), 0);
        // The parts close the cut 1 above the terrain's top and the fill at its bottom.
        double top = box[5];
        for (const PlateauShape& s : plateaus)
            top = std::max(top, s.level + 100.0);
        const std::vector<Expected> rows =
            Oracle(ground, plateaus, top + 1.0, terrain.mesh.level - terrain.mesh.skirtLevel);
        ASSERT_EQ(HandedRows().size(), rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(i);
            const CalculationVolume& v = HandedRows()[i];
            const double scale = std::max({std::fabs(rows[i].cut), std::fabs(rows[i].fill), 1.0});
            EXPECT_NEAR(v.cut, rows[i].cut, 1e-6 * scale);
            EXPECT_NEAR(v.fill, rows[i].fill, 1e-6 * scale);
        }
    }
    double bare_ = 0.0, carved_ = 0.0;  // the terrain's volume before and after the links
};

PlateauShape Square(const Spot& at, double x0, double y0, double side, double level,
                    double cutAngle, double fillAngle)
{
    PlateauShape s;
    s.outline = Rectangle(at.x0 + x0, at.y0 + y0, at.x0 + x0 + side, at.y0 + y0 + side);
    s.level = level;
    s.cutAngle = cutAngle;
    s.fillAngle = fillAngle;
    return s;
}

constexpr double kDeg = std::numbers::pi / 180.0;

// Slopes of 30 to 60 degrees and vertical sides, on the plane and on the pyramid.
TEST_F(CalculationNefOracleTest, FlatPlateausWithSlopesOnAPlaneAndAPyramid)
{
    const double angles[][2] = {{60 * kDeg, 45 * kDeg}, {30 * kDeg, 60 * kDeg}, {kHalfPi, kHalfPi}};
    for (const Spot& at : terrain_shapes::kPlaces)
        for (const auto& a : angles) {
            SCOPED_TRACE(std::string(at.name) + " " + std::to_string(a[0]));
            StandIn::NewProject();
            Check(PlaneGround(at), {Square(at, 30, 20, 30, 10.7, a[0], a[1])});
            StandIn::NewProject();
            Check(PyramidGround(at), {Square(at, 35, 30, 30, 18.0, a[0], a[1])});
        }
}

// Vertical sides on the plane, in closed form: the outline split where the plane meets the
// level; the integral of a linear function over a polygon is its area times its value at the
// centroid.
TEST_F(CalculationNefOracleTest, VerticalSidesOnAPlaneInClosedForm)
{
    for (const Spot& at : terrain_shapes::kPlaces) {
        SCOPED_TRACE(at.name);
        StandIn::NewProject();
        const API_Element terrain = MakeTerrain(PlaneGround(at).shape);
        // 40 x 20 from x 20 to 60 at y 30 to 50; the plane t = 10 + 0.02 dx - 0.01 dy meets
        // 10.4 on the line 0.02 dx - 0.01 dy = 0.4.
        PlateauShape s = Square(at, 20, 30, 20, 10.4, kHalfPi, kHalfPi);
        s.outline = Rectangle(at.x0 + 20, at.y0 + 30, at.x0 + 60, at.y0 + 50);
        MakePlateau(terrain, s);
        ASSERT_EQ(Calculate(terrain), 0);
        ASSERT_EQ(HandedRows().size(), 1u);
        // g(dx, dy) = t - L = 0.02 dx - 0.01 dy - 0.4: zero from (35, 30) to (45, 50). Above
        // it (east) the quadrilateral (35,30) (60,30) (60,50) (45,50): area 700, centroid
        // where g averages; west the rest, area 100, below.
        const auto g = [](double x, double y) { return 0.02 * x - 0.01 * y - 0.4; };
        // East part: trapezoid, centroid by the polygon formula.
        const std::vector<std::pair<double, double>> east = {{35, 30}, {60, 30}, {60, 50}, {45, 50}};
        const std::vector<std::pair<double, double>> west = {{20, 30}, {35, 30}, {45, 50}, {20, 50}};
        const auto integral = [&](const std::vector<std::pair<double, double>>& poly) {
            double a = 0, cx = 0, cy = 0;
            for (size_t i = 0; i < poly.size(); ++i) {
                const auto [x1, y1] = poly[i];
                const auto [x2, y2] = poly[(i + 1) % poly.size()];
                const double c = x1 * y2 - x2 * y1;
                a += c;
                cx += (x1 + x2) * c;
                cy += (y1 + y2) * c;
            }
            a /= 2;
            return a * g(cx / (6 * a), cy / (6 * a));
        };
        EXPECT_NEAR(HandedRows()[0].cut, -integral(east), 1e-6 * std::fabs(integral(east)));
        EXPECT_NEAR(HandedRows()[0].fill, -integral(west), 1e-6 * std::fabs(integral(west)));
    }
}

// A flat plateau over the cone's cap: the cut is the 12-sided cap above L, r0^2 (H - L) for
// the sampled cone (pi r0^2 (H - L) / 3 for the true one), r0 = R (H - L) / H.
TEST_F(CalculationNefOracleTest, APlateauCappingTheCone)
{
    for (const Spot& at : terrain_shapes::kPlaces) {
        SCOPED_TRACE(at.name);
        StandIn::NewProject();
        const Ground cone = ConeGround(at);
        const double H = terrain_shapes::kApex, L = 10.0, R = terrain_shapes::kRadius;
        const double r0 = R * (H - L) / H;
        PlateauShape s = Square(at, -r0 - 1.0, -r0 - 1.0, 2.0 * r0 + 2.0, L, kHalfPi, kHalfPi);
        const API_Element terrain = MakeTerrain(cone.shape);
        MakePlateau(terrain, s);
        ASSERT_EQ(Calculate(terrain), 0);
        ASSERT_EQ(HandedRows().size(), 1u);
        EXPECT_NEAR(HandedRows()[0].cut, -r0 * r0 * (H - L), 1e-6 * r0 * r0 * (H - L));
        StandIn::NewProject();
        Check(cone, {s});
    }
}

// A sloped plateau over a plane parallel to it and d below: no cut; the fill is the area
// times d with vertical sides, and what the exact booleans give with slopes.
TEST_F(CalculationNefOracleTest, ASlopedPlateauOverAParallelPlane)
{
    const double d = 0.75;
    for (const Spot& at : terrain_shapes::kPlaces) {
        SCOPED_TRACE(at.name);
        PlateauShape s = Square(at, 30, 20, 25, 0.0, kHalfPi, kHalfPi);
        s.sloped = true;
        s.slope = std::atan(std::hypot(0.02, 0.01));
        s.direction = std::atan2(-0.01, 0.02);
        s.origin = {at.x0 + 40.0, at.y0 + 30.0};
        s.level = 10.0 + 0.02 * 40.0 - 0.01 * 30.0 + d;
        StandIn::NewProject();
        const API_Element terrain = MakeTerrain(PlaneGround(at).shape);
        MakePlateau(terrain, s);
        ASSERT_EQ(Calculate(terrain), 0);
        ASSERT_EQ(HandedRows().size(), 1u);
        EXPECT_NEAR(HandedRows()[0].cut, 0.0, 1e-6 * 625.0 * d);
        EXPECT_NEAR(HandedRows()[0].fill, 625.0 * d, 1e-6 * 625.0 * d);
        s.cutAngle = 45 * kDeg;
        s.fillAngle = 30 * kDeg;
        StandIn::NewProject();
        Check(PlaneGround(at), {s});
    }
}

// Two overlapping plateaus made one after the other: each row is what it alone changes on the
// terrain as the earlier one left it, and the rows add up to the whole change.
TEST_F(CalculationNefOracleTest, TwoOverlappingPlateaus)
{
    for (const Spot& at : terrain_shapes::kPlaces) {
        SCOPED_TRACE(at.name);
        StandIn::NewProject();
        Check(PlaneGround(at), {Square(at, 20, 20, 30, 10.5, 45 * kDeg, 45 * kDeg),
                                Square(at, 35, 30, 30, 11.2, 60 * kDeg, 30 * kDeg)});
        double nets = 0.0;
        for (const CalculationVolume& v : HandedRows())
            nets += v.result;
        EXPECT_NEAR(nets, carved_ - bare_, 1e-6 * std::max(std::fabs(carved_ - bare_), 1.0));
    }
}

}  // namespace
