// host/src/runtime/PaintScripts.h - the routines of the coloured-area part (PaintScripts.cpp).
#pragma once

#include "PartModel.h"
#include "PartRuntime.h"

#include <array>
#include <vector>

namespace StandIn {

// One polygon of GX3_PAINTER: its contours (closed, the first the outer one, the others its
// holes) in the object's own coordinates, and its attributes.
struct PaintPolygon {
    std::vector<std::vector<API_Coord>> contours;
    Int16 fill = 0, pen = 0, fillPen = 0, backgroundPen = 0, material = 0;
    double levelDifference = 0.0;
};
// The polygons of "nodes" (points per polygon) and "coordinates" (row j: polygon j's points,
// x, y and code each; code -1 ends a contour) with their attribute arrays; false with *error
// for arrays that do not agree or values that are not finite.
bool ReadPaintPolygons(const ScriptParams& p, std::vector<PaintPolygon>* out, std::string* error);

// The polygon draped on the ground's triangles (corners counter-clockwise seen from above; others
// are skipped): its part over each triangle, in the triangle's plane raised by lift, as top
// triangles in the polygon's material appended to out. False when the polygon cannot be
// triangulated (contours that cross, nothing inside).
bool DrapePolygon(const PaintPolygon& polygon,
                  const std::vector<std::array<API_Coord3D, 3>>& ground, double lift,
                  ModelBody* out);

// GX3_PAINTER ("painter"): with "show_2d" each polygon filled with its fill type ("retino"), fill
// pen ("penna_retino"), background pen ("sfondo_retino") and contour pen ("penna"), holes left
// open. In 3D the top surface of the terrain model named by "macro_name" clipped to each
// polygon (holes cut out), lifted by "offset_Z" plus the polygon's "dislivello", in its "mat".
// An empty "macro_name" (a copy no longer linked) models nothing.
bool Painter2D(const PartContext& context, Drawing2D* out, std::string* error);
bool Painter3D(const PartContext& context, PartModel* out, std::string* error);

}  // namespace StandIn
