// terrain/ContourLineCls.h - the contour-lines tool class.
//
// Holds the tool's contour settings (all zero at construction: the command fills them from the
// terrain's object or the contour section), the contour-altitude record with its change flags,
// and the terrain's contour-lines objects.
#pragma once

#include "ToolBase.h"

#include "model/SettingsRecords.h"

class ContourLineCls : public BaseCls {
public:
    ContourSettings settings;
    UInt8 changed[27] = {};                 // one per settings index 0 to 26
    ContourAltitudeSettings altitude;
    UInt8 altitudeChanged[5] = {};
    MV_List<API_Element> objects;           // the terrain's contour-lines objects
    Int16 gradient = 0;
    Int16 loadedGradient = 0;
    bool showsContourLines = false;
    API_Guid placedGuid = {};
};
