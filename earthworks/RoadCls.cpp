// earthworks/RoadCls.cpp - the road tool: a new road from a polyline or from a fill between two
// picked sides, the defaults, and the dialog loop.
#include "RoadCls.h"

#include "CutFillResult.h"

#include "common/LibPartLookup.h"
#include "common/ResString.h"
#include "common/StringLists.h"
#include "dialogs/RoadDlgs.h"
#include "model/ProjectConversion.h"
#include "model/SiteObjectHelpers.h"
#include "terrain/ElementUtils.h"
#include "terrain/Geometry.h"
#include "terrain/OutlinePrims.h"
#include "terrain/RoadEdges.h"
#include "terrain/TerrainServices.h"

#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/ProjectCalls.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace {

// Turns a picked polyline or fill into a road on a terrain and runs the settings dialogs around
// it. Both entries meet in CreateRoad, which loads the terrain and the outline, runs the dialogs,
// derives the two sides and builds the bodies inside one undoable command. Accepted values go into
// settings and from there to the shared section and the obstacle display. The creating methods
// answer with a message number: 0 for a finished or cancelled run, 43 for a failure.
constexpr Int32 MessageObjectError = 43;  // "Error while modifying/creating the object."

// Every edge of the path has a length: no repeated vertex.
bool PathHasLength(const MV_List<PrimPoly>& path)
{
    // Without this an empty path would pass, since the loop would find nothing to object to.
    if (path.count == 0)
        return false;
    for (Int32 i = 0; i < path.count; ++i)
        if (std::hypot(path[i].end.x - path[i].begin.x, path[i].end.y - path[i].begin.y) <
            CoordTolerance)
            return false;
    return true;
}

// The outline lies inside the terrain's outline (touching it is allowed, crossing it is not).
bool OutlineFitsTerrain(const MV_Poly& outline, const API_Element& terrain)
{
    MV_Poly terrainOutline;
    if (!terrainOutline.SetFromElement(terrain.header, 1))
        return false;
    const double tol = CoordTolerance;
    bool touching = false;
    return terrainOutline.Relation(outline, &tol, &touching) == 1;
}

// The same for a closed edge list, its arcs flattened.
bool EdgesFitTerrain(const MV_List<PrimPoly>& closed, const API_Element& terrain)
{
    MV_List<MV_CoordLong> coded;
    EdgesToVertexList(closed, coded);
    if (coded.count < 4)
        return false;
    MV_Poly poly;
    poly.SetFromCoordLongs(coded, 1);
    MV_Poly flat;
    poly.Flatten(flat, 15, 0.0);
    return OutlineFitsTerrain(flat, terrain);
}

}  // namespace

bool RoadAnglesValid(const RoadSettings& settings)
{
    // The small slack lets a right angle pass when conversion has rounded it slightly above pi/2.
    const double limit = std::numbers::pi / 2.0 + 1e-9;
    // The comparisons are negated so that a NaN angle fails as well; 0 is refused, pi/2 is
    // accepted.
    for (const double a : {settings.leftCutAngle, settings.rightCutAngle, settings.leftFillAngle,
                           settings.rightFillAngle})
        if (!(a > 0.0) || !(a <= limit))
            return false;
    return true;
}

RoadCls::RoadCls()
{
    settings.Clear();
    settings.SetDefaults();
    std::memset(&terrainCopy, 0, sizeof(terrainCopy));
}

RoadCls::~RoadCls()
{
    leftEdgePoints.Clear();
    rightEdgePoints.Clear();
    std::memset(&terrainCopy, 0, sizeof(terrainCopy));
    // The handle stored by ReadTerrainOperators belongs to this object; RoadReevaluate normally
    // frees it first and leaves null here.
    if (operators != nullptr)
        BMKillHandle(&operators);
}

bool RoadCls::FindRoadPart()
{
    return FindLibPartOrAsk(MV_String("GX3_ROAD", MV_EncodingSystem), &libPartIndex, true,
                            MV_String("", MV_EncodingSystem), ObjectLibPartType);
}

// Both targets are optional: without a section or a display callback that hand-over is skipped.
void RoadCls::TakeAcceptedSettings()
{
    if (section != nullptr)
        CopyRoadSettings(*section, settings);
    if (setObstacleDisplay)
        setObstacleDisplay(Int16(settings.obstaclesShown), Int16(settings.obstaclePen),
                           Int16(settings.obstacleLineType));
}

