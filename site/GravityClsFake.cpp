// site/GravityClsFake.cpp - fakes of the operations of site/GravityCls.h: each records its call
// (common/FakeCalls.h) and answers the number set for it. The real code of the gravity tool replaces them and deletes this file.
#include "GravityCls.h"

#include "common/FakeCalls.h"

Int32 GravityCls::GravityPlaceObjects(const API_Element* terrain)
{
    return RecordFake("GravityPlaceObjects", terrain);
}

Int32 GravityCls::GravityDropSelected(const MV_List<API_Element>& elements)
{
    return RecordFake("GravityDropSelected", nullptr, elements);
}
