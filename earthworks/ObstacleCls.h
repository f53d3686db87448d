// earthworks/ObstacleCls.h - the retaining-wall tool: walls along open polylines whose two faces
// carry the terrain's heights, the obstacle polygons they leave in roads and plateaus, the
// removal of such an obstacle by a click on one of its nodes, the edit, the recompute and the
// upkeep of copies.
//
// The wall object (GX3_RETAINING_WALL, tag kind 15) stands on the terrain's story at the mesh's
// level; x and y of its lists are relative to its position (the first point of its right face),
// z absolute, and "original_mesh_level" is the absolute level of its base. The operations
// return the message number to show (0: none); failures inside the undoable command roll the
// whole step back.
#pragma once

#include "model/ParamNames.h"
#include "model/SettingsRecords.h"
#include "terrain/ToolBase.h"

#include "HostElements.h"
#include "HostInput.h"

#include <functional>

// A point found on a face segment: plan position, height and distance from the segment's start.
struct ObstacleCos {
    double x, y, z, distance;
};

// The heights of a segment's start, end and (arc) middle point.
struct ObstacleHeight {
    double start, end, middle;
};

// The arc of its start, end and centre: radius, start and end angle (radians, the end angle
// moved by 2 pi so that the sweep runs in the given sense); all zero when the two angles
// coincide.
struct FaceArc {
    API_Coord centre;
    double radius;
    double startAngle;
    double endAngle;
};
FaceArc ArcFromCentre(API_Coord start, API_Coord end, API_Coord centre, bool clockwise);
// The meeting point of a1 x + b1 y + c1 = 0 and a2 x + b2 y + c2 = 0 with the determinant kept
// away from zero (0.0001 either side, 1e-8 for exact parallels).
API_Coord ClampedLineIntersection(double a1, double b1, double c1, double a2, double b2, double c2);
// Whether an arc segment of a face runs clockwise: its middle point lies left of its chord.
bool FaceArcClockwise(const PrimPoly& arc);

class ObstacleCls : public BaseCls {
public:
    // Handed over by the command entry: the tool's settings section and the general section
    // (wall thickness: field 6); both may be null in tests, which then use the tool's own copy.
    RetainingWallSettings* section = nullptr;
    GeneralSettings* general = nullptr;
    // Shows a message while the user is asked again (the wrong click of a pick).
    std::function<void(Int32)> showMessage;

    RetainingWallSettings settings;
    UInt8 changed[12] = {};
    API_Element owner{};            // the road or plateau object
    Int32 ownerKind = 0;            // 6 road, 7 plateau
    Int32 pickedNode = 0;           // 1-based node index of the removal click
    UInt8 side = 1;                 // 1: the wall lies left of its path
    Int16 headerMode = 0;
    Int32 editedCount = 0;
    double thickness = 0.3;         // used when no general section is given
    MV_List<PrimPoly> secondEdges;
    MV_List<MV_Coord3DLong> secondPoints;

    ObstacleCls();
    ~ObstacleCls() override;

    // Tool operations (message numbers); kind is 6 for a road owner, 7 for a plateau.
    Int32 PlaceRetainingWallOnTerrain(const API_Element& polyline, const API_Element& terrain);
    Int32 PlaceRetainingWall(const API_Element& polyline, const API_Element& terrain,
                             const API_Element& object, Int32 kind);
    void RetainingWallDefaults();
    Int32 EditRetainingWalls(const MV_List<API_Element>& walls);
    Int32 RemoveObstacle(const API_Element& object, Int32 kind);
    Int32 RecomputeRetainingWall(const API_Element& wall);

    // The settings pair on the tool's settings: true when cancelled (false after OK).
    bool RetainingWallDialogLoop(bool editMode);
    bool ReadRetainingWallSettings(const MV_List<API_Element>& walls);
    bool ApplyRetainingWallEdits(const MV_List<API_Element>& walls);
    // The side click: true when a point was given; failed tells an input error from a cancel.
    bool InputWallDirection(bool& failed);

    // Geometry: the path's arcs as chords; both faces with heights (false when the terrain's
    // heights cannot be read).
    void SegmentRetainingWallPath();
    bool BuildRetainingWallFaces();
    // The first face's plan from the path (edges), the second's from it (no heights).
    void BuildFacePlans();
    void BuildFacePoints();
    // Every point of both faces lies on the terrain's outline or inside it.
    bool FacesOnTerrain() const;
    bool DrapeRetainingWallFaces(bool firstCall);
    bool MatchSecondFace();
    void ProjectFirstFacePoints(MV_List<API_Coord3D>& out) const;
    void TakeMatchingPointHeights(MV_List<API_Coord3D>& points);
    static bool FindPointSegments(const MV_List<API_Coord3D>& points,
                                  const MV_List<PrimPoly>& faceEdges, MV_List<Int32>& index);
    static void InsertFacePoints(const MV_List<API_Coord3D>& points,
                                 MV_List<MV_Coord3DLong>& facePoints,
                                 MV_List<PrimPoly>& faceEdges, const MV_List<Int32>& index);
    static void MergeClosePoints(MV_List<API_Coord3D>& points);

    // The object: created, tagged and linked to the terrain (inside the command).
    bool CreateRetainingWallObject();
    bool RegisterObstacleBody();
    // Removes the obstacle polygon holding the 1-based node from the counts and nodes; false
    // (nothing changed) when no polygon holds it.
    static bool RemoveObstacleNodes(MV_List<Int32>& counts, MV_List<MV_CoordLong>& nodes,
                                    Int32 node);

    double WallThickness() const;
    Int32 ArcResolution() const;

private:
    Int32 PrepareWallPlacement(const API_Element& polyline, const API_Element& terrain,
                               Int32 pathError);
    bool PickObstacleToRemove(Int32& message);
    bool SetOwnerObstacleDisplay(Int16 value);
    bool WriteWallFaces(BaseIDLP& lp);
    API_Coord WallOrigin() const;
    void MoveToOrigin(API_Coord origin);
};

// The change dispatcher's hook of the retaining walls: code 1 while the add-on creates its own
// elements and every code but 1 and 2 answer true at once; new and copied walls lose their
// terrain link. False when a wall could not be unlinked.
bool OnTerrainEditRetainingWalls(Int32 code, MV_List<API_Elem_Head>& heads);
bool UnlinkCopiedRetainingWalls(const MV_List<API_Elem_Head>& heads);
