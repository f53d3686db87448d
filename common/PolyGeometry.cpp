// common/PolyGeometry.cpp - editing one MV_Poly: setters, clean-up, orientation, flattening.
//
// The straight-edged setters from point lists, the removal of spikes and short edges, the
// reversal that sets an orientation, and the replacement of arcs by points on multiples of a
// grid angle.
#include "common/Poly.h"

#include "common/Constants.h"

#include <cmath>

namespace {

constexpr double kGridSame = 1e-9;  // radians

// Whether two points agree in x and y within CoordTolerance.
template <typename P>
bool SameXY(const P& a, const P& b)
{
    return std::fabs(a.x - b.x) <= CoordTolerance && std::fabs(a.y - b.y) <= CoordTolerance;
}

// Sets poly to count straight-edged vertices read through at(i); the last point is dropped
// when it repeats the first (same(i, j) compares two points).
template <typename At, typename Same>
void SetStraight(MV_Poly& poly, Int32 count, bool closeIfOpen, At at, Same same)
{
    if (count < 2) {
        poly.Clear();
        return;
    }
    poly.arcs.Clear();
    poly.vertices.Clear();
    poly.edgeArcs.Clear();
    bool closed = closeIfOpen;
    Int32 n = count;
    if (same(0, count - 1)) {
        closed = true;
        n = count - 1;
    }
    poly.vertices.SetSize(n, false);
    for (Int32 i = 0; i < n && i < poly.vertices.count; ++i)
        poly.vertices[i] = at(i);
    poly.edgeArcs.SetSize(closed ? n : n - 1, false);
    for (Int32 i = 0; i < poly.edgeArcs.count; ++i)
        poly.edgeArcs[i] = -1;
    poly.UpdateClockwise();
}

// Whether the direction vectors d and p are parallel; ratio receives d / p.
bool Parallel(API_Coord d, API_Coord p, double t, double& ratio)
{
    const bool pxSmall = std::fabs(p.x) < t;
    const bool pySmall = std::fabs(p.y) < t;
    if (pxSmall && pySmall)
        return false;
    if (pxSmall) {
        ratio = d.y / p.y;
        return std::fabs(d.x) < t;
    }
    if (pySmall) {
        ratio = d.x / p.x;
        return std::fabs(d.y) < t;
    }
    ratio = d.x / p.x;
    return std::fabs(d.x / p.x - d.y / p.y) <= std::fabs(t / p.y);
}

API_Coord Direction(const MV_Poly& poly, Int32 edge)
{
    const Int32 nv = poly.vertices.count;
    const API_Coord a = poly.vertices[edge % nv];
    const API_Coord b = poly.vertices[(edge + 1) % nv];
    return {b.x - a.x, b.y - a.y};
}

double EdgeLength(const MV_Poly& poly, Int32 edge)
{
    const Int32 a = poly.edgeArcs[edge];
    if (a < 0 || a >= poly.arcs.count) {
        const API_Coord d = Direction(poly, edge);
        return std::hypot(d.x, d.y);
    }
    const MV_Arc& arc = poly.arcs[a];
    const double span = std::fabs(arc.endAngle - arc.beginAngle);
    if (arc.axisRatio == 1.0)
        return span * arc.semiAxisA;
    return span * std::sqrt((arc.semiAxisA * arc.semiAxisA + arc.semiAxisB * arc.semiAxisB) / 2.0);
}

// One pass of spike removal; false when the polygon became not valid.
bool RemoveSpikes(MV_Poly& poly, double t, bool& removed)
{
    for (Int32 k = poly.edgeArcs.count - 1; k >= 0; --k) {
        const Int32 ne = poly.edgeArcs.count;
        if (k >= ne)
            continue;
        const Int32 next = (k + 1) % ne;
        if (poly.edgeArcs[k] >= 0 || poly.edgeArcs[next] >= 0)
            continue;
        double ratio = 0.0;
        if (!Parallel(Direction(poly, k), Direction(poly, next), t, ratio) || !(ratio < 0.0))
            continue;
        poly.vertices.Delete(next);
        poly.edgeArcs.Delete(next);
        removed = true;
        if (!poly.IsValid())
            return false;
    }
    return true;
}

// One pass of short-edge removal; false when the polygon became not valid.
bool RemoveShort(MV_Poly& poly, double t, bool& removed)
{
    for (Int32 k = poly.edgeArcs.count - 1; k >= 0; --k) {
        if (k >= poly.edgeArcs.count || !(EdgeLength(poly, k) < t))
            continue;
        poly.vertices.Delete(k == 0 ? 1 : k);
        const Int32 a = poly.edgeArcs[k];
        if (a >= 0 && a < poly.arcs.count) {
            poly.arcs.Delete(a);
            for (Int32 i = 0; i < poly.edgeArcs.count; ++i)
                if (poly.edgeArcs[i] >= a)
                    --poly.edgeArcs[i];
        }
        poly.edgeArcs.Delete(k);
        removed = true;
        if (!poly.IsValid())
            return false;
    }
    return true;
}

// Segment count of an arc for flattening.
Int32 FlattenSegments(const MV_Arc& arc, Int32 segmentCount, double chordError)
{
    double n = segmentCount;
    if (chordError > 0.0) {
        if (chordError > arc.semiAxisA)
            n = 3;
        else
            n = std::fabs(arc.endAngle - arc.beginAngle) /
                    (2.0 * std::acos(1.0 - chordError / arc.semiAxisA)) +
                1.0;
    }
    return n < 3.0 || !(n == n) ? 3 : n > 1e7 ? 10000000 : Int32(n);
}

}  // namespace

