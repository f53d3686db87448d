// terrain/OutlinePrims.cpp - input polygons into primitives, outline moves, helper bodies.
#include "terrain/OutlinePrims.h"

#include "common/Arcs.h"
#include "common/PolyConvert.h"
#include "hostcalls/ElementCalls.h"
#include "terrain/Geometry.h"
#include "terrain/HelperSlabs.h"
#include "terrain/ModelData.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

// Applied to x and y separately and with a strict comparison, so two points coincide when they
// differ by less than this on both axes.
constexpr double kSame = 1e-7;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The number of whole records in the handle's block, 0 for a null handle. ReadInput compares it
// with the promised counts before it touches an array.
Int32 Entries(const void* handle, size_t size)
{
    if (handle == nullptr)
        return 0;
    return Int32(size_t(BMGetHandleSize(static_cast<GSHandle>(const_cast<void*>(handle)))) / size);
}

// The input element's polygon: coordinates from 1, contour ends, arc angle per begin index.
struct InputPolygon {
    std::vector<API_Coord> coords;  // entry 0 unused
    std::vector<Int32> ends;        // the last coordinate of each contour
    std::vector<double> arcAt;      // per coordinate: the angle of the arc it begins, or 0
    // Kept apart from arcAt, so an edge counts as an arc because a record exists for it and not
    // because its angle differs from 0.
    std::vector<bool> hasArc;
};

// False when the element or its memo cannot be read or the memo holds less than it promises.
bool ReadInput(const API_Elem_Head& head, InputPolygon& poly)
{
    API_Element element;
    API_ElementMemo memo;
    if (!ReadElementWithPolygon(head, element, memo))
        return false;
    Int32 nCoords = 0;
    Int32 nArcs = 0;
    Int32 nSubs = 0;
    // Coordinates and contour ends start at index 1, so their blocks need one record more than the
    // count: four coordinates need five records. Arcs start at 0, so as many records as arcs are
    // enough. The counts are tested before the handles they are compared with.
    const bool ok = GetElemPolygonCounts(element, &nCoords, &nArcs, &nSubs) && nCoords >= 1 &&
                    nArcs >= 0 && nSubs >= 1 && Entries(memo.coords, sizeof(API_Coord)) > nCoords &&
                    Entries(memo.pends, sizeof(Int32)) > nSubs &&
                    (nArcs == 0 || Entries(memo.parcs, sizeof(API_PolyArc)) >= nArcs);
    if (ok) {
        poly.coords.assign(*memo.coords, *memo.coords + nCoords + 1);
        poly.arcAt.assign(size_t(nCoords) + 1, 0.0);
        poly.hasArc.assign(size_t(nCoords) + 1, false);
        for (Int32 k = 1; k <= nSubs; ++k) {
            const Int32 end = (*memo.pends)[k];
            // Only ends that are in range and ascending are kept, so the last entry is always the
            // highest and can bound the walk.
            if (end >= 1 && end <= nCoords && (poly.ends.empty() || end > poly.ends.back()))
                poly.ends.push_back(end);
        }
        for (Int32 a = 0; a < nArcs; ++a) {
            const API_PolyArc& arc = (*memo.parcs)[a];
            // If several arcs name the same begin index, the first one counts.
            if (arc.begIndex >= 1 && arc.begIndex <= nCoords && !poly.hasArc[size_t(arc.begIndex)]) {
                poly.arcAt[size_t(arc.begIndex)] = arc.arcAngle;
                poly.hasArc[size_t(arc.begIndex)] = true;
            }
        }
        // With no usable end, the whole coordinate list is taken as one contour. After a
        // successful read ends is therefore never empty, which the calls of back() and front() in
        // the loaders rely on.
        if (poly.ends.empty())
            poly.ends.push_back(nCoords);
    }
    // The memo is released whether or not the checks passed; the polygon holds copies and does not
    // depend on it.
    ACAPI_DisposeElemMemoHdls(&memo);
    return ok;
}

