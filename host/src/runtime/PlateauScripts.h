// host/src/runtime/PlateauScripts.h - the routines of the plateau parts (PlateauScripts.cpp).
#pragma once

#include "PartRuntime.h"

namespace StandIn {

// GX3_PLATEAU ("plateau") and GX3_SLOPED_PLATEAU ("sloped_plateau"): the outline in plan, and
// by "operatore" the cut, fill or result solid.
bool Plateau2D(const PartContext& context, Drawing2D* out, std::string* error);
bool Plateau3D(const PartContext& context, PartModel* out, std::string* error);
bool SlopedPlateau3D(const PartContext& context, PartModel* out, std::string* error);

}  // namespace StandIn
