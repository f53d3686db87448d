// host/src/engine/Boolean.cpp - the general solid boolean of two bodies (CGAL corefinement).
//
// Bodies become triangle meshes of exact points with each face's material; the corefinement's
// visitor hands a split face's material to its pieces and a copied face's to its copy, so the
// result's triangles keep the materials of the polygons they come from. Coordinates are rounded
// from the exact points, and the points that rounding changes are kept with the result for the
// next boolean on it (a rounded result can intersect itself). The result's faces are classified
// from the exact points: when each faces up, is vertical, or faces down at the target's bottom,
// the body stands on that bottom with the faces facing up as its top. On such a target only the
// faces near the operator take part (the local boolean below).
#include "Engine.h"

#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Projection_traits_xy_3.h>
#include <CGAL/Polygon_mesh_processing/triangulate_faces.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace StandIn {

using Kernel = CGAL::Exact_predicates_exact_constructions_kernel;

struct ExactPoints {
    std::unordered_map<Int32, Kernel::Point_3> at;  // vertex (0-based) -> its exact point
};

namespace {

using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;
using Face = Mesh::Face_index;
namespace PMP = CGAL::Polygon_mesh_processing;

UInt64 booleans = 0;
bool localBooleans = true;

// A face's tag: its material, and whether it closes a local part (Local below).
using TagMap = Mesh::Property_map<Face, Int32>;
constexpr Int32 kClosure = 1 << 16;

Int32 Tag(Int16 material, bool closure) { return Int32(UInt16(material)) | (closure ? kClosure : 0); }
Int16 MaterialOf(Int32 tag) { return Int16(UInt16(UInt32(tag) & 0xFFFFu)); }

TagMap Tags(Mesh& mesh) { return mesh.add_property_map<Face, Int32>("f:tag", 0).first; }

// Pieces of a triangulated polygon take its tag.
struct TriangulationVisitor : PMP::Triangulate_faces::Default_visitor<Mesh> {
    TagMap tags;
    Int32 current = 0;
    void before_subface_creations(Face f) { current = tags[f]; }
    void after_subface_created(Face f) { tags[f] = current; }
};

// Pieces of a split face take its tag, copies the original's.
struct CorefinementVisitor : PMP::Corefinement::Default_visitor<Mesh> {
    Mesh* meshes[3];
    TagMap tags[3];
    Int32 current = 0;
    TagMap& Of(const Mesh& m) { return tags[&m == meshes[0] ? 0 : &m == meshes[1] ? 1 : 2]; }
    void before_subface_creations(Face f, Mesh& m) { current = Of(m)[f]; }
    void after_subface_created(Face f, Mesh& m) { Of(m)[f] = current; }
    void after_face_copy(Face from, const Mesh& source, Face to, Mesh& target)
    {
        Of(target)[to] = Of(source)[from];
    }
};

// The triangulated mesh of polygons: loop(k, &corners) gives polygon k's corners (0-based
// vertex indices, outward-oriented) and returns its tag; vertices used are added in index order.
template <typename Loop>
bool BuildMesh(const std::vector<API_Coord3D>& vertices, const ExactPoints* exact, size_t polygons,
               Loop loop, Mesh* mesh)
{
    std::vector<std::vector<Int32>> loops(polygons);
    std::vector<Int32> tags(polygons);
    std::vector<Mesh::Vertex_index> at(vertices.size());
    std::vector<bool> used(vertices.size(), false);
    for (size_t k = 0; k < polygons; ++k) {
        tags[k] = loop(k, &loops[k]);
        for (Int32 v : loops[k])
            used[size_t(v)] = true;
    }
    for (size_t i = 0; i < vertices.size(); ++i) {
        if (!used[i])
            continue;
        const auto it = exact ? exact->at.find(Int32(i)) : decltype(exact->at.end()){};
        at[i] = mesh->add_vertex(exact && it != exact->at.end()
                                     ? it->second
                                     : Kernel::Point_3(vertices[i].x, vertices[i].y, vertices[i].z));
    }
    TagMap tagOf = Tags(*mesh);
    std::vector<Mesh::Vertex_index> corners;
    for (size_t k = 0; k < polygons; ++k) {
        corners.clear();
        for (Int32 v : loops[k])
            corners.push_back(at[size_t(v)]);
        const Face f = mesh->add_face(corners);
        if (f == Mesh::null_face())
            return false;
        tagOf[f] = tags[k];
    }
    TriangulationVisitor visitor;
    visitor.tags = tagOf;
    return PMP::triangulate_faces(*mesh, CGAL::parameters::visitor(visitor));
}

bool ToMesh(const Body& body, Mesh* mesh)
{
    return BuildMesh(body.vertices, body.exact.get(), body.PgonCount(),
                     [&](size_t k, std::vector<Int32>* corners) {
                         for (Int32 i = body.pgonFirst[k]; i < body.pgonFirst[k + 1]; ++i)
                             corners->push_back(body.StartOf(body.pedges[size_t(i)]));
                         return Tag(body.pgonMaterial[k], false);
                     },
                     mesh);
}

// The nearest double of a coordinate: exact points (the corefinement's constructions) are
// evaluated, so points on a plane x = c (a wall) keep x = c; rounded tells whether it differs.
double ToDouble(const Kernel::FT& v, bool* rounded)
{
    const auto approx = v.approx();
    if (approx.inf() == approx.sup()) {
        *rounded = false;
        return approx.inf();
    }
    const double d = CGAL::to_double(CGAL::exact(v));
    *rounded = !(v == Kernel::FT(d));
    return d;
}

// How a face lies, exactly: facing up (1), down (-1), or vertical (0) by the orientation of its
// corners in plan.
int Facing(const Mesh& mesh, Face f)
{
    const Mesh::Halfedge_index h = mesh.halfedge(f);
    const auto orientation = CGAL::Projection_traits_xy_3<Kernel>().orientation_2_object();
    const CGAL::Orientation o = orientation(mesh.point(mesh.source(h)), mesh.point(mesh.target(h)),
                                            mesh.point(mesh.target(mesh.next(h))));
    return o == CGAL::LEFT_TURN ? 1 : o == CGAL::RIGHT_TURN ? -1 : 0;
}

// The top's sides whose face across is vertical and rises above them (the foot of a carved
// wall), as plan segments; skip(g) leaves out faces that are not the body's.
template <typename At, typename Skip>
void AddSteps(const Mesh& mesh, const std::vector<Face>& top, const std::vector<int>& facing,
              At at, Skip skip, std::vector<std::array<API_Coord, 2>>* steps)
{
    for (Face f : top)
        for (Mesh::Halfedge_index h : CGAL::halfedges_around_face(mesh.halfedge(f), mesh)) {
            const Mesh::Halfedge_index across = mesh.opposite(h);
            const Face g = mesh.face(across);
            if (g == Mesh::null_face() || facing[size_t(g)] != 0 || skip(g))
                continue;
            const API_Coord3D& p = at(mesh.source(h));
            const API_Coord3D& q = at(mesh.target(h));
            const API_Coord3D& r = at(mesh.target(mesh.next(across)));
            const double dx = q.x - p.x, dy = q.y - p.y, len2 = dx * dx + dy * dy;
            if (len2 == 0.0)
                continue;
            const double t = ((r.x - p.x) * dx + (r.y - p.y) * dy) / len2;
            if (r.z > p.z + t * (q.z - p.z) + 1e-9 * (1.0 + std::fabs(r.z)))
                steps->push_back({API_Coord{p.x, p.y}, API_Coord{q.x, q.y}});
        }
}

// The mesh's points as doubles; rounded marks those that are not the points themselves.
std::vector<API_Coord3D> RoundedPoints(const Mesh& mesh, std::vector<char>* rounded)
{
    const size_t n = mesh.number_of_vertices() + mesh.number_of_removed_vertices();
    std::vector<API_Coord3D> points(n);
    rounded->assign(n, 0);
    for (Mesh::Vertex_index v : mesh.vertices()) {
        const Kernel::Point_3& p = mesh.point(v);
        bool rx = false, ry = false, rz = false;
        points[size_t(v)] = API_Coord3D{ToDouble(p.x(), &rx), ToDouble(p.y(), &ry), ToDouble(p.z(), &rz)};
        (*rounded)[size_t(v)] = rx || ry || rz;
    }
    return points;
}

bool AtLevel(const Mesh& mesh, Face f, double z)
{
    const Kernel::FT level(z);
    for (Mesh::Vertex_index v : CGAL::vertices_around_face(mesh.halfedge(f), mesh))
        if (mesh.point(v).z() != level)
            return false;
    return true;
}

// Whether the face's plan area is below a square millimetre: a sliver the corefinement leaves
// where two solids' faces meet at a grazing angle, facing up or down by its exact points alone.
// One facing down is no overhang a height could be read from.
bool Sliver(const Mesh& mesh, Face f, const std::vector<API_Coord3D>& points)
{
    const Mesh::Halfedge_index h0 = mesh.halfedge(f);
    const API_Coord3D& o = points[size_t(mesh.source(h0))];
    double twice = 0.0;
    for (Mesh::Halfedge_index h : CGAL::halfedges_around_face(h0, mesh)) {
        const API_Coord3D& a = points[size_t(mesh.source(h))];
        const API_Coord3D& b = points[size_t(mesh.target(h))];
        twice += (a.x - o.x) * (b.y - o.y) - (b.x - o.x) * (a.y - o.y);
    }
    return std::fabs(twice) < 2e-6;
}

Body FromMesh(const Mesh& mesh, double bottomZ)
{
    Body body;
    std::vector<char> rounded;
    const std::vector<API_Coord3D> points = RoundedPoints(mesh, &rounded);
    std::vector<Int32> index(points.size(), 0);
    auto exact = std::make_shared<ExactPoints>();
    for (Mesh::Vertex_index v : mesh.vertices()) {
        body.vertices.push_back(points[size_t(v)]);
        index[size_t(v)] = Int32(body.vertices.size());
        if (rounded[size_t(v)])
            exact->at.emplace(index[size_t(v)] - 1, mesh.point(v));
    }
    if (!exact->at.empty())
        body.exact = std::move(exact);
    std::vector<Int32> edgeOf(mesh.number_of_edges() + mesh.number_of_removed_edges(), 0);
    for (Mesh::Edge_index e : mesh.edges()) {
        const Mesh::Halfedge_index h = mesh.halfedge(e, 0);
        body.edges.push_back({index[size_t(mesh.source(h))], index[size_t(mesh.target(h))]});
        edgeOf[size_t(e)] = Int32(body.edges.size());
    }
    const auto at = [&](Mesh::Vertex_index v) -> const API_Coord3D& { return points[size_t(v)]; };
    // Faces facing up first, when the others are vertical or lie on the bottom.
    const auto tags = mesh.property_map<Face, Int32>("f:tag");
    std::vector<int> facing(mesh.number_of_faces() + mesh.number_of_removed_faces(), 0);
    std::vector<Face> top, rest;
    bool standing = true;
    for (Face f : mesh.faces()) {
        const int o = Facing(mesh, f);
        facing[size_t(f)] = o;
        (o > 0 ? top : rest).push_back(f);
        if (o < 0)
            standing = standing && (AtLevel(mesh, f, bottomZ) || Sliver(mesh, f, points));
    }
    if (standing) {
        body.topCount = Int32(top.size());
        AddSteps(mesh, top, facing, at, [](Face) { return false; }, &body.steps);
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
            body.pgonMaterial.push_back(tags.second ? MaterialOf(tags.first[f]) : Int16(0));
        }
    body.bottomZ = bottomZ;
    SetBoxAndSpare(&body);
    return body;
}

enum class Op { Difference, Union, Intersection };

// Whether the operator may go to the corefinement: closed, without self-intersections. (Targets
// are not checked: a terrain's prism is sound, and results keep their exact points; the check
// on exact constructions costs as much as the boolean.)
bool Valid(const Mesh& mesh) { return CGAL::is_closed(mesh) && !PMP::does_self_intersect(mesh); }

bool Corefine(Mesh& ma, Mesh& mb, Op op, Mesh* result)
{
    CorefinementVisitor visitor;
    visitor.meshes[0] = &ma, visitor.meshes[1] = &mb, visitor.meshes[2] = result;
    visitor.tags[0] = Tags(ma), visitor.tags[1] = Tags(mb), visitor.tags[2] = Tags(*result);
    const auto np = CGAL::parameters::visitor(visitor);
    switch (op) {
    case Op::Difference: return PMP::corefine_and_compute_difference(ma, mb, *result, np);
    case Op::Union: return PMP::corefine_and_compute_union(ma, mb, *result, np);
    case Op::Intersection: return PMP::corefine_and_compute_intersection(ma, mb, *result, np);
    }
    return false;
}

// --- the local boolean -------------------------------------------------------------------------
//
// A target standing on its bottom (topCount > 0) meets the operator only in its faces whose plan
// boxes meet the operator's. Those faces S, closed by a wall under each boundary side of S and a
// flat bottom under S a little below the target's (the closure), form a body whose boolean with
// the operator is the target's there: the walls lie outside the operator's plan box, and the
// operator (which reaches down to the target's bottom at most) stays above the closure's bottom.
// The result is the target's other faces unchanged and the local result's faces but the
// closure's, joined along S's boundary (its vertices and edges are the target's); an operator's
// face on the target's bottom is inside the local part and drops out, as the target's bottom
// covers it.
//
// S holds whole walls: a face of S with a corner on a vertical face brings in every face round
// that corner, so no boundary side of S is the foot or top of a wall and the walls under the
// boundary meet S only there. The plain boolean answers when S reaches the bottom (an outer
// wall, a hole), its boundary passes a corner twice or has more than one outer loop, the
// operator reaches the bottom (a subtraction) or below it, or the local result has a face facing
// down (a body that no longer stands on its bottom).

// The closure's bottom lies this far under the target's, so that an operator standing on the
// target's bottom (a fill) is inside the local part there and meets no face of it in a plane.
constexpr double kClosureDepth = 1.0;

struct PointKey {
    double x, y, z;
    bool operator==(const PointKey& o) const { return x == o.x && y == o.y && z == o.z; }
};

struct PointHash {
    size_t operator()(const PointKey& k) const
    {
        const auto bits = [](double v) {
            UInt64 b;
            v += 0.0;  // -0 as 0
            std::memcpy(&b, &v, sizeof(b));
            return b;
        };
        UInt64 h = bits(k.x) * 0x9E3779B97F4A7C15ull;
        h ^= bits(k.y) + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
        h ^= bits(k.z) + 0x94D049BB133111EBull + (h << 6) + (h >> 2);
        return size_t(h);
    }
};

// A side in plan, from (ax, ay) to (bx, by).
struct PlanSide {
    double ax, ay, bx, by;
    bool operator==(const PlanSide& o) const
    {
        return ax == o.ax && ay == o.ay && bx == o.bx && by == o.by;
    }
};

struct PlanSideHash {
    size_t operator()(const PlanSide& s) const
    {
        const PointHash h;
        return h(PointKey{s.ax, s.ay, s.bx}) ^ (h(PointKey{s.by, 0.0, 0.0}) * 31u);
    }
};

UInt64 PairKey(Int32 a, Int32 b)
{
    return (UInt64(UInt32(std::min(a, b))) << 32) | UInt64(UInt32(std::max(a, b)));
}

struct LocalPart {
    std::vector<char> selected;  // per target polygon
    std::vector<API_Coord3D> vertices;
    std::vector<std::vector<Int32>> loops;  // S first, then the closure
    std::vector<Int32> tags;
    ExactPoints exact;                                         // of the vertices, where rounded
    std::unordered_map<PointKey, Int32, PointHash> boundary;  // point -> target vertex (0-based)
    std::unordered_map<UInt64, Int32> boundaryEdges;           // vertex pair -> target edge
    std::unordered_set<PlanSide, PlanSideHash> planSides;       // S's sides, both ways
};

// The z of the polygon's Newell normal against its length: facing up (1), down (-1), vertical
// (0), by the rule of Facing.
int PolygonFacing(const Body& body, size_t k)
{
    const Int32 first = body.pgonFirst[k], end = body.pgonFirst[k + 1];
    const API_Coord3D& o = body.vertices[size_t(body.StartOf(body.pedges[size_t(first)]))];
    double nx = 0.0, ny = 0.0, nz = 0.0;
    for (Int32 i = first; i < end; ++i) {
        const API_Coord3D& a = body.vertices[size_t(body.StartOf(body.pedges[size_t(i)]))];
        const API_Coord3D& b =
            body.vertices[size_t(body.StartOf(body.pedges[size_t(i + 1 < end ? i + 1 : first)]))];
        const double ax = a.x - o.x, ay = a.y - o.y, az = a.z - o.z;
        const double bx = b.x - o.x, by = b.y - o.y, bz = b.z - o.z;
        nx += (ay - by) * (az + bz), ny += (az - bz) * (ax + bx), nz += (ax - bx) * (ay + by);
    }
    const double tolerance = 1e-6 * std::sqrt(nx * nx + ny * ny + nz * nz);
    return nz > tolerance ? 1 : nz < -tolerance ? -1 : 0;
}

bool SelectLocal(const Body& target, const API_Box3D& opBox, LocalPart* part)
{
    const size_t n = target.PgonCount(), nv = target.vertices.size();
    const size_t nTop = std::min(n, size_t(std::max<Int32>(target.topCount, 0)));
    const auto corner = [&](Int32 i) { return target.StartOf(target.pedges[size_t(i)]); };
    std::vector<signed char> facing(n, 1);
    std::vector<char> onWall(nv, 0);
    bool walls = false;
    for (size_t k = nTop; k < n; ++k) {
        facing[k] = static_cast<signed char>(PolygonFacing(target, k));
        if (facing[k] == 0) {
            walls = true;
            for (Int32 i = target.pgonFirst[k]; i < target.pgonFirst[k + 1]; ++i)
                onWall[size_t(corner(i))] = 1;
        }
    }
    // The faces whose plan boxes meet the operator's; the faces round each wall corner.
    auto& selected = part->selected;
    selected.assign(n, 0);
    std::unordered_map<Int32, std::vector<Int32>> round;
    std::vector<Int32> queue;
    for (size_t k = 0; k < n; ++k) {
        double x0 = 1e308, y0 = 1e308, x1 = -1e308, y1 = -1e308;
        for (Int32 i = target.pgonFirst[k]; i < target.pgonFirst[k + 1]; ++i) {
            const Int32 v = corner(i);
            const API_Coord3D& c = target.vertices[size_t(v)];
            x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
            y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
            if (walls && onWall[size_t(v)])
                round[v].push_back(Int32(k));
        }
        if (facing[k] >= 0 && x1 >= opBox.xMin && x0 <= opBox.xMax && y1 >= opBox.yMin &&
            y0 <= opBox.yMax) {
            selected[k] = 1;
            queue.push_back(Int32(k));
        }
    }
    if (queue.empty())
        return false;
    for (size_t q = 0; q < queue.size(); ++q) {
        const size_t k = size_t(queue[q]);
        for (Int32 i = target.pgonFirst[k]; i < target.pgonFirst[k + 1]; ++i) {
            const Int32 v = corner(i);
            if (!(target.vertices[size_t(v)].z > target.bottomZ))
                return false;  // S reaches the bottom
            if (!walls || !onWall[size_t(v)])
                continue;
            onWall[size_t(v)] = 0;  // its faces are in
            for (Int32 g : round[v])
                if (!selected[size_t(g)]) {
                    selected[size_t(g)] = 1;
                    queue.push_back(g);
                }
        }
    }

    // S's vertices, its sides' uses and its boundary: the sides used once, in S's direction.
    std::unordered_map<Int32, Int32> local;  // target vertex -> local
    std::unordered_map<Int32, Int32> uses;   // target edge -> S polygons along it
    for (Int32 k : queue) {
        std::vector<Int32> loop;
        for (Int32 i = target.pgonFirst[size_t(k)]; i < target.pgonFirst[size_t(k) + 1]; ++i) {
            const Int32 v = corner(i);
            const auto [it, added] = local.emplace(v, Int32(part->vertices.size()));
            if (added) {
                part->vertices.push_back(target.vertices[size_t(v)]);
                if (target.exact)
                    if (const auto e = target.exact->at.find(v); e != target.exact->at.end())
                        part->exact.at.emplace(it->second, e->second);
            }
            loop.push_back(it->second);
            const Int32 pedg = target.pedges[size_t(i)];
            ++uses[pedg > 0 ? pedg : -pedg];
        }
        part->loops.push_back(std::move(loop));
        part->tags.push_back(Tag(target.pgonMaterial[size_t(k)], false));
    }
    std::unordered_map<Int32, Int32> leaving;  // local vertex -> next along the boundary
    std::vector<Int32> starts;
    for (Int32 k : queue)
        for (Int32 i = target.pgonFirst[size_t(k)]; i < target.pgonFirst[size_t(k) + 1]; ++i) {
            const Int32 pedg = target.pedges[size_t(i)];
            const Int32 e = pedg > 0 ? pedg : -pedg;
            const Int32 a = corner(i), b = target.StartOf(-pedg);
            const API_Coord3D& pa = target.vertices[size_t(a)];
            const API_Coord3D& pb = target.vertices[size_t(b)];
            part->planSides.insert(PlanSide{pa.x, pa.y, pb.x, pb.y});
            part->planSides.insert(PlanSide{pb.x, pb.y, pa.x, pa.y});
            if (uses[e] != 1)
                continue;
            if (!leaving.emplace(local[a], local[b]).second)
                return false;  // the boundary passes a corner twice
            starts.push_back(local[a]);
            for (const auto& [c, v] : {std::pair{pa, a}, std::pair{pb, b}})
                if (part->boundary.emplace(PointKey{c.x, c.y, c.z}, v).first->second != v)
                    return false;  // two corners round to one point
            part->boundaryEdges.emplace(PairKey(a, b), e);
        }
    std::vector<std::vector<Int32>> rings;
    std::unordered_set<Int32> seen;
    for (Int32 start : starts) {
        if (seen.count(start))
            continue;
        std::vector<Int32> ring;
        for (Int32 at = start; seen.insert(at).second;) {
            ring.push_back(at);
            const auto it = leaving.find(at);
            if (it == leaving.end())
                return false;
            at = it->second;
        }
        if (ring.size() < 3)
            return false;
        rings.push_back(std::move(ring));
    }
    // One outer ring (counter-clockwise, S facing up), the others holes; the outer first.
    const API_Coord3D o = part->vertices.front();
    size_t outer = rings.size();
    for (size_t r = 0; r < rings.size(); ++r) {
        double area = 0.0;
        const auto& ring = rings[r];
        for (size_t i = 0; i < ring.size(); ++i) {
            const API_Coord3D& a = part->vertices[size_t(ring[i])];
            const API_Coord3D& b = part->vertices[size_t(ring[(i + 1) % ring.size()])];
            area += (a.x - o.x) * (b.y - o.y) - (b.x - o.x) * (a.y - o.y);
        }
        if (area > 0.0) {
            if (outer != rings.size())
                return false;
            outer = r;
        }
    }
    if (outer == rings.size())
        return false;
    std::swap(rings[0], rings[outer]);

    // The closure: walls under the boundary, the bottom under S (a triangulation of the rings).
    const Int32 nLocal = Int32(part->vertices.size());
    const double closureLevel = target.bottomZ - kClosureDepth;
    std::unordered_map<Int32, Int32> below;
    const auto under = [&](Int32 v) {
        const auto [it, added] = below.emplace(v, Int32(part->vertices.size()));
        if (added) {
            API_Coord3D c = part->vertices[size_t(v)];
            c.z = closureLevel;
            part->vertices.push_back(c);
            if (const auto e = part->exact.at.find(v); e != part->exact.at.end())
                part->exact.at.emplace(it->second, Kernel::Point_3(e->second.x(), e->second.y(),
                                                                   Kernel::FT(closureLevel)));
        }
        return it->second;
    };
    SurfaceInput input;
    for (const auto& ring : rings) {
        input.contours.emplace_back();
        for (Int32 a : ring) {
            const Int32 b = leaving.at(a);
            part->loops.push_back({b, a, under(a), under(b)});
            part->tags.push_back(Tag(0, true));
            const API_Coord3D& c = part->vertices[size_t(a)];
            input.contours.back().push_back({c.x, c.y, double(a)});
        }
    }
    // Rings that are not simple in plan (a wall's vertical side on the boundary, rings that
    // touch) cannot be triangulated: the plain boolean answers.
    Surface bottom;
    if (!ContoursAreSimple(input.contours) || TriangulateSurface(input, &bottom) != NoError)
        return false;
    const auto pointOf = [&](Int32 v) {
        const auto e = part->exact.at.find(v);
        const API_Coord3D& c = part->vertices[size_t(v)];
        return e != part->exact.at.end() ? e->second : Kernel::Point_3(c.x, c.y, c.z);
    };
    const auto orientation = CGAL::Projection_traits_xy_3<Kernel>().orientation_2_object();
    for (size_t t = 0; t < bottom.TriangleCount(); ++t) {
        std::vector<Int32> triangle;
        for (size_t j = 3; j-- > 0;) {
            const Int32 side = bottom.sides[3 * t + j];
            const auto& edge = bottom.edges[size_t((side > 0 ? side : -side) - 1)];
            const double place = bottom.vertices[size_t(side > 0 ? edge[0] : edge[1])].z;
            if (!(place >= 0.0 && place < double(nLocal)) || !below.count(Int32(place)))
                return false;
            triangle.push_back(below[Int32(place)]);
        }
        // Triangulated in rounded plan: each must face down with the exact points too.
        if (orientation(pointOf(triangle[0]), pointOf(triangle[1]), pointOf(triangle[2])) !=
            CGAL::RIGHT_TURN)
            return false;
        part->loops.push_back(std::move(triangle));
        part->tags.push_back(Tag(0, true));
    }
    return true;
}

// The target with S replaced by the local result's faces but the closure's; false when one of
// them faces down.
bool Assemble(const Body& target, const LocalPart& part, const Mesh& mesh, Body* out)
{
    std::vector<char> rounded;
    const std::vector<API_Coord3D> points = RoundedPoints(mesh, &rounded);
    const auto tags = mesh.property_map<Face, Int32>("f:tag");
    if (!tags.second)
        return false;
    std::vector<int> facing(mesh.number_of_faces() + mesh.number_of_removed_faces(), 0);
    std::vector<char> kept(facing.size(), 0);
    std::vector<Face> top, rest;
    for (Face f : mesh.faces()) {
        if (tags.first[f] & kClosure)
            continue;
        const int o = Facing(mesh, f);
        facing[size_t(f)] = o;
        if (o < 0 && !Sliver(mesh, f, points))
            return false;
        kept[size_t(f)] = 1;
        (o > 0 ? top : rest).push_back(f);
    }

    // The target's other polygons keep their vertices and edges, renumbered in order.
    const size_t n = target.PgonCount();
    std::vector<Int32> edgeIndex(target.edges.size(), 0), vertexIndex(target.vertices.size(), 0);
    for (size_t k = 0; k < n; ++k)
        if (!part.selected[k])
            for (Int32 i = target.pgonFirst[k]; i < target.pgonFirst[k + 1]; ++i) {
                const Int32 pedg = target.pedges[size_t(i)];
                edgeIndex[size_t((pedg > 0 ? pedg : -pedg) - 1)] = 1;
            }
    Body body;
    for (size_t e = 0; e < target.edges.size(); ++e)
        if (edgeIndex[e])
            vertexIndex[size_t(target.edges[e][0] - 1)] = vertexIndex[size_t(target.edges[e][1] - 1)] = 1;
    for (size_t v = 0; v < target.vertices.size(); ++v)
        if (vertexIndex[v]) {
            body.vertices.push_back(target.vertices[v]);
            vertexIndex[v] = Int32(body.vertices.size());
        }
    auto exact = std::make_shared<ExactPoints>();
    if (target.exact)
        for (const auto& [v, p] : target.exact->at)
            if (vertexIndex[size_t(v)])
                exact->at.emplace(vertexIndex[size_t(v)] - 1, p);
    for (size_t e = 0; e < target.edges.size(); ++e)
        if (edgeIndex[e]) {
            body.edges.push_back({vertexIndex[size_t(target.edges[e][0] - 1)],
                                  vertexIndex[size_t(target.edges[e][1] - 1)]});
            edgeIndex[e] = Int32(body.edges.size());
        }

    // The local result's vertices: S's boundary points are the target's.
    std::vector<Int32> index(points.size(), 0), original(points.size(), -1);
    const auto vertexOf = [&](Mesh::Vertex_index v) {
        Int32& i = index[size_t(v)];
        if (i == 0) {
            const API_Coord3D& c = points[size_t(v)];
            const auto it = part.boundary.find(PointKey{c.x, c.y, c.z});
            if (it != part.boundary.end()) {
                original[size_t(v)] = it->second;
                i = vertexIndex[size_t(it->second)];
            }
            if (i == 0) {
                body.vertices.push_back(c);
                i = Int32(body.vertices.size());
                if (rounded[size_t(v)])
                    exact->at.emplace(i - 1, mesh.point(v));
            }
        }
        return i;
    };
    std::vector<Int32> edgeOf(mesh.number_of_edges() + mesh.number_of_removed_edges(), 0);
    const auto pedgeOf = [&](Mesh::Halfedge_index h) {
        const Mesh::Edge_index e = mesh.edge(h);
        Int32& i = edgeOf[size_t(e)];
        if (i == 0) {
            const Mesh::Halfedge_index h0 = mesh.halfedge(e, 0);
            const Int32 a = vertexOf(mesh.source(h0)), b = vertexOf(mesh.target(h0));
            const Int32 oa = original[size_t(mesh.source(h0))], ob = original[size_t(mesh.target(h0))];
            if (oa >= 0 && ob >= 0) {
                const auto it = part.boundaryEdges.find(PairKey(oa, ob));
                if (it != part.boundaryEdges.end())
                    i = edgeIndex[size_t(it->second - 1)];
            }
            if (i == 0) {
                body.edges.push_back({a, b});
                i = Int32(body.edges.size());
            }
        }
        return body.edges[size_t(i - 1)][0] == vertexOf(mesh.source(h)) ? i : -i;
    };
    const auto addTarget = [&](size_t k) {
        for (Int32 i = target.pgonFirst[k]; i < target.pgonFirst[k + 1]; ++i) {
            const Int32 pedg = target.pedges[size_t(i)];
            const Int32 e = edgeIndex[size_t((pedg > 0 ? pedg : -pedg) - 1)];
            body.pedges.push_back(pedg > 0 ? e : -e);
        }
        body.pgonFirst.push_back(Int32(body.pedges.size()));
        body.pgonMaterial.push_back(target.pgonMaterial[k]);
    };
    const auto addLocal = [&](const std::vector<Face>& faces) {
        for (Face f : faces) {
            for (Mesh::Halfedge_index h : CGAL::halfedges_around_face(mesh.halfedge(f), mesh))
                body.pedges.push_back(pedgeOf(h));
            body.pgonFirst.push_back(Int32(body.pedges.size()));
            body.pgonMaterial.push_back(MaterialOf(tags.first[f]));
        }
    };
    const size_t nTop = std::min(n, size_t(std::max<Int32>(target.topCount, 0)));
    for (size_t k = 0; k < nTop; ++k)
        if (!part.selected[k])
            addTarget(k);
    addLocal(top);
    body.topCount = Int32(body.PgonCount());
    for (size_t k = nTop; k < n; ++k)
        if (!part.selected[k])
            addTarget(k);
    addLocal(rest);

    for (const auto& step : target.steps)
        if (!part.planSides.count(PlanSide{step[0].x, step[0].y, step[1].x, step[1].y}))
            body.steps.push_back(step);
    AddSteps(mesh, top, facing, [&](Mesh::Vertex_index v) -> const API_Coord3D& {
        return points[size_t(v)];
    }, [&](Face g) { return !kept[size_t(g)]; }, &body.steps);
    body.bottomZ = target.bottomZ;
    if (!exact->at.empty())
        body.exact = std::move(exact);
    SetBoxAndSpare(&body);
    *out = std::move(body);
    return true;
}

GSErrCode Compute(const Body& a, const Body& b, Op op, Body* out)
{
    ++booleans;
    try {
        if (localBooleans && a.topCount > 0 &&
            (op == Op::Difference ? b.box.zMin > a.bottomZ : b.box.zMin >= a.bottomZ)) {
            LocalPart part;
            Mesh ml, mb, result;
            if (SelectLocal(a, b.box, &part) &&
                BuildMesh(part.vertices, &part.exact, part.loops.size(),
                          [&](size_t k, std::vector<Int32>* corners) {
                              *corners = part.loops[k];
                              return part.tags[k];
                          },
                          &ml) &&
                ToMesh(b, &mb) && CGAL::is_closed(ml) && Valid(mb) &&
                Corefine(ml, mb, op, &result)) {
                // The intersection lies inside the operator's box, where the local part is the
                // target: it is the result itself (no face of the closure reaches into it).
                if (op == Op::Intersection) {
                    *out = FromMesh(result, a.bottomZ);
                    return NoError;
                }
                if (Assemble(a, part, result, out))
                    return NoError;
            }
        }
        Mesh ma, mb, result;
        if (!ToMesh(a, &ma) || !ToMesh(b, &mb) || !Valid(mb) || !Corefine(ma, mb, op, &result))
            return APIERR_NOTSUPPORTED;
        *out = FromMesh(result, a.bottomZ);
        return NoError;
    } catch (const std::exception&) {
        return APIERR_NOTSUPPORTED;
    }
}

}  // namespace

UInt64 BooleanCount() { return booleans; }

void UseLocalBooleans(bool local) { localBooleans = local; }

GSErrCode BodyIntersection(const Body& a, const Body& b, Body* out)
{
    return Compute(a, b, Op::Intersection, out);
}

GSErrCode BodyBoolean(const Body& target, const Body& op, bool add, Body* out)
{
    return Compute(target, op, add ? Op::Union : Op::Difference, out);
}

}  // namespace StandIn
