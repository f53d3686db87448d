// host/api/GSRoot.h - the host's memory manager (relocatable handles and plain blocks).
//
// Handles are relocatable blocks: a resize may move the block, so callers re-read *handle after
// every BMReallocHandle. BMGetHandleSize reports exactly the size last asked for; whatever spare
// room the host keeps behind a block is its own business. Every allocation can fail: the
// functions then return null and leave the old block as it was.
#pragma once

#include "HostTypes.h"

#include <cstddef>

extern "C" {

// New block of size bytes (flags and action code are accepted and ignored). Null on failure.
GSHandle BMAllocateHandle(Int32 size, Int32 flags, Int32 actionCode);

// Resizes a block, keeping its contents up to the smaller size. Null on failure, in which case
// the old handle is still valid and unchanged.
GSHandle BMReallocHandle(GSHandle handle, Int32 newSize, Int32 flags, Int32 actionCode);

// Size in bytes of the block; 0 for a null handle.
Int32 BMGetHandleSize(GSHandle handle);

// Releases the block; a null handle is ignored.
void BMKillHandle(GSHandle* handle);

}  // extern "C"

namespace GS {

// The host's general allocator, used for string buffers and scratch space.
class MemoryManager {
public:
    // Null on failure (also for size 0).
    static void* Allocate(size_t size);
    // A null pointer is ignored.
    static void Free(void* block);
};

}  // namespace GS
