// host/src/runtime/BasinScripts.cpp - the basin builder's regions and the basin's water body.
//
// basin_builder (GX3_BasinBuilder): the top surface of the frozen terrain model named by
// "macro_name" (called with the object's A and B, in the object's own coordinates, z absolute:
// the object stands at height 0) is cut at "livello"; the parts of its triangles below the
// level are joined into regions: the edges two parts share cancel, what is left (the contour
// lines at the level and the surface's boundary below it) is walked into rings, turning as
// tightly as possible where rings meet at a point, so that every ring is simple. Outer rings
// run counter-clockwise, islands clockwise; each island belongs to the smallest outer ring
// around it. Each region is one fill (pen "penna_fill", no contour), holes included. An empty
// "macro_name" draws nothing.
//
// basin (GX3_BASIN): "perimetro_base" (n x 3: x, y, code; -1 ends a contour) in the object's
// frame; a contour inside an odd number of others is a hole. In plan, with "show_fill" 1, the
// perimeter as a fill ("retino", "penna_fill", "penna_bkg_fill", contour pen "penna_2D"), else
// its contours as polylines of "penna_2D". In 3D the prism over the perimeter from 1 m below
// the terrain's bottom (-"mesh_skirt" in the object's frame, which stands at the mesh's level)
// up to the basin level ("ZZYZX" + "negative_level", absolute, so "original_mesh_level" is taken
// off), in "level_material"; the terrain cutting it downward leaves the water body. Contours of
// fewer than three points, without area, values that are not finite or a level not above the
// bottom fail the script.
#include "BasinScripts.h"
#include "EarthworkSolids.h"
#include "StandIn.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace StandIn {

