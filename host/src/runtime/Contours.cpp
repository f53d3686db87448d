// host/src/runtime/Contours.cpp - contour lines of a triangulated surface at a list of levels.
//
// Each triangle is indexed once by the range of levels it crosses (the first level above its
// lowest vertex to the last level at or below its highest); a counting sort by the first level
// gives the sweep its order, and the active list holds exactly the triangles the current level
// crosses. Per level, every crossed triangle gives one segment between two edge nodes; nodes
// are matched by sorting their edge keys, so joining costs the level's crossings only.
#include "Contours.h"

#include <algorithm>
#include <cmath>

namespace StandIn {

namespace {

using EdgeKey = UInt64;

EdgeKey KeyOf(UInt32 a, UInt32 b)
{
    return a < b ? (EdgeKey(a) << 32) | b : (EdgeKey(b) << 32) | a;
}

// One crossed triangle at a level: it enters at node `from` and leaves at node `to`, with the
// ground above the level on its left when the triangle runs counter-clockwise.
struct Segment {
    EdgeKey from;
    EdgeKey to;
};

// A segment that runs along an edge lying at the level.
struct FlatEdge {
    EdgeKey key;
    UInt32 segment;
    UInt32 triangle;
};

// A segment's end: segment index * 2, + 1 for its `to` end.
struct NodeEnd {
    EdgeKey key;
    UInt32 end;
};

// A triangle of distinct vertices in range with finite coordinates, and its height range.
bool SoundTriangle(const ContourSurface& surface, size_t t, double* zMin, double* zMax)
{
    const std::array<UInt32, 3>& tri = surface.triangles[t];
    if (tri[0] >= surface.vertexCount || tri[1] >= surface.vertexCount ||
        tri[2] >= surface.vertexCount || tri[0] == tri[1] || tri[1] == tri[2] || tri[0] == tri[2])
        return false;
    for (size_t i = 0; i < 3; ++i) {
        const API_Coord3D& v = surface.vertices[tri[i]];
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return false;
        *zMin = i == 0 ? v.z : std::min(*zMin, v.z);
        *zMax = i == 0 ? v.z : std::max(*zMax, v.z);
    }
    return true;
}

class LevelJoiner {
public:
    LevelJoiner(const ContourSurface& surface, std::vector<ContourLine>* out)
        : surface_(surface), out_(out)
    {
    }

    void Join(size_t levelIndex, double level, const std::vector<Segment>& segments)
    {
        level_ = level;
        levelIndex_ = levelIndex;
        const size_t n = segments.size();
        ends_.clear();
        ends_.reserve(2 * n);
        for (size_t s = 0; s < n; ++s) {
            ends_.push_back({segments[s].from, UInt32(2 * s)});
            ends_.push_back({segments[s].to, UInt32(2 * s + 1)});
        }
        std::sort(ends_.begin(), ends_.end(), [](const NodeEnd& a, const NodeEnd& b) {
            return a.key != b.key ? a.key < b.key : a.end < b.end;
        });
        link_.assign(2 * n, kNone);
        for (size_t i = 0; i < ends_.size();) {
            size_t j = i + 1;
            while (j < ends_.size() && ends_[j].key == ends_[i].key)
                ++j;
            if (j - i == 2) {
                link_[ends_[i].end] = ends_[i + 1].end;
                link_[ends_[i + 1].end] = ends_[i].end;
            }
            i = j;  // one end: the surface's border; more than two: a shared edge ends lines
        }
        visited_.assign(n, 0);
        // Open lines start from an end without a partner, rings from any segment left.
        for (size_t s = 0; s < n; ++s)
            for (UInt32 e = 0; e < 2; ++e)
                if (!visited_[s] && link_[2 * s + e] == kNone)
                    Walk(segments, UInt32(2 * s + e), false);
        for (size_t s = 0; s < n; ++s)
            if (!visited_[s])
                Walk(segments, UInt32(2 * s), true);
    }

private:
    static constexpr UInt32 kNone = ~UInt32(0);

    API_Coord Point(EdgeKey key) const
    {
        const API_Coord3D p = LevelPoint(surface_.vertices[UInt32(key >> 32)],
                                         surface_.vertices[UInt32(key & 0xFFFFFFFFu)], level_);
        return {p.x, p.y};
    }

    EdgeKey KeyAt(const std::vector<Segment>& segments, UInt32 end) const
    {
        const Segment& s = segments[end / 2];
        return (end & 1) ? s.to : s.from;
    }

    // Follows the chain from a segment's end; a ring stops where it began.
    void Walk(const std::vector<Segment>& segments, UInt32 startEnd, bool ring)
    {
        std::vector<API_Coord> points;
        size_t forward = 0;
        size_t backward = 0;
        UInt32 at = startEnd;
        points.push_back(Point(KeyAt(segments, at)));
        while (true) {
            const UInt32 s = at / 2;
            visited_[s] = 1;
            ((at & 1) == 0 ? forward : backward) += 1;
            const UInt32 exit = at ^ 1u;
            points.push_back(Point(KeyAt(segments, exit)));
            const UInt32 next = link_[exit];
            if (next == kNone || visited_[next / 2])
                break;
            at = next;
        }
        Emit(std::move(points), ring, backward > forward);
    }

