// terrain/PolygonHeights.cpp - fill contours, survey-point corners and new fills.
#include "terrain/PolygonHeights.h"

#include "hostcalls/ElementCalls.h"

#include "common/Constants.h"
#include "common/ElementCreation.h"
#include "common/HostWindows.h"
#include "common/Poly.h"
#include "model/Collection.h"
#include "model/ElemTag.h"
#include "terrain/ElementUtils.h"

#include "GSRoot.h"

#include <cmath>
#include <cstring>

namespace {

constexpr UInt64 kEverydayMemoMask = 0x7FFFFFFBFFFFFFFull;

bool SamePlace(const API_Coord& a, const API_Coord& b)
{
    return std::fabs(a.x - b.x) < CoordTolerance && std::fabs(a.y - b.y) < CoordTolerance;
}

Int32 PolygonVertexCount(const API_Element& element)
{
    switch (element.header.typeID) {
    case API_HatchID: return element.hatch.poly.nCoords;
    case API_MeshID: return element.mesh.poly.nCoords;
    case API_SlabID: return element.slab.poly.nCoords;
    default: return -1;  // the memo decides alone
    }
}

}  // namespace

// The list is emptied before anything can fail, so no caller sees points of an earlier read.
bool ReadElementPolygon(const API_Elem_Head& head, MV_List<API_Coord>& polygon)
{
    polygon.Clear();
    API_Element element;
    if (GetElementByGuid(element, head.guid) != NoError)
        return false;
    API_ElementMemo memo;
    // The memo is zeroed first because it is disposed of even when reading it fails, and its
    // handles must then be null.
    std::memset(&memo, 0, sizeof(memo));
    if (ACAPI_Element_GetMemo(element.header.guid, &memo, kEverydayMemoMask) != NoError) {
        ACAPI_DisposeElemMemoHdls(&memo);
        return false;
    }
    if (memo.coords != nullptr) {
        // The handle's size in bytes gives the number of stored points, the unused slot 0
        // included; end is the index after the last one to read and is only ever lowered below.
        const Int32 stored = BMGetHandleSize(reinterpret_cast<GSHandle>(memo.coords)) /
                             Int32(sizeof(API_Coord));
        Int32 end = stored;
        // Entry 1 is the index of the first contour's last point, so two entries must be present
        // before it is read. A square with one hole has 5 there, which makes end 6 and leaves the
        // hole's points out.
        if (memo.pends != nullptr &&
            BMGetHandleSize(reinterpret_cast<GSHandle>(memo.pends)) >= Int32(2 * sizeof(Int32)))
            end = std::min(end, (*memo.pends)[1] + 1);
        const Int32 counted = PolygonVertexCount(element);
        if (counted >= 0)
            end = std::min(end, counted + 1);
        // Index 0 is unused; the first contour ends at its closing repeat, which is left out. A
        // contour stored without that repeat keeps its last corner.
        if (end > 2 && SamePlace((*memo.coords)[end - 1], (*memo.coords)[1]))
            --end;
        // For a square stored as indices 1 to 5 with 5 repeating 1, end has gone from 6 to 5, so
        // four corners are inserted here and the closing step below makes the list five long.
        for (Int32 i = 1; i < end; ++i)
            polygon.Insert((*memo.coords)[i], -1);
    }
    ACAPI_DisposeElemMemoHdls(&memo);
    // A single point equals itself and is therefore not repeated; an empty list must not be
    // indexed at all.
    if (polygon.count > 0 && !SamePlace(polygon[0], polygon[polygon.count - 1]))
        polygon.Insert(polygon[0], -1);
    return true;
}

std::vector<API_Guid> ListPlanHotspots()
{
    return ListFilteredElements(API_HotspotID, nullptr);
}

