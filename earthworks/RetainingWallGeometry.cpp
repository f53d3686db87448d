// earthworks/RetainingWallGeometry.cpp - the retaining wall's path as chords, its two faces in
// plan and the terrain's heights on them, the crossings of the terrain's triangle edges
// included.
#include "ObstacleCls.h"

#include "terrain/ElementUtils.h"
#include "terrain/HelperSlabs.h"
#include "terrain/ModelData.h"
#include "terrain/OutlinePrims.h"
#include "terrain/PlanPointIndex.h"
#include "terrain/RoadEdges.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Serves twice: as a coordinate difference in AngleOf and as a difference of angles in
// ArcFromCentre.
constexpr double AngleTolerance = 1e-5;
// The distance within which two places count as the same point; MergeDistance is the far coarser
// one below which crossings are joined.
constexpr double Coincidence = 1e-7;
constexpr double MergeDistance = 0.01;
// The first face stands this far from the picked path; the second is set off from the first face,
// not from the path.
constexpr double FirstFaceOffset = 0.001;

// The angle of d about the origin, 0 to 2 pi; 0 when both differences are below 1e-5.
double AngleOf(double dx, double dy)
{
    if (std::fabs(dx) < AngleTolerance && std::fabs(dy) < AngleTolerance)
        return 0.0;
    // atan2 answers between minus pi and pi, so negative angles gain a full turn: the direction
    // (0, -1) becomes 3/2 pi instead of -1/2 pi.
    double a = std::atan2(dy, dx);
    if (a < 0.0)
        a += TwoPi;
    while (a > TwoPi)
        a -= TwoPi;
    return a;
}

// Positive when p lies left of the line from s to e, negative on its right, 0 on it.
double Cross(API_Coord s, API_Coord e, API_Coord p)
{
    return (e.x - s.x) * (p.y - s.y) - (e.y - s.y) * (p.x - s.x);
}

PrimPoly Straight(API_Coord begin, API_Coord end)
{
    // Midpoint, centre and radius stay zero, so code must test straight before it reads them.
    PrimPoly p{};
    p.begin = begin;
    p.end = end;
    p.straight = true;
    return p;
}

// The starts of the edges and the last end, z 0, code 0.
void EdgeStarts(const MV_List<PrimPoly>& edges, MV_List<MV_Coord3DLong>* points,
                MV_List<MV_CoordLong>* plan)
{
    // One round more than there are edges, for the last end: 3 edges give 4 points. Without edges
    // nothing is added. The lists are appended to, so callers clear them first.
    for (Int32 i = 0; i <= edges.count && edges.count > 0; ++i) {
        const API_Coord c = i < edges.count ? edges[i].begin : edges[edges.count - 1].end;
        if (points != nullptr)
            points->Insert(MV_Coord3DLong{c.x, c.y, 0.0, 0}, -1);
        if (plan != nullptr)
            plan->Insert(MV_CoordLong{c.x, c.y, 0}, -1);
    }
}

// An arc adds its midpoint with code 2 between its two ends, which have code 0. A straight edge
// followed by an arc gives the codes 0, 0, 2, 0.
void FacePointsOf(const MV_List<PrimPoly>& edges, MV_List<MV_Coord3DLong>& points)
{
    points.Clear();
    if (edges.count == 0)
        return;
    points.Insert(MV_Coord3DLong{edges[0].begin.x, edges[0].begin.y, 0.0, 0}, -1);
    for (Int32 i = 0; i < edges.count; ++i) {
        if (!edges[i].straight)
            points.Insert(MV_Coord3DLong{edges[i].midpoint.x, edges[i].midpoint.y, 0.0, 2}, -1);
        points.Insert(MV_Coord3DLong{edges[i].end.x, edges[i].end.y, 0.0, 0}, -1);
    }
}

// Keeps the order and count of the points, so an index found in the plan is also an index into the
// list.
std::vector<API_Coord> PlanOf(const MV_List<MV_Coord3DLong>& points)
{
    std::vector<API_Coord> plan;
    plan.reserve(size_t(points.count));
    for (Int32 i = 0; i < points.count; ++i)
        plan.push_back(API_Coord{points[i].x, points[i].y});
    return plan;
}

