// host/src/runtime/BuildingScripts.cpp - the building pad's footprint and its body.
//
// The part's frame: x, y relative to the object's position, z above the object's base, which
// stands at "original_mesh_level" (the terrain mesh's level plus its story's). The outline
// "perimetro_base" (n x 4 rows x, y, code, z) holds one or more contours, each ending at a row
// coded -1 (the last contour may end with the array); repeated points and a closing repeat are
// dropped. The top is the absolute height "ZZYZX" + "negative_level".
//
// 3D: the pad over the first contour, with vertical walls from 1 m below the lowest of its
// base, its perimeter heights (absolute) and 100 m below its top, up to the top, in
// "mat_oggetto"; the terrain's cut takes away what lies below the ground. With "mostra_falda" 1
// and a convex first contour, a hip roof sits on the top: every edge carries a roof face rising inward at
// "angolo_falda" (above 0, below a right angle), the faces meeting where they cross (the lower
// envelope of the edges' planes), in "mat_falda"; otherwise the top is flat. Every further
// contour with an area is a hole through the pad (and its roof), cut out by the engine's
// boolean. The first contour must be a simple polygon with an area.
// 2D: every contour as one fill of "retino" (the first the outer one, the others its holes),
// foreground pen "penna_fill", background pen "penna_bkg_fill", contour pen "penna_2D".
#include "BuildingScripts.h"
#include "EarthworkSolids.h"
#include "StandIn.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace StandIn {

namespace {

using namespace earthwork;

constexpr double kFooting = 1.0;   // metres below the lowest point the pad reaches
constexpr double kReach = 100.0;   // metres the pad reaches at least below its top
constexpr double kSameRoofPoint = 1e-7;

struct Contour {
    std::vector<API_Coord> ring;
    std::vector<double> z;
};

// The contours of the perimeter array, without repeated points or closing repeats.
bool ReadContours(const ScriptParams& p, std::vector<Contour>* contours, std::string* error)
{
    const PartFile::Param* param = p.Find("perimetro_base");
    if (param == nullptr || param->IsText() || param->dim1 < 1 || param->dim2 < 4 ||
        param->numbers.size() != param->CellCount())
        return Failure(error, "\"perimetro_base\" is not an n x 4 number array");
    const size_t columns = size_t(param->dim2);
    contours->clear();
    Contour current;
    for (size_t r = 0; r < size_t(param->dim1); ++r) {
        const double* row = &param->numbers[r * columns];
        if (!std::isfinite(row[0]) || !std::isfinite(row[1]) || !std::isfinite(row[3]))
            return Failure(error, "the outline: point " + std::to_string(r + 1) + " is not finite");
        const API_Coord c{row[0], row[1]};
        if (current.ring.empty() || std::hypot(c.x - current.ring.back().x,
                                               c.y - current.ring.back().y) > kLength) {
            current.ring.push_back(c);
            current.z.push_back(row[3]);
        }
        const bool last = r + 1 == size_t(param->dim1);
        if (row[2] != -1.0 && !last)
            continue;
        if (current.ring.size() > 1 && std::hypot(current.ring.back().x - current.ring.front().x,
                                                  current.ring.back().y - current.ring.front().y) <= kLength) {
            current.ring.pop_back();
            current.z.pop_back();
        }
        if (!current.ring.empty())
            contours->push_back(std::move(current));
        current = Contour{};
    }
    if (contours->empty())
        return Failure(error, "the outline has no points");
    return true;
}

// The first contour as a counter-clockwise simple ring without points on a straight line.
bool OuterRing(const Contour& contour, std::vector<API_Coord>* ring, std::string* error)
{
    std::vector<double> cells;
    for (const API_Coord& c : contour.ring)
        cells.insert(cells.end(), {c.x, c.y, 0.0});
    if (!ReadRing(cells, contour.ring.size(), 3, "the outline", ring, error))
        return false;
    for (size_t i = 0; i < ring->size() && ring->size() > 3;) {
        const size_t n = ring->size();
        const API_Coord& a = (*ring)[(i + n - 1) % n];
        const API_Coord& c = (*ring)[(i + 1) % n];
        const double span = std::hypot(c.x - a.x, c.y - a.y);
        if (std::fabs(Orient(a, (*ring)[i], c)) <= kLength * std::max(span, 1.0))
            ring->erase(ring->begin() + std::ptrdiff_t(i));
        else
            ++i;
    }
    return true;
}

bool Convex(const std::vector<API_Coord>& ring)
{
    const size_t n = ring.size();
    for (size_t i = 0; i < n; ++i)
        if (!(Orient(ring[i], ring[(i + 1) % n], ring[(i + 2) % n]) > 0.0))
            return false;
    return true;
}

// The part of the convex polygon where f <= 0.
std::vector<API_Coord> Clip(const std::vector<API_Coord>& polygon, const Plane& f)
{
    std::vector<API_Coord> out;
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i) {
        const API_Coord& a = polygon[i];
        const API_Coord& b = polygon[(i + 1) % n];
        const double fa = f.At(a), fb = f.At(b);
        if (fa <= 0.0)
            out.push_back(a);
        if ((fa < 0.0 && fb > 0.0) || (fa > 0.0 && fb < 0.0)) {
            const double t = fa / (fa - fb);
            out.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
        }
    }
    return out;
}

UInt32 PointIndex(std::vector<API_Coord>& points, const API_Coord& c)
{
    for (size_t i = 0; i < points.size(); ++i)
        if (std::hypot(points[i].x - c.x, points[i].y - c.y) <= kSameRoofPoint)
            return UInt32(i);
    points.push_back(c);
    return UInt32(points.size() - 1);
}

