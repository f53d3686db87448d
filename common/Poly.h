// common/Poly.h - the toolkit's plane geometry records and the operations on one polygon.
//
// MV_Arc is one arc edge, MV_Poly one contour of straight and arc edges, MV_HPoly a polygon
// with holes, MV_Poly3D a polygon in space, MV_Box a rectangle; MV_CoordLong and
// MV_Coord3DLong are coordinates with a per-point code (-1 ends a contour) and MV_Poly2DAC a
// set of contours in coded form. A tolerance is passed by pointer and used as its absolute
// value (a null pointer counts as 0). Coordinates are model units, angles radians
// counter-clockwise from +x.
#pragma once

#include "common/MVList.h"

#include "HostElements.h"

// Geometry of one arc edge, running from beginAngle to endAngle (counter-clockwise when
// endAngle > beginAngle). A point at parameter t is (cx + a cos t, cy + b sin t), turned about
// the centre by rotation when |rotation| >= 1e-7. A straight edge's arc is all 0, ratio 1.
struct MV_Arc {
    double centerX = 0.0;
    double centerY = 0.0;
    double beginAngle = 0.0;
    double endAngle = 0.0;
    double semiAxisA = 0.0;
    double semiAxisB = 0.0;
    double axisRatio = 1.0;  // 1.0 circular; anything else marks an elliptic arc
    double rotation = 0.0;

    // The arc's point at parameter t, rotation included.
    API_Coord PointAt(double t) const;
};

// Coordinates with a per-point code; what the code means depends on the list.
struct MV_CoordLong {
    double x;
    double y;
    Int32 code;
};
struct MV_Coord3DLong {
    double x;
    double y;
    double z;
    Int32 code;
};

// One polygon in space: its points in order.
using MV_Poly3D = MV_List<API_Coord3D>;

struct MV_Box {
    double xMin = 0.0;
    double yMin = 0.0;
    double xMax = 0.0;
    double yMax = 0.0;
};

// One contour. Edge i runs from vertex i to vertex (i + 1) mod the vertex count; closed
// means as many edges as vertices (the first vertex is not repeated), open one edge fewer.
// edgeArcs holds per edge the index of its record in arcs, or -1 for a straight edge.
class MV_Poly {
public:
    MV_List<API_Coord> vertices;
    MV_List<MV_Arc> arcs;
    MV_List<Int32> edgeArcs;  // per edge: index into arcs, or -1
    bool clockwise = false;  // true when GetArea is positive

    // Empties the three lists; clockwise stays.
    void Clear();

    // Appends a vertex (building an open polygon) or, with closeOnFirst and a point at vertex
    // 0, closes the polygon. False for a closed polygon and for closing with < 3 vertices.
    bool AddPoint(double x, double y, bool closeOnFirst, const double* tol);
    bool AddCoord(API_Coord point, bool closeOnFirst, const double* tol);
    // Drops the last vertex only.
    void RemoveLastPoint();

    // Closed with at least 2 vertices and not a 2-vertex polygon without arcs.
    bool IsClosed() const;
    // Signed area: positive for a clockwise contour; arcs sampled from their records.
    double GetArea() const;
    MV_Box GetBoundingBox() const;
    // The arc of edge number - 1 (from 1, modulo the edge count), or the default arc.
    MV_Arc GetEdgeArc(Int32 edgeNumber) const;
    // 1 inside, 0 on the boundary (edgeNumber from 1), -1 outside; arcs count as chords.
    Int32 TestPoint(API_Coord point, Int32* edgeNumber, const double* tol) const;
    // -1 apart or not both closed, 0 crossing or touching, 1 other inside this, 2 this inside
    // other. With a touching flag, touches do not stop the edge scan.
    Int32 Relation(const MV_Poly& other, const double* tol, bool* touching) const;
    bool IsValid() const;
    // Removes spikes and short edges: 0 nothing removed, 1 something removed, 2 not valid.
    Int32 RemoveShortEdges(const double* tol);

    // Replace the polygon by a straight-edged one.
    void SetFromCoords(const MV_List<API_Coord>& coords, bool closeIfOpen);
    void SetFromCoords3D(const MV_List<API_Coord3D>& coords, bool closeIfOpen);
    void SetFromCoord3DLongs(const MV_List<MV_Coord3DLong>& coords);

    // 0 leave, 1 clockwise, anything else counter-clockwise.
    void SetOrientation(Int32 mode);

    // A copy with every arc replaced by straight segments.
    void Flatten(MV_Poly& target, Int32 segmentCount, double chordError) const;
    // Appends an arc's intermediate points (on multiples of a grid angle) and its end point.
    static void AppendArcPoints(MV_Poly& target, const MV_Arc& arc, double stepAngle);

    // Conversions to and from coded lists and element polygons, with the host conversions.
    void ToCoordLongs(MV_List<MV_CoordLong>& target, Int32 mode) const;
    void SetFromCoordLongs(const MV_List<MV_CoordLong>& coords, Int32 mode);
    bool SetFromElement(const API_Elem_Head& head, Int32 orientationMode);
    void ToElementMemo(API_Element& element, API_ElementMemo& memo) const;

    // Recomputes clockwise from the area.
    void UpdateClockwise() { clockwise = GetArea() > 0.0; }
};

// A polygon with holes: the outer contour first, then its holes.
class MV_HPoly {
public:
    MV_List<MV_Poly> contours;
};

// A set of contours in coded form.
class MV_Poly2DAC {
public:
    struct MV_Poly2DACSub {
        MV_List<MV_CoordLong> contour;
        Int32 vertexCount = 0;  // records that become vertices
        Int32 arcCount = 0;     // arcs in the contour
    };
    MV_List<MV_Poly2DACSub> contours;
};

// Relation of segments a (ax1, ay1)-(ax2, ay2) and b: 0 apart, 1 crossing, 2 touching (an end
// point of one lies on the other).
Int32 TestSegmentIntersection(double ax1, double ay1, double ax2, double ay2, double bx1,
                              double by1, double bx2, double by2, const double* tol);

// One edge s to e of MV_Poly::TestPoint: true when the point lies on it within the tolerance;
// otherwise inside flips when the edge crosses the ray from the point towards +x. An edge whose
// y range, widened by the tolerance, misses the point's y does neither.
bool TestPointEdge(API_Coord s, API_Coord e, double px, double py, double tol, bool* inside);

// The polygon's vertices; a closed polygon's first vertex is appended once more.
void ClosePolyCoords(const MV_Poly& poly, MV_List<API_Coord>& coords);
