// host/src/engine/Bodies.cpp - prism bodies over a surface, and the volume of a body.
#include "Engine.h"

#include <cmath>
#include <unordered_map>

namespace StandIn {

size_t Body::Bytes() const
{
    return vertices.capacity() * sizeof(API_Coord3D) + edges.capacity() * sizeof(edges[0]) +
           pgonFirst.capacity() * sizeof(Int32) + pedges.capacity() * sizeof(Int32) +
           pgonMaterial.capacity() * sizeof(Int16) + sizeof(Body);
}

namespace {

Int32 Abs(Int32 v) { return v < 0 ? -v : v; }

void ClosePolygon(Body& body, Int16 material)
{
    body.pgonFirst.push_back(Int32(body.pedges.size()));
    body.pgonMaterial.push_back(material);
}

}  // namespace

Body PrismBody(const Surface& surface, double bottomZ, PrismMaterials materials)
{
    Body body;
    const Int32 nTop = Int32(surface.vertices.size());
    // The surface's side s starts at vertex from(s) and ends at to(s) (0-based).
    const auto from = [&](Int32 s) {
        const auto& e = surface.edges[size_t(Abs(s) - 1)];
        return s > 0 ? e[0] : e[1];
    };
    const auto to = [&](Int32 s) {
        const auto& e = surface.edges[size_t(Abs(s) - 1)];
        return s > 0 ? e[1] : e[0];
    };

    // The boundary as loops: the side leaving each boundary vertex.
    std::unordered_map<Int32, Int32> leaving;
    leaving.reserve(surface.boundary.size() * 2);
    for (Int32 s : surface.boundary)
        leaving.emplace(from(s), s);
    size_t loops = 0;
    {
        std::unordered_map<Int32, bool> seen;
        for (Int32 s : surface.boundary) {
            if (seen.count(from(s)))
                continue;
            ++loops;
            for (Int32 at = s; !seen.count(from(at)); at = leaving.at(to(at)))
                seen[from(at)] = true;
        }
    }
    const bool onePolygon = loops == 1 && leaving.size() == surface.boundary.size();

    // Vertices: the surface's, then a bottom copy of those the bottom needs.
    body.vertices.reserve(surface.vertices.size() + (onePolygon ? surface.boundary.size()
                                                                : surface.vertices.size()) + 1);
    body.vertices = surface.vertices;
    std::vector<Int32> below(size_t(nTop), -1);  // bottom copy, 0-based
    const auto copyBelow = [&](Int32 v) {
        if (below[size_t(v)] < 0) {
            below[size_t(v)] = Int32(body.vertices.size());
            const API_Coord3D& c = surface.vertices[size_t(v)];
            body.vertices.push_back(API_Coord3D{c.x, c.y, bottomZ});
        }
        return below[size_t(v)];
    };

    // Edges: the surface's, the bottom copies (of the boundary's, or of all), the verticals.
    body.edges.reserve(surface.edges.size() * (onePolygon ? 1 : 2) + surface.boundary.size() * 2);
    for (const auto& e : surface.edges)
        body.edges.push_back({e[0] + 1, e[1] + 1});
    std::vector<Int32> bottomEdge(onePolygon ? 0 : surface.edges.size());
    std::unordered_map<Int32, Int32> bottomBoundaryEdge;
    if (onePolygon) {
        for (Int32 s : surface.boundary) {
            const auto& e = surface.edges[size_t(Abs(s) - 1)];
            body.edges.push_back({copyBelow(e[0]) + 1, copyBelow(e[1]) + 1});
            bottomBoundaryEdge[Abs(s)] = Int32(body.edges.size());
        }
    } else {
        for (size_t i = 0; i < surface.edges.size(); ++i) {
            const auto& e = surface.edges[i];
            body.edges.push_back({copyBelow(e[0]) + 1, copyBelow(e[1]) + 1});
            bottomEdge[i] = Int32(body.edges.size());
        }
    }
    const auto bottomOf = [&](Int32 s) {
        const Int32 e = onePolygon ? bottomBoundaryEdge.at(Abs(s)) : bottomEdge[size_t(Abs(s) - 1)];
        return s > 0 ? e : -e;
    };
    std::unordered_map<Int32, Int32> vertical;  // top vertex -> edge (top, bottom)
    for (Int32 s : surface.boundary) {
        const Int32 v = from(s);
        body.edges.push_back({v + 1, copyBelow(v) + 1});
        vertical[v] = Int32(body.edges.size());
    }

    // Polygons: the top, a wall under each boundary side, the bottom.
    const size_t nPolys = surface.triangleSides.size() + surface.boundary.size() +
                          (onePolygon ? 1 : surface.triangleSides.size());
    body.pgonFirst.reserve(nPolys + 1);
    body.pgonMaterial.reserve(nPolys);
    body.pedges.reserve(surface.triangleSides.size() * (onePolygon ? 3 : 6) +
                        surface.boundary.size() * 5);
    for (const auto& t : surface.triangleSides) {
        body.pedges.insert(body.pedges.end(), t.begin(), t.end());
        ClosePolygon(body, materials.top);
    }
    body.topCount = Int32(surface.triangleSides.size());
    for (Int32 s : surface.boundary) {
        // b -> a -> a' -> b' for the side a -> b.
        body.pedges.push_back(-s);
        body.pedges.push_back(vertical.at(from(s)));
        body.pedges.push_back(bottomOf(s));
        body.pedges.push_back(-vertical.at(to(s)));
        ClosePolygon(body, materials.side);
    }
    if (onePolygon) {
        std::vector<Int32> loop;
        loop.reserve(surface.boundary.size());
        const Int32 first = surface.boundary.front();
        Int32 at = first;
        do {
            loop.push_back(at);
            at = leaving.at(to(at));
        } while (at != first);
        for (auto s = loop.rbegin(); s != loop.rend(); ++s)
            body.pedges.push_back(-bottomOf(*s));
        ClosePolygon(body, materials.bottom);
    } else {
        for (const auto& t : surface.triangleSides) {
            for (int k = 2; k >= 0; --k)
                body.pedges.push_back(-bottomOf(t[size_t(k)]));
            ClosePolygon(body, materials.bottom);
        }
    }
    body.bottomZ = bottomZ;
    // The spare vertex: a copy of a bottom vertex that no edge uses.
    body.vertices.push_back(body.vertices.back());
    body.volume = BodyVolume(body);
    return body;
}

double BodyVolume(const Body& body)
{
    if (body.vertices.empty())
        return 0.0;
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
    return sum / 6.0;
}

}  // namespace StandIn