// The height of the face point at c (x and y within 1e-7); 0 when none is there.
double HeightAt(const PlanPointIndex& index, const MV_List<MV_Coord3DLong>& face, API_Coord c)
{
    const Int32 i = index.FirstWithin(c);
    return i < 0 ? 0.0 : face[i].z;
}

// Where on the straight segment the point lies (1 at its start, 0 at its end); false when the
// point is off it or the segment has no length.
bool OnStraight(const PrimPoly& s, const API_Coord3D& p)
{
    const API_Coord& a = s.begin;
    const API_Coord& e = s.end;
    if (std::fabs(a.x - e.x) < Coincidence && std::fabs(a.y - e.y) < Coincidence)
        return false;
    double u = 0.0;
    bool near = false;
    // Dividing by the larger of the two extents keeps an upright or level segment from dividing by
    // zero. For (0, 0) to (10, 5) and the point (4, 2), u is 0.6 and the segment's y there is 0.4
    // * 5 = 2, a match.
    if (std::fabs(a.x - e.x) > std::fabs(a.y - e.y)) {
        u = (p.x - e.x) / (a.x - e.x);
        near = std::fabs(p.y - (u * a.y + (1.0 - u) * e.y)) < Coincidence;
    } else {
        u = (p.y - e.y) / (a.y - e.y);
        near = std::fabs(p.x - (u * a.x + (1.0 - u) * e.x)) < Coincidence;
    }
    // The ends belong to the segment, and the range of u has no tolerance, unlike the distance
    // across.
    return near && u >= 0.0 && u <= 1.0;
}

// The ends of a sweep may lie outside 0 to 2 pi, so the angle is also tried one turn lower and
// higher. In degrees, 5 lies in the sweep 350 to 370 as 365. Start and end may come in either
// order.
bool AngleInSweep(double angle, double start, double end, double tolerance)
{
    const double lo = std::min(start, end) - tolerance;
    const double hi = std::max(start, end) + tolerance;
    for (const double a : {angle, angle - TwoPi, angle + TwoPi})
        if (a >= lo && a <= hi)
            return true;
    return false;
}

bool OnArc(const PrimPoly& s, const API_Coord3D& p)
{
    const FaceArc arc = ArcFromCentre(s.begin, s.end, s.centre, FaceArcClockwise(s));
    const double r = arc.radius;
    // ArcFromCentre leaves the radius 0 when the two ends have the same angle; no point counts as
    // lying on such an arc.
    if (r <= 0.0)
        return false;
    const double dx = p.x - arc.centre.x;
    const double dy = p.y - arc.centre.y;
    if (std::fabs(std::hypot(dx, dy) - r) >= Coincidence)
        return false;
    // Dividing by the radius turns the distance tolerance into an angle, so the allowance along
    // the arc is the same length for small and large arcs.
    return AngleInSweep(AngleOf(dx, dy), arc.startAngle, arc.endAngle, Coincidence / r);
}

}  // namespace

// The end angle is moved by a turn where needed so that it lies below the start for a clockwise
// arc and above it otherwise. In degrees, clockwise from 10 to 350 ends at -10, counterclockwise
// from 350 to 10 ends at 370.
FaceArc ArcFromCentre(API_Coord start, API_Coord end, API_Coord centre, bool clockwise)
{
    FaceArc arc{};
    const double a1 = AngleOf(start.x - centre.x, start.y - centre.y);
    double a2 = AngleOf(end.x - centre.x, end.y - centre.y);
    // Ends at the same angle give the zeroed arc, radius 0 included, which callers have to test
    // for.
    if (std::fabs(a1 - a2) < AngleTolerance)
        return arc;
    if (a2 > a1 && clockwise)
        a2 -= TwoPi;
    else if (a1 > a2 && !clockwise)
        a2 += TwoPi;
    arc.centre = centre;
    arc.radius = std::hypot(start.x - centre.x, start.y - centre.y);
    arc.startAngle = a1;
    arc.endAngle = a2;
    return arc;
}

