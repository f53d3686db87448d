// terrain/EdgeTests.h - whether a point lies on a polygon's edge (straight or a circular arc),
// whether an angle lies in an arc's range, and copies of 3D boxes.
//
// A straight edge takes a point when the detour through it, |PA| + |PB| - |AB|, is below the
// tolerance (so the distance accepted grows with the edge's length); an arc edge when the point
// lies within the tolerance of its circle and its angle, within tolerance / radius, in the arc's
// range. Boxes are x, y, z minimum, then x, y, z maximum.
#pragma once

#include "common/Poly.h"
#include "terrain/ToolBase.h"

#include <utility>
#include <vector>

// The number (from 1) of the first edge the point lies on; -1 when none (or no edges).
Int32 FindPolyEdgeAtPoint(const MV_Poly& poly, API_Coord point, const double* tolerance);
// Whether the point lies on edge k (from 0) of the polygon, as FindPolyEdgeAtPoint tests it.
bool PointOnPolyEdge(const MV_Poly& poly, Int32 k, API_Coord point, double tolerance);
bool PointOnArcEdge(const MV_Arc& arc, API_Coord point, double tolerance);
// Whether theta lies between the two angles (either order) within the angular tolerance; a
// range of a whole turn takes every angle.
bool AngleInArcRange(double angle1, double angle2, double theta, double tolerance);

// Many points tested against one polygon: its edges indexed by bands of height, so that a test
// looks at the edges near the point's height only. The answers are exactly those of the
// polygon's own scans over every edge (MV_Poly::TestPoint, FindPolyEdgeAtPoint). The polygon
// must outlive the index and stay unchanged.
class PolygonPointIndex {
public:
    PolygonPointIndex(const MV_Poly& poly, double tolerance);
    // MV_Poly::TestPoint: 1 inside, 0 on an edge, -1 outside.
    Int32 TestPoint(API_Coord point) const;
    // FindPolyEdgeAtPoint's number of the first edge the point lies on, or -1.
    Int32 FindEdge(API_Coord point) const;
    const MV_Poly& Polygon() const { return poly_; }

private:
    struct Bands {
        std::vector<Int32> starts;  // per band, where its edges begin in edges
        std::vector<Int32> edges;   // edge numbers from 0, ascending per band
    };
    void Fill(Bands& bands, const std::vector<std::pair<double, double>>& ranges);
    Int32 BandOf(double y) const;

    const MV_Poly& poly_;
    double tol_;
    double y0_ = 0.0;
    double height_ = 1.0;
    Int32 count_ = 1;
    Bands crossing_;  // edges that can take part in TestPoint at a height
    Bands onEdge_;    // edges whose detour can fall below the tolerance at a height
};

struct Box3D {
    double values[6];
};
// Copies the six reals into target and returns them.
Box3D CopyBox3D(double target[6], const double source[6]);
// The box the tool holds for its loaded terrain.
Box3D GetTerrainBox(const BaseCls& tool);
