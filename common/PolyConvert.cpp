// common/PolyConvert.cpp - polygons to and from coded lists, host polygon data and element memos.
//
// Coded lists: writing in modes 0, 1 and 2 and reading them back, splitting lists at their
// contour ends. Host polygons: built from mode-2 lists (the arc markers become circular arcs
// through their middle points), then measured, oriented and checked by the geometry module.
// Element polygons: the first contour of an element's memo read into an MV_Poly, and an MV_Poly
// written into a record's counts and its memo. Memo arrays are checked against their counts.
#include "common/PolyConvert.h"

#include "common/Arcs.h"
#include "hostcalls/ElementCalls.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <numbers>

namespace {

constexpr UInt64 kPolygonMemoMask = 0x7FFFFFFBFFFFFFF;
// Four spaces, the same width as the 4-byte user-data entries that InitHostPolygon2DData declares;
// Blank copies it once per entry.
constexpr char kBlankInfo[4] = {' ', ' ', ' ', ' '};

// Tests the two axes separately with the limit included, so the accepted region is a square around
// the point and not a circle.
bool SamePoint(double ax, double ay, double bx, double by)
{
    return std::fabs(ax - bx) <= CoordTolerance && std::fabs(ay - by) <= CoordTolerance;
}

API_Coord At(const MV_CoordLong& c)
{
    return {c.x, c.y};
}

// Whether edge i of the polygon is an arc with a record.
bool IsArcEdge(const MV_Poly& poly, Int32 edge)
{
    // Straight edges hold -1. An index at or beyond arcs.count is treated as straight too, so
    // callers can index arcs after this test.
    const Int32 a = poly.edgeArcs[edge];
    return a >= 0 && a < poly.arcs.count;
}

bool IsArcRecord(Int32 code, Int32 mode)
{
    // Mode 1 marks an arc by a code of its own, while modes 0 and 2 share ArcMarker and differ in
    // the records that follow. For an unknown mode the result is false, so the reader takes its
    // records as plain vertices.
    if (mode == 1)
        return code == PolyCode::ArcPoint1;
    return (mode == 0 || mode == 2) && code == PolyCode::ArcMarker;
}

// Entries held by a host handle of entrySize-byte entries.
Int32 EntriesIn(const void* handle, size_t entrySize)
{
    // The division drops a partial entry at the end. Entry 0 counts as well, so a handle of a
    // 1-based array with n usable entries reports n + 1.
    return Int32(size_t(BMGetHandleSize(reinterpret_cast<GSHandle>(const_cast<void*>(handle)))) /
                 entrySize);
}

template <typename T>
T** NewHandle(Int32 count)
{
    // The new block is cleared here because callers rely on zeros, for example in the unused entry
    // 0 of 1-based arrays. A null result means the allocation failed, and callers test for it.
    GSHandle h = BMAllocateHandle(Int32(size_t(count) * sizeof(T)), 2, 0);
    if (h != nullptr && count > 0)
        std::memset(*h, 0, size_t(count) * sizeof(T));
    return reinterpret_cast<T**>(h);
}

template <typename T>
void KillHandle(T**& handle)
{
    // BMKillHandle takes the address of a GSHandle, so the typed handle goes through a local copy.
    // The caller's own handle must then be cleared separately, or it would still point at the
    // freed block.
    GSHandle h = reinterpret_cast<GSHandle>(handle);
    BMKillHandle(&h);
    handle = nullptr;
}

// Fills count entries of a 4-byte user-data handle with blanks.
void Blank(GSHandle info, Int32 count)
{
    // The count is in entries, not bytes: the block must hold at least 4 * count bytes.
    for (Int32 i = 0; i < count; ++i)
        std::memcpy(*info + size_t(i) * 4, kBlankInfo, 4);
}

// The element record's polygon counts, or null for a type without a polygon. Walls, roofs and
// type 32 carry one too, but the host's records here give them no polygon counts yet.
API_Polygon* PolygonCounts(API_Element& element)
{
    switch (element.header.typeID) {
    case API_SlabID: return &element.slab.poly;
    case API_MeshID: return &element.mesh.poly;
    case API_ZoneID: return &element.zone.poly;
    case API_HatchID: return &element.hatch.poly;
    case API_PolyLineID: return &element.polyLine.poly;
    default: return nullptr;
    }
}

// The host polygon of contours in mode-2 code: every record but the arc markers and the points
// after them is a vertex; each marker gives the arc from the vertex before it through the next
// record to the one after that. False also when a list lost its records (a failed allocation
// leaves a list dead and empty) and the set holds fewer contours than it should.
bool BuildHostPolygon(Geometry::Polygon2DData& poly, const MV_Poly2DAC& set, Int32 contours,
                      Int32 marker)
{
    // Whatever poly held is released before the setup, so it must arrive as an initialised polygon
    // and not as raw memory.
    Geometry::FreePolygon2DData(&poly);
    InitHostPolygon2DData(poly);
    // Used from the first allocation on, so that a half-built polygon is released on failure. The
    // two checks below return directly because nothing has been allocated by then.
    const auto fail = [&poly] {
        Geometry::FreePolygon2DData(&poly);
        return false;
    };
    if (set.contours.handle == nullptr || set.contours.count != contours)
        return false;
    for (Int32 k = 0; k < contours; ++k)
        if (set.contours[k].contour.handle == nullptr)
            return false;
    // The totals are taken first so that each array can be allocated once at its final size. They
    // also serve as limits while filling and as a cross-check at the end.
    Int32 nVertices = 0;
    Int32 nArcs = 0;
    const Int32 nContours = set.contours.count;
    for (Int32 k = 0; k < nContours; ++k) {
        nVertices += set.contours[k].vertexCount;
        nArcs += set.contours[k].arcCount;
    }
    // Vertices, arcs and contour ends are numbered from 1 in the host polygon, hence one entry
    // more than the count in every array. Entry 0 of contourEnds stays 0 from NewHandle, which
    // makes the first contour start at vertex 1.
    poly.vertices = NewHandle<Geometry::Point2<double>>(nVertices + 1);
    poly.arcs = NewHandle<Geometry::PolyArcRec>(nArcs + 1);
    poly.contourEnds = NewHandle<Int32>(nContours + 1);
    poly.vertexInfos = reinterpret_cast<GSHandle>(NewHandle<char>(4 * (nVertices + 1)));
    poly.edgeInfos = reinterpret_cast<GSHandle>(NewHandle<char>(4 * (nVertices + 1)));
    poly.sideInfos = reinterpret_cast<GSHandle>(NewHandle<char>(4 * (nVertices + 1)));
    poly.contourInfos = reinterpret_cast<GSHandle>(NewHandle<char>(4 * (nContours + 1)));
    if (poly.vertices == nullptr || poly.arcs == nullptr || poly.contourEnds == nullptr ||
        poly.vertexInfos == nullptr || poly.edgeInfos == nullptr || poly.sideInfos == nullptr ||
        poly.contourInfos == nullptr)
        return fail();
    poly.nVertices = nVertices;
    poly.nArcs = nArcs;
    poly.nContours = nContours;
    Blank(poly.vertexInfos, nVertices + 1);
    Blank(poly.edgeInfos, nVertices + 1);
    Blank(poly.sideInfos, nVertices + 1);
    Blank(poly.contourInfos, nContours + 1);

    // v and a are the numbers of the last vertex and arc written. They run on across contours,
    // which is why contourEnds receives v itself and not a length.
    Int32 v = 0;
    Int32 a = 0;
    for (Int32 k = 0; k < nContours; ++k) {
        const MV_List<MV_CoordLong>& list = set.contours[k].contour;
        const Int32 first = v;
        for (Int32 r = 0; r < list.count; ++r) {
            if (list[r].code != marker) {
                // Stops a contour whose records outnumber its vertexCount before it writes past
                // the array.
                if (v >= nVertices)
                    return fail();
                (*poly.vertices)[++v] = {list[r].x, list[r].y};
                continue;
            }
            // A marker needs a vertex of its own contour before it and two records after it.
            if (v == first || r + 2 >= list.count || a >= nArcs)
                return fail();
            MV_Arc arc;
            // Start, end and then the point between them is the argument order. For the records
            // vertex, marker, middle, vertex at 0 to 3, r is 1: the arc runs from record 0 to
            // record 3 through record 2. It is stored as {1, 2, angle}, and vertex 2 itself is
            // written when the loop reaches record 3.
            ArcFromThreePoints(arc, At(list[r - 1]), At(list[r + 2]), At(list[r + 1]));
            (*poly.arcs)[++a] = {v, v + 1, arc.endAngle - arc.beginAngle};
            ++r;  // the point on the arc
        }
        (*poly.contourEnds)[k + 1] = v;
    }
    // Too few records are a failure as well, since the counts already stored in poly would then
    // promise entries that were not filled.
    if (v != nVertices || a != nArcs)
        return fail();

    // Box and orientation are computed where their status bits are not set, and the bits are set
    // after success. The integrity check comes last so that it judges the finished polygon.
    if ((poly.status & Geometry::Poly2DStatus_BoxValid) == 0) {
        if (Geometry::GetPolygon2DDataBoundBox(&poly) != NoError)
            return fail();
        poly.status |= Geometry::Poly2DStatus_BoxValid;
    }
    if ((poly.status & Geometry::Poly2DStatus_OrientValid) == 0) {
        if (Geometry::OrientPolygon2DData(&poly) != NoError)
            return fail();
        poly.status |= Geometry::Poly2DStatus_OrientValid;
    }
    if (Geometry::CheckPolygon2DDataIntegrity(poly) != NoError)
        return fail();
    return true;
}

// A mode-2 contour of the polygon with its counts; an arc at the end loses the list's last
// record, so that a closed contour ends with its first vertex exactly once.
MV_Poly2DAC::MV_Poly2DACSub CodedContour(const MV_Poly& poly)
{
    MV_Poly2DAC::MV_Poly2DACSub sub;
    poly.ToCoordLongs(sub.contour, 2);
    const Int32 edges = poly.edgeArcs.count;
    if (edges > 0 && IsArcEdge(poly, edges - 1))
        sub.contour.RemoveLast();
    // BuildHostPolygon insists on exact counts, so the point after a marker must be skipped here
    // in the same way. A closed triangle whose last edge is an arc codes as vertex, vertex,
    // vertex, marker, middle, vertex: vertexCount 4 with the repeated first vertex, and arcCount
    // 1.
    for (Int32 r = 0; r < sub.contour.count; ++r) {
        if (sub.contour[r].code == PolyCode::ArcMarker) {
            ++sub.arcCount;
            ++r;
        } else {
            ++sub.vertexCount;
        }
    }
    return sub;
}

}  // namespace

