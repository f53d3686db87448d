// tests/testing/TerrainShapes.h - terrains to model, with their heights known independently.
//
// A Terrain is outline contours (corners without the closing repeat, z a height above the mesh
// level), single level points and level lines, with the mesh's skirt depth, level and story;
// ListsOf gives its memo lists as the add-on writes them. The tilted plane's and the cone's
// heights are analytic; Interpolate reads a height off triangles by barycentric coordinates.
// Nothing here calls the host, so the stand-in's own tests share the shapes with the add-on's.
#pragma once

#include "HostElements.h"

#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

namespace terrain_shapes {

using Contour = std::vector<API_Coord3D>;

struct Terrain {
    std::vector<Contour> contours;
    std::vector<API_Coord3D> points;
    std::vector<std::vector<API_Coord3D>> lines;
    double skirt = 2.0;
    double level = 0.5;
    Int16 story = 1;  // level 3 in a new project
};

constexpr double kStoryLevel = 3.0;  // story 1 of a new project

// Where a terrain lies and how closely its heights must come back.
struct Place {
    const char* name;
    double x0, y0, tolerance;
};
inline const Place kPlaces[] = {{"origin", 0.0, 0.0, 1e-9},
                                {"projected", 6.6e6, 4.6e6, 1e-6}};

// The mesh's memo lists as the add-on writes them: 1-based coordinates, contour ends and
// polygon heights; level lines first (their ends counted), single level points after the last.
struct MeshLists {
    std::vector<API_Coord> coords{{0, 0}};
    std::vector<double> z{0};
    std::vector<Int32> ends{0};
    std::vector<API_MeshLevelCoord> levels;
    std::vector<Int32> levelEnds;
};

inline MeshLists ListsOf(const Terrain& t)
{
    MeshLists m;
    for (const Contour& c : t.contours) {
        for (size_t i = 0; i <= c.size(); ++i) {
            const API_Coord3D& p = c[i % c.size()];
            m.coords.push_back({p.x, p.y});
            m.z.push_back(p.z);
        }
        m.ends.push_back(Int32(m.coords.size() - 1));
    }
    for (const auto& line : t.lines) {
        for (const API_Coord3D& p : line)
            m.levels.push_back(API_MeshLevelCoord{p, 0, 0});
        m.levelEnds.push_back(Int32(m.levels.size()));
    }
    for (const API_Coord3D& p : t.points)
        m.levels.push_back(API_MeshLevelCoord{p, 0, 0});
    return m;
}

// --- a tilted plane: z = 1 + a (x - x0) + b (y - y0) over a 100 x 80 rectangle -----------------

struct Plane {
    double a = 0.03, b = -0.02;
    double Height(const Place& at, double x, double y) const
    {
        return 1.0 + a * (x - at.x0) + b * (y - at.y0);
    }
};

// The rectangle's corners and random level points, all on the plane.
inline Terrain TiltedPlane(const Place& at, const Plane& plane, std::mt19937& rng,
                           int levelPoints = 40)
{
    Terrain t;
    Contour outline;
    for (auto [dx, dy] : {std::pair{0.0, 0.0}, {100.0, 0.0}, {100.0, 80.0}, {0.0, 80.0}})
        outline.push_back(
            {at.x0 + dx, at.y0 + dy, plane.Height(at, at.x0 + dx, at.y0 + dy)});
    t.contours.push_back(outline);
    std::uniform_real_distribution<double> ux(1.0, 99.0), uy(1.0, 79.0);
    for (int i = 0; i < levelPoints; ++i) {
        const double x = at.x0 + ux(rng), y = at.y0 + uy(rng);
        t.points.push_back({x, y, plane.Height(at, x, y)});
    }
    return t;
}

// --- a cone: 12 rim corners (radius 50, height 0) and the apex (height 20) at the centre -------

constexpr int kRim = 12;
constexpr double kRadius = 50.0, kApex = 20.0;

inline API_Coord3D RimCorner(const Place& at, int k)
{
    const double a = 2.0 * std::numbers::pi * k / kRim;
    return {at.x0 + kRadius * std::cos(a), at.y0 + kRadius * std::sin(a), 0.0};
}

inline Terrain Cone(const Place& at)
{
    Terrain t;
    Contour rim;
    for (int k = 0; k < kRim; ++k)
        rim.push_back(RimCorner(at, k));
    t.contours.push_back(rim);
    t.points.push_back({at.x0, at.y0, kApex});
    return t;
}

// Every face of the cone is apex, rim k, rim k + 1: the height falls linearly from the apex to
// the chord between the two rim corners.
inline double ConeHeight(const Place& at, double x, double y)
{
    double a = std::atan2(y - at.y0, x - at.x0);
    if (a < 0)
        a += 2.0 * std::numbers::pi;
    const int k = int(a / (2.0 * std::numbers::pi / kRim)) % kRim;
    const API_Coord3D p = RimCorner(at, k), q = RimCorner(at, (k + 1) % kRim);
    const double nx = q.y - p.y, ny = -(q.x - p.x);  // outward normal of the chord
    const double chord = nx * (p.x - at.x0) + ny * (p.y - at.y0);
    const double along = nx * (x - at.x0) + ny * (y - at.y0);
    return kApex * (1.0 - along / chord);
}

// --- random level points with two ridges inside a quadrilateral ---------------------------------

inline Terrain RandomWithRidges(const Place& at, std::mt19937& rng, int points = 150)
{
    Terrain t;
    t.contours.push_back({{at.x0, at.y0, 2.0},
                          {at.x0 + 90, at.y0 - 5, 4.0},
                          {at.x0 + 100, at.y0 + 70, 3.0},
                          {at.x0 + 10, at.y0 + 80, 1.0}});
    std::uniform_real_distribution<double> u(15.0, 65.0), h(0.0, 10.0);
    for (int i = 0; i < points; ++i)
        t.points.push_back({at.x0 + u(rng), at.y0 + u(rng), h(rng)});
    t.lines.push_back({{at.x0 + 10, at.y0 + 40, 6.0}, {at.x0 + 45, at.y0 + 42, 8.0},
                       {at.x0 + 80, at.y0 + 35, 7.0}});
    t.lines.push_back({{at.x0 + 50, at.y0 + 5, 1.0}, {at.x0 + 52, at.y0 + 30, 2.5}});
    return t;
}

// --- heights off triangles ------------------------------------------------------------------------

using Triangle = std::array<API_Coord3D, 3>;

// Barycentric interpolation over the first triangle that holds (x, y), in coordinates about its
// first corner; NaN when none does.
inline double Interpolate(const std::vector<Triangle>& triangles, double x, double y)
{
    for (const Triangle& t : triangles) {
        const double ux = t[1].x - t[0].x, uy = t[1].y - t[0].y;
        const double vx = t[2].x - t[0].x, vy = t[2].y - t[0].y;
        const double px = x - t[0].x, py = y - t[0].y;
        const double det = ux * vy - uy * vx;
        if (det == 0.0)
            continue;
        const double s = (px * vy - py * vx) / det, r = (ux * py - uy * px) / det;
        if (s >= -1e-12 && r >= -1e-12 && s + r <= 1 + 1e-12)
            return t[0].z + s * (t[1].z - t[0].z) + r * (t[2].z - t[0].z);
    }
    return std::numeric_limits<double>::quiet_NaN();
}

}  // namespace terrain_shapes
