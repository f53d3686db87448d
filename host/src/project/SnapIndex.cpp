// host/src/project/SnapIndex.cpp - the snap places' grids and the fill edges they are made from.
#include "SnapIndex.h"

#include "ElementStore.h"
#include "PartRuntime.h"
#include "Project.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace StandIn {

namespace {

// Kept outside the levels that AddBox derives from a box's size, so the key (0, 0, Unbounded)
// cannot clash with a real grid cell.
constexpr Int32 Unbounded = std::numeric_limits<Int32>::min();
// Cell numbers stay well inside 64 bits; boxes beyond are tried everywhere.
constexpr double CellLimit = 4.0e18;

double MaxAbs(double a, double b, double c, double d)
{
    return std::max(std::max(std::fabs(a), std::fabs(b)), std::max(std::fabs(c), std::fabs(d)));
}

}  // namespace

// The centre lies on the chord's perpendicular bisector, h chord lengths from its midpoint. From
// (1,0) to (0,1) by a quarter turn, tan is 1 and h is 0.5, which puts the centre at (0,0) with r
// 1. Past a half turn h becomes negative and the centre changes sides. The angle must not be 0.
void ArcCircle(const API_Coord& a, const API_Coord& b, double angle, double* cx, double* cy,
               double* r)
{
    const double h = 0.5 / std::tan(angle / 2.0);
    *cx = (a.x + b.x) / 2.0 - (b.y - a.y) * h;
    *cy = (a.y + b.y) / 2.0 + (b.x - a.x) * h;
    *r = std::hypot(a.x - *cx, a.y - *cy);
}

std::vector<HatchEdge> HatchEdges(const StoredElement& stored)
{
    std::vector<HatchEdge> edges;
    const API_Polygon& poly = stored.element.hatch.poly;
    std::vector<API_Coord> coords;
    std::vector<Int32> ends;
    std::vector<API_PolyArc> arcs;
    // The counts are tested before they are cast to size_t, and one record more than the count is
    // asked for because entry 0 is kept.
    if (poly.nCoords < 1 || poly.nSubPolys < 1 || poly.nArcs < 0 ||
        !MemoRecords(stored.memo, MemoCoords, size_t(poly.nCoords) + 1, &coords) ||
        !MemoRecords(stored.memo, MemoPends, size_t(poly.nSubPolys) + 1, &ends) ||
        !MemoRecords(stored.memo, MemoArcs, size_t(poly.nArcs), &arcs))
        return edges;
    // The last arc record naming a begin counts.
    std::vector<double> arcAt(size_t(poly.nCoords) + 1, 0.0);
    // Records with a zero angle or a begin outside the coordinates are skipped, so they neither
    // write past arcAt nor reset an earlier angle.
    for (const API_PolyArc& arc : arcs)
        if (arc.arcAngle != 0.0 && arc.begIndex >= 1 && arc.begIndex <= poly.nCoords)
            arcAt[size_t(arc.begIndex)] = arc.arcAngle;
    // A contour runs from the entry after the previous end to its own end, and an edge joins i to
    // i + 1, so the last coordinate begins none: ends {0, 5} give edges 1 to 4. The bounds on i
    // keep both coordinate reads inside the array even when the ends are out of range.
    for (Int32 k = 1; k <= poly.nSubPolys; ++k) {
        const Int32 last = std::min(ends[size_t(k)], poly.nCoords);
        for (Int32 i = ends[size_t(k - 1)] + 1; i >= 1 && i < last; ++i)
            edges.push_back(HatchEdge{i, k == 1 ? 0 : 1, coords[size_t(i)],
                                      coords[size_t(i) + 1], arcAt[size_t(i)]});
    }
    return edges;
}

size_t SnapIndex::CellHash::operator()(const CellKey& key) const noexcept
{
    UInt64 h = UInt64(key.cx) * 0x9E3779B97F4A7C15ull;
    h ^= UInt64(key.cy) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
    h ^= UInt64(UInt32(key.level)) * 0xBF58476D1CE4E5B9ull;
    // Folds high bits into the low ones, since CellAt masks away all but the low bits.
    h ^= h >> 31;
    return size_t(h);
}

