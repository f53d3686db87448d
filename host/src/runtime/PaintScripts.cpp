// host/src/runtime/PaintScripts.cpp - the coloured-area part: its polygons as fills in plan and as
// patches of the terrain's surface in 3D.
//
// A polygon with holes is triangulated (the engine's surface triangulation); every one of its
// triangles is clipped against every top triangle of the terrain model whose box it meets (both
// are convex, so each clip is the triangle cut by the three sides of the other). The pieces lie
// in the terrain triangle's plane, raised by the offsets.
#include "PaintScripts.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace StandIn {

namespace {

// Stores the text and returns false, so a check can report and leave in one statement. The error
// pointer is written without a test and must not be null here.
bool Fail(std::string* error, const std::string& text)
{
    *error = text;
    return false;
}

// Gives null for a missing parameter, a text one, or one whose number count differs from its
// declared cells, so callers may index the result by row and column. The pointer leads into p and
// lasts no longer than p's list stays unchanged.
const PartFile::Param* NumberArray(const ScriptParams& p, const char* name)
{
    const PartFile::Param* param = p.Find(name);
    if (param == nullptr || param->IsText() || param->numbers.size() != param->CellCount())
        return nullptr;
    return param;
}

// Twice the signed area of a, b, c: positive when c lies left of the line from a to b, zero when
// the three are in line. For (0,0), (1,0), (0,1) it is 1.
double Cross(const API_Coord& a, const API_Coord& b, const API_Coord& c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// The part of the convex polygon on the left of a-b (a counter-clockwise clip side).
std::vector<API_Coord> ClipBySide(const std::vector<API_Coord>& poly, const API_Coord& a,
                                  const API_Coord& b)
{
    // Walks the sides p-q, keeping the points on the inner side and adding the point where a side
    // crosses the line. An empty polygon skips the loop and stays empty, so the modulo is not
    // reached with size zero.
    std::vector<API_Coord> out;
    for (size_t i = 0; i < poly.size(); ++i) {
        const API_Coord& p = poly[i];
        const API_Coord& q = poly[(i + 1) % poly.size()];
        const double dp = Cross(a, b, p);
        const double dq = Cross(a, b, q);
        // Zero counts as inside, so a corner lying exactly on the clip line is kept.
        if (dp >= 0.0)
            out.push_back(p);
        if ((dp >= 0.0) != (dq >= 0.0)) {
            // The two signs differ here, so dp - dq cannot be zero. With dp = 3 and dq = -1, t is
            // 0.75, three quarters of the way from p to q. With dp = 0 the corner just kept is
            // added a second time; DrapePolygon drops the flat triangles this gives.
            const double t = dp / (dp - dq);
            out.push_back({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)});
        }
    }
    return out;
}

struct Box2 {
    double x0, y0, x1, y1;
    // Boxes that merely touch count as meeting; the exact clip decides afterwards.
    bool Meets(const Box2& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
};

template <typename P>
Box2 BoxOf(const P& a, const P& b, const P& c)
{
    return {std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::max({a.x, b.x, c.x}),
            std::max({a.y, b.y, c.y})};
}

// The height of the plane through the triangle at (x, y).
double HeightIn(const std::array<API_Coord3D, 3>& t, const API_Coord& p)
{
    // Weighs the corner heights by the areas of the triangles p makes with the opposite sides. The
    // plan area must not be zero, which DrapePolygon checks before it calls. At the first corner u
    // is 1 and v is 0, which gives back t[0].z.
    const API_Coord a{t[0].x, t[0].y}, b{t[1].x, t[1].y}, c{t[2].x, t[2].y};
    const double area = Cross(a, b, c);
    const double u = Cross(p, b, c) / area;
    const double v = Cross(a, p, c) / area;
    return u * t[0].z + v * t[1].z + (1.0 - u - v) * t[2].z;
}

// The polygon's triangles, counter-clockwise.
bool PolygonTriangles(const PaintPolygon& polygon, std::vector<std::array<API_Coord, 3>>* out)
{
    // The triangulation input takes open contours, so the closing point that repeats the first is
    // left off. Heights are zero because the work is done in plan.
    SurfaceInput input;
    for (const auto& contour : polygon.contours) {
        input.contours.emplace_back();
        for (size_t i = 0; i + 1 < contour.size(); ++i)
            input.contours.back().push_back({contour[i].x, contour[i].y, 0.0});
    }
    Surface surface;
    if (TriangulateSurface(input, &surface) != NoError)
        return false;
    // A side is a signed edge number counted from one: the sign tells the direction, and the start
    // is the edge's first vertex when positive, its second when negative. Side -3 means edges[2]
    // walked backwards, starting at e[1].
    const auto start = [&](Int32 side) {
        const auto& e = surface.edges[size_t(std::abs(side) - 1)];
        const API_Coord3D& v = surface.vertices[size_t(side > 0 ? e[0] : e[1])];
        return API_Coord{v.x, v.y};
    };
    for (size_t t = 0; t < surface.TriangleCount(); ++t)
        out->push_back({start(surface.sides[3 * t]), start(surface.sides[3 * t + 1]),
                        start(surface.sides[3 * t + 2])});
    return true;
}

}  // namespace

bool ReadPaintPolygons(const ScriptParams& p, std::vector<PaintPolygon>* out, std::string* error)
{
    const PartFile::Param* nodes = NumberArray(p, "nodes");
    const PartFile::Param* coords = NumberArray(p, "coordinates");
    if (nodes == nullptr || coords == nullptr)
        return Fail(error, "\"nodes\" and \"coordinates\" are not number arrays");
    const size_t n = nodes->numbers.size();
    // A lone zero stands for a part without polygons. This returns before the attribute arrays are
    // looked at, so they need not be there.
    if (n == 1 && nodes->numbers[0] == 0.0)
        return true;
    // A parameter that is not an array counts as one row of one column.
    const size_t columns = coords->IsArray() ? size_t(coords->dim2) : 1;
    const size_t rows = coords->IsArray() ? size_t(coords->dim1) : 1;
    // The order matters: values[0] to values[5] are read by position further down.
    const char* attributes[] = {"retino", "penna", "penna_retino", "sfondo_retino", "mat",
                                "dislivello"};
    std::vector<const PartFile::Param*> values;
    for (const char* name : attributes) {
        const PartFile::Param* a = NumberArray(p, name);
        if (a == nullptr || a->numbers.size() < n)
            return Fail(error, std::string("\"") + name + "\" holds fewer values than polygons");
        values.push_back(a);
    }
    if (rows < n)
        return Fail(error, "\"coordinates\" has fewer rows than \"nodes\" polygons");
    for (size_t j = 0; j < n; ++j) {
        const double count = nodes->numbers[j];
        // Written as a negated test so that a NaN count is refused too. Each point takes three
        // cells, so a row of 12 columns holds at most 4 points.
        if (!(count >= 0.0 && count * 3.0 <= double(columns)))
            return Fail(error, "polygon " + std::to_string(j + 1) + " has more points than its row");
        PaintPolygon polygon;
        std::vector<API_Coord> contour;
        for (size_t k = 0; k < size_t(count); ++k) {
            // Cells lie row after row. With 12 columns, the third point (k = 2) of the second
            // polygon (j = 1) starts at cell 18.
            const double* cell = &coords->numbers[j * columns + 3 * k];
            if (!std::isfinite(cell[0]) || !std::isfinite(cell[1]))
                return Fail(error, "polygon " + std::to_string(j + 1) + " has a point not finite");
            contour.push_back({cell[0], cell[1]});
            // The last point ends its contour whatever its code, so a row without a final -1 still
            // closes.
            if (cell[2] == -1.0 || k + 1 == size_t(count)) {
                // Contours are kept closed: the last point repeats the first.
                if (contour.front().x != contour.back().x || contour.front().y != contour.back().y)
                    contour.push_back(contour.front());
                // A triangle has four points once closed; anything shorter encloses no area and is
                // dropped.
                if (contour.size() >= 4)
                    polygon.contours.push_back(contour);
                contour.clear();
            }
        }
        polygon.fill = Int16(values[0]->numbers[j]);
        polygon.pen = Int16(values[1]->numbers[j]);
        polygon.fillPen = Int16(values[2]->numbers[j]);
        polygon.backgroundPen = Int16(values[3]->numbers[j]);
        polygon.material = Int16(values[4]->numbers[j]);
        polygon.levelDifference = values[5]->numbers[j];
        if (!std::isfinite(polygon.levelDifference))
            return Fail(error, "polygon " + std::to_string(j + 1) + ": \"dislivello\" not finite");
        // A polygon left without contours is added all the same, so the list keeps step with the
        // rows and Painter3D's messages name the right polygon. Both painters pass over it.
        out->push_back(std::move(polygon));
    }
    return true;
}

bool DrapePolygon(const PaintPolygon& polygon,
                  const std::vector<std::array<API_Coord3D, 3>>& ground, double lift,
                  ModelBody* out)
{
    if (polygon.contours.empty())
        return true;
    std::vector<std::array<API_Coord, 3>> pieces;
    if (!PolygonTriangles(polygon, &pieces))
        return false;
    // The ground boxes are worked out once, since every piece is compared with all of them.
    std::vector<Box2> boxes;
    for (const auto& t : ground)
        boxes.push_back(BoxOf(t[0], t[1], t[2]));
    for (const auto& piece : pieces) {
        const Box2 box = BoxOf(piece[0], piece[1], piece[2]);
        for (size_t g = 0; g < ground.size(); ++g) {
            if (!box.Meets(boxes[g]))
                continue;
            const auto& t = ground[g];
            const API_Coord a{t[0].x, t[0].y}, b{t[1].x, t[1].y}, c{t[2].x, t[2].y};
            // Clipping takes the inside to be on the left of each side, and HeightIn divides by
            // this area, so clockwise and upright triangles have to go before either step.
            if (!(Cross(a, b, c) > 0.0))
                continue;
            std::vector<API_Coord> clipped(piece.begin(), piece.end());
            // Cutting by the three sides in turn leaves the overlap of the two triangles. It stays
            // convex, which the fan below relies on.
            clipped = ClipBySide(clipped, a, b);
            clipped = ClipBySide(clipped, b, c);
            clipped = ClipBySide(clipped, c, a);
            if (clipped.size() < 3)
                continue;
            // Indices count from the vertices already in out. Every clipped piece brings its own
            // vertices, so neighbouring pieces do not share any.
            const UInt32 base = UInt32(out->vertices.size());
            for (const API_Coord& q : clipped)
                out->vertices.push_back({q.x, q.y, HeightIn(t, q) + lift});
            for (UInt32 i = 1; i + 1 < clipped.size(); ++i) {
                // Skips fan triangles without area, such as those from a repeated point. A clipped
                // piece of five corners gives at most three triangles.
                if (!(Cross(clipped[0], clipped[i], clipped[i + 1]) > 0.0))
                    continue;
                out->top.push_back({base, base + i, base + i + 1});
                out->topMaterials.push_back(polygon.material);
            }
        }
    }
    return true;
}

bool Painter2D(const PartContext& context, Drawing2D* out, std::string* error)
{
    std::vector<PaintPolygon> polygons;
    if (!ReadPaintPolygons(context.params, &polygons, error))
        return false;
    // The arrays are read before this switch is looked at, so damaged ones are reported even when
    // the drawing is turned off. A missing parameter counts as on.
    if (context.params.Number("show_2d", 1.0) == 0.0)
        return true;
    for (const PaintPolygon& polygon : polygons) {
        if (polygon.contours.empty())
            continue;
        Prim2D fill;
        fill.kind = Prim2D::Kind::Fill;
        fill.pen = polygon.fillPen;
        fill.fillType = polygon.fill;
        fill.backgroundPen = polygon.backgroundPen;
        fill.contourPen = polygon.pen;
        // All contours go into one point list, with the running end of each beside it: contours of
        // 5 and 4 points give ends 5 and 9.
        for (const auto& contour : polygon.contours) {
            fill.points.insert(fill.points.end(), contour.begin(), contour.end());
            fill.contourEnds.push_back(UInt32(fill.points.size()));
        }
        out->prims.push_back(std::move(fill));
    }
    return true;
}

bool Painter3D(const PartContext& context, PartModel* out, std::string* error)
{
    const ScriptParams& p = context.params;
    std::vector<PaintPolygon> polygons;
    if (!ReadPaintPolygons(p, &polygons, error))
        return false;
    if (p.Text("macro_name").empty() || polygons.empty())
        return true;
    std::shared_ptr<const PartModel> model;
    // The terrain is modelled with its own defaults, except for those of these three parameters
    // that the caller holds as numbers.
    if (!CallMacro(context, p.Text("macro_name"), {"A", "B", "ZZYZX"}, &model, error))
        return false;
    std::vector<std::array<API_Coord3D, 3>> ground;
    // Top triangles alone serve as ground; walls and bottoms take no paint.
    for (const ModelBody& body : model->bodies)
        for (const auto& t : body.top)
            ground.push_back({body.vertices[t[0]], body.vertices[t[1]], body.vertices[t[2]]});
    const double offset = p.Number("offset_Z");
    for (size_t k = 0; k < polygons.size(); ++k) {
        ModelBody patch;
        if (!DrapePolygon(polygons[k], ground, offset + polygons[k].levelDifference, &patch))
            return Fail(error, "polygon " + std::to_string(k + 1) + " cannot be triangulated");
        // A polygon lying wholly beside the terrain gives no triangles and so adds no body; that
        // is not an error.
        if (!patch.top.empty())
            out->bodies.push_back(std::move(patch));
    }
    return true;
}

}  // namespace StandIn
