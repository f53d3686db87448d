// host/src/dialogs/ImageCodec.h - the stand-in's picture services: PNG, JPEG and bitmap files.
//
// Decoding and encoding through the system's image libraries, and the conversions the add-on
// asks for through ACAPI_Goodies ('CMPI', 'CPIC'). Every bitmap the host produces is
// remembered by its pixels, so that the drawing recorder can name the file it came from.
#pragma once

#include "HostDialogs.h"

#include <string>
#include <vector>

namespace StandIn {

// The largest picture decoded: 16 million pixels.
constexpr Int64 kMaxImagePixels = 16 * 1024 * 1024;

// A Windows bitmap file (14-byte file header, 40-byte information header, 24 bits a pixel,
// bottom-up rows padded to 4 bytes) of width x height RGB pixels.
std::vector<UInt8> EncodeBmp(Int32 width, Int32 height, const std::vector<UInt8>& rgb);

// Decodes PNG, JPEG or bitmap data and re-encodes it as a bitmap file; the result is
// remembered as converted from data. False with a message.
bool ConvertToBmp(const UInt8* data, size_t size, std::vector<UInt8>* bmp, std::string* error);

// The name of the served module's embedded file whose conversion gave these bitmap pixels;
// empty when the host made no such bitmap.
std::string ConvertedImageName(const UInt8* pixels, size_t size);

// 'CMPI' and 'CPIC' (records in HostDialogs.h).
GSErrCode ConvertMimePicture(API_MimePicture* record);
GSErrCode ConvertPicture(const API_PictureHandle* source, API_PictureHandle* target);

// The message of the last failed conversion.
std::string LastImageError();

void ResetImages();

}  // namespace StandIn
