// host/src/runtime/NativeScripts.cpp - the stand-in's routines that stand for the add-on's part scripts.
//
// A part of library/ names its routine in a script section ("NATIVE contour_lines"); the
// routine sees what a script would: the part's parameters and the models of the macros it
// calls.
//
// contour_lines (GX3_CONTOURLINES): drawings of the top surface of the frozen terrain model
// named by "macro_name", called with the object's A, B and ZZYZX, in the object's own
// coordinates; in plan when "flag_2d" is not 0, in 3D when "flag_3d" is not 0. By mode:
// - "contour_line" 1: the contour lines at every level from "quota_minima" to "quota_massima"
//   by "passo": polylines in plan (closed where the level closes), lines at their levels in 3D.
//   With "main_secondary" on, every "passo_main"-th level counted from the first (the first
//   included) is a main line drawn with pen "penna_1"; the others, and all lines without main
//   lines, with pen "penna_2".
// - "gradiente" not 0: the ground coloured by the depth levels, rising: "quota_min_depth",
//   "quota_media" (with "usa_quota_media"), "quota_media_2" (with "usa_quota_media_2") and
//   "quota_max_depth", with pens "colore_4", "colore_3", "colore_2" and "colore_1". Ground from
//   a level up to the next (the last: up to the top) is filled with the level's pen, ground
//   below the lowest is not; the band borders are drawn with "penna_depth", and a legend gives
//   each band's plan area. In 3D the bands are faces in their pens. Levels that do not rise
//   fail the script.
// - "scarpate" not 0: the slopes, where earthworks' cut and fill slopes lie: every triangle
//   steeper than the last bound of a slope-range object with the defaults of GX4_SLOPE_RANGE
//   (below; its class 7, "> 30 %" by default), filled with that class's pen, and a legend row
//   with their plan area; in 3D those triangles as faces in that pen.
// Modes add up, drawn bands first, then slopes, then lines. "show_section" not 0 puts the
// terrain's surface itself into the object's 3D, so that sections and elevations cut it. In
// plan, whatever the mode, the volumes in "quantita" (per row the cut and the fill in m3) and
// "identificatori" (per row the earthwork's ID and the terrain's ID) as a table of texts to the
// right of the A x B box, its top at B: a header row ("Earthwork", "Terrain", "Cut m3", "Fill
// m3"), a row per entry, a "Total" row; an entry of zeros and empty texts (an empty list is
// written as one) is left out, and without entries no table is drawn. Texts are 2.5 mm high
// with the object's pen, volumes with two decimals. The legends follow below the table. An
// empty "macro_name" (a copy the add-on is deleting) draws nothing.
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
#include "BasinScripts.h"
#include "BuildingScripts.h"
#include "Contours.h"
#include "MarkerScripts.h"
#include "PaintScripts.h"
#include "PartRuntime.h"
#include "PlateauScripts.h"
#include "RoadScripts.h"
#include "WallScripts.h"
#include "RetainingWallScripts.h"
#include "TreeScripts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace StandIn {

namespace {

constexpr size_t kMaxContourLevels = 100000;

// The frozen terrain model's top surface, in the object's own coordinates.
struct TerrainSurface {
    std::shared_ptr<const PartModel> model;
    std::vector<API_Coord3D> vertices;
    std::vector<std::array<UInt32, 3>> triangles;

    ContourSurface View() const
    {
        ContourSurface surface;
        surface.vertices = vertices.data();
        surface.vertexCount = vertices.size();
        surface.triangles = triangles.data();
        surface.triangleCount = triangles.size();
        return surface;
    }
};

bool LoadTerrainSurface(const PartContext& context, TerrainSurface* out, std::string* error)
{
    if (!CallMacro(context, context.params.Text("macro_name"), {"A", "B", "ZZYZX"}, &out->model,
                   error))
        return false;
    // The bodies' top surfaces as one surface; bodies share no vertex.
    for (const ModelBody& body : out->model->bodies) {
        const UInt32 base = UInt32(out->vertices.size());
        out->vertices.insert(out->vertices.end(), body.vertices.begin(), body.vertices.end());
        for (const auto& t : body.top)
            out->triangles.push_back({base + t[0], base + t[1], base + t[2]});
    }
    return true;
}

// The corners of the surface's sound triangles.
std::vector<std::vector<API_Coord3D>> SoundCorners(const TerrainSurface& surface)
{
    std::vector<std::vector<API_Coord3D>> all;
    for (const size_t t : SoundTriangles(surface.View())) {
        const auto& tri = surface.triangles[t];
        all.push_back({surface.vertices[tri[0]], surface.vertices[tri[1]], surface.vertices[tri[2]]});
    }
    return all;
}

// What the object draws in a view: none of it when the view's switch is off or the object is a
// copy the add-on is deleting (no "macro_name").
struct ContourModes {
    bool lines = false;
    bool gradient = false;
    bool slopes = false;

