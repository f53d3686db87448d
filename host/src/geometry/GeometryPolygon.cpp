// host/src/geometry/GeometryPolygon.cpp - the geometry module's polygon data: copy, check, box, orient.
//
// Every function that walks the arrays checks the record's integrity first, so damaged data
// (counts beyond the handles, contour ends out of order, arcs on missing edges) is refused
// with an error instead of being read past its end.
#include "HostGeometry.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <numbers>
#include <vector>

namespace Geometry {

namespace {

// Absolute tolerance in coordinate units, applied per axis; it does not scale with the size of the
// polygon.
constexpr double kSameVertex = 1e-7;  // closing repeat and zero-length edges
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The arrays are 1-based and entry 0 is unused, so count entries need room for count + 1: 4
// entries of 8 bytes need a handle of at least 40 bytes. The product is formed in Int64 so that a
// damaged count cannot overflow it and pass as small.
bool HoldsEntries(GSHandle handle, Int32 count, Int32 entrySize)
{
    // Size 0 means the record carries no such info array, so even a null handle is accepted.
    if (entrySize <= 0)
        return true;
    if (handle == nullptr)
        return false;
    return Int64(BMGetHandleSize(handle)) >= (Int64(count) + 1) * entrySize;
}

// Compares each axis separately, so points that differ by just under the tolerance in both x and y
// still match. A NaN coordinate matches nothing.
bool Same(const Point2<double>& a, const Point2<double>& b)
{
    return std::fabs(a.x - b.x) <= kSameVertex && std::fabs(a.y - b.y) <= kSameVertex;
}

// Copies a handle; false on a failed allocation.
bool CopyHandle(GSHandle source, GSHandle* target)
{
    *target = nullptr;
    // A null source counts as copied: optional arrays stay null in the target.
    if (source == nullptr)
        return true;
    const Int32 size = BMGetHandleSize(source);
    *target = BMAllocateHandle(size, 2, 0);
    if (*target == nullptr)
        return false;
    if (size > 0)
        std::memcpy(**target, *source, size_t(size));
    return true;
}

// Passes a typed handle by value as a generic one, for reading only.
template <typename T>
GSHandle Handle(T** field)
{
    return reinterpret_cast<GSHandle>(field);
}

// Returns a reference to the field itself, so that a function taking a GSHandle* works on the
// record's own field and not on a temporary.
template <typename T>
GSHandle& AsHandle(T**& field)
{
    return reinterpret_cast<GSHandle&>(field);
}

// Centre and radius of the arc on the chord a-b with central angle angle (0 < |angle| < 2 pi).
void ArcCircle(const Point2<double>& a, const Point2<double>& b, double angle, Point2<double>* c,
               double* r)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double chord = std::hypot(dx, dy);
    // For a = (0,0), b = (2,0) and angle pi/2, h is 0.5, the centre (1,1) and the radius about
    // 1.414. At pi the centre falls on the middle of the chord; a negative angle, or one beyond
    // pi, turns the sign of h and puts the centre on the other side.
    const double h = 0.5 / std::tan(angle / 2.0);  // centre offset per chord length, to the left
    c->x = (a.x + b.x) / 2.0 - dy * h;
    c->y = (a.y + b.y) / 2.0 + dx * h;
    *r = chord / (2.0 * std::fabs(std::sin(angle / 2.0)));
}

// Grows box by the arc's extreme points (the quarter directions its sweep passes).
void AddArcExtremes(const Point2<double>& a, const Point2<double>& b, double angle, Box2DData* box)
{
    Point2<double> c;
    double r = 0.0;
    ArcCircle(a, b, angle, &c, &r);
    double lo = std::atan2(a.y - c.y, a.x - c.x);
    // A clockwise arc is walked from its end instead, so that lo is where a counterclockwise sweep
    // of |angle| begins.
    if (angle < 0.0)
        lo += angle;
    const double sweep = std::fabs(angle);
    for (int q = 0; q < 4; ++q) {
        const double theta = q * std::numbers::pi / 2.0;
        // Counterclockwise distance from lo to the quarter direction, brought into 0 to 2 pi; fmod
        // keeps the sign of its first argument, hence the correction. With a = (0,0), b = (2,0)
        // and angle pi/2, lo is -3 pi/4; only theta = 3 pi/2 gives an offset (pi/4) within the
        // sweep, which lowers yMin to about -0.414.
        double offset = std::fmod(theta - lo, kTwoPi);
        if (offset < 0.0)
            offset += kTwoPi;
        if (offset > sweep)
            continue;
        const double x = c.x + r * std::cos(theta);
        const double y = c.y + r * std::sin(theta);
        box->xMin = std::fmin(box->xMin, x);
        box->xMax = std::fmax(box->xMax, x);
        box->yMin = std::fmin(box->yMin, y);
        box->yMax = std::fmax(box->yMax, y);
    }
}

// Reverses entries first to last of an array of entrySize-byte entries.
void ReverseEntries(UInt8* data, Int32 entrySize, Int32 first, Int32 last)
{
    std::vector<UInt8> swap(static_cast<size_t>(entrySize));
    // Swaps from both ends inwards; a middle entry stays, and an empty or single-entry range is
    // left alone.
    for (; first < last; ++first, --last) {
        UInt8* a = data + size_t(first) * size_t(entrySize);
        UInt8* b = data + size_t(last) * size_t(entrySize);
        std::memcpy(swap.data(), a, size_t(entrySize));
        std::memcpy(a, b, size_t(entrySize));
        std::memcpy(b, swap.data(), size_t(entrySize));
    }
}

// Signed area of contour entries first..last (last repeats first), arcs by begin index.
double ContourArea(const Polygon2DData& poly, Int32 first, Int32 last,
                   const std::vector<double>& arcAngleAt)
{
    const Point2<double>* v = *poly.vertices;
    double area = 0.0;
    for (Int32 i = first; i < last; ++i) {
        // Shoelace term of the straight chord; counterclockwise contours sum to a positive area.
        // Reading i + 1 stays inside the contour because the last entry repeats the first.
        area += (v[i].x * v[i + 1].y - v[i + 1].x * v[i].y) / 2.0;
        const double angle = arcAngleAt[size_t(i)];
        if (angle != 0.0) {
            const double chord = std::hypot(v[i + 1].x - v[i].x, v[i + 1].y - v[i].y);
            const double s = std::sin(angle / 2.0);
            // Squared radius from chord and angle. The integrity check keeps |angle| between 0 and
            // 2 pi, so the sine is not 0 here.
            const double r2 = chord * chord / (4.0 * s * s);
            // Circular segment between chord and arc, with the sign of the angle: a positive arc
            // bulges to the right of its edge and adds area. Two arcs of pi on a chord of 2 give
            // pi/2 each, together the unit circle's pi.
            area += r2 / 2.0 * (angle - std::sin(angle));
        }
    }
    return area;
}

// Per vertex index: the angle of the arc that starts there, 0 for a straight edge.
std::vector<double> ArcAngles(const Polygon2DData& poly)
{
    // One extra slot lets the 1-based vertex index be used directly. Call this only after the
    // integrity check, which guarantees that begIndex is in range and that no two arcs share it.
    std::vector<double> angles(size_t(poly.nVertices) + 1, 0.0);
    for (Int32 k = 1; k <= poly.nArcs; ++k) {
        const PolyArcRec& arc = (*poly.arcs)[k];
        angles[size_t(arc.begIndex)] = arc.arcAngle;
    }
    return angles;
}

}  // namespace

