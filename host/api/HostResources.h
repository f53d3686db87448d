// host/api/HostResources.h - the host's resource module: string lists of a loaded add-on.
#pragma once

#include "HostTypes.h"

extern "C" {

// Entry index (from 1) of string list listId in the resource module. Writes at most capacity - 1
// units and a terminator into out (out may be null with capacity 0) and returns the entry's full
// length in units; -1 when the module has no such list or entry.
Int32 GetIndStringU(Int16 listId, Int32 index, GSResModule module, GS::UniChar* out,
                    Int32 capacity);

}  // extern "C"
