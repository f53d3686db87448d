// host/src/files/Memory.cpp - relocatable handles and the general allocator, with fault injection.
//
// A handle points at the first member of a hidden block record, so *handle is the data. The
// record keeps a capacity beyond the size the add-on asked for: growing by doubling makes n
// appends of one record cost O(n) copying in all, while BMGetHandleSize still reports exactly
// the requested size. Shrinking keeps the storage until it is less than a quarter used. Under
// the address sanitizer the room past the size is poisoned, so touching it is reported.
#include "GSRoot.h"
#include "StandInTesting.h"

#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#define GLEBIXON_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GLEBIXON_ASAN 1
#endif
#endif
#if defined(GLEBIXON_ASAN)
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

namespace {

struct Block {
    char* data;  // must stay the first member: a handle is &block->data
    size_t size;
    size_t capacity;
};

struct Injection {
    Int32 remaining = -1;  // successes left before the next failure; -1 is off
    bool persistent = false;
    Int32 injected = 0;
};
Injection injection;
StandIn::MemoryStats stats;

// Whether this allocation is to fail by injection.
bool InjectFailure()
{
    if (injection.remaining < 0)
        return false;
    if (injection.remaining > 0) {
        --injection.remaining;
        return false;
    }
    ++injection.injected;
    if (!injection.persistent)
        injection.remaining = -1;
    return true;
}

Block* BlockOf(GSHandle handle)
{
    return reinterpret_cast<Block*>(handle);
}

// Bytes malloc gave for a capacity: a zero-byte block still has one, so that it has a start.
size_t StorageBytes(size_t capacity)
{
    return capacity == 0 ? 1 : capacity;
}

char* NewStorage(size_t capacity)
{
    return static_cast<char*>(std::malloc(StorageBytes(capacity)));
}

// Makes the whole storage addressable again, as before it is freed or its size changes.
void UnpoisonStorage(const Block* block)
{
    ASAN_UNPOISON_MEMORY_REGION(block->data, StorageBytes(block->capacity));
}

// Sets the reported size; everything past it up to the storage's end is poisoned. Only the
// bytes between the old and the new size change, so n appends of one record stay O(n).
void SetSize(Block* block, size_t size)
{
    if (size > block->size)
        ASAN_UNPOISON_MEMORY_REGION(block->data + block->size, size - block->size);
    else if (size < block->size)
        ASAN_POISON_MEMORY_REGION(block->data + size, block->size - size);
    block->size = size;
}

// Gives the block new storage, all of it addressable as malloc gave it, at the size.
void SetStorage(Block* block, char* storage, size_t capacity, size_t size)
{
    block->data = storage;
    block->capacity = capacity;
    block->size = StorageBytes(capacity);
    SetSize(block, size);
}

}  // namespace

extern "C" GSHandle BMAllocateHandle(Int32 size, Int32 /*flags*/, Int32 /*actionCode*/)
{
    if (size < 0 || InjectFailure())
        return nullptr;
    Block* block = static_cast<Block*>(std::malloc(sizeof(Block)));
    if (block == nullptr)
        return nullptr;
    char* storage = NewStorage(size_t(size));
    if (storage == nullptr) {
        std::free(block);
        return nullptr;
    }
    SetStorage(block, storage, size_t(size), size_t(size));
    ++stats.liveHandles;
    return &block->data;
}

extern "C" GSHandle BMReallocHandle(GSHandle handle, Int32 newSize, Int32 /*flags*/,
                                    Int32 /*actionCode*/)
{
    if (handle == nullptr || newSize < 0 || InjectFailure())
        return nullptr;
    Block* block = BlockOf(handle);
    const size_t wanted = size_t(newSize);
    if (wanted <= block->capacity && wanted >= block->capacity / 4) {
        SetSize(block, wanted);
        return handle;
    }
    size_t capacity = wanted;
    if (wanted > block->capacity) {
        const size_t doubled = block->capacity * 2;
        capacity = doubled > wanted ? doubled : wanted;
    }
    char* storage = NewStorage(capacity);
    if (storage == nullptr)
        return nullptr;
    std::memcpy(storage, block->data, wanted < block->size ? wanted : block->size);
    UnpoisonStorage(block);
    std::free(block->data);
    SetStorage(block, storage, capacity, wanted);
    ++stats.storageMoves;
    return handle;
}

extern "C" Int32 BMGetHandleSize(GSHandle handle)
{
    return handle == nullptr ? 0 : Int32(BlockOf(handle)->size);
}

extern "C" void BMKillHandle(GSHandle* handle)
{
    if (handle == nullptr || *handle == nullptr)
        return;
    Block* block = BlockOf(*handle);
    UnpoisonStorage(block);
    std::free(block->data);
    std::free(block);
    *handle = nullptr;
    --stats.liveHandles;
}

namespace GS {

void* MemoryManager::Allocate(size_t size)
{
    if (size == 0 || InjectFailure())
        return nullptr;
    void* block = std::malloc(size);
    if (block != nullptr)
        ++stats.liveBlocks;
    return block;
}

void MemoryManager::Free(void* block)
{
    if (block == nullptr)
        return;
    std::free(block);
    --stats.liveBlocks;
}

}  // namespace GS

namespace StandIn {

void FailAllocationAfter(Int32 successes, bool persistent)
{
    injection.remaining = successes < 0 ? 0 : successes;
    injection.persistent = persistent;
    injection.injected = 0;
}

void StopFailingAllocations()
{
    injection.remaining = -1;
    injection.persistent = false;
}

Int32 InjectedAllocationFailures()
{
    return injection.injected;
}

MemoryStats GetMemoryStats()
{
    return stats;
}

bool SpareCapacityPoisoned()
{
#if defined(GLEBIXON_ASAN)
    return true;
#else
    return false;
#endif
}

}  // namespace StandIn
