// host/src/project/GuidIndex.h - GUIDs to numbers in one flat table.
#pragma once

#include "HostElements.h"

#include <cstring>
#include <optional>
#include <vector>

namespace StandIn {

struct GuidHash {
    size_t operator()(const API_Guid& guid) const noexcept
    {
        UInt64 words[2];
        std::memcpy(words, &guid, sizeof(words));
        UInt64 h = words[0] * 0x9E3779B97F4A7C15ull ^ (words[1] + 0x632BE59BD9B4E019ull);
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ull;
        return size_t(h ^ (h >> 32));
    }
};

// GUIDs to numbers in one flat table (open addressing, linear probing): one memory access per
// lookup and no allocation per entry, which counts at survey scale. Entries are never removed.
class GuidIndex {
public:
    std::optional<size_t> Find(const API_Guid& guid) const;
    bool Contains(const API_Guid& guid) const { return Find(guid).has_value(); }
    // False (the old value kept) when the GUID is there already.
    bool Insert(const API_Guid& guid, size_t value);
    void Clear();
    void Reserve(size_t count);
    size_t Size() const { return size_; }

private:
    static constexpr size_t Empty = ~size_t(0);
    struct Entry {
        API_Guid guid;
        size_t value = Empty;
    };
    size_t Probe(const API_Guid& guid) const;  // the entry of the GUID, or the empty one it takes
    void Grow(size_t capacity);

    std::vector<Entry> entries_;  // a power of two of them, at most half used
    size_t size_ = 0;
};

}  // namespace StandIn
