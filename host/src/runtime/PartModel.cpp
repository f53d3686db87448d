// host/src/runtime/PartModel.cpp - part models: transformations, the binary section, engine bodies.
//
// The reader checks each body's five counts together against the bytes left before it
// allocates (64-bit sums of at most five 32-bit counts times 24 bytes cannot overflow), then
// every index against the vertex count and every corner count against the corners there.
#include "PartModel.h"
#include "ByteCursor.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace StandIn {

namespace {

// Four characters without a closing zero, so sizeof gives exactly the bytes written and compared.
constexpr char kMagic[4] = {'G', 'X', 'M', 'D'};
constexpr UInt32 kVersion = 1;

// Callers may pass a null error when they do not want the text; the result is false either way.
bool Fail(std::string* error, const std::string& text)
{
    if (error != nullptr)
        *error = text;
    return false;
}

// Twice the signed plan area of a corner loop (Newell's z component).
template <typename At>
double PlanArea2(size_t n, At at)
{
    // Sums a fan of triangles from corner 0. The result is positive for a loop that runs
    // counter-clockwise seen from above, negative for clockwise, and zero for an upright face. A
    // unit square gives 2. At least one corner must exist, because at(0) is read first.
    double sum = 0.0;
    const API_Coord3D o = at(0);
    for (size_t i = 1; i + 1 < n; ++i) {
        const API_Coord3D a = at(i);
        const API_Coord3D b = at(i + 1);
        sum += (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    }
    return sum;
}

}  // namespace

// The last column of each row is the shift, added after the linear part.
API_Coord3D Transform3D::Apply(const API_Coord3D& p) const
{
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

Transform3D Transform3D::Then(const Transform3D& other) const
{
    Transform3D r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            // The shift column starts from this map's own shift, because the fourth row, which is
            // not stored, would be 0, 0, 0, 1. If this map moves x by 5 and other moves it by 2,
            // both otherwise plain, the result holds 5 + 1 * 2 = 7.
            double v = j == 3 ? m[i][3] : 0.0;
            for (int k = 0; k < 3; ++k)
                v += m[i][k] * other.m[k][j];
            r.m[i][j] = v;
        }
    }
    return r;
}

