// host/src/plan/PlanPicture.cpp - the floor plan as the host shows it, written as an SVG picture.
//
// What each element shows is what its shape stream gives (ShapePrims.cpp: fills, lines, arcs,
// polylines, hotspots, texts, objects' symbols from the part runtime); meshes, which stream
// nothing, are drawn here from their memo and their surface. Everything is gathered in plan
// coordinates first; the picture then moves it to the drawing's box (with a margin) and turns
// y down, so that coordinates of any magnitude keep their precision in the file. Strokes do not
// scale with the picture.
#include "StandInPlan.h"
#include "Engine.h"
#include "Host.h"
#include "LibraryStore.h"
#include "Project.h"
#include "ShapePrims.h"
#include "StandIn.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <sstream>

namespace StandIn {

namespace {

// Draws the elements visible in the current plan view as SVG text. PlanPicture turns each element
// into an ElementMarks, by MeshMarks for meshes and StreamedMarks for the rest, holding Mark
// records in plan metres. It then measures the box of all marks through EdgeExtremes, and only
// with that box known can it build the Picture, which converts coordinates and writes each mark.
// Fills and lines are kept in separate lists so that the fills of all elements can be written
// first. WritePlanPicture saves the result to a file.
struct Mark {
    enum class Kind { Path, Area, Point, Text };
    Kind kind = Kind::Path;
    Int16 pen = 0;
    // A Point or Text mark must hold one path with its anchor point, which Write reads without
    // asking.
    std::vector<std::vector<API_Coord>> paths;  // Area: its contours
    // Per path, the angle each edge bulges by (counter-clockwise positive); none: all straight.
    std::vector<std::vector<double>> arcs;
    bool closed = false;
    std::string text;       // Text: UTF-8
    double size = 0.0;      // Text: height in plan metres
    double angle = 0.0;     // Text: radians
    std::string role;       // a class of its own ("triangles", "level-lines", ...)
};

struct ElementMarks {
    std::string type;
    std::string guid;
    std::string part;         // objects: the part's name
    std::vector<Mark> areas;  // drawn below everything else
    std::vector<Mark> lines;
};

// A text 2.5 mm high on paper becomes 2.5 * 100 / 1000 = 0.25 m in the plan.
constexpr double kPlanScale = 100.0;  // texts: paper millimetres at 1:100

const char* TypeName(Int16 type)
{
    switch (type) {
    case API_ObjectID: return "object";
    case API_LampID: return "lamp";
    case API_SlabID: return "slab";
    case API_MeshID: return "mesh";
    case API_TextID: return "text";
    case API_HatchID: return "fill";
    case API_LineID: return "line";
    case API_PolyLineID: return "polyline";
    case API_ArcID: return "arc";
    case API_CircleID: return "circle";
    case API_SplineID: return "spline";
    case API_HotspotID: return "hotspot";
    case API_GroupID: return "group";
    case API_CameraID: return "camera";
    default: return "element";
    }
}

std::vector<API_Coord> ArcPoints(const API_ShapePrimArc& arc)
{
    constexpr double kTwoPi = 2.0 * std::numbers::pi;
    double sweep = kTwoPi;
    if (!arc.whole) {
        // The sweep is brought into the range above zero up to a full turn, then signed. From 350
        // to 10 degrees gives -340, and adding 360 makes 20; reversed, the same angles give 340,
        // drawn as -340. Equal angles make a full turn.
        sweep = arc.reversed ? arc.begAng - arc.endAng : arc.endAng - arc.begAng;
        sweep = std::fmod(sweep, kTwoPi);
        if (sweep <= 0.0)
            sweep += kTwoPi;
        if (arc.reversed)
            sweep = -sweep;
    }
    // Steps of at most 5 degrees: a 92 degree arc gets ceil(18.4) = 19 edges, and so 20 points, as
    // the loop includes both ends.
    const int n = std::max(2, int(std::ceil(std::fabs(sweep) / (kTwoPi / 72.0))));
    const double c = std::cos(arc.mainAxisDir), s = std::sin(arc.mainAxisDir);
    const double ratio = arc.ratio > 0.0 ? arc.ratio : 1.0;
    std::vector<API_Coord> points;
    for (int i = 0; i <= n; ++i) {
        // The angle is taken relative to the main axis and the point found in the axis' own frame;
        // the push below turns it back by the axis direction and moves it to the centre.
        const double t = arc.begAng - arc.mainAxisDir + sweep * i / n;
        const double x = arc.r * std::cos(t), y = arc.r * ratio * std::sin(t);
        points.push_back({arc.origC.x + c * x - s * y, arc.origC.y + s * x + c * y});
    }
    return points;
}

// What the element's shape stream gives, as marks.
void StreamedMarks(const StoredElement& stored, ElementMarks* out)
{
    StreamShape(stored, [&](const API_ShapePrim& prim, const void* par1, const void* par2,
                            const void* par3) {
        Mark m;
        m.pen = prim.head.pen;
        switch (prim.head.kind) {
        case APIShapePrim_Point:
            m.kind = Mark::Kind::Point;
            m.paths = {{prim.point.loc}};
            break;
        case APIShapePrim_Line: m.paths = {{prim.line.begC, prim.line.endC}}; break;
        case APIShapePrim_Arc: m.paths = {ArcPoints(prim.arc)}; break;
        case APIShapePrim_PolyLine: {
            const auto* coords = static_cast<const API_Coord*>(par1);
            // The coordinate array is 1-based, so entry 0 is left out.
            m.paths = {std::vector<API_Coord>(coords + 1, coords + 1 + prim.polyLine.nCoords)};
            break;
        }
        case APIShapePrim_Polygon: {
            const auto* coords = static_cast<const API_Coord*>(par1);
            const auto* ends = static_cast<const Int32*>(par2);
            const auto* arcs = static_cast<const API_PolyArc*>(par3);
            m.kind = Mark::Kind::Area;
            for (Int32 k = 1; k <= prim.polygon.nSubPolys; ++k) {
                // Contour k runs from the point after the previous end up to its own end. With
                // ends 0, 5, 10 the second contour takes coordinates 6 to 10.
                m.paths.emplace_back(coords + ends[k - 1] + 1, coords + ends[k] + 1);
                std::vector<double> bulges(m.paths.back().size(), 0.0);
                bool curved = false;
                for (Int32 a = 0; arcs != nullptr && a < prim.polygon.nArcs; ++a) {
                    // Arc indices count over the whole polygon, bulges over one contour: with the
                    // previous end at 5, an arc beginning at 7 belongs to edge 7 - 6 = 1 of this
                    // contour. Arcs of other contours fall outside the range and are passed over.
                    // Nearly flat ones stay straight, since PathData and EdgeExtremes divide by
                    // the sine or tangent of half the angle.
                    const Int32 at = arcs[a].begIndex - (ends[k - 1] + 1);
                    if (arcs[a].endIndex == arcs[a].begIndex + 1 && at >= 0 &&
                        size_t(at) + 1 < bulges.size() && std::fabs(arcs[a].arcAngle) >= 1e-5) {
                        bulges[size_t(at)] = arcs[a].arcAngle;
                        curved = true;
                    }
                }
                // An empty entry keeps arcs in step with paths, which share the index k.
                m.arcs.push_back(curved ? std::move(bulges) : std::vector<double>());
            }
            m.pen = prim.polygon.fillPen;
            out->areas.push_back(std::move(m));
            return NoError;
        }
        case APIShapePrim_Text: {
            m.kind = Mark::Kind::Text;
            m.paths = {{prim.text.loc}};
            m.angle = prim.text.angle;
            m.size = prim.text.size * kPlanScale / 1000.0;
            if (par2 != nullptr)
                m.text = ToUtf8(std::u16string(static_cast<const char16_t*>(par2),
                                               size_t(prim.text.nChars)));
            break;
        }
        default: return NoError;  // the group brackets and references
        }
        out->lines.push_back(std::move(m));
        return NoError;
    });
}

// A mesh as the floor plan shows it: its area and outline, its level lines and, when it shows
// them (plan ridge display 1), every triangle edge of its surface.
void MeshMarks(const StoredElement& stored, ElementMarks* out)
{
    const API_MeshType& mesh = stored.element.mesh;
    PolygonArrays poly;
    // Without a readable polygon the mesh gets no marks at all, and PlanPicture then leaves it
    // out.
    if (!ReadPolygon(stored.memo, mesh.poly, true, &poly))
        return;
    Mark area;
    area.kind = Mark::Kind::Area;
    area.pen = mesh.cutFillBGPen;
    Mark outline;
    outline.pen = mesh.contPen;
    outline.closed = true;
    for (Int32 k = 1; k <= mesh.poly.nSubPolys; ++k) {
        const std::vector<API_Coord> contour(poly.coords.begin() + poly.pends[size_t(k - 1)] + 1,
                                             poly.coords.begin() + poly.pends[size_t(k)] + 1);
        area.paths.push_back(contour);
        outline.paths.push_back(contour);
    }
    out->areas.push_back(std::move(area));
    const Int16 ridgePen = mesh.levelLinePen > 0 ? mesh.levelLinePen : mesh.contPen;
    if (mesh.planRidgeDisplay == 1) {
        SharedBody body;
        // A body that cannot be had costs only the triangles; level lines and outline still
        // follow.
        if (ElementBody(stored.element.header.guid, false, &body) == NoError && body) {
            std::vector<UInt64> keys;
            for (Int32 t = 0; t < body->topCount; ++t)
                for (Int32 p = body->pgonFirst[size_t(t)]; p < body->pgonFirst[size_t(t) + 1]; ++p) {
                    const Int32 e = body->pedges[size_t(p)];
                    // The sign only tells the direction an edge is walked in, so dropping it gives
                    // neighbouring polygons the same key; after the sort, unique leaves each
                    // shared edge once.
                    keys.push_back(UInt64(e > 0 ? e : -e));
                }
            std::sort(keys.begin(), keys.end());
            keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
            Mark triangles;
            triangles.pen = ridgePen;
            triangles.role = "triangles";
            for (UInt64 e : keys) {
                const auto& edge = body->edges[size_t(e - 1)];
                const API_Coord3D& a = body->vertices[size_t(edge[0] - 1)];
                const API_Coord3D& b = body->vertices[size_t(edge[1] - 1)];
                triangles.paths.push_back({{a.x, a.y}, {b.x, b.y}});
            }
            out->lines.push_back(std::move(triangles));
        }
    }
    // Level lines: runs of two points or more between the level ends.
    const auto& levelBytes = stored.memo.parts[MemoLevelCoords];
    std::vector<Int32> ends;
    const size_t nLevels = levelBytes ? levelBytes->size() / sizeof(API_MeshLevelCoord) : 0;
    const auto& endBytes = stored.memo.parts[MemoLevelEnds];
    if (nLevels > 0 && endBytes &&
        MemoRecords(stored.memo, MemoLevelEnds, endBytes->size() / sizeof(Int32), &ends)) {
        std::vector<API_MeshLevelCoord> levels;
        MemoRecords(stored.memo, MemoLevelCoords, nLevels, &levels);
        Mark ridges;
        ridges.pen = ridgePen;
        ridges.role = "level-lines";
        size_t at = 0;
        for (Int32 end : ends) {
            // An end is the index just after its run, held between 0 and the number of levels.
            // With eight levels and ends 0, 3, 4, 8, points 0 to 2 and 4 to 7 become lines, while
            // the lone point 3 is skipped.
            const size_t stop = std::min(nLevels, size_t(std::max<Int32>(end, 0)));
            if (stop >= at + 2) {
                std::vector<API_Coord> line;
                for (size_t i = at; i < stop; ++i)
                    line.push_back({levels[i].c.x, levels[i].c.y});
                ridges.paths.push_back(std::move(line));
            }
            // The start does not move back, so an end smaller than the one before it cannot draw
            // points twice.
            at = std::max(at, stop);
        }
        if (!ridges.paths.empty())
            out->lines.push_back(std::move(ridges));
    }
    // Added last so that the outline lies over the triangles and level lines.
    out->lines.push_back(std::move(outline));
}

std::string Colour(Int16 pen)
{
    const AttributeTable* pens = FindAttributeTable(API_PenID);
    // Pens are numbered from 1 and a slot of the table may be empty; a number without a pen gives
    // black, which is also how the scale bar with its pen 0 is drawn.
    if (pens == nullptr || pen < 1 || size_t(pen) > pens->size() || !(*pens)[size_t(pen) - 1])
        return "#000000";
    const API_PenType& p = (*pens)[size_t(pen) - 1]->pen;
    // Components from 0 to 1 map to 0 to 255 with rounding, so 0.5 gives 128, written as 80. The
    // clamp keeps each at two digits, which with the # and the terminator fill the eight chars.
    const auto byte = [](double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    char text[8];
    std::snprintf(text, sizeof(text), "#%02x%02x%02x", byte(p.red), byte(p.green), byte(p.blue));
    return text;
}

std::string Escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default:
            // Control characters other than the tab are dropped, as XML 1.0 forbids most of them.
            // The cast matters: bytes of multi-byte UTF-8 characters are negative where char is
            // signed and would be lost.
            if (UInt8(c) >= 0x20 || c == '\t')
                out += c;
        }
    }
    return out;
}

