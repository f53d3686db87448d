// import/SosiBuild.cpp - the host elements of one assembled SOSI object.
#include "SosiBuild.h"

#include "ImportServices.h"
#include "SosiGeometry.h"
#include "SosiPlace.h"
#include "SosiTypes.h"

#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"

#include "common/Bezier.h"
#include "common/ElementCreation.h"
#include "common/HostWindows.h"
#include "common/Poly.h"
#include "model/ElemTag.h"
#include "terrain/BreakLines.h"
#include "terrain/ElementUtils.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace {

// Turns one assembled SOSI object into host elements by filling shared default records and handing
// them to the host. SosiPrepareElementDefaults must run first, because the builder methods
// overwrite only the fields that depend on the object and take the rest from these records.
// SosiCreateObject then filters by mode and point count, resolves the attributes and picks a
// Builder method by geometry code. That method tests the file coordinates against the import area
// before it subtracts the import offset. A true result can also mean that the object was skipped;
// whether something was made is kept in the created flag.
constexpr double SamePoint = 1e-7;
// Compared with coordinate differences in SosiTextAngle, so this is a length in plan and not an
// angle.
constexpr double FlatAngle = 1e-5;
constexpr Int16 HatchFill = 65;
constexpr Int32 SymbolFill = 3;  // the fill subtype of plain symbol fills
// Outside object mode the divided Bezier points serve only the area test, so this sets how finely
// that test samples the curve, not the shape of the spline.
constexpr Int32 DrawingArcSteps = 36;

// The area holds the lower x, lower y, upper x and upper y in file coordinates, so the test must
// come before the offset is subtracted. The borders count as inside and z plays no part: with 0,
// 0, 100, 50 the point (100, 50) passes and (100.01, 50) does not.
bool Inside(const SOSIFileCls& importer, const API_Coord3D& p)
{
    const double* area = importer.importArea;
    return importer.limitedImport == 0 ||
           (p.x >= area[0] && p.x <= area[2] && p.y >= area[1] && p.y <= area[3]);
}

// Testing the vertices is enough for straight segments, since a rectangle holds the whole segment
// between two points inside it. An empty list passes.
bool AllInside(const SOSIFileCls& importer, const MV_List<API_Coord3D>& points)
{
    for (Int32 i = 0; i < points.count; ++i)
        if (!Inside(importer, points[i]))
            return false;
    return true;
}

// With an offset of (1000, 2000) the point (1010, 2005) lands at (10, 5). The height is dropped
// here, so a caller that needs it must take it from the original point.
API_Coord Shifted(const API_Coord3D& p)
{
    return {p.x - ImportOffset.x, p.y - ImportOffset.y};
}

API_Coord Shifted(double x, double y)
{
    return {x - ImportOffset.x, y - ImportOffset.y};
}

// The fill to hatch with: 65 when it is a symbol fill, else the first symbol fill of the
// project, else the defaults' own.
void ChooseHatchFill(API_Element& hatch)
{
    // An index the host cannot read counts as no symbol fill, so gaps in the attribute numbering
    // are simply passed over.
    const auto isSymbol = [](Int16 index) {
        API_Attribute fill;
        std::memset(&fill, 0, sizeof(fill));
        fill.header.typeID = API_FilltypeID;
        fill.header.index = index;
        return ACAPI_Attribute_Get(&fill) == NoError && Int32(fill.filltype.subType) == SymbolFill;
    };
    if (isSymbol(HatchFill)) {
        hatch.hatch.fillInd = HatchFill;
        return;
    }
    Int32 count = 0;
    if (ACAPI_Attribute_GetNum(API_FilltypeID, &count) != NoError)
        return;
    // Attribute indices start at 1 and the lowest match wins: with symbol fills at 4 and 9, and 65
    // unsuitable, fill 4 is taken. Without a match the record keeps its default fill.
    for (Int32 i = 1; i <= count; ++i)
        if (isSymbol(Int16(i))) {
            hatch.hatch.fillInd = Int16(i);
            return;
        }
}