// Covers the linear part alone, since a shift cannot mirror. TransformBody needs just the sign.
double Transform3D::Determinant() const
{
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

ModelBody TransformBody(const ModelBody& body, const Transform3D& t)
{
    ModelBody out;
    // Vertices keep their order, so the indices in edges, corners and top triangles can be copied
    // as they are.
    out.vertices.reserve(body.vertices.size());
    for (const API_Coord3D& v : body.vertices)
        out.vertices.push_back(t.Apply(v));
    const bool mirrored = t.Determinant() < 0.0;
    out.edges = body.edges;
    out.polygonEnds = body.polygonEnds;
    out.polygonMaterials = body.polygonMaterials;
    out.corners = body.corners;
    if (mirrored) {
        UInt32 begin = 0;
        // Turns each polygon's corners round inside its own range; the ends, and with them the
        // materials, stay as they were. This has to come before the loop below, which appends
        // triangles that are already turned.
        for (UInt32 end : out.polygonEnds) {
            std::reverse(out.corners.begin() + begin, out.corners.begin() + end);
            begin = end;
        }
    }
    for (size_t i = 0; i < body.top.size(); ++i) {
        std::array<UInt32, 3> tri = body.top[i];
        // Swapping two corners reverses a triangle, the same turn the polygons were given.
        if (mirrored)
            std::swap(tri[1], tri[2]);
        // Measured on the moved vertices: a map can tip a triangle upright or upside down without
        // mirroring it, for instance half a turn about the x axis.
        const double area = PlanArea2(3, [&](size_t k) { return out.vertices[tri[k]]; });
        if (area > 0.0) {
            out.top.push_back(tri);
            out.topMaterials.push_back(body.topMaterials[i]);
            continue;
        }
        // The triangle becomes a polygon of three corners and takes its material along. If the
        // corners ended at 8, the new end is 11.
        out.corners.insert(out.corners.end(), tri.begin(), tri.end());
        out.polygonEnds.push_back(UInt32(out.corners.size()));
        out.polygonMaterials.push_back(body.topMaterials[i]);
    }
    return out;
}

PartFile::Bytes WriteModel(const PartModel& model)
{
    // The order of the writes is the format: ReadModel takes the counts and arrays back in exactly
    // this sequence, so a change here needs the same change there.
    PartFile::Bytes out;
    PartFile::Writer w(out);
    w.Append(kMagic, sizeof(kMagic));
    w.U32(kVersion);
    w.U32(UInt32(model.bodies.size()));
    for (const ModelBody& b : model.bodies) {
        w.U32(UInt32(b.vertices.size()));
        w.U32(UInt32(b.top.size()));
        w.U32(UInt32(b.polygonEnds.size()));
        w.U32(UInt32(b.corners.size()));
        w.U32(UInt32(b.edges.size()));
        for (const API_Coord3D& v : b.vertices) {
            w.Double(v.x);
            w.Double(v.y);
            w.Double(v.z);
        }
        for (const auto& t : b.top)
            for (UInt32 i : t)
                w.U32(i);
        // The cast keeps the bits of a negative number: -1 is written as 65535, and ReadModel
        // casts it back to -1.
        for (Int16 m : b.topMaterials)
            w.U16(UInt16(m));
        // The file holds corner counts while memory holds running ends: ends 4 and 7 are written
        // as 4 and 3.
        UInt32 begin = 0;
        for (UInt32 end : b.polygonEnds) {
            w.U32(end - begin);
            begin = end;
        }
        for (Int16 m : b.polygonMaterials)
            w.U16(UInt16(m));
        for (UInt32 c : b.corners)
            w.U32(c);
        for (const auto& e : b.edges) {
            w.U32(e[0]);
            w.U32(e[1]);
        }
    }
    return out;
}

bool ReadModel(const PartFile::Bytes& data, PartModel* model, std::string* error)
{
    // The result is emptied first and filled by the final move, so after a failure the caller
    // finds no bodies rather than half a model.
    model->bodies.clear();
    PartFile::Reader r(data);
    PartFile::Bytes magic;
    UInt32 version = 0;
    UInt32 bodyCount = 0;
    if (!r.Raw(sizeof(kMagic), &magic) || !std::equal(magic.begin(), magic.end(), kMagic))
        return Fail(error, "not a model (no \"GXMD\" at the start)");
    if (!r.U32(&version) || version != kVersion)
        return Fail(error, "model version " + std::to_string(version) + " is not 1");
    // A body takes at least 20 bytes, its five counts of four bytes each. With 100 bytes left,
    // more than 5 bodies are refused before the resize below can ask for memory.
    if (!r.U32(&bodyCount) || bodyCount > r.Left() / 20)
        return Fail(error, "model of " + std::to_string(bodyCount) + " bodies in " +
                               std::to_string(r.Left()) + " bytes");
    PartModel read;
    read.bodies.resize(bodyCount);
    for (UInt32 k = 0; k < bodyCount; ++k) {
        const std::string where = "body " + std::to_string(k + 1) + ": ";
        UInt32 nVert = 0, nTop = 0, nPoly = 0, nCorner = 0, nEdge = 0;
        if (!r.U32(&nVert) || !r.U32(&nTop) || !r.U32(&nPoly) || !r.U32(&nCorner) ||
            !r.U32(&nEdge))
            return Fail(error, where + "cut inside its counts");
        // Bytes per item: a vertex is three doubles (24), a top triangle three indices and a
        // material (14), a polygon a corner count and a material (6), a corner one index (4), an
        // edge two (8). Three vertices and one top triangle need 72 + 14 = 86.
        const UInt64 need = UInt64(nVert) * 24 + UInt64(nTop) * 14 + UInt64(nPoly) * 6 +
                            UInt64(nCorner) * 4 + UInt64(nEdge) * 8;
        // This must stay ahead of the resizes. It also means the arrays below are known to fit,
        // which is why their single reads are not tested one by one.
        if (need > r.Left())
            return Fail(error, where + std::to_string(nVert) + " vertices, " +
                                   std::to_string(nTop) + " top triangles, " +
                                   std::to_string(nPoly) + " polygons, " +
                                   std::to_string(nCorner) + " corners and " +
                                   std::to_string(nEdge) + " edges need " +
                                   std::to_string(need) + " bytes, " +
                                   std::to_string(r.Left()) + " are left");
        ModelBody& b = read.bodies[k];
        b.vertices.resize(nVert);
        for (API_Coord3D& v : b.vertices) {
            r.Double(&v.x);
            r.Double(&v.y);
            r.Double(&v.z);
            if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
                return Fail(error, where + "a vertex coordinate is not finite");
        }
        // Reads one index and tells whether it names a vertex. In a body without vertices every
        // index is refused.
        const auto index = [&](UInt32* out) {
            r.U32(out);
            return *out < nVert;
        };
        const auto readMaterials = [&](UInt32 n, std::vector<Int16>* out) {
            out->resize(n);
            for (Int16& m : *out) {
                UInt16 u = 0;
                r.U16(&u);
                m = Int16(u);
            }
        };
        b.top.resize(nTop);
        for (auto& t : b.top)
            for (UInt32& i : t)
                if (!index(&i))
                    return Fail(error, where + "top triangle vertex " + std::to_string(i) +
                                           " of " + std::to_string(nVert));
        readMaterials(nTop, &b.topMaterials);
        b.polygonEnds.resize(nPoly);
        // Kept in 64 bits so that the sum cannot wrap round before it is compared with the corner
        // count.
        UInt64 total = 0;
        for (UInt32& end : b.polygonEnds) {
            UInt32 n = 0;
            r.U32(&n);
            if (n < 3)
                return Fail(error, where + "a polygon of " + std::to_string(n) + " corners");
            total += n;
            if (total > nCorner)
                return Fail(error, where + "polygons of more corners than its " +
                                       std::to_string(nCorner));
            // Turns counts into running ends: 4 and 3 become 4 and 7. The cast loses nothing, as
            // total is at most nCorner by now.
            end = UInt32(total);
        }
        // With equality every corner belongs to exactly one polygon, so the ends can be used as
        // ranges into corners without further checks.
        if (total != nCorner)
            return Fail(error, where + "polygons of " + std::to_string(total) +
                                   " corners, " + std::to_string(nCorner) + " given");
        readMaterials(nPoly, &b.polygonMaterials);
        b.corners.resize(nCorner);
        for (UInt32& c : b.corners)
            if (!index(&c))
                return Fail(error, where + "corner vertex " + std::to_string(c) + " of " +
                                       std::to_string(nVert));
        b.edges.resize(nEdge);
        for (auto& e : b.edges)
            if (!index(&e[0]) || !index(&e[1]))
                return Fail(error, where + "edge vertex out of range");
    }
    // Catches any read above that ran out of bytes without being tested on the spot.
    if (r.Failed())
        return Fail(error, "model cut short");
    if (r.Left() != 0)
        return Fail(error, std::to_string(r.Left()) + " bytes after the last body");
    *model = std::move(read);
    return true;
}

ModelBody ModelFromBody(const Body& body, bool materials)
{
    ModelBody out;
    // Vertices the polygons and edges use, in their order; the spare vertex is not among them.
    std::vector<UInt32> index(body.vertices.size(), ~UInt32(0));
    // Gives a vertex its new number at first use and the same number afterwards; all ones marks a
    // vertex not met yet. It takes numbers counted from zero: vertices met in the order 7, 2, 7
    // become 0, 1, 0.
    const auto use = [&](Int32 v) {
        UInt32& i = index[size_t(v)];
        if (i == ~UInt32(0)) {
            i = UInt32(out.vertices.size());
            out.vertices.push_back(body.vertices[size_t(v)]);
        }
        return i;
    };
    std::vector<char> edgeUsed(body.edges.size(), 0);
    std::vector<UInt32> loop;
    for (size_t k = 0; k < body.PgonCount(); ++k) {
        loop.clear();
        for (Int32 p = body.pgonFirst[k]; p < body.pgonFirst[k + 1]; ++p) {
            const Int32 pedg = body.pedges[size_t(p)];
            // The sign of a polygon side tells its direction, and its size is the edge number
            // counted from one. Both 3 and -3 mark edge 2 as used.
            edgeUsed[size_t((pedg > 0 ? pedg : -pedg) - 1)] = 1;
            loop.push_back(use(body.StartOf(pedg)));
        }
        // Too few corners for a face. Its edges are already marked as used, so they do not come
        // back as loose edges below.
        if (loop.size() < 3)
            continue;
        const Int16 material = materials ? body.pgonMaterial[k] : Int16(0);
        // When the body has a top count, position alone decides. Otherwise the plan area does, and
        // upright faces, with area zero, go to the other polygons.
        const bool top =
            body.topCount > 0
                ? k < size_t(body.topCount)
                : PlanArea2(loop.size(), [&](size_t i) { return out.vertices[loop[i]]; }) > 0.0;
        if (top) {
            // A loop of five corners gives three triangles, all sharing loop[0]. The material is
            // repeated for each, to keep topMaterials level with top.
            for (size_t i = 1; i + 1 < loop.size(); ++i) {
                out.top.push_back({loop[0], loop[i], loop[i + 1]});
                out.topMaterials.push_back(material);
            }
            continue;
        }
        out.corners.insert(out.corners.end(), loop.begin(), loop.end());
        out.polygonEnds.push_back(UInt32(out.corners.size()));
        out.polygonMaterials.push_back(material);
    }
    // This runs after all polygons, when the marks are complete. Edges name vertices counted from
    // one and use() counts from zero, hence the - 1. Vertices that lie on loose edges alone are
    // taken over here.
    for (size_t e = 0; e < body.edges.size(); ++e)
        if (!edgeUsed[e])
            out.edges.push_back({use(body.edges[e][0] - 1), use(body.edges[e][1] - 1)});
    return out;
}

Body BodyFromModel(const PartModel& model)
{
    Body body;
    // Polygons as vertex loops over the merged vertices.
    std::vector<UInt32> loopEnds;
    std::vector<UInt32> loops;
    std::vector<std::array<UInt32, 2>> loose;
    for (const ModelBody& b : model.bodies) {
        // Moves the body's indices past the vertices already merged. After a first body of 8
        // vertices, index 2 of the second becomes 10.
        const UInt32 base = UInt32(body.vertices.size());
        body.vertices.insert(body.vertices.end(), b.vertices.begin(), b.vertices.end());
        // loopEnds and pgonMaterial grow together, so polygon k has its material at k. Top
        // triangles come first within each body, but with several bodies they do not form one
        // leading run of polygons.
        for (size_t t = 0; t < b.top.size(); ++t) {
            for (UInt32 i : b.top[t])
                loops.push_back(base + i);
            loopEnds.push_back(UInt32(loops.size()));
            body.pgonMaterial.push_back(b.topMaterials[t]);
        }
        UInt32 begin = 0;
        for (size_t k = 0; k < b.polygonEnds.size(); ++k) {
            for (UInt32 c = begin; c < b.polygonEnds[k]; ++c)
                loops.push_back(base + b.corners[c]);
            begin = b.polygonEnds[k];
            loopEnds.push_back(UInt32(loops.size()));
            body.pgonMaterial.push_back(b.polygonMaterials[k]);
        }
        for (const auto& e : b.edges)
            loose.push_back({base + e[0], base + e[1]});
    }
    // Edges: one per vertex pair, found by sorting the polygons' sides.
    struct Side {
        // The side's two vertices, the smaller in the upper 32 bits, so both directions of a side
        // give the same key.
        UInt64 key;
        UInt32 at;  // into loops: the side from loops[at] to the next corner
    };
    std::vector<Side> sides(loops.size());
    std::vector<UInt32> next(loops.size());
    {
        UInt32 begin = 0;
        for (UInt32 end : loopEnds) {
            for (UInt32 i = begin; i < end; ++i) {
                // The last corner's side leads back to the first corner of its own loop.
                next[i] = i + 1 < end ? i + 1 : begin;
                const UInt32 a = loops[i];
                const UInt32 b = loops[next[i]];
                // A side from 7 to 3 and one from 3 to 7 both get 3 in the upper half and 7 in the
                // lower.
                sides[i] = {a < b ? (UInt64(a) << 32) | b : (UInt64(b) << 32) | a, i};
            }
            begin = end;
        }
    }
    // Brings equal sides together. Ties go by place in loops, so the first polygon side met sets
    // the direction of the edge and the result does not depend on the sort.
    std::sort(sides.begin(), sides.end(),
              [](const Side& x, const Side& y) { return x.key != y.key ? x.key < y.key : x.at < y.at; });
    std::vector<Int32> pedge(loops.size());
    for (size_t i = 0; i < sides.size(); ++i) {
        // The first of a run of equal keys makes the edge, with its vertices counted from one.
        if (i == 0 || sides[i].key != sides[i - 1].key)
            body.edges.push_back({Int32(loops[sides[i].at]) + 1, Int32(loops[next[sides[i].at]]) + 1});
        // The number of sides of the current run's edge, counted from one. It is negative when the
        // side runs against the edge: for edge {4, 8} numbered 5, a side that starts at vertex 8
        // is stored as -5.
        const Int32 e = Int32(body.edges.size());
        pedge[sides[i].at] = body.edges.back()[0] == Int32(loops[sides[i].at]) + 1 ? e : -e;
    }
    body.pedges = std::move(pedge);
    // Holds one entry more than there are polygons: ends 3 and 7 give 0, 3, 7, so polygon k runs
    // from entry k up to entry k + 1.
    body.pgonFirst.assign(1, 0);
    for (UInt32 end : loopEnds)
        body.pgonFirst.push_back(Int32(end));
    // Added last, so the edge numbers already stored in pedges stay right. As no polygon refers to
    // them, ModelFromBody finds them again as loose.
    for (const auto& e : loose)
        body.edges.push_back({Int32(e[0]) + 1, Int32(e[1]) + 1});
    // Without vertices there is no lowest one to repeat, and the box keeps its starting values.
    if (body.vertices.empty())
        return body;
    API_Box3D& box = body.box;
    // Starts inside out, so the first vertex sets all six limits.
    box = API_Box3D{1e308, 1e308, 1e308, -1e308, -1e308, -1e308};
    size_t lowest = 0;
    for (size_t i = 0; i < body.vertices.size(); ++i) {
        const API_Coord3D& v = body.vertices[i];
        box.xMin = std::min(box.xMin, v.x), box.yMin = std::min(box.yMin, v.y);
        box.zMin = std::min(box.zMin, v.z), box.xMax = std::max(box.xMax, v.x);
        box.yMax = std::max(box.yMax, v.y), box.zMax = std::max(box.zMax, v.z);
        if (v.z < body.vertices[lowest].z)
            lowest = i;
    }
    body.bottomZ = box.zMin;
    // Comes after the real vertices so that no index moves. It repeats an existing point, so the
    // box still holds.
    body.vertices.push_back(body.vertices[lowest]);  // the spare vertex
    return body;
}

}  // namespace StandIn
