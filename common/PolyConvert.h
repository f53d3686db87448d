// common/PolyConvert.h - polygons to and from coded lists, host polygon data and element polygons.
//
// The MV_Poly members ToCoordLongs, SetFromCoordLongs, SetFromElement and ToElementMemo (declared
// in Poly.h) are defined with these functions. Coded lists mark each point with a code:
//   -1 last point of a contour          0 plain vertex (mode 1)     15 plain vertex (modes 0, 2)
//    2 point on an arc (mode 1)        79 vertex where an arc starts (mode 0)
//  900 arc centre (mode 0) or arc marker followed by a point on the arc (mode 2)
// 3015 arc end vertex (mode 0); in mode 2 both the point on the arc and the arc's end vertex
//    1 arc marker of Polygon2DDataFromCoordLongs (next: a point on the arc, then its end)
#pragma once

#include "common/Constants.h"
#include "common/Poly.h"

#include "HostGeometry.h"

// Splits coords at its -1 codes (each run includes its -1) into polygons read in the mode; the
// target is emptied first. An empty list gives one empty polygon.
void CoordLongsToPolys(MV_List<MV_Poly>& target, const MV_List<MV_CoordLong>& coords, Int32 mode);
// The same for 3D records: straight edges only, codes and z dropped.
void Coord3DLongsToPolys(MV_List<MV_Poly>& target, const MV_List<MV_Coord3DLong>& coords);

// An empty host polygon with 4-byte user data everywhere and zero defaults.
void InitHostPolygon2DData(Geometry::Polygon2DData& poly);
// Initialises target and copies source into it; true on success. Arrays target held before are
// not released: pass a fresh or freed record.
bool ClonePolygon2DData(Geometry::Polygon2DData& target, const Geometry::Polygon2DData& source);
// Rebuild poly (which must have been initialised) from polygons, one contour each, with their
// arcs as circular arcs; false, with poly freed, when the host refuses the result.
bool Polygon2DDataFromPoly(Geometry::Polygon2DData& poly, const MV_Poly& source);
bool Polygon2DDataFromPolys(Geometry::Polygon2DData& poly, const MV_List<MV_Poly>& sources);
// One contour from a list whose code-1 records mark arcs; every other record is a vertex.
bool Polygon2DDataFromCoordLongs(Geometry::Polygon2DData& poly,
                                 const MV_List<MV_CoordLong>& coords);
// The same counts and contour ends, and every vertex and arc of a found in b within 1e-7.
bool EqualPolygon2DData(const Geometry::Polygon2DData& a, const Geometry::Polygon2DData& b);

// The element the header names and its memo with the polygon arrays; false (memo released)
// when either cannot be read. The caller releases the memo.
bool ReadElementWithPolygon(const API_Elem_Head& head, API_Element& element, API_ElementMemo& memo);
// The polygon counts of an element record; false, all three 0, for a type without a polygon.
bool GetElemPolygonCounts(const API_Element& element, Int32* coordCount, Int32* arcCount,
                          Int32* subPolyCount);
// Writes them for a type with a polygon; any other type is left alone.
void SetElemPolygonCounts(API_Element& element, Int32 coordCount, Int32 arcCount,
                          Int32 subPolyCount);
