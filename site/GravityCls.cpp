// site/GravityCls.cpp - the gravity tool's placing and dropping.
#include "site/GravityCls.h"

#include "common/Constants.h"
#include "common/ElementCreation.h"
#include "common/LibPartLookup.h"
#include "common/PointInput.h"
#include "common/ResString.h"
#include "common/StringLists.h"
#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/ProjectCalls.h"
#include "model/Collection.h"
#include "model/ElemTag.h"
#include "model/SiteObjectHelpers.h"
#include "terrain/ElementUtils.h"
#include "terrain/Geometry.h"
#include "terrain/OutlinePrims.h"

#include <cstring>
#include <functional>
#include <limits>

namespace {

constexpr Int32 MessagePointInput = 12;  // "Error specifying point."
constexpr Int32 MessageDatabase = 42;    // "Error while modifying database."
constexpr Int32 MessageObject = 43;      // "Error while modifying/creating the object."
constexpr Int16 PointPromptEntry = 5;    // "Define the point"

bool FloorPlanCurrent()
{
    if (IsFloorPlanWindow())
        return true;
    API_WindowInfo info{};
    info.typeID = APIWind_FloorPlanID;
    return ACAPI_Automate(APICode("CHWD"), &info) == NoError;
}

// The loaded terrain's height at the point when the point lies inside its outline.
bool HeightOnTerrain(BaseCls& tool, const MV_Poly& outline, API_Coord point, double& height)
{
    // The outline test comes first, so the terrain is probed only for a point inside it; a probe
    // that answers 0 counts as no height.
    return TestPointInPolygon(outline, point) && CreatePointHelperBody(tool, point, height) != 0;
}

// One undoable step around body; a failing body's step is taken back.
bool RunStep(const std::function<bool()>& body)
{
    // Stays false if the host does not run the body, so the caller then sees a failure too.
    bool done = false;
    ACAPI_CallUndoableCommand(TextUnits(UndoText()), [&]() -> GSErrCode {
        done = body();
        return done ? NoError : APIERR_GENERAL;
    });
    return done;
}

}  // namespace

// The terrain, when given, is loaded once before the settings dialog, and its outline stays in
// terrainOutline for the clicks that follow. The loop runs until the user cancels, which returns
// 0, or until an input or a placement fails. Objects from earlier clicks stay, since each has its
// own undo step.
Int32 GravityCls::GravityPlaceObjects(const API_Element* terrain)
{
    if (!FloorPlanCurrent())
        return MessageDatabase;
    if (terrain != nullptr) {
        if (!GoToStory(terrain->header.floorInd))
            return MessageDatabase;
        if (!LoadTerrain(*this, *terrain, false) ||
            !terrainOutline.SetFromElement(terrain->header, 0))
            return MessageObject;
    }
    API_Element object;
    std::memset(static_cast<void*>(&object), 0, sizeof(object));
    API_ElementMemo memo{};
    const GSErrCode asked =
        AskToolSettings(&object, &memo, API_ObjectID, 0, nullptr, nullptr, nullptr, false);
    if (asked != NoError) {
        ACAPI_DisposeElemMemoHdls(&memo);
        return asked == APIERR_CANCEL ? 0 : MessageObject;
    }
    Int32 result = 0;
    for (;;) {
        API_Coord3D point{};
        API_Neig neig{};
        const GSErrCode err =
            InputPoint(&point, &neig, LocalString(StringList::Prompts, PointPromptEntry), nullptr,
                       nullptr, nullptr, nullptr, PointFilterNone, nullptr, nullptr, true);
        if (err != NoError) {
            result = err == APIERR_CANCEL ? 0 : MessagePointInput;
            break;
        }
        // A click off the terrain also makes the body fail, so it ends the tool with the object
        // message instead of asking for another point.
        if (!RunStep([&] { return PlaceGravityObjectAt({point.x, point.y}, terrain, object, memo); })) {
            result = MessageObject;
            break;
        }
    }
    ACAPI_DisposeElemMemoHdls(&memo);
    return result;
}

