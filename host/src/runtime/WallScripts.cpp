// host/src/runtime/WallScripts.cpp - the wall part: a band of constant thickness along an open
// line, standing on its draped heights.
//
// The part's frame: x, y relative to the object's position, z of the line absolute; the part
// subtracts its own absolute level "original_mesh_level" (story level + mesh level, the level
// the object is placed at). "perimetro_base" (n x 4 rows x, y, code, z; n >= 2, every row a
// vertex) is the line; fewer than two distinct points fail the script. The band of thickness
// "spessore" lies left of the line (looking along it), right of it or half each side as
// "posizione" says ("left", "right", any other text the middle, as the settings dialogs read
// it), its edges mitred at the
// vertices; a band that turns over or crosses itself fails. The body rises from a flat bottom
// (0.01 above the terrain's bottom "mesh_min_level", or 1 below the line's lowest z when that is
// lower) to z + "ZZYZX" over each vertex, linear between vertices, all of material "mat". The terrain cuts it ('SSUD'): what is left
// stands on the ground. In plan: the band as a fill of "retino" in "penna_fill" on
// "penna_bkg_fill", its contour in "penna_2D".
#include "WallScripts.h"
#include "EarthworkSolids.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace StandIn {

namespace {

using namespace earthwork;

constexpr double kBottomClearance = 1.0;
// The bottom stays just above the terrain's own bottom: every point of the ground lies above it.
constexpr double kAboveMeshBottom = 0.01;
// A mitre longer than this many thicknesses is a turn too sharp for the band.
constexpr double kMitreLimit = 20.0;

struct WallValues {
    std::vector<API_Coord> line;
    std::vector<double> z;  // absolute, one per line point
    double height = 0.0, thickness = 0.0, level = 0.0, lowest = 0.0;
    double left = 0.0, right = 0.0;  // the band's reach on each side of the line
    Int16 material = 0;
    // The band's two chains, one point per line point.
    std::vector<API_Coord> leftChain, rightChain;
};

// The line's rows; repeated points are dropped.
bool ReadLine(const ScriptParams& p, WallValues* v, std::string* error)
{
    const PartFile::Param* param = p.Find("perimetro_base");
    if (param == nullptr || param->IsText() || param->dim1 < 0 || param->dim2 < 4 ||
        param->numbers.size() != param->CellCount())
        return Failure(error, "\"perimetro_base\" is not an n x 4 number array");
    const size_t columns = size_t(param->dim2);
    for (size_t r = 0; r < size_t(param->dim1); ++r) {
        const double* row = &param->numbers[r * columns];
        const API_Coord c{row[0], row[1]};
        if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(row[3]))
            return Failure(error, "the wall's line holds a value that is not finite");
        if (!v->line.empty() && std::hypot(c.x - v->line.back().x, c.y - v->line.back().y) < kLength)
            continue;
        v->line.push_back(c);
        v->z.push_back(row[3]);
    }
    if (v->line.size() < 2)
        return Failure(error, "the wall's line has fewer than two points");
    return true;
}

bool ReadWall(const ScriptParams& p, WallValues* v, std::string* error)
{
    if (!ReadLine(p, v, error))
        return false;
    v->height = p.Number("ZZYZX");
    v->thickness = p.Number("spessore");
    v->level = p.Number("original_mesh_level");
    const double meshLowest = p.Number("mesh_min_level");
    for (double value : {v->height, v->thickness, v->level, meshLowest})
        if (!std::isfinite(value))
            return Failure(error, "a wall value is not finite");
    if (!(v->height > 0.0))
        return Failure(error, "the wall's height " + Figure(v->height) + " is not above 0");
    if (!(v->thickness > 0.0))
        return Failure(error, "the wall's thickness " + Figure(v->thickness) + " is not above 0");
    const std::u16string position = p.Text("posizione");
    const auto is = [&](std::u16string_view text) { return position == text; };
    v->left = is(u"left") ? v->thickness : is(u"right") ? 0.0 : v->thickness / 2.0;
    v->right = v->thickness - v->left;
    v->lowest = std::min(meshLowest + kAboveMeshBottom,
                         *std::min_element(v->z.begin(), v->z.end()) - kBottomClearance);
    v->material = Int16(p.Number("mat"));
    return true;
}

API_Coord LeftNormal(const API_Coord& a, const API_Coord& b)
{
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    return {-(b.y - a.y) / len, (b.x - a.x) / len};
}

// The point at distance d left of the line at vertex i (negative: right), mitred.
bool Offset(const WallValues& v, size_t i, double d, API_Coord* out, std::string* error)
{
    const size_t n = v.line.size();
    const API_Coord& p = v.line[i];
    if (d == 0.0) {
        *out = p;
        return true;
    }
    const API_Coord before = LeftNormal(v.line[i == 0 ? 0 : i - 1], v.line[i == 0 ? 1 : i]);
    const API_Coord after = LeftNormal(v.line[i + 1 == n ? n - 2 : i], v.line[i + 1 == n ? n - 1 : i + 1]);
    const API_Coord sum{before.x + after.x, before.y + after.y};
    const double cosHalf = std::hypot(sum.x, sum.y) / 2.0;
    if (cosHalf < 1.0 / kMitreLimit)
        return Failure(error, "the wall's line turns too sharply at point " + std::to_string(i + 1));
    const double scale = d / (2.0 * cosHalf * cosHalf);
    *out = {p.x + sum.x * scale, p.y + sum.y * scale};
    return true;
}

