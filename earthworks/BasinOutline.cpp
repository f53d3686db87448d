// earthworks/BasinOutline.cpp - the basin builder's placement and the basin outline read back
// from its fills: the seed fill nearest the clicked point, the fills touching it, their union.
#include "BasinCls.h"

#include "common/Constants.h"
#include "common/ElementCreation.h"
#include "common/PolyClip.h"
#include "common/PolyConvert.h"
#include "model/SiteLinks.h"
#include "model/SiteObjectHelpers.h"
#include "terrain/ContourObjectPart.h"
#include "terrain/ElementUtils.h"
#include "terrain/TerrainServices.h"

#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Places a temporary builder object for a basin and turns the fills it draws into the basin's
// outline. PlaceBuilder has CreateObject write the terrain box and the picked level into the
// object, explodes the new element and keeps its group 1 polygons. From these, ComputeBasinOutline
// finds the outline around a clicked point, while PickRecomputedOutline finds the fill that
// matches an earlier outline. Outlines travel as coordinate lists in which a code of -1 closes a
// contour. The builder stays in the plan afterwards, so the caller deletes it through ownElement.
constexpr Int32 LP_quota_minima = 28;
constexpr Int32 LP_quota_massima = 29;
constexpr Int32 LP_livello = 39;
constexpr Int32 LP_mesh_level = 40;
constexpr double EdgeTolerance = 1e-7;
constexpr double NoDistance = 1.79769313486231e308;

// The index counts from 1 within the record, so the slot at firstCoord itself is not a vertex of a
// contour.
const API_Coord& Coord(const MV_Explode& e, const MV_Explode_Poly& r, Int32 index)
{
    return e.polyCoords[r.firstCoord + index];
}

// Contour k of the record: its first and last (1-based) coordinate within the record.
void ContourRange(const MV_Explode& e, const MV_Explode_Poly& r, Int32 k, Int32& first, Int32& last)
{
    // The end of contour k stands one entry after the end of the contour before it. With ends 0,
    // 5, 9, contour 0 covers 1 to 5 and contour 1 covers 6 to 9.
    first = Int32(e.polyContourEnds[r.firstContourEnd + k]) + 1;
    last = Int32(e.polyContourEnds[r.firstContourEnd + k + 1]);
}

// The outer contour's coordinates as the distance test takes them: with several contours the
// first one up to its end, with one every coordinate but the closing repeat.
MV_List<API_Coord> OuterCoords(const MV_Explode& e, const MV_Explode_Poly& r)
{
    MV_List<API_Coord> coords;
    // A single quadrilateral has nCoords 5 with its closing repeat, so 1 to 4 are taken. The
    // several-contour case keeps the repeat; FootDistance accepts both forms.
    Int32 first = 1, last = r.prim.nCoords - 1;
    if (r.prim.nSubPolys > 1)
        ContourRange(e, r, 0, first, last);
    for (Int32 i = first; i <= last; ++i)
        coords.Insert(Coord(e, r, i), -1);
    return coords;
}

