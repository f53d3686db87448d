// host/src/project/ShapePrims.cpp - the 2D shape of an element as a stream of drawing primitives.
//
// Hotspots, lines, arcs, circles, texts and polylines are drawn as their own primitives (a
// polyline's arc edges as arcs between straight runs); a fill is its polygon inside a fill
// group followed by its contour lines inside a contour group; an object is its part's symbol
// as the part runtime draws it (its fills streamed as a fill element's, with all their
// contours), or, for a part without a 2D script, its hotspot and the outline of its box; a group streams a reference to each member. The memo's arrays are
// checked against the counts of the element record before anything is sent.
#include "ShapePrims.h"
#include "Cameras.h"
#include "Host.h"
#include "PartRuntime.h"
#include "Project.h"
#include "StandIn.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace StandIn {

bool ReadPolygon(const StoredMemo& memo, const API_Polygon& poly, bool needContours,
                 PolygonArrays* out)
{
    if (poly.nCoords < 0 || poly.nSubPolys < 0 || poly.nArcs < 0)
        return false;
    const size_t nCoords = size_t(poly.nCoords);
    if (!MemoRecords(memo, MemoCoords, nCoords + 1, &out->coords) ||
        !MemoRecords(memo, MemoArcs, size_t(poly.nArcs), &out->arcs))
        return false;
    if (needContours) {
        if (!MemoRecords(memo, MemoPends, size_t(poly.nSubPolys) + 1, &out->pends))
            return false;
        Int32 previous = 0;
        for (Int32 k = 1; k <= poly.nSubPolys; ++k) {
            if (out->pends[size_t(k)] <= previous || out->pends[size_t(k)] > poly.nCoords)
                return false;
            previous = out->pends[size_t(k)];
        }
    }
    for (const API_PolyArc& arc : out->arcs)
        if (arc.begIndex < 1 || arc.begIndex >= poly.nCoords)
            return false;
    return true;
}

namespace {

constexpr double kTwoPi = 6.283185307179586;

API_ShapePrimHead PrimHead(const API_Element& element, Int32 kind, Int16 pen, Int16 ltype)
{
    API_ShapePrimHead head{};
    head.kind = kind;
    head.pen = pen;
    head.ltypeInd = ltype;
    head.layer = element.header.layer;
    head.owner = element.header.guid;
    return head;
}

// Sends primitives to the callback until it answers something other than NoError.
class Stream {
public:
    Stream(const ShapeSink& sink, const API_Element& element, Int16 pen, Int16 ltype)
        : sink_(sink), element_(element), pen_(pen), ltype_(ltype)
    {
    }

    GSErrCode result() const { return result_; }

