// model/ModelClasses.h - model state that lives as long as the add-on: the SOSI object defaults.
//
// SosiObjectDefaults holds the values the SOSI object import writes into the parameters of its
// object library part and keeps between imports; each field is named after its parameter.
#pragma once

#include "common/MVString.h"

struct SosiObjectDefaultsRec {
    MV_String stile;               // "stile": "POLYLINE"
    MV_String dato;                // "dato": empty
    MV_String objectType;          // "OBJECTTYPE": empty
    UInt8 show2D = 1;              // "show_2D"
    UInt16 contourPen = 4;         // "gs_cont_pen"
    UInt16 fillPen = 4;            // "gs_fill_pen"
    UInt16 backPen = 19;           // "gs_back_pen"
    UInt16 fillType = 65;          // "gs_fill_type"
    MV_String detailLevel3D;       // "gs_detlevel_3D": "Wireframe 3D model"
    MV_String topSurfaceStyle;     // "top_surface_style": "All Ridges Sharp"
    double bottomOffset = 0.0;     // "offset_inferiore"
    UInt16 pen3D = 1;              // "penna_3D"
    UInt16 topMaterial = 18;       // "top_material"
    UInt16 sideMaterial = 18;      // "side_material"
    UInt16 bottomMaterial = 18;    // "bottom_material"
    UInt8 shadow = 0;              // "gs_shadow"
    UInt8 useOneMaterial = 0;      // "use_1_material"
};
extern SosiObjectDefaultsRec SosiObjectDefaults;

// Sets SosiObjectDefaults to its default values; run at initialisation and at release.
void ResetSosiObjectDefaults();
