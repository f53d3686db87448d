// common/MVList.h - MV_List, the toolkit's one container: records in one host memory handle.
//
// The records lie one after the other in a relocatable block that holds exactly count records;
// a record's address changes whenever the block is resized, so never keep one across an
// operation that changes the count. Plain (trivially copyable) records are copied bytewise and
// zero-filled when new; records that own memory are copy-constructed into the block and
// destroyed one by one. Both kinds are moved bytewise inside the block, so a record type must
// not point into itself.
//
// A failed allocation never stops the program: the list becomes dead (null handle, count 0),
// its records are released, and the operation returns normally. Callers that must know test
// count afterwards. A dead list comes back to life through SetSize or assignment.
#pragma once

#include "GSRoot.h"

#include <cassert>
#include <cstring>
#include <new>
#include <type_traits>

template <typename T>
class MV_List {
public:
    Int32 count = 0;
    GSHandle handle = nullptr;

    MV_List() { handle = BMAllocateHandle(0, 2, 0); }

    MV_List(const MV_List& other) { CopyFrom(other); }

    MV_List& operator=(const MV_List& other)
    {
        if (this == &other)
            return *this;
        Release();
        CopyFrom(other);
        return *this;
    }

    virtual ~MV_List() { Release(); }

    // Inserts a copy of value before index (0 to count; -1 appends).
    void Insert(T value, Int32 index)
    {
        if (handle == nullptr)
            return;
        if (index == -1)
            index = count;
        assert(index >= 0 && index <= count && "MV_List::Insert index out of range");
        if (!Resize(Int64(count) + 1))
            return;
        T* records = Records();
        std::memmove(static_cast<void*>(records + index + 1), records + index,
                     size_t(count - index) * sizeof(T));
        ConstructCopy(records + index, value);
        ++count;
    }

    // Inserts copies of all of other's records before index; an index outside 0 to count
    // appends. False only when the block could not grow (the list is then dead).
    bool InsertList(const MV_List& other, Int32 index)
    {
        if (handle == nullptr || other.count == 0 || other.handle == nullptr)
            return true;
        if (index < 0 || index > count)
            index = count;
        if (&other == this) {
            // Records move when the block grows: insert from a copy of the list itself.
            MV_List self(other);
            if (self.count != other.count) {
                Kill();
                return false;
            }
            return InsertList(self, index);
        }
        const Int32 n = other.count;
        if (!Resize(Int64(count) + n))
            return false;
        T* records = Records();
        std::memmove(static_cast<void*>(records + index + n), records + index,
                     size_t(count - index) * sizeof(T));
        const T* from = other.Records();
        for (Int32 i = 0; i < n; ++i)
            ConstructCopy(records + index + i, from[i]);
        count += n;
        return true;
    }

    // Removes the record at index; an index outside 0 to count - 1 does nothing.
    void Delete(Int32 index)
    {
        if (handle == nullptr || index < 0 || index >= count)
            return;
        T* records = Records();
        Destroy(records + index);
        std::memmove(static_cast<void*>(records + index), records + index + 1,
                     size_t(count - index - 1) * sizeof(T));
        --count;
        Resize(count);
    }

    void RemoveFirst()
    {
        if (count != 0)
            Delete(0);
    }

    void RemoveLast()
    {
        if (count != 0)
            Delete(count - 1);
    }

    // Destroys every record and shrinks the block to zero bytes.
    void Clear()
    {
        if (handle != nullptr) {
            DestroyRange(0, count);
            count = 0;
            Resize(0);
        }
        count = 0;
    }

    // Makes the list exactly n records long (negative n counts as 0). With keep the first
    // records stay and only those beyond the old end are new; without it every record is new.
    void SetSize(Int32 n, bool keep)
    {
        if (n < 0)
            n = 0;
        Int32 first = 0;  // first record to construct
        if (handle != nullptr) {
            if (keep) {
                if (n < count)
                    DestroyRange(n, count);
                first = n < count ? n : count;
            } else {
                DestroyRange(0, count);
            }
            count = first;
            if (!Resize(n))
                return;
        } else {
            if (!ByteSizeFits(n))
                return;
            handle = BMAllocateHandle(Int32(n * Int64(sizeof(T))), 2, 0);
            if (handle == nullptr)
                return;
        }
        T* records = Records();
        for (Int32 i = first; i < n; ++i)
            ConstructNew(records + i);
        count = n;
    }

