// import/SosiObjects.h - the lines of one SOSI object, and the objects of the chosen types
// assembled into records.
//
// An object's lines give its attributes ("..OBJTYPE", "..STRENG", "..REF", "..RADIUS", the
// height "..HØYDE", the object's own "...ENHET") and, after a coordinate keyword ("..NØ" north,
// east; "..NØH" with the height), one coordinate per line. Coordinates are the file's numbers
// times the unit; a height line gives the height of two-dimensional coordinates, unscaled. A
// coordinate keyword followed on its own line by the numbers of a coordinate gives that
// coordinate too.
//
// The assembly reads every object whose type is in use, drops duplicates and points closer than
// the filter distance (the type's own, else the importer's point or line distance), builds the
// rings of surfaces from the lines their references name, and moves every object by its file's
// origin. The points of earlier PUNKT objects are found through a grid of cells, with the
// results of a scan over every record; the line thinning takes each shortest segment from a
// queue, with the results of a scan over the segments per removal.
#pragma once

#include "SosiFile.h"

// Reads the object's lines into points and the importer's working fields.
void SosiReadObjectLines(SOSIFileCls& importer, const SOSIPrim& prim, Int32& fileIndex,
                         MV_List<API_Coord3D>& points);

// Whether two points are equal within the tolerance in x, y and z.
bool PointsEqual3D(const API_Coord3D& a, const API_Coord3D& b, double tolerance);

// Whether the point is close to the first point of a PUNKT record of the object list (a scan
// over every record); ownDistance null: the importer's point filter distance.
bool SosiIsDuplicatePoint(const SOSIFileCls& importer, const API_Coord3D& point,
                          const double* ownDistance);

// The thinning of the working point list (importer.coords) of one object.
bool SosiThinLine(SOSIFileCls& importer, const double* ownDistance);
bool SosiThinBezier(SOSIFileCls& importer, const double* ownDistance);
bool SosiThinClosedRing(SOSIFileCls& importer, MV_List<API_Coord3D>& ring,
                        const double* ownDistance);

void SosiAssembleObjects(SOSIFileCls& importer);
void SosiBuildSurfaces(SOSIFileCls& importer);
void SosiApplyOrigin(SOSIFileCls& importer);

// What the assembly passed over in the surfaces' references, one sentence a line ("" when
// nothing): references to missing objects, references to surfaces (a surface naming itself or
// another surface, which would otherwise go round), and surfaces that begin with an island.
MV_String SosiAssemblyNotes(const SOSIFileCls& importer);
