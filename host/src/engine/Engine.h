// host/src/engine/Engine.h - the model engine's bodies and the triangulation behind them.
#pragma once

#include "Host3D.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace StandIn {

// What a surface is formed from: contours (the first outer, the others holes; corners without
// the closing repeat), single level points and level lines; z is carried, not used in plan.
struct SurfaceInput {
    std::vector<std::vector<API_Coord3D>> contours;
    std::vector<API_Coord3D> points;
    std::vector<std::vector<API_Coord3D>> lines;
};

// The triangles inside the contours. Edges hold 0-based vertex indices; sides holds three per
// triangle, counter-clockwise seen from above, each a signed 1-based edge index (negative: the
// side runs from the edge's second vertex to its first); boundary lists the sides with no
// triangle across, as the inside runs along them.
struct Surface {
    std::vector<API_Coord3D> vertices;
    std::vector<std::array<Int32, 2>> edges;
    std::vector<Int32> sides;
    std::vector<Int32> boundary;

    size_t TriangleCount() const { return sides.size() / 3; }
};

// Top triangles by cell of a uniform grid over the body's plan (built on first use).
struct TriangleGrid {
    double x0 = 0.0, y0 = 0.0, cell = 1.0;
    Int32 nx = 1, ny = 1;
    std::vector<Int32> first;  // per cell, into items; one more at the end
    std::vector<Int32> items;  // top polygon indices
};

// NoError, or APIERR_BADPOLYGON when the input cannot be triangulated (collinear corners,
// constraints that cross, nothing inside the contours).
GSErrCode TriangulateSurface(const SurfaceInput& input, Surface* surface);

// A closed body. Edges and polygon edges are as the component calls hand them out: vertex
// indices 1-based, polygon edges signed 1-based edge indices; polygon k runs over polygon edges
// pgonFirst[k] .. pgonFirst[k + 1] - 1 (0-based). The last vertex is the spare one.
struct Body {
    std::vector<API_Coord3D> vertices;
    std::vector<std::array<Int32, 2>> edges;
    std::vector<Int32> pgonFirst{0};
    std::vector<Int32> pedges;
    std::vector<Int16> pgonMaterial;
    API_Box3D box{};  // of the vertices
    // Bodies standing on a flat bottom (meshes, slabs and their cuts): the first topCount
    // polygons are the top surface's, bottomZ the bottom's level.
    Int32 topCount = 0;
    double bottomZ = 0.0;

    // Derived on first use.
    mutable std::optional<double> volume;
    mutable std::shared_ptr<const TriangleGrid> grid;

    size_t PgonCount() const { return pgonMaterial.size(); }
    double Volume() const;
    const TriangleGrid& Grid() const;
    // The vertex (0-based) a signed edge starts at.
    Int32 StartOf(Int32 pedg) const
    {
        const auto& e = edges[size_t((pedg > 0 ? pedg : -pedg) - 1)];
        return (pedg > 0 ? e[0] : e[1]) - 1;
    }
    size_t Bytes() const;
};

using SharedBody = std::shared_ptr<const Body>;

struct PrismMaterials {
    Int16 top = 0;
    Int16 side = 0;
    Int16 bottom = 0;
};

// The body over a surface down to bottomZ: the surface's triangles on top, a vertical wall
// under each boundary side, a flat bottom (one polygon when the boundary is one loop).
Body PrismBody(Surface&& surface, double bottomZ, PrismMaterials materials);
// Volume by the divergence theorem, about the first vertex.
double BodyVolume(const Body& body);

// The target minus (or plus, add) the operator, both closed; APIERR_NOTSUPPORTED when the
// boolean cannot be formed (open or self-intersecting input, a non-manifold result).
GSErrCode BodyBoolean(const Body& target, const Body& op, bool add, Body* out);
// The part of a that lies inside b, both closed; errors as BodyBoolean.
GSErrCode BodyIntersection(const Body& a, const Body& b, Body* out);
// The element's body (null: none), with its solid links applied or before them.
GSErrCode ElementBody(const API_Guid& guid, bool withLinks, SharedBody* out);

struct StoredSolidLink;
// The links of an existing target whose operators exist, in link order (SolidLinks.cpp).
std::vector<StoredSolidLink> LinksOf(const API_Guid& target);
// The solid-link slots of the host's table.
void FillSolidLinkSlots(std::vector<void*>& table);
// The quantities slot (Quantities.cpp).
void FillQuantitySlots(std::vector<void*>& table);

// Whether solid links skip the exact fast paths (tests and benchmarks compare the two).
void UseGeneralBooleanOnly(bool general);

}  // namespace StandIn
