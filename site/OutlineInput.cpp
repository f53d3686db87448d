// site/OutlineInput.cpp - drawing the guide polygon, its corridor preview and its checks.
#include "site/OutlineInput.h"

#include "hostcalls/HostCalls.h"
#include "hostcalls/ProjectCalls.h"

#include "common/Constants.h"
#include "common/ElementCreation.h"
#include "common/HostWindows.h"
#include "common/PointInput.h"
#include "common/Poly.h"
#include "common/ProcessWindow.h"
#include "common/StringLists.h"
#include "site/OutlineSearch.h"
#include "terrain/EdgeTests.h"
#include "terrain/PolygonHeights.h"

#include "GSRoot.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Lets the user draw the guide polygon with a live preview of the corridor, checks it, and in
// rectangular mode replaces it by the box of the survey points inside. The host's input callbacks
// receive a point or the cursor and no record of ours, so the nodes, the two preview lines, the
// first node and the half width are shared through these variables. PreviewHalfWidth must be set
// before InputOutlinePolygon starts; the other four are filled during input. After the input,
// ValidateOutlinePolygon has to run before the guide is used, and RectangleFromSurveyPoints
// follows it in rectangular mode.
MV_List<API_Coord> PreviewNodes;
MV_List<API_Coord> LeftPreviewLine;
MV_List<API_Coord> RightPreviewLine;
API_Coord FirstOutlineNode = {0.0, 0.0};
double PreviewHalfWidth = 0.0;

namespace {

constexpr GSErrCode WrongViewError = GSErrCode(0x8106006E);
constexpr Int16 FirstNodePrompt = 1;
constexpr Int16 NextNodePrompt = 2;
constexpr Int16 NoTitleEntry = 4;
constexpr UInt32 PolygonalInputMethod = 3;
constexpr UInt32 RectangularInputMethod = 1;

// Stands in where the host expects a callback but the preview has nothing to do.
GSErrCode NoFeedback(const API_Coord3D*) { return NoError; }

void Redraw() { ACAPI_Automate(APICode("RDRW"), nullptr); }

// Side 0 is left of the drawing direction; any other value means right.
MV_List<API_Coord>& PreviewLine(Int32 side) { return side == 0 ? LeftPreviewLine : RightPreviewLine; }

// The preview computes its lines relative to the first node (projected coordinates keep their
// precision) and draws in plan coordinates.
API_Coord Local(API_Coord p) { return Minus(p, FirstOutlineNode); }
void AppendPlan(Int32 side, API_Coord local) { PreviewLine(side).Insert(Plus(local, FirstOutlineNode), -1); }

void DrawRubberLine(API_Coord a, API_Coord b)
{
    API_RubberLineType line{};
    line.start = {a.x, a.y, 0.0};
    line.end = {b.x, b.y, 0.0};
    line.drawMode = RubberLineMode;
    ACAPI_Interface(APICode("DRLI"), &line, nullptr);
}

void DrawPolyline(const MV_List<API_Coord>& points)
{
    // Starting at 1 makes an empty list or a single point draw nothing.
    for (Int32 k = 1; k < points.count; ++k)
        DrawRubberLine(points[k - 1], points[k]);
}

}  // namespace

// Asks for the first point, then for the rest of the polygon starting there. False with message 0
// is a cancel; otherwise 11 stands for the wrong view in both steps, 12 for another failure at the
// first point and 14 at the polygon.
bool InputOutlinePolygon(OutlineCls& outline, Int32& message)
{
    message = 0;
    PreviewNodes.Clear();
    LeftPreviewLine.Clear();
    RightPreviewLine.Clear();
    API_GetPointType point;
    PreparePointInput(&point, LocalString(StringList::Prompts, FirstNodePrompt), nullptr, nullptr,
                      nullptr, nullptr, PointFilterNone);
    GSErrCode err = ACAPI_Interface(APICode("IPOI"), &point, nullptr);
    if (err != NoError) {
        if (err == APIERR_CANCEL)
            Redraw();
        else
            message = err == WrongViewError ? 11 : 12;
        return false;
    }
    FirstOutlineNode = {point.pos.x, point.pos.y};
    const bool polygonal = outline.searchMode != OutlineSearchRectangular;
    API_PolyInputCallbacks callbacks{};
    if (polygonal) {
        // The first node was clicked before the polygon input began, so it is entered by hand;
        // AddPreviewNode appends the ones that follow.
        PreviewNodes.Insert(FirstOutlineNode, -1);
        callbacks = {DrawCorridorPreview, nullptr, AddPreviewNode, NoFeedback};
    } else {
        callbacks = {DrawRectangleCorridorPreview, nullptr, NoFeedback, NoFeedback};
    }
    API_GetPolyType poly;
    PreparePolyInput(&poly, point.pos, polygonal ? PolygonalInputMethod : RectangularInputMethod,
                     LocalString(StringList::Prompts, NextNodePrompt), nullptr, 0, nullptr);
    err = ACAPI_Interface(APICode("IPOL"), &poly, &callbacks);
    if (err != NoError) {
        // The coordinate handle is released on this path too, since a failed input may have left
        // one behind.
        BMKillHandle(&poly.coords);
        if (err == APIERR_CANCEL)
            Redraw();
        else
            message = err == WrongViewError ? 11 : 14;
        return false;
    }
    outline.outlineVertices.Clear();
    // Reads no further than the handle reaches: 96 bytes hold four points of 24 bytes, so a count
    // of 5 would still read 4. Without a handle the guide stays empty, which the polygonal check
    // rejects for having fewer than four entries.
    const Int32 n = poly.coords == nullptr
                        ? 0
                        : std::min(poly.nCoords, BMGetHandleSize(poly.coords) /
                                                     Int32(sizeof(API_Coord3D)));
    for (Int32 i = 0; i < n; ++i) {
        const API_Coord3D c = reinterpret_cast<const API_Coord3D*>(*poly.coords)[i];
        outline.outlineVertices.Insert({c.x, c.y}, -1);
    }
    BMKillHandle(&poly.coords);
    // The closing corner is added only if the input did not already end on the first one; twice
    // the same corner at the end would count as a repeated corner in the check.
    if (outline.outlineVertices.count > 0 &&
        !SamePoint(outline.outlineVertices[0],
                   outline.outlineVertices[outline.outlineVertices.count - 1]))
        outline.outlineVertices.Insert(outline.outlineVertices[0], -1);
    return true;
}

