// model/ModelClasses.cpp - the SOSI object import defaults.
#include "ModelClasses.h"

// Keeps the import defaults in one global record, whose numbers are set at construction but whose
// three default texts wait for ResetSosiObjectDefaults.
SosiObjectDefaultsRec SosiObjectDefaults;

void ResetSosiObjectDefaults()
{
    SosiObjectDefaults = SosiObjectDefaultsRec();
    SosiObjectDefaults.stile = MV_String("POLYLINE", MV_EncodingSystem);
    SosiObjectDefaults.detailLevel3D = MV_String("Wireframe 3D model", MV_EncodingSystem);
    SosiObjectDefaults.topSurfaceStyle = MV_String("All Ridges Sharp", MV_EncodingSystem);
}
