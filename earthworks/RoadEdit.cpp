// earthworks/RoadEdit.cpp - placed roads: their settings edited field by field through the
// dialogs, and their edges draped again on the terrain as the earthworks before them left it.
#include "RoadCls.h"

#include "CutFillResult.h"
#include "SectionCls.h"

#include "common/ElementCreation.h"
#include "common/Language.h"
#include "model/ArrayParams.h"
#include "model/ElemTag.h"
#include "model/ParamExchange.h"
#include "model/ProjectConversion.h"
#include "model/SiteLinks.h"
#include "model/SiteObjectHelpers.h"
#include "terrain/ElementHelpers.h"
#include "terrain/ElementUtils.h"
#include "terrain/FloorPlanScope.h"
#include "terrain/HelperSlabs.h"
#include "terrain/ResultTriples.h"

#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/ModelCalls.h"

#include <algorithm>
#include <cstring>

namespace {

// Changes roads that are already placed. Editing reads the first road into settings, runs the
// dialogs and merges only the flagged fields into each road's own values. Re-evaluation reads the
// terrain's solid links, sorts them by time, copies the terrain with the links older than the
// road's own, drapes the edges on that copy, updates the result object with its cut and fill, and
// deletes the copy. The members operators, operatorCount and operations carry the links between
// these steps, so the steps depend on their order.
constexpr Int32 MessageDatabaseError = 42;  // "Error while modifying database."
constexpr Int32 MessageObjectError = 43;    // "Error while modifying/creating the object."
constexpr Int32 LP_language = 64;
// The fields a multi-edit merges from the dialogs; 0 and 12 go through the element record, 5
// as the ID text.
constexpr Int16 MergedFields[] = {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17};

bool IsNullGuid(const API_Guid& guid)
{
    static const API_Guid null{};
    return std::memcmp(&guid, &null, sizeof(guid)) == 0;
}

bool AnyModified(const UInt8 (&flags)[RoadFieldCount])
{
    for (const UInt8 f : flags)
        if (f != 0)
            return true;
    return false;
}

// The road's triple as its tag names it, with both partners and the result existing.
bool ReadCompleteTriple(const API_Element& road, CutFillTriple& triple)
{
    RoadLP lp(ElemKindRoad);
    return ReadSiteObjectLinks(lp, road, &triple.result, &triple.cut, &triple.fill, nullptr,
                               ElemKindRoad, false) &&
           !IsNullGuid(triple.result) && !IsNullGuid(triple.cut) && !IsNullGuid(triple.fill) &&
           ElementGuidExists(triple.result) && ElementGuidExists(triple.cut) &&
           ElementGuidExists(triple.fill);
}

}  // namespace

// Fields without a flag keep the object's own value. With only modified[1] set, one slope angle is
// replaced and the other fourteen merged fields stay as they are.
void MergeModifiedRoadFields(const UInt8 (&modified)[RoadFieldCount], RoadSettings& object,
                             const RoadSettings& edited)
{
    // edited is const, so the field accessors are called on a local copy.
    RoadSettings source = edited;
    for (const Int16 field : MergedFields) {
        if (modified[field] == 0)
            continue;
        // A null from ShortField means the field is not a short one, and RealField is tried next.
        // The same index has the same kind in both records, so the source pointer needs no test of
        // its own.
        if (UInt16* to = object.ShortField(field))
            *to = *source.ShortField(field);
        else if (double* real = object.RealField(field))
            *real = *source.RealField(field);
    }
}

// --- editing ---------------------------------------------------------------------------------

