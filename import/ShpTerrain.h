// import/ShpTerrain.h - the shapefile import as terrain data, its preparing steps: point shapes
// thinned in plan, the survey points (mesh coordinates) of the entities, their thinning in
// space, the data offset and import area, and the break lines between consecutive vertices of
// one shape with crossing ones dropped.
//
// The thinnings and the crossing test find their candidates through grids of cells and give the
// results of comparing every pair in order: an earlier kept point or break line always wins.
#pragma once

#include "ShpRecords.h"

#include "HostTypes.h"

// Moves the point entities (types 1 and 11) behind the others, dropping each one that lies
// closer in plan than the minimum node distance to an earlier kept one (nothing below 0.001).
void ShpThinPoints(ShpImportRec& record);

// The mesh coordinates: one per point entity, one per vertex of the other entities (parts and
// vertices in order); entities of state 1 give none.
void ShpBuildMeshCoords(ShpImportRec& record);

// With vertical thinning and a distance d of 0.001 or more: a coordinate closer than d in space
// to an earlier kept one is dropped.
void ShpThinMeshCoords(ShpImportRec& record);

// Subtracts the offset (unless both parts are below 1e-7) and, with a limited import, keeps only
// the coordinates inside the import area (1e-7 tolerance).
void ShpOffsetMeshCoords(ShpImportRec& record, const API_Coord& offset);

// With "with contours": a break line between each two consecutive coordinates of one entity;
// a break line that crosses an earlier kept one is dropped. The break line count follows.
void ShpBuildBreakLines(ShpImportRec& record);

// Whether two plan segments cross: never when they share an end point (1e-7) or are parallel.
bool SegmentsCross(const API_Coord& p1, const API_Coord& p2, const API_Coord& q1,
                   const API_Coord& q2);