// --- coded lists -------------------------------------------------------------------------------

void MV_Poly::ToCoordLongs(MV_List<MV_CoordLong>& target, Int32 mode) const
{
    // Records are appended to what target already holds; an empty polygon leaves it unchanged.
    const Int32 n = vertices.count;
    if (n == 0)
        return;
    const Int32 plain = mode == 1 ? PolyCode::Vertex1 : PolyCode::Vertex;
    target.Insert({vertices[0].x, vertices[0].y, plain}, -1);
    const Int32 edges = edgeArcs.count;
    bool lastArc = false;
    for (Int32 i = 0; i < edges; ++i) {
        // Edge i runs from vertex i to the next one; the remainder leads the closing edge n - 1
        // back to vertex 0.
        const API_Coord end = vertices[(i + 1) % n];
        lastArc = IsArcEdge(*this, i);
        if (!lastArc) {
            target.Insert({end.x, end.y, plain}, -1);
            continue;
        }
        // GetEdgeArc numbers edges from 1, unlike edgeArcs. The mean of the two angles gives a
        // point halfway along the arc, which tells the reader which of the two possible arcs
        // between the ends is meant.
        const MV_Arc arc = GetEdgeArc(i + 1);
        const API_Coord mid = arc.PointAt((arc.beginAngle + arc.endAngle) / 2.0);
        switch (mode) {
        case 0:
            // The record in front of the marker is flagged by adding 64 to the code it has. If
            // that vertex ended an arc itself, its code becomes ArcEnd plus 64.
            if (target.count > 0)
                target[target.count - 1].code += 64;
            target.Insert({arc.centerX, arc.centerY, PolyCode::ArcMarker}, -1);
            target.Insert({end.x, end.y, PolyCode::ArcEnd}, -1);
            break;
        case 1:
            target.Insert({mid.x, mid.y, PolyCode::ArcPoint1}, -1);
            target.Insert({end.x, end.y, PolyCode::Vertex1}, -1);
            break;
        case 2:
            // The centre is stored with the marker, but the mode-2 reader and BuildHostPolygon
            // rebuild the arc from its two ends and the middle point.
            target.Insert({arc.centerX, arc.centerY, PolyCode::ArcMarker}, -1);
            target.Insert({mid.x, mid.y, PolyCode::ArcEnd}, -1);
            target.Insert({end.x, end.y, PolyCode::ArcEnd}, -1);
            break;
        default:
            break;  // the arc and its end vertex are left out
        }
    }
    if (!IsClosed() || target.count == 0)
        return;
    // How the end of a closed contour is marked depends on the mode; an open contour gets no end
    // mark.
    MV_CoordLong& last = target[target.count - 1];
    if (mode == 0) {
        // A contour that finishes with an arc keeps ArcEnd on its last record and carries no
        // ContourEnd.
        if (last.code == PolyCode::Vertex)
            last.code = PolyCode::ContourEnd;
    } else if (mode == 1) {
        // The code can be replaced even after an arc, because in mode 1 the ArcPoint1 record alone
        // identifies the arc.
        last.code = PolyCode::ContourEnd;
    } else if (mode == 2) {
        // After an arc the last record has to keep ArcEnd, so the end mark goes on an extra copy
        // of that vertex. SetFromCoordLongs drops this copy again, and CodedContour removes it
        // before counting.
        if (!lastArc)
            last.code = PolyCode::ContourEnd;
        else
            target.Insert({last.x, last.y, PolyCode::ContourEnd}, -1);
    }
}

