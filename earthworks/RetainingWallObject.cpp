// earthworks/RetainingWallObject.cpp - the retaining wall object: its creation and terrain link,
// the obstacle polygons it leaves in a road or plateau and their removal by a node click, the
// recompute from its stored path and the unlinking of copies.
#include "ObstacleCls.h"

#include "CutFillResult.h"

#include "common/ElementCreation.h"
#include "common/PointInput.h"
#include "common/StringLists.h"
#include "model/ArrayParams.h"
#include "model/ParamExchange.h"
#include "model/ProjectConversion.h"
#include "model/SiteLinks.h"
#include "model/SiteObjectHelpers.h"
#include "terrain/ElementHelpers.h"
#include "terrain/ElementUtils.h"
#include "terrain/HelperSlabs.h"
#include "terrain/OutlinePrims.h"
#include "terrain/ResultTriples.h"
#include "terrain/TerrainServices.h"

#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/ModelCalls.h"

#include <cmath>
#include <cstring>

namespace {

constexpr Int32 MessageNoObstacles = 37;     // "The excavation/road does not have obstacles ..."
constexpr Int32 MessagePickError = 38;       // "Error while selecting the obstacle to be removed."
constexpr Int32 MessageNotOwner = 39;        // "You must click on an obstacle associated ..."
constexpr Int32 MessageDeleteError = 40;     // "Error while deleting obstacle."
constexpr Int32 MessageDatabaseError = 42;   // "Error while modifying database."
constexpr Int32 MessageObjectError = 43;     // "Error while modifying/creating the object."
constexpr Int16 PickPrompt = 11;             // "Choose the obstacle to be removed"
constexpr Int32 ObstacleDeleteParam = 20;    // "cancella_obs"
constexpr Int32 LeftSideParam = 44;          // "a_sinistra"
// The recompute treats these two codes as success: with no link in place there is nothing to
// remove, and the wall is linked afresh afterwards.
constexpr GSErrCode NoSuchLink1 = GSErrCode(0x810600DE);
constexpr GSErrCode NoSuchLink2 = GSErrCode(0x810600DF);

// Subtracts `by`, so a point equal to `by` lands on (0, 0): with by = (10, 5) the point (12, 9)
// becomes (2, 4). Heights and point codes stay as they are.
template <typename Point>
void Move(MV_List<Point>& points, API_Coord by)
{
    for (Int32 i = 0; i < points.count; ++i) {
        points[i].x -= by.x;
        points[i].y -= by.y;
    }
}

// The initialiser is positional, so its order must follow the member order of TerrainValues.
// RoadCls::CreateRoadBody fills the same struct in the same order.
TerrainValues TerrainOf(const BaseCls& tool)
{
    return {tool.terrainBox, tool.frameA,  tool.frameB,  tool.skirtMaterial,
            tool.skirtDepth, tool.lowestZ, tool.highestZ};
}

// On success `lp` works on the handle inside `memo`, so the two must stay alive together: the
// caller exchanges through `lp`, sends `memo` back, then detaches and disposes. The disposal is
// due after a false result too, because the memo may already be filled. `counts` holds one number
// per obstacle and `nodes` their points, one obstacle after another.
bool ReadObstacles(BaseIDLP& lp, API_ElementMemo& memo, const API_Element& owner,
                   MV_List<Int32>& counts, MV_List<MV_CoordLong>& nodes)
{
    if (GetElementMemoAll(memo, owner) != NoError || memo.params == nullptr)
        return false;
    lp.params.Attach(memo.params);
    return ExchangeObstacleNodes(lp, counts, nodes, LPRead);
}

// "cancella_obs" written and the owner changed and redrawn.
bool WriteObstacleDisplay(BaseIDLP& lp, const API_Element& owner, const API_ElementMemo& memo,
                          Int16 value)
{
    // The value goes into the memo's parameters first and the change then sends that memo to the
    // element. The result of the rebuild is not looked at, so a failed redraw does not fail the
    // step.
    if (!lp.ExchangeShort(value, ObstacleDeleteParam, LPWrite) ||
        ChangeElementMemo(owner, memo) != NoError)
        return false;
    API_RebuildPars pars{};
    ACAPI_Automate(APICode("RBLD"), &pars);
    return true;
}

}  // namespace

