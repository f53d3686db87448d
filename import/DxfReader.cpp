// import/DxfReader.cpp - the DXF importer's record and the reading of a drawing's entities.
#include "DxfReader.h"

#include "ImportFrame.h"
#include "ImportServices.h"
#include "SurveyValues.h"

#include "terrain/CurveChains.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <cstring>
#include <unordered_map>

namespace {

constexpr double VertexMergeDistance = 5e-5;
// Cells of the vertex merge: a merge window rarely meets more than one.
constexpr double VertexCell = 0.01;
constexpr double SharedEndDistance = 1e-7;
constexpr double CrossingDeterminant = 1e-5;
constexpr double FaceCornerDistance = 1e-7;
// Parameters per knot span of a spline curve.
constexpr Int32 SplineStepsPerSpan = 8;

char FoldCase(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c | 0x20) : c;
}

std::string FoldedKey(const char* bytes, size_t size)
{
    std::string key(bytes, size);
    for (char& c : key)
        c = FoldCase(c);
    return key;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// --- a grid of cells over points in plan ---------------------------------------------------

// Indices of points by the cell of side `cell` that holds them. Cells are grouped in square
// tiles of TileCells cells a side, each tile an open-addressing table of its own cells: the
// points of a drawing come mostly near the ones before them, so the tile in use stays in the
// cache where one table of every cell would be met anywhere. Around gives every point whose
// cell meets the square of half-side r around a position.
class PlanGrid {
public:
    explicit PlanGrid(double cell) : cell_(cell) {}

    // Room for the number of points without growing their chain.
    void Expect(size_t points) { next_.reserve(std::min<size_t>(points, size_t(1) << 26)); }

    bool Insert(double x, double y, Int32 index)
    {
        const Int64 cx = Cell(x), cy = Cell(y);
        Tile* tile = TileOf(cx, cy, true);
        if (tile == nullptr || !Room(*tile))
            return false;
        Link(*tile, tile->slots[tile->Slot(Key(cx, cy))], Key(cx, cy), index);
        return true;
    }

    // onCandidate(index) for every point in the cells that the square meets (r at most a cell).
    template <typename OnCandidate>
    void Around(double x, double y, double r, OnCandidate&& onCandidate)
    {
        const Int64 x0 = Cell(x - r), x1 = Cell(x + r);
        const Int64 y0 = Cell(y - r), y1 = Cell(y + r);
        for (Int64 cx = x0; cx <= x1; ++cx)
            for (Int64 cy = y0; cy <= y1; ++cy) {
                const Tile* tile = TileOf(cx, cy, false);
                if (tile == nullptr)
                    continue;
                for (Int32 i = tile->slots[tile->Slot(Key(cx, cy))].head - 1; i >= 0;
                     i = next_[size_t(i)])
                    onCandidate(i);
            }
    }

    // The lowest index around the position that near(index) accepts; when there is none, the
    // index given is inserted at the position and -1 is the answer. A square inside one cell,
    // the common case, takes one look into its tile. -2 without memory.
    template <typename Near>
    Int32 FindOrInsert(double x, double y, double r, Int32 index, Near&& near)
    {
        const Int64 cx = Cell(x), cy = Cell(y);
        Int32 best = -1;
        if (Cell(x - r) != cx || Cell(x + r) != cx || Cell(y - r) != cy || Cell(y + r) != cy) {
            Around(x, y, r, [&](Int32 i) {
                if ((best < 0 || i < best) && near(i))
                    best = i;
            });
            if (best >= 0)
                return best;
        }
        Tile* tile = TileOf(cx, cy, true);
        if (tile == nullptr || !Room(*tile))
            return -2;
        const UInt32 key = Key(cx, cy);
        CellSlot& slot = tile->slots[tile->Slot(key)];
        for (Int32 i = slot.head - 1; i >= 0; i = next_[size_t(i)])
            if ((best < 0 || i < best) && near(i))
                best = i;
        if (best < 0)
            Link(*tile, slot, key, index);
        return best;
    }

private:
    static constexpr int TileShift = 12;  // 4096 cells a side
    // A cell by its place in its tile.
    struct CellSlot {
        UInt32 key = 0;
        Int32 head = 0;  // the latest point of the cell plus 1; 0: an empty slot
    };
    struct Tile {
        std::vector<CellSlot> slots;
        size_t used = 0;

        // The slot of the key: its own, or the empty one where it would go.
        size_t Slot(UInt32 key) const
        {
            const size_t mask = slots.size() - 1;
            size_t slot = size_t((UInt64(key) * 0x9E3779B97F4A7C15ull) >> 40) & mask;
            while (slots[slot].head != 0 && slots[slot].key != key)
                slot = (slot + 1) & mask;
            return slot;
        }
    };

    // Cells saturate far out; points there only become candidates of more positions.
    Int64 Cell(double v) const
    {
        const double c = std::floor(v / cell_);
        constexpr double limit = 1e15;
        return Int64(std::max(-limit, std::min(limit, c)));
    }
    static constexpr Int64 TileMask = (Int64(1) << TileShift) - 1;
    static UInt32 Key(Int64 cx, Int64 cy)
    {
        return UInt32(((cx & TileMask) << TileShift) | (cy & TileMask));
    }
    static UInt64 TileKey(Int64 tx, Int64 ty)
    {
        UInt64 k = UInt64(tx) * 0x9E3779B97F4A7C15ull ^ (UInt64(ty) + 0x632BE59BD9B4E019ull);
        k ^= k >> 29;
        k *= 0xBF58476D1CE4E5B9ull;
        return k ^ (k >> 32);
    }
    // The tile of a cell (the last one asked for first); null when there is none and make is
    // false.
    Tile* TileOf(Int64 cx, Int64 cy, bool make)
    {
        const UInt64 key = TileKey(cx >> TileShift, cy >> TileShift);
        if (last_ != nullptr && lastKey_ == key)
            return last_;
        const auto found = tiles_.find(key);
        if (found != tiles_.end()) {
            lastKey_ = key;
            return last_ = &found->second;
        }
        if (!make)
            return nullptr;
        lastKey_ = key;
        return last_ = &tiles_[key];
    }
    void Link(Tile& tile, CellSlot& slot, UInt32 key, Int32 index)
    {
        if (slot.head == 0)
            ++tile.used;
        slot.key = key;
        if (next_.size() <= size_t(index))
            next_.resize(size_t(index) + 1, -1);
        next_[size_t(index)] = slot.head - 1;
        slot.head = index + 1;
    }
    // Room in the tile for one cell more at most half full.
    static bool Room(Tile& tile)
    {
        if (2 * (tile.used + 1) <= tile.slots.size())
            return true;
        std::vector<CellSlot> old;
        old.swap(tile.slots);
        tile.slots.assign(std::max<size_t>(64, old.size() * 2), CellSlot());
        for (const CellSlot& cell : old)
            if (cell.head != 0)
                tile.slots[tile.Slot(cell.key)] = cell;
        return true;
    }

    double cell_;
    std::unordered_map<UInt64, Tile> tiles_;
    Tile* last_ = nullptr;
    UInt64 lastKey_ = 0;
    std::vector<Int32> next_;
};

// Indices of segments by the square cells that their boxes meet; a segment whose box meets more
// than LongCells cells is kept apart and is a candidate of every query. A query gives every
// segment whose box may meet the given box (at least the cells' resolution wider).
class SegmentGrid {
public:
    static constexpr Int64 LongCells = 64;
    static constexpr double Cell = 4.0;

    void Insert(double x1, double y1, double x2, double y2, Int32 index)
    {
        Int64 c[4];
        if (!Cells(x1, y1, x2, y2, c)) {
            long_.push_back(index);
            return;
        }
        for (Int64 cx = c[0]; cx <= c[2]; ++cx)
            for (Int64 cy = c[1]; cy <= c[3]; ++cy)
                cells_[Key(cx, cy)].push_back(index);
    }

    // onCandidate(index) for each candidate, once; false from it stops the query.
    template <typename OnCandidate>
    bool Any(double x1, double y1, double x2, double y2, OnCandidate&& onCandidate)
    {
        ++stamp_;
        const auto visit = [&](Int32 i) {
            if (seen_.size() <= size_t(i))
                seen_.resize(size_t(i) + 1, 0);
            if (seen_[size_t(i)] == stamp_)
                return false;
            seen_[size_t(i)] = stamp_;
            return onCandidate(i);
        };
        for (Int32 i : long_)
            if (visit(i))
                return true;
        Int64 c[4];
        if (!Cells(x1, y1, x2, y2, c)) {
            for (const auto& cell : cells_)
                for (Int32 i : cell.second)
                    if (visit(i))
                        return true;
            return false;
        }
        for (Int64 cx = c[0]; cx <= c[2]; ++cx)
            for (Int64 cy = c[1]; cy <= c[3]; ++cy) {
                const auto found = cells_.find(Key(cx, cy));
                if (found == cells_.end())
                    continue;
                for (Int32 i : found->second)
                    if (visit(i))
                        return true;
            }
        return false;
    }

private:
    // The cell range of the box, widened by a margin against rounding; false when it is long
    // or too far out for cells.
    static bool Cells(double x1, double y1, double x2, double y2, Int64 c[4])
    {
        const double margin = 1e-6 * (1.0 + std::max(std::max(std::fabs(x1), std::fabs(x2)),
                                                     std::max(std::fabs(y1), std::fabs(y2))));
        const double box[4] = {std::min(x1, x2) - margin, std::min(y1, y2) - margin,
                               std::max(x1, x2) + margin, std::max(y1, y2) + margin};
        for (int k = 0; k < 4; ++k) {
            const double v = std::floor(box[k] / Cell);
            if (!(std::fabs(v) < 1e15))
                return false;
            c[k] = Int64(v);
        }
        // Each span bounded first: their product would overflow far out.
        const Int64 w = c[2] - c[0] + 1, h = c[3] - c[1] + 1;
        return w <= LongCells && h <= LongCells && w * h <= LongCells;
    }
    static UInt64 Key(Int64 cx, Int64 cy)
    {
        return UInt64(cx) * 0x9E3779B97F4A7C15ull ^ (UInt64(cy) + 0x632BE59BD9B4E019ull);
    }

    std::unordered_map<UInt64, std::vector<Int32>> cells_;
    std::vector<Int32> long_;
    std::vector<UInt32> seen_;
    UInt32 stamp_ = 0;
};

// --- the groups of a drawing -------------------------------------------------------------------

struct DxfGroup {
    Int32 code = 0;
    std::string text;
};

bool ParseGroupCode(const char* bytes, UInt32 size, Int32* code)
{
    UInt32 i = 0;
    bool negative = false;
    if (i < size && (bytes[i] == '-' || bytes[i] == '+'))
        negative = bytes[i++] == '-';
    if (i == size || size - i > 9)
        return false;
    Int32 value = 0;
    for (; i < size; ++i) {
        if (bytes[i] < '0' || bytes[i] > '9')
            return false;
        value = value * 10 + (bytes[i] - '0');
    }
    *code = negative ? -value : value;
    return true;
}

// A plain decimal of at most 15 digits ("-123.456"): its digits and the power of ten below them
// are exact doubles, so one division (or product) rounds it correctly. False for anything else.
bool ShortDecimal(const char* p, const char* end, double* value)
{
    constexpr double Pow10[] = {1.0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
                                1e12, 1e13, 1e14, 1e15};
    const bool negative = p < end && *p == '-';
    p += negative ? 1 : 0;
    Int64 digits = 0;
    Int32 count = 0, decimals = -1;
    for (; p < end; ++p) {
        if (*p >= '0' && *p <= '9') {
            if (++count > 15)
                return false;
            digits = digits * 10 + (*p - '0');
            if (decimals >= 0)
                ++decimals;
        } else if (*p == '.' && decimals < 0) {
            decimals = 0;
        } else {
            return false;
        }
    }
    if (count == 0)
        return false;
    const double v = decimals > 0 ? double(digits) / Pow10[decimals] : double(digits);
    *value = negative ? -v : v;
    return true;
}

// The value of a real group; false when it is no number. Overflowing and "nan" values are read
// as they are, for the points to refuse them.
bool GroupReal(const DxfGroup& group, double* value)
{
    double v = 0.0;
    const char* begin = group.text.data();
    const char* end = begin + group.text.size();
    if (ShortDecimal(begin, end, value))
        return true;
    // Plain decimals at once (correctly rounded, as the field reading is); other spellings
    // (a sign +, a decimal comma) by the field reading.
    std::from_chars_result r = std::from_chars(begin, end, v, std::chars_format::fixed);
    if (r.ec == std::errc() && r.ptr == end && begin < end && *begin != '.' &&
        !(*begin == '-' && (begin + 1 == end || begin[1] == '.'))) {
        *value = v;
        return true;
    }
    if (ReadFieldNumber(begin, UInt32(group.text.size()), true, &v)) {
        *value = v;
        return true;
    }
    // Beyond the largest double (a smaller one reads as 0): infinite.
    r = std::from_chars(begin, end, v);
    if (r.ec != std::errc::result_out_of_range || r.ptr != end)
        return false;
    *value = begin < end && *begin == '-' ? -HUGE_VAL : HUGE_VAL;
    return true;
}

// The value of an integer group; 0 when it is no number.
Int64 GroupInteger(const DxfGroup& group)
{
    double v = 0.0;
    if (!ReadFieldNumber(group.text.data(), UInt32(group.text.size()), false, &v) ||
        !std::isfinite(v) || std::fabs(v) > 9.0e15)
        return 0;
    return Int64(v);
}

bool IsEntityName(const std::string& name, DxfEntityKind* kind)
{
    static const char* const names[] = {"POINT", "LINE", "LWPOLYLINE", "POLYLINE", "SPLINE",
                                        "3DFACE"};
    for (Int32 k = 0; k < 6; ++k)
        if (name == names[k]) {
            *kind = DxfEntityKind(k);
            return true;
        }
    return false;
}

struct Vertex {
    double x = 0.0, y = 0.0, z = 0.0;
};

bool IsSurveyVertex(const Vertex& v)
{
    return IsSurveyValue(v.x) && IsSurveyValue(v.y) && IsSurveyValue(v.z);
}

// The object coordinate system of an extrusion direction, by the arbitrary axis rule: its x
// axis is the world y (or, for a direction near the world z, the world z) axis crossed with the
// direction; its y axis the direction crossed with the x axis.
struct ObjectAxes {
    bool world = true;  // the default direction: object coordinates are world coordinates
    Vertex ax, ay, az;

    // False when the direction has no length or is no number.
    bool Set(double nx, double ny, double nz)
    {
        const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
        if (!(length > 0.0) || !std::isfinite(length))
            return false;
        world = nx == 0.0 && ny == 0.0 && nz > 0.0;
        if (world)
            return true;
        az = {nx / length, ny / length, nz / length};
        constexpr double nearZ = 1.0 / 64.0;
        ax = std::fabs(az.x) < nearZ && std::fabs(az.y) < nearZ ? Cross({0.0, 1.0, 0.0}, az)
                                                                 : Cross({0.0, 0.0, 1.0}, az);
        Normalise(ax);
        ay = Cross(az, ax);
        Normalise(ay);
        return true;
    }

    Vertex ToWorld(const Vertex& v) const
    {
        if (world)
            return v;
        return {v.x * ax.x + v.y * ay.x + v.z * az.x, v.x * ax.y + v.y * ay.y + v.z * az.y,
                v.x * ax.z + v.y * ay.z + v.z * az.z};
    }

private:
    static Vertex Cross(const Vertex& a, const Vertex& b)
    {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static void Normalise(Vertex& v)
    {
        const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        v = {v.x / length, v.y / length, v.z / length};
    }
};

// The vertices of a plane polyline with its arcs divided: bulges[i] is the bulge of the side
// from vertex i to the next (of a closed list, the last one's side back to the first). An arc
// of included angle 4 atan(bulge), counter-clockwise when positive, gets the points where the
// segmentation divides it; a side the segmentation cannot divide stays straight.
void DivideBulges(const std::vector<Vertex>& in, const std::vector<double>& bulges, bool closed,
                  const CurveSegmentationRec& segmentation, std::vector<Vertex>& out)
{
    out.clear();
    std::vector<double> angles;
    const size_t n = in.size();
    for (size_t i = 0; i < n; ++i) {
        out.push_back(in[i]);
        if (i + 1 == n && !closed)
            break;
        const double b = i < bulges.size() ? bulges[i] : 0.0;
        const Vertex& p = in[i];
        const Vertex& q = in[(i + 1) % n];
        const double dx = q.x - p.x, dy = q.y - p.y;
        const double chord = std::sqrt(dx * dx + dy * dy);
        if (b == 0.0 || !std::isfinite(b) || std::fabs(b) > 1e6 || !(chord > 0.0) ||
            !std::isfinite(chord))
            continue;
        // The centre lies off the chord's middle, to its left by chord (1 - b^2) / (4 b).
        const double h = chord * (1.0 - b * b) / (4.0 * b);
        const double cx = 0.5 * (p.x + q.x) - dy / chord * h;
        const double cy = 0.5 * (p.y + q.y) + dx / chord * h;
        const double radius = chord * (1.0 + b * b) / (4.0 * std::fabs(b));
        const double begin = std::atan2(p.y - cy, p.x - cx);
        const double sweep = 4.0 * std::atan(b);
        if (!ArcDivision(begin, begin + sweep, radius, segmentation, angles))
            continue;
        for (size_t k = 1; k + 1 < angles.size(); ++k)
            out.push_back({cx + radius * std::cos(angles[k]), cy + radius * std::sin(angles[k]),
                           p.z});
    }
}

// --- a spline's curve -------------------------------------------------------------------------

// Points of the curve of degree p over the control points (weights w, empty for all 1) and
// knots; false when the knot vector does not fit the control points.
bool SplineCurvePoints(const std::vector<Vertex>& control, const std::vector<double>& weights,
                       const std::vector<double>& knots, Int32 p, std::vector<Vertex>& out)
{
    const size_t n = control.size();
    if (p < 1 || p > 20 || n < size_t(p) + 1 || knots.size() != n + size_t(p) + 1)
        return false;
    for (size_t i = 1; i < knots.size(); ++i)
        if (knots[i] < knots[i - 1])
            return false;
    const bool rational = weights.size() == n;
    for (double w : weights)
        if (rational && !(w > 0.0))
            return false;
    const double first = knots[size_t(p)];
    const double last = knots[n];
    if (!(last > first))
        return false;
    std::vector<double> hx(size_t(p) + 1), hy(hx.size()), hz(hx.size()), hw(hx.size());
    const auto evaluate = [&](double t, size_t span) {
        for (size_t j = 0; j <= size_t(p); ++j) {
            const size_t i = span - size_t(p) + j;
            const double w = rational ? weights[i] : 1.0;
            hx[j] = control[i].x * w;
            hy[j] = control[i].y * w;
            hz[j] = control[i].z * w;
            hw[j] = w;
        }
        for (size_t r = 1; r <= size_t(p); ++r)
            for (size_t j = size_t(p); j >= r; --j) {
                const size_t i = span - size_t(p) + j;
                const double denominator = knots[i + size_t(p) + 1 - r] - knots[i];
                const double a = denominator > 0.0 ? (t - knots[i]) / denominator : 0.0;
                hx[j] = (1.0 - a) * hx[j - 1] + a * hx[j];
                hy[j] = (1.0 - a) * hy[j - 1] + a * hy[j];
                hz[j] = (1.0 - a) * hz[j - 1] + a * hz[j];
                hw[j] = (1.0 - a) * hw[j - 1] + a * hw[j];
            }
        const size_t top = size_t(p);
        out.push_back({hx[top] / hw[top], hy[top] / hw[top], hz[top] / hw[top]});
    };
    for (size_t span = size_t(p); span < n; ++span) {
        const double a = knots[span];
        const double b = knots[span + 1];
        if (!(b > a))
            continue;
        for (Int32 s = 0; s < SplineStepsPerSpan; ++s)
            evaluate(a + (b - a) * double(s) / double(SplineStepsPerSpan), span);
    }
    size_t lastSpan = n - 1;
    while (lastSpan > size_t(p) && !(knots[lastSpan + 1] > knots[lastSpan]))
        --lastSpan;
    evaluate(last, lastSpan);
    for (const Vertex& v : out)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return false;
    return true;
}

// --- the reading of one pass -------------------------------------------------------------------

class DxfReading {
public:
    DxfReading(DXFFileCls& importer, bool scan)
        : importer_(importer), scan_(scan), factor_(DxfLengthFactor(importer)),
          pointGrid_(importer.filterDistance > 0.0 ? importer.filterDistance : 1.0),
          vertexGrid_(VertexCell), segmentation_(InstalledCurveSegmentation())
    {
        keys_.reserve(importer.layerKeys.size());
        for (size_t i = 0; i < importer.layerKeys.size(); ++i)
            keys_.emplace(importer.layerKeys[i], Int32(i));
    }

    // One line of the file; false stops the reading.
    bool Line(const char* bytes, UInt32 size)
    {
        if (std::memchr(bytes, 0, size) != nullptr)
            return Fail(DxfReadNotText);
        while (size > 0 && IsBlank(bytes[0]))
            ++bytes, --size;
        while (size > 0 && IsBlank(bytes[size - 1]))
            --size;
        if (!haveCode_) {
            if (!ParseGroupCode(bytes, size, &code_))
                return Fail(DxfReadBadCode);
            haveCode_ = true;
            return true;
        }
        haveCode_ = false;
        return Group(code_, bytes, size);
    }

    // The room the drawing's vertices are expected to take, from its length.
    void Expect(UInt32 length)
    {
        if (scan_)
            return;
        // A vertex takes at least 32 bytes of the file in practice; more only grow.
        const size_t vertices = std::min<size_t>(length / 32, size_t(1) << 24);
        vertexGrid_.Expect(vertices);
        vertexPoints_.reserve(vertices);
    }

    DxfReadError Finish()
    {
        if (error_ != DxfReadOk)
            return error_;
        if (haveCode_)
            return DxfReadCut;
        if (!sawSection_)
            return DxfReadNoEntities;
        if (inSection_) {
            EndEntity();
            if (!scan_)
                importer_.drawingCut = 1;
        }
        FinishPolyline();
        if (!scan_)
            DropPointsOnVertices();
        if (error_ == DxfReadOk && !scan_ &&
            !(Hand(points_, importer_.points) && Hand(vertexPoints_, importer_.vertexPoints) &&
              Hand(constraints_, importer_.constraints)))
            error_ = DxfReadNoMemory;
        return error_;
    }

private:
    // Survey points on vertex points give way to them.
    void DropPointsOnVertices()
    {
        for (DXFFilePoint& point : points_) {
            bool on = false;
            vertexGrid_.Around(point.x, point.y, VertexMergeDistance, [&](Int32 v) {
                on = on || (std::fabs(vertexPoints_[size_t(v)].x - point.x) < VertexMergeDistance &&
                            std::fabs(vertexPoints_[size_t(v)].y - point.y) < VertexMergeDistance);
            });
            if (on) {
                point.entity = DxfDroppedPoint;
                --importer_.pointsKept;
            }
        }
    }

    // The records read into the importer's list (emptied); false without memory.
    template <typename Record>
    static bool Hand(const std::vector<Record>& from, MV_List<Record>& to)
    {
        if (from.size() > 0x7FFFFFF)
            return false;
        const Int32 n = Int32(from.size());
        to.SetSize(n, false);
        if (to.count != n)
            return false;
        if (n > 0)
            std::memcpy(static_cast<void*>(to.Records()), from.data(), from.size() * sizeof(Record));
        return true;
    }

    bool Fail(DxfReadError error)
    {
        error_ = error;
        return false;
    }

    bool Group(Int32 code, const char* value, UInt32 size)
    {
        if (!inSection_) {
            // (0, SECTION) then (2, ENTITIES); any other group resets the match.
            if (code == 0) {
                sectionStart_ = size == 7 && std::memcmp(value, "SECTION", 7) == 0;
                return true;
            }
            if (sectionStart_ && code == 2 && size == 8 && std::memcmp(value, "ENTITIES", 8) == 0)
                inSection_ = sawSection_ = true;
            sectionStart_ = false;
            return true;
        }
        if (code == 0) {
            EndEntity();
            if (error_ != DxfReadOk)
                return false;
            if (size == 6 && std::memcmp(value, "ENDSEC", 6) == 0) {
                FinishPolyline();
                inSection_ = false;
                return false;  // the pass ends
            }
            current_.assign(value, size);
            count_ = 0;
            inEntity_ = true;
        }
        if (!inEntity_ || (scan_ && code != 0 && code != 8))
            return true;
        if (count_ == groups_.size())
            groups_.emplace_back();
        DxfGroup& group = groups_[count_++];
        group.code = code;
        group.text.assign(value, size);
        return true;
    }

    // The entity whose groups were gathered, at its end.
    void EndEntity()
    {
        if (!inEntity_)
            return;
        inEntity_ = false;
        if (inPolyline_) {
            if (current_ == "VERTEX") {
                PolylineVertex();
                return;
            }
            FinishPolyline();
            if (current_ == "SEQEND")
                return;
        }
        DxfEntityKind kind;
        if (!IsEntityName(current_, &kind)) {
            if (!scan_)
                PassOver();
            return;
        }
        if (scan_) {
            for (size_t g = 0; g < count_; ++g)
                if (groups_[g].code == 8)
                    NoteLayer(groups_[g].text);
            return;
        }
        switch (kind) {
        case DxfPointEntity: ReadPoint(); break;
        case DxfLineEntity: ReadLine(); break;
        case DxfLwPolylineEntity: ReadLwPolyline(); break;
        case DxfPolylineEntity: StartPolyline(); break;
        case DxfSplineEntity: ReadSpline(); break;
        case Dxf3DFaceEntity: ReadFace(); break;
        }
    }

    // An entity of a kind not read, counted by name unless it lies on a layer not read. The
    // attributes of a block insert and the end of its list go with the insert.
    void PassOver()
    {
        if (current_ == "ATTRIB" || current_ == "SEQEND" || current_ == "VERTEX" ||
            current_.empty())
            return;
        for (size_t g = 0; g < count_; ++g)
            if (groups_[g].code == 8) {
                const auto it = keys_.find(FoldedKey(groups_[g].text.data(),
                                                     groups_[g].text.size()));
                if (it != keys_.end() && importer_.layers[it->second].selected == 0)
                    return;
                break;
            }
        ++importer_.passedOver[current_.size() > 40 ? current_.substr(0, 40) : current_];
    }

    void NoteLayer(const std::string& name)
    {
        std::string key = FoldedKey(name.data(), name.size());
        if (keys_.count(key) != 0)
            return;
        DXFFileLayer layer;
        layer.name = DecodeFieldText(name.data(), UInt32(name.size()), Utf8(name));
        const Int32 before = importer_.layers.count;
        importer_.layers.Insert(layer, before);
        if (importer_.layers.count != before + 1) {
            error_ = DxfReadNoMemory;
            return;
        }
        keys_.emplace(key, before);
        importer_.layerKeys.push_back(std::move(key));
    }

    static bool Utf8(const std::string& text)
    {
        size_t i = 0;
        while (i < text.size()) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            size_t extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2
                                                              : (c & 0xF8) == 0xF0 ? 3 : 9;
            if (extra == 9 || i + extra >= text.size() + (extra == 0 ? 1 : 0))
                return false;
            for (size_t k = 1; k <= extra; ++k)
                if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                    return false;
            i += extra + 1;
        }
        return true;
    }

    // The entity's layer when it is read: selected, and not invisible (group 60 non-zero).
    bool EntityLayer(bool visibilityCounts, Int32* layer, const std::string** name) const
    {
        const std::string* found = nullptr;
        for (size_t g = 0; g < count_; ++g) {
            const DxfGroup& group = groups_[g];
            if (group.code == 8 && found == nullptr)
                found = &group.text;
            else if (group.code == 60 && visibilityCounts && GroupInteger(group) != 0)
                return false;
        }
        if (found == nullptr)
            return false;
        const auto it = keys_.find(FoldedKey(found->data(), found->size()));
        if (it == keys_.end() || importer_.layers[it->second].selected == 0)
            return false;
        *layer = it->second;
        *name = found;
        return true;
    }

    bool Constraints(Int32 layer) const { return importer_.layers[layer].asConstraints != 0; }

    void Log(DxfEntityKind kind, const std::string& layer, bool closed,
             const std::vector<Vertex>& vertices)
    {
        if (importer_.entityLog == nullptr)
            return;
        DxfEntityRecord record;
        record.kind = kind;
        record.layer = layer;
        record.closed = closed;
        for (const Vertex& v : vertices) {
            record.xyz.push_back(v.x);
            record.xyz.push_back(v.y);
            record.xyz.push_back(v.z);
        }
        importer_.entityLog->push_back(std::move(record));
    }

    // A coordinate after the length factor; false when it is no number.
    bool Scaled(const DxfGroup& group, double* value) const
    {
        double v = 0.0;
        if (!GroupReal(group, &v))
            return false;
        *value = v * factor_;
        return true;
    }

    // A point read: true when its values can be a survey's, else it is refused and counted.
    bool Admit(const Vertex& v)
    {
        if (IsSurveyVertex(v))
            return true;
        ++importer_.pointsRefused;
        return false;
    }

    UInt32 NextEntityNumber()
    {
        if (importer_.linkConstraintPoints == 0)
            return 0;
        if (importer_.lastEntityNumber < DxfDroppedPoint - 1)
            ++importer_.lastEntityNumber;
        return importer_.lastEntityNumber;
    }

    void Grow(double x, double y)
    {
        double* e = importer_.extent;
        e[0] = std::min(e[0], x);
        e[1] = std::min(e[1], y);
        e[2] = std::max(e[2], x);
        e[3] = std::max(e[3], y);
    }

    // --- the entities ---

    void ReadPoint()
    {
        Int32 layer = 0;
        const std::string* name = nullptr;
        if (!EntityLayer(true, &layer, &name))
            return;
        bool has[3] = {};
        Vertex v;
        for (size_t g = 0; g < count_; ++g) {
            const DxfGroup& group = groups_[g];
            double* target = group.code == 10 ? &v.x : group.code == 20 ? &v.y
                             : group.code == 30 ? &v.z : nullptr;
            if (target == nullptr)
                continue;
            if (!Scaled(group, target))
                return;
            has[group.code / 10 - 1] = true;
        }
        if (!has[0] || !has[1])
            return;
        Log(DxfPointEntity, *name, false, {v});
        ++importer_.pointsRead;
        if (!Admit(v))
            return;
        const double d = importer_.filterDistance;
        bool near = false;
        if (d > 0.0) {
            const std::vector<DXFFilePoint>& kept = points_;
            pointGrid_.Around(v.x, v.y, d, [&](Int32 i) {
                const double dx = kept[size_t(i)].x - v.x;
                const double dy = kept[size_t(i)].y - v.y;
                if (std::sqrt(dx * dx + dy * dy) < d)
                    near = true;
            });
        }
        if (near)
            return;
        DXFFilePoint point{v.x, v.y, v.z, layer, 0};
        const Int32 index = Int32(points_.size());
        points_.push_back(point);
        if (d > 0.0)
            if (!pointGrid_.Insert(v.x, v.y, index))
                error_ = DxfReadNoMemory;
        Grow(v.x, v.y);
        ++importer_.pointsKept;
    }

    void ReadLine()
    {
        Int32 layer = 0;
        const std::string* name = nullptr;
        if (!EntityLayer(true, &layer, &name))
            return;
        Vertex a, b;
        bool has[4] = {};
        for (size_t g = 0; g < count_; ++g) {
            const DxfGroup& group = groups_[g];
            double* target = nullptr;
            Int32 slot = -1;
            switch (group.code) {
            case 10: target = &a.x; slot = 0; break;
            case 20: target = &a.y; slot = 1; break;
            case 30: target = &a.z; break;
            case 11: target = &b.x; slot = 2; break;
            case 21: target = &b.y; slot = 3; break;
            case 31: target = &b.z; break;
            default: break;
            }
            if (target == nullptr)
                continue;
            if (!Scaled(group, target))
                return;
            if (slot >= 0)
                has[slot] = true;
        }
        if (!has[0] || !has[1] || !has[2] || !has[3])
            return;
        Log(DxfLineEntity, *name, false, {a, b});
        const bool admitA = IsSurveyVertex(a), admitB = IsSurveyVertex(b);
        if (!admitA || !admitB) {
            // A refused end leaves the other alone, without its edge.
            importer_.pointsRead += 2;
            for (const Vertex* end : {&a, &b}) {
                if (!Admit(*end))
                    continue;
                DXFFilePoint point{end->x, end->y, end->z, layer, 0};
                AddVertexPoint(point);
            }
            return;
        }
        const double m = importer_.constraintFilterDistance;
        if (std::fabs(a.x - b.x) < m && std::fabs(a.y - b.y) < m) {
            ++importer_.pointsRead;
            DXFFilePoint start{a.x, a.y, a.z, layer, 0};
            AddVertexPoint(start);
            return;
        }
        const UInt32 entity = NextEntityNumber();
        ++importer_.pointsRead;
        DXFFilePoint start{a.x, a.y, a.z, layer, entity};
        AddVertexPoint(start);
        if (std::fabs(start.x - b.x) < m && std::fabs(start.y - b.y) < m)
            return;
        ++importer_.pointsRead;
        DXFFilePoint end{b.x, b.y, b.z, layer, entity};
        AddVertexPoint(end);
        if (Constraints(layer))
            AddConstraint({start.x, start.y, start.z, end.x, end.y, end.z, layer, entity});
    }

    // The object axes of the extrusion groups 210, 220, 230 (the default direction when absent);
    // false, with the entity counted as passed over, when they give no direction.
    bool Axes(ObjectAxes* axes)
    {
        double e[3] = {0.0, 0.0, 1.0};
        for (size_t g = 0; g < count_; ++g) {
            const Int32 c = groups_[g].code;
            if ((c == 210 || c == 220 || c == 230) && !GroupReal(groups_[g], &e[(c - 210) / 10]))
                e[0] = e[1] = e[2] = 0.0;
        }
        if (axes->Set(e[0], e[1], e[2]))
            return true;
        ++importer_.passedOver[current_];
        return false;
    }

    // Vertices from groups bx, by, bz, each in its own order; the list is cut to the smaller of
    // the numbers of x and y values. With bulges, each group 42 is the bulge of the vertex whose
    // x came last. False on a coordinate that is no number.
    bool GatherVertices(Int32 bx, Int32 by, Int32 bz, std::vector<Vertex>& out,
                        std::vector<double>* bulges = nullptr) const
    {
        out.clear();
        if (bulges != nullptr)
            bulges->clear();
        size_t nx = 0, ny = 0, nz = 0;
        for (size_t g = 0; g < count_; ++g) {
            const DxfGroup& group = groups_[g];
            if (group.code == 42 && bulges != nullptr && nx > 0) {
                double b = 0.0;
                if (GroupReal(group, &b)) {
                    if (bulges->size() < nx)
                        bulges->resize(nx, 0.0);
                    (*bulges)[nx - 1] = b;
                }
                continue;
            }
            size_t* n = group.code == bx ? &nx : group.code == by ? &ny
                        : group.code == bz ? &nz : nullptr;
            if (n == nullptr)
                continue;
            double value = 0.0;
            if (!Scaled(group, &value))
                return false;
            if (*n == out.size())
                out.emplace_back();
            Vertex& v = out[*n];
            (group.code == bx ? v.x : group.code == by ? v.y : v.z) = value;
            ++*n;
        }
        out.resize(std::min(nx, ny));
        return true;
    }

    void ReadLwPolyline()
    {
        Int32 layer = 0;
        const std::string* name = nullptr;
        ObjectAxes axes;
        if (!EntityLayer(true, &layer, &name) || !Axes(&axes))
            return;
        if (!GatherVertices(10, 20, -1, objectVertices_, &bulges_))
            return;
        double elevation = 0.0;
        bool closed = false;
        for (size_t g = 0; g < count_; ++g) {
            const DxfGroup& group = groups_[g];
            if (group.code == 38 && !Scaled(group, &elevation))
                return;
            if (group.code == 70)
                closed = (GroupInteger(group) & 33) != 0;
        }
        for (Vertex& v : objectVertices_)
            v.z = elevation;
        ToWorld(axes, closed, vertices_);
        Log(DxfLwPolylineEntity, *name, closed, vertices_);
        AddPolyline(vertices_, layer, closed, Constraints(layer));
    }

    // The object vertices with their bulges, as world vertices.
    void ToWorld(const ObjectAxes& axes, bool closed, std::vector<Vertex>& out) const
    {
        DivideBulges(objectVertices_, bulges_, closed, segmentation_, out);
        if (!axes.world)
            for (Vertex& v : out)
                v = axes.ToWorld(v);
    }

    void StartPolyline()
    {
        Int32 layer = 0;
        const std::string* name = nullptr;
        polylineValid_ = EntityLayer(true, &layer, &name) && Axes(&polylineAxes_);
        inPolyline_ = true;
        polylineVertices_.clear();
        polylineBulges_.clear();
        polylineLayer_ = layer;
        polylineName_ = polylineValid_ ? *name : std::string();
        polylineClosed_ = polylineThreeD_ = polylineMesh_ = false;
        polylineElevation_ = 0.0;
        for (size_t g = 0; g < count_; ++g) {
            const DxfGroup& group = groups_[g];
            if (group.code == 30 && !Scaled(group, &polylineElevation_))
                polylineValid_ = false;
            if (group.code == 70) {
                const Int64 flags = GroupInteger(group);
                polylineClosed_ = (flags & 33) != 0;
                polylineThreeD_ = (flags & 88) != 0;  // 3D polylines and meshes
                polylineMesh_ = (flags & 80) != 0;
            }
        }
    }

    void PolylineVertex()
    {
        if (!polylineValid_)
            return;
        Vertex v;
        v.z = polylineElevation_;
        Int64 flags = 0;
        double bulge = 0.0;
        for (size_t g = 0; g < count_; ++g) {
            const DxfGroup& group = groups_[g];
            if (group.code == 70)
                flags = GroupInteger(group);
            if (group.code == 42 && !GroupReal(group, &bulge))
                bulge = 0.0;
            double* target = group.code == 10 ? &v.x : group.code == 20 ? &v.y
                             : group.code == 30 && polylineThreeD_ ? &v.z : nullptr;
            if (target != nullptr && !Scaled(group, target)) {
                polylineValid_ = false;
                return;
            }
        }
        // A face record of a polyface mesh names vertices; it is none itself.
        if ((flags & 128) != 0 && (flags & 64) == 0)
            return;
        polylineVertices_.push_back(v);
        polylineBulges_.push_back(bulge);
    }

    void FinishPolyline()
    {
        if (!inPolyline_)
            return;
        inPolyline_ = false;
        if (!polylineValid_)
            return;
        // 3D polylines and meshes lie in world coordinates without arcs; 2D ones in their plane.
        if (!polylineThreeD_) {
            objectVertices_.swap(polylineVertices_);
            bulges_.swap(polylineBulges_);
            ToWorld(polylineAxes_, polylineClosed_, polylineVertices_);
        }
        Log(DxfPolylineEntity, polylineName_, polylineClosed_ && !polylineMesh_,
            polylineVertices_);
        AddPolyline(polylineVertices_, polylineLayer_, polylineClosed_ && !polylineMesh_,
                    Constraints(polylineLayer_) && !polylineMesh_);
    }

    void ReadSpline()
    {
        Int32 layer = 0;
        const std::string* name = nullptr;
        if (!EntityLayer(true, &layer, &name))
            return;
        std::vector<Vertex> control, fit;
        if (!GatherVertices(10, 20, 30, control) || !GatherVertices(11, 21, 31, fit))
            return;
        std::vector<double> knots, weights;
        Int64 degree = 3;
        bool closed = false;
        for (size_t g = 0; g < count_; ++g) {
            const DxfGroup& group = groups_[g];
            double value = 0.0;
            if (group.code == 40 && GroupReal(group, &value))
                knots.push_back(value);
            else if (group.code == 41 && GroupReal(group, &value))
                weights.push_back(value);
            else if (group.code == 71)
                degree = GroupInteger(group);
            else if (group.code == 70)
                closed = (GroupInteger(group) & 33) != 0;
        }
        vertices_.clear();
        if (degree < 1 || degree > 20 ||
            !SplineCurvePoints(control, weights, knots, Int32(degree), vertices_)) {
            vertices_ = fit;
        } else if (closed && vertices_.size() > 1) {
            // The curve of a closed spline ends where it starts.
            vertices_.pop_back();
        }
        Log(DxfSplineEntity, *name, closed, vertices_);
        AddPolyline(vertices_, layer, closed, Constraints(layer));
    }

    void ReadFace()
    {
        Int32 layer = 0;
        const std::string* name = nullptr;
        if (!EntityLayer(false, &layer, &name))
            return;
        Vertex c[4];
        UInt32 has = 0;
        for (size_t g = 0; g < count_; ++g) {
            const DxfGroup& group = groups_[g];
            const Int32 code = group.code;
            if (code < 10 || code > 33 || code % 10 > 3)
                continue;
            const Int32 corner = code % 10;
            const Int32 axis = code / 10 - 1;
            double value = 0.0;
            if (!Scaled(group, &value))
                return;
            (axis == 0 ? c[corner].x : axis == 1 ? c[corner].y : c[corner].z) = value;
            has |= 1u << (corner * 3 + axis);
        }
        if (has != 0xFFFu)
            return;
        const bool triangle = std::fabs(c[2].x - c[3].x) < FaceCornerDistance &&
                              std::fabs(c[2].y - c[3].y) < FaceCornerDistance &&
                              std::fabs(c[2].z - c[3].z) < FaceCornerDistance;
        const Int32 corners = triangle ? 3 : 4;
        Log(Dxf3DFaceEntity, *name, true,
            triangle ? std::vector<Vertex>{c[0], c[1], c[2]}
                     : std::vector<Vertex>{c[0], c[1], c[2], c[3]});
        importer_.pointsRead += 4;
        const UInt32 entity = NextEntityNumber();
        DXFFilePoint p[4];
        bool admitted[4] = {};
        for (Int32 i = 0; i < corners; ++i) {
            admitted[i] = Admit(c[i]);
            p[i] = {c[i].x, c[i].y, c[i].z, layer, entity};
            if (admitted[i])
                AddVertexPoint(p[i]);
        }
        if (!Constraints(layer))
            return;
        for (Int32 i = 0; i < corners; ++i) {
            const Int32 k = (i + 1) % corners;
            if (!admitted[i] || !admitted[k])
                continue;
            const DXFFilePoint& s = p[i];
            const DXFFilePoint& e = p[k];
            AddConstraint({s.x, s.y, s.z, e.x, e.y, e.z, layer, entity});
        }
    }

    // --- polylines, vertex points and constraints ---

    // A polyline-like list, cut into open runs at its refused vertices.
    void AddPolyline(std::vector<Vertex>& list, Int32 layer, bool closed, bool constraints)
    {
        const size_t n = list.size();
        size_t first = n;
        for (size_t i = 0; i < n && first == n; ++i)
            if (!IsSurveyVertex(list[i]))
                first = i;
        if (first == n) {
            AddRun(list, layer, closed, constraints);
            return;
        }
        // A closed list starts after a refused vertex, so its runs do not wrap round.
        const size_t start = closed ? first + 1 : 0;
        std::vector<Vertex> run;
        for (size_t k = 0; k <= n; ++k) {
            const bool end = k == n;
            const Vertex* v = end ? nullptr : &list[(start + k) % n];
            if (!end && IsSurveyVertex(*v)) {
                run.push_back(*v);
                continue;
            }
            if (!end) {
                ++importer_.pointsRead;
                Admit(*v);
            }
            AddRun(run, layer, false, constraints);
            run.clear();
        }
    }

    void AddRun(std::vector<Vertex>& list, Int32 layer, bool closed, bool constraints)
    {
        if (list.empty())
            return;
        if (closed)
            list.push_back(list.front());
        importer_.pointsRead += Int32(std::min<size_t>(list.size(), 0x7FFFFFFF));
        if (Thin(list, closed)) {
            DXFFilePoint single{list[0].x, list[0].y, list[0].z, layer, 0};
            AddVertexPoint(single);
            return;
        }
        const UInt32 entity = NextEntityNumber();
        const size_t own = closed ? list.size() - 1 : list.size();
        for (size_t i = 0; i < own; ++i) {
            DXFFilePoint point{list[i].x, list[i].y, list[i].z, layer, entity};
            AddVertexPoint(point);
            list[i] = {point.x, point.y, point.z};
        }
        if (closed)
            list.back() = list.front();
        if (!constraints)
            return;
        for (size_t i = 0; i + 1 < list.size(); ++i)
            AddConstraint({list[i].x, list[i].y, list[i].z, list[i + 1].x, list[i + 1].y,
                           list[i + 1].z, layer, entity});
    }

    // Drops the first vertex of the shortest segment while it is shorter than the minimum
    // segment length; true when a single point is left.
    bool Thin(std::vector<Vertex>& list, bool closed) const
    {
        const double m = importer_.constraintFilterDistance;
        while (list.size() >= 3) {
            size_t shortest = 0;
            double length = 0.0;
            for (size_t i = 0; i + 1 < list.size(); ++i) {
                const double dx = list[i + 1].x - list[i].x;
                const double dy = list[i + 1].y - list[i].y;
                const double l = std::sqrt(dx * dx + dy * dy);
                if (i == 0 || l < length) {
                    length = l;
                    shortest = i;
                }
            }
            if (length >= m)
                break;
            list.erase(list.begin() + std::ptrdiff_t(closed && shortest == 0 ? 1 : shortest));
        }
        if (!closed)
            return list.size() == 1;
        if (list.size() == 2) {
            const double dx = list[1].x - list[0].x;
            const double dy = list[1].y - list[0].y;
            if (std::sqrt(dx * dx + dy * dy) < m) {
                list.pop_back();
                return true;
            }
        }
        return list.size() < 2;
    }

    void AddVertexPoint(DXFFilePoint& point)
    {
        std::vector<DXFFilePoint>& stored = vertexPoints_;
        const Int32 index = Int32(stored.size());
        const double x = point.x, y = point.y;
        const Int32 found =
            vertexGrid_.FindOrInsert(x, y, VertexMergeDistance, index, [&](Int32 i) {
                return std::fabs(stored[size_t(i)].x - x) < VertexMergeDistance &&
                       std::fabs(stored[size_t(i)].y - y) < VertexMergeDistance;
            });
        if (found == -2) {
            error_ = DxfReadNoMemory;
            return;
        }
        if (found >= 0) {
            const DXFFilePoint& hit = stored[size_t(found)];
            point.x = hit.x;
            point.y = hit.y;
            point.z = hit.z;
            const UInt32 old = hit.entity;
            if (importer_.linkConstraintPoints != 0 && point.entity != 0 && old != point.entity)
                Renumber(old, point.entity);
            return;
        }
        stored.push_back(point);
        Grow(point.x, point.y);
        ++importer_.pointsKept;
    }

    void Renumber(UInt32 from, UInt32 to)
    {
        for (DXFFilePoint& p : vertexPoints_)
            if (p.entity == from)
                p.entity = to;
        for (DXFFileConstraint& c : constraints_)
            if (c.entity == from)
                c.entity = to;
    }

    void AddConstraint(const DXFFileConstraint& c)
    {
        if (Crosses(c))
            return;
        segmentGrid_.Insert(c.x1, c.y1, c.x2, c.y2, Int32(constraints_.size()));
        constraints_.push_back(c);
        Grow(c.x1, c.y1);
        Grow(c.x2, c.y2);
    }

    // Whether the segment crosses a stored one (candidates through the segment grid).
    bool Crosses(const DXFFileConstraint& c)
    {
        return segmentGrid_.Any(c.x1, c.y1, c.x2, c.y2, [&](Int32 i) {
            return SegmentsCross(c, constraints_[size_t(i)]);
        });
    }

    static bool Same(double ax, double ay, double bx, double by)
    {
        return std::fabs(ax - bx) < SharedEndDistance && std::fabs(ay - by) < SharedEndDistance;
    }

    static bool SegmentsCross(const DXFFileConstraint& n, const DXFFileConstraint& s)
    {
        if (Same(n.x1, n.y1, s.x1, s.y1) || Same(n.x1, n.y1, s.x2, s.y2) ||
            Same(n.x2, n.y2, s.x1, s.y1) || Same(n.x2, n.y2, s.x2, s.y2))
            return false;
        const double dnx = n.x2 - n.x1, dny = n.y2 - n.y1;
        const double dsx = s.x2 - s.x1, dsy = s.y2 - s.y1;
        const double det = dnx * dsy - dny * dsx;
        if (std::fabs(det) < CrossingDeterminant)
            return false;
        const double ox = s.x1 - n.x1, oy = s.y1 - n.y1;
        const double u = (ox * dny - oy * dnx) / det;  // along the stored segment
        double t = (ox * dsy - oy * dsx) / det;        // along the new segment
        if (std::fabs(dnx) < CrossingDeterminant && std::fabs(dny) > 0.0)
            t = (s.y1 + u * dsy - n.y1) / dny;
        return t >= 0.0 && t <= 1.0 && u >= 0.0 && u <= 1.0;
    }

    DXFFileCls& importer_;
    bool scan_;
    double factor_;
    PlanGrid pointGrid_;
    PlanGrid vertexGrid_;
    std::unordered_map<std::string, Int32> keys_;
    DxfReadError error_ = DxfReadOk;
    Int32 code_ = 0;
    bool haveCode_ = false;
    bool sectionStart_ = false;
    bool inSection_ = false;
    bool sawSection_ = false;
    bool inEntity_ = false;
    std::string current_;
    std::vector<DxfGroup> groups_;
    size_t count_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Vertex> objectVertices_;
    std::vector<double> bulges_;
    const CurveSegmentationRec segmentation_;
    ObjectAxes polylineAxes_;
    std::vector<double> polylineBulges_;
    bool inPolyline_ = false;
    bool polylineValid_ = false;
    bool polylineClosed_ = false;
    bool polylineThreeD_ = false;
    bool polylineMesh_ = false;
    double polylineElevation_ = 0.0;
    Int32 polylineLayer_ = 0;
    std::string polylineName_;
    std::vector<Vertex> polylineVertices_;
    std::vector<DXFFilePoint> points_;
    std::vector<DXFFilePoint> vertexPoints_;
    std::vector<DXFFileConstraint> constraints_;
    SegmentGrid segmentGrid_;
};

// One pass over the importer's file.
bool RunPass(DXFFileCls& importer, bool scan)
{
    bool opened = false;
    const bool ok = WithPointFile(importer, [&](IO::File* file, UInt32 length) {
        opened = true;
        DxfReading reading(importer, scan);
        reading.Expect(length);
        FileLineReader reader;
        PointReadError error = PointReadOk;
        if (reader.Start(file, length, &error)) {
            const auto onLine = [&](const char* bytes, UInt32 size) {
                return reading.Line(bytes, size);
            };
            while (reader.Next(onLine, &error)) {
            }
        }
        DxfReadError result = reading.Finish();
        if (error != PointReadOk)
            result = error == PointReadNoMemory ? DxfReadNoMemory : DxfReadOpenFailed;
        importer.readError = result;
        return result == DxfReadOk;
    });
    if (!opened)
        importer.readError = DxfReadOpenFailed;
    return ok;
}

}  // namespace

