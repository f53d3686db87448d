// terrain/RoadSides.cpp - side picking, the outline split and the rebuild through a fill.
#include "terrain/RoadSides.h"

#include "common/Arcs.h"
#include "common/ElementCreation.h"
#include "common/PointInput.h"
#include "common/Selection.h"
#include "common/StringLists.h"
#include "hostcalls/ElementCalls.h"
#include "terrain/ElementHelpers.h"
#include "terrain/Geometry.h"
#include "terrain/OutlinePrims.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Much tighter than the tolerances for moved paths, since a point is compared here with outline
// coordinates that have not been recalculated.
constexpr double kSame = 1e-7;

bool Same(API_Coord a, API_Coord b)
{
    return std::fabs(a.x - b.x) < kSame && std::fabs(a.y - b.y) < kSame;
}

// The first segment (from 1) under the point, or 0.
Int32 SegmentAt(const BaseRSWCls& road, API_Coord p)
{
    for (Int32 i = 0; i < road.segments.count; ++i) {
        const PrimSeg& s = road.segments[i];
        if (Same(p, s.begin))
            return i + 1;
        // With segments (0,0)-(4,0) and (4,0)-(4,3), the point (4,0) passes over segment 1 here
        // and is found as the begin of segment 2.
        if (Same(p, s.end))
            continue;
        const double dx = s.begin.x - s.end.x;
        const double dy = s.begin.y - s.end.y;
        if (std::fabs(dx) < kSame && std::fabs(dy) < kSame)
            continue;
        // Along the larger extent from the end towards the begin.
        const bool byX = std::fabs(dx) >= std::fabs(dy);
        // Dividing by the larger extent keeps the divisor away from zero, which the length test
        // above guarantees. For (1,0) on (0,0)-(4,0), t is (1 - 4) / -4 = 0.75 and the other
        // coordinate comes out as 0, so the point lies on the segment.
        const double t = byX ? (p.x - s.end.x) / dx : (p.y - s.end.y) / dy;
        const double other = byX ? s.end.y + t * dy : s.end.x + t * dx;
        if (t >= 0.0 && t <= 1.0 && std::fabs((byX ? p.y : p.x) - other) < kSame)
            return i + 1;
    }
    return 0;
}

// A null callback is allowed and makes refusals silent.
void Show(SideMessageProc showMessage, Int32 message)
{
    if (showMessage != nullptr)
        showMessage(message);
}

// Shared by both public finders. On refusal neither the neighbour nor the stored side index is
// touched, so AskSide can simply ask again.
bool FindSide(BaseRSWCls& road, API_Coord point, API_Neig& neig, SideMessageProc showMessage,
              bool last)
{
    const Int32 index = SegmentAt(road, point);
    if (index == 0) {
        Show(showMessage, MessageOnSelectedFill);
        return false;
    }
    if (last && index == road.firstSide) {
        Show(showMessage, MessageOtherSegment);
        return false;
    }
    neig.guid = road.inputHead.guid;
    neig.inIndex = index;
    (last ? road.lastSide : road.firstSide) = index;
    return true;
}

