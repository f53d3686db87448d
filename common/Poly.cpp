// common/Poly.cpp - building, measuring and locating points in one MV_Poly.
//
// Adding points, the signed area with arcs sampled from their records, the bounding box with
// the arcs' extreme points, the crossing-count point test, the relation of two closed
// polygons and validity. Clean-up, setters, orientation and flattening are in
// PolyGeometry.cpp; the segment test in PolySegment.cpp.
#include "common/Poly.h"

#include "common/Constants.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr double kAngleTol = 1e-7;

double Tol(const double* tol) { return tol == nullptr ? 0.0 : std::fabs(*tol); }

// At most this many chords per arc for the area: the 1 mm chord error would want more only
// for radii beyond about 870 km (for a full turn), where the chords already miss the arc's
// area by a few parts in 1e9. Past about 1e13 the error's angle rounds to 0 and the count to
// infinity, which no integer holds.
constexpr Int32 kMaxAreaSegments = 65536;

// Number of chords an arc is sampled with for the area.
Int32 AreaSegments(const MV_Arc& arc)
{
    if (arc.semiAxisA < 0.001)
        return 3;
    const double n = std::fabs(arc.endAngle - arc.beginAngle) /
                         (2.0 * std::acos(1.0 - 0.001 / arc.semiAxisA)) +
                     1.0;
    // Between 3 and the cap; fmax takes a NaN (no span over an angle rounded to 0) to 3.
    return Int32(std::fmin(std::fmax(n, 3.0), double(kMaxAreaSegments)));
}

// Whether the arc's range lo..hi contains angle theta, with the 1e-7 allowance. A span of a
// full turn or more contains every angle.
bool RangeContains(double lo, double hi, double theta)
{
    if (hi - lo + kAngleTol >= TwoPi)
        return true;
    if (std::fabs(theta - lo) <= kAngleTol)
        return true;
    // First representative of theta at or above lo.
    const double turns = std::ceil((lo - theta - kAngleTol) / TwoPi);
    return theta + turns * TwoPi <= hi;
}

}  // namespace

API_Coord MV_Arc::PointAt(double t) const
{
    const double x = centerX + semiAxisA * std::cos(t);
    const double y = centerY + semiAxisB * std::sin(t);
    if (std::fabs(rotation) < kAngleTol)
        return {x, y};
    const double c = std::cos(rotation);
    const double s = std::sin(rotation);
    return {centerX + c * (x - centerX) - s * (y - centerY),
            centerY + s * (x - centerX) + c * (y - centerY)};
}

void MV_Poly::Clear()
{
    vertices.Clear();
    arcs.Clear();
    edgeArcs.Clear();
}

bool MV_Poly::AddPoint(double x, double y, bool closeOnFirst, const double* tol)
{
    const double t = Tol(tol);
    const Int32 n = vertices.count;
    if (n == 0) {
        vertices.Insert({x, y}, -1);
        return true;
    }
    if (edgeArcs.count == n)
        return false;
    const API_Coord last = vertices[n - 1];
    if (std::fabs(x - last.x) <= t && std::fabs(y - last.y) <= t)
        return true;
    const API_Coord first = vertices[0];
    if (closeOnFirst && std::fabs(x - first.x) <= t && std::fabs(y - first.y) <= t) {
        if (n < 3)
            return false;
        edgeArcs.Insert(-1, -1);
        UpdateClockwise();
        return true;
    }
    vertices.Insert({x, y}, -1);
    edgeArcs.Insert(-1, -1);
    UpdateClockwise();
    return true;
}

bool MV_Poly::AddCoord(API_Coord point, bool closeOnFirst, const double* tol)
{
    return AddPoint(point.x, point.y, closeOnFirst, tol);
}

void MV_Poly::RemoveLastPoint()
{
    vertices.RemoveLast();
}

bool MV_Poly::IsClosed() const
{
    const Int32 n = vertices.count;
    return n >= 2 && edgeArcs.count == n && !(n == 2 && arcs.count == 0);
}

double MV_Poly::GetArea() const
{
    const Int32 nv = vertices.count;
    const Int32 ne = edgeArcs.count;
    if (ne == 0 || nv == 0)
        return 0.0;
    double sum = 0.0;
    for (Int32 i = 0; i < ne; ++i) {
        const Int32 a = edgeArcs[i];
        if (a < 0 || a >= arcs.count) {
            const API_Coord p = vertices[i % nv];
            const API_Coord q = vertices[(i + 1) % nv];
            sum += (q.x - p.x) * (p.y + q.y) / 2.0;
            continue;
        }
        const MV_Arc& arc = arcs[a];
        const Int32 segs = AreaSegments(arc);
        const double step = (arc.endAngle - arc.beginAngle) / segs;
        API_Coord p = arc.PointAt(arc.beginAngle);
        for (Int32 k = 1; k <= segs; ++k) {
            const API_Coord q = arc.PointAt(arc.beginAngle + k * step);
            sum += (q.x - p.x) * (p.y + q.y) / 2.0;
            p = q;
        }
    }
    return sum;
}

