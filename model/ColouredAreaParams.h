// model/ColouredAreaParams.h - the coloured area's polygons, and the take-over of an old
// object's parameters by its replacement.
//
// A coloured area holds several polygons in one object, each with its own fill, pens, material
// and level difference, stored as parallel array parameters. When the contour-lines or the
// coloured-area tool replaces an object, the new one takes over every parameter of the old one
// that the add-on does not set itself, by name and kind.
#pragma once

#include "ArrayParams.h"

// One polygon of a coloured area.
struct PaintInfo {
    MV_List<MV_CoordLong> points;
    Int16 fill = 0;
    Int16 pen = 0;
    Int16 fillPen = 0;
    Int16 fillBackgroundPen = 0;
    Int16 material = 0;
    double levelDifference = 0.0;
};

// Direction 1 writes the polygons, 0 empties the list and reads them. A read that fails leaves
// the list empty. Stored value arrays shorter than the polygon count give 0 for the missing
// values; a polygon's points are never more than its stored row holds.
bool ExchangePaintPolygons(PaintLP& lp, MV_List<PaintInfo>& polygons, Int16 direction);

// Copy every parameter of source into target except the fixed ones of the class (and, unless
// skipQuantities, the quantity table first). False at the first parameter that cannot be read
// or written; those copied before it stay copied.
bool CopyContourLineParams(ContourLineLP& source, ContourLineLP& target, bool skipQuantities);
bool CopyPaintParams(PaintLP& source, PaintLP& target);

