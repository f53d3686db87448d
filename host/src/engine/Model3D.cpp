// host/src/engine/Model3D.cpp - bodies of elements, solid links and the 3D component calls.
//
// A mesh's body is its triangulated surface (outline corners at their heights, level points,
// level lines as constraints) over vertical walls down to a flat bottom at the mesh level minus
// the skirt depth; a slab's is a prism with its holes; other elements have none yet. Bodies are
// derived data: built when asked for and kept beside the project (never in its undo history),
// keyed by the shared records they were built from, which the store replaces on every change.
// Links apply in link order. A subtraction with downward extrusion by a slab that covers the
// target's whole plan and height except convex holes leaves the target's part inside the holes:
// its top triangles clipped to each hole, with walls and bottom below (for a target on a flat
// bottom whose top does not step inside a hole); operators without a body change nothing;
// other links go through the general boolean (Boolean.cpp) with the operator swept past the
// target (Sweep.cpp). The body after each prefix of a target's link chain is kept.
#include "Engine.h"
#include "GSRoot.h"
#include "Host.h"
#include "LibraryStore.h"
#include "PartRuntime.h"
#include "Project.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>

namespace StandIn {

namespace {

struct CachedBody {
    SharedElement record;
    double storyLevel = 0.0;
    SharedBody body;
    GSErrCode error = NoError;
    UInt64 libraryGeneration = 0;  // objects only
};

// A target's body after one more link of its chain.
struct LinkStage {
    SharedElement record;  // the operator's
    Int32 operation = 0;
    SharedBody opBody;
    GSErrCode opError = NoError;
    SharedBody body;
    GSErrCode error = NoError;
};

struct CachedResult {
    SharedBody base;
    std::vector<LinkStage> stages;  // after links 1 .. n of the chain
};

struct EngineState {
    std::unordered_map<API_Guid, CachedBody, GuidHash> bases;
    std::unordered_map<API_Guid, CachedResult, GuidHash> results;
    std::unordered_map<API_Guid, Int32, GuidHash> bodyIndex;
    std::vector<API_Guid> bodyGuids;  // [index - 1]
    SharedBody current;
    bool generalOnly = false;
};

EngineState& Engine()
{
    static EngineState state;
    return state;
}

double StoryLevelOf(Int16 floorInd)
{
    for (const API_StoryType& story : Project().stories)
        if (story.index == floorInd)
            return story.level;
    return 0.0;
}

// --- input of meshes and slabs -----------------------------------------------------------------

double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// Whether the closed segments p0-p1 and q0-q1 meet.
bool SegmentsMeet(const API_Coord3D& p0, const API_Coord3D& p1, const API_Coord3D& q0,
                  const API_Coord3D& q1)
{
    const auto orient = [](const API_Coord3D& a, const API_Coord3D& b, const API_Coord3D& c) {
        const double v = Cross(b.x - a.x, b.y - a.y, c.x - a.x, c.y - a.y);
        return v > 0 ? 1 : v < 0 ? -1 : 0;
    };
    const auto within = [](const API_Coord3D& a, const API_Coord3D& b, const API_Coord3D& c) {
        return std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x) &&
               std::min(a.y, b.y) <= c.y && c.y <= std::max(a.y, b.y);
    };
    const int d1 = orient(q0, q1, p0), d2 = orient(q0, q1, p1);
    const int d3 = orient(p0, p1, q0), d4 = orient(p0, p1, q1);
    if (d1 * d2 < 0 && d3 * d4 < 0)
        return true;
    return (d1 == 0 && within(q0, q1, p0)) || (d2 == 0 && within(q0, q1, p1)) ||
           (d3 == 0 && within(p0, p1, q0)) || (d4 == 0 && within(p0, p1, q1));
}

}  // namespace

