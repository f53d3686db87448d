// earthworks/PlateauBodies.cpp - the plateau's three bodies, its outline draped on the terrain,
// and the update of a placed plateau after its terrain changed.
#include "DiggingCls.h"

#include "CutFillResult.h"

#include "common/ElementCreation.h"
#include "common/Language.h"
#include "common/ResString.h"
#include "common/StringLists.h"
#include "model/ArrayParams.h"
#include "model/ParamExchange.h"
#include "model/ProjectConversion.h"
#include "model/SiteLinks.h"
#include "model/SiteObjectHelpers.h"
#include "terrain/ElementHelpers.h"
#include "terrain/ElementUtils.h"
#include "terrain/FloorPlanScope.h"
#include "terrain/HelperSlabs.h"
#include "terrain/ModelData.h"
#include "terrain/OutlinePrims.h"
#include "terrain/ResultTriples.h"

#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/ProjectCalls.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The three slope parameters are written for a sloped body only; the language parameter goes into
// each body and is written again by RecomputePlateau.
constexpr Int32 LP_slope_direction = 42;
constexpr Int32 LP_X_origo = 44;
constexpr Int32 LP_Y_origo = 45;
constexpr Int32 LP_language = 46;
// Return values of RecomputePlateau, where 0 is success. That 42 also appears among the parameter
// numbers above has no meaning, the two are never compared.
constexpr Int32 MessageDatabaseError = 42;
constexpr Int32 MessageObjectError = 43;

bool IsNullGuid(const API_Guid& guid)
{
    // A guid counts as null when its bytes are all zero, so the whole struct is compared at once.
    static const API_Guid null{};
    return std::memcmp(&guid, &null, sizeof(guid)) == 0;
}

double OriginalMeshLevel(const API_Element& terrain, Int16 floor)
{
    return terrain.mesh.level + GetStoryLevel(floor);
}

// The design surface's height at a plan point.
double DesignHeight(const DiggingCls& tool, double x, double y)
{
    const PlateauSettings& s = tool.settings;
    // Any value other than 1 means a flat surface at the set level.
    if (s.sloped != 1)
        return s.level;
    // The offset from the slope origin is projected on the slope direction and multiplied by the
    // tangent of the slope angle. With level 10, tangent 0.1, direction 0 and a point 20 further
    // in x, the height is 12. The point and the slope origin must be in the same coordinates.
    return s.level + std::tan(s.slope) * ((x - tool.slopeOrigin[0]) * std::cos(tool.slopeDirection) +
                                          (y - tool.slopeOrigin[1]) * std::sin(tool.slopeDirection));
}

// Works in place and subtracts the offset; the code of each point stays as it is.
void TranslateCoordLongs(MV_List<MV_CoordLong>& points, API_Coord offset)
{
    for (Int32 i = 0; i < points.count; ++i) {
        points[i].x -= offset.x;
        points[i].y -= offset.y;
    }
}

}  // namespace

// Gives vertices their terrain heights and sets lowestZ and highestZ, which CreatePlateauBody
// writes into the parameters, so it has to run before the bodies are built.
bool DiggingCls::DrapePlateauOutline()
{
    ModelData data;
    double lowest = 0.0;
    double highest = 0.0;
    if (!CreateLinkedHelperSlab(data, terrainElement, vertices, lowest, highest) ||
        vertices.count == 0)
        return false;
    // The helper gives the range of its last probe only: the range under the outline is taken
    // from the draped vertices, the top never below the terrain's own.
    lowestZ = vertices[0].z;
    // Draped heights 3, 7 and 5 under a terrain top of 9 give lowestZ 3 and highestZ 9.
    highestZ = std::max(vertices[0].z, terrainBox[5]);
    for (Int32 i = 1; i < vertices.count; ++i) {
        lowestZ = std::min(lowestZ, vertices[i].z);
        highestZ = std::max(highestZ, vertices[i].z);
    }
    return true;
}