// The lines are a*x + b*y + c = 0. For x = 2 (1, 0, -2) and y = 3 (0, 1, -3), d is 1 and the
// result (2, 3). Nearly parallel lines get a d kept away from zero with its sign, so the answer is
// a far but finite point instead of a division by zero.
API_Coord ClampedLineIntersection(double a1, double b1, double c1, double a2, double b2, double c2)
{
    double d = a1 * b2 - a2 * b1;
    if (d > 0.0 && d < 0.0001)
        d = 0.0001;
    else if (d < 0.0)
        d = std::min(d, -0.0001);
    else if (d == 0.0)
        d = 1e-8;
    return API_Coord{(b1 * c2 - b2 * c1) / d, (a2 * c1 - a1 * c2) / d};
}

// An arc whose midpoint lies left of its chord turns clockwise: from (-1, 0) over (0, 1) to (1, 0)
// the cross product is 2. The midpoint must therefore be set before this is asked.
bool FaceArcClockwise(const PrimPoly& arc) { return Cross(arc.begin, arc.end, arc.midpoint) > 0.0; }

Int32 ObstacleCls::ArcResolution() const
{
    // The section's own value wins over the settings when there is a section. It is a number of
    // chords for each arc, whatever the arc's length.
    const Int32 n = section != nullptr ? section->arcResolution : settings.arcResolution;
    // Below one chord the arc would vanish from the path.
    return n < 1 ? 1 : n;
}

double ObstacleCls::WallThickness() const
{
    return general != nullptr ? general->retainingWallThickness : thickness;
}

// Replaces each arc of the path by chords and rebuilds vertices and planVertices from the new
// edges, so that the three stay in step.
void ObstacleCls::SegmentRetainingWallPath()
{
    const Int32 n = ArcResolution();
    MV_List<PrimPoly> chords;
    for (Int32 i = 0; i < edges.count; ++i) {
        const PrimPoly& e = edges[i];
        if (e.straight) {
            chords.Insert(e, -1);
            continue;
        }
        const double a1 = AngleOf(e.begin.x - e.centre.x, e.begin.y - e.centre.y);
        const double a2 = AngleOf(e.end.x - e.centre.x, e.end.y - e.centre.y);
        const bool clockwise = FaceArcClockwise(e);
        // The sweep is the positive angle travelled in the arc's direction. In degrees, clockwise
        // from 10 to 350 takes the second form: 360 - 350 + 10 = 20.
        double sweep = 0.0;
        if (clockwise)
            sweep = a1 > a2 ? a1 - a2 : TwoPi - a2 + a1;
        else
            sweep = a1 > a2 ? TwoPi - a1 + a2 : a2 - a1;
        const double step = sweep / double(n);
        API_Coord from = e.begin;
        for (Int32 k = 1; k <= n; ++k) {
            const double a = clockwise ? a1 - k * step : a1 + k * step;
            // The last chord ends on the arc's stored end, not on a computed point, so rounding
            // cannot open a gap to the next edge.
            const API_Coord to = k == n ? e.end
                                        : API_Coord{e.centre.x + e.radius * std::cos(a),
                                                    e.centre.y + e.radius * std::sin(a)};
            chords.Insert(Straight(from, to), -1);
            from = to;
        }
    }
    // Assigned only after the loop, which still reads the old edges through a reference.
    edges = chords;
    vertices.Clear();
    planVertices.Clear();
    EdgeStarts(edges, &vertices, &planVertices);
}

