// host/src/runtime/RetainingWallScripts.h - the routine of the retaining wall part
// (RetainingWallScripts.cpp).
#pragma once

#include "PartRuntime.h"

namespace StandIn {

// GX3_RETAINING_WALL ("retaining_wall"): the band between its two faces in plan, and the solid
// between them from below the terrain up to the faces' heights plus the wall's height.
bool RetainingWall2D(const PartContext& context, Drawing2D* out, std::string* error);
bool RetainingWall3D(const PartContext& context, PartModel* out, std::string* error);

// The obstacles of a road or plateau part in its plan: with "show_2D_obs" 1 each polygon of
// "nodi_ostacoli" / "ostacolo" (its nodes in the part's frame) as a polyline of pen "penna_obs"
// and line type "tlinea_obs"; with "cancella_obs" 1 every node as a clickable point whose index
// counts all polygons' nodes from 1. Arrays that do not hold what the counts say draw nothing.
void ObstacleLines(const ScriptParams& p, Drawing2D* out);

}  // namespace StandIn
