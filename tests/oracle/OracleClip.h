// tests/oracle/OracleClip.h - the outside clipping library as a yardstick for ClipPolygons.
//
// Our coordinates are small integers; the library works on 64-bit integers, so by default every
// input point is multiplied by 2^44 (exact in a double and in its integers) and the library
// only rounds the crossing points it computes, by at most 2^-45 of our units. Areas of its
// results are summed exactly in 128-bit integers.
#pragma once

#include "common/PolyClip.h"

#include <clipper.hpp>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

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

// The lower left corner of the box of both sets' vertices (0, 0 when there are none).
inline std::pair<double, double> Corner(const MV_List<MV_Poly>& subject, const MV_List<MV_Poly>& clip)
{
    bool any = false;
    double ox = 0.0, oy = 0.0;
    for (const MV_List<MV_Poly>* set : {&subject, &clip})
        for (Int32 i = 0; i < set->count; ++i)
            for (Int32 k = 0; k < (*set)[i].vertices.count; ++k) {
                const API_Coord c = (*set)[i].vertices[k];
                ox = any ? std::min(ox, c.x) : c.x;
                oy = any ? std::min(oy, c.y) : c.y;
                any = true;
            }
    return {ox, oy};
}

// The sets moved by (-ox, -oy): exact for vertices near the corner of their box, as the
// differences then need no more digits than the vertices have.
inline MV_List<MV_Poly> MovedBy(const MV_List<MV_Poly>& polys, double ox, double oy)
{
    MV_List<MV_Poly> out = polys;
    for (Int32 i = 0; i < out.count; ++i)
        for (Int32 k = 0; k < out[i].vertices.count; ++k)
            out[i].vertices[k] = {out[i].vertices[k].x - ox, out[i].vertices[k].y - oy};
    return out;
}

// The library's area of the operation on sets near the origin, given the points scaled by the
// power of two that brings the largest coordinate to 2^60: its input is exact and its rounding
// of crossing points moves them by 2^-61 of the extent at most.
inline double FineArea(const MV_List<MV_Poly>& subject, Int32 operation, const MV_List<MV_Poly>& clip)
{
    double extent = 0.0;
    for (const MV_List<MV_Poly>* set : {&subject, &clip})
        for (Int32 i = 0; i < set->count; ++i)
            for (Int32 k = 0; k < (*set)[i].vertices.count; ++k)
                extent = std::max({extent, std::fabs((*set)[i].vertices[k].x), std::fabs((*set)[i].vertices[k].y)});
    if (!(extent > 0.0))
        return 0.0;
    int exponent = 0;
    std::frexp(extent, &exponent);
    const double scale = std::ldexp(1.0, 60 - exponent);
    return Area(Clip(ToPaths(subject, scale), operation, ToPaths(clip, scale)), scale);
}

// A slow referee: the area of the operation's result (even-odd fill) integrated across every
// height where an edge ends or two edges cross. Between two such heights the inside length is
// linear in y, so its value midway is exact. Quadratic in the edges: for small cases.
inline double RefereeArea(const MV_List<MV_Poly>& subject, Int32 operation, const MV_List<MV_Poly>& clip)
{
    struct Seg {
        API_Coord a, b;  // a below b
        int owner;
    };
    std::vector<Seg> segs;
    for (int owner = 0; owner < 2; ++owner) {
        const MV_List<MV_Poly>& set = owner == 0 ? subject : clip;
        for (Int32 i = 0; i < set.count; ++i) {
            const MV_List<API_Coord>& v = set[i].vertices;
            for (Int32 k = 0; k < v.count; ++k) {
                API_Coord a = v[k], b = v[(k + 1) % v.count];
                if (a.y == b.y)
                    continue;
                if (a.y > b.y)
                    std::swap(a, b);
                segs.push_back({a, b, owner});
            }
        }
    }
    std::vector<double> ys;
    for (const Seg& s : segs) {
        ys.push_back(s.a.y);
        ys.push_back(s.b.y);
    }
    for (size_t i = 0; i < segs.size(); ++i)
        for (size_t j = i + 1; j < segs.size(); ++j) {
            const Seg &p = segs[i], &q = segs[j];
            if (std::max(p.a.y, q.a.y) >= std::min(p.b.y, q.b.y))
                continue;
            const double d = (p.b.x - p.a.x) * (q.b.y - q.a.y) - (p.b.y - p.a.y) * (q.b.x - q.a.x);
            if (d == 0.0)
                continue;
            const double t = ((q.a.x - p.a.x) * (q.b.y - q.a.y) - (q.a.y - p.a.y) * (q.b.x - q.a.x)) / d;
            if (t > 0.0 && t < 1.0)
                ys.push_back(p.a.y + t * (p.b.y - p.a.y));
        }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    std::sort(segs.begin(), segs.end(), [](const Seg& p, const Seg& q) { return p.a.y < q.a.y; });
    double area = 0.0;
    std::vector<std::pair<double, int>> xs;
    size_t begun = 0;
    std::vector<size_t> live;
    for (size_t k = 0; k + 1 < ys.size(); ++k) {
        const double y = (ys[k] + ys[k + 1]) / 2.0;
        for (; begun < segs.size() && segs[begun].a.y < y; ++begun)
            live.push_back(begun);
        xs.clear();
        size_t kept = 0;
        for (size_t s : live) {
            const Seg& g = segs[s];
            if (g.b.y <= y)
                continue;
            live[kept++] = s;
            xs.push_back({g.a.x + (y - g.a.y) * (g.b.x - g.a.x) / (g.b.y - g.a.y), g.owner});
        }
        live.resize(kept);
        std::sort(xs.begin(), xs.end());
        int parity[2] = {0, 0};
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            parity[xs[i].second] ^= 1;
            const bool sIn = parity[0], cIn = parity[1];
            const bool in = operation == 0   ? sIn && !cIn
                            : operation == 1 ? sIn && cIn
                            : operation == 2 ? sIn != cIn
                                             : sIn || cIn;
            if (in)
                area += (xs[i + 1].first - xs[i].first) * (ys[k + 1] - ys[k]);
        }
    }
    return area;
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
