// site/OutlineSearch.h - the corridor around an outline's guide polygon and the chaining of the
// survey points found in it.
//
// The guide is oriented to positive signed area (clockwise in plan, its interior on the right of
// each side). Its sides moved by the half width h give the outer offset polygon (side 0, left of
// the sides) and the inner one (side 1). Corner k of both lies on the mitre of corner k, except
// where the corner is sharper than 60 degrees: there the offset on the corner's convex side (the
// outer one at a tip, the inner one at a notch) is bevelled across the bisector at h from the
// corner, two vertices instead of a mitre that would reach h / sin(angle / 2) away, as the
// preview draws it. The corridor falls into one band per side, between the offsets of its two
// corners, the band boundary at a corner running from the outer to the inner offset through the
// corner (through a bevel's middle). A survey point belongs to the first band (in corner order)
// that holds it; each band's points are ordered along the band and chained: a point is taken
// when the direction from the point taken last lies within half the search angle of the band's
// direction (on either side of 0, angles taken modulo a turn). A band's chain goes on from the
// point the chain before it ended on when that point lies in the band (the corner the two bands
// share), else it starts at the band's first point.
//
// Lines are a x + b y + c = 0; the line through P and C has (a, b) on the left of P to C. Lines
// and offsets are computed relative to the guide's first corner, so that projected coordinates
// keep their precision; everything else works on differences of coordinates.
#pragma once

#include "common/MVList.h"
#include "common/Poly.h"
#include "site/OutlineCls.h"
#include "terrain/EdgeTests.h"

#include "HostElements.h"

#include <functional>
#include <vector>

struct OutlineLine {
    double a;
    double b;
    double c;
};

// One survey point in a band: its position, the position in the band's frame (turned about the
// band's inner start by minus the band's direction), and its place in the candidates.
struct OutlineSash {
    double x;
    double y;
    double localX;
    double localY;
    Int32 candidate;
};

OutlineLine LineThroughPoints(API_Coord p, API_Coord c);
// The line through q along (dx, dy) (vertical when |dx| is below 0.0001).
OutlineLine LineAlongDirection(API_Coord q, double dx, double dy);
// The line moved by h to the left of its direction (side 0) or to the right (side 1).
OutlineLine OffsetLine(const OutlineLine& line, double h, Int32 side);
// The crossing of two lines; a determinant closer to 0 than 0.0001 is taken as +-0.0001 (and 0
// as 1e-8), so near-parallel lines meet far away instead of nowhere.
API_Coord IntersectLines(const OutlineLine& l1, const OutlineLine& l2);
// The direction from a to b in [0, 2 pi); 0 when both differences are below 1e-5.
double DirectionAngle(API_Coord a, API_Coord b);
// Whether direction phi lies in [theta - alpha/2, theta + alpha/2] modulo a whole turn.
bool WithinSearchAngle(double phi, double theta, double alpha);

// The box of the points (all 0 for none).
MV_Box BoxOfPoints(const MV_List<API_Coord>& points);
API_Coord Minus(API_Coord a, API_Coord origin);
API_Coord Plus(API_Coord a, API_Coord origin);
// Both coordinates within 1e-7.
bool SamePoint(API_Coord a, API_Coord b);

// The offset vertex of the corner p, c, n at distance h on the side: the crossing of the two
// sides' offset lines (*mitre set), or for horizontal, degenerate or parallel sides the offset
// of the second (first) side on the perpendicular through c.
API_Coord OffsetCornerVertex(API_Coord p, API_Coord c, API_Coord n, double h, Int32 side,
                             bool* mitre);
// The angle at cur on the right of the walk prev, cur, next (radians, 0 to 2 pi).
double VertexAngle(API_Coord prev, API_Coord cur, API_Coord next);
// The line halving the angle at the shared end of two segments; false when they share none.
bool CornerBisector(const API_Coord (&s1)[2], const API_Coord (&s2)[2], double (&line)[3]);
// The point of the bisector at distance h from cur on the convex side of the turn.
API_Coord PointOnBisector(API_Coord prev, API_Coord cur, API_Coord next, const double (&line)[3],
                          double h);
// The offset of the corner p, c, n at distance h on the side, into out: the mitre (one point),
// or on the convex side of a corner sharper than 60 degrees the bevel across the bisector at h
// from c (two points: on the first side's offset, then on the second's). The count.
Int32 OffsetCornerVertices(API_Coord p, API_Coord c, API_Coord n, double h, Int32 side,
                           API_Coord (&out)[2]);
