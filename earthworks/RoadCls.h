// earthworks/RoadCls.h - the road tool class: new roads from a polyline (its left edge, centre
// line or right edge) or from a fill between two picked sides, their settings dialogs, the road
// geometry (edges, densified and draped side lists, the object frame) and the road's triple.
//
// Side lists: firstSidePoints is the road's left side, start to end; secondSidePoints its right
// side, from the end back to the start (turned round when the objects are written). z of a side
// point is the design height of the road's edge there; the edge point lists are the sides
// densified (eight parts per segment) with the terrain's height at each point.
#pragma once

#include "terrain/RoadSides.h"
#include "terrain/ToolBase.h"

#include "model/SettingsRecords.h"

#include <functional>

constexpr size_t RoadFieldCount = 18;

struct CutFillTriple;

// One solid operation of the terrain, as the host reports its link.
struct RoadOperData {
    API_Guid operatorGuid;
    Int32 time;        // compared signed
    UInt32 subTime;
    Int32 operation;   // 'SSUU', 'SADD', ...
    Int32 flags;
    UInt8 own;         // 1 for one of the road's three objects
};

// Road positions against the polyline (general field 14).
constexpr UInt16 RoadPolylineLeft = 1;
constexpr UInt16 RoadPolylineCentre = 2;
constexpr UInt16 RoadPolylineRight = 3;

class RoadCls : public BaseRSWCls {
public:
    RoadSettings settings;                  // cleared, then the built-in defaults
    UInt8 modified[RoadFieldCount] = {};    // one per settings index 0 to 17
    MV_List<API_Coord3D> leftEdgePoints;    // "road_SX"
    MV_List<API_Coord3D> rightEdgePoints;   // "road_DX", from the road's end back
    Int32 operatorCount = 0;
    GSHandle operators = nullptr;           // API_SolidLinkInfo records of the terrain's links
    MV_List<RoadOperData> operations;       // the terrain's links in the order they were made
    API_Element terrainCopy;

    // Handed over by the command entry: the road section of the global settings (copied in
    // before the dialogs and back after an accepted creation or defaults dialog), the general
    // section (road width 5, road position 14), the hand-over of the obstacle display fields 13
    // to 15, the message display of the side picking, and the header mode and edited count.
    RoadSettings* section = nullptr;
    GeneralSettings* general = nullptr;
    std::function<void(Int16 show2D, Int16 pen, Int16 lineType)> setObstacleDisplay;
    SideMessageProc showMessage = nullptr;
    Int16 headerMode = 0;
    Int32 editedCount = 0;

    RoadCls();
    ~RoadCls() override;

    // Tool operations (message numbers).
    Int32 EditRoads(const MV_List<API_Element>& roads);
    Int32 RoadFromHatch(const API_Element& hatch, const API_Element& terrain);
    Int32 RoadFromPolyline(const API_Element& polyline, const API_Element& terrain);
    void RoadDefaults();
    Int32 RoadReevaluate(const API_Element& road);

    // Editing placed roads (their "result" objects): the first one's settings read; the edited
    // fields merged into each road's own and carried to its cut and fill.
    bool ReadRoadSettings(const MV_List<API_Element>& roads);
    bool ApplyRoadChanges(const MV_List<API_Element>& roads);

    // Re-evaluation steps (inside its undoable command): the edges draped on a copy of the
    // terrain that carries only the links made before the road's own.
    bool RoadReevaluateBody(const API_Element& road, const API_Element& terrain,
                            const CutFillTriple& triple);
    bool ReadTerrainOperators(const API_Guid& terrain);
    bool RemoveStaleOperators(const API_Guid& terrain);
    bool CollectRoadOperations(const API_Guid& terrain, const CutFillTriple& own);
    void SortRoadOperations();
    bool CopyTerrainWithOperations(const API_Element& terrain, bool& made);

    // The dialog pair: 0 accepted (settings and modified flags taken; the dialogs wrote the
    // width and the position into the general section), 1 cancelled.
    Int32 RoadSettingsLoop(UInt8 positionFlag, UInt8 widthFlag, UInt8 editFlag);

    // Geometry. The left and right edge primitives from the centre-line primitives (the
    // polyline's path) for the road position, width w; false for a width that is not positive.
    bool MakeRoadEdges(double width, UInt16 position);
    // The side lists from the rebuilt closed outline, split at the end sides given by the two
    // segments (start side, end side; either direction), left start to end, right end to start.
    bool SidesFromRoadOutline(const PrimPoly& startSide, const PrimPoly& endSide);
    // Both sides densified into the edge point lists and draped on the terrain.
    bool DrapeRoadEdges();
    // Everything moved by minus the origin: side lists, base outlines, terrain frame polygons,
    // edge point lists (heights unchanged).
    void TranslateRoadToOrigin(API_Coord origin);

    // The bodies (inside the tool's undoable command).
    bool RoadBuildBodies();
    bool CreateRoadBody(API_Element& record, API_ElementMemo& memo, Int16 layer,
                        const char* role);

private:
    API_Guid OperatorAt(Int32 index) const;
    void RefreshRoadTerrains(const MV_List<API_Element>& roads);
    Int32 CreateRoad(const API_Element& input, const API_Element& terrain, bool fromHatch);
    bool FindRoadPart();
    void TakeAcceptedSettings();
};

// A side list densified: per segment (straight, or the arc through a code-2 middle point) its
// start point with its own height and seven inner points at eighths with height 0, then the
// last point with its height. An arc is swept through its middle point.
void DensifyRoadEdge(const MV_List<MV_Coord3DLong>& side, MV_List<API_Coord3D>& edge);
// Object frame and plan (position, angle, mirroring of the object's record); heights unchanged.
void ObjectToWorld(const API_Element& object, MV_List<API_Coord3D>& points);
void WorldToObject(const API_Element& object, MV_List<API_Coord3D>& points);
// Turns a side pair so that the first list is the left side start to end and the second the
// right side end to start, whatever the orientation of the outline they were split from (the
// first list is taken as running start to end).
void OrientRoadSides(MV_List<MV_Coord3DLong>& first, MV_List<MV_Coord3DLong>& second);
// The settings the road parts take: every slope angle above 0 and at most pi/2.
bool RoadAnglesValid(const RoadSettings& settings);
// Copies the edited value of each field whose modified flag is set into the object's settings
// (fields 0, 5 and 12 reach the objects through the element record and the ID text).
void MergeModifiedRoadFields(const UInt8 (&modified)[RoadFieldCount], RoadSettings& object,
                             const RoadSettings& edited);
// The records in reverse order, in place.
template <typename T>
void ReverseRoadList(MV_List<T>& list)
{
    for (Int32 i = 0, j = list.count - 1; i < j; ++i, --j) {
        const T swap = list[i];
        list[i] = list[j];
        list[j] = swap;
    }
}
