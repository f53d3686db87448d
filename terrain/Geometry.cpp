// terrain/Geometry.cpp - segment, polygon, circle and frame geometry of the terrain tools.
#include "terrain/Geometry.h"

#include "model/ElemTag.h"
#include "hostcalls/ElementCalls.h"
#include "terrain/ElementUtils.h"

#include "GSRoot.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {


bool Near(double v)
{
    return std::fabs(v) < CoordTolerance;
}

// The axes are compared one by one, so the tolerance is a square around the point, not a circle,
// and a difference of exactly tol already counts as different.
bool SamePoint(double ax, double ay, double bx, double by, double tol)
{
    return std::fabs(ax - bx) < tol && std::fabs(ay - by) < tol;
}

// The two edges leave their shared vertex along u and w: true when u = k w with k > 0.
bool FoldsBack(API_Coord u, API_Coord w)
{
    double k = 0.0;
    // w is vertical and u is not, so they cannot be parallel. The remaining branches avoid
    // dividing by a component of w that is near zero.
    if (Near(w.x) && !Near(u.x))
        return false;
    if (Near(w.y)) {
        // w is horizontal here. A u that leaves the horizontal is not parallel, and a w of no
        // length has no direction, so both give false.
        if (!Near(u.y) || Near(w.x))
            return false;
        k = u.x / w.x;
    } else if (Near(w.x)) {
        k = u.y / w.y;
    } else {
        // The two ratios agree when the vectors are parallel; the allowance is the coordinate
        // tolerance carried over to the ratio by dividing it by w.y.
        if (std::fabs(u.x / w.x - u.y / w.y) > std::fabs(CoordTolerance / w.y))
            return false;
        k = u.x / w.x;
    }
    // For w = (1, 0), u = (2, 0) gives k = 2, so the second edge runs back over the first; u =
    // (-2, 0) gives k = -2, a straight continuation.
    return k > 0.0;
}

API_Coord Minus(API_Coord a, API_Coord b)
{
    return {a.x - b.x, a.y - b.y};
}

// The roots (-B -/+ sqrt(D)) / 2A of A t^2 + B t + C, a negative discriminant taken as 0.
void SolveTouching(double a, double b, double c, double& first, double& second)
{
    // Circles that just touch can give a slightly negative discriminant through rounding; taken as
    // 0 it yields one double root instead of a NaN. a must not be 0, and with a > 0 first is the
    // smaller root.
    const double root = std::sqrt(std::max(0.0, b * b - 4.0 * a * c));
    first = (-b - root) / (2.0 * a);
    second = (-b + root) / (2.0 * a);
}

// Direction of (dx, dy) in [0, 2 pi), by quadrant from atan.
double FrameAngle(double dx, double dy)
{
    // Handled apart because dy / dx would blow up; a vector of no length gets angle 0.
    if (std::fabs(dx) < CoordTolerance) {
        if (std::fabs(dy) < CoordTolerance)
            return 0.0;
        return dy > 0.0 ? std::numbers::pi / 2.0 : 3.0 * std::numbers::pi / 2.0;
    }
    // atan covers just the right half plane, hence the corrections: (-1, -1) gives pi/4 + pi = 5
    // pi/4, and (1, -1) gives -pi/4 + 2 pi = 7 pi/4.
    double a = std::atan(dy / dx);
    if (dx < 0.0)
        a += std::numbers::pi;
    else if (a < 0.0)
        a += TwoPi;
    return a;
}

MV_CoordLong Coded(double x, double y, Int32 code)
{
    return MV_CoordLong{x, y, code};
}

