// host/api/HostGeometry.h - the host's geometry module: polygon data, Bezier splines, vectors.
//
// Polygon2DData is the host's polygon with holes: vertices indexed from 1, every contour
// repeating its first vertex as its last, circular arcs on edges, and per-vertex and
// per-contour user data of fixed sizes. Every array is a host memory handle (GSRoot.h) that
// the record owns; FreePolygon2DData releases them. The spline functions work on Bezier
// chains: anchors with one direction record each, the curve parameter running from 0 at the
// first anchor to count - 1 at the last. Vector3D is a direction in space (normals and the
// angle between two of them). The module is linked directly (no table slot).
#pragma once

#include "GSRoot.h"
#include "HostTypes.h"

namespace Geometry {

// --- errors ------------------------------------------------------------------------------------

constexpr GSErrCode ErrBadParameter = GSErrCode(0x81070001);  // null record or bad argument
constexpr GSErrCode ErrMemoryFull = GSErrCode(0x81070002);    // an allocation failed
constexpr GSErrCode ErrBadArrays = GSErrCode(0x81070003);     // counts and handles disagree
constexpr GSErrCode ErrBadContours = GSErrCode(0x81070004);   // contour ends out of order
constexpr GSErrCode ErrOpenContour = GSErrCode(0x81070005);   // first vertex not repeated
constexpr GSErrCode ErrBadVertex = GSErrCode(0x81070006);     // non-finite or repeated vertex
constexpr GSErrCode ErrBadArc = GSErrCode(0x81070007);        // arc indices or angle wrong

// --- records -----------------------------------------------------------------------------------

template <typename T>
struct Point2 {
    T x;
    T y;
};

struct Vector3D {
    double x;
    double y;
    double z;
};

struct Box2DData {
    double xMin;
    double yMin;
    double xMax;
    double yMax;
};

// An arc edge: the edge from vertex begIndex to vertex endIndex (= begIndex + 1) is a circular
// arc of central angle arcAngle (radians, positive counter-clockwise, 0 < |arcAngle| < 2 pi).
struct PolyArcRec {
    Int32 begIndex;
    Int32 endIndex;
    double arcAngle;
};

// Status flags of Polygon2DData.
constexpr UInt32 Poly2DStatus_BoxValid = 1;
constexpr UInt32 Poly2DStatus_OrientValid = 2;

struct Polygon2DData {
    UInt32 status;  // Poly2DStatus_* bits
    Int32 reserved0;
    Box2DData boundBox;  // valid with Poly2DStatus_BoxValid

    Int32 nVertices;                // entries 1 to nVertices; closing repeats included
    Int32 nArcs;                    // entries 1 to nArcs
    Int32 nContours;                // entries 1 to nContours
    Int32 reserved1;
    Point2<double>** vertices;      // nVertices + 1 entries, entry 0 = (0, 0)
    PolyArcRec** arcs;              // nArcs + 1 entries, entry 0 all zero
    Int32** contourEnds;            // nContours + 1 entries: 0, then the last vertex of each
    // User data: (nVertices + 1) entries of vertexInfoSize, edgeInfoSize and sideInfoSize
    // bytes, (nContours + 1) entries of contourInfoSize bytes; null when the size is 0.
    GSHandle vertexInfos;
    GSHandle edgeInfos;
    GSHandle sideInfos;
    GSHandle contourInfos;
    Int32 vertexInfoSize;
    Int32 edgeInfoSize;
    Int32 sideInfoSize;
    Int32 contourInfoSize;
    // Values that new user-data entries take; null means all zero. Not owned.
    const void* defaultVertexInfo;
    const void* defaultEdgeInfo;
    const void* defaultSideInfo;
    const void* defaultContourInfo;
};

// Direction of a Bezier anchor (24 bytes): the tangent angle at the anchor and the distances of
// the control point arriving at it (lenPrev, behind the anchor) and leaving it (lenNext).
struct DirType {
    double lenPrev;
    double lenNext;
    double dirAng;
};
static_assert(sizeof(DirType) == 24, "a direction record is 24 bytes");

// A spline to measure: count anchors and their directions (not owned).
struct BezierDetails {
    Int32 count;
    const Point2<double>* anchors;
    const DirType* dirs;