bool RoadCls::ReadRoadSettings(const MV_List<API_Element>& roads)
{
    // Cleared before the list is tested, so a failed read leaves no values of an earlier road
    // behind.
    settings.Clear();
    if (roads.count == 0)
        return false;
    const API_Element& first = roads[0];
    RoadLP lp(ElemKindRoad);
    if (!WithElementParams(lp, first.header.guid, SiteObjectMemoMask,
                           [&](API_ElementMemo&) { return ExchangeRoadParams(lp, settings, LPRead); }))
        return false;
    // Layer, pen and ID text are taken from the element itself, not from its parameters, and are
    // set after the parameter read.
    settings.layer = UInt16(first.header.layer);
    settings.pen3D = UInt16(first.object.pen);
    GetElementIdString(settings.name, first);
    return true;
}

bool RoadCls::ApplyRoadChanges(const MV_List<API_Element>& roads)
{
    if (!AnyModified(modified))
        return true;
    ACAPI_Element_Select(nullptr, 0, false);
    // Only a layer or pen that was edited enters the mask. Both are assigned to every element
    // below, but the mask decides which of them takes effect.
    const API_Element mask = TripleEditMask(modified[0] != 0, modified[12] != 0);
    for (Int32 i = 0; i < roads.count; ++i) {
        // A road whose cut or fill is gone could not follow its result: nothing is changed.
        CutFillTriple triple;
        if (!ReadCompleteTriple(roads[i], triple))
            return false;
        API_Element element = roads[i];
        element.header.layer = Int16(settings.layer);
        element.object.pen = Int16(settings.pen3D);
        // The ID text only when it was edited: the others keep their own.
        const bool done = ChangeTripleObject(
            element, mask, modified[5] != 0 ? &settings.name : nullptr, ElemKindRoad,
            [&](API_ElementMemo& memo) {
                // Read, merge and write all happen on this road's own parameters, so roads that
                // differ in unedited fields still differ afterwards.
                RoadLP lp(ElemKindRoad);
                lp.params.Attach(memo.params);
                RoadSettings own;
                own.Clear();
                bool ok = ExchangeRoadParams(lp, own, LPRead);
                if (ok) {
                    MergeModifiedRoadFields(modified, own, settings);
                    ok = ExchangeRoadParams(lp, own, LPWrite);
                }
                // LanguageIndex counts from 0 and the parameter from 1: index 0 is written as 1.
                Int16 language = Int16(LanguageIndex + 1);
                ok = ok && lp.ExchangeShort(language, LP_language, LPWrite);
                // The handle belongs to the memo, so lp lets go of it before it goes out of scope.
                lp.params.Attach(nullptr);
                return ok;
            });
        if (!done)
            return false;
    }
    return true;
}

Int32 RoadCls::EditRoads(const MV_List<API_Element>& roads)
{
    // The three steps are handed over as callbacks: read the first road, run the dialogs, apply
    // the changes.
    return EditTripleObjects(
        [&] { return ReadRoadSettings(roads); },
        [&] {
            headerMode = 3;
            editedCount = roads.count;
            return RoadSettingsLoop(0, 0, 1);
        },
        [&] {
            // Angles the part refuses would leave bodiless objects: nothing is changed.
            const bool anglesEdited = modified[1] != 0 || modified[2] != 0 || modified[3] != 0 ||
                                      modified[4] != 0;
            // The test looks at all four angles in settings, including unedited ones that came
            // from the first road. With no angle edited it is skipped, because the merge then
            // leaves every road's angles alone.
            return (!anglesEdited || RoadAnglesValid(settings)) && RunEarthworkCommand([&] {
                       if (!ApplyRoadChanges(roads))
                           return false;
                       // Runs inside the same command as the changes, so one undo covers the
                       // contour lines too.
                       if (AnyModified(modified))
                           RefreshRoadTerrains(roads);
                       return true;
                   });
        });
}