void InitPolygon2DData(Polygon2DData* poly, Int32 vertexInfoSize, Int32 edgeInfoSize,
                       Int32 sideInfoSize, Int32 contourInfoSize, const void* defaultVertexInfo,
                       const void* defaultEdgeInfo, const void* defaultSideInfo,
                       const void* defaultContourInfo)
{
    if (poly == nullptr)
        return;
    // Handles already in the record are overwritten, not freed, so a record in use has to go
    // through FreePolygon2DData first.
    std::memset(static_cast<void*>(poly), 0, sizeof(Polygon2DData));
    poly->vertexInfoSize = vertexInfoSize > 0 ? vertexInfoSize : 0;
    poly->edgeInfoSize = edgeInfoSize > 0 ? edgeInfoSize : 0;
    poly->sideInfoSize = sideInfoSize > 0 ? sideInfoSize : 0;
    poly->contourInfoSize = contourInfoSize > 0 ? contourInfoSize : 0;
    // Only the pointers are stored, so the default blocks must outlive their use through this
    // record.
    poly->defaultVertexInfo = defaultVertexInfo;
    poly->defaultEdgeInfo = defaultEdgeInfo;
    poly->defaultSideInfo = defaultSideInfo;
    poly->defaultContourInfo = defaultContourInfo;
}