// Writes the corners clockwise from the minimum corner, with the first repeated as closing point.
// SplitFrameAtOutline relies on this order: index 0 and 4 are the minimum corner, index 2 is the
// maximum corner.
void BuildFrameRectangle(OutlineFrame& f)
{
    f.rectangle.Clear();
    const double x0 = f.box[0], y0 = f.box[1], x1 = f.box[3], y1 = f.box[4];
    f.rectangle.Insert(Coded(x0, y0, PolyCode::Vertex), -1);
    f.rectangle.Insert(Coded(x0, y1, PolyCode::Vertex), -1);
    f.rectangle.Insert(Coded(x1, y1, PolyCode::Vertex), -1);
    f.rectangle.Insert(Coded(x1, y0, PolyCode::Vertex), -1);
    f.rectangle.Insert(Coded(x0, y0, -1), -1);
}

// The quarter point of the outline's arc around midpoint index m (centre m - 1, start m - 2,
// end m + 1), half way between the midpoint (head) or the end (tail) and the cut.
MV_CoordLong QuarterPoint(const MV_List<MV_CoordLong>& outline, Int32 m, bool head)
{
    const MV_CoordLong& s = outline[m - 2];
    const MV_CoordLong& c = outline[m - 1];
    const MV_CoordLong& mid = outline[m];
    const MV_CoordLong& e = outline[m + 1];
    MV_Arc arc;
    ArcFromThreePoints(arc, {s.x, s.y}, {e.x, e.y}, {mid.x, mid.y});
    const double radius = std::hypot(s.x - c.x, s.y - c.y);
    const double sweep = arc.endAngle - arc.beginAngle;
    const MV_CoordLong& from = head ? mid : e;
    // Stepping back a quarter of the sweep lands in the middle of the half arc before that point.
    // For an arc from 0 to 90 degrees, the head gives 45 - 22.5 = 22.5 and the tail 90 - 22.5 =
    // 67.5.
    const double angle = FrameAngle(from.x - arc.centerX, from.y - arc.centerY) - sweep / 4.0;
    return Coded(arc.centerX + radius * std::cos(angle), arc.centerY + radius * std::sin(angle),
                 PolyCode::ArcEnd);
}

// Starts a walk on an arc midpoint: the cut becomes a plain vertex, followed by the centre and the
// new midpoint. The end of the shortened arc is the old arc's start, which AppendWalk adds next.
void AppendArcHeadAtCut(MV_List<MV_CoordLong>& target, const MV_List<MV_CoordLong>& outline,
                        Int32 m)
{
    target.Insert(Coded(outline[m].x, outline[m].y, PolyCode::Vertex), -1);
    target.Insert(Coded(outline[m - 1].x, outline[m - 1].y, PolyCode::ArcMarker), -1);
    target.Insert(QuarterPoint(outline, m, true), -1);
}

// Ends a walk on an arc midpoint. The old arc's end has already been added by the walk and now
// begins the shortened arc, which closes at the cut.
void AppendArcTailAtCut(MV_List<MV_CoordLong>& target, const MV_List<MV_CoordLong>& outline,
                        Int32 m)
{
    target.Insert(Coded(outline[m - 1].x, outline[m - 1].y, PolyCode::ArcMarker), -1);
    target.Insert(QuarterPoint(outline, m, false), -1);
    target.Insert(Coded(outline[m].x, outline[m].y, PolyCode::ArcEnd), -1);
}

// The outline walked backwards from 'from' to 'to'; passing index 0 continues at the last
// index and never adds index 0 itself.
MV_List<Int32> BackwardWalk(Int32 from, Int32 to, Int32 last)
{
    MV_List<Int32> walk;
    if (from >= to) {
        for (Int32 i = from; i >= to; --i)
            walk.Insert(i, -1);
    } else {
        // Index 0 and last are the same point, so the walk stops at 1 and goes on at last. From 2
        // to 5 with last = 7 it gives 2, 1, 7, 6, 5.
        for (Int32 i = from; i >= 1; --i)
            walk.Insert(i, -1);
        for (Int32 i = last; i >= to; --i)
            walk.Insert(i, -1);
    }
    return walk;
}

