// site/CameraClsFake.cpp - fakes of the operations of site/CameraCls.h: each records its call
// (common/FakeCalls.h) and answers the number set for it. The real code of the camera path replaces them and deletes this file.
#include "CameraCls.h"

#include "common/FakeCalls.h"

Int32 CameraCls::DoCamera(const API_Element& polyline, const API_Element& terrain)
{
    return RecordFake("DoCamera", &terrain, polyline);
}
