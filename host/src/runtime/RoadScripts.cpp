// host/src/runtime/RoadScripts.cpp - the road and sidewalk parts' strip and their cut, fill and
// result solids.
//
// The part's frame: x, y relative to the left side's first point, z absolute. The sides
// "perimetro_base_SX" (left) and "perimetro_base_DX" (right) are n x 4 rows x, y, code, z, both
// from the road's start to its end; a row of code 2 is the middle point of an arc from the row
// before to the row after (the sweep through it), drawn as "resol_arco" chords per quarter
// circle. z is the design height of the edge; along a side it is linear in plan length between
// rows. The strip between the sides is zipped into triangles: segment k of one side with
// segment k of the other when both have as many segments (else the whole sides), advancing on
// the side whose next point lies nearer in normalised length; where that zip would fold, the
// strip is the triangulation of its outline. The strip's outline (left side, last side, right
// side back, first side) must be simple.
//
// Road, by "operatore":
// - "cut": over the strip and a band along each side reaching "slope_depth_cut" out and rising
//   at the side's cut angle ("slope_SX_cut", "slope_DX_cut"; a right angle: no band), from that
//   surface up to the flat top max("mesh_max_level", highest point) + 1; "cut_material".
// - "fill": from the terrain's bottom ("original_mesh_level" - "mesh_skirt") up to the strip and
//   bands falling at the fill angles over "slope_depth_fill"; "fill_material".
// - "result": the carriageway 0.05 thick under the strip; "level_material".
// The bands are the plateau's on an open chain (miter at a reflex vertex, bevel at a convex
// one), square to the first and last chord at the sides' ends. Cut and fill are clipped to the
// terrain's frame (the cut nodes) and the fill at the terrain's bottom. A road section object
// ("sezione" not 0) has no body; in plan it draws the road's profile (SectionScripts.cpp).
// Sidewalk: vertical sides; "result" the slab "thck" thick on the strip, "cut" above the strip,
// "fill" below it, as the road's.
// In plan, when "show_2d" is 1: the strip's outline as lines of pen "penna_2D".
#include "RoadScripts.h"
#include "EarthworkSolids.h"
#include "RetainingWallScripts.h"
#include "SectionScripts.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace StandIn {