    BezierDetails(Int32 n, const Point2<double>* a, const DirType* d)
        : count(n), anchors(a), dirs(d)
    {
    }
};

// --- polygon data ------------------------------------------------------------------------------

// An empty polygon (no arrays) with the given user-data sizes and defaults (null: zeros).
void InitPolygon2DData(Polygon2DData* poly, Int32 vertexInfoSize, Int32 edgeInfoSize,
                       Int32 sideInfoSize, Int32 contourInfoSize, const void* defaultVertexInfo,
                       const void* defaultEdgeInfo, const void* defaultSideInfo,
                       const void* defaultContourInfo);
// Frees target's arrays and makes it a deep copy of source. On failure target is left empty.
GSErrCode CopyPolygon2DData(Polygon2DData* target, const Polygon2DData& source);
// Releases every array and empties the record (sizes and defaults stay).
void FreePolygon2DData(Polygon2DData* poly);
// Fills poly->boundBox (arcs included) and sets Poly2DStatus_BoxValid.
GSErrCode GetPolygon2DDataBoundBox(Polygon2DData* poly);
// Turns the first contour counter-clockwise and every further contour (the holes) clockwise,
// reversing vertices, user data and arcs as needed; sets Poly2DStatus_OrientValid.
GSErrCode OrientPolygon2DData(Polygon2DData* poly);
// NoError when the counts, arrays, contour ends, closing repeats and arcs are consistent.
GSErrCode CheckPolygon2DDataIntegrity(const Polygon2DData& poly);
// Signed area (counter-clockwise positive), arcs included; 0 for damaged data.
double GetPolygon2DDataArea(const Polygon2DData& poly);

// The hole handling RegularizePolygon2DData takes: holes kept as contours of the polygon
// around them.
constexpr Int32 RegularizeHoles_Keep = 2;
// Splits the polygon into simple polygons with holes by the even-odd rule: what lies inside an
// odd number of its contours is kept, however they cross or touch. With orient set (the only
// value taken) each result's outer contour runs counter-clockwise and its holes clockwise;
// holeHandling must be RegularizeHoles_Keep. Arcs are worked on as chords within 1e-3; an arc
// that nothing crosses comes back as that arc. The results take the input's user-data sizes
// and defaults. *results is an array of *resultCount polygons (null when nothing is left),
// released with FreePolygonArray. No abort interface is used.
GSErrCode RegularizePolygon2DData(const void* abortInterface, const Polygon2DData& poly,
                                  bool orient, Int32 holeHandling, Int32* resultCount,
                                  Polygon2DData** results);
// Frees every polygon of an array RegularizePolygon2DData returned, then the array.
void FreePolygonArray(Polygon2DData* polys, Int32 count);

// --- vectors in space ---------------------------------------------------------------------------

// The vector scaled to length 1; the zero vector (and one with a non-finite component) stays
// as it is.
Vector3D NormVector3D(const Vector3D& v);
// The angle between the two directions in radians, 0 to pi; 0 when either is the zero vector.
double GetVectors3DAngle(const Vector3D& a, const Vector3D& b);

// --- Bezier splines ----------------------------------------------------------------------------

// The direction record of anchor from its arriving (prev) and leaving (next) control points.
// The tangent runs from prev to next; where one of them coincides with the anchor it runs
// through the other one.
void SetBezierDirType(Point2<double> anchor, DirType* dir, Point2<double> prev,
                      Point2<double> next);

// The parameter runs from 0 at the first anchor to count - 1 at the last; a closed spline goes on
// along its closing segment, from the last anchor back to the first, between count - 1 and count
// (exclusive), which an open spline is never asked about. Other parameters are clamped to 0 to
// count - 1.

// The point of the spline at parameter t.
Point2<double> GetSplineVal(Int32 count, const Point2<double>* anchors, const DirType* dirs,
                            double t);

// Arc length of the spline between the parameters t0 and t1 (0 when t1 <= t0), through the
// closing segment when either lies on it, to a relative precision of 1e-10.
double SplineLen(const BezierDetails& details, double t0, double t1);

// Divides the spline into steps of arc length step, starting at the parameter nearest to
// startPoint, and writes the parameters of the division points after it (as doubles) into
// params, which is resized to hold exactly them. A closed spline continues from the last
// anchor back to the first. With omitEnd, a point nearer to the spline's end than half a step
// is left out (the caller adds the end itself). Returns the number of parameters written, or -1
// for bad arguments or a failed allocation (params then holds nothing).
Int32 DivSplinePart(Int32 count, const Point2<double>* anchors, const DirType* dirs,
                    bool closed, bool omitEnd, Point2<double> startPoint, double step,
                    GSHandle params);

}  // namespace Geometry