    void Emit(std::vector<API_Coord> points, bool ring, bool reverse)
    {
        const auto same = [](const API_Coord& a, const API_Coord& b) {
            return a.x == b.x && a.y == b.y;
        };
        points.erase(std::unique(points.begin(), points.end(), same), points.end());
        if (ring) {
            // The ring's points once each, then a fold check: out and back along one path.
            while (points.size() > 1 && same(points.front(), points.back()))
                points.pop_back();
            const size_t n = points.size();
            if (n < 2)
                return;
            size_t tip = n;
            for (size_t i = 0; i < n && tip == n; ++i)
                if (n == 2 || same(points[(i + n - 1) % n], points[(i + 1) % n]))
                    tip = i;
            bool folded = tip < n && n % 2 == 0;
            for (size_t j = 1; folded && j < n / 2; ++j)
                folded = same(points[(tip + j) % n], points[(tip + n - j) % n]);
            if (folded) {
                std::vector<API_Coord> half;
                for (size_t j = 0; j <= n / 2; ++j)
                    half.push_back(points[(tip + j) % n]);
                points = std::move(half);
                ring = false;
            } else {
                if (n < 3)
                    return;
                points.push_back(points.front());
            }
        }
        if (points.size() < 2)
            return;
        if (reverse)
            std::reverse(points.begin(), points.end());
        out_->push_back(ContourLine{levelIndex_, ring, std::move(points)});
    }

