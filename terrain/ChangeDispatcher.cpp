// terrain/ChangeDispatcher.cpp - the change dispatcher run at the end of every element batch.
#include "terrain/ChangeDispatcher.h"

#include "terrain/BreakLines.h"
#include "terrain/FloorPlanScope.h"
#include "terrain/ContourLineCls.h"
#include "terrain/Layers.h"
#include "terrain/ResultTriples.h"
#include "terrain/TerrainMesh.h"
#include "terrain/TerrainServices.h"

#include "model/ElemTag.h"
#include "model/LibPartParams.h"
#include "model/SiteLinks.h"
#include "model/SiteObjectHelpers.h"

#include "hostcalls/ElementCalls.h"

namespace {

// Takes each finished batch of element events, narrows it to the add-on's own elements and leads
// it through a chain of steps, one after another for the kinds of site objects, the terrain, the
// survey points and the break lines. OnTerrainElementsChanged is the entry; RunChain calls the
// steps, some of them through hooks that SetSiteObjectHooks must have installed before. Codes 1
// and 2 are handled as new elements, 3 and 4 as changed and 5 as deleted. CreatingOwnElements
// separates the add-on's own creations from the user's, so it is reset only after the steps have
// read it. EndBatch shows the messages gathered on the way.
SiteObjectHooks& Hooks()
{
    static SiteObjectHooks hooks;
    return hooks;
}

// A hook that is not installed counts as passed, so the chain goes on without it; an installed one
// can stop the chain by answering false.
bool RunHook(SiteObjectHooks::Hook hook, Int32 code, MV_List<API_Elem_Head>& heads)
{
    return hook == nullptr || hook(code, heads);
}

void Show(Int16 message)
{
    if (Hooks().showMessage != nullptr)
        Hooks().showMessage(message);
}

// One slot shared by the whole batch, with 0 for no message. OnTerrainElementsChanged clears it
// first, so a message never carries over from an earlier batch.
Int16& NotedMessage()
{
    static Int16 message;
    return message;
}

bool HasTag(const API_Elem_Head& head, Int32 kind)
{
    return HasElemTag(kind, head);
}

bool HasTagOfKinds(const API_Elem_Head& head, std::initializer_list<Int32> kinds)
{
    for (const Int32 kind : kinds)
        if (HasTag(head, kind))
            return true;
    return false;
}

// With everyObject set, each library object passes without a look at its tag. Meshes, lines and
// hotspots still need the tag of their one kind, and other element types are dropped.
bool IsOwnElement(const API_Elem_Head& head, bool everyObject)
{
    switch (head.typeID) {
    case API_ObjectID:
        return everyObject ||
               HasTagOfKinds(head, {ElemKindContourLines, ElemKindRoad, ElemKindPlateau,
                                    ElemKindPaint, ElemKindBuilding, ElemKindWall,
                                    ElemKindSidewalk, ElemKindBasin, ElemKindRetainingWall,
                                    ElemKindBody});
    case API_MeshID: return HasTag(head, ElemKindTerrain);
    case API_LineID: return HasTag(head, ElemKindBreakLine);
    case API_HotspotID: return HasTag(head, ElemKindPoint);
    default: return false;
    }
}

// Only collects; the message itself is decided in EndBatch. If the floor plan cannot be reached,
// walls stays empty and no wall message is shown.
void CollectEditedRetainingWalls(const MV_List<API_Elem_Head>& heads, MV_List<API_Elem_Head>& walls)
{
    FloorPlanScope scope;
    if (!scope.ok())
        return;
    for (Int32 i = 0; i < heads.count; ++i)
        if (heads[i].typeID == API_ObjectID && HasTag(heads[i], ElemKindRetainingWall))
            walls.Insert(heads[i], -1);
}

// Drops from walls every retaining wall whose terrain is among the batch's meshes. The walls'
// parameters are read from the floor plan, also when the 3D window is in front.
void DropWallsOfEditedTerrains(const MV_List<API_Elem_Head>& heads, MV_List<API_Elem_Head>& walls)
{
    FloorPlanScope scope;
    if (!scope.ok())
        return;
    MV_List<API_Guid> meshes;
    for (Int32 i = 0; i < heads.count; ++i)
        if (heads[i].typeID == API_MeshID)
            meshes.Insert(heads[i].guid, -1);
    if (meshes.count == 0)
        return;
    MV_List<API_Elem_Head> kept;
    for (Int32 i = 0; i < walls.count; ++i) {
        API_Element wall{};
        wall.header = walls[i];
        BaseIDLP lp(ElemKindRetainingWall);
        API_Guid terrain{};
        bool ownTerrainEdited = false;
        // A wall whose parameters cannot be read is kept, so it is still reported. Only a wall
        // with a terrain known to be in this batch is dropped.
        if (ReadSiteObjectParams(lp, ElemKindRetainingWall, wall, terrain, false))
            for (Int32 m = 0; m < meshes.count && !ownTerrainEdited; ++m)
                ownTerrainEdited = terrain == meshes[m];
        if (!ownTerrainEdited)
            kept.Insert(walls[i], -1);
    }
    walls = kept;
}

// Code 1 is passed over while the add-on creates its own elements, whereas code 2 is handled
// regardless of that flag. A deletion passes on only the kind, without the heads. False stops the
// chain in RunChain.
bool TripleStep(Int32 kind, Int32 code, MV_List<API_Elem_Head>& heads)
{
    switch (code) {
    case 1:
        return CreatingOwnElements || OnNewTripleObjects(kind, heads);
    case 2: return OnNewTripleObjects(kind, heads);
    case 3:
    case 4: return OnChangedTripleObjects(kind, heads);
    case 5: return OnDeletedTripleObjects(kind);
    default: return true;
    }
}

bool NewByUser(Int32 code) { return code == 2 || (code == 1 && !CreatingOwnElements); }

// The heads of one element type, each with its state before when the batch has one per head.
void HeadsOfType(Int16 typeID, const MV_List<API_Elem_Head>& heads,
                 const MV_List<API_Element>& parents, MV_List<API_Elem_Head>& typed,
                 MV_List<API_Element>& typedParents)
{
    // Without one earlier state per head the states cannot be matched, and typedParents stays
    // empty. OnBreakLinesEdited then has nothing to restore from and leaves the lines as they are.
    const bool paired = parents.count == heads.count;
    for (Int32 i = 0; i < heads.count; ++i)
        if (heads[i].typeID == typeID) {
            typed.Insert(heads[i], -1);
            if (paired)
                typedParents.Insert(parents[i], -1);
        }
}

// The survey-point and break-line steps see only the batch's hotspots and lines, so that no
// other tagged element is taken for a point or a line.
bool PointStep(ElementEventRec& record, Int32 code)
{
    MV_List<API_Elem_Head> points;
    MV_List<API_Element> before;
    HeadsOfType(API_HotspotID, record.heads, record.parents, points, before);
    return OnPointElementEvent(record, code, points, before);
}

bool BreakLineStep(Int32 code, const MV_List<API_Elem_Head>& heads,
                   const MV_List<API_Element>& parents)
{
    // Codes 3 and 5, and code 1 from the add-on itself, pass without work: the ends were checked
    // while drawing, and a deleted line has no ends to check.
    if (!NewByUser(code) && code != 4)
        return true;
    MV_List<API_Elem_Head> lines;
    MV_List<API_Element> before;
    HeadsOfType(API_LineID, heads, parents, lines, before);
    return NewByUser(code) ? CheckNewBreakLines(lines) : OnBreakLinesEdited(lines, before);
}

bool RunChain(ElementEventRec& record)
{
    const Int32 code = record.code;
    MV_List<API_Elem_Head>& heads = record.heads;
    const SiteObjectHooks& hooks = Hooks();
    // The first step that answers false ends the chain, so the order counts. Points come before
    // break lines, whose ends are checked against them, and the crossing check comes last so that
    // it sees only lines that survived the end check.
    return TripleStep(ElemKindRoad, code, heads) && RunHook(hooks.sections, code, heads) &&
           TripleStep(ElemKindPlateau, code, heads) && TripleStep(ElemKindBody, code, heads) &&
           TripleStep(ElemKindSidewalk, code, heads) &&
           (!NewByUser(code) || DeleteCopiedContourObjects(heads)) &&
           RunHook(hooks.buildings, code, heads) && RunHook(hooks.basins, code, heads) &&
           RunHook(hooks.paints, code, heads) && RunHook(hooks.walls, code, heads) &&
           RunHook(hooks.retainingWalls, code, heads) &&
           OnTerrainMeshEvent(record, code, heads, record.parents) != 0 &&
           PointStep(record, code) &&
           BreakLineStep(code, heads, record.parents) &&
           RemoveCrossingBreakLines();
}

void EndBatch(ElementEventRec& record, const MV_List<API_Elem_Head>& walls)
{
    EnsureOperatorsLayer();
    // Goes back to whether a creation session is still running, not simply to false, so that a
    // session spanning several batches keeps its elements marked as the add-on's own.
    CreatingOwnElements = OwnCreationSession::Running();
    // The skirt message takes the place of the wall message, so at most one of the two appears. A
    // noted message is shown in addition to either.
    if (record.skirtMadeVisible)
        Show(MessageSkirtMadeVisible);
    else if (walls.count > 0)
        Show(MessageRetainingWallsEdited);
    if (NotedMessage() != 0)
        Show(NotedMessage());
}

}  // namespace

