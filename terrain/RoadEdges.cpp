// terrain/RoadEdges.cpp - moved paths, their joins and clean-up, and the road's outline test.
#include "terrain/RoadEdges.h"

#include "common/Arcs.h"
#include "common/PolyConvert.h"
#include "model/SiteObjectHelpers.h"
#include "terrain/Geometry.h"

#include <cfloat>
#include <cmath>
#include <numbers>

namespace {

// Ends closer than this count as touching when corners are joined; the cleaned strip is matched to
// the road's path ten times more tightly, with kMatch.
constexpr double kSame = 0.0001;       // equal points, near-zero coefficients, the guard
// Limit for the difference of two slopes, and the smallest |b| for which Parallel still divides by
// it.
constexpr double kSameSlope = 0.001;
constexpr double kMatch = 1e-5;        // vertices of the cleaned strip and the path
constexpr double kCoordSame = 1e-7;    // coordinates taken as equal in a direction

// Coefficients of a*x + b*y + c = 0. They are not normalised: a and b are the y and x extents of
// the edge they come from, so they grow with its length.
struct Line {
    double a;
    double b;
    double c;
};

// Tests x and y separately, so the accepted area is a square around the point; a difference equal
// to tol no longer counts as near.
bool Near(API_Coord p, API_Coord q, double tol)
{
    return std::fabs(p.x - q.x) < tol && std::fabs(p.y - q.y) < tol;
}

// The edge (0,2)-(10,2) gives a = 0, b = 10, c = -20, that is 10y - 20 = 0; swapping the ends
// flips all three signs but describes the same line.
Line LineOf(const PrimPoly& e)
{
    return {e.begin.y - e.end.y, e.end.x - e.begin.x, e.begin.x * e.end.y - e.end.x * e.begin.y};
}

double Guarded(double d)
{
    if (d > 0.0 && d < kSame)
        return kSame;
    if (d < 0.0 && d > -kSame)
        return -kSame;
    if (d == 0.0)
        return 1e-8;
    return d;
}

// Solves the two line equations by determinants. For 10y - 20 = 0 and -10x + 80 = 0 the
// determinant is -100, x is -800 / -100 = 8 and y is -200 / -100 = 2.
API_Coord Meet(const Line& l1, const Line& l2)
{
    const double d = Guarded(l2.a * l1.b - l2.b * l1.a);
    return {(l2.b * l1.c - l2.c * l1.b) / d, (l2.c * l1.a - l2.a * l1.c) / d};
}

double Slope(const Line& l)
{
    // A vertical line has no finite slope; the largest double stands in, its sign following the
    // direction in which the edge runs.
    if (l.b == 0.0)
        return l.a > 0.0 ? -DBL_MAX : DBL_MAX;
    return -l.a / l.b;
}

// Tells BuildSlopeEdges whether two neighbours are too close to one direction for Meet to give a
// usable corner. Opposite directions count as parallel too, since a slope does not tell them
// apart.
bool Parallel(const Line& p, const Line& c)
{
    // Two nearly vertical lines are settled before any slope is formed: their slopes are huge and
    // could differ widely, even in sign, for almost the same direction.
    if (std::fabs(p.b) < kSame && std::fabs(c.b) < kSame)
        return true;
    if (std::fabs(p.a) < kSame && std::fabs(c.a) < kSame)
        return true;
    if (std::fabs(p.b) >= kSameSlope)
        return std::fabs(Slope(p) - Slope(c)) < kSameSlope;
    // Here p is too steep for a reliable slope, so c counts as parallel when its own b is just as
    // small.
    return std::fabs(c.b) < kSameSlope;
}

// The midpoint of the arc through begin, the old midpoint and end, halfway in angle.
void RecomputeMidpoint(PrimPoly& e)
{
    // Only the midpoint is rewritten. A join point found by JoinPointOfOffsetEdges lies on the
    // arc's own circle, so centre and radius stay valid.
    MV_Arc arc;
    ArcFromThreePoints(arc, e.begin, e.end, e.midpoint);
    e.midpoint = arc.PointAt((arc.beginAngle + arc.endAngle) / 2.0);
}

// Subtracts the offset, so BuildSlopeEdges moves to the origin with (x, y) and back with (-x, -y).
void Translate(MV_List<PrimPoly>& edges, double dx, double dy)
{
    for (Int32 i = 0; i < edges.count; ++i) {
        PrimPoly& e = edges[i];
        for (API_Coord* p : {&e.begin, &e.end})
            *p = {p->x - dx, p->y - dy};
        // Straight edges are built here with zeros as midpoint and centre; only arcs have points
        // there that must move along.
        if (!e.straight)
            for (API_Coord* p : {&e.midpoint, &e.centre})
                *p = {p->x - dx, p->y - dy};
    }
}

// Reversed, each edge's begin and end swapped.
void ReverseTurned(MV_List<PrimPoly>& edges)
{
    ReversePrimPolyList(edges);
    // An arc needs no more than this, because its midpoint, centre and radius do not depend on the
    // direction of travel.
    for (Int32 i = 0; i < edges.count; ++i)
        std::swap(edges[i].begin, edges[i].end);
}

// Moves one edge on its own, without regard to its neighbours, so gaps and overlaps at the corners
// are left to BuildSlopeEdges. Sets drop only for an arc whose radius would become negative; the
// edge is then unchanged and the caller must delete it.
void MoveEdge(PrimPoly& e, bool rightSide, double d, bool& drop)
{
    drop = false;
    if (e.straight) {
        const Line l = LineOf(e);
        API_Coord3D moved{};
        SlopedPoint({l.a, l.b, l.c}, moved, rightSide, d);
        // The moved line keeps a and b and therefore the direction; only c, taken from the z of
        // the result, differs.
        const Line m{l.a, l.b, moved.z};
        const double tol = kSame;
        Line across{};
        LineFromDirection(l.a, l.b, across.a, across.b, across.c, e.begin.x, e.begin.y, &tol);
        // Each new end is the point where the moved line meets a line across the edge through the
        // old end. The old begin is replaced only after its cross line is built, and l was taken
        // beforehand, so the second end is not affected by the first.
        e.begin = Meet(m, across);
        LineFromDirection(l.a, l.b, across.a, across.b, across.c, e.end.x, e.end.y, &tol);
        e.end = Meet(m, across);
        return;
    }
    // The sign of the cross product tells on which side of the chord the arc bulges; the centre of
    // the curve lies on the other side of the direction of travel.
    const bool left = (e.end.x - e.begin.x) * (e.midpoint.y - e.begin.y) -
                          (e.end.y - e.begin.y) * (e.midpoint.x - e.begin.x) > 0.0;
    // Moving towards the centre shrinks the radius, moving away enlarges it. An arc of radius 10
    // that bulges left becomes 7 when moved 3 to the right and 13 when moved 3 to the left; moved
    // 12 to the right it would be -2 and is dropped.
    const double r = rightSide == left ? e.radius - d : e.radius + d;
    if (r < 0.0) {
        drop = true;
        return;
    }
    // The three points slide along their own radii, so the arc keeps its angle and its centre.
    for (API_Coord* p : {&e.begin, &e.end, &e.midpoint})
        PointTowards(*p, e.centre, *p, r);
    e.radius = r;
}

}  // namespace

