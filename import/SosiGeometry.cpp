// import/SosiGeometry.cpp - SOSI arcs, circles, extents and the contour filter.
#include "SosiGeometry.h"

#include "common/Bezier.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {

// Tolerance for heights and the equidistance; the angle and centre tests below use their own 1e-5.
constexpr double Eps = 1e-7;
// On a full circle 36 steps are 10 degrees each, so steps 0, 9, 18 and 27 fall on its four
// extremes and the extent is not cut short.
constexpr Int32 ExtentSteps = 36;

void Degenerate(MV_Arc& arc)
{
    arc = MV_Arc();
}

// Angle of p seen from the centre, from 0 up to but not including a full turn: a point straight
// below gives -pi/2 from atan2 and becomes 3/2 pi. A point within 1e-5 of the centre in x and y
// has no usable direction and gets 0.
double AngleOf(double cx, double cy, const API_Coord3D& p)
{
    if (std::fabs(p.x - cx) < 1e-5 && std::fabs(p.y - cy) < 1e-5)
        return 0.0;
    double a = std::atan2(p.y - cy, p.x - cx);
    if (a < 0.0)
        a += TwoPi;
    // A tiny negative angle rounds up to a full turn.
    return a >= TwoPi ? 0.0 : a;
}

void SetArc(MV_Arc& arc, double cx, double cy, double r, const API_Coord3D& a,
            const API_Coord3D& c, bool clockwise)
{
    double begin = AngleOf(cx, cy, a);
    double end = AngleOf(cx, cy, c);
    if (clockwise)
        std::swap(begin, end);
    // Ends at the same angle give no arc, so a full turn cannot be made through here;
    // SosiMakeCircle sets its angles itself.
    if (std::fabs(begin - end) < 1e-5 || !std::isfinite(cx) || !std::isfinite(cy) ||
        !std::isfinite(r)) {
        Degenerate(arc);
        return;
    }
    arc = MV_Arc();
    arc.centerX = cx;
    arc.centerY = cy;
    arc.beginAngle = begin;
    arc.endAngle = end;
    arc.semiAxisA = arc.semiAxisB = r;
}

void Extend(double extent[4], double x, double y)
{
    const double p[2] = {x, y};
    ExtendBox2D(extent, p);
}

void ExtendByArc(double extent[4], const MV_Arc& arc)
{
    // A degenerate arc would otherwise add its centre to the extent as if it were data. Written as
    // a negation so that a NaN radius is turned away too.
    if (!(arc.semiAxisA > 0.0))
        return;
    MV_List<API_Coord> points;
    Int32 steps = ExtentSteps;
    TessellateArc(arc, points, steps);
    for (Int32 i = 0; i < points.count; ++i)
        Extend(extent, points[i].x, points[i].y);
}

bool IsContour(const SOSIData& record)
{
    // The count test is needed because SosiIsConstantHeight is true for an empty record, and the
    // filter reads points[0] of whatever passes here.
    return record.code == SosiKurve && record.points.count > 0 && SosiIsConstantHeight(record);
}

}  // namespace

bool CircleCentreFrom3Points(API_Coord3D& out, const API_Coord3D& p1, const API_Coord3D& p2,
                             const API_Coord3D& p3)
{
    // Twice the signed area of the triangle, so near 0 for points on a line. For (0,0), (2,0),
    // (0,2) it is 4, and the formulas below give the centre (1,1). The squares cost digits: near
    // 6,600,000 they are about 4.4e13, where doubles lie 0.008 apart, so callers first shift the
    // points to the origin.
    const double d = p1.x * (p2.y - p3.y) + p2.x * (p3.y - p1.y) + p3.x * (p1.y - p2.y);
    if (std::fabs(d) < 1e-12 || !std::isfinite(d))
        return false;
    const double s1 = p1.x * p1.x + p1.y * p1.y;
    const double s2 = p2.x * p2.x + p2.y * p2.y;
    const double s3 = p3.x * p3.x + p3.y * p3.y;
    out.x = (s1 * (p2.y - p3.y) + s2 * (p3.y - p1.y) + s3 * (p1.y - p2.y)) / d * 0.5;
    out.y = ((p2.x - p3.x) * s1 + (p3.x - p1.x) * s2 + (p1.x - p2.x) * s3) / d * -0.5;
    out.z = p2.z;
    return true;
}

