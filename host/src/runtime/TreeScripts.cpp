// host/src/runtime/TreeScripts.cpp - the routines of the tree part and its style parts.
//
// tree (RV_TREE): the branch arrays ("spostamento", "alfa", "beta": rows x columns;
// "lunghezza", "ciclo": a cell per row) give every row's frame: the identity for the trunk,
// then for each member c = 1 .. ciclo of its chain a move by spostamento[c] along the current
// z axis, a turn about z by alfa[c] and about the new y by pi/2 - beta[c]. The row's branch runs
// along its frame's z axis for lunghezza; the tree is scaled so that its highest point (the
// trunk's tip or a branch's) stands at "ZZYZX". 3D: a body per row from the trunk style part
// ("stile" 1 to 3: RV_Trunk_01 to 03, 4: "ramo_custom"), stretched to the branch's length and a
// radius of half "tronco" times the branch's length, in material "mat"; leaves at the tips of
// the last level from the leaf part ("tipo_foglia" 0: none, 1: RV_Leaves_01, 2: RV_Leaves_02,
// 3: both, -1: "foglia_custom"), a third of their branch's length, in "mat_foglie". Plan: the
// crown of radius R (the farthest tip from the trunk) by "tipo_simbolo" (1 circle, 2 circle
// filled with "penna_chioma", 3 circle and the first-level branches, 4 scalloped crown, 5
// circle and cross, 6 circle and the tips of the last level), in "penna_bordo"; with "sole"
// its shadow, the crown moved by R towards "verso_ombra" (radians), filled with "penna_ombra"
// and outlined with "penna_ombra_2"; with "D" the text "nome" of "F" mm in "penna_font" beside
// it. Arrays whose sizes or levels do not agree, or values that are not finite, fail the script.
//
// The style parts model a unit branch along z from 0 to 1 of radius 1, or a unit leaf about the
// origin: trunk_lines a line, trunk_cylinders a cylinder of "risoluzione" sides (3 to 64, 8 for
// less than 3), trunk_tapered the same narrowing to 0.6 at its top, leaves_crown an octahedron,
// leaves_cluster two crossed diamonds.
#include "TreeScripts.h"

#include <algorithm>
#include <cmath>