GSErrCode AddPreviewNode(const API_Coord3D* point)
{
    if (point != nullptr)
        PreviewNodes.Insert({point->x, point->y}, -1);
    return NoError;
}

GSErrCode DrawCorridorPreview(const API_RubberLineInfo* info)
{
    if (info == nullptr)
        return NoError;
    // The cursor serves as a provisional last node while both lines are rebuilt and is removed
    // again, otherwise each cursor movement would leave a node behind.
    PreviewNodes.Insert({info->cursor.x, info->cursor.y}, -1);
    BuildOffsetPolyline(1);
    BuildOffsetPolyline(0);
    PreviewNodes.RemoveLast();
    DrawPolyline(RightPreviewLine);
    DrawPolyline(LeftPreviewLine);
    return NoError;
}

GSErrCode DrawRectangleCorridorPreview(const API_RubberLineInfo* info)
{
    if (info == nullptr)
        return NoError;
    const double h = PreviewHalfWidth;
    const double x0 = std::min(FirstOutlineNode.x, info->cursor.x);
    const double x1 = std::max(FirstOutlineNode.x, info->cursor.x);
    const double y0 = std::min(FirstOutlineNode.y, info->cursor.y);
    const double y1 = std::max(FirstOutlineNode.y, info->cursor.y);
    // A rectangle still without width or height is not drawn.
    if (x1 - x0 < 0.0001 || y1 - y0 < 0.0001)
        return NoError;
    // Two rectangles show the corridor, the outer one for -h and the inner one for h. From (0, 0)
    // to (10, 6) with h = 1 they run from (-1, -1) to (11, 7) and from (1, 1) to (9, 5).
    for (const double d : {-h, h}) {
        const API_Coord a{x0 + d, y0 + d}, b{x0 + d, y1 - d}, c{x1 - d, y1 - d}, e{x1 - d, y0 + d};
        DrawRubberLine(a, b);
        DrawRubberLine(b, c);
        DrawRubberLine(c, e);
        DrawRubberLine(e, a);
    }
    return NoError;
}

// Rebuilds one preview line from scratch: a square end at the first node, the offset corners
// between, a square end at the last. Two nodes give just the ends; fewer leave the line empty.
void BuildOffsetPolyline(Int32 side)
{
    PreviewLine(side).Clear();
    const MV_List<API_Coord>& q = PreviewNodes;
    const Int32 m = q.count;
    if (m < 2)
        return;
    AddOffsetEnd(q[0], q[1], side, true);
    // Three nodes are needed for a corner, so four nodes give corners at the second and third.
    // Triples with coinciding points are left out, because a side without length has no direction
    // and one that turns back on itself has no proper corner.
    for (Int32 k = 0; k + 2 < m; ++k)
        if (!SamePoint(q[k], q[k + 1]) && !SamePoint(q[k + 1], q[k + 2]) &&
            !SamePoint(q[k], q[k + 2]))
            AddOffsetPolylineCorner(q[k], q[k + 1], q[k + 2], side);
    AddOffsetEnd(q[m - 2], q[m - 1], side, false);
}

void AddOffsetEnd(API_Coord a, API_Coord b, Int32 side, bool atStart)
{
    if (SamePoint(a, b))
        return;
    const API_Coord la = Local(a);
    const API_Coord lb = Local(b);
    // The line's a and b, used as a direction, run perpendicular to it, so the crossing with the
    // offset line lies exactly beside the end. For a side from (0, 0) to (10, 0) and a half width
    // of 1, the left line starts at (0, 1) and ends at (10, 1).
    const OutlineLine line = LineThroughPoints(la, lb);
    const OutlineLine across = LineAlongDirection(atStart ? la : lb, line.a, line.b);
    AppendPlan(side, IntersectLines(across, OffsetLine(line, PreviewHalfWidth, side)));
}