void FreePolygon2DData(Polygon2DData* poly)
{
    if (poly == nullptr)
        return;
    BMKillHandle(&AsHandle(poly->vertices));
    BMKillHandle(&AsHandle(poly->arcs));
    BMKillHandle(&AsHandle(poly->contourEnds));
    BMKillHandle(&poly->vertexInfos);
    BMKillHandle(&poly->edgeInfos);
    BMKillHandle(&poly->sideInfos);
    BMKillHandle(&poly->contourInfos);
    // The info sizes and default pointers are kept, so the emptied record can be filled again with
    // the same info layout.
    poly->status = 0;
    poly->boundBox = Box2DData{0.0, 0.0, 0.0, 0.0};
    poly->nVertices = 0;
    poly->nArcs = 0;
    poly->nContours = 0;
}

// Builds the full copy in a local record before touching the target. When an allocation fails, the
// target ends up empty and does not keep its old contents.
GSErrCode CopyPolygon2DData(Polygon2DData* target, const Polygon2DData& source)
{
    if (target == nullptr)
        return ErrBadParameter;
    // Without this, freeing the target below would destroy the source.
    if (target == &source)
        return NoError;
    // Takes over counts, info sizes, status, box and the default pointers, which both records then
    // share; the handles are replaced below.
    Polygon2DData copy = source;
    GSHandle* own[] = {&AsHandle(copy.vertices), &AsHandle(copy.arcs), &AsHandle(copy.contourEnds),
                       &copy.vertexInfos, &copy.edgeInfos, &copy.sideInfos, &copy.contourInfos};
    const GSHandle from[] = {Handle(source.vertices), Handle(source.arcs),
                             Handle(source.contourEnds), source.vertexInfos, source.edgeInfos,
                             source.sideInfos, source.contourInfos};
    // The struct copy still holds the source's handles. They are cleared before anything can fail,
    // or the cleanup below would free the source's arrays.
    for (GSHandle* h : own)
        *h = nullptr;
    bool copied = true;
    for (size_t i = 0; i < std::size(own) && copied; ++i)
        copied = CopyHandle(from[i], own[i]);
    if (!copied) {
        for (GSHandle* h : own)
            BMKillHandle(h);
        FreePolygon2DData(target);
        return ErrMemoryFull;
    }
    FreePolygon2DData(target);
    *target = copy;
    return NoError;
}

