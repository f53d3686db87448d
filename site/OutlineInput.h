// site/OutlineInput.h - the guide polygon of the outline tool: drawn by the user with a live
// preview of the search corridor, checked, and in the rectangular mode replaced by the box of
// the survey points it encloses.
//
// The host calls the preview without a context, so the input keeps its state at module level,
// reset when an input starts: the nodes placed so far (reused for the survey points the
// rectangle is made of), the two preview lines beside them, the first node and the preview's
// half width. Lines and intersections are those of site/OutlineSearch.h.
#pragma once

#include "common/MVList.h"
#include "site/OutlineCls.h"

#include "HostInput.h"

// The preview's state.
extern MV_List<API_Coord> PreviewNodes;
extern MV_List<API_Coord> LeftPreviewLine;   // side 0
extern MV_List<API_Coord> RightPreviewLine;  // side 1
extern API_Coord FirstOutlineNode;
extern double PreviewHalfWidth;              // set by the tool before the input

// The first node by point input, then the polygon by polygon input with the preview of the
// record's search mode. True with the outline vertices filled and closed; false with message 0
// (cancelled, after a redraw), 11 (inappropriate point of view), 12 (the first node failed) or
// 14 (the polygon failed).
bool InputOutlinePolygon(OutlineCls& outline, Int32& message);

// Feedback of the polygonal mode: the corridor along the nodes and the cursor, as the two
// offset polylines drawn with rubber lines.
GSErrCode DrawCorridorPreview(const API_RubberLineInfo* info);
GSErrCode AddPreviewNode(const API_Coord3D* point);
// Feedback of the rectangular mode: the rectangle from the first node to the cursor widened and
// narrowed by the half width (nothing while it is thinner than 0.0001).
GSErrCode DrawRectangleCorridorPreview(const API_RubberLineInfo* info);

// The side's preview line along the preview nodes (at least two).
void BuildOffsetPolyline(Int32 side);
// The offset of the end of the side a to b (at its start or at its end) onto the side's line.
void AddOffsetEnd(API_Coord a, API_Coord b, Int32 side, bool atStart);
// The offset corner at cur as the corridor has it (OffsetCornerVertices, site/OutlineSearch.h):
// a corner sharper than 60 degrees is bevelled on its convex side (two points).
void AddOffsetPolylineCorner(API_Coord prev, API_Coord cur, API_Coord next, Int32 side);

// Whether the guide polygon can be used: three corners at least, no vertex twice, no two sides crossing or a vertex on
// another side; then oriented to positive signed area. Always true in the rectangular mode.
bool ValidateOutlinePolygon(OutlineCls& outline);
// Rectangular mode: the outline vertices become the box of the survey points of the current
// story on or inside the drawn polygon. False (nothing changed) with fewer than two such points
// or a box without area.
bool RectangleFromSurveyPoints(OutlineCls& outline);