bool SnapIndex::GuidKeyEqual::operator()(const API_Guid& a, const API_Guid& b) const noexcept
{
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

SnapIndex::SnapIndex(SnapIndex&& other) noexcept
    : built_(other.built_),
      cells_(std::move(other.cells_)),
      cellsUsed_(other.cellsUsed_),
      nodes_(std::move(other.nodes_)),
      freeNodes_(other.freeNodes_),
      levels_(std::move(other.levels_)),
      runOf_(std::move(other.runOf_)),
      runs_(std::move(other.runs_)),
      keyPool_(std::move(other.keyPool_)),
      deadKeys_(other.deadKeys_),
      pending_(std::move(other.pending_))
{
    // The copied flags and counts would otherwise still describe tables that have been moved out.
    other.Clear();
}

SnapIndex& SnapIndex::operator=(SnapIndex&& other) noexcept
{
    if (this != &other) {
        built_ = other.built_;
        cells_ = std::move(other.cells_);
        cellsUsed_ = other.cellsUsed_;
        nodes_ = std::move(other.nodes_);
        freeNodes_ = other.freeNodes_;
        levels_ = std::move(other.levels_);
        runOf_ = std::move(other.runOf_);
        runs_ = std::move(other.runs_);
        keyPool_ = std::move(other.keyPool_);
        deadKeys_ = other.deadKeys_;
        pending_ = std::move(other.pending_);
        other.Clear();
    }
    return *this;
}

void SnapIndex::Clear()
{
    built_ = false;
    cells_ = {};
    cellsUsed_ = 0;
    nodes_ = {};
    freeNodes_ = NoNode;
    levels_ = {};
    runOf_.Clear();
    runs_ = {};
    keyPool_ = {};
    deadKeys_ = 0;
    pending_ = {};
}

// The table starts at the first power of two that holds three cells per element: 100 elements give
// 512. Even with no elements the index counts as built, so Touch begins to note changes.
void SnapIndex::Start(size_t elements)
{
    Clear();
    built_ = true;
    // A point's box lies in two or three cells on average.
    size_t capacity = 16;
    while (capacity < elements * 3)
        capacity *= 2;
    ResizeCells(capacity);
    nodes_.reserve(elements * 5 / 2);
    runOf_.Reserve(elements);
    runs_.reserve(elements);
    keyPool_.reserve(elements * 5 / 2);
}

void SnapIndex::Touch(const API_Guid& guid, size_t limit)
{
    // Nothing needs noting before the grids exist, since building them reads the elements' state
    // at that time.
    if (!built_)
        return;
    if (pending_.size() >= limit) {
        Clear();
        return;
    }
    // Duplicates are not looked for: an element touched twice is listed twice and counts twice
    // towards the limit.
    pending_.push_back(guid);
}

std::vector<API_Guid> SnapIndex::TakePending()
{
    return std::exchange(pending_, {});
}

// Needs a non-empty table whose size is a power of two, or the mask is wrong. The probe ends
// because AddToCell keeps a quarter of the cells unused. It passes over emptied cells, as a key
// stored further along may have been pushed there by them.
size_t SnapIndex::CellAt(const CellKey& key) const
{
    const size_t mask = cells_.size() - 1;
    for (size_t at = CellHash()(key) & mask;; at = (at + 1) & mask) {
        const Cell& cell = cells_[at];
        if (cell.first == NeverUsed || cell.Holds(key))
            return at;
    }
}

// Only cells with entries are placed again, so the capacity must exceed their number. Node chains
// survive untouched because cells refer to nodes by index.
void SnapIndex::ResizeCells(size_t capacity)
{
    std::vector<Cell> old = std::exchange(cells_, std::vector<Cell>(capacity));
    cellsUsed_ = 0;
    for (const Cell& cell : old)
        if (cell.first != NeverUsed && cell.first != NoNode) {
            cells_[CellAt(CellKey{cell.cx, cell.cy, cell.level})] = cell;
            ++cellsUsed_;
        }
}

void SnapIndex::AddToCell(const CellKey& key, const SnapEntry& entry, std::vector<CellKey>* keys)
{
    // With 16 cells, the thirteenth use triggers this. The new size follows the live cells alone:
    // 12 live ones give 64, while 2 live ones among many emptied give 16 again. An empty table
    // also passes this test and so gets its first cells here.
    if ((cellsUsed_ + 1) * 4 > cells_.size() * 3) {
        // Grown for the cells that hold entries; the emptied ones go.
        size_t live = 0;
        for (const Cell& cell : cells_)
            live += cell.first != NeverUsed && cell.first != NoNode ? 1 : 0;
        size_t capacity = 16;
        while (capacity < (live + 1) * 4)
            capacity *= 2;
        ResizeCells(capacity);
    }
    Cell& cell = cells_[CellAt(key)];
    if (cell.first == NeverUsed) {
        cell = Cell{key.cx, key.cy, key.level, NoNode};
        ++cellsUsed_;
    }
    UInt32 node = freeNodes_;
    if (node != NoNode) {
        // The free list must advance before the node is overwritten, as its next field holds the
        // link to the following free node.
        freeNodes_ = nodes_[node].next;
        nodes_[node] = Node{entry, cell.first};
    } else {
        node = UInt32(nodes_.size());
        nodes_.push_back(Node{entry, cell.first});
    }
    cell.first = node;
    ++levels_[key.level];
    // The caller's list is what later lets Remove find this entry without searching the grids.
    keys->push_back(key);
}

void SnapIndex::AddBox(const SnapEntry& entry, double x0, double y0, double x1, double y1,
                       std::vector<CellKey>* keys)
{
    const double size = std::max(x1 - x0, y1 - y0);
    // The negated comparison also catches a size that is not a number.
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1) ||
        !(size > 0.0)) {
        AddToCell(CellKey{0, 0, Unbounded}, entry, keys);
        return;
    }
    int exponent = 0;
    // A point's box 0.02002 wide gives exponent -5, raised to -4, so cells are 0.0625 wide. Around
    // (1, 2) it covers columns 15 to 16 and rows 31 to 32, four cells. A box under half a cell
    // wide can cross at most one boundary per axis.
    std::frexp(size, &exponent);  // 2^exponent > size
    ++exponent;  // twice that
    const double cell = std::ldexp(1.0, exponent);
    if (MaxAbs(x0, y0, x1, y1) / cell >= CellLimit) {
        AddToCell(CellKey{0, 0, Unbounded}, entry, keys);
        return;
    }
    const Int64 cx0 = Int64(std::floor(x0 / cell));
    const Int64 cx1 = Int64(std::floor(x1 / cell));
    const Int64 cy0 = Int64(std::floor(y0 / cell));
    const Int64 cy1 = Int64(std::floor(y1 / cell));
    for (Int64 cx = cx0; cx <= cx1; ++cx)
        for (Int64 cy = cy0; cy <= cy1; ++cy) {
            const CellKey key{cx, cy, Int32(exponent)};
            // Boxes of one element often share a cell (a polygon's short edges).
            if (std::find(keys->begin(), keys->end(), key) == keys->end())
                AddToCell(key, entry, keys);
        }
}

