// host/src/runtime/MarkerScripts.h - the plan symbols of the level and point markers
// (MarkerScripts.cpp).
#pragma once

#include "PartRuntime.h"

namespace StandIn {

bool LevelMarker2D(const PartContext& context, Drawing2D* out, std::string* error);
bool PointMarker2D(const PartContext& context, Drawing2D* out, std::string* error);

}  // namespace StandIn
