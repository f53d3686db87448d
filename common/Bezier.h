// common/Bezier.h - Bezier chains divided into points at equal distances, and box helpers.
//
// A chain is a run of coordinates (x, y, z; z ignored): entries 0, 3, 6, ... are anchors and
// the two entries between two anchors their control points, the one after an anchor leaving
// it and the one before the next anchor arriving there. The chains come from imported curve
// records, whose coordinate count and coordinate handle are passed as they are; the count is
// checked against what the handle really holds.
#pragma once

#include "common/MVList.h"

#include "HostElements.h"
#include "HostGeometry.h"

// The anchors of the chain and one direction record each (from its control points).
void BuildBezierFromSpline(Int32 coordCount, API_Coord3D** coords, MV_List<API_Coord>& anchors,
                           MV_List<Geometry::DirType>& dirs);

// The chain divided into segmentCount steps of equal length along the curve: the first anchor,
// the division points, the last anchor, every z 0. A chain of one anchor gives that anchor
// alone; a segment count below 1 counts as 1. Empty on a failed allocation.
void DivideSplineIntoPoints(Int32 coordCount, API_Coord3D** coords, Int32 segmentCount,
                            MV_List<API_Coord3D>& points);

// A 2D box as minimum x, minimum y, maximum x, maximum y; grows to hold the point (x, y).
void ExtendBox2D(double box[4], const double point[2]);

Geometry::Point2<double> MakePoint2(double x, double y);
