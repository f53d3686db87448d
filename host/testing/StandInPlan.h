// host/testing/StandInPlan.h - the floor plan as the host shows it, as an SVG picture.
//
// The elements of the floor plan's current story on shown layers, in the host's order with
// fills and mesh areas below the rest: fills with their outlines, lines, arcs, polylines,
// hotspots, texts (at 1:100), meshes with their outline, their level lines and (when the mesh
// shows them) their triangles, objects as the part runtime draws their symbols (boxes for
// parts without a 2D script), and a scale bar. Coordinates are moved to the drawing's box, so
// projected coordinates draw as well as small ones; the root element's data-origin-x and
// data-origin-y give the plan point of the picture's (0, 0), y growing downwards in the picture.
// Each element is a group with its type as class and its GUID as id; an object's group names
// its part in data-part.
#pragma once

#include <string>

namespace StandIn {

std::string PlanPicture();
// False with a message when the file cannot be written.
bool WritePlanPicture(const std::string& path, std::string* error);

}  // namespace StandIn
