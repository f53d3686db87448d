// host/src/runtime/PlateauScripts.cpp - the plateau parts' outline and their cut, fill and result solids.
//
// The part's frame: x, y relative to the outline's first vertex, z absolute. The outline
// "perimetro_base" (n x 4 rows x, y, code, z; no closing row) is taken counter-clockwise; fewer
// than three points, no area, a repeated point or a crossing fails the script. The design
// surface D is "livello" (GX3_PLATEAU), or for GX3_SLOPED_PLATEAU "livello" + tan("slope") times
// the distance from ("X_origo", "Y_origo") along "slope_direction" (radians from +x): the top
// rises along the direction.
//
// By "operatore":
// - "cut": over the outline and its slope band, from the band's surface (rising outward at
//   "slope_angle_cut") up to the flat top max("mesh_max_level", highest point) + 1;
//   "cut_material".
// - "fill": from the terrain's bottom ("original_mesh_level" - "mesh_skirt") up to the band's
//   surface (falling outward at "slope_angle_fill"), empty where that lies below the bottom;
//   "fill_material".
// - "result": the platform 0.05 thick under the design surface, over the outline;
//   "level_material".
// The band of width w ("slope_inc_cut", "slope_inc_fill": its horizontal reach beyond the rim)
// is a quad per edge, cut along the bisector at a reflex vertex (miter), with a corner triangle
// at a convex vertex (bevel); on each quad the height grows by tan(angle) per metre away from
// the edge, from the design surface at the edge's foot; a corner triangle is the plane through
// D at the vertex and D + w tan(angle) at its two outer points. Without a band (w <= 0 or a
// vertical angle) the sides are vertical. Angles must be above 0 and at most a right angle;
// a band whose pieces turn over or whose outer boundary is not simple fails. On a sloped
// design surface the two quads at a reflex vertex differ in height along their miter: the
// solid has a vertical face there. Cut and fill are clipped to the vertical prism over the
// first contour of the cut nodes ("cuts_enne", "cuts_node", the terrain's outline) where they
// reach beyond it, and the fill at the terrain's bottom, by the engine's intersection.
// In plan, when "show_2d" is 1: the outline's edges as lines of pen "penna_2D".
#include "PlateauScripts.h"
#include "EarthworkSolids.h"
#include "RetainingWallScripts.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace StandIn {

