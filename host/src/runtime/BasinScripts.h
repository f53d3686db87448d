// host/src/runtime/BasinScripts.h - the routines of the basin parts (BasinScripts.cpp).
#pragma once

#include "Contours.h"
#include "PartRuntime.h"

#include <vector>

namespace StandIn {

// One region of a plan: its outer ring (counter-clockwise) and its holes (clockwise), rings
// without a closing repeat.
using PlanRegion = std::vector<std::vector<API_Coord>>;

// The regions of the surface that lie below the level (ground at the level is not below),
// closed along the surface's boundary, islands as holes; regions that meet at a single point
// are separate regions.
std::vector<PlanRegion> RegionsBelowLevel(const ContourSurface& surface, double level);

// GX3_BasinBuilder ("basin_builder"): in plan, the regions of the top surface of the model
// named by "macro_name" that lie below "livello", as fills.
bool BasinBuilder2D(const PartContext& context, Drawing2D* out, std::string* error);
// GX3_BASIN ("basin"): the perimeter filled (or outlined), and the water prism under the level.
bool Basin2D(const PartContext& context, Drawing2D* out, std::string* error);
bool Basin3D(const PartContext& context, PartModel* out, std::string* error);

}  // namespace StandIn
