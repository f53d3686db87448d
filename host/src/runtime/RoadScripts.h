// host/src/runtime/RoadScripts.h - the routines of the road and sidewalk parts (RoadScripts.cpp).
#pragma once

#include "PartRuntime.h"

namespace StandIn {

// GX3_ROAD ("road") and GX3_SIDEWALK ("sidewalk"): the strip's outline in plan, and by
// "operatore" the cut, fill or result solid.
bool Road2D(const PartContext& context, Drawing2D* out, std::string* error);
bool Road3D(const PartContext& context, PartModel* out, std::string* error);
bool Sidewalk3D(const PartContext& context, PartModel* out, std::string* error);

}  // namespace StandIn
