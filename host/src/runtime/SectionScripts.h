// host/src/runtime/SectionScripts.h - the longitudinal profile a road section object of the
// road part ("sezione" not 0) draws in plan (SectionScripts.cpp).
#pragma once

#include "PartRuntime.h"

namespace StandIn {

bool RoadSection2D(const PartContext& context, Drawing2D* out, std::string* error);

}  // namespace StandIn
