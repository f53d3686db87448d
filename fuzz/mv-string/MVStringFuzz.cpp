// fuzz/mv-string/MVStringFuzz.cpp - number parsing and the text encodings.
//
// Byte 0 picks an encoding, the rest is the text. It is parsed as numbers (a real printed in
// full must read back as the same double), checked for a mark and guessed, converted to UTF-16
// and read into a string in that encoding. The string is written in the encoding, read and
// written again: both writings must be the same (bytes without a mapping become U+FFFD or "?"
// at the first writing).
#include "FuzzHost.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr MV_Encoding kEncodings[] = {
    MV_EncodingSystem,    MV_EncodingUTF7,    MV_EncodingUTF8,         MV_EncodingUTF16LE,
    MV_EncodingUTF16BE,   MV_EncodingUTF32LE, MV_EncodingUTF32BE,      MV_EncodingASCII,
    MV_EncodingMacRoman,  MV_EncodingWindows1252, MV_EncodingLatin1,   MV_EncodingNone};

UInt32 TerminatorBytes(MV_Encoding encoding)
{
    switch (encoding) {
    case MV_EncodingUTF16LE:
    case MV_EncodingUTF16BE: return 2;
    case MV_EncodingUTF32LE:
    case MV_EncodingUTF32BE: return 4;
    default: return 1;
    }
}

// The text in the encoding without its terminator; "(failed)" when the conversion fails.
std::string Written(const MV_String& s, MV_Encoding encoding)
{
    MV_TextBuffer text = s.ToText(encoding);
    if (text.bytes == nullptr)
        return "(failed)";
    const UInt32 terminator = TerminatorBytes(encoding);
    const std::string bytes(text.bytes, text.length >= terminator ? text.length - terminator : 0);
    GS::MemoryManager::Free(text.bytes);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    fuzz_host::BindOnce();
    const MV_Encoding encoding = kEncodings[data[0] % 12];
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const UInt32 count = UInt32(size - 1);
    const std::string terminated(bytes, count);

    // A number printed in full reads back as the same double.
    const double real = ParseReal(terminated.c_str());
    if (std::isfinite(real) && real != DBL_MAX) {
        char printed[40];
        std::snprintf(printed, sizeof printed, "%.17g", real);
        if (ParseReal(printed) != real)
            fuzz_host::Fail("number printed in full");
    }
    ParseInteger(terminated.c_str());
    GetTextNumberKind(terminated.c_str());
    MV_String(terminated.c_str(), MV_EncodingSystem).GetNumberKind();
    MV_Encoding found = MV_EncodingNone;
    DetectByteOrderMark(bytes, count, found);
    GuessEncoding(bytes, count, found);
    IsValidUtf8(bytes, count, (data[0] & 0x80) != 0);
    if (count > 0) {
        const Int32 needed = ConvertEncoding(encoding, bytes, count, MV_EncodingUTF16LE, nullptr, 0,
                                             true);
        if (needed > 0) {
            std::string out(size_t(needed), '\0');
            if (ConvertEncoding(encoding, bytes, count, MV_EncodingUTF16LE, out.data(),
                                UInt32(needed), true) != needed)
                fuzz_host::Fail("converted size differs from the size asked for");
        }
    }
    MV_String line;
    line.AssignBytes(bytes, count, true, encoding);

    if (count == 0 || encoding == MV_EncodingNone)
        return 0;
    const MV_String read(bytes, count, encoding);
    if (read.buffer == nullptr)
        return 0;
    const std::string first = Written(read, encoding);
    if (first == "(failed)" || first.empty())
        return 0;
    const MV_String back(first.data(), UInt32(first.size()), encoding);
    if (back.buffer == nullptr)
        fuzz_host::Fail("the text written could not be read");
    fuzz_host::ExpectSame("text bytes", first, Written(back, encoding));
    return 0;
}
