// host/src/engine/Sweep.cpp - bodies swept vertically from one surface of a body, and the solid
// operations of links through the general boolean.
//
// A subtraction with upward extrusion removes everything above the operator: the operator's
// polygons that face down (its lower surface) with vertical walls from that surface's boundary
// up to a cap above the target. That is the body swept upward exactly when the lower surface
// covers each point of its plan once, i.e. every vertical line meets the operator in one
// interval; other operators are refused. A vertical polygon between two parts of the lower
// surface (a step, as at the reflex corner of a sloped plateau's band) belongs to it, its
// vertical sides being one point in plan. Downward extrusion is the same from the upper surface.
#include "Engine.h"
#include "HostApi.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace StandIn {

namespace {

UInt64 SideKey(Int32 a, Int32 b) { return (UInt64(UInt32(a)) << 32) | UInt64(UInt32(b)); }

// Twice the signed area of the contour in plan, about o.
double SignedArea(const std::vector<API_Coord3D>& c, const API_Coord3D& o)
{
    double sum = 0.0;
    for (size_t i = 0; i < c.size(); ++i) {
        const API_Coord3D& a = c[i];
        const API_Coord3D& b = c[(i + 1) % c.size()];
        sum += (a.x - o.x) * (b.y - o.y) - (b.x - o.x) * (a.y - o.y);
    }
    return sum;
}

// How often the contour winds counter-clockwise round (x, y), about o.
int Winding(const std::vector<API_Coord3D>& c, double x, double y, const API_Coord3D& o)
{
    int w = 0;
    const double px = x - o.x, py = y - o.y;
    for (size_t i = 0; i < c.size(); ++i) {
        const double ax = c[i].x - o.x, ay = c[i].y - o.y;
        const double bx = c[(i + 1) % c.size()].x - o.x, by = c[(i + 1) % c.size()].y - o.y;
        const double side = (bx - ax) * (py - ay) - (px - ax) * (by - ay);
        if (ay <= py) {
            if (by > py && side > 0)
                ++w;
        } else if (by <= py && side < 0) {
            --w;
        }
    }
    return w;
}

}  // namespace

Body BodyFromLoops(std::vector<API_Coord3D> vertices, const std::vector<std::vector<Int32>>& loops,
                   const std::vector<Int16>& materials)
{
    Body body;
    body.vertices = std::move(vertices);
    std::unordered_map<UInt64, Int32> edgeOf;
    for (size_t k = 0; k < loops.size(); ++k) {
        const auto& loop = loops[k];
        for (size_t i = 0; i < loop.size(); ++i) {
            const Int32 a = loop[i], b = loop[(i + 1) % loop.size()];
            const auto [it, added] =
                edgeOf.emplace(SideKey(std::min(a, b), std::max(a, b)), Int32(body.edges.size() + 1));
            if (added)
                body.edges.push_back({a + 1, b + 1});
            const Int32 e = it->second;
            body.pedges.push_back(body.edges[size_t(e - 1)][0] == a + 1 ? e : -e);
        }
        body.pgonFirst.push_back(Int32(body.pedges.size()));
        body.pgonMaterial.push_back(k < materials.size() ? materials[k] : Int16(0));
    }
    SetBoxAndSpare(&body);
    return body;
}

