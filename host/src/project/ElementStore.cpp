// host/src/project/ElementStore.cpp - elements by GUID and place, shared with the undo history.
#include "ElementStore.h"

#include "Project.h"

#include <algorithm>
#include <cassert>

namespace StandIn {

namespace {

// Keeps elements as packed byte strings in slots ordered by place, and unpacks one only while
// somebody reads or edits it. The packer and the unpacker walk the same field order, so a change
// to one needs the same change in the other. Reads go from GUID to slot to an open copy; edits
// mark that copy changed, and it is packed again when it is closed, journaled or asked for in
// packed form. Between BeginJournal and TakeJournal the state before the first change of each
// touched element is kept, and Apply puts such states back in either direction. Deleting leaves a
// tombstone, a slot without a packed record, so slot numbers hold until a sweep or a merge moves
// the slots.
bool SameState(const PackedRecord& a, const PackedRecord& b)
{
    if (a == b)
        return true;
    return a != nullptr && b != nullptr && *a == *b;
}

void PutBytes(std::string& out, const void* data, size_t size)
{
    out.append(static_cast<const char*>(data), size);
}

// The width of T is part of the layout: the reader must call Get with a type of the same size,
// which is why sizes and flags are cast explicitly.
template <typename T>
void Put(std::string& out, T value)
{
    PutBytes(out, &value, sizeof(value));
}

// The length goes first as eight bytes, so a block of 3 bytes takes 11.
void PutBlock(std::string& out, const Bytes& bytes)
{
    Put(out, UInt64(bytes.size()));
    PutBytes(out, bytes.data(), bytes.size());
}

// The leading flag keeps an absent block apart from an empty one: absent takes 1 byte, empty takes
// 9.
void PutOptional(std::string& out, const std::optional<Bytes>& bytes)
{
    Put(out, UInt8(bytes ? 1 : 0));
    if (bytes)
        PutBlock(out, *bytes);
}

// Reads what the packer wrote; the bytes never leave the store, so they are trusted.
struct Unpacker {
    const char* at;