// One creation's state around the records.
struct Builder {
    // Both members are references: what one object writes into the default records is still there
    // for the next, so each method must set every field that can differ between objects.
    SOSIFileCls& importer;
    SosiElementDefaults& d;

    bool Create(API_Element& element, API_ElementMemo* memo)
    {
        // The record is reused and may still carry the guid of the element made before it.
        element.header.guid = APINULLGuid;
        element.header.layer = importer.currentLayer;
        const GSErrCode err = CreateElementSafe(&element, memo, memo != nullptr);
        if (err != NoError)
            return false;
        // Set only after the host accepted an element and not cleared again while objects are
        // built, so one success is enough for the whole run.
        d.created = true;
        return true;
    }

    // A point outside the area returns true, because skipping is no failure. A tag that cannot be
    // written returns false even though the hotspot exists by then; the caller has to undo it.
    bool Point(const API_Coord3D& p, bool tagged, MV_List<API_Element>* kept)
    {
        if (!Inside(importer, p))
            return true;
        API_Element& hotspot = d.hotspot;
        hotspot.hotspot.pos = Shifted(p);
        hotspot.hotspot.pen = importer.currentPen;
        // The element itself stays at height 0; the z of a tagged point travels in the height of
        // its tag, and an untagged point does not keep its z.
        hotspot.hotspot.height = 0.0;
        if (!Create(hotspot, nullptr))
            return false;
        // The copy is taken after Create, so its header holds the new guid that grouping needs.
        if (kept != nullptr)
            kept->Insert(hotspot, -1);
        if (!tagged)
            return true;
        ACAPI_Element_AttachObserver(hotspot.header.guid);
        ElemInfo info;
        ResetElemInfo(info);
        info.height = p.z;
        info.pointNumber = importer.pointSettings.number;
        return WriteElemTag(info, ElemKindPoint, hotspot.header);
    }

    // A segment with one end outside is left out whole, not clipped at the border. For a curve
    // with two points inside and a third outside, this leaves two survey points and one break
    // line.
    bool BreakSegment(const API_Coord3D& a, const API_Coord3D& b, MV_List<API_Element>* kept)
    {
        if (!Inside(importer, a) || !Inside(importer, b))
            return true;
        API_Element& line = d.line;
        // This path does not go through Create, so it resets the guid itself; the test after the
        // call relies on the null guid to tell whether a line was made.
        line.header.guid = APINULLGuid;
        line.header.layer = importer.currentLayer;
        line.line.pen = importer.currentPen;
        line.line.ltypeInd = importer.currentLineType;
        line.line.begC = Shifted(a);
        line.line.endC = Shifted(b);
        const bool ok = CreateTaggedBreakLine(line);
        // The guid is looked at apart from the result, so a line that was made is still recorded
        // when the call reports failure.
        if (!(line.header.guid == APINULLGuid)) {
            d.created = true;
            if (kept != nullptr)
                kept->Insert(line, -1);
        }
        return ok;
    }

    // A polyline through the points (a point within 1e-7 of the one before is dropped; meeting
    // the first again closes it).
    bool Polyline(const MV_List<API_Coord3D>& points)
    {
        MV_Poly poly;
        for (Int32 i = 0; i < points.count; ++i) {
            const API_Coord p = Shifted(points[i]);
            poly.AddPoint(p.x, p.y, true, &SamePoint);
        }
        API_Element& element = d.polyline;
        element.polyLine.pen = importer.currentPen;
        API_ElementMemo memo;
        std::memset(&memo, 0, sizeof(memo));
        poly.ToElementMemo(element, memo);
        return Create(element, &memo);
    }