void MV_Poly::SetFromCoordLongs(const MV_List<MV_CoordLong>& coords, Int32 mode)
{
    // The old contents go first, so a list of fewer than two records leaves the polygon empty.
    Clear();
    const Int32 n = coords.count;
    if (n < 2)
        return;
    for (Int32 i = 0; i < n; ++i) {
        const MV_CoordLong rec = coords[i];
        if (!IsArcRecord(rec.code, mode)) {
            vertices.Insert({rec.x, rec.y}, -1);
            // A new vertex starts with a straight edge after it. If an arc record follows, it
            // overwrites this entry, which keeps vertices and edgeArcs equally long throughout the
            // loop.
            edgeArcs.Insert(-1, -1);
            if (rec.code == PolyCode::ContourEnd)
                break;
            continue;
        }
        // An arc record needs the vertex it starts from; one that leads the list is skipped.
        if (vertices.count == 0) {
            if (mode == 2)
                ++i;
            continue;
        }
        // At least one vertex has been read, so i is 1 or more and the record before exists. A
        // marker at the end of the list takes the first record as its end, which closes the
        // contour.
        const MV_CoordLong& p = coords[i - 1];
        const MV_CoordLong& next = i + 1 < n ? coords[i + 1] : coords[0];
        MV_Arc arc;
        if (mode == 0) {
            // Mode 0 gives the centre but no point on the arc, so the sweep is taken in the
            // direction of growing angles. With begin 3 and end 1 the end becomes about 7.28 and
            // the sweep about 4.28; with begin 1 and end 3 nothing is added.
            const double begin = DirectionFromCentre(rec.x, rec.y, At(p));
            double end = DirectionFromCentre(rec.x, rec.y, At(next));
            if (std::fabs(begin - end) >= GeometryTolerance) {
                if (begin > end)
                    end += 2.0 * std::numbers::pi;
                const double radius = std::hypot(p.x - rec.x, p.y - rec.y);
                arc.centerX = rec.x;
                arc.centerY = rec.y;
                arc.beginAngle = begin;
                arc.endAngle = end;
                arc.semiAxisA = radius;
                arc.semiAxisB = radius;
            }
        } else if (mode == 1) {
            // In mode 1 the arc record is itself the point on the arc.
            ArcFromThreePoints(arc, At(p), At(next), At(rec));
        } else {
            // In mode 2 the next record is the point on the arc, so the end vertex is one further
            // on. It is left for the following pass of the loop to insert.
            const MV_CoordLong& after = i + 2 < n ? coords[i + 2] : coords[0];
            ArcFromThreePoints(arc, At(p), At(after), At(next));
            ++i;  // the point on the arc goes with the marker
        }
        // Arcs in coded lists are circular, so the axes are equal and a rotation has no effect.
        arc.axisRatio = 1.0;
        arc.rotation = 0.0;
        arcs.Insert(arc, -1);
        // The arc belongs to the edge that starts at the vertex read last.
        edgeArcs[edgeArcs.count - 1] = arcs.count - 1;
    }
    // A vertex is removed together with the edge starting at it, so the two lists stay parallel.
    const auto dropLast = [this] {
        vertices.RemoveLast();
        edgeArcs.RemoveLast();
    };
    const auto lastEquals = [this](Int32 other) {
        const API_Coord a = vertices[vertices.count - 1];
        const API_Coord b = vertices[other];
        return SamePoint(a.x, a.y, b.x, b.y);
    };
    // The order matters: first the extra end record of mode 2, then the repeated first vertex. A
    // closed triangle ending in an arc reads as V0 V1 V2 V0 V0; the two steps leave V0 V1 V2 with
    // three edges, and the arc stays on the edge from V2 back to V0.
    if (mode == 2 && vertices.count > 2 && lastEquals(vertices.count - 2))
        dropLast();
    if (vertices.count > 1 && lastEquals(0))
        dropLast();
    // Done last, since the vertices must be final before their direction is determined.
    UpdateClockwise();
}