MV_Box MV_Poly::GetBoundingBox() const
{
    MV_Box box;
    const Int32 nv = vertices.count;
    if (nv == 0)
        return box;
    box = {vertices[0].x, vertices[0].y, vertices[0].x, vertices[0].y};
    for (Int32 i = 0; i < edgeArcs.count; ++i) {
        const API_Coord q = vertices[(i + 1) % nv];
        box.xMin = std::min(box.xMin, q.x);
        box.yMin = std::min(box.yMin, q.y);
        box.xMax = std::max(box.xMax, q.x);
        box.yMax = std::max(box.yMax, q.y);
        const Int32 a = edgeArcs[i];
        if (a < 0 || a >= arcs.count)
            continue;
        const MV_Arc& arc = arcs[a];
        const double lo = std::min(arc.beginAngle, arc.endAngle);
        const double hi = std::max(arc.beginAngle, arc.endAngle);
        const double r = arc.semiAxisA;
        if (RangeContains(lo, hi, 0.0))
            box.xMax = std::max(box.xMax, arc.centerX + r);
        if (RangeContains(lo, hi, Pi / 2.0))
            box.yMax = std::max(box.yMax, arc.centerY + r);
        if (RangeContains(lo, hi, Pi))
            box.xMin = std::min(box.xMin, arc.centerX - r);
        if (RangeContains(lo, hi, 3.0 * Pi / 2.0))
            box.yMin = std::min(box.yMin, arc.centerY - r);
    }
    return box;
}

MV_Arc MV_Poly::GetEdgeArc(Int32 edgeNumber) const
{
    const Int32 ne = edgeArcs.count;
    if (ne == 0)
        return MV_Arc{};
    Int32 k = (edgeNumber - 1) % ne;
    if (k < 0)
        k += ne;
    const Int32 a = edgeArcs[k];
    return a < 0 || a >= arcs.count ? MV_Arc{} : arcs[a];
}

bool TestPointEdge(API_Coord s, API_Coord e, double px, double py, double t, bool* inside)
{
    const double x1 = s.x, y1 = s.y, x2 = e.x, y2 = e.y;
    const double yLo = std::min(y1, y2);
    const double yHi = std::max(y1, y2);
    if (py > yLo + t && py <= yHi + t && px <= std::max(x1, x2) + t) {
        if (std::fabs(y1 - y2) <= t)
            return px >= std::min(x1, x2) - t;
        const double xc = (py - y1) * (x2 - x1) / (y2 - y1) + x1;
        if (std::fabs(xc - px) < t)
            return true;
        if (std::fabs(x1 - x2) <= t || xc + t >= px)
            *inside = !*inside;
        return false;
    }
    if (std::fabs(py - yLo) < t) {
        if (std::fabs(y1 - y2) <= t)
            return px <= std::max(x1, x2) + t && px >= std::min(x1, x2) - t;
        return (std::fabs(px - x1) <= t && std::fabs(py - y1) <= t) ||
               (std::fabs(px - x2) <= t && std::fabs(py - y2) <= t);
    }
    return false;
}

namespace {

// Two doubles (x, y) as one register where the machine has them.
typedef double Pair __attribute__((vector_size(16)));

inline Pair LoadPair(const API_Coord& c)
{
    Pair p;
    std::memcpy(&p, &c, sizeof(p));
    return p;
}

// Per lane the smaller or larger (of equal values either).
inline Pair Min(Pair a, Pair b) { return a < b ? a : b; }
inline Pair Max(Pair a, Pair b) { return a > b ? a : b; }

// The edges from..to-1 of a chain (edge k from v[k] to v[k + 1]) in blocks of sixteen: a block
// whose vertices all lie above the band yHi, all below yLo or all left of xLo does nothing in
// TestPointEdge (the band is the tolerance widened by a float's precision, far more than the
// rounding of its comparisons) and is passed over with one test. Returns the first on-edge
// edge (index from 0) or -1, flipping inside on the way.
Int32 ScanChain(const API_Coord* v, Int32 from, Int32 to, double px, double py, double t,
                double xLo, double yLo, double yHi, bool& inside)
{
    constexpr Int32 kBlock = 16;
    Int32 k = from;
    for (; k + kBlock <= to; k += kBlock) {
        // Four running minima and maxima side by side, so that the block's vertices are
        // compared in parallel.
        Pair lo[] = {LoadPair(v[k]), LoadPair(v[k + 1]), LoadPair(v[k + 2]), LoadPair(v[k + 3])};
        Pair hi[] = {lo[0], lo[1], lo[2], lo[3]};
#pragma GCC unroll 16
        for (Int32 j = 4; j <= kBlock; ++j) {
            const Pair c = LoadPair(v[k + j]);
            lo[j % 4] = Min(lo[j % 4], c);
            hi[j % 4] = Max(hi[j % 4], c);
        }
        const Pair low = Min(Min(lo[0], lo[1]), Min(lo[2], lo[3]));
        const Pair high = Max(Max(hi[0], hi[1]), Max(hi[2], hi[3]));
        if (low[1] > yHi || high[1] < yLo || high[0] < xLo)
            continue;
        for (Int32 j = 0; j < kBlock; ++j)
            if (TestPointEdge(v[k + j], v[k + j + 1], px, py, t, &inside))
                return k + j;
    }
    for (; k < to; ++k)
        if (TestPointEdge(v[k], v[k + 1], px, py, t, &inside))
            return k;
    return -1;
}

}  // namespace

