// host/src/runtime/NativeScripts.cpp - the stand-in's routines that stand for the add-on's part scripts.
//
// A part of library/ names its routine in a script section ("NATIVE contour_lines"); the
// routine sees what a script would: the part's parameters and the models of the macros it
// calls.
//
// contour_lines (GX3_CONTOURLINES): the contour lines of the top surface of the frozen terrain
// model named by "macro_name", called with the object's A, B and ZZYZX, at every level from
// "quota_minima" to "quota_massima" by "passo", in the object's own coordinates. Drawn only
// when "contour_line" is 1: in plan when "flag_2d" is not 0, as polylines (closed where the
// level closes), in 3D when "flag_3d" is not 0, as lines at their levels. With
// "main_secondary" on, every "passo_main"-th level counted from the first (the first included)
// is a main line drawn with pen "penna_1"; the others, and all lines without main lines, with
// pen "penna_2". In plan, whatever the mode, the volumes in "quantita" (per row the cut and the
// fill in m3) and "identificatori" (per row the earthwork's ID and the terrain's ID) as a table
// of texts to the right of the A x B box, its top at B: a header row ("Earthwork", "Terrain",
// "Cut m3", "Fill m3"), a row per entry, a "Total" row; an entry of zeros and empty texts (an
// empty list is written as one) is left out, and without entries no table is drawn. Texts are
// 2.5 mm high with the object's pen, volumes with two decimals. An empty "macro_name" (a copy
// the add-on is deleting) draws nothing; the gradient and slope modes ("gradiente",
// "scarpate") are not drawn.
//
// slope_range (GX4_SLOPE_RANGE): the slope classes of the polygons in "XYZ_mask" (row k holds
// the k-th point of every polygon, three columns each), "indici" (their point counts) and
// "slopes" (their slope angles in radians), in the object's own coordinates. A polygon falls
// in class k (1 to 7) when its slope in percent, 100 tan(angle), is above bound k - 1 and at
// most bound k ("P_range_1" to "P_range_6", within 1e-9 %; class 1 has no lower bound, class
// 7 no upper one). In plan, when "mostra_2D" is not 0: each polygon filled with its class's pen
// ("color_1" to "color_7"), and the legend to the right of the polygons: "text_A" to "text_C",
// then per class a swatch and "LOW - HIGH %: AREA m2" (classes without area only with
// "mostra_zeri"), texts of "size" millimetres with "penna_testo", framed with "penna_frame".
// In 3D, when "mostra_3D" is not 0: the polygons raised by "alzatore", coloured by class.
// Arrays whose sizes do not agree, a point count beyond the mask's rows or values that are
// not finite fail the script.
#include "Contours.h"
#include "PartRuntime.h"
#include "PlateauScripts.h"
#include "RoadScripts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace StandIn {