// The arc of the chord b to e with the angle: its centre, radius and midpoint.
void FlattenArc(API_Coord b, API_Coord e, double angle, API_Coord& centre, double& radius,
                API_Coord& mid)
{
    MV_Arc arc;
    ArcFromChordAngle(arc, b, e, angle);
    centre = {arc.centerX, arc.centerY};
    radius = arc.semiAxisA;
    const double dx = b.x - centre.x;
    const double dy = b.y - centre.y;
    double t0 = 0.0;
    // t0 becomes the direction from the centre to b, from 0 up to but not including a full turn.
    // When b is straight above or below the centre, the quotient dy / dx is unusable, so the angle
    // is set directly.
    if (std::fabs(dx) < kSame) {
        t0 = std::fabs(dy) < kSame ? 0.0 : (dy > 0.0 ? std::numbers::pi / 2.0 : 1.5 * std::numbers::pi);
    } else {
        // The arctangent covers only the right half plane, so half a turn is added on the left.
        // For b at (1, 0) from the centre, t0 is 0, becomes a full turn because dy is not
        // positive, and is brought back to 0 below.
        t0 = std::atan(dy / dx);
        if (dx < 0.0)
            t0 += std::numbers::pi;
        else if (dy <= 0.0)
            t0 += kTwoPi;
        if (t0 >= kTwoPi)
            t0 -= kTwoPi;
        else if (t0 < 0.0)
            t0 += kTwoPi;
    }
    // Half the arc angle on from b. With the centre at the origin, radius 1, b at (1, 0) and an
    // angle of pi/2, the midpoint is about (0.707, 0.707); a negative angle puts it on the other
    // side.
    mid = {centre.x + radius * std::cos(t0 + angle / 2.0), centre.y + radius * std::sin(t0 + angle / 2.0)};
}

bool Degenerate(API_Coord b, API_Coord e)
{
    return std::fabs(b.x - e.x) < kSame && std::fabs(b.y - e.y) < kSame;
}

// Both lists are extended together, so while the outline is walked an index means the same point
// in each.
void AppendVertex(BaseCls& tool, API_Coord p, Int32 code)
{
    tool.vertices.Insert({p.x, p.y, 0.0, code}, -1);
    tool.planVertices.Insert({p.x, p.y, code}, -1);
}

// One edge of the walk into the vertex lists; false for a degenerate one.
bool WalkEdge(BaseCls& tool, const InputPolygon& poly, Int32 i, API_Coord& mid, API_Coord& centre,
              double& radius)
{
    const API_Coord b = poly.coords[size_t(i)];
    const API_Coord e = poly.coords[size_t(i) + 1];
    // Nothing is appended and the output arguments stay as they were. Only the end point of an
    // edge is ever added, so the caller must have put a start entry into the lists beforehand.
    if (Degenerate(b, e))
        return false;
    if (poly.hasArc[size_t(i)]) {
        FlattenArc(b, e, poly.arcAt[size_t(i)], centre, radius, mid);
        // An arc gives two entries, its midpoint with code 2 and then its end with code 0.
        AppendVertex(tool, mid, 2);
    }
    AppendVertex(tool, e, 0);
    return true;
}

// Whether coordinate i is the last of a contour (no edge leaves it).
bool ContourEnd(const InputPolygon& poly, Int32 i)
{
    for (Int32 end : poly.ends)
        if (end == i)
            return true;
    return false;
}

}  // namespace

