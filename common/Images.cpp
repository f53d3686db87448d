// common/Images.cpp - image formats, picture reading and conversion, scaled bitmap drawing.
//
// A bitmap's header comes from files and library parts, so every size it states is checked
// against the data before the pixels are handed to the drawing call.
#include "Images.h"

#include "LibPartLookup.h"
#include "SettingsStore.h"

#include "hostcalls/HostCalls.h"

#include "GSRoot.h"
#include "HostIO.h"

#include <cstring>

namespace {

// Recognises picture formats, reads pictures from files and library part previews, has the host
// convert them, and draws bitmaps scaled. One table ties each format to its MIME type and
// extensions and serves both lookups. Loading tells the format from the leading bytes or else from
// the file name. The two conversion helpers hand back a new handle and leave the source to the
// caller. Drawing goes through BitmapLayout, which computes where the pixels start and refuses a
// header whose sizes exceed the data.
struct FormatEntry {
    ImageFormat format;
    const char* mime;
    const char* extensions[3];
};

const FormatEntry formats[] = {
    {ImageFormat_Bmp, "image/x-bmp", {"bmp", "dib", nullptr}},
    {ImageFormat_Gif, "image/gif", {"gif", nullptr, nullptr}},
    {ImageFormat_Tiff, "image/tiff", {"tif", "tiff", nullptr}},
    {ImageFormat_Jpeg, "image/jpeg", {"jpg", "jpeg", nullptr}},
    {ImageFormat_Pict, "image/pict", {"pic", "pict", "pct"}},
    {ImageFormat_Sgi, "image/x-sgi", {"sgi", "rgb", nullptr}},
    {ImageFormat_Photoshop, "image/x-photoshop", {"psd", nullptr, nullptr}},
    {ImageFormat_Png, "image/png", {"png", nullptr, nullptr}},
    {ImageFormat_MacPaint, "image/x-macpaint", {"pnt", "pntg", "mac"}},
    {ImageFormat_Targa, "image/x-targa", {"tga", "targa", nullptr}},
    {ImageFormat_QuickTime, "image/x-quicktime", {"qti", "qtif", nullptr}},
    {ImageFormat_Mpo, "", {"mpo", nullptr, nullptr}},
};

constexpr Int32 BmpFileHeaderSize = 14;
constexpr Int32 BmpInfoHeaderSize = 40;
constexpr UInt32 BitFieldsCompression = 3;
constexpr UInt32 BitFieldMasksSize = 12;

// The text after the last "." that follows the last backslash.
MV_String ExtensionOf(const MV_String& path)
{
    const Int32 dot = path.FindLastChar('.');
    // A dot before the last backslash belongs to a folder: in "C:\a.b\plan" the dot is at 4 and
    // the backslash at 6, so the extension is empty.
    if (dot < 0 || dot < path.FindLastChar('\\'))
        return MV_String("", MV_EncodingSystem);
    return path.SubstringFrom(UInt32(dot) + 1);
}

// Does not check any length: the caller must know that the data reaches the end of the magic.
bool Matches(const char* data, Int32 at, const char* magic)
{
    return std::memcmp(data + at, magic, std::strlen(magic)) == 0;
}

UInt32 ReadU32(const UInt8* p)
{
    // Assembles the bytes with the lowest first, whatever the machine's own order: 28 00 00 00 in
    // hex gives 40. The casts come before the shifts so that a high top byte does not reach a sign
    // bit.
    return UInt32(p[0]) | (UInt32(p[1]) << 8) | (UInt32(p[2]) << 16) | (UInt32(p[3]) << 24);
}

UInt16 ReadU16(const UInt8* p)
{
    return UInt16(p[0] | (p[1] << 8));
}

// The host converts a picture record into a bitmap; *out receives the new handle.
bool ConvertToBitmap(UInt32 sourceKind, GSHandle data, GSHandle* out)
{
    *out = nullptr;
    API_PictureHandle source{};
    source.kind = sourceKind;
    source.handle = data;
    API_PictureHandle target{};
    target.kind = PictureKind_Bmp;
    const GSErrCode err = ACAPI_Goodies(APICode("CPIC"), &source, &target);
    if (err != NoError || target.handle == nullptr) {
        BMKillHandle(&target.handle);
        return false;
    }
    *out = target.handle;
    return true;
}

// Where the pixels of a bitmap file start; false when a header field does not fit the data.
bool BitmapLayout(const UInt8* data, Int32 size, Int32* width, Int32* height, UInt32* pixels)
{
    // Covers the fixed fields read below, the furthest of which ends at byte 50 of these 54.
    if (size < BmpFileHeaderSize + BmpInfoHeaderSize)
        return false;
    const UInt8* info = data + BmpFileHeaderSize;
    const UInt32 headerSize = ReadU32(info);
    const Int32 w = Int32(ReadU32(info + 4));
    const Int32 h = Int32(ReadU32(info + 8));
    const UInt16 bitCount = ReadU16(info + 14);
    const UInt32 compression = ReadU32(info + 16);
    const UInt32 colorsUsed = ReadU32(info + 32);
    // INT32_MIN is refused because a negative height is negated below and this value has no
    // positive counterpart.
    if (headerSize < UInt32(BmpInfoHeaderSize) || w <= 0 || h == 0 || h == INT32_MIN)
        return false;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
        bitCount != 32)
        return false;
    if (compression != 0 && compression != BitFieldsCompression)
        return false;
    UInt64 colors = colorsUsed;
    // Zero colours used stands for a full palette at 8 bits or less. At 8 bits that is 256 entries
    // of 4 bytes, so with a 40-byte info header the pixels start at 14 + 40 + 1024 = 1078.
    if (colors == 0 && bitCount <= 8)
        colors = UInt64(1) << bitCount;
    if (bitCount <= 8 && colors > (UInt64(1) << bitCount))
        return false;
    // All terms are below 2^40, so the sums cannot wrap.
    UInt64 offset = UInt64(BmpFileHeaderSize) + headerSize + colors * 4;
    if (compression == BitFieldsCompression)
        offset += BitFieldMasksSize;
    // Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32
    // gives 4 units, so 16 bytes for 15 bytes of pixels.
    const UInt64 stride = ((UInt64(w) * bitCount + 31) / 32) * 4;
    const UInt64 rows = UInt64(h < 0 ? -Int64(h) : Int64(h));
    // The offset is tested first, because the unsigned subtraction would wrap if it were larger
    // than the size.
    if (offset > UInt64(size) || stride * rows > UInt64(size) - offset)
        return false;
    *width = w;
    *height = h < 0 ? -h : h;
    *pixels = UInt32(offset);
    return true;
}

}  // namespace

