// host/src/engine/Bodies.cpp - prism bodies over a surface, and what is derived from a body.
#include "Engine.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace StandIn {

// Counts the arrays' capacity rather than their size, so memory that reserve took but nothing
// fills yet is in the total.
size_t Body::Bytes() const
{
    return vertices.capacity() * sizeof(API_Coord3D) + edges.capacity() * sizeof(edges[0]) +
           pgonFirst.capacity() * sizeof(Int32) + pedges.capacity() * sizeof(Int32) +
           pgonMaterial.capacity() * sizeof(Int16) + sizeof(Body);
}

// The first call computes and stores the volume, and later calls return the stored value, so the
// geometry must be final before anyone asks for it.
double Body::Volume() const
{
    if (!volume)
        volume = BodyVolume(*this);
    return *volume;
}

// Builds, on first use, a plan grid that lists for each cell the top triangles whose plan boxes
// touch it. Only polygons 0 to topCount - 1 enter, so a body with topCount 0 gets a grid with no
// items.
const TriangleGrid& Body::Grid() const
{
    if (grid)
        return *grid;
    auto g = std::make_shared<TriangleGrid>();
    // The floor of 1e-9 keeps a flat or empty extent from giving a zero cell size, which is
    // divided by below.
    const double w = std::max(box.xMax - box.xMin, 1e-9), h = std::max(box.yMax - box.yMin, 1e-9);
    const double cells = std::max(1.0, double(topCount) / 2.0);
    // Aims at two triangles per cell, with at most 4001 cells along an axis. A 100 by 50 box with
    // 1000 top triangles wants 500 cells, so the cell is sqrt(5000 / 500) = 3.16 and the grid is
    // 32 by 16.
    g->cell = std::max({std::sqrt(w * h / cells), w / 4000.0, h / 4000.0});
    g->x0 = box.xMin;
    g->y0 = box.yMin;
    g->nx = Int32(std::floor(w / g->cell)) + 1;
    g->ny = Int32(std::floor(h / g->cell)) + 1;
    // Gives the inclusive cell range of a triangle's plan box as x from, x to, y from, y to. The
    // clamp keeps a corner on the box's edge inside the grid despite rounding.
    const auto cellRange = [&](Int32 t, Int32* c) {
        double lo[2] = {1e308, 1e308}, hi[2] = {-1e308, -1e308};
        for (Int32 k = pgonFirst[size_t(t)]; k < pgonFirst[size_t(t) + 1]; ++k) {
            const API_Coord3D& v = vertices[size_t(StartOf(pedges[size_t(k)]))];
            lo[0] = std::min(lo[0], v.x), hi[0] = std::max(hi[0], v.x);
            lo[1] = std::min(lo[1], v.y), hi[1] = std::max(hi[1], v.y);
        }
        c[0] = std::clamp(Int32((lo[0] - g->x0) / g->cell), 0, g->nx - 1);
        c[1] = std::clamp(Int32((hi[0] - g->x0) / g->cell), 0, g->nx - 1);
        c[2] = std::clamp(Int32((lo[1] - g->y0) / g->cell), 0, g->ny - 1);
        c[3] = std::clamp(Int32((hi[1] - g->y0) / g->cell), 0, g->ny - 1);
    };
    const size_t nCells = size_t(g->nx) * size_t(g->ny);
    g->first.assign(nCells + 1, 0);
    Int32 c[4];
    // First of two passes: each cell's count goes one slot to the right, so that the running sum
    // below turns counts into start offsets. Counts 2, 0, 3 become 0, 2, 2, 5, and cell i owns the
    // items from first[i] up to first[i + 1].
    for (Int32 t = 0; t < topCount; ++t) {
        cellRange(t, c);
        for (Int32 y = c[2]; y <= c[3]; ++y)
            for (Int32 x = c[0]; x <= c[1]; ++x)
                ++g->first[size_t(y) * size_t(g->nx) + size_t(x) + 1];
    }
    for (size_t i = 0; i < nCells; ++i)
        g->first[i + 1] += g->first[i];
    g->items.resize(size_t(g->first.back()));
    // A moving write position per cell, copied so that the offsets themselves stay intact.
    std::vector<Int32> fill(g->first.begin(), g->first.end() - 1);
    // The second pass must visit the same cells as the first, or items would spill into a
    // neighbour's range. Triangles end up in ascending order within each cell.
    for (Int32 t = 0; t < topCount; ++t) {
        cellRange(t, c);
        for (Int32 y = c[2]; y <= c[3]; ++y)
            for (Int32 x = c[0]; x <= c[1]; ++x)
                g->items[size_t(fill[size_t(y) * size_t(g->nx) + size_t(x)]++)] = t;
    }
    grid = std::move(g);
    return *grid;
}

namespace {

Int32 Abs(Int32 v) { return v < 0 ? -v : v; }

// Ends the polygon whose sides were just appended: the current end of pedges is also where the
// next polygon starts. Call it after the last side is pushed.
void ClosePolygon(Body& body, Int16 material)
{
    body.pgonFirst.push_back(Int32(body.pedges.size()));
    body.pgonMaterial.push_back(material);
}

}  // namespace

