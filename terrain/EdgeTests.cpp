// terrain/EdgeTests.cpp - point-on-edge and angle-range tests.
#include "terrain/EdgeTests.h"

#include "common/Constants.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Tests points against polygon edges, one at a time by a scan or in quantity through an index by
// height. FindPolyEdgeAtPoint tries the edges in order with PointOnPolyEdge, which measures a
// straight edge itself and passes an arc to PointOnArcEdge and on to AngleInArcRange.
// PolygonPointIndex works out once, in its constructor, the heights at which an edge can matter
// and sorts the edges into bands; TestPoint and FindEdge then walk only the band of their point.
// The bands are not refreshed, so they hold only while the polygon stays as it was.
bool PointOnPolyEdge(const MV_Poly& poly, Int32 k, API_Coord p, double t)
{
    const Int32 arc = poly.edgeArcs[k];
    if (arc < 0) {
        const API_Coord a = poly.vertices[k];
        const API_Coord b = poly.vertices[(k + 1) % poly.vertices.count];
        // On an edge 10 long, a tolerance of 0.01 takes points up to about 0.22 beside the middle
        // but only 0.005 beyond an end.
        const double detour = std::hypot(p.x - a.x, p.y - a.y) +
                              std::hypot(p.x - b.x, p.y - b.y) - std::hypot(a.x - b.x, a.y - b.y);
        return t > detour;
    }
    return arc < poly.arcs.count && PointOnArcEdge(poly.arcs[arc], p, t);
}

Int32 FindPolyEdgeAtPoint(const MV_Poly& poly, API_Coord point, const double* tolerance)
{
    const double t = tolerance != nullptr ? *tolerance : 0.0;
    // Without vertices the modulo in PointOnPolyEdge would divide by zero.
    if (poly.vertices.count == 0)
        return -1;
    for (Int32 k = 0; k < poly.edgeArcs.count; ++k)
        if (PointOnPolyEdge(poly, k, point, t))
            return k + 1;
    return -1;
}

bool PointOnArcEdge(const MV_Arc& arc, API_Coord p, double t)
{
    const double r = arc.semiAxisA;
    const double dx = p.x - arc.centerX;
    const double dy = p.y - arc.centerY;
    // The negated comparison also turns away a NaN distance.
    if (!(std::fabs(t) > std::fabs(std::hypot(dx, dy) - r)))
        return false;
    double theta = 0.0;
    // This close to the centre the direction means nothing, so the angle stays 0.
    if (std::fabs(dx) >= 1e-5 || std::fabs(dy) >= 1e-5) {
        theta = std::atan2(dy, dx);
        if (theta < 0.0)
            theta += TwoPi;
    }
    // The tolerance becomes an angle: 0.01 on a radius of 2 is 0.005 radians.
    return AngleInArcRange(arc.beginAngle, arc.endAngle, theta, t / r);
}

bool AngleInArcRange(double angle1, double angle2, double theta, double tau)
{
    double lo = std::min(angle1, angle2);
    const double hi = std::max(angle1, angle2);
    const double span = hi - lo;
    if (std::fabs(tau) <= std::fabs(span)) {
        // Takes whole turns out of the range. From 0 to 2 pi with tolerance 0.01, lo moves up to 2
        // pi, nothing is left between it and hi, and every angle is accepted.
        lo += std::trunc((tau + span) / TwoPi) * TwoPi;
        if (std::fabs(tau) > std::fabs(hi - lo))
            return true;  // a whole turn
    }
    if (std::fabs(tau) > std::fabs(theta - lo))
        return true;
    double turned = theta;
    if (lo > theta) {
        // Lifts theta by whole turns until it is past lo: for a range of 6.1 to 6.5, theta 0.1
        // becomes about 6.383 and lies inside.
        turned = theta + (1.0 - std::trunc((lo - theta + tau) / -TwoPi)) * TwoPi;
        if (std::fabs(tau) > std::fabs(turned - lo - TwoPi))
            return true;
    } else {
        // Adding tau lets an angle just short of a full turn after lo fold back to the start: with
        // lo 0.1 and tau 0.2, theta 6.28 becomes about -0.003.
        turned = theta - std::trunc((theta - lo + tau) / TwoPi) * TwoPi;
    }
    return hi >= turned;
}

Box3D CopyBox3D(double target[6], const double source[6])
{
    Box3D box{};
    for (int i = 0; i < 6; ++i)
        box.values[i] = target[i] = source[i];
    return box;
}

Box3D GetTerrainBox(const BaseCls& tool)
{
    // Only fills CopyBox3D's target parameter; the caller gets the returned copy.
    double box[6];
    return CopyBox3D(box, tool.terrainBox);
}

// --- the index -----------------------------------------------------------------------------------

namespace {

// Room for the rounding of the heights compared with the tolerance.
double Slack(double y) { return 1e-12 * (1.0 + std::fabs(y)); }

}  // namespace

