// host/src/geometry/GeometrySpline.cpp - the geometry module's Bezier splines: values, length, division.
//
// Segment i of a spline runs from anchor i to anchor i + 1 as a cubic Bezier curve whose inner
// control points lie lenNext along anchor i's tangent and lenPrev back along anchor i + 1's; a
// closed spline's segment count - 1 runs from the last anchor back to the first the same way.
// Lengths come from adaptive Gauss-Legendre quadrature of the speed; a division finds each
// point's parameter by Newton steps on the length, kept inside a bisection bracket.
#include "HostGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace Geometry {

namespace {

using P2 = Point2<double>;

struct Cubic {
    P2 p[4];

    P2 At(double u) const
    {
        const double v = 1.0 - u;
        const double b0 = v * v * v;
        const double b1 = 3.0 * v * v * u;
        const double b2 = 3.0 * v * u * u;
        const double b3 = u * u * u;
        return P2{b0 * p[0].x + b1 * p[1].x + b2 * p[2].x + b3 * p[3].x,
                  b0 * p[0].y + b1 * p[1].y + b2 * p[2].y + b3 * p[3].y};
    }

    double Speed(double u) const
    {
        const double v = 1.0 - u;
        const double a = 3.0 * v * v;
        const double b = 6.0 * v * u;
        const double c = 3.0 * u * u;
        const double dx = a * (p[1].x - p[0].x) + b * (p[2].x - p[1].x) + c * (p[3].x - p[2].x);
        const double dy = a * (p[1].y - p[0].y) + b * (p[2].y - p[1].y) + c * (p[3].y - p[2].y);
        return std::hypot(dx, dy);
    }

    // Length of the control polygon: an upper bound of the curve's length.
    double Hull() const
    {
        return std::hypot(p[1].x - p[0].x, p[1].y - p[0].y) +
               std::hypot(p[2].x - p[1].x, p[2].y - p[1].y) +
               std::hypot(p[3].x - p[2].x, p[3].y - p[2].y);
    }
};

// Segment i of the chain: from anchor i to anchor (i + 1) mod count.
Cubic SegmentOf(Int32 count, const P2* anchors, const DirType* dirs, Int32 i)
{
    const Int32 j = (i + 1) % count;
    Cubic c;
    c.p[0] = anchors[i];
    c.p[1] = P2{anchors[i].x + dirs[i].lenNext * std::cos(dirs[i].dirAng),
                anchors[i].y + dirs[i].lenNext * std::sin(dirs[i].dirAng)};
    c.p[2] = P2{anchors[j].x - dirs[j].lenPrev * std::cos(dirs[j].dirAng),
                anchors[j].y - dirs[j].lenPrev * std::sin(dirs[j].dirAng)};
    c.p[3] = anchors[j];
    return c;
}

class Spline {
public:
    Spline(Int32 count, const P2* anchors, const DirType* dirs, bool closed)
    {
        if (count < 2 || anchors == nullptr || dirs == nullptr)
            return;
        const Int32 n = closed ? count : count - 1;
        segments_.reserve(size_t(n));
        for (Int32 i = 0; i < n; ++i)
            segments_.push_back(SegmentOf(count, anchors, dirs, i));
    }

    Int32 SegmentCount() const { return Int32(segments_.size()); }
    double End() const { return double(segments_.size()); }

    P2 At(double t) const
    {
        Int32 s = 0;
        const double u = Local(t, &s);
        return segments_[size_t(s)].At(u);
    }

    double Speed(double t) const
    {
        Int32 s = 0;
        const double u = Local(t, &s);
        return segments_[size_t(s)].Speed(u);
    }

    // Arc length between parameters t0 <= t1 (both within 0 to End()).
    double Length(double t0, double t1) const
    {
        if (!(t1 > t0))
            return 0.0;
        double total = 0.0;
        Int32 s0 = 0;
        Int32 s1 = 0;
        const double u0 = Local(t0, &s0);
        const double u1 = Local(t1, &s1);
        for (Int32 s = s0; s <= s1; ++s) {
            const double a = s == s0 ? u0 : 0.0;
            const double b = s == s1 ? u1 : 1.0;
            if (b > a)
                total += SegmentLength(segments_[size_t(s)], a, b);
        }
        return total;
    }