std::vector<API_Guid> ListFilteredElements(Int16 typeID, const MV_List<Int32>* filters)
{
    GSHandle guids = nullptr;
    CollectFilteredGuids(&guids, typeID, filters);
    const Int32 n = guids == nullptr ? 0 : BMGetHandleSize(guids) / Int32(sizeof(API_Guid));
    std::vector<API_Guid> list;
    // The GUIDs are copied out while the handle is still alive, since killing it ends the memory
    // that g points into.
    if (n > 0) {
        const auto* g = reinterpret_cast<const API_Guid*>(*guids);
        list.assign(g, g + n);
    }
    BMKillHandle(&guids);
    return list;
}

bool SurveyPointPosition(const API_Guid& guid, Int32 story, API_Coord& position)
{
    API_Element hotspot;
    if (GetElementByGuid(hotspot, guid) != NoError || hotspot.header.typeID != API_HotspotID)
        return false;
    if (story != AnySurveyStory && hotspot.header.floorInd != story)
        return false;
    if (!HasElemTag(ElemKindPoint, hotspot.header))
        return false;
    position = hotspot.hotspot.pos;
    return true;
}

void CollectSurveyPointPositions(MV_List<API_Coord>& positions, Int32 story)
{
    positions.Clear();
    for (const API_Guid& guid : ListPlanHotspots()) {
        API_Coord p{};
        if (SurveyPointPosition(guid, story, p))
            positions.Insert(p, -1);
    }
}

// Only corners that coincide with a survey point survive: if A, B, C, D, A has points on A and C,
// the result is A, C, A at the survey points' own coordinates.
void AssignPolygonPointHeights(MV_List<API_Coord>& polygon)
{
    MV_List<API_Coord> points;
    CollectSurveyPointPositions(points, AnySurveyStory);
    if (points.count == 0) {
        polygon.Clear();
        return;
    }
    MV_List<API_Coord> kept;
    // The bound skips the closing repeat; otherwise the first corner could be kept twice before
    // the list is closed again.
    for (Int32 i = 0; i + 1 < polygon.count; ++i)
        for (Int32 j = 0; j < points.count; ++j)
            if (SamePlace(points[j], polygon[i])) {
                kept.Insert(points[j], -1);
                break;
            }
    if (kept.count > 0)
        kept.Insert(kept[0], -1);
    polygon = kept;
}

Int32 CreateHatchFromPolygon(const MV_List<API_Coord>& points, const HatchAttributes& attributes,
                             API_Element& element)
{
    std::memset(&element, 0, sizeof(element));
    API_ElementMemo memo;
    std::memset(&memo, 0, sizeof(memo));
    element.header.typeID = API_HatchID;
    if (ACAPI_Element_GetDefaults(&element, &memo) != NoError) {
        ACAPI_DisposeElemMemoHdls(&memo);
        return 0;
    }
    // The attributes are set after the defaults have been fetched, as the defaults fill the
    // element and would overwrite them.
    element.header.floorInd = attributes.story;
    element.header.layer = attributes.layer;
    element.hatch.contPen = attributes.contourPen;
    element.hatch.fillPen = attributes.fillPen;
    element.hatch.fillBGPen = attributes.fillBackgroundPen;
    element.hatch.fillInd = attributes.fillIndex;
    element.hatch.contLtype = attributes.contourLineType;
    // The text call works on a local copy, so the caller's attributes stay as they were passed.
    MV_String id = attributes.elementId;
    SetMemoElementIdText(memo, id);
    MV_Poly poly;
    const double tol = CoordTolerance;
    for (Int32 i = 0; i < points.count; ++i)
        poly.AddCoord(points[i], true, &tol);
    poly.ToElementMemo(element, memo);
    if (CreateElementSafe(&element, &memo, true) == NoError)
        return 1;
    // A fill made but not joined to the floor plan's selection is taken back: a failure leaves
    // nothing behind.
    API_Element made;
    // The lookup tells whether the failed call still left a fill in the database; when it finds
    // none, there is nothing to delete.
    if (GetElementByGuid(made, element.header.guid) == NoError) {
        API_Elem_Head head = made.header;
        ACAPI_Element_Delete(&head, 1);
    }
    return 0;
}
