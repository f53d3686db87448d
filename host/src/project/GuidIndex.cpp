// host/src/project/GuidIndex.cpp - the flat GUID table.
#include "GuidIndex.h"

#include <algorithm>

namespace StandIn {

// Walks from the GUID's hash position, wrapping through the mask, until it meets the GUID or a
// free entry. It needs a non-empty table whose size is a power of two, and it ends for an unknown
// GUID only because some entry is still free.
size_t GuidIndex::Probe(const API_Guid& guid) const
{
    const size_t mask = entries_.size() - 1;
    for (size_t at = GuidHash()(guid) & mask;; at = (at + 1) & mask) {
        const Entry& entry = entries_[at];
        if (entry.value == Empty || std::memcmp(&entry.guid, &guid, sizeof(guid)) == 0)
            return at;
    }
}

std::optional<size_t> GuidIndex::Find(const API_Guid& guid) const
{
    if (entries_.empty())
        return std::nullopt;
    const Entry& entry = entries_[Probe(guid)];
    if (entry.value == Empty)
        return std::nullopt;
    return entry.value;
}

bool GuidIndex::Insert(const API_Guid& guid, size_t value)
{
    // Growth comes before the probe because it moves the entries. With 16 entries the ninth GUID
    // gives 18 > 16 and doubles the table to 32.
    if ((size_ + 1) * 2 > entries_.size())
        Grow(std::max<size_t>(16, entries_.size() * 2));
    Entry& entry = entries_[Probe(guid)];
    if (entry.value != Empty)
        return false;
    entry.guid = guid;
    entry.value = value;
    ++size_;
    return true;
}

void GuidIndex::Clear()
{
    entries_.clear();
    size_ = 0;
}

void GuidIndex::Reserve(size_t count)
{
    size_t capacity = 16;
    while (capacity < count * 2)
        capacity *= 2;
    if (capacity > entries_.size())
        Grow(capacity);
}

void GuidIndex::Grow(size_t capacity)
{
    // An entry's position depends on the mask, so used entries are probed anew.
    std::vector<Entry> old = std::move(entries_);
    entries_.assign(capacity, Entry{});
    for (const Entry& entry : old)
        if (entry.value != Empty)
            entries_[Probe(entry.guid)] = entry;
}

}  // namespace StandIn