Int32 RoadCls::RoadSettingsLoop(UInt8 positionFlag, UInt8 widthFlag, UInt8 editFlag)
{
    // Stands in when no general section was handed over; a width or position entered then is lost
    // on return.
    GeneralSettings scratch;
    scratch.SetDefaults();
    GeneralSettings& values = general != nullptr ? *general : scratch;
    // The dialogs work on copies, so a cancel leaves settings and modified as they were.
    RoadSettings record = settings;
    UInt8 flags[RoadFieldCount] = {};
    if (RunRoadSettingsPair(record, flags, values, positionFlag, widthFlag, editFlag, headerMode,
                            editedCount) != 0)
        return 1;
    settings = record;
    std::memcpy(modified, flags, sizeof(modified));
    return 0;
}

void RoadCls::RoadDefaults()
{
    // The dialogs start from the shared section, and a cancel leaves that section untouched.
    if (section != nullptr)
        CopyRoadSettings(settings, *section);
    headerMode = 1;
    if (RoadSettingsLoop(1, 0, 0) == 0)
        TakeAcceptedSettings();
}

Int32 RoadCls::RoadFromPolyline(const API_Element& polyline, const API_Element& terrain)
{
    return CreateRoad(polyline, terrain, false);
}

Int32 RoadCls::RoadFromHatch(const API_Element& hatch, const API_Element& terrain)
{
    return CreateRoad(hatch, terrain, true);
}

Int32 RoadCls::CreateRoad(const API_Element& input, const API_Element& terrain, bool fromHatch)
{
    if (!FindRoadPart())
        return 0;
    // The loaders below receive only the tool object, so the input's header has to be in it first.
    inputHead = input.header;
    if (!LoadTerrain(*this, terrain, true))
        return MessageObjectError;
    // For a polyline the edge count must match its nodes: four nodes need three edges, and if one
    // node repeats its neighbour only two arrive.
    if (fromHatch) {
        // Two end sides that are not neighbours need four sides at least.
        MV_Poly outline;
        if (!LoadOutlinePrims(*this, false, true, false, true, false) || prims.count < 4 ||
            !outline.SetFromElement(input.header, 1) || CheckPolygonSegments(outline) ||
            !OutlineFitsTerrain(outline, terrain))
            return MessageObjectError;
    } else if (!LoadPathPrims(*this) || !PathHasLength(edges) ||
               edges.count != input.polyLine.poly.nCoords - 1) {
        // The reader passes over coincident vertices: a polyline with any is refused.
        return MessageObjectError;
    }

    headerMode = 2;
    if (section != nullptr)
        CopyRoadSettings(settings, *section);
    // Width and position are asked for a polyline only; a fill already fixes both sides.
    const UInt8 fromPolyline = fromHatch ? 0 : 1;
    if (RoadSettingsLoop(fromPolyline, fromPolyline, 0) != 0)
        return 0;
    // Taken before the remaining checks, so accepted values stay for the next dialog even if this
    // road is then refused.
    TakeAcceptedSettings();
    if (!RoadAnglesValid(settings))
        return MessageObjectError;

    PrimPoly startSide{};
    PrimPoly endSide{};
    if (fromHatch) {
        if (!PickFirstAndLastSide(*this, showMessage) || !BuildSidesFromOutline(*this))
            return 0;
        OrientRoadSides(firstSidePoints, secondSidePoints);
    } else {
        // Without a general section the width is 0, which MakeRoadEdges refuses.
        const double width = general != nullptr ? general->roadWidth : 0.0;
        const UInt16 position = general != nullptr ? general->roadOption : RoadPolylineCentre;
        if (!MakeRoadEdges(width, position) || !CheckOutlineIntersections(*this) ||
            firstSide < 1 || lastSide > edges.count || !EdgesFitTerrain(edges, terrain))
            return MessageObjectError;
        // firstSide and lastSide count from 1, and the first one is the road's end, not its start.
        // Both segments are copied here because the outline is rebuilt before SidesFromRoadOutline
        // splits it at them.
        endSide = edges[firstSide - 1];
        startSide = edges[lastSide - 1];
    }

    // The side lists of a fill are ready by now; those of a polyline are made here from the
    // rebuilt outline, before draping needs them.
    const bool built = RunEarthworkCommand([&] {
        if (!fromHatch && (!RebuildPrimsViaHatch(*this, terrainElement.header.floorInd) ||
                           !SidesFromRoadOutline(startSide, endSide)))
            return false;
        if (CreateOutlineHelperBody(*this) == 0 || !DrapeRoadEdges() || !RoadBuildBodies())
            return false;
        // In the same step, so that one undo takes the road and the new lines back.
        RefreshContourLinesOf(terrainElement);
        return true;
    });
    return built ? 0 : MessageObjectError;
}