    bool Any() const { return lines || gradient || slopes; }
};

ContourModes ModesOf(const ScriptParams& p, const char* viewSwitch)
{
    ContourModes modes;
    if (p.Number(viewSwitch, 1.0) == 0.0 || p.Text("macro_name").empty())
        return modes;
    modes.lines = p.Number("contour_line") == 1.0;
    modes.gradient = p.Number("gradiente") != 0.0;
    modes.slopes = p.Number("scarpate") != 0.0;
    return modes;
}

std::string Figure(double v)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", v);
    return text;
}

// The contour lines at the object's levels.
bool ContourSet(const ScriptParams& p, const TerrainSurface& surface, std::vector<double>* levels,
                std::vector<ContourLine>* lines, std::string* error)
{
    if (!ContourLevels(p.Number("quota_minima"), p.Number("quota_massima"), p.Number("passo"),
                       kMaxContourLevels, levels)) {
        *error = "contour levels from " + Figure(p.Number("quota_minima")) + " to " +
                 Figure(p.Number("quota_massima")) + " by " + Figure(p.Number("passo")) +
                 " are not " + std::to_string(kMaxContourLevels) + " or fewer finite levels";
        return false;
    }
    *lines = ContourLines(surface.View(), *levels);
    return true;
}

Int16 PenOf(const ScriptParams& p, size_t level)
{
    const double step = p.Number("passo_main");
    const bool main = p.Number("main_secondary") != 0.0 && step >= 1.0 &&
                      std::fmod(double(level), std::floor(step)) == 0.0;
    return Int16(p.Number(main ? "penna_1" : "penna_2"));
}

// The depth levels that colour the ground, rising: the lowest, the mean ones in use, the
// highest, each with its colour's pen. Ground from a level up to the next (the last: up to the
// top) takes the level's pen; ground below the lowest is not coloured.
struct DepthLevels {
    std::vector<double> levels;
    std::vector<Int16> pens;
};

bool DepthLevelsOf(const ScriptParams& p, DepthLevels* out, std::string* error)
{
    const auto add = [&](const char* level, const char* pen) {
        out->levels.push_back(p.Number(level));
        out->pens.push_back(Int16(p.Number(pen)));
    };
    add("quota_min_depth", "colore_4");
    if (p.Number("usa_quota_media") != 0.0)
        add("quota_media", "colore_3");
    if (p.Number("usa_quota_media_2") != 0.0)
        add("quota_media_2", "colore_2");
    add("quota_max_depth", "colore_1");
    std::string list;
    bool rising = true;
    for (size_t k = 0; k < out->levels.size(); ++k) {
        rising = rising && std::isfinite(out->levels[k]) &&
                 (k == 0 || out->levels[k] > out->levels[k - 1]);
        list += (k == 0 ? "" : ", ") + Figure(out->levels[k]);
    }
    if (!rising)
        *error = "the depth levels " + list + " do not rise";
    return rising;
}

// The slopes: the triangles of the steepest class of a slope-range object with its part's
// defaults (above its last bound), which is where earthworks' cut and fill slopes lie.
struct Slopes {
    ScriptParams style;  // the slope-range part's defaults
    size_t steepClass = 0;
    std::vector<std::vector<API_Coord3D>> triangles;
};