ImageFormat ImageFormatFromExtension(const MV_String& extension)
{
    const MV_String lower = extension.ToLower();
    for (const FormatEntry& entry : formats)
        for (const char* ext : entry.extensions)
            if (ext != nullptr &&
                CompareText(lower, 0, MV_String(ext, MV_EncodingSystem), 0, 0) == 0)
                return entry.format;
    return ImageFormat_Unknown;
}

const char* ImageMimeType(ImageFormat format)
{
    for (const FormatEntry& entry : formats)
        if (entry.format == format)
            return entry.mime;
    return "";
}

ImageFormat ImageFormatFromData(const MV_String& fileName, GSHandle data)
{
    // Ten bytes is the furthest that a signature below reaches, JFIF ending there. Shorter or
    // unrecognised data is judged by the extension, as is PNG, which has no signature test here.
    if (data != nullptr && *data != nullptr && BMGetHandleSize(data) >= 10) {
        const char* bytes = *data;
        if (Matches(bytes, 0, "BM"))
            return ImageFormat_Bmp;
        if (Matches(bytes, 0, "GIF"))
            return ImageFormat_Gif;
        if (Matches(bytes, 6, "JFIF"))
            return ImageFormat_Jpeg;
        if (Matches(bytes, 0, "II") || Matches(bytes, 0, "MM"))
            return ImageFormat_Tiff;
        if (Matches(bytes, 0, "8BPS"))
            return ImageFormat_Photoshop;
        if (Matches(bytes, 4, "idat"))
            return ImageFormat_QuickTime;
    }
    if (fileName.length == 0)
        return ImageFormat_Unknown;
    return ImageFormatFromExtension(ExtensionOf(fileName));
}

UInt32 PictureKindFromFormat(ImageFormat format)
{
    // Depends on the formats from Bmp to Pict lying together and sharing their numbers with the
    // host's picture kinds; a format outside that range becomes unknown.
    return format >= ImageFormat_Bmp && format <= ImageFormat_Pict ? UInt32(format)
                                                                   : PictureKind_Unknown;
}

bool ConvertPictureMime(ImageFormat source, GSHandle data, ImageFormat target,
                        GSHandle* converted)
{
    *converted = nullptr;
    if (data == nullptr)
        return false;
    API_MimePicture record;
    std::memset(&record, 0, sizeof(record));
    std::strncpy(record.sourceMimeType, ImageMimeType(source), sizeof(record.sourceMimeType) - 1);
    std::strncpy(record.targetMimeType, ImageMimeType(target), sizeof(record.targetMimeType) - 1);
    record.sourceData = data;
    record.storeFlag = false;
    record.storeValue = -1;
    if (ACAPI_Goodies(APICode("CMPI"), &record) != NoError) {
        BMKillHandle(&record.targetData);
        return false;
    }
    *converted = record.targetData;
    return *converted != nullptr;
}