// The flat top over the ring, or the hip roof's faces: the face of edge k covers where its plane
// is the lowest of all.
SolidPlan RoofPlan(const std::vector<API_Coord>& ring, double top, double angle, bool roof)
{
    SolidPlan plan;
    const size_t n = ring.size();
    plan.points = ring;
    for (size_t i = 0; i < n; ++i)
        plan.outline.push_back(UInt32(i));
    if (!roof) {
        Piece flat;
        flat.plane = Flat(top);
        flat.convex = false;
        flat.ring = plan.outline;
        plan.pieces = {flat};
        plan.outlinePiece.assign(n, 0);
        return plan;
    }
    const double rise = std::tan(angle);
    std::vector<Plane> planes;
    for (size_t k = 0; k < n; ++k) {
        const API_Coord d = Minus(ring[(k + 1) % n], ring[k]);
        const double length = std::hypot(d.x, d.y);
        const API_Coord inward{-d.y / length, d.x / length};
        planes.push_back(Through(ring[k], top, {rise * inward.x, rise * inward.y}));
    }
    plan.outlinePiece.assign(n, 0);
    for (size_t k = 0; k < n; ++k) {
        std::vector<API_Coord> cell = ring;
        for (size_t j = 0; j < n && cell.size() >= 3; ++j)
            if (j != k)
                cell = Clip(cell, {planes[k].c - planes[j].c, planes[k].gx - planes[j].gx,
                                   planes[k].gy - planes[j].gy});
        Piece face;
        face.plane = planes[k];
        for (const API_Coord& c : cell) {
            const UInt32 index = PointIndex(plan.points, c);
            if (face.ring.empty() || (face.ring.back() != index && face.ring.front() != index))
                face.ring.push_back(index);
        }
        plan.outlinePiece[k] = plan.pieces.size();
        std::vector<API_Coord> corners;
        for (UInt32 index : face.ring)
            corners.push_back(plan.points[index]);
        // A face without area (a degenerate outline) leaves the top flat.
        if (face.ring.size() < 3 || !(SignedArea(corners) > kLength))
            return RoofPlan(ring, top, angle, false);
        plan.pieces.push_back(std::move(face));
    }
    return plan;
}

}  // namespace

bool Building2D(const PartContext& context, Drawing2D* out, std::string* error)
{
    const ScriptParams& p = context.params;
    std::vector<Contour> contours;
    if (!ReadContours(p, &contours, error))
        return false;
    Prim2D fill;
    fill.kind = Prim2D::Kind::Fill;
    fill.pen = Int16(p.Number("penna_fill"));
    fill.fillType = Int16(p.Number("retino"));
    fill.backgroundPen = Int16(p.Number("penna_bkg_fill"));
    fill.contourPen = Int16(p.Number("penna_2D"));
    for (const Contour& contour : contours) {
        if (contour.ring.size() < 3)
            continue;
        fill.points.insert(fill.points.end(), contour.ring.begin(), contour.ring.end());
        fill.points.push_back(contour.ring.front());
        fill.contourEnds.push_back(UInt32(fill.points.size()));
    }
    if (!fill.points.empty())
        out->prims.push_back(std::move(fill));
    return true;
}

bool Building3D(const PartContext& context, PartModel* out, std::string* error)
{
    const ScriptParams& p = context.params;
    std::vector<Contour> contours;
    std::vector<API_Coord> ring;
    if (!ReadContours(p, &contours, error) || !OuterRing(contours.front(), &ring, error))
        return false;
    const double base = p.Number("original_mesh_level");
    const double top = p.Number("ZZYZX") + p.Number("negative_level") - base;
    const double angle = p.Number("angolo_falda");
    if (!std::isfinite(base) || !std::isfinite(top) || !std::isfinite(angle))
        return Failure(error, "a building value is not finite");
    // Down to below the ground whatever the terrain's heights: a new pad carries no draped
    // heights yet.
    double lowest = std::min(top - kReach, 0.0);
    for (double z : contours.front().z)
        lowest = std::min(lowest, z - base);
    const bool roof = p.Number("mostra_falda") == 1.0 && angle > 0.0 &&
                      angle < std::numbers::pi / 2.0 - kAngleSlack && Convex(ring);
    const SolidPlan plan = RoofPlan(ring, top, angle, roof);
    ModelBody body;
    if (!BuildSolid(plan, Flat(lowest - kFooting), false, Int16(p.Number("mat_oggetto")), &body,
                    error))
        return false;
    if (roof)
        std::fill(body.topMaterials.begin(), body.topMaterials.end(), Int16(p.Number("mat_falda")));
    // The holes: prisms from below the pad to above its roof taken away.
    double highest = top;
    for (const API_Coord3D& v : body.vertices)
        highest = std::max(highest, v.z);
    PartModel holes;
    for (size_t k = 1; k < contours.size(); ++k) {
        std::vector<API_Coord> hole;
        std::string ignored;
        if (!OuterRing(contours[k], &hole, &ignored))
            continue;
        ModelBody prism;
        if (!BuildSolid(RoofPlan(hole, highest + kFooting, 0.0, false), Flat(lowest - 2.0 * kFooting),
                        false, 0, &prism, error))
            return false;
        holes.bodies.push_back(std::move(prism));
    }
    if (holes.bodies.empty()) {
        out->bodies.push_back(std::move(body));
        return true;
    }
    PartModel pad;
    pad.bodies.push_back(std::move(body));
    Body cut;
    if (BodyBoolean(BodyFromModel(pad), BodyFromModel(holes), false, &cut) != NoError)
        return Failure(error, "the holes cannot be cut out of the building");
    ModelBody kept = ModelFromBody(cut, true);
    if (!kept.Empty())
        out->bodies.push_back(std::move(kept));
    return true;
}

}  // namespace StandIn
