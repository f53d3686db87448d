// host/src/runtime/BuildingScripts.h - the routine of the building pad part (BuildingScripts.cpp).
#pragma once

#include "PartRuntime.h"

namespace StandIn {

// GX3_BUILDING ("building"): the footprint filled in plan, the pad with its roof in 3D.
bool Building2D(const PartContext& context, Drawing2D* out, std::string* error);
bool Building3D(const PartContext& context, PartModel* out, std::string* error);

}  // namespace StandIn