void ReversePrimPolyList(MV_List<PrimPoly>& edges)
{
    for (Int32 i = 0, j = edges.count - 1; i < j; ++i, --j)
        std::swap(edges[i], edges[j]);
}

// The angle is taken from absolute differences and the signs are put back afterwards: from (0,0)
// towards (3,-4) by 10 gives (6,-8). The points come in by value, so out may be the same variable
// as either of them, as in MoveEdge. When both points coincide, out is simply from.
void PointTowards(API_Coord& out, API_Coord from, API_Coord towards, double distance)
{
    const double dx = towards.x - from.x;
    const double dy = towards.y - from.y;
    double angle = 0.0;
    if (std::fabs(dx) < kCoordSame)
        angle = std::numbers::pi / 2.0;
    else if (std::fabs(dy) < kCoordSame)
        angle = 0.0;
    else
        angle = std::atan(std::fabs(dy) / std::fabs(dx));
    out = from;
    if (std::fabs(dx) >= kCoordSame)
        out.x = from.x + (dx > 0.0 ? 1.0 : -1.0) * distance * std::cos(angle);
    if (std::fabs(dy) >= kCoordSame)
        out.y = from.y + (dy > 0.0 ? 1.0 : -1.0) * distance * std::sin(angle);
}

// Callers must pass the edges in path order: without a line, a comes before b; with one, lineFirst
// says whether the line precedes the arc. This decides which ends are taken as the ones that meet.
bool JoinPointOfOffsetEdges(const PrimPoly* line, const PrimPoly& a, const PrimPoly* b,
                            bool lineFirst, API_Coord& out)
{
    API_Coord p1{};
    API_Coord p2{};
    API_Coord end1{};
    API_Coord end2{};
    if (line != nullptr) {
        if (!IntersectLineCircle(line->begin, line->end, a.centre, a.radius, p1, p2))
            return false;
        end1 = lineFirst ? line->end : line->begin;
        end2 = lineFirst ? a.begin : a.end;
    } else {
        if (b == nullptr || !IntersectCircles(a.centre, b->centre, a.radius, b->radius, p1, p2))
            return false;
        end1 = a.end;
        end2 = b->begin;
    }
    const auto dist = [](API_Coord p, API_Coord q) { return std::hypot(p.x - q.x, p.y - q.y); };
    // The first point wins only if the second is farther from both ends; when the ends disagree or
    // the distances are equal, the second is taken.
    const bool secondFarther = dist(p2, end1) > dist(p1, end1) && dist(p2, end2) > dist(p1, end2);
    out = secondFarther ? p1 : p2;
    return true;
}