// Unlinks one node per recorded key and leaves the element's run in place with count 0, for Add to
// fill again.
void SnapIndex::Remove(const API_Guid& guid)
{
    const auto run = runOf_.Find(guid);
    if (!run || runs_[*run].count == 0)
        return;
    KeyRun& keys = runs_[*run];
    for (UInt32 k = keys.start; k < keys.start + keys.count; ++k) {
        const CellKey& key = keyPool_[k];
        Cell& cell = cells_[CellAt(key)];
        if (cell.first == NeverUsed)
            continue;
        // Following the link rather than the node lets the first entry and later ones be unhooked
        // alike.
        UInt32* link = &cell.first;
        while (*link != NoNode && !GuidKeyEqual()(nodes_[*link].entry.guid, guid))
            link = &nodes_[*link].next;
        if (*link == NoNode)
            continue;
        const UInt32 node = *link;
        *link = nodes_[node].next;
        nodes_[node].next = freeNodes_;
        freeNodes_ = node;
        // A level without entries is dropped, so Query does not probe a grid that holds nothing.
        const auto level = levels_.find(key.level);
        if (--level->second == 0)
            levels_.erase(level);
    }
    deadKeys_ += keys.count;
    keys.count = 0;
}

void SnapIndex::Put(const API_Guid& guid, UInt64 place, const StoredElement* stored)
{
    // Has to come first: Add overwrites the run of keys, and entries still linked would then be
    // out of Remove's reach.
    Remove(guid);
    Add(guid, place, stored);
}

