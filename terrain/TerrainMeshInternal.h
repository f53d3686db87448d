// terrain/TerrainMeshInternal.h - what the terrain mesh's files share: message numbers, the
// installed dialogs, the undoable step and the fill readings of the builder.
#pragma once

#include "terrain/TerrainMesh.h"

#include <functional>
#include <vector>

constexpr Int32 MessageFewOutlineNodes = 16;      // "The resulting outline has less than three nodes"
constexpr Int32 MessageNoOutline = 18;            // "No outline selected."
constexpr Int32 MessageCornersWithoutPoints = 19; // "The selected outline has corners without points ..."
constexpr Int32 MessageFloorPlanFailure = 42;     // "Error while modifying database."
constexpr Int32 MessageObjectFailure = 43;        // "Error while modifying/creating the object."

const TerrainDialogServices& InstalledTerrainDialogServices();
// One undoable step around the body; the body's message, and a failure (any message but 0) is
// reported to the host so that the step is taken back.
Int32 RunTerrainCommand(const std::function<Int32()>& body);
// The kind-4 tag of a mesh: its GUID, its stamp, the project offset and its level.
bool WriteTerrainTag(const API_Element& mesh, const API_Coord& offset);

// The first contour of a fill as a closed list of points at height 0; false when it could not
// be read or allocated.
bool GetFillOutline3D(const API_Elem_Head& element, MV_List<API_Coord3D>& outline);
// The survey points of the plan (any layer or story), each hotspot read and its tag parsed
// once: what one command needs of them.
struct SurveyPointReading {
    struct Point {
        API_Guid guid;
        API_Coord position;
        double height;
    };
    std::vector<Point> points;  // in the host's order

    // Every hotspot of the plan with a survey point tag; false when the list could not be
    // allocated.
    bool Read();
    // The point of that hotspot, or null.
    const Point* Find(const API_Guid& guid) const;

private:
    std::vector<Int32> byGuid_;  // indices into points, ordered by GUID
};

// The corners on which a survey point of the plan lies (any layer or story), each at the first
// such point's altitude, closed again; no survey point empties the list. False when the list
// could not be allocated.
bool AssignOutlineCornerHeights(MV_List<API_Coord3D>& outline, const SurveyPointReading& reading);
// CollectOutlineSurveyPoints on the visible survey points of the current story taken from the
// reading. The points on or inside the outline are found through a banded index of its edges;
// plainWalk tests each against every edge instead (the same answers, for the tests).
bool CollectOutlineSurveyPoints(TerrainWorkRec& work, const SurveyPointReading& reading,
                                bool& cornerMissing, bool plainWalk = false);
// The same on the given points in their order (no host reading).
bool CollectOutlineSurveyPoints(TerrainWorkRec& work,
                                const std::vector<SurveyPointReading::Point>& visible,
                                bool& cornerMissing, bool plainWalk = false);