bool LoadOutlinePrims(BaseCls& tool, bool clockwise, bool edges, bool allContours, bool closing,
                      bool contourEnd)
{
    tool.vertices.Clear();
    tool.planVertices.Clear();
    tool.segments.Clear();
    tool.prims.Clear();
    InputPolygon poly;
    if (!ReadInput(tool.inputHead, poly))
        return false;
    // A placeholder for the contour's start. For a closed square with coordinates 1 to 5, the walk
    // adds coordinates 2 to 5 behind it, and closing then overwrites it with coordinate 5, which
    // equals coordinate 1.
    AppendVertex(tool, {0.0, 0.0}, 0);
    Int32 start = 0;
    bool ccw = true;
    bool first = true;
    std::vector<Prim> working;
    const Int32 last = poly.ends.back();
    for (Int32 i = 1; i < last; ++i) {
        // The step from a contour's last coordinate to the next contour's first is no edge.
        if (!ContourEnd(poly, i)) {
            API_Coord mid{};
            API_Coord centre{};
            double radius = 0.0;
            if (WalkEdge(tool, poly, i, mid, centre, radius)) {
                const API_Coord b = poly.coords[size_t(i)];
                const API_Coord e = poly.coords[size_t(i) + 1];
                const bool straight = !poly.hasArc[size_t(i)];
                working.push_back({{b.x, b.y, 0.0, 0}, {e.x, e.y, 0.0, 0},
                                   straight ? MV_Coord3DLong{0.0, 0.0, 0.0, 0} : MV_Coord3DLong{mid.x, mid.y, 0.0, 2},
                                   straight ? 1 : 0});
                tool.segments.Insert({b, e, straight ? 1 : 0}, -1);
            }
        }
        // The edge from i ends at i + 1, so the contour is finished as soon as that coordinate is
        // a contour end.
        if (!ContourEnd(poly, i + 1))
            continue;
        if (closing) {
            // This has to happen before the end code is set, or the start would receive -1 as
            // well.
            tool.vertices[start] = tool.vertices[tool.vertices.count - 1];
            tool.planVertices[start] = tool.planVertices[tool.planVertices.count - 1];
        }
        if (contourEnd) {
            tool.vertices[tool.vertices.count - 1].code = -1;
            tool.planVertices[tool.planVertices.count - 1].code = -1;
        }
        // The direction is measured once, while planVertices holds nothing but the first contour;
        // it then decides for all contours.
        if (first) {
            MV_Poly outline;
            outline.SetFromCoordLongs(tool.planVertices, 1);
            ccw = !outline.clockwise;
            first = false;
        }
        if (!allContours || i + 1 == last)
            break;
        AppendVertex(tool, {0.0, 0.0}, 0);
        start = tool.vertices.count - 1;
    }
    // Only tool.vertices is turned round; planVertices and segments keep the order of the input.
    if (clockwise && ccw) {
        for (Int32 a = 0, b = tool.vertices.count - 1; a < b; ++a, --b)
            std::swap(tool.vertices[a], tool.vertices[b]);
    } else if (edges && !ccw) {
        // Reversing the order and swapping the ends of each edge keeps the chain joined: A-B, B-C,
        // C-A becomes A-C, C-B, B-A. The midpoint of an arc is the same in both directions.
        for (auto it = working.rbegin(); it != working.rend(); ++it) {
            Prim p = *it;
            std::swap(p.begin, p.end);
            tool.prims.Insert(p, -1);
        }
    } else if (edges) {
        for (const Prim& p : working)
            tool.prims.Insert(p, -1);
    }
    return true;
}

bool LoadPathPrims(BaseCls& tool)
{
    tool.vertices.Clear();
    tool.planVertices.Clear();
    tool.edges.Clear();
    tool.closed = false;
    InputPolygon poly;
    if (!ReadInput(tool.inputHead, poly))
        return false;
    // The path starts with its real first coordinate, not a placeholder, and only the first
    // contour is followed.
    AppendVertex(tool, poly.coords[1], 0);
    for (Int32 i = 1; i < poly.ends.front(); ++i) {
        API_Coord mid{};
        API_Coord centre{};
        double radius = 0.0;
        if (!WalkEdge(tool, poly, i, mid, centre, radius))
            continue;
        const API_Coord b = poly.coords[size_t(i)];
        const API_Coord e = poly.coords[size_t(i) + 1];
        if (poly.hasArc[size_t(i)])
            tool.edges.Insert({b, e, false, mid, centre, radius}, -1);
        else
            tool.edges.Insert({b, e, true, {0.0, 0.0}, {0.0, 0.0}, 0.0}, -1);
    }
    const MV_Coord3DLong& a = tool.vertices[0];
    const MV_Coord3DLong& z = tool.vertices[tool.vertices.count - 1];
    // If every edge was degenerate, the start is the only vertex and would equal itself; the count
    // test keeps such a path from passing as closed.
    tool.closed = std::fabs(a.x - z.x) < kSame && std::fabs(a.y - z.y) < kSame && tool.vertices.count > 1;
    return true;
}

// The offset is subtracted, so it becomes the new origin: with offset (10, 5) the point (12, 7)
// moves to (2, 2). Segments, prims and edges are not moved.
void TranslateBaseOutlines(BaseCls& tool, API_Coord offset)
{
    for (Int32 i = 0; i < tool.vertices.count; ++i) {
        tool.vertices[i].x -= offset.x;
        tool.vertices[i].y -= offset.y;
    }
    for (Int32 i = 0; i < tool.planVertices.count; ++i) {
        tool.planVertices[i].x -= offset.x;
        tool.planVertices[i].y -= offset.y;
    }
}

void TranslateRSWOutlines(BaseRSWCls& tool, API_Coord offset)
{
    for (MV_List<MV_Coord3DLong>* side : {&tool.firstSidePoints, &tool.secondSidePoints})
        for (Int32 i = 0; i < side->count; ++i) {
            (*side)[i].x -= offset.x;
            (*side)[i].y -= offset.y;
        }
    TranslateBaseOutlines(tool, offset);
}