bool SlopesOf(const TerrainSurface& surface, Slopes* out, std::string* error)
{
    if (!PartDefaults(u"GX4_SLOPE_RANGE", &out->style, error)) {
        *error = "slope classes: " + *error;
        return false;
    }
    std::vector<double> bounds;
    for (int k = 1; k <= 6; ++k)
        bounds.push_back(out->style.Number("P_range_" + std::to_string(k)));
    out->steepClass = bounds.size();
    for (std::vector<API_Coord3D>& corners : SoundCorners(surface))
        if (SlopeClass(SlopePercent(corners[0], corners[1], corners[2]), bounds) == out->steepClass)
            out->triangles.push_back(std::move(corners));
    return true;
}

Int16 ClassPen(const ScriptParams& p, size_t slopeClass)
{
    return Int16(p.Number("color_" + std::to_string(slopeClass + 1)));
}

std::string ClassLabel(const ScriptParams& p, size_t slopeClass)
{
    const auto bound = [&](size_t k) { return Figure(p.Number("P_range_" + std::to_string(k))); };
    if (slopeClass == 0)
        return "<= " + bound(1) + " %";
    if (slopeClass == 6)
        return "> " + bound(6) + " %";
    return bound(slopeClass) + " - " + bound(slopeClass + 1) + " %";
}

double PlanArea(const std::vector<API_Coord>& points)
{
    double twice = 0.0;
    for (size_t k = 1; k < points.size(); ++k) {
        const API_Coord& a = points[k - 1];
        const API_Coord& b = points[k];
        twice += (a.x - points[0].x) * (b.y - points[0].y) - (b.x - points[0].x) * (a.y - points[0].y);
    }
    return std::fabs(twice) / 2.0;
}

// A closed plan polygon of a surface piece, its pen the fill's.
Prim2D PieceFill(const std::vector<API_Coord3D>& points, Int16 pen)
{
    Prim2D fill;
    fill.kind = Prim2D::Kind::Fill;
    fill.pen = pen;
    for (const API_Coord3D& c : points)
        fill.points.push_back({c.x, c.y});
    fill.points.push_back(fill.points.front());
    return fill;
}

std::u16string Ascii(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// A legend row: a swatch of the pen and "LABEL: AREA m2".
struct LegendRow {
    Int16 pen = 0;
    std::string label;
    double area = 0.0;
};

// The legend from (left, top) down: the style's "text_A" to "text_C", then per row its swatch
// and text (rows without area only with "mostra_zeri"), texts of "size" millimetres with
// "penna_testo", framed with "penna_frame"; its bottom.
double Legend(const ScriptParams& style, double left, double top,
              const std::vector<LegendRow>& rows, Drawing2D* out)
{
    // A line is twice the text height, texts of size mm at 1:100.
    const double size = style.Number("size", 2.5);
    const double line = 2.0 * size / 10.0;
    double y = top;
    const Int16 textPen = Int16(style.Number("penna_testo", 1.0));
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
        if (const std::u16string header = style.Text(name); !header.empty()) {
            y -= line;
            text(left, header);
        }
    for (const LegendRow& row : rows) {
        if (row.area == 0.0 && style.Number("mostra_zeri") == 0.0)
            continue;
        y -= line;
        Prim2D swatch;
        swatch.kind = Prim2D::Kind::Fill;
        swatch.pen = row.pen;
        const double h = 0.8 * line;
        swatch.points = {{left, y}, {left + h, y}, {left + h, y + h}, {left, y + h}, {left, y}};
        out->prims.push_back(std::move(swatch));
        char figure[48];
        std::snprintf(figure, sizeof(figure), ": %.2f m2", row.area);
        text(left + 1.5 * line, Ascii(row.label + figure));
    }
    Prim2D frame;
    frame.kind = Prim2D::Kind::PolyLine;
    frame.pen = Int16(style.Number("penna_frame", 1.0));
    const double right = left + 12.0 * line;
    const double bottom = y - 0.5 * line;
    frame.points = {{left - 0.5 * line, top}, {right, top}, {right, bottom},
                    {left - 0.5 * line, bottom}, {left - 0.5 * line, top}};
    out->prims.push_back(std::move(frame));
    return bottom;
}

constexpr double kListTextSize = 2.5;  // mm
constexpr double kPlanScale = 100.0;   // texts: paper millimetres at 1:100

std::string Volume(double v)
{
    char text[48];
    std::snprintf(text, sizeof(text), "%.2f", v);
    // A residue that rounds to zero is no negative volume.
    return std::string(text) == "-0.00" ? "0.00" : text;
}

// The volume table from (A + a line, *top) down, *top then its bottom; false with *error when
// "quantita" is not an n x 2 array of finite values.
bool VolumeList(const ScriptParams& p, Drawing2D* out, double* top, std::string* error)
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
    double y = *top;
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
    *top = y - line;
    return true;
}

