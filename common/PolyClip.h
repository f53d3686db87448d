// common/PolyClip.h - boolean operations on two sets of polygons.
//
// ClipPolygons computes the difference, intersection, exclusive-or or union of a subject and
// a clip set by a bottom-to-top scanbeam sweep and returns polygons with holes.
#pragma once

#include "common/Poly.h"

// Operation codes of ClipPolygons.
enum : Int32 {
    kClipDifference = 0,  // subject minus clip
    kClipIntersection = 1,
    kClipXor = 2,
    kClipUnion = 3,
};

// Every input polygon is one contour closed by the edge from its last vertex back to the
// first; arcs count as their chords. The result is emptied first; each MV_HPoly holds an outer
// contour and then the holes that lie inside it, all closed and straight-edged.
void ClipPolygons(const MV_List<MV_Poly>& subject, Int32 operation, const MV_List<MV_Poly>& clip,
                  MV_List<MV_HPoly>& result);
