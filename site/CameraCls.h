// site/CameraCls.h - the camera-path tool class.
#pragma once

#include "terrain/ToolBase.h"

class CameraCls : public BaseCls {
public:
    double spacing = 0.1;                // set by the camera dialogs
    double value = 0.0;
    Int16 value16 = 0;
    MV_List<API_Coord3D> positions;      // camera positions
    MV_List<bool> positionFlags;         // one per position

    CameraCls();
    ~CameraCls() override;

    // Tool operation (message number).
    Int32 DoCamera(const API_Element& polyline, const API_Element& terrain);
};
