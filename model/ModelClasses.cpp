// model/ModelClasses.cpp - the SOSI object import defaults.
//
// Only the three texts are kept so far; pens, materials and flags join them with the importer.
#include "ModelClasses.h"

namespace {

SosiObjectDefaultsRec MakeSosiObjectDefaults()
{
    SosiObjectDefaultsRec defaults;
    defaults.objectKind = MV_String("POLYLINE", MV_EncodingSystem);
    defaults.modelKind = MV_String("Wireframe 3D model", MV_EncodingSystem);
    defaults.ridgeKind = MV_String("All Ridges Sharp", MV_EncodingSystem);
    return defaults;
}

}  // namespace

SosiObjectDefaultsRec SosiObjectDefaults = MakeSosiObjectDefaults();

void ResetSosiObjectDefaults()
{
    SosiObjectDefaults = MakeSosiObjectDefaults();
}
