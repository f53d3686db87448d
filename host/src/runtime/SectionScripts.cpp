// host/src/runtime/SectionScripts.cpp - the road section's profile drawing.
//
// In the part's frame, one profile per shown side ("left_section", "right_section"): the left
// one with its base line at y 0, the right one below it. Along a profile x is the chainage, the
// cumulative plan distance along the side's rows, and y the height above "livello_minimo"; a
// flipped side ("flip_left", "flip_right") runs from right to left. Each profile draws, in this
// order: the design line through the side list's rows ("perimetro_base_SX/DX": x, y, code, z;
// start to end) as one polyline of pen "penna_rette"; the ground line through the edge list's
// points ("road_SX" start to end, "road_DX" end to start: x, y, z) as one polyline of pen
// "penna_terreno"; the segments next to an arc's middle row again as lines of pen
// "penna_curve"; a divider at each row (pen "penna_divisori", line type "tlinea_divisore") from
// the bottom of the text bands up to the design line; the grid, the base line and the two bands'
// lines over the length (pen "penna_linee", line type "tlinea_rette"); and per row its design height and its chainage ("%.2f", turned upright, size
// "size", pen "font_pen"). With "mostra_strada" 1 the two sides are drawn in plan as well (pen
// "penna_rette"), after the profiles.
#include "SectionScripts.h"
#include "EarthworkSolids.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace StandIn {

namespace {

struct ProfilePoint {
    double chainage = 0.0, z = 0.0;
    bool curved = false;  // the row is an arc's middle point
};

struct SideLists {
    std::vector<API_Coord> plan;
    std::vector<ProfilePoint> design, ground;
};

// The rows of an n x columns number array (columns at least least); false when it is not one.
bool Rows(const ScriptParams& p, const char* name, size_t least, std::vector<const double*>* rows,
          std::string* error)
{
    const PartFile::Param* param = p.Find(name);
    if (param == nullptr || param->IsText() || param->dim1 < 0 || size_t(param->dim2) < least ||
        param->numbers.size() != param->CellCount())
        return earthwork::Failure(error, std::string("\"") + name + "\" is not an n x " +
                                             std::to_string(least) + " number array");
    rows->clear();
    for (size_t r = 0; r < size_t(param->dim1); ++r) {
        const double* cell = &param->numbers[r * size_t(param->dim2)];
        for (size_t c = 0; c < least; ++c)
            if (!std::isfinite(cell[c]))
                return earthwork::Failure(error, std::string("\"") + name + "\": row " +
                                                     std::to_string(r + 1) + " is not finite");
        rows->push_back(cell);
    }
    return true;
}

bool ReadSide(const ScriptParams& p, bool left, SideLists* side, std::string* error)
{
    std::vector<const double*> rows, edge;
    if (!Rows(p, left ? "perimetro_base_SX" : "perimetro_base_DX", 4, &rows, error) ||
        !Rows(p, left ? "road_SX" : "road_DX", 3, &edge, error))
        return false;
    if (!left)
        std::reverse(edge.begin(), edge.end());
    *side = {};
    double s = 0.0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const API_Coord at{rows[i][0], rows[i][1]};
        if (i > 0)
            s += std::hypot(at.x - side->plan.back().x, at.y - side->plan.back().y);
        side->plan.push_back(at);
        side->design.push_back({s, rows[i][3], rows[i][2] == 2.0});
    }
    s = 0.0;
    for (size_t i = 0; i < edge.size(); ++i) {
        if (i > 0)
            s += std::hypot(edge[i][0] - edge[i - 1][0], edge[i][1] - edge[i - 1][1]);
        side->ground.push_back({s, edge[i][2], false});
    }
    return true;
}

Int16 Pen(const ScriptParams& p, const char* name) { return Int16(p.Number(name)); }
Int16 LineType(const ScriptParams& p, const char* name) { return Int16(p.Number(name)); }

void AddLine(Int16 pen, API_Coord a, API_Coord b, Drawing2D* out, Int16 lineType = 0)
{
    Prim2D line;
    line.kind = Prim2D::Kind::Line;
    line.pen = pen;
    line.lineType = lineType;
    line.points = {a, b};
    out->prims.push_back(std::move(line));
}

