// model/ArrayParams.h - the site objects' array parameters to and from record lists.
//
// One function per array parameter (two for the pairs that go together): outlines, paths,
// obstacle and painted-area polygons, marker lists, colour tables and quantity tables. Cells
// travel row by row; coded points are stored as (x, y, code), (x, y, code, z) or plain (x, y, z)
// rows, and a code read back is truncated toward zero. Direction 1 writes the caller's data,
// any other value reads it; readers append to the caller's lists, a failure returns false and
// leaves what was appended before. Writing an empty list stores a 1 x 1 array holding 0 (or one
// empty text).
//
// Stored arrays may have been edited by the user: every reader takes only cells that are
// there. A fixed-size array with too few cells fails the read and changes nothing; a padded
// reader never takes more points than the array holds and lowers the counts it returns to the
// points it appended.
#pragma once

#include "ParamNames.h"
#include "SettingsRecords.h"

#include "common/MVList.h"
#include "common/Poly.h"

// One row of a terrain's quantity table: cut, fill and result volume, the object's short
// identifier (8-bit text of at most 15 characters) and its name.
struct CalculationVolume {
    double cut = 0.0;
    double fill = 0.0;
    double result = 0.0;
    char identifier[16] = {};
    MV_String name;
};

// The row's identifier from the text: its first 15 characters in the system code page.
void SetVolumeIdentifier(char (&identifier)[16], const MV_String& text);

// "quantita" (cut, fill) and "identificatori" (name, identifier), n x 2 each. Writing an
// empty list stores one row of zeros and empty texts; reading empties the list first.
bool ExchangeQuantityArrays(ContourLineLP& lp, MV_List<CalculationVolume>& volumes,
                            Int16 direction);

// "XYZ_mask": row r holds point r of each list (x, y, z), (0, 0, 0) where a list is shorter.
bool WriteSlopeRangeMask(SlopeRangeLP& lp, const MV_List<MV_List<API_Coord3D>>& lists);
bool WriteSlopeRangeIndices(SlopeRangeLP& lp, MV_List<Int32>& indices);
bool WriteSlopeRangeSlopes(SlopeRangeLP& lp, MV_List<double>& slopes);

bool ExchangeMarkerCoordinates(MarkerPtLP& lp, MV_List<API_Coord3D>& points, Int16 direction);
bool ExchangeMarkerCodes(MarkerPtLP& lp, MV_List<MV_String>& codes, Int16 direction);
bool ExchangeMarkerComments(MarkerPtLP& lp, MV_List<MV_String>& comments, Int16 direction);
// The levels with the array's dimensions: given by the caller when writing, returned when
// reading.
bool ExchangeMarkerLevels(MarkerLP& lp, MV_List<double>& levels, Int32& rows, Int32& columns,
                          Int16 direction);
bool ExchangeMarkerPointRef(MarkerLP& lp, API_Coord& point, Int16 direction);
bool ExchangePaintOrigin(PaintLP& lp, API_Coord& point, Int16 direction);

// "nodes" (point count per polygon) and "coordinates" (row j: polygon j's points, padded).
bool ExchangePaintNodes(PaintLP& lp, MV_List<Int32>& counts, MV_List<MV_CoordLong>& points,
                        Int16 direction);
bool ExchangeObstacleOriginal(ObstacleLP& lp, MV_List<MV_CoordLong>& points, Int16 direction);
// "nodi_ostacoli" (point count per obstacle) and "ostacolo" (row r: point r of every obstacle,
// padded); a single count 0 stands for no obstacles.
bool ExchangeObstacleNodes(BaseIDLP& lp, MV_List<Int32>& counts, MV_List<MV_CoordLong>& points,
                           Int16 direction);
// "cuts_enne" (the two counts) and "cuts_node" (row r: point r of a, then of b, padded).
bool WriteCutNodes(BaseIDLP& lp, const MV_List<MV_CoordLong>& a, const MV_List<MV_CoordLong>& b);

bool ExchangePerimeterBase(BaseIDLP& lp, MV_List<MV_Coord3DLong>& points, Int16 direction);
bool ExchangePerimeterLeft(BaseIDLP& lp, MV_List<MV_Coord3DLong>& points, Int16 direction);
bool ExchangePerimeterRight(BaseIDLP& lp, MV_List<MV_Coord3DLong>& points, Int16 direction);
bool ExchangeBasinPerimeter(BasinLP& lp, MV_List<MV_CoordLong>& points, Int16 direction);
bool ExchangeRoadLeft(RoadLP& lp, MV_List<API_Coord3D>& points, Int16 direction);
bool ExchangeRoadRight(RoadLP& lp, MV_List<API_Coord3D>& points, Int16 direction);

// Four colours as the rows of a 4 x 3 array (red, green, blue).
bool ExchangeContourColours(ContourLineLP& lp, SettingsColour& c1, SettingsColour& c2,
                            SettingsColour& c3, SettingsColour& c4, Int16 direction);
bool ExchangeDepthColoursPref(PrefsLP& lp, SettingsColour& c1, SettingsColour& c2,
                              SettingsColour& c3, SettingsColour& c4, Int16 direction);
