// terrain/FloorPlanScope.h - the floor-plan database made current for the length of a scope
// when the 3D window is in front, and the 3D database current again when it ends, on every path.
#pragma once

#include "model/SiteObjectHelpers.h"

class FloorPlanScope {
public:
    FloorPlanScope()
        : in3D_(IsModelWindowCurrent()), ok_(!in3D_ || SwitchDatabase(APIDb_FloorPlanID))
    {
    }
    ~FloorPlanScope()
    {
        if (in3D_ && ok_)
            SwitchDatabase(APIDb_3DModelID);
    }
    FloorPlanScope(const FloorPlanScope&) = delete;
    FloorPlanScope& operator=(const FloorPlanScope&) = delete;
    // False when the switch was refused.
    bool ok() const { return ok_; }

private:
    bool in3D_;
    bool ok_;
};