// Appends a walk of the outline; an arc midpoint at either end is cut into a shorter arc.
void AppendWalk(MV_List<MV_CoordLong>& target, const MV_List<MV_CoordLong>& outline,
                const MV_List<Int32>& walk)
{
    Int32 first = 0;
    Int32 end = walk.count;
    // Code 0 marks an arc midpoint, as set by BuildOutlineFrame. A walk of a single index is cut
    // as a head only, so its arc is not added twice.
    const bool tailCut = walk.count > 1 && outline[walk[walk.count - 1]].code == 0;
    if (tailCut)
        --end;
    if (walk.count > 0 && outline[walk[0]].code == 0) {
        AppendArcHeadAtCut(target, outline, walk[0]);
        first = 2;  // the walk continues at the arc's start, after its centre
    }
    for (Int32 i = first; i < end; ++i)
        target.Insert(outline[walk[i]], -1);
    if (tailCut)
        AppendArcTailAtCut(target, outline, walk[walk.count - 1]);
}

// Cuts the ring between rectangle and outline into two polygons. frameA takes corners 0 to 2, then
// the outline from i2 back to i1; frameB takes corners 2 to 4, then i1 back to i2. The backward
// walk returns along the same side as the corners when the outline runs clockwise, as the
// rectangle does.
void SplitFrameAtOutline(OutlineFrame& f, Int32 i1, Int32 i2)
{
    f.frameA.Clear();
    f.frameB.Clear();
    for (Int32 i = 0; i < 3; ++i)
        f.frameA.Insert(f.rectangle[i], -1);
    for (Int32 i = 2; i < 5; ++i)
        f.frameB.Insert(f.rectangle[i], -1);
    const Int32 last = f.outline.count - 1;
    AppendWalk(f.frameA, f.outline, BackwardWalk(i2, i1, last));
    AppendWalk(f.frameB, f.outline, BackwardWalk(i1, i2, last));
}

void NormalizeStatusPolygon(MV_List<MV_CoordLong>& poly)
{
    // Closing codes copied from the rectangle or the outline now stand in the middle of the list,
    // where they would end the polygon early.
    for (Int32 i = 0; i < poly.count; ++i)
        if (poly[i].code == -1)
            poly[i].code = PolyCode::Vertex;
    // A backward walk meets an arc as end, midpoint, centre, start. The swap puts the centre
    // before the midpoint again, the order the next loop expects.
    for (Int32 i = 1; i < poly.count; ++i)
        if (poly[i].code == PolyCode::ArcMarker && poly[i - 1].code == 0)
            std::swap(poly[i], poly[i - 1]);
    // Codes are set anew because walking backwards turns an arc's end into its start: the two
    // points after a centre become ArcEnd, the rest plain vertices. Jumping over those two keeps
    // them from being reset.
    for (Int32 i = 0; i < poly.count; ++i) {
        if (poly[i].code == PolyCode::ArcMarker) {
            for (Int32 k = i + 1; k <= i + 2 && k < poly.count; ++k)
                poly[k].code = PolyCode::ArcEnd;
            i += 2;
        } else {
            poly[i].code = PolyCode::Vertex;
        }
    }
    if (poly.count > 0) {
        // A copy, since the insertion can move the list's records.
        MV_CoordLong closing = poly[0];
        closing.code = -1;
        poly.Insert(closing, -1);
    }
}