// The distance from the point to the feet of its perpendiculars on the edges that hold them.
// Worked relative to the point, so that projected coordinates keep their digits.
double FootDistance(MV_List<API_Coord> coords, double originX, double originY)
{
    for (Int32 i = 0; i < coords.count; ++i) {
        coords[i].x -= originX;
        coords[i].y -= originY;
    }
    const double px = 0.0, py = 0.0;
    double distance = NoDistance;
    if (coords.count == 0)
        return distance;
    const API_Coord f = coords[0];
    const API_Coord l = coords[coords.count - 1];
    // Closes the ring only when its ends differ, so that the last edge is measured whether or not
    // the list repeats its first point.
    if (std::fabs(f.x - l.x) >= EdgeTolerance || std::fabs(f.y - l.y) >= EdgeTolerance)
        coords.Insert(f, -1);
    for (Int32 i = 0; i + 1 < coords.count; ++i) {
        const double x1 = coords[i].x, y1 = coords[i].y;
        const double x2 = coords[i + 1].x, y2 = coords[i + 1].y;
        // An edge without length has no direction, and the divisions for t below would have a
        // divisor near zero.
        if (std::fabs(x1 - x2) < EdgeTolerance && std::fabs(y1 - y2) < EdgeTolerance)
            continue;
        // The edge's line as a*x + b*y + c = 0. For the edge (-1, 2) to (3, 2) this gives a = 0, b
        // = 4, c = -8.
        const double a = y1 - y2, b = x2 - x1, c = x1 * y2 - x2 * y1;
        // The perpendicular through the point as a2*x + b2*y + c2 = 0. The starting values are the
        // vertical line, used when the edge is nearly horizontal, because b / a would then divide
        // by almost nothing.
        double a2 = 1.0, b2 = 0.0, c2 = -px;
        if (std::fabs(a) >= 0.0001) {
            a2 = b / a;
            b2 = -1.0;
            c2 = py - a2 * px;
        }
        // Determinant of the two lines, kept away from zero with its sign because both coordinates
        // of the foot are divided by it. In the example above d = -4, the foot is (0, 2) and the
        // distance is 2.
        double d = b2 * a - a2 * b;
        if (d > 0.0 && d < 0.0001)
            d = 0.0001;
        else if (d < 0.0)
            d = std::min(d, -0.0001);
        else if (d == 0.0)
            d = 1e-8;
        const double X = (b * c2 - b2 * c) / d;
        const double Y = (a2 * c - a * c2) / d;
        double t = 0.0;
        bool onEdge = false;
        // t is 1 at the edge's first point and 0 at its second. It is measured along the axis with
        // the larger span, so the divisor is the larger of the two, and the other coordinate then
        // confirms that the foot lies on the edge.
        if (std::fabs(x1 - x2) > std::fabs(y1 - y2)) {
            t = (X - x2) / (x1 - x2);
            onEdge = std::fabs(Y - (t * y1 + (1.0 - t) * y2)) <= EdgeTolerance;
        } else {
            t = (Y - y2) / (y1 - y2);
            onEdge = std::fabs(X - (t * x1 + (1.0 - t) * x2)) <= EdgeTolerance;
        }
        // A foot beyond an end of the edge is ignored, and distances to the corners are not taken
        // instead. If no edge holds a foot, the result stays NoDistance.
        if (t >= 0.0 && t <= 1.0 && onEdge)
            distance = std::min(distance, std::hypot(X - px, Y - py));
    }
    return distance;
}

// Up to the 1e-9 grid.
double GridUp(double v) { return std::ceil(v * 1e9) * 1e-9; }

}  // namespace

// The box is ordered min x, y, z, then max x, y, z, so entry 5 is the terrain's top. A level equal
// to the top, or within CoordTolerance below it, answers false.
bool LevelBelowTerrainTop(const BaseCls& tool, double level)
{
    return level < tool.terrainBox[5] - CoordTolerance;
}

void KeepFillPolygons(MV_Explode& explode)
{
    // Runs from the end so that a deletion does not shift the records still to be checked.
    for (Int32 i = explode.polygons.count - 1; i >= 0; --i)
        if (explode.polygons[i].group != 1)
            explode.polygons.Delete(i);
}

// Appends to the list without clearing it, so callers that want only this record clear it first.
// The last coordinate of each contour is coded -1 and the others 0: ends 0, 5, 9 put -1 on
// coordinates 5 and 9.
void ExtractPolygonContours(Int32 record, const MV_Explode& explode, MV_List<MV_CoordLong>& list)
{
    const MV_Explode_Poly& r = explode.polygons[record];
    for (Int32 k = 0; k < r.prim.nSubPolys; ++k) {
        Int32 first = 0, last = 0;
        ContourRange(explode, r, k, first, last);
        for (Int32 i = first; i <= last; ++i) {
            const API_Coord& c = Coord(explode, r, i);
            list.Insert({c.x, c.y, i == last ? -1 : 0}, -1);
        }
    }
}

void ExtractOuterContour(Int32 record, const MV_Explode& explode, MV_List<MV_CoordLong>& first,
                         MV_List<MV_CoordLong>& all)
{
    const MV_Explode_Poly& r = explode.polygons[record];
    // Without recorded contours the whole coordinate range counts as the first contour. The codes
    // here are all 0, so neither list marks where a contour ends.
    Int32 from = 1, to = r.prim.nCoords;
    if (r.prim.nSubPolys > 0)
        ContourRange(explode, r, 0, from, to);
    for (Int32 i = 1; i <= r.prim.nCoords; ++i) {
        const API_Coord& c = Coord(explode, r, i);
        all.Insert({c.x, c.y, 0}, -1);
        if (i >= from && i <= to)
            first.Insert({c.x, c.y, 0}, -1);
    }
}

