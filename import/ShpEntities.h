// import/ShpEntities.h - the steps both shapefile imports share after the reading: the shapes as
// entities of points and vertex chains, the polygon check, the extent, the dialogs' values, the
// heights from an attribute and the thinning of polyline vertices.
//
// Every entity keeps the place of its shape among the file's records, so that it takes the
// attribute row of its own record whatever Null shapes or other types came before it.
#pragma once

#include "ShpRecords.h"

// Appends the entities of the reader's shapes: every PolyLineZ, PolyLine, PolygonZ, Polygon,
// then with points every Point and PointZ. A part runs from its start to the next part's start
// (the last to the point count); starts outside the points are held to them.
void ShpBuildEntities(ShpImportRec& record, bool withPoints);

// Counts polygon parts of (almost) zero area, marking their entities (state 1), and parts whose
// edges cross, touch or fold back; the importable count follows.
void ShpCheckPolygons(ShpImportRec& record);

// Marks the holes of polygons (parts wound counter-clockwise in a polygon that has a clockwise
// outer ring) and counts them: the object import leaves them out, as no object takes a hole.
void ShpMarkHoles(ShpImportRec& record);

// The entities' extent; point entities count only with points.
void ShpComputeExtent(ShpImportRec& record, bool withPoints);

// The settings the import dialogs show: counts, extents, the preset node distance 25.0, and
// the note of what the reading left out (a cut file, refused points, holes left out).
void ShpPrepareImportDialog(ShpImportRec& record);

// The heights of the chosen attribute field replace the entities' own. An empty value counts as
// 0; a value holding no number leaves the entity's own heights. Entities whose record has no
// row in the table keep their heights.
void ShpApplyAttributeHeights(ShpImportRec& record);

class ReadProgress;

// The minimum node distance when a thinning runs (0.001 or more), with the process window
// opened with phases, the first over the entities; 0 and no window otherwise.
double StartThinning(const ShpImportRec& record, ReadProgress& window, Int16 phases);

// Drops the inner vertices of polylines (not polygons) closer in plan than the minimum node
// distance to the last kept one; the last vertex stays when it is more than 1e-5 from that.
void ShpThinPolylines(ShpImportRec& record);