// The outline point nearest to (x, y), leaving out the closing point, arc centres and skip.
Int32 NearestCutVertex(const MV_List<MV_CoordLong>& outline, double x, double y, Int32 skip)
{
    Int32 best = -1;
    double bestDistance = 0.0;
    for (Int32 i = 0; i + 1 < outline.count; ++i) {
        // Arc midpoints are allowed as cuts, which is why AppendWalk must be able to shorten arcs;
        // a centre does not lie on the outline. On equal distances the earlier index wins.
        if (outline[i].code == PolyCode::ArcMarker || i == skip)
            continue;
        const double d = std::hypot(outline[i].x - x, outline[i].y - y);
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace

API_Coord3D SlopedPoint(const API_Coord3D& point, API_Coord3D& out, bool up, double slope)
{
    // The height changes with the plan distance from the origin, so point must be relative to the
    // slope's apex. For (3, 4, 10) and slope 0.5 the distance is 5, giving z = 12.5 up or 7.5
    // down.
    const double rise = std::sqrt(point.x * point.x + point.y * point.y) * slope;
    out = {point.x, point.y, up ? point.z + rise : point.z - rise};
    return out;
}

Int32 TestSegmentIntersection(const PlaneSegment& s, const PlaneSegment& t, const double& tol)
{
    return TestSegmentIntersection(s.x1, s.y1, s.x2, s.y2, t.x1, t.y1, t.x2, t.y2, &tol);
}

// Returns true when the outline is bad: two edges cross or touch, or one folds back over its
// neighbour. An empty polygon gives false. Arcs are tested as chords of the flattened copy.
bool CheckPolygonSegments(const MV_Poly& poly)
{
    MV_Poly flat;
    poly.Flatten(flat, 12, 0.001);
    const Int32 n = flat.edgeArcs.count;
    const Int32 m = flat.vertices.count;
    if (n == 0 || m == 0)
        return false;
    // A closed outline has as many edges as vertices, and end() wraps to vertex 0; an open one has
    // a vertex more, so the wrap does not come into play.
    const bool closed = n == m;
    const auto start = [&](Int32 k) { return flat.vertices[k % n]; };
    const auto end = [&](Int32 k) { return flat.vertices[(k + 1) % m]; };
    const double tol = CoordTolerance;
    for (Int32 i = 0; i < n; ++i) {
        for (Int32 j = i + 1; j < n; ++j) {
            // Neighbouring edges meet at their shared vertex, which the intersection test would
            // report, so they are checked for folding back instead.
            if (j == i + 1) {
                const API_Coord shared = end(i);
                if (FoldsBack(Minus(start(i), shared), Minus(end(j), shared)))
                    return true;
                continue;
            }
            // The first and last edges of a closed outline are neighbours too, meeting at vertex
            // 0.
            if (closed && i == 0 && j == n - 1) {
                const API_Coord shared = start(0);
                if (FoldsBack(Minus(end(0), shared), Minus(start(j), shared)))
                    return true;
                continue;
            }
            const PlaneSegment a{start(i).x, start(i).y, end(i).x, end(i).y};
            const PlaneSegment b{start(j).x, start(j).y, end(j).x, end(j).y};
            const Int32 relation = TestSegmentIntersection(a, b, tol);
            if (relation == 1 || relation == 2)
                return true;
        }
    }
    return false;
}

bool FindPrimBySegment(const BaseCls& tool, const PlaneSegment& segment, Int32& index)
{
    for (Int32 i = 0; i < tool.prims.count; ++i) {
        const Prim& p = tool.prims[i];
        const bool same = SamePoint(p.begin.x, p.begin.y, segment.x1, segment.y1, CoordTolerance) &&
                          SamePoint(p.end.x, p.end.y, segment.x2, segment.y2, CoordTolerance);
        const bool turned = SamePoint(p.begin.x, p.begin.y, segment.x2, segment.y2, CoordTolerance) &&
                            SamePoint(p.end.x, p.end.y, segment.x1, segment.y1, CoordTolerance);
        if (same || turned) {
            // The index handed back counts from 1, so the first primitive gives 1; it is left
            // unchanged when nothing matches.
            index = i + 1;
            return true;
        }
    }
    return false;
}

bool PrimSegEquals(const PrimSeg& a, const PrimSeg& b)
{
    // The flag is compared as zero or not zero, so different nonzero values still match. Beyond
    // that only the end points in plan count, in either direction.
    if ((a.straight == 0) != (b.straight == 0))
        return false;
    constexpr double tol = GeometryTolerance;
    const bool same = SamePoint(a.begin.x, a.begin.y, b.begin.x, b.begin.y, tol) &&
                      SamePoint(a.end.x, a.end.y, b.end.x, b.end.y, tol);
    const bool turned = SamePoint(a.begin.x, a.begin.y, b.end.x, b.end.y, tol) &&
                        SamePoint(a.end.x, a.end.y, b.begin.x, b.begin.y, tol);
    return same || turned;
}

bool IntersectCircles(API_Coord c1, API_Coord c2, double r1, double r2, API_Coord& p1,
                      API_Coord& p2)
{
    const double d = std::hypot(c2.x - c1.x, c2.y - c1.y);
    // Circles that miss touching by less than 0.003 still count, outside or inside: radii 1 and 1
    // at distance 2.002 pass, and SolveTouching then returns the same point twice.
    if (!(r1 + r2 - d > -0.003) || !(std::fabs(r1 - r2) - d < 0.003))
        return false;
    // Subtracting the two circle equations leaves the line a x + b y + c = 0 through both
    // intersection points. For centres (0, 0) and (6, 0) with radii 5, a = -12 and c = 36, so x =
    // 3 and the points are (3, -4) and (3, 4).
    const double a = 2.0 * (c1.x - c2.x);
    const double b = 2.0 * (c1.y - c2.y);
    const double c = (c2.x * c2.x + c2.y * c2.y) - (c1.x * c1.x + c1.y * c1.y) + r1 * r1 - r2 * r2;
    if (std::fabs(a) >= 0.0001) {
        // x = m y + q, into circle 1.
        const double m = -b / a;
        const double q = -c / a;
        const double qx = q - c1.x;
        double y1 = 0.0, y2 = 0.0;
        SolveTouching(m * m + 1.0, 2.0 * m * qx - 2.0 * c1.y, qx * qx + c1.y * c1.y - r1 * r1, y1,
                      y2);
        p1 = {m * y1 + q, y1};
        p2 = {m * y2 + q, y2};
        return true;
    }
    // Here the centres share their x, so the line is horizontal and needs b to be usable as a
    // divisor.
    if (std::fabs(b) < 1e-12)
        return false;  // one centre: no radical line
    const double y = -c / b;
    const double dy = y - c1.y;
    double x1 = 0.0, x2 = 0.0;
    SolveTouching(1.0, -2.0 * c1.x, c1.x * c1.x + dy * dy - r1 * r1, x1, x2);
    p1 = {x1, y};
    p2 = {x2, y};
    return true;
}

bool IntersectLineCircle(API_Coord a, API_Coord b, API_Coord centre, double radius,
                         API_Coord& p1, API_Coord& p2)
{
    // Treats a and b as an endless line, so the points may lie outside the segment. Axes are
    // swapped for a vertical line, whose slope over x would be infinite.
    const bool byX = std::fabs(a.x - b.x) > GeometryTolerance;
    if (!byX && std::fabs(a.y - b.y) <= GeometryTolerance)
        return false;  // no line through one point
    // Along the line: v = m u + q, where (u, v) is (x, y) by x, else (y, x).
    const double au = byX ? a.x : a.y, av = byX ? a.y : a.x;
    const double bu = byX ? b.x : b.y, bv = byX ? b.y : b.x;
    const double cu = byX ? centre.x : centre.y, cv = byX ? centre.y : centre.x;
    const double m = (bv - av) / (bu - au);
    const double q = av - m * au;
    const double qa = 1.0 + m * m;
    const double qb = 2.0 * (m * (q - cv) - cu);
    const double qc = cu * cu + (q - cv) * (q - cv) - radius * radius;
    const double disc = qb * qb - 4.0 * qa * qc;
    // A line that misses the circle leaves p1 and p2 unset; there is no tolerance as in
    // IntersectCircles. A tangent gives the same point twice.
    if (disc < 0.0)
        return false;
    // For the line x = 3 and radius 5 about the origin the axes are swapped: m = 0, q = 3, and u
    // is 4 and -4, so p1 = (3, 4) and p2 = (3, -4).
    const double u1 = (std::sqrt(disc) - qb) / (2.0 * qa);
    const double u2 = (-qb - std::sqrt(disc)) / (2.0 * qa);
    p1 = byX ? API_Coord{u1, m * u1 + q} : API_Coord{m * u1 + q, u1};
    p2 = byX ? API_Coord{u2, m * u2 + q} : API_Coord{m * u2 + q, u2};
    return true;
}

bool TestPointInPolygon(const MV_Poly& poly, API_Coord point)
{
    // A copy is flattened, so the caller's polygon keeps its arcs.
    MV_Poly flat = poly;
    FlattenPolyArcs(flat, 36, 0.001);
    Int32 edge = 0;
    const double tol = CoordTolerance;
    return flat.TestPoint(point, &edge, &tol) == 1;
}

bool PointInPolygon(const MV_Poly& poly, API_Coord point)
{
    return TestPointInPolygon(poly, point);
}

bool BreakLinesCross(API_Coord a, API_Coord b, API_Coord p, API_Coord q)
{
    // Lines that merely share an end point, as in a chain, do not count as crossing.
    if (SamePoint(a.x, a.y, p.x, p.y, CoordTolerance) || SamePoint(a.x, a.y, q.x, q.y, CoordTolerance) ||
        SamePoint(b.x, b.y, p.x, p.y, CoordTolerance) || SamePoint(b.x, b.y, q.x, q.y, CoordTolerance))
        return false;
    const double den = (q.y - p.y) * (b.x - a.x) - (q.x - p.x) * (b.y - a.y);
    // Parallel lines, including overlapping ones, count as not crossing; this also keeps the
    // division below away from 0.
    if (std::fabs(den) < GeometryTolerance)
        return false;
    // t is the position along p-q, s along a-b. For (0, 0)-(2, 2) against (0, 2)-(2, 0), den = -8
    // and t = s = 0.5, a crossing.
    const double t = ((a.y - p.y) * (b.x - a.x) + (p.x - a.x) * (b.y - a.y)) / den;
    // s is taken from y when a-b is vertical, where b.x - a.x cannot be a divisor.
    const double s = std::fabs(b.x - a.x) < GeometryTolerance
                         ? (t * (q.y - p.y) + p.y - a.y) / (b.y - a.y)
                         : (t * (q.x - p.x) + p.x - a.x) / (b.x - a.x);
    // The limits belong to the segments, so an end point lying in the middle of the other line
    // counts as a crossing.
    return s >= 0.0 && s <= 1.0 && t >= 0.0 && t <= 1.0;
}

bool SegmentCrossesConstraints(API_Coord a, API_Coord b, bool floorPlanSwitch)
{
    GSHandle guids = nullptr;
    // A failed listing gives the same answer as no crossing, so false does not prove that the
    // lines were tested.
    if (ACAPI_Element_GetElemList(API_LineID, &guids) != NoError || guids == nullptr)
        return false;
    const Int32 count = BMGetHandleSize(guids) / Int32(sizeof(API_Guid));
    bool crosses = false;
    for (Int32 n = 0; n < count && !crosses; ++n) {
        API_Element line{};
        std::memcpy(&line.header.guid, *guids + size_t(n) * sizeof(API_Guid), sizeof(API_Guid));
        if (!ACAPI_Element_Filter(line.header.guid, APIFilt_None) ||
            ACAPI_Element_Get(&line) != NoError)
            continue;
        ElemInfo info;
        // Ordinary drawing lines do not carry the break line tag and are passed over.
        if (!ReadElemTagOfElement(info, ElemKindBreakLine, line.header, floorPlanSwitch))
            continue;
        crosses = BreakLinesCross(a, b, line.line.begC, line.line.endC);
    }
    BMKillHandle(&guids);
    return crosses;
}

bool EnsureMeshSkirtDepth(API_Element& mesh, const double* lowest, bool& changed)
{
    changed = false;
    // Start value of the minimum search, which the heights read below replace when they are lower.
    double zLowest = EmptyBoxMin;
    if (lowest != nullptr) {
        zLowest = *lowest;
    } else {
        API_ElementMemo memo{};
        if (ACAPI_Element_GetMemo(mesh.header.guid, &memo, 0x7FFFFFFBFFFFFFF) != NoError)
            return false;
        // Heights are indexed from 1, one per polygon coordinate; level points from 0.
        if (memo.meshPolyZ != nullptr) {
            const Int32 stored =
                BMGetHandleSize(reinterpret_cast<GSHandle>(memo.meshPolyZ)) / Int32(sizeof(double));
            // Slot 0 holds no vertex height, so one is taken off the stored count; the smaller
            // count keeps the loop inside both the handle and the polygon.
            const Int32 n = std::min(stored - 1, mesh.mesh.poly.nCoords);
            for (Int32 i = 1; i <= n; ++i)
                zLowest = std::min(zLowest, (*memo.meshPolyZ)[i]);
        }
        if (memo.meshLevelCoords != nullptr) {
            const Int32 n = BMGetHandleSize(reinterpret_cast<GSHandle>(memo.meshLevelCoords)) /
                            Int32(sizeof(API_MeshLevelCoord));
            for (Int32 i = 0; i < n; ++i)
                zLowest = std::min(zLowest, (*memo.meshLevelCoords)[i].c.z);
        }
        ACAPI_DisposeElemMemoHdls(&memo);
    }
    // The skirt reaches down from the mesh's zero level, so it must be at least -zLowest deep.
    // With zLowest = -3, a skirt of 2 becomes 1 + 3 = 4, one unit below the lowest point; a skirt
    // of 3 stays. Only the record changes here, and changed tells the caller so.
    if (mesh.mesh.skirtLevel < -zLowest - CoordTolerance) {
        mesh.mesh.skirtLevel = 1.0 - zLowest;
        changed = true;
    }
    return true;
}

void ResetOutlineFrame(OutlineFrame& frame)
{
    frame.margin = 0.0;
    SetEmptyBox(frame.box);
    frame.rectangle.Clear();
    frame.outline.Clear();
    frame.frameA.Clear();
    frame.frameB.Clear();
}

bool BuildOutlineFrame(OutlineFrame& frame, const double box[6], const MV_Poly& outline,
                       double margin)
{
    frame.margin = margin;
    std::copy(box, box + 6, frame.box);
    frame.outline.Clear();
    outline.ToCoordLongs(frame.outline, 2);
    MV_List<MV_CoordLong>& list = frame.outline;
    // A doubled closing point would leave an edge of no length; the copy is dropped and the point
    // before it takes over the closing code.
    if (list.count >= 2 && SamePoint(list[list.count - 1].x, list[list.count - 1].y,
                                     list[list.count - 2].x, list[list.count - 2].y, CoordTolerance)) {
        list.RemoveLast();
        list[list.count - 1].code = -1;
    }
    // Tags the record after each arc centre as a midpoint. Walks and normalising recognise arcs by
    // this 0, so it must be set before the split.
    for (Int32 i = 1; i < list.count; ++i)
        if (list[i - 1].code == PolyCode::ArcMarker)
            list[i].code = 0;
    // Only x and y grow by the margin; the z range stays as given.
    frame.box[0] -= margin;
    frame.box[1] -= margin;
    frame.box[3] += margin;
    frame.box[4] += margin;
    BuildFrameRectangle(frame);
    if (frame.rectangle.count != 5 || list.handle == nullptr)
        return false;  // a list could not grow
    const Int32 i1 = NearestCutVertex(list, frame.box[0], frame.box[1], -1);
    // The first cut is left out of the second search, so the two cuts differ even when one vertex
    // is nearest to both corners.
    const Int32 i2 = i1 < 0 ? -1 : NearestCutVertex(list, frame.box[3], frame.box[4], i1);
    if (i1 < 0 || i2 < 0)
        return false;
    SplitFrameAtOutline(frame, i1, i2);
    // Runs after both splits, since the split still needs the raw codes of the outline and the
    // walks.
    NormalizeStatusPolygon(frame.frameA);
    NormalizeStatusPolygon(frame.frameB);
    return frame.frameA.handle != nullptr && frame.frameB.handle != nullptr;
}