// Gathers the fills connected to the one nearest the point and unites them. False means that there
// are no fills, that no fill has a measurable distance to the point, or that the union left no
// coordinates; the outline has been cleared in each case.
bool ComputeBasinOutline(double px, double py, const MV_Explode& explode,
                         MV_List<MV_CoordLong>& outline)
{
    outline.Clear();
    const Int32 n = explode.polygons.count;
    if (n < 1)
        return false;
    // A lone fill is the basin wherever the point lies, so no distance is needed and its
    // coordinates are not rounded to the grid.
    if (n == 1) {
        ExtractPolygonContours(0, explode, outline);
        return true;
    }
    std::vector<MV_Poly> polys(static_cast<size_t>(n));
    std::vector<double> distance(size_t(n), NoDistance);
    for (Int32 i = 0; i < n; ++i) {
        const MV_List<API_Coord> coords = OuterCoords(explode, explode.polygons[i]);
        polys[size_t(i)].SetFromCoords(coords, true);
        distance[size_t(i)] = FootDistance(coords, px, py);
    }
    Int32 seed = -1;
    // The strict comparison lets the first of equally near fills win, and a fill at NoDistance can
    // never become the seed.
    double best = NoDistance;
    for (Int32 i = 0; i < n; ++i)
        if (distance[size_t(i)] < best) {
            best = distance[size_t(i)];
            seed = i;
        }
    if (seed < 0)
        return false;
    // Breadth first over the fills that cross or touch a gathered one.
    std::vector<bool> gathered(size_t(n), false);
    std::vector<Int32> queue{seed};
    gathered[size_t(seed)] = true;
    const double tol = EdgeTolerance;
    // The queue grows inside the loop, hence the index instead of an iterator. If B touches the
    // seed A, and C touches only B, then A brings in B and B brings in C, while a fill apart from
    // all three stays out.
    for (size_t q = 0; q < queue.size(); ++q) {
        const MV_Poly& h = polys[size_t(queue[q])];
        for (Int32 k = 0; k < n; ++k)
            if (!gathered[size_t(k)] && polys[size_t(k)].Relation(h, &tol, nullptr) == 0) {
                gathered[size_t(k)] = true;
                queue.push_back(k);
            }
    }
    std::vector<MV_HPoly> result;
    for (Int32 k = 0; k < n; ++k) {
        if (!gathered[size_t(k)])
            continue;
        MV_List<MV_CoordLong> contours;
        ExtractPolygonContours(k, explode, contours);
        for (Int32 i = 0; i < contours.count; ++i) {
            // Coordinates within the same grid step become equal before the union: 1.2345678901
            // becomes 1.234567891.
            contours[i].x = GridUp(contours[i].x);
            contours[i].y = GridUp(contours[i].y);
        }
        MV_HPoly p;
        CoordLongsToPolys(p.contours, contours, 1);
        // Merges the new fill with the pieces so far. A union of exactly one polygon means the two
        // joined, so p takes over the piece and the piece is removed; otherwise both remain. With
        // A and C apart in the result and B bridging them, B absorbs C, then A, and one piece is
        // left. Going backwards keeps the lower indexes valid after an erase.
        for (size_t j = result.size(); j-- > 0;) {
            MV_List<MV_HPoly> united;
            ClipPolygons(result[j].contours, kClipUnion, p.contours, united);
            if (united.count == 1) {
                p = united[0];
                result.erase(result.begin() + std::ptrdiff_t(j));
            }
        }
        result.push_back(p);
    }
    for (const MV_HPoly& h : result)
        for (Int32 c = 0; c < h.contours.count; ++c)
            h.contours[c].ToCoordLongs(outline, 1);
    return outline.count > 0;
}

// Compares the first contour of the old outline with the outer contour of each fill and takes the
// first match with all its contours. Without a match the outline is left as it was.
bool PickRecomputedOutline(const MV_Explode& explode, MV_List<MV_CoordLong>& outline)
{
    MV_List<MV_Poly> old;
    CoordLongsToPolys(old, outline, 1);
    if (old.count == 0)
        return false;
    const double tol = EdgeTolerance;
    for (Int32 i = 0; i < explode.polygons.count; ++i) {
        MV_List<MV_CoordLong> first, all;
        ExtractOuterContour(i, explode, first, all);
        MV_Poly q;
        q.SetFromCoordLongs(first, 1);
        // The unsigned cast makes one comparison accept only 0 and 1: a negative relation such as
        // -1 would turn into 65535 and be refused.
        const UInt16 relation = UInt16(Int16(old[0].Relation(q, &tol, nullptr)));
        if (relation <= 1) {
            outline.Clear();
            ExtractPolygonContours(i, explode, outline);
            return true;
        }
    }
    return false;
}

