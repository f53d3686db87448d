// terrain/Geometry.h - the plane geometry the tools share: segments, arcs, circles, polygons,
// break-line crossings, the mesh skirt and the frame around a terrain outline.
//
// Plain functions without state; lengths in model units, angles in radians counter-clockwise
// from +x. The arc builders live in the toolkit (common/Arcs.h) and are used from there.
// Status-coded lists use 15 plain vertex, 900 centre of the arc that follows, 3015 point on
// that arc, -1 closing point (0 marks an arc midpoint while a frame is built).
#pragma once

#include "common/Arcs.h"
#include "common/MVList.h"
#include "common/Poly.h"
#include "terrain/ToolBase.h"

#include "HostElements.h"

// The point lifted (up) or lowered by its horizontal distance from the origin times the slope:
// (x, y, z +- sqrt(x^2 + y^2) slope); also written to out. The origin is the caller's choice.
API_Coord3D SlopedPoint(const API_Coord3D& point, API_Coord3D& out, bool up, double slope);

struct PlaneSegment {
    double x1;
    double y1;
    double x2;
    double y2;
};

// 0 apart, 1 crossing, 2 an end point of one lies on the other (touch or collinear overlap).
Int32 TestSegmentIntersection(const PlaneSegment& s, const PlaneSegment& t, const double& tol);
// True when two edges cross or touch, or two neighbouring edges fold back onto each other;
// arcs count as their chords.
bool CheckPolygonSegments(const MV_Poly& poly);
// The first Prim of the tool whose two points are the segment's (1e-7, either order); the
// index counts from 1.
bool FindPrimBySegment(const BaseCls& tool, const PlaneSegment& segment, Int32& index);
// Same points (1e-5, either order) and both flags zero or both not.
bool PrimSegEquals(const PrimSeg& a, const PrimSeg& b);

// The two meeting points of two circles that meet within 0.003; false when they do not (or
// share their centre).
bool IntersectCircles(API_Coord c1, API_Coord c2, double r1, double r2, API_Coord& p1,
                      API_Coord& p2);
// The meeting points of the line through a and b with the circle; false when they miss (or a
// and b coincide). A tangent gives two equal points.
bool IntersectLineCircle(API_Coord a, API_Coord b, API_Coord centre, double radius,
                         API_Coord& p1, API_Coord& p2);

// Strictly inside: a point on an edge is not; arcs are flattened first.
bool TestPointInPolygon(const MV_Poly& poly, API_Coord point);
bool PointInPolygon(const MV_Poly& poly, API_Coord point);

// Whether segment a-b crosses segment p-q as two break lines do: sharing an end point (within
// 1e-7) or running parallel (the cross product below 1e-5) does not count; an end on the other
// segment does.
bool BreakLinesCross(API_Coord a, API_Coord b, API_Coord p, API_Coord q);
// Whether a to b crosses a break line of the plan; meeting at an end point and running
// parallel do not count.
bool SegmentCrossesConstraints(API_Coord a, API_Coord b, bool floorPlanSwitch);

// Puts the mesh's bottom 1 below its lowest point when the skirt does not reach it; the lowest
// height comes from the mesh's memo when none is given. False when the memo cannot be read.
bool EnsureMeshSkirtDepth(API_Element& mesh, const double* lowest, bool& changed);

// The ring between an outline and its box enlarged by the margin, as two closed polygons A and
// B that share two cut lines from rectangle corners to outline vertices.
struct OutlineFrame {
    double margin = 0.0;
    double box[6] = {EmptyBoxMin, EmptyBoxMin, EmptyBoxMin, EmptyBoxMax, EmptyBoxMax, EmptyBoxMax};
    MV_List<MV_CoordLong> rectangle;
    MV_List<MV_CoordLong> outline;
    MV_List<MV_CoordLong> frameA;
    MV_List<MV_CoordLong> frameB;
};
void ResetOutlineFrame(OutlineFrame& frame);
// False when no two cut vertices can be chosen; A and B are then not to be used.
bool BuildOutlineFrame(OutlineFrame& frame, const double box[6], const MV_Poly& outline,
                       double margin);