class Picture {
public:
    // The point (x0, y1) is the picture's top left corner in plan coordinates; width and height
    // serve only the size of the hotspot circles.
    Picture(double x0, double y1, double width, double height)
        : x0_(x0), y1_(y1), width_(width), height_(height)
    {
    }

    std::string Number(double v) const
    {
        char text[32];
        // Values next to zero are written as 0, which also avoids "-0" and exponents such as
        // 1e-17.
        std::snprintf(text, sizeof(text), "%.10g", std::fabs(v) < 1e-12 ? 0.0 : v);
        return text;
    }
    // The origin is taken off before formatting, so the ten digits go to detail: 500000.1234 with
    // an origin of 500000 is written as about 0.1234.
    std::string X(double x) const { return Number(x - x0_); }
    // Measured down from the top edge: with the top at 12, y = 10 becomes 2.
    std::string Y(double y) const { return Number(y1_ - y); }
    std::string Points(const std::vector<API_Coord>& points) const
    {
        std::string out;
        for (const API_Coord& p : points)
            out += (out.empty() ? "" : " ") + X(p.x) + "," + Y(p.y);
        return out;
    }
    // Straight edges as lines, bulging ones as circular arcs. The picture looks as the plan
    // does, so an arc counter-clockwise in plan is counter-clockwise in it: with y down, SVG's
    // negative sweep.
    std::string PathData(const std::vector<std::vector<API_Coord>>& paths,
                         const std::vector<std::vector<double>>& arcs, bool closed) const
    {
        std::string d;
        for (size_t k = 0; k < paths.size(); ++k) {
            const auto& path = paths[k];
            const std::vector<double>* bulges = k < arcs.size() && !arcs[k].empty() ? &arcs[k] : nullptr;
            for (size_t i = 0; i < path.size(); ++i) {
                // A bulge is stored under the edge's first point, hence i - 1. The closing Z is
                // straight, so a curved last edge needs the first point repeated at the path's
                // end.
                const double angle = i > 0 && bulges != nullptr ? (*bulges)[i - 1] : 0.0;
                if (i == 0) {
                    d += d.empty() ? "M" : " M";
                } else if (angle != 0.0) {
                    const double chord = std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y);
                    // Radius from chord and angle: a chord of 2 with a half turn gives 2 / (2 *
                    // sin 90°) = 1.
                    const double r = chord / (2.0 * std::sin(std::fabs(angle) / 2.0));
                    d += " A" + Number(r) + " " + Number(r) + " 0 " +
                         (std::fabs(angle) > std::numbers::pi ? "1 " : "0 ") +
                         (angle > 0.0 ? "0 " : "1 ");
                } else {
                    d += " L";
                }
                d += X(path[i].x) + " " + Y(path[i].y);
            }
            if (closed && !path.empty())
                d += " Z";
        }
        return d;
    }

    void Write(const Mark& m, std::ostringstream& out) const
    {
        const std::string colour = Colour(m.pen);
        const std::string role = m.role.empty() ? "" : " class=\"" + m.role + "\"";
        switch (m.kind) {
        case Mark::Kind::Area:
            // The even-odd rule makes inner contours holes whichever way they run.
            out << "<path" << role << " d=\"" << PathData(m.paths, m.arcs, true) << "\" fill=\""
                << (m.pen > 0 ? colour : std::string("#efe9d8")) << "\" fill-opacity=\"0.35\""
                << " fill-rule=\"evenodd\" stroke=\"none\"/>\n";
            return;
        case Mark::Kind::Point: {
            const double r = std::max(width_, height_) / 400.0;
            const API_Coord& p = m.paths[0][0];
            out << "<circle class=\"hotspot\" cx=\"" << X(p.x) << "\" cy=\"" << Y(p.y)
                << "\" r=\"" << Number(r) << "\" fill=\"none\" stroke=\"" << colour
                << "\" stroke-width=\"1\" vector-effect=\"non-scaling-stroke\"/>\n";
            return;
        }
        case Mark::Kind::Text: {
            const API_Coord& p = m.paths[0][0];
            out << "<text x=\"" << X(p.x) << "\" y=\"" << Y(p.y) << "\" font-size=\""
                << Number(m.size > 0.0 ? m.size : 0.25) << "\" fill=\"" << colour
                << "\" font-family=\"sans-serif\"";
            // With y pointing down SVG turns clockwise for positive angles, so a text at 30
            // degrees in plan needs rotate(-30), about its own anchor point.
            if (m.angle != 0.0)
                out << " transform=\"rotate(" << Number(-m.angle * 180.0 / std::numbers::pi)
                    << " " << X(p.x) << " " << Y(p.y) << ")\"";
            out << ">" << Escaped(m.text) << "</text>\n";
            return;
        }
        case Mark::Kind::Path: break;
        }
        const std::string stroke = "\" fill=\"none\" stroke=\"" + colour +
                                   "\" stroke-width=\"" + (m.role == "triangles" ? "0.5" : "1") +
                                   "\" vector-effect=\"non-scaling-stroke\"/>\n";
        // Points ignores arcs, which is enough here as only Area marks are given any.
        if (m.paths.size() == 1 && !m.closed) {
            out << "<polyline" << role << " points=\"" << Points(m.paths[0]) << stroke;
            return;
        }
        out << "<path" << role << " d=\"" << PathData(m.paths, m.arcs, m.closed) << stroke;
    }

