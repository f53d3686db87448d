// site/CameraCls.cpp - construction and release of the camera-path tool class.
#include "CameraCls.h"

CameraCls::CameraCls()
{
    positions.Clear();
    positionFlags.Clear();
}

CameraCls::~CameraCls()
{
    positions.Clear();
    positionFlags.Clear();
}