void SetSiteObjectHooks(const SiteObjectHooks& hooks) { Hooks() = hooks; }

// The first message of a batch wins: if 5 is noted and then 7, EndBatch shows 5.
void NoteBatchMessage(Int16 message)
{
    if (NotedMessage() == 0)
        NotedMessage() = message;
}

void EnsureOperatorsLayer() { EnsureLayerExists(OperatorsLayerNames, false); }

// Filters heads and, when there is one per head, the earlier states in step, so that equal indices
// still belong together. If the floor plan cannot be reached, both lists stay unfiltered. Passing
// null for parents is allowed.
void KeepOwnElementHeads(MV_List<API_Elem_Head>& heads, MV_List<API_Element>* parents)
{
    FloorPlanScope scope;
    if (!scope.ok())
        return;
    const bool everyObject = RoadDefaultHasSection();
    const bool paired = parents != nullptr && parents->count == heads.count;
    MV_List<API_Elem_Head> kept;
    MV_List<API_Element> keptParents;
    for (Int32 i = 0; i < heads.count; ++i)
        if (IsOwnElement(heads[i], everyObject)) {
            kept.Insert(heads[i], -1);
            if (paired)
                keptParents.Insert((*parents)[i], -1);
        }
    heads = kept;
    if (paired)
        *parents = keptParents;
}