private:
    double x0_, y1_, width_, height_;
};

// Point i of path k and, when the edge to it bulges, the arc's points every eighth of a turn
// from its start, which hold its extremes.
std::vector<API_Coord> EdgeExtremes(const Mark& m, size_t k, size_t i)
{
    const API_Coord& b = m.paths[k][i];
    if (i == 0 || k >= m.arcs.size() || m.arcs[k].empty() || m.arcs[k][i - 1] == 0.0)
        return {b};
    const API_Coord& a = m.paths[k][i - 1];
    const double angle = m.arcs[k][i - 1];
    const double t = std::tan(angle / 2.0);
    // The centre lies off the chord's middle, square to it. For a = (1, 0), b = (0, 1) and a
    // quarter turn, t is 1 and the centre comes out at (0, 0) with radius 1.
    const API_Coord centre{(a.x + b.x) / 2.0 - (b.y - a.y) / t / 2.0,
                           (a.y + b.y) / 2.0 + (b.x - a.x) / t / 2.0};
    const double r = std::hypot(a.x - centre.x, a.y - centre.y);
    const double start = std::atan2(a.y - centre.y, a.x - centre.x);
    std::vector<API_Coord> points = {b};
    for (double turn = 0.0; turn < std::fabs(angle); turn += std::numbers::pi / 4.0) {
        const double at = start + (angle > 0.0 ? turn : -turn);
        points.push_back({centre.x + r * std::cos(at), centre.y + r * std::sin(at)});
    }
    return points;
}

