// host/src/runtime/WallScripts.h - the routine of the wall part (WallScripts.cpp).
#pragma once

#include "PartRuntime.h"

namespace StandIn {

// GX3_WALL ("wall"): the wall's footprint in plan, its body in 3D.
bool Wall2D(const PartContext& context, Drawing2D* out, std::string* error);
bool Wall3D(const PartContext& context, PartModel* out, std::string* error);

}  // namespace StandIn