// With `side` 1 the wall stands to the left of its path, so the path's own face is the right one;
// otherwise the offset points are. An empty face gives (0, 0) instead of reading a first point
// that is not there.
API_Coord ObstacleCls::WallOrigin() const
{
    const MV_List<MV_Coord3DLong>& right = side == 1 ? vertices : secondPoints;
    return right.count > 0 ? API_Coord{right[0].x, right[0].y} : API_Coord{0.0, 0.0};
}

// Changes the members in place: afterwards they are in the wall's own frame and no longer in world
// coordinates, which is why RegisterObstacleBody loads the path again.
void ObstacleCls::MoveToOrigin(API_Coord origin)
{
    Move(vertices, origin);
    Move(secondPoints, origin);
    Move(planVertices, origin);
    Move(frameA, origin);
    Move(frameB, origin);
}

// Turns the side-dependent lists into a fixed left and right face and stores the side with them,
// so that the recompute can restore `side`. The exchange calls also read into their arguments, so
// they get copies and the members stay untouched.
bool ObstacleCls::WriteWallFaces(BaseIDLP& lp)
{
    MV_List<MV_Coord3DLong> left = side == 1 ? secondPoints : vertices;
    MV_List<MV_Coord3DLong> right = side == 1 ? vertices : secondPoints;
    MV_List<MV_CoordLong> path = planVertices;
    Int16 leftSide = Int16(side);
    // The cast is unchecked: `lp` must really be an ObstacleLP, as it is in both callers here. The
    // chain stops at the first parameter that cannot be written.
    return ExchangePerimeterLeft(lp, left, LPWrite) && ExchangePerimeterRight(lp, right, LPWrite) &&
           ExchangeObstacleOriginal(static_cast<ObstacleLP&>(lp), path, LPWrite) &&
           lp.ExchangeShort(leftSide, LeftSideParam, LPWrite);
}

