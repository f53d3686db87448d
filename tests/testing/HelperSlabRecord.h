// tests/testing/HelperSlabRecord.h - the add-on's helper slab for the engine's probes.
//
// A slab over the terrain's box (200 m wider on each side, from 1 m below to 101 m above it)
// with one square hole of side a whose corner (x, y) is the probed point, the hole reaching
// towards +x and, for dy = -1, towards -y (the add-on's), for dy = 1 towards +y.
#pragma once

#include "Project.h"

#include "tests/testing/StoredMemos.h"

#include <cstring>
#include <vector>

namespace helper_slab_record {

inline StandIn::StoredMemo HelperSlab(const API_Box3D& box, double x, double y, double a,
                                      double dy, API_Element* slab)
{
    std::memset(slab, 0, sizeof(*slab));
    slab->header.typeID = API_SlabID;
    slab->slab.thickness = box.zMax - box.zMin + 102;
    slab->slab.level = box.zMax + 101;
    const double x0 = box.xMin - 200, x1 = box.xMax + 200;
    const double y0 = box.yMin - 200, y1 = box.yMax + 200;
    const std::vector<API_Coord> coords{{0, 0},         {x0, y0},         {x0, y1},
                                        {x1, y1},       {x1, y0},         {x0, y0},
                                        {x, y},         {x + a, y},       {x + a, y + dy * a},
                                        {x, y + dy * a}, {x, y}};
    StandIn::StoredMemo memo;
    memo.parts[StandIn::MemoCoords] = stored_memos::BytesOf(coords);
    memo.parts[StandIn::MemoPends] = stored_memos::BytesOf(std::vector<Int32>{0, 5, 10});
    memo.parts[StandIn::MemoArcs] = StandIn::Bytes{};
    return memo;
}

}  // namespace helper_slab_record
