// fuzz/images/ImagesFuzz.cpp - the add-on's picture files, with the host's conversions.
//
// Byte 0 picks the file's extension and whether a bitmap is asked for, the rest is the file.
// A picture that loads as a bitmap is saved as a bitmap file and loaded again: it must give the
// same bytes.
#include "FuzzHost.h"

#include "common/Images.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    fuzz_host::BindOnce();
    static const char* const kNames[] = {"p.png", "p.jpg", "p.bmp", "p.gif", "p.tif", "p"};
    const std::string name = kNames[(data[0] >> 1) % 6];
    const bool asBitmap = (data[0] & 1) != 0;
    fuzz_host::WriteFile(name, data + 1, size - 1);
    API_PictureHandle picture{};
    if (!LoadImageFile(fuzz_host::HostPath(name), &picture, asBitmap))
        return 0;
    const std::string bytes = fuzz_host::TakeBytes(&picture.handle);
    GSHandle handle = fuzz_host::NewHandle(bytes.data(), bytes.size());
    if (handle != nullptr)
        ImageFormatFromData(MV_String(name.c_str(), MV_EncodingSystem), handle);
    BMKillHandle(&handle);
    if (picture.kind != 1)
        return 0;
    fuzz_host::WriteFile("back.bmp", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    API_PictureHandle back{};
    if (!LoadImageFile(fuzz_host::HostPath("back.bmp"), &back, true))
        fuzz_host::Fail("the bitmap loaded could not be loaded again");
    if (fuzz_host::TakeBytes(&back.handle) != bytes)
        fuzz_host::Fail("bitmap bytes");
    return 0;
}