// A round length near a fifth of the width: 1, 2 or 5 times a power of ten.
double BarLength(double width)
{
    // A width of 37 gives a target of 7.4 and a bar of 5; a width of 12 gives 2.4 and 2. The width
    // must be above zero for the logarithm.
    const double target = width / 5.0;
    const double power = std::pow(10.0, std::floor(std::log10(target)));
    for (double f : {5.0, 2.0, 1.0})
        if (f * power <= target)
            return f * power;
    return power;
}

}  // namespace

std::string PlanPicture()
{
    const ProjectState& project = Project();
    // The floor plan's current story, or the section or worksheet window in front; the 3D
    // window has no drawing of its own and draws the floor plan.
    DatabaseRef shown = project.currentDatabase;
    if (!CurrentDatabaseHoldsElements())
        shown = DatabaseRef{};
    const bool floorPlan = shown.typeID == APIDb_FloorPlanID;
    std::vector<ElementMarks> elements;
    for (const StoredElement& stored : project.model.elements) {
        const API_Elem_Head& head = stored.element.header;
        // On the floor plan an element must be on the current story; elsewhere its database must
        // be the very one shown. Either way its layer must be visible.
        if (!(floorPlan ? stored.database.typeID == APIDb_FloorPlanID &&
                              head.floorInd == project.currentStory
                        : stored.database == shown) ||
            !PassesFilter(stored, APIFilt_OnVisLayer, 0))
            continue;
        ElementMarks marks;
        marks.type = TypeName(head.typeID);
        marks.guid = GuidText(head.guid);
        if (head.typeID == API_ObjectID || head.typeID == API_LampID) {
            if (const LibraryPart* part = PartAt(stored.element.object.libInd))
                marks.part = ToUtf8(part->name);
        }
        if (head.typeID == API_MeshID)
            MeshMarks(stored, &marks);
        else
            StreamedMarks(stored, &marks);
        if (!marks.areas.empty() || !marks.lines.empty())
            elements.push_back(std::move(marks));
    }
    // Starting the box inside out lets the first point set all four sides, and x0 > x1 afterwards
    // means there was no point; an empty plan then gets a 1 x 1 box.
    double x0 = 1e308, y0 = 1e308, x1 = -1e308, y1 = -1e308;
    for (const ElementMarks& e : elements)
        for (const auto* list : {&e.areas, &e.lines})
            for (const Mark& m : *list)
                for (size_t k = 0; k < m.paths.size(); ++k)
                    for (size_t i = 0; i < m.paths[k].size(); ++i)
                        for (const API_Coord& p : EdgeExtremes(m, k, i)) {
                            // A text counts with its anchor point only, not with the room its
                            // letters take.
                            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
                            x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
                        }
    if (x0 > x1)
        x0 = y0 = 0.0, x1 = y1 = 1.0;
    // The lower bound keeps margin and scale above zero when the drawing is a single point.
    const double size = std::max({x1 - x0, y1 - y0, 1e-3});
    const double margin = size / 20.0;
    // Room below the drawing for the scale bar.
    const double width = x1 - x0 + 2 * margin, height = y1 - y0 + 3 * margin;
    // A drawing of 10 x 4 has a margin of 0.5 and a picture of 11 x 5.5: one margin at the top and
    // sides, two below. The longer side then gets 1000 pixels.
    const Picture picture(x0 - margin, y1 + margin, width, height);
    const double pixels = 1000.0 / std::max(width, height);

    std::ostringstream out;
    char origin[128];
    // Seventeen digits carry a double through text unchanged, so plan coordinates can be won back:
    // x is the origin plus the picture's x, y the origin minus its y.
    std::snprintf(origin, sizeof(origin), "data-origin-x=\"%.17g\" data-origin-y=\"%.17g\"",
                  x0 - margin, y1 + margin);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\""
        << picture.Number(width * pixels) << "\" height=\"" << picture.Number(height * pixels)
        << "\" viewBox=\"0 0 " << picture.Number(width) << " " << picture.Number(height) << "\" "
        << origin << ">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    // Two passes put the fills below the lines of all elements; an element with both appears in
    // each pass under the same identifier.
    for (const bool areas : {true, false}) {
        out << "<g class=\"" << (areas ? "areas" : "drawing") << "\">\n";
        for (const ElementMarks& e : elements) {
            const std::vector<Mark>& marks = areas ? e.areas : e.lines;
            if (marks.empty())
                continue;
            out << "<g class=\"" << e.type << "\" data-guid=\"" << e.guid << "\"";
            if (!e.part.empty())
                out << " data-part=\"" << Escaped(e.part) << "\"";
            out << ">\n";
            for (const Mark& m : marks)
                picture.Write(m, out);
            out << "</g>\n";
        }
        out << "</g>\n";
    }
    // The scale bar, below the drawing's left corner.
    const double bar = BarLength(x1 - x0 > 0 ? x1 - x0 : size);
    const double by = y0 - 1.5 * margin;
    Mark scale;
    scale.role = "scale-bar";
    // One open path: the bar with a short tick upwards at each end.
    scale.paths = {{{x0, by + margin / 4}, {x0, by}, {x0 + bar, by}, {x0 + bar, by + margin / 4}}};
    out << "<g class=\"scale-bar\" data-length=\"" << picture.Number(bar) << "\">\n";
    picture.Write(scale, out);
    Mark label;
    label.kind = Mark::Kind::Text;
    label.paths = {{{x0 + bar + margin / 4, by}}};
    label.size = margin / 2;
    label.text = picture.Number(bar) + " m";
    picture.Write(label, out);
    out << "</g>\n</svg>\n";
    return out.str();
}

bool WritePlanPicture(const std::string& path, std::string* error)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << PlanPicture();
    file.close();
    // Checked after closing, since a failed open, write or final flush each leaves the stream in a
    // failed state.
    if (!file) {
        *error = "cannot write the plan picture " + path;
        return false;
    }
    return true;
}

}  // namespace StandIn
