// terrain/PolygonHeights.h - the first contour of a fill as a closed point list, its corners
// reduced to those on survey points, and a new fill made from a point list.
//
// A survey point is a hotspot that passes the host's filter with no flags, can be read and
// carries a tag of kind 1. A closed list repeats its first point at the end. The fill creation
// belongs inside the caller's undoable step; nothing here shows a message.
#pragma once

#include "common/MVList.h"
#include "common/MVString.h"

#include "HostElements.h"

#include <vector>

// The attributes of a new fill: the story and layer, the contour and fill pens, the fill and
// the contour line type, and the element ID text.
struct HatchAttributes {
    Int16 story = 0;
    Int16 layer = 1;
    Int16 contourPen = 1;
    Int16 fillPen = 1;
    Int16 fillBackgroundPen = 0;
    Int16 fillIndex = 1;
    Int16 contourLineType = 1;
    MV_String elementId;
};

// The element's first contour, closed (a last point within 1e-7 of the first is not repeated);
// consecutive duplicates are kept. False with an empty list when the element or its memo cannot
// be read; an element without vertices gives an empty list and true.
bool ReadElementPolygon(const API_Elem_Head& element, MV_List<API_Coord>& polygon);

// The plan's hotspots that pass the host's filter with no flags, in the host's order.
std::vector<API_Guid> ListPlanHotspots();
// Story filter of the survey-point readers: any story.
constexpr Int32 AnySurveyStory = -32768;
// The hotspot's position when it is a survey point (on that story, unless AnySurveyStory).
bool SurveyPointPosition(const API_Guid& hotspot, Int32 story, API_Coord& position);
// The plan's survey-point positions in the host's order.
void CollectSurveyPointPositions(MV_List<API_Coord>& positions, Int32 story);
// Keeps, in order, the corners of a closed list on which a survey point lies (1e-7 in x and y),
// each moved onto the first such point, and closes the result again; no survey point in the
// plan empties the list.
void AssignPolygonPointHeights(MV_List<API_Coord>& polygon);

// Creates a fill from the points (a point within 1e-7 of the one before is skipped, one on the
// first closes it) with the attributes on the current database's floor (from any window). 1 when
// the fill was made, and element then holds it; 0 otherwise, with nothing made.
Int32 CreateHatchFromPolygon(const MV_List<API_Coord>& points, const HatchAttributes& attributes,
                             API_Element& element);