// Works in two passes: first every edge is moved by itself, then neighbours are joined from front
// to back, so a join already sees the edges that were dropped. The out list must not be the road's
// own edge list, as it is emptied before the path is copied.
void BuildSlopeEdges(const BaseRSWCls& road, bool rightSide, double distance,
                     MV_List<PrimPoly>& out, bool clean)
{
    out.Clear();
    MV_List<PrimPoly> w = road.edges;
    if (w.count == 0)
        return;
    // The line constants lose their precision at survey coordinates: work near the origin.
    const API_Coord origin = w[0].begin;
    // CleanOffsetPath compares with the road's real coordinates, so this shift has to be undone
    // before it is called.
    Translate(w, origin.x, origin.y);
    for (Int32 i = 0; i < w.count;) {
        bool drop = false;
        MoveEdge(w[i], rightSide, distance, drop);
        if (drop)
            w.Delete(i);
        else
            ++i;
    }
    // The index stays put after a deletion, since the next edge has then moved into the gap and
    // has to be examined in turn.
    for (Int32 i = 1; i < w.count;) {
        PrimPoly& p = w[i - 1];
        PrimPoly& c = w[i];
        const bool touching = Near(p.end, c.begin, kSame);
        if (p.straight && c.straight) {
            const Line lp = LineOf(p);
            const Line lc = LineOf(c);
            // Parallel neighbours have no usable meeting point, so the later edge just starts
            // where the earlier one ends.
            if (Parallel(lp, lc) || touching) {
                c.begin = p.end;
            } else {
                // The path (0,0)-(10,0)-(10,10) moved 2 to the left gives the lines y = 2 and x =
                // 8, and both edges are cut at (8,2).
                p.end = Meet(lp, lc);
                c.begin = p.end;
            }
            ++i;
            continue;
        }
        if (touching) {
            // Where an arc meets a straight edge it is the straight edge that gives way, so the
            // arc's end stays on its circle. Between two arcs the earlier one takes over the later
            // one's begin.
            if (p.straight || !c.straight)
                p.end = c.begin;
            else
                c.begin = p.end;
            ++i;
            continue;
        }
        API_Coord at{};
        if (!p.straight && !c.straight) {
            if (!JoinPointOfOffsetEdges(nullptr, p, &c, false, at)) {
                w.Delete(i);
                continue;
            }
        } else if (!p.straight) {
            if (!JoinPointOfOffsetEdges(&c, p, nullptr, false, at)) {
                // In a mixed pair the arc is the edge given up, here the earlier one; the straight
                // edge remains.
                w.Delete(i - 1);
                continue;
            }
        } else if (!JoinPointOfOffsetEdges(&p, c, nullptr, true, at)) {
            w.Delete(i);
            continue;
        }
        p.end = at;
        c.begin = at;
        // The join lengthened or shortened the arc, so its old midpoint is no longer halfway
        // between the ends.
        if (!p.straight)
            RecomputeMidpoint(p);
        if (!c.straight)
            RecomputeMidpoint(c);
        ++i;
    }
    Translate(w, -origin.x, -origin.y);
    if (clean)
        CleanOffsetPath(road, rightSide, w);
    // Turned last, because CleanOffsetPath expects the path in the road's direction. The two sides
    // then run in opposite directions, which lets CheckOutlineIntersections close them with two
    // short joins.
    if (rightSide)
        ReverseTurned(w);
    out = w;
}

