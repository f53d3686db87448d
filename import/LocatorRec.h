// import/LocatorRec.h - the options of the coordinate-locator command.
#pragma once

#include "common/MVString.h"

struct LocatorRec {
    double originX = 0.0;
    double originY = 0.0;
    double originZ = 0.0;
    double markerSize = 0.0;
    MV_String font;
    UInt16 contourPen = 0;
    double fontSize = 0.0;
    UInt16 textPen = 0;
    MV_String style;
};