// One side: asks until a click is taken; false on cancel or failure.
bool AskSide(BaseRSWCls& road, bool last, SideMessageProc showMessage)
{
    const MV_String prompt = LocalString(StringList::Prompts, last ? LastSidePrompt : FirstSidePrompt);
    for (;;) {
        API_Coord3D point{};
        API_Neig neig{};
        if (InputPoint(&point, &neig, prompt, nullptr, nullptr, nullptr, nullptr, PointFilterNone,
                       nullptr, nullptr, false) != NoError)
            return false;
        Int32 index = 0;
        // A hit reported by the host on the road's own input element supplies the index directly;
        // otherwise the clicked point is looked up in the segment list.
        if (neig.guid == road.inputHead.guid && neig.neigID != APINeig_None) {
            index = neig.inIndex;
            if (neig.inPart == 1) {
                Show(showMessage, MessageOuterPolygonOnly);
                continue;
            }
            if (last && index == road.firstSide) {
                Show(showMessage, MessageOtherSegment);
                continue;
            }
            // Checked before the index is used, as the next test reads the segment at index - 1.
            if (index < 1 || index > road.segments.count) {
                Show(showMessage, MessageOnSelectedFill);
                continue;
            }
            if (road.segments[index - 1].straight == 0) {
                Show(showMessage, MessageLineNotArc);
                continue;
            }
            (last ? road.lastSide : road.firstSide) = index;
        } else if (!(last ? FindLastSideAtPoint(road, {point.x, point.y}, neig, showMessage)
                          : FindFirstSideAtPoint(road, {point.x, point.y}, neig, showMessage))) {
            continue;
        }
        if (!last)
            return true;
        const Int32 n = road.segments.count;
        // The outline is closed, so neighbours wrap around: with 6 segments and first side 1, both
        // 6 and 2 are refused. Adjacent end sides would leave no edges for one of the long sides.
        const Int32 before = road.firstSide == 1 ? n : road.firstSide - 1;
        const Int32 after = road.firstSide == n ? 1 : road.firstSide + 1;
        if (road.lastSide == before || road.lastSide == after) {
            // The refused index is already in lastSide and stays there until another click
            // replaces it, so the stored sides count only after a true result.
            Show(showMessage, MessageNotAdjacent);
            continue;
        }
        return true;
    }
}

// Replaces a segment number by the position of the matching Prim, found through the segment's end
// coordinates since the two lists may be numbered differently.
bool ToPrimIndex(const BaseRSWCls& road, Int32& side)
{
    if (side < 1 || side > road.segments.count)
        return false;
    const PrimSeg& s = road.segments[side - 1];
    return FindPrimBySegment(road, {s.begin.x, s.begin.y, s.end.x, s.end.y}, side);
}

// Steps back from position 1 to the end of the closed list.
Int32 Wrap(Int32 index, Int32 count)
{
    return index < 1 ? count : index;
}

}  // namespace

bool FindFirstSideAtPoint(BaseRSWCls& road, API_Coord point, API_Neig& neig,
                          SideMessageProc showMessage)
{
    return FindSide(road, point, neig, showMessage, false);
}

bool FindLastSideAtPoint(BaseRSWCls& road, API_Coord point, API_Neig& neig,
                         SideMessageProc showMessage)
{
    return FindSide(road, point, neig, showMessage, true);
}

bool PickFirstAndLastSide(BaseRSWCls& road, SideMessageProc showMessage)
{
    if (!AskSide(road, false, showMessage) || !AskSide(road, true, showMessage))
        return false;
    // Converted only after both picks, because AskSide compares the two sides as segment numbers.
    return ToPrimIndex(road, road.firstSide) && ToPrimIndex(road, road.lastSide);
}

// Turns the list until the first side is in front, removes both end sides and reads off what lies
// between them. With 6 Prims, first side 2 and last side 5, the first points come from Prims 3 and
// 4 and the second from 6 and 1. The stored side positions are not adjusted, so they no longer fit
// the shortened list.
bool BuildSidesFromOutline(BaseRSWCls& road)
{
    MV_List<Prim>& prims = road.prims;
    const Int32 n = prims.count;
    if (n < 4 || road.firstSide < 1 || road.firstSide > n || road.lastSide < 1 || road.lastSide > n)
        return false;
    Int32 f = road.firstSide;
    Int32 l = road.lastSide;
    // Each turn moves the front Prim to the back and lowers the last side's position with it: with
    // 6 Prims, first side 5 and last side 2, the last side goes 1, 6, 5, 4.
    for (; f > 1; --f) {
        const Prim front = prims[0];
        prims.Delete(0);
        prims.Insert(front, -1);
        l = Wrap(l - 1, n);
    }
    prims.Delete(0);
    // One Prim fewer is left, so the position wraps at n - 1.
    l = Wrap(l - 1, n - 1);
    const auto point = [](const MV_Coord3DLong& p, Int32 code) { return MV_Coord3DLong{p.x, p.y, p.z, code}; };
    MV_List<MV_Coord3DLong> first;
    first.Insert(point(prims[0].begin, 0), -1);
    // The last side now stands at position l, so exactly l - 1 Prims lie before it.
    for (Int32 k = 0; k < l - 1 && prims.count > 0; ++k) {
        const Prim p = prims[0];
        prims.Delete(0);
        if (p.straight == 0)
            first.Insert(point(p.midpoint, 2), -1);
        first.Insert(point(p.end, 0), -1);
    }
    if (prims.count > 0)
        prims.Delete(0);  // the last side
    MV_List<MV_Coord3DLong> second;
    if (prims.count > 0)
        second.Insert(point(prims[0].begin, 0), -1);
    for (Int32 i = 0; i < prims.count; ++i) {
        if (prims[i].straight == 0)
            second.Insert(point(prims[i].midpoint, 2), -1);
        second.Insert(point(prims[i].end, 0), -1);
    }
    // The points are added to whatever the road's lists already hold, so they must be empty
    // beforehand if only this outline is wanted.
    for (Int32 i = 0; i < first.count; ++i)
        road.firstSidePoints.Insert(first[i], -1);
    for (Int32 i = 0; i < second.count; ++i)
        road.secondSidePoints.Insert(second[i], -1);
    return true;
}

