// terrain/PlanPointIndex.cpp - the sorted squares of a plan point list.
#include "terrain/PlanPointIndex.h"

#include <algorithm>
#include <cmath>

namespace {

// The side of a square in tolerances: the window of a query mostly lies in one square.
constexpr double SquareSide = 4.0;

bool Near(API_Coord a, API_Coord b, double tol)
{
    return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol;
}

}  // namespace

// The index keeps a reference to the list, not a copy, so the list must outlive it and stay
// unchanged; entries_ holds only squares and list indices.
PlanPointIndex::PlanPointIndex(const std::vector<API_Coord>& points, double tol)
    : points_(points), tol_(tol)
{
    entries_.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i)
        entries_.push_back({Cell(points[i].x), Cell(points[i].y), Int32(i)});
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        // The last tie-break puts the entries of one square in ascending list index, which lets
        // FirstWithin stop at the first accepted one.
        return a.cx != b.cx ? a.cx < b.cx : a.cy != b.cy ? a.cy < b.cy : a.index < b.index;
    });
    // The table doubles from 4 until it has at least two slots per entry: 5 points need 10, so it
    // goes 4, 8, 16. The empty slots this leaves are what end a probe, here and in Find.
    size_t size = 4;
    while (size < 2 * entries_.size())
        size *= 2;
    squares_.assign(size, Square{0, 0, -1, -1});
    for (size_t i = 0; i < entries_.size();) {
        size_t end = i + 1;
        while (end < entries_.size() && entries_[end].cx == entries_[i].cx &&
               entries_[end].cy == entries_[i].cy)
            ++end;
        size_t slot = Slot(entries_[i].cx, entries_[i].cy);
        while (squares_[slot].begin >= 0)
            slot = (slot + 1) & (squares_.size() - 1);
        squares_[slot] = {entries_[i].cx, entries_[i].cy, Int32(i), Int32(end)};
        i = end;
    }
}

std::int64_t PlanPointIndex::Cell(double v) const
{
    // Rounding down keeps squares equally wide across zero: with tol 0.5 the side is 2, so -0.5
    // falls in square -1 and 0.5 in square 0, where truncation would join them. The tolerance
    // divides, so it must not be zero.
    return std::int64_t(std::floor(v / (SquareSide * tol_)));
}

size_t PlanPointIndex::Slot(std::int64_t cx, std::int64_t cy) const
{
    const std::uint64_t h = std::uint64_t(cx) * 0x9E3779B97F4A7C15ull ^
                            (std::uint64_t(cy) + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
    // The mask equals a remainder only because the table length is a power of two; the shift lets
    // high bits of the hash affect the slot as well.
    return size_t(h ^ (h >> 29)) & (squares_.size() - 1);
}

const PlanPointIndex::Square* PlanPointIndex::Find(std::int64_t cx, std::int64_t cy) const
{
    for (size_t slot = Slot(cx, cy);; slot = (slot + 1) & (squares_.size() - 1)) {
        const Square& s = squares_[slot];
        if (s.begin < 0)
            return nullptr;
        if (s.cx == cx && s.cy == cy)
            return &s;
    }
}

Int32 PlanPointIndex::FirstWithin(API_Coord p, const std::function<bool(Int32)>& accept) const
{
    // The squares that the window of tol around the position touches: one or two each way.
    const std::int64_t x0 = Cell(p.x - tol_), x1 = Cell(p.x + tol_);
    const std::int64_t y0 = Cell(p.y - tol_), y1 = Cell(p.y + tol_);
    Int32 best = -1;
    for (std::int64_t x = x0; x <= x1; ++x)
        for (std::int64_t y = y0; y <= y1; ++y) {
            const Square* square = Find(x, y);
            if (square == nullptr)
                continue;
            // Entries of a square run in list order: the first accepted near one is its best.
            for (Int32 k = square->begin; k < square->end; ++k) {
                const Int32 index = entries_[size_t(k)].index;
                // Squares are visited by position, so a later one may hold a lower index; once the
                // index reaches the best found, the rest of this square cannot improve it.
                if (best >= 0 && index >= best)
                    break;
                if (Near(points_[size_t(index)], p, tol_) && (!accept || accept(index))) {
                    best = index;
                    break;
                }
            }
        }
    return best;
}

Int32 FirstPointWithinPlain(const std::vector<API_Coord>& points, API_Coord p, double tol,
                            const std::function<bool(Int32)>& accept)
{
    for (size_t i = 0; i < points.size(); ++i)
        if (Near(points[i], p, tol) && (!accept || accept(Int32(i))))
            return Int32(i);
    return -1;
}