namespace Basin {

// Builds the builder object from its library part's defaults. PlaceBuilder relies on ownElement,
// which is set only after the creation has succeeded.
bool BasinCls::CreateObject(const MV_String& name, Int16, Int16, const MV_List<CalculationVolume>*,
                            const API_Element*)
{
    API_Element element;
    API_ElementMemo memo;
    if (!GetPartObjectDefaults(builderPartIndex, element, memo))
        return false;
    element.header.typeID = API_ObjectID;
    element.header.layer = Int16(settings.layer);
    element.header.floorInd = terrainElement.header.floorInd;
    API_ObjectType& object = element.object;
    object.useObjPens = true;
    object.useObjLtypes = false;
    object.useObjMaterials = true;
    object.reflected = false;
    object.libInd = builderPartIndex;
    object.offset = API_Coord{0.0, 0.0};
    object.angle = 0.0;
    // The object stands at the box's lower corner and spans its extents: a box from (10, 20) to
    // (60, 50) gives ratios 50 and 30.
    object.pos = API_Coord{terrainBox[0], terrainBox[1]};
    object.xRatio = std::fabs(terrainBox[3] - terrainBox[0]);
    object.yRatio = std::fabs(terrainBox[4] - terrainBox[1]);
    const double storyLevel = GetStoryLevel(terrainElement.header.floorInd);
    // An object's level is relative to its story, so the negative story level puts its base at
    // absolute zero. On a story at 3.2 the level is -3.2.
    object.level = -storyLevel;
    MV_String id("Glebix", MV_EncodingSystem);
    SetMemoElementIdText(memo, id);

    BasinBuilderLP lp(ElemKindBasin);
    lp.params.Attach(memo.params);
    Int16 idTerrain = terrainElement.header.guid == APINULLGuid ? -1 : 0;
    MV_String macro = name;
    double a = object.xRatio, b = object.yRatio;
    double zMin = terrainBox[2], zMax = terrainBox[5];
    double level = pickedZ;
    double meshLevel = storyLevel + terrainElement.mesh.level;
    double skirt = terrainElement.mesh.skirtLevel;
    const TerrainValues terrain{terrainBox, frameA, frameB, skirtMaterial, skirtDepth, lowestZ,
                                highestZ};
    const bool written = lp.ExchangeShort(idTerrain, LP_IDterrain, LPWrite) &&
                         lp.ExchangeString(macro, LP_macro_name, LPWrite) &&
                         lp.ExchangeReal(a, LP_A, LPWrite) && lp.ExchangeReal(b, LP_B, LPWrite) &&
                         lp.ExchangeReal(zMin, LP_quota_minima, LPWrite) &&
                         lp.ExchangeReal(zMax, LP_quota_massima, LPWrite) &&
                         lp.ExchangeReal(level, LP_livello, LPWrite) &&
                         lp.ExchangeReal(meshLevel, LP_mesh_level, LPWrite) &&
                         lp.ExchangeReal(skirt, LP_mesh_skirt, LPWrite) &&
                         WriteTerrainParams(terrain, lp, ElemKindBasin);
    // Lets go of the memo's parameters before CreateOwnObject, which disposes the memo when a
    // write has failed.
    lp.params.Attach(nullptr);
    if (!CreateOwnObject(element, memo, written))
        return false;
    ownElement = element;
    return true;
}

// Takes the result of the parameter writes so that failed writes end here: the memo then never
// reaches the creation and has to be disposed.
bool CreateOwnObject(API_Element& element, API_ElementMemo& memo, bool written)
{
    if (!written) {
        DisposeElemMemo(&memo);
        return false;
    }
    // Raised before the creation, so that a change hook testing it, such as
    // OnTerrainEditBuildings, does not treat the new object as a foreign one. A failure lowers it
    // again; a success returns with it raised.
    CreatingOwnElements = true;
    if (CreateElementSafe(&element, &memo, true) != NoError) {
        CreatingOwnElements = false;
        return false;
    }
    return true;
}

// True only says that the builder was placed; an explode without polygons is also a true answer
// and is for the caller to interpret.
bool BasinCls::PlaceBuilder(MV_Explode& explode)
{
    if (!ConvertModelToObject(*this, false, 0, 0, nullptr, nullptr))
        return false;
    explode.Clear();
    // Set after Clear and before the explode, which is the step it has to influence.
    explode.explodePolygonEdges = false;
    explode.ExplodeElement(ownElement.header);
    KeepFillPolygons(explode);
    return true;
}

}  // namespace Basin
