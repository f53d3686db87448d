// host/src/runtime/PartModel.h - a library part's 3D model in its own coordinates, and its binary form.
//
// A model is bodies of indexed vertices: the triangles of the top surface (what faces up, the
// surface contour lines are drawn from), the other polygons (walls, bottoms, faces of other
// bodies) and loose edges (lines without a face). The binary form is what a part saved from
// the 3D window keeps in its section '3DBN': "GXMD", version 1, the body count, then per body
// five counts (vertices, top triangles, polygons, polygon corners, loose edges) and the arrays
// in that order: vertices (x, y, z doubles), top triangles (three vertex indices), their
// materials (16-bit), each polygon's corner count, the polygons' materials, the corners
// (vertex indices), the loose edges (two vertex indices). Little-endian throughout.
#pragma once

#include "Engine.h"
#include "HostElements.h"
#include "PartFile.h"

#include <array>
#include <string>
#include <vector>

namespace StandIn {

constexpr UInt32 kModelSection = (UInt32('3') << 24) | (UInt32('D') << 16) |
                                 (UInt32('B') << 8) | UInt32('N');

struct ModelBody {
    std::vector<API_Coord3D> vertices;
    std::vector<std::array<UInt32, 3>> top;  // counter-clockwise seen from above
    std::vector<Int16> topMaterials;         // one per top triangle
    std::vector<UInt32> polygonEnds;         // polygon k: corners [ends[k - 1], ends[k])
    std::vector<UInt32> corners;
    std::vector<Int16> polygonMaterials;
    std::vector<std::array<UInt32, 2>> edges;  // loose edges

    size_t PolygonCount() const { return polygonEnds.size(); }
    bool Empty() const { return top.empty() && polygonEnds.empty() && edges.empty(); }
};

struct PartModel {
    std::vector<ModelBody> bodies;
};

// An affine map of part coordinates: x' = m[0..2] . (x, y, z) + m[3], and so on per row.
struct Transform3D {
    double m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

    API_Coord3D Apply(const API_Coord3D& p) const;
    // This map after other: (this * other)(p) = this(other(p)).
    Transform3D Then(const Transform3D& other) const;
    double Determinant() const;
};

// The body moved by t; a map that mirrors (negative determinant) reverses the polygons, so
// they keep facing out. Top triangles that no longer face up join the other polygons.
ModelBody TransformBody(const ModelBody& body, const Transform3D& t);

PartFile::Bytes WriteModel(const PartModel& model);
// False with *error set for bytes that are not a whole, sound model: counts beyond the bytes
// there, vertex indices out of range, polygons of fewer than three corners, coordinates that
// are not finite, bytes left over.
bool ReadModel(const PartFile::Bytes& data, PartModel* model, std::string* error);

// An engine body as a model body: its top polygons (the first topCount, else those facing up)
// as top triangles (fans of their corners), the rest as polygons; the spare vertex is dropped.
// materials false gives every polygon material 0.
ModelBody ModelFromBody(const Body& body, bool materials);
// The model's bodies as one engine body: edges shared by the polygons that run along them,
// loose edges as edges of no polygon, the spare vertex at the end. No top count: a part's body
// does not stand on a known bottom.
Body BodyFromModel(const PartModel& model);

}  // namespace StandIn