bool RebuildPrimsViaHatch(BaseRSWCls& road, Int16 story)
{
    API_Element fill;
    std::memset(&fill, 0, sizeof(fill));
    fill.header.typeID = API_HatchID;
    if (ACAPI_Element_GetDefaults(&fill, nullptr) != NoError || road.edges.count == 0)
        return false;
    fill.header.floorInd = story;
    const MV_List<PrimPoly>& edges = road.edges;
    // The host counts polygon coordinates from 1, so entry 0 is a filler. Three edges give five
    // entries and a coordinate count of 4, with the closing point included.
    std::vector<API_Coord> coords{{0.0, 0.0}};
    std::vector<API_PolyArc> arcs;
    for (Int32 i = 0; i < edges.count; ++i) {
        coords.push_back(edges[i].begin);
        if (!edges[i].straight) {
            MV_Arc arc;
            ArcFromThreePoints(arc, edges[i].begin, edges[i].end, edges[i].midpoint);
            // Edge i starts at coordinate i + 1 because of the filler; an arc on the second edge
            // runs from 2 to 3.
            arcs.push_back({i + 1, i + 2, arc.endAngle - arc.beginAngle});
        }
    }
    // The contour is closed with the first begin, not with the last edge's end, so the edges must
    // already form a closed outline.
    coords.push_back(edges[0].begin);
    const Int32 count = Int32(coords.size()) - 1;
    fill.hatch.poly = {count, 1, Int32(arcs.size()), 0};
    API_ElementMemo memo;
    std::memset(&memo, 0, sizeof(memo));
    const auto handle = [](const void* data, size_t size) {
        GSHandle h = BMAllocateHandle(Int32(size), 2, 0);
        if (h != nullptr && size > 0)
            std::memcpy(*h, data, size);
        return h;
    };
    const Int32 ends[] = {0, count};
    memo.coords = reinterpret_cast<API_Coord**>(handle(coords.data(), coords.size() * sizeof(API_Coord)));
    memo.pends = reinterpret_cast<Int32**>(handle(ends, sizeof(ends)));
    if (!arcs.empty())
        memo.parcs = reinterpret_cast<API_PolyArc**>(handle(arcs.data(), arcs.size() * sizeof(API_PolyArc)));
    // Handles that were allocated before another one failed are released here.
    if (memo.coords == nullptr || memo.pends == nullptr || (!arcs.empty() && memo.parcs == nullptr)) {
        ACAPI_DisposeElemMemoHdls(&memo);
        return false;
    }
    if (CreateElementSafe(&fill, &memo, true) != NoError)
        return false;
    SelectElement(fill.header, false);
    // From here on the temporary fill is the road's input element, and the former input head is
    // overwritten.
    road.inputHead = fill.header;
    const bool read = LoadOutlinePrims(road, false, true, false, true, false);
    MV_List<API_Element> made;
    made.Insert(fill, -1);
    // Deleted whether or not the reading succeeded, but only after it, since the outline is read
    // from this fill.
    DeleteElements(made);
    return read;
}
