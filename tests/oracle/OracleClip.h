// tests/oracle/OracleClip.h - the outside clipping library as a yardstick for ClipPolygons.
//
// Our coordinates are small integers; the library works on 64-bit integers, so by default every
// input point is multiplied by 2^44 (exact in a double and in its integers) and the library
// only rounds the crossing points it computes, by at most 2^-45 of our units. Areas of its
// results are summed exactly in 128-bit integers.
#pragma once

#include "common/PolyClip.h"

#include <clipper.hpp>

#include <cmath>

namespace Oracle {

constexpr double kScale = 17592186044416.0;  // 2^44

__extension__ typedef __int128 Int128;

inline ClipperLib::Paths ToPaths(const MV_List<MV_Poly>& polys, double scale = kScale)
{
    ClipperLib::Paths paths;
    for (Int32 i = 0; i < polys.count; ++i) {
        ClipperLib::Path path;
        for (Int32 k = 0; k < polys[i].vertices.count; ++k) {
            const API_Coord c = polys[i].vertices[k];
            path.push_back({ClipperLib::cInt(std::llround(c.x * scale)),
                            ClipperLib::cInt(std::llround(c.y * scale))});
        }
        paths.push_back(path);
    }
    return paths;
}

// Our operation codes: 0 difference, 1 intersection, 2 exclusive-or, 3 union; even-odd fill.
inline ClipperLib::Paths Clip(const ClipperLib::Paths& subject, Int32 operation,
                              const ClipperLib::Paths& clip)
{
    static const ClipperLib::ClipType kTypes[] = {ClipperLib::ctDifference,
                                                  ClipperLib::ctIntersection, ClipperLib::ctXor,
                                                  ClipperLib::ctUnion};
    ClipperLib::Clipper c;
    c.AddPaths(subject, ClipperLib::ptSubject, true);
    c.AddPaths(clip, ClipperLib::ptClip, true);
    ClipperLib::Paths out;
    c.Execute(kTypes[operation], out, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    return out;
}

// Signed area of all result paths (holes run the other way), in our units.
inline double Area(const ClipperLib::Paths& paths, double scale = kScale)
{
    Int128 twice = 0;
    for (const ClipperLib::Path& p : paths)
        for (size_t i = 0, n = p.size(); i < n; ++i) {
            const ClipperLib::IntPoint& a = p[i];
            const ClipperLib::IntPoint& b = p[(i + 1) % n];
            twice += Int128(a.X) * b.Y - Int128(b.X) * a.Y;
        }
    return double(static_cast<long double>(twice) / 2.0L / (static_cast<long double>(scale) * scale));
}

// Area of our result: outer contours less their holes. Far from the origin the vertices are
// first moved back by (ox, oy) (exact for vertices near it), so that the sum keeps its digits.
inline double Area(const MV_List<MV_HPoly>& result, double ox = 0.0, double oy = 0.0)
{
    long double sum = 0.0L;
    for (Int32 i = 0; i < result.count; ++i)
        for (Int32 k = 0; k < result[i].contours.count; ++k) {
            const MV_List<API_Coord>& v = result[i].contours[k].vertices;
            long double twice = 0.0L;
            for (Int32 j = 0; j < v.count; ++j) {
                const API_Coord a = v[j], b = v[(j + 1) % v.count];
                twice += static_cast<long double>(a.x - ox) * (b.y - oy) -
                         static_cast<long double>(b.x - ox) * (a.y - oy);
            }
            sum += (k == 0 ? 1.0L : -1.0L) * std::fabs(twice) / 2.0L;
        }
    return double(sum);
}

}  // namespace Oracle
