// terrain/OutlinePrims.h - the tool's input element read into its primitive lists, the outline
// lists moved and reversed, and terrain heights under points through helper bodies.
//
// The readers take the element the tool's input header names, with every arc flattened to its
// midpoint; all heights they write are 0. Vertex codes: 0 plain vertex, 2 arc midpoint, 15
// corner of a helper square, -1 last vertex of a contour. The helper bodies run inside the
// caller's undoable step (HelperSlabs.h).
#pragma once

#include "common/MVList.h"
#include "common/Poly.h"
#include "terrain/ToolBase.h"

#include "HostElements.h"

// The outline of the input fill or polygon into the vertex, plan vertex, segment and (with
// edges) primitive lists: with closing each contour's first slot takes its last vertex, else
// it stays (0, 0); with contourEnd the last vertex of each contour gets code -1; with
// allContours the holes follow the outer contour, each after its own slot. The primitives
// always run counter-clockwise; with clockwise a counter-clockwise vertex list is reversed
// instead (the primitives then stay empty). False when the element or its polygon cannot be
// read. The edge list is not touched.
bool LoadOutlinePrims(BaseCls& tool, bool clockwise, bool edges, bool allContours, bool closing,
                      bool contourEnd);
// The first contour of the input polyline or polygon into the vertex lists and the edge list;
// closed tells whether its last point is its first. False when it cannot be read.
bool LoadPathPrims(BaseCls& tool);

// Subtracts the offset from x and y of every vertex of the two vertex lists.
void TranslateBaseOutlines(BaseCls& tool, API_Coord offset);
// The same for the two side point lists, then the base lists.
void TranslateRSWOutlines(BaseRSWCls& tool, API_Coord offset);
// Reverses the edges' order and swaps each edge's begin and end.
void ReverseEdgeList(MV_List<PrimPoly>& edges);

// The clockwise probe square of side 0.5 whose first corner is the point (code 15, then the
// closing corner with code -1), laid over the ground: towards +x -y unless its quarter there lies
// outside the outline, else the first of -x -y, -x +y, +x +y whose quarter lies inside. Beside
// the terrain the probe finds no ground and answers 0. Without an outline the box (x, y minimum,
// then maximum; unused when empty) stands for it; with neither the square goes +x -y.
void PointProbeSquare(API_Coord point, const MV_Poly* outline, const double* box,
                      MV_List<MV_Coord3DLong>& square);
// The mesh's height at the point through a helper body over the point's probe square (outline
// and box as for PointProbeSquare); lowest and highest seed the cut's range and stay as they
// are. 1 with height written when it succeeds, 0 otherwise (height untouched).
Int32 ProbePointHeight(const API_Element& mesh, double lowest, double highest, API_Coord point,
                       const MV_Poly* outline, const double* box, double& height);
// The terrain's height at the point through a helper body over the point's probe square, turned
// into the tool's terrain box; height is 0 unless it succeeds. Non-zero on success.
// The tool's lowest and highest heights stay as they are.
Int32 CreatePointHelperBody(BaseCls& tool, const API_Coord& point, double& height);
Int32 CreatePointHelperBodyAt(BaseCls& tool, API_Coord point, double& height);
// The terrain's heights at the points of both side lists through one helper body; 1 when they
// were given, 0 (sides unchanged) otherwise.
Int32 CreateOutlineHelperBody(BaseRSWCls& tool);