// Expects the faces to be built and the terrain to be loaded, and leaves the tool's points moved
// to the wall's origin. Success means the object exists, carries its tag and is linked to the
// terrain; a failure after the creation leaves the undoing to the surrounding command.
bool ObstacleCls::CreateRetainingWallObject()
{
    API_Element record;
    API_ElementMemo memo;
    if (!GetPartObjectDefaults(libPartIndex, record, memo))
        return false;
    record.header.typeID = API_ObjectID;
    record.header.layer = Int16(settings.layer);
    API_ObjectType& object = record.object;
    object.pen = Int16(settings.pen3D);
    object.useObjPens = true;
    object.useObjLtypes = true;
    object.useObjMaterials = true;
    object.useObjSectAttrs = true;
    object.libInd = libPartIndex;
    object.xRatio = 1.0;
    object.yRatio = 1.0;
    object.angle = 0.0;
    object.reflected = false;
    MV_String id = settings.name;
    SetMemoElementIdText(memo, id);
    // The origin has to be taken before the move, since the move turns it into (0, 0). A right
    // face starting at (100, 50) puts the object at (100, 50) with its first point at (0, 0); with
    // scale 1 and angle 0, position plus local point gives the world point again.
    const API_Coord origin = WallOrigin();
    MoveToOrigin(origin);
    record.header.floorInd = terrainElement.header.floorInd;
    object.pos = origin;
    object.level = terrainElement.mesh.level;

    ObstacleLP lp(ElemKindRetainingWall);
    lp.params.Attach(memo.params);
    // -1 stands for no terrain, 0 for a terrain that is present.
    Int32 terrainMarker = terrainElement.header.guid == APINULLGuid ? -1 : 0;
    // The mesh level counts from its storey, so the storey's level is added: 0.5 on a storey at
    // 3.0 gives 3.5.
    double baseLevel = terrainElement.mesh.level + GetStoryLevel(record.header.floorInd);
    RetainingWallSettings values = settings;
    const bool written = WriteWallFaces(lp) &&
                         lp.ExchangeInt(terrainMarker, LP_IDterrain, LPWrite) &&
                         ExchangeObstacleParams(lp, values, LPWrite) &&
                         lp.ExchangeReal(baseLevel, LP_original_mesh_level, LPWrite) &&
                         WriteTerrainParams(TerrainOf(*this), lp, ElemKindRetainingWall);
    // Detached before the memo is disposed of on any of the paths below, so `lp` does not keep a
    // handle that is gone.
    lp.params.Attach(nullptr);
    if (!written) {
        DisposeElemMemo(&memo);
        return false;
    }
    // Raised before the creation so that OnTerrainEditRetainingWalls ignores code 1 for this wall;
    // otherwise it would be unlinked like a copy.
    CreatingOwnElements = true;
    if (CreateElementSafe(&record, &memo, false) != NoError) {
        CreatingOwnElements = false;
        DisposeElemMemo(&memo);
        return false;
    }
    DisposeElemMemo(&memo);
    // The observer, the tag and the link all need the guid of the placed element, so they can only
    // follow the creation.
    ownElement = record;
    ACAPI_Element_AttachObserver(record.header.guid);
    ElemInfo info;
    ResetElemInfo(info);
    GuidToString(info.terrainLink, terrainElement.header.guid);
    return WriteElemTag(info, ElemKindRetainingWall, record.header) &&
           LinkToOwner(terrainElement.header, record.header);
}

// Creates the wall and then enters its path as one more obstacle polygon in the owner, the road or
// plateau. Runs inside a command, because a failure halfway leaves the wall already created.
bool ObstacleCls::RegisterObstacleBody()
{
    if (!BuildRetainingWallFaces() || !CreateRetainingWallObject())
        return false;
    // The creation moved `planVertices` to the wall's origin, so the path is loaded again before
    // it is converted into the owner's frame.
    if (!LoadPathPrims(*this) || planVertices.count == 0)
        return false;
    API_Element current;
    if (GetElementByGuid(current, owner.header.guid) != NoError)
        return false;
    // The owner's whole frame: position, angle and mirroring.
    ToObjectLocalCoords(current, planVertices);
    BaseIDLP lp(ownerKind);
    API_ElementMemo memo;
    MV_List<Int32> counts;
    MV_List<MV_CoordLong> nodes;
    bool ok = ReadObstacles(lp, memo, current, counts, nodes);
    if (ok) {
        // One count and as many nodes go to the end of both lists, so the older polygons keep
        // their places. Counts {4, 3} and a path of 5 points give {4, 3, 5} and 12 nodes.
        counts.Insert(planVertices.count, -1);
        for (Int32 i = 0; i < planVertices.count; ++i)
            nodes.Insert(planVertices[i], -1);
        ok = ExchangeObstacleNodes(lp, counts, nodes, LPWrite) &&
             ChangeElementMemo(current, memo) == NoError;
    }
    lp.params.Attach(nullptr);
    DisposeElemMemo(&memo);
    // The owner is fetched again because `current` still holds the record from before the change.
    return ok && GetElementByGuid(current, owner.header.guid) == NoError &&
           SyncCutFillResult(current, ownerKind, false);
}

