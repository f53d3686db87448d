// import/DxfReader.h - the DXF importer: its record and the reading of a drawing's entities.
//
// A drawing is read as groups of two lines, a code and a value, trimmed of blanks. The ENTITIES
// section is the one opened by the group pair (0, SECTION), (2, ENTITIES) and closed by
// (0, ENDSEC); an entity starts at a group of code 0 only, so a layer or a text spelling an
// entity name starts nothing. POINT entities give survey points; the corners of LINE,
// LWPOLYLINE, POLYLINE, SPLINE and 3DFACE entities give vertex points, and on the layers marked
// for constraints their edges give constraint segments (break lines). A SPLINE gives points on
// its curve: the curve of its control points, knots and weights evaluated at every knot and at
// seven more parameters evenly spread in each knot span; without a usable knot vector its fit
// points, which lie on the curve. Polyface and polygon meshes give their vertices as points but
// no constraints (their vertex order follows no edge), and the face records of a polyface mesh
// are no vertices. An LWPOLYLINE or 2D POLYLINE holds object coordinates in the plane of its
// extrusion direction (groups 210, 220, 230): they become world coordinates by the arbitrary
// axis rule; a POINT's location, a LINE's ends and 3D polylines are world coordinates already.
// An arc of a polyline (a bulge, group 42, on the vertex it starts at) is divided as the
// installed curve segmentation divides arcs. A point whose coordinates are not survey values
// (IsSurveyValue) is refused and counted; a polyline is cut at its refused vertices. Entities of
// the other kinds are passed over and counted by name.
//
// The file is read in large blocks; the point filter and the vertex merge find their
// candidates through a grid of cells (grouped in tiles, each a table of its own), with the
// results of a scan over every stored point.
#pragma once

#include "BaseFileCls.h"
#include "PointFileReading.h"

#include "common/MVList.h"

#include "model/SettingsRecords.h"

#include <map>
#include <string>
#include <vector>

// One layer found by the layer scan.
struct DXFFileLayer {
    MV_String name;
    UInt8 selected = 0;        // the layer's entities are read
    UInt8 asConstraints = 0;   // the layer's edges become constraints (while selected)
    Int32 hostLayerIndex = 0;  // set when the placement makes the layers
};

// A point read: position after the length factor, its layer's position in the layer list and
// its entity number (0 none; DxfDroppedPoint marks a survey point dropped on a vertex point).
struct DXFFilePoint {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    Int32 layer = 0;
    UInt32 entity = 0;
};

constexpr UInt32 DxfDroppedPoint = 0xFFFFFFFFu;

struct DXFFileConstraint {
    double x1 = 0.0, y1 = 0.0, z1 = 0.0;
    double x2 = 0.0, y2 = 0.0, z2 = 0.0;
    Int32 layer = 0;
    UInt32 entity = 0;
};

// Entity kinds as the reading reports them.
enum DxfEntityKind : Int32 {
    DxfPointEntity = 0,
    DxfLineEntity = 1,
    DxfLwPolylineEntity = 2,
    DxfPolylineEntity = 3,
    DxfSplineEntity = 4,
    Dxf3DFaceEntity = 5,
};

// One entity as it was read, before thinning and merging: its kind, its layer as the file
// spells it, its closed flag and its vertices after the length factor (a closed entity without
// its first vertex repeated).
struct DxfEntityRecord {
    DxfEntityKind kind = DxfPointEntity;
    std::string layer;
    bool closed = false;
    std::vector<double> xyz;
};

// Why a reading of a drawing failed; message 8 for the errors of the file, 34 for a drawing
// without anything to read.
enum DxfReadError : Int32 {
    DxfReadOk = 0,
    DxfReadOpenFailed = 1,     // the file cannot be opened or read
    DxfReadNotText = 2,        // a zero byte: a binary drawing
    DxfReadBadCode = 3,        // a group code that is not a whole number
    DxfReadCut = 4,            // the file ends between a code and its value
    DxfReadNoEntities = 5,     // no ENTITIES section
    DxfReadNoLayers = 6,       // no entity the importer reads on any layer
    DxfReadBadUnit = 7,        // a length factor that is not a positive finite number
    DxfReadNoMemory = 8,
};

// The user message of a reading's error: 0 none, 34 nothing readable, else 8.
Int32 DxfReadMessage(Int32 error);

class DXFFileCls : public BaseFileCls {
public:
    ConstraintSettings constraintSettings;
    double constraintFilterDistance = 0.1;  // the minimum segment length
    double unitScale = 1000.0;              // millimetres (or inches) one drawing unit stands for
    UInt8 unitIsMillimetre = 1;
    UInt8 linkConstraintPoints = 0;  // each entity's points and edges numbered, placed grouped
    MV_List<DXFFileLayer> layers;
    MV_List<DXFFilePoint> points;        // from POINT entities
    MV_List<DXFFilePoint> vertexPoints;  // from the corners of the other entities
    MV_List<DXFFileConstraint> constraints;
    UInt32 lastEntityNumber = 0;
    Int32 readError = DxfReadOk;
    UInt8 processWindowOpen = 0;
    // The layer names as the file spells them, folded to lower case, one per layer.
    std::vector<std::string> layerKeys;
    // When set, every entity of a selected layer is recorded here as it is read.
    std::vector<DxfEntityRecord>* entityLog = nullptr;
    // What the last reading passed over: entities by name (those on layers not read aside),
    // and points refused for values beyond any survey.
    std::map<std::string, Int32> passedOver;
    Int32 pointsRefused = 0;
    UInt8 drawingCut = 0;  // the file ends inside the ENTITIES section (no ENDSEC)

    DXFFileCls();
    ~DXFFileCls() override;
};

// scale x 0.001 with millimetres, scale x 0.0254 with inches.
double DxfLengthFactor(const DXFFileCls& importer);

// The layer list of the importer's file: every layer that carries an entity the importer reads,
// in the order first met, names compared without regard to case. False with readError.
bool ScanDxfLayers(DXFFileCls& importer);

// The entities of the selected layers into the points, vertex points and constraints (emptied
// first; counts and lists start afresh), then the survey points on vertex points dropped.
// False with readError.
bool ReadDxfEntities(DXFFileCls& importer);

// The results dialogs' note on what the last reading passed over; empty when nothing was.
std::string DxfPassedOverNote(const DXFFileCls& importer);

// The options dialog pair (import/DxfImportDlgs.cpp): 0 confirmed, 1 cancelled.
Int32 DxfOptionsLoop(DXFFileCls& importer);

// The whole reading with its dialogs: the layer scan, the options, the entities and the results
// dialogs, again while the user asks to import again. True when confirmed (placement follows)
// or cancelled (*cancelled set); false with *message 34 when the drawing holds nothing to read,
// 8 when it cannot be read. No layer is made or changed here.
bool ReadDxfFile(DXFFileCls& importer, bool* cancelled, Int32* message);