// Turns the picked path into the two faces. edges holds the first face afterwards and the path is
// gone, so a repeated call would set off from the face again.
void ObstacleCls::BuildFacePlans()
{
    BaseRSWCls path;
    path.edges = edges;
    MV_List<PrimPoly> first;
    BuildSlopeEdges(path, side == 1, FirstFaceOffset, first, true);
    // Later steps pair the two faces point by point, so both must run the same way; the face whose
    // offset was asked for with true is turned round, here for side 1 and below for side 0.
    if (side == 1)
        ReverseEdgeList(first);
    edges = first;
    vertices.Clear();
    EdgeStarts(edges, &vertices, nullptr);
    // The second offset starts from the first face, which makes the distance between the faces the
    // full wall thickness.
    path.edges = edges;
    BuildSlopeEdges(path, side == 0, WallThickness(), secondEdges, true);
    if (side == 0)
        ReverseEdgeList(secondEdges);
}

// One point of either face outside the terrain's outline is enough to fail; points within the
// tolerance of the border pass if TestPoint does not answer below 0.
bool ObstacleCls::FacesOnTerrain() const
{
    MV_Poly outline;
    if (!outline.SetFromElement(terrainElement.header, 1))
        return false;
    const double tol = CoordTolerance;
    for (const MV_List<MV_Coord3DLong>* face : {&vertices, &secondPoints})
        for (Int32 i = 0; i < face->count; ++i)
            if (outline.TestPoint({(*face)[i].x, (*face)[i].y}, nullptr, &tol) < 0)
                return false;
    return true;
}

// The steps build on each other: the face edges, their points, the heights from the terrain, then
// the matching of the second face to the first. A failure leaves the members as the last step left
// them.
bool ObstacleCls::BuildRetainingWallFaces()
{
    BuildFacePlans();
    if (edges.count == 0 || secondEdges.count == 0)
        return false;
    BuildFacePoints();
    // Off the terrain the probes would give no heights.
    if (!FacesOnTerrain() || !DrapeRetainingWallFaces(true))
        return false;
    return MatchSecondFace();
}

void ObstacleCls::BuildFacePoints()
{
    FacePointsOf(edges, vertices);
    FacePointsOf(secondEdges, secondPoints);
}

// Runs twice. The first call drapes both faces, gives the second face the first one's heights and
// inserts the crossings with the terrain's edges into the first face. It then calls itself with
// false to drape the face with its new points, which leaves the second face's heights alone and
// goes no deeper.
bool ObstacleCls::DrapeRetainingWallFaces(bool firstCall)
{
    // Turned round so that the ring runs out along the first face and back along the second. The
    // failure exit and the normal path both turn it back.
    ReverseVertexList(secondPoints);
    MV_List<MV_Coord3DLong> ring;
    for (Int32 i = 0; i < vertices.count; ++i)
        ring.Insert(vertices[i], -1);
    for (Int32 i = 0; i < secondPoints.count; ++i)
        ring.Insert(secondPoints[i], -1);
    if (vertices.count > 0)
        ring.Insert(vertices[0], -1);
    ModelData data;
    double lowest = 0.0;
    double highest = 0.0;
    if (!CreateLinkedHelperSlab(data, terrainElement, ring, lowest, highest)) {
        ReverseVertexList(secondPoints);
        return false;
    }
    // The range of the heights found along the whole ring, not of the last probe alone.
    lowestZ = ring.count > 0 ? ring[0].z : 0.0;
    highestZ = lowestZ;
    for (Int32 i = 0; i < ring.count; ++i) {
        lowestZ = std::min(lowestZ, ring[i].z);
        highestZ = std::max(highestZ, ring[i].z);
    }
    for (Int32 i = 0; i < vertices.count; ++i)
        vertices[i].z = ring[i].z;
    // secondPoints is still reversed here and so matches the ring's order. With 4 points on the
    // first face, ring[4] is the far end of the second.
    if (firstCall)
        for (Int32 i = 0; i < secondPoints.count; ++i)
            secondPoints[i].z = ring[vertices.count + i].z;
    ReverseVertexList(secondPoints);
    if (!firstCall)
        return true;
    // The wall gets the same height on both faces. A second point without a partner at its index
    // keeps the height found on the terrain.
    for (Int32 i = 0; i < secondPoints.count && i < vertices.count; ++i)
        secondPoints[i].z = vertices[i].z;
    ModelData cut;
    if (CreateLinkedHelperSlabSimple(cut, terrainElement, ring) == 0)
        return false;
    MV_List<API_Coord3D> crossings = cut.vertices;
    // Crossings close together are joined before the search, so that they do not become very short
    // pieces of the face.
    MergeClosePoints(crossings);
    MV_List<Int32> index;
    if (FindPointSegments(crossings, edges, index))
        InsertFacePoints(crossings, vertices, edges, index);
    // Needed even for the old points' range: lowestZ and highestZ are taken anew from the ring
    // that includes the inserted points.
    DrapeRetainingWallFaces(false);
    return true;
}

