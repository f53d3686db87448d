// common/PolySegment.cpp - the relation of two straight segments: apart, crossing or touching.
//
// A pure function on cross values: an end point of one segment within the tolerance of the
// other's line and inside its extent touches (collinear overlap included, either way round);
// otherwise the end points' sides decide.
#include "common/Poly.h"

#include <algorithm>
#include <cmath>

namespace {

struct Seg {
    double x1, y1, x2, y2;
};

// Cross value of (qx, qy) against the segment's line.
double Cross(const Seg& s, double qx, double qy)
{
    return (qy - s.y1) * (s.x2 - s.x1) - (qx - s.x1) * (s.y2 - s.y1);
}

// Whether the point lies in the segment's extent: its x range, or its y range when the
// segment is vertical within t; widened by t below and by 1e-7 above.
bool InExtent(const Seg& s, double qx, double qy, double t)
{
    const bool vertical = std::fabs(s.x2 - s.x1) <= t;
    const double lo = vertical ? std::min(s.y1, s.y2) : std::min(s.x1, s.x2);
    const double hi = vertical ? std::max(s.y1, s.y2) : std::max(s.x1, s.x2);
    const double v = vertical ? qy : qx;
    return v >= lo - t && v <= hi + 1e-7;
}

// One direction of the test: o's end points against s. -1 when they lie on both sides, -2 when
// both lie on s's line outside its extent.
Int32 Against(const Seg& s, const Seg& o, double t)
{
    const double c1 = Cross(s, o.x1, o.y1);
    const double c2 = Cross(s, o.x2, o.y2);
    if ((std::fabs(c1) < t && InExtent(s, o.x1, o.y1, t)) ||
        (std::fabs(c2) < t && InExtent(s, o.x2, o.y2, t)))
        return 2;
    if (std::fabs(c1) < t && std::fabs(c2) < t)
        return -2;
    if (c1 * c2 >= t * t)
        return 0;
    return -1;
}

}  // namespace

Int32 TestSegmentIntersection(double ax1, double ay1, double ax2, double ay2, double bx1,
                              double by1, double bx2, double by2, const double* tol)
{
    const double t = tol == nullptr ? 0.0 : std::fabs(*tol);
    const Seg a{ax1, ay1, ax2, ay2};
    const Seg b{bx1, by1, bx2, by2};
    const Int32 first = Against(a, b, t);
    if (first >= 0)
        return first;
    const Int32 second = Against(b, a, t);
    if (first == -2)  // collinear: a may still lie on b
        return second == 2 ? 2 : 0;
    if (second == -2)
        return 0;
    return second >= 0 ? second : 1;
}