void AddText(const ScriptParams& p, API_Coord at, double value, Drawing2D* out)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.2f", value);
    Prim2D prim;
    prim.kind = Prim2D::Kind::Text;
    prim.pen = Pen(p, "font_pen");
    prim.points = {at};
    prim.text.assign(text, text + std::char_traits<char>::length(text));
    prim.size = p.Number("size");
    prim.angle = std::numbers::pi / 2.0;
    out->prims.push_back(std::move(prim));
}

double Highest(const SideLists& side, double bottom)
{
    double top = 0.0;
    for (const auto* list : {&side.design, &side.ground})
        for (const ProfilePoint& q : *list)
            top = std::max(top, q.z - bottom);
    return top;
}

// One side's profile with its base line at y = base.
void DrawProfile(const ScriptParams& p, const SideLists& side, bool flipped, double base,
                 double band, Drawing2D* out)
{
    const double bottom = p.Number("livello_minimo");
    const double length = side.design.empty() ? 0.0 : side.design.back().chainage;
    const auto at = [&](const ProfilePoint& q) {
        return API_Coord{flipped ? length - q.chainage : q.chainage, base + q.z - bottom};
    };
    for (const auto& [list, pen] : {std::pair{&side.design, Pen(p, "penna_rette")},
                                    std::pair{&side.ground, Pen(p, "penna_terreno")}}) {
        Prim2D line;
        line.kind = Prim2D::Kind::PolyLine;
        line.pen = pen;
        for (const ProfilePoint& q : *list)
            line.points.push_back(at(q));
        out->prims.push_back(std::move(line));
    }
    for (size_t i = 1; i + 1 < side.design.size(); ++i)
        if (side.design[i].curved) {
            AddLine(Pen(p, "penna_curve"), at(side.design[i - 1]), at(side.design[i]), out);
            AddLine(Pen(p, "penna_curve"), at(side.design[i]), at(side.design[i + 1]), out);
        }
    for (const ProfilePoint& q : side.design) {
        const API_Coord top = at(q);
        AddLine(Pen(p, "penna_divisori"), {top.x, base - 2.0 * band}, top, out,
                LineType(p, "tlinea_divisore"));
    }
    for (int k = 0; k < 3; ++k)
        AddLine(Pen(p, "penna_linee"), {0.0, base - k * band}, {length, base - k * band}, out,
                LineType(p, "tlinea_rette"));
    for (const ProfilePoint& q : side.design) {
        const double x = at(q).x;
        AddText(p, {x, base - 0.9 * band}, q.z, out);
        AddText(p, {x, base - 1.9 * band}, q.chainage, out);
    }
}

}  // namespace

bool RoadSection2D(const PartContext& context, Drawing2D* out, std::string* error)
{
    const ScriptParams& p = context.params;
    SideLists left, right;
    const bool showLeft = p.Number("left_section") != 0.0;
    const bool showRight = p.Number("right_section") != 0.0;
    if ((showLeft || p.Number("mostra_strada") != 0.0) && !ReadSide(p, true, &left, error))
        return false;
    if ((showRight || p.Number("mostra_strada") != 0.0) && !ReadSide(p, false, &right, error))
        return false;
    // Text bands a little taller than the texts are long at 1:100.
    const double band = std::max(1.0, p.Number("size"));
    const double bottom = p.Number("livello_minimo");
    if (showLeft)
        DrawProfile(p, left, p.Number("flip_left") != 0.0, 0.0, band, out);
    if (showRight) {
        const double base = showLeft ? -(Highest(right, bottom) + 3.0 * band) : 0.0;
        DrawProfile(p, right, p.Number("flip_right") != 0.0, base, band, out);
    }
    if (p.Number("mostra_strada") != 0.0)
        for (const SideLists* side : {&left, &right})
            for (size_t i = 1; i < side->plan.size(); ++i)
                AddLine(Pen(p, "penna_rette"), side->plan[i - 1], side->plan[i], out);
    return true;
}

}  // namespace StandIn
