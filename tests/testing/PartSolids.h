// tests/testing/PartSolids.h - parameters and solids of the native part routines, for tests.
//
// Array and text parameters to run a routine on; a body as triangles, whether it is closed
// (each directed edge once, its reverse once), its volume, and the heights where a vertical
// line meets it.
#pragma once

#include "PartFile.h"
#include "PartModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace part_solids {

using StandIn::ModelBody;

inline PartFile::Param Array(const char* name, Int32 rows, Int32 columns, std::vector<double> cells)
{
    PartFile::Param p;
    p.name = name;
    p.type = 2;
    p.dim1 = rows;
    p.dim2 = columns;
    p.numbers = std::move(cells);
    return p;
}

inline PartFile::Param TextParam(const char* name, Int32 rows, Int32 columns, std::vector<std::u16string> cells)
{
    PartFile::Param p;
    p.name = name;
    p.type = PartFile::kTextParamType;
    p.dim1 = rows;
    p.dim2 = columns;
    p.texts = std::move(cells);
    return p;
}

struct Triangles {
    std::vector<API_Coord3D> vertices;
    std::vector<std::array<UInt32, 3>> faces;
    std::vector<Int16> materials;
};

inline Triangles Faces(const ModelBody& body)
{
    Triangles t;
    t.vertices = body.vertices;
    for (size_t i = 0; i < body.top.size(); ++i) {
        t.faces.push_back(body.top[i]);
        t.materials.push_back(body.topMaterials[i]);
    }
    UInt32 begin = 0;
    for (size_t k = 0; k < body.polygonEnds.size(); ++k) {
        const UInt32 end = body.polygonEnds[k];
        for (UInt32 i = begin + 1; i + 1 < end; ++i) {
            t.faces.push_back({body.corners[begin], body.corners[i], body.corners[i + 1]});
            t.materials.push_back(body.polygonMaterials[k]);
        }
        begin = end;
    }
    return t;
}

// Each directed edge once and its reverse once.
inline bool Closed(const Triangles& t)
{
    std::map<std::pair<UInt32, UInt32>, int> edges;
    for (const auto& f : t.faces)
        for (size_t i = 0; i < 3; ++i)
            ++edges[{f[i], f[(i + 1) % 3]}];
    for (const auto& [edge, count] : edges) {
        const auto back = edges.find({edge.second, edge.first});
        if (count != 1 || back == edges.end() || back->second != 1)
            return false;
    }
    return !edges.empty();
}

inline double Volume(const Triangles& t)
{
    const API_Coord3D o = t.vertices.front();
    double six = 0.0;
    for (const auto& f : t.faces) {
        const API_Coord3D& a = t.vertices[f[0]];
        const API_Coord3D& b = t.vertices[f[1]];
        const API_Coord3D& c = t.vertices[f[2]];
        const double ax = a.x - o.x, ay = a.y - o.y, az = a.z - o.z;
        const double bx = b.x - o.x, by = b.y - o.y, bz = b.z - o.z;
        const double cx = c.x - o.x, cy = c.y - o.y, cz = c.z - o.z;
        six += ax * (by * cz - bz * cy) - ay * (bx * cz - bz * cx) + az * (bx * cy - by * cx);
    }
    return six / 6.0;
}

// The lowest and highest height where the vertical line through (x, y) meets the faces.
inline std::optional<std::pair<double, double>> Ray(const Triangles& t, double x, double y)
{
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (const auto& f : t.faces) {
        const API_Coord3D& a = t.vertices[f[0]];
        const API_Coord3D& b = t.vertices[f[1]];
        const API_Coord3D& c = t.vertices[f[2]];
        const double d = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        if (std::fabs(d) < 1e-12)
            continue;  // vertical
        const double u = ((x - a.x) * (c.y - a.y) - (c.x - a.x) * (y - a.y)) / d;
        const double v = ((b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y)) / d;
        if (u < -1e-12 || v < -1e-12 || u + v > 1 + 1e-12)
            continue;
        const double z = a.z + u * (b.z - a.z) + v * (c.z - a.z);
        lo = std::min(lo, z);
        hi = std::max(hi, z);
    }
    if (lo > hi)
        return std::nullopt;
    return std::pair{lo, hi};
}

}  // namespace part_solids