// Finds the polygon that holds a node, counted from 1 over all polygons, by a running sum. With
// counts {4, 3, 5} and node 6 the sum is 4, then 7, so the second polygon is meant: `first` is 4,
// three nodes go from index 4 and the counts become {4, 5}. On false both lists are unchanged.
bool ObstacleCls::RemoveObstacleNodes(MV_List<Int32>& counts, MV_List<MV_CoordLong>& nodes,
                                      Int32 node)
{
    if (node < 1)
        return false;
    Int32 total = 0;
    for (Int32 i = 0; i < counts.count; ++i) {
        if (counts[i] < 0)
            return false;
        total += counts[i];
        if (node > total)
            continue;
        const Int32 first = total - counts[i];
        // Checked before the first deletion, so counts that promise more nodes than the list has
        // do not leave it half cut.
        if (first + counts[i] > nodes.count)
            return false;
        // The index stays at `first`, because each deletion moves the next node down to it.
        for (Int32 k = 0; k < counts[i]; ++k)
            nodes.Delete(first);
        counts.Delete(i);
        return true;
    }
    // Above the last obstacle's nodes: no polygon holds it.
    return false;
}

// Returns false with `message` 0 for a cancelled pick and with a message number for a failed one.
// A click on nothing, on another element or without a node index only shows a hint and asks again.
bool ObstacleCls::PickObstacleToRemove(Int32& message)
{
    message = 0;
    pickedNode = 0;
    const MV_String prompt = LocalString(StringList::Prompts, PickPrompt);
    for (;;) {
        API_Coord3D point{};
        API_Neig neig{};
        const GSErrCode err = InputPoint(&point, &neig, prompt, nullptr, nullptr, nullptr, nullptr,
                                         PointFilterNone, nullptr, nullptr, true);
        if (err != NoError) {
            if (err != APIERR_CANCEL)
                message = MessagePickError;
            return false;
        }
        if (neig.neigID == APINeig_None || !(neig.guid == owner.header.guid) || neig.inIndex < 1) {
            if (showMessage)
                showMessage(MessageNotOwner);
            continue;
        }
        pickedNode = neig.inIndex;
        return true;
    }
}

// Returns 0 when the obstacle is gone and also when the user cancels; any other value is the
// message to show.
Int32 ObstacleCls::RemoveObstacle(const API_Element& object, Int32 kind)
{
    owner = object;
    ownerKind = kind;
    {
        // A trial read ahead of the command, so an owner without obstacles is reported without any
        // change to it. The command reads again with its own memo.
        BaseIDLP lp(kind);
        API_ElementMemo memo;
        MV_List<Int32> counts;
        MV_List<MV_CoordLong> nodes;
        const bool read = ReadObstacles(lp, memo, owner, counts, nodes);
        lp.params.Attach(nullptr);
        DisposeElemMemo(&memo);
        if (!read)
            return MessageDeleteError;
        if (counts.count == 0)
            return MessageNoObstacles;
    }
    // Nothing stays when the pick is cancelled or fails: the whole step goes back, the display
    // of the nodes included.
    Int32 result = 0;
    API_Element terrain{};
    const bool removed = RunEarthworkCommand([&] {
        BaseIDLP lp(kind);
        API_ElementMemo memo;
        MV_List<Int32> counts;
        MV_List<MV_CoordLong> nodes;
        // The display parameter has to be on before the pick, since the click must hit one of the
        // owner's nodes.
        bool ok = ReadObstacles(lp, memo, owner, counts, nodes) &&
                  WriteObstacleDisplay(lp, owner, memo, 1);
        Int32 message = 0;
        const bool picked = ok && PickObstacleToRemove(message);
        // A cancelled pick brings message 0, so `result` stays 0 and the caller has nothing to
        // report.
        if (ok && !picked)
            result = message;
        // Switched off before the polygon is taken out; the shortened lists then go into the same
        // memo.
        ok = picked && WriteObstacleDisplay(lp, owner, memo, 0);
        if (ok && !RemoveObstacleNodes(counts, nodes, pickedNode)) {
            // A node that no obstacle holds: refused.
            result = MessagePickError;
            ok = false;
        }
        ElemInfo info;
        ok = ok && ReadElemTagFields(info, ElemKindRetainingWall, owner, false);
        if (ok) {
            API_Guid guid{};
            ParseGuid(guid, info.terrainLink);
            ok = GetElementByGuid(terrain, guid) == NoError;
        }
        ok = ok && ExchangeObstacleNodes(lp, counts, nodes, LPWrite) &&
             ChangeElementMemo(owner, memo) == NoError;
        lp.params.Attach(nullptr);
        DisposeElemMemo(&memo);
        API_Element current;
        ok = ok && GetElementByGuid(current, owner.header.guid) == NoError &&
             SyncCutFillResult(current, kind, false);
        // Covers the steps after a successful pick that set no message of their own. The refused
        // node keeps its own message because `result` is no longer 0.
        if (!ok && result == 0 && picked)
            result = MessageDeleteError;
        if (ok)
            RefreshContourLinesOf(terrain);
        return ok;
    });
    return removed ? 0 : result;
}

