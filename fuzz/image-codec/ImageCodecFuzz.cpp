// fuzz/image-codec/ImageCodecFuzz.cpp - the host's picture decoding (PNG, JPEG, bitmap files).
//
// The input is the picture. What decodes is a bitmap file, which must decode again to the same
// bytes.
#include "FuzzFail.h"

#include "ImageCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<UInt8> bmp;
    std::string error;
    if (!StandIn::ConvertToBmp(data, size, &bmp, &error))
        return 0;
    std::vector<UInt8> back;
    if (!StandIn::ConvertToBmp(bmp.data(), bmp.size(), &back, &error))
        fuzz_host::Fail("the bitmap made could not be decoded");
    if (back != bmp)
        fuzz_host::Fail("bitmap bytes");
    return 0;
}
