// common/Arcs.cpp - circular arcs from a chord and an angle or from three points.
#include "common/Arcs.h"

#include "common/Constants.h"

#include <cmath>
#include <numbers>

namespace {


// Both arc builders end here when there is no sweep, so whatever the caller's arc held before is
// overwritten with defaults.
void Degenerate(MV_Arc& arc)
{
    arc = MV_Arc{};
}

void SetCircle(MV_Arc& arc, double cx, double cy, double radius)
{
    arc.centerX = cx;
    arc.centerY = cy;
    arc.semiAxisA = radius;
    arc.semiAxisB = radius;
    arc.axisRatio = 1.0;
    arc.rotation = 0.0;
}

}  // namespace

// Angle in radians from the x axis, with atan2's negative half raised by a full turn: straight
// down gives 3π/2, not -π/2. A point within tolerance of the centre on both axes has no direction
// and gives 0.
double DirectionFromCentre(double cx, double cy, API_Coord p)
{
    if (std::fabs(p.x - cx) < GeometryTolerance && std::fabs(p.y - cy) < GeometryTolerance)
        return 0.0;
    const double a = std::atan2(p.y - cy, p.x - cx);
    return a < 0.0 ? a + TwoPi : a;
}

// The sign of angle picks the side: positive sweeps counter-clockwise with the centre left of the
// chord for angles below π. From (1,0) to (0,1) with π/2, t is 1 and the centre comes out at
// (0,0).
void ArcFromChordAngle(MV_Arc& arc, API_Coord first, API_Coord second, const double& angle)
{
    if (std::fabs(angle) < GeometryTolerance) {
        Degenerate(arc);
        return;
    }
    double cx = (first.x + second.x) / 2.0;
    double cy = (first.y + second.y) / 2.0;
    // At a half turn the chord is a diameter, so its midpoint already is the centre and the
    // tangent, which blows up there, is not needed.
    if (std::fabs(std::fabs(angle) - std::numbers::pi) >= GeometryTolerance) {
        const double t = std::tan(angle / 2.0);
        cx = ((first.x + second.x) - (second.y - first.y) / t) / 2.0;
        cy = ((first.y + second.y) + (second.x - first.x) / t) / 2.0;
    }
    SetCircle(arc, cx, cy, std::hypot(first.x - cx, first.y - cy));
    arc.beginAngle = DirectionFromCentre(cx, cy, first);
    // Not folded back into one turn, so end minus begin keeps the signed sweep.
    arc.endAngle = arc.beginAngle + angle;
}

void CircleCentreThroughThreePoints(API_Coord& centre, API_Coord a, API_Coord b, API_Coord c)
{
    // Relative to a: squared coordinates of projected points would cancel away the centre.
    const double bx = b.x - a.x, by = b.y - a.y;
    const double cx = c.x - a.x, cy = c.y - a.y;
    // Twice the signed area of the triangle; zero means the points are collinear or coincide, and
    // dividing by it would fail.
    const double d = bx * cy - cx * by;
    if (d == 0.0) {
        centre = {(a.x + c.x) / 2.0, (a.y + c.y) / 2.0};
        return;
    }
    const double b2 = bx * bx + by * by;
    const double c2 = cx * cx + cy * cy;
    centre.x = a.x + (cy * b2 - by * c2) / (2.0 * d);
    centre.y = a.y + (bx * c2 - cx * b2) / (2.0 * d);
}

// An end angle below the begin angle means a clockwise arc. Without the flag the sweep is chosen
// to pass through the third point; with it, that point only fixes the circle.
void ArcFromThreePoints(MV_Arc& arc, API_Coord start, API_Coord end, API_Coord through,
                        const bool* clockwise)
{
    API_Coord centre{};
    CircleCentreThroughThreePoints(centre, start, end, through);
    const double begin = DirectionFromCentre(centre.x, centre.y, start);
    double finish = DirectionFromCentre(centre.x, centre.y, end);
    if (std::fabs(finish - begin) < GeometryTolerance) {
        Degenerate(arc);
        return;
    }
    if (clockwise == nullptr) {
        const double mid = DirectionFromCentre(centre.x, centre.y, through);
        if (finish > begin) {
            // With begin 0, finish π/2 and mid π, the counter-clockwise sweep misses the point, so
            // finish becomes -3π/2.
            if (mid < begin || mid > finish)
                finish -= TwoPi;
        } else if (mid < finish || mid > begin) {
            finish += TwoPi;
        }
    } else if (*clockwise && finish > begin) {
        finish -= TwoPi;
    } else if (!*clockwise && begin > finish) {
        finish += TwoPi;
    }
    SetCircle(arc, centre.x, centre.y, std::hypot(start.x - centre.x, start.y - centre.y));
    arc.beginAngle = begin;
    arc.endAngle = finish;
}
