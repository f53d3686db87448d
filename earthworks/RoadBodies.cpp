// earthworks/RoadBodies.cpp - the road geometry (edges from a polyline, the side lists from the
// rebuilt outline, densifying and draping, the move to the origin, the object frame) and the
// road's three bodies.
#include "RoadCls.h"

#include "CutFillResult.h"

#include "common/Language.h"
#include "model/ArrayParams.h"
#include "model/ParamExchange.h"
#include "model/SiteLinks.h"
#include "model/SiteObjectHelpers.h"
#include "terrain/ElementHelpers.h"
#include "terrain/Geometry.h"
#include "terrain/HelperSlabs.h"
#include "terrain/ModelData.h"
#include "terrain/OutlinePrims.h"
#include "terrain/RoadEdges.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace {

constexpr Int32 LP_IDoriginal = 45;
constexpr Int32 LP_language = 64;
constexpr double TwoPiValue = 2.0 * std::numbers::pi;
// Eight parts have seven inner points, which is why the loops below run from 1 to 7; the end
// points are added by DensifyRoadEdge.
constexpr Int32 PartsPerSegment = 8;

bool IsNullGuid(const API_Guid& guid)
{
    static const API_Guid null{};
    return std::memcmp(&guid, &null, sizeof(guid)) == 0;
}

// Counter-clockwise angle from a to b, in [0, 2 pi).
double SweepFrom(double a, double b)
{
    // fmod keeps the sign of its first argument, so a negative difference needs one full turn
    // added: from 3/2 pi to 1/2 pi the difference is -pi and the sweep becomes pi.
    double d = std::fmod(b - a, TwoPiValue);
    if (d < 0.0)
        d += TwoPiValue;
    return d;
}

// Expects three points that have a circle, which the caller checks with HasCircle. The points are
// spaced by equal angles, and their height stays 0 until the edge is draped.
void AppendArcInner(const MV_Coord3DLong& p, const MV_Coord3DLong& m, const MV_Coord3DLong& q,
                    MV_List<API_Coord3D>& edge)
{
    API_Coord centre{};
    CircleCentreThroughThreePoints(centre, {p.x, p.y}, {m.x, m.y}, {q.x, q.y});
    const double r = std::hypot(p.x - centre.x, p.y - centre.y);
    const double a0 = std::atan2(p.y - centre.y, p.x - centre.x);
    const double am = std::atan2(m.y - centre.y, m.x - centre.x);
    const double a1 = std::atan2(q.y - centre.y, q.x - centre.x);
    // The sense that passes the middle point.
    double sweep = SweepFrom(a0, a1);
    // For p (1, 0) and q (-1, 0) the sweep is pi. With m at (0, 1) the middle lies at 1/2 pi,
    // within it, and the arc stays counter-clockwise; with m at (0, -1) it lies at 3/2 pi, beyond
    // it, so the sweep becomes -pi and runs clockwise.
    if (SweepFrom(a0, am) > sweep)
        sweep -= TwoPiValue;
    for (Int32 k = 1; k < PartsPerSegment; ++k) {
        const double a = a0 + sweep * k / PartsPerSegment;
        edge.Insert({centre.x + r * std::cos(a), centre.y + r * std::sin(a), 0.0}, -1);
    }
}

void AppendStraightInner(const MV_Coord3DLong& p, const MV_Coord3DLong& q,
                         MV_List<API_Coord3D>& edge)
{
    // On a vertical or horizontal segment the shared coordinate is taken over as it is, so the
    // inner points carry no rounding from the interpolation.
    const bool vertical = std::fabs(q.x - p.x) < 1e-7;
    const bool horizontal = std::fabs(q.y - p.y) < 1e-7;
    for (Int32 k = 1; k < PartsPerSegment; ++k) {
        const double t = double(k) / PartsPerSegment;
        const double x = vertical ? p.x : p.x + t * (q.x - p.x);
        const double y = horizontal ? p.y : p.y + t * (q.y - p.y);
        edge.Insert({x, y, 0.0}, -1);
    }
}