bool ContourLines2D(const PartContext& context, Drawing2D* out, std::string* error)
{
    const ScriptParams& p = context.params;
    if (p.Text("macro_name").empty())
        return true;
    const ContourModes modes = ModesOf(p, "flag_2d");
    TerrainSurface surface;
    if (modes.Any() && !LoadTerrainSurface(context, &surface, error))
        return false;
    std::vector<LegendRow> bandRows;
    std::vector<ContourLine> depthLines;
    if (modes.gradient) {
        // The depth bands, and their borders with the depth pen.
        DepthLevels depth;
        if (!DepthLevelsOf(p, &depth, error))
            return false;
        const size_t n = depth.levels.size();
        for (size_t k = 0; k < n; ++k)
            bandRows.push_back({depth.pens[k],
                                k + 1 < n ? Figure(depth.levels[k]) + " - " +
                                                Figure(depth.levels[k + 1]) + " m"
                                          : ">= " + Figure(depth.levels[k]) + " m",
                                0.0});
        for (SurfacePiece& piece : SurfaceBands(surface.View(), depth.levels)) {
            if (piece.band == 0)
                continue;
            Prim2D fill = PieceFill(piece.points, depth.pens[piece.band - 1]);
            bandRows[piece.band - 1].area += PlanArea(fill.points);
            out->prims.push_back(std::move(fill));
        }
        depthLines = ContourLines(surface.View(), depth.levels);
    }
    Slopes slopes;
    LegendRow slopeRow;
    if (modes.slopes) {
        if (!SlopesOf(surface, &slopes, error))
            return false;
        slopeRow = {ClassPen(slopes.style, slopes.steepClass),
                    ClassLabel(slopes.style, slopes.steepClass), 0.0};
        for (const std::vector<API_Coord3D>& corners : slopes.triangles) {
            Prim2D fill = PieceFill(corners, slopeRow.pen);
            slopeRow.area += PlanArea(fill.points);
            out->prims.push_back(std::move(fill));
        }
    }
    const auto polyline = [&](std::vector<API_Coord> points, Int16 pen) {
        Prim2D prim;
        prim.kind = Prim2D::Kind::PolyLine;
        prim.pen = pen;
        prim.points = std::move(points);
        out->prims.push_back(std::move(prim));
    };
    for (ContourLine& line : depthLines)
        polyline(std::move(line.points), Int16(p.Number("penna_depth")));
    if (modes.lines) {
        std::vector<double> levels;
        std::vector<ContourLine> lines;
        if (!ContourSet(p, surface, &levels, &lines, error))
            return false;
        for (ContourLine& line : lines)
            polyline(std::move(line.points), PenOf(p, line.level));
    }
    // To the right of the box: the volumes, then the legends of the bands and of the slopes.
    double top = p.Number("B");
    if (!VolumeList(p, out, &top, error))
        return false;
    const double left = p.Number("A") + 2.0 * kListTextSize * kPlanScale / 1000.0;
    if (modes.gradient)
        top = Legend(p, left, top, bandRows, out);
    if (slopeRow.area > 0.0)
        Legend(slopes.style, left, top, {slopeRow}, out);
    return true;
}