// The offset vertices of corner k (from 1) at the half corridor width (OffsetCornerVertices),
// appended with their corner number. origin: the frame of the line coefficients (the guide's
// first corner).
void AddOffsetCorner(OutlineCls& outline, API_Coord prev, API_Coord cur, API_Coord next, Int16 k,
                     Int32 side, API_Coord origin);
// The outer (side 0) or inner (side 1) offset polygon of the guide, closed, in corner order: one
// vertex per corner, two at a bevelled one.
void BuildOffsetPolygon(OutlineCls& outline, Int32 side);
// The number of guide corners the offset lists stand for (0 when they do not agree).
Int32 OutlineCornerCount(const OutlineCls& outline);
// Cuts the loops out of a closed offset list: where two non-adjacent segments cross, the
// vertices between are moved onto the crossing. The list keeps its length.
void RemoveOffsetLoops(OutlineCls& outline, Int32 side);
// True with the crossing when the two segments cross (ends included); parallel ones never do.
bool IntersectSegments2D(API_Coord a0, API_Coord a1, API_Coord b0, API_Coord b1, API_Coord& x);
// Whether p lies on the segment ab within the tolerance (measured along the larger axis).
bool PointOnSegment(API_Coord a, API_Coord b, API_Coord p, double tolerance);
bool CompareSashLocalX(const OutlineSash& a, const OutlineSash& b);

// The band polygon of corner k (from 0) of the open offset lists: the outer offset from corner k
// to corner k + 1, the inner one back, each end closed through the corner (a bevel's middle).
MV_Poly OutlineBandPolygon(const OutlineCls& outline, Int32 k);
// Where band k's inner side starts (the origin of its frame).
API_Coord OutlineBandStart(const OutlineCls& outline, Int32 k);
// The direction of band k: inner start to inner end, or along the outer side when the inner
// one collapsed.
double OutlineBandDirection(const OutlineCls& outline, Int32 k);
// Whether the point belongs to the band: inside its polygon, or on one of its four edges.
bool InOutlineBand(const MV_Poly& band, API_Coord point);
// One band's chain: the sashes (in candidate order) sorted along the band (equal local x keep
// that order), then taken by the search angle; appended to the result. The chain goes on from
// the result's last vertex when that lies in the band, else it starts with the first sash.
void ChainOutlineBand(OutlineCls& outline, const MV_Poly& band, std::vector<OutlineSash>& sashes,
                      double theta);

// The candidates in the corridor's bands, chained band after band into the result vertices
// (open). step is called with the band number from 1 (for the process window); may be empty.
// The offset lists must be open (their closing vertex dropped).
void WalkOutlineBands(OutlineCls& outline, const std::function<void(Int32)>& step);

// The corridor of the record's guide at its half width: building it fills both offset lists
// (closed, loops cut out) and indexes the two offset polygons. The record must outlive it.
class OutlineCorridor {
public:
    explicit OutlineCorridor(OutlineCls& outline);
    OutlineCorridor(const OutlineCorridor&) = delete;
    OutlineCorridor& operator=(const OutlineCorridor&) = delete;

    // Whether the point lies in the corridor: on an edge of either offset polygon, or neither
    // outside the outer one nor inside the inner one (tolerance 1e-7).
    bool Holds(API_Coord point) const;
    const MV_Poly& Outer() const { return outer_; }
    const MV_Poly& Inner() const { return inner_; }

private:
    static MV_Poly Offsets(OutlineCls& outline, Int32 side);

    MV_Poly outer_;
    MV_Poly inner_;
    PolygonPointIndex outerIndex_;
    PolygonPointIndex innerIndex_;
};

// WalkOutlineBands on the closed offset lists of a corridor, which are closed again after.
void WalkOutlineCorridor(OutlineCls& outline, const std::function<void(Int32)>& step);

// The whole search on positions: the corridor of the guide at the record's half width, the
// candidates among the points (in order), and with three or more of them the bands walked. The
// offset lists are left closed. False when the guide has fewer than three corners.
bool SearchOutlineCorridor(OutlineCls& outline, const MV_List<API_Coord>& points,
                           const std::function<void(Int32)>& step);
