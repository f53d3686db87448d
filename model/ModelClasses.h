// model/ModelClasses.h - construction state of the model classes that lives as long as the add-on.
#pragma once

#include "common/MVString.h"

// Parameter defaults of the SOSI object import.
struct SosiObjectDefaultsRec {
    MV_String objectKind;   // "POLYLINE"
    MV_String modelKind;    // "Wireframe 3D model"
    MV_String ridgeKind;    // "All Ridges Sharp"
};
extern SosiObjectDefaultsRec SosiObjectDefaults;

// Restores SosiObjectDefaults to the values it is built with.
void ResetSosiObjectDefaults();