PolygonPointIndex::PolygonPointIndex(const MV_Poly& poly, double tolerance)
    : poly_(poly), tol_(std::fabs(tolerance))
{
    const Int32 ne = poly.edgeArcs.count;
    const Int32 nv = poly.vertices.count;
    std::vector<std::pair<double, double>> crossing;
    std::vector<std::pair<double, double>> onEdge;
    if (nv > 0) {
        const API_Coord* v = poly.vertices.Records();
        const double inf = std::numeric_limits<double>::infinity();
        for (Int32 k = 1; k <= ne; ++k) {
            // The edge as TestPoint walks it.
            const API_Coord s = v[ne <= nv ? k - 1 : (k - 1) % nv];
            // The last edge closes to vertex 0 here but runs to k % nv in the other walk. With 3
            // edges over 4 vertices these are vertices 0 and 3, so each walk needs its own ranges.
            const API_Coord e = v[k == ne ? 0 : ne <= nv ? k : k % nv];
            const double lo = std::min(s.y, e.y);
            const double hi = std::max(s.y, e.y);
            crossing.emplace_back(lo - 2.0 * tol_ - Slack(lo), hi + 2.0 * tol_ + Slack(hi));
            // The edge as FindPolyEdgeAtPoint walks it: the points of detour below t lie within
            // an ellipse around it, at most sqrt(t (2L + t)) / 2 + t / 2 from the segment.
            const API_Coord a = v[k - 1];
            const API_Coord b = v[k % nv];
            // An arc can bulge past the heights of its ends, so it goes into every band.
            if (poly.edgeArcs[k - 1] >= 0) {
                onEdge.emplace_back(-inf, inf);
                continue;
            }
            const double length = std::hypot(a.x - b.x, a.y - b.y);
            // For length 10 and tolerance 0.01 this gives about 0.236, a little over the 0.22 the
            // detour test can accept.
            const double reach = 1.01 * (std::sqrt(tol_ * (2.0 * length + tol_)) / 2.0 + tol_);
            const double alo = std::min(a.y, b.y);
            const double ahi = std::max(a.y, b.y);
            onEdge.emplace_back(alo - reach - Slack(alo), ahi + reach + Slack(ahi));
        }
    }
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    for (const auto& range : crossing) {
        lo = std::min(lo, range.first);
        hi = std::max(hi, range.second);
    }
    // About one band per edge, at most 65536; no edges, or a height range that is empty or not
    // finite, leave a single band.
    count_ = std::clamp<Int32>(ne, 1, 1 << 16);
    if (!(hi > lo) || !std::isfinite(hi - lo))
        count_ = 1;
    y0_ = count_ > 1 ? lo : 0.0;
    height_ = count_ > 1 ? (hi - lo) / count_ : 1.0;
    // BandOf reads count_, y0_ and height_, so they must be final before either Fill.
    Fill(crossing_, crossing);
    Fill(onEdge_, onEdge);
}

Int32 PolygonPointIndex::BandOf(double y) const
{
    // Heights outside the bands go to the first or last one. Ranges and points are clamped alike,
    // so a point within an edge's range still finds that edge.
    if (count_ == 1 || !(y > y0_))
        return 0;
    const double band = (y - y0_) / height_;
    return band >= double(count_ - 1) ? count_ - 1 : Int32(band);
}

void PolygonPointIndex::Fill(Bands& bands, const std::vector<std::pair<double, double>>& ranges)
{
    std::vector<Int32> counts(size_t(count_) + 1, 0);
    for (const auto& range : ranges)
        for (Int32 b = BandOf(range.first), e = BandOf(range.second); b <= e; ++b)
            ++counts[size_t(b) + 1];
    // Running sums turn the counts into start positions: edge 0 in bands 0 and 1 and edge 1 in
    // band 1 give 0, 1, 3.
    for (size_t b = 1; b < counts.size(); ++b)
        counts[b] += counts[b - 1];
    bands.starts = counts;
    bands.edges.assign(size_t(counts.back()), 0);
    // counts now serves as the write position of each band. Going through k upwards keeps each
    // band ascending, which FindEdge relies on.
    for (Int32 k = 0; k < Int32(ranges.size()); ++k)
        for (Int32 b = BandOf(ranges[size_t(k)].first), e = BandOf(ranges[size_t(k)].second);
             b <= e; ++b)
            bands.edges[size_t(counts[size_t(b)]++)] = k;
}

Int32 PolygonPointIndex::TestPoint(API_Coord point) const
{
    const Int32 ne = poly_.edgeArcs.count;
    const Int32 nv = poly_.vertices.count;
    if (ne == 0 || nv == 0)
        return -1;
    const API_Coord* v = poly_.vertices.Records();
    const Int32 band = BandOf(point.y);
    bool inside = false;
    for (Int32 i = crossing_.starts[size_t(band)]; i < crossing_.starts[size_t(band) + 1]; ++i) {
        const Int32 k = crossing_.edges[size_t(i)] + 1;
        // Must pick the same end points as the constructor's first walk, or the band could lack an
        // edge that matters.
        const API_Coord s = v[ne <= nv ? k - 1 : (k - 1) % nv];
        const API_Coord e = v[k == ne ? 0 : ne <= nv ? k : k % nv];
        if (TestPointEdge(s, e, point.x, point.y, tol_, &inside))
            return 0;
    }
    return inside ? 1 : -1;
}

Int32 PolygonPointIndex::FindEdge(API_Coord point) const
{
    if (poly_.vertices.count == 0)
        return -1;
    const Int32 band = BandOf(point.y);
    // Edges ascend within the band, so the first hit is the lowest edge number, as in the full
    // scan.
    for (Int32 i = onEdge_.starts[size_t(band)]; i < onEdge_.starts[size_t(band) + 1]; ++i) {
        const Int32 k = onEdge_.edges[size_t(i)];
        if (PointOnPolyEdge(poly_, k, point, tol_))
            return k + 1;
    }
    return -1;
}