bool ContoursAreSimple(const std::vector<std::vector<API_Coord3D>>& contours)
{
    struct Seg {
        double xMin, xMax;
        size_t contour, index;
    };
    std::vector<Seg> segs;
    for (size_t c = 0; c < contours.size(); ++c) {
        const auto& k = contours[c];
        if (k.size() < 3)
            return false;
        double area = 0.0;
        for (size_t i = 0; i < k.size(); ++i) {
            const API_Coord3D& a = k[i];
            const API_Coord3D& b = k[(i + 1) % k.size()];
            area += Cross(a.x - k[0].x, a.y - k[0].y, b.x - k[0].x, b.y - k[0].y);
            segs.push_back(Seg{std::min(a.x, b.x), std::max(a.x, b.x), c, i});
        }
        if (area == 0.0)
            return false;
    }
    std::sort(segs.begin(), segs.end(), [](const Seg& a, const Seg& b) { return a.xMin < b.xMin; });
    for (size_t i = 0; i < segs.size(); ++i) {
        const auto& ki = contours[segs[i].contour];
        const API_Coord3D& p0 = ki[segs[i].index];
        const API_Coord3D& p1 = ki[(segs[i].index + 1) % ki.size()];
        if (p0.x == p1.x && p0.y == p1.y)
            return false;
        for (size_t j = i + 1; j < segs.size() && segs[j].xMin <= segs[i].xMax; ++j) {
            const auto& kj = contours[segs[j].contour];
            const API_Coord3D& q0 = kj[segs[j].index];
            const API_Coord3D& q1 = kj[(segs[j].index + 1) % kj.size()];
            if (segs[i].contour == segs[j].contour) {
                const size_t n = ki.size();
                const size_t a = segs[i].index, b = segs[j].index;
                const bool next = (a + 1) % n == b, prev = (b + 1) % n == a;
                if (next || prev) {
                    // Neighbours share one corner; they must not fold back onto each other.
                    const API_Coord3D& shared = next ? p1 : p0;
                    const API_Coord3D& u = next ? p0 : p1;
                    const API_Coord3D& w = next ? q1 : q0;
                    const double c = Cross(u.x - shared.x, u.y - shared.y, w.x - shared.x,
                                           w.y - shared.y);
                    const double d = (u.x - shared.x) * (w.x - shared.x) +
                                     (u.y - shared.y) * (w.y - shared.y);
                    if (c == 0.0 && d > 0.0)
                        return false;
                    continue;
                }
            }
            if (SegmentsMeet(p0, p1, q0, q1))
                return false;
        }
    }
    return true;
}

