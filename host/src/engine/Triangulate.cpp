// host/src/engine/Triangulate.cpp - constrained Delaunay triangulation of a surface (CGAL).
//
// The only file of the stand-in that includes CGAL. Points keep their z through the xy
// projection traits; predicates are exact. Constraints that would need a constructed crossing
// point are refused (the triangulation throws), so level lines crossing the outline or each
// other come back as APIERR_BADPOLYGON. Inside is decided by the parity of outline edges
// crossed from the infinite face; level lines do not count. With one contour, inside is what
// the flood from the infinite face does not reach, so only the outside is walked.
#include "Engine.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Projection_traits_xy_3.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>
#include <boost/iterator/transform_iterator.hpp>

#include <exception>
#include <vector>

namespace StandIn {

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Traits = CGAL::Projection_traits_xy_3<Kernel>;

struct FaceInfo {
    Int32 side[3] = {0, 0, 0};
    bool outline[3] = {false, false, false};
    Int8 nesting = -1;  // parity is what counts: 0 or 1 once reached
};

struct VertexIndex {
    Int32 value = -1;
};

using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<VertexIndex, Traits>;
using FaceInfoBase = CGAL::Triangulation_face_base_with_info_2<FaceInfo, Traits>;
using FaceBase = CGAL::Constrained_triangulation_face_base_2<Traits, FaceInfoBase>;
using Tds = CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>;
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<
    Traits, Tds, CGAL::No_constraint_intersection_requiring_constructions_tag>;
using Point = Traits::Point_2;

Point P(const API_Coord3D& c) { return Point(c.x, c.y, c.z); }

struct ToPoint {
    Point operator()(const API_Coord3D& c) const { return P(c); }
};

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

// Nesting parities by flood fill from the infinite face: crossing an outline edge flips it.
// outsideOnly: the flood stops at the outline.
void MarkNesting(Cdt& cdt, bool outsideOnly)
{
    std::vector<Cdt::Face_handle> level{cdt.infinite_face()};
    std::vector<Cdt::Face_handle> next;
    std::vector<Cdt::Face_handle> stack;
    for (Int8 nesting = 0; !level.empty(); nesting = Int8(1 - nesting)) {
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
                        if (!outsideOnly)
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
    cdt.insert(boost::make_transform_iterator(input.points.begin(), ToPoint{}),
               boost::make_transform_iterator(input.points.end(), ToPoint{}));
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
    const bool oneContour = corners.size() == 1;
    MarkNesting(cdt, oneContour);
    const auto inside = [&](Cdt::Face_handle f) {
        return oneContour ? f->info().nesting == -1 : f->info().nesting == 1;
    };

    // Vertices are numbered in the container's order (sequential in memory); those no inside
    // triangle uses (points outside the outline) are dropped afterwards.
    // Room for what the body adds (bottom copies, walls) without moving the lists again.
    Surface surface;
    const size_t room = cdt.number_of_vertices() / 16 + 16;
    surface.vertices.reserve(cdt.number_of_vertices() + room);
    for (auto v = cdt.finite_vertices_begin(); v != cdt.finite_vertices_end(); ++v) {
        v->info().value = Int32(surface.vertices.size());
        const Point& p = v->point();
        surface.vertices.push_back(API_Coord3D{p.x(), p.y(), p.z()});
    }
    surface.sides.reserve(cdt.number_of_faces() * 3 + 5 * room);
    surface.edges.reserve(cdt.number_of_vertices() * 3 + 2 * room);
    // The walk is bound by memory latency: neighbours and vertices of a face a few steps ahead
    // are fetched early.
    auto ahead = cdt.finite_faces_begin();
    for (int i = 0; i < 16 && ahead != cdt.finite_faces_end(); ++i)
        ++ahead;
    for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f) {
        if (ahead != cdt.finite_faces_end()) {
            for (int i = 0; i < 3; ++i) {
                __builtin_prefetch(&*ahead->neighbor(i), 1);
                __builtin_prefetch(&*ahead->vertex(i), 0);
            }
            ++ahead;
        }
        if (!inside(f))
            continue;
        const Int32 ids[3] = {f->vertex(0)->info().value, f->vertex(1)->info().value,
                              f->vertex(2)->info().value};
        // Side k runs from vertex k to vertex k + 1: the edge across from vertex k + 2.
        for (int k = 0; k < 3; ++k) {
            const int opposite = (k + 2) % 3;
            Int32& mine = f->info().side[opposite];
            if (mine == 0) {
                surface.edges.push_back({ids[k], ids[(k + 1) % 3]});
                mine = Int32(surface.edges.size());
                const Cdt::Face_handle n = f->neighbor(opposite);
                if (inside(n))
                    n->info().side[n->index(f)] = -mine;
                else
                    surface.boundary.push_back(mine);
            }
            surface.sides.push_back(mine);
        }
    }
    // Drop the vertices no edge uses.
    std::vector<Int32> used(surface.vertices.size(), -1);
    for (const auto& e : surface.edges)
        used[size_t(e[0])] = used[size_t(e[1])] = 0;
    Int32 kept = 0;
    for (Int32& u : used)
        if (u == 0)
            u = kept++;
    if (size_t(kept) < surface.vertices.size()) {
        for (size_t i = 0; i < used.size(); ++i)
            if (used[i] >= 0)
                surface.vertices[size_t(used[i])] = surface.vertices[i];
        surface.vertices.resize(size_t(kept));
        for (auto& e : surface.edges)
            e = {used[size_t(e[0])], used[size_t(e[1])]};
    }
    if (surface.sides.empty())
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
