// tests/testing/RoadParts.h - the road and sidewalk parts' routines run on parameters built
// here, their bodies placed, and a terrain prism to link them to.
//
// For tests that link the stand-in's internals. Rows are in plan coordinates; the part's frame
// is relative to the left side's first row, z absolute.
#pragma once

#include "Engine.h"
#include "PartModel.h"
#include "PartRuntime.h"

#include "tests/testing/PartFileWriting.h"
#include "tests/testing/PartSolids.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace road_parts {

using part_file_writing::NumberParam;
using part_solids::Array;
using part_solids::TextParam;
using StandIn::PartModel;

constexpr double kRight = std::numbers::pi / 2.0;

struct Row {
    double x, y, code, z;
};

struct Road {
    std::vector<Row> left, right;  // plan coordinates, both from start to end
    std::u16string role = u"cut";
    // Side angles (a right angle: vertical sides) and the bands' reach.
    double cutLeft = kRight, cutRight = kRight, fillLeft = kRight, fillRight = kRight;
    double cutReach = 2.0, fillReach = 2.0;
    double meshLevel = 90.0, skirt = 5.0, maxLevel = 110.0;
    double thickness = 0.15;
    double resolution = 6.0;

    // The object's position: the left side's first row.
    API_Coord Origin() const { return {left.front().x, left.front().y}; }

    StandIn::PartContext Context() const
    {
        const API_Coord o = Origin();
        const auto rows = [&](const std::vector<Row>& side) {
            std::vector<double> cells;
            for (const Row& r : side)
                cells.insert(cells.end(), {r.x - o.x, r.y - o.y, r.code, r.z});
            return cells;
        };
        StandIn::PartContext context;
        context.params = StandIn::ScriptParams({
            Array("perimetro_base_SX", Int32(left.size()), 4, rows(left)),
            Array("perimetro_base_DX", Int32(right.size()), 4, rows(right)),
            TextParam("operatore", 0, 0, {role}),
            NumberParam("slope_SX_cut", 3, cutLeft),
            NumberParam("slope_DX_cut", 3, cutRight),
            NumberParam("slope_SX_fill", 3, fillLeft),
            NumberParam("slope_DX_fill", 3, fillRight),
            NumberParam("slope_depth_cut", 2, cutReach),
            NumberParam("slope_depth_fill", 2, fillReach),
            NumberParam("original_mesh_level", 2, meshLevel),
            NumberParam("mesh_skirt", 2, skirt),
            NumberParam("mesh_max_level", 2, maxLevel),
            NumberParam("thck", 2, thickness),
            NumberParam("resol_arco", 2, resolution),
            Array("cuts_enne", 1, 2, {0.0, 0.0}),
            Array("cuts_node", 1, 6, std::vector<double>(6, 0.0)),
            NumberParam("cut_material", 5, 77),
            NumberParam("fill_material", 5, 78),
            NumberParam("level_material", 5, 99),
            NumberParam("show_2d", 2, 1),
            NumberParam("penna_2D", 2, 4),
        });
        return context;
    }
};

inline bool Solid(const Road& road, const char* part, PartModel* model, std::string* error)
{
    const StandIn::NativeScript* native = StandIn::FindNativeScript(part);
    return native != nullptr && native->model3D(road.Context(), model, error);
}

// The role's one body in the part's frame, closed.
inline StandIn::ModelBody OneBody(const Road& road, const char* part)
{
    PartModel model;
    std::string error;
    EXPECT_TRUE(Solid(road, part, &model, &error)) << error;
    EXPECT_EQ(model.bodies.size(), 1u);
    if (model.bodies.size() != 1)
        return {};
    EXPECT_TRUE(part_solids::Closed(part_solids::Faces(model.bodies[0])));
    return model.bodies[0];
}

inline part_solids::Triangles OneSolid(const Road& road, const char* part)
{
    return part_solids::Faces(OneBody(road, part));
}

// The role's one body placed at its origin (plus shift).
inline StandIn::Body Placed(const Road& road, const char* part, const API_Coord& shift)
{
    StandIn::Transform3D t;
    t.m[0][3] = road.Origin().x + shift.x, t.m[1][3] = road.Origin().y + shift.y;
    PartModel placed;
    placed.bodies.push_back(StandIn::TransformBody(OneBody(road, part), t));
    return StandIn::BodyFromModel(placed);
}

// A terrain prism over [x0, x1] x [y0, y1] (plus shift) with heights ground(x, y), from a grid
// of step h, its bottom at 85.
inline StandIn::Body Terrain(double x0, double x1, double y0, double y1, double h,
                      const std::function<double(double, double)>& ground, const API_Coord& shift)
{
    StandIn::SurfaceInput input;
    input.contours.push_back({});
    auto& ring = input.contours[0];
    const int nx = int(std::lround((x1 - x0) / h)), ny = int(std::lround((y1 - y0) / h));
    const auto point = [&](int i, int j) {
        const double x = x0 + i * (x1 - x0) / nx, y = y0 + j * (y1 - y0) / ny;
        return API_Coord3D{shift.x + x, shift.y + y, ground(x, y)};
    };
    for (int i = 0; i < nx; ++i)
        ring.push_back(point(i, 0));
    for (int j = 0; j < ny; ++j)
        ring.push_back(point(nx, j));
    for (int i = nx; i > 0; --i)
        ring.push_back(point(i, ny));
    for (int j = ny; j > 0; --j)
        ring.push_back(point(0, j));
    for (int i = 1; i < nx; ++i)
        for (int j = 1; j < ny; ++j)
            input.points.push_back(point(i, j));
    StandIn::Surface surface;
    EXPECT_EQ(StandIn::TriangulateSurface(input, &surface), NoError);
    return StandIn::PrismBody(std::move(surface), 85.0, {1, 2, 3});
}

// What the link takes away ('SSUU') or adds ('SADD').
inline double Carved(const StandIn::Body& terrain, const StandIn::Body& op, bool cut)
{
    StandIn::Body carved;
    EXPECT_EQ(StandIn::LinkBoolean(terrain, op, APICode(cut ? "SSUU" : "SADD"), &carved), NoError);
    return cut ? terrain.Volume() - carved.Volume() : carved.Volume() - terrain.Volume();
}

}  // namespace road_parts
