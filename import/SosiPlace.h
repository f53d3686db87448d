// import/SosiPlace.h - "SOSI OBJECT" parts of the object mode, and the points of arcs.
//
// Each line, curve, arc, circle, Bezier curve and ring of the object mode becomes one object of
// the importer's object record with the parameters "used_by_Glebix" 1, "gs_cont_pen" (the
// current pen), "OBJECTTYPE", "sbagliato" (1 when the host's polygon regularisation changes the
// outline or splits it) and "XYZ" (one row x, y, z, mark per point, x and y less the import
// offset, mark -1 on the last row of a closed outline). Arcs become points in 36 equal steps for
// the drawing, or on a grid of angles shared by all arcs (power-of-two fractions of pi, finer
// for arcs above the radius limit) in the object mode.
#pragma once

#include "SosiFile.h"

#include "common/LPParamList.h"
#include "common/Poly.h"

// The curve segmentation of the object mode, kept while the add-on is loaded.
struct SosiCurveSettingsRec {
    Int32 segmentsAlongArc = 12;
    Int32 segmentsSmallRadius = 3;
    double radiusLimit = 0.1;
};
extern SosiCurveSettingsRec SosiCurveSettings;

// With arcs, circles or Bezier curves among the objects, the curve segmentation dialog over
// SosiCurveSettings (counts 2 to 10000, radius limit 0 to 10000); false when cancelled.
bool AskCurveSegmentation(SOSIFileCls& importer);

// The settings of "SOSI OBJECT" that the object mode offers and remembers, by parameter name.
struct SosiObjectSettingsRec {
    MV_String stile = MV_String("POLYLINE");
    MV_String dato = MV_String("");
    MV_String OBJECTTYPE = MV_String("");
    bool show_2D = true;
    Int16 gs_cont_pen = 4;
    Int16 gs_fill_pen = 4;
    Int16 gs_back_pen = 19;
    Int16 gs_fill_type = 65;
    MV_String gs_detlevel_3D = MV_String("Wireframe 3D model");
    MV_String top_surface_style = MV_String("All Ridges Sharp");
    double offset_inferiore = 0.0;
    Int16 penna_3D = 1;
    Int16 top_material = 18;
    Int16 side_material = 18;
    Int16 bottom_material = 18;
    bool gs_shadow = false;
    bool use_1_material = false;
};
extern SosiObjectSettingsRec SosiObjectSettings;

// The object tool's settings dialog on "SOSI OBJECT" with SosiObjectSettings; on OK the settings
// hold what the user set and the part is the object tool's default. Another part chosen: message
// 70 and the dialog again. False on cancel (no message) or a failure (message 10).
bool SosiAskObjectSettings(SOSIFileCls& importer);

// The arc's point at angle t (rotation applied when 1e-7 or more).
void ArcPointAtAngle(const MV_Arc& arc, API_Coord& point, double t);
// N + 1 points (N = 36) in equal steps from the begin angle, z 0.
void SosiTessellateArcEven(const MV_Arc& arc, MV_List<API_Coord3D>& points);
// The begin point, the grid angles strictly between begin and end, the end point, z 0; none
// when a count is below 1 or the limit not above 0.
void SosiTessellateArcGrid(const MV_Arc& arc, MV_List<API_Coord3D>& points,
                           const SosiCurveSettingsRec& settings);

// The 4-value rows of a coordinate list: x, y less the import offset, z, mark.
void SosiObjectRows(const MV_List<API_Coord3D>& points, MV_List<MV_Coord3DLong>& rows);
// Whether regularising changes the outline; an outline that is no polygon (open, or too short)
// is irregular. False when the host cannot regularise it.
bool SosiOutlineIsIrregular(const MV_List<MV_Coord3DLong>& rows, bool* irregular);
// "XYZ" to (direction 0) or from (1) the rows; false on a failure.
bool ExchangeXYZArray(LPParamList& params, MV_List<MV_Coord3DLong>& rows, Int32 direction);
// Places one "SOSI OBJECT" through the points; *created set when it was made. False when it
// could not be: no points, no object defaults, a parameter missing, or the host refused it.
bool SosiPlaceObject(SOSIFileCls& importer, const MV_List<API_Coord3D>& points,
                     const MV_String& typeName, bool* created);
// The object record of the object mode from the host's object defaults; false without them.
bool SosiPrepareObjectRecord(SOSIFileCls& importer);
