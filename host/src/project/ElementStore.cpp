// host/src/project/ElementStore.cpp - elements by GUID and place, shared with the undo history.
#include "ElementStore.h"

#include "Project.h"

#include <algorithm>
#include <cassert>

namespace StandIn {

namespace {

bool SameRecord(const StoredElement& a, const StoredElement& b)
{
    return std::memcmp(&a.element, &b.element, sizeof(a.element)) == 0 && a.memo == b.memo &&
           a.userData == b.userData && a.database == b.database && a.editable == b.editable;
}

bool SameState(const SharedElement& a, const SharedElement& b)
{
    if (a == b)
        return true;
    return a != nullptr && b != nullptr && SameRecord(*a, *b);
}

}  // namespace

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
    std::vector<Entry> old = std::move(entries_);
    entries_.assign(capacity, Entry{});
    for (const Entry& entry : old)
        if (entry.value != Empty)
            entries_[Probe(entry.guid)] = entry;
}

std::optional<size_t> ElementStore::SlotOf(const API_Guid& guid) const
{
    return index_.Find(guid);
}

const StoredElement* ElementStore::Find(const API_Guid& guid) const
{
    const auto at = SlotOf(guid);
    return at ? slots_[*at].element.get() : nullptr;
}

SharedElement ElementStore::Shared(const API_Guid& guid) const
{
    const auto at = SlotOf(guid);
    return at ? SharedElement(slots_[*at].element) : nullptr;
}

void ElementStore::Journal(Slot& slot)
{
    if (!journaling_ || slot.journaledIn == journalNumber_)
        return;
    slot.journaledIn = journalNumber_;
    journal_.push_back(RecordChange{slot.guid, slot.place, slot.element, nullptr});
    journalSlots_.push_back(size_t(&slot - slots_.data()));
}

StoredElement* ElementStore::Writable(const API_Guid& guid)
{
    const auto at = SlotOf(guid);
    if (!at || !slots_[*at].element)
        return nullptr;
    Slot& slot = slots_[*at];
    Journal(slot);
    snaps_.Touch(guid, live_ + 1024);
    if (slot.element.use_count() > 1)
        slot.element = std::make_shared<StoredElement>(*slot.element);
    return slot.element.get();
}

bool ElementStore::Append(StoredElement element)
{
    const API_Guid guid = element.element.header.guid;
    if (SlotOf(guid))
        return false;
    const Int16 typeID = element.element.header.typeID;
    index_.Insert(guid, slots_.size());
    byType_[typeID].push_back(slots_.size());
    slots_.push_back(
        Slot{nextPlace_++, guid, nullptr, 0, journaling_ ? journalNumber_ : 0, typeID});
    Journal(slots_.back());
    slots_.back().element = std::make_shared<StoredElement>(std::move(element));
    ++live_;
    snaps_.Touch(guid, live_ + 1024);
    return true;
}

bool ElementStore::Erase(const API_Guid& guid)
{
    const auto at = SlotOf(guid);
    if (!at || !slots_[*at].element)
        return false;
    Slot& slot = slots_[*at];
    Journal(slot);
    slot.element.reset();
    --live_;
    snaps_.Touch(guid, live_ + 1024);
    if (!journaling_)
        SweepWhenSparse();
    return true;
}

void ElementStore::SweepWhenSparse()
{
    const size_t dead = slots_.size() - live_;
    if (dead < 1024 || dead < live_)
        return;
    std::erase_if(slots_, [](const Slot& slot) { return !slot.element; });
    RebuildIndex();
}

void ElementStore::RebuildIndex()
{
    index_.Clear();
    index_.Reserve(slots_.size());
    byType_.clear();
    for (size_t i = 0; i < slots_.size(); ++i) {
        index_.Insert(slots_[i].guid, i);
        byType_[slots_[i].typeID].push_back(i);
    }
}

bool ElementStore::MadeInJournal(const API_Guid& guid) const
{
    if (!journaling_)
        return false;
    const auto at = SlotOf(guid);
    return at && slots_[*at].madeIn == journalNumber_;
}

