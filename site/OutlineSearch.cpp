// site/OutlineSearch.cpp - offsets, loops, bands and chains of the outline search.
#include "site/OutlineSearch.h"

#include "common/Constants.h"
#include "terrain/EdgeTests.h"
#include "terrain/Geometry.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numeric>

namespace {

// Applied to raw values, not unit vectors: to a line's b in SidesParallel, to dx in
// LineAlongDirection and to the determinant in IntersectLines. What counts as vertical or parallel
// there therefore depends on the length of the sides as well as on their angle.
constexpr double DirectionTolerance = 0.0001;
constexpr double EqualTolerance = CoordTolerance;  // 1e-7
// A corner sharper than this (2 asin 0.5, 60 degrees) is bevelled on its convex side.
constexpr double BevelAngle = 1.0471975511965976;

bool Same(API_Coord a, API_Coord b)
{
    // The test is per axis, so it covers a small square, and it is not transitive: two points that
    // both match a third may differ from one another.
    return std::fabs(a.x - b.x) < EqualTolerance && std::fabs(a.y - b.y) < EqualTolerance;
}


}  // namespace

API_Coord Minus(API_Coord a, API_Coord o) { return {a.x - o.x, a.y - o.y}; }
API_Coord Plus(API_Coord a, API_Coord o) { return {a.x + o.x, a.y + o.y}; }

bool SamePoint(API_Coord a, API_Coord b) { return Same(a, b); }

MV_Box BoxOfPoints(const MV_List<API_Coord>& points)
{
    MV_Box box;
    if (points.count == 0)
        return box;
    // Starting from the first point rather than from zeros keeps the origin out of the box of
    // points that lie far from it.
    box = {points[0].x, points[0].y, points[0].x, points[0].y};
    for (Int32 i = 1; i < points.count; ++i) {
        box.xMin = std::min(box.xMin, points[i].x);
        box.yMin = std::min(box.yMin, points[i].y);
        box.xMax = std::max(box.xMax, points[i].x);
        box.yMax = std::max(box.yMax, points[i].y);
    }
    return box;
}