    // In object mode the points go on in file coordinates, without the offset subtracted here.
    // Otherwise exactly two points make a plain line and any other count goes to Polyline.
    bool Line(const SOSIData& object)
    {
        const MV_List<API_Coord3D>& points = object.points;
        if (!AllInside(importer, points))
            return true;
        if (importer.mode == 1)
            return SosiPlaceObject(importer, points, object.objectType, &d.created);
        if (points.count != 2)
            return Polyline(points);
        API_Element& line = d.line;
        line.line.pen = importer.currentPen;
        // Set again for each line, because BreakSegment writes its own line type into the same
        // record.
        line.line.ltypeInd = d.lineType;
        line.line.begC = Shifted(points[0]);
        line.line.endC = Shifted(points[1]);
        return Create(line, nullptr);
    }

    // Mode 0 makes survey points and break lines and tests the area point by point. The other
    // modes need the whole curve inside, then place an object (mode 1) or draw a polyline.
    bool Curve(const SOSIData& object)
    {
        const MV_List<API_Coord3D>& points = object.points;
        if (importer.mode != 0) {
            if (!AllInside(importer, points))
                return true;
            if (importer.mode == 1)
                return SosiPlaceObject(importer, points, object.objectType, &d.created);
            return Polyline(points);
        }
        // The last coordinate of a closed curve repeats the first, so it gets no second survey
        // point, but the segment leading to it is still made. A, B, C, D, A gives four points and
        // four break lines.
        const bool closed = SosiIsClosedCurve(points);
        const Int32 last = points.count - 1;
        MV_List<API_Element> kept;
        // A null list tells Point and BreakSegment not to collect anything when curves are not
        // grouped.
        MV_List<API_Element>* keep = importer.groupCurves != 0 ? &kept : nullptr;
        for (Int32 i = 0; i <= last; ++i) {
            if (!(closed && i == last) && !Point(points[i], true, keep))
                return false;
            if (importer.makeBreakLines != 0 && i < last &&
                !BreakSegment(points[i], points[i + 1], keep))
                return false;
        }
        // A group needs at least two elements, so a curve that left only one inside the area stays
        // ungrouped.
        if (keep != nullptr && kept.count > 1 && ApplyElementTool(&kept, APICode("GRUP")) != NoError)
            return false;
        return true;
    }

    bool ArcOrCircle(const SOSIData& object, bool circle)
    {
        MV_Arc arc;
        if (circle)
            SosiMakeCircle(importer, object, arc);
        else
            SosiMakeArc(importer, object, arc);
        // The tessellated points serve the area test and object mode only; the drawn element is
        // built from the arc's own values. An arc with its centre outside is therefore kept as
        // long as its sampled points are inside.
        MV_List<API_Coord3D> points;
        if (importer.mode == 1)
            SosiTessellateArcGrid(arc, points, SosiCurveSettings);
        else
            SosiTessellateArcEven(arc, points);
        if (!AllInside(importer, points))
            return true;
        if (importer.mode == 1)
            return SosiPlaceObject(importer, points, object.objectType, &d.created);
        API_Element& element = circle ? d.circle : d.arc;
        element.arc.pen = importer.currentPen;
        element.arc.origC = Shifted(arc.centerX, arc.centerY);
        element.arc.r = arc.semiAxisA;
        // A ratio of 1 makes the ellipse record a true circle, with the first semi-axis as its
        // radius.
        element.arc.ratio = 1.0;
        if (circle) {
            element.arc.mainAxisDir = 0.0;
        } else {
            element.arc.begAng = arc.beginAngle;
            element.arc.endAng = arc.endAngle;
            element.arc.whole = false;
        }
        return Create(element, nullptr);
    }