// Rebuilds a placed wall from the path, side and thickness stored in it, against the terrain as it
// is now. The path is stored in the wall's frame, so it goes to world coordinates for the build
// and the results go back before they are written.
Int32 ObstacleCls::RecomputeRetainingWall(const API_Element& wall)
{
    vertices.Clear();
    planVertices.Clear();
    edges.Clear();
    const bool in3D = IsModelWindowCurrent();
    if (in3D && !SwitchDatabase(APIDb_FloorPlanID))
        return MessageDatabaseError;
    // Each exit after the switch goes through here, so the user gets the 3D window's database back
    // on failure too.
    const auto leave = [&](Int32 result) {
        if (in3D)
            SwitchDatabase(APIDb_3DModelID);
        return result;
    };
    ObstacleLP lp(ElemKindRetainingWall);
    API_Guid terrainGuid{};
    API_Element terrain;
    if (!ReadSiteObjectParams(lp, ElemKindRetainingWall, wall, terrainGuid, false) ||
        GetElementByGuid(terrain, terrainGuid) != NoError || !LoadTerrain(*this, terrain, false))
        return leave(MessageObjectError);
    const bool done = RunEarthworkCommand([&] {
        CreatingOwnElements = true;
        // The old link is taken off before the wall changes and is made again at the end by
        // LinkToOwner.
        const GSErrCode unlinked = ACAPI_Element_SolidLink_Remove(wall.header.guid, terrain.header.guid);
        if (unlinked != NoError && unlinked != NoSuchLink1 && unlinked != NoSuchLink2)
            return false;
        API_Element current;
        if (GetElementByGuid(current, wall.header.guid) != NoError)
            return false;
        API_ElementMemo memo;
        if (GetElementMemoAll(memo, current) != NoError || memo.params == nullptr) {
            DisposeElemMemo(&memo);
            return false;
        }
        ObstacleLP params(ElemKindRetainingWall);
        params.params.Attach(memo.params);
        Int16 leftSide = 0;
        MV_List<MV_Coord3DLong> left;
        MV_List<MV_Coord3DLong> right;
        // A wall without a stored path of at least two points, or with an empty face, cannot be
        // rebuilt and ends the command unchanged.
        bool ok = ExchangeObstacleOriginal(params, planVertices, LPRead) &&
                  params.ExchangeShort(leftSide, LeftSideParam, LPRead) && planVertices.count >= 2 &&
                  ExchangePerimeterLeft(params, left, LPRead) &&
                  ExchangePerimeterRight(params, right, LPRead) && left.count > 0 && right.count > 0;
        if (ok) {
            // The wall keeps its own thickness: its faces start square to its path.
            thickness = std::hypot(left[0].x - right[0].x, left[0].y - right[0].y);
            // With `general` set, the thickness would be taken from there, as the dialog loop does
            // when it stores one; cleared, the wall's own value counts. Faces starting at (0, 0.3)
            // and (0, 0) give 0.3.
            general = nullptr;
            ok = thickness > 0.0;
        }
        if (ok) {
            side = leftSide == 1 ? 1 : 0;
            ToWorldCoords(current, planVertices);
            // The point code is carried over with each point, since SegmentsFromCodedPoints needs
            // it to form the segments; the height starts at 0.
            vertices.Clear();
            for (Int32 i = 0; i < planVertices.count; ++i)
                vertices.Insert(MV_Coord3DLong{planVertices[i].x, planVertices[i].y, 0.0,
                                               planVertices[i].code},
                                -1);
            SegmentsFromCodedPoints(vertices, edges);
            ok = BuildRetainingWallFaces();
        }
        if (ok) {
            // Back into the wall's own frame, which keeps its position, angle and mirroring.
            ToObjectLocalCoords3D(current, vertices);
            ToObjectLocalCoords3D(current, secondPoints);
            ToObjectLocalCoords(current, planVertices);
            ToObjectLocalCoords(current, frameA);
            ToObjectLocalCoords(current, frameB);
            double skirt = terrain.mesh.skirtLevel;
            double baseLevel = terrain.mesh.level + GetStoryLevel(current.header.floorInd);
            double lowest = lowestZ;
            double highest = highestZ;
            // The link comes last in the chain, so it is made only once the changed parameters
            // have been accepted.
            ok = WriteWallFaces(params) && WriteCutNodes(params, frameA, frameB) &&
                 params.ExchangeReal(skirt, LP_mesh_skirt, LPWrite) &&
                 params.ExchangeReal(baseLevel, LP_original_mesh_level, LPWrite) &&
                 params.ExchangeReal(lowest, LP_mesh_min_level, LPWrite) &&
                 params.ExchangeReal(highest, LP_mesh_max_level, LPWrite) &&
                 ChangeElementMemo(current, memo) == NoError &&
                 LinkToOwner(terrain.header, current.header);
        }
        params.params.Attach(nullptr);
        DisposeElemMemo(&memo);
        if (ok)
            RefreshContourLinesOf(terrain);
        return ok;
    });
    return leave(done ? 0 : MessageObjectError);
}

