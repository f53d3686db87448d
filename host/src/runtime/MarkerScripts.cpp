// host/src/runtime/MarkerScripts.cpp - the markers' plan symbols.
//
// level_marker (GX3_LEVEL_MARKER): with "matrice" 0 one node at the object's origin showing
// "livello_singolo"; otherwise a node per cell of "livello" (rows by columns), node (c, r) at
// (c "passo_X", r "passo_Y") in the object's frame, showing the cell; cells of -9999999999.0
// draw nothing. point_marker (GX3_POINT_MARKER): a node per row of "coordinates" (x, y, z),
// showing the row's height, "codice" and "commenti" cells as "show_level", "show_code" and
// "show_comment" say. A single level marker also shows its "codice" and "commenti" when asked.
//
// A node is the symbol of "tipo" (1 plus, 2 cross, 3 circle, 4 square, 5 triangle, 6 diamond,
// 7 circle with a plus, 8 and any other square with a cross) of "marker_size" paper millimetres
// at 1:100 in pen "penna_marker", drawn only while "Marker_Active" is not 0; then its texts one
// below the other, right of and above the node: heights "%.2f", texts of "size" millimetres in
// pen "penna_testo" turned by "angolo_testo". Arrays whose sizes do not agree with their
// counts, or heights that are not finite, fail the script.
#include "MarkerScripts.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace StandIn {

namespace {

constexpr double kPaperToModel = 100.0 / 1000.0;  // millimetres at 1:100 to metres
constexpr double kNoHeight = -9999999999.0;
constexpr int kCircleSides = 16;

struct Style {
    int type = 3;
    double half = 0.15;
    Int16 markerPen = 1, textPen = 1;
    double textSize = 2.5, angle = 0.0;
    bool active = true;
};

Style ReadStyle(const ScriptParams& p)
{
    Style s;
    s.type = int(p.Number("tipo", 3.0));
    s.half = p.Number("marker_size", 3.0) * kPaperToModel / 2.0;
    s.markerPen = Int16(p.Number("penna_marker", 1.0));
    s.textPen = Int16(p.Number("penna_testo", 1.0));
    s.textSize = p.Number("size", 2.5);
    s.angle = p.Number("angolo_testo");
    s.active = p.Number("Marker_Active", 1.0) != 0.0;
    return s;
}

void AddPolyline(Int16 pen, std::vector<API_Coord> points, Drawing2D* out)
{
    Prim2D line;
    line.kind = points.size() == 2 ? Prim2D::Kind::Line : Prim2D::Kind::PolyLine;
    line.pen = pen;
    line.points = std::move(points);
    out->prims.push_back(std::move(line));
}

void AddRing(Int16 pen, API_Coord c, double h, int sides, double turn, Drawing2D* out)
{
    std::vector<API_Coord> ring;
    for (int k = 0; k <= sides; ++k) {
        const double a = turn + 2.0 * std::numbers::pi * (k % sides) / sides;
        ring.push_back({c.x + h * std::cos(a), c.y + h * std::sin(a)});
    }
    AddPolyline(pen, std::move(ring), out);
}

void AddSymbol(const Style& s, API_Coord c, Drawing2D* out)
{
    const double h = s.half;
    const auto plus = [&] {
        AddPolyline(s.markerPen, {{c.x - h, c.y}, {c.x + h, c.y}}, out);
        AddPolyline(s.markerPen, {{c.x, c.y - h}, {c.x, c.y + h}}, out);
    };
    const auto cross = [&] {
        AddPolyline(s.markerPen, {{c.x - h, c.y - h}, {c.x + h, c.y + h}}, out);
        AddPolyline(s.markerPen, {{c.x - h, c.y + h}, {c.x + h, c.y - h}}, out);
    };
    const double quarter = std::numbers::pi / 4.0;
    switch (s.type) {
    case 1: plus(); break;
    case 2: cross(); break;
    case 3: AddRing(s.markerPen, c, h, kCircleSides, 0.0, out); break;
    case 4: AddRing(s.markerPen, c, h * std::numbers::sqrt2, 4, quarter, out); break;
    case 5: AddRing(s.markerPen, c, h, 3, std::numbers::pi / 2.0, out); break;
    case 6: AddRing(s.markerPen, c, h, 4, 0.0, out); break;
    case 7:
        AddRing(s.markerPen, c, h, kCircleSides, 0.0, out);
        plus();
        break;
    default:
        AddRing(s.markerPen, c, h * std::numbers::sqrt2, 4, quarter, out);
        cross();
        break;
    }
}

std::u16string HeightText(double z)
{
    char text[48];
    std::snprintf(text, sizeof(text), "%.2f", z);
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

// The node's symbol and its texts, the first line beside the symbol's upper right corner.
void AddNode(const Style& s, API_Coord c, const std::vector<std::u16string>& lines, Drawing2D* out)
{
    if (s.active)
        AddSymbol(s, c, out);
    const double line = s.textSize * kPaperToModel * 1.2;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty())
            continue;
        Prim2D text;
        text.kind = Prim2D::Kind::Text;
        text.pen = s.textPen;
        const double down = double(i) * line;
        text.points = {{c.x + s.half + down * std::sin(s.angle),
                        c.y + s.half - down * std::cos(s.angle)}};
        text.text = lines[i];
        text.size = s.textSize;
        text.angle = s.angle;
        out->prims.push_back(std::move(text));
    }
}

