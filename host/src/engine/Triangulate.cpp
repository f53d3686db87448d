// host/src/engine/Triangulate.cpp - constrained Delaunay triangulation of a surface (CGAL).
//
// The only file of the stand-in that includes CGAL. Points keep their z through the xy
// projection traits; predicates are exact. Constraints that would need a constructed crossing
// point are refused (the triangulation throws), so level lines crossing the outline or each
// other come back as APIERR_BADPOLYGON. Inside is decided by the parity of outline edges
// crossed from the infinite face; level lines do not count.
#include "Engine.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Projection_traits_xy_3.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <exception>
#include <vector>

namespace StandIn {

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Traits = CGAL::Projection_traits_xy_3<Kernel>;

struct FaceInfo {
    Int32 side[3] = {0, 0, 0};
    bool outline[3] = {false, false, false};
    Int32 nesting = -1;
};

using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<Int32, Traits>;
using FaceInfoBase = CGAL::Triangulation_face_base_with_info_2<FaceInfo, Traits>;
using FaceBase = CGAL::Constrained_triangulation_face_base_2<Traits, FaceInfoBase>;
using Tds = CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>;
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<
    Traits, Tds, CGAL::No_constraint_intersection_requiring_constructions_tag>;
using Point = Traits::Point_2;

Point P(const API_Coord3D& c) { return Point(c.x, c.y, c.z); }

// Marks the sub-edges of the outline segment a-b.
void MarkOutline(Cdt& cdt, Cdt::Vertex_handle a, Cdt::Vertex_handle b)
{
    Cdt::Vertex_handle at = a;
    while (at != b) {
        Cdt::Vertex_handle next;
        Cdt::Face_handle face;
        int i = 0;
        if (!cdt.includes_edge(at, b, next, face, i))
            return;
        face->info().outline[i] = true;
        const Cdt::Face_handle across = face->neighbor(i);
        across->info().outline[across->index(face)] = true;
        at = next;
    }
}

// Nesting levels by flood fill from the infinite face: crossing an outline edge adds one.
void MarkNesting(Cdt& cdt)
{
    std::vector<Cdt::Face_handle> level{cdt.infinite_face()};
    std::vector<Cdt::Face_handle> next;
    std::vector<Cdt::Face_handle> stack;
    for (Int32 nesting = 0; !level.empty(); ++nesting) {
        next.clear();
        for (Cdt::Face_handle start : level) {
            if (start->info().nesting != -1)
                continue;
            start->info().nesting = nesting;
            stack.assign(1, start);
            while (!stack.empty()) {
                const Cdt::Face_handle f = stack.back();
                stack.pop_back();
                for (int i = 0; i < 3; ++i) {
                    const Cdt::Face_handle n = f->neighbor(i);
                    if (n->info().nesting != -1)
                        continue;
                    if (f->info().outline[i]) {
                        next.push_back(n);
                    } else {
                        n->info().nesting = nesting;
                        stack.push_back(n);
                    }
                }
            }
        }
        level.swap(next);
    }
}

GSErrCode Triangulate(const SurfaceInput& input, Surface* out)
{
    Cdt cdt;
    std::vector<std::vector<Cdt::Vertex_handle>> corners;
    for (const auto& contour : input.contours) {
        corners.emplace_back();
        for (const API_Coord3D& c : contour)
            corners.back().push_back(cdt.insert(P(c)));
    }
    std::vector<Point> points;
    points.reserve(input.points.size());
    for (const API_Coord3D& c : input.points)
        points.push_back(P(c));
    cdt.insert(points.begin(), points.end());
    for (const auto& line : input.lines)
        for (size_t i = 1; i < line.size(); ++i)
            cdt.insert_constraint(P(line[i - 1]), P(line[i]));
    for (const auto& contour : corners)
        for (size_t i = 0; i < contour.size(); ++i)
            cdt.insert_constraint(contour[i], contour[(i + 1) % contour.size()]);
    if (cdt.dimension() != 2)
        return APIERR_BADPOLYGON;
    for (const auto& contour : corners)
        for (size_t i = 0; i < contour.size(); ++i)
            MarkOutline(cdt, contour[i], contour[(i + 1) % contour.size()]);
    MarkNesting(cdt);

    Surface surface;
    surface.vertices.reserve(cdt.number_of_vertices());
    surface.triangleSides.reserve(cdt.number_of_faces());
    surface.edges.reserve(cdt.number_of_vertices() * 3);
    for (auto v = cdt.finite_vertices_begin(); v != cdt.finite_vertices_end(); ++v)
        v->info() = -1;
    for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f) {
        if (f->info().nesting % 2 != 1)
            continue;
        for (int i = 0; i < 3; ++i) {
            const Cdt::Vertex_handle v = f->vertex(i);
            if (v->info() < 0) {
                v->info() = Int32(surface.vertices.size());
                const Point& p = v->point();
                surface.vertices.push_back(API_Coord3D{p.x(), p.y(), p.z()});
            }
        }
        // Side k runs from vertex k to vertex k + 1: the edge across from vertex k + 2.
        std::array<Int32, 3> sides{};
        for (int k = 0; k < 3; ++k) {
            const int opposite = (k + 2) % 3;
            Int32& mine = f->info().side[opposite];
            if (mine == 0) {
                surface.edges.push_back({f->vertex(k)->info(), f->vertex((k + 1) % 3)->info()});
                mine = Int32(surface.edges.size());
                const Cdt::Face_handle n = f->neighbor(opposite);
                if (!cdt.is_infinite(n) && n->info().nesting % 2 == 1)
                    n->info().side[n->index(f)] = -mine;
                else
                    surface.boundary.push_back(mine);
            }
            sides[size_t(k)] = mine;
        }
        surface.triangleSides.push_back(sides);
    }
    if (surface.triangleSides.empty())
        return APIERR_BADPOLYGON;
    *out = std::move(surface);
    return NoError;
}

}  // namespace

GSErrCode TriangulateSurface(const SurfaceInput& input, Surface* surface)
{
    try {
        return Triangulate(input, surface);
    } catch (const std::exception&) {
        return APIERR_BADPOLYGON;
    }
}

}  // namespace StandIn
