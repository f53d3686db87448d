// host/src/project/ShapePrims.h - an element's 2D shape as the stream of drawing primitives.
//
// What ACAPI_Element_ShapePrims streams, for the host's own drawings too (the plan picture).
#pragma once

#include "HostElements.h"

#include <functional>
#include <vector>

namespace StandIn {

struct StoredElement;
struct StoredMemo;
struct Drawing2D;

// A polygon's arrays from a memo, checked: coordinates and contour ends are indexed from 1
// (entry 0 kept), contour ends rise within the coordinates, arcs begin on an edge. False when
// the memo does not hold what the counts say.
struct PolygonArrays {
    std::vector<API_Coord> coords;
    std::vector<Int32> pends;
    std::vector<API_PolyArc> arcs;
};
bool ReadPolygon(const StoredMemo& memo, const API_Polygon& poly, bool needContours,
                 PolygonArrays* out);

// Called for each primitive as the slot's callback is; an answer other than NoError stops the
// stream and is returned. BADPARS when the element's arrays do not back its record's counts.
using ShapeSink = std::function<GSErrCode(const API_ShapePrim& prim, const void* par1,
                                          const void* par2, const void* par3)>;
GSErrCode StreamShape(const StoredElement& stored, const ShapeSink& sink);
// An object's symbol (in plan coordinates) as the object streams it: inside symbol begin and
// end, each fill as a fill element streams it (fill begin, the polygon with all its contours,
// fill end, its contour lines when it has a contour pen), texts with their size, angle and
// font; the element gives the pen of primitives of pen 0 and the line type.
GSErrCode StreamSymbol(const API_Element& element, const Drawing2D& symbol, const ShapeSink& sink);

}  // namespace StandIn