void OnTerrainElementsChanged(ElementEventRec& record)
{
    const Int32 code = record.code;
    MV_List<API_Elem_Head> walls;
    NotedMessage() = 0;
    // An unknown code runs no step, but the flag and the operators layer are still brought up to
    // date, as after every batch.
    if (code < 1 || code > 5) {
        CreatingOwnElements = OwnCreationSession::Running();
        EnsureOperatorsLayer();
        return;
    }
    // Code 4 goes to the chain with its heads unfiltered and notes no walls. Code 5 skips the
    // filter too, since the tags of deleted elements can no longer be relied on to be readable,
    // but an empty batch still ends early.
    if (code != 4) {
        if (code != 5) {
            // The retaining walls the add-on makes or rebuilds itself are no user edit.
            if (!CreatingOwnElements)
                CollectEditedRetainingWalls(record.heads, walls);
            KeepOwnElementHeads(record.heads, &record.parents);
        }
        // Every retaining wall noted is among the kept heads: none is left to report here.
        if (record.heads.count == 0) {
            CreatingOwnElements = OwnCreationSession::Running();
            EnsureOperatorsLayer();
            return;
        }
        DropWallsOfEditedTerrains(record.heads, walls);
    }
    // The chain's answer is not needed here: EndBatch runs also after a step has stopped the
    // chain, so the flag is reset and messages noted up to then are shown.
    RunChain(record);
    EndBatch(record, walls);
}
