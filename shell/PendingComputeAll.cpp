// shell/PendingComputeAll.cpp - the recording stand-ins of Data update and the road refresh.
#include "PendingComputeAll.h"

#include "earthworks/BasinCls.h"
#include "earthworks/BuildingCls.h"
#include "earthworks/DiggingCls.h"
#include "earthworks/ObstacleCls.h"
#include "earthworks/RoadCls.h"
#include "earthworks/SectionCls.h"
#include "earthworks/SideWalkCls.h"
#include "earthworks/WallCls.h"
#include "site/MarkerCls.h"
#include "site/PaintCls.h"
#include "terrain/ContourLineCls.h"

namespace {

// Logs the call with the elements handed in (the terrain apart) and answers its result.
Int32 Record(const char* operation, const MV_List<API_Element>* list,
             const API_Element* element = nullptr, const API_Element* terrain = nullptr,
             Int32 value = -1)
{
    // Ids come in a fixed order, the list first and then the single element. The terrain goes into
    // its own field, so a check on ids or count does not see it.
    PendingToolCall call;
    call.operation = operation;
    // A null list is the caller's way of saying there is none, and it is skipped just as an empty
    // one is.
    for (Int32 i = 0; list != nullptr && i < list->count; ++i)
        call.ids.push_back((*list)[i].header.guid);
    if (element != nullptr)
        call.ids.push_back(element->header.guid);
    // Derived after both sources are added, so here count equals the number of ids: a list of
    // three plus one element gives 4.
    call.count = Int32(call.ids.size());
    if (terrain != nullptr) {
        call.hasTerrain = true;
        call.terrain = terrain->header.guid;
    }
    call.value = value;
    // The shared log and result table in PendingTools.cpp are used, so ResetPendingTools clears
    // these calls too. A queued result is answered before the standing one.
    return RecordPendingToolCall(call);
}

}  // namespace

// --- terrain model ---------------------------------------------------------------------------

Int32 RefreshTerrains(TerrainWorkRec& /*work*/, const MV_List<API_Element>& terrains)
{
    return Record("RefreshTerrains", &terrains);
}

bool LoadTerrain(BaseCls& /*tool*/, const API_Element& terrain, bool switchDatabase)
{
    // The tool object is not filled in. Callers get only the success flag, and the log's value is
    // 1 or 0 for switchDatabase.
    return Record("LoadTerrain", nullptr, nullptr, &terrain, switchDatabase ? 1 : 0) == 0;
}

void ContourLineCls::FindContourObjects(bool* exists)
{
    // Here a nonzero result means found, the reverse of LoadTerrain's reading, so with no result
    // set the answer is that no contour objects exist.
    const bool found = Record("FindContourObjects", nullptr) != 0;
    if (exists != nullptr)
        *exists = found;
}

bool ContourLineCls::LoadContourSettings(bool& fromObject, bool fromSettings, Int16& value)
{
    // Both outputs are written whatever the result, so a caller does not go on with stale values
    // after a failure.
    fromObject = false;
    value = 0;
    return Record("LoadContourSettings", nullptr, nullptr, nullptr, fromSettings ? 1 : 0) == 0;
}

Int32 ContourLineCls::ConvertModelToObject(Int32 mode, bool exists, Int16 /*value1*/,
                                           Int32 /*value2*/, const void* /*extra*/,
                                           const API_Element* existing)
{
    // Two arguments are packed into one logged value: mode 3 gives 31 when exists is true and 30
    // when it is not. A null existing adds no id.
    return Record("ConvertModelToObject", nullptr, existing, nullptr, mode * 10 + (exists ? 1 : 0));
}

void ContourLineCls::SetContourObjectLanguage()
{
    Record("SetContourObjectLanguage", nullptr);
}

Int16 EnsureLayerExists(const MV_List<MV_String>& /*names*/, Int16 flag)
{
    const Int32 layer = Record("EnsureLayerExists", nullptr, nullptr, nullptr, flag);
    // Result 0 becomes layer 1, so an unset result still yields a nonzero index. Other results are
    // narrowed to Int16.
    return Int16(layer == 0 ? 1 : layer);
}

UInt32 SetupLayerFlags(const MV_List<MV_String>& /*names*/, UInt32& previous, Int16 skip,
                       const UInt8* /*flag1*/, const UInt8* /*flag2*/, const UInt8* /*flag4*/,
                       const UInt8* /*flag16*/)
{
    // The same number goes to previous and to the return value. The flag pointers are not read, so
    // null is fine for them.
    previous = UInt32(Record("SetupLayerFlags", nullptr, nullptr, nullptr, skip));
    return previous;
}

void ApplyLayerFlags(const MV_List<MV_String>& /*names*/, Int16 /*layerIndex*/, UInt32 status)
{
    Record("ApplyLayerFlags", nullptr, nullptr, nullptr, Int32(status));
}

// --- settings dialogs ------------------------------------------------------------------------

bool UpdateProjectDlg(UpdateProjectDlgRec& record)
{
    const Int32 answer = Record("UpdateProjectDlg", nullptr);
    // Written on a decline as well: answer 2 returns false and clears a tick the record held
    // before.
    record.dontShowAgain = answer == 1 ? 1 : 0;
    return answer == 0 || answer == 1;
}

// --- the tools' recompute operations ---------------------------------------------------------

Int32 MarkerCls::RecomputeMarkers(const API_Element& terrain, const API_Element& levelMarker)
{
    // The level marker is logged in ids and the terrain in its own field, although the terrain
    // comes first in the parameter list.
    return Record("RecomputeMarkers", nullptr, &levelMarker, &terrain);
}

bool WallCls::RecomputeWalls(const API_Element& wall)
{
    return Record("RecomputeWalls", nullptr, &wall) == 0;
}

Int32 Basin::BasinCls::DoBasinBuilder(const API_Element& basin)
{
    return Record("DoBasinBuilder", nullptr, &basin);
}

Int32 RoadCls::RoadReevaluate(const API_Element& road)
{
    // libPartIndex is not an argument. The log takes the value it holds at this moment, so it has
    // to be set before the call.
    return Record("RoadReevaluate", nullptr, &road, nullptr, libPartIndex);
}

Int32 SectionCls::RecomputeSections(const API_Element& road)
{
    return Record("RecomputeSections", nullptr, &road, nullptr, libPartIndex);
}

Int32 DiggingCls::RoadDigging(const API_Element& plateau)
{
    return Record("RoadDigging", nullptr, &plateau);
}

Int32 SideWalkCls::RecomputeSideWalks(const API_Element& sidewalk)
{
    return Record("RecomputeSideWalks", nullptr, &sidewalk);
}

Int32 ObstacleCls::RecomputeRetainingWalls(const API_Element& wall)
{
    return Record("RecomputeRetainingWalls", nullptr, &wall);
}

Int32 BuildingCls::RecomputeBuildings(const API_Element& building)
{
    return Record("RecomputeBuildings", nullptr, &building);
}

Int32 PaintCls::RecomputePaints(const API_Element& area)
{
    return Record("RecomputePaints", nullptr, &area);
}