void SosiMakeArc(const SOSIFileCls& /*importer*/, const SOSIData& record, MV_Arc& arc)
{
    // Set first, so that each early return below leaves the degenerate record and not the caller's
    // old arc.
    Degenerate(arc);
    const MV_List<API_Coord3D>& p = record.points;
    if (record.code == SosiBueP) {
        if (p.count < 3)
            return;
        // Relative to A, so that projected coordinates keep their digits.
        const API_Coord3D a = p[0];
        const API_Coord3D b = {p[1].x - a.x, p[1].y - a.y, p[1].z};
        const API_Coord3D c = {p[2].x - a.x, p[2].y - a.y, p[2].z};
        API_Coord3D centre = {};
        if (!CircleCentreFrom3Points(centre, {0.0, 0.0, a.z}, b, c))
            return;
        const double r = std::hypot(centre.x, centre.y);
        // The sign of the cross product of AB and AC gives the turn: A (0,0), B (1,1), C (2,0)
        // yields 1*2 - 1*0 = 2, which is clockwise.
        const bool clockwise = b.y * c.x - b.x * c.y > 0.0;
        SetArc(arc, centre.x + a.x, centre.y + a.y, r, p[0], p[2], clockwise);
        return;
    }
    if (record.code != SosiBue || p.count < 2)
        return;
    const API_Coord3D a = p[0];
    const API_Coord3D c = p[p.count - 1];
    const double r = record.radius;
    const double mx = (a.x + c.x) * 0.5;
    const double my = (a.y + c.y) * 0.5;
    // Half the chord. With A (0,0), C (6,0) and radius 5, h is 3 and the centre lies sqrt(25 - 9)
    // = 4 off the midpoint, at (3,4); radius -5 puts it at (3,-4).
    const double h = std::hypot(mx - a.x, my - a.y);
    double cx = mx;
    double cy = my;
    double radius = std::fabs(r);
    // When the radius equals h within 1e-7 the centre stays on the midpoint, which avoids a root
    // of rounding noise. The h > 0 test guards the division by 2h when both ends coincide; SetArc
    // then makes the record degenerate.
    if (std::fabs(h - std::fabs(r)) >= 1e-7 && std::fabs(r) > h && h > 0.0) {
        const double off = std::sqrt(r * r - h * h);
        // The left normal of A -> C.
        const double nx = -(c.y - a.y) / (2.0 * h);
        const double ny = (c.x - a.x) / (2.0 * h);
        const double side = r > 0.0 ? 1.0 : -1.0;
        cx = mx + side * off * nx;
        cy = my + side * off * ny;
    } else if (std::fabs(r) < h) {
        radius = h;
    }
    SetArc(arc, cx, cy, radius, a, c, r > 0.0);
}

void SosiMakeCircle(const SOSIFileCls& /*importer*/, const SOSIData& record, MV_Arc& arc)
{
    Degenerate(arc);
    const MV_List<API_Coord3D>& p = record.points;
    double cx = 0.0, cy = 0.0, r = 0.0;
    if (record.code == SosiSirkel) {
        if (p.count < 1)
            return;
        cx = p[0].x;
        cy = p[0].y;
        r = std::fabs(record.radius);
    } else if (record.code == SosiSirkelP) {
        if (p.count < 3)
            return;
        // Shifted to the first point as in SosiMakeArc, so the radius is the distance of the
        // centre from the origin.
        const API_Coord3D a = p[0];
        API_Coord3D centre = {};
        if (!CircleCentreFrom3Points(centre, {0.0, 0.0, a.z},
                                     {p[1].x - a.x, p[1].y - a.y, p[1].z},
                                     {p[2].x - a.x, p[2].y - a.y, p[2].z}))
            return;
        cx = centre.x + a.x;
        cy = centre.y + a.y;
        r = std::hypot(centre.x, centre.y);
    } else {
        return;
    }
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r))
        return;
    arc.centerX = cx;
    arc.centerY = cy;
    arc.beginAngle = 0.0;
    arc.endAngle = TwoPi;
    arc.semiAxisA = arc.semiAxisB = r;
}

void TessellateArc(const MV_Arc& arc, MV_List<API_Coord>& points, Int32& steps)
{
    points.Clear();
    const double sweep = arc.endAngle - arc.beginAngle;
    const Int32 n = steps;
    points.Insert(arc.PointAt(arc.beginAngle), -1);
    if (n < 1)
        return;
    const double step = std::fabs(sweep / n);
    // Gives n + 1 points, 37 for 36 steps. Each angle is computed from the begin angle and not
    // from the previous one, so rounding does not add up along the arc.
    for (Int32 i = 1; i <= n; ++i) {
        const double t = sweep > 0.0 ? arc.beginAngle + i * step : arc.beginAngle - i * step;
        points.Insert(arc.PointAt(t), -1);
    }
}

bool SosiIsConstantHeight(const SOSIData& record)
{
    // Compares neighbours, not the first with the last, so a slow drift below the tolerance
    // passes. No points or one point count as constant; a NaN height among several does not.
    for (Int32 i = 1; i < record.points.count; ++i)
        if (!(std::fabs(record.points[i].z - record.points[i - 1].z) < Eps))
            return false;
    return true;
}

