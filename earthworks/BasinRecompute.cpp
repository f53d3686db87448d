// earthworks/BasinRecompute.cpp - a placed basin rebuilt at its stored level on the terrain as
// it is now.
#include "BasinCls.h"

#include "CutFillResult.h"

#include "common/Language.h"
#include "common/LibPartLookup.h"
#include "model/ArrayParams.h"
#include "model/ParamExchange.h"
#include "model/SiteLinks.h"
#include "model/SiteObjectHelpers.h"
#include "terrain/ElementHelpers.h"
#include "terrain/ElementUtils.h"
#include "terrain/FloorPlanScope.h"
#include "terrain/HelperSlabs.h"

#include "hostcalls/ElementCalls.h"
#include "hostcalls/ModelCalls.h"

#include <cstring>

namespace {

// Rebuilds a placed basin on its terrain's present shape while keeping its stored level. It reads
// the level and the old outline from the basin, places a temporary builder at that level, and
// takes the new outline from the builder's fills. The outline is then written back into the same
// object, which is linked to the terrain again. Plan coordinates are used for comparing outlines
// and object coordinates for storing them.
constexpr Int32 MessageDatabaseError = 42;  // "Error while modifying database."
constexpr Int32 MessageObjectError = 43;    // "Error while modifying/creating the object."
constexpr Int32 LP_language = 43;
// The link is gone already: not a failure of its removal.
constexpr GSErrCode LinkMissing1 = GSErrCode(0x810600DE);
constexpr GSErrCode LinkMissing2 = GSErrCode(0x810600DF);

}  // namespace

namespace Basin {

// Answers 0 when done, but also when the builder's library part is not available. The story and
// the terrain have to be in place before the builder is, because CreateObject reads terrainElement
// and terrainBox.
Int32 BasinCls::RecomputeBasin(const API_Element& basin)
{
    outline.Clear();
    FloorPlanScope floorPlan;
    if (!floorPlan.ok())
        return MessageDatabaseError;
    if (!FindLibPartOrAsk(MV_String("GX3_BasinBuilder", MV_EncodingSystem), &builderPartIndex, true,
                          MV_String("", MV_EncodingSystem), ObjectLibPartType))
        return 0;
    BasinLP lp(ElemKindBasin);
    API_Guid terrainGuid{};
    API_Element terrain;
    if (!ReadSiteObjectParams(lp, ElemKindBasin, basin, terrainGuid, false) ||
        GetElementByGuid(terrain, terrainGuid) != NoError)
        return MessageObjectError;
    if (!GoToStory(terrain.header.floorInd))
        return MessageDatabaseError;
    if (!LoadTerrain(*this, terrain, false))
        return MessageObjectError;
    BasinSettings stored;
    if (!WithElementParams(lp, basin.header.guid, SiteObjectMemoMask, [&](API_ElementMemo&) {
            return ExchangeBasinParams(lp, stored, LPRead) && ExchangeBasinPerimeter(lp, outline, LPRead);
        }))
        return MessageObjectError;
    // The stored depth is used as the level itself; CreateObject writes pickedZ into the builder,
    // so it must be set before PlaceBuilder.
    pickedZ = stored.depth;
    settings.depth = stored.depth;
    // The stored outline is relative to the basin object, while the fills are compared in plan
    // coordinates.
    ToWorldCoords(basin, outline);
    if (!LevelBelowTerrainTop(*this, pickedZ))
        return MessageObjectError;
    // From here the plan is changed, and each false answer ends as MessageObjectError.
    const bool done = RunEarthworkCommand([&] {
        MV_Explode explode;
        if (!PlaceBuilder(explode))
            return false;
        API_Elem_Head builder = ownElement.header;
        if (explode.polygons.count == 0) {
            // No ground left below the level: the basin goes.
            API_Elem_Head head = basin.header;
            ACAPI_Element_Delete(&builder, 1);
            ACAPI_Element_Delete(&head, 1);
            return true;
        }
        // A single fill is taken even if it no longer resembles the old outline. With several, the
        // old outline decides which one belongs to this basin.
        if (explode.polygons.count == 1) {
            outline.Clear();
            ExtractPolygonContours(0, explode, outline);
        } else if (!PickRecomputedOutline(explode, outline)) {
            return false;
        }
        // The builder served only to supply the fills, which have been read by now.
        if (ACAPI_Element_Delete(&builder, 1) != NoError)
            return false;
        // The old link goes first, as LinkToOwner sets up the link anew after the change.
        const GSErrCode unlinked = ACAPI_Element_SolidLink_Remove(basin.header.guid, terrain.header.guid);
        if (unlinked != NoError && unlinked != LinkMissing1 && unlinked != LinkMissing2)
            return false;
        ToObjectLocalCoords(basin, outline);
        // The object stands at the terrain's level as it is now, the level kept absolute.
        API_Element element = basin;
        element.object.level = terrain.mesh.level;
        API_Element mask;
        // Only the bytes of object.level are set in the mask, so the other fields of the element
        // copy are not applied. The outline and the other values travel in the memo.
        std::memset(&mask, 0, sizeof(mask));
        std::memset(&mask.object.level, 0xFF, sizeof(mask.object.level));
        BasinLP write(ElemKindBasin);
        return WithElementParams(write, basin.header.guid, SiteObjectMemoMask, [&](API_ElementMemo& memo) {
                   double skirt = terrain.mesh.skirtLevel;
                   // The mesh level is stored as an absolute height: a story at 3.0 and a mesh at
                   // 0.5 give 3.5.
                   double meshLevel = GetStoryLevel(terrain.header.floorInd) + terrain.mesh.level;
                   if (!ExchangeBasinPerimeter(write, outline, LPWrite) ||
                       !write.ExchangeReal(skirt, LP_mesh_skirt, LPWrite) ||
                       !write.ExchangeReal(meshLevel, LP_original_mesh_level, LPWrite))
                       return false;
                   // The stored language number counts from 1, so index 0 is written as 1.
                   Int16 language = Int16(LanguageIndex + 1);
                   write.ExchangeShort(language, LP_language, LPWrite);  // not checked
                   API_Elem_Head head = element.header;
                   return ACAPI_Element_ChangeParameters(&head, 1, &element, &memo, &mask) == NoError;
               }) &&
               LinkToOwner(terrain.header, basin.header);
    });
    outline.Clear();
    return done ? 0 : MessageObjectError;
}

}  // namespace Basin