    template <typename T>
    T Get()
    {
        // Packed values follow each other without padding and may lie at any offset, so the value
        // is copied out instead of being read through a cast pointer.
        T value;
        std::memcpy(&value, at, sizeof(value));
        at += sizeof(value);
        return value;
    }
    // Into the buffer the element had, so that reading an element again allocates nothing.
    void Block(Bytes& into)
    {
        const auto size = size_t(Get<UInt64>());
        into.assign(at, at + size);
        at += size;
    }
    void Block(std::optional<Bytes>& into)
    {
        // An existing buffer is kept rather than replaced, since its capacity is what saves the
        // allocation.
        if (!into)
            into.emplace();
        Block(*into);
    }
    void Optional(std::optional<Bytes>& into)
    {
        if (Get<UInt8>() == 0)
            into.reset();
        else
            Block(into);
    }
};

}  // namespace

PackedElement::PackedElement(const StoredElement& stored)
{
    // Only the first size bytes of the record are stored; UnpackRecord zeroes the whole record
    // before it copies them back. The size is written as 16 bits, so the record must stay below
    // 65536 bytes.
    const size_t size = TrimmedSize(&stored.element, sizeof(stored.element));
    const StoredMemo& memo = stored.memo;
    size_t partBytes = 0;
    for (const auto& part : memo.parts)
        partBytes += part ? sizeof(UInt64) + part->size() : 0;
    // An estimate only: parameter arrays, sub-element blocks and user data are not counted and may
    // make the string grow, and the spare room is given back at the end.
    bytes_.reserve(size + partBytes + 64);
    Put(bytes_, UInt16(size));
    PutBytes(bytes_, &stored.element, size);
    Put(bytes_, stored.database.typeID);
    Put(bytes_, stored.database.unId);
    Put(bytes_, UInt8(stored.editable ? 1 : 0));
    // One bit tells for each memo part whether its block follows: parts 0 and 3 alone give 1 + 8 =
    // 9. The mask has room for 32 parts.
    UInt32 present = 0;
    for (size_t part = 0; part < MemoPartCount; ++part)
        present |= memo.parts[part] ? UInt32(1) << part : 0;
    Put(bytes_, present);
    for (const auto& part : memo.parts)
        if (part)
            PutBlock(bytes_, *part);
    Put(bytes_, UInt64(memo.paramArrays.size()));
    for (const auto& array : memo.paramArrays)
        PutOptional(bytes_, array);
    // Only the outer count is written. The number of blocks inside each entry is not, so writer
    // and reader must agree on it through the type.
    Put(bytes_, UInt64(memo.subElementBlocks.size()));
    for (const auto& blocks : memo.subElementBlocks)
        for (const auto& block : blocks)
            PutOptional(bytes_, block);
    Put(bytes_, UInt8(stored.userData ? 1 : 0));
    if (stored.userData) {
        Put(bytes_, stored.userData->dataVersion);
        Put(bytes_, stored.userData->platformSign);
        Put(bytes_, stored.userData->flags);
        PutBlock(bytes_, stored.userData->data);
    }
    bytes_.shrink_to_fit();
}

// The record, database and editability come first, so that reading them touches nothing else.
const char* PackedElement::UnpackRecord(StoredElement* out) const
{
    Unpacker in{bytes_.data()};
    const auto size = size_t(in.Get<UInt16>());
    // The target may be a reused element, and bytes beyond the stored size would otherwise keep
    // the values of its previous content.
    std::memset(&out->element, 0, sizeof(out->element));
    std::memcpy(&out->element, in.at, size);
    in.at += size;
    out->database.typeID = in.Get<Int32>();
    out->database.unId = in.Get<API_Guid>();
    out->editable = in.Get<UInt8>() != 0;
    // The position just behind the editability flag, where Unpack goes on with the memo.
    return in.at;
}

// Fills an element that may still hold another one's content: each optional part is either
// overwritten or reset, and the vectors are resized, so nothing of the old element shows through.
void PackedElement::Unpack(StoredElement* out) const
{
    Unpacker in{UnpackRecord(out)};
    StoredMemo& memo = out->memo;
    const auto present = in.Get<UInt32>();
    for (size_t part = 0; part < MemoPartCount; ++part)
        if (present & (UInt32(1) << part))
            in.Block(memo.parts[part]);
        else
            memo.parts[part].reset();
    memo.paramArrays.resize(size_t(in.Get<UInt64>()));
    for (auto& array : memo.paramArrays)
        in.Optional(array);
    memo.subElementBlocks.resize(size_t(in.Get<UInt64>()));
    for (auto& blocks : memo.subElementBlocks)
        for (auto& block : blocks)
            in.Optional(block);
    if (in.Get<UInt8>() != 0) {
        if (!out->userData)
            out->userData.emplace();
        StoredUserData& data = *out->userData;
        data.dataVersion = in.Get<Int16>();
        data.platformSign = in.Get<UInt16>();
        data.flags = in.Get<UInt32>();
        in.Block(data.data);
    } else {
        out->userData.reset();
    }
    // Reading must end exactly at the last byte; a field added on one side only shows up here.
    assert(in.at == bytes_.data() + bytes_.size());
}

// Finds the slot of a tombstone too, so callers must still check its packed record.
std::optional<size_t> ElementStore::SlotOf(const API_Guid& guid) const
{
    // Reads in the host's order ask for the slot read last or the one after it: those are
    // tried before the table, whose probes miss the cache at survey scale.
    const size_t end = std::min(slots_.size(), lastRead_ + 2);
    // With the last read at slot 5 of 10, slots 5 and 6 are compared. After a sweep the remembered
    // slot may lie past the end; the loop then does nothing and the table answers.
    for (size_t at = lastRead_; at < end; ++at)
        if (std::memcmp(&slots_[at].guid, &guid, sizeof(guid)) == 0) {
            lastRead_ = at;
            return at;
        }
    const auto at = index_.Find(guid);
    if (at)
        lastRead_ = *at;
    return at;
}

// Gives the unpacked element of a slot, or null for a tombstone. A plain pointer from here lasts
// only while the slot stays open, since later opens may close it to keep within the limit.
StoredElement* ElementStore::Open(size_t at) const
{
    Slot& slot = slots_[at];
    if (slot.open)
        return slot.open.get();
    if (!slot.packed)
        return nullptr;
    if (spare_.empty()) {
        slot.open = std::make_shared<StoredElement>();
    } else {
        // A spare brings its old buffers along, which Unpack fills again.
        slot.open = std::move(spare_.back());
        spare_.pop_back();
    }
    slot.packed->Unpack(slot.open.get());
    StoredElement* opened = slot.open.get();
    opened_.push_back(at);
    // The slot listed longest ago goes first; Close packs it if it was changed, so the edit
    // survives.
    while (opened_.size() > kOpenLimit) {
        Close(slots_[opened_.front()]);
        opened_.pop_front();
    }
    return opened;
}

// Packing has to come before the open element is given up, because for a changed slot the open
// copy is the only one with the edit.
void ElementStore::Close(Slot& slot) const
{
    if (slot.changed && slot.open)
        slot.packed = std::make_shared<const PackedElement>(*slot.open);
    slot.changed = false;
    // An element no one else holds is unpacked into again by the next open.
    if (slot.open && slot.open.use_count() == 1 && spare_.size() < kSpareLimit)
        spare_.push_back(std::move(slot.open));
    slot.open.reset();
}

// Brings the packed records up to date but leaves the elements open, so pointers to them stay
// usable.
void ElementStore::PackChanged() const
{
    for (const size_t at : opened_) {
        Slot& slot = slots_[at];
        if (slot.changed && slot.open)
            slot.packed = std::make_shared<const PackedElement>(*slot.open);
        slot.changed = false;
    }
}

// After the slots moved: the open ones are listed again in their order.
void ElementStore::ReopenedAfterMove() const
{
    // The list holds slot numbers, which mean other elements once slots have moved. The new order
    // is that of the slots, not that of opening.
    opened_.clear();
    for (size_t at = 0; at < slots_.size(); ++at)
        if (slots_[at].open)
            opened_.push_back(at);
}

const StoredElement* ElementStore::Find(const API_Guid& guid) const
{
    const auto at = SlotOf(guid);
    return at ? Open(*at) : nullptr;
}

// Reads the record without opening the element. Only the record, database and editability of the
// scratch are filled, its memo and user data are not, and the result may point into the scratch or
// to the open element.
const StoredElement* ElementStore::FindRecord(const API_Guid& guid, StoredElement* scratch) const
{
    const auto at = SlotOf(guid);
    if (!at || !slots_[*at].packed)
        return nullptr;
    const Slot& slot = slots_[*at];
    // The open element goes first, as it may hold edits that the packed record lacks.
    if (slot.open)
        return slot.open.get();
    slot.packed->UnpackRecord(scratch);
    return scratch;
}

bool ElementStore::Contains(const API_Guid& guid) const
{
    const auto at = SlotOf(guid);
    return at && slots_[*at].packed;
}

PackedRecord ElementStore::Packed(const API_Guid& guid) const
{
    const auto at = SlotOf(guid);
    if (!at || !slots_[*at].packed)
        return nullptr;
    Slot& slot = slots_[*at];
    // A pending edit is packed now, so that the caller gets the current state and not the one
    // before the edit.
    if (slot.changed && slot.open) {
        slot.packed = std::make_shared<const PackedElement>(*slot.open);
        slot.changed = false;
    }
    return slot.packed;
}

// The holder keeps the state of this moment: Writable clones an element that others share before
// it hands it out for editing.
SharedElement ElementStore::Shared(const API_Guid& guid) const
{
    const auto at = SlotOf(guid);
    if (!at || !Open(*at))
        return nullptr;
    return slots_[*at].open;
}

// Notes a slot's state before its first change in the running journal; later changes in the same
// journal add nothing. It must run before the change, while the packed record is still the old
// one.
void ElementStore::Journal(Slot& slot)
{
    if (!journaling_ || slot.journaledIn == journalNumber_)
        return;
    slot.journaledIn = journalNumber_;
    assert(!slot.changed && "what changed was packed when the journal began");
    journal_.push_back(RecordChange{slot.guid, slot.place, slot.packed, nullptr});
    // A slot number stays right until TakeJournal, because slots are only appended, never swept,
    // while the journal runs.
    journalSlots_.push_back(size_t(&slot - slots_.data()));
}

StoredElement* ElementStore::Writable(const API_Guid& guid)
{
    const auto at = SlotOf(guid);
    if (!at || !slots_[*at].packed)
        return nullptr;
    Slot& slot = slots_[*at];
    Journal(slot);
    snaps_.Touch(guid, live_ + 1024);
    Open(*at);
    // Someone else holds this element, so the edit goes to a clone. Pointers obtained earlier keep
    // showing the old state.
    if (slot.open.use_count() > 1)
        slot.open = std::make_shared<StoredElement>(*slot.open);
    slot.changed = true;
    return slot.open.get();
}

bool ElementStore::Append(StoredElement element)
{
    const API_Guid guid = element.element.header.guid;
    if (SlotOf(guid))
        return false;
    const Int16 typeID = element.element.header.typeID;
    // The current size is the number the new slot will get, so both entries must be made before
    // the push.
    index_.Insert(guid, slots_.size());
    byType_[typeID].push_back(slots_.size());
    slots_.push_back(
        Slot{nextPlace_++, guid, nullptr, nullptr, 0, journaling_ ? journalNumber_ : 0, typeID});
    // The slot has no packed record yet, so the journal notes an empty state before, which marks
    // the element as made.
    Journal(slots_.back());
    slots_.back().packed = std::make_shared<const PackedElement>(element);
    ++live_;
    snaps_.Touch(guid, live_ + 1024);
    return true;
}

// Turns the slot into a tombstone and leaves the index and the type lists alone, so the other slot
// numbers stay valid.
bool ElementStore::Erase(const API_Guid& guid)
{
    const auto at = SlotOf(guid);
    if (!at || !slots_[*at].packed)
        return false;
    Slot& slot = slots_[*at];
    Journal(slot);
    slot.packed.reset();
    slot.open.reset();
    slot.changed = false;
    --live_;
    snaps_.Touch(guid, live_ + 1024);
    // The journal refers to slots by number, so sweeping waits until it has been taken.
    if (!journaling_)
        SweepWhenSparse();
    return true;
}

void ElementStore::SweepWhenSparse()
{
    const size_t dead = slots_.size() - live_;
    // Sweeps only when at least 1024 slots are dead and they are no fewer than the live ones: 1200
    // dead beside 1800 live stay, 1200 beside 1100 are swept.
    if (dead < 1024 || dead < live_)
        return;
    std::erase_if(slots_, [](const Slot& slot) { return !slot.packed; });
    RebuildIndex();
    ReopenedAfterMove();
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
    // Without a running journal the number of the last one still stands and could match.
    if (!journaling_)
        return false;
    const auto at = SlotOf(guid);
    return at && slots_[*at].madeIn == journalNumber_;
}

void ElementStore::BeginJournal()
{
    // From here on the packed records serve as the states before, so earlier edits must be in
    // them; Journal asserts this.
    PackChanged();
    journaling_ = true;
    // A new number outdates the marks of all slots at once, without visiting them.
    ++journalNumber_;
    journal_.clear();
    journalSlots_.clear();
}

std::vector<RecordChange> ElementStore::TakeJournal()
{
    PackChanged();
    std::vector<RecordChange> changes = std::move(journal_);
    journal_ = {};
    journaling_ = false;
    // The states after are read by slot number, which must happen before the sweep below moves the
    // slots.
    for (size_t i = 0; i < changes.size(); ++i)
        changes[i].after = slots_[journalSlots_[i]].packed;
    journalSlots_ = {};
    // An element changed and changed back, or made and deleted in the same step, is no change.
    std::erase_if(changes, [](const RecordChange& c) { return SameState(c.before, c.after); });
    changes.shrink_to_fit();
    SweepWhenSparse();
    return changes;
}

// Sets each changed element to its state before the step (undo) or after it (redo); an empty state
// means that the element does not exist there.
void ElementStore::Apply(const std::vector<RecordChange>& changes, bool before)
{
    assert(!journaling_);
    // Also clears the changed flags, which the loop below does not touch when it replaces the
    // packed record and drops the open element.
    PackChanged();
    std::vector<const RecordChange*> missing;
    for (const RecordChange& change : changes) {
        snaps_.Touch(change.guid, live_ + 1024);
        const PackedRecord& target = before ? change.before : change.after;
        const auto at = SlotOf(change.guid);
        if (!at) {
            // The slot was swept. If the element should not exist either, there is nothing to do.
            if (target)
                missing.push_back(&change);
            continue;
        }
        Slot& slot = slots_[*at];
        // A live element replaced by another state counts plus 1 and minus 1; only making or
        // deleting shifts the total.
        live_ += target ? 1 : 0;
        live_ -= slot.packed ? 1 : 0;
        slot.packed = target;
        slot.open.reset();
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
        const PackedRecord& target = before ? change->before : change->after;
        // The change does not carry the type, so it is read from the unpacked header.
        StoredElement element;
        target->Unpack(&element);
        back.push_back(
            Slot{change->place, change->guid, target, nullptr, 0, 0, element.element.header.typeID});
    }
    live_ += back.size();
    // When all returning places lie behind the last slot, appending keeps the order and the
    // existing slot numbers hold. Otherwise, as with place 5 returning among 1, 2 and 9, the slots
    // behind it shift and everything that uses slot numbers is rebuilt.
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
        ReopenedAfterMove();
    }
    SweepWhenSparse();
}

