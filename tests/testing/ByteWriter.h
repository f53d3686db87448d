// tests/testing/ByteWriter.h - little-endian records and files written byte by byte.
//
// The buffers are std::string or std::vector<UInt8>. AppendLE appends the low bytes of a value,
// least significant first; PutLE overwrites them at an offset that the buffer already holds;
// AppendReal appends the eight bytes of a double; AppendCounted appends a 32-bit length and the
// text's bytes. U32, F64 and Counted give the same bytes as a string, to join with +.
#pragma once

#include "HostTypes.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace byte_writer {

template <typename Buffer>
void AppendLE(Buffer& out, UInt64 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(typename Buffer::value_type(UInt8(value >> (8 * i))));
}

template <typename Buffer>
void PutLE(Buffer& out, size_t at, UInt64 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[at + size_t(i)] = typename Buffer::value_type(UInt8(value >> (8 * i)));
}

template <typename Buffer>
void Append32(Buffer& out, UInt32 value)
{
    AppendLE(out, value, 4);
}

template <typename Buffer>
void Put32(Buffer& out, size_t at, UInt32 value)
{
    PutLE(out, at, value, 4);
}

template <typename Buffer>
void AppendReal(Buffer& out, double value)
{
    UInt64 bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    AppendLE(out, bits, 8);
}

template <typename Buffer>
void AppendCounted(Buffer& out, std::string_view text)
{
    Append32(out, UInt32(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

inline std::string U32(UInt32 value)
{
    std::string bytes;
    Append32(bytes, value);
    return bytes;
}

inline std::string F64(double value)
{
    std::string bytes;
    AppendReal(bytes, value);
    return bytes;
}

inline std::string Counted(std::string_view text)
{
    std::string bytes;
    AppendCounted(bytes, text);
    return bytes;
}

}  // namespace byte_writer