Int32 DxfReadMessage(Int32 error)
{
    if (error == DxfReadOk)
        return 0;
    return error == DxfReadNoEntities || error == DxfReadNoLayers ? 34 : 8;
}

DXFFileCls::DXFFileCls() = default;
DXFFileCls::~DXFFileCls() = default;

double DxfLengthFactor(const DXFFileCls& importer)
{
    return importer.unitScale * (importer.unitIsMillimetre != 0 ? 0.001 : 0.0254);
}

bool ScanDxfLayers(DXFFileCls& importer)
{
    importer.layers.Clear();
    importer.layerKeys.clear();
    if (!RunPass(importer, true))
        return false;
    if (importer.layers.count == 0) {
        importer.readError = DxfReadNoLayers;
        return false;
    }
    return true;
}

bool ReadDxfEntities(DXFFileCls& importer)
{
    const double factor = DxfLengthFactor(importer);
    if (!std::isfinite(factor) || factor <= 0.0) {
        importer.readError = DxfReadBadUnit;
        return false;
    }
    importer.points.Clear();
    importer.vertexPoints.Clear();
    importer.constraints.Clear();
    importer.pointsRead = 0;
    importer.pointsKept = 0;
    importer.pointsRefused = 0;
    importer.drawingCut = 0;
    importer.passedOver.clear();
    importer.extent[0] = importer.extent[1] = 1.79769313486231e308;
    importer.extent[2] = importer.extent[3] = -1.79769313486231e308;
    if (!RunPass(importer, false)) {
        importer.points.Clear();
        importer.vertexPoints.Clear();
        importer.constraints.Clear();
        return false;
    }
    return true;
}

