// host/src/runtime/EarthworkSolids.cpp - plan rings, solids over a plan of planar pieces, slope
// bands and the cut and fill solids of the earthwork parts.
//
// A solid plan is a set of pieces (rings of plan points, each with the plane of the surface over
// it) covering the solid's plan, its counter-clockwise outline with the piece along each edge,
// and steps: plan segments where two pieces meet at different heights (a vertical face). The
// solid lies between that surface and a cap: a plane, or the surface itself offset by a height.
#include "EarthworkSolids.h"
#include "StandIn.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace StandIn::earthwork {

namespace {

constexpr double kTurn = 1e-9;  // sine of the turn below which a vertex is straight

API_Coord Along(const API_Coord& a, const API_Coord& d, double t) { return {a.x + t * d.x, a.y + t * d.y}; }

int Sign(double v) { return (v > 0.0) - (v < 0.0); }

// p on the segment a-b, given it lies on its line.
bool Within(const API_Coord& p, const API_Coord& a, const API_Coord& b)
{
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

// Whether the closed segments a-b and c-d have a point in common.
bool SegmentsMeet(const API_Coord& a, const API_Coord& b, const API_Coord& c, const API_Coord& d)
{
    const int o1 = Sign(Orient(a, b, c)), o2 = Sign(Orient(a, b, d));
    const int o3 = Sign(Orient(c, d, a)), o4 = Sign(Orient(c, d, b));
    if (o1 != o2 && o3 != o4 && o1 * o2 <= 0 && o3 * o4 <= 0 && (o1 != 0 || o2 != 0) &&
        (o3 != 0 || o4 != 0))
        return true;
    return (o1 == 0 && Within(c, a, b)) || (o2 == 0 && Within(d, a, b)) ||
           (o3 == 0 && Within(a, c, d)) || (o4 == 0 && Within(b, c, d));
}

}  // namespace

// Whether the ring (no closing repeat) bounds a simple polygon: no point within kLength of the
// next, no edge folding back along the one before, no two other edges meeting. Edges are paired
// through a sweep over x, so only edges whose x ranges overlap are compared.

bool SimpleRing(const std::vector<API_Coord>& ring)
{
    const size_t n = ring.size();
    if (n < 3)
        return false;
    for (size_t i = 0; i < n; ++i) {
        const API_Coord& a = ring[(i + n - 1) % n];
        const API_Coord& v = ring[i];
        const API_Coord& b = ring[(i + 1) % n];
        if (std::hypot(b.x - v.x, b.y - v.y) <= kLength)
            return false;
        if (Orient(a, v, b) == 0.0 && Dot(Minus(a, v), Minus(b, v)) > 0.0)
            return false;
    }
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = i;
    const auto lowX = [&](size_t e) { return std::min(ring[e].x, ring[(e + 1) % n].x); };
    const auto highX = [&](size_t e) { return std::max(ring[e].x, ring[(e + 1) % n].x); };
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return lowX(a) < lowX(b); });
    std::vector<size_t> active;
    for (size_t e : order) {
        const double x = lowX(e);
        active.erase(std::remove_if(active.begin(), active.end(),
                                    [&](size_t f) { return highX(f) < x; }),
                     active.end());
        for (size_t f : active) {
            if ((e + 1) % n == f || (f + 1) % n == e)
                continue;  // neighbours share their vertex
            if (SegmentsMeet(ring[e], ring[(e + 1) % n], ring[f], ring[(f + 1) % n]))
                return false;
        }
        active.push_back(e);
    }
    return true;
}