// Each terrain is refreshed once, however many of the roads lie on it: three roads on two terrains
// give two refreshes. A road whose terrain cannot be read is passed over and does not fail the
// edit.
void RoadCls::RefreshRoadTerrains(const MV_List<API_Element>& roads)
{
    std::vector<API_Guid> done;
    for (Int32 i = 0; i < roads.count; ++i) {
        RoadLP lp(ElemKindRoad);
        API_Guid guid{};
        API_Element terrain;
        if (!ReadSiteObjectParams(lp, ElemKindRoad, roads[i], guid, false) ||
            std::any_of(done.begin(), done.end(),
                        [&](const API_Guid& g) { return std::memcmp(&g, &guid, sizeof(g)) == 0; }) ||
            GetElementByGuid(terrain, guid) != NoError)
            continue;
        done.push_back(guid);
        RefreshContourLinesOf(terrain);
    }
}

// --- re-evaluation ---------------------------------------------------------------------------

bool RoadCls::ReadTerrainOperators(const API_Guid& terrain)
{
    // RemoveStaleOperators calls this a second time, so the handle of the earlier read is freed
    // first.
    if (operators != nullptr)
        BMKillHandle(&operators);
    operatorCount = 0;
    GSHandle links = nullptr;
    Int32 count = 0;
    const GSErrCode err = ACAPI_Element_SolidLink_GetOperators(terrain, &links, &count);
    // This error stands for a terrain without links and counts as success: operators stays null
    // and operatorCount 0, so the loops over the links do not run.
    if (err != NoError)
        return err == APIERR_GENERAL;  // no links
    // OperatorAt indexes the handle without a check, so its size is proved here: three links need
    // at least three records. The sign is tested first, since a negative count would become huge
    // in the cast.
    if (count < 0 || links == nullptr ||
        size_t(BMGetHandleSize(links)) < size_t(count) * sizeof(API_SolidLinkInfo)) {
        if (links != nullptr)
            BMKillHandle(&links);
        return false;
    }
    // The members are set only after the checks, so a failed read leaves them null and 0.
    operators = links;
    operatorCount = count;
    return true;
}

// The index must lie from 0 to operatorCount - 1. The GUID is returned by value and stays valid
// after the handle is freed.
API_Guid RoadCls::OperatorAt(Int32 index) const
{
    return reinterpret_cast<const API_SolidLinkInfo*>(*operators)[index].operatorGuid;
}

// Drops links whose operator element no longer exists. The loop walks the list read earlier, which
// the removals do not alter, and the list is read again at the end if something went: five links
// with two stale ones leave three.
bool RoadCls::RemoveStaleOperators(const API_Guid& terrain)
{
    bool removed = false;
    for (Int32 i = 0; i < operatorCount; ++i) {
        const API_Guid op = OperatorAt(i);
        if (!IsNullGuid(op) && !ElementGuidExists(op)) {
            ACAPI_Element_SolidLink_Remove(terrain, op);
            removed = true;
        }
    }
    return !removed || ReadTerrainOperators(terrain);
}

bool RoadCls::CollectRoadOperations(const API_Guid& terrain, const CutFillTriple& own)
{
    operations.Clear();
    for (Int32 i = 0; i < operatorCount; ++i) {
        // Zeroed at the start, so own stays 0 unless one of the three GUIDs below matches.
        RoadOperData record{};
        record.operatorGuid = OperatorAt(i);
        if (IsNullGuid(record.operatorGuid))
            continue;
        UInt32 time = 0;
        ACAPI_Element_SolidLink_GetTime(terrain, record.operatorGuid, &time, &record.subTime);
        // The host gives the time unsigned; it is stored signed because the sort compares it that
        // way.
        record.time = Int32(time);
        ACAPI_Element_SolidLink_GetOperation(terrain, record.operatorGuid, &record.operation);
        ACAPI_Element_SolidLink_GetFlags(terrain, record.operatorGuid, &record.flags);
        for (const API_Guid* g : {&own.result, &own.cut, &own.fill})
            if (std::memcmp(g, &record.operatorGuid, sizeof(API_Guid)) == 0)
                record.own = 1;
        operations.Insert(record, -1);
    }
    SortRoadOperations();
    return true;
}

