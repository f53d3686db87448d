// import/SosiBuild.h - the host elements of one assembled SOSI object.
//
// By geometry code and mode: points become hotspots (tagged survey points in terrain mode),
// swarms untagged hotspots, lines lines or polylines, contour curves (KURVE) survey points with
// break lines in terrain mode and polylines in the drawing, arcs and circles arc and circle
// elements, Bezier curves splines, texts text elements and surfaces one hatch per ring. In
// object mode lines, curves, arcs, circles, Bezier curves and rings become "SOSI OBJECT" parts
// (SosiPlace.h) and points, swarms and texts are skipped. Every coordinate is placed less the
// import offset (z as it is); with a limited import, points outside the area are skipped one by
// one for points and swarms, whole objects for the other kinds, and from the first ring outside
// for surfaces. An object without a coordinate to build from creates nothing and is counted.
#pragma once

#include "SosiFile.h"

#include <vector>

// The element records one creation fills once and copies for every element it makes.
struct SosiElementDefaults {
    API_Element hotspot{};
    API_Element line{};
    API_Element arc{};
    API_Element circle{};
    API_Element text{};
    API_Element polyline{};
    API_Element spline{};
    API_Element hatch{};
    Int16 lineType = 0;   // the plain lines' line type (break segments take the type's own)
    bool created = false; // something was made
};

// The host's defaults of the eight element types, on the current story in terrain and object
// mode; false when the host has no defaults for one of them.
bool SosiPrepareElementDefaults(SOSIFileCls& importer, SosiElementDefaults& defaults);
// Builds object index of importer.objects; false when the host refused an element or object.
bool SosiCreateObject(SOSIFileCls& importer, SosiElementDefaults& defaults, Int32 index);

// At least 4 points, the last equal to the first within 1e-7 in x, y and z.
bool SosiIsClosedCurve(const MV_List<API_Coord3D>& points);
// The texts as one UTF-8 content joined with "\r\n" (terminated) and the byte offset of each
// line's start in it; false when memory ran out.
bool SosiTextContent(const MV_List<MV_String>& texts, std::vector<char>& content,
                     std::vector<Int16>& lineStarts);
// The direction of a text with three or more coordinates: from the third to the second, in
// [0, 2 pi); 0 for fewer, or when both differences are below 1e-5.
double SosiTextAngle(const MV_List<API_Coord3D>& points);