namespace {

// The contours of a polygon from its memo, corners without the closing repeats, at z(i).
template <typename Height>
GSErrCode ReadContours(const StoredMemo& memo, const API_Polygon& poly, Height z,
                       std::vector<std::vector<API_Coord3D>>* contours)
{
    if (poly.nCoords < 4 || poly.nSubPolys < 1)
        return APIERR_BADPOLYGON;
    std::vector<API_Coord> coords;
    std::vector<Int32> ends;
    if (!MemoRecords(memo, MemoCoords, size_t(poly.nCoords) + 1, &coords) ||
        !MemoRecords(memo, MemoPends, size_t(poly.nSubPolys) + 1, &ends))
        return APIERR_BADPARS;
    Int32 begin = 1;
    for (Int32 k = 1; k <= poly.nSubPolys; ++k) {
        const Int32 end = ends[size_t(k)];
        if (end < begin + 3 || end > poly.nCoords)
            return APIERR_BADPOLYGON;
        std::vector<API_Coord3D> contour;
        for (Int32 i = begin; i < end; ++i)
            contour.push_back(API_Coord3D{coords[size_t(i)].x, coords[size_t(i)].y, z(i)});
        contours->push_back(std::move(contour));
        begin = end + 1;
    }
    return ContoursAreSimple(*contours) ? NoError : APIERR_BADPOLYGON;
}

GSErrCode MeshBody(const API_Element& element, const StoredMemo& memo, double story, Body* body)
{
    const API_MeshType& mesh = element.mesh;
    const double base = story + mesh.level;
    std::vector<double> heights;
    if (memo.parts[MemoMeshPolyZ] &&
        !MemoRecords(memo, MemoMeshPolyZ, size_t(std::max(0, mesh.poly.nCoords)) + 1,
                     &heights))
        return APIERR_BADPARS;
    SurfaceInput input;
    if (const GSErrCode err = ReadContours(
            memo, mesh.poly,
            [&](Int32 i) { return base + (heights.empty() ? 0.0 : heights[size_t(i)]); },
            &input.contours);
        err != NoError)
        return err;
    // Level points are read straight from the memo's bytes (terrains hold millions).
    std::vector<Int32> ends;
    const auto& levelBytes = memo.parts[MemoLevelCoords];
    const auto& endBytes = memo.parts[MemoLevelEnds];
    const size_t nLevels = levelBytes ? levelBytes->size() / sizeof(API_MeshLevelCoord) : 0;
    if (endBytes &&
        !MemoRecords(memo, MemoLevelEnds, endBytes->size() / sizeof(Int32), &ends))
        return APIERR_BADPARS;
    // Runs between level ends of two points or more are level lines; the rest single points.
    size_t at = 0;
    const auto world = [&](size_t i) {
        API_MeshLevelCoord level;
        std::memcpy(&level, levelBytes->data() + i * sizeof(level), sizeof(level));
        return API_Coord3D{level.c.x, level.c.y, base + level.c.z};
    };
    for (Int32 end : ends) {
        const size_t stop = std::min(nLevels, size_t(std::max<Int32>(end, 0)));
        if (stop < at)
            return APIERR_BADPARS;
        if (stop - at >= 2) {
            std::vector<API_Coord3D> line;
            for (size_t i = at; i < stop; ++i)
                line.push_back(world(i));
            input.lines.push_back(std::move(line));
        } else if (stop - at == 1) {
            input.points.push_back(world(at));
        }
        at = stop;
    }
    input.points.reserve(input.points.size() + nLevels - at);
    for (size_t i = at; i < nLevels; ++i)
        input.points.push_back(world(i));

    Surface surface;
    if (const GSErrCode err = TriangulateSurface(input, &surface); err != NoError)
        return err;
    const double bottom = base - mesh.skirtLevel;
    for (const API_Coord3D& v : surface.vertices)
        if (!(v.z >= bottom))
            return APIERR_BADPOLYGON;
    *body = PrismBody(std::move(surface), bottom, {mesh.topMat, mesh.sideMat, mesh.botMat});
    return NoError;
}

GSErrCode SlabBody(const API_Element& element, const StoredMemo& memo, double story, Body* body)
{
    const API_SlabType& slab = element.slab;
    const double top = story + slab.level;
    if (!(slab.thickness > 0.0))
        return APIERR_BADPOLYGON;
    SurfaceInput input;
    if (const GSErrCode err =
            ReadContours(memo, slab.poly, [&](Int32) { return top; }, &input.contours);
        err != NoError)
        return err;
    Surface surface;
    if (const GSErrCode err = TriangulateSurface(input, &surface); err != NoError)
        return err;
    *body = PrismBody(std::move(surface), top - slab.thickness, {});
    return NoError;
}

bool IsObjectType(Int16 type)
{
    return type == API_ObjectID || type == API_LampID;
}

GSErrCode ElementModel(const StoredElement& stored, SharedBody* out)
{
    const API_Element& element = stored.element;
    const double story = StoryLevelOf(element.header.floorInd);
    out->reset();
    if (IsObjectType(element.header.typeID)) {
        // A part whose script fails has no body; the failure is the scenario's to see.
        std::string error;
        if (!ObjectBody(stored, story, out, &error) && !error.empty())
            ReportScenarioFailure(error);
        return NoError;
    }
    auto body = std::make_shared<Body>();
    GSErrCode err = NoError;
    switch (element.header.typeID) {
    case API_MeshID: err = MeshBody(element, stored.memo, story, body.get()); break;
    case API_SlabID: err = SlabBody(element, stored.memo, story, body.get()); break;
    default: body.reset(); break;
    }
    if (err == NoError)
        *out = std::move(body);
    return err;
}

// The element's own body (null: none), before any link.
GSErrCode BaseBody(const API_Guid& guid, SharedBody* out)
{
    ProjectState& project = Project();
    SharedElement record = project.model.elements.Shared(guid);
    if (!record)
        return APIERR_BADID;
    const double story = StoryLevelOf(record->element.header.floorInd);
    // An object's body comes from its library part, which may change under the same record.
    const UInt64 generation =
        IsObjectType(record->element.header.typeID) ? LibraryGeneration() : 0;
    CachedBody& cached = Engine().bases[guid];
    if (cached.record != record || cached.storyLevel != story ||
        cached.libraryGeneration != generation) {
        cached = CachedBody{};
        cached.record = record;
        cached.storyLevel = story;
        cached.libraryGeneration = generation;
        cached.error = ElementModel(*record, &cached.body);
    }
    *out = cached.body;
    return cached.error;
}

// --- links -------------------------------------------------------------------------------------

double Orient(double ax, double ay, double bx, double by, double px, double py)
{
    return Cross(bx - ax, by - ay, px - ax, py - ay);
}

// The body's part inside the convex counter-clockwise polygons holes (plan), for a body on a
// flat bottom whose top polygons are triangles (an empty body when nothing is inside); false
// when the clipped pieces do not make one surface (pieces that overlap, or sides that meet
// other than in pairs, as slivers merged at the vertices' tolerance give).
bool ClipToHoles(const Body& body, const std::vector<std::vector<API_Coord3D>>& holes, Body* clipped)
{
    struct Key {
        Int64 x, y;
        bool operator<(const Key& o) const { return x != o.x ? x < o.x : y < o.y; }
    };
    const API_Coord3D origin = holes.front().front();
    constexpr double kMerge = 1e-9;
    Surface out;
    std::map<Key, std::vector<Int32>> grid;
    const auto vertexAt = [&](const API_Coord3D& c) {
        const double lx = c.x - origin.x, ly = c.y - origin.y;
        const Key key{Int64(std::floor(lx / 1e-6)), Int64(std::floor(ly / 1e-6))};
        for (Int64 dx = -1; dx <= 1; ++dx)
            for (Int64 dy = -1; dy <= 1; ++dy) {
                auto it = grid.find(Key{key.x + dx, key.y + dy});
                if (it == grid.end())
                    continue;
                for (Int32 v : it->second) {
                    const API_Coord3D& p = out.vertices[size_t(v)];
                    if (std::fabs(p.x - c.x) <= kMerge && std::fabs(p.y - c.y) <= kMerge)
                        return v;
                }
            }
        out.vertices.push_back(c);
        grid[key].push_back(Int32(out.vertices.size() - 1));
        return Int32(out.vertices.size() - 1);
    };
    std::map<std::pair<Int32, Int32>, Int32> edgeOf;
    std::map<Int32, Int32> uses;
    const auto side = [&](Int32 a, Int32 b) {
        const auto key = std::minmax(a, b);
        auto it = edgeOf.find({key.first, key.second});
        Int32 e;
        if (it == edgeOf.end()) {
            out.edges.push_back({a, b});
            e = Int32(out.edges.size());
            edgeOf[{key.first, key.second}] = e;
        } else {
            e = it->second;
        }
        const Int32 s = out.edges[size_t(e - 1)][0] == a ? e : -e;
        uses[s] += 1;
        return s;
    };
    std::vector<std::vector<Int32>> pieces;

    for (const auto& hole : holes) {
        double hx0 = hole[0].x, hx1 = hole[0].x, hy0 = hole[0].y, hy1 = hole[0].y;
        for (const API_Coord3D& h : hole) {
            hx0 = std::min(hx0, h.x), hx1 = std::max(hx1, h.x);
            hy0 = std::min(hy0, h.y), hy1 = std::max(hy1, h.y);
        }
        const size_t nh = hole.size();
        const auto insideHole = [&](double x, double y) {
            for (size_t i = 0; i < nh; ++i) {
                const API_Coord3D& a = hole[i];
                const API_Coord3D& b = hole[(i + 1) % nh];
                const double len = std::hypot(b.x - a.x, b.y - a.y);
                if (Orient(a.x - origin.x, a.y - origin.y, b.x - origin.x, b.y - origin.y,
                           x - origin.x, y - origin.y) < -1e-12 * len)
                    return false;
            }
            return true;
        };
        const TriangleGrid& index = body.Grid();
        const auto cellOf = [&](double v, double v0, Int32 n) {
            return std::clamp(Int32(std::floor((v - v0) / index.cell)), 0, n - 1);
        };
        std::vector<Int32> candidates;
        for (Int32 cy = cellOf(hy0 - kMerge, index.y0, index.ny);
             cy <= cellOf(hy1 + kMerge, index.y0, index.ny); ++cy)
            for (Int32 cx = cellOf(hx0 - kMerge, index.x0, index.nx);
                 cx <= cellOf(hx1 + kMerge, index.x0, index.nx); ++cx) {
                const size_t cell = size_t(cy) * size_t(index.nx) + size_t(cx);
                candidates.insert(candidates.end(), index.items.begin() + index.first[cell],
                                  index.items.begin() + index.first[cell + 1]);
            }
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        for (Int32 t : candidates) {
            const Int32 first = body.pgonFirst[size_t(t)];
            API_Coord3D tri[3];
            Int32 ids[3];
            for (int k = 0; k < 3; ++k) {
                ids[k] = body.StartOf(body.pedges[size_t(first + k)]);
                tri[k] = body.vertices[size_t(ids[k])];
            }
            if (std::max({tri[0].x, tri[1].x, tri[2].x}) < hx0 - kMerge ||
                std::min({tri[0].x, tri[1].x, tri[2].x}) > hx1 + kMerge ||
                std::max({tri[0].y, tri[1].y, tri[2].y}) < hy0 - kMerge ||
                std::min({tri[0].y, tri[1].y, tri[2].y}) > hy1 + kMerge)
                continue;
            // Local coordinates about the first corner keep the digits at projected places.
            const double ax = tri[0].x, ay = tri[0].y, az = tri[0].z;
            const double ux = tri[1].x - ax, uy = tri[1].y - ay, uz = tri[1].z - az;
            const double vx = tri[2].x - ax, vy = tri[2].y - ay, vz = tri[2].z - az;
            const double det = Cross(ux, uy, vx, vy);
            if (det == 0.0)
                continue;
            const auto heightAt = [&](double x, double y) {
                const double px = x - ax, py = y - ay;
                const double s = Cross(px, py, vx, vy) / det;
                const double r = Cross(ux, uy, px, py) / det;
                return az + s * uz + r * vz;
            };
            const auto insideTri = [&](double x, double y) {
                for (int k = 0; k < 3; ++k) {
                    const API_Coord3D& a = tri[k];
                    const API_Coord3D& b = tri[(k + 1) % 3];
                    const double len = std::hypot(b.x - a.x, b.y - a.y);
                    if (Orient(a.x - ax, a.y - ay, b.x - ax, b.y - ay, x - ax, y - ay) <
                        -1e-12 * len)
                        return false;
                }
                return true;
            };
            std::vector<API_Coord3D> points;
            for (int k = 0; k < 3; ++k)
                if (insideHole(tri[k].x, tri[k].y))
                    points.push_back(tri[k]);
            for (const API_Coord3D& h : hole)
                if (insideTri(h.x, h.y))
                    points.push_back(API_Coord3D{h.x, h.y, heightAt(h.x, h.y)});
            for (int k = 0; k < 3; ++k) {
                // The triangle's side in the direction of its vertex order, for equal points
                // from both triangles that share it.
                int i0 = k, i1 = (k + 1) % 3;
                if (ids[i0] > ids[i1])
                    std::swap(i0, i1);
                const API_Coord3D& p = tri[i0];
                const API_Coord3D& q = tri[i1];
                for (size_t i = 0; i < nh; ++i) {
                    const API_Coord3D& a = hole[i];
                    const API_Coord3D& b = hole[(i + 1) % nh];
                    const double dx = q.x - p.x, dy = q.y - p.y;
                    const double ex = b.x - a.x, ey = b.y - a.y;
                    const double d = Cross(dx, dy, ex, ey);
                    if (d == 0.0)
                        continue;
                    const double fx = a.x - p.x, fy = a.y - p.y;
                    const double s = Cross(fx, fy, ex, ey) / d;
                    const double r = Cross(fx, fy, dx, dy) / d;
                    if (s > 0.0 && s < 1.0 && r > 0.0 && r < 1.0)
                        points.push_back(
                            API_Coord3D{p.x + s * dx, p.y + s * dy, p.z + s * (q.z - p.z)});
                }
            }
            std::vector<Int32> piece;
            for (const API_Coord3D& c : points) {
                const Int32 v = vertexAt(c);
                if (std::find(piece.begin(), piece.end(), v) == piece.end())
                    piece.push_back(v);
            }
            if (piece.size() < 3)
                continue;
            double cx = 0.0, cy = 0.0;
            for (Int32 v : piece)
                cx += out.vertices[size_t(v)].x - origin.x, cy += out.vertices[size_t(v)].y - origin.y;
            cx /= double(piece.size()), cy /= double(piece.size());
            std::sort(piece.begin(), piece.end(), [&](Int32 a, Int32 b) {
                const API_Coord3D& pa = out.vertices[size_t(a)];
                const API_Coord3D& pb = out.vertices[size_t(b)];
                return std::atan2(pa.y - origin.y - cy, pa.x - origin.x - cx) <
                       std::atan2(pb.y - origin.y - cy, pb.x - origin.x - cx);
            });
            double area = 0.0;
            for (size_t i = 0; i < piece.size(); ++i) {
                const API_Coord3D& p = out.vertices[size_t(piece[i])];
                const API_Coord3D& q = out.vertices[size_t(piece[(i + 1) % piece.size()])];
                area += Cross(p.x - origin.x - cx, p.y - origin.y - cy, q.x - origin.x - cx,
                              q.y - origin.y - cy);
            }
            if (area <= 1e-18)
                continue;
            pieces.push_back(std::move(piece));
        }
    }
    // Pieces as triangle fans so that the prism's top is made of triangles.
    for (const auto& piece : pieces)
        for (size_t i = 1; i + 1 < piece.size(); ++i)
            for (Int32 s : {side(piece[0], piece[i]), side(piece[i], piece[i + 1]),
                            side(piece[i + 1], piece[0])})
                out.sides.push_back(s);
    std::map<Int32, int> leaving, arriving;  // per vertex, on the boundary
    for (const auto& [s, n] : uses) {
        if (n != 1)
            return false;
        if (uses.count(-s) == 0) {
            out.boundary.push_back(s);
            const auto& e = out.edges[size_t(std::abs(s) - 1)];
            ++leaving[s > 0 ? e[0] : e[1]];
            ++arriving[s > 0 ? e[1] : e[0]];
        }
    }
    for (const auto& [v, n] : leaving)
        if (n != 1 || arriving[v] != 1)
            return false;
    if (leaving.size() != arriving.size())
        return false;
    *clipped = Body{};
    if (out.sides.empty())
        return true;
    Int16 top = 0, wall = 0, bottom = 0;
    if (body.PgonCount() > 0) {
        top = body.pgonMaterial.front();
        bottom = body.pgonMaterial.back();
        if (size_t(body.topCount) < body.PgonCount())
            wall = body.pgonMaterial[size_t(body.topCount)];
    }
    *clipped = PrismBody(std::move(out), body.bottomZ, {top, wall, bottom});
    return true;
}

// The convex holes (counter-clockwise) of a slab that covers box in plan and reaches above it;
// false when the slab does not have that form.
bool CoveringHoles(const StoredElement& slab, double story, const Body& target,
                   std::vector<std::vector<API_Coord3D>>* holes)
{
    std::vector<std::vector<API_Coord3D>> contours;
    if (ReadContours(slab.memo, slab.element.slab.poly, [](Int32) { return 0.0; }, &contours) !=
        NoError)
        return false;
    const double x0 = target.box.xMin, x1 = target.box.xMax;
    const double y0 = target.box.yMin, y1 = target.box.yMax, z1 = target.box.zMax;
    if (story + slab.element.slab.level < z1)
        return false;
    const auto& outer = contours.front();
    for (const API_Coord3D& corner : {API_Coord3D{x0, y0, 0}, API_Coord3D{x1, y0, 0},
                                      API_Coord3D{x1, y1, 0}, API_Coord3D{x0, y1, 0}}) {
        // Strictly inside the outer contour (which is then convex here: all turns one way).
        double turn = 0.0;
        for (size_t i = 0; i < outer.size(); ++i) {
            const API_Coord3D& a = outer[i];
            const API_Coord3D& b = outer[(i + 1) % outer.size()];
            const double o = Orient(a.x, a.y, b.x, b.y, corner.x, corner.y);
            if (o == 0.0 || (turn != 0.0 && (o > 0) != (turn > 0)))
                return false;
            turn = o;
        }
    }
    for (size_t k = 1; k < contours.size(); ++k) {
        std::vector<API_Coord3D> hole = contours[k];
        double area = 0.0;
        for (size_t i = 0; i < hole.size(); ++i)
            area += Cross(hole[i].x - hole[0].x, hole[i].y - hole[0].y,
                          hole[(i + 1) % hole.size()].x - hole[0].x,
                          hole[(i + 1) % hole.size()].y - hole[0].y);
        if (area < 0.0)
            std::reverse(hole.begin(), hole.end());
        for (size_t i = 0; i < hole.size(); ++i) {
            const API_Coord3D& a = hole[i];
            const API_Coord3D& b = hole[(i + 1) % hole.size()];
            const API_Coord3D& c = hole[(i + 2) % hole.size()];
            if (Orient(a.x, a.y, b.x, b.y, c.x, c.y) < 0.0)
                return false;
        }
        holes->push_back(std::move(hole));
    }
    return true;
}

// The vertical prism over the counter-clockwise hole from z0 to z1.
Body HolePrism(const std::vector<API_Coord3D>& hole, double z0, double z1)
{
    const Int32 n = Int32(hole.size());
    std::vector<API_Coord3D> vertices;
    for (const double z : {z0, z1})
        for (const API_Coord3D& c : hole)
            vertices.push_back({c.x, c.y, z});
    std::vector<std::vector<Int32>> loops(2);
    for (Int32 i = 0; i < n; ++i) {
        loops[0].push_back(n - 1 - i);
        loops[1].push_back(n + i);
        loops.push_back({i, (i + 1) % n, n + (i + 1) % n, n + i});
    }
    return BodyFromLoops(std::move(vertices), loops, std::vector<Int16>(loops.size(), 0));
}

// Whether a step of the body's top meets a hole (closed): the top is then no surface there.
bool StepsMeet(const Body& body, const std::vector<std::vector<API_Coord3D>>& holes)
{
    for (const auto& hole : holes)
        for (const auto& step : body.steps) {
            const API_Coord3D a{step[0].x, step[0].y, 0.0}, b{step[1].x, step[1].y, 0.0};
            bool inside = true;
            for (size_t i = 0; i < hole.size(); ++i) {
                const API_Coord3D& p = hole[i];
                const API_Coord3D& q = hole[(i + 1) % hole.size()];
                if (SegmentsMeet(a, b, p, q))
                    return true;
                inside = inside && Orient(p.x, p.y, q.x, q.y, a.x, a.y) > 0.0;
            }
            if (inside)
                return true;
        }
    return false;
}

// The target's body after a link by op (null: none left).
GSErrCode ApplyLink(const SharedBody& target, const StoredElement& op, Int32 operation,
                    const SharedBody& opBody, SharedBody* out)
{
    // Bodies of lines alone (no polygon) take no part in solid operations.
    if (!opBody || !target || opBody->PgonCount() == 0 || target->PgonCount() == 0) {
        *out = target;
        return NoError;
    }
    std::vector<std::vector<API_Coord3D>> holes;
    if (operation == APICode("SSUD") && !Engine().generalOnly &&
        op.element.header.typeID == API_SlabID && target->topCount > 0 &&
        CoveringHoles(op, StoryLevelOf(op.element.header.floorInd), *target, &holes)) {
        Body cut;
        if (!StepsMeet(*target, holes) && (holes.empty() || ClipToHoles(*target, holes, &cut))) {
            out->reset();
            if (!cut.vertices.empty())
                *out = std::make_shared<Body>(std::move(cut));
            return NoError;
        }
        // A step of the top (a carved wall) meets the one hole, or its clipped top is no
        // surface: the target's part under it, by the boolean with the hole's prism, which
        // corefines only the faces near the hole.
        Body under;
        if (holes.size() == 1 &&
            BodyIntersection(*target, HolePrism(holes[0], target->bottomZ, target->box.zMax + 1.0),
                             &under) == NoError) {
            out->reset();
            if (!under.vertices.empty())
                *out = std::make_shared<Body>(std::move(under));
            return NoError;
        }
    }
    Body result;
    // A terrain cutting an object that lies wholly above the terrain's flat bottom: the downward
    // sweep adds nothing under the object, so the plain difference is the same body, and it
    // needs no sweep of a carved surface (whose steps the sweep does not always take).
    const bool aboveBottom = operation == APICode("SSUD") &&
                             op.element.header.typeID == API_MeshID &&
                             target->box.zMin >= opBody->box.zMin;
    if (const GSErrCode err = aboveBottom ? BodyBoolean(*target, *opBody, false, &result)
                                          : LinkBoolean(*target, *opBody, operation, &result);
        err != NoError)
        return err;
    out->reset();
    if (!result.vertices.empty())
        *out = std::make_shared<Body>(std::move(result));
    return NoError;
}

// Results of targets whose element is gone are dropped.
void DropResultsOfDeleted()
{
    auto& results = Engine().results;
    for (auto it = results.begin(); it != results.end();)
        it = FindElement(it->first) == nullptr ? results.erase(it) : std::next(it);
}

GSErrCode ResultBody(const API_Guid& guid, SharedBody* out);

// The operator's body as the link uses it. A terrain cutting an object standing on it ('SSUD'
// by a mesh) cuts with its own links applied: the object stands on the carved ground the user
// sees, not on the terrain before its earthworks. Links nested deeper than a few terrains take
// the operator's own body (no chain of links can then recurse without end).
GSErrCode OperatorBody(const StoredSolidLink& link, SharedBody* out)
{
    static thread_local int depth = 0;
    constexpr int kDeepest = 4;
    const StoredElement* op = FindElement(link.operatorGuid);
    if (link.operation != APICode("SSUD") || op == nullptr ||
        op->element.header.typeID != API_MeshID || depth >= kDeepest)
        return BaseBody(link.operatorGuid, out);
    ++depth;
    const GSErrCode err = ResultBody(link.operatorGuid, out);
    --depth;
    return err;
}

// The element's body with its links applied (null: none). The body after each prefix of the
// link chain is kept, keyed by the operator's record, operation and body, so a chain that
// changes at its end costs the booleans of the links after the common prefix.
GSErrCode ResultBody(const API_Guid& guid, SharedBody* out)
{
    SharedBody base;
    if (const GSErrCode err = BaseBody(guid, &base); err != NoError)
        return err;
    const std::vector<StoredSolidLink> links = LinksOf(guid);
    if (links.empty() || !base) {
        *out = base;
        return NoError;
    }
    EngineState& engine = Engine();
    if (!engine.results.count(guid))
        DropResultsOfDeleted();
    CachedResult& cached = engine.results[guid];
    if (cached.base != base)
        cached = CachedResult{base, {}};
    SharedBody body = base;
    for (size_t i = 0; i < links.size(); ++i) {
        const StoredSolidLink& link = links[i];
        LinkStage stage;
        stage.record = Project().model.elements.Shared(link.operatorGuid);
        stage.operation = link.operation;
        stage.opError = OperatorBody(link, &stage.opBody);
        if (i < cached.stages.size()) {
            const LinkStage& kept = cached.stages[i];
            if (kept.record == stage.record && kept.operation == stage.operation &&
                kept.opBody == stage.opBody && kept.opError == stage.opError) {
                if (kept.error != NoError) {
                    out->reset();
                    return kept.error;
                }
                body = kept.body;
                continue;
            }
            cached.stages.resize(i);
        }
        stage.error = stage.opError != NoError
                          ? stage.opError
                          : ApplyLink(body, *stage.record, link.operation, stage.opBody,
                                      &stage.body);
        cached.stages.push_back(stage);
        if (stage.error != NoError) {
            out->reset();
            return stage.error;
        }
        body = stage.body;
    }
    cached.stages.resize(links.size());
    *out = body;
    return NoError;
}

// --- the host calls ----------------------------------------------------------------------------

GSErrCode Get3DInfo(API_Token token, const API_Elem_Head* head, API_ElemInfo3D* info)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (head == nullptr || info == nullptr)
        return APIERR_BADPARS;
    SharedBody body;
    if (const GSErrCode err = ResultBody(head->guid, &body); err != NoError)
        return err;
    *info = API_ElemInfo3D{};
    if (!body) {
        info->fbody = 1;
        info->lbody = 0;
        return NoError;
    }
    EngineState& engine = Engine();
    auto [it, added] = engine.bodyIndex.emplace(head->guid, Int32(engine.bodyGuids.size()) + 1);
    if (added)
        engine.bodyGuids.push_back(head->guid);
    info->fbody = info->lbody = it->second;
    return NoError;
}