    API_ShapePrim Prim(Int32 kind) const { return Prim(kind, pen_); }
    API_ShapePrim Prim(Int32 kind, Int16 pen) const
    {
        API_ShapePrim prim{};
        prim.head = PrimHead(element_, kind, pen, ltype_);
        return prim;
    }
    void Send(const API_ShapePrim& prim, const void* par1 = nullptr, const void* par2 = nullptr,
              const void* par3 = nullptr)
    {
        if (result_ == NoError)
            result_ = sink_(prim, par1, par2, par3);
    }
    void Control(Int32 kind, const void* par1 = nullptr) { Send(Prim(kind), par1); }
    void Line(API_Coord a, API_Coord b) { Line(a, b, pen_); }
    void Line(API_Coord a, API_Coord b, Int16 pen)
    {
        API_ShapePrim prim = Prim(APIShapePrim_Line, pen);
        prim.line.begC = a;
        prim.line.endC = b;
        Send(prim);
    }
    // The edge from a to b that bulges by angle (positive: counter-clockwise).
    void ChordArc(API_Coord a, API_Coord b, double angle, Int16 pen)
    {
        const double half = angle / 2.0;
        API_Coord centre{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
        if (std::fabs(std::fabs(angle) - kTwoPi / 2.0) >= 1e-5) {
            const double t = std::tan(half);
            centre.x -= (b.y - a.y) / t / 2.0;
            centre.y += (b.x - a.x) / t / 2.0;
        }
        API_ShapePrim prim = Prim(APIShapePrim_Arc, pen);
        prim.arc.origC = centre;
        prim.arc.r = std::hypot(a.x - centre.x, a.y - centre.y);
        prim.arc.begAng = std::atan2(a.y - centre.y, a.x - centre.x);
        if (prim.arc.begAng < 0.0)
            prim.arc.begAng += kTwoPi;
        prim.arc.endAng = prim.arc.begAng + angle;
        prim.arc.ratio = 1.0;
        prim.arc.reversed = angle < 0.0;
        Send(prim);
    }
    // Coordinates from..to of a memo array indexed from 1: straight runs as polylines, arc
    // edges as arcs; of the stream's pen or of pen.
    void Path(const PolygonArrays& poly, size_t from, size_t to) { Path(poly, from, to, pen_); }
    void Path(const PolygonArrays& poly, size_t from, size_t to, Int16 pen)
    {
        size_t runStart = from;
        for (size_t i = from; i < to; ++i) {
            const API_PolyArc* arc = nullptr;
            for (const API_PolyArc& a : poly.arcs)
                if (size_t(a.begIndex) == i)
                    arc = &a;
            if (arc == nullptr || std::fabs(arc->arcAngle) < 1e-5)
                continue;
            Run(poly, runStart, i, pen);
            ChordArc(poly.coords[i], poly.coords[i + 1], arc->arcAngle, pen);
            runStart = i + 1;
        }
        Run(poly, runStart, to, pen);
    }

private:
    void Run(const PolygonArrays& poly, size_t from, size_t to, Int16 pen)
    {
        if (to <= from)
            return;
        API_ShapePrim prim = Prim(APIShapePrim_PolyLine, pen);
        prim.polyLine.nCoords = Int32(to - from + 1);
        Send(prim, &poly.coords[from - 1]);  // the callback counts from 1
    }

    const ShapeSink& sink_;
    const API_Element& element_;
    Int16 pen_;
    Int16 ltype_;
    GSErrCode result_ = NoError;
};

// How a fill looks: its fill attribute, pens and contour line type.
struct FillLook {
    Int16 fillInd = 0;
    Int16 fillPen = 0;
    Int16 fillBGPen = 0;
    Int16 contPen = 0;  // above 0: the contours are drawn
    Int16 contLtype = 0;
};

// A fill as a fill element streams it: its group, the polygon with all its contours, then,
// when the contours are shown, their lines in a contour group.
void StreamFill(Stream& stream, const API_Guid& owner, const FillLook& look,
                const PolygonArrays& poly)
{
    const Int32 nSubPolys = Int32(poly.pends.size() - 1);
    API_ShapePrimGroup group{};
    group.contourShown = look.contPen > 0;
    group.fillInd = look.fillInd;
    group.fillPen = look.fillPen;
    group.fillBGPen = look.fillBGPen;
    group.contPen = look.contPen;
    group.contLtype = look.contLtype;
    group.owner = owner;
    stream.Control(APIShapePrim_FillBegin, &group);
    API_ShapePrim prim = stream.Prim(APIShapePrim_Polygon, look.fillPen);
    prim.polygon.nCoords = Int32(poly.coords.size() - 1);
    prim.polygon.nSubPolys = nSubPolys;
    prim.polygon.nArcs = Int32(poly.arcs.size());
    prim.polygon.fillInd = look.fillInd;
    prim.polygon.fillPen = look.fillPen;
    prim.polygon.fillBGPen = look.fillBGPen;
    stream.Send(prim, poly.coords.data(), poly.pends.data(),
                poly.arcs.empty() ? nullptr : poly.arcs.data());
    stream.Control(APIShapePrim_FillEnd);
    if (!group.contourShown)
        return;
    stream.Control(APIShapePrim_ContourBegin);
    for (Int32 k = 1; k <= nSubPolys; ++k)
        stream.Path(poly, size_t(poly.pends[size_t(k) - 1]) + 1, size_t(poly.pends[size_t(k)]),
                    look.contPen);
    stream.Control(APIShapePrim_ContourEnd);
}

GSErrCode StreamHatch(const StoredElement& stored, const ShapeSink& sink)
{
    const API_HatchType& hatch = stored.element.hatch;
    PolygonArrays poly;
    if (!ReadPolygon(stored.memo, hatch.poly, true, &poly))
        return APIERR_BADPARS;
    Stream stream(sink, stored.element, hatch.contPen, hatch.contLtype);
    StreamFill(stream, stored.element.header.guid,
               {hatch.fillInd, hatch.fillPen, hatch.fillBGPen, hatch.contPen, hatch.contLtype},
               poly);
    return stream.result();
}

// A part's fill as polygon arrays indexed from 1; false for contours that are not closed
// rings of three corners or more, or ends that do not rise within the points.
bool FillArrays(const Prim2D& fill, PolygonArrays* out)
{
    std::vector<UInt32> ends = fill.contourEnds;
    if (ends.empty())
        ends.push_back(UInt32(fill.points.size()));
    out->coords.assign(1, API_Coord{0, 0});
    out->coords.insert(out->coords.end(), fill.points.begin(), fill.points.end());
    out->pends.assign(1, 0);
    out->arcs.clear();
    UInt32 begin = 0;
    for (UInt32 end : ends) {
        if (end > fill.points.size() || end < begin + 4)
            return false;
        const API_Coord& first = fill.points[begin];
        const API_Coord& last = fill.points[end - 1];
        if (first.x != last.x || first.y != last.y)
            return false;
        out->pends.push_back(Int32(end));
        begin = end;
    }
    return begin == fill.points.size();
}

GSErrCode StreamPolyLine(const StoredElement& stored, const ShapeSink& sink)
{
    const API_PolyLineType& line = stored.element.polyLine;
    PolygonArrays poly;
    if (!ReadPolygon(stored.memo, line.poly, false, &poly))
        return APIERR_BADPARS;
    Stream stream(sink, stored.element, line.pen, line.ltypeInd);
    if (line.poly.nCoords >= 2)
        stream.Path(poly, 1, size_t(line.poly.nCoords));
    return stream.result();
}

GSErrCode StreamText(const StoredElement& stored, const ShapeSink& sink)
{
    const API_TextType& text = stored.element.text;
    std::u16string content;
    if (const auto& bytes = stored.memo.parts[MemoTextContent]; bytes) {
        const std::string utf8(bytes->data(), strnlen(bytes->data(), bytes->size()));
        content = FromUtf8(utf8);
    }
    Stream stream(sink, stored.element, text.pen, 0);
    API_ShapePrim prim = stream.Prim(APIShapePrim_Text);
    prim.text.loc = text.loc;
    prim.text.angle = text.angle;
    prim.text.size = text.size;
    prim.text.font = text.font;
    prim.text.nChars = Int32(content.size());
    stream.Send(prim, nullptr, content.empty() ? nullptr : content.c_str());
    return stream.result();
}

// The symbol's primitives, in plan coordinates, inside symbol begin and end.
void SendSymbol(Stream& stream, const API_Element& element, const Drawing2D& symbol)
{
    stream.Control(APIShapePrim_SymbolBegin);
    std::vector<API_Coord> coords;
    for (const Prim2D& prim : symbol.prims) {
        const Int16 pen = prim.pen > 0 ? prim.pen : element.object.pen;
        if (prim.kind == Prim2D::Kind::Point && !prim.points.empty()) {
            API_ShapePrim point = stream.Prim(APIShapePrim_Point, pen);
            point.point.loc = prim.points[0];
            stream.Send(point);
        } else if (prim.kind == Prim2D::Kind::Line && prim.points.size() == 2) {
            API_ShapePrim line = stream.Prim(APIShapePrim_Line, pen);
            if (prim.lineType > 0)
                line.head.ltypeInd = prim.lineType;
            line.line.begC = prim.points[0];
            line.line.endC = prim.points[1];
            stream.Send(line);
        } else if (prim.kind == Prim2D::Kind::PolyLine && prim.points.size() >= 2) {
            API_ShapePrim line = stream.Prim(APIShapePrim_PolyLine, pen);
            if (prim.lineType > 0)
                line.head.ltypeInd = prim.lineType;
            line.polyLine.nCoords = Int32(prim.points.size());
            coords.assign(1, API_Coord{0, 0});  // the callback counts from 1
            coords.insert(coords.end(), prim.points.begin(), prim.points.end());
            stream.Send(line, coords.data());
        } else if (prim.kind == Prim2D::Kind::Fill) {
            PolygonArrays poly;
            if (FillArrays(prim, &poly))
                StreamFill(stream, element.header.guid,
                           {prim.fillType, pen, prim.backgroundPen, prim.contourPen,
                            element.object.ltypeInd},
                           poly);
        } else if (prim.kind == Prim2D::Kind::Text && !prim.points.empty()) {
            API_ShapePrim text = stream.Prim(APIShapePrim_Text, pen);
            text.text.loc = prim.points[0];
            text.text.size = prim.size;
            text.text.angle = prim.angle;
            text.text.font = prim.font;
            text.text.nChars = Int32(prim.text.size());
            stream.Send(text, nullptr, prim.text.empty() ? nullptr : prim.text.c_str());
        }
    }
    stream.Control(APIShapePrim_SymbolEnd);
}

}  // namespace

GSErrCode StreamSymbol(const API_Element& element, const Drawing2D& symbol, const ShapeSink& sink)
{
    Stream stream(sink, element, element.object.pen, element.object.ltypeInd);
    SendSymbol(stream, element, symbol);
    return stream.result();
}

namespace {

// The part's symbol; for a part without a 2D script the hotspot at the position and the
// outline of the a x b box, mirrored and turned with it. A script that fails is reported and
// the box drawn.
GSErrCode StreamObject(const StoredElement& stored, const ShapeSink& sink)
{
    const API_ObjectType& object = stored.element.object;
    Stream stream(sink, stored.element, object.pen, object.ltypeInd);
    Drawing2D symbol;
    std::string error;
    if (ObjectSymbol(stored, &symbol, &error)) {
        SendSymbol(stream, stored.element, symbol);
        return stream.result();
    }
    stream.Control(APIShapePrim_SymbolBegin);
    if (!error.empty())
        ReportScenarioFailure(error);
    API_ShapePrim point = stream.Prim(APIShapePrim_Point);
    point.point.loc = object.pos;
    stream.Send(point);
    if (object.xRatio > 0.0 && object.yRatio > 0.0) {
        const double c = std::cos(object.angle);
        const double s = std::sin(object.angle);
        const double mirror = object.reflected ? -1.0 : 1.0;
        const double local[4][2] = {
            {0.0, 0.0}, {object.xRatio, 0.0}, {object.xRatio, object.yRatio}, {0.0, object.yRatio}};
        API_Coord corner[4];
        for (int i = 0; i < 4; ++i) {
            const double x = mirror * local[i][0];
            const double y = local[i][1];
            corner[i] = {object.pos.x + c * x - s * y, object.pos.y + s * x + c * y};
        }
        for (int i = 0; i < 4; ++i)
            stream.Line(corner[i], corner[(i + 1) % 4]);
    }
    stream.Control(APIShapePrim_SymbolEnd);
    return stream.result();
}

// The members named by the memo's sub-element records.
GSErrCode StreamGroup(const StoredElement& stored, const ShapeSink& sink)
{
    const auto& bytes = stored.memo.parts[MemoSubElements];
    const size_t count = bytes ? bytes->size() / sizeof(API_MemoSubElement) : 0;
    if (bytes && bytes->size() % sizeof(API_MemoSubElement) != 0)
        return APIERR_BADPARS;
    std::vector<API_MemoSubElement> members;
    MemoRecords(stored.memo, MemoSubElements, count, &members);
    Stream stream(sink, stored.element, 0, 0);
    stream.Control(APIShapePrim_MembersBegin);
    for (const API_MemoSubElement& member : members) {
        API_ShapePrimRef ref{};
        ref.guid = member.guid;
        ref.typeID = Int16(member.typeID);
        stream.Send(stream.Prim(APIShapePrim_Reference), &ref);
    }
    stream.Control(APIShapePrim_MembersEnd);
    return stream.result();
}

}  // namespace

GSErrCode StreamShape(const StoredElement& stored, const ShapeSink& sink)
{
    const API_Element& element = stored.element;
    switch (element.header.typeID) {
    case API_HotspotID: {
        Stream stream(sink, element, element.hotspot.pen, 0);
        API_ShapePrim prim = stream.Prim(APIShapePrim_Point);
        prim.point.loc = element.hotspot.pos;
        stream.Send(prim);
        return stream.result();
    }
    case API_LineID: {
        Stream stream(sink, element, element.line.pen, element.line.ltypeInd);
        stream.Line(element.line.begC, element.line.endC);
        return stream.result();
    }
    case API_ArcID:
    case API_CircleID: {
        const API_ArcType& arc = element.arc;
        Stream stream(sink, element, arc.pen, arc.ltypeInd);
        API_ShapePrim prim = stream.Prim(APIShapePrim_Arc);
        prim.arc.origC = arc.origC;
        prim.arc.r = arc.r;
        prim.arc.mainAxisDir = arc.mainAxisDir;
        prim.arc.ratio = arc.ratio;
        prim.arc.whole = element.header.typeID == API_CircleID || arc.whole;
        prim.arc.begAng = prim.arc.whole ? 0.0 : arc.begAng;
        prim.arc.endAng = prim.arc.whole ? kTwoPi : arc.endAng;
        stream.Send(prim);
        return stream.result();
    }
    case API_TextID: return StreamText(stored, sink);
    case API_PolyLineID: return StreamPolyLine(stored, sink);
    case API_HatchID: return StreamHatch(stored, sink);
    case API_ObjectID:
    case API_LampID: return StreamObject(stored, sink);
    case API_GroupID: return StreamGroup(stored, sink);
    case API_CameraID: {
        Stream stream(sink, element, 1, 1);
        for (const auto& [a, b] : CameraSymbol(element.camera))
            stream.Line(a, b);
        return stream.result();
    }
    default: return NoError;  // nothing the stand-in draws in plan
    }
}

namespace {

GSErrCode ElementShapePrims(API_Token token, const API_Elem_Head* head, APIShapePrimsProc proc)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (head == nullptr || proc == nullptr)
        return APIERR_BADPARS;
    const StoredElement* found = FindElement(head->guid);
    if (found == nullptr)
        return APIERR_BADID;
    if (!(found->database == Project().currentDatabase))
        return APIERR_BADDATABASE;
    const StoredElement stored = *found;  // the callback may change the project
    return StreamShape(stored, [proc](const API_ShapePrim& prim, const void* par1,
                                      const void* par2, const void* par3) {
        return proc(&prim, par1, par2, par3);
    });
}

}  // namespace

void FillShapePrimSlots(std::vector<void*>& table)
{
    FillSlot(table, Slot_Element_ShapePrims, ElementShapePrims);
}

}  // namespace StandIn