void SosiComputeExtents(SOSIFileCls& importer)
{
    double* extent = importer.extent;
    extent[0] = extent[1] = EmptyBoxMin;
    extent[2] = extent[3] = EmptyBoxMax;
    for (int i = 0; i < 3; ++i) {
        importer.box[i] = EmptyBoxMin;
        importer.box[i + 3] = EmptyBoxMax;
    }
    for (Int32 r = 0; r < importer.objects.count; ++r) {
        const SOSIData& record = importer.objects[r];
        const UInt16 code = record.code;
        // Skips records without geometry, whose code is 65535.
        if (code > SosiFlate)
            continue;
        if (importer.mode == 1 && (code == SosiPunkt || code == SosiSverm || code == SosiTekst))
            continue;
        const MV_List<API_Coord3D>& p = record.points;
        switch (code) {
        case SosiPunkt:
        case SosiTekst:
            if (p.count > 0)
                Extend(extent, p[0].x, p[0].y);
            break;
        case SosiKurve:
            if (SosiIsConstantHeight(record)) {
                // Counts on from the value it finds, so ClearData has to have set it to 0 before
                // the objects are assembled.
                ++importer.contourCount;
                for (Int32 i = 0; i < p.count; ++i) {
                    for (int k = 0; k < 3; ++k) {
                        const double v = k == 0 ? p[i].x : k == 1 ? p[i].y : p[i].z;
                        // Two separate tests, not an else: the first point of an empty box has to
                        // set both the minimum and the maximum.
                        if (v < importer.box[k])
                            importer.box[k] = v;
                        if (v > importer.box[k + 3])
                            importer.box[k + 3] = v;
                    }
                }
            }
            [[fallthrough]];
        case SosiSverm:
        case SosiLinje:
            for (Int32 i = 0; i < p.count; ++i)
                Extend(extent, p[i].x, p[i].y);
            break;
        case SosiBue:
        case SosiBueP: {
            MV_Arc arc;
            SosiMakeArc(importer, record, arc);
            ExtendByArc(extent, arc);
            break;
        }
        case SosiSirkel:
        case SosiSirkelP: {
            MV_Arc arc;
            SosiMakeCircle(importer, record, arc);
            ExtendByArc(extent, arc);
            break;
        }
        case SosiBezier: {
            if (p.count < 1)
                break;
            MV_List<API_Coord3D> division;
            // The extent follows points on the curve, not the control points, which can lie well
            // outside it.
            DivideSplineIntoPoints(p.count, reinterpret_cast<API_Coord3D**>(p.handle),
                                   ExtentSteps, division);
            for (Int32 i = 0; i < division.count; ++i)
                Extend(extent, division[i].x, division[i].y);
            break;
        }
        case SosiFlate:
            for (Int32 g = 0; g < record.rings.count; ++g)
                for (Int32 i = 0; i < record.rings[g].count; ++i)
                    Extend(extent, record.rings[g][i].x, record.rings[g][i].y);
            break;
        default: break;
        }
    }
    // Overwrites both altitudes with the height range of the contour lines, so a narrower range
    // must be chosen after this call and before SosiFilterContourLines.
    importer.firstAltitude = importer.box[2];
    importer.finalAltitude = importer.box[5];
}

void SosiFilterContourLines(SOSIFileCls& importer)
{
    if (importer.contourFilter == 0)
        return;
    const double first = importer.firstAltitude;
    const double final = importer.finalAltitude;
    MV_List<SOSIData>& objects = importer.objects;
    if (std::fabs(importer.equidistance) >= Eps) {
        // The levels by repeated addition, as the dialogs show them.
        std::vector<double> levels;
        const double step = std::fabs(importer.equidistance);
        // The finite test, the cap on the count and the check that adding step still changes level
        // keep this loop from running without end. First 100, final 110 and equidistance 5 give
        // 100, 105, 110. If no level results, the contour lines are all dropped.
        if (std::isfinite(first) && std::isfinite(final))
            for (double level = first; level <= final && levels.size() < 10000000;) {
                levels.push_back(level);
                if (level + step == level)
                    break;
                level += step;
            }
        // r moves on just when the object stays, as Delete brings the next one to the same index.
        for (Int32 r = 0; r < objects.count;) {
            if (!IsContour(objects[r])) {
                ++r;
                continue;
            }
            const double z = objects[r].points[0].z;
            bool onLevel = false;
            // The division gives the likely index, and neighbours are tried because added levels
            // and the quotient round differently. With levels from 100 by 5, z 105 gives 1 and
            // matches; z 107 also gives 1, matches none of its neighbours and is dropped.
            const double at = std::floor((z - first) / step);
            for (double k = at - 1.0; k <= at + 2.0 && !onLevel; k += 1.0)
                onLevel = k >= 0.0 && k < double(levels.size()) &&
                          std::fabs(z - levels[size_t(k)]) < Eps;
            if (onLevel)
                ++r;
            else
                objects.Delete(r);
        }
        return;
    }
    // The range still equals the one found by SosiComputeExtents, so no contour line can lie
    // outside it.
    if (std::fabs(first - importer.box[2]) < Eps && std::fabs(final - importer.box[5]) < Eps)
        return;
    for (Int32 r = 0; r < objects.count;) {
        const bool drop = IsContour(objects[r]) && (objects[r].points[0].z < first ||
                                                    objects[r].points[0].z > final);
        if (drop)
            objects.Delete(r);
        else
            ++r;
    }
}