// Carries the first face's points across to the second. Those that meet an existing point only
// hand over their height and leave the list; the rest are inserted where they fall on a segment.
bool ObstacleCls::MatchSecondFace()
{
    MV_List<API_Coord3D> projected;
    ProjectFirstFacePoints(projected);
    TakeMatchingPointHeights(projected);
    MV_List<Int32> index;
    if (FindPointSegments(projected, secondEdges, index))
        InsertFacePoints(projected, secondPoints, secondEdges, index);
    return true;
}

void ObstacleCls::ProjectFirstFacePoints(MV_List<API_Coord3D>& out) const
{
    out.Clear();
    const double t = WallThickness();
    std::vector<double> heights;
    // Arc midpoints are left out so that heights[k] belongs to the start of edge k and the last
    // one to the path's end: the codes 0, 0, 2, 0 of two edges leave three heights.
    for (Int32 i = 0; i < vertices.count; ++i)
        if (vertices[i].code != 2)
            heights.push_back(vertices[i].z);
    // The point at t from the segment's start, square to the segment (to its tangent for an
    // arc), on the wall's side; taken as an offset from the start, exact at survey coordinates.
    const auto project = [&](API_Coord s, double dx, double dy, double z) {
        const double length = std::hypot(dx, dy);
        // Without a direction there is no normal, so a segment of no length yields no point.
        if (length <= 0.0)
            return;
        // The left normal of the direction; the wall's side decides the sign.
        const double sign = side == 1 ? 1.0 : -1.0;
        // For a start at (0, 0), direction (1, 0) and thickness 0.3, side 1 gives (0, 0.3) and any
        // other side (0, -0.3).
        out.Insert(API_Coord3D{s.x - sign * t * dy / length, s.y + sign * t * dx / length, z}, -1);
    };
    // Square to a straight segment, to an arc's tangent at the point.
    const auto projectAt = [&](const PrimPoly& e, API_Coord at, double z) {
        if (e.straight) {
            project(at, e.end.x - e.begin.x, e.end.y - e.begin.y, z);
            return;
        }
        const double rx = at.x - e.centre.x;
        const double ry = at.y - e.centre.y;
        const bool clockwise = FaceArcClockwise(e);
        // The tangent is the radius turned by a right angle, to the right for a clockwise arc and
        // to the left otherwise, so it points the way the wall runs.
        project(at, clockwise ? ry : -ry, clockwise ? -rx : rx, z);
    };
    // At a corner only the edge that starts there is used. The projected point can then miss the
    // second face, in which case FindPointSegments gives it -1 and it is not inserted.
    for (Int32 k = 0; k < edges.count; ++k)
        projectAt(edges[k], edges[k].begin, size_t(k) < heights.size() ? heights[size_t(k)] : 0.0);
    if (edges.count > 0)
        projectAt(edges[edges.count - 1], edges[edges.count - 1].end,
                  heights.empty() ? 0.0 : heights.back());
}

void ObstacleCls::TakeMatchingPointHeights(MV_List<API_Coord3D>& points)
{
    // The snapshot stays valid through the loop because only heights are changed, not places.
    const std::vector<API_Coord> plan = PlanOf(secondPoints);
    const PlanPointIndex index(plan, Coincidence);
    for (Int32 i = 0; i < points.count;) {
        const Int32 j = index.FirstWithin(API_Coord{points[i].x, points[i].y});
        if (j < 0) {
            ++i;
            continue;
        }
        secondPoints[j].z = points[i].z;
        // i is not advanced, since the next point has moved into this place.
        points.Delete(i);
    }
}

