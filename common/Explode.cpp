// common/Explode.cpp - filing the host's shape primitives into the current MV_Explode.
#include "common/Explode.h"

#include "common/Arcs.h"
#include "hostcalls/ElementCalls.h"

#include <cstring>

namespace {

// Turns the stream of shape primitives that the host sends for an element into typed records kept
// by one MV_Explode. ExplodeElement starts the stream, the callback switches on the kind, and the
// helpers stamp each record with the element type and group code in force at that moment. Begin
// and end primitives produce no record but change the state that later records copy, so arrival
// order matters. The callback has no context argument, so it finds its object through this
// file-wide pointer; while it is null, primitives are dropped.
MV_Explode* target = nullptr;
// References nest through the same callback; a group that holds itself stops here.
constexpr Int32 kMaxReferenceDepth = 16;
// Counts the reference calls now running: a reference met at depth 0 to 15 is followed, one met at
// 16 is skipped without an error.
Int32 referenceDepth = 0;

template <typename Record, typename Prim>
Record Filed(const MV_Explode& e, Int32 kind, const Prim& prim)
{
    Record r{};
    r.elementType = e.elementType;
    r.kind = kind;
    r.group = e.GroupCode();
    r.prim = prim;
    return r;
}

MV_Explode_Line LineRecord(const MV_Explode& e, Int32 kind, const API_ShapePrimHead& head,
                           API_Coord a, API_Coord b, UInt8 flag)
{
    API_ShapePrimLine line{};
    line.head = head;
    line.begC = a;
    line.endC = b;
    MV_Explode_Line r = Filed<MV_Explode_Line>(e, kind, line);
    r.flag = flag;
    return r;
}

void FileText(MV_Explode& e, const API_ShapePrimText& prim, const GS::UniChar* text)
{
    MV_Explode_Text r;
    r.elementType = e.elementType;
    r.kind = 5;
    r.group = e.GroupCode();
    r.prim = prim;
    // A null or empty text still gets a record, with a placeholder word in place of the
    // characters.
    if (text != nullptr && text[0] != 0) {
        UInt32 n = 0;
        while (text[n] != 0)
            ++n;
        r.text.AppendChars(text, n);
    } else {
        r.text = "ERROR";
    }
    e.texts.Insert(r, -1);
}

// The polygon's edges contour by contour: arc edges (in the order of the arcs) as
// counter-clockwise arc records, the others as lines.
void FilePolygonEdges(MV_Explode& e, const API_ShapePrimPolygon& prim, const API_Coord* coords,
                      const Int32* ends, const API_PolyArc* polyArcs)
{
    const UInt8 flag = e.groupRecord[0];
    Int32 nextArc = 0;
    for (Int32 k = 1; k <= prim.nSubPolys; ++k) {
        // Each entry of ends after the first is the last point index of a contour. With ends {0,
        // 5, 10} edges start at points 1 to 4 and then 6 to 9, so no edge joins point 5 to point
        // 6.
        for (Int32 i = ends[k - 1] + 1; i < ends[k]; ++i) {
            const API_Coord a = coords[i];
            const API_Coord b = coords[i + 1];
            // nextArc moves on only at a match, so the arcs must come sorted by begIndex; an edge
            // that does not start the next arc becomes a line.
            if (nextArc < prim.nArcs && polyArcs[nextArc].begIndex == i) {
                const double angle = polyArcs[nextArc++].arcAngle;
                MV_Arc geometry;
                ArcFromChordAngle(geometry, a, b, angle);
                API_ShapePrimArc arc{};
                arc.head = prim.head;
                arc.origC = {geometry.centerX, geometry.centerY};
                arc.r = geometry.semiAxisA;
                const double da = DirectionFromCentre(geometry.centerX, geometry.centerY, a);
                const double db = DirectionFromCentre(geometry.centerX, geometry.centerY, b);
                // A negative angle runs clockwise from a to b, so the ends are swapped to describe
                // the same curve counter-clockwise from b to a.
                arc.begAng = angle > 0.0 ? da : db;
                arc.endAng = angle > 0.0 ? db : da;
                arc.ratio = 1.0;
                MV_Explode_Arc r = Filed<MV_Explode_Arc>(e, 8, arc);
                r.flag = flag;
                e.arcs.Insert(r, -1);
            } else {
                e.lines.Insert(LineRecord(e, 8, prim.head, a, b, flag), -1);
            }
        }
    }
}

void FilePolygon(MV_Explode& e, const API_ShapePrimPolygon& prim, const void* par1,
                 const void* par2, const void* par3)
{
    const auto* coords = static_cast<const API_Coord*>(par1);
    const auto* ends = static_cast<const Int32*>(par2);
    const auto* polyArcs = static_cast<const API_PolyArc*>(par3);
    if (coords == nullptr || ends == nullptr || prim.nCoords < 0 || prim.nSubPolys < 0 ||
        (prim.nArcs > 0 && polyArcs == nullptr))
        return;
    MV_Explode_Poly r = Filed<MV_Explode_Poly>(e, 8, prim);
    std::memcpy(r.groupRecord, e.groupRecord, sizeof(r.groupRecord));
    // The start indices are the list lengths before this polygon's data is appended, so they must
    // be taken first. If the first polygon has nCoords 10, the second one's firstCoord is 11.
    r.firstCoord = e.polyCoords.count;
    r.firstContourEnd = e.polyContourEnds.count;
    r.firstArc = e.polyArcs.count;
    e.polygons.Insert(r, -1);
    for (Int32 i = 0; i <= prim.nCoords; ++i)
        e.polyCoords.Insert(coords[i], -1);
    for (Int32 i = 0; i <= prim.nSubPolys; ++i)
        e.polyContourEnds.Insert(ends[i], -1);
    for (Int32 i = 0; i < prim.nArcs; ++i)
        e.polyArcs.Insert(polyArcs[i], -1);
    // The edges are filed in addition to the polygon record, and enableLines and enableArcs do not
    // hold them back.
    if (e.explodePolygonEdges)
        FilePolygonEdges(e, prim, coords, ends, polyArcs);
}

void ExplodeReference(MV_Explode& e, const API_ShapePrimRef* ref)
{
    if (ref == nullptr || referenceDepth >= kMaxReferenceDepth)
        return;
    API_Elem_Head head{};
    head.typeID = ref->typeID;
    head.guid = ref->guid;
    // The host is called directly, because ExplodeElement would clear the group flags and leave
    // elementType at 0. The referenced shape thus keeps the surrounding group but carries its own
    // type, and the outer type returns for the primitives that follow.
    const Int32 outer = e.elementType;
    e.elementType = ref->typeID;
    ++referenceDepth;
    ACAPI_Element_ShapePrims(head, ExplodeShapePrimitive);
    --referenceDepth;
    e.elementType = outer;
}

}  // namespace