// Handles editable objects that carry a retaining wall tag and passes over the others. The first
// wall that cannot be unlinked ends the loop and makes the result false, but the database is still
// switched back.
bool UnlinkCopiedRetainingWalls(const MV_List<API_Elem_Head>& heads)
{
    const bool in3D = IsModelWindowCurrent();
    if (in3D && !SwitchDatabase(APIDb_FloorPlanID))
        return false;
    bool ok = true;
    for (Int32 i = 0; ok && i < heads.count; ++i) {
        if (heads[i].typeID != API_ObjectID || !ACAPI_Element_Filter(heads[i].guid, APIFilt_IsEditable))
            continue;
        ElemInfo info;
        if (!ReadElemTagOfElement(info, ElemKindRetainingWall, heads[i], false))
            continue;
        API_Element wall;
        if (GetElementByGuid(wall, heads[i].guid) != NoError)
            continue;
        ACAPI_Element_AttachObserver(wall.header.guid);
        BaseIDLP lp(ElemKindRetainingWall);
        ok = UnlinkFromTerrain(lp, ElemKindRetainingWall, wall) && UnlinkElement(wall);
    }
    if (in3D)
        SwitchDatabase(APIDb_3DModelID);
    return ok;
}

bool OnTerrainEditRetainingWalls(Int32 code, MV_List<API_Elem_Head>& heads)
{
    // Code 1 is skipped while the tool creates its own elements, so a new wall keeps its link.
    // Code 2 is handled regardless of that flag, and other codes count as done.
    if ((code == 1 && CreatingOwnElements) || (code != 1 && code != 2))
        return true;
    return UnlinkCopiedRetainingWalls(heads);
}