void RoadCls::SortRoadOperations()
{
    std::vector<RoadOperData> sorted;
    for (Int32 i = 0; i < operations.count; ++i)
        sorted.push_back(operations[i]);
    // Links with equal time and subTime keep the order the host listed them in. The pairs (10, 2),
    // (10, 1), (9, 5) become (9, 5), (10, 1), (10, 2).
    std::stable_sort(sorted.begin(), sorted.end(), [](const RoadOperData& a, const RoadOperData& b) {
        return a.time != b.time ? a.time < b.time : a.subTime < b.subTime;
    });
    for (Int32 i = 0; i < operations.count; ++i)
        operations[i] = sorted[size_t(i)];
}

// Relies on operations being sorted: copying stops at the first link of the road itself. With A,
// B, the road's cut, then C, the copy gets A and B; C is left out because it came later.
bool RoadCls::CopyTerrainWithOperations(const API_Element& terrain, bool& made)
{
    made = false;
    terrainCopy = terrain;
    API_ElementMemo memo;
    if (GetElementMemoAll(memo, terrain) != NoError) {
        DisposeElemMemo(&memo);
        return false;
    }
    if (CreateElementSafe(&terrainCopy, &memo, true) != NoError)
        return false;
    // Set as soon as the copy exists, so the caller deletes it even when a link or the tag fails
    // afterwards.
    made = true;
    // Only the earthworks made before this road's own.
    for (Int32 i = 0; i < operations.count && operations[i].own == 0; ++i)
        if (ACAPI_Element_SolidLink_Create(terrainCopy.header.guid, operations[i].operatorGuid,
                                           operations[i].operation, operations[i].flags) != NoError)
            return false;
    // The copy gets its terrain tag before LoadTerrain reads it.
    ElemInfo info;
    ResetElemInfo(info);
    return WriteElemTag(info, ElemKindTerrain, terrainCopy.header);
}

bool RoadCls::RoadReevaluateBody(const API_Element& road, const API_Element& terrain,
                                 const CutFillTriple& triple)
{
    bool made = false;
    // The work sits in a lambda so that every early return still reaches the deletion of the
    // terrain copy below.
    const bool ok = [&] {
        // The order is fixed: stale links go first, the rest are collected and sorted, the copy is
        // made from them, and the frame is loaded from the copy, not from the terrain that already
        // carries this road.
        if (!RemoveStaleOperators(terrain.header.guid) ||
            !CollectRoadOperations(terrain.header.guid, triple) ||
            !CopyTerrainWithOperations(terrain, made) || !LoadTerrain(*this, terrainCopy, false))
            return false;
        API_ElementMemo memo;
        if (GetElementMemoAll(memo, road) != NoError || memo.params == nullptr) {
            DisposeElemMemo(&memo);
            return false;
        }
        RoadLP lp(ElemKindRoad);
        lp.params.Attach(memo.params);
        firstSidePoints.Clear();
        secondSidePoints.Clear();
        leftEdgePoints.Clear();
        rightEdgePoints.Clear();
        // A side needs two points to form even one segment, so shorter lists are refused before
        // draping.
        bool done = ExchangePerimeterLeft(lp, firstSidePoints, LPRead) &&
                    ExchangePerimeterRight(lp, secondSidePoints, LPRead) &&
                    ExchangeRoadLeft(lp, leftEdgePoints, LPRead) &&
                    ExchangeRoadRight(lp, rightEdgePoints, LPRead) &&
                    firstSidePoints.count >= 2 && secondSidePoints.count >= 2;
        if (done) {
            // The side lists are read for the draping only: the road's design heights stay.
            ReverseRoadList(secondSidePoints);
            // Stored points are in the object's frame, while the terrain they are draped on is in
            // plan coordinates.
            ToWorldCoords3D(road, firstSidePoints);
            ToWorldCoords3D(road, secondSidePoints);
            ObjectToWorld(road, leftEdgePoints);
            ObjectToWorld(road, rightEdgePoints);
            done = DrapeRoadEdges();
        }
        if (done) {
            // Edges and cut nodes alike in the object's frame, whatever its angle and mirroring.
            WorldToObject(road, leftEdgePoints);
            WorldToObject(road, rightEdgePoints);
            ToObjectLocalCoords(road, frameA);
            ToObjectLocalCoords(road, frameB);
            double skirt = terrain.mesh.skirtLevel;
            // The mesh level is relative to its storey, so the storey's level is added: 0.5 on a
            // storey at 3.0 gives 3.5.
            double meshLevel = terrain.mesh.level + GetStoryLevel(road.header.floorInd);
            Int16 language = Int16(LanguageIndex + 1);
            done = ExchangeRoadLeft(lp, leftEdgePoints, LPWrite) &&
                   ExchangeRoadRight(lp, rightEdgePoints, LPWrite) &&
                   WriteCutNodes(lp, frameA, frameB) &&
                   lp.ExchangeReal(skirt, LP_mesh_skirt, LPWrite) &&
                   lp.ExchangeReal(meshLevel, LP_original_mesh_level, LPWrite) &&
                   lp.ExchangeShort(language, LP_language, LPWrite);
        }
        lp.params.Attach(nullptr);
        // The road is changed only if every parameter was written; after a failure the edited memo
        // is just disposed of.
        done = done && ChangeElementMemo(road, memo) == NoError;
        DisposeElemMemo(&memo);
        // The road is fetched again so that cut and fill are synchronised with the object as it
        // now stands.
        API_Element changed;
        if (!done || GetElementByGuid(changed, road.header.guid) != NoError ||
            !SyncCutFillResult(changed, ElemKindRoad, false))
            return false;
        return RedrawRoadSections(changed);
    }();
    // The copy goes after success and failure alike. If it cannot be deleted the whole step fails,
    // even when the road itself was updated.
    if (made) {
        const API_Elem_Head head = terrainCopy.header;
        if (ACAPI_Element_Delete(&head, 1) != NoError)
            return false;
    }
    return ok;
}