namespace StandIn {
namespace {

constexpr double kHalfPi = 1.5707963267948966;
constexpr Int32 kMaxSides = 64;

using Frame = Transform3D;

// parent x M(d, a, b): turn about z by a, about y by pi/2 - b, move by d along z.
Frame ChildFrame(const Frame& parent, double d, double a, double b)
{
    const double t = kHalfPi - b;
    Frame m;
    const double ct = std::cos(t), st = std::sin(t), ca = std::cos(a), sa = std::sin(a);
    m.m[0][0] = ct * ca; m.m[0][1] = -sa; m.m[0][2] = st * ca; m.m[0][3] = 0;
    m.m[1][0] = ct * sa; m.m[1][1] = ca;  m.m[1][2] = st * sa; m.m[1][3] = 0;
    m.m[2][0] = -st;     m.m[2][1] = 0;   m.m[2][2] = ct;      m.m[2][3] = d;
    return parent.Then(m);
}

Frame Scale(double x, double y, double z)
{
    Frame f;
    f.m[0][0] = x;
    f.m[1][1] = y;
    f.m[2][2] = z;
    return f;
}

Frame Move(double x, double y, double z)
{
    Frame f;
    f.m[0][3] = x;
    f.m[1][3] = y;
    f.m[2][3] = z;
    return f;
}

struct TreeRows {
    Int32 rows = 0;
    std::vector<Frame> frames;    // per row, in tree units
    std::vector<double> lengths;
    std::vector<Int32> levels;
    Int32 lastLevel = 0;
    double scale = 1.0;           // tree units to metres
};

bool Fail(std::string* error, const std::string& text)
{
    *error = "RV_TREE: " + text;
    return false;
}

const PartFile::Param* NumberArray(const ScriptParams& params, const char* name)
{
    const PartFile::Param* p = params.Find(name);
    return p != nullptr && !p->IsText() && p->IsArray() ? p : nullptr;
}

bool ReadRows(const PartContext& context, TreeRows* tree, std::string* error)
{
    const ScriptParams& params = context.params;
    const PartFile::Param* d = NumberArray(params, "spostamento");
    const PartFile::Param* a = NumberArray(params, "alfa");
    const PartFile::Param* b = NumberArray(params, "beta");
    const PartFile::Param* len = NumberArray(params, "lunghezza");
    const PartFile::Param* lev = NumberArray(params, "ciclo");
    if (d == nullptr || a == nullptr || b == nullptr || len == nullptr || lev == nullptr)
        return Fail(error, "the branch arrays are missing");
    const Int32 rows = d->dim1, columns = d->dim2;
    const auto fits = [&](const PartFile::Param* p, Int32 c) {
        return p->dim1 == rows && p->dim2 == c && p->numbers.size() == p->CellCount();
    };
    if (rows < 1 || columns < 1 || !fits(d, columns) || !fits(a, columns) || !fits(b, columns) ||
        !fits(len, 1) || !fits(lev, 1))
        return Fail(error, "the branch arrays' sizes do not agree");
    tree->rows = rows;
    tree->frames.assign(size_t(rows), Frame{});
    tree->lengths.assign(len->numbers.begin(), len->numbers.end());
    tree->levels.assign(size_t(rows), 0);
    double top = 1.0;
    for (Int32 r = 0; r < rows; ++r) {
        const double level = lev->numbers[size_t(r)];
        if (!(level >= 0.0 && level < double(columns)) || level != std::floor(level))
            return Fail(error, "row " + std::to_string(r) + " has no level of the arrays");
        const Int32 n = Int32(level);
        Frame f;
        for (Int32 c = 1; c <= n; ++c) {
            const size_t k = size_t(r) * size_t(columns) + size_t(c);
            const double dc = d->numbers[k], ac = a->numbers[k], bc = b->numbers[k];
            if (!std::isfinite(dc) || !std::isfinite(ac) || !std::isfinite(bc))
                return Fail(error, "row " + std::to_string(r) + " has a value that is not finite");
            f = ChildFrame(f, dc, ac, bc);
        }
        if (!std::isfinite(tree->lengths[size_t(r)]))
            return Fail(error, "row " + std::to_string(r) + " has a length that is not finite");
        tree->frames[size_t(r)] = f;
        tree->levels[size_t(r)] = n;
        tree->lastLevel = std::max(tree->lastLevel, n);
        top = std::max(top, f.Apply({0.0, 0.0, tree->lengths[size_t(r)]}).z);
    }
    const double height = params.Number("ZZYZX", 1.0);
    if (!std::isfinite(height) || height <= 0.0)
        return Fail(error, "the height is not above 0");
    tree->scale = height / top;
    return true;
}

// The tips in plan, metres.
API_Coord Tip(const TreeRows& tree, Int32 r)
{
    const API_Coord3D p = tree.frames[size_t(r)].Apply({0.0, 0.0, tree.lengths[size_t(r)]});
    return {p.x * tree.scale, p.y * tree.scale};
}

void AddBodies(const PartModel& model, const Frame& place, Int16 material, PartModel* out)
{
    for (const ModelBody& body : model.bodies) {
        ModelBody moved = TransformBody(body, place);
        std::fill(moved.topMaterials.begin(), moved.topMaterials.end(), material);
        std::fill(moved.polygonMaterials.begin(), moved.polygonMaterials.end(), material);
        out->bodies.push_back(std::move(moved));
    }
}

std::u16string PartName(const char* name) { return std::u16string(name, name + std::char_traits<char>::length(name)); }

std::u16string TrunkPart(const ScriptParams& params)
{
    const Int32 style = Int32(params.Number("stile", 1.0));
    if (style == 2)
        return PartName("RV_Trunk_02");
    if (style == 3)
        return PartName("RV_Trunk_03");
    if (style == 4)
        return params.Text("ramo_custom");
    return PartName("RV_Trunk_01");
}

std::vector<std::u16string> LeafParts(const ScriptParams& params)
{
    switch (Int32(params.Number("tipo_foglia", 0.0))) {
    case 1: return {PartName("RV_Leaves_01")};
    case 2: return {PartName("RV_Leaves_02")};
    case 3: return {PartName("RV_Leaves_01"), PartName("RV_Leaves_02")};
    case -1: return {params.Text("foglia_custom")};
    default: return {};
    }
}

// A polygon of corners into the body.
void AddPolygon(ModelBody& body, std::initializer_list<UInt32> corners)
{
    body.corners.insert(body.corners.end(), corners.begin(), corners.end());
    body.polygonEnds.push_back(UInt32(body.corners.size()));
    body.polygonMaterials.push_back(0);
}

// A prism of sides faces from radius 1 at z 0 to radius top at z 1, with both caps.
ModelBody Tube(Int32 sides, double top)
{
    ModelBody body;
    for (Int32 i = 0; i < sides; ++i) {
        const double a = 2.0 * M_PI * double(i) / double(sides);
        body.vertices.push_back({std::cos(a), std::sin(a), 0.0});
    }
    for (Int32 i = 0; i < sides; ++i) {
        const double a = 2.0 * M_PI * double(i) / double(sides);
        body.vertices.push_back({top * std::cos(a), top * std::sin(a), 1.0});
    }
    const UInt32 n = UInt32(sides);
    for (UInt32 i = 0; i < n; ++i) {
        const UInt32 j = (i + 1) % n;
        AddPolygon(body, {i, j, n + j, n + i});
    }
    for (UInt32 i = 0; i < n; ++i)
        body.corners.push_back(n - 1 - i);
    body.polygonEnds.push_back(UInt32(body.corners.size()));
    body.polygonMaterials.push_back(0);
    for (UInt32 i = 0; i < n; ++i)
        body.corners.push_back(n + i);
    body.polygonEnds.push_back(UInt32(body.corners.size()));
    body.polygonMaterials.push_back(0);
    return body;
}

Int32 Sides(const PartContext& context)
{
    const double r = context.params.Number("risoluzione", 8.0);
    if (!std::isfinite(r) || r < 3.0)
        return 8;
    return r > kMaxSides ? kMaxSides : Int32(r);
}

Prim2D Outline(const std::vector<API_Coord>& ring, Int16 pen)
{
    Prim2D p;
    p.kind = Prim2D::Kind::PolyLine;
    p.pen = pen;
    p.points = ring;
    p.points.push_back(ring.front());
    return p;
}

Prim2D Line(API_Coord a, API_Coord b, Int16 pen)
{
    Prim2D p;
    p.kind = Prim2D::Kind::Line;
    p.pen = pen;
    p.points = {a, b};
    return p;
}

std::vector<API_Coord> Circle(API_Coord centre, double radius, Int32 points, double inner)
{
    std::vector<API_Coord> ring;
    for (Int32 i = 0; i < points; ++i) {
        const double a = 2.0 * M_PI * double(i) / double(points);
        const double r = (inner > 0.0 && i % 2 == 1) ? radius * inner : radius;
        ring.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
    }
    return ring;
}

}  // namespace

bool Tree3D(const PartContext& context, PartModel* out, std::string* error)
{
    TreeRows tree;
    if (!ReadRows(context, &tree, error))
        return false;
    const ScriptParams& params = context.params;
    std::shared_ptr<const PartModel> trunk;
    if (!CallMacro(context, TrunkPart(params), {"risoluzione"}, &trunk, error))
        return false;
    std::vector<std::shared_ptr<const PartModel>> leaves;
    for (const std::u16string& name : LeafParts(params)) {
        std::shared_ptr<const PartModel> leaf;
        if (!CallMacro(context, name, {"risoluzione"}, &leaf, error))
            return false;
        leaves.push_back(leaf);
    }
    const double s = tree.scale;
    const double diameter = params.Number("tronco", 0.3);
    const double radius = std::isfinite(diameter) && diameter > 0.0 ? 0.5 * diameter / s : 0.05;
    const Int16 trunkMaterial = Int16(params.Number("mat", 0.0));
    const Int16 leafMaterial = Int16(params.Number("mat_foglie", 0.0));
    const Frame toMetres = Scale(s, s, s);
    for (Int32 r = 0; r < tree.rows; ++r) {
        const double len = tree.lengths[size_t(r)];
        const Frame own = toMetres.Then(tree.frames[size_t(r)]);
        AddBodies(*trunk, own.Then(Scale(radius * len, radius * len, len)), trunkMaterial, out);
        if (tree.levels[size_t(r)] != tree.lastLevel || r == 0)
            continue;
        const double size = len / 3.0;
        for (const auto& leaf : leaves)
            AddBodies(*leaf, own.Then(Move(0.0, 0.0, len)).Then(Scale(size, size, size)),
                      leafMaterial, out);
    }
    return true;
}

bool Tree2D(const PartContext& context, Drawing2D* out, std::string* error)
{
    TreeRows tree;
    if (!ReadRows(context, &tree, error))
        return false;
    const ScriptParams& params = context.params;
    double radius = 0.0;
    for (Int32 r = 1; r < tree.rows; ++r) {
        const API_Coord t = Tip(tree, r);
        radius = std::max(radius, std::hypot(t.x, t.y));
    }
    if (!(radius > 0.0))
        radius = 0.5 * std::max(params.Number("A", 1.0), 0.1);
    Int32 style = Int32(params.Number("tipo_simbolo", 1.0));
    if (style < 1 || style > 6)
        style = 1;
    const Int16 crownPen = Int16(params.Number("penna_chioma", 1.0));
    const Int16 borderPen = Int16(params.Number("penna_bordo", 1.0));
    const API_Coord centre{0.0, 0.0};
    if (params.Number("sole", 0.0) != 0.0) {
        const double a = params.Number("verso_ombra", 0.0);
        Prim2D shadow;
        shadow.kind = Prim2D::Kind::Fill;
        shadow.pen = Int16(params.Number("penna_ombra", 1.0));
        shadow.contourPen = Int16(params.Number("penna_ombra_2", 1.0));
        shadow.points = Circle({radius * std::cos(a), radius * std::sin(a)}, radius, 36, 0.0);
        shadow.points.push_back(shadow.points.front());
        out->prims.push_back(std::move(shadow));
    }
    const std::vector<API_Coord> crown = Circle(centre, radius, style == 4 ? 24 : 36,
                                                style == 4 ? 0.85 : 0.0);
    if (style == 2) {
        Prim2D fill;
        fill.kind = Prim2D::Kind::Fill;
        fill.pen = crownPen;
        fill.points = crown;
        fill.points.push_back(crown.front());
        out->prims.push_back(std::move(fill));
    }
    out->prims.push_back(Outline(crown, borderPen));
    if (style == 3) {
        for (Int32 r = 1; r < tree.rows; ++r)
            if (tree.levels[size_t(r)] == 1)
                out->prims.push_back(Line(centre, Tip(tree, r), crownPen));
    } else if (style == 5) {
        out->prims.push_back(Line({-radius, 0.0}, {radius, 0.0}, crownPen));
        out->prims.push_back(Line({0.0, -radius}, {0.0, radius}, crownPen));
    } else if (style == 6) {
        for (Int32 r = 1; r < tree.rows; ++r) {
            if (tree.levels[size_t(r)] != tree.lastLevel)
                continue;
            Prim2D tip;
            tip.kind = Prim2D::Kind::Point;
            tip.pen = crownPen;
            tip.points = {Tip(tree, r)};
            out->prims.push_back(std::move(tip));
        }
    }
    if (params.Number("D", 0.0) != 0.0 && !params.Text("nome").empty()) {
        Prim2D text;
        text.kind = Prim2D::Kind::Text;
        text.pen = Int16(params.Number("penna_font", 1.0));
        text.size = std::max(params.Number("F", 2.5), 0.1);
        text.text = params.Text("nome");
        text.points = {{radius, -radius}};
        out->prims.push_back(std::move(text));
    }
    return true;
}

bool TrunkLines3D(const PartContext&, PartModel* out, std::string*)
{
    ModelBody body;
    body.vertices = {{0.0, 0.0, 0.0}, {0.0, 0.0, 1.0}};
    body.edges.push_back({0, 1});
    out->bodies.push_back(std::move(body));
    return true;
}

bool TrunkCylinders3D(const PartContext& context, PartModel* out, std::string*)
{
    out->bodies.push_back(Tube(Sides(context), 1.0));
    return true;
}

bool TrunkTapered3D(const PartContext& context, PartModel* out, std::string*)
{
    out->bodies.push_back(Tube(Sides(context), 0.6));
    return true;
}

bool LeavesCrown3D(const PartContext&, PartModel* out, std::string*)
{
    ModelBody body;
    body.vertices = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (UInt32 i = 0; i < 4; ++i) {
        const UInt32 j = (i + 1) % 4;
        AddPolygon(body, {i, j, 4});
        AddPolygon(body, {j, i, 5});
    }
    out->bodies.push_back(std::move(body));
    return true;
}

bool LeavesCluster3D(const PartContext&, PartModel* out, std::string*)
{
    ModelBody body;
    body.vertices = {{1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1},
                     {0, 1, 0}, {0, 0, 1}, {0, -1, 0}, {0, 0, -1}};
    AddPolygon(body, {0, 1, 2, 3});
    AddPolygon(body, {4, 5, 6, 7});
    out->bodies.push_back(std::move(body));
    return true;
}

}  // namespace StandIn
