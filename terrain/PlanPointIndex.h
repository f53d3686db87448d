// terrain/PlanPointIndex.h - the first of a list of plan points near a position.
//
// The points are sorted once by the square of side tol that holds them; a query looks at the
// nine squares around the position and answers the lowest list index whose point lies closer
// than tol in x and in y, so it agrees with a walk over the list from its start
// (FirstPointWithinPlain).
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
    std::int64_t Cell(double v) const;
    const std::vector<API_Coord>& points_;
    double tol_;
    std::vector<Entry> entries_;
};

Int32 FirstPointWithinPlain(const std::vector<API_Coord>& points, API_Coord p, double tol,
                            const std::function<bool(Int32)>& accept = nullptr);
