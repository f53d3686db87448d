// tests/host/PlateauPartTest.cpp - the plateau parts' solids and the contour-lines part's volume table.
//
// The routines run on parameters built here. Every solid must be closed (each directed edge
// once, its reverse once) and face out (positive volume); volumes are checked against closed
// forms of the definition: vertical sides give area x height; a band on a convex outline gives
// rectangles along the edges and corner triangles, each integrated as area x the height at its
// centroid; a band at a reflex vertex gives trapezoids (the miter trims each by d tan 45 deg per
// side). Heights are read by vertical rays through the body.
#include "Engine.h"
#include "HostApi.h"
#include "PartModel.h"
#include "PartRuntime.h"
#include "ShapePrims.h"

#include "tests/testing/PartFileWriting.h"
#include "tests/testing/PartSolids.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <optional>

namespace {

using StandIn::ModelBody;
using StandIn::PartModel;
using part_file_writing::NumberParam;
using part_solids::Array;
using part_solids::Closed;
using part_solids::Faces;
using part_solids::Ray;
using part_solids::TextParam;
using part_solids::Triangles;
using part_solids::Volume;

constexpr double kPi = std::numbers::pi;

struct Plateau {
    std::vector<API_Coord> outline;
    std::u16string role = u"cut";
    double level = 100.0;
    double cutAngle = kPi / 2.0, fillAngle = kPi / 2.0;
    double cutWidth = 0.0, fillWidth = 0.0;
    double meshLevel = 95.0, skirt = 10.0, maxLevel = 104.0;
    double slope = 0.0, direction = 0.0, originX = 0.0, originY = 0.0;
    std::vector<API_Coord> terrain;