// Three points with a circle through them.
bool HasCircle(const MV_Coord3DLong& p, const MV_Coord3DLong& m, const MV_Coord3DLong& q)
{
    // The cross product divided by the scale is the sine of the angle at p, so the limit does not
    // depend on the size of the arc. Points in one line fall below it, and a point that coincides
    // with p makes the scale 0; both return false.
    const double cross = (m.x - p.x) * (q.y - p.y) - (m.y - p.y) * (q.x - p.x);
    const double scale = std::hypot(q.x - p.x, q.y - p.y) * std::hypot(m.x - p.x, m.y - p.y);
    return scale > 0.0 && std::fabs(cross) > 1e-12 * scale;
}

// Shoelace sum over the ring that runs through `a`, then `b` and back to the start. It is positive
// for a counter-clockwise ring and 0 for an empty one.
double SignedArea(const MV_List<MV_Coord3DLong>& a, const MV_List<MV_Coord3DLong>& b)
{
    double sum = 0.0;
    const Int32 n = a.count + b.count;
    const auto at = [&](Int32 i) -> const MV_Coord3DLong& {
        return i < a.count ? a[i] : b[i - a.count];
    };
    // The index wraps at the end, so the last point of `b` connects to the first of `a` without a
    // repeated point.
    for (Int32 i = 0; i < n; ++i) {
        const MV_Coord3DLong& p = at(i);
        const MV_Coord3DLong& q = at((i + 1) % n);
        sum += p.x * q.y - q.x * p.y;
    }
    return sum / 2.0;
}

}  // namespace

// Turns a coded side into a plain point list with eight parts per segment, arc or straight. Points
// P0, P1 with code 2, P2 and P3 are one arc and one straight: 8 + 8 points and the last one make
// 17. An empty side gives an empty edge, a single point gives itself.
void DensifyRoadEdge(const MV_List<MV_Coord3DLong>& side, MV_List<API_Coord3D>& edge)
{
    edge.Clear();
    const Int32 n = side.count;
    if (n == 0)
        return;
    Int32 i = 0;
    while (n - i >= 2) {
        const MV_Coord3DLong& p = side[i];
        edge.Insert({p.x, p.y, p.z}, -1);
        // Code 2 on the following point marks the middle of an arc, which needs an end point after
        // it. The arc uses up two points, so the loop then stands on the arc's end. If the three
        // points have no circle, a straight run from p to q replaces the arc.
        if (side[i + 1].code == 2 && i + 2 < n) {
            const MV_Coord3DLong& m = side[i + 1];
            const MV_Coord3DLong& q = side[i + 2];
            if (HasCircle(p, m, q))
                AppendArcInner(p, m, q, edge);
            else
                AppendStraightInner(p, q, edge);
            i += 2;
        } else {
            AppendStraightInner(p, side[i + 1], edge);
            i += 1;
        }
    }
    // Each turn of the loop inserts only its start point, so the end of the last segment has to be
    // added here.
    const MV_Coord3DLong& last = side[n - 1];
    edge.Insert({last.x, last.y, last.z}, -1);
}

void ObjectToWorld(const API_Element& object, MV_List<API_Coord3D>& points)
{
    ToWorldCoords3D(object, points);
}

void WorldToObject(const API_Element& object, MV_List<API_Coord3D>& points)
{
    ToObjectLocalCoords3D(object, points);
}

// Makes `first` the left side. Sides (0, 0), (10, 0) and (10, 4), (0, 4) have area +40, so they
// are swapped and reversed: left (0, 4), (10, 4), right (10, 0), (0, 0). The right side then still
// runs against the road; RoadBuildBodies turns it.
void OrientRoadSides(MV_List<MV_Coord3DLong>& first, MV_List<MV_Coord3DLong>& second)
{
    // The ring first, then second runs counter-clockwise when first lies on the right.
    if (SignedArea(first, second) <= 0.0)
        return;
    MV_List<MV_Coord3DLong> left = second;
    MV_List<MV_Coord3DLong> right = first;
    ReverseRoadList(left);
    ReverseRoadList(right);
    first = left;
    second = right;
}