// Gives index one entry for each point, in the same order: the lowest segment the point lies on,
// or -1. True when at least one point was placed.
bool ObstacleCls::FindPointSegments(const MV_List<API_Coord3D>& points,
                                    const MV_List<PrimPoly>& faceEdges, MV_List<Int32>& index)
{
    index.Clear();
    bool any = false;
    // Candidate segments through their boxes sorted by their lowest x; the first match in
    // segment order wins, as a walk over every segment would find it.
    struct Box {
        double x0, x1, y0, y1;
        Int32 segment;
    };
    std::vector<Box> boxes;
    for (Int32 k = 0; k < faceEdges.count; ++k) {
        const PrimPoly& s = faceEdges[k];
        Box b{std::min(s.begin.x, s.end.x), std::max(s.begin.x, s.end.x),
              std::min(s.begin.y, s.end.y), std::max(s.begin.y, s.end.y), k};
        // An arc can bulge past the box of its ends, so the box of its whole circle is used; OnArc
        // makes the exact decision.
        if (!s.straight) {
            const double r = std::hypot(s.begin.x - s.centre.x, s.begin.y - s.centre.y);
            b = Box{s.centre.x - r, s.centre.x + r, s.centre.y - r, s.centre.y + r, k};
        }
        boxes.push_back(b);
    }
    std::vector<Box> byX = boxes;
    std::sort(byX.begin(), byX.end(), [](const Box& a, const Box& b) { return a.x0 < b.x0; });
    // A box that reaches p.x cannot start further left than the widest box is wide. With a widest
    // box of 10 and p.x 25, only boxes starting between 15 and 25 are looked at.
    double widest = 0.0;
    for (const Box& b : byX)
        widest = std::max(widest, b.x1 - b.x0);
    // Wider than the exact tests' tolerance, so the boxes do not throw out a point those tests
    // would accept.
    const double slack = 2.0 * Coincidence;
    for (Int32 i = 0; i < points.count; ++i) {
        const API_Coord3D& p = points[i];
        Int32 found = -1;
        auto it = std::lower_bound(byX.begin(), byX.end(), p.x - widest - slack,
                                   [](const Box& b, double x) { return b.x0 < x; });
        for (; it != byX.end() && it->x0 <= p.x + slack; ++it) {
            if (p.x > it->x1 + slack || p.y < it->y0 - slack || p.y > it->y1 + slack)
                continue;
            // Boxes come in order of x, not of segment, so a later find may replace an earlier one
            // only if its number is lower. A point shared by segments 2 and 3 goes to 2.
            if (found >= 0 && it->segment > found)
                continue;
            const PrimPoly& s = faceEdges[it->segment];
            if (s.straight ? OnStraight(s, p) : OnArc(s, p))
                found = it->segment;
        }
        index.Insert(found, -1);
        any = any || found >= 0;
    }
    return any;
}

