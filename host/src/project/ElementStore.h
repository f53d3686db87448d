// host/src/project/ElementStore.h - the project's elements in the host's element order, found by GUID.
//
// Each element is kept packed (PackedElement: the bytes its record, memo and user data use, in
// one block) and shared between the store and the undo history: a step keeps the packed records
// it replaced. An element is opened (unpacked into a StoredElement) when it is read or changed;
// what was opened stays open while it is in use and is packed again (when changed) at the latest
// when a journal begins or ends, or when it is among the oldest of more than kOpenLimit open
// elements. A pointer the store gives stays valid until then, or until that element is
// changed through another pointer, erased, or undone. Each element keeps the
// place it was created at, so an element that undo or redo brings back returns to its place.
// Deletion leaves a tombstone that a later pass sweeps away (at the end of a step, or once the
// tombstones outnumber the live elements outside one), so deleting many elements costs one pass,
// not one pass each. A copy of the store shares the records with the original; either
// side copies a record before it changes it.
#pragma once

#include "GuidIndex.h"
#include "HostElements.h"
#include "SnapIndex.h"

#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace StandIn {

struct StoredElement;

using SharedElement = std::shared_ptr<const StoredElement>;

// The size of a record without its trailing zero bytes.
inline size_t TrimmedSize(const void* record, size_t size)
{
    const auto* bytes = static_cast<const UInt8*>(record);
    for (UInt64 word = 0; size >= sizeof(word); size -= sizeof(word)) {
        std::memcpy(&word, bytes + size - sizeof(word), sizeof(word));
        if (word != 0)
            break;
    }
    while (size > 0 && bytes[size - 1] == 0)
        --size;
    return size;
}

// An element's record without its trailing zero bytes, its memo's present parts, its user data,
// database and editability, in one block of bytes; unpacks to the element exactly.
class PackedElement {
public:
    explicit PackedElement(const StoredElement& stored);
    void Unpack(StoredElement* out) const;
    // The record, database and editability alone (the memo and user data left as they are);
    // gives where the rest begins.
    const char* UnpackRecord(StoredElement* out) const;
    size_t Size() const { return bytes_.size(); }
    bool operator==(const PackedElement& other) const { return bytes_ == other.bytes_; }

private:
    std::string bytes_;
};
using PackedRecord = std::shared_ptr<const PackedElement>;

// What one step did to one element: its record before and after (null: not there).
struct RecordChange {
    API_Guid guid;
    UInt64 place = 0;
    PackedRecord before;
    PackedRecord after;
};

class ElementStore {
public:
    // Live elements in the host's order.
    class Iterator {
    public:
        Iterator(const ElementStore* store, size_t at) : store_(store), at_(at) { Skip(); }
        const StoredElement& operator*() const { return *store_->Open(at_); }
        const StoredElement* operator->() const { return store_->Open(at_); }
        Iterator& operator++()
        {
            ++at_;
            Skip();
            return *this;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }

    private:
        void Skip()
        {
            while (at_ < store_->slots_.size() && !store_->slots_[at_].packed)
                ++at_;
        }
        const ElementStore* store_;
        size_t at_;
    };

    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, slots_.size()); }
    size_t size() const { return live_; }
    bool empty() const { return live_ == 0; }

    // Opens the element (see above); null when there is none.
    const StoredElement* Find(const API_Guid& guid) const;
    // The element when it is open, else its record, database and editability unpacked into
    // scratch (UnpackRecord), opening nothing; null when there is none.
    const StoredElement* FindRecord(const API_Guid& guid, StoredElement* scratch) const;
    bool Contains(const API_Guid& guid) const;
    // A record to change in place; copied first when the history shares it. Null when none.
    StoredElement* Writable(const API_Guid& guid);
    // The shared record as it is now (a parent for an event), null when none.
    SharedElement Shared(const API_Guid& guid) const;
    // A new element at the end of the order; false when its GUID is taken.
    bool Append(StoredElement element);
    // False when there is no such element.
    bool Erase(const API_Guid& guid);

    // Changes are journaled from Begin to Take; Take gives what changed, each element once.
    void BeginJournal();
    bool Journaling() const { return journaling_; }
    // Whether the element was made since BeginJournal (and the journal is still open).
    bool MadeInJournal(const API_Guid& guid) const;
    std::vector<RecordChange> TakeJournal();
    // Puts each element back as the changes had it before (or after).
    void Apply(const std::vector<RecordChange>& changes, bool before);

    // The live elements of the type, in the host's order; every one is opened, past the limit.
    std::vector<const StoredElement*> OfType(Int16 typeID) const;
    // The GUIDs of the live elements of the type (every type for 0), in the host's order,
    // opening none.
    std::vector<API_Guid> GuidsOfType(Int16 typeID) const;
    // The packed record of an element, null when none.
    PackedRecord Packed(const API_Guid& guid) const;

    // How many elements may be open before the oldest are packed again.
    static constexpr size_t kOpenLimit = 16384;

    // The live elements that may have a snap place within the snap distance of the point (see
    // SnapIndex.h), each once, in the host's order; the others have none there.
    std::vector<const StoredElement*> SnapCandidates(double x, double y) const;

private:
    struct Slot {
        UInt64 place;
        API_Guid guid;
        PackedRecord packed;                  // null: deleted
        std::shared_ptr<StoredElement> open;  // the element unpacked, while open
        UInt64 journaledIn = 0;               // the journal that has this slot's record
        UInt64 madeIn = 0;                    // the journal the element was made in
        Int16 typeID = 0;                     // an element's type never changes
        bool changed = false;                 // open differs from packed
    };

    std::optional<size_t> SlotOf(const API_Guid& guid) const;
    StoredElement* Open(size_t at) const;
    void Close(Slot& slot) const;
    // Packs what changed again; the open elements stay open.
    void PackChanged() const;
    void ReopenedAfterMove() const;
    void Journal(Slot& slot);
    void SweepWhenSparse();
    void RebuildIndex();

    // Opening an element changes only the cache it is in, so the slots are mutable.
    mutable std::vector<Slot> slots_;  // by place
    mutable std::deque<size_t> opened_;  // the open slots, oldest first
    // Closed elements' blocks, each held by the store alone, for the next opens to unpack into;
    // a copy of the store starts without them.
    struct Spares : std::vector<std::shared_ptr<StoredElement>> {
        Spares() = default;
        Spares(const Spares&) : std::vector<std::shared_ptr<StoredElement>>() {}
        Spares(Spares&&) = default;
        Spares& operator=(const Spares&)
        {
            clear();
            return *this;
        }
        Spares& operator=(Spares&&) = default;
    };
    static constexpr size_t kSpareLimit = 16;
    mutable Spares spare_;
    mutable size_t lastRead_ = 0;        // the slot found last
    GuidIndex index_;          // GUID -> slot, tombstones too
    size_t live_ = 0;
    UInt64 nextPlace_ = 1;
    bool journaling_ = false;
    UInt64 journalNumber_ = 0;
    std::vector<RecordChange> journal_;
    std::vector<size_t> journalSlots_;  // the slot of each entry; slots stay put while journaling
    std::map<Int16, std::vector<size_t>> byType_;  // slots by type, tombstones too, in order
    mutable SnapIndex snaps_;           // every change path touches the element it changes
};

}  // namespace StandIn