bool Fail(std::string* error, const std::string& text)
{
    *error = text;
    return false;
}

// The cell texts of a text array parameter (a scalar text counts as one cell).
std::vector<std::u16string> TextCells(const ScriptParams& p, const char* name)
{
    const PartFile::Param* param = p.Find(name);
    if (param == nullptr || !param->IsText())
        return {};
    return param->texts;
}

}  // namespace

bool LevelMarker2D(const PartContext& context, Drawing2D* out, std::string* error)
{
    const ScriptParams& p = context.params;
    const Style s = ReadStyle(p);
    if (p.Number("matrice") == 0.0) {
        const double z = p.Number("livello_singolo");
        if (!std::isfinite(z))
            return Fail(error, "\"livello_singolo\" is not finite");
        std::vector<std::u16string> lines = {HeightText(z)};
        if (p.Number("show_code") != 0.0)
            lines.push_back(p.Text("codice"));
        if (p.Number("show_comment") != 0.0)
            lines.push_back(p.Text("commenti"));
        AddNode(s, {0.0, 0.0}, lines, out);
        return true;
    }
    const PartFile::Param* levels = p.Find("livello");
    if (levels == nullptr || levels->IsText() || levels->numbers.size() != levels->CellCount())
        return Fail(error, "\"livello\" is not a number array");
    const size_t rows = levels->IsArray() ? size_t(std::max(levels->dim1, 0)) : 1;
    const size_t columns = levels->IsArray() ? size_t(std::max(levels->dim2, 1)) : 1;
    const double sx = p.Number("passo_X"), sy = p.Number("passo_Y");
    if (!std::isfinite(sx) || !std::isfinite(sy))
        return Fail(error, "the grid steps are not finite");
    for (size_t r = 0; r < rows; ++r)
        for (size_t c = 0; c < columns; ++c) {
            const double z = levels->numbers[r * columns + c];
            if (z == kNoHeight)
                continue;
            if (!std::isfinite(z))
                return Fail(error, "\"livello\" holds a height that is not finite");
            AddNode(s, {double(c) * sx, double(r) * sy}, {HeightText(z)}, out);
        }
    return true;
}

bool PointMarker2D(const PartContext& context, Drawing2D* out, std::string* error)
{
    const ScriptParams& p = context.params;
    const Style s = ReadStyle(p);
    const PartFile::Param* points = p.Find("coordinates");
    if (points == nullptr || points->IsText() || points->dim2 < 3 ||
        points->numbers.size() != points->CellCount())
        return Fail(error, "\"coordinates\" is not an n x 3 number array");
    const std::vector<std::u16string> codes = TextCells(p, "codice");
    const std::vector<std::u16string> comments = TextCells(p, "commenti");
    const size_t n = size_t(points->dim1);
    const size_t width = size_t(points->dim2);
    const bool level = p.Number("show_level") != 0.0, code = p.Number("show_code") != 0.0;
    const bool comment = p.Number("show_comment") != 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double* row = &points->numbers[i * width];
        if (!std::isfinite(row[0]) || !std::isfinite(row[1]) || !std::isfinite(row[2]))
            return Fail(error, "\"coordinates\": row " + std::to_string(i + 1) + " is not finite");
        std::vector<std::u16string> lines;
        if (code && i < codes.size())
            lines.push_back(codes[i]);
        if (level)
            lines.push_back(HeightText(row[2]));
        if (comment && i < comments.size())
            lines.push_back(comments[i]);
        AddNode(s, {row[0], row[1]}, lines, out);
    }
    return true;
}

}  // namespace StandIn