// The pointers last until the next Open that has to unpack an element, as it closes slots down to
// the limit again.
std::vector<const StoredElement*> ElementStore::OfType(Int16 typeID) const
{
    std::vector<const StoredElement*> found;
    const auto list = byType_.find(typeID);
    if (list == byType_.end())
        return found;
    // Opened without the limit, so that every pointer of the list stays valid.
    for (const size_t at : list->second) {
        Slot& slot = slots_[at];
        if (!slot.packed)
            continue;
        if (!slot.open) {
            slot.open = std::make_shared<StoredElement>();
            slot.packed->Unpack(slot.open.get());
            opened_.push_back(at);
        }
        found.push_back(slot.open.get());
    }
    return found;
}

std::vector<API_Guid> ElementStore::GuidsOfType(Int16 typeID) const
{
    std::vector<API_Guid> found;
    // Type 0 stands for elements of every type, in the order of their places.
    if (typeID == 0) {
        found.reserve(live_);
        for (const Slot& slot : slots_)
            if (slot.packed)
                found.push_back(slot.guid);
        return found;
    }
    const auto list = byType_.find(typeID);
    if (list == byType_.end())
        return found;
    for (const size_t at : list->second)
        if (slots_[at].packed)
            found.push_back(slots_[at].guid);
    return found;
}

// The first call indexes all live elements; later calls only bring in the GUIDs touched since, and
// then the index is asked for the entries at the point.
std::vector<const StoredElement*> ElementStore::SnapCandidates(double x, double y) const
{
    if (!snaps_.Built()) {
        snaps_.Start(live_);
        StoredElement element;
        for (const Slot& slot : slots_)
            if (slot.open)
                snaps_.Add(slot.guid, slot.place, slot.open.get());
            else if (slot.packed) {
                // Types whose snap data needs only the record skip the unpacking of the memo.
                if (SnapIndex::ReadsRecordAlone(slot.typeID))
                    slot.packed->UnpackRecord(&element);
                else
                    slot.packed->Unpack(&element);
                snaps_.Add(slot.guid, slot.place, &element);
            }
    } else {
        for (const API_Guid& guid : snaps_.TakePending()) {
            const auto at = SlotOf(guid);
            // For a tombstone Open gives null, the same value that is passed for a GUID without a
            // slot.
            if (at)
                snaps_.Put(guid, slots_[*at].place, Open(*at));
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