bool GravityCls::PlaceGravityObjectAt(API_Coord point, const API_Element* terrain,
                                      const API_Element& object, const API_ElementMemo& memo)
{
    double z = 0.0;
    if (terrain != nullptr && !HeightOnTerrain(*this, terrainOutline, point, z))
        return false;
    API_Element placed = object;
    // The copy must not carry an identity over from the settings; the new element gets its guid
    // from the host.
    placed.header.guid = APINULLGuid;
    // Without a terrain the object stays on the story of its settings, at height 0.
    if (terrain != nullptr)
        placed.header.floorInd = terrain->header.floorInd;
    const double storyLevel = GetStoryLevel(placed.header.floorInd);
    // The largest double is the answer that stands for no level found, so it must not reach the
    // subtraction below.
    if (storyLevel == std::numeric_limits<double>::max())
        return false;
    // The level is relative to the story: a terrain height of 12.5 on a story at 3.0 gives 9.5.
    placed.object.level = z - storyLevel;
    // The object's own offset is taken off so that position plus offset lands on the click: click
    // (10, 5) with offset (1, 0.5) gives position (9, 4.5).
    placed.object.pos = {point.x - object.object.offset.x, point.y - object.object.offset.y};
    API_ElementMemo copy = memo;  // the host copies what it keeps; the handles stay ours
    return CreateElementSafe(&placed, &copy, false) == NoError;
}

// The terrain under each element is found first, outside the undo step; heights and levels follow
// inside it. Lying over no terrain is not a failure, so such elements do not stop the others.
Int32 GravityCls::GravityDropSelected(const MV_List<API_Element>& elements)
{
    ACAPI_Element_Select(nullptr, 0, false);
    if (!FloorPlanCurrent())
        return MessageDatabase;
    terrains.Clear();
    if (!CollectTaggedElements(ElemKindTerrain, API_MeshID, false, terrains) ||
        !FindTerrainUnderElements(elements))
        return MessageObject;
    return RunStep([&] { return ApplyGravityHeights(elements); }) ? 0 : MessageObject;
}

bool GravityCls::FindTerrainUnderElements(const MV_List<API_Element>& elements)
{
    terrainIndex.Clear();
    for (Int32 i = 0; i < elements.count; ++i)
        terrainIndex.Insert(-1, -1);
    // A shorter list means an insertion failed; the loops below index it by element, so they must
    // not start.
    if (terrainIndex.count != elements.count)
        return false;
    for (Int32 t = 0; t < terrains.count; ++t) {
        MV_Poly outline;
        if (!outline.SetFromElement(terrains[t].header, 0))
            return false;
        // Only an element still at -1 is tested, so where outlines overlap the terrain collected
        // first keeps it.
        for (Int32 i = 0; i < elements.count; ++i)
            if (terrainIndex[i] == -1 && TestPointInPolygon(outline, elements[i].object.pos))
                terrainIndex[i] = t;
    }
    return true;
}

// One terrain is loaded at a time and the probe works on the loaded one, so the elements are
// handled terrain by terrain and not in list order. An element over no terrain keeps the filler
// 0.0, which ApplyGravityHeights skips.
bool GravityCls::ComputeGravityHeights(const MV_List<API_Element>& elements)
{
    heights.Clear();
    for (Int32 i = 0; i < elements.count; ++i)
        heights.Insert(0.0, -1);
    if (heights.count != elements.count || terrainIndex.count != elements.count)
        return false;
    for (Int32 t = 0; t < terrains.count; ++t) {
        bool used = false;
        for (Int32 i = 0; i < elements.count; ++i)
            used = used || terrainIndex[i] == t;
        if (!used)
            continue;
        if (!LoadTerrain(*this, terrains[t], false))
            return false;
        for (Int32 i = 0; i < elements.count; ++i) {
            if (terrainIndex[i] != t)
                continue;
            double height = 0.0;
            if (CreatePointHelperBody(*this, elements[i].object.pos, height) == 0)
                return false;
            heights[i] = height;
        }
    }
    return true;
}

bool GravityCls::ApplyGravityHeights(const MV_List<API_Element>& elements)
{
    if (!ComputeGravityHeights(elements))
        return false;
    API_Element mask;
    std::memset(static_cast<void*>(&mask), 0, sizeof(mask));
    // Zero bytes in the mask leave a field alone; these set bytes limit the change to the level,
    // so position and settings stay.
    std::memset(static_cast<void*>(&mask.object.level), 0xFF, sizeof(mask.object.level));
    for (Int32 i = 0; i < elements.count; ++i) {
        if (terrainIndex[i] == -1)
            continue;
        API_Element changed = elements[i];
        const double storyLevel = GetStoryLevel(changed.header.floorInd);
        // Returning false in the middle is enough to take back the levels already changed, because
        // GravityDropSelected runs this inside one step.
        if (storyLevel == std::numeric_limits<double>::max())
            return false;
        // The level counts from the element's own story, as placing does.
        changed.object.level = heights[i] - storyLevel;
        if (ACAPI_Element_Change(&changed, &mask, nullptr, 0, true) != NoError)
            return false;
    }
    return true;
}
