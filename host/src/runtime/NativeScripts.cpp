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
// pen "penna_2". An empty "macro_name" (a copy the add-on is deleting) draws nothing; the
// gradient and slope modes ("gradiente", "scarpate") are not drawn.
#include "Contours.h"
#include "PartRuntime.h"

#include <cmath>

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
    return true;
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

constexpr NativeScript kNatives[] = {
    {"contour_lines", ContourLines2D, ContourLines3D},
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