    // Reverses the records in place; does nothing when no scratch record can be had.
    void Reverse()
    {
        if (count < 2)
            return;
        void* scratch = GS::MemoryManager::Allocate(sizeof(T));
        if (scratch == nullptr)
            return;
        T* records = Records();
        for (Int32 i = 0; i < count / 2; ++i) {
            T* a = records + i;
            T* b = records + (count - 1 - i);
            std::memcpy(scratch, static_cast<void*>(a), sizeof(T));
            std::memcpy(static_cast<void*>(a), static_cast<void*>(b), sizeof(T));
            std::memcpy(static_cast<void*>(b), scratch, sizeof(T));
        }
        GS::MemoryManager::Free(scratch);
    }

    // The record at index (0 to count - 1), in place in the block.
    T& operator[](Int32 index)
    {
        AssertHolds(index);
        return Records()[index];
    }
    const T& operator[](Int32 index) const
    {
        AssertHolds(index);
        return Records()[index];
    }

    // An index inside the list, whose block holds count records.
    void AssertHolds([[maybe_unused]] Int32 index) const
    {
        assert(index >= 0 && index < count && "MV_List index out of range");
        assert(handle != nullptr &&
               size_t(BMGetHandleSize(handle)) >= size_t(count) * sizeof(T) &&
               "MV_List block smaller than its count");
    }

    // The block's current start; null for a dead list.
    T* Records() const { return handle == nullptr ? nullptr : reinterpret_cast<T*>(*handle); }

private:
    static constexpr bool kPlain = std::is_trivially_copyable_v<T>;

    // count × record size must stay an Int32 byte count of the host.
    static bool ByteSizeFits(Int64 n) { return n >= 0 && n <= Int64(0x7FFFFFFF) / Int64(sizeof(T)); }

    static void ConstructCopy(T* at, const T& value)
    {
        if constexpr (kPlain) {
            std::memcpy(static_cast<void*>(at), static_cast<const void*>(&value), sizeof(T));
        } else {
            std::memset(static_cast<void*>(at), 0, sizeof(T));
            new (at) T(value);
        }
    }

    static void ConstructNew(T* at)
    {
        std::memset(static_cast<void*>(at), 0, sizeof(T));
        if constexpr (!kPlain)
            new (at) T();
    }

    static void Destroy(T* at)
    {
        if constexpr (!kPlain)
            at->~T();
        (void)at;
    }

    void DestroyRange(Int32 from, Int32 to)
    {
        T* records = Records();
        for (Int32 i = from; i < to; ++i)
            Destroy(records + i);
    }

    // Resizes the block to n records. On failure the remaining records are destroyed, the old
    // block is released (the host keeps it valid when a resize fails, so dropping it would
    // leak) and the list is dead.
    bool Resize(Int64 n)
    {
        GSHandle resized = ByteSizeFits(n)
                               ? BMReallocHandle(handle, Int32(n * Int64(sizeof(T))), 2, 0)
                               : nullptr;
        if (resized == nullptr) {
            Kill();
            return false;
        }
        handle = resized;
        return true;
    }

    void Kill()
    {
        DestroyRange(0, count);
        BMKillHandle(&handle);
        handle = nullptr;
        count = 0;
    }

    void Release()
    {
        if (handle != nullptr)
            DestroyRange(0, count);
        BMKillHandle(&handle);
        handle = nullptr;
        count = 0;
    }

    void CopyFrom(const MV_List& other)
    {
        count = 0;
        handle = nullptr;
        if (other.handle == nullptr)
            return;
        handle = BMAllocateHandle(BMGetHandleSize(other.handle), 2, 0);
        if (handle == nullptr)
            return;
        T* records = Records();
        const T* from = other.Records();
        for (Int32 i = 0; i < other.count; ++i)
            ConstructCopy(records + i, from[i]);
        count = other.count;
    }
};