    StandIn::PartContext Context() const
    {
        std::vector<double> rows;
        for (const API_Coord& c : outline)
            rows.insert(rows.end(), {c.x, c.y, 0.0, 0.0});
        std::vector<double> nodes;
        for (const API_Coord& c : terrain)
            nodes.insert(nodes.end(), {c.x, c.y, 0.0, 0.0, 0.0, 0.0});
        if (nodes.empty())
            nodes.assign(6, 0.0);
        StandIn::PartContext context;
        context.params = StandIn::ScriptParams({
            Array("perimetro_base", Int32(outline.size()), 4, rows),
            TextParam("operatore", 0, 0, {role}),
            NumberParam("livello", 2, level),
            NumberParam("slope_angle_cut", 3, cutAngle),
            NumberParam("slope_angle_fill", 3, fillAngle),
            NumberParam("slope_inc_cut", 2, cutWidth),
            NumberParam("slope_inc_fill", 2, fillWidth),
            NumberParam("original_mesh_level", 2, meshLevel),
            NumberParam("mesh_skirt", 2, skirt),
            NumberParam("mesh_max_level", 2, maxLevel),
            NumberParam("slope", 2, slope),
            NumberParam("slope_direction", 3, direction),
            NumberParam("X_origo", 2, originX),
            NumberParam("Y_origo", 2, originY),
            Array("cuts_enne", 1, 2, {double(terrain.size()), 0.0}),
            Array("cuts_node", Int32(std::max<size_t>(terrain.size(), 1)), 6, nodes),
            NumberParam("cut_material", 5, 77),
            NumberParam("fill_material", 5, 78),
            NumberParam("level_material", 5, 69),
            NumberParam("show_2d", 2, 1),
            NumberParam("penna_2D", 2, 4),
        });
        return context;
    }
};

const std::vector<API_Coord> kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
// 10 x 10 less its 5 x 5 upper right quarter; the reflex vertex at (5, 5).
const std::vector<API_Coord> kEll = {{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}};

bool Solid(const Plateau& p, bool sloped, PartModel* model, std::string* error)
{
    const StandIn::NativeScript* native =
        StandIn::FindNativeScript(sloped ? "sloped_plateau" : "plateau");
    return native != nullptr && native->model3D(p.Context(), model, error);
}

// The one body of the role, closed and facing out, as triangles.
Triangles OneSolid(const Plateau& p, bool sloped)
{
    PartModel model;
    std::string error;
    EXPECT_TRUE(Solid(p, sloped, &model, &error)) << error;
    EXPECT_EQ(model.bodies.size(), 1u);
    if (model.bodies.size() != 1)
        return {};
    Triangles t = Faces(model.bodies[0]);
    EXPECT_TRUE(Closed(t));
    return t;
}

double Area(const std::vector<API_Coord>& ring)
{
    double twice = 0.0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const API_Coord& a = ring[i];
        const API_Coord& b = ring[(i + 1) % ring.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2.0;
}

double Perimeter(const std::vector<API_Coord>& ring)
{
    double sum = 0.0;
    for (size_t i = 0; i < ring.size(); ++i)
        sum += std::hypot(ring[(i + 1) % ring.size()].x - ring[i].x,
                          ring[(i + 1) % ring.size()].y - ring[i].y);
    return sum;
}

// A flat plateau with a band of width w rising by s per metre, on an outline of right-angled
// corners with `reflex` reflex ones: the band's area and the integral of its rise over it.
// A convex corner adds a right triangle of legs w (mean rise 2w/3), a reflex one trims its two
// trapezoids by w^2/2 each in area and w^3/3 each in the rise's integral.
std::pair<double, double> BandOfRightAngles(const std::vector<API_Coord>& ring, int reflex, double w,
                                            double s)
{
    const int convex = int(ring.size()) - reflex;
    const double area = Perimeter(ring) * w + convex * w * w / 2.0 - reflex * w * w;
    const double rise = s * (Perimeter(ring) * w * w / 2.0 + convex * w * w * w / 3.0 -
                             reflex * 2.0 * w * w * w / 3.0);
    return {area, rise};
}

TEST(PlateauPart, VerticalSidesGiveAreaTimesHeightForEachRole)
{
    for (const auto& outline : {kSquare, kEll}) {
        const double area = Area(outline);
        Plateau p;
        p.outline = outline;
        p.role = u"cut";
        EXPECT_NEAR(Volume(OneSolid(p, false)), area * (105.0 - 100.0), 1e-9);
        p.role = u"fill";
        EXPECT_NEAR(Volume(OneSolid(p, false)), area * (100.0 - 85.0), 1e-9);
        p.role = u"result";
        const Triangles result = OneSolid(p, false);
        EXPECT_NEAR(Volume(result), area * 0.05, 1e-9);
        EXPECT_EQ(result.materials.front(), 69);
        const auto at = Ray(result, 2.0, 2.0);
        ASSERT_TRUE(at);
        EXPECT_NEAR(at->first, 99.95, 1e-9);
        EXPECT_NEAR(at->second, 100.0, 1e-9);
        // The outline given clockwise is the same solid.
        p.outline.assign(outline.rbegin(), outline.rend());
        EXPECT_NEAR(Volume(OneSolid(p, false)), area * 0.05, 1e-9);
    }
}

TEST(PlateauPart, FlatBandsAgreeWithTheirClosedForms)
{
    const double w = 2.0;
    for (const auto& [outline, reflex] : {std::pair{kSquare, 0}, std::pair{kEll, 1}}) {
        for (const bool cut : {true, false}) {
            SCOPED_TRACE(std::to_string(outline.size()) + (cut ? " cut" : " fill"));
            Plateau p;
            p.outline = outline;
            p.role = cut ? u"cut" : u"fill";
            p.cutAngle = std::atan(1.5);
            p.fillAngle = std::atan(0.5);
            p.cutWidth = p.fillWidth = w;
            const double s = cut ? 1.5 : 0.5;
            const auto [bandArea, rise] = BandOfRightAngles(outline, reflex, w, s);
            const double area = Area(outline) + bandArea;
            const Triangles t = OneSolid(p, false);
            if (cut) {
                const double top = std::max(104.0, 100.0 + s * w) + 1.0;
                EXPECT_NEAR(Volume(t), area * (top - 100.0) - rise, 1e-8);
                EXPECT_EQ(t.materials.front(), 77);
            } else {
                EXPECT_NEAR(Volume(t), area * (100.0 - 85.0) - rise, 1e-8);
                EXPECT_EQ(t.materials.front(), 78);
            }
            // The surface: D inside, D + sign s d in the band at d = 1 from edge y = 0.
            const auto inside = Ray(t, 2.0, 3.0);
            const auto band = Ray(t, 3.0, -1.0);
            ASSERT_TRUE(inside && band);
            EXPECT_NEAR(cut ? inside->first : inside->second, 100.0, 1e-9);
            EXPECT_NEAR(cut ? band->first : band->second, 100.0 + (cut ? s : -s), 1e-9);
        }
    }
}

TEST(PlateauPart, SlopedTopRisesAlongItsDirection)
{
    const double slope = std::atan(0.1);
    for (const double direction : {0.0, kPi / 2.0, 3.0}) {
        Plateau p;
        p.outline = kEll;
        p.slope = slope;
        p.direction = direction;
        p.originX = 2.0;
        p.originY = 1.0;
        const auto design = [&](double x, double y) {
            return 100.0 + 0.1 * ((x - 2.0) * std::cos(direction) + (y - 1.0) * std::sin(direction));
        };
        p.role = u"result";
        const Triangles result = OneSolid(p, true);
        for (const API_Coord& at : {API_Coord{1, 1}, API_Coord{8, 2}, API_Coord{2, 8}}) {
            const auto z = Ray(result, at.x, at.y);
            ASSERT_TRUE(z);
            EXPECT_NEAR(z->second, design(at.x, at.y), 1e-9);
        }
        // Vertical sides: the cut is the area times the mean depth under the flat top.
        double highest = -HUGE_VAL;
        for (const API_Coord& c : kEll)
            highest = std::max(highest, design(c.x, c.y));
        p.role = u"cut";
        const double centroidX = (100.0 * 5.0 - 25.0 * 7.5) / 75.0;  // = centroidY
        EXPECT_NEAR(Volume(OneSolid(p, true)),
                    75.0 * (std::max(104.0, highest) + 1.0 - design(centroidX, centroidX)), 1e-8);
        // The flat part ignores the slope.
        p.role = u"result";
        EXPECT_NEAR(Ray(OneSolid(p, false), 8.0, 2.0)->second, 100.0, 1e-12);
    }
}

TEST(PlateauPart, SlopedBandsStayClosedAndFollowTheDefinition)
{
    // A convex outline: each band rectangle integrates as its area times the height at its
    // centroid (the edge's midpoint pushed w / 2 out), each corner triangle as its area times
    // D(v) + 2 s w / 3.
    const double w = 2.0, s = 1.0, g = 0.1;
    Plateau p;
    p.outline = kSquare;
    p.slope = std::atan(g);
    p.direction = kPi / 2.0;
    p.cutAngle = kPi / 4.0;
    p.cutWidth = w;
    const auto design = [&](double, double y) { return 100.0 + g * y; };
    double integral = 100.0 * design(5, 5);
    for (size_t i = 0; i < 4; ++i) {
        const API_Coord& a = kSquare[i];
        const API_Coord& b = kSquare[(i + 1) % 4];
        integral += 10.0 * w * (design((a.x + b.x) / 2, (a.y + b.y) / 2) + s * w / 2.0);
        integral += w * w / 2.0 * (design(a.x, a.y) + 2.0 * s * w / 3.0);
    }
    const double top = std::max(104.0, design(0, 10) + s * w) + 1.0;
    const double area = 100.0 + 40.0 * w + 2.0 * w * w;
    EXPECT_NEAR(Volume(OneSolid(p, true)), area * top - integral, 1e-8);
    // On the L the quads at the reflex vertex differ in height along their miter: a vertical
    // face joins them and the solid stays closed; the band rises from the rim.
    p.outline = kEll;
    for (const std::u16string role : {u"cut", u"fill"}) {
        p.role = role;
        p.fillAngle = kPi / 4.0;
        p.fillWidth = w;
        const Triangles t = OneSolid(p, true);
        EXPECT_GT(Volume(t), 0.0);
        const auto rim = Ray(t, 7.0, 6.0);  // 1 m out of edge y = 5, x in [5, 10]
        ASSERT_TRUE(rim);
        const double expected = design(7.0, 5.0) + (role == u"cut" ? s : -s);
        EXPECT_NEAR(role == u"cut" ? rim->first : rim->second, expected, 1e-9);
    }
}

// The cut of a sloped plateau on an L (a vertical face at the reflex vertex, where the two band
// quads meet at different heights) carves a flat terrain above its underside by exactly that
// underside: the cut solid's volume less its plan area times the height from the terrain up to
// its top. Near the origin and at projected coordinates.
TEST(PlateauPart, TheSlopedCutOfAnLCarvesItsUndersideOutOfTheTerrain)
{
    const double w = 2.0, s = 1.0, g = 0.1;
    Plateau p;
    p.outline = kEll;
    p.slope = std::atan(g);
    p.direction = kPi / 2.0;
    p.cutAngle = kPi / 4.0;
    p.cutWidth = w;
    PartModel model;
    std::string error;
    ASSERT_TRUE(Solid(p, true, &model, &error)) << error;
    ASSERT_EQ(model.bodies.size(), 1u);
    const double area = Area(kEll) + BandOfRightAngles(kEll, 1, w, s).first;
    const double top = std::max(104.0, 100.0 + g * (10.0 + w) + s * w) + 1.0;
    const double level = 104.5;  // above the whole underside, below the cut's top
    for (const API_Coord shift : {API_Coord{0.0, 0.0}, API_Coord{5e5, 6.6e6}}) {
        SCOPED_TRACE(shift.x);
        StandIn::Transform3D t;
        t.m[0][3] = shift.x, t.m[1][3] = shift.y;
        PartModel placed;
        placed.bodies.push_back(StandIn::TransformBody(model.bodies[0], t));
        const StandIn::Body cut = StandIn::BodyFromModel(placed);
        StandIn::SurfaceInput input;
        input.contours.push_back({});
        for (auto [x, y] : {std::pair{-20.0, -20.0}, {30.0, -20.0}, {30.0, 30.0}, {-20.0, 30.0}})
            input.contours[0].push_back({shift.x + x, shift.y + y, level});
        StandIn::Surface surface;
        ASSERT_EQ(StandIn::TriangulateSurface(input, &surface), NoError);
        const StandIn::Body terrain = StandIn::PrismBody(std::move(surface), 90.0, {1, 2, 3});
        for (const bool local : {true, false}) {
            StandIn::UseLocalBooleans(local);
            StandIn::Body carved;
            ASSERT_EQ(StandIn::LinkBoolean(terrain, cut, APICode("SSUU"), &carved), NoError);
            EXPECT_GT(carved.topCount, 0);
            const double removed = terrain.Volume() - carved.Volume();
            EXPECT_NEAR(removed, cut.Volume() - area * (top - level), 1e-6 * removed);
        }
        StandIn::UseLocalBooleans(true);
    }
}

TEST(PlateauPart, CutToTheTerrainFrameAndItsBottom)
{
    // The cut nodes hold the frame around the terrain (what lies outside it): a frame polygon
    // over x in [-1, 5] leaves half the square.
    Plateau p;
    p.outline = kSquare;
    p.terrain = {{-1, -1}, {5, -1}, {5, 11}, {-1, 11}};
    EXPECT_NEAR(Volume(OneSolid(p, false)), 50.0 * 5.0, 1e-6);
    // A fill band reaching below the bottom (85) is the band that ends where it gets there.
    p.terrain.clear();
    p.role = u"fill";
    p.fillAngle = kPi / 4.0;
    p.fillWidth = 20.0;
    const double reach = 15.0;  // 100 - 85 at 1 m per metre
    const auto [bandArea, rise] = BandOfRightAngles(kSquare, 0, reach, 1.0);
    EXPECT_NEAR(Volume(OneSolid(p, false)), (100.0 + bandArea) * 15.0 - rise, 1e-6);
    // All of it under the terrain's bottom: no body, no failure.
    p.level = 80.0;
    p.fillWidth = 0.0;
    PartModel model;
    std::string error;
    EXPECT_TRUE(Solid(p, false, &model, &error)) << error;
    EXPECT_TRUE(model.bodies.empty());
}

TEST(PlateauPart, AtProjectedCoordinatesThePlacedBodyKeepsItsVolume)
{
    Plateau p;
    p.outline = kEll;
    p.cutAngle = std::atan(1.5);
    p.cutWidth = 2.0;
    PartModel model;
    std::string error;
    ASSERT_TRUE(Solid(p, false, &model, &error)) << error;
    StandIn::Transform3D t;
    t.m[0][0] = std::cos(0.3), t.m[0][1] = -std::sin(0.3), t.m[0][3] = 5e5;
    t.m[1][0] = std::sin(0.3), t.m[1][1] = std::cos(0.3), t.m[1][3] = 6.6e6;
    PartModel placed;
    placed.bodies.push_back(StandIn::TransformBody(model.bodies[0], t));
    const Triangles local = Faces(model.bodies[0]);
    const Triangles far = Faces(placed.bodies[0]);
    EXPECT_TRUE(Closed(far));
    EXPECT_NEAR(Volume(far), Volume(local), 1e-6);
    EXPECT_NEAR(StandIn::BodyFromModel(placed).Volume(), Volume(local), 1e-5);
}

TEST(PlateauPart, InvalidParametersFail)
{
    struct Case {
        const char* what;
        std::vector<API_Coord> outline;
        double angle;
        double width;
    };
    const std::vector<Case> cases = {
        {"angle 0", kSquare, 0.0, 0.0},
        {"angle above a right angle", kSquare, 1.6, 0.0},
        {"two points", {{0, 0}, {10, 0}}, kPi / 4, 0.0},
        {"no area", {{0, 0}, {10, 0}, {20, 0}}, kPi / 4, 0.0},
        {"crossing", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, kPi / 4, 0.0},
        {"repeated point", {{0, 0}, {10, 0}, {10, 0}, {10, 10}}, kPi / 4, 0.0},
        {"band wider than a notch", {{0, 0}, {10, 0}, {10, 10}, {5.5, 10}, {5.5, 2}, {4.5, 2}, {4.5, 10}, {0, 10}}, kPi / 4, 2.0},
    };
    for (const Case& c : cases) {
        for (const std::u16string role : {u"cut", u"fill", u"result"}) {
            if (c.width > 0.0 && role == u"result")
                continue;  // the platform has no band
            Plateau p;
            p.outline = c.outline;
            p.role = role;
            p.cutAngle = p.fillAngle = c.angle;
            p.cutWidth = p.fillWidth = c.width;
            PartModel model;
            std::string error;
            EXPECT_FALSE(Solid(p, false, &model, &error)) << c.what;
            EXPECT_FALSE(error.empty()) << c.what;
        }
    }
    // The notch takes a narrower band.
    Plateau p;
    p.outline = cases.back().outline;
    p.cutAngle = kPi / 4;
    p.cutWidth = 0.4;
    EXPECT_GT(Volume(OneSolid(p, false)), 0.0);
}

TEST(PlateauPart, OutlineInPlanWithItsPen)
{
    Plateau p;
    p.outline = kEll;
    StandIn::Drawing2D drawing;
    std::string error;
    ASSERT_TRUE(StandIn::FindNativeScript("plateau")->draw2D(p.Context(), &drawing, &error)) << error;
    ASSERT_EQ(drawing.prims.size(), kEll.size());
    for (size_t i = 0; i < kEll.size(); ++i) {
        EXPECT_EQ(drawing.prims[i].kind, StandIn::Prim2D::Kind::Line);
        EXPECT_EQ(drawing.prims[i].pen, 4);
        EXPECT_EQ(drawing.prims[i].points[0].x, kEll[i].x);
        EXPECT_EQ(drawing.prims[i].points[1].y, kEll[(i + 1) % kEll.size()].y);
    }
}

StandIn::PartContext ContourContext(Int32 rows, std::vector<double> volumes,
                                    std::vector<std::u16string> names)
{
    StandIn::PartContext context;
    context.params = StandIn::ScriptParams({
        NumberParam("A", 2, 100.0), NumberParam("B", 2, 50.0), NumberParam("contour_line", 2, 0),
        TextParam("macro_name", 0, 0, {u"TERRAIN_MODEL"}), Array("quantita", rows, 2, volumes),
        TextParam("identificatori", rows, 2, names)});
    return context;
}

std::vector<std::u16string> Texts(const StandIn::PartContext& context)
{
    StandIn::Drawing2D drawing;
    std::string error;
    EXPECT_TRUE(StandIn::FindNativeScript("contour_lines")->draw2D(context, &drawing, &error))
        << error;
    std::vector<std::u16string> texts;
    for (const StandIn::Prim2D& prim : drawing.prims) {
        EXPECT_EQ(prim.kind, StandIn::Prim2D::Kind::Text);
        EXPECT_GT(prim.points[0].x, 100.0);  // right of the box
        EXPECT_LT(prim.points[0].y, 50.0);
        texts.push_back(prim.text);
    }
    return texts;
}

TEST(ContourLinesPart, ListsTheVolumesItReceives)
{
    EXPECT_EQ(Texts(ContourContext(2, {120.5, 3.25, 0.0, 40.0},
                                   {u"PL-1", u"T-1", u"RD-2", u"T-1"})),
              (std::vector<std::u16string>{u"Earthwork", u"Terrain", u"Cut m3", u"Fill m3",
                                           u"PL-1", u"T-1", u"120.50", u"3.25", u"RD-2", u"T-1",
                                           u"0.00", u"40.00", u"Total", u"120.50", u"43.25"}));
    // A fill residue below half a hundredth is 0.00, not -0.00.
    EXPECT_EQ(Texts(ContourContext(1, {-2.5, -1e-12}, {u"SW-1", u"T-1"})),
              (std::vector<std::u16string>{u"Earthwork", u"Terrain", u"Cut m3", u"Fill m3",
                                           u"SW-1", u"T-1", u"-2.50", u"0.00", u"Total", u"-2.50",
                                           u"0.00"}));
    // The empty list: one row of zeros and empty texts.
    EXPECT_TRUE(Texts(ContourContext(1, {0.0, 0.0}, {u"", u""})).empty());
    StandIn::Drawing2D drawing;
    std::string error;
    EXPECT_FALSE(StandIn::FindNativeScript("contour_lines")
                     ->draw2D(ContourContext(1, {0.0, NAN}, {u"", u""}), &drawing, &error));
}

TEST(ObjectSymbolStream, AFillWithAHoleStreamsAsAFillElementDoes)
{
    StandIn::Drawing2D symbol;
    StandIn::Prim2D fill;
    fill.kind = StandIn::Prim2D::Kind::Fill;
    fill.pen = 7;
    fill.fillType = 3;
    fill.backgroundPen = 9;
    fill.contourPen = 2;
    fill.points = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}, {1, 1}, {1, 2}, {2, 2}, {1, 1}};
    fill.contourEnds = {5, 9};
    symbol.prims.push_back(fill);
    StandIn::Prim2D text;
    text.kind = StandIn::Prim2D::Kind::Text;
    text.points = {{1, 3}};
    text.text = u"Cut";
    text.size = 2.5;
    text.angle = 0.5;
    text.font = 4;
    symbol.prims.push_back(text);
    StandIn::Prim2D open = fill;  // a contour that does not close is not drawn
    open.points[8] = {3, 3};
    symbol.prims.push_back(open);
    API_Element element{};
    element.header.typeID = API_ObjectID;
    element.object.pen = 1;
    std::vector<Int32> kinds;
    std::vector<API_Coord> coords;
    std::vector<Int32> ends;
    API_ShapePrimGroup group{};
    API_ShapePrim polygon{}, label{};
    std::u16string content;
    const GSErrCode err = StandIn::StreamSymbol(
        element, symbol, [&](const API_ShapePrim& prim, const void* par1, const void* par2, const void*) {
            kinds.push_back(prim.head.kind);
            if (prim.head.kind == APIShapePrim_FillBegin)
                group = *static_cast<const API_ShapePrimGroup*>(par1);
            if (prim.head.kind == APIShapePrim_Polygon) {
                polygon = prim;
                const auto* c = static_cast<const API_Coord*>(par1);
                coords.assign(c, c + prim.polygon.nCoords + 1);
                const auto* e = static_cast<const Int32*>(par2);
                ends.assign(e, e + prim.polygon.nSubPolys + 1);
            }
            if (prim.head.kind == APIShapePrim_Text) {
                label = prim;
                content.assign(static_cast<const char16_t*>(par2), size_t(prim.text.nChars));
            }
            return NoError;
        });
    ASSERT_EQ(err, NoError);
    EXPECT_EQ(kinds, (std::vector<Int32>{APIShapePrim_SymbolBegin, APIShapePrim_FillBegin,
                                         APIShapePrim_Polygon, APIShapePrim_FillEnd,
                                         APIShapePrim_ContourBegin, APIShapePrim_PolyLine,
                                         APIShapePrim_PolyLine, APIShapePrim_ContourEnd,
                                         APIShapePrim_Text, APIShapePrim_SymbolEnd}));
    EXPECT_TRUE(group.contourShown);
    EXPECT_EQ(group.fillInd, 3);
    EXPECT_EQ(group.fillPen, 7);
    EXPECT_EQ(group.fillBGPen, 9);
    EXPECT_EQ(polygon.polygon.nCoords, 9);
    EXPECT_EQ(polygon.polygon.nSubPolys, 2);
    EXPECT_EQ(polygon.polygon.fillInd, 3);
    EXPECT_EQ(polygon.polygon.fillBGPen, 9);
    EXPECT_EQ(ends, (std::vector<Int32>{0, 5, 9}));
    EXPECT_EQ(coords[6].x, 1.0);
    EXPECT_EQ(coords[9].y, 1.0);
    EXPECT_EQ(label.text.angle, 0.5);
    EXPECT_EQ(label.text.size, 2.5);
    EXPECT_EQ(label.text.font, 4);
    EXPECT_EQ(content, u"Cut");
}

}  // namespace
