// terrain/RoadEdges.h - the side edges of roads and walls: a path of straight and arc edges
// moved sideways with its corners joined again and its folds cleaned, the closed outline of a
// road's two sides and its crossing test, and the small path services they use.
//
// Vertex lists written here code 0 plain vertex, 1 centre of the arc that follows, 2 that arc's
// midpoint, -1 the last vertex; an arc is written as centre, midpoint, end after its begin.
#pragma once

#include "common/MVList.h"
#include "common/Poly.h"
#include "terrain/ToolBase.h"

#include "HostGeometry.h"

// Reverses the order of the edges; each edge itself stays as it is.
void ReversePrimPolyList(MV_List<PrimPoly>& edges);

// Fills out with the road's path moved by distance to the right of its direction (rightSide)
// or to its left, corners joined at the meeting points of the moved edges; an arc whose moved
// radius falls below 0 and an arc that no longer meets its neighbour are dropped. With clean
// the folds of the moved path are removed (CleanOffsetPath). With rightSide the result runs
// from the path's end back to its start. The work is done relative to the path's first point.
void BuildSlopeEdges(const BaseRSWCls& road, bool rightSide, double distance,
                     MV_List<PrimPoly>& out, bool clean);
// Replaces the moved path by the outer side of the strip between the road's path and it, once
// the strip has been made simple; the path stays as it was when that fails.
void CleanOffsetPath(const BaseRSWCls& road, bool rightSide, MV_List<PrimPoly>& path);
// Replaces the road's edge list by the closed outline of its two side edge lists joined by two
// straight edges (firstSide := the edge count after the first joining edge, lastSide := the
// total) and tells whether that outline is free of crossing segments.
bool CheckOutlineIntersections(BaseRSWCls& road);

// The first edge's begin, then per edge its centre and midpoint for an arc and its end; the
// last vertex gets code -1. Nothing for an empty list.
void EdgesToVertexList(const MV_List<PrimPoly>& edges, MV_List<MV_CoordLong>& vertices);
// The edges of such a vertex list.
void VertexListToEdges(const MV_List<MV_CoordLong>& vertices, MV_List<PrimPoly>& edges);
// The first contour of a host polygon as such a vertex list; the last vertex repeats the first
// with code -1.
void PolygonToVertexList(const Geometry::Polygon2DData& polygon, MV_List<MV_CoordLong>& vertices);
// Removes the edges equal to an edge of the path (either direction) and then those with an end
// within 1e-5 of the path's first begin or last end.
void RemoveSharedEdges(MV_List<PrimPoly>& edges, const MV_List<PrimPoly>& path);
// The meeting point of a moved straight edge (line, may be null) with arc a, or of arcs a and b:
// of the two points the one nearer to the meeting ends. False when they do not meet.
bool JoinPointOfOffsetEdges(const PrimPoly* line, const PrimPoly& a, const PrimPoly* b,
                            bool lineFirst, API_Coord& out);
// out := from moved by distance towards towards.
void PointTowards(API_Coord& out, API_Coord from, API_Coord towards, double distance);