// Relies on each edge starting where the previous one ends, as only the first begin is written. A
// straight edge A-B followed by an arc B-C becomes A 0, B 0, centre 1, midpoint 2, C -1.
void EdgesToVertexList(const MV_List<PrimPoly>& edges, MV_List<MV_CoordLong>& vertices)
{
    vertices.Clear();
    if (edges.count == 0)
        return;
    vertices.Insert({edges[0].begin.x, edges[0].begin.y, 0}, -1);
    for (Int32 i = 0; i < edges.count; ++i) {
        const PrimPoly& e = edges[i];
        if (!e.straight) {
            vertices.Insert({e.centre.x, e.centre.y, 1}, -1);
            vertices.Insert({e.midpoint.x, e.midpoint.y, 2}, -1);
        }
        vertices.Insert({e.end.x, e.end.y, 0}, -1);
    }
    vertices[vertices.count - 1].code = -1;
}

void VertexListToEdges(const MV_List<MV_CoordLong>& vertices, MV_List<PrimPoly>& edges)
{
    edges.Clear();
    const auto at = [&](Int32 i) { return API_Coord{vertices[i].x, vertices[i].y}; };
    for (Int32 i = 0; i + 1 < vertices.count;) {
        // An arc takes four vertices, and the step of 3 lands on its end, which is the begin of
        // the next edge. A centre without enough vertices after it is not read as an arc.
        if (vertices[i + 1].code == 1 && i + 3 < vertices.count) {
            const API_Coord b = at(i);
            const API_Coord c = at(i + 1);
            edges.Insert({b, at(i + 3), false, at(i + 2), c, std::hypot(b.x - c.x, b.y - c.y)}, -1);
            i += 3;
        } else {
            edges.Insert({at(i), at(i + 1), true, {0.0, 0.0}, {0.0, 0.0}, 0.0}, -1);
            ++i;
        }
    }
}

void PolygonToVertexList(const Geometry::Polygon2DData& polygon, MV_List<MV_CoordLong>& vertices)
{
    vertices.Clear();
    if (Geometry::CheckPolygon2DDataIntegrity(polygon) != NoError || polygon.nVertices == 0)
        return;
    const Geometry::Point2<double>* v = *polygon.vertices;
    // Host polygon arrays count from 1, and entry 1 of the contour ends is the last vertex of the
    // first contour, so later contours are left out.
    const Int32 last = (*polygon.contourEnds)[1];
    vertices.Insert({v[1].x, v[1].y, 0}, -1);
    for (Int32 i = 1; i < last; ++i) {
        for (Int32 k = 1; k <= polygon.nArcs; ++k) {
            const Geometry::PolyArcRec& rec = (*polygon.arcs)[k];
            if (rec.begIndex != i)
                continue;
            MV_Arc arc;
            ArcFromChordAngle(arc, {v[i].x, v[i].y}, {v[i + 1].x, v[i + 1].y}, rec.arcAngle);
            const API_Coord mid = arc.PointAt((arc.beginAngle + arc.endAngle) / 2.0);
            vertices.Insert({arc.centerX, arc.centerY, 1}, -1);
            vertices.Insert({mid.x, mid.y, 2}, -1);
        }
        vertices.Insert({v[i + 1].x, v[i + 1].y, 0}, -1);
    }
    // Overwrites the closing vertex with an exact copy of the first, so the contour closes without
    // rounding differences.
    vertices[vertices.count - 1] = {vertices[0].x, vertices[0].y, -1};
}

void RemoveSharedEdges(MV_List<PrimPoly>& edges, const MV_List<PrimPoly>& path)
{
    const auto seg = [](const PrimPoly& e) { return PrimSeg{e.begin, e.end, e.straight ? 1 : 0}; };
    for (Int32 i = 0; i < edges.count;) {
        bool shared = false;
        for (Int32 k = 0; k < path.count && !shared; ++k)
            shared = PrimSegEquals(seg(edges[i]), seg(path[k]));
        if (shared)
            edges.Delete(i);
        else
            ++i;
    }
    // The second pass reads the path's first and last edge and so needs a path that is not empty.
    if (path.count == 0)
        return;
    // In the strip built by CleanOffsetPath, the edges that close it at both ends touch these two
    // points; once they are gone, the moved side is left.
    const API_Coord first = path[0].begin;
    const API_Coord last = path[path.count - 1].end;
    for (Int32 i = 0; i < edges.count;) {
        const PrimPoly& e = edges[i];
        if (Near(e.begin, first, kMatch) || Near(e.end, first, kMatch) ||
            Near(e.begin, last, kMatch) || Near(e.end, last, kMatch))
            edges.Delete(i);
        else
            ++i;
    }
}

