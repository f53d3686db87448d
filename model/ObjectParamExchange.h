// model/ObjectParamExchange.h - settings of the terrain-analysis and furnishing objects to and
// from their parameters.
//
// The contour-lines object, the slope-range object, the level and point markers and the
// coloured area, each exchanged as the earthworks objects are (ParamExchange.h): direction 1
// writes, 0 reads and changes the record only when every parameter was read; font names are
// checked after reading. The coloured area's polygons are in ColouredAreaParams.h.
#pragma once

#include "ParamExchange.h"

bool ExchangeContourLineParams(ContourLineLP& lp, ContourSettings& settings, Int16 direction);
bool ExchangeSlopeRangeParams(SlopeRangeLP& lp, SlopeRangeSettings& settings, UInt8 direction);
// A level marker.
bool ExchangeMarkerParams(MarkerLP& lp, MarkerSettings& settings, Int16 direction);
// A point marker. Writing also stores the negated import offset, by which imported survey
// coordinates are shifted, in "icsy_offset" and "ipsy_offset"; reading leaves both alone.
bool ExchangeMarkerPtParams(MarkerPtLP& lp, MarkerSettings& settings, Int16 direction,
                            const API_Coord& importOffset);
bool ExchangePaintParams(PaintLP& lp, ColouredAreaSettings& settings, Int16 direction);
