// site/GravityCls.h - the gravity tool class.
#pragma once

#include "terrain/ToolBase.h"

class GravityCls : public BaseCls {
public:
    // Tool operations (message numbers); terrain may be null.
    Int32 GravityPlaceObjects(const API_Element* terrain);
    Int32 GravityDropSelected(const MV_List<API_Element>& elements);
};