// Derives both side edges and the centre line from the one polyline in `edges`. Depending on
// `position`, that polyline ends up as the left edge, the centre or the right edge.
bool RoadCls::MakeRoadEdges(double width, UInt16 position)
{
    // Written as a negated comparison so that a NaN width is refused as well.
    if (!(width > 0.0) || !std::isfinite(width) || edges.count == 0)
        return false;
    firstSideEdges.Clear();
    secondSideEdges.Clear();
    const double half = width / 2.0;
    if (position == RoadPolylineLeft) {
        // The polyline is the left edge; the road lies to its right.
        MV_List<PrimPoly> centre;
        // For a width of 8 the centre lies 4 and the far edge 8 to the right of the polyline. The
        // offset to the right comes back running the other way, so the centre is reversed to
        // follow the road.
        BuildSlopeEdges(*this, true, half, centre, true);
        ReverseEdgeList(centre);
        BuildSlopeEdges(*this, true, width, secondSideEdges, true);
        firstSideEdges = edges;
        // Replaced last: the offsets are built from the tool itself, so `edges` must still hold
        // the polyline until both are done.
        edges = centre;
    } else if (position == RoadPolylineCentre) {
        BuildSlopeEdges(*this, false, half, firstSideEdges, true);
        BuildSlopeEdges(*this, true, half, secondSideEdges, true);
    } else {
        // The polyline is the right edge; the road lies to its left.
        MV_List<PrimPoly> centre;
        BuildSlopeEdges(*this, false, width, firstSideEdges, true);
        BuildSlopeEdges(*this, false, half, centre, true);
        secondSideEdges = edges;
        // The right side has to run against the road like an offset to the right does, so the
        // copied polyline is reversed.
        ReverseEdgeList(secondSideEdges);
        edges = centre;
    }
    return firstSideEdges.count > 0 && secondSideEdges.count > 0 && edges.count > 0;
}

// Looks up the two end segments in the rebuilt outline and splits the outline there into the two
// long sides. Both ends must be found and must be different segments, otherwise there is nothing
// between them to split.
bool RoadCls::SidesFromRoadOutline(const PrimPoly& startSide, const PrimPoly& endSide)
{
    Int32 start = 0;
    Int32 end = 0;
    if (!FindPrimBySegment(*this, {startSide.begin.x, startSide.begin.y, startSide.end.x,
                                   startSide.end.y}, start) ||
        !FindPrimBySegment(*this, {endSide.begin.x, endSide.begin.y, endSide.end.x,
                                   endSide.end.y}, end) ||
        start == end)
        return false;
    firstSide = start;
    lastSide = end;
    firstSidePoints.Clear();
    secondSidePoints.Clear();
    if (!BuildSidesFromOutline(*this) || firstSidePoints.count < 2 || secondSidePoints.count < 2)
        return false;
    OrientRoadSides(firstSidePoints, secondSidePoints);
    return true;
}

// Gives the dense edges their terrain heights. Both edges go through one probe in a single list,
// left before right, and the heights come back by position.
bool RoadCls::DrapeRoadEdges()
{
    DensifyRoadEdge(firstSidePoints, leftEdgePoints);
    DensifyRoadEdge(secondSidePoints, rightEdgePoints);
    MV_List<MV_Coord3DLong> scratch;
    for (const MV_List<API_Coord3D>* edge : {&leftEdgePoints, &rightEdgePoints})
        for (Int32 i = 0; i < edge->count; ++i)
            scratch.Insert({(*edge)[i].x, (*edge)[i].y, (*edge)[i].z, 0}, -1);
    ModelData data;
    double lowest = 0.0;
    double highest = 0.0;
    if (scratch.count == 0 ||
        !CreateLinkedHelperSlab(data, terrainElement, scratch, lowest, highest) ||
        scratch.count != leftEdgePoints.count + rightEdgePoints.count)
        return false;
    for (Int32 i = 0; i < leftEdgePoints.count; ++i)
        leftEdgePoints[i].z = scratch[i].z;
    // With 17 left points, the first right point takes its height from index 17.
    for (Int32 i = 0; i < rightEdgePoints.count; ++i)
        rightEdgePoints[i].z = scratch[leftEdgePoints.count + i].z;
    return true;
}

// Shifts in plan only; the draped heights stay. Everything written to the bodies has to move
// together, because the bodies are placed at this same origin.
void RoadCls::TranslateRoadToOrigin(API_Coord origin)
{
    TranslateRSWOutlines(*this, origin);
    for (MV_List<MV_CoordLong>* frame : {&frameA, &frameB})
        for (Int32 i = 0; i < frame->count; ++i) {
            (*frame)[i].x -= origin.x;
            (*frame)[i].y -= origin.y;
        }
    for (MV_List<API_Coord3D>* edge : {&leftEdgePoints, &rightEdgePoints})
        for (Int32 i = 0; i < edge->count; ++i) {
            (*edge)[i].x -= origin.x;
            (*edge)[i].y -= origin.y;
        }
}