namespace {

// Whether p lies inside the ring (crossing parity; a point on the boundary is either).
bool InsideRing(const API_Coord& p, const std::vector<API_Coord>& ring)
{
    bool inside = false;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const API_Coord& a = ring[i];
        const API_Coord& b = ring[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
            inside = !inside;
    }
    return inside;
}

// Whether no edge of a meets an edge of b.
bool RingOutside(const std::vector<API_Coord>& a, const std::vector<API_Coord>& b)
{
    for (size_t i = 0; i < a.size(); ++i) {
        const API_Coord& p = a[i];
        const API_Coord& q = a[(i + 1) % a.size()];
        for (size_t j = 0; j < b.size(); ++j) {
            const API_Coord& c = b[j];
            const API_Coord& d = b[(j + 1) % b.size()];
            if (std::max(p.x, q.x) < std::min(c.x, d.x) || std::max(c.x, d.x) < std::min(p.x, q.x) ||
                std::max(p.y, q.y) < std::min(c.y, d.y) || std::max(c.y, d.y) < std::min(p.y, q.y))
                continue;
            if (SegmentsMeet(p, q, c, d))
                return false;
        }
    }
    return true;
}




// The closed solid between the plan's surface and the cap: above the surface up to the cap, or
// below it down to the cap. Its faces are triangles facing out, all of one material.
class SolidBuilder {
public:
    SolidBuilder(const SolidPlan& plan, const Plane& cap, bool above, Int16 material)
        : plan_(plan), cap_(cap), above_(above), material_(material), at_(plan.points.size())
    {
    }
    // The cap is the surface offset by shift (a plan without steps).
    SolidBuilder(const SolidPlan& plan, double shift, Int16 material)
        : plan_(plan), above_(shift > 0.0), offset_(true), shift_(shift), material_(material),
          at_(plan.points.size())
    {
    }