// Expects vertices, frameA, frameB and slopeOrigin relative to the first vertex, as they are while
// BuildCutFillResult runs its maker. It fills the parameters in the memo and creates the body only
// when each of them was written.
bool DiggingCls::CreatePlateauBody(API_Element& record, API_ElementMemo& memo, bool sloped,
                                   Int16 layer, const char* role)
{
    record.header.layer = layer;
    DiggingLP lp(ElemKindPlateau, sloped);
    lp.params.Attach(memo.params);
    // The exchange calls can also read into their argument, as RecomputePlateau does with its
    // outline, so copies are passed and the members stay as they are for the next body.
    MV_List<MV_Coord3DLong> outline = vertices;
    MV_String roleText(role, MV_EncodingSystem);
    Int16 terrainMarker = IsNullGuid(terrainElement.header.guid) ? -1 : 0;
    double meshLevel = OriginalMeshLevel(terrainElement, record.header.floorInd);
    Int16 language = Int16(LanguageIndex + 1);
    PlateauSettings values = settings;
    // skirtDepth is the value that the beforeBodies step in BuildCutFillResult refreshes from the
    // lowered terrain.
    const TerrainValues terrain{terrainBox, frameA, frameB, skirtMaterial, skirtDepth, lowestZ,
                                highestZ};
    // The chain stops at the first failed write; what was written before it stays in the memo, but
    // no body is made from it.
    bool written = ExchangePerimeterBase(lp, outline, LPWrite) &&
                   lp.ExchangeString(roleText, LP_operatore, LPWrite) &&
                   lp.ExchangeShort(terrainMarker, LP_IDterrain, LPWrite) &&
                   ExchangeDiggingParams(lp, values, sloped, LPWrite) &&
                   lp.ExchangeReal(meshLevel, LP_original_mesh_level, LPWrite) &&
                   lp.ExchangeShort(language, LP_language, LPWrite) &&
                   WriteTerrainParams(terrain, lp, ElemKindPlateau);
    if (written && sloped) {
        double x = slopeOrigin[0];
        double y = slopeOrigin[1];
        double direction = slopeDirection;
        written = lp.ExchangeReal(x, LP_X_origo, LPWrite) &&
                  lp.ExchangeReal(y, LP_Y_origo, LPWrite) &&
                  lp.ExchangeReal(direction, LP_slope_direction, LPWrite);
    }
    // Reached after success and failure alike, so lp lets go of the memo's handle in both cases.
    lp.params.Attach(nullptr);
    return written && CreateTripleBody(record, memo);
}

// Needs a closed outline in plan coordinates, its last vertex repeating the first. Afterwards the
// outline and the cut lines stay shortened and shifted, only slopeOrigin is put back, so another
// run needs them loaded afresh.
bool DiggingCls::BuildCutFillResult()
{
    const bool sloped = settings.sloped == 1;
    if (vertices.count < 2)
        return false;
    // The lowest point of the design surface over the outline (a plane: at a vertex).
    double lowestDesign = DesignHeight(*this, vertices[0].x, vertices[0].y);
    // This runs before the shift below, while the vertices and the slope origin are both still in
    // plan.
    for (Int32 i = 1; i < vertices.count; ++i)
        lowestDesign = std::min(lowestDesign, DesignHeight(*this, vertices[i].x, vertices[i].y));

    // A copy, because the first vertex itself is among the points moved afterwards.
    const API_Coord origin{vertices[0].x, vertices[0].y};
    // The outline without its closing vertex, the terrain's cut lines and the slope origin, all
    // relative to the origin; the picked slope origin itself stays in plan for the next plateau.
    vertices.Delete(vertices.count - 1);
    // vertices is already one shorter here: 5 points became 4, so a planVertices of 5 loses its
    // closing point and one of 4 is left alone.
    if (planVertices.count > vertices.count)
        planVertices.Delete(planVertices.count - 1);
    TranslateBaseOutlines(*this, origin);
    TranslateCoordLongs(frameA, origin);
    TranslateCoordLongs(frameB, origin);
    const double pickedOrigin[2] = {slopeOrigin[0], slopeOrigin[1]};
    if (sloped) {
        slopeOrigin[0] -= origin.x;
        slopeOrigin[1] -= origin.y;
    }

    CutFillMaker maker;
    maker.tool = this;
    maker.kind = ElemKindPlateau;
    maker.libPartIndex = sloped ? slopedPartIndex : plateauPartIndex;
    maker.resultLayer = Int16(settings.layer);
    maker.pen = Int16(settings.pen3D);
    maker.idText = settings.name;
    maker.origin = origin;
    maker.rebuildFlag = 0;
    // The lambdas capture locals by reference, so the maker must not outlive this method.
    maker.beforeBodies = [&] {
        if (!LowerTerrainBottom(*this, lowestDesign))
            return false;
        // The bodies carry the terrain's bottom as it now is.
        API_Element lowered;
        // The element is read again because the copy held in terrainElement still has the skirt
        // from before the lowering.
        if (GetElementByGuid(lowered, terrainElement.header.guid) != NoError)
            return false;
        terrainElement = lowered;
        skirtDepth = lowered.mesh.skirtLevel;
        return true;
    };
    maker.createBody = [&](API_Element& record, API_ElementMemo& memo, Int16 layer,
                           const char* role) {
        return CreatePlateauBody(record, memo, sloped, layer, role);
    };
    // No return lies between the shift of slopeOrigin and its restoring, so a failed build puts it
    // back too.
    const bool made = BuildCutFillTriple(maker, nullptr);
    slopeOrigin[0] = pickedOrigin[0];
    slopeOrigin[1] = pickedOrigin[1];
    return made;
}

