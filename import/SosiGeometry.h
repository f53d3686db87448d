// import/SosiGeometry.h - SOSI arcs and circles, the extents of the assembled objects and the
// altitude filter of contour lines.
//
// Arcs (BUE: end points and a signed radius; BUEP: three points) and circles (SIRKEL: centre and
// radius; SIRKELP: three points) become circular arc records. Three points on one line, or a BUE
// whose half chord is longer than its radius, have no circle: a three-point record then is the
// degenerate one (semi-axes 0), which adds nothing to the extents, and such a BUE is the half
// circle over its chord.
#pragma once

#include "SosiFile.h"

#include "common/Poly.h"

void SosiMakeArc(const SOSIFileCls& importer, const SOSIData& record, MV_Arc& arc);
void SosiMakeCircle(const SOSIFileCls& importer, const SOSIData& record, MV_Arc& arc);
// Centre x, y of the circle through the three points, z of p2; false (out untouched) when the
// points lie on one line.
bool CircleCentreFrom3Points(API_Coord3D& out, const API_Coord3D& p1, const API_Coord3D& p2,
                             const API_Coord3D& p3);
// The arc's points at steps equal steps of its sweep, begin and end included.
void TessellateArc(const MV_Arc& arc, MV_List<API_Coord>& points, Int32& steps);

// The data extent (x, y of every object of the mode), the contour box and count, and the first
// and final altitude.
void SosiComputeExtents(SOSIFileCls& importer);
// Drops the contour lines that the KURVE altitude filter excludes.
void SosiFilterContourLines(SOSIFileCls& importer);
// Whether the record's consecutive points differ in height by less than 1e-7.
bool SosiIsConstantHeight(const SOSIData& record);