bool ContourLines3D(const PartContext& context, PartModel* out, std::string* error)
{
    const ScriptParams& p = context.params;
    const ContourModes modes = ModesOf(p, "flag_3d");
    // Shown in sections and elevations: the object carries the terrain's surface, which they cut.
    const bool section = p.Number("show_section") != 0.0 && !p.Text("macro_name").empty();
    if (!modes.Any() && !section)
        return true;
    TerrainSurface surface;
    if (!LoadTerrainSurface(context, &surface, error))
        return false;
    ModelBody faces;
    const auto face = [&](const std::vector<API_Coord3D>& points, Int16 material) {
        for (const API_Coord3D& c : points) {
            faces.corners.push_back(UInt32(faces.vertices.size()));
            faces.vertices.push_back(c);
        }
        faces.polygonEnds.push_back(UInt32(faces.corners.size()));
        faces.polygonMaterials.push_back(material);
    };
    if (modes.gradient) {
        DepthLevels depth;
        if (!DepthLevelsOf(p, &depth, error))
            return false;
        for (const SurfacePiece& piece : SurfaceBands(surface.View(), depth.levels))
            if (piece.band > 0)
                face(piece.points, depth.pens[piece.band - 1]);
    }
    if (modes.slopes) {
        Slopes slopes;
        if (!SlopesOf(surface, &slopes, error))
            return false;
        for (const std::vector<API_Coord3D>& corners : slopes.triangles)
            face(corners, ClassPen(slopes.style, slopes.steepClass));
    }
    if (!faces.Empty())
        out->bodies.push_back(std::move(faces));
    if (modes.lines) {
        std::vector<double> levels;
        std::vector<ContourLine> lines;
        if (!ContourSet(p, surface, &levels, &lines, error))
            return false;
        ModelBody body;
        for (const ContourLine& line : lines) {
            const double z = levels[line.level];
            const UInt32 first = UInt32(body.vertices.size());
            const size_t n = line.points.size() - (line.closed ? 1 : 0);
            for (size_t i = 0; i < n; ++i)
                body.vertices.push_back({line.points[i].x, line.points[i].y, z});
            for (size_t i = 0; i + 1 < n; ++i)
                body.edges.push_back({first + UInt32(i), first + UInt32(i + 1)});
            if (line.closed)
                body.edges.push_back({first + UInt32(n - 1), first});
        }
        if (!body.Empty())
            out->bodies.push_back(std::move(body));
    }
    if (section)
        out->bodies.insert(out->bodies.end(), surface.model->bodies.begin(),
                           surface.model->bodies.end());
    return true;
}

// --- slope ranges ---------------------------------------------------------------------------

struct SlopeClassPolygon {
    std::vector<API_Coord3D> points;  // closed: the last repeats the first
    size_t slopeClass = 0;            // 0 to 6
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
    std::vector<double> bounds;
    for (int k = 1; k <= 6; ++k)
        bounds.push_back(p.Number("P_range_" + std::to_string(k)));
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
        polygon.slopeClass = SlopeClass(100.0 * std::tan(std::fabs(slope)), bounds);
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

bool SlopeRange2D(const PartContext& context, Drawing2D* out, std::string* error)
{
    const ScriptParams& p = context.params;
    if (p.Number("mostra_2D", 1.0) == 0.0)
        return true;
    std::vector<SlopeClassPolygon> polygons;
    if (!SlopeClassPolygons(p, &polygons, error))
        return false;
    std::vector<LegendRow> rows;
    for (size_t k = 0; k < 7; ++k)
        rows.push_back({ClassPen(p, k), ClassLabel(p, k), 0.0});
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
        rows[polygon.slopeClass].area += PlanArea(fill.points);
        out->prims.push_back(std::move(fill));
    }
    if (maxX < minX)
        return true;
    // The legend right of the polygons, a line (twice the text height) away.
    Legend(p, maxX + 2.0 * p.Number("size", 2.5) / 10.0, maxY, rows, out);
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
    {"building", Building2D, Building3D},
    {"wall", Wall2D, Wall3D},
    {"basin_builder", BasinBuilder2D, nullptr},
    {"basin", Basin2D, Basin3D},
    {"retaining_wall", RetainingWall2D, RetainingWall3D},
    {"level_marker", LevelMarker2D, nullptr},
    {"point_marker", PointMarker2D, nullptr},
    {"tree", Tree2D, Tree3D},
    {"trunk_lines", nullptr, TrunkLines3D},
    {"trunk_cylinders", nullptr, TrunkCylinders3D},
    {"trunk_tapered", nullptr, TrunkTapered3D},
    {"leaves_crown", nullptr, LeavesCrown3D},
    {"leaves_cluster", nullptr, LeavesCluster3D},
    {"painter", Painter2D, Painter3D},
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
