// host/src/engine/Boolean.cpp - the general solid boolean of two bodies (CGAL corefinement).
//
// Bodies become triangle meshes of exact points with each face's material; the corefinement's
// visitor hands a split face's material to its pieces and a copied face's to its copy, so the
// result's triangles keep the materials of the polygons they come from. Coordinates are rounded
// from the exact points; the result's faces are classified from them (walls rounded off their
// plane count as vertical): when each faces up, is vertical, or faces down at the target's
// bottom, the body stands on that bottom with the faces facing up as its top.
#include "Engine.h"

#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Polygon_mesh_processing/triangulate_faces.h>
#include <CGAL/Surface_mesh.h>

#include <cmath>
#include <exception>
#include <vector>

namespace StandIn {

namespace {

using Kernel = CGAL::Exact_predicates_exact_constructions_kernel;
using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;
using Face = Mesh::Face_index;
using MaterialMap = Mesh::Property_map<Face, Int16>;
namespace PMP = CGAL::Polygon_mesh_processing;

UInt64 booleans = 0;

MaterialMap Materials(Mesh& mesh) { return mesh.add_property_map<Face, Int16>("f:material", 0).first; }

// Pieces of a triangulated polygon take its material.
struct TriangulationVisitor : PMP::Triangulate_faces::Default_visitor<Mesh> {
    MaterialMap materials;
    Int16 current = 0;
    void before_subface_creations(Face f) { current = materials[f]; }
    void after_subface_created(Face f) { materials[f] = current; }
};

// Pieces of a split face take its material, copies the original's.
struct CorefinementVisitor : PMP::Corefinement::Default_visitor<Mesh> {
    Mesh* meshes[3];
    MaterialMap materials[3];
    Int16 current = 0;
    MaterialMap& Of(const Mesh& m)
    {
        return materials[&m == meshes[0] ? 0 : &m == meshes[1] ? 1 : 2];
    }
    void before_subface_creations(Face f, Mesh& m) { current = Of(m)[f]; }
    void after_subface_created(Face f, Mesh& m) { Of(m)[f] = current; }
    void after_face_copy(Face from, const Mesh& source, Face to, Mesh& target)
    {
        Of(target)[to] = Of(source)[from];
    }
};

bool ToMesh(const Body& body, Mesh* mesh)
{
    std::vector<Mesh::Vertex_index> at(body.vertices.size());
    std::vector<bool> used(body.vertices.size(), false);
    for (const auto& e : body.edges)
        used[size_t(e[0] - 1)] = used[size_t(e[1] - 1)] = true;
    for (size_t i = 0; i < body.vertices.size(); ++i)
        if (used[i])
            at[i] = mesh->add_vertex(
                Kernel::Point_3(body.vertices[i].x, body.vertices[i].y, body.vertices[i].z));
    MaterialMap materials = Materials(*mesh);
    std::vector<Mesh::Vertex_index> loop;
    for (size_t k = 0; k < body.PgonCount(); ++k) {
        loop.clear();
        for (Int32 i = body.pgonFirst[k]; i < body.pgonFirst[k + 1]; ++i)
            loop.push_back(at[size_t(body.StartOf(body.pedges[size_t(i)]))]);
        const Face f = mesh->add_face(loop);
        if (f == Mesh::null_face())
            return false;
        materials[f] = body.pgonMaterial[k];
    }
    TriangulationVisitor visitor;
    visitor.materials = materials;
    return PMP::triangulate_faces(*mesh, CGAL::parameters::visitor(visitor));
}

// The nearest double of a coordinate: exact points (the corefinement's constructions) are
// evaluated, so points on a plane x = c (a wall) keep x = c.
double ToDouble(const Kernel::FT& v)
{
    const auto approx = v.approx();
    return approx.inf() == approx.sup() ? approx.inf() : CGAL::to_double(CGAL::exact(v));
}

// How a face lies, from its double corners: facing up (1), down (-1), or vertical (0, its plan
// area within 1e-6 of its area, as walls are after rounding).
int Facing(const API_Coord3D& p, const API_Coord3D& q, const API_Coord3D& r)
{
    const double ux = q.x - p.x, uy = q.y - p.y, uz = q.z - p.z;
    const double vx = r.x - p.x, vy = r.y - p.y, vz = r.z - p.z;
    const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    const double tolerance = 1e-6 * std::sqrt(nx * nx + ny * ny + nz * nz);
    return nz > tolerance ? 1 : nz < -tolerance ? -1 : 0;
}

Body FromMesh(const Mesh& mesh, double bottomZ)
{
    Body body;
    std::vector<Int32> index(mesh.number_of_vertices() + mesh.number_of_removed_vertices(), 0);
    for (Mesh::Vertex_index v : mesh.vertices()) {
        const Kernel::Point_3& p = mesh.point(v);
        body.vertices.push_back(API_Coord3D{ToDouble(p.x()), ToDouble(p.y()), ToDouble(p.z())});
        index[size_t(v)] = Int32(body.vertices.size());
    }
    std::vector<Int32> edgeOf(mesh.number_of_edges() + mesh.number_of_removed_edges(), 0);
    for (Mesh::Edge_index e : mesh.edges()) {
        const Mesh::Halfedge_index h = mesh.halfedge(e, 0);
        body.edges.push_back({index[size_t(mesh.source(h))], index[size_t(mesh.target(h))]});
        edgeOf[size_t(e)] = Int32(body.edges.size());
    }
    const auto at = [&](Mesh::Vertex_index v) -> const API_Coord3D& {
        return body.vertices[size_t(index[size_t(v)] - 1)];
    };
    // Faces facing up first, when the others are vertical or lie on the bottom.
    const auto materials = mesh.property_map<Face, Int16>("f:material");
    std::vector<int> facing(mesh.number_of_faces() + mesh.number_of_removed_faces(), 0);
    std::vector<Face> top, rest;
    bool standing = true;
    for (Face f : mesh.faces()) {
        const Mesh::Halfedge_index h = mesh.halfedge(f);
        const API_Coord3D& p = at(mesh.source(h));
        const API_Coord3D& q = at(mesh.target(h));
        const API_Coord3D& r = at(mesh.target(mesh.next(h)));
        const int o = Facing(p, q, r);
        facing[size_t(f)] = o;
        (o > 0 ? top : rest).push_back(f);
        if (o < 0)
            standing = standing && p.z == bottomZ && q.z == bottomZ && r.z == bottomZ;
    }
    if (standing) {
        body.topCount = Int32(top.size());
        // Steps: the top's sides whose face across is vertical and rises above them.
        for (Face f : top)
            for (Mesh::Halfedge_index h : CGAL::halfedges_around_face(mesh.halfedge(f), mesh)) {
                const Mesh::Halfedge_index across = mesh.opposite(h);
                const Face g = mesh.face(across);
                if (g == Mesh::null_face() || facing[size_t(g)] != 0)
                    continue;
                const API_Coord3D& p = at(mesh.source(h));
                const API_Coord3D& q = at(mesh.target(h));
                const API_Coord3D& r = at(mesh.target(mesh.next(across)));
                const double dx = q.x - p.x, dy = q.y - p.y, len2 = dx * dx + dy * dy;
                if (len2 == 0.0)
                    continue;
                const double t = ((r.x - p.x) * dx + (r.y - p.y) * dy) / len2;
                if (r.z > p.z + t * (q.z - p.z) + 1e-9 * (1.0 + std::fabs(r.z)))
                    body.steps.push_back({API_Coord{p.x, p.y}, API_Coord{q.x, q.y}});
            }
    } else {
        top.insert(top.end(), rest.begin(), rest.end());
        rest.clear();
    }
    for (const std::vector<Face>* faces : {&top, &rest})
        for (Face f : *faces) {
            for (Mesh::Halfedge_index h : CGAL::halfedges_around_face(mesh.halfedge(f), mesh)) {
                const Int32 e = edgeOf[size_t(mesh.edge(h))];
                const bool forward = mesh.halfedge(mesh.edge(h), 0) == h;
                body.pedges.push_back(forward ? e : -e);
            }
            body.pgonFirst.push_back(Int32(body.pedges.size()));
            body.pgonMaterial.push_back(materials.second ? materials.first[f] : Int16(0));
        }
    body.bottomZ = bottomZ;
    SetBoxAndSpare(&body);
    return body;
}

enum class Op { Difference, Union, Intersection };

GSErrCode Compute(const Body& a, const Body& b, Op op, Body* out)
{
    ++booleans;
    try {
        Mesh ma, mb, result;
        if (!ToMesh(a, &ma) || !ToMesh(b, &mb))
            return APIERR_NOTSUPPORTED;
        CorefinementVisitor visitor;
        visitor.meshes[0] = &ma, visitor.meshes[1] = &mb, visitor.meshes[2] = &result;
        visitor.materials[0] = Materials(ma), visitor.materials[1] = Materials(mb);
        visitor.materials[2] = Materials(result);
        const auto np = CGAL::parameters::visitor(visitor);
        bool ok = false;
        switch (op) {
        case Op::Difference: ok = PMP::corefine_and_compute_difference(ma, mb, result, np); break;
        case Op::Union: ok = PMP::corefine_and_compute_union(ma, mb, result, np); break;
        case Op::Intersection:
            ok = PMP::corefine_and_compute_intersection(ma, mb, result, np);
            break;
        }
        if (!ok)
            return APIERR_NOTSUPPORTED;
        *out = FromMesh(result, a.bottomZ);
        return NoError;
    } catch (const std::exception&) {
        return APIERR_NOTSUPPORTED;
    }
}

}  // namespace

UInt64 BooleanCount() { return booleans; }

GSErrCode BodyIntersection(const Body& a, const Body& b, Body* out)
{
    return Compute(a, b, Op::Intersection, out);
}

GSErrCode BodyBoolean(const Body& target, const Body& op, bool add, Body* out)
{
    return Compute(target, op, add ? Op::Union : Op::Difference, out);
}

}  // namespace StandIn