namespace {

using namespace earthwork;

constexpr double kPi = std::numbers::pi;
constexpr double kZipSlack = 1e-9;  // normalised lengths nearer are one

// A side as a polyline: arcs by their chords, a height per point, and where each of the side
// list's segments (a straight step or an arc) ends.
struct Side {
    std::vector<API_Coord> points;
    std::vector<double> z;
    std::vector<size_t> knots;  // 0, then the last point of each segment
};

struct Row {
    API_Coord at;
    double code = 0.0, z = 0.0;
};

double Distance(const API_Coord& a, const API_Coord& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The arc from a through m to b as chords appended to side (b included).
void AddArc(const Row& a, const Row& m, const Row& b, int resolution, Side* side)
{
    const double bx = m.at.x - a.at.x, by = m.at.y - a.at.y;
    const double cx = b.at.x - a.at.x, cy = b.at.y - a.at.y;
    const double d = 2.0 * (bx * cy - by * cx);
    const double scale = std::max(bx * bx + by * by, cx * cx + cy * cy);
    if (std::fabs(d) <= 1e-12 * scale) {  // on a line: two straight steps
        side->points.insert(side->points.end(), {m.at, b.at});
        side->z.insert(side->z.end(), {m.z, b.z});
        return;
    }
    const double ux = (cy * (bx * bx + by * by) - by * (cx * cx + cy * cy)) / d;
    const double uy = (bx * (cx * cx + cy * cy) - cx * (bx * bx + by * by)) / d;
    const API_Coord centre{a.at.x + ux, a.at.y + uy};
    const double radius = std::hypot(ux, uy);
    const auto angle = [&](const API_Coord& p) { return std::atan2(p.y - centre.y, p.x - centre.x); };
    const double ta = angle(a.at);
    const auto ccw = [&](const API_Coord& p) {
        double t = std::fmod(angle(p) - ta + 4.0 * kPi, 2.0 * kPi);
        return t;
    };
    const double toEnd = ccw(b.at), toMiddle = ccw(m.at);
    const double sweep = toMiddle < toEnd ? toEnd : toEnd - 2.0 * kPi;
    const double middle = (toMiddle < toEnd ? toMiddle : 2.0 * kPi - toMiddle) / std::fabs(sweep);
    const int chords = std::max(1, int(std::ceil(resolution * std::fabs(sweep) / (kPi / 2.0) - 1e-9)));
    for (int k = 1; k < chords; ++k) {
        const double f = double(k) / chords;
        const double t = ta + f * sweep;
        side->points.push_back({centre.x + radius * std::cos(t), centre.y + radius * std::sin(t)});
        side->z.push_back(f <= middle ? a.z + (m.z - a.z) * f / middle
                                      : m.z + (b.z - m.z) * (f - middle) / (1.0 - middle));
    }
    side->points.push_back(b.at);
    side->z.push_back(b.z);
}

bool ReadSide(const ScriptParams& p, const char* name, int resolution, Side* side,
              std::string* error)
{
    const std::string what = std::string("\"") + name + "\"";
    const PartFile::Param* param = p.Find(name);
    if (param == nullptr || param->IsText() || param->dim1 < 0 || param->dim2 < 4 ||
        param->numbers.size() != param->CellCount())
        return Failure(error, what + " is not an n x 4 number array");
    const size_t columns = size_t(param->dim2);
    std::vector<Row> rows;
    for (size_t r = 0; r < size_t(param->dim1); ++r) {
        const double* cell = &param->numbers[r * columns];
        Row row{{cell[0], cell[1]}, cell[2], cell[3]};
        if (!std::isfinite(row.at.x) || !std::isfinite(row.at.y) || !std::isfinite(row.z) ||
            !std::isfinite(row.code))
            return Failure(error, what + ": row " + std::to_string(r + 1) + " is not finite");
        if (!rows.empty() && Distance(rows.back().at, row.at) <= kLength)
            return Failure(error, what + ": row " + std::to_string(r + 1) + " repeats the point before");
        rows.push_back(row);
    }
    if (rows.size() < 2)
        return Failure(error, what + " has " + std::to_string(rows.size()) +
                                  " points, at least 2 are needed");
    if (rows.front().code == 2.0 || rows.back().code == 2.0)
        return Failure(error, what + " starts or ends with an arc's middle point");
    *side = {};
    side->points.push_back(rows[0].at);
    side->z.push_back(rows[0].z);
    side->knots.push_back(0);
    for (size_t i = 0; i + 1 < rows.size();) {
        if (rows[i + 1].code == 2.0) {
            if (rows[i + 2].code == 2.0)
                return Failure(error, what + ": rows " + std::to_string(i + 2) + " and " +
                                          std::to_string(i + 3) + " are both an arc's middle point");
            if (Distance(rows[i].at, rows[i + 2].at) <= kLength)
                return Failure(error, what + ": the arc at row " + std::to_string(i + 2) +
                                          " ends where it starts");
            AddArc(rows[i], rows[i + 1], rows[i + 2], resolution, side);
            i += 2;
        } else {
            side->points.push_back(rows[i + 1].at);
            side->z.push_back(rows[i + 1].z);
            i += 1;
        }
        side->knots.push_back(side->points.size() - 1);
    }
    return true;
}

int Resolution(const ScriptParams& p)
{
    const double r = p.Number("resol_arco", 6.0);
    return std::isfinite(r) ? int(std::clamp(std::floor(r), 1.0, 1000.0)) : 6;
}

// The plane through three points; false when they stand on one plan line.
bool PlaneOf(const API_Coord3D& a, const API_Coord3D& b, const API_Coord3D& c, Plane* plane)
{
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    if (!(std::fabs(nz) > 0.0))
        return false;
    plane->gx = -nx / nz;
    plane->gy = -ny / nz;
    plane->c = a.z - plane->gx * a.x - plane->gy * a.y;
    return true;
}

// The strip between the sides: its plan points (left side, then right side), its triangles
// counter-clockwise, its counter-clockwise outline, and which side runs first along it.
struct Strip {
    SolidPlan plan;
    std::vector<UInt32> ring;  // counter-clockwise
    bool rightFirst = false;   // the ring runs the right side forward, then the left back
    std::map<std::pair<UInt32, UInt32>, size_t> pieceOf;  // strip edge (low, high) -> triangle
};

// Zips the points lo..hi of one side with those of the other, by normalised length.
void Zip(const Side& l, const Side& r, size_t la, size_t lb, size_t ra, size_t rb, UInt32 rightBase,
         std::vector<std::array<UInt32, 3>>* out)
{
    const auto normalised = [](const Side& s, size_t from, size_t to) {
        std::vector<double> u(to - from + 1, 0.0);
        for (size_t i = from + 1; i <= to; ++i)
            u[i - from] = u[i - from - 1] + Distance(s.points[i - 1], s.points[i]);
        for (double& v : u)
            v /= u.back();
        return u;
    };
    const std::vector<double> ul = normalised(l, la, lb), ur = normalised(r, ra, rb);
    size_t i = la, j = ra;
    const auto L = [&](size_t k) { return UInt32(k); };
    const auto R = [&](size_t k) { return UInt32(rightBase + k); };
    while (i < lb || j < rb) {
        const double ui = i < lb ? ul[i + 1 - la] : HUGE_VAL;
        const double uj = j < rb ? ur[j + 1 - ra] : HUGE_VAL;
        if (std::fabs(ui - uj) <= kZipSlack) {
            out->push_back({L(i), L(i + 1), R(j + 1)});
            out->push_back({L(i), R(j + 1), R(j)});
            ++i, ++j;
        } else if (ui < uj) {
            out->push_back({L(i), L(i + 1), R(j)});
            ++i;
        } else {
            out->push_back({L(i), R(j + 1), R(j)});
            ++j;
        }
    }
}

bool MakeStrip(const Side& left, const Side& right, Strip* strip, std::string* error)
{
    SolidPlan& plan = strip->plan;
    const UInt32 nl = UInt32(left.points.size()), nr = UInt32(right.points.size());
    plan.points = left.points;
    plan.points.insert(plan.points.end(), right.points.begin(), right.points.end());
    std::vector<double> z = left.z;
    z.insert(z.end(), right.z.begin(), right.z.end());
    strip->ring.clear();
    for (UInt32 i = 0; i < nl; ++i)
        strip->ring.push_back(i);
    for (UInt32 j = nr; j-- > 0;)
        strip->ring.push_back(nl + j);
    const std::vector<API_Coord> ringPoints = [&] {
        std::vector<API_Coord> v;
        for (UInt32 i : strip->ring)
            v.push_back(plan.points[i]);
        return v;
    }();
    const double area = SignedArea(ringPoints);
    if (std::fabs(area) <= kLength || !SimpleRing(ringPoints))
        return Failure(error, "the strip between the sides crosses itself or has no area (are both "
                              "sides from the start to the end?)");
    const double sense = area > 0.0 ? 1.0 : -1.0;
    strip->rightFirst = area < 0.0;
    if (strip->rightFirst)
        std::reverse(strip->ring.begin(), strip->ring.end());

    std::vector<std::array<UInt32, 3>> triangles;
    if (left.knots.size() == right.knots.size()) {
        for (size_t k = 0; k + 1 < left.knots.size(); ++k)
            Zip(left, right, left.knots[k], left.knots[k + 1], right.knots[k], right.knots[k + 1],
                nl, &triangles);
    } else {
        Zip(left, right, 0, nl - 1, 0, nr - 1, nl, &triangles);
    }
    // The zip is a triangulation when every triangle turns the ring's way and they cover the
    // strip's area once.
    double sum = 0.0;
    bool folds = false;
    for (const auto& t : triangles) {
        const double twice =
            sense * Orient(plan.points[t[0]], plan.points[t[1]], plan.points[t[2]]);
        folds = folds || !(twice > 0.0);
        sum += twice / 2.0;
    }
    if (folds || std::fabs(sum - std::fabs(area)) > 1e-9 * std::max(1.0, std::fabs(area))) {
        if (!RingTriangles(plan.points, strip->ring, false, &triangles))
            return Failure(error, "the strip between the sides cannot be triangulated");
    } else if (sense < 0.0) {
        for (auto& t : triangles)
            std::swap(t[1], t[2]);
    }
    for (const auto& t : triangles) {
        Piece piece;
        piece.ring = {t[0], t[1], t[2]};
        const auto at = [&](UInt32 i) {
            return API_Coord3D{plan.points[i].x, plan.points[i].y, z[i]};
        };
        if (!PlaneOf(at(t[0]), at(t[1]), at(t[2]), &piece.plane))
            return Failure(error, "the strip between the sides has a triangle without area");
        for (size_t k = 0; k < 3; ++k)
            strip->pieceOf[std::minmax(t[k], t[(k + 1) % 3])] = plan.pieces.size();
        plan.pieces.push_back(std::move(piece));
    }
    return true;
}

// The piece along the strip's edge a-b (each outline edge is a side of one triangle).
bool StripPiece(const Strip& strip, UInt32 a, UInt32 b, std::vector<size_t>* pieces,
                std::string* error)
{
    const auto it = strip.pieceOf.find(std::minmax(a, b));
    if (it == strip.pieceOf.end())
        return Failure(error, "the strip's triangles do not meet its outline");
    pieces->push_back(it->second);
    return true;
}

// The strip alone: its outline the strip's ring.
bool StripOutline(Strip* strip, std::string* error)
{
    SolidPlan& plan = strip->plan;
    plan.outline = strip->ring;
    plan.outlinePiece.clear();
    const size_t n = strip->ring.size();
    for (size_t k = 0; k < n; ++k)
        if (!StripPiece(*strip, strip->ring[k], strip->ring[(k + 1) % n], &plan.outlinePiece, error))
            return false;
    return true;
}

struct Band {
    double w = 0.0, rise = 0.0;  // none when w is 0
};

// The strip with a band along each side; first is the band of the side the ring runs first.
bool BandedOutline(Strip* strip, const Side& left, const Side& right, const Band& leftBand,
                   const Band& rightBand, std::string* error)
{
    SolidPlan& plan = strip->plan;
    const UInt32 nl = UInt32(left.points.size());
    const size_t firstCount = strip->rightFirst ? right.points.size() : left.points.size();
    const std::vector<UInt32> chains[2] = {
        {strip->ring.begin(), strip->ring.begin() + std::ptrdiff_t(firstCount)},
        {strip->ring.begin() + std::ptrdiff_t(firstCount), strip->ring.end()}};
    const Band bands[2] = {strip->rightFirst ? rightBand : leftBand,
                           strip->rightFirst ? leftBand : rightBand};
    std::vector<double> z(plan.points.size());
    for (UInt32 i = 0; i < plan.points.size(); ++i)
        z[i] = i < nl ? left.z[i] : right.z[i - nl];
    plan.outline.clear();
    plan.outlinePiece.clear();
    for (size_t c = 0; c < 2; ++c) {
        const std::vector<UInt32>& chain = chains[c];
        std::vector<UInt32> boundary = chain;
        std::vector<size_t> pieces;
        if (bands[c].w > 0.0) {
            std::vector<double> heights;
            for (UInt32 i : chain)
                heights.push_back(z[i]);
            if (!AddBand(&plan, chain, heights, false, bands[c].w, bands[c].rise, &boundary,
                         &pieces, error))
                return false;
        } else {
            for (size_t k = 0; k + 1 < chain.size(); ++k)
                if (!StripPiece(*strip, chain[k], chain[k + 1], &pieces, error))
                    return false;
        }
        plan.outline.insert(plan.outline.end(), boundary.begin(), boundary.end());
        plan.outlinePiece.insert(plan.outlinePiece.end(), pieces.begin(), pieces.end());
        // The end side from this chain's last point to the other's first.
        if (!StripPiece(*strip, chain.back(), chains[1 - c].front(), &plan.outlinePiece, error))
            return false;
    }
    if (!SimpleRing(OutlineRing(plan)))
        return Failure(error, "the slope bands meet across the road: they are too wide");
    return true;
}

struct StripValues {
    Side left, right;
    Ground ground;
    Role role = Role::Result;
    Int16 levelMaterial = 0, cutMaterial = 0, fillMaterial = 0;
};

bool ReadStrip(const ScriptParams& p, StripValues* v, Strip* strip, std::string* error)
{
    const int resolution = Resolution(p);
    if (!ReadSide(p, "perimetro_base_SX", resolution, &v->left, error) ||
        !ReadSide(p, "perimetro_base_DX", resolution, &v->right, error) ||
        !ReadGround(p, &v->ground, error) || !ReadRole(p, &v->role, error))
        return false;
    v->levelMaterial = Int16(p.Number("level_material"));
    v->cutMaterial = Int16(p.Number("cut_material"));
    v->fillMaterial = Int16(p.Number("fill_material"));
    return MakeStrip(v->left, v->right, strip, error);
}

// The band of a side for a role: none for a right angle or no reach.
bool SideBand(const ScriptParams& p, const char* angleName, double reach, bool cut, Band* band,
              std::string* error)
{
    const double angle = p.Number(angleName);
    if (!(angle > 0.0 && angle <= kPi / 2.0 + kAngleSlack))
        return Failure(error, std::string("\"") + angleName + "\" " + Figure(angle) +
                                  " is not above 0 and at most a right angle");
    if (angle >= kPi / 2.0 - kAngleSlack || !(reach > 0.0))
        *band = {};
    else
        *band = {reach, (cut ? 1.0 : -1.0) * std::tan(angle)};
    return true;
}

bool RoadSolid(const ScriptParams& p, PartModel* out, std::string* error)
{
    if (p.Number("sezione") != 0.0)
        return true;
    StripValues v;
    Strip strip;
    if (!ReadStrip(p, &v, &strip, error))
        return false;
    const double cutReach = p.Number("slope_depth_cut"), fillReach = p.Number("slope_depth_fill");
    if (!std::isfinite(cutReach) || !std::isfinite(fillReach))
        return Failure(error, "a slope extension is not finite");
    const bool cut = v.role == Role::Cut;
    Band bands[2][2];  // [cut, fill][left, right]
    if (!SideBand(p, "slope_SX_cut", cutReach, true, &bands[0][0], error) ||
        !SideBand(p, "slope_DX_cut", cutReach, true, &bands[0][1], error) ||
        !SideBand(p, "slope_SX_fill", fillReach, false, &bands[1][0], error) ||
        !SideBand(p, "slope_DX_fill", fillReach, false, &bands[1][1], error))
        return false;
    if (v.role == Role::Result) {
        if (!StripOutline(&strip, error))
            return false;
        ModelBody body;
        if (!BuildSlab(strip.plan, -kResultThickness, v.levelMaterial, &body, error))
            return false;
        out->bodies.push_back(std::move(body));
        return true;
    }
    const Band* roleBands = bands[cut ? 0 : 1];
    if (!BandedOutline(&strip, v.left, v.right, roleBands[0], roleBands[1], error))
        return false;
    return CutOrFill(strip.plan, cut, v.ground, cut ? v.cutMaterial : v.fillMaterial, out, error);
}

bool SidewalkSolid(const ScriptParams& p, PartModel* out, std::string* error)
{
    StripValues v;
    Strip strip;
    if (!ReadStrip(p, &v, &strip, error))
        return false;
    const double thickness = p.Number("thck");
    if (!(thickness > 0.0) || !std::isfinite(thickness))
        return Failure(error, "\"thck\" " + Figure(thickness) + " is not above 0");
    if (!StripOutline(&strip, error))
        return false;
    if (v.role == Role::Result) {
        ModelBody body;
        if (!BuildSlab(strip.plan, thickness, v.levelMaterial, &body, error))
            return false;
        out->bodies.push_back(std::move(body));
        return true;
    }
    const bool cut = v.role == Role::Cut;
    return CutOrFill(strip.plan, cut, v.ground, cut ? v.cutMaterial : v.fillMaterial, out, error);
}

}  // namespace

bool Road2D(const PartContext& context, Drawing2D* out, std::string* error)
{
    const ScriptParams& p = context.params;
    if (p.Number("sezione") != 0.0)
        return RoadSection2D(context, out, error);
    ObstacleLines(p, out);
    if (p.Number("show_2d") != 1.0)
        return true;
    const int resolution = Resolution(p);
    Side left, right;
    Strip strip;
    if (!ReadSide(p, "perimetro_base_SX", resolution, &left, error) ||
        !ReadSide(p, "perimetro_base_DX", resolution, &right, error) ||
        !MakeStrip(left, right, &strip, error))
        return false;
    std::vector<API_Coord> ring;
    for (UInt32 i : strip.ring)
        ring.push_back(strip.plan.points[i]);
    OutlineLines(ring, Int16(p.Number("penna_2D")), out);
    return true;
}

bool Road3D(const PartContext& context, PartModel* out, std::string* error)
{
    return RoadSolid(context.params, out, error);
}

bool Sidewalk3D(const PartContext& context, PartModel* out, std::string* error)
{
    return SidewalkSolid(context.params, out, error);
}

}  // namespace StandIn