    bool Build(ModelBody* out, std::string* error)
    {
        std::vector<std::array<UInt32, 3>> triangles;
        for (const Piece& piece : plan_.pieces) {
            if (!RingTriangles(plan_.points, piece.ring, piece.convex, &triangles))
                return Fail(error);
            for (const auto& t : triangles) {
                Face(Surface(t[0], piece), Surface(t[1], piece), Surface(t[2], piece), above_);
                if (offset_)
                    Face(Cap(t[0], piece), Cap(t[1], piece), Cap(t[2], piece), !above_);
            }
        }
        if (!offset_) {
            if (!RingTriangles(plan_.points, plan_.outline, false, &triangles))
                return Fail(error);
            for (const auto& t : triangles)
                Face(Cap(t[0], plan_.pieces.front()), Cap(t[1], plan_.pieces.front()),
                     Cap(t[2], plan_.pieces.front()), !above_);
        }
        for (const Step& step : plan_.steps)
            StepFace(step);
        const size_t n = plan_.outline.size();
        for (size_t k = 0; k < n; ++k)
            Wall(plan_.outline[k], plan_.outline[(k + 1) % n], plan_.pieces[plan_.outlinePiece[k]]);
        *out = std::move(body_);
        return true;
    }

private:
    static bool Fail(std::string* error)
    {
        *error = "the plan of the solid cannot be triangulated";
        return false;
    }
    UInt32 Vertex(UInt32 point, double z)
    {
        for (const auto& [height, index] : at_[point])
            if (std::fabs(height - z) <= kHeight)
                return index;
        const UInt32 index = UInt32(body_.vertices.size());
        body_.vertices.push_back({plan_.points[point].x, plan_.points[point].y, z});
        at_[point].push_back({z, index});
        return index;
    }
    UInt32 Surface(UInt32 point, const Piece& piece)
    {
        return Vertex(point, piece.plane.At(plan_.points[point]));
    }
    double CapAt(UInt32 point, const Piece& piece) const
    {
        const API_Coord& at = plan_.points[point];
        return offset_ ? piece.plane.At(at) + shift_ : cap_.At(at);
    }
    UInt32 Cap(UInt32 point, const Piece& piece) { return Vertex(point, CapAt(point, piece)); }
    void Face(UInt32 a, UInt32 b, UInt32 c, bool reversed)
    {
        if (a == b || b == c || c == a)
            return;
        body_.corners.insert(body_.corners.end(), {a, reversed ? c : b, reversed ? b : c});
        body_.polygonEnds.push_back(UInt32(body_.corners.size()));
        body_.polygonMaterials.push_back(material_);
    }
    // The vertical triangle between the two pieces' heights along the step, facing away from
    // the solid: towards the higher piece for a solid above the surface, the lower one below.
    void StepFace(const Step& step)
    {
        const Piece& a = plan_.pieces[step.a];
        const Piece& b = plan_.pieces[step.b];
        const API_Coord& outer = plan_.points[step.outer];
        const bool aHigher = a.plane.At(outer) > b.plane.At(outer);
        const Piece& low = aHigher ? b : a;
        const Piece& high = aHigher ? a : b;
        const UInt32 inner = Surface(step.inner, low);
        const UInt32 lo = Surface(step.outer, low);
        const UInt32 hi = Surface(step.outer, high);
        if (lo == hi)
            return;
        const Piece& away = above_ ? high : low;
        API_Coord centre{0.0, 0.0};
        for (UInt32 p : away.ring)
            centre = Along(centre, plan_.points[p], 1.0 / double(away.ring.size()));
        const API_Coord& from = plan_.points[step.inner];
        // The face (inner, lo, hi) is vertical; its normal's plan part is the segment turned
        // clockwise when hi lies above lo.
        const API_Coord run = Minus(outer, from);
        const API_Coord normal{run.y, -run.x};
        Face(inner, lo, hi, Dot(normal, Minus(centre, from)) < 0.0);
    }
    // The vertices over point between heights from and to, upwards.
    std::vector<UInt32> Column(UInt32 point, double from, double to)
    {
        const double lo = std::min(from, to) - kHeight;
        const double hi = std::max(from, to) + kHeight;
        std::vector<std::pair<double, UInt32>> found;
        for (const auto& entry : at_[point])
            if (entry.first >= lo && entry.first <= hi)
                found.push_back(entry);
        std::sort(found.begin(), found.end());
        std::vector<UInt32> out;
        for (const auto& entry : found)
            out.push_back(entry.second);
        return out;
    }
    // The vertical wall under or over outline edge u-v, through every vertex over its ends.
    void Wall(UInt32 u, UInt32 v, const Piece& piece)
    {
        const double su = piece.plane.At(plan_.points[u]), sv = piece.plane.At(plan_.points[v]);
        const double cu = CapAt(u, piece), cv = CapAt(v, piece);
        Vertex(u, su), Vertex(v, sv), Vertex(u, cu), Vertex(v, cv);
        const std::vector<UInt32> left = Column(u, su, cu);
        const std::vector<UInt32> right = Column(v, sv, cv);
        size_t i = 0, j = 0;
        while (i + 1 < left.size() || j + 1 < right.size()) {
            const bool rightNext =
                i + 1 >= left.size() ||
                (j + 1 < right.size() &&
                 body_.vertices[right[j + 1]].z <= body_.vertices[left[i + 1]].z);
            if (rightNext) {
                Face(left[i], right[j], right[j + 1], false);
                ++j;
            } else {
                Face(left[i], right[j], left[i + 1], false);
                ++i;
            }
        }
    }

    const SolidPlan& plan_;
    Plane cap_;
    bool above_;
    bool offset_ = false;
    double shift_ = 0.0;
    Int16 material_;
    std::vector<std::vector<std::pair<double, UInt32>>> at_;  // per plan point
    ModelBody body_;
};

}  // namespace