namespace {

// The slope -a/b of a line, the largest double for a vertical one.
double Slope(const OutlineLine& l)
{
    // Opposite vertical lines get opposite extremes. SidesParallel settles a pair of vertical
    // lines before it compares slopes, so the two extremes are not subtracted from one another.
    if (l.b == 0.0)
        return l.a > 0.0 ? -DBL_MAX : DBL_MAX;
    return -l.a / l.b;
}

bool SidesParallel(const OutlineLine& l1, const OutlineLine& l2)
{
    // For a line from LineThroughPoints b is the difference in x of its two points, so two sides
    // that both span less than 0.0001 in x count as vertical. Slopes are compared below because
    // the coefficients carry the side's length and could not be compared directly.
    if (std::fabs(l1.b) < DirectionTolerance && std::fabs(l2.b) < DirectionTolerance)
        return true;
    if (std::fabs(l1.b) < 1e-12)
        return std::fabs(l2.b) < 1e-12;
    return std::fabs(Slope(l1) - Slope(l2)) < 1e-12;
}

MV_List<API_Coord>& OffsetList(OutlineCls& outline, Int32 side)
{
    return side == 0 ? outline.outerOffset : outline.innerOffset;
}

MV_List<Int16>& CornerList(OutlineCls& outline, Int32 side)
{
    // Entry i is the corner number of vertex i in the same side's offset list; a closed offset
    // list has one vertex more, which has no number here.
    return side == 0 ? outline.outerCorners : outline.innerCorners;
}

// Which side of the directed line a point lies on: > 0 left, < 0 right.
double SideOf(const OutlineLine& line, API_Coord p) { return line.a * p.x + line.b * p.y + line.c; }

void FloorCoefficients(double (&line)[3])
{
    // CornerBisector divides by the second coefficient to place its probe point, so a bisector
    // that is nearly vertical must not leave a zero there.
    for (int i = 0; i < 2; ++i)
        if (std::fabs(line[i]) < 0.001)
            line[i] = 0.001;
}

// The entries of corner k (from 0) in an offset list's corner numbers: [first, last], the
// numbers running up in list order.
std::pair<Int32, Int32> CornerSpan(const MV_List<Int16>& corners, Int32 k)
{
    // Binary search for the first entry not below the number, or the count when there is none.
    // With corner numbers 1, 2, 2, 3 and k = 1, lower(2) is 1 and lower(3) is 3, so the span is
    // {1, 2}: corner 2 is bevelled and has two vertices.
    const auto lower = [&](Int32 number) {
        Int32 lo = 0, hi = corners.count;
        while (lo < hi) {
            const Int32 mid = lo + (hi - lo) / 2;
            if (corners[mid] < number)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    };
    const Int32 first = lower(k + 1);
    return {first, std::max(first, lower(k + 2) - 1)};
}

API_Coord Middle(API_Coord a, API_Coord b)
{
    // For a mitred corner both arguments are the same vertex and the result is exactly that
    // vertex, which lets OutlineBandPolygon drop it as a repeat.
    return {a.x + (b.x - a.x) / 2, a.y + (b.y - a.y) / 2};
}

void DropClosingVertex(MV_List<API_Coord>& list)
{
    // The last vertex goes without a check that it repeats the first. Called on an open list this
    // loses a real corner, so each call has to be matched by a later CloseList.
    if (list.count > 0)
        list.RemoveLast();
}

void CloseList(MV_List<API_Coord>& list)
{
    if (list.count > 0)
        list.Insert(list[0], -1);
}

// The candidates by cells of a grid over their box, each cell's candidates in ascending order.
class CandidateGrid {
public:
    // A counting sort of the point indices by cell. For 200 points over 100 by 100 the cell size
    // is sqrt(10000 * 2 / 200) = 10, which gives 11 columns and 11 rows.
    explicit CandidateGrid(const MV_List<API_Coord>& points)
    {
        const Int32 n = points.count;
        if (n == 0)
            return;
        const MV_Box box = BoxOfPoints(points);
        const double x0 = box.xMin, y0 = box.yMin, x1 = box.xMax, y1 = box.yMax;
        // About two points a cell over the box's area.
        const double w = std::max(x1 - x0, 1e-9);
        // The floor of 1e-9 on both extents keeps the cell size and the divisions by it above zero
        // when the points share an x or a y.
        const double h = std::max(y1 - y0, 1e-9);
        const double cell = std::sqrt(w * h * 2.0 / n);
        nx_ = std::clamp<Int32>(Int32(w / cell) + 1, 1, 4096);
        ny_ = std::clamp<Int32>(Int32(h / cell) + 1, 1, 4096);
        x0_ = x0;
        y0_ = y0;
        cw_ = w / nx_;
        ch_ = h / ny_;
        // One entry more than there are cells. Counts are stored one place further on, so that
        // after the running sum cell c owns members_ from starts_[c] up to, but not including,
        // starts_[c + 1]. Counts of 2, 0, 1 become 0, 2, 2, 3.
        starts_.assign(size_t(nx_) * size_t(ny_) + 1, 0);
        for (Int32 i = 0; i < n; ++i)
            ++starts_[Cell(points[i]) + 1];
        std::partial_sum(starts_.begin(), starts_.end(), starts_.begin());
        // A separate copy serves as the write positions, because starts_ must keep the beginnings
        // for Query. Filling in index order leaves the members of a cell ascending.
        std::vector<Int32> fill(starts_.begin(), starts_.end() - 1);
        members_.resize(size_t(n));
        for (Int32 i = 0; i < n; ++i)
            members_[size_t(fill[Cell(points[i])]++)] = i;
    }

    // Appends the candidates whose cell meets the box, ascending; taken ones are skipped.
    void Query(double xmin, double ymin, double xmax, double ymax, const std::vector<char>& taken,
               std::vector<Int32>& out) const
    {
        // The result is a superset: whole cells are returned, and the caller still has to test the
        // points themselves. The vector is cleared here so that one buffer can serve band after
        // band.
        out.clear();
        if (members_.empty())
            return;
        const Int32 cx0 = Column(xmin), cx1 = Column(xmax);
        const Int32 cy0 = Row(ymin), cy1 = Row(ymax);
        for (Int32 cy = cy0; cy <= cy1; ++cy)
            for (Int32 cx = cx0; cx <= cx1; ++cx) {
                const size_t c = size_t(cy) * size_t(nx_) + size_t(cx);
                for (Int32 i = starts_[c]; i < starts_[c + 1]; ++i)
                    if (!taken[size_t(members_[size_t(i)])])
                        out.push_back(members_[size_t(i)]);
            }
        // Cells are visited row by row, which mixes the indices. Sorting restores candidate order,
        // on which ChainOutlineBand relies for points with equal local x.
        std::sort(out.begin(), out.end());
    }

private:
    Int32 Column(double x) const
    {
        const double c = (x - x0_) / cw_;
        // Positions outside the grid go to the border columns, and the comparison is made in
        // double before the cast, so a far coordinate cannot overflow Int32. Points and query
        // boxes are mapped by the same function, so a point inside a box falls within the columns
        // visited.
        return !(c > 0.0) ? 0 : c >= double(nx_ - 1) ? nx_ - 1 : Int32(c);
    }
    Int32 Row(double y) const
    {
        const double r = (y - y0_) / ch_;
        return !(r > 0.0) ? 0 : r >= double(ny_ - 1) ? ny_ - 1 : Int32(r);
    }
    size_t Cell(API_Coord p) const { return size_t(Row(p.y)) * size_t(nx_) + size_t(Column(p.x)); }

    Int32 nx_ = 1;
    Int32 ny_ = 1;
    double x0_ = 0.0;
    double y0_ = 0.0;
    double cw_ = 1.0;
    double ch_ = 1.0;
    std::vector<Int32> starts_;
    std::vector<Int32> members_;
};

}  // namespace

OutlineLine LineThroughPoints(API_Coord p, API_Coord c)
{
    // The coefficients are not normalised: SideOf yields the distance times the length of P to C.
    // For P (0, 0) and C (10, 0) the line is (0, 10, 0), and the point (5, 1) on its left gives
    // 10.
    return {p.y - c.y, c.x - p.x, p.x * c.y - c.x * p.y};
}

OutlineLine LineAlongDirection(API_Coord q, double dx, double dy)
{
    // The result keeps the course of the line but not its sense, since (dx, dy) and (-dx, -dy)
    // give the same coefficients. Use it for crossings, not for left and right tests. Through (2,
    // 3) along (1, 2) it is (2, -1, -1).
    if (std::fabs(dx) < DirectionTolerance)
        return {1.0, 0.0, -q.x};
    const double k = dy / dx;
    return {k, -1.0, q.y - k * q.x};
}

OutlineLine OffsetLine(const OutlineLine& line, double h, Int32 side)
{
    // SlopedPoint hands the moved line's constant back in z. With a and b unchanged the new line
    // stays parallel and keeps its direction, so side tests on it mean the same as before.
    API_Coord3D moved{};
    SlopedPoint({line.a, line.b, line.c}, moved, side != 0, h);
    return {line.a, line.b, moved.z};
}

API_Coord IntersectLines(const OutlineLine& l1, const OutlineLine& l2)
{
    // Cramer's rule with the determinant held away from 0. Its sign is kept, so the distant
    // crossing of nearly parallel lines stays at the end where they converge. The lines (1, 0, -2)
    // and (0, 1, -3) have determinant 1 and meet at (2, 3).
    double det = l1.a * l2.b - l2.a * l1.b;
    if (det > 0.0 && det < DirectionTolerance)
        det = DirectionTolerance;
    else if (det < 0.0 && det > -DirectionTolerance)
        det = -DirectionTolerance;
    else if (det == 0.0)
        det = 1e-8;
    return {(l2.c * l1.b - l1.c * l2.b) / det, (l2.a * l1.c - l1.a * l2.c) / det};
}

double DirectionAngle(API_Coord a, API_Coord b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    if (std::fabs(dx) < 1e-5 && std::fabs(dy) < 1e-5)
        return 0.0;
    // atan2 answers in -pi to pi; the negative half is shifted up by a turn, so straight down is 3
    // pi / 2 rather than -pi / 2.
    const double angle = std::atan2(dy, dx);
    return angle < 0.0 ? angle + TwoPi : angle;
}

bool WithinSearchAngle(double phi, double theta, double alpha)
{
    // The window may reach below 0 or above a turn while phi stays within one, hence the shifted
    // comparisons. With theta 0.1 and alpha 1 it runs from -0.4 to 0.6, and phi 6.0 passes as 6.0
    // - 2 pi = -0.28.
    const double lo = theta - alpha / 2.0;
    const double hi = theta + alpha / 2.0;
    // A direction just below 0 is one just below a whole turn.
    return (lo <= phi && phi <= hi) || (lo <= phi - TwoPi && phi - TwoPi <= hi) ||
           (lo <= phi + TwoPi && phi + TwoPi <= hi);
}

API_Coord OffsetCornerVertex(API_Coord p, API_Coord c, API_Coord n, double h, Int32 side,
                             bool* mitre)
{
    const OutlineLine l1 = LineThroughPoints(p, c);
    const OutlineLine l2 = LineThroughPoints(c, n);
    *mitre = false;
    // There is no usable crossing here, so the second side's offset is met by the perpendicular
    // through c, whose direction is that side's (a, b). For (0, 0), (10, 0), (20, 0) with h = 2 on
    // side 0 the perpendicular is x = 10 and the vertex is (10, 2).
    if ((std::fabs(l1.a) < EqualTolerance && std::fabs(l2.a) < EqualTolerance) || Same(p, c) ||
        SidesParallel(l1, l2))
        return IntersectLines(LineAlongDirection(c, l2.a, l2.b), OffsetLine(l2, h, side));
    // c and n coincide, so the second side has no direction and the first one supplies both the
    // offset and the perpendicular.
    if (std::fabs(c.x - n.x) < EqualTolerance && std::fabs(l2.a) < EqualTolerance)
        return IntersectLines(LineAlongDirection(c, l1.a, l1.b), OffsetLine(l1, h, side));
    *mitre = true;
    return IntersectLines(OffsetLine(l1, h, side), OffsetLine(l2, h, side));
}

double VertexAngle(API_Coord p, API_Coord c, API_Coord n)
{
    // The law of cosines gives the angle between the sides without its hand; the cross product
    // supplies that. For (0, 0), (1, 0), (1, 1), a left turn, the angle is 90 degrees and the
    // right-hand one 270.
    const double cp = std::hypot(p.x - c.x, p.y - c.y);
    const double cn = std::hypot(n.x - c.x, n.y - c.y);
    const double pn = std::hypot(n.x - p.x, n.y - p.y);
    // A side without length has no angle. Pi counts as straight on both hands, so
    // OffsetCornerVertices does not bevel such a corner.
    if (cp == 0.0 || cn == 0.0)
        return Pi;
    const double cosine = std::clamp((cp * cp + cn * cn - pn * pn) / (2.0 * cp * cn), -1.0, 1.0);
    const double angle = std::acos(cosine);
    const double cross = (c.x - p.x) * (n.y - p.y) - (c.y - p.y) * (n.x - p.x);
    return cross >= 0.0 ? TwoPi - angle : angle;
}

bool CornerBisector(const API_Coord (&s1)[2], const API_Coord (&s2)[2], double (&line)[3])
{
    Int32 i1 = -1;
    Int32 i2 = -1;
    for (Int32 a = 0; a < 2 && i1 < 0; ++a)
        for (Int32 b = 0; b < 2 && i1 < 0; ++b)
            if (SamePoint(s1[a], s2[b])) {
                i1 = a;
                i2 = b;
            }
    if (i1 < 0)
        return false;
    const API_Coord v = s1[i1];
    const API_Coord a = s1[1 - i1];
    const API_Coord b = s2[1 - i2];
    // The two lines run on from one another, a to v and then v to b, whichever way the segments
    // were given. The comparison of sides below depends on that.
    const OutlineLine la = LineThroughPoints(a, v);
    const OutlineLine lb = LineThroughPoints(v, b);
    const double na = std::hypot(la.a, la.b);
    const double nb = std::hypot(lb.a, lb.b);
    // Weighting by the other line's length puts both on one scale; the sum and the difference are
    // then the two bisectors. For a (0, 0), v (1, 0), b (1, 1) the sum is y = x - 1, whose probe
    // lies on different sides of the two lines, so the difference y = 1 - x is returned, the one
    // that runs into the angle.
    for (const double sign : {1.0, -1.0}) {
        line[0] = nb * la.a + sign * na * lb.a;
        line[1] = nb * la.b + sign * na * lb.b;
        line[2] = nb * la.c + sign * na * lb.c;
        FloorCoefficients(line);
        const double x = v.x + 0.001;
        const API_Coord probe{x, -(line[0] * x + line[2]) / line[1]};
        if (sign < 0.0 || (SideOf(la, probe) > 0.0) == (SideOf(lb, probe) > 0.0))
            return true;
    }
    return true;
}

API_Coord PointOnBisector(API_Coord p, API_Coord c, API_Coord n, const double (&line)[3], double h)
{
    const double a = line[0];
    const double b = std::fabs(line[1]) < 0.0001 ? 0.0001 : line[1];
    // A step dx along a line of slope -a/b covers dx * sqrt((a/b)^2 + 1), which is set equal to h.
    // With a/b = 1 and h = 2, dx is 1.414, and the two candidates lie at that step on either side
    // of c.
    const double dx = std::sqrt(h * h / ((a / b) * (a / b) + 1.0));
    const API_Coord plus{c.x + dx, -(a * (c.x + dx) + line[2]) / b};
    const API_Coord minus{c.x - dx, -(a * (c.x - dx) + line[2]) / b};
    const OutlineLine side = LineThroughPoints(p, c);
    const bool rightTurn = SideOf(side, n) < 0.0;
    // The convex side of the turn: left of p to c for a right turn, right of it otherwise.
    const bool plusLeft = SideOf(side, plus) > 0.0;
    return plusLeft == rightTurn ? plus : minus;
}

Int32 OffsetCornerVertices(API_Coord p, API_Coord c, API_Coord n, double h, Int32 side,
                           API_Coord (&out)[2])
{
    bool mitre = false;
    out[0] = OffsetCornerVertex(p, c, n, h, side, &mitre);
    // Without a mitre the sides are parallel or one has no length, so there is no corner to bevel
    // and the single vertex stands.
    if (!mitre)
        return 1;
    // The angle on the side's own hand: the left one is 2 pi minus the right one.
    const double right = VertexAngle(p, c, n);
    // With 40 degrees on the right of the walk, side 0 gets 40 and is bevelled while side 1 gets
    // 320 and keeps its mitre. At the limit of 60 degrees a mitre reaches h / sin(30) = 2h, so
    // that is the longest one kept.
    const double angle = side == 0 ? right : TwoPi - right;
    double bisector[3] = {};
    const API_Coord s1[2] = {p, c};
    const API_Coord s2[2] = {c, n};
    if (!(angle < BevelAngle) || !CornerBisector(s1, s2, bisector))
        return 1;
    const API_Coord q = PointOnBisector(p, c, n, bisector, h);
    // The bisector's (a, b) is its normal, so taking it as a direction gives the line across the
    // bisector at q. Its crossings with the two offset lines replace the mitre already stored in
    // out[0].
    const OutlineLine bevel = LineAlongDirection(q, bisector[0], bisector[1]);
    out[0] = IntersectLines(bevel, OffsetLine(LineThroughPoints(p, c), h, side));
    out[1] = IntersectLines(bevel, OffsetLine(LineThroughPoints(c, n), h, side));
    return 2;
}

void AddOffsetCorner(OutlineCls& outline, API_Coord prev, API_Coord cur, API_Coord next, Int16 k,
                     Int32 side, API_Coord origin)
{
    API_Coord vertices[2] = {};
    const Int32 count = OffsetCornerVertices(Minus(prev, origin), Minus(cur, origin),
                                             Minus(next, origin), outline.corridor, side,
                                             vertices);
    for (Int32 i = 0; i < count; ++i) {
        // Vertex and corner number are appended together; CornerSpan finds vertices through the
        // numbers, so the two lists must stay in step.
        OffsetList(outline, side).Insert(Plus(vertices[i], origin), -1);
        CornerList(outline, side).Insert(k, -1);
    }
}

void BuildOffsetPolygon(OutlineCls& outline, Int32 side)
{
    OffsetList(outline, side).Clear();
    CornerList(outline, side).Clear();
    MV_List<API_Coord>& v = outline.outlineVertices;
    // The guide must come in closed. It is opened so that the first and last corners can take
    // their neighbours across the seam, and closed again before returning. A triangle of four
    // stored vertices gives n = 3 and the corner numbers 1, 2 and 3.
    DropClosingVertex(v);
    const Int32 n = v.count;
    if (n >= 2) {
        const API_Coord origin = v[0];
        AddOffsetCorner(outline, v[n - 1], v[0], v[1], 1, side, origin);
        for (Int32 i = 1; i <= n - 2; ++i)
            AddOffsetCorner(outline, v[i - 1], v[i], v[i + 1], Int16(i + 1), side, origin);
        AddOffsetCorner(outline, v[n - 2], v[n - 1], v[0], Int16(n), side, origin);
    }
    CloseList(OffsetList(outline, side));
    CloseList(v);
}

bool IntersectSegments2D(API_Coord a0, API_Coord a1, API_Coord b0, API_Coord b1, API_Coord& x)
{
    const double dxA = a1.x - a0.x, dyA = a1.y - a0.y;
    const double dxB = b1.x - b0.x, dyB = b1.y - b0.y;
    const double det = dyB * dxA - dxB * dyA;
    if (std::fabs(det) < 1e-5)
        return false;
    // s is the position along b and t the one along a, t being solved from x unless a is nearly
    // vertical. For (0, 0)-(10, 0) and (5, -5)-(5, 5) the determinant is 100, s and t are 0.5 and
    // the crossing is (5, 0).
    const double s = ((a0.y - b0.y) * dxA + (b0.x - a0.x) * dyA) / det;
    const double t = std::fabs(dxA) < 1e-5 ? (s * dyB + b0.y - a0.y) / dyA
                                          : (s * dxB + b0.x - a0.x) / dxA;
    if (t < 0.0 || t > 1.0 || s < 0.0 || s > 1.0)
        return false;
    x = {a0.x + t * dxA, a0.y + t * dyA};
    return true;
}

void RemoveOffsetLoops(OutlineCls& outline, Int32 side)
{
    MV_List<API_Coord>& p = OffsetList(outline, side);
    const Int32 m = p.count;
    if (m < 3)
        return;
    const auto degenerate = [&](Int32 i) {
        return std::fabs(p[i].x - p[i + 1].x) < EqualTolerance &&
               std::fabs(p[i].y - p[i + 1].y) < EqualTolerance;
    };
    Int32 i = 0;
    while (i < m - 2) {
        bool cut = false;
        if (!degenerate(i)) {
            for (Int32 j = i + 2; j < m - 1 && !cut; ++j) {
                // Segments that share an end meet there without forming a loop. This covers the
                // first and last segments of the closed list, and the two that meet in x after a
                // cut, which would otherwise be found again without end.
                if (degenerate(j) || Same(p[i], p[j]) || Same(p[i], p[j + 1]) ||
                    Same(p[i + 1], p[j]) || Same(p[i + 1], p[j + 1]))
                    continue;
                API_Coord x{};
                if (IntersectSegments2D(p[i], p[i + 1], p[j], p[j + 1], x)) {
                    // A crossing of segments 1 and 4 moves vertices 2, 3 and 4 onto x. Moving
                    // instead of deleting keeps the corner numbers valid, and as k runs from 1 at
                    // least to m - 2 at most, the first and closing vertices stay equal.
                    for (Int32 k = i + 1; k <= j; ++k)
                        p[k] = x;
                    cut = true;
                }
            }
        }
        // After a cut the scan starts over, because the shortened segments may cross others that
        // were compared before.
        i = cut ? 0 : i + 1;
    }
}

bool PointOnSegment(API_Coord a, API_Coord b, API_Coord p, double tol)
{
    if (Same(a, b))
        return false;
    double t = 0.0;
    double deviation = 0.0;
    // t is the weight of a: 1 at a and 0 at b. Dividing by the longer extent is possible since
    // Same has ruled out segments where both are tiny. The deviation is taken along the other
    // axis, and the ends get no tolerance: a point just past one is refused.
    if (std::fabs(a.x - b.x) > std::fabs(a.y - b.y)) {
        t = (p.x - b.x) / (a.x - b.x);
        deviation = std::fabs(p.y - (t * a.y + (1.0 - t) * b.y));
    } else {
        t = (p.y - b.y) / (a.y - b.y);
        deviation = std::fabs(p.x - (t * a.x + (1.0 - t) * b.x));
    }
    return deviation < tol && t >= 0.0 && t <= 1.0;
}

bool CompareSashLocalX(const OutlineSash& a, const OutlineSash& b) { return b.localX > a.localX; }

Int32 OutlineCornerCount(const OutlineCls& outline)
{
    const MV_List<Int16>& outer = outline.outerCorners;
    const MV_List<Int16>& inner = outline.innerCorners;
    // The offset lists hold one vertex per corner number, and the closing one when closed.
    if (outer.count == 0 || inner.count == 0 || outline.outerOffset.count < outer.count ||
        outline.innerOffset.count < inner.count || outer[outer.count - 1] != inner[inner.count - 1])
        return 0;
    // Corners are numbered from 1 in list order, so the last number is their count even where
    // bevels add vertices: 1, 2, 2, 3 stands for three corners.
    return outer[outer.count - 1];
}

MV_Poly OutlineBandPolygon(const OutlineCls& outline, Int32 k)
{
    const Int32 n = OutlineCornerCount(outline);
    // The last band runs from the last corner back to the first. The count must be above 0 here,
    // which WalkOutlineBands checks before it asks for a band.
    const Int32 k1 = (k + 1) % n;
    // A bevel's first vertex lies on the offset of the side before the corner and its last on that
    // of the side after. The band therefore leaves corner k from its last vertex and reaches the
    // next corner at its first.
    const auto [o0first, o0last] = CornerSpan(outline.outerCorners, k);
    const auto [o1first, o1last] = CornerSpan(outline.outerCorners, k1);
    const auto [i0first, i0last] = CornerSpan(outline.innerCorners, k);
    const auto [i1first, i1last] = CornerSpan(outline.innerCorners, k1);
    const MV_List<API_Coord>& outer = outline.outerOffset;
    const MV_List<API_Coord>& inner = outline.innerOffset;
    // Each end runs through the corner: from a bevel's middle, or the mitre itself.
    const API_Coord corners[] = {
        Middle(outer[o0first], outer[o0last]), outer[o0last], outer[o1first],
        Middle(outer[o1first], outer[o1last]), Middle(inner[i1first], inner[i1last]),
        inner[i1first], inner[i0last], Middle(inner[i0first], inner[i0last])};
    MV_List<API_Coord> ring;
    for (const API_Coord& c : corners)
        if (ring.count == 0 || !Same(ring[ring.count - 1], c))
            ring.Insert(c, -1);
    while (ring.count > 1 && Same(ring[ring.count - 1], ring[0]))
        ring.RemoveLast();
    ring.Insert(ring[0], -1);
    MV_Poly band;
    band.SetFromCoords(ring, true);
    return band;
}

API_Coord OutlineBandStart(const OutlineCls& outline, Int32 k)
{
    return outline.innerOffset[CornerSpan(outline.innerCorners, k).second];
}

double OutlineBandDirection(const OutlineCls& outline, Int32 k)
{
    const Int32 n = OutlineCornerCount(outline);
    const Int32 k1 = (k + 1) % n;
    const API_Coord i0 = OutlineBandStart(outline, k);
    const API_Coord i1 = outline.innerOffset[CornerSpan(outline.innerCorners, k1).first];
    // RemoveOffsetLoops can move both inner ends onto one crossing, and DirectionAngle would then
    // answer 0 whatever way the side runs.
    if (!Same(i0, i1))
        return DirectionAngle(i0, i1);
    return DirectionAngle(outline.outerOffset[CornerSpan(outline.outerCorners, k).second],
                          outline.outerOffset[CornerSpan(outline.outerCorners, k1).first]);
}

bool InOutlineBand(const MV_Poly& band, API_Coord point)
{
    const double tol = EqualTolerance;
    // The edges are tested separately so that a point on the boundary belongs to the band. One on
    // the line between two bands fits both, and the taken flags in WalkOutlineBands give it to the
    // first.
    if (band.TestPoint(point, nullptr, &tol) == 1)
        return true;
    const Int32 nv = band.vertices.count;
    for (Int32 e = 0; e < band.edgeArcs.count; ++e)
        if (PointOnSegment(band.vertices[e], band.vertices[(e + 1) % nv], point, tol))
            return true;
    return false;
}

void ChainOutlineBand(OutlineCls& outline, const MV_Poly& band, std::vector<OutlineSash>& sashes,
                      double theta)
{
    if (sashes.empty())
        return;
    std::stable_sort(sashes.begin(), sashes.end(), CompareSashLocalX);
    MV_List<API_Coord>& result = outline.resultVertices;
    // The corner where the chain before ended is shared with this band: going on from it keeps
    // the survey points along this side that the band's first point (one inside the corner, off
    // the side) would have turned away from.
    const bool goesOn = result.count > 0 && InOutlineBand(band, result[result.count - 1]);
    API_Coord current = goesOn ? result[result.count - 1] : API_Coord{sashes[0].x, sashes[0].y};
    // With five vertices in the result, a chain that goes on starts at index 4 and needs a count
    // above 6 - 1 = 5 to be recorded; a fresh chain starts at 5 and is recorded through its own
    // first point.
    const Int32 start = goesOn ? result.count - 1 : result.count;
    if (!goesOn)
        result.Insert(current, -1);
    for (size_t i = goesOn ? 0 : 1; i < sashes.size(); ++i) {
        const API_Coord p{sashes[i].x, sashes[i].y};
        // A refused point leaves current as it was, so the next one is measured from the last
        // point accepted. It is not offered to a later band either, since WalkOutlineBands has
        // already marked it taken.
        if (!WithinSearchAngle(DirectionAngle(current, p), theta, outline.searchAngle))
            continue;
        result.Insert(p, -1);
        current = p;
    }
    // A chain that went on from the corner starts there; one that took nothing is none.
    if (result.count - start > (goesOn ? 1 : 0))
        outline.bandStarts.push_back(start);
}

void WalkOutlineBands(OutlineCls& outline, const std::function<void(Int32)>& step)
{
    outline.resultVertices.Clear();
    outline.bandStarts.clear();
    const Int32 n = OutlineCornerCount(outline);
    if (n == 0)
        return;
    const MV_List<API_Coord>& candidates = outline.candidates;
    std::vector<char> taken(size_t(candidates.count), 0);
    const CandidateGrid grid(candidates);
    std::vector<Int32> near;
    std::vector<OutlineSash> sashes;
    for (Int32 k = 0; k < n; ++k) {
        if (step)
            step(k + 1);
        const MV_Poly band = OutlineBandPolygon(outline, k);
        const double theta = OutlineBandDirection(outline, k);
        const MV_Box box = band.GetBoundingBox();
        // The query box is widened by more than the tolerance of InOutlineBand, with a share that
        // grows with the coordinates to cover their rounding, so that the grid does not hold back
        // a point the exact test would accept.
        const double reach = 4.0 * EqualTolerance +
                             1e-12 * (std::fabs(box.xMin) + std::fabs(box.xMax) +
                                      std::fabs(box.yMin) + std::fabs(box.yMax));
        grid.Query(box.xMin - reach, box.yMin - reach, box.xMax + reach, box.yMax + reach, taken,
                   near);
        const API_Coord start = OutlineBandStart(outline, k);
        // Turning by -theta lays the band along local x. With theta = pi / 2 a point 5 above the
        // start gets local x 5 and local y 0.
        const double c = std::cos(-theta);
        const double s = std::sin(-theta);
        sashes.clear();
        for (const Int32 i : near) {
            const API_Coord p = candidates[i];
            if (!InOutlineBand(band, p))
                continue;
            const double dx = p.x - start.x;
            const double dy = p.y - start.y;
            // Ordered by the offset along the band, which the start's own coordinates would only
            // round.
            sashes.push_back({p.x, p.y, c * dx - s * dy, s * dx + c * dy, i});
            taken[size_t(i)] = 1;
        }
        ChainOutlineBand(outline, band, sashes, theta);
    }
}

// Members are initialised in the order of their declaration, so both polygons exist before the
// indexes are built on them. Moving the indexes ahead of the polygons in the class would break
// this.
OutlineCorridor::OutlineCorridor(OutlineCls& outline)
    : outer_(Offsets(outline, 0)), inner_(Offsets(outline, 1)),
      outerIndex_(outer_, EqualTolerance), innerIndex_(inner_, EqualTolerance)
{
}

MV_Poly OutlineCorridor::Offsets(OutlineCls& outline, Int32 side)
{
    // The loops are cut from the closed list, so the segment back to the first corner is checked
    // as well, and the polygon is made from the list after the cuts.
    BuildOffsetPolygon(outline, side);
    RemoveOffsetLoops(outline, side);
    MV_Poly poly;
    poly.SetFromCoords(OffsetList(outline, side), true);
    return poly;
}

bool OutlineCorridor::Holds(API_Coord point) const
{
    // Edges come first, so a point within tolerance of either boundary is accepted whatever the
    // inside test would say of it.
    if (outerIndex_.FindEdge(point) >= 1 || innerIndex_.FindEdge(point) >= 1)
        return true;
    return outerIndex_.TestPoint(point) != -1 && innerIndex_.TestPoint(point) != 1;
}

void WalkOutlineCorridor(OutlineCls& outline, const std::function<void(Int32)>& step)
{
    // Both lists must come in closed, as the OutlineCorridor constructor leaves them; the walk
    // works on one vertex per corner entry.
    DropClosingVertex(outline.outerOffset);
    DropClosingVertex(outline.innerOffset);
    WalkOutlineBands(outline, step);
    CloseList(outline.outerOffset);
    CloseList(outline.innerOffset);
}

bool SearchOutlineCorridor(OutlineCls& outline, const MV_List<API_Coord>& points,
                           const std::function<void(Int32)>& step)
{
    // Cleared before the first return, so a refused guide does not leave the results of an earlier
    // search behind.
    outline.candidates.Clear();
    outline.resultVertices.Clear();
    outline.bandStarts.clear();
    // The guide is stored closed, so a triangle has four vertices.
    if (outline.outlineVertices.count < 4)
        return false;
    // Building the corridor also fills the record's offset lists and corner numbers, which the
    // walk below reads, so it has to come first.
    const OutlineCorridor corridor(outline);
    for (Int32 i = 0; i < points.count; ++i)
        if (corridor.Holds(points[i]))
            outline.candidates.Insert(points[i], -1);
    // With fewer than three candidates the result stays empty and the answer is still true;
    // callers have to look at the result vertices to tell.
    if (outline.candidates.count >= 3)
        WalkOutlineCorridor(outline, step);
    return true;
}