// Works from the outside in: counts, handle sizes, coordinates, contours, then arcs. Each stage
// reads only what the earlier ones have proved readable, so the order must stay.
GSErrCode CheckPolygon2DDataIntegrity(const Polygon2DData& poly)
{
    if (poly.nVertices < 0 || poly.nArcs < 0 || poly.nContours < 0 || poly.vertexInfoSize < 0 ||
        poly.edgeInfoSize < 0 || poly.sideInfoSize < 0 || poly.contourInfoSize < 0)
        return ErrBadArrays;
    // An empty polygon is valid only without arcs and contours; its handles are not looked at.
    if (poly.nVertices == 0)
        return poly.nArcs == 0 && poly.nContours == 0 ? NoError : ErrBadArrays;
    if (poly.nContours == 0 || poly.nArcs > poly.nVertices)
        return ErrBadArrays;
    if (!HoldsEntries(Handle(poly.vertices), poly.nVertices,
                      Int32(sizeof(Point2<double>))) ||
        !HoldsEntries(Handle(poly.contourEnds), poly.nContours,
                      Int32(sizeof(Int32))) ||
        (poly.nArcs > 0 && !HoldsEntries(Handle(poly.arcs), poly.nArcs,
                                         Int32(sizeof(PolyArcRec)))) ||
        !HoldsEntries(poly.vertexInfos, poly.nVertices, poly.vertexInfoSize) ||
        !HoldsEntries(poly.edgeInfos, poly.nVertices, poly.edgeInfoSize) ||
        !HoldsEntries(poly.sideInfos, poly.nVertices, poly.sideInfoSize) ||
        !HoldsEntries(poly.contourInfos, poly.nContours, poly.contourInfoSize))
        return ErrBadArrays;

    const Point2<double>* v = *poly.vertices;
    // Must precede the comparisons below: Same is false for NaN, so a NaN vertex could pass as an
    // ordinary edge end.
    for (Int32 i = 1; i <= poly.nVertices; ++i)
        if (!std::isfinite(v[i].x) || !std::isfinite(v[i].y))
            return ErrBadVertex;

    // Contour of each vertex index (0 for the last vertex of a contour: no edge starts there).
    std::vector<Int32> contourOf(size_t(poly.nVertices) + 1, 0);
    const Int32* ends = *poly.contourEnds;
    // Entry 0 is a fixed 0, so each contour starts one past the previous end: ends 0, 5, 9
    // describe vertices 1 to 5 and 6 to 9.
    if (ends[0] != 0 || ends[poly.nContours] != poly.nVertices)
        return ErrBadContours;
    for (Int32 k = 1; k <= poly.nContours; ++k) {
        const Int32 first = ends[k - 1] + 1;
        const Int32 last = ends[k];
        // A contour needs at least three entries, two vertices and the closing repeat. The upper
        // bound is tested before v[last] is read, as a middle entry may exceed the final one.
        if (last - first < 2 || last > poly.nVertices)
            return ErrBadContours;
        if (!Same(v[first], v[last]))
            return ErrOpenContour;
        for (Int32 i = first; i < last; ++i) {
            if (Same(v[i], v[i + 1]))
                return ErrBadVertex;
            contourOf[size_t(i)] = k;
        }
    }

    std::vector<bool> arcAt(size_t(poly.nVertices) + 1, false);
    std::vector<bool> contourHasArc(size_t(poly.nContours) + 1, false);
    const PolyArcRec* arcs = poly.nArcs > 0 ? *poly.arcs : nullptr;
    for (Int32 k = 1; k <= poly.nArcs; ++k) {
        const PolyArcRec& arc = arcs[k];
        // The range tests come first because the later conditions index by begIndex. With ends 0,
        // 5, 9 an arc from 5 to 6 is refused, since it would join two contours, as is a second arc
        // on the same edge.
        if (arc.begIndex < 1 || arc.begIndex >= poly.nVertices ||
            arc.endIndex != arc.begIndex + 1 || contourOf[size_t(arc.begIndex)] == 0 ||
            arcAt[size_t(arc.begIndex)])
            return ErrBadArc;
        const double a = std::fabs(arc.arcAngle);
        // Angles near 0 or of a full turn and more define no usable circle on a chord, and
        // ArcCircle and ContourArea divide by the sine of half the angle.
        if (!std::isfinite(arc.arcAngle) || a < 1e-9 || a >= kTwoPi)
            return ErrBadArc;
        arcAt[size_t(arc.begIndex)] = true;
        contourHasArc[size_t(contourOf[size_t(arc.begIndex)])] = true;
    }
    // Two vertices enclose an area only with an arc between them.
    for (Int32 k = 1; k <= poly.nContours; ++k)
        if (ends[k] - ends[k - 1] == 3 && !contourHasArc[size_t(k)])
            return ErrBadContours;
    return NoError;
}

// On an error the stored box and status stay as they were. An empty polygon gets an all-zero box
// that is marked valid.
GSErrCode GetPolygon2DDataBoundBox(Polygon2DData* poly)
{
    if (poly == nullptr)
        return ErrBadParameter;
    const GSErrCode err = CheckPolygon2DDataIntegrity(*poly);
    if (err != NoError)
        return err;
    Box2DData box{0.0, 0.0, 0.0, 0.0};
    if (poly->nVertices > 0) {
        const Point2<double>* v = *poly->vertices;
        // Starts at the first vertex, not at zero, which would pull the origin into the box.
        box = Box2DData{v[1].x, v[1].y, v[1].x, v[1].y};
        for (Int32 i = 2; i <= poly->nVertices; ++i) {
            box.xMin = std::fmin(box.xMin, v[i].x);
            box.xMax = std::fmax(box.xMax, v[i].x);
            box.yMin = std::fmin(box.yMin, v[i].y);
            box.yMax = std::fmax(box.yMax, v[i].y);
        }
        // An arc can bulge past its end vertices, so its extreme points are added to the box of
        // the vertices.
        for (Int32 k = 1; k <= poly->nArcs; ++k) {
            const PolyArcRec& arc = (*poly->arcs)[k];
            AddArcExtremes(v[arc.begIndex], v[arc.endIndex], arc.arcAngle, &box);
        }
    }
    poly->boundBox = box;
    poly->status |= Poly2DStatus_BoxValid;
    return NoError;
}