Int32 MV_Poly::RemoveShortEdges(const double* tol)
{
    const double t = tol == nullptr ? 0.0 : std::fabs(*tol);
    if (!IsValid())
        return 2;
    bool any = false;
    for (;;) {
        bool removed = false;
        if (!RemoveSpikes(*this, t, removed) || !RemoveShort(*this, t, removed))
            return 2;
        if (!removed)
            break;
        any = true;
    }
    return any ? 1 : 0;
}

void MV_Poly::SetFromCoords(const MV_List<API_Coord>& coords, bool closeIfOpen)
{
    SetStraight(
        *this, coords.count, closeIfOpen, [&](Int32 i) { return coords[i]; },
        [&](Int32 i, Int32 j) { return SameXY(coords[i], coords[j]); });
}

void MV_Poly::SetFromCoords3D(const MV_List<API_Coord3D>& coords, bool closeIfOpen)
{
    SetStraight(
        *this, coords.count, closeIfOpen, [&](Int32 i) { return API_Coord{coords[i].x, coords[i].y}; },
        [&](Int32 i, Int32 j) {
            return SameXY(coords[i], coords[j]) && std::fabs(coords[i].z - coords[j].z) <= CoordTolerance;
        });
}

void MV_Poly::SetFromCoord3DLongs(const MV_List<MV_Coord3DLong>& coords)
{
    // No close option: only a last point repeating the first in x and y closes; codes are ignored.
    SetStraight(
        *this, coords.count, false, [&](Int32 i) { return API_Coord{coords[i].x, coords[i].y}; },
        [&](Int32 i, Int32 j) { return SameXY(coords[i], coords[j]); });
}

void MV_Poly::SetOrientation(Int32 mode)
{
    const bool wantClockwise = mode == 1;
    if (mode == 0 || clockwise == wantClockwise)
        return;
    if (IsClosed()) {
        API_Coord first = vertices[0];
        vertices.RemoveFirst();
        vertices.Reverse();
        vertices.Insert(first, 0);
    } else {
        vertices.Reverse();
    }
    edgeArcs.Reverse();
    for (Int32 i = 0; i < arcs.count; ++i) {
        MV_Arc& arc = arcs[i];
        if (std::fabs(arc.beginAngle - arc.endAngle) < GeometryTolerance) {
            arc = MV_Arc{};
            continue;
        }
        const double b = arc.beginAngle;
        arc.beginAngle = arc.endAngle;
        arc.endAngle = b;
    }
    clockwise = wantClockwise;
}

void MV_Poly::Flatten(MV_Poly& target, Int32 segmentCount, double chordError) const
{
    target.Clear();
    const Int32 nv = vertices.count;
    if (segmentCount < 0 || chordError < 0.0 || nv == 0)
        return;
    target.vertices.Insert(vertices[0], -1);
    for (Int32 i = 0; i < edgeArcs.count; ++i) {
        const Int32 a = edgeArcs[i];
        if (a < 0 || a >= arcs.count) {
            target.vertices.Insert(vertices[(i + 1) % nv], -1);
            target.edgeArcs.Insert(-1, -1);
            continue;
        }
        const MV_Arc& arc = arcs[a];
        const Int32 n = FlattenSegments(arc, segmentCount, chordError);
        AppendArcPoints(target, arc, std::fabs(arc.endAngle - arc.beginAngle) / n);
    }
    if (IsClosed())
        target.vertices.RemoveLast();
}

void MV_Poly::AppendArcPoints(MV_Poly& target, const MV_Arc& arc, double stepAngle)
{
    double b = arc.beginAngle;
    double e = arc.endAngle;
    if (b < 0.0 && std::isfinite(b)) {
        const double turns = std::ceil(-b / TwoPi);
        b += turns * TwoPi;
        e += turns * TwoPi;
        while (b < 0.0) {
            b += TwoPi;
            e += TwoPi;
        }
    }
    if (stepAngle > 0.0 && std::isfinite(stepAngle) && std::isfinite(b) && std::isfinite(e)) {
        double q = Pi * std::exp2(std::floor(std::log2(stepAngle / Pi)));
        while (std::fabs(e - b) / q > 1e7)  // a step too fine for any use: coarser grid
            q *= 2.0;
        // Grid angles are whole multiples of q; one within kGridSame of the end is the end
        // itself, so that it is not appended twice.
        if (arc.endAngle - arc.beginAngle > 0.0) {
            for (double k = std::floor(b / q) + 1.0; k * q < e - kGridSame; k += 1.0) {
                target.vertices.Insert(arc.PointAt(k * q), -1);
                target.edgeArcs.Insert(-1, -1);
            }
        } else {
            for (double k = std::ceil(b / q) - 1.0; k * q > e + kGridSame; k -= 1.0) {
                target.vertices.Insert(arc.PointAt(k * q), -1);
                target.edgeArcs.Insert(-1, -1);
            }
        }
    }
    target.vertices.Insert(arc.PointAt(e), -1);
    target.edgeArcs.Insert(-1, -1);
}