namespace {

using namespace earthwork;

// Distinct plan points by their exact coordinates.
class PointIds {
public:
    UInt32 Of(const API_Coord& p)
    {
        const auto [it, added] = ids_.try_emplace({p.x, p.y}, UInt32(points.size()));
        if (added)
            points.push_back(p);
        return it->second;
    }
    std::vector<API_Coord> points;

private:
    std::map<std::pair<double, double>, UInt32> ids_;
};

// The clockwise turn from the direction back along the walk to the candidate, in (0, 2 pi].
double ClockwiseTurn(const API_Coord& back, const API_Coord& out)
{
    double turn = std::atan2(back.y, back.x) - std::atan2(out.y, out.x);
    while (turn <= 0.0)
        turn += 2.0 * std::numbers::pi;
    while (turn > 2.0 * std::numbers::pi)
        turn -= 2.0 * std::numbers::pi;
    return turn;
}

// Even-odd containment of a point that lies on no edge of the ring.
bool Inside(const std::vector<API_Coord>& ring, const API_Coord& p)
{
    bool inside = false;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const API_Coord& a = ring[i];
        const API_Coord& b = ring[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

API_Coord EdgeMiddle(const std::vector<API_Coord>& ring)
{
    return {0.5 * (ring[0].x + ring[1].x), 0.5 * (ring[0].y + ring[1].y)};
}

// Outer rings (positive area) with the holes that lie in them, each hole in the smallest.
std::vector<PlanRegion> GroupRings(std::vector<std::vector<API_Coord>> rings)
{
    std::vector<PlanRegion> regions;
    std::vector<double> areas;
    std::vector<size_t> holes;
    for (size_t i = 0; i < rings.size(); ++i) {
        const double area = SignedArea(rings[i]);
        if (area > 0.0) {
            regions.push_back({rings[i]});
            areas.push_back(area);
        } else if (area < 0.0) {
            holes.push_back(i);
        }
    }
    for (const size_t h : holes) {
        const API_Coord probe = EdgeMiddle(rings[h]);
        size_t best = regions.size();
        for (size_t r = 0; r < regions.size(); ++r)
            if (Inside(regions[r].front(), probe) && (best == regions.size() || areas[r] < areas[best]))
                best = r;
        if (best < regions.size())
            regions[best].push_back(std::move(rings[h]));
    }
    return regions;
}

struct TerrainTop {
    std::vector<API_Coord3D> vertices;
    std::vector<std::array<UInt32, 3>> triangles;
};

bool LoadTop(const PartContext& context, TerrainTop* out, std::string* error)
{
    std::shared_ptr<const PartModel> model;
    if (!CallMacro(context, context.params.Text("macro_name"), {"A", "B"}, &model, error))
        return false;
    for (const ModelBody& body : model->bodies) {
        const UInt32 base = UInt32(out->vertices.size());
        out->vertices.insert(out->vertices.end(), body.vertices.begin(), body.vertices.end());
        for (const auto& t : body.top)
            out->triangles.push_back({base + t[0], base + t[1], base + t[2]});
    }
    return true;
}

Prim2D RegionFill(const PlanRegion& region, Int16 pen, Int16 fillType, Int16 background,
                  Int16 contourPen)
{
    Prim2D fill;
    fill.kind = Prim2D::Kind::Fill;
    fill.pen = pen;
    fill.fillType = fillType;
    fill.backgroundPen = background;
    fill.contourPen = contourPen;
    for (const auto& ring : region) {
        fill.points.insert(fill.points.end(), ring.begin(), ring.end());
        fill.points.push_back(ring.front());
        fill.contourEnds.push_back(UInt32(fill.points.size()));
    }
    return fill;
}

// The perimeter's contours (no closing repeat), grouped into regions by containment depth.
bool ReadPerimeter(const ScriptParams& p, std::vector<PlanRegion>* regions, std::string* error)
{
    const PartFile::Param* param = p.Find("perimetro_base");
    if (param == nullptr || param->IsText() || param->dim2 < 3 || param->dim1 < 1 ||
        param->numbers.size() != param->CellCount())
        return Failure(error, "\"perimetro_base\" is not an n x 3 number array");
    std::vector<std::vector<API_Coord>> rings(1);
    const size_t columns = size_t(param->dim2);
    for (size_t r = 0; r < size_t(param->dim1); ++r) {
        const double* row = &param->numbers[r * columns];
        if (!std::isfinite(row[0]) || !std::isfinite(row[1]))
            return Failure(error, "the perimeter: point " + std::to_string(r + 1) + " is not finite");
        rings.back().push_back({row[0], row[1]});
        if (row[2] == -1.0 && r + 1 < size_t(param->dim1))
            rings.emplace_back();
    }
    for (auto& ring : rings) {
        if (ring.size() > 1 && std::fabs(ring.front().x - ring.back().x) <= kLength &&
            std::fabs(ring.front().y - ring.back().y) <= kLength)
            ring.pop_back();
        if (ring.size() < 3 || std::fabs(SignedArea(ring)) <= kLength * kLength)
            return Failure(error, "the perimeter has a contour without area");
    }
    // Depth: the number of other contours around a contour's first edge's middle.
    std::vector<std::vector<API_Coord>> oriented;
    for (size_t i = 0; i < rings.size(); ++i) {
        size_t depth = 0;
        for (size_t j = 0; j < rings.size(); ++j)
            if (j != i && Inside(rings[j], EdgeMiddle(rings[i])))
                ++depth;
        std::vector<API_Coord> ring = rings[i];
        if ((SignedArea(ring) > 0.0) != (depth % 2 == 0))
            std::reverse(ring.begin(), ring.end());
        oriented.push_back(std::move(ring));
    }
    *regions = GroupRings(std::move(oriented));
    return true;
}

// The prism over the region from bottom to top: the top faces up, every ring's walls face out.
bool AddPrism(const PlanRegion& region, double bottom, double top, Int16 material,
              ModelBody* body, std::string* error)
{
    PointIds ids;
    std::vector<std::vector<UInt32>> rings;
    SurfaceInput input;
    for (const auto& ring : region) {
        rings.emplace_back();
        input.contours.emplace_back();
        for (const API_Coord& c : ring) {
            const UInt32 id = ids.Of(c);
            rings.back().push_back(id);
            input.contours.back().push_back({c.x, c.y, double(id)});
        }
    }
    Surface surface;
    if (TriangulateSurface(input, &surface) != NoError)
        return Failure(error, "the perimeter cannot be triangulated");
    const UInt32 base = UInt32(body->vertices.size());
    const UInt32 n = UInt32(ids.points.size());
    for (const double z : {bottom, top})
        for (const API_Coord& c : ids.points)
            body->vertices.push_back({c.x, c.y, z});
    const auto polygon = [&](std::initializer_list<UInt32> corners) {
        body->corners.insert(body->corners.end(), corners);
        body->polygonEnds.push_back(UInt32(body->corners.size()));
        body->polygonMaterials.push_back(material);
    };
    for (size_t t = 0; t < surface.TriangleCount(); ++t) {
        std::array<UInt32, 3> tri{};
        for (size_t j = 0; j < 3; ++j) {
            const Int32 side = surface.sides[3 * t + j];
            const auto& edge = surface.edges[size_t((side > 0 ? side : -side) - 1)];
            const double place = surface.vertices[size_t(side > 0 ? edge[0] : edge[1])].z;
            if (!(place >= 0.0 && place < double(n)))
                return Failure(error, "the perimeter cannot be triangulated");
            tri[j] = UInt32(place);
        }
        body->top.push_back({base + n + tri[0], base + n + tri[1], base + n + tri[2]});
        body->topMaterials.push_back(material);
        polygon({base + tri[0], base + tri[2], base + tri[1]});
    }
    for (const auto& ring : rings)
        for (size_t k = 0; k < ring.size(); ++k) {
            const UInt32 a = ring[k], b = ring[(k + 1) % ring.size()];
            polygon({base + a, base + b, base + n + b, base + n + a});
        }
    return true;
}

}  // namespace

std::vector<PlanRegion> RegionsBelowLevel(const ContourSurface& surface, double level)
{
    PointIds ids;
    // Directed edges of the parts below the level, counter-clockwise; a shared edge cancels.
    std::map<std::pair<UInt32, UInt32>, int> edges;
    for (const SurfacePiece& piece : SurfaceBands(surface, {level})) {
        if (piece.band != 0 || piece.points.size() < 3)
            continue;
        std::vector<API_Coord> ring;
        for (const API_Coord3D& c : piece.points)
            ring.push_back({c.x, c.y});
        const double area = SignedArea(ring);
        if (area == 0.0)
            continue;
        if (area < 0.0)
            std::reverse(ring.begin(), ring.end());
        std::vector<UInt32> at;
        for (const API_Coord& c : ring)
            at.push_back(ids.Of(c));
        for (size_t k = 0; k < at.size(); ++k) {
            const UInt32 a = at[k], b = at[(k + 1) % at.size()];
            if (a == b)
                continue;
            const auto back = edges.find({b, a});
            if (back != edges.end() && back->second > 0) {
                if (--back->second == 0)
                    edges.erase(back);
            } else {
                ++edges[{a, b}];
            }
        }
    }
    std::vector<std::vector<UInt32>> outgoing(ids.points.size());
    size_t left = 0;
    for (const auto& [edge, count] : edges)
        for (int i = 0; i < count; ++i, ++left)
            outgoing[edge.first].push_back(edge.second);
    const std::vector<API_Coord>& pts = ids.points;
    std::vector<std::vector<API_Coord>> rings;
    for (UInt32 start = 0; start < outgoing.size() && left > 0; ++start) {
        while (!outgoing[start].empty()) {
            std::vector<API_Coord> ring{pts[start]};
            UInt32 from = start;
            UInt32 at = outgoing[start].back();
            outgoing[start].pop_back();
            --left;
            while (at != start) {
                ring.push_back(pts[at]);
                auto& out = outgoing[at];
                if (out.empty())
                    break;  // an open chain: cannot happen on a sound surface
                const API_Coord back = Minus(pts[from], pts[at]);
                size_t best = 0;
                double bestTurn = 10.0;
                for (size_t i = 0; i < out.size(); ++i) {
                    const double turn = ClockwiseTurn(back, Minus(pts[out[i]], pts[at]));
                    if (turn < bestTurn) {
                        bestTurn = turn;
                        best = i;
                    }
                }
                from = at;
                at = out[best];
                out.erase(out.begin() + std::ptrdiff_t(best));
                --left;
            }
            if (at == start && ring.size() >= 3)
                rings.push_back(std::move(ring));
        }
    }
    return GroupRings(std::move(rings));
}

bool BasinBuilder2D(const PartContext& context, Drawing2D* out, std::string* error)
{
    const ScriptParams& p = context.params;
    if (p.Text("macro_name").empty())
        return true;
    const double level = p.Number("livello");
    if (!std::isfinite(level))
        return Failure(error, "\"livello\" is not finite");
    TerrainTop top;
    if (!LoadTop(context, &top, error))
        return false;
    ContourSurface surface;
    surface.vertices = top.vertices.data();
    surface.vertexCount = top.vertices.size();
    surface.triangles = top.triangles.data();
    surface.triangleCount = top.triangles.size();
    const Int16 pen = Int16(p.Number("penna_fill", 1.0));
    for (const PlanRegion& region : RegionsBelowLevel(surface, level))
        out->prims.push_back(RegionFill(region, pen, Int16(p.Number("retino")),
                                        Int16(p.Number("penna_bkg_fill")), 0));
    return true;
}

bool Basin2D(const PartContext& context, Drawing2D* out, std::string* error)
{
    const ScriptParams& p = context.params;
    std::vector<PlanRegion> regions;
    if (!ReadPerimeter(p, &regions, error))
        return false;
    const Int16 pen2D = Int16(p.Number("penna_2D", 1.0));
    for (const PlanRegion& region : regions) {
        if (p.Number("show_fill", 1.0) == 1.0) {
            out->prims.push_back(RegionFill(region, Int16(p.Number("penna_fill", 1.0)),
                                            Int16(p.Number("retino")),
                                            Int16(p.Number("penna_bkg_fill")), pen2D));
            continue;
        }
        for (const auto& ring : region) {
            Prim2D line;
            line.kind = Prim2D::Kind::PolyLine;
            line.pen = pen2D;
            line.points = ring;
            line.points.push_back(ring.front());
            out->prims.push_back(std::move(line));
        }
    }
    return true;
}

bool Basin3D(const PartContext& context, PartModel* out, std::string* error)
{
    const ScriptParams& p = context.params;
    std::vector<PlanRegion> regions;
    if (!ReadPerimeter(p, &regions, error))
        return false;
    const double level = p.Number("ZZYZX") + p.Number("negative_level");
    const double top = level - p.Number("original_mesh_level");
    const double bottom = -p.Number("mesh_skirt") - kCapClearance;
    if (!std::isfinite(top) || !std::isfinite(bottom))
        return Failure(error, "a basin value is not finite");
    if (!(top > bottom))
        return Failure(error, "the basin level " + Figure(level) + " is not above the terrain's bottom");
    const Int16 material = Int16(p.Number("level_material"));
    for (const PlanRegion& region : regions) {
        ModelBody body;
        if (!AddPrism(region, bottom, top, material, &body, error))
            return false;
        out->bodies.push_back(std::move(body));
    }
    return true;
}

}  // namespace StandIn