// A corner may give two vertices, which is why the array holds two; count tells how many are
// filled.
void AddOffsetPolylineCorner(API_Coord prev, API_Coord cur, API_Coord next, Int32 side)
{
    API_Coord vertices[2] = {};
    const Int32 count = OffsetCornerVertices(Local(prev), Local(cur), Local(next),
                                             PreviewHalfWidth, side, vertices);
    for (Int32 i = 0; i < count; ++i)
        AppendPlan(side, vertices[i]);
}

// Checks the closed guide for repeated corners and crossing sides and may rewrite it in place with
// the opposite direction. The rectangular mode is passed unchecked, as its guide is made anew from
// survey points.
bool ValidateOutlinePolygon(OutlineCls& outline)
{
    if (outline.searchMode == OutlineSearchRectangular)
        return true;
    MV_List<API_Coord>& v = outline.outlineVertices;
    const Int32 n = v.count;
    // Three corners and the closing repeat at least: fewer bound no corridor.
    if (n < 4)
        return false;
    // Both loops stop before the last entry, since the closing repeat equals the first corner and
    // would otherwise fail every polygon.
    for (Int32 i = 0; i + 1 < n; ++i)
        for (Int32 j = i + 1; j + 1 < n; ++j)
            if (SamePoint(v[i], v[j]))
                return false;
    for (Int32 i = 0; i + 1 < n; ++i) {
        const API_Coord a = v[i], b = v[i + 1];
        for (Int32 j = i + 1; j + 1 < n; ++j) {
            const API_Coord c = v[j], d = v[j + 1];
            // Sides that share a corner touch there by design and are not compared.
            if (SamePoint(c, a) || SamePoint(c, b) || SamePoint(d, a) || SamePoint(d, b))
                continue;
            // The cross product of the two directions. Sides (0, 0)-(4, 0) and (2, -1)-(2, 1) give
            // 8 and cross at (2, 0), so the polygon is refused. Below 1e-5 the sides count as
            // parallel and have no single crossing, so a point-on-segment test takes over.
            const double det = (d.y - c.y) * (b.x - a.x) - (d.x - c.x) * (b.y - a.y);
            API_Coord crossing{};
            if (std::fabs(det) >= 1e-5 ? IntersectSegments2D(a, b, c, d, crossing)
                                       : PointOnSegment(c, d, b, CoordTolerance))
                return false;
        }
    }
    MV_Poly poly;
    poly.SetFromCoords(v, false);
    // Left and right of the guide depend on its direction, so a guide without a positive signed
    // area is turned round and written back closed.
    if (!(poly.GetArea() > 0.0)) {
        poly.SetOrientation(1);
        ClosePolyCoords(poly, v);
    }
    return true;
}

bool RectangleFromSurveyPoints(OutlineCls& outline)
{
    const std::vector<OutlineCls::SurveyPoint>& points = OutlineSurveyPoints(outline);
    ProcessWindow window(1);
    window.StartPhase(LocalString(StringList::DialogTexts, NoTitleEntry), Int32(points.size()));
    MV_Poly drawn;
    drawn.SetFromCoords(outline.outlineVertices, false);
    const PolygonPointIndex index(drawn, CoordTolerance);
    const Int32 story = GetCurrentStoryIndex();
    // The drawing is over by now, so the preview's node list is reused to collect the points
    // found.
    PreviewNodes.Clear();
    for (const OutlineCls::SurveyPoint& p : points) {
        window.Advance();
        // Points on the drawn border count as inside, hence the edge test beside the point test.
        if (p.story == story &&
            (index.FindEdge(p.position) >= 1 || index.TestPoint(p.position) != -1))
            PreviewNodes.Insert(p.position, -1);
    }
    window.Close();
    if (PreviewNodes.count < 2)
        return false;
    const MV_Box box = BoxOfPoints(PreviewNodes);
    const double x0 = box.xMin, y0 = box.yMin, x1 = box.xMax, y1 = box.yMax;
    // Points on one line span no rectangle: its sides would fold onto each other.
    if (!(x1 - x0 >= CoordTolerance) || !(y1 - y0 >= CoordTolerance))
        return false;
    MV_List<API_Coord>& v = outline.outlineVertices;
    // Up to here a false answer leaves the drawn guide as it was. Points (1, 2), (4, 8) and (9, 3)
    // give the closed guide (1, 2), (1, 8), (9, 8), (9, 2), (1, 2).
    v.Clear();
    for (const API_Coord& c : {API_Coord{x0, y0}, API_Coord{x0, y1}, API_Coord{x1, y1},
                               API_Coord{x1, y0}, API_Coord{x0, y0}})
        v.Insert(c, -1);
    return true;
}
