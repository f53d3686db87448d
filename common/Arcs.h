// common/Arcs.h - circular arcs built from a chord and its angle or from three points.
//
// The arcs made here are circular (both semi-axes the radius, ratio 1, no rotation); degenerate
// input gives the degenerate arc (all zero but the ratio). Tolerance 1e-5 throughout.
#pragma once

#include "common/Poly.h"

// Direction of p seen from the centre, in [0, 2 pi); 0 when p lies within 1e-5 of the centre in
// both coordinates.
double DirectionFromCentre(double cx, double cy, API_Coord p);

// The arc from first to second with the central angle (positive: counter-clockwise); the end
// angle is the begin angle plus the angle, not normalised. A half circle centres on the chord.
void ArcFromChordAngle(MV_Arc& arc, API_Coord first, API_Coord second, const double& angle);

// The arc from start to end through the third point; with a flag, true forces a clockwise arc
// and false a counter-clockwise one instead.
void ArcFromThreePoints(MV_Arc& arc, API_Coord start, API_Coord end, API_Coord through,
                        const bool* clockwise = nullptr);

// Centre of the circle through a, b and c; for three collinear points (no circle) the midpoint
// of a and c.
void CircleCentreThroughThreePoints(API_Coord& centre, API_Coord a, API_Coord b, API_Coord c);