    double Clamp(double t) const { return std::clamp(std::isfinite(t) ? t : 0.0, 0.0, End()); }

private:
    std::vector<Cubic> segments_;

    // Segment of parameter t and the local parameter in it; the end belongs to the last one.
    double Local(double t, Int32* segment) const
    {
        t = Clamp(t);
        Int32 s = Int32(std::floor(t));
        if (s >= SegmentCount())
            s = SegmentCount() - 1;
        *segment = s;
        return t - s;
    }

    static double Gauss(const Cubic& c, double a, double b)
    {
        // 8-point Gauss-Legendre nodes and weights on [-1, 1].
        static const double x[4] = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267,
                                    0.9602898564975363};
        static const double w[4] = {0.3626837833783620, 0.3137066458778873, 0.2223810344533745,
                                    0.1012285362903763};
        const double m = (a + b) / 2.0;
        const double h = (b - a) / 2.0;
        double sum = 0.0;
        for (int i = 0; i < 4; ++i)
            sum += w[i] * (c.Speed(m - h * x[i]) + c.Speed(m + h * x[i]));
        return sum * h;
    }

    static double Adaptive(const Cubic& c, double a, double b, double whole, double tol, int depth)
    {
        const double m = (a + b) / 2.0;
        const double left = Gauss(c, a, m);
        const double right = Gauss(c, m, b);
        if (depth >= 40 || std::fabs(left + right - whole) <= tol)
            return left + right;
        return Adaptive(c, a, m, left, tol / 2.0, depth + 1) +
               Adaptive(c, m, b, right, tol / 2.0, depth + 1);
    }

    static double SegmentLength(const Cubic& c, double a, double b)
    {
        const double scale = c.Hull();
        if (scale == 0.0)
            return 0.0;
        return Adaptive(c, a, b, Gauss(c, a, b), 1e-12 * scale, 0);
    }
};

// The parameter of the spline point nearest to p: a coarse scan, then golden-section search.
double NearestParameter(const Spline& spline, P2 p)
{
    const auto dist2 = [&](double t) {
        const P2 q = spline.At(t);
        return (q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y);
    };
    constexpr int kSamples = 64;
    const Int32 steps = spline.SegmentCount() * kSamples;
    double best = 0.0;
    double bestD = dist2(0.0);
    for (Int32 i = 1; i <= steps; ++i) {
        const double t = double(i) / kSamples;
        const double d = dist2(t);
        if (d < bestD) {
            bestD = d;
            best = t;
        }
    }
    double lo = spline.Clamp(best - 1.0 / kSamples);
    double hi = spline.Clamp(best + 1.0 / kSamples);
    constexpr double kGolden = 0.6180339887498949;
    for (int i = 0; i < 100 && hi - lo > 1e-14; ++i) {
        const double a = hi - kGolden * (hi - lo);
        const double b = lo + kGolden * (hi - lo);
        if (dist2(a) <= dist2(b))
            hi = b;
        else
            lo = a;
    }
    const double t = (lo + hi) / 2.0;
    return dist2(t) < bestD ? t : best;
}

// The parameter at arc length target beyond t0 (target below the length to the end): Newton
// steps on the length, kept inside a shrinking bisection bracket.
double ParameterAtLength(const Spline& spline, double t0, double target)
{
    double lo = t0;
    double hi = spline.End();
    const double speed0 = spline.Speed(t0);
    double t = speed0 > 0.0 ? t0 + target / speed0 : (lo + hi) / 2.0;
    if (!(t > lo && t < hi))
        t = (lo + hi) / 2.0;
    for (int i = 0; i < 200 && hi - lo > 1e-15; ++i) {
        const double f = spline.Length(t0, t) - target;
        if (std::fabs(f) <= 1e-13 * std::max(target, 1.0))
            break;
        if (f > 0.0)
            hi = t;
        else
            lo = t;
        const double speed = spline.Speed(t);
        double next = speed > 0.0 ? t - f / speed : (lo + hi) / 2.0;
        if (!(next > lo && next < hi))
            next = (lo + hi) / 2.0;
        t = next;
    }
    return t;
}

}  // namespace