GSErrCode GetComponent(API_Token token, API_Component3D* component)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (component == nullptr)
        return APIERR_BADPARS;
    EngineState& engine = Engine();
    const API_3D_Head head = component->header;
    const Int32 index = head.index;
    if (head.typeID == API_BodyID) {
        if (index < 1 || size_t(index) > engine.bodyGuids.size())
            return APIERR_BADINDEX;
        const API_Guid guid = engine.bodyGuids[size_t(index - 1)];
        SharedBody body;
        if (const GSErrCode err = ResultBody(guid, &body); err != NoError)
            return err;
        if (!body)
            return APIERR_BADINDEX;
        engine.current = body;
        *component = API_Component3D{};
        component->body.head = head;
        component->body.nVert = Int32(body->vertices.size());
        component->body.nEdge = Int32(body->edges.size());
        component->body.nPgon = Int32(body->PgonCount());
        component->body.elemGuid = guid;
        component->body.volume = body->Volume();
        return NoError;
    }
    const SharedBody& body = engine.current;
    if (!body)
        return APIERR_BADINDEX;
    const auto inRange = [&](size_t count) { return index >= 1 && size_t(index) <= count; };
    const size_t at = size_t(index - 1);
    switch (head.typeID) {
    case API_VertID:
        if (!inRange(body->vertices.size()))
            return APIERR_BADINDEX;
        *component = API_Component3D{};
        component->vert.head = head;
        component->vert.x = body->vertices[at].x;
        component->vert.y = body->vertices[at].y;
        component->vert.z = body->vertices[at].z;
        return NoError;
    case API_EdgeID:
        if (!inRange(body->edges.size()))
            return APIERR_BADINDEX;
        *component = API_Component3D{};
        component->edge.head = head;
        component->edge.vert1 = body->edges[at][0];
        component->edge.vert2 = body->edges[at][1];
        return NoError;
    case API_PgonID:
        if (!inRange(body->PgonCount()))
            return APIERR_BADINDEX;
        *component = API_Component3D{};
        component->pgon.head = head;
        component->pgon.fpedg = body->pgonFirst[at] + 1;
        component->pgon.lpedg = body->pgonFirst[at + 1];
        component->pgon.iumat = body->pgonMaterial[at];
        return NoError;
    case API_PedgID:
        if (!inRange(body->pedges.size()))
            return APIERR_BADINDEX;
        *component = API_Component3D{};
        component->pedg.head = head;
        component->pedg.pedg = body->pedges[at];
        return NoError;
    default: return APIERR_BADPARS;
    }
}

}  // namespace

GSErrCode ElementBody(const API_Guid& guid, bool withLinks, SharedBody* out)
{
    return withLinks ? ResultBody(guid, out) : BaseBody(guid, out);
}

void ResetEngine()
{
    Engine() = EngineState{};
    ResetPartRuntime();
}

void UseGeneralBooleanOnly(bool general)
{
    Engine().generalOnly = general;
    Engine().results.clear();
}

void FillEngineSlots(std::vector<void*>& table)
{
    ResetEngine();
    FillSlot(table, Slot_Element_Get3DInfo, Get3DInfo);
    FillSlot(table, Slot_3D_GetComponent, GetComponent);
    FillSolidLinkSlots(table);
}

}  // namespace StandIn
