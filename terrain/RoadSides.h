// terrain/RoadSides.h - the two long sides of a road or sidewalk laid on a fill: its two end
// sides picked by clicks, the outline split at them, and outline lists rebuilt from an edge
// path through a temporary fill.
//
// Side indices count from 1: first in the outline's segment list, then in its Prim list.
// Messages go through the caller's showMessage (the terrain layer does not see the shell).
#pragma once

#include "terrain/ToolBase.h"

#include "HostElements.h"

// Message numbers of the side picking.
constexpr Int32 MessageOuterPolygonOnly = 20;
constexpr Int32 MessageLineNotArc = 21;
constexpr Int32 MessageOtherSegment = 22;
constexpr Int32 MessageOnSelectedFill = 23;
constexpr Int32 MessageNotAdjacent = 24;

// Prompt entries of the side picking.
constexpr Int16 FirstSidePrompt = 3;
constexpr Int16 LastSidePrompt = 4;

using SideMessageProc = void (*)(Int32 message);

// Asks for the first and then the last side with the host's point input, repeating the prompt
// after each refused click; the two sides become positions in the road's Prim list. False on
// cancel or failed input, or when a side is no Prim of the outline.
bool PickFirstAndLastSide(BaseRSWCls& road, SideMessageProc showMessage);
// The segment of the road's outline under the point: the first that begins at it, else the
// first it lies on (an end point is left to the next segment). Found: the neighbour gets the
// input element's GUID and the index, and the first (or last) side index is stored. Not found
// (or, for the last side, the first side again): message 23 (22), false.
bool FindFirstSideAtPoint(BaseRSWCls& road, API_Coord point, API_Neig& neig,
                          SideMessageProc showMessage);
bool FindLastSideAtPoint(BaseRSWCls& road, API_Coord point, API_Neig& neig,
                         SideMessageProc showMessage);
// Splits the road's closed Prim outline at its first and last side (positions, not adjacent)
// into the first side points (end of the first side to start of the last) and the second (end
// of the last side to start of the first), arc midpoints with code 2. The Prim list keeps the
// second side's Prims. True.
bool BuildSidesFromOutline(BaseRSWCls& road);
// The road's edge list as a temporary fill on the story, read back into the outline lists
// (first contour, with arcs) and deleted again. False when the fill cannot be made or read.
bool RebuildPrimsViaHatch(BaseRSWCls& road, Int16 story);