// Reversing the order alone would break the chain, so each edge also swaps its ends: A-B, B-C
// becomes C-B, B-A. Midpoint, centre and radius hold for either direction.
void ReverseEdgeList(MV_List<PrimPoly>& edges)
{
    for (Int32 a = 0, b = edges.count - 1; a < b; ++a, --b)
        std::swap(edges[a], edges[b]);
    for (Int32 i = 0; i < edges.count; ++i)
        std::swap(edges[i].begin, edges[i].end);
}

void PointProbeSquare(API_Coord point, const MV_Poly* outline, const double* box,
                      MV_List<MV_Coord3DLong>& square)
{
    constexpr double Side = 0.5;
    constexpr int Turns[4][2] = {{1, -1}, {-1, -1}, {-1, 1}, {1, 1}};
    // The outline takes precedence. A box counts only when it has an extent in both x and y, with
    // its minimum in entries 0 and 1 and its maximum in 3 and 4.
    const bool useBox = outline == nullptr && box != nullptr && box[3] > box[0] && box[4] > box[1];
    const auto inside = [&](double x, double y) {
        if (outline != nullptr)
            return PointInPolygon(*outline, API_Coord{x, y});
        return x > box[0] && x < box[3] && y > box[1] && y < box[4];
    };
    int sx = 1, sy = -1;
    // The square may lie in any of the four quadrants around the point. The first whose centre,
    // 0.25 away on each axis, is inside the outline or box is taken; if none is, the square goes
    // to +x and -y.
    if (outline != nullptr || useBox)
        for (const auto& t : Turns)
            if (inside(point.x + t[0] * Side / 2.0, point.y + t[1] * Side / 2.0)) {
                sx = t[0];
                sy = t[1];
                break;
            }
    const MV_Coord3DLong alongX{point.x + sx * Side, point.y, 0.0, 15};
    const MV_Coord3DLong alongY{point.x, point.y + sy * Side, 0.0, 15};
    // Clockwise whichever way it is turned.
    const bool turned = sx * sy > 0;
    square.Clear();
    square.Insert({point.x, point.y, 0.0, 15}, -1);
    square.Insert(turned ? alongY : alongX, -1);
    square.Insert({point.x + sx * Side, point.y + sy * Side, 0.0, 15}, -1);
    square.Insert(turned ? alongX : alongY, -1);
    square.Insert({point.x, point.y, 0.0, -1}, -1);
}

Int32 ProbePointHeight(const API_Element& mesh, double lowest, double highest, API_Coord point,
                       const MV_Poly* outline, const double* box, double& height)
{
    MV_List<MV_Coord3DLong> square;
    PointProbeSquare(point, outline, box, square);
    // Fewer than five points means that an insert failed and the ring is incomplete.
    if (square.count != 5)
        return 0;
    // The cut's own range comes back in these copies.
    ModelData data;
    if (CreateLinkedHelperSlabForPoints(data, mesh, square, lowest, highest) != 1)
        return 0;
    // The probed point is the first corner of the square, so its height is the z that came back
    // there. On failure height is left untouched.
    height = square[0].z;
    return 1;
}

Int32 CreatePointHelperBody(BaseCls& tool, const API_Coord& point, double& height)
{
    // Set beforehand, because ProbePointHeight writes the height only when it succeeds.
    height = 0.0;
    return ProbePointHeight(tool.terrainElement, tool.lowestZ, tool.highestZ, point, nullptr,
                            tool.terrainBox, height);
}

Int32 CreatePointHelperBodyAt(BaseCls& tool, API_Coord point, double& height)
{
    return CreatePointHelperBody(tool, point, height);
}

Int32 CreateOutlineHelperBody(BaseRSWCls& tool)
{
    // Both sides go into one list, first side then second, so that a single helper slab serves
    // them all.
    MV_List<MV_Coord3DLong> points = tool.firstSidePoints;
    for (Int32 i = 0; i < tool.secondSidePoints.count; ++i)
        points.Insert(tool.secondSidePoints[i], -1);
    // Copies, so the range stored in the tool stays as it is.
    double lowest = tool.lowestZ;
    double highest = tool.highestZ;
    ModelData data;
    if (!CreateLinkedHelperSlab(data, tool.terrainElement, points, lowest, highest))
        return 0;
    Int32 k = 0;
    // The heights are handed back in the order in which the points were joined: with sides of 3
    // and 4 points, the first takes entries 0 to 2 and the second 3 to 6. After a failed cut this
    // is not reached and the sides keep their z.
    for (MV_List<MV_Coord3DLong>* side : {&tool.firstSidePoints, &tool.secondSidePoints})
        for (Int32 i = 0; i < side->count; ++i)
            (*side)[i].z = points[k++].z;
    return 1;
}
