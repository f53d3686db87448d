// earthworks/SideWalkBodies.cpp - the sidewalk's three bodies and the re-draping of a placed
// sidewalk after its terrain changed.
#include "SideWalkCls.h"

#include "CutFillResult.h"

#include "common/ElementCreation.h"
#include "common/Poly.h"
#include "model/ArrayParams.h"
#include "model/ParamExchange.h"
#include "model/ProjectConversion.h"
#include "model/SiteLinks.h"
#include "model/SiteObjectHelpers.h"
#include "terrain/ElementHelpers.h"
#include "terrain/ElementUtils.h"
#include "terrain/HelperSlabs.h"
#include "terrain/FloorPlanScope.h"
#include "terrain/OutlinePrims.h"
#include "terrain/ResultTriples.h"

#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/ModelCalls.h"
#include "hostcalls/ProjectCalls.h"

#include <cstring>

namespace {

constexpr Int32 MessageAltitudeError = 26;  // "Error while calculating altitudes."
constexpr Int32 MessageDatabaseError = 42;
constexpr Int32 MessageObjectError = 43;

bool IsNullGuid(const API_Guid& guid)
{
    static const API_Guid null{};
    return std::memcmp(&guid, &null, sizeof(guid)) == 0;
}

void TranslateFrames(BaseCls& tool, API_Coord offset)
{
    for (MV_List<MV_CoordLong>* frame : {&tool.frameA, &tool.frameB})
        for (Int32 i = 0; i < frame->count; ++i) {
            (*frame)[i].x -= offset.x;
            (*frame)[i].y -= offset.y;
        }
}

TerrainValues TerrainOf(const BaseCls& tool)
{
    return {tool.terrainBox, tool.frameA,  tool.frameB,  tool.skirtMaterial,
            tool.skirtDepth, tool.lowestZ, tool.highestZ};
}

// Every vertex of both side lists lies on the terrain's outline or inside it: off the terrain
// the probe would give heights of 0.
bool SidesOnTerrain(const BaseRSWCls& tool)
{
    MV_Poly outline;
    if (!outline.SetFromElement(tool.terrainElement.header, 1))
        return false;
    const double tol = CoordTolerance;
    for (const MV_List<MV_Coord3DLong>* side : {&tool.firstSidePoints, &tool.secondSidePoints})
        for (Int32 i = 0; i < side->count; ++i)
            if (outline.TestPoint({(*side)[i].x, (*side)[i].y}, nullptr, &tol) < 0)
                return false;
    return true;
}

// The terrain's links from the first of the sidewalk's own cut and fill on, in link order, taken
// off: the terrain then stands as the earthworks before the sidewalk left it (with its own cut
// and fill carved in, the probe would give the old design heights back). PutBackLinks makes
// them again in the same order. Both run inside the update's step, which a failure rolls back.
bool TakeOffLinksFrom(const API_Guid& terrain, const API_Guid& cut, const API_Guid& fill,
                      MV_List<API_SolidLinkInfo>& taken)
{
    MV_List<API_SolidLinkInfo> links;
    taken.Clear();
    if (!ReadSolidLinks(terrain, links))
        return false;
    bool from = false;
    for (Int32 i = 0; i < links.count; ++i) {
        from = from || links[i].operatorGuid == cut || links[i].operatorGuid == fill;
        if (from)
            taken.Insert(links[i], -1);
    }
    for (Int32 i = 0; i < taken.count; ++i)
        if (ACAPI_Element_SolidLink_Remove(terrain, taken[i].operatorGuid) != NoError)
            return false;
    return true;
}

bool PutBackLinks(const API_Guid& terrain, const MV_List<API_SolidLinkInfo>& taken)
{
    for (Int32 i = 0; i < taken.count; ++i)
        if (ACAPI_Element_SolidLink_Create(terrain, taken[i].operatorGuid, taken[i].operation,
                                           taken[i].flags) != NoError)
            return false;
    return true;
}

}  // namespace

bool SideWalkCls::CreateSideWalkBody(API_Element& record, API_ElementMemo& memo, Int16 layer,
                                     const char* role)
{
    record.header.layer = layer;
    SideWalkLP lp(ElemKindSidewalk);
    lp.params.Attach(memo.params);
    MV_List<MV_Coord3DLong> left = firstSidePoints;
    MV_List<MV_Coord3DLong> right = secondSidePoints;
    MV_String roleText(role, MV_EncodingSystem);
    Int16 terrainMarker = IsNullGuid(terrainElement.header.guid) ? -1 : 0;
    double meshLevel = terrainElement.mesh.level + GetStoryLevel(record.header.floorInd);
    SidewalkSettings values = settings;
    const bool written = ExchangePerimeterLeft(lp, left, LPWrite) &&
                         ExchangePerimeterRight(lp, right, LPWrite) &&
                         lp.ExchangeString(roleText, LP_operatore, LPWrite) &&
                         lp.ExchangeShort(terrainMarker, LP_IDterrain, LPWrite) &&
                         ExchangeSideWalkParams(lp, values, LPWrite) &&
                         lp.ExchangeReal(meshLevel, LP_original_mesh_level, LPWrite) &&
                         WriteTerrainParams(TerrainOf(*this), lp, ElemKindSidewalk);
    lp.params.Attach(nullptr);
    return written && CreateTripleBody(record, memo);
}

