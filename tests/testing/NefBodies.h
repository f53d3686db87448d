// tests/testing/NefBodies.h - the engine's bodies as CGAL Nef polyhedra, for exact oracles.
//
// For the engine's tests, which alone build CGAL's Nef polyhedra.
#pragma once

#include "Engine.h"

#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Nef_polyhedron_3.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/boost/graph/convert_nef_polyhedron_to_polygon_mesh.h>
#include <gtest/gtest.h>

#include <vector>

namespace nef_bodies {

using Kernel = CGAL::Exact_predicates_exact_constructions_kernel;
using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;
using Nef = CGAL::Nef_polyhedron_3<Kernel>;

// The body's polygons (its spare vertex left out) as a Nef polyhedron.
inline Nef NefOf(const StandIn::Body& body)
{
    Mesh mesh;
    std::vector<Mesh::Vertex_index> at;
    for (size_t i = 0; i + 1 < body.vertices.size(); ++i)
        at.push_back(mesh.add_vertex(
            Kernel::Point_3(body.vertices[i].x, body.vertices[i].y, body.vertices[i].z)));
    for (size_t k = 0; k < body.PgonCount(); ++k) {
        std::vector<Mesh::Vertex_index> loop;
        for (Int32 i = body.pgonFirst[k]; i < body.pgonFirst[k + 1]; ++i)
            loop.push_back(at[size_t(body.StartOf(body.pedges[size_t(i)]))]);
        EXPECT_NE(mesh.add_face(loop), Mesh::null_face());
    }
    return Nef(mesh);
}

// The volume of a Nef polyhedron, through its polygon mesh.
inline double NefVolume(const Nef& nef, Mesh* mesh = nullptr)
{
    Mesh own;
    Mesh& out = mesh != nullptr ? *mesh : own;
    CGAL::convert_nef_polyhedron_to_polygon_mesh(nef, out, true);
    return CGAL::to_double(CGAL::Polygon_mesh_processing::volume(out));
}

}  // namespace nef_bodies
