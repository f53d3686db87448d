// host/testing/StandInPlan.h - the floor plan as the host shows it, as an SVG picture.
//
// The elements of the window in front (the floor plan's current story, or a section or
// worksheet window's database; the 3D window draws the floor plan) on shown layers, in the host's order with
// fills and mesh areas below the rest: fills with their outlines, lines, arcs, polylines,
// hotspots, texts (at 1:100), meshes with their outline, their level lines and (when the mesh
// shows them) their triangles, objects as the part runtime draws their symbols (boxes for
// parts without a 2D script), and a scale bar. Coordinates are moved to the drawing's box, so
// projected coordinates draw as well as small ones; the root element's data-origin-x and
// data-origin-y give the plan point of the picture's (0, 0), y growing downwards in the picture.
// Each element is a group with its type as class and its GUID as id; an object's group names
// its part in data-part.
//
// The 3D window's model as a picture: the bodies of the elements the 3D window shows (with
// their solid links applied) in a parallel view from the azimuth (degrees clockwise from north:
// 0 looks from the north, 90 from the east, 180 from the south) and the elevation above the
// horizon (degrees, -90 to 90; at 90 the view looks straight down, north up from azimuth 180),
// heights multiplied by the exaggeration. Hidden surfaces are removed; each polygon is
// flat-shaded in its material's surface colour (neutral grey for material 0 and unknown ones)
// under a light from the viewer's upper left, on a light background (244, 246, 248); the
// model's box fills the picture up to a margin of 8% of its shorter side. A north arrow stands
// in the top right corner. An empty view gives the background and the arrow.
#pragma once

#include "HostTypes.h"

#include <string>
#include <vector>

namespace StandIn {

std::string PlanPicture();
// False with a message when the file cannot be written.
bool WritePlanPicture(const std::string& path, std::string* error);

struct View3DSettings {
    double azimuth = 210.0;
    double elevation = 30.0;
    double exaggeration = 1.0;
    Int32 width = 1200;
    Int32 height = 900;
};
// RGB pixels, row by row from the top; false with a message for settings out of range
// (sides from 16 to 8192 pixels, exaggeration above 0) or a body that fails.
bool View3DPicture(const View3DSettings& settings, std::vector<UInt8>* rgb, std::string* error);
// The picture as a PNG file; false with a message also when the file cannot be written.
bool WriteView3DPicture(const std::string& path, const View3DSettings& settings,
                        std::string* error);

}  // namespace StandIn