MV_Explode::MV_Explode()
{
    Clear();
    target = this;
}

MV_Explode::~MV_Explode()
{
    target = nullptr;
    Clear();
}

void MV_Explode::Clear()
{
    // The switches go back to their defaults too, so a caller that wants polygon edges or fewer
    // kinds sets them after Clear, not before.
    elementType = 0;
    std::memset(groupFlags, 0, sizeof(groupFlags));
    std::memset(groupRecord, 0, sizeof(groupRecord));
    hotspots.Clear();
    points.Clear();
    lines.Clear();
    arcs.Clear();
    texts.Clear();
    polylines.Clear();
    polygons.Clear();
    polyCoords.Clear();
    polyContourEnds.Clear();
    polyArcs.Clear();
    polylineCoords.Clear();
    explodePolygonEdges = false;
    enableHotspots = enablePoints = enableLines = enableArcs = true;
    enableTexts = enablePolylines = enableTriangles = enablePolygons = true;
}

Int32 MV_Explode::GroupCode() const
{
    // The first set flag wins, so a contour inside a fill reports 1. Members (slot 3) are tested
    // before the symbol (slot 2), so members within a symbol report 3.
    if (groupFlags[0])
        return 1;
    if (groupFlags[1])
        return 2;
    if (groupFlags[3])
        return 3;
    if (groupFlags[2])
        return 4;
    return 0;
}