bool LoadImageFile(const MV_String& path, API_PictureHandle* picture, bool asBitmap)
{
    std::memset(picture, 0, sizeof(*picture));
    IO::File file(PathLocation(path), IO::File::Fail);
    if (file.Open(IO::File::ReadMode, IO::File::FailOnAccessDenied) != NoError)
        return false;
    UInt32 length = 0;
    GSHandle data = nullptr;
    bool read = file.GetDataLength(&length) == NoError && length <= 0x7FFFFFFF;
    if (read)
        data = BMAllocateHandle(Int32(length), 0, 0);
    UInt32 got = 0;
    // data is still null if the length was refused, so this one result covers a bad length, a
    // failed allocation, a failed read and a short read.
    read = data != nullptr && file.ReadBin(*data, length, &got) == NoError && got == length;
    file.Close();
    if (!read) {
        BMKillHandle(&data);
        return false;
    }
    const ImageFormat format = ImageFormatFromData(path, data);
    UInt32 kind = PictureKindFromFormat(format);
    // PNG becomes a bitmap even when asBitmap is false; afterwards data is the new handle and the
    // file's bytes are released.
    if (format == ImageFormat_Png) {
        GSHandle bitmap = nullptr;
        if (!ConvertPictureMime(ImageFormat_Png, data, ImageFormat_Bmp, &bitmap)) {
            BMKillHandle(&data);
            return false;
        }
        BMKillHandle(&data);
        data = bitmap;
        kind = PictureKind_Bmp;
    }
    // An unrecognised format is no failure here: the caller gets the raw data with the unknown
    // kind.
    if (!asBitmap) {
        picture->kind = kind;
        picture->handle = data;
        return true;
    }
    picture->kind = PictureKind_Bmp;
    if (kind == PictureKind_Bmp) {
        picture->handle = data;
        return true;
    }
    // The file's data is released whether or not the conversion worked, as the result comes in a
    // handle of its own.
    const bool converted = ConvertToBitmap(PictureKind_Unknown, data, &picture->handle);
    BMKillHandle(&data);
    return converted;
}

bool LoadLibPartPreview(Int32 libPartIndex, API_PictureHandle* picture)
{
    picture->handle = nullptr;
    if (libPartIndex == 0)
        return false;
    GSHandle preview = nullptr;
    if (!ReadLibPartPreviewSection(libPartIndex, &preview) || preview == nullptr)
        return false;
    picture->kind = PictureKind_Gif;
    picture->handle = preview;
    const Int32 size = BMGetHandleSize(preview);
    // A preview that starts as a GIF has no name before it, whatever zero byte follows.
    if (size >= 3 && Matches(*preview, 0, "GIF"))
        return true;
    const void* end = std::memchr(*preview, 0, size_t(size));
    // The prefix is a name and its terminating zero: for "ab", a zero and then the picture, the
    // zero is at 2 and the prefix is 3. Without a zero the prefix becomes size + 1, which the next
    // test rejects, as it does an empty name; the data then stays as it came, marked as GIF.
    const Int32 prefix =
        end == nullptr ? size + 1 : Int32(static_cast<const char*>(end) - *preview) + 1;
    if (prefix < 2 || prefix >= size)
        return true;
    std::memmove(*preview, *preview + prefix, size_t(size - prefix));
    // If no handle comes back, the old one stays in use, longer than needed but with the picture
    // already moved to its start.
    GSHandle shrunk = BMReallocHandle(preview, size - prefix, 0, 0);
    if (shrunk != nullptr)
        picture->handle = preview = shrunk;
    GSHandle bitmap = nullptr;
    if (!ConvertToBitmap(PictureKind_Gif, preview, &bitmap))
        return false;
    BMKillHandle(&preview);
    picture->kind = PictureKind_Bmp;
    picture->handle = bitmap;
    return true;
}

bool DrawScaledBitmap(void* context, Int16 top, Int16 left, Int16 bottom, Int16 right,
                      const API_PictureHandle& picture)
{
    if (picture.handle == nullptr)
        return false;
    GSHandle temporary = nullptr;
    GSHandle data = picture.handle;
    if (picture.kind != PictureKind_Bmp) {
        if (!ConvertToBitmap(picture.kind, picture.handle, &temporary))
            return false;
        data = temporary;
    }
    const auto* bytes = reinterpret_cast<const UInt8*>(*data);
    Int32 width = 0;
    Int32 height = 0;
    UInt32 pixels = 0;
    const bool usable = BitmapLayout(bytes, BMGetHandleSize(data), &width, &height, &pixels);
    if (usable) {
        SetStretchBltMode(context, 3);
        // Both bounds are inside the rectangle, hence the 1 added: left 10 and right 19 make a
        // width of 10. The difference is taken from the larger side, so the size is positive in
        // either order.
        const Int32 w = (right > left ? right - left : left - right) + 1;
        const Int32 h = (top > bottom ? top - bottom : bottom - top) + 1;
        StretchDIBits(context, left, top, w, h, 0, 0, width, height, bytes + pixels,
                      bytes + BmpFileHeaderSize, 0, 0xCC0020);
    }
    // bytes points into this handle after a conversion, so it is released only once the drawing
    // call is done. The caller's own picture is never released here.
    BMKillHandle(&temporary);
    return usable;
}