GSErrCode SweptBody(const Body& op, bool up, double z, Body* out)
{
    if (op.PgonCount() == 0 || op.vertices.empty() || (up ? !(z > op.box.zMax) : !(z < op.box.zMin)))
        return APIERR_NOTSUPPORTED;
    const API_Coord3D o = op.vertices.front();
    // The surface: the polygons facing down (up: facing up) by the z of their Newell normal.
    std::vector<std::vector<Int32>> surface, walls;
    std::vector<Int16> materials, wallMaterials;
    for (size_t k = 0; k < op.PgonCount(); ++k) {
        std::vector<Int32> loop;
        for (Int32 i = op.pgonFirst[k]; i < op.pgonFirst[k + 1]; ++i)
            loop.push_back(op.StartOf(op.pedges[size_t(i)]));
        double nx = 0.0, ny = 0.0, nz = 0.0;
        for (size_t i = 0; i < loop.size(); ++i) {
            const API_Coord3D& a = op.vertices[size_t(loop[i])];
            const API_Coord3D& b = op.vertices[size_t(loop[(i + 1) % loop.size()])];
            const double ax = a.x - o.x, ay = a.y - o.y, az = a.z - o.z;
            const double bx = b.x - o.x, by = b.y - o.y, bz = b.z - o.z;
            nx += (ay - by) * (az + bz), ny += (az - bz) * (ax + bx), nz += (ax - bx) * (ay + by);
        }
        const double tolerance = 1e-12 * std::sqrt(nx * nx + ny * ny + nz * nz);
        if (up ? nz < -tolerance : nz > tolerance) {
            surface.push_back(std::move(loop));
            materials.push_back(op.pgonMaterial[k]);
        } else if (!(up ? nz > tolerance : nz < -tolerance)) {
            walls.push_back(std::move(loop));
            wallMaterials.push_back(op.pgonMaterial[k]);
        }
    }
    if (surface.empty())
        return APIERR_NOTSUPPORTED;
    const auto samePlan = [&](Int32 a, Int32 b) {
        return op.vertices[size_t(a)].x == op.vertices[size_t(b)].x &&
               op.vertices[size_t(a)].y == op.vertices[size_t(b)].y;
    };

    std::unordered_set<UInt64> sides;
    for (const auto& loop : surface)
        for (size_t i = 0; i < loop.size(); ++i)
            if (!sides.insert(SideKey(loop[i], loop[(i + 1) % loop.size()])).second)
                return APIERR_NOTSUPPORTED;
    // Vertical polygons inside the surface (a step between two of its parts) belong to it: each
    // of their sides that is not vertical runs back along a side of the surface.
    const size_t ownPolygons = surface.size();
    for (bool added = true; added;) {
        added = false;
        for (size_t k = 0; k < walls.size(); ++k) {
            auto& loop = walls[k];
            if (loop.empty())
                continue;
            bool inside = true;
            for (size_t i = 0; i < loop.size() && inside; ++i) {
                const Int32 a = loop[i], b = loop[(i + 1) % loop.size()];
                inside = samePlan(a, b) || sides.count(SideKey(b, a)) > 0;
            }
            if (!inside)
                continue;
            for (size_t i = 0; i < loop.size(); ++i)
                if (!sides.insert(SideKey(loop[i], loop[(i + 1) % loop.size()])).second)
                    return APIERR_NOTSUPPORTED;
            surface.push_back(std::move(loop));
            materials.push_back(wallMaterials[k]);
            loop.clear();
            added = true;
        }
    }

    // Its boundary: the sides no other polygon of the surface runs back, chained into loops.
    struct Side {
        Int32 to;
        Int16 material;
    };
    std::unordered_map<Int32, Side> leaving;
    std::vector<Int32> starts;
    for (size_t k = 0; k < surface.size(); ++k) {
        const auto& loop = surface[k];
        for (size_t i = 0; i < loop.size(); ++i) {
            const Int32 a = loop[i], b = loop[(i + 1) % loop.size()];
            if (sides.count(SideKey(b, a)))
                continue;
            if (!leaving.emplace(a, Side{b, materials[k]}).second)
                return APIERR_NOTSUPPORTED;  // two boundary loops through one corner
            starts.push_back(a);
        }
    }
    std::vector<std::vector<Int32>> boundary;
    std::unordered_set<Int32> seen;
    for (Int32 start : starts) {
        if (seen.count(start))
            continue;
        std::vector<Int32> loop;
        for (Int32 at = start; seen.insert(at).second;) {
            loop.push_back(at);
            const auto it = leaving.find(at);
            if (it == leaving.end())
                return APIERR_NOTSUPPORTED;
            at = it->second.to;
        }
        boundary.push_back(std::move(loop));
    }
    // The surface covers each point once when its boundary loops (in plan: vertical sides are
    // one point) are simple, apart, and nested so that the winding number is that of the
    // surface's own polygons inside and 0 outside.
    std::vector<std::vector<API_Coord3D>> contours;
    for (const auto& loop : boundary) {
        std::vector<API_Coord3D> c;
        for (size_t i = 0; i < loop.size(); ++i)
            if (!samePlan(loop[i], loop[(i + 1) % loop.size()]))
                c.push_back(op.vertices[size_t(loop[i])]);
        contours.push_back(std::move(c));
    }
    if (!ContoursAreSimple(contours))
        return APIERR_NOTSUPPORTED;
    const int inside = up ? -1 : 1;  // polygons facing down run clockwise seen from above
    for (size_t i = 0; i < contours.size(); ++i) {
        const double mx = (contours[i][0].x + contours[i][1].x) / 2.0;
        const double my = (contours[i][0].y + contours[i][1].y) / 2.0;
        int others = 0;
        for (size_t j = 0; j < contours.size(); ++j)
            if (j != i)
                others += Winding(contours[j], mx, my, o);
        const bool outer = (SignedArea(contours[i], o) > 0.0) == (inside > 0);
        if (others != (outer ? 0 : inside))
            return APIERR_NOTSUPPORTED;
    }

    // The swept body: the surface, its copy at z turned over (one point over each plan point),
    // a wall along each boundary side that is not vertical, through the boundary's corners
    // over its ends.
    std::vector<API_Coord3D> vertices;
    std::unordered_map<Int32, Int32> at;
    std::map<std::pair<double, double>, Int32> copyAt;
    const auto copy = [&](Int32 v) {
        const API_Coord3D& c = op.vertices[size_t(v)];
        const auto [it, added] = copyAt.emplace(std::pair{c.x, c.y}, Int32(vertices.size()));
        if (added)
            vertices.push_back(API_Coord3D{c.x, c.y, z});
        return it->second;
    };
    for (const auto& loop : surface)
        for (Int32 v : loop)
            if (at.emplace(v, Int32(vertices.size())).second)
                vertices.push_back(op.vertices[size_t(v)]);
    std::vector<std::vector<Int32>> loops;
    std::vector<Int16> loopMaterials;
    for (size_t k = 0; k < surface.size(); ++k) {
        std::vector<Int32> lower, upper;
        for (Int32 v : surface[k])
            lower.push_back(at[v]);
        loops.push_back(std::move(lower));
        loopMaterials.push_back(materials[k]);
        if (k >= ownPolygons)
            continue;  // a vertical polygon has no copy
        for (auto v = surface[k].rbegin(); v != surface[k].rend(); ++v)
            upper.push_back(copy(*v));
        loops.push_back(std::move(upper));
        loopMaterials.push_back(materials[k]);
    }
    // The boundary's corners over each plan point, upwards.
    std::map<std::pair<double, double>, std::vector<Int32>> column;
    for (const auto& loop : boundary)
        for (Int32 v : loop)
            column[{op.vertices[size_t(v)].x, op.vertices[size_t(v)].y}].push_back(v);
    for (auto& [plan, list] : column)
        std::sort(list.begin(), list.end(), [&](Int32 a, Int32 b) {
            return op.vertices[size_t(a)].z < op.vertices[size_t(b)].z;
        });
    const auto over = [&](Int32 v) -> const std::vector<Int32>& {
        return column[{op.vertices[size_t(v)].x, op.vertices[size_t(v)].y}];
    };
    for (const auto& loop : boundary)
        for (Int32 a : loop) {
            const Side& s = leaving.at(a);
            if (samePlan(a, s.to))
                continue;
            std::vector<Int32> wall{at[s.to], at[a]};
            const double za = op.vertices[size_t(a)].z, zb = op.vertices[size_t(s.to)].z;
            for (Int32 v : over(a))
                if (op.vertices[size_t(v)].z > za)
                    wall.push_back(at[v]);
            wall.push_back(copy(a));
            wall.push_back(copy(s.to));
            const auto& atB = over(s.to);
            for (auto v = atB.rbegin(); v != atB.rend(); ++v)
                if (op.vertices[size_t(*v)].z > zb)
                    wall.push_back(at[*v]);
            loops.push_back(std::move(wall));
            loopMaterials.push_back(s.material);
        }
    *out = BodyFromLoops(std::move(vertices), loops, loopMaterials);
    return NoError;
}

GSErrCode LinkBoolean(const Body& target, const Body& op, Int32 operation, Body* out)
{
    if (operation == APICode("SADD"))
        return BodyBoolean(target, op, true, out);
    const bool up = operation == APICode("SSUU");
    if (!up && operation != APICode("SSUD"))
        return APIERR_BADPARS;
    const double z = up ? std::max(target.box.zMax, op.box.zMax) + 1.0
                        : std::min(target.box.zMin, op.box.zMin) - 1.0;
    Body swept;
    if (const GSErrCode err = SweptBody(op, up, z, &swept); err != NoError)
        return err;
    return BodyBoolean(target, swept, false, out);
}

}  // namespace StandIn
