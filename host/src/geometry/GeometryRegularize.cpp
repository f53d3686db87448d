// host/src/geometry/GeometryRegularize.cpp - polygon data made simple by the even-odd rule.
//
// The edges of every contour (arcs as chords of at most 1e-3 deviation) are split where they
// cross or touch, pieces met an even number of times cancel, and the rest is the boundary of
// what lies inside an odd number of contours. Each boundary piece is turned to have the inside
// on its left and the pieces are traced into loops taking the sharpest turn; a loop that
// passes a vertex twice is split there, so every loop is simple. Loops of positive area are
// outer contours, the others holes given to the smallest outer contour around them. Chords of
// one arc that survive whole and in order become that arc again; each contour starts at its
// vertex that comes first in the input. Work is done relative to the
// first vertex, so survey coordinates keep their precision.
#include "HostGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <numbers>
#include <utility>
#include <vector>

namespace Geometry {

namespace {

// Distances here are in the polygon's own units. The same value joins vertices in VertexSet::Find,
// bounds the splits in SplitParams and widens the search for candidate pairs, so a touch found by
// one step is not lost in the next.
constexpr double kSnap = 2e-7;         // split points this close are one vertex
constexpr double kArcDeviation = 1e-3;  // largest distance of a chord from its arc

struct P {
    double x;
    double y;
};

// An input edge or one chord of an arc before splitting, with ends relative to the first vertex. A
// straight edge is stored as arc -1, part 0 of 1.
struct Piece {
    P a;
    P b;
    Int32 arc;    // index of the input arc, -1 straight
    Int32 part;   // chord number along the arc
    Int32 parts;  // chords of that arc
};

// A piece between two VertexSet ids. The direction from u to v is provisional until the ray pass
// has put the inside on the left; arc becomes -1 when the chord was split or met more than once.
struct Edge {
    Int32 u;
    Int32 v;
    Int32 arc;
    Int32 part;
    Int32 parts;
};

// Positive when b points counter-clockwise from a: (1,0) and (0,1) give 1. Zero means parallel.
double Cross(P a, P b) { return a.x * b.y - a.y * b.x; }

// Gives points shared ids, so that later steps compare integers instead of coordinates. Ids are
// handed out in order of first arrival and stay valid, as nothing is removed.
class VertexSet {
public:
    // Returns the id of a stored point within kSnap on both axes, or stores p under a new one. The
    // point stored first keeps its coordinates; a later match does not move it.
    Int32 Find(P p)
    {
        // The grid cells are kSnap wide, and close points can still fall into different ones: x =
        // 2.9e-7 rounds to cell 1 and 3.1e-7 to cell 2. That is why the neighbouring cells are
        // searched too.
        const long long gx = std::llround(p.x / kSnap);
        const long long gy = std::llround(p.y / kSnap);
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy) {
                auto it = cells_.find({gx + dx, gy + dy});
                if (it == cells_.end())
                    continue;
                for (Int32 id : it->second)
                    if (std::fabs(points[size_t(id)].x - p.x) <= kSnap &&
                        std::fabs(points[size_t(id)].y - p.y) <= kSnap)
                        return id;
            }
        points.push_back(p);
        const Int32 id = Int32(points.size() - 1);
        cells_[{gx, gy}].push_back(id);
        return id;
    }
    std::vector<P> points;

private:
    std::map<std::pair<long long, long long>, std::vector<Int32>> cells_;
};

// Parameters along a where b crosses or touches it (0 and 1 excluded).
void SplitParams(const Piece& a, const Piece& b, std::vector<double>& ta, std::vector<double>& tb)
{
    const P r{a.b.x - a.a.x, a.b.y - a.a.y};
    const P s{b.b.x - b.a.x, b.b.y - b.a.y};
    const P qp{b.a.x - a.a.x, b.a.y - a.a.y};
    const double rr = r.x * r.x + r.y * r.y;
    const double ss = s.x * s.x + s.y * s.y;
    const double denom = Cross(r, s);
    // Turns kSnap into a parameter by dividing by the piece's length, so a piece 2 long ignores
    // splits within 1e-7 of 0 or 1. Those places already have the end vertex.
    const auto add = [](std::vector<double>& t, double v, double len2) {
        const double e = kSnap / std::sqrt(len2);
        if (v > e && v < 1.0 - e)
            t.push_back(v);
    };
    // Dividing by both lengths makes this a test on the sine of the angle between the pieces, so
    // it does not depend on how long they are.
    if (std::fabs(denom) > 1e-12 * std::sqrt(rr * ss)) {
        // Solves a.a + t r = b.a + u s by crossing both sides with s, then with r. For a from
        // (0,0) to (4,0) and b from (1,-1) to (1,1), denom is 8, t is 2/8 = 0.25 and u is 4/8 =
        // 0.5.
        const double t = Cross(qp, s) / denom;
        const double u = Cross(qp, r) / denom;
        const double et = kSnap / std::sqrt(rr);
        const double eu = kSnap / std::sqrt(ss);
        // The margins let an end that merely touches the other piece count as a meeting. add then
        // drops the parameter at that end, so only the piece touched in its interior is split.
        if (t >= -et && t <= 1.0 + et && u >= -eu && u <= 1.0 + eu) {
            add(ta, t, rr);
            add(tb, u, ss);
        }
        return;
    }
    // Parallel: only collinear overlaps split.
    if (std::fabs(Cross(qp, r)) / std::sqrt(rr) > kSnap)
        return;
    // Projects p on the line from o along d, as a fraction of d. For a from 0 to 4 and b from 2 to
    // 6 on one line, a gets 0.5 and b gets 0.5; the values 1.5 and -0.5 are dropped. Both then
    // hold the piece from 2 to 4 with the same ends, which lets it cancel.
    const auto along = [](P o, P d, double dd, P p) { return ((p.x - o.x) * d.x + (p.y - o.y) * d.y) / dd; };
    add(ta, along(a.a, r, rr, b.a), rr);
    add(ta, along(a.a, r, rr, b.b), rr);
    add(tb, along(b.a, s, ss, a.a), ss);
    add(tb, along(b.a, s, ss, a.b), ss);
}

// Signed shoelace sum, positive for a counter-clockwise loop. The edges must follow each other
// head to tail and close; arcs count as their chords.
double LoopArea(const std::vector<Edge>& loop, const std::vector<P>& pts)
{
    double area = 0.0;
    for (const Edge& e : loop)
        area += Cross(pts[size_t(e.u)], pts[size_t(e.v)]) / 2.0;
    return area;
}

// Even-odd test of a point against the loop's chords.
bool InsideLoop(const std::vector<Edge>& loop, const std::vector<P>& pts, P m)
{
    bool inside = false;
    for (const Edge& e : loop) {
        const P a = pts[size_t(e.u)];
        const P b = pts[size_t(e.v)];
        // Treating one end as inclusive makes a vertex exactly at the height of m count once, and
        // it skips horizontal edges, so the division never meets a zero height.
        if ((a.y <= m.y) != (b.y <= m.y) && a.x + (m.y - a.y) / (b.y - a.y) * (b.x - a.x) > m.x)
            inside = !inside;
    }
    return inside;
}

// Part numbers may rise or fall by one, because the edges may have been turned against the arc's
// input direction.
bool SameArcRun(const Edge& prev, const Edge& next)
{
    if (prev.arc < 0 || prev.arc != next.arc)
        return false;
    return next.part == prev.part + 1 || next.part == prev.part - 1;
}

struct OutContour {
    std::vector<P> vertices;      // closing repeat included
    std::vector<double> angles;   // per edge, 0 straight
};

// The loop rotated to start at a run's beginning, with whole arcs merged back.
OutContour MakeContour(std::vector<Edge> loop, const std::vector<P>& pts,
                       const std::vector<double>& arcAngles, P origin)
{
    // Start at the loop's vertex that came first in the input, unless that is inside an arc.
    size_t start = 0;
    // Contour vertices got their ids before split points and inner chord points did, so the
    // smallest id is the earliest input vertex on the loop.
    for (size_t i = 1; i < loop.size(); ++i)
        if (loop[i].u < loop[start].u)
            start = i;
    // A start between two chords of one arc would leave part of the run at each end of the list,
    // and the arc would not be recognised as whole.
    if (SameArcRun(loop[(start + loop.size() - 1) % loop.size()], loop[start]))
        for (size_t i = 0; i < loop.size(); ++i)
            if (!SameArcRun(loop[(i + loop.size() - 1) % loop.size()], loop[i])) {
                start = i;
                break;
            }
    std::rotate(loop.begin(), loop.begin() + Int64(start), loop.end());
    OutContour c;
    // Adds back the offset taken off when the pieces were made, so contours leave in input
    // coordinates.
    const auto put = [&](Int32 id) {
        c.vertices.push_back({pts[size_t(id)].x + origin.x, pts[size_t(id)].y + origin.y});
    };
    size_t i = 0;
    while (i < loop.size()) {
        const Edge& e = loop[i];
        size_t run = 1;
        while (i + run < loop.size() && SameArcRun(loop[i + run - 1], loop[i + run]))
            ++run;
        const Edge& last = loop[i + run - 1];
        // A single missing or split chord makes the arc fail this test. Of 18 chords with one cut
        // by a crossing, the other 17 are written as straight edges.
        const bool whole = e.arc >= 0 && run == size_t(e.parts);
        const bool forward = whole && e.part == 0 && last.part == e.parts - 1;
        const bool backward = whole && e.part == e.parts - 1 && last.part == 0;
        if (forward || backward) {
            put(e.u);
            const double a = arcAngles[size_t(e.arc)];
            // An arc walked from its last chord to its first bends the other way, hence the
            // changed sign.
            c.angles.push_back(forward ? a : -a);
            i += run;
        } else {
            put(e.u);
            c.angles.push_back(0.0);
            ++i;
        }
    }
    c.vertices.push_back(c.vertices.front());
    return c;
}

// A size of zero succeeds with a null handle, so absent arrays need no special case in
// BuildResult. The memory is zeroed, and BuildResult relies on this for contourEnds[0], which it
// does not write.
bool Allocate(GSHandle* h, Int64 size)
{
    *h = size > 0 ? BMAllocateHandle(Int32(size), 2, 0) : nullptr;
    if (size > 0 && *h == nullptr)
        return false;
    if (*h != nullptr)
        std::memset(**h, 0, size_t(size));
    return true;
}

// Records are numbered from 1; slot 0 is left as it was. A missing array or a missing default
// value makes this do nothing.
void FillDefaults(GSHandle h, Int32 size, Int32 count, const void* value)
{
    if (h == nullptr || value == nullptr)
        return;
    for (Int32 i = 1; i <= count; ++i)
        std::memcpy(*h + size_t(i) * size_t(size), value, size_t(size));
}

// One result polygon: an outer contour and its holes, with the input's user-data layout.
GSErrCode BuildResult(const Polygon2DData& like, const std::vector<OutContour>& contours,
                      Polygon2DData* out)
{
    InitPolygon2DData(out, like.vertexInfoSize, like.edgeInfoSize, like.sideInfoSize,
                      like.contourInfoSize, like.defaultVertexInfo, like.defaultEdgeInfo,
                      like.defaultSideInfo, like.defaultContourInfo);
    // nv includes the closing repeat of each contour. A square with a triangular hole gives 5 + 4
    // = 9 vertices and contour ends 0, 5, 9.
    Int32 nv = 0;
    Int32 na = 0;
    for (const OutContour& c : contours) {
        nv += Int32(c.vertices.size());
        for (double a : c.angles)
            na += a != 0.0 ? 1 : 0;
    }
    const Int32 nc = Int32(contours.size());
    // Each array has one slot more than its count for the unused index 0. The sizes are computed
    // in 64 bits, and the chain stops at the first failure, after which everything made so far is
    // released together.
    bool ok = Allocate(reinterpret_cast<GSHandle*>(&out->vertices), (Int64(nv) + 1) * Int64(sizeof(Point2<double>))) &&
              Allocate(reinterpret_cast<GSHandle*>(&out->arcs), na > 0 ? (Int64(na) + 1) * Int64(sizeof(PolyArcRec)) : 0) &&
              Allocate(reinterpret_cast<GSHandle*>(&out->contourEnds), (Int64(nc) + 1) * Int64(sizeof(Int32))) &&
              Allocate(&out->vertexInfos, (Int64(nv) + 1) * like.vertexInfoSize) &&
              Allocate(&out->edgeInfos, (Int64(nv) + 1) * like.edgeInfoSize) &&
              Allocate(&out->sideInfos, (Int64(nv) + 1) * like.sideInfoSize) &&
              Allocate(&out->contourInfos, (Int64(nc) + 1) * like.contourInfoSize);
    if (!ok) {
        FreePolygon2DData(out);
        return ErrMemoryFull;
    }
    out->nVertices = nv;
    out->nArcs = na;
    out->nContours = nc;
    Int32 at = 0;
    Int32 arc = 0;
    for (Int32 k = 0; k < nc; ++k) {
        const OutContour& c = contours[size_t(k)];
        for (size_t i = 0; i < c.vertices.size(); ++i) {
            ++at;
            (*out->vertices)[at] = {c.vertices[i].x, c.vertices[i].y};
            // angles is one shorter than vertices, so the closing repeat starts no arc, and at + 1
            // always names a vertex of the same contour.
            if (i < c.angles.size() && c.angles[i] != 0.0)
                (*out->arcs)[++arc] = {at, at + 1, c.angles[i]};
        }
        (*out->contourEnds)[k + 1] = at;
    }
    FillDefaults(out->vertexInfos, like.vertexInfoSize, nv, like.defaultVertexInfo);
    FillDefaults(out->edgeInfos, like.edgeInfoSize, nv, like.defaultEdgeInfo);
    FillDefaults(out->sideInfos, like.sideInfoSize, nv, like.defaultSideInfo);
    FillDefaults(out->contourInfos, like.contourInfoSize, nc, like.defaultContourInfo);
    return GetPolygon2DDataBoundBox(out) == NoError ? OrientPolygon2DData(out) : ErrBadArrays;
}

}  // namespace

