// host/src/engine/Boolean.cpp - the general solid boolean of two bodies (CGAL corefinement).
//
// Bodies become triangle meshes of exact points; the corefinement's result comes back as a body
// of triangles with its own edges (materials and the top-surface description are not kept).
#include "Engine.h"

#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Polygon_mesh_processing/triangulate_faces.h>
#include <CGAL/Surface_mesh.h>

#include <exception>
#include <vector>

namespace StandIn {

namespace {

using Kernel = CGAL::Exact_predicates_exact_constructions_kernel;
using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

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
    std::vector<Mesh::Vertex_index> loop;
    for (size_t k = 0; k < body.PgonCount(); ++k) {
        loop.clear();
        for (Int32 i = body.pgonFirst[k]; i < body.pgonFirst[k + 1]; ++i)
            loop.push_back(at[size_t(body.StartOf(body.pedges[size_t(i)]))]);
        if (mesh->add_face(loop) == Mesh::null_face())
            return false;
    }
    return PMP::triangulate_faces(*mesh);
}

Body FromMesh(const Mesh& mesh, double bottomZ)
{
    Body body;
    std::vector<Int32> index(mesh.number_of_vertices() + mesh.number_of_removed_vertices(), 0);
    for (Mesh::Vertex_index v : mesh.vertices()) {
        const Kernel::Point_3& p = mesh.point(v);
        body.vertices.push_back(
            API_Coord3D{CGAL::to_double(p.x()), CGAL::to_double(p.y()), CGAL::to_double(p.z())});
        index[size_t(v)] = Int32(body.vertices.size());
    }
    std::vector<Int32> edgeOf(mesh.number_of_edges() + mesh.number_of_removed_edges(), 0);
    for (Mesh::Edge_index e : mesh.edges()) {
        const Mesh::Halfedge_index h = mesh.halfedge(e, 0);
        body.edges.push_back({index[size_t(mesh.source(h))], index[size_t(mesh.target(h))]});
        edgeOf[size_t(e)] = Int32(body.edges.size());
    }
    for (Mesh::Face_index f : mesh.faces()) {
        for (Mesh::Halfedge_index h : CGAL::halfedges_around_face(mesh.halfedge(f), mesh)) {
            const Int32 e = edgeOf[size_t(mesh.edge(h))];
            const bool forward = mesh.halfedge(mesh.edge(h), 0) == h;
            body.pedges.push_back(forward ? e : -e);
        }
        body.pgonFirst.push_back(Int32(body.pedges.size()));
        body.pgonMaterial.push_back(0);
    }
    body.bottomZ = bottomZ;
    if (body.vertices.empty())
        return body;
    API_Box3D& b = body.box;
    b = API_Box3D{1e308, 1e308, 1e308, -1e308, -1e308, -1e308};
    API_Coord3D lowest = body.vertices.front();
    for (const API_Coord3D& v : body.vertices) {
        b.xMin = std::min(b.xMin, v.x), b.yMin = std::min(b.yMin, v.y);
        b.zMin = std::min(b.zMin, v.z), b.xMax = std::max(b.xMax, v.x);
        b.yMax = std::max(b.yMax, v.y), b.zMax = std::max(b.zMax, v.z);
        if (v.z < lowest.z)
            lowest = v;
    }
    body.vertices.push_back(lowest);  // the spare vertex
    return body;
}

enum class Op { Difference, Union, Intersection };

GSErrCode Compute(const Body& a, const Body& b, Op op, Body* out)
{
    try {
        Mesh ma, mb, result;
        if (!ToMesh(a, &ma) || !ToMesh(b, &mb))
            return APIERR_NOTSUPPORTED;
        bool ok = false;
        switch (op) {
        case Op::Difference: ok = PMP::corefine_and_compute_difference(ma, mb, result); break;
        case Op::Union: ok = PMP::corefine_and_compute_union(ma, mb, result); break;
        case Op::Intersection: ok = PMP::corefine_and_compute_intersection(ma, mb, result); break;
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

GSErrCode BodyIntersection(const Body& a, const Body& b, Body* out)
{
    return Compute(a, b, Op::Intersection, out);
}

GSErrCode BodyBoolean(const Body& target, const Body& op, bool add, Body* out)
{
    return Compute(target, op, add ? Op::Union : Op::Difference, out);
}

}  // namespace StandIn