    bool Bezier(const SOSIData& object)
    {
        Int32 segments = DrawingArcSteps;
        // Object mode uses the setting but not fewer than 3 segments: 1 becomes 3, while 12 stays
        // 12.
        if (importer.mode == 1)
            segments = SosiCurveSettings.segmentsAlongArc < 3 ? 3 : SosiCurveSettings.segmentsAlongArc;
        MV_List<API_Coord3D> points;
        DivideSplineIntoPoints(object.points.count,
                               reinterpret_cast<API_Coord3D**>(object.points.handle), segments,
                               points);
        if (points.count == 0 || !AllInside(importer, points))
            return true;
        if (importer.mode == 1)
            return SosiPlaceObject(importer, points, object.objectType, &d.created);
        // The spline is made from anchors and directions derived from the original points, not
        // from the divided ones, so it stays a smooth curve. The anchor and direction counts must
        // match, since one loop fills both handles.
        MV_List<API_Coord> anchors;
        MV_List<Geometry::DirType> dirs;
        BuildBezierFromSpline(object.points.count,
                              reinterpret_cast<API_Coord3D**>(object.points.handle), anchors, dirs);
        if (anchors.count == 0 || dirs.count != anchors.count)
            return true;
        API_ElementMemo memo;
        std::memset(&memo, 0, sizeof(memo));
        memo.coords = reinterpret_cast<API_Coord**>(
            BMAllocateHandle(Int32(anchors.count * Int32(sizeof(API_Coord))), 0, 0));
        memo.bezierDirs = reinterpret_cast<API_SplineDir**>(
            BMAllocateHandle(Int32(dirs.count * Int32(sizeof(API_SplineDir))), 0, 0));
        if (memo.coords == nullptr || memo.bezierDirs == nullptr) {
            // One of the two handles may have been allocated, so the memo is disposed of before
            // leaving.
            DisposeElemMemo(&memo);
            return true;
        }
        for (Int32 i = 0; i < anchors.count; ++i) {
            (*memo.coords)[i] = Shifted(anchors[i].x, anchors[i].y);
            (*memo.bezierDirs)[i] = {dirs[i].lenPrev, dirs[i].lenNext, dirs[i].dirAng};
        }
        API_Element& spline = d.spline;
        spline.spline.pen = importer.currentPen;
        spline.spline.nPoints = anchors.count;
        return Create(spline, &memo);
    }

    // The first coordinate alone decides the position and the area test; further ones only give
    // the direction through SosiTextAngle.
    bool Text(const SOSIData& object)
    {
        if (object.points.count == 0)
            return true;
        if (!Inside(importer, object.points[0]))
            return true;
        std::vector<char> content;
        std::vector<Int16> starts;
        if (!SosiTextContent(object.texts, content, starts))
            return false;
        API_ElementMemo memo;
        std::memset(&memo, 0, sizeof(memo));
        // The size includes the terminating zero, so even an empty text asks for one byte.
        memo.textContent = reinterpret_cast<char**>(BMAllocateHandle(Int32(content.size()), 0, 0));
        memo.textLineStarts =
            reinterpret_cast<Int16**>(BMAllocateHandle(Int32(starts.size() * sizeof(Int16)), 0, 0));
        if (memo.textContent == nullptr || memo.textLineStarts == nullptr) {
            DisposeElemMemo(&memo);
            return false;
        }
        std::memcpy(*memo.textContent, content.data(), content.size());
        if (!starts.empty())
            std::memcpy(*memo.textLineStarts, starts.data(), starts.size() * sizeof(Int16));
        API_Element& text = d.text;
        text.text.pen = importer.currentPen;
        text.text.loc = Shifted(object.points[0]);
        // One start offset exists per line, so their number is the line count; SosiTextContent
        // supplies at least one.
        text.text.nLine = Int32(starts.size());
        text.text.angle = SosiTextAngle(object.points);
        return Create(text, &memo);
    }