namespace {

constexpr size_t kMaxContourLevels = 100000;

struct ContourSet {
    std::vector<double> levels;
    std::vector<ContourLine> lines;
};

// The contour lines the parameters ask for; none when they ask for none in this view.
bool ComputeContours(const PartContext& context, const char* viewSwitch, ContourSet* set,
                     std::string* error)
{
    const ScriptParams& p = context.params;
    if (p.Number("contour_line") != 1.0 || p.Number(viewSwitch, 1.0) == 0.0)
        return true;
    const std::u16string macro = p.Text("macro_name");
    if (macro.empty())
        return true;
    if (!ContourLevels(p.Number("quota_minima"), p.Number("quota_massima"), p.Number("passo"),
                       kMaxContourLevels, &set->levels)) {
        *error = "contour levels from " + std::to_string(p.Number("quota_minima")) + " to " +
                 std::to_string(p.Number("quota_massima")) + " by " +
                 std::to_string(p.Number("passo")) + " are not " +
                 std::to_string(kMaxContourLevels) + " or fewer finite levels";
        return false;
    }
    std::shared_ptr<const PartModel> model;
    if (!CallMacro(context, macro, {"A", "B", "ZZYZX"}, &model, error))
        return false;
    // The bodies' top surfaces as one surface; bodies share no vertex.
    std::vector<API_Coord3D> vertices;
    std::vector<std::array<UInt32, 3>> triangles;
    for (const ModelBody& body : model->bodies) {
        const UInt32 base = UInt32(vertices.size());
        vertices.insert(vertices.end(), body.vertices.begin(), body.vertices.end());
        for (const auto& t : body.top)
            triangles.push_back({base + t[0], base + t[1], base + t[2]});
    }
    ContourSurface surface;
    surface.vertices = vertices.data();
    surface.vertexCount = vertices.size();
    surface.triangles = triangles.data();
    surface.triangleCount = triangles.size();
    set->lines = ContourLines(surface, set->levels);
    return true;
}

Int16 PenOf(const ScriptParams& p, size_t level)
{
    const double step = p.Number("passo_main");
    const bool main = p.Number("main_secondary") != 0.0 && step >= 1.0 &&
                      std::fmod(double(level), std::floor(step)) == 0.0;
    return Int16(p.Number(main ? "penna_1" : "penna_2"));
}

std::u16string Ascii(const std::string& text) { return std::u16string(text.begin(), text.end()); }

constexpr double kListTextSize = 2.5;  // mm
constexpr double kPlanScale = 100.0;   // texts: paper millimetres at 1:100

std::string Volume(double v)
{
    char text[48];
    std::snprintf(text, sizeof(text), "%.2f", v);
    return text;
}

// The volume table; false with *error when "quantita" is not an n x 2 array of finite values.
bool VolumeList(const ScriptParams& p, Drawing2D* out, std::string* error)
{
    const PartFile::Param* volumes = p.Find("quantita");
    if (volumes == nullptr)
        return true;
    if (volumes->IsText() || volumes->dim2 != 2 || volumes->dim1 < 0 ||
        volumes->numbers.size() != volumes->CellCount()) {
        *error = "\"quantita\" is not an n x 2 number array";
        return false;
    }
    const PartFile::Param* names = p.Find("identificatori");
    const auto name = [&](size_t cell) {
        return names != nullptr && names->IsText() && cell < names->texts.size()
                   ? names->texts[cell]
                   : std::u16string();
    };
    std::vector<std::array<std::u16string, 4>> rows = {
        {u"Earthwork", u"Terrain", u"Cut m3", u"Fill m3"}};
    double cut = 0.0, fill = 0.0;
    for (size_t r = 0; r < size_t(volumes->dim1); ++r) {
        const double c = volumes->numbers[2 * r], f = volumes->numbers[2 * r + 1];
        if (!std::isfinite(c) || !std::isfinite(f)) {
            *error = "\"quantita\" row " + std::to_string(r + 1) + " is not finite";
            return false;
        }
        if (c == 0.0 && f == 0.0 && name(2 * r).empty() && name(2 * r + 1).empty())
            continue;
        rows.push_back({name(2 * r), name(2 * r + 1), Ascii(Volume(c)), Ascii(Volume(f))});
        cut += c;
        fill += f;
    }
    if (rows.size() == 1)
        return true;
    rows.push_back({u"Total", u"", Ascii(Volume(cut)), Ascii(Volume(fill))});
    // Columns as wide as their longest text (characters about 0.6 of the height) and a gap.
    const double height = kListTextSize * kPlanScale / 1000.0;
    double widths[4] = {};
    for (const auto& row : rows)
        for (size_t k = 0; k < 4; ++k)
            widths[k] = std::max(widths[k], 0.6 * height * double(row[k].size()) + 2.0 * height);
    const double line = 2.0 * height;
    double y = p.Number("B");
    for (const auto& row : rows) {
        y -= line;
        double x = p.Number("A") + line;
        for (size_t k = 0; k < 4; ++k) {
            if (!row[k].empty()) {
                Prim2D text;
                text.kind = Prim2D::Kind::Text;
                text.size = kListTextSize;
                text.text = row[k];
                text.points = {{x, y}};
                out->prims.push_back(std::move(text));
            }
            x += widths[k];
        }
    }
    return true;
}

bool ContourLines2D(const PartContext& context, Drawing2D* out, std::string* error)
{
    ContourSet set;
    if (!ComputeContours(context, "flag_2d", &set, error))
        return false;
    out->prims.reserve(set.lines.size());
    for (ContourLine& line : set.lines) {
        Prim2D prim;
        prim.kind = Prim2D::Kind::PolyLine;
        prim.pen = PenOf(context.params, line.level);
        prim.points = std::move(line.points);
        out->prims.push_back(std::move(prim));
    }
    return context.params.Text("macro_name").empty() || VolumeList(context.params, out, error);
}

bool ContourLines3D(const PartContext& context, PartModel* out, std::string* error)
{
    ContourSet set;
    if (!ComputeContours(context, "flag_3d", &set, error))
        return false;
    if (set.lines.empty())
        return true;
    ModelBody body;
    for (const ContourLine& line : set.lines) {
        const double z = set.levels[line.level];
        const UInt32 first = UInt32(body.vertices.size());
        const size_t n = line.points.size() - (line.closed ? 1 : 0);
        for (size_t i = 0; i < n; ++i)
            body.vertices.push_back({line.points[i].x, line.points[i].y, z});
        for (size_t i = 0; i + 1 < n; ++i)
            body.edges.push_back({first + UInt32(i), first + UInt32(i + 1)});
        if (line.closed)
            body.edges.push_back({first + UInt32(n - 1), first});
    }
    out->bodies.push_back(std::move(body));
    return true;
}

// --- slope ranges ---------------------------------------------------------------------------

constexpr double kOnBound = 1e-9;  // percent

struct SlopeClassPolygon {
    std::vector<API_Coord3D> points;  // closed: the last repeats the first
    int slopeClass = 0;               // 0 to 6
};

// The array parameter's cells, checked against its dimensions.
bool ArrayCells(const ScriptParams& p, const char* name, size_t rows, size_t columns,
                const std::vector<double>** cells, std::string* error)
{
    const PartFile::Param* param = p.Find(name);
    if (param == nullptr || param->IsText() || param->numbers.size() != param->CellCount() ||
        size_t(std::max(param->dim1, 0)) != rows || size_t(std::max(param->dim2, 1)) != columns) {
        *error = std::string("\"") + name + "\" is not a " + std::to_string(rows) + " x " +
                 std::to_string(columns) + " number array";
        return false;
    }
    *cells = &param->numbers;
    return true;
}

// The polygons with their classes; false with *error when the arrays do not agree.
bool SlopeClassPolygons(const ScriptParams& p, std::vector<SlopeClassPolygon>* out,
                        std::string* error)
{
    const PartFile::Param* counts = p.Find("indici");
    if (counts == nullptr || counts->IsText()) {
        *error = "\"indici\" is missing";
        return false;
    }
    const size_t n = size_t(std::max(counts->dim1, 0));
    const PartFile::Param* mask = p.Find("XYZ_mask");
    const size_t rows = mask == nullptr ? 0 : size_t(std::max(mask->dim1, 0));
    const std::vector<double>* countCells = nullptr;
    const std::vector<double>* slopeCells = nullptr;
    const std::vector<double>* maskCells = nullptr;
    if (!ArrayCells(p, "indici", n, 1, &countCells, error) ||
        !ArrayCells(p, "slopes", n, 1, &slopeCells, error) ||
        !ArrayCells(p, "XYZ_mask", rows, 3 * n, &maskCells, error))
        return false;
    double bounds[6];
    for (int k = 0; k < 6; ++k)
        bounds[k] = p.Number("P_range_" + std::to_string(k + 1));
    out->resize(n);
    for (size_t i = 0; i < n; ++i) {
        const double count = (*countCells)[i];
        const double slope = (*slopeCells)[i];
        if (!(count >= 0.0 && count <= double(rows) && count == std::floor(count)) ||
            !std::isfinite(slope)) {
            char text[96];
            std::snprintf(text, sizeof(text), "polygon %zu has %g points of at most %zu, slope %g",
                          i + 1, count, rows, slope);
            *error = text;
            return false;
        }
        SlopeClassPolygon& polygon = (*out)[i];
        // Within 1e-9 % of a bound counts as on it: a plane laid at a bound's slope stays in
        // the class below whatever its polygons' rounding.
        const double percent = 100.0 * std::tan(std::fabs(slope));
        polygon.slopeClass = int(std::find_if(bounds, bounds + 6, [&](double b) {
                                     return percent <= b + kOnBound;
                                 }) - bounds);
        for (size_t k = 0; k < size_t(count); ++k) {
            const double* cell = maskCells->data() + k * 3 * n + 3 * i;
            if (!std::isfinite(cell[0]) || !std::isfinite(cell[1]) || !std::isfinite(cell[2])) {
                *error = "polygon " + std::to_string(i + 1) + " has a point that is not finite";
                return false;
            }
            polygon.points.push_back({cell[0], cell[1], cell[2]});
        }
    }
    return true;
}

double PlanArea(const std::vector<API_Coord3D>& points)
{
    double twice = 0.0;
    for (size_t k = 1; k < points.size(); ++k) {
        const API_Coord3D& a = points[k - 1];
        const API_Coord3D& b = points[k];
        twice += (a.x - points[0].x) * (b.y - points[0].y) - (b.x - points[0].x) * (a.y - points[0].y);
    }
    return std::fabs(twice) / 2.0;
}

Int16 ClassPen(const ScriptParams& p, int slopeClass)
{
    return Int16(p.Number("color_" + std::to_string(slopeClass + 1)));
}

std::string ClassLabel(const ScriptParams& p, int slopeClass)
{
    const auto bound = [&](int k) {
        char text[32];
        std::snprintf(text, sizeof(text), "%g", p.Number("P_range_" + std::to_string(k)));
        return std::string(text);
    };
    if (slopeClass == 0)
        return "<= " + bound(1) + " %";
    if (slopeClass == 6)
        return "> " + bound(6) + " %";
    return bound(slopeClass) + " - " + bound(slopeClass + 1) + " %";
}

bool SlopeRange2D(const PartContext& context, Drawing2D* out, std::string* error)
{
    const ScriptParams& p = context.params;
    if (p.Number("mostra_2D", 1.0) == 0.0)
        return true;
    std::vector<SlopeClassPolygon> polygons;
    if (!SlopeClassPolygons(p, &polygons, error))
        return false;
    double area[7] = {};
    double minX = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
    for (const SlopeClassPolygon& polygon : polygons) {
        if (polygon.points.size() < 4)
            continue;
        Prim2D fill;
        fill.kind = Prim2D::Kind::Fill;
        fill.pen = ClassPen(p, polygon.slopeClass);
        for (const API_Coord3D& c : polygon.points) {
            fill.points.push_back({c.x, c.y});
            minX = std::min(minX, c.x);
            maxX = std::max(maxX, c.x);
            maxY = std::max(maxY, c.y);
        }
        area[polygon.slopeClass] += PlanArea(polygon.points);
        out->prims.push_back(std::move(fill));
    }
    if (maxX < minX)
        return true;
    // The legend: a line is twice the text height, texts of size mm at 1:100.
    const double size = p.Number("size", 2.5);
    const double line = 2.0 * size / 10.0;
    const double left = maxX + line;
    double y = maxY;
    const Int16 textPen = Int16(p.Number("penna_testo", 1.0));
    const auto text = [&](double x, const std::u16string& content) {
        Prim2D t;
        t.kind = Prim2D::Kind::Text;
        t.pen = textPen;
        t.size = size;
        t.text = content;
        t.points = {{x, y}};
        out->prims.push_back(std::move(t));
    };
    for (const char* name : {"text_A", "text_B", "text_C"})
        if (const std::u16string header = p.Text(name); !header.empty()) {
            y -= line;
            text(left, header);
        }
    for (int k = 0; k < 7; ++k) {
        if (area[k] == 0.0 && p.Number("mostra_zeri") == 0.0)
            continue;
        y -= line;
        Prim2D swatch;
        swatch.kind = Prim2D::Kind::Fill;
        swatch.pen = ClassPen(p, k);
        const double h = 0.8 * line;
        swatch.points = {{left, y}, {left + h, y}, {left + h, y + h}, {left, y + h}, {left, y}};
        out->prims.push_back(std::move(swatch));
        char figure[48];
        std::snprintf(figure, sizeof(figure), ": %.2f m2", area[k]);
        text(left + 1.5 * line, Ascii(ClassLabel(p, k) + figure));
    }
    Prim2D frame;
    frame.kind = Prim2D::Kind::PolyLine;
    frame.pen = Int16(p.Number("penna_frame", 1.0));
    const double right = left + 12.0 * line;
    const double bottom = y - 0.5 * line;
    frame.points = {{left - 0.5 * line, maxY}, {right, maxY}, {right, bottom},
                    {left - 0.5 * line, bottom}, {left - 0.5 * line, maxY}};
    out->prims.push_back(std::move(frame));
    return true;
}

bool SlopeRange3D(const PartContext& context, PartModel* out, std::string* error)
{
    const ScriptParams& p = context.params;
    if (p.Number("mostra_3D") == 0.0)
        return true;
    std::vector<SlopeClassPolygon> polygons;
    if (!SlopeClassPolygons(p, &polygons, error))
        return false;
    const double lift = p.Number("alzatore");
    ModelBody body;
    for (const SlopeClassPolygon& polygon : polygons) {
        if (polygon.points.size() < 4)
            continue;
        for (size_t k = 0; k + 1 < polygon.points.size(); ++k) {
            const API_Coord3D& c = polygon.points[k];
            body.corners.push_back(UInt32(body.vertices.size()));
            body.vertices.push_back({c.x, c.y, c.z + lift});
        }
        body.polygonEnds.push_back(UInt32(body.corners.size()));
        body.polygonMaterials.push_back(ClassPen(p, polygon.slopeClass));
    }
    if (!body.Empty())
        out->bodies.push_back(std::move(body));
    return true;
}

constexpr NativeScript kNatives[] = {
    {"contour_lines", ContourLines2D, ContourLines3D},
    {"slope_range", SlopeRange2D, SlopeRange3D},
    {"plateau", Plateau2D, Plateau3D},
    {"sloped_plateau", Plateau2D, SlopedPlateau3D},
    {"road", Road2D, Road3D},
    {"sidewalk", Road2D, Sidewalk3D},
};

}  // namespace

const NativeScript* FindNativeScript(std::string_view name)
{
    for (const NativeScript& native : kNatives)
        if (name == native.name)
            return &native;
    return nullptr;
}

}  // namespace StandIn
