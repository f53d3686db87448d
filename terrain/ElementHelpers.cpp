// terrain/ElementHelpers.cpp - object frames, deletion and coded segments.
#include "terrain/ElementHelpers.h"

#include "hostcalls/ElementCalls.h"

#include "GSRoot.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Moves point lists between the plan and an object's frame, deletes elements in bulk, and turns
// coded points into straight and arc segments. ToLocal and ToWorld hold the arithmetic behind the
// public overloads for each point type and are exact mirrors in their order of steps, so a change
// to one needs the opposite change in the other. SegmentsFromCodedPoints walks its list once,
// asking ArcThrough for an arc where the codes call for one and falling back on Straight.
template <typename Point>
void ToLocal(const API_Element& object, MV_List<Point>& points)
{
    const double a = object.object.angle;
    const double c = std::cos(-a);
    const double s = std::sin(-a);
    for (Int32 i = 0; i < points.count; ++i) {
        Point& p = points[i];
        p.x -= object.object.pos.x;
        p.y -= object.object.pos.y;
        if (a != 0.0) {
            // The new x waits in a local because the next line still needs the old one.
            const double x = c * p.x - s * p.y;
            p.y = s * p.x + c * p.y;
            p.x = x;
        }
        // Mirroring comes last. With position (10, 0), a quarter turn and the mirrored flag, plan
        // point (10, 5) becomes (0, 5), then (5, 0), then (-5, 0).
        if (object.object.reflected)
            p.x = -p.x;
    }
}

template <typename Point>
void ToWorld(const API_Element& object, MV_List<Point>& points)
{
    const double a = object.object.angle;
    const double c = std::cos(a);
    const double s = std::sin(a);
    for (Int32 i = 0; i < points.count; ++i) {
        Point& p = points[i];
        // Mirroring comes first here, since it was the last step of ToLocal: (-5, 0) goes back
        // through (5, 0) and (0, 5) to (10, 5).
        if (object.object.reflected)
            p.x = -p.x;
        if (a != 0.0) {
            const double x = c * p.x - s * p.y;
            p.y = s * p.x + c * p.y;
            p.x = x;
        }
        p.x += object.object.pos.x;
        p.y += object.object.pos.y;
    }
}

PrimPoly Straight(const MV_Coord3DLong& a, const MV_Coord3DLong& b)
{
    PrimPoly seg{};
    seg.begin = {a.x, a.y};
    seg.end = {b.x, b.y};
    seg.straight = true;
    return seg;
}

// The arc through three points; false when they have no circumcentre.
bool ArcThrough(const MV_Coord3DLong& p1, const MV_Coord3DLong& p2, const MV_Coord3DLong& p3,
                PrimPoly& seg)
{
    // Twice the signed area of the triangle, zero when the points are in line or two coincide; a
    // first point repeated as the third therefore gives no full circle.
    const double d = (p3.y - p1.y) * p2.x + (p2.y - p3.y) * p1.x + (p1.y - p2.y) * p3.x;
    if (d == 0.0)
        return false;
    const double s1 = p1.x * p1.x + p1.y * p1.y;
    const double s2 = p2.x * p2.x + p2.y * p2.y;
    const double s3 = p3.x * p3.x + p3.y * p3.y;
    const double cx = (s2 * (p3.y - p1.y) + s1 * (p2.y - p3.y) + s3 * (p1.y - p2.y)) / (2.0 * d);
    const double cy = -((p2.x - p3.x) * s1 + (p3.x - p1.x) * s2 + (p1.x - p2.x) * s3) / (2.0 * d);
    // A tiny but nonzero d can still overflow the division; seg is not yet written at this point.
    if (!std::isfinite(cx) || !std::isfinite(cy))
        return false;
    seg = PrimPoly{};
    seg.begin = {p1.x, p1.y};
    seg.end = {p3.x, p3.y};
    seg.straight = false;
    // The given second point, which need not be halfway along the arc.
    seg.midpoint = {p2.x, p2.y};
    seg.centre = {cx, cy};
    seg.radius = std::hypot(p1.x - cx, p1.y - cy);
    return true;
}

}  // namespace

void ToObjectLocalCoords(const API_Element& object, MV_List<MV_CoordLong>& points)
{
    ToLocal(object, points);
}

void ToObjectLocalCoords3D(const API_Element& object, MV_List<MV_Coord3DLong>& points)
{
    ToLocal(object, points);
}

void ToWorldCoords(const API_Element& object, MV_List<MV_CoordLong>& points)
{
    ToWorld(object, points);
}

void ToWorldCoords3D(const API_Element& object, MV_List<MV_Coord3DLong>& points)
{
    ToWorld(object, points);
}

void ToObjectLocalCoords3D(const API_Element& object, MV_List<API_Coord3D>& points)
{
    ToLocal(object, points);
}

void ToWorldCoords3D(const API_Element& object, MV_List<API_Coord3D>& points)
{
    ToWorld(object, points);
}

GSErrCode DeleteElements(const MV_List<API_Element>& elements)
{
    if (elements.count == 0)
        return NoError;
    GSHandle heads = BMAllocateHandle(Int32(sizeof(API_Elem_Head)) * elements.count, 0, 0);
    if (heads == nullptr)
        return NoError;
    auto* h = reinterpret_cast<API_Elem_Head*>(*heads);
    for (Int32 i = 0; i < elements.count; ++i)
        h[i] = elements[i].header;
    const GSErrCode err = ACAPI_Element_Delete(h, elements.count);
    // Runs whether or not the deletion succeeded, so the buffer is released either way.
    BMKillHandle(&heads);
    return err;
}

void SegmentsFromCodedPoints(const MV_List<MV_Coord3DLong>& points, MV_List<PrimPoly>& segments)
{
    segments.Clear();
    Int32 i = 0;
    while (i < points.count - 1) {
        PrimPoly arc{};
        // The bound on i + 2 must be checked before ArcThrough reads the third point.
        if (points[i].code == 0 && points[i + 1].code == 2 && i + 2 < points.count &&
            ArcThrough(points[i], points[i + 1], points[i + 2], arc)) {
            segments.Insert(arc, -1);
            // The arc's third point starts the next step, so codes 0, 2, 0, 2, 0 give two arcs
            // joined at the middle point.
            i += 2;
        } else {
            // When ArcThrough fails, the next step starts at the code 2 point and is straight too,
            // so no point is skipped.
            segments.Insert(Straight(points[i], points[i + 1]), -1);
            i += 1;
        }
    }
}