namespace {

// Splits coords into runs, each ending with a -1 record or the list, and reads each into one
// polygon of the target.
template <typename Record, typename Read>
void SplitIntoPolys(MV_List<MV_Poly>& target, const MV_List<Record>& coords, Read read)
{
    target.Clear();
    MV_List<Record> run;
    for (Int32 i = 0; i < coords.count; ++i) {
        run.Insert(coords[i], -1);
        // Testing for the last record in the same condition closes a run without an end mark, yet
        // adds no empty polygon when the list does finish with one. Seven records with end marks
        // at 3 and 6 give runs of four and three.
        if (coords[i].code == PolyCode::ContourEnd || i == coords.count - 1) {
            MV_Poly poly;
            read(poly, run);
            target.Insert(poly, -1);
            run.Clear();
        }
    }
    // An empty list still yields one empty polygon, so callers can expect a first entry.
    if (coords.count == 0)
        target.Insert(MV_Poly(), -1);
}

}  // namespace

void CoordLongsToPolys(MV_List<MV_Poly>& target, const MV_List<MV_CoordLong>& coords, Int32 mode)
{
    // The mode must be the one the list was written in, as the records themselves do not tell it.
    SplitIntoPolys(target, coords, [mode](MV_Poly& poly, const MV_List<MV_CoordLong>& run) {
        poly.SetFromCoordLongs(run, mode);
    });
}

