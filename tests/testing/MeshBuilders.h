// tests/testing/MeshBuilders.h - mesh memos as the add-on writes them, for tests of the stand-in.
//
// For tests that link the stand-in's internals: BytesOf copies records into a memo part;
// MemoOf gives a mesh's memo from its outline contours (corners without the closing repeat,
// z the polygon height above the mesh level), its level lines and its single level points:
// 1-based coordinates with each contour closed, contour ends, polygon heights, level lines
// first (their ends counted), single level points after the last end.
#pragma once

#include "Project.h"

#include <cstring>
#include <vector>

namespace mesh_builders {

template <typename T>
StandIn::Bytes BytesOf(const std::vector<T>& records)
{
    StandIn::Bytes bytes(records.size() * sizeof(T));
    if (!records.empty())
        std::memcpy(bytes.data(), records.data(), bytes.size());
    return bytes;
}

using Contour = std::vector<API_Coord3D>;

struct Terrain {
    std::vector<Contour> contours;
    std::vector<API_Coord3D> points;
    std::vector<std::vector<API_Coord3D>> lines;
    double skirt = 2.0;
};

inline StandIn::StoredMemo MemoOf(const Terrain& t)
{
    std::vector<API_Coord> coords{{0, 0}};
    std::vector<double> z{0};
    std::vector<Int32> ends{0};
    for (const Contour& c : t.contours) {
        for (size_t i = 0; i <= c.size(); ++i) {
            const API_Coord3D& p = c[i % c.size()];
            coords.push_back({p.x, p.y});
            z.push_back(p.z);
        }
        ends.push_back(Int32(coords.size() - 1));
    }
    std::vector<API_MeshLevelCoord> levels;
    std::vector<Int32> levelEnds;
    for (const auto& line : t.lines) {
        for (const API_Coord3D& p : line)
            levels.push_back(API_MeshLevelCoord{p, 0, 0});
        levelEnds.push_back(Int32(levels.size()));
    }
    for (const API_Coord3D& p : t.points)
        levels.push_back(API_MeshLevelCoord{p, 0, 0});
    StandIn::StoredMemo memo;
    memo.parts[StandIn::MemoCoords] = BytesOf(coords);
    memo.parts[StandIn::MemoPends] = BytesOf(ends);
    memo.parts[StandIn::MemoArcs] = StandIn::Bytes{};
    memo.parts[StandIn::MemoMeshPolyZ] = BytesOf(z);
    memo.parts[StandIn::MemoLevelCoords] = BytesOf(levels);
    memo.parts[StandIn::MemoLevelEnds] = BytesOf(levelEnds);
    return memo;
}

}  // namespace mesh_builders