Int32 RoadCls::RoadReevaluate(const API_Element& road)
{
    // The scope object lives until the method returns, so all the work below runs within it.
    FloorPlanScope floorPlan;
    if (!floorPlan.ok())
        return MessageDatabaseError;
    ACAPI_Element_Select(nullptr, 0, false);
    // Started from a cut or fill body, the road's result is re-evaluated; the bodies follow it.
    CutFillTriple triple;
    RoadLP lp(ElemKindRoad);
    API_Guid terrainGuid{};
    API_Element result;
    API_Element terrain;
    // Each lookup feeds the next: the triple names the result, the result names the terrain, and
    // the terrain must be a mesh. The links are read last, so no earlier failure leaves their
    // handle behind.
    if (!ReadCompleteTriple(road, triple) || GetElementByGuid(result, triple.result) != NoError ||
        !ReadSiteObjectParams(lp, ElemKindRoad, result, terrainGuid, false) ||
        IsNullGuid(terrainGuid) || GetElementByGuid(terrain, terrainGuid) != NoError ||
        terrain.header.typeID != API_MeshID || !ReadTerrainOperators(terrainGuid))
        return MessageObjectError;
    const bool done = RunEarthworkCommand([&] {
        if (!RoadReevaluateBody(result, terrain, triple))
            return false;
        // The terrain itself, not its copy; in the same step, so that one undo takes it back.
        API_Element now;
        // A terrain that cannot be fetched only skips the contour refresh; the road's update still
        // counts as done.
        if (GetElementByGuid(now, terrainGuid) == NoError)
            RefreshContourLinesOf(now);
        return true;
    });
    if (operators != nullptr)
        BMKillHandle(&operators);
    // Reset together with the handle, since a count left above 0 would send OperatorAt through a
    // null handle.
    operatorCount = 0;
    return done ? 0 : MessageObjectError;
}