    const ContourSurface& surface_;
    std::vector<ContourLine>* out_;
    double level_ = 0.0;
    size_t levelIndex_ = 0;
    std::vector<NodeEnd> ends_;
    std::vector<UInt32> link_;
    std::vector<char> visited_;
};

}  // namespace

std::vector<ContourLine> ContourLines(const ContourSurface& surface,
                                      const std::vector<double>& levels)
{
    std::vector<ContourLine> lines;
    const size_t nLevels = levels.size();
    if (nLevels == 0 || surface.triangleCount == 0)
        return lines;

    // The range of levels each sound triangle crosses: first <= k <= last.
    constexpr UInt32 kNoLevel = ~UInt32(0);
    std::vector<UInt32> first(surface.triangleCount, kNoLevel);
    std::vector<UInt32> last(surface.triangleCount, 0);
    std::vector<UInt32> start(nLevels + 1, 0);
    for (size_t t = 0; t < surface.triangleCount; ++t) {
        double zMin = 0.0;
        double zMax = 0.0;
        if (!SoundTriangle(surface, t, &zMin, &zMax))
            continue;
        const size_t lo = size_t(std::upper_bound(levels.begin(), levels.end(), zMin) -
                                 levels.begin());
        const size_t hi = size_t(std::upper_bound(levels.begin(), levels.end(), zMax) -
                                 levels.begin());
        if (lo >= hi)
            continue;  // no level in (zMin, zMax]
        first[t] = UInt32(lo);
        last[t] = UInt32(hi - 1);
        ++start[lo + 1];
    }
    for (size_t k = 0; k < nLevels; ++k)
        start[k + 1] += start[k];
    std::vector<UInt32> order(start[nLevels]);
    {
        std::vector<UInt32> fill(start.begin(), start.end() - 1);
        for (size_t t = 0; t < surface.triangleCount; ++t)
            if (first[t] != kNoLevel)
                order[fill[first[t]]++] = UInt32(t);
    }

    std::vector<UInt32> active;
    std::vector<Segment> segments;
    std::vector<FlatEdge> flat;
    LevelJoiner joiner(surface, &lines);
    for (size_t k = 0; k < nLevels; ++k) {
        active.insert(active.end(), order.begin() + start[k], order.begin() + start[k + 1]);
        if (active.empty())
            continue;
        const double level = levels[k];
        segments.clear();
        for (UInt32 t : active) {
            const std::array<UInt32, 3>& tri = surface.triangles[t];
            const bool above[3] = {surface.vertices[tri[0]].z >= level,
                                   surface.vertices[tri[1]].z >= level,
                                   surface.vertices[tri[2]].z >= level};
            const int count = int(above[0]) + int(above[1]) + int(above[2]);
            // The lone vertex is the one above when one is, else the one below.
            size_t lone = 0;
            while (above[lone] != (count == 1))
                ++lone;
            const UInt32 v = tri[lone];
            const UInt32 next = tri[(lone + 1) % 3];
            const UInt32 prev = tri[(lone + 2) % 3];
            const EdgeKey out = KeyOf(v, next);
            const EdgeKey in = KeyOf(prev, v);
            // Along an edge lying at the level, drawn by the triangles on both of its sides
            // when both fall away from it: kept from one of them.
            if (count == 2 && surface.vertices[next].z == level &&
                surface.vertices[prev].z == level)
                flat.push_back({KeyOf(prev, next), UInt32(segments.size()), t});
            segments.push_back(count == 1 ? Segment{out, in} : Segment{in, out});
        }
        if (flat.size() > 1) {
            // The first triangle keeps it, so the lines do not depend on the sweep's order.
            std::sort(flat.begin(), flat.end(), [](const FlatEdge& a, const FlatEdge& b) {
                return a.key != b.key ? a.key < b.key : a.triangle < b.triangle;
            });
            std::vector<char> drop(segments.size(), 0);
            for (size_t i = 1; i < flat.size(); ++i)
                if (flat[i].key == flat[i - 1].key)
                    drop[flat[i].segment] = 1;
            size_t kept = 0;
            for (size_t i = 0; i < segments.size(); ++i)
                if (!drop[i])
                    segments[kept++] = segments[i];
            segments.resize(kept);
        }
        flat.clear();
        joiner.Join(k, level, segments);
        active.erase(std::remove_if(active.begin(), active.end(),
                                    [&](UInt32 t) { return last[t] <= k; }),
                     active.end());
    }
    return lines;
}

bool ContourLevels(double first, double last, double step, size_t maxCount,
                   std::vector<double>* levels)
{
    levels->clear();
    if (!std::isfinite(first) || !std::isfinite(last) || !std::isfinite(step) || !(step > 0.0))
        return false;
    if (last < first)
        return true;
    const double steps = std::floor((last - first) / step + 1e-9);
    if (!(steps < double(maxCount)))
        return false;
    const size_t count = size_t(steps) + 1;
    levels->reserve(count);
    for (size_t k = 0; k < count; ++k) {
        const double level = first + double(k) * step;
        if (levels->empty() || level > levels->back())
            levels->push_back(level);
    }
    return true;
}

API_Coord3D LevelPoint(const API_Coord3D& a, const API_Coord3D& b, double level)
{
    const API_Coord3D& lo = a.z < level ? a : b;
    const API_Coord3D& hi = a.z < level ? b : a;
    if (hi.z == level)
        return hi;
    const double t = (level - lo.z) / (hi.z - lo.z);
    return {lo.x + t * (hi.x - lo.x), lo.y + t * (hi.y - lo.y), level};
}

std::vector<SurfacePiece> SurfaceBands(const ContourSurface& surface,
                                       const std::vector<double>& levels)
{
    std::vector<SurfacePiece> pieces;
    for (size_t t = 0; t < surface.triangleCount; ++t) {
        double zMin = 0.0;
        double zMax = 0.0;
        if (!SoundTriangle(surface, t, &zMin, &zMax))
            continue;
        const std::array<UInt32, 3>& tri = surface.triangles[t];
        // The levels strictly inside the triangle's range cut it; the first piece lies in the
        // band above every level at or below its lowest corner.
        const size_t first = size_t(std::upper_bound(levels.begin(), levels.end(), zMin) -
                                    levels.begin());
        const size_t end = std::max(first, size_t(std::lower_bound(levels.begin(), levels.end(),
                                                                   zMax) - levels.begin()));
        for (size_t band = first; band <= end; ++band) {
            const double lo = band == first ? -HUGE_VAL : levels[band - 1];
            const double hi = band == end ? HUGE_VAL : levels[band];
            // A convex polygon clipped to a slab of a linear height: each corner inside it,
            // then where its edge meets the slab's levels, in the edge's direction.
            SurfacePiece piece{t, band, {}};
            for (size_t i = 0; i < 3; ++i) {
                const API_Coord3D& p = surface.vertices[tri[i]];
                const API_Coord3D& q = surface.vertices[tri[(i + 1) % 3]];
                if (p.z >= lo && p.z <= hi)
                    piece.points.push_back(p);
                const double a = p.z < q.z ? lo : hi;
                const double b = p.z < q.z ? hi : lo;
                for (const double level : {a, b})
                    if (std::min(p.z, q.z) < level && level < std::max(p.z, q.z))
                        piece.points.push_back(LevelPoint(p, q, level));
            }
            if (piece.points.size() >= 3)
                pieces.push_back(std::move(piece));
        }
    }
    return pieces;
}

std::vector<size_t> SoundTriangles(const ContourSurface& surface)
{
    std::vector<size_t> sound;
    for (size_t t = 0; t < surface.triangleCount; ++t) {
        double zMin = 0.0;
        double zMax = 0.0;
        if (SoundTriangle(surface, t, &zMin, &zMax))
            sound.push_back(t);
    }
    return sound;
}

double SlopePercent(const API_Coord3D& a, const API_Coord3D& b, const API_Coord3D& c)
{
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    const double across = std::hypot(nx, ny);
    if (across == 0.0)
        return 0.0;
    return nz == 0.0 ? HUGE_VAL : 100.0 * across / std::fabs(nz);
}

size_t SlopeClass(double percent, const std::vector<double>& bounds)
{
    constexpr double kOnBound = 1e-9;
    return size_t(std::find_if(bounds.begin(), bounds.end(),
                               [&](double b) { return percent <= b + kOnBound; }) -
                  bounds.begin());
}

}  // namespace StandIn