bool RingTriangles(const std::vector<API_Coord>& points, const std::vector<UInt32>& ring,
                   bool convex, std::vector<std::array<UInt32, 3>>* out)
{
    out->clear();
    if (convex || ring.size() == 3) {
        for (size_t i = 1; i + 1 < ring.size(); ++i)
            out->push_back({ring[0], ring[i], ring[i + 1]});
        return true;
    }
    SurfaceInput input;
    input.contours.emplace_back();
    for (size_t k = 0; k < ring.size(); ++k)
        input.contours[0].push_back({points[ring[k]].x, points[ring[k]].y, double(k)});
    Surface surface;
    if (TriangulateSurface(input, &surface) != NoError || surface.vertices.size() != ring.size())
        return false;
    for (size_t t = 0; t < surface.TriangleCount(); ++t) {
        std::array<UInt32, 3> triangle{};
        for (size_t j = 0; j < 3; ++j) {
            const Int32 side = surface.sides[3 * t + j];
            const auto& edge = surface.edges[size_t((side > 0 ? side : -side) - 1)];
            const double place = surface.vertices[size_t(side > 0 ? edge[0] : edge[1])].z;
            if (!(place >= 0.0 && place < double(ring.size())))
                return false;
            triangle[j] = ring[size_t(place)];
        }
        out->push_back(triangle);
    }
    return true;
}

double SignedArea(const std::vector<API_Coord>& ring)
{
    double twice = 0.0;
    for (size_t i = 1; i + 1 < ring.size(); ++i)
        twice += Orient(ring[0], ring[i], ring[i + 1]);
    return twice / 2.0;
}

bool Failure(std::string* error, const std::string& text)
{
    *error = text;
    return false;
}

std::string Figure(double v)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.10g", v);
    return text;
}

// The ring of the array's rows (x, y in columns 0 and 1 of columns), without a closing repeat,
// counter-clockwise; what names it in errors.
bool ReadRing(const std::vector<double>& cells, size_t rows, size_t columns, const char* what,
              std::vector<API_Coord>* ring, std::string* error)
{
    ring->clear();
    for (size_t r = 0; r < rows; ++r) {
        const double x = cells[r * columns], y = cells[r * columns + 1];
        if (!std::isfinite(x) || !std::isfinite(y))
            return Failure(error, std::string(what) + ": point " + std::to_string(r + 1) +
                                      " is not finite");
        ring->push_back({x, y});
    }
    if (ring->size() > 3 && std::hypot(ring->back().x - ring->front().x,
                                       ring->back().y - ring->front().y) <= kLength)
        ring->pop_back();
    if (ring->size() < 3)
        return Failure(error, std::string(what) + " has " + std::to_string(ring->size()) +
                                  " points, at least 3 are needed");
    const double area = SignedArea(*ring);
    if (std::fabs(area) <= kLength)
        return Failure(error, std::string(what) + " encloses no area");
    if (area < 0.0)
        std::reverse(ring->begin(), ring->end());
    if (!SimpleRing(*ring))
        return Failure(error, std::string(what) + " crosses itself or repeats a point");
    return true;
}