// Fills the parameters of one body and has it created. It is called from the maker's callback with
// the layer and role of that body, so it must leave the tool's lists as they are for the next
// call; hence the local copies handed to the exchange calls.
bool RoadCls::CreateRoadBody(API_Element& record, API_ElementMemo& memo, Int16 layer,
                             const char* role)
{
    record.header.layer = layer;
    RoadLP lp(ElemKindRoad);
    lp.params.Attach(memo.params);
    MV_List<MV_Coord3DLong> left = firstSidePoints;
    MV_List<MV_Coord3DLong> right = secondSidePoints;
    MV_List<API_Coord3D> leftEdge = leftEdgePoints;
    MV_List<API_Coord3D> rightEdge = rightEdgePoints;
    MV_String roleText(role, MV_EncodingSystem);
    Int16 terrainMarker = IsNullGuid(terrainElement.header.guid) ? -1 : 0;
    Int16 original = -1;
    double meshLevel = terrainElement.mesh.level + GetStoryLevel(record.header.floorInd);
    // Stored counting from 1, while LanguageIndex counts from 0.
    Int16 language = Int16(LanguageIndex + 1);
    RoadSettings values = settings;
    const TerrainValues terrain{terrainBox, frameA, frameB, skirtMaterial, skirtDepth, lowestZ,
                                highestZ};
    const bool written = ExchangePerimeterLeft(lp, left, LPWrite) &&
                         ExchangePerimeterRight(lp, right, LPWrite) &&
                         ExchangeRoadLeft(lp, leftEdge, LPWrite) &&
                         ExchangeRoadRight(lp, rightEdge, LPWrite) &&
                         lp.ExchangeString(roleText, LP_operatore, LPWrite) &&
                         lp.ExchangeShort(terrainMarker, LP_IDterrain, LPWrite) &&
                         lp.ExchangeShort(original, LP_IDoriginal, LPWrite) &&
                         ExchangeRoadParams(lp, values, LPWrite) &&
                         lp.ExchangeReal(meshLevel, LP_original_mesh_level, LPWrite) &&
                         lp.ExchangeShort(language, LP_language, LPWrite) &&
                         WriteTerrainParams(terrain, lp, ElemKindRoad);
    // The memo goes on to CreateTripleBody, so `lp` lets go of its parameters first.
    lp.params.Attach(nullptr);
    return written && CreateTripleBody(record, memo);
}

// Last step of the road: needs the oriented sides and the draped edges. It reverses and moves the
// members in place, so it must run once per computed road; a second run would turn the right side
// back again.
bool RoadCls::RoadBuildBodies()
{
    if (firstSidePoints.count < 2 || secondSidePoints.count < 2)
        return false;
    // The right side in the road's direction; the origin is the left side's first point.
    ReverseRoadList(secondSidePoints);
    // Copied before the move, which makes the left side's first point (0, 0); the maker still
    // needs the world position.
    const API_Coord origin{firstSidePoints[0].x, firstSidePoints[0].y};
    TranslateRoadToOrigin(origin);
    // The terrain's own range: the helper bodies leave that of their last probe.
    lowestZ = terrainBox[2];
    highestZ = terrainBox[5];

    CutFillMaker maker;
    maker.tool = this;
    maker.kind = ElemKindRoad;
    maker.libPartIndex = libPartIndex;
    maker.resultLayer = Int16(settings.layer);
    maker.pen = Int16(settings.pen3D);
    maker.idText = settings.name;
    maker.origin = origin;
    maker.resultInRoadLink = true;
    maker.rebuildFlag = 1;
    // The callback holds `this`, so the maker must not be used after the tool is gone.
    maker.createBody = [this](API_Element& record, API_ElementMemo& memo, Int16 layer,
                              const char* role) {
        return CreateRoadBody(record, memo, layer, role);
    };
    return BuildCutFillTriple(maker, nullptr);
}
