// tests/testing/StoredMemos.h - element memos as the stand-in keeps them, for its own tests.
//
// For tests that link the stand-in's internals: BytesOf copies records into a memo part;
// MemoOf gives the stored memo of a terrain mesh (tests/testing/TerrainShapes.h) as the add-on
// writes it.
#pragma once

#include "tests/testing/TerrainShapes.h"

#include "Project.h"

#include <cstring>
#include <vector>

namespace stored_memos {

template <typename T>
StandIn::Bytes BytesOf(const std::vector<T>& records)
{
    StandIn::Bytes bytes(records.size() * sizeof(T));
    if (!records.empty())
        std::memcpy(bytes.data(), records.data(), bytes.size());
    return bytes;
}

inline StandIn::StoredMemo MemoOf(const terrain_shapes::Terrain& t)
{
    const terrain_shapes::MeshLists m = terrain_shapes::ListsOf(t);
    StandIn::StoredMemo memo;
    memo.parts[StandIn::MemoCoords] = BytesOf(m.coords);
    memo.parts[StandIn::MemoPends] = BytesOf(m.ends);
    memo.parts[StandIn::MemoArcs] = StandIn::Bytes{};
    memo.parts[StandIn::MemoMeshPolyZ] = BytesOf(m.z);
    memo.parts[StandIn::MemoLevelCoords] = BytesOf(m.levels);
    memo.parts[StandIn::MemoLevelEnds] = BytesOf(m.levelEnds);
    return memo;
}

}  // namespace stored_memos