void SnapIndex::Add(const API_Guid& guid, UInt64 place, const StoredElement* stored)
{
    if (stored == nullptr)
        return;
    const SnapEntry entry{place, guid};
    std::vector<CellKey>& keys = scratchKeys_;
    // The scratch list is a member reused between calls, so it still holds the previous element's
    // keys.
    keys.clear();
    // Rounding of the lookup's distances stays far inside this margin.
    const auto point = [&](double x, double y) {
        // The relative part grows with the coordinates, as rounding does: at x = 1e6 it adds 1e-6
        // to the 0.01001.
        const double m = SnapTolerance * 1.001 + 1e-12 * std::max(std::fabs(x), std::fabs(y));
        AddBox(entry, x - m, y - m, x + m, y + m, &keys);
    };
    const auto segment = [&](const API_Coord& a, const API_Coord& b, double extra) {
        const double m = SnapTolerance * 1.001 + extra + 1e-12 * MaxAbs(a.x, a.y, b.x, b.y);
        AddBox(entry, std::min(a.x, b.x) - m, std::min(a.y, b.y) - m, std::max(a.x, b.x) + m,
               std::max(a.y, b.y) + m, &keys);
    };
    const API_Element& element = stored->element;
    switch (element.header.typeID) {
    case API_ObjectID:
    case API_LampID:
        point(element.object.pos.x, element.object.pos.y);
        for (const ObjectNode& node : ObjectNodes(*stored))
            point(node.at.x, node.at.y);
        break;
    case API_HotspotID:
        point(element.hotspot.pos.x, element.hotspot.pos.y);
        break;
    case API_LineID:
        segment(element.line.begC, element.line.endC, 0.0);
        break;
    case API_HatchID:
        for (const HatchEdge& edge : HatchEdges(*stored)) {
            // Straight edges must not reach ArcCircle, which would divide by the tangent of 0.
            if (edge.arcAngle == 0.0) {
                segment(edge.a, edge.b, 0.0);
                continue;
            }
            double cx = 0.0;
            double cy = 0.0;
            double r = 0.0;
            ArcCircle(edge.a, edge.b, edge.arcAngle, &cx, &cy, &r);
            const double slack = 1e-9 * (r + MaxAbs(cx, cy, edge.a.x, edge.a.y));
            // For r 1 and a quarter turn the sagitta is about 0.293, added on every side. Arcs
            // past a half turn bulge beyond the chord's ends, so from a little below that the
            // whole circle's box is used.
            if (std::fabs(edge.arcAngle) <= 3.0) {
                // A minor arc lies within its sagitta of the chord.
                segment(edge.a, edge.b, r * (1.0 - std::cos(edge.arcAngle / 2.0)) + slack);
            } else {
                const double m = SnapTolerance * 1.001 + r + slack;
                AddBox(entry, cx - m, cy - m, cx + m, cy + m, &keys);
            }
        }
        break;
    default:
        break;
    }
    if (keys.empty())
        return;
    // Runs are copied one after another and their starts rewritten. This must precede the new run,
    // whose start is the pool's size. With 10000 keys, 5001 dead ones trigger it and 4999 remain.
    if (deadKeys_ > 4096 && deadKeys_ > keyPool_.size() / 2) {
        std::vector<CellKey> pool;
        pool.reserve(keyPool_.size() - deadKeys_ + keys.size());
        for (KeyRun& run : runs_) {
            const auto from = keyPool_.begin() + std::ptrdiff_t(run.start);
            run.start = UInt32(pool.size());
            pool.insert(pool.end(), from, from + std::ptrdiff_t(run.count));
        }
        keyPool_ = std::move(pool);
        deadKeys_ = 0;
    }
    const KeyRun run{UInt32(keyPool_.size()), UInt32(keys.size())};
    keyPool_.insert(keyPool_.end(), keys.begin(), keys.end());
    // The number stored for a new GUID is the index its run is about to take in runs_. A known
    // GUID keeps its index and only its emptied run is replaced.
    if (runOf_.Insert(guid, runs_.size()))
        runs_.push_back(run);
    else
        runs_[*runOf_.Find(guid)] = run;
}

// Reads whole cells without testing the boxes, so elements whose boxes miss the point can be among
// the results and the caller still has to measure.
void SnapIndex::Query(double x, double y, std::vector<SnapEntry>* out) const
{
    out->clear();
    const auto gather = [&](const CellKey& key) {
        // CellAt cannot probe a table without cells, which is the state after Clear.
        if (cells_.empty())
            return;
        for (UInt32 node = cells_[CellAt(key)].first; node != NeverUsed && node != NoNode;
             node = nodes_[node].next)
            out->push_back(nodes_[node].entry);
    };
    for (const auto& [level, count] : levels_) {
        if (level == Unbounded) {
            gather(CellKey{0, 0, Unbounded});
            continue;
        }
        const double cell = std::ldexp(1.0, level);
        // A box holding such a point would be unbounded.
        if (!std::isfinite(x) || !std::isfinite(y) ||
            std::max(std::fabs(x), std::fabs(y)) / cell >= CellLimit)
            continue;
        // One cell per level is enough, because AddBox entered each box in every cell it touches,
        // using the same division and floor.
        gather(CellKey{Int64(std::floor(x / cell)), Int64(std::floor(y / cell)), level});
    }
    // Sorting brings the entries of one element together, which unique needs to drop repeats. This
    // relies on elements having distinct places.
    std::sort(out->begin(), out->end(),
              [](const SnapEntry& a, const SnapEntry& b) { return a.place < b.place; });
    out->erase(std::unique(out->begin(), out->end(),
                           [](const SnapEntry& a, const SnapEntry& b) { return a.place == b.place; }),
               out->end());
}

}  // namespace StandIn