void Coord3DLongsToPolys(MV_List<MV_Poly>& target, const MV_List<MV_Coord3DLong>& coords)
{
    SplitIntoPolys(target, coords, [](MV_Poly& poly, const MV_List<MV_Coord3DLong>& run) {
        poly.SetFromCoord3DLongs(run);  // closes a run that repeats its first point
    });
}

// --- host polygons -----------------------------------------------------------------------------

void InitHostPolygon2DData(Geometry::Polygon2DData& poly)
{
    // The four sizes must agree with the 4-byte entries that BuildHostPolygon allocates for its
    // info arrays and Blank fills.
    Geometry::InitPolygon2DData(&poly, 4, 4, 4, 4, nullptr, nullptr, nullptr, nullptr);
}

bool ClonePolygon2DData(Geometry::Polygon2DData& target, const Geometry::Polygon2DData& source)
{
    // Unlike BuildHostPolygon, this initialises the target without releasing it, so the target
    // must not own arrays on entry.
    InitHostPolygon2DData(target);
    return Geometry::CopyPolygon2DData(&target, source) == NoError;
}

bool Polygon2DDataFromPoly(Geometry::Polygon2DData& poly, const MV_Poly& source)
{
    MV_Poly2DAC set;
    set.contours.Insert(CodedContour(source), -1);
    return BuildHostPolygon(poly, set, 1, PolyCode::ArcMarker);
}

bool Polygon2DDataFromPolys(Geometry::Polygon2DData& poly, const MV_List<MV_Poly>& sources)
{
    MV_Poly2DAC set;
    for (Int32 k = 0; k < sources.count; ++k)
        set.contours.Insert(CodedContour(sources[k]), -1);
    // The expected number comes from sources and not from the set, so a contour that could not be
    // inserted is noticed.
    return BuildHostPolygon(poly, set, sources.count, PolyCode::ArcMarker);
}

