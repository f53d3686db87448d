// site/GravityCls.h - the gravity tool: objects placed at, or dropped onto, the terrain.
//
// Placing: after the host's object settings, each click makes a copy of the set-up object on
// the terrain's story, its level the terrain's height under the click less that story's level
// (one undo step per object). Dropping: each selected object or lamp whose position lies inside
// a terrain's outline (the first terrain collected that holds it) gets the level of that
// terrain's height less its own story's level, all in one undo step; those over no terrain stay
// as they are.
#pragma once

#include "common/Poly.h"
#include "terrain/ToolBase.h"

class GravityCls : public BaseCls {
public:
    MV_List<API_Element> terrains;     // every terrain mesh, in collection order
    MV_List<Int32> terrainIndex;       // per element: the index of its terrain, -1 for none
    MV_List<double> heights;           // per element: the terrain's height under it
    MV_Poly terrainOutline;            // of the terrain loaded for placing

    // Tool operations (message numbers); terrain may be null.
    Int32 GravityPlaceObjects(const API_Element* terrain);
    Int32 GravityDropSelected(const MV_List<API_Element>& elements);

    // One placement at the clicked point (inside the caller's undoable step): true when the
    // object was made; false, with nothing made, for a point off the loaded terrain.
    bool PlaceGravityObjectAt(API_Coord point, const API_Element* terrain,
                              const API_Element& object, const API_ElementMemo& memo);
    // The levels of the elements set from the heights; true when every element was handled.
    bool ApplyGravityHeights(const MV_List<API_Element>& elements);
    bool FindTerrainUnderElements(const MV_List<API_Element>& elements);
    bool ComputeGravityHeights(const MV_List<API_Element>& elements);
};