void SetBezierDirType(Point2<double> anchor, DirType* dir, Point2<double> prev,
                      Point2<double> next)
{
    if (dir == nullptr)
        return;
    dir->lenPrev = std::hypot(anchor.x - prev.x, anchor.y - prev.y);
    dir->lenNext = std::hypot(next.x - anchor.x, next.y - anchor.y);
    double dx = next.x - prev.x;
    double dy = next.y - prev.y;
    if (dir->lenNext == 0.0) {
        dx = anchor.x - prev.x;
        dy = anchor.y - prev.y;
    } else if (dir->lenPrev == 0.0) {
        dx = next.x - anchor.x;
        dy = next.y - anchor.y;
    }
    dir->dirAng = (dx == 0.0 && dy == 0.0) ? 0.0 : std::atan2(dy, dx);
}

namespace {

// Whether t lies on the segment from the last anchor back to the first, which only a closed
// spline has.
bool OnClosingSegment(Int32 count, double t)
{
    return t > double(count - 1) && t < double(count);
}

}  // namespace

Point2<double> GetSplineVal(Int32 count, const Point2<double>* anchors, const DirType* dirs,
                            double t)
{
    if (count < 1 || anchors == nullptr)
        return Point2<double>{0.0, 0.0};
    if (count < 2 || dirs == nullptr)
        return anchors[0];
    if (OnClosingSegment(count, t))
        return SegmentOf(count, anchors, dirs, count - 1).At(t - (count - 1));
    // Only the segment that holds t is built; the end belongs to the last segment.
    t = std::clamp(std::isfinite(t) ? t : 0.0, 0.0, double(count - 1));
    const Int32 s = std::min(Int32(std::floor(t)), count - 2);
    return SegmentOf(count, anchors, dirs, s).At(t - s);
}

double SplineLen(const BezierDetails& details, double t0, double t1)
{
    const bool closed = details.count >= 2 && (OnClosingSegment(details.count, t0) ||
                                               OnClosingSegment(details.count, t1));
    const Spline spline(details.count, details.anchors, details.dirs, closed);
    if (spline.SegmentCount() == 0)
        return 0.0;
    // Beyond the closing segment a parameter is clamped to the open range.
    const auto clamp = [&](double t) {
        return closed && OnClosingSegment(details.count, t)
                   ? t
                   : std::clamp(std::isfinite(t) ? t : 0.0, 0.0, double(details.count - 1));
    };
    return spline.Length(clamp(t0), clamp(t1));
}

Int32 DivSplinePart(Int32 count, const Point2<double>* anchors, const DirType* dirs, bool closed,
                    bool omitEnd, Point2<double> startPoint, double step, GSHandle params)
{
    if (params == nullptr)
        return -1;
    if (!std::isfinite(step) || step <= 0.0) {
        BMReallocHandle(params, 0, 2, 0);
        return -1;
    }
    const Spline spline(count, anchors, dirs, closed);
    std::vector<double> found;
    if (spline.SegmentCount() > 0) {
        const double t0 = NearestParameter(spline, startPoint);
        const double total = spline.Length(t0, spline.End());
        // A step that small would ask for more points than any caller can hold.
        if (total / step > 1e7) {
            BMReallocHandle(params, 0, 2, 0);
            return -1;
        }
        // Each point is found from the one before, so a length never spans the whole spline.
        double t = t0;
        double walked = 0.0;
        for (;;) {
            const double rest = total - walked - step;
            if (rest <= 1e-12 * total || (omitEnd && rest < step / 2.0))
                break;
            t = ParameterAtLength(spline, t, step);
            walked += step;
            found.push_back(t);
        }
    }
    const Int64 bytes = Int64(found.size()) * Int64(sizeof(double));
    if (bytes > 0x7FFFFFFF || BMReallocHandle(params, Int32(bytes), 2, 0) == nullptr) {
        BMReallocHandle(params, 0, 2, 0);
        return -1;
    }
    if (!found.empty())
        std::memcpy(*params, found.data(), size_t(bytes));
    return Int32(found.size());
}

}  // namespace Geometry
