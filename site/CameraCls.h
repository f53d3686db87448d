// site/CameraCls.h - the camera-path tool: a camera set with cameras evenly spaced along an open
// polyline over the terrain.
//
// The path's plan length is divided into count = trunc(length / spacing) equal parts; stations
// lie at every part's end, measured continuously across the path's vertices, each at the
// terrain's height. Every station but the last gets a camera at the host's default eye height
// above the terrain, aimed at the next station. A path of no length, a spacing of 0 or less,
// more parts than a 16-bit count holds and a station off the terrain are refused with a message
// before anything is made; a failure while making the set or a camera takes the whole step back.
#pragma once

#include "common/Poly.h"
#include "terrain/ToolBase.h"

struct GeneralSettings;

class CameraCls : public BaseCls {
public:
    double spacing = 0.1;                // set by the camera dialogs
    double pathLength = 0.0;             // plan length of the path
    Int16 cameraCount = 0;               // spacings that fit into the path
    MV_List<API_Coord3D> positions;      // stations (x, y, terrain height)
    MV_List<bool> positionFlags;         // one per position: true for a vertex that is no station
    GeneralSettings* general = nullptr;  // field 9: the distance between cameras; not owned
    MV_Poly terrainOutline;              // read by DoCamera

    CameraCls();
    ~CameraCls() override;

    // Tool operation (message number).
    Int32 DoCamera(const API_Element& polyline, const API_Element& terrain);

    void ComputePathLength();
    void ComputeCameraPath();
    // Whether every station (a position that is no vertex) lies inside the terrain's outline.
    bool StationsOnTerrain() const;
    void DropVertexStations();
    // False when a station's height cannot be had.
    bool SetStationHeights();
    // True when the set and all cameras were made (inside the caller's undoable step).
    bool CreateCameraSet();
    // The camera dialogs on the spacing; true on cancel.
    bool CameraDialogLoop();
};

// Messages of the camera path beyond the shared ones.
constexpr Int32 MessagePathWithoutLength = 80;
constexpr Int32 MessageCameraDistanceNotPositive = 81;
constexpr Int32 MessageTooManyCameras = 82;
constexpr Int32 MessageCameraOffTerrain = 83;

// The path of that length in count = trunc(length / asked) equal parts of *spacing each (at
// least the distance asked for); an asked distance above the length gives one part. 0, or the
// message refusing a length or distance that is not positive and finite, or more parts than a
// 16-bit count holds (count and spacing then untouched).
Int32 DivideCameraPath(double length, double asked, Int16* count, double* spacing);