    // Each ring becomes a hatch or an object of its own; inner rings are not cut out of outer
    // ones. Rings made before one that lies outside stay.
    bool Area(const SOSIData& object)
    {
        bool result = true;
        for (Int32 r = 0; r < object.rings.count; ++r) {
            const MV_List<API_Coord3D>& ring = object.rings[r];
            if (!AllInside(importer, ring))
                return result;
            if (importer.mode == 1) {
                result = SosiPlaceObject(importer, ring, object.objectType, &d.created);
                continue;
            }
            MV_Poly poly;
            for (Int32 i = 0; i < ring.count; ++i) {
                const API_Coord p = Shifted(ring[i]);
                poly.AddPoint(p.x, p.y, true, &SamePoint);
            }
            // The outline has to end where it began: three separate corners get the first one
            // added again as a fourth point. A ring that already repeats its first corner is
            // closed and left alone.
            if (!poly.IsClosed() && poly.vertices.count > 0)
                poly.AddPoint(poly.vertices[0].x, poly.vertices[0].y, true, &SamePoint);
            API_Element& hatch = d.hatch;
            hatch.hatch.contPen = importer.currentPen;
            hatch.hatch.fillPen = importer.currentPen;
            API_ElementMemo memo;
            std::memset(&memo, 0, sizeof(memo));
            poly.ToElementMemo(hatch, memo);
            if (!Create(hatch, &memo))
                result = false;
        }
        return result;
    }
};

// Whether the object has nothing to build from: no coordinate (a surface: no ring with one).
bool WithoutPoints(const SOSIData& object)
{
    // A surface keeps its coordinates in rings, so its point list is not consulted; one ring with
    // a point is enough to go on.
    if (object.code == SosiFlate) {
        for (Int32 r = 0; r < object.rings.count; ++r)
            if (object.rings[r].count > 0)
                return false;
        return true;
    }
    if (object.code > SosiFlate)
        return false;
    // The least count the geometry can be made from: a SosiBueP arc with two points is counted as
    // without coordinates, while a SosiBue arc with two is built.
    const Int32 least = object.code == SosiBueP || object.code == SosiSirkelP ? 3
                        : object.code == SosiBue                             ? 2
                                                                             : 1;
    return object.points.count < least;
}

}  // namespace

bool SosiIsClosedCurve(const MV_List<API_Coord3D>& points)
{
    // The smallest closed outline is a triangle, which takes four coordinates with the first
    // repeated.
    if (points.count < 4)
        return false;
    const API_Coord3D& a = points[0];
    const API_Coord3D& b = points[points.count - 1];
    // Height counts too: a curve that returns to its start in plan but at 12 instead of 10 stays
    // open, and both heights get a survey point.
    return std::fabs(a.x - b.x) < SamePoint && std::fabs(a.y - b.y) < SamePoint &&
           std::fabs(a.z - b.z) < SamePoint;
}

// The texts "AB" and "C" give AB, CR, LF, C and a zero, with line starts 0 and 4. On false both
// vectors may be half filled and must not be used.
bool SosiTextContent(const MV_List<MV_String>& texts, std::vector<char>& content,
                     std::vector<Int16>& lineStarts)
{
    content.clear();
    lineStarts.clear();
    for (Int32 i = 0; i < texts.count; ++i) {
        if (i > 0) {
            content.push_back('\r');
            content.push_back('\n');
        }
        // Taken after the separator, so the offset points at the line's first byte. Offsets are
        // stored as Int16, so larger values are held at 32767. An empty text still gets its entry
        // and keeps its line.
        lineStarts.push_back(Int16(content.size() > 0x7FFF ? 0x7FFF : content.size()));
        if (texts[i].length == 0)
            continue;
        MV_TextBuffer bytes = texts[i].ToText(MV_EncodingUTF8);
        if (bytes.bytes == nullptr)
            return false;
        content.insert(content.end(), bytes.bytes, bytes.bytes + std::strlen(bytes.bytes));
        // The converted buffer belongs to this function and is freed once its bytes are copied.
        GS::MemoryManager::Free(bytes.bytes);
    }
    if (lineStarts.empty())
        lineStarts.push_back(0);
    content.push_back('\0');
    return true;
}

