// host/src/runtime/EarthworkSolids.h - what the earthwork parts' routines share: plan rings,
// solids between a surface of planar pieces and a cap, slope bands, and the cut and fill solids
// clipped to the terrain (EarthworkSolids.cpp).
#pragma once

#include "PartRuntime.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace StandIn::earthwork {

constexpr double kLength = 1e-9;      // metres: points nearer are one point
constexpr double kHeight = 1e-9;      // metres: heights nearer are one height
constexpr double kAngleSlack = 1e-9;  // radians beyond a right angle still taken as one
constexpr double kCapClearance = 1.0;
constexpr double kResultThickness = 0.05;

inline API_Coord Minus(const API_Coord& a, const API_Coord& b) { return {a.x - b.x, a.y - b.y}; }
inline double Cross(const API_Coord& a, const API_Coord& b) { return a.x * b.y - a.y * b.x; }
inline double Dot(const API_Coord& a, const API_Coord& b) { return a.x * b.x + a.y * b.y; }
inline double Orient(const API_Coord& a, const API_Coord& b, const API_Coord& c)
{
    return Cross(Minus(b, a), Minus(c, a));
}

// z = c + gx x + gy y.
struct Plane {
    double c = 0.0, gx = 0.0, gy = 0.0;
    double At(const API_Coord& p) const { return c + gx * p.x + gy * p.y; }
};

inline Plane Flat(double z) { return {z, 0.0, 0.0}; }
// The plane through (at, z) rising by gradient g.
inline Plane Through(const API_Coord& at, double z, const API_Coord& g)
{
    return {z - Dot(g, at), g.x, g.y};
}

bool Failure(std::string* error, const std::string& text);
std::string Figure(double v);

double SignedArea(const std::vector<API_Coord>& ring);
// Whether the ring (no closing repeat) bounds a simple polygon.
bool SimpleRing(const std::vector<API_Coord>& ring);
// The ring of the array's rows (x, y in columns 0 and 1 of columns), without a closing repeat,
// counter-clockwise; what names it in errors.
bool ReadRing(const std::vector<double>& cells, size_t rows, size_t columns, const char* what,
              std::vector<API_Coord>* ring, std::string* error);

// A piece of the solid's plan: a counter-clockwise ring of plan points and the plane of the
// surface over it.
struct Piece {
    std::vector<UInt32> ring;
    Plane plane;
    bool convex = true;  // triangulated as a fan
};

// A segment of the plan from inner (where both pieces have one height) to outer (on the outline)
// where pieces a and b differ in height.
struct Step {
    UInt32 inner = 0, outer = 0;
    size_t a = 0, b = 0;
};

struct SolidPlan {
    std::vector<API_Coord> points;
    std::vector<Piece> pieces;
    std::vector<UInt32> outline;       // counter-clockwise
    std::vector<size_t> outlinePiece;  // the piece along outline edge k (k to k + 1)
    std::vector<Step> steps;
};

// The triangles of a ring of plan points: a fan for a convex one, else the engine's
// triangulation of the ring.
bool RingTriangles(const std::vector<API_Coord>& points, const std::vector<UInt32>& ring,
                   bool convex, std::vector<std::array<UInt32, 3>>* out);

// The closed solid between the plan's surface and the cap plane: above the surface up to the
// cap, or below it down to the cap; triangles facing out, all of one material.
bool BuildSolid(const SolidPlan& plan, const Plane& cap, bool above, Int16 material,
                ModelBody* out, std::string* error);
// The solid between the plan's surface and its copy offset by a height (above it when
// the offset is positive).
bool BuildSlab(const SolidPlan& plan, double offset, Int16 material, ModelBody* out,
               std::string* error);

// The band of width w on the right of the chain of plan points (outward of a counter-clockwise
// outline), its height rising by rise per metre away from each edge from the chain's heights z
// (one per chain point; the chain's edges are linear between them). Its pieces and steps join
// the plan; boundary takes its outer side from the chain's first point out, along the outside
// and back to its last point (closed chain: the outer ring alone), boundaryPiece the piece
// along each of its edges. Fails when a piece turns over (w too wide for an edge).
bool AddBand(SolidPlan* plan, const std::vector<UInt32>& chain, const std::vector<double>& z,
             bool closed, double w, double rise, std::vector<UInt32>* boundary,
             std::vector<size_t>* boundaryPiece, std::string* error);

// The outline's plan points.
std::vector<API_Coord> OutlineRing(const SolidPlan& plan);

// The terrain values an earthwork's cut and fill solids keep to.
struct Ground {
    double meshLevel = 0.0, skirt = 0.0, maxLevel = 0.0;
    // The frame around the terrain (the cut nodes' polygons between the terrain's outline and
    // its enlarged box), counter-clockwise; empty: no cut nodes.
    std::vector<std::vector<API_Coord>> frame;
};
bool ReadGround(const ScriptParams& p, Ground* ground, std::string* error);

enum class Role { Cut, Fill, Result };
// "operatore", case ignored.
bool ReadRole(const ScriptParams& p, Role* role, std::string* error);

// The cut solid (above the plan's surface up to a flat top over the terrain's highest level) or
// the fill solid (below it down to the terrain's bottom, nothing where the surface lies under
// it), cut to the terrain's frame; no body when nothing is left.
bool CutOrFill(const SolidPlan& plan, bool cut, const Ground& ground, Int16 material,
               PartModel* out, std::string* error);

// The outline's edges as lines of pen.
void OutlineLines(const std::vector<API_Coord>& ring, Int16 pen, Drawing2D* out);

}  // namespace StandIn::earthwork