namespace {

using namespace earthwork;

struct PlateauValues {
    std::vector<API_Coord> outline;  // counter-clockwise
    Plane design;
    double cutAngle = 0.0, fillAngle = 0.0;
    double cutWidth = 0.0, fillWidth = 0.0;
    Ground ground;
    Int16 levelMaterial = 0, cutMaterial = 0, fillMaterial = 0;
};

bool ReadOutline(const ScriptParams& p, std::vector<API_Coord>* ring, std::string* error)
{
    const PartFile::Param* param = p.Find("perimetro_base");
    if (param == nullptr || param->IsText() || param->dim1 < 0 || param->dim2 < 2 ||
        param->numbers.size() != param->CellCount())
        return Failure(error, "\"perimetro_base\" is not an n x 4 number array");
    return ReadRing(param->numbers, size_t(param->dim1), size_t(param->dim2), "the outline", ring,
                    error);
}

bool ReadPlateau(const ScriptParams& p, bool sloped, PlateauValues* v, std::string* error)
{
    if (!ReadOutline(p, &v->outline, error) || !ReadGround(p, &v->ground, error))
        return false;
    const double level = p.Number("livello");
    v->cutAngle = p.Number("slope_angle_cut");
    v->fillAngle = p.Number("slope_angle_fill");
    v->cutWidth = p.Number("slope_inc_cut");
    v->fillWidth = p.Number("slope_inc_fill");
    const double slope = sloped ? p.Number("slope") : 0.0;
    const double direction = p.Number("slope_direction");
    const API_Coord origin{p.Number("X_origo"), p.Number("Y_origo")};
    for (double value : {level, v->cutAngle, v->fillAngle, v->cutWidth, v->fillWidth, slope,
                         direction, origin.x, origin.y})
        if (!std::isfinite(value))
            return Failure(error, "a plateau value is not finite");

    for (const auto& [name, angle] :
         {std::pair{"slope_angle_cut", v->cutAngle}, std::pair{"slope_angle_fill", v->fillAngle}})
        if (!(angle > 0.0 && angle <= std::numbers::pi / 2.0 + kAngleSlack))
            return Failure(error, std::string("\"") + name + "\" " + Figure(angle) +
                                      " is not above 0 and at most a right angle");
    if (!(std::fabs(slope) < std::numbers::pi / 2.0))
        return Failure(error, "\"slope\" " + Figure(slope) + " is not below a right angle");
    const double rise = std::tan(slope);
    v->design = Through(origin, level, {rise * std::cos(direction), rise * std::sin(direction)});
    v->levelMaterial = Int16(p.Number("level_material"));
    v->cutMaterial = Int16(p.Number("cut_material"));
    v->fillMaterial = Int16(p.Number("fill_material"));
    return true;
}

// The plan of the outline with a band of width w whose height changes by rise per metre
// outward (none when w is 0).
bool BandPlan(const std::vector<API_Coord>& ring, const Plane& design, double w, double rise,
              SolidPlan* plan, std::string* error)
{
    const size_t n = ring.size();
    plan->points = ring;
    Piece core;
    core.plane = design;
    core.convex = false;
    for (size_t i = 0; i < n; ++i)
        core.ring.push_back(UInt32(i));
    plan->pieces = {core};
    if (w <= 0.0) {
        plan->outline = core.ring;
        plan->outlinePiece.assign(n, 0);
        return true;
    }
    std::vector<double> z;
    for (const API_Coord& c : ring)
        z.push_back(design.At(c));
    if (!AddBand(plan, core.ring, z, true, w, rise, &plan->outline, &plan->outlinePiece, error))
        return false;
    if (!SimpleRing(OutlineRing(*plan)))
        return Failure(error, "the slope bands of " + Figure(w) +
                                  " m meet across the outline: the band is too wide");
    return true;
}

bool PlateauSolid(const ScriptParams& p, bool sloped, PartModel* out, std::string* error)
{
    PlateauValues v;
    Role role = Role::Result;
    if (!ReadPlateau(p, sloped, &v, error) || !ReadRole(p, &role, error))
        return false;
    if (role == Role::Result) {
        SolidPlan plan;
        BandPlan(v.outline, v.design, 0.0, 0.0, &plan, error);
        ModelBody body;
        if (!BuildSlab(plan, -kResultThickness, v.levelMaterial, &body, error))
            return false;
        out->bodies.push_back(std::move(body));
        return true;
    }
    const bool cut = role == Role::Cut;
    const double angle = cut ? v.cutAngle : v.fillAngle;
    const bool vertical = angle >= std::numbers::pi / 2.0 - kAngleSlack;
    const double width = vertical ? 0.0 : std::max(0.0, cut ? v.cutWidth : v.fillWidth);
    const double rise = vertical ? 0.0 : (cut ? 1.0 : -1.0) * std::tan(angle);
    SolidPlan plan;
    if (!BandPlan(v.outline, v.design, width, rise, &plan, error))
        return false;
    return CutOrFill(plan, cut, v.ground, cut ? v.cutMaterial : v.fillMaterial, out, error);
}

}  // namespace

bool Plateau2D(const PartContext& context, Drawing2D* out, std::string* error)
{
    const ScriptParams& p = context.params;
    ObstacleLines(p, out);
    if (p.Number("show_2d") != 1.0)
        return true;
    std::vector<API_Coord> ring;
    if (!ReadOutline(p, &ring, error))
        return false;
    earthwork::OutlineLines(ring, Int16(p.Number("penna_2D")), out);
    return true;
}

bool Plateau3D(const PartContext& context, PartModel* out, std::string* error)
{
    return PlateauSolid(context.params, false, out, error);
}

bool SlopedPlateau3D(const PartContext& context, PartModel* out, std::string* error)
{
    return PlateauSolid(context.params, true, out, error);
}

}  // namespace StandIn