void MV_Explode::ExplodeElement(const API_Elem_Head& head)
{
    // The lists are left alone, so elements exploded in a row accumulate, while group state from
    // an earlier element does not carry over.
    std::memset(groupFlags, 0, sizeof(groupFlags));
    std::memset(groupRecord, 0, sizeof(groupRecord));
    elementType = head.typeID;
    ACAPI_Element_ShapePrims(head, ExplodeShapePrimitive);
    elementType = 0;
}

GSErrCode ExplodeShapePrimitive(const API_ShapePrim* prim, const void* par1, const void* par2,
                                const void* par3)
{
    if (target == nullptr || prim == nullptr)
        return NoError;
    MV_Explode& e = *target;
    switch (prim->head.kind) {
    case APIShapePrim_Point:
        if (e.enablePoints)
            e.points.Insert(Filed<MV_Explode_Point>(e, 2, prim->point), -1);
        break;
    case APIShapePrim_Line:
        if (e.enableLines)
            e.lines.Insert(LineRecord(e, 3, prim->head, prim->line.begC, prim->line.endC, 1), -1);
        break;
    case APIShapePrim_Arc:
        if (e.enableArcs) {
            MV_Explode_Arc r = Filed<MV_Explode_Arc>(e, 4, prim->arc);
            // A reversed arc has its two angles exchanged to keep the counter-clockwise rule of
            // the records; the reversed mark in prim stays as it came.
            if (prim->arc.reversed) {
                r.prim.begAng = prim->arc.endAng;
                r.prim.endAng = prim->arc.begAng;
            }
            r.flag = 1;
            e.arcs.Insert(r, -1);
        }
        break;
    case APIShapePrim_Text:
        if (e.enableTexts)
            FileText(e, prim->text, static_cast<const GS::UniChar*>(par2));
        break;
    case APIShapePrim_PolyLine:
        if (e.enablePolylines) {
            MV_Explode_PLine r = Filed<MV_Explode_PLine>(e, 6, prim->polyLine);
            r.flag = 1;
            r.firstCoord = e.polylineCoords.count;
            e.polylines.Insert(r, -1);
            const auto* coords = static_cast<const API_Coord*>(par1);
            // Entry 0 of the host's array is left out, so the first vertex sits at firstCoord
            // itself; the polygon list keeps its entry 0.
            for (Int32 i = 1; coords != nullptr && i <= prim->polyLine.nCoords; ++i)
                e.polylineCoords.Insert(coords[i], -1);
        }
        break;
    case APIShapePrim_Triangle:
        if (e.enableTriangles)
            for (int i = 0; i < 3; ++i)
                e.lines.Insert(LineRecord(e, 7, prim->head, prim->triangle.c[i],
                                          prim->triangle.c[(i + 1) % 3], 1),
                               -1);
        break;
    case APIShapePrim_Polygon:
        if (e.enablePolygons)
            FilePolygon(e, prim->polygon, par1, par2, par3);
        break;
    case APIShapePrim_FillBegin:
        // Without a record the fill still opens, with zeros instead of bytes from an earlier fill.
        if (par1 != nullptr)
            std::memcpy(e.groupRecord, par1, sizeof(e.groupRecord));
        else
            std::memset(e.groupRecord, 0, sizeof(e.groupRecord));
        e.groupFlags[0] = 1;
        break;
    case APIShapePrim_FillEnd:
        std::memset(e.groupRecord, 0, sizeof(e.groupRecord));
        e.groupFlags[0] = 0;
        break;
    case APIShapePrim_ContourBegin:
    case APIShapePrim_ContourEnd:
    case APIShapePrim_SymbolBegin:
    case APIShapePrim_SymbolEnd:
    case APIShapePrim_MembersBegin:
    case APIShapePrim_MembersEnd: {
        const Int32 k = prim->head.kind;
        // Halving the distance from ContourBegin gives a begin and its end the same slot, and an
        // even kind sets the flag. This needs the six kinds to be consecutive, in this order, with
        // the begins even.
        e.groupFlags[(k - APIShapePrim_ContourBegin) / 2 + 1] = (k % 2 == 0) ? 1 : 0;
        break;
    }
    case APIShapePrim_Reference:
        ExplodeReference(e, static_cast<const API_ShapePrimRef*>(par1));
        break;
    default: break;
    }
    return NoError;
}