bool BuildChains(WallValues* v, std::string* error)
{
    for (size_t i = 0; i < v->line.size(); ++i) {
        API_Coord l{}, r{};
        if (!Offset(*v, i, v->left, &l, error) || !Offset(*v, i, -v->right, &r, error))
            return false;
        v->leftChain.push_back(l);
        v->rightChain.push_back(r);
    }
    // Every quad of the band keeps its sense (the band does not turn over), and the band's
    // outline is simple.
    for (size_t i = 0; i + 1 < v->line.size(); ++i)
        if (Orient(v->rightChain[i], v->rightChain[i + 1], v->leftChain[i + 1]) <= 0.0 ||
            Orient(v->leftChain[i + 1], v->leftChain[i], v->rightChain[i]) <= 0.0)
            return Failure(error, "the wall's band turns over at segment " + std::to_string(i + 1) +
                                      ": the thickness is too large for the line's bends");
    std::vector<API_Coord> ring = v->rightChain;
    ring.insert(ring.end(), v->leftChain.rbegin(), v->leftChain.rend());
    if (!SimpleRing(ring))
        return Failure(error, "the wall's band crosses itself");
    return true;
}

// The band's outline, counter-clockwise: the right chain forward, the left one back.
std::vector<API_Coord> BandRing(const WallValues& v)
{
    std::vector<API_Coord> ring = v.rightChain;
    ring.insert(ring.end(), v.leftChain.rbegin(), v.leftChain.rend());
    return ring;
}

}  // namespace

bool Wall2D(const PartContext& context, Drawing2D* out, std::string* error)
{
    WallValues v;
    if (!ReadWall(context.params, &v, error) || !BuildChains(&v, error))
        return false;
    const ScriptParams& p = context.params;
    Prim2D fill;
    fill.kind = Prim2D::Kind::Fill;
    fill.points = BandRing(v);
    fill.points.push_back(fill.points.front());
    fill.pen = Int16(p.Number("penna_fill"));
    fill.fillType = Int16(p.Number("retino"));
    fill.backgroundPen = Int16(p.Number("penna_bkg_fill"));
    fill.contourPen = Int16(p.Number("penna_2D"));
    out->prims.push_back(std::move(fill));
    return true;
}

bool Wall3D(const PartContext& context, PartModel* out, std::string* error)
{
    WallValues v;
    if (!ReadWall(context.params, &v, error) || !BuildChains(&v, error))
        return false;
    const size_t n = v.line.size();
    ModelBody body;
    // Vertices: per line point the right and left chain at the bottom, then at the top.
    const double bottom = v.lowest - v.level;
    for (size_t i = 0; i < n; ++i) {
        const double top = v.z[i] + v.height - v.level;
        body.vertices.push_back({v.rightChain[i].x, v.rightChain[i].y, bottom});
        body.vertices.push_back({v.leftChain[i].x, v.leftChain[i].y, bottom});
        body.vertices.push_back({v.rightChain[i].x, v.rightChain[i].y, top});
        body.vertices.push_back({v.leftChain[i].x, v.leftChain[i].y, top});
    }
    const auto rb = [](size_t i) { return UInt32(4 * i); };
    const auto lb = [](size_t i) { return UInt32(4 * i + 1); };
    const auto rt = [](size_t i) { return UInt32(4 * i + 2); };
    const auto lt = [](size_t i) { return UInt32(4 * i + 3); };
    const auto polygon = [&](std::initializer_list<UInt32> corners) {
        body.corners.insert(body.corners.end(), corners);
        body.polygonEnds.push_back(UInt32(body.corners.size()));
        body.polygonMaterials.push_back(v.material);
    };
    for (size_t i = 0; i + 1 < n; ++i) {
        const size_t j = i + 1;
        // Top: two triangles facing up; bottom: the same facing down.
        body.top.push_back({rt(i), rt(j), lt(j)});
        body.top.push_back({lt(j), lt(i), rt(i)});
        body.topMaterials.insert(body.topMaterials.end(), 2, v.material);
        polygon({rb(i), lb(j), rb(j)});
        polygon({lb(j), rb(i), lb(i)});
        // The two long sides, facing out.
        polygon({rb(i), rb(j), rt(j), rt(i)});
        polygon({lb(j), lb(i), lt(i), lt(j)});
    }
    // The two ends.
    polygon({lb(0), rb(0), rt(0), lt(0)});
    polygon({rb(n - 1), lb(n - 1), lt(n - 1), rt(n - 1)});
    out->bodies.push_back(std::move(body));
    return true;
}

}  // namespace StandIn