bool Polygon2DDataFromCoordLongs(Geometry::Polygon2DData& poly,
                                 const MV_List<MV_CoordLong>& coords)
{
    MV_Poly2DAC set;
    MV_Poly2DAC::MV_Poly2DACSub sub;
    sub.contour = coords;
    // The whole list is taken as one contour in the mode-2 layout, with HostArcMarker in place of
    // ArcMarker. The counting has to follow the same skipping as BuildHostPolygon, or the totals
    // would not match there.
    for (Int32 r = 0; r < coords.count; ++r) {
        if (coords[r].code == PolyCode::HostArcMarker) {
            ++sub.arcCount;
            ++r;
        } else {
            ++sub.vertexCount;
        }
    }
    set.contours.Insert(sub, -1);
    return BuildHostPolygon(poly, set, 1, PolyCode::HostArcMarker);
}

bool EqualPolygon2DData(const Geometry::Polygon2DData& a, const Geometry::Polygon2DData& b)
{
    // Checked first because the loops below use the counts and the arc indices of both polygons to
    // address their arrays.
    if (Geometry::CheckPolygon2DDataIntegrity(a) != NoError ||
        Geometry::CheckPolygon2DDataIntegrity(b) != NoError)
        return false;
    if (a.nContours != b.nContours || a.nVertices != b.nVertices || a.nArcs != b.nArcs)
        return false;
    for (Int32 k = 1; k <= a.nContours; ++k)
        if ((*a.contourEnds)[k] != (*b.contourEnds)[k])
            return false;
    const auto near = [](const Geometry::Point2<double>& p, const Geometry::Point2<double>& q) {
        const double dx = p.x - q.x;
        const double dy = p.y - q.y;
        // The distance is compared squared, so the limit is 1e-7 in length.
        return dx * dx + dy * dy <= 1e-14;
    };
    // Vertices are looked up at any position, so contours that start at different vertices can
    // still be equal. A vertex of b is not marked as used and may match several of a.
    for (Int32 i = 1; i <= a.nVertices; ++i) {
        bool found = false;
        for (Int32 j = 1; j <= b.nVertices && !found; ++j)
            found = near((*a.vertices)[i], (*b.vertices)[j]);
        if (!found)
            return false;
    }
    for (Int32 i = 1; i <= a.nArcs; ++i) {
        const Geometry::PolyArcRec& arc = (*a.arcs)[i];
        const Geometry::Point2<double>& p1 = (*a.vertices)[arc.begIndex];
        const Geometry::Point2<double>& p2 = (*a.vertices)[arc.endIndex];
        bool found = false;
        for (Int32 j = 1; j <= b.nArcs && !found; ++j) {
            const Geometry::PolyArcRec& other = (*b.arcs)[j];
            const Geometry::Point2<double>& q1 = (*b.vertices)[other.begIndex];
            const Geometry::Point2<double>& q2 = (*b.vertices)[other.endIndex];
            // The ends may match in either order, but the angles are compared with their signs: a
            // quarter turn of +90 degrees does not match one of -90.
            found = ((near(p1, q1) && near(p2, q2)) || (near(p1, q2) && near(p2, q1))) &&
                    std::fabs(arc.arcAngle - other.arcAngle) <= CoordTolerance;
        }
        if (!found)
            return false;
    }
    return true;
}

// --- element polygons --------------------------------------------------------------------------

bool GetElemPolygonCounts(const API_Element& element, Int32* coordCount, Int32* arcCount,
                          Int32* subPolyCount)
{
    // The cast lets reading and writing share one lookup; the record is not changed here. A type
    // without a polygon reports three zeros along with false.
    const API_Polygon* counts = PolygonCounts(const_cast<API_Element&>(element));
    *coordCount = counts == nullptr ? 0 : counts->nCoords;
    *arcCount = counts == nullptr ? 0 : counts->nArcs;
    *subPolyCount = counts == nullptr ? 0 : counts->nSubPolys;
    return counts != nullptr;
}

void SetElemPolygonCounts(API_Element& element, Int32 coordCount, Int32 arcCount,
                          Int32 subPolyCount)
{
    API_Polygon* counts = PolygonCounts(element);
    if (counts == nullptr)
        return;
    counts->nCoords = coordCount;
    counts->nArcs = arcCount;
    counts->nSubPolys = subPolyCount;
}

