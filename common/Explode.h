// common/Explode.h - an element's 2D shape taken apart into lists of simple records.
//
// The host streams the shape's primitives to ExplodeShapePrimitive, which files each one into
// the lists of the current target: the most recently constructed MV_Explode, until any is
// destroyed. Every record starts with the element type, its record kind (the primitive kind
// plus one; 7 for triangle sides, 8 for polygon edges) and its group code (1 inside a fill, 2
// in a fill's contour, 3 in a group's members, 4 in an object's symbol, else 0). Polygons keep
// their arrays in the shared lists, from the indices their records give.
#pragma once

#include "common/MVList.h"
#include "common/MVString.h"

#include "HostElements.h"

struct MV_Explode_Hotspot {
    Int32 elementType;
    Int32 kind;
    Int32 group;
    API_ShapePrimPoint prim;
};
struct MV_Explode_Point {
    Int32 elementType;
    Int32 kind;
    Int32 group;
    API_ShapePrimPoint prim;
};
struct MV_Explode_Line {
    Int32 elementType;
    Int32 kind;
    Int32 group;
    API_ShapePrimLine prim;
    UInt8 flag;
};
// Begin and end angles run counter-clockwise.
struct MV_Explode_Arc {
    Int32 elementType;
    Int32 kind;
    Int32 group;
    API_ShapePrimArc prim;
    UInt8 flag;
};
struct MV_Explode_Text {
    Int32 elementType = 0;
    Int32 kind = 0;
    Int32 group = 0;
    API_ShapePrimText prim{};
    MV_String text;
};
struct MV_Explode_PLine {
    Int32 elementType;
    Int32 kind;
    Int32 group;
    API_ShapePrimPolyLine prim;
    UInt8 flag;
    Int32 firstCoord;  // in polylineCoords
};
struct MV_Explode_Poly {
    Int32 elementType;
    Int32 kind;
    Int32 group;
    API_ShapePrimPolygon prim;
    UInt8 groupRecord[152];  // the fill group's record when the polygon arrived
    Int32 firstCoord;        // in polyCoords: nCoords + 1 entries, entry 0 included
    Int32 firstContourEnd;   // in polyContourEnds: nSubPolys + 1 entries
    Int32 firstArc;          // in polyArcs: nArcs entries
};

class MV_Explode {
public:
    Int32 elementType = 0;     // of the element being exploded, 0 outside an explosion
    UInt8 groupFlags[4] = {};  // fill, contour, symbol, members
    UInt8 groupRecord[152] = {};
    MV_List<MV_Explode_Hotspot> hotspots;  // never filled
    MV_List<MV_Explode_Point> points;
    MV_List<MV_Explode_Line> lines;
    MV_List<MV_Explode_Arc> arcs;
    MV_List<MV_Explode_Text> texts;
    MV_List<MV_Explode_PLine> polylines;
    MV_List<MV_Explode_Poly> polygons;
    MV_List<API_Coord> polyCoords;
    MV_List<long> polyContourEnds;
    MV_List<API_PolyArc> polyArcs;
    MV_List<API_Coord> polylineCoords;
    bool explodePolygonEdges = false;  // also file each polygon edge as a line or arc
    bool enableHotspots = true;        // never consulted
    bool enablePoints = true;
    bool enableLines = true;
    bool enableArcs = true;
    bool enableTexts = true;
    bool enablePolylines = true;
    bool enableTriangles = true;
    bool enablePolygons = true;

    // Becomes the current target.
    MV_Explode();
    // Leaves no current target.
    ~MV_Explode();
    MV_Explode(const MV_Explode&) = delete;
    MV_Explode& operator=(const MV_Explode&) = delete;

    // Empties the lists and resets the state, flags and switches.
    void Clear();
    // Streams the element's shape into the current target; the host's answer is not examined.
    void ExplodeElement(const API_Elem_Head& head);

    // 1 fill, 2 contour, 3 members, 4 symbol, 0 none, by the order of the flags.
    Int32 GroupCode() const;
};

// The host's callback: files the primitive into the current target; always answers 0.
GSErrCode ExplodeShapePrimitive(const API_ShapePrim* prim, const void* par1, const void* par2,
                                const void* par3);
