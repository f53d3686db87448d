// host/src/engine/Engine.h - the model engine's bodies and the triangulation behind them.
#pragma once

#include "Host3D.h"

#include <array>
#include <memory>
#include <vector>

namespace StandIn {

// What a surface is formed from: contours (the first outer, the others holes; corners without
// the closing repeat), single level points and level lines; z is carried, not used in plan.
struct SurfaceInput {
    std::vector<std::vector<API_Coord3D>> contours;
    std::vector<API_Coord3D> points;
    std::vector<std::vector<API_Coord3D>> lines;
};

// The triangles inside the contours. Edges hold 0-based vertex indices; a triangle's sides run
// counter-clockwise seen from above, each a signed 1-based edge index (negative: the side runs
// from the edge's second vertex to its first); boundary lists the sides with no triangle
// across, as the inside runs along them.
struct Surface {
    std::vector<API_Coord3D> vertices;
    std::vector<std::array<Int32, 2>> edges;
    std::vector<std::array<Int32, 3>> triangleSides;
    std::vector<Int32> boundary;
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
    double volume = 0.0;
    // Bodies standing on a flat bottom (meshes, slabs and their cuts): the first topCount
    // polygons are the top surface's, bottomZ the bottom's level.
    Int32 topCount = 0;
    double bottomZ = 0.0;

    size_t PgonCount() const { return pgonMaterial.size(); }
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
Body PrismBody(const Surface& surface, double bottomZ, PrismMaterials materials);
// Volume by the divergence theorem, about the first vertex.
double BodyVolume(const Body& body);

}  // namespace StandIn