namespace {

// The cut nodes' frame polygons: "cuts_enne" gives the point counts of the two polygons,
// "cuts_node" their points row by row (x, y, code of the first, then of the second); a polygon of
// fewer than three points is left out.
bool ReadTerrainFrame(const ScriptParams& p, std::vector<std::vector<API_Coord>>* frame,
                      std::string* error)
{
    frame->clear();
    const PartFile::Param* counts = p.Find("cuts_enne");
    const PartFile::Param* nodes = p.Find("cuts_node");
    if (counts == nullptr || counts->IsText())
        return true;
    for (size_t k = 0; k < 2 && k < counts->numbers.size(); ++k) {
        const double count = counts->numbers[k];
        if (count < 3.0)
            continue;
        if (nodes == nullptr || nodes->IsText() || nodes->dim2 < 3 * Int32(k + 1) ||
            nodes->numbers.size() != nodes->CellCount() || count != std::floor(count) ||
            count > double(nodes->dim1))
            return Failure(error, "\"cuts_node\" does not hold the " + Figure(count) +
                                      " points \"cuts_enne\" gives");
        std::vector<double> cells;
        const size_t columns = size_t(nodes->dim2);
        for (size_t r = 0; r < size_t(count); ++r)
            for (size_t c = 0; c < 3; ++c)
                cells.push_back(nodes->numbers[r * columns + 3 * k + c]);
        std::vector<API_Coord> ring;
        if (!ReadRing(cells, size_t(count), 3, "the terrain's frame", &ring, error))
            return false;
        frame->push_back(std::move(ring));
    }
    return true;
}

// Whether two rings share a point of their insides or boundaries.
bool RingsMeet(const std::vector<API_Coord>& a, const std::vector<API_Coord>& b)
{
    return InsideRing(a.front(), b) || InsideRing(b.front(), a) || !RingOutside(a, b);
}

// The lowest and highest surface height of the plan (at its points: the pieces are planes).
std::pair<double, double> HeightRange(const SolidPlan& plan)
{
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (const Piece& piece : plan.pieces)
        for (UInt32 p : piece.ring) {
            const double z = piece.plane.At(plan.points[p]);
            lo = std::min(lo, z);
            hi = std::max(hi, z);
        }
    return {lo, hi};
}

// The vertical prism over ring from lo to hi.
ModelBody Prism(const std::vector<API_Coord>& ring, double lo, double hi)
{
    SolidPlan plan;
    plan.points = ring;
    Piece piece;
    piece.plane = Flat(lo);
    piece.convex = false;
    for (size_t i = 0; i < ring.size(); ++i)
        piece.ring.push_back(UInt32(i));
    plan.pieces = {piece};
    plan.outline = piece.ring;
    plan.outlinePiece.assign(ring.size(), 0);
    ModelBody body;
    std::string ignored;
    SolidBuilder(plan, Flat(hi), true, 0).Build(&body, &ignored);
    return body;
}

// The body's part inside the other body (keep) or outside it, in material; no body when nothing
// is left.
bool Trimmed(ModelBody&& body, const ModelBody& other, bool keepInside, Int16 material,
             PartModel* out, std::string* error)
{
    PartModel one, two;
    one.bodies.push_back(std::move(body));
    two.bodies.push_back(other);
    Body result;
    const Body a = BodyFromModel(one), b = BodyFromModel(two);
    const GSErrCode err =
        keepInside ? BodyIntersection(a, b, &result) : BodyBoolean(a, b, false, &result);
    if (err != NoError)
        return Failure(error, "the solid cannot be cut to the terrain");
    ModelBody kept = ModelFromBody(result, false);
    std::fill(kept.topMaterials.begin(), kept.topMaterials.end(), material);
    std::fill(kept.polygonMaterials.begin(), kept.polygonMaterials.end(), material);
    if (!kept.Empty())
        out->bodies.push_back(std::move(kept));
    return true;
}

}  // namespace

bool BuildSolid(const SolidPlan& plan, const Plane& cap, bool above, Int16 material,
                ModelBody* out, std::string* error)
{
    return SolidBuilder(plan, cap, above, material).Build(out, error);
}

bool BuildSlab(const SolidPlan& plan, double offset, Int16 material, ModelBody* out,
               std::string* error)
{
    if (!plan.steps.empty() || offset == 0.0)
        return Failure(error, "a slab needs a thickness and a surface without steps");
    return SolidBuilder(plan, offset, material).Build(out, error);
}