// Builds a closed strip from the road's path and the reversed moved path, lets the host resolve
// its self-crossings, and keeps what is neither the road's path nor an end edge. For (0,0)-(10,0)
// moved 2 to the left the strip is (0,0), (10,0), (10,2), (0,2), and the edge between (10,2) and
// (0,2) remains.
void CleanOffsetPath(const BaseRSWCls& road, bool rightSide, MV_List<PrimPoly>& path)
{
    if (road.edges.count == 0 || path.count == 0)
        return;
    MV_List<PrimPoly> back = path;
    ReverseTurned(back);
    MV_List<MV_CoordLong> own;
    MV_List<MV_CoordLong> other;
    EdgesToVertexList(road.edges, own);
    EdgesToVertexList(back, other);
    MV_List<MV_CoordLong> contour = own;
    // Code -1 marks the end of a vertex list, so it is cleared at both seams and set only on the
    // closing vertex.
    contour[contour.count - 1].code = 0;
    for (Int32 i = 0; i < other.count; ++i)
        contour.Insert(other[i], -1);
    contour[contour.count - 1].code = 0;
    contour.Insert({own[0].x, own[0].y, -1}, -1);

    Geometry::Polygon2DData poly;
    InitHostPolygon2DData(poly);
    if (!Polygon2DDataFromCoordLongs(poly, contour))
        return;
    Int32 count = 0;
    Geometry::Polygon2DData* results = nullptr;
    const GSErrCode err = Geometry::RegularizePolygon2DData(
        nullptr, poly, true, Geometry::RegularizeHoles_Keep, &count, &results);
    Geometry::FreePolygon2DData(&poly);
    if (err != NoError)
        return;
    for (Int32 r = 0; r < count; ++r) {
        MV_List<MV_CoordLong> found;
        PolygonToVertexList(results[r], found);
        // Regularizing can split the strip into several polygons; the first that still contains
        // every vertex of the road's path is used. If there is none, the path is left alone.
        bool all = found.count > 0;
        for (Int32 i = 0; i < own.count && all; ++i) {
            bool near = false;
            for (Int32 k = 0; k < found.count && !near; ++k)
                near = Near({own[i].x, own[i].y}, {found[k].x, found[k].y}, kMatch);
            all = near;
        }
        if (!all)
            continue;
        VertexListToEdges(found, path);
        RemoveSharedEdges(path, road.edges);
        if (!rightSide)
            ReverseTurned(path);
        break;
    }
    Geometry::FreePolygonArray(results, count);
}

// The path held in road.edges is lost here, so BuildSlopeEdges, which reads it, has to run for
// both sides first.
bool CheckOutlineIntersections(BaseRSWCls& road)
{
    MV_List<PrimPoly>& o = road.edges;
    o.Clear();
    const MV_List<PrimPoly>& first = road.firstSideEdges;
    const MV_List<PrimPoly>& second = road.secondSideEdges;
    const auto join = [&](API_Coord from, API_Coord to) {
        o.Insert({from, to, true, {0.0, 0.0}, {0.0, 0.0}, 0.0}, -1);
    };
    for (Int32 i = 0; i < first.count; ++i)
        o.Insert(first[i], -1);
    if (first.count > 0 && second.count > 0)
        join(first[first.count - 1].end, second[0].begin);
    // Counted from 1, this is also the position of the first joining edge: with 3 edges on each
    // side firstSide becomes 4 and lastSide 8. If one side is empty, no joins are added.
    road.firstSide = o.count;
    for (Int32 i = 0; i < second.count; ++i)
        o.Insert(second[i], -1);
    if (first.count > 0 && second.count > 0)
        join(second[second.count - 1].end, first[0].begin);
    road.lastSide = o.count;
    if (o.count == 0)
        return true;
    MV_List<MV_CoordLong> coded;
    coded.Insert({o[0].begin.x, o[0].begin.y, 0}, -1);
    for (Int32 i = 0; i < o.count; ++i) {
        // Here an arc is coded by its midpoint alone, without the centre that EdgesToVertexList
        // writes.
        if (!o[i].straight)
            coded.Insert({o[i].midpoint.x, o[i].midpoint.y, 2}, -1);
        coded.Insert({o[i].end.x, o[i].end.y, 0}, -1);
    }
    coded[coded.count - 1].code = -1;
    MV_Poly poly;
    poly.SetFromCoordLongs(coded, 1);
    MV_Poly flat;
    // Arcs are broken into straight pieces first, and tiny pieces are removed, so the crossing
    // test works on straight segments only.
    poly.Flatten(flat, 15, 0.0);
    const double tol = kSame;
    flat.RemoveShortEdges(&tol);
    return !CheckPolygonSegments(flat);
}
