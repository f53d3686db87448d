// terrain/PlanPointIndex.cpp - the sorted squares of a plan point list.
#include "terrain/PlanPointIndex.h"

#include <algorithm>
#include <cmath>

namespace {

bool Near(API_Coord a, API_Coord b, double tol)
{
    return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol;
}

}  // namespace

PlanPointIndex::PlanPointIndex(const std::vector<API_Coord>& points, double tol)
    : points_(points), tol_(tol)
{
    entries_.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i)
        entries_.push_back({Cell(points[i].x), Cell(points[i].y), Int32(i)});
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        return a.cx != b.cx ? a.cx < b.cx : a.cy != b.cy ? a.cy < b.cy : a.index < b.index;
    });
}

std::int64_t PlanPointIndex::Cell(double v) const
{
    return std::int64_t(std::floor(v / tol_));
}

Int32 PlanPointIndex::FirstWithin(API_Coord p, const std::function<bool(Int32)>& accept) const
{
    const std::int64_t cx = Cell(p.x), cy = Cell(p.y);
    Int32 best = -1;
    for (std::int64_t x = cx - 1; x <= cx + 1; ++x)
        for (std::int64_t y = cy - 1; y <= cy + 1; ++y) {
            auto it = std::lower_bound(entries_.begin(), entries_.end(), Entry{x, y, -1},
                                       [](const Entry& a, const Entry& b) {
                                           return a.cx != b.cx ? a.cx < b.cx
                                                  : a.cy != b.cy ? a.cy < b.cy
                                                                 : a.index < b.index;
                                       });
            for (; it != entries_.end() && it->cx == x && it->cy == y; ++it) {
                if (best >= 0 && it->index >= best)
                    break;
                if (Near(points_[size_t(it->index)], p, tol_) && (!accept || accept(it->index))) {
                    best = it->index;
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