void ElementStore::BeginJournal()
{
    journaling_ = true;
    ++journalNumber_;
    journal_.clear();
    journalSlots_.clear();
}

std::vector<RecordChange> ElementStore::TakeJournal()
{
    std::vector<RecordChange> changes = std::move(journal_);
    journal_ = {};
    journaling_ = false;
    for (size_t i = 0; i < changes.size(); ++i)
        changes[i].after = slots_[journalSlots_[i]].element;
    journalSlots_ = {};
    // An element changed and changed back, or made and deleted in the same step, is no change.
    std::erase_if(changes, [](const RecordChange& c) { return SameState(c.before, c.after); });
    changes.shrink_to_fit();
    SweepWhenSparse();
    return changes;
}

void ElementStore::Apply(const std::vector<RecordChange>& changes, bool before)
{
    assert(!journaling_);
    std::vector<const RecordChange*> missing;
    for (const RecordChange& change : changes) {
        snaps_.Touch(change.guid, live_ + 1024);
        const SharedElement& target = before ? change.before : change.after;
        const auto at = SlotOf(change.guid);
        if (!at) {
            if (target)
                missing.push_back(&change);
            continue;
        }
        Slot& slot = slots_[*at];
        live_ += target ? 1 : 0;
        live_ -= slot.element ? 1 : 0;
        slot.element = std::const_pointer_cast<StoredElement>(target);
    }
    if (missing.empty()) {
        SweepWhenSparse();
        return;
    }
    // Elements whose tombstones were swept go back to their places in one merge.
    std::sort(missing.begin(), missing.end(),
              [](const RecordChange* a, const RecordChange* b) { return a->place < b->place; });
    std::vector<Slot> back;
    back.reserve(missing.size());
    for (const RecordChange* change : missing) {
        const SharedElement& target = before ? change->before : change->after;
        back.push_back(Slot{change->place, change->guid,
                            std::const_pointer_cast<StoredElement>(target), 0, 0,
                            target->element.header.typeID});
    }
    live_ += back.size();
    const bool atEnd = slots_.empty() || slots_.back().place < back.front().place;
    const size_t oldSize = slots_.size();
    slots_.insert(slots_.end(), std::make_move_iterator(back.begin()),
                  std::make_move_iterator(back.end()));
    if (atEnd) {
        for (size_t i = oldSize; i < slots_.size(); ++i) {
            index_.Insert(slots_[i].guid, i);
            byType_[slots_[i].typeID].push_back(i);
        }
    } else {
        std::inplace_merge(slots_.begin(), slots_.begin() + std::ptrdiff_t(oldSize), slots_.end(),
                           [](const Slot& a, const Slot& b) { return a.place < b.place; });
        RebuildIndex();
    }
    SweepWhenSparse();
}

std::vector<const StoredElement*> ElementStore::OfType(Int16 typeID) const
{
    std::vector<const StoredElement*> found;
    const auto list = byType_.find(typeID);
    if (list == byType_.end())
        return found;
    for (const size_t at : list->second)
        if (slots_[at].element)
            found.push_back(slots_[at].element.get());
    return found;
}

std::vector<const StoredElement*> ElementStore::SnapCandidates(double x, double y) const
{
    if (!snaps_.Built()) {
        snaps_.Start();
        for (const Slot& slot : slots_)
            if (slot.element)
                snaps_.Put(slot.guid, slot.place, slot.element.get());
    } else {
        for (const API_Guid& guid : snaps_.TakePending()) {
            const auto at = SlotOf(guid);
            if (at)
                snaps_.Put(guid, slots_[*at].place, slots_[*at].element.get());
            else
                snaps_.Put(guid, 0, nullptr);
        }
    }
    std::vector<SnapEntry> entries;
    snaps_.Query(x, y, &entries);
    std::vector<const StoredElement*> found;
    found.reserve(entries.size());
    for (const SnapEntry& entry : entries)
        if (const StoredElement* stored = Find(entry.guid))
            found.push_back(stored);
    return found;
}

}  // namespace StandIn