Int32 MV_Poly::TestPoint(API_Coord point, Int32* edgeNumber, const double* tol) const
{
    const double t = Tol(tol);
    const Int32 ne = edgeArcs.count;
    const Int32 nv = vertices.count;
    Int32 unused;
    Int32& edge = edgeNumber != nullptr ? *edgeNumber : unused;
    edge = 0;
    if (ne == 0 || nv == 0)
        return -1;
    const API_Coord* v = vertices.Records();
    bool inside = false;
    if (ne > nv) {
        // More edges than vertices: the edges wrap around the vertex list.
        for (Int32 k = 1; k <= ne; ++k) {
            const API_Coord s = v[(k - 1) % nv];
            const API_Coord e = v[k == ne ? 0 : k % nv];
            if (TestPointEdge(s, e, point.x, point.y, t, &inside)) {
                edge = k;
                return 0;
            }
        }
        return inside ? 1 : -1;
    }
    // Edges 1 .. ne - 1 join vertices k - 1 and k, the last edge vertex ne - 1 and vertex 0.
    const double m = t + (std::max(std::fabs(point.x), std::fabs(point.y)) + t) *
                             std::numeric_limits<float>::epsilon();
    const Int32 k = ScanChain(v, 0, ne - 1, point.x, point.y, t, point.x - m, point.y - m,
                              point.y + m, inside);
    if (k >= 0) {
        edge = k + 1;
        return 0;
    }
    if (TestPointEdge(v[ne - 1], v[0], point.x, point.y, t, &inside)) {
        edge = ne;
        return 0;
    }
    return inside ? 1 : -1;
}

Int32 MV_Poly::Relation(const MV_Poly& other, const double* tol, bool* touching) const
{
    const double t = Tol(tol);
    if (touching != nullptr)
        *touching = false;
    if (!IsClosed() || !other.IsClosed())
        return -1;
    const MV_Box a = GetBoundingBox();
    const MV_Box b = other.GetBoundingBox();
    if (b.xMin > a.xMax + t || b.yMin > a.yMax + t || a.xMin - t > b.xMax ||
        a.yMin - t > b.yMax)
        return -1;
    const Int32 no = other.vertices.count;
    const Int32 nt = vertices.count;
    for (Int32 i = 0; i < no; ++i) {
        const API_Coord p = other.vertices[i];
        const API_Coord q = other.vertices[(i + 1) % no];
        for (Int32 j = 0; j < nt; ++j) {
            const API_Coord r = vertices[j];
            const API_Coord s = vertices[(j + 1) % nt];
            const Int32 rel = TestSegmentIntersection(p.x, p.y, q.x, q.y, r.x, r.y, s.x, s.y, &t);
            if (rel == 1)
                return 0;
            if (rel == 2) {
                if (touching == nullptr)
                    return 0;
                *touching = true;
            }
        }
    }
    if (TestPoint(other.vertices[0], nullptr, &t) >= 0)
        return 1;
    if (other.TestPoint(vertices[0], nullptr, &t) >= 0)
        return 2;
    return touching != nullptr && *touching ? 0 : -1;
}

bool MV_Poly::IsValid() const
{
    const Int32 n = vertices.count;
    if (n < 2)
        return false;
    if (edgeArcs.count != n && edgeArcs.count != n - 1)
        return false;
    return !(n == 2 && edgeArcs.count == n && arcs.count != 2);
}

void ClosePolyCoords(const MV_Poly& poly, MV_List<API_Coord>& coords)
{
    coords = poly.vertices;
    if (poly.IsClosed())
        coords.Insert(poly.vertices[0], -1);
}
