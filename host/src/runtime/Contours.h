// host/src/runtime/Contours.h - contour lines of a triangulated surface at a list of levels.
//
// A vertex at or above a level counts as above it; a triangle is crossed by a level when it
// has vertices on both sides, and its crossing runs between the two edges that join its lone
// vertex (the one alone on its side) to the others. Crossings are joined across the triangles
// that share an edge, found by the edge's vertex indices (never by coordinates), into
// polylines, closed where they come back to their start. A contour point is computed once per
// edge and level from the edge's lower end, and is the upper end itself when that lies at the
// level; so a level through a vertex passes through the vertex, repeated points are dropped,
// and a level that only touches a vertex (a peak at the level) draws nothing. A ring that runs
// out and back along the same points (a ridge lying at the level) is drawn once, open.
// The levels visit the triangles through an index by the first and last level each crosses,
// so a level touches only the triangles it crosses.
#pragma once

#include "HostElements.h"

#include <array>
#include <cstddef>
#include <vector>

namespace StandIn {

// The surface, borrowed: triangles are vertex indices. Triangles that name a vertex twice, a
// vertex out of range or one with a coordinate that is not finite are left out. Where more
// than two triangles share an edge, lines end at that edge.
struct ContourSurface {
    const API_Coord3D* vertices = nullptr;
    size_t vertexCount = 0;
    const std::array<UInt32, 3>* triangles = nullptr;
    size_t triangleCount = 0;
};

struct ContourLine {
    size_t level = 0;     // index into the levels
    bool closed = false;  // the last point repeats the first
    std::vector<API_Coord> points;
};

// The contour lines at each level (strictly ascending, finite), level by level; within a level
// in the order of their first triangle in the level's sweep. On a surface whose triangles run
// counter-clockwise seen from above, every line has the higher ground on its left.
std::vector<ContourLine> ContourLines(const ContourSurface& surface,
                                      const std::vector<double>& levels);

// The levels first, first + step, first + 2 step, ... up to last (and last itself when the
// range is a whole number of steps within 1e-9 of a step): none when last is below first.
// False, with no levels, for a step that is not positive, values that are not finite, or more
// than maxCount levels. Levels that rounding would not raise above the one before are left out.
bool ContourLevels(double first, double last, double step, size_t maxCount,
                   std::vector<double>* levels);

// The point where the edge a-b meets the level, found from its lower end as the contour lines
// find it (the upper end itself when that lies at the level); for an edge the level crosses.
API_Coord3D LevelPoint(const API_Coord3D& a, const API_Coord3D& b, double level);

// A piece of a triangle between two neighbouring levels: band k lies between levels[k - 1] and
// levels[k] (band 0 below the first level, band levels.size() above the last); ground at a
// level belongs to the band above it. Points run as the triangle's, not closed.
struct SurfacePiece {
    size_t triangle = 0;
    size_t band = 0;
    std::vector<API_Coord3D> points;
};

// Every sound triangle cut at the levels (strictly ascending, finite) into its pieces, triangle
// by triangle, band by band; a piece that only touches a level (no area) is left out. A piece's
// corners on a triangle's edges are the contour lines' points there, so neighbouring pieces
// meet exactly and their borders are the contour lines.
std::vector<SurfacePiece> SurfaceBands(const ContourSurface& surface,
                                       const std::vector<double>& levels);

// The triangles ContourLines and SurfaceBands take: distinct vertices in range with finite
// coordinates; their indices in order.
std::vector<size_t> SoundTriangles(const ContourSurface& surface);

// A triangle's slope in percent: 100 times its rise over its run in plan; infinite for a
// vertical triangle, 0 for one without area.
double SlopePercent(const API_Coord3D& a, const API_Coord3D& b, const API_Coord3D& c);

// The slope class among increasing bounds in percent: the first k whose bound is at or above
// the slope, a slope within 1e-9 % of a bound counting as on it (a plane laid at a bound stays
// in the class below whatever the rounding of its corners); bounds.size() above them all.
size_t SlopeClass(double percent, const std::vector<double>& bounds);

}  // namespace StandIn