bool ReadElementWithPolygon(const API_Elem_Head& head, API_Element& element, API_ElementMemo& memo)
{
    // Both records are cleared first, as the guid is the one input for the lookup and the memo
    // must not hold stray handles when it is disposed. After a true result the caller owns the
    // memo and has to dispose of it.
    std::memset(&element, 0, sizeof(element));
    std::memset(&memo, 0, sizeof(memo));
    element.header.guid = head.guid;
    if (ACAPI_Element_Get(&element, 0) != NoError)
        return false;
    if (ACAPI_Element_GetMemo(head.guid, &memo, kPolygonMemoMask) != NoError) {
        ACAPI_DisposeElemMemoHdls(&memo);
        return false;
    }
    return true;
}

bool MV_Poly::SetFromElement(const API_Elem_Head& head, Int32 orientationMode)
{
    Clear();
    API_Element element;
    API_ElementMemo memo;
    if (!ReadElementWithPolygon(head, element, memo))
        return false;
    Int32 nCoords = 0;
    Int32 nArcs = 0;
    Int32 nSubPolys = 0;
    const bool hasPolygon = GetElemPolygonCounts(element, &nCoords, &nArcs, &nSubPolys);
    // The counts come from the record; the arrays must really hold what they promise.
    const Int32 end = nSubPolys >= 1 && memo.pends != nullptr &&
                              EntriesIn(memo.pends, sizeof(Int32)) >= 2
                          ? (*memo.pends)[1]
                          : nCoords;
    // Coordinates are numbered from 1, so five of them need six entries, hence the strict
    // comparison; arcs are numbered from 0 and need just nArcs. The end of the first contour must
    // lie within the coordinates: with nCoords 9 and end 5, vertices 1 to 5 are read and the later
    // contours are left out.
    const bool readable = hasPolygon && nCoords >= 1 && nArcs >= 0 && memo.coords != nullptr &&
                          EntriesIn(memo.coords, sizeof(API_Coord)) > nCoords &&
                          (nArcs == 0 || (memo.parcs != nullptr &&
                                          EntriesIn(memo.parcs, sizeof(API_PolyArc)) >= nArcs)) &&
                          end >= 1 && end <= nCoords;
    if (!readable) {
        ACAPI_DisposeElemMemoHdls(&memo);
        return false;
    }
    const API_Coord* c = *memo.coords;
    vertices.Insert(c[1], -1);
    // Here i is the host number of the vertex where the edge starts, so it can be compared with
    // begIndex directly. Arcs of later contours start beyond end and find no match.
    for (Int32 i = 1; i < end; ++i) {
        vertices.Insert(c[i + 1], -1);
        Int32 entry = -1;
        for (Int32 a = 0; a < nArcs; ++a) {
            const API_PolyArc& polyArc = (*memo.parcs)[a];
            if (polyArc.begIndex == i) {
                MV_Arc arc;
                ArcFromChordAngle(arc, c[i], c[i + 1], polyArc.arcAngle);
                arcs.Insert(arc, -1);
                entry = arcs.count - 1;
                break;
            }
        }
        // Inserted for straight edges too, so that entry i - 1 describes the edge starting at
        // vertex i.
        edgeArcs.Insert(entry, -1);
    }
    if (vertices.count != end || edgeArcs.count != end - 1 || arcs.handle == nullptr) {
        ACAPI_DisposeElemMemoHdls(&memo);  // a list could not grow
        Clear();
        return false;
    }
    // A closed contour repeats its first vertex, and the copy is dropped on an exact match. With
    // end 5 there are five vertices and four edges before and four of both after; an open contour
    // keeps one vertex more than it has edges.
    const API_Coord first = vertices[0];
    const API_Coord last = vertices[vertices.count - 1];
    if (vertices.count > 1 && first.x == last.x && first.y == last.y)
        vertices.RemoveLast();
    UpdateClockwise();
    SetOrientation(orientationMode);
    ACAPI_DisposeElemMemoHdls(&memo);
    return true;
}

