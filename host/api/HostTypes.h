// host/api/HostTypes.h - basic types of the host interface.
//
// Every add-on and host-module header builds on these: fixed-width integers, the host's error
// code, the UTF-16 code unit and the relocatable memory handle. Widths follow the host's 64-bit
// Windows build: `long` in records is 32 bits there, so records use Int32 instead.
#pragma once

#include <cstdint>

using Int8 = int8_t;
using UInt8 = uint8_t;
using Int16 = int16_t;
using UInt16 = uint16_t;
using Int32 = int32_t;
using UInt32 = uint32_t;
using Int64 = int64_t;
using UInt64 = uint64_t;

// Host error code: 0 is success, host errors have the high bit set.
using GSErrCode = Int32;
constexpr GSErrCode NoError = 0;

// Relocatable block of the host memory manager: a pointer to the block's current start.
using GSPtr = char*;
using GSHandle = char**;

// The host's resource module of a loaded add-on.
using GSResModule = Int32;
constexpr GSResModule InvalidResModule = -1;

namespace GS {
using UniChar = char16_t;
}

// Element and object identifier (16 bytes).
struct API_Guid {
    UInt32 time_low;
    UInt16 time_mid;
    UInt16 time_hi_and_version;
    UInt8 clock_seq_hi_and_reserved;
    UInt8 clock_seq_low;
    UInt8 node[6];
};
static_assert(sizeof(API_Guid) == 16, "a GUID is 16 bytes");

inline bool operator==(const API_Guid& a, const API_Guid& b)
{
    const UInt8* pa = reinterpret_cast<const UInt8*>(&a);
    const UInt8* pb = reinterpret_cast<const UInt8*>(&b);
    for (int i = 0; i < 16; ++i)
        if (pa[i] != pb[i])
            return false;
    return true;
}

constexpr API_Guid APINULLGuid = {0, 0, 0, 0, 0, {0, 0, 0, 0, 0, 0}};
