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

constexpr double DirectionTolerance = 0.0001;
constexpr double EqualTolerance = CoordTolerance;  // 1e-7

bool Same(API_Coord a, API_Coord b)
{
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
    if (l.b == 0.0)
        return l.a > 0.0 ? -DBL_MAX : DBL_MAX;
    return -l.a / l.b;
}

bool SidesParallel(const OutlineLine& l1, const OutlineLine& l2)
{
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
    return side == 0 ? outline.outerCorners : outline.innerCorners;
}

void DropClosingVertex(MV_List<API_Coord>& list)
{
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
    explicit CandidateGrid(const MV_List<API_Coord>& points)
    {
        const Int32 n = points.count;
        if (n == 0)
            return;
        const MV_Box box = BoxOfPoints(points);
        const double x0 = box.xMin, y0 = box.yMin, x1 = box.xMax, y1 = box.yMax;
        // About two points a cell over the box's area.
        const double w = std::max(x1 - x0, 1e-9);
        const double h = std::max(y1 - y0, 1e-9);
        const double cell = std::sqrt(w * h * 2.0 / n);
        nx_ = std::clamp<Int32>(Int32(w / cell) + 1, 1, 4096);
        ny_ = std::clamp<Int32>(Int32(h / cell) + 1, 1, 4096);
        x0_ = x0;
        y0_ = y0;
        cw_ = w / nx_;
        ch_ = h / ny_;
        starts_.assign(size_t(nx_) * size_t(ny_) + 1, 0);
        for (Int32 i = 0; i < n; ++i)
            ++starts_[Cell(points[i]) + 1];
        std::partial_sum(starts_.begin(), starts_.end(), starts_.begin());
        std::vector<Int32> fill(starts_.begin(), starts_.end() - 1);
        members_.resize(size_t(n));
        for (Int32 i = 0; i < n; ++i)
            members_[size_t(fill[Cell(points[i])]++)] = i;
    }

    // Appends the candidates whose cell meets the box, ascending; taken ones are skipped.
    void Query(double xmin, double ymin, double xmax, double ymax, const std::vector<char>& taken,
               std::vector<Int32>& out) const
    {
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
        std::sort(out.begin(), out.end());
    }

private:
    Int32 Column(double x) const
    {
        const double c = (x - x0_) / cw_;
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
    return {p.y - c.y, c.x - p.x, p.x * c.y - c.x * p.y};
}

OutlineLine LineAlongDirection(API_Coord q, double dx, double dy)
{
    if (std::fabs(dx) < DirectionTolerance)
        return {1.0, 0.0, -q.x};
    const double k = dy / dx;
    return {k, -1.0, q.y - k * q.x};
}

OutlineLine OffsetLine(const OutlineLine& line, double h, Int32 side)
{
    API_Coord3D moved{};
    SlopedPoint({line.a, line.b, line.c}, moved, side != 0, h);
    return {line.a, line.b, moved.z};
}

API_Coord IntersectLines(const OutlineLine& l1, const OutlineLine& l2)
{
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
    const double angle = std::atan2(dy, dx);
    return angle < 0.0 ? angle + TwoPi : angle;
}

bool WithinSearchAngle(double phi, double theta, double alpha)
{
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
    if ((std::fabs(l1.a) < EqualTolerance && std::fabs(l2.a) < EqualTolerance) || Same(p, c) ||
        SidesParallel(l1, l2))
        return IntersectLines(LineAlongDirection(c, l2.a, l2.b), OffsetLine(l2, h, side));
    if (std::fabs(c.x - n.x) < EqualTolerance && std::fabs(l2.a) < EqualTolerance)
        return IntersectLines(LineAlongDirection(c, l1.a, l1.b), OffsetLine(l1, h, side));
    *mitre = true;
    return IntersectLines(OffsetLine(l1, h, side), OffsetLine(l2, h, side));
}

void AddOffsetCorner(OutlineCls& outline, API_Coord prev, API_Coord cur, API_Coord next, Int16 k,
                     Int32 side, API_Coord origin)
{
    bool mitre = false;
    const API_Coord vertex = OffsetCornerVertex(Minus(prev, origin), Minus(cur, origin),
                                                Minus(next, origin), outline.corridor, side,
                                                &mitre);
    OffsetList(outline, side).Insert(Plus(vertex, origin), -1);
    CornerList(outline, side).Insert(k, -1);
}

void BuildOffsetPolygon(OutlineCls& outline, Int32 side)
{
    OffsetList(outline, side).Clear();
    CornerList(outline, side).Clear();
    MV_List<API_Coord>& v = outline.outlineVertices;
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
                if (degenerate(j) || Same(p[i], p[j]) || Same(p[i], p[j + 1]) ||
                    Same(p[i + 1], p[j]) || Same(p[i + 1], p[j + 1]))
                    continue;
                API_Coord x{};
                if (IntersectSegments2D(p[i], p[i + 1], p[j], p[j + 1], x)) {
                    for (Int32 k = i + 1; k <= j; ++k)
                        p[k] = x;
                    cut = true;
                }
            }
        }
        i = cut ? 0 : i + 1;
    }
}