void MV_Poly::ToElementMemo(API_Element& element, API_ElementMemo& memo) const
{
    // Edge k starts at vertex k: a polygon whose vertex list was lost has only those edges.
    const Int32 edges = edgeArcs.count <= vertices.count ? edgeArcs.count : vertices.count;
    // Counted in advance because the arc array is allocated at its exact size.
    Int32 arcEdges = 0;
    for (Int32 k = 0; k < edges; ++k)
        if (IsArcEdge(*this, k))
            ++arcEdges;
    // KillHandle also clears the handles, so this can run twice: for the old arrays, and again if
    // one of the new ones cannot be allocated.
    const auto release = [&memo] {
        KillHandle(memo.coords);
        KillHandle(memo.pends);
        KillHandle(memo.parcs);
        KillHandle(memo.vertexIDs);
        KillHandle(memo.edgeIDs);
        KillHandle(memo.contourIDs);
    };
    release();
    // Room for the unused entry 0, one entry per edge and the final vertex. A closed square has
    // four edges, six entries and five coordinates; an open line of four vertices has three edges,
    // five entries and four coordinates.
    memo.coords = NewHandle<API_Coord>(edges + 2);
    memo.pends = NewHandle<Int32>(2);
    memo.parcs = NewHandle<API_PolyArc>(arcEdges);
    memo.vertexIDs = NewHandle<UInt32>(edges + 2);
    memo.edgeIDs = NewHandle<UInt32>(edges + 2);
    memo.contourIDs = NewHandle<UInt32>(2);
    if (memo.coords == nullptr || memo.pends == nullptr || memo.parcs == nullptr ||
        memo.vertexIDs == nullptr || memo.edgeIDs == nullptr || memo.contourIDs == nullptr) {
        // No half-written polygon: without its arrays the element has none.
        release();
        SetElemPolygonCounts(element, 0, 0, 0);
        return;
    }
    SetElemPolygonCounts(element, edges + 1, arcEdges, 1);

    Int32 a = 0;
    for (Int32 k = 0; k < edges; ++k) {
        (*memo.coords)[k + 1] = vertices[k];
        (*memo.vertexIDs)[k + 1] = UInt32(k + 1);
        (*memo.edgeIDs)[k + 1] = UInt32(k + 1);
        if (IsArcEdge(*this, k)) {
            // Vertex numbers start at 1, so edge k joins k + 1 and k + 2. For the last edge of a
            // closed polygon, k + 2 is the repeated first vertex at edges + 1.
            const MV_Arc& arc = arcs[edgeArcs[k]];
            (*memo.parcs)[a++] = {k + 1, k + 2, arc.endAngle - arc.beginAngle};
        }
    }
    const bool closed = IsClosed();
    const API_Coord none{0.0, 0.0};
    const API_Coord lastVertex = vertices.count > 0 ? vertices[vertices.count - 1] : none;
    (*memo.coords)[edges + 1] = closed ? vertices[0] : lastVertex;
    // The repeated vertex is the same as vertex 1 and shares its id, while the last vertex of an
    // open polygon needs a new one. Entry 0 then receives the highest id in use: 4 for a closed
    // square with ids 1, 2, 3, 4, 1, and also 4 for an open line of four vertices.
    const UInt32 closingId = closed ? 1u : UInt32(edges + 1);
    (*memo.vertexIDs)[edges + 1] = closingId;
    (*memo.edgeIDs)[edges + 1] = closingId;
    (*memo.contourIDs)[1] = 1;
    (*memo.pends)[1] = edges + 1;
    (*memo.vertexIDs)[0] = closed ? UInt32(edges) : UInt32(edges + 1);

    // The per-edge data arrays follow the edge ids; new entries copy entry 1.
    const auto resize = [edges](UInt8**& data, size_t entrySize) {
        if (data == nullptr)
            return;
        // The old size has to be read before reallocating, as it separates kept entries from new
        // ones.
        const Int32 old = EntriesIn(data, entrySize);
        const Int32 wanted = edges + 2;
        GSHandle h = BMReallocHandle(reinterpret_cast<GSHandle>(data),
                                     Int32(size_t(wanted) * entrySize), 2, 0);
        // On failure the memo keeps its old handle and contents.
        if (h == nullptr)
            return;
        data = reinterpret_cast<UInt8**>(h);
        // With 5 old and 8 wanted entries, 5, 6 and 7 are filled; when the array shrinks the loop
        // does not run. Entry 1 belongs to the first edge, and without it the new entries are
        // zeroed.
        for (Int32 i = old; i < wanted; ++i) {
            UInt8* to = *data + size_t(i) * entrySize;
            if (old > 1)
                std::memcpy(to, *data + entrySize, entrySize);
            else
                std::memset(to, 0, entrySize);
        }
    };
    // The second argument is the entry size in bytes and must fit the array named with it, since
    // both the old count and the new length derive from it.
    resize(memo.edgeData16, 16);
    resize(memo.edgeData8, 8);
}