// Brings the cut lines, skirt, mesh level and language of a placed plateau up to date; its outline
// and slope parameters are read or left alone, not rewritten.
Int32 DiggingCls::RecomputePlateau(const API_Element& plateau)
{
    FloorPlanScope floorPlan;
    if (!floorPlan.ok())
        return MessageDatabaseError;
    bool done = false;
    // The outcome travels in done, captured by reference, because the command's own return value
    // is not looked at.
    ACAPI_CallUndoableCommand(TextUnits(UndoText()), [&]() -> GSErrCode {
        DiggingLP tagReader(ElemKindPlateau, false);
        API_Guid terrainGuid{};
        API_Element terrain;
        // The order matters: the plateau's parameters give the terrain's guid, the guid gives the
        // element, and the element is what LoadTerrain takes.
        if (!ReadSiteObjectParams(tagReader, ElemKindPlateau, plateau, terrainGuid, false) ||
            GetElementByGuid(terrain, terrainGuid) != NoError || !LoadTerrain(*this, terrain, false))
            return APIERR_GENERAL;
        API_ElementMemo memo;
        if (GetElementMemoAll(memo, plateau) != NoError || memo.params == nullptr) {
            DisposeElemMemo(&memo);
            return APIERR_GENERAL;
        }
        DiggingLP lp(ElemKindPlateau, false);
        lp.params.Attach(memo.params);
        MV_List<MV_Coord3DLong> outline;
        // The count test protects outline[0] below.
        bool ok = ExchangePerimeterBase(lp, outline, LPRead) && outline.count > 0;
        if (ok) {
            // The stored outline is relative to the plateau, the loaded cut lines are in plan.
            // With the first vertex at (100, 50) in the world, a cut node at (103, 54) is stored
            // as (3, 4).
            ToWorldCoords3D(plateau, outline);
            const API_Coord offset{outline[0].x, outline[0].y};
            TranslateCoordLongs(frameA, offset);
            TranslateCoordLongs(frameB, offset);
            double skirt = skirtDepth;
            double meshLevel = OriginalMeshLevel(terrainElement, plateau.header.floorInd);
            Int16 language = Int16(LanguageIndex + 1);
            ok = WriteCutNodes(lp, frameA, frameB) &&
                 lp.ExchangeReal(skirt, LP_mesh_skirt, LPWrite) &&
                 lp.ExchangeReal(meshLevel, LP_original_mesh_level, LPWrite) &&
                 lp.ExchangeShort(language, LP_language, LPWrite);
        }
        lp.params.Attach(nullptr);
        // The element is changed only when each parameter was written; the memo must live until
        // this call and is disposed of right after it, whatever the result.
        ok = ok && ChangeElementMemo(plateau, memo) == NoError;
        DisposeElemMemo(&memo);
        API_Element changed;
        // The plateau is fetched again so that the sync works from its changed state.
        ok = ok && GetElementByGuid(changed, plateau.header.guid) == NoError &&
             SyncCutFillResult(changed, ElemKindPlateau, false);
        // The contour lines rebuilt in the same step: one undo takes the update back.
        if (ok)
            RefreshContourLinesOf(terrainElement);
        done = ok;
        return ok ? NoError : APIERR_GENERAL;
    });
    return done ? 0 : MessageObjectError;
}