// Splits the straight edges at the points assigned to them and rebuilds facePoints and faceEdges
// together, so that both describe the same pieces. The old heights are looked up before the lists
// are cleared.
void ObstacleCls::InsertFacePoints(const MV_List<API_Coord3D>& points,
                                   MV_List<MV_Coord3DLong>& facePoints,
                                   MV_List<PrimPoly>& faceEdges, const MV_List<Int32>& index)
{
    const std::vector<API_Coord> plan = PlanOf(facePoints);
    const PlanPointIndex heights(plan, Coincidence);
    struct Piece {
        PrimPoly edge;
        ObstacleHeight h;
    };
    std::vector<Piece> pieces;
    for (Int32 k = 0; k < faceEdges.count; ++k) {
        const PrimPoly& e = faceEdges[k];
        const double zs = HeightAt(heights, facePoints, e.begin);
        const double ze = HeightAt(heights, facePoints, e.end);
        std::vector<ObstacleCos> on;
        // Arcs are kept whole: a point assigned to one is not inserted.
        if (e.straight)
            for (Int32 i = 0; i < points.count && i < index.count; ++i)
                if (index[i] == k)
                    on.push_back({points[i].x, points[i].y, points[i].z,
                                  std::hypot(points[i].x - e.begin.x, points[i].y - e.begin.y)});
        if (on.empty()) {
            pieces.push_back({e, {zs, ze, e.straight ? 0.0 : HeightAt(heights, facePoints, e.midpoint)}});
            continue;
        }
        // The points come in no order along the edge, while the pieces must follow it from begin
        // to end.
        std::sort(on.begin(), on.end(),
                  [](const ObstacleCos& a, const ObstacleCos& b) { return a.distance < b.distance; });
        const double length = std::hypot(e.end.x - e.begin.x, e.end.y - e.begin.y);
        API_Coord from = e.begin;
        double fromZ = zs;
        double fromDistance = 0.0;
        // On an edge of length 5, crossings at 0.004, 2, 2.006 and 4.995 leave only the one at 2:
        // the others are within 0.01 of the begin, of the crossing kept before, or of the end. The
        // pieces are 0 to 2 and 2 to 5.
        for (const ObstacleCos& c : on) {
            // A crossing at a vertex or at the one before it is that vertex.
            if (c.distance - fromDistance < MergeDistance || length - c.distance < MergeDistance)
                continue;
            const API_Coord to{c.x, c.y};
            pieces.push_back({Straight(from, to), {fromZ, c.z, 0.0}});
            from = to;
            fromZ = c.z;
            fromDistance = c.distance;
        }
        // The rest up to the edge's own end, with the end's old height, so the edge still meets
        // its neighbour.
        pieces.push_back({Straight(from, e.end), {fromZ, ze, 0.0}});
    }
    facePoints.Clear();
    faceEdges.Clear();
    for (const Piece& p : pieces) {
        // Each piece adds only its start, since its end is the next one's start; the end of the
        // last piece follows after the loop. This relies on the edges being joined.
        facePoints.Insert(MV_Coord3DLong{p.edge.begin.x, p.edge.begin.y, p.h.start, 0}, -1);
        if (!p.edge.straight)
            facePoints.Insert(MV_Coord3DLong{p.edge.midpoint.x, p.edge.midpoint.y, p.h.middle, 2}, -1);
        faceEdges.Insert(p.edge, -1);
    }
    if (!pieces.empty()) {
        const Piece& last = pieces.back();
        facePoints.Insert(MV_Coord3DLong{last.edge.end.x, last.edge.end.y, last.h.end, 0}, -1);
    }
}

// The earliest point of a group keeps its place and takes the highest height among those merged
// into it.
void ObstacleCls::MergeClosePoints(MV_List<API_Coord3D>& points)
{
    std::vector<API_Coord> plan;
    for (Int32 i = 0; i < points.count; ++i)
        plan.push_back(API_Coord{points[i].x, points[i].y});
    const PlanPointIndex index(plan, MergeDistance);
    std::vector<bool> removed(plan.size(), false);
    for (Int32 i = 0; i < points.count; ++i) {
        if (removed[size_t(i)])
            continue;
        for (;;) {
            // Distance is measured from the kept point, not along a chain: of points at x 0, 0.008
            // and 0.016 the first takes in the second, and the third stays.
            const Int32 j = index.FirstWithin(plan[size_t(i)], [&](Int32 c) {
                return c > i && !removed[size_t(c)];
            });
            if (j < 0)
                break;
            removed[size_t(j)] = true;
            points[i].z = std::max(points[i].z, points[j].z);
        }
    }
    // The survivors keep their order.
    MV_List<API_Coord3D> kept;
    for (Int32 i = 0; i < points.count; ++i)
        if (!removed[size_t(i)])
            kept.Insert(points[i], -1);
    points = kept;
}
