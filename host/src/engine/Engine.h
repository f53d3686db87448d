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
    // Where the top steps: the top's edges with a vertical polygon above them (the foot of a
    // carved wall), as plan segments.
    std::vector<std::array<API_Coord, 2>> steps;

    // The exact points of the vertices whose coordinates are rounded (a boolean's constructions),
    // for the next boolean on the body; none when every vertex is exact.
    std::shared_ptr<const struct ExactPoints> exact;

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
// Sets the box of the body's vertices and adds the spare vertex (a copy of a lowest one).
void SetBoxAndSpare(Body* body);
// Volume by the divergence theorem, about the first vertex.
double BodyVolume(const Body& body);

// A body of polygons given as loops of 0-based vertex indices, outward-oriented; an edge for
// each pair of corners polygons run along, the spare vertex (a copy of a lowest one) added.
Body BodyFromLoops(std::vector<API_Coord3D> vertices, const std::vector<std::vector<Int32>>& loops,
                   const std::vector<Int16>& materials);

// Contours (corners without the closing repeat) with three corners or more, no repeated corner,
// an area, and no two segments that meet other than neighbours at their shared corner.
bool ContoursAreSimple(const std::vector<std::vector<API_Coord3D>>& contours);

// The body swept vertically from op's lower surface up to the level z (up), or from its upper
// surface down to z: that surface (op's polygons facing down, or up), a vertical wall along each
// of its boundary edges and its copy at z turned over; vertical polygons between parts of the
// surface (a step) belong to it. APIERR_NOTSUPPORTED unless the surface
// covers no point of the plan twice (every vertical line meets op in one interval) and its
// boundary is simple loops, or when z is not beyond op.
GSErrCode SweptBody(const Body& op, bool up, double z, Body* out);

// The target minus (or plus, add) the operator, both closed; APIERR_NOTSUPPORTED when the
// boolean cannot be formed (open or self-intersecting input, a non-manifold result). The result
// keeps the materials of the polygons its faces come from; when its faces are all facing up,
// vertical, or facing down at the target's bottomZ (every vertical line meets it in one interval
// from that bottom), its top polygons (those facing up) come first and topCount counts them.
GSErrCode BodyBoolean(const Body& target, const Body& op, bool add, Body* out);
// The part of a that lies inside b, both closed; errors as BodyBoolean.
GSErrCode BodyIntersection(const Body& a, const Body& b, Body* out);
// The target after a solid operation through the general boolean: 'SADD' adds op; 'SSUU'
// subtracts op swept upward past the target, 'SSUD' op swept downward past it (SweptBody).
GSErrCode LinkBoolean(const Body& target, const Body& op, Int32 operation, Body* out);
// General booleans formed since the program started (tests and benchmarks count them).
UInt64 BooleanCount();
// Whether booleans on a target standing on its bottom corefine only its faces near the operator
// (the default; tests and benchmarks compare with the whole target's corefinement).
void UseLocalBooleans(bool local);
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