// Sums signed contour areas, so holes subtract only when they run opposite to the outer contour.
// An invalid polygon gives 0.0, the same as an empty one.
double GetPolygon2DDataArea(const Polygon2DData& poly)
{
    if (CheckPolygon2DDataIntegrity(poly) != NoError || poly.nVertices == 0)
        return 0.0;
    const std::vector<double> angles = ArcAngles(poly);
    double area = 0.0;
    const Int32* ends = *poly.contourEnds;
    for (Int32 k = 1; k <= poly.nContours; ++k)
        area += ContourArea(poly, ends[k - 1] + 1, ends[k], angles);
    return area;
}

// Makes the first contour counterclockwise (positive area) and the others clockwise, reversing in
// place those that run the wrong way.
GSErrCode OrientPolygon2DData(Polygon2DData* poly)
{
    if (poly == nullptr)
        return ErrBadParameter;
    const GSErrCode err = CheckPolygon2DDataIntegrity(*poly);
    if (err != NoError)
        return err;
    if (poly->nVertices > 0) {
        // Computed once for all contours: a reversal moves arcs only within its own contour, whose
        // area has been taken by then.
        const std::vector<double> angles = ArcAngles(*poly);
        const Int32* ends = *poly->contourEnds;
        for (Int32 k = 1; k <= poly->nContours; ++k) {
            const Int32 first = ends[k - 1] + 1;
            const Int32 last = ends[k];
            const double area = ContourArea(*poly, first, last, angles);
            // Keeps contours that already run the right way, such as a second contour of area -3,
            // and those of zero area, which have no direction.
            if (area == 0.0 || (area > 0.0) == (k == 1))
                continue;
            // The first vertex (and its closing repeat) stays; new vertex p is old vertex
            // first + last - p, new edge p old edge first + last - 1 - p.
            ReverseEntries(reinterpret_cast<UInt8*>(*poly->vertices), Int32(sizeof(Point2<double>)),
                           first + 1, last - 1);
            if (poly->vertexInfoSize > 0)
                ReverseEntries(reinterpret_cast<UInt8*>(*poly->vertexInfos), poly->vertexInfoSize,
                               first + 1, last - 1);
            // Edges shift by one against vertices: A B C D A becomes A D C B A, so edge entries 1
            // to 4 (AB, BC, CD, DA) reverse as a whole, while only vertices 2 to 4 do.
            if (poly->edgeInfoSize > 0)
                ReverseEntries(reinterpret_cast<UInt8*>(*poly->edgeInfos), poly->edgeInfoSize,
                               first, last - 1);
            if (poly->sideInfoSize > 0)
                ReverseEntries(reinterpret_cast<UInt8*>(*poly->sideInfos), poly->sideInfoSize,
                               first, last - 1);
            for (Int32 a = 1; a <= poly->nArcs; ++a) {
                PolyArcRec& arc = (*poly->arcs)[a];
                if (arc.begIndex < first || arc.begIndex >= last)
                    continue;
                // With first 1 and last 5, an arc on edge 1 moves to edge 4. Its angle changes
                // sign because the same curve is now run backwards. The record keeps its place in
                // the arc array, so arcs may no longer be in order of begIndex.
                arc.begIndex = first + last - 1 - arc.begIndex;
                arc.endIndex = arc.begIndex + 1;
                arc.arcAngle = -arc.arcAngle;
            }
        }
    }
    // The box flag can stay as it is, since reversing a contour does not change its shape.
    poly->status |= Poly2DStatus_OrientValid;
    return NoError;
}

}  // namespace Geometry
