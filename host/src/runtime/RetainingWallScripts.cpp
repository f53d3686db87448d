// host/src/runtime/RetainingWallScripts.cpp - the retaining wall part's plan and body.
//
// The part's frame: x, y relative to the object's position, z absolute; the part subtracts
// "original_mesh_level" (the absolute level of its base). The faces "perimetro_base_SX" (left)
// and "perimetro_base_DX" (right) are n x 4 rows (x, y, code, z), two points at least each, both
// running along the wall's path; the ring of the right face forward and the left face backward
// must bound a simple polygon of some area, else the script fails.
// - 3D: over that ring, from 1 below the lower of "mesh_min_level" and the lowest face height up
//   to each face point's height plus "ZZYZX" (> 0), linear over a triangulation of the ring;
//   every face of material "mat_oggetto". The terrain's cut ('SSUD') takes away what lies under
//   the ground.
// - 2D: the ring filled with "retino" (pen "penna_fill", background "penna_bkg_fill"), its
//   contour of pen "penna_2D".
#include "RetainingWallScripts.h"
#include "EarthworkSolids.h"

#include <algorithm>
#include <cmath>

namespace StandIn {

namespace {

using namespace earthwork;

struct FacePoint {
    API_Coord at;
    double z;
};

bool ReadFace(const ScriptParams& p, const char* name, std::vector<FacePoint>* face,
              std::string* error)
{
    const PartFile::Param* param = p.Find(name);
    if (param == nullptr || param->IsText() || param->dim1 < 2 || param->dim2 < 4 ||
        param->numbers.size() != param->CellCount())
        return Failure(error, std::string("\"") + name + "\" is not an n x 4 array of two rows at least");
    const size_t columns = size_t(param->dim2);
    for (size_t r = 0; r < size_t(param->dim1); ++r) {
        const double* row = &param->numbers[r * columns];
        if (!std::isfinite(row[0]) || !std::isfinite(row[1]) || !std::isfinite(row[3]))
            return Failure(error, std::string("\"") + name + "\" holds a value that is not finite");
        face->push_back({{row[0], row[1]}, row[3]});
    }
    return true;
}

struct WallValues {
    std::vector<API_Coord> ring;   // counter-clockwise
    std::vector<double> z;         // absolute face heights, one per ring point
};

bool ReadWall(const ScriptParams& p, WallValues* v, std::string* error)
{
    std::vector<FacePoint> left;
    std::vector<FacePoint> right;
    if (!ReadFace(p, "perimetro_base_SX", &left, error) ||
        !ReadFace(p, "perimetro_base_DX", &right, error))
        return false;
    std::vector<FacePoint> ring = right;
    ring.insert(ring.end(), left.rbegin(), left.rend());
    // Points that coincide with the one before them (a square end of zero width) are one.
    std::vector<FacePoint> kept;
    for (const FacePoint& f : ring)
        if (kept.empty() || std::hypot(f.at.x - kept.back().at.x, f.at.y - kept.back().at.y) > kLength)
            kept.push_back(f);
    while (kept.size() > 1 &&
           std::hypot(kept.front().at.x - kept.back().at.x, kept.front().at.y - kept.back().at.y) <= kLength)
        kept.pop_back();
    for (const FacePoint& f : kept) {
        v->ring.push_back(f.at);
        v->z.push_back(f.z);
    }
    if (v->ring.size() < 3 || std::fabs(SignedArea(v->ring)) <= kLength)
        return Failure(error, "the wall's faces enclose no area");
    if (!SimpleRing(v->ring))
        return Failure(error, "the wall's faces cross each other");
    if (SignedArea(v->ring) < 0.0) {
        std::reverse(v->ring.begin(), v->ring.end());
        std::reverse(v->z.begin(), v->z.end());
    }
    return true;
}

}  // namespace

void ObstacleLines(const ScriptParams& p, Drawing2D* out)
{
    const PartFile::Param* counts = p.Find("nodi_ostacoli");
    const PartFile::Param* nodes = p.Find("ostacolo");
    if (counts == nullptr || nodes == nullptr || counts->IsText() || nodes->IsText() ||
        counts->numbers.size() != counts->CellCount() || nodes->numbers.size() != nodes->CellCount())
        return;
    const size_t rows = size_t(std::max(nodes->dim1, 0));
    const size_t columns = size_t(std::max(nodes->dim2, 0));
    const bool lines = p.Number("show_2D_obs") == 1.0;
    const bool clickable = p.Number("cancella_obs") == 1.0;
    Int32 index = 0;
    for (size_t j = 0; j < counts->numbers.size(); ++j) {
        const double count = counts->numbers[j];
        if (!(count >= 0.0) || count > double(rows) || 3 * j + 2 >= columns)
            return;
        Prim2D line;
        line.kind = Prim2D::Kind::PolyLine;
        line.pen = Int16(p.Number("penna_obs"));
        line.lineType = Int16(p.Number("tlinea_obs"));
        for (size_t r = 0; r < size_t(count); ++r) {
            const double* cell = &nodes->numbers[r * columns + 3 * j];
            if (!std::isfinite(cell[0]) || !std::isfinite(cell[1]))
                return;
            const API_Coord at{cell[0], cell[1]};
            line.points.push_back(at);
            ++index;
            if (clickable) {
                Prim2D node;
                node.kind = Prim2D::Kind::Point;
                node.pen = line.pen;
                node.points = {at};
                node.node = index;
                out->prims.push_back(std::move(node));
            }
        }
        if (lines && line.points.size() >= 2)
            out->prims.push_back(std::move(line));
    }
}

bool RetainingWall2D(const PartContext& context, Drawing2D* out, std::string* error)
{
    const ScriptParams& p = context.params;
    WallValues v;
    if (!ReadWall(p, &v, error))
        return false;
    Prim2D fill;
    fill.kind = Prim2D::Kind::Fill;
    fill.points = v.ring;
    fill.points.push_back(v.ring.front());
    fill.pen = Int16(p.Number("penna_fill"));
    fill.fillType = Int16(p.Number("retino"));
    fill.backgroundPen = Int16(p.Number("penna_bkg_fill"));
    fill.contourPen = Int16(p.Number("penna_2D"));
    out->prims.push_back(std::move(fill));
    return true;
}

bool RetainingWall3D(const PartContext& context, PartModel* out, std::string* error)
{
    const ScriptParams& p = context.params;
    WallValues v;
    if (!ReadWall(p, &v, error))
        return false;
    const double height = p.Number("ZZYZX");
    const double base = p.Number("original_mesh_level");
    const double lowestGround = p.Number("mesh_min_level");
    if (!(height > 0.0) || !std::isfinite(height))
        return Failure(error, "\"ZZYZX\" " + Figure(height) + " is not above 0");
    if (!std::isfinite(base) || !std::isfinite(lowestGround))
        return Failure(error, "a level of the wall is not finite");
    const Int16 material = Int16(p.Number("mat_oggetto"));
    const double bottom = std::min(lowestGround, *std::min_element(v.z.begin(), v.z.end())) - 1.0 - base;
    const size_t n = v.ring.size();
    std::vector<UInt32> ring(n);
    for (size_t i = 0; i < n; ++i)
        ring[i] = UInt32(i);
    std::vector<std::array<UInt32, 3>> triangles;
    if (!RingTriangles(v.ring, ring, false, &triangles))
        return Failure(error, "the wall's plan cannot be triangulated");
    ModelBody body;
    // Vertices 0 .. n-1 on top, n .. 2n-1 at the bottom.
    for (size_t i = 0; i < n; ++i)
        body.vertices.push_back({v.ring[i].x, v.ring[i].y, v.z[i] + height - base});
    for (size_t i = 0; i < n; ++i)
        body.vertices.push_back({v.ring[i].x, v.ring[i].y, bottom});
    for (const auto& t : triangles) {
        body.top.push_back(t);
        body.topMaterials.push_back(material);
    }
    const auto polygon = [&](std::initializer_list<UInt32> corners) {
        body.corners.insert(body.corners.end(), corners);
        body.polygonEnds.push_back(UInt32(body.corners.size()));
        body.polygonMaterials.push_back(material);
    };
    for (size_t i = 0; i < n; ++i) {
        const UInt32 a = UInt32(i);
        const UInt32 b = UInt32((i + 1) % n);
        polygon({UInt32(n) + a, UInt32(n) + b, b, a});
    }
    for (size_t i = 0; i < n; ++i)
        body.corners.push_back(UInt32(2 * n - 1 - i));
    body.polygonEnds.push_back(UInt32(body.corners.size()));
    body.polygonMaterials.push_back(material);
    out->bodies.push_back(std::move(body));
    return true;
}

}  // namespace StandIn