double SosiTextAngle(const MV_List<API_Coord3D>& points)
{
    if (points.count < 3)
        return 0.0;
    // The import offset would cancel out in a difference, so file coordinates can be used as they
    // are. A second point at (5, 5) and a third at (5, 2) give (0, 3), an angle of pi/2.
    const double dx = points[1].x - points[2].x;
    const double dy = points[1].y - points[2].y;
    if (std::fabs(dx) < FlatAngle && std::fabs(dy) < FlatAngle)
        return 0.0;
    double angle = std::atan2(dy, dx);
    // atan2 answers from -pi to pi; a negative result gets a full turn added, so -pi/2 becomes 3
    // pi/2.
    if (angle < 0.0)
        angle += 2.0 * std::numbers::pi;
    return angle;
}

bool SosiPrepareElementDefaults(SOSIFileCls& importer, SosiElementDefaults& d)
{
    struct Kind {
        API_Element* record;
        Int16 type;
    };
    const Kind kinds[] = {{&d.hotspot, API_HotspotID}, {&d.line, API_LineID},
                          {&d.arc, API_ArcID},         {&d.circle, API_CircleID},
                          {&d.text, API_TextID},       {&d.polyline, API_PolyLineID},
                          {&d.spline, API_SplineID},   {&d.hatch, API_HatchID}};
    const Int32 story = GetCurrentStoryIndex();
    for (const Kind& kind : kinds) {
        std::memset(static_cast<void*>(kind.record), 0, sizeof(API_Element));
        kind.record->header.typeID = kind.type;
        if (ACAPI_Element_GetDefaults(kind.record, nullptr) != NoError)
            return false;
        // Mode 2 draws in a worksheet, so the story is left as the defaults have it; the same
        // holds when no current story is known.
        if (importer.mode != 2 && story != NoStoryIndex)
            kind.record->header.floorInd = Int16(story);
    }
    // Arcs and circles use the same arc record, and the whole flag tells them apart. ArcOrCircle
    // does not set it for circles and relies on the value given here.
    d.arc.arc.mainAxisDir = 0.0;
    d.arc.arc.whole = false;
    d.circle.arc.whole = true;
    ChooseHatchFill(d.hatch);
    if (importer.mode == 0)
        d.line.line.ltypeInd = Int16(importer.constraintSettings.lineType);
    // Saved now, before BreakSegment can overwrite the line type in the shared record.
    d.lineType = d.line.line.ltypeInd;
    d.created = false;
    return true;
}

// The index must be valid for the object list. Kinds that object mode passes over leave before the
// point test, so they are not counted as objects without coordinates.
bool SosiCreateObject(SOSIFileCls& importer, SosiElementDefaults& defaults, Int32 index)
{
    const SOSIData& object = importer.objects[index];
    if (importer.mode == 1 &&
        (object.code == SosiPunkt || object.code == SosiSverm || object.code == SosiTekst))
        return true;
    if (WithoutPoints(object)) {
        ++importer.objectsWithoutPoints;
        return true;
    }
    // Must come before the builder runs, which reads the current layer, pen and line type from the
    // importer.
    SosiResolveAttributes(importer, object);
    Builder b{importer, defaults};
    switch (object.code) {
    case SosiPunkt: return b.Point(object.points[0], importer.mode == 0, nullptr);
    case SosiSverm: {
        for (Int32 i = 0; i < object.points.count; ++i)
            if (!b.Point(object.points[i], false, nullptr))
                return false;
        return true;
    }
    case SosiLinje: return b.Line(object);
    case SosiKurve: return b.Curve(object);
    case SosiBue:
    case SosiBueP: return b.ArcOrCircle(object, false);
    case SosiSirkel:
    case SosiSirkelP: return b.ArcOrCircle(object, true);
    case SosiBezier: return b.Bezier(object);
    case SosiTekst: return b.Text(object);
    case SosiFlate: return b.Area(object);
    default: return true;
    }
}