std::string DxfPassedOverNote(const DXFFileCls& importer)
{
    std::string note;
    for (const auto& [name, count] : importer.passedOver)
        note += (note.empty() ? "Not imported: " : ", ") + std::to_string(count) + " " + name;
    if (importer.pointsRefused > 0)
        note += (note.empty() ? "" : ". ") + std::to_string(importer.pointsRefused) +
                (importer.pointsRefused == 1 ? " point" : " points") + " beyond any survey refused";
    if (importer.drawingCut != 0)
        note += std::string(note.empty() ? "" : ". ") +
                "The drawing ends before its ENTITIES section does: it may be cut short";
    return note;
}

bool ReadDxfFile(DXFFileCls& importer, bool* cancelled, Int32* message)
{
    *cancelled = false;
    *message = 0;
    if (!ScanDxfLayers(importer)) {
        *message = DxfReadMessage(importer.readError);
        return false;
    }
    if (DxfOptionsLoop(importer) != 0) {
        *cancelled = true;
        return true;
    }
    for (;;) {
        if (!ReadDxfEntities(importer)) {
            *message = DxfReadMessage(importer.readError);
            return false;
        }
        std::memcpy(importer.importArea, importer.extent, sizeof(importer.extent));
        importer.resultsNote = DxfPassedOverNote(importer);
        importer.importAgain = 0;
        if (ImportResultsLoop(importer) != 0) {
            *cancelled = true;
            return true;
        }
        ImportOffset.x = importer.offset[0];
        ImportOffset.y = importer.offset[1];
        if (importer.importAgain == 0)
            return true;
        if (DxfOptionsLoop(importer) != 0) {
            *cancelled = true;
            return true;
        }
    }
}