bool SideWalkCls::SideWalkBuildBodies()
{
    if (firstSidePoints.count < 2 || secondSidePoints.count < 2)
        return false;
    // Both sides from the first side to the last, relative to the left side's first vertex.
    ReverseVertexList(secondSidePoints);
    const API_Coord origin{firstSidePoints[0].x, firstSidePoints[0].y};
    TranslateRSWOutlines(*this, origin);
    TranslateFrames(*this, origin);
    settings.leftSide = leftSide;
    CarrySideHeights(firstSidePoints, secondSidePoints, leftSide == 1);

    CutFillMaker maker;
    maker.tool = this;
    maker.kind = ElemKindSidewalk;
    maker.libPartIndex = sidewalkPartIndex;
    maker.resultLayer = Int16(settings.layer);
    maker.pen = Int16(settings.pen3D);
    maker.idText = settings.name;
    maker.origin = origin;
    maker.rebuildFlag = 0;
    maker.createBody = [&](API_Element& record, API_ElementMemo& memo, Int16 layer,
                           const char* role) { return CreateSideWalkBody(record, memo, layer, role); };
    return BuildCutFillTriple(maker, nullptr);
}

Int32 SideWalkCls::RecomputeSideWalks(const API_Element& sidewalk)
{
    FloorPlanScope floorPlan;
    if (!floorPlan.ok())
        return MessageDatabaseError;
    SideWalkLP tagReader(ElemKindSidewalk);
    API_Guid terrainGuid{};
    API_Guid ownCut{};
    API_Guid ownFill{};
    API_Element terrain;
    if (!ReadSiteObjectParams(tagReader, ElemKindSidewalk, sidewalk, terrainGuid, false) ||
        !ReadSiteObjectLinks(tagReader, sidewalk, nullptr, &ownCut, &ownFill, nullptr,
                             ElemKindSidewalk, false) ||
        GetElementByGuid(terrain, terrainGuid) != NoError || !LoadTerrain(*this, terrain, false))
        return MessageObjectError;
    API_ElementMemo memo;
    if (GetElementMemoAll(memo, sidewalk) != NoError || memo.params == nullptr) {
        DisposeElemMemo(&memo);
        return MessageObjectError;
    }
    SideWalkLP lp(ElemKindSidewalk);
    lp.params.Attach(memo.params);
    firstSidePoints.Clear();
    secondSidePoints.Clear();
    SidewalkSettings stored;
    // Both stored lists run from the first side to the last; the order does not matter to the
    // draping, which gives each vertex the height below it.
    bool ok = ExchangePerimeterLeft(lp, firstSidePoints, LPRead) &&
              ExchangePerimeterRight(lp, secondSidePoints, LPRead) &&
              ExchangeSideWalkParams(lp, stored, LPRead) && firstSidePoints.count >= 2 &&
              secondSidePoints.count >= 2;
    Int32 result = MessageObjectError;
    if (ok) {
        ToWorldCoords3D(sidewalk, firstSidePoints);
        ToWorldCoords3D(sidewalk, secondSidePoints);
        RunEarthworkCommand([&] {
            const API_Guid& target = terrainElement.header.guid;
            MV_List<API_SolidLinkInfo> taken;
            if (!TakeOffLinksFrom(target, ownCut, ownFill, taken))
                return false;
            if (!SidesOnTerrain(*this) || CreateOutlineHelperBody(*this) == 0) {
                result = MessageAltitudeError;
                return false;
            }
            if (!PutBackLinks(target, taken))
                return false;
            // The draping's probe leaves the 3D database current when its window is in front.
            FloorPlanScope again;
            if (!again.ok())
                return false;
            // The terrain's cut lines in the object's own frame, as the sides.
            ToObjectLocalCoords(sidewalk, frameA);
            ToObjectLocalCoords(sidewalk, frameB);
            // The same rule as creation: the side the stored flag names gives its heights.
            leftSide = stored.leftSide == 1 ? 1 : 0;
            CarrySideHeights(firstSidePoints, secondSidePoints, leftSide == 1);
            ToObjectLocalCoords3D(sidewalk, firstSidePoints);
            ToObjectLocalCoords3D(sidewalk, secondSidePoints);
            double meshLevel = terrainElement.mesh.level + GetStoryLevel(sidewalk.header.floorInd);
            // The rows hold absolute heights: the objects stand at their story's level again,
            // as creation placed them (an elevated terrain lifted them with it).
            API_Element placed = sidewalk;
            placed.object.level = -GetStoryLevel(sidewalk.header.floorInd);
            API_Element mask;
            std::memset(&mask, 0, sizeof(mask));
            std::memset(&mask.object.level, 0xFF, sizeof(mask.object.level));
            const bool done = ChangeTripleObject(placed, mask, nullptr, ElemKindSidewalk,
                                                 [&](API_ElementMemo& own) {
                SideWalkLP writer(ElemKindSidewalk);
                writer.params.Attach(own.params);
                const bool written = ExchangePerimeterLeft(writer, firstSidePoints, LPWrite) &&
                                     ExchangePerimeterRight(writer, secondSidePoints, LPWrite) &&
                                     WriteTerrainParams(TerrainOf(*this), writer, ElemKindSidewalk) &&
                                     writer.ExchangeReal(meshLevel, LP_original_mesh_level, LPWrite);
                writer.params.Attach(nullptr);
                return written;
            });
            if (!done)
                return false;
            // The contour lines rebuilt in the same step: one undo takes the update back.
            RefreshContourLinesOf(terrainElement);
            result = 0;
            return true;
        });
    }
    lp.params.Attach(nullptr);
    DisposeElemMemo(&memo);
    return result;
}