bool AddBand(SolidPlan* plan, const std::vector<UInt32>& chain, const std::vector<double>& z,
             bool closed, double w, double rise, std::vector<UInt32>* boundary,
             std::vector<size_t>* boundaryPiece, std::string* error)
{
    boundary->clear();
    boundaryPiece->clear();
    const size_t n = chain.size();
    const size_t edges = closed ? n : n - 1;
    if (n < 2 || z.size() != n)
        return Failure(error, "a slope band needs a chain of two points at least");
    const auto at = [&](size_t i) -> const API_Coord& { return plan->points[chain[i % n]]; };
    std::vector<API_Coord> along(edges), normal(edges);
    std::vector<double> climb(edges);  // design height per metre along the edge
    for (size_t i = 0; i < edges; ++i) {
        const API_Coord d = Minus(at(i + 1), at(i));
        const double length = std::hypot(d.x, d.y);
        along[i] = {d.x / length, d.y / length};
        normal[i] = {along[i].y, -along[i].x};  // right of the chain
        climb[i] = (z[(i + 1) % n] - z[i]) / length;
    }
    // Per vertex: the outer point of the edge before and of the edge after (one at a miter or
    // at an open chain's end).
    std::vector<UInt32> before(n), after(n);
    std::vector<bool> bevel(n, false);
    const auto add = [&](const API_Coord& c) {
        plan->points.push_back(c);
        return UInt32(plan->points.size() - 1);
    };
    for (size_t i = 0; i < n; ++i) {
        const API_Coord p = at(i);
        if (!closed && (i == 0 || i == n - 1)) {
            before[i] = after[i] = add(Along(p, normal[i == 0 ? 0 : edges - 1], w));
            continue;
        }
        const size_t prev = (i + edges - 1) % edges;
        const API_Coord& na = normal[prev];
        const API_Coord& nb = normal[i];
        bevel[i] = Cross(along[prev], along[i]) > kTurn;
        if (bevel[i]) {
            before[i] = add(Along(p, na, w));
            after[i] = add(Along(p, nb, w));
        } else {
            const double k = w / (1.0 + Dot(na, nb));
            before[i] = after[i] = add({p.x + k * (na.x + nb.x), p.y + k * (na.y + nb.y)});
        }
    }
    const size_t firstQuad = plan->pieces.size();
    for (size_t i = 0; i < edges; ++i) {
        const size_t next = (i + 1) % n;
        Piece quad;
        quad.ring = {chain[i], after[i], before[next], chain[next]};
        quad.plane = Through(at(i), z[i],
                             {climb[i] * along[i].x + rise * normal[i].x,
                              climb[i] * along[i].y + rise * normal[i].y});
        for (size_t k = 0; k < 4; ++k)
            if (!(Orient(plan->points[quad.ring[k]], plan->points[quad.ring[(k + 1) % 4]],
                         plan->points[quad.ring[(k + 2) % 4]]) > kLength * w))
                return Failure(error, "the slope band of " + Figure(w) + " m is too wide for edge " +
                                          std::to_string(i + 1) + " of the outline");
        plan->pieces.push_back(std::move(quad));
    }
    if (!closed) {
        boundary->push_back(chain[0]);
        boundaryPiece->push_back(firstQuad);
    }
    for (size_t i = closed ? 0 : 1; i < n; ++i) {
        const size_t prev = (i + edges - 1) % edges;
        boundary->push_back(before[i]);
        if (!closed && i == n - 1) {
            boundaryPiece->push_back(firstQuad + prev);
            boundary->push_back(chain[i]);
            break;
        }
        if (bevel[i]) {
            boundary->push_back(after[i]);
            const API_Coord& na = normal[prev];
            const API_Coord& nb = normal[i];
            const double k = rise / (1.0 + Dot(na, nb));
            Piece corner;
            corner.ring = {chain[i], before[i], after[i]};
            corner.plane = Through(at(i), z[i], {k * (na.x + nb.x), k * (na.y + nb.y)});
            boundaryPiece->push_back(plan->pieces.size());
            plan->pieces.push_back(std::move(corner));
        } else {
            plan->steps.push_back({chain[i], before[i], firstQuad + prev, firstQuad + i});
        }
        boundaryPiece->push_back(firstQuad + i);
    }
    if (!closed) {
        boundary->insert(boundary->begin() + 1, after[0]);
        boundaryPiece->insert(boundaryPiece->begin() + 1, firstQuad);
    }
    return true;
}

std::vector<API_Coord> OutlineRing(const SolidPlan& plan)
{
    std::vector<API_Coord> ring;
    for (UInt32 i : plan.outline)
        ring.push_back(plan.points[i]);
    return ring;
}

