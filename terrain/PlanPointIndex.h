// terrain/PlanPointIndex.h - the first of a list of plan points near a position.
//
// The points are sorted once by the square of side 4 tol that holds them, and each occupied
// square is found through an open-addressed table; a query looks at the squares that the window
// of tol around the position touches (one to four) and answers the lowest list index whose point lies closer than tol in x and in y, so
// it agrees with a walk over the list from its start (FirstPointWithinPlain).
#pragma once

#include "HostApi.h"

#include <cstdint>
#include <functional>
#include <vector>

class PlanPointIndex {
public:
    PlanPointIndex(const std::vector<API_Coord>& points, double tol);

    // The lowest index i with |x - xi| < tol and |y - yi| < tol for which accept(i) holds (null:
    // any); -1 when there is none.
    Int32 FirstWithin(API_Coord p, const std::function<bool(Int32)>& accept = nullptr) const;

private:
    struct Entry {
        std::int64_t cx, cy;
        Int32 index;
    };
    // An occupied square: its entries are entries_[begin, end).
    struct Square {
        std::int64_t cx, cy;
        Int32 begin = -1, end = -1;
    };
    std::int64_t Cell(double v) const;
    size_t Slot(std::int64_t cx, std::int64_t cy) const;
    const Square* Find(std::int64_t cx, std::int64_t cy) const;
    const std::vector<API_Coord>& points_;
    double tol_;
    std::vector<Entry> entries_;
    std::vector<Square> squares_;  // a power of two long, at most half full
};

Int32 FirstPointWithinPlain(const std::vector<API_Coord>& points, API_Coord p, double tol,
                            const std::function<bool(Int32)>& accept = nullptr);