// Turns a surface into a closed solid with walls down to bottomZ, consuming the surface's arrays.
// A unit square of 2 triangles gives 2 + 4 + 1 = 7 polygons, 5 + 4 + 4 = 13 edges and 8 vertices
// plus the spare.
Body PrismBody(Surface&& surface, double bottomZ, PrismMaterials materials)
{
    Body body;
    const size_t nTop = surface.vertices.size();
    const size_t nEdges = surface.edges.size();
    const size_t nTriangles = surface.TriangleCount();
    const std::vector<Int32> boundary = std::move(surface.boundary);

    // The surface's edges, 1-based from here on; side s runs from from(s) to to(s) (0-based).
    body.edges = std::move(surface.edges);
    // Numbering from 1 lets a side's sign carry its direction. If edge 3 is {5, 8}, side 3 runs
    // from vertex 4 to 7 and side -3 from 7 to 4.
    for (auto& e : body.edges)
        e = {e[0] + 1, e[1] + 1};
    const auto from = [&](Int32 s) {
        const auto& e = body.edges[size_t(Abs(s) - 1)];
        return (s > 0 ? e[0] : e[1]) - 1;
    };
    const auto to = [&](Int32 s) {
        const auto& e = body.edges[size_t(Abs(s) - 1)];
        return (s > 0 ? e[1] : e[0]) - 1;
    };

    // The boundary as loops: the side leaving each boundary vertex.
    std::unordered_map<Int32, Int32> leaving;
    leaving.reserve(boundary.size() * 2);
    for (Int32 s : boundary)
        leaving.emplace(from(s), s);
    size_t loops = 0;
    // Fewer entries than sides means that two sides leave the same vertex, so following the map
    // would be ambiguous. The loop count then stays 0 and the bottom is built from triangles.
    if (leaving.size() == boundary.size()) {
        std::unordered_set<Int32> seen;
        for (Int32 s : boundary) {
            if (seen.count(from(s)))
                continue;
            ++loops;
            // Follows the boundary until it meets a vertex already seen. The lookup throws if a
            // side ends where no other begins, so the boundary has to be closed.
            for (Int32 at = s; seen.insert(from(at)).second; at = leaving.at(to(at))) {
            }
        }
    }
    // A single loop lets one polygon cover the bottom. With holes or a corner passed twice, every
    // top triangle is mirrored instead.
    const bool onePolygon = loops == 1;

    // Vertices: the surface's, then a bottom copy of those the bottom needs, then the spare.
    body.vertices = std::move(surface.vertices);
    // The extra 1 is room for the spare vertex that SetBoxAndSpare appends.
    body.vertices.reserve(nTop + (onePolygon ? boundary.size() : nTop) + 1);
    std::vector<Int32> below(nTop, -1);  // bottom copy, 0-based
    // Creates a vertex's bottom copy on first request and returns the same one afterwards, so
    // neighbouring walls and the bottom share vertices.
    const auto copyBelow = [&](Int32 v) {
        if (below[size_t(v)] < 0) {
            below[size_t(v)] = Int32(body.vertices.size());
            const API_Coord3D c = body.vertices[size_t(v)];
            body.vertices.push_back(API_Coord3D{c.x, c.y, bottomZ});
        }
        return below[size_t(v)];
    };

    // Edges: bottom copies (of the boundary's, or of all), then the verticals.
    body.edges.reserve(nEdges * (onePolygon ? 1 : 2) + boundary.size() * 2);
    std::vector<Int32> bottomEdge(onePolygon ? 0 : nEdges);
    std::unordered_map<Int32, Int32> bottomBoundaryEdge;
    if (onePolygon) {
        for (Int32 s : boundary) {
            const auto e = body.edges[size_t(Abs(s) - 1)];
            body.edges.push_back({copyBelow(e[0] - 1) + 1, copyBelow(e[1] - 1) + 1});
            bottomBoundaryEdge[Abs(s)] = Int32(body.edges.size());
        }
    } else {
        for (size_t i = 0; i < nEdges; ++i) {
            const auto e = body.edges[i];
            body.edges.push_back({copyBelow(e[0] - 1) + 1, copyBelow(e[1] - 1) + 1});
            bottomEdge[i] = Int32(body.edges.size());
        }
    }
    // A bottom edge was pushed with its ends in the same order as the top edge, so the side's sign
    // carries over unchanged.
    const auto bottomOf = [&](Int32 s) {
        const Int32 e = onePolygon ? bottomBoundaryEdge.at(Abs(s)) : bottomEdge[size_t(Abs(s) - 1)];
        return s > 0 ? e : -e;
    };
    std::unordered_map<Int32, Int32> vertical;  // top vertex -> edge (top, bottom)
    for (Int32 s : boundary) {
        const Int32 v = from(s);
        body.edges.push_back({v + 1, copyBelow(v) + 1});
        vertical[v] = Int32(body.edges.size());
    }

    // Polygons: the top triangles, a wall under each boundary side, the bottom.
    const size_t nPolys = nTriangles + boundary.size() + (onePolygon ? 1 : nTriangles);
    body.pedges = std::move(surface.sides);
    // Each boundary side takes four entries for its wall and one for a single bottom polygon.
    body.pedges.reserve(nTriangles * (onePolygon ? 3 : 6) + boundary.size() * 5);
    body.pgonFirst.reserve(nPolys + 1);
    body.pgonMaterial.reserve(nPolys);
    for (size_t t = 1; t <= nTriangles; ++t)
        body.pgonFirst.push_back(Int32(3 * t));
    body.pgonMaterial.assign(nTriangles, materials.top);
    body.topCount = Int32(nTriangles);
    for (Int32 s : boundary) {
        // b -> a -> a' -> b' under the side a -> b.
        body.pedges.push_back(-s);
        body.pedges.push_back(vertical.at(from(s)));
        body.pedges.push_back(bottomOf(s));
        body.pedges.push_back(-vertical.at(to(s)));
        ClosePolygon(body, materials.side);
    }
    if (onePolygon) {
        std::vector<Int32> loop;
        loop.reserve(boundary.size());
        const Int32 first = boundary.front();
        // The boundary list need not be in walking order, so the loop is collected through the map
        // first. Reversing it and negating each side makes the bottom face down.
        Int32 at = first;
        do {
            loop.push_back(at);
            at = leaving.at(to(at));
        } while (at != first);
        for (auto s = loop.rbegin(); s != loop.rend(); ++s)
            body.pedges.push_back(-bottomOf(*s));
        ClosePolygon(body, materials.bottom);
    } else {
        for (size_t t = 0; t < nTriangles; ++t) {
            // Reads the top triangle's sides from the front of the same array being appended to.
            // Sides s0, s1, s2 become the bottom copies of -s2, -s1, -s0, which turns the triangle
            // over.
            for (size_t k = 3; k-- > 0;)
                body.pedges.push_back(-bottomOf(body.pedges[3 * t + k]));
            ClosePolygon(body, materials.bottom);
        }
    }
    body.bottomZ = bottomZ;
    // Has to come last, since the box and the spare depend on the complete vertex list.
    SetBoxAndSpare(&body);
    return body;
}