// Accepts only orient set together with RegularizeHoles_Keep; other requests return before the
// outputs are touched. After that the outputs stay at zero and null until every result is built.
// Success with a count of zero means that no area was left. The caller owns the array and releases
// it with FreePolygonArray.
GSErrCode RegularizePolygon2DData(const void* abortInterface, const Polygon2DData& poly,
                                  bool orient, Int32 holeHandling, Int32* resultCount,
                                  Polygon2DData** results)
{
    (void)abortInterface;
    if (resultCount == nullptr || results == nullptr || !orient ||
        holeHandling != RegularizeHoles_Keep)
        return ErrBadParameter;
    *resultCount = 0;
    *results = nullptr;
    // The code below indexes the arrays by the polygon's own counts and contour ends, so this
    // check has to come first.
    const GSErrCode check = CheckPolygon2DDataIntegrity(poly);
    if (check != NoError)
        return check;
    if (poly.nVertices == 0)
        return NoError;

    const Point2<double>* v = *poly.vertices;
    const P origin{v[1].x, v[1].y};
    // Arc angle by the number of the vertex where the edge begins; 0 marks a straight edge.
    std::vector<double> arcAt(size_t(poly.nVertices) + 1, 0.0);
    for (Int32 k = 1; k <= poly.nArcs; ++k)
        arcAt[size_t((*poly.arcs)[k].begIndex)] = (*poly.arcs)[k].arcAngle;

    std::vector<Piece> pieces;
    std::vector<double> arcAngles;
    VertexSet vs;
    const Int32* ends = *poly.contourEnds;
    // The last vertex of a contour repeats its first, so edges start at every vertex but that one.
    // With ends 0 and 5, the edges start at vertices 1 to 4.
    for (Int32 k = 1; k <= poly.nContours; ++k)
        for (Int32 i = ends[k - 1] + 1; i < ends[k]; ++i) {
            const P a{v[i].x - origin.x, v[i].y - origin.y};
            const P b{v[i + 1].x - origin.x, v[i + 1].y - origin.y};
            // Registers the contour vertices ahead of any chord or split point; MakeContour's
            // choice of starting vertex depends on this order.
            vs.Find(a);
            const double angle = arcAt[size_t(i)];
            if (angle == 0.0) {
                pieces.push_back({a, b, -1, 0, 1});
                continue;
            }
            const double dx = b.x - a.x;
            const double dy = b.y - a.y;
            // The centre lies on the chord's perpendicular, to the left for a positive angle below
            // pi. For the chord (0,0) to (2,0) and an angle of pi/2, h is 0.5 and the centre is
            // (1,1). Beyond pi, h changes sign and the centre moves to the other side.
            const double h = 0.5 / std::tan(angle / 2.0);
            const P c{(a.x + b.x) / 2.0 - dy * h, (a.y + b.y) / 2.0 + dx * h};
            const double r = std::hypot(a.x - c.x, a.y - c.y);
            // A chord spanning the angle s strays from its arc by r(1 - cos(s/2)); this solves for
            // s. With r = 1 the step is about 0.0894, so a quarter circle needs 17.56 chords,
            // rounded up to 18.
            const double step = r > kArcDeviation ? 2.0 * std::acos(1.0 - kArcDeviation / r) : std::numbers::pi;
            Int32 n = Int32(std::ceil(std::fabs(angle) / step));
            // With at least two chords an arc is never laid on the straight line between its ends,
            // where it could cancel against a straight edge. An even count puts a vertex at the
            // arc's middle.
            n = std::clamp(n + (n % 2), 2, 4096);
            const double t0 = std::atan2(a.y - c.y, a.x - c.x);
            const Int32 arcIndex = Int32(arcAngles.size());
            arcAngles.push_back(angle);
            P prev = a;
            for (Int32 p = 1; p <= n; ++p) {
                const double t = t0 + angle * p / n;
                // The last chord ends on b itself rather than on a computed point, so rounding
                // cannot open a gap to the next edge.
                const P q = p == n ? b : P{c.x + r * std::cos(t), c.y + r * std::sin(t)};
                pieces.push_back({prev, q, arcIndex, p - 1, n});
                prev = q;
            }
        }

    // Split points, candidates found by overlapping x ranges.
    std::vector<std::vector<double>> params(pieces.size());
    std::vector<size_t> order(pieces.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    const auto minX = [&](size_t i) { return std::min(pieces[i].a.x, pieces[i].b.x); };
    const auto maxX = [&](size_t i) { return std::max(pieces[i].a.x, pieces[i].b.x); };
    // Sorting by left end lets the inner loop stop at the first piece that starts beyond the right
    // end of piece i, since all later ones do too. Each pair is met once, and SplitParams fills
    // the lists of both.
    std::sort(order.begin(), order.end(), [&](size_t p, size_t q) { return minX(p) < minX(q); });
    for (size_t oi = 0; oi < order.size(); ++oi) {
        const size_t i = order[oi];
        const double yi0 = std::min(pieces[i].a.y, pieces[i].b.y) - kSnap;
        const double yi1 = std::max(pieces[i].a.y, pieces[i].b.y) + kSnap;
        for (size_t oj = oi + 1; oj < order.size() && minX(order[oj]) <= maxX(i) + kSnap; ++oj) {
            const size_t j = order[oj];
            if (std::max(pieces[j].a.y, pieces[j].b.y) < yi0 ||
                std::min(pieces[j].a.y, pieces[j].b.y) > yi1)
                continue;
            SplitParams(pieces[i], pieces[j], params[i], params[j]);
        }
    }

    // Sub-edges; pieces met an even number of times cancel.
    std::map<std::pair<Int32, Int32>, std::pair<Int32, Edge>> count;
    for (size_t i = 0; i < pieces.size(); ++i) {
        std::vector<double>& t = params[i];
        // The splits must be in order along the piece, because consecutive ids become its
        // sub-edges.
        std::sort(t.begin(), t.end());
        const Piece& pc = pieces[i];
        std::vector<Int32> ids{vs.Find(pc.a)};
        for (double s : t) {
            const Int32 id = vs.Find({pc.a.x + s * (pc.b.x - pc.a.x), pc.a.y + s * (pc.b.y - pc.a.y)});
            // Several pieces crossing at one point give nearly equal parameters that snap to one
            // id; skipping the repeat avoids edges of no length.
            if (id != ids.back())
                ids.push_back(id);
        }
        const Int32 last = vs.Find(pc.b);
        if (last != ids.back())
            ids.push_back(last);
        // A chord that was cut no longer stands for its full share of the arc, so its parts go on
        // as straight edges.
        const bool whole = ids.size() == 2;
        for (size_t k = 0; k + 1 < ids.size(); ++k) {
            const Edge e{ids[k], ids[k + 1], whole ? pc.arc : -1, pc.part, pc.parts};
            // The key ignores direction, so two contours running opposite ways along a side still
            // meet here. Two unit squares with a common side count it twice, it drops out, and one
            // 2 by 1 rectangle remains.
            auto& slot = count[{std::min(e.u, e.v), std::max(e.u, e.v)}];
            if (slot.first++ == 0)
                slot.second = e;
            else
                slot.second.arc = -1;
        }
    }
    std::vector<Edge> edges;
    for (auto& [key, slot] : count)
        if (slot.first % 2 == 1)
            edges.push_back(slot.second);
    const std::vector<P>& pts = vs.points;

    // Inside on the left: the parity of a ray from the midpoint across the other pieces.
    for (size_t i = 0; i < edges.size(); ++i) {
        Edge& e = edges[i];
        const P a = pts[size_t(e.u)];
        const P b = pts[size_t(e.v)];
        const P m{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
        // The ray goes along the axis that the edge follows less, so it leaves the edge at a clear
        // angle instead of running along it.
        const bool alongX = std::fabs(b.y - a.y) > std::fabs(b.x - a.x);
        bool odd = false;
        for (size_t j = 0; j < edges.size(); ++j) {
            if (j == i)
                continue;
            P p = pts[size_t(edges[j].u)];
            P q = pts[size_t(edges[j].v)];
            P mm = m;
            if (!alongX) {  // a ray towards +y: swap the axes
                std::swap(p.x, p.y);
                std::swap(q.x, q.y);
                std::swap(mm.x, mm.y);
            }
            if ((p.y <= mm.y) != (q.y <= mm.y) &&
                p.x + (mm.y - p.y) / (q.y - p.y) * (q.x - p.x) > mm.x)
                odd = !odd;
        }
        // The ray's side is the right of an upward edge (+x ray) or the left of an edge
        // running towards +x (+y ray).
        const bool rayOnLeft = alongX ? b.y < a.y : b.x > a.x;
        // odd tells that the ray's side is inside. The left side of a unit square, running up, has
        // one crossing to its right, so odd is true while rayOnLeft is false; the edge is turned
        // to run down, as a counter-clockwise outline needs.
        if (odd != rayOnLeft)
            std::swap(e.u, e.v);
    }

    // Trace with the sharpest turn.
    std::vector<std::vector<size_t>> out(pts.size());
    // Built only after the edges have their final direction, since it files them by the vertex
    // they leave.
    for (size_t i = 0; i < edges.size(); ++i)
        out[size_t(edges[i].u)].push_back(i);
    const auto angleOf = [&](Int32 from, Int32 to) {
        return std::atan2(pts[size_t(to)].y - pts[size_t(from)].y, pts[size_t(to)].x - pts[size_t(from)].x);
    };
    std::vector<bool> used(edges.size(), false);
    std::vector<std::vector<Edge>> loops;
    for (size_t s = 0; s < edges.size(); ++s) {
        if (used[s])
            continue;
        std::vector<Edge> walk;
        size_t cur = s;
        while (!used[cur]) {
            used[cur] = true;
            walk.push_back(edges[cur]);
            const Int32 at = edges[cur].v;
            // Candidates are measured clockwise from the way back. Arriving eastward, back is pi;
            // an edge going north gives pi/2 and one going south 3pi/2, so north wins. Taking the
            // smallest turn keeps areas that touch only at a vertex apart.
            const double back = angleOf(at, edges[cur].u);
            double best = 1e9;
            size_t next = cur;
            for (size_t f : out[size_t(at)]) {
                // The first edge stays eligible although it is used; choosing it is how the walk
                // ends after a full round.
                if (used[f] && f != s)
                    continue;
                double d = back - angleOf(at, edges[f].v);
                // Brings the turn into the range above 0 up to 2 pi, so going straight back counts
                // as a full turn and is taken last.
                while (d <= 0.0)
                    d += 2.0 * std::numbers::pi;
                while (d > 2.0 * std::numbers::pi)
                    d -= 2.0 * std::numbers::pi;
                if (d < best) {
                    best = d;
                    next = f;
                }
            }
            if (next == cur)
                break;
            cur = next;
        }
        // Split at repeated vertices: seen holds where the edge leaving a vertex stands.
        std::vector<Edge> stack;
        // For a walk A B C D B E A, the edge into B the second time finds position 1, so BC, CD,
        // DB become a loop and AB stays on the stack. BE and EA follow, and AB, BE, EA close the
        // second loop.
        std::map<Int32, size_t> seen{{walk.front().u, 0}};
        for (const Edge& e : walk) {
            stack.push_back(e);
            auto it = seen.find(e.v);
            if (it == seen.end()) {
                seen[e.v] = stack.size();
                continue;
            }
            const size_t from = it->second;
            loops.emplace_back(stack.begin() + Int64(from), stack.end());
            // The vertices inside the removed loop are no longer on the stack and must be
            // forgotten. The vertex where it closed stays, as the remaining walk still passes
            // through it.
            for (size_t k = from + 1; k < stack.size(); ++k)
                seen.erase(stack[k].u);
            stack.resize(from);
        }
    }

    std::vector<size_t> outers;
    std::vector<double> areas(loops.size());
    for (size_t i = 0; i < loops.size(); ++i) {
        // The inside is on the left, so an outer boundary runs counter-clockwise and has positive
        // area, while a hole has negative area. Loops of exactly zero area become neither.
        areas[i] = LoopArea(loops[i], pts);
        if (areas[i] > 0.0)
            outers.push_back(i);
    }
    std::vector<std::vector<size_t>> holesOf(loops.size());
    for (size_t i = 0; i < loops.size(); ++i) {
        if (areas[i] >= 0.0)
            continue;
        // An edge midpoint is tested rather than a vertex, because a hole may touch its outer
        // contour at a vertex, where the inside test would be undecided.
        const Edge& e = loops[i].front();
        const P m{(pts[size_t(e.u)].x + pts[size_t(e.v)].x) / 2.0,
                  (pts[size_t(e.u)].y + pts[size_t(e.v)].y) / 2.0};
        size_t owner = loops.size();
        // Nested outer contours can all contain the hole; the smallest one is the contour directly
        // around it.
        for (size_t o : outers)
            if ((owner == loops.size() || areas[o] < areas[owner]) && InsideLoop(loops[o], pts, m))
                owner = o;
        if (owner < loops.size())
            holesOf[owner].push_back(i);
    }

    if (outers.empty())
        return NoError;
    Polygon2DData* array = new Polygon2DData[outers.size()];
    for (size_t k = 0; k < outers.size(); ++k) {
        // The outer contour goes first and its holes after it, each with its own start vertex and
        // restored arcs.
        std::vector<OutContour> contours{MakeContour(loops[outers[k]], pts, arcAngles, origin)};
        for (size_t h : holesOf[outers[k]])
            contours.push_back(MakeContour(loops[h], pts, arcAngles, origin));
        const GSErrCode err = BuildResult(poly, contours, &array[k]);
        if (err != NoError) {
            FreePolygonArray(array, Int32(k));
            return err;
        }
    }
    *resultCount = Int32(outers.size());
    *results = array;
    return NoError;
}

// Releases the contents of the first count polygons, then the array itself, which must come from
// new[] as in RegularizePolygon2DData. A null array is accepted.
void FreePolygonArray(Polygon2DData* polys, Int32 count)
{
    if (polys == nullptr)
        return;
    for (Int32 i = 0; i < count; ++i)
        FreePolygon2DData(&polys[i]);
    delete[] polys;
}

}  // namespace Geometry
