// terrain/ElementHelpers.h - what the earthworks and site tools share over their elements:
// point lists moved between the plan and a placed object's
// frame, a list of elements deleted in one host call, and coded point lists as segments.
//
// A memo's parameters are written back with ChangeElementMemo (model/SiteLinks.h). None opens
// an undoable step: the callers run them inside theirs. An object's frame is its
// position, its angle (radians) and its mirrored flag.
#pragma once

#include "common/MVList.h"
#include "common/Poly.h"
#include "model/SiteLinks.h"
#include "terrain/ToolBase.h"

#include "HostElements.h"

// Plan to the object's frame: minus the position, turned by minus the angle, then mirrored
// (x := -x). ToWorldCoords undoes it. The 3D forms leave z and the code; all work in place.
void ToObjectLocalCoords(const API_Element& object, MV_List<MV_CoordLong>& points);
void ToObjectLocalCoords3D(const API_Element& object, MV_List<MV_Coord3DLong>& points);
void ToWorldCoords(const API_Element& object, MV_List<MV_CoordLong>& points);
void ToWorldCoords3D(const API_Element& object, MV_List<MV_Coord3DLong>& points);
void ToObjectLocalCoords3D(const API_Element& object, MV_List<API_Coord3D>& points);
void ToWorldCoords3D(const API_Element& object, MV_List<API_Coord3D>& points);

// Deletes the elements in one host call, in list order; 0 for an empty list or when no buffer
// can be had, else the host's error.
GSErrCode DeleteElements(const MV_List<API_Element>& elements);

// Segments of a coded point list: a point of code 0 followed by one of code 2 and a third point
// is an arc through the three (centre the circumcentre, radius to the first point); any other
// step is a straight segment. Three points on one line (no circumcentre) and a code 2 with no
// point after it give straight segments through every point.
void SegmentsFromCodedPoints(const MV_List<MV_Coord3DLong>& points, MV_List<PrimPoly>& segments);