bool ReadGround(const ScriptParams& p, Ground* ground, std::string* error)
{
    if (!ReadTerrainFrame(p, &ground->frame, error))
        return false;
    ground->meshLevel = p.Number("original_mesh_level");
    ground->skirt = p.Number("mesh_skirt");
    ground->maxLevel = p.Number("mesh_max_level");
    for (double value : {ground->meshLevel, ground->skirt, ground->maxLevel})
        if (!std::isfinite(value))
            return Failure(error, "a terrain value is not finite");
    return true;
}

bool ReadRole(const ScriptParams& p, Role* role, std::string* error)
{
    std::u16string text = p.Text("operatore");
    for (char16_t& c : text)
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c - u'A' + u'a');
    if (text == u"cut")
        *role = Role::Cut;
    else if (text == u"fill")
        *role = Role::Fill;
    else if (text == u"result")
        *role = Role::Result;
    else
        return Failure(error, "\"operatore\" \"" + ToUtf8(text) + "\" is not cut, fill or result");
    return true;
}

bool CutOrFill(const SolidPlan& plan, bool cut, const Ground& ground, Int16 material,
               PartModel* out, std::string* error)
{
    const auto [lowest, highest] = HeightRange(plan);
    const std::vector<API_Coord> outer = OutlineRing(plan);
    // The frame polygons the solid reaches into: there it lies outside the terrain.
    std::vector<const std::vector<API_Coord>*> beyond;
    for (const auto& ring : ground.frame)
        if (RingsMeet(outer, ring))
            beyond.push_back(&ring);
    double capLevel = 0.0, clipLo = 0.0, clipHi = 0.0;
    bool underBottom = false;
    if (cut) {
        capLevel = std::max(ground.maxLevel, highest) + kCapClearance;
        clipLo = lowest - kCapClearance;
        clipHi = capLevel + kCapClearance;
    } else {
        const double bottom = ground.meshLevel - ground.skirt;
        if (highest <= bottom + kHeight)
            return true;  // all of it under the terrain's bottom
        underBottom = lowest < bottom + 1e-6;
        capLevel = underBottom ? std::min(lowest, bottom) - kCapClearance : bottom;
        clipLo = bottom;
        clipHi = highest + kCapClearance;
    }
    ModelBody body;
    if (!BuildSolid(plan, Flat(capLevel), cut, material, &body, error))
        return false;
    if (!underBottom && beyond.empty()) {
        out->bodies.push_back(std::move(body));
        return true;
    }
    PartModel clipped;
    if (underBottom) {
        double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
        for (const API_Coord& c : outer) {
            x0 = std::min(x0, c.x), y0 = std::min(y0, c.y);
            x1 = std::max(x1, c.x), y1 = std::max(y1, c.y);
        }
        const std::vector<API_Coord> box{
            {x0 - 1.0, y0 - 1.0}, {x1 + 1.0, y0 - 1.0}, {x1 + 1.0, y1 + 1.0}, {x0 - 1.0, y1 + 1.0}};
        if (!Trimmed(std::move(body), Prism(box, clipLo, clipHi), true, material, &clipped,
                     error))
            return false;
        if (clipped.bodies.empty())
            return true;
        body = std::move(clipped.bodies.front());
        clipped.bodies.clear();
    }
    for (const std::vector<API_Coord>* ring : beyond) {
        if (!Trimmed(std::move(body), Prism(*ring, clipLo - 1.0, clipHi + 1.0), false, material,
                     &clipped, error))
            return false;
        if (clipped.bodies.empty())
            return true;
        body = std::move(clipped.bodies.front());
        clipped.bodies.clear();
    }
    out->bodies.push_back(std::move(body));
    return true;
}

void OutlineLines(const std::vector<API_Coord>& ring, Int16 pen, Drawing2D* out)
{
    for (size_t i = 0; i < ring.size(); ++i) {
        Prim2D line;
        line.kind = Prim2D::Kind::Line;
        line.pen = pen;
        line.points = {ring[i], ring[(i + 1) % ring.size()]};
        out->prims.push_back(std::move(line));
    }
}

}  // namespace StandIn::earthwork