// Call once per body, after all vertices are in, because each call appends another spare. An empty
// body is left untouched, without a spare.
void SetBoxAndSpare(Body* body)
{
    if (body->vertices.empty())
        return;
    API_Box3D& b = body->box;
    b = API_Box3D{1e308, 1e308, 1e308, -1e308, -1e308, -1e308};
    API_Coord3D lowest = body->vertices.front();
    for (const API_Coord3D& v : body->vertices) {
        b.xMin = std::min(b.xMin, v.x), b.yMin = std::min(b.yMin, v.y);
        b.zMin = std::min(b.zMin, v.z), b.xMax = std::max(b.xMax, v.x);
        b.yMax = std::max(b.yMax, v.y), b.zMax = std::max(b.zMax, v.z);
        if (v.z < lowest.z)
            lowest = v;
    }
    // The spare vertex: a copy of a lowest (bottom) vertex that no edge uses.
    body->vertices.push_back(lowest);
}

// Sums signed tetrahedra from one vertex to a fan of triangles over each polygon, which gives the
// volume when the polygons close the body and face outward. Concave flat polygons work too, as the
// fan's excess triangles cancel by sign. The spare vertex has no effect, since no polygon refers
// to it.
double BodyVolume(const Body& body)
{
    if (body.vertices.empty())
        return 0.0;
    // Measuring from a vertex of the body keeps the products small, and so the rounding error,
    // when the coordinates lie far from the origin.
    const API_Coord3D o = body.vertices.front();
    double sum = 0.0;
    for (size_t k = 0; k < body.PgonCount(); ++k) {
        const Int32 first = body.pgonFirst[k];
        const Int32 last = body.pgonFirst[k + 1];
        if (last - first < 3)
            continue;
        const API_Coord3D& p0 = body.vertices[size_t(body.StartOf(body.pedges[size_t(first)]))];
        const double ax = p0.x - o.x, ay = p0.y - o.y, az = p0.z - o.z;
        for (Int32 i = first + 1; i + 1 < last; ++i) {
            const API_Coord3D& p1 = body.vertices[size_t(body.StartOf(body.pedges[size_t(i)]))];
            const API_Coord3D& p2 =
                body.vertices[size_t(body.StartOf(body.pedges[size_t(i + 1)]))];
            const double bx = p1.x - o.x, by = p1.y - o.y, bz = p1.z - o.z;
            const double cx = p2.x - o.x, cy = p2.y - o.y, cz = p2.z - o.z;
            sum += ax * (by * cz - bz * cy) - ay * (bx * cz - bz * cx) + az * (bx * cy - by * cx);
        }
    }
    // Each term is six times a tetrahedron's volume: a 2 by 3 by 4 box sums to 144 and yields 24.
    return sum / 6.0;
}

}  // namespace StandIn