bool PointOnSegment(API_Coord a, API_Coord b, API_Coord p, double tol)
{
    if (Same(a, b))
        return false;
    double t = 0.0;
    double deviation = 0.0;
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

MV_Poly OutlineBandPolygon(const OutlineCls& outline, Int32 k)
{
    const Int32 n = outline.outerOffset.count;
    const Int32 k1 = (k + 1) % n;
    const API_Coord o0 = outline.outerOffset[outline.outerCorners[k] - 1];
    const API_Coord o1 = outline.outerOffset[outline.outerCorners[k1] - 1];
    const API_Coord i0 = outline.innerOffset[outline.innerCorners[k] - 1];
    const API_Coord i1 = outline.innerOffset[outline.innerCorners[k1] - 1];
    MV_List<API_Coord> corners;
    for (const API_Coord& c : {o0, o1, i1, i0, o0})
        corners.Insert(c, -1);
    MV_Poly band;
    band.SetFromCoords(corners, true);
    return band;
}

double OutlineBandDirection(const OutlineCls& outline, Int32 k)
{
    const Int32 n = outline.outerOffset.count;
    const Int32 k1 = (k + 1) % n;
    const API_Coord i0 = outline.innerOffset[outline.innerCorners[k] - 1];
    const API_Coord i1 = outline.innerOffset[outline.innerCorners[k1] - 1];
    if (!Same(i0, i1))
        return DirectionAngle(i0, i1);
    return DirectionAngle(outline.outerOffset[outline.outerCorners[k] - 1],
                          outline.outerOffset[outline.outerCorners[k1] - 1]);
}

bool InOutlineBand(const MV_Poly& band, API_Coord point)
{
    const double tol = EqualTolerance;
    if (band.TestPoint(point, nullptr, &tol) == 1)
        return true;
    const Int32 nv = band.vertices.count;
    for (Int32 e = 0; e < band.edgeArcs.count; ++e)
        if (PointOnSegment(band.vertices[e], band.vertices[(e + 1) % nv], point, tol))
            return true;
    return false;
}

void ChainOutlineBand(OutlineCls& outline, std::vector<OutlineSash>& sashes, double theta)
{
    if (sashes.empty())
        return;
    std::stable_sort(sashes.begin(), sashes.end(), CompareSashLocalX);
    outline.bandStarts.push_back(outline.resultVertices.count);
    API_Coord current{sashes[0].x, sashes[0].y};
    outline.resultVertices.Insert(current, -1);
    for (size_t i = 1; i < sashes.size(); ++i) {
        const API_Coord p{sashes[i].x, sashes[i].y};
        if (!WithinSearchAngle(DirectionAngle(current, p), theta, outline.searchAngle))
            continue;
        outline.resultVertices.Insert(p, -1);
        current = p;
    }
}

void WalkOutlineBands(OutlineCls& outline, const std::function<void(Int32)>& step)
{
    outline.resultVertices.Clear();
    outline.bandStarts.clear();
    const Int32 n = outline.outerOffset.count;
    if (n == 0 || outline.innerOffset.count != n)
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
        const double reach = 4.0 * EqualTolerance +
                             1e-12 * (std::fabs(box.xMin) + std::fabs(box.xMax) +
                                      std::fabs(box.yMin) + std::fabs(box.yMax));
        grid.Query(box.xMin - reach, box.yMin - reach, box.xMax + reach, box.yMax + reach, taken,
                   near);
        const API_Coord start = outline.innerOffset[outline.innerCorners[k] - 1];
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
        ChainOutlineBand(outline, sashes, theta);
    }
}

OutlineCorridor::OutlineCorridor(OutlineCls& outline)
    : outer_(Offsets(outline, 0)), inner_(Offsets(outline, 1)),
      outerIndex_(outer_, EqualTolerance), innerIndex_(inner_, EqualTolerance)
{
}

MV_Poly OutlineCorridor::Offsets(OutlineCls& outline, Int32 side)
{
    BuildOffsetPolygon(outline, side);
    RemoveOffsetLoops(outline, side);
    MV_Poly poly;
    poly.SetFromCoords(OffsetList(outline, side), true);
    return poly;
}

bool OutlineCorridor::Holds(API_Coord point) const
{
    if (outerIndex_.FindEdge(point) >= 1 || innerIndex_.FindEdge(point) >= 1)
        return true;
    return outerIndex_.TestPoint(point) != -1 && innerIndex_.TestPoint(point) != 1;
}

void WalkOutlineCorridor(OutlineCls& outline, const std::function<void(Int32)>& step)
{
    DropClosingVertex(outline.outerOffset);
    DropClosingVertex(outline.innerOffset);
    WalkOutlineBands(outline, step);
    CloseList(outline.outerOffset);
    CloseList(outline.innerOffset);
}

bool SearchOutlineCorridor(OutlineCls& outline, const MV_List<API_Coord>& points,
                           const std::function<void(Int32)>& step)
{
    outline.candidates.Clear();
    outline.resultVertices.Clear();
    outline.bandStarts.clear();
    if (outline.outlineVertices.count < 4)
        return false;
    const OutlineCorridor corridor(outline);
    for (Int32 i = 0; i < points.count; ++i)
        if (corridor.Holds(points[i]))
            outline.candidates.Insert(points[i], -1);
    if (outline.candidates.count >= 3)
        WalkOutlineCorridor(outline, step);
    return true;
}
