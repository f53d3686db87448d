// host/src/dialogs/ImageCodec.cpp - PNG (libpng), JPEG (libjpeg) and bitmap files for the stand-in.
//
// Picture data comes from the add-on and from files: every size and offset is checked before
// use, pictures over kMaxImagePixels are refused, and library errors come back as messages
// (libjpeg's fatal errors and its warnings about damaged data jump back to the caller).
#include "ImageCodec.h"

#include "GSRoot.h"
#include "Host.h"
#include "ResourceModule.h"
#include "StandInDialogs.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <map>

#include <jpeglib.h>
#include <png.h>

namespace StandIn {

namespace {

// Message of the latest conversion that failed with a text, handed out by LastImageError. A later
// success does not clear it; ResetImages does.
std::string lastError;
// ConvertToBmp fills this map and ConvertedImageName reads it, which lets a bare block of pixels
// be traced back to the embedded file it was made from.
std::map<UInt64, UInt64>& Converted()  // bitmap pixel hash to source data hash
{
    static std::map<UInt64, UInt64> converted;
    return converted;
}

// Xors in a byte, then multiplies, with wrapping 64-bit arithmetic, so the order of the bytes
// counts. Map keys, map values and lookups must all use this same function.
UInt64 Fnv(const UInt8* data, size_t size)
{
    UInt64 h = 1469598103934665603ull;
    for (size_t i = 0; i < size; ++i)
        h = (h ^ data[i]) * 1099511628211ull;
    return h;
}

// Assembles a little-endian value byte by byte, so neither the alignment of p nor the machine's
// byte order matters. The bytes 36 00 00 00 in hex give 54. Four readable bytes are required.
UInt32 Get32(const UInt8* p)
{
    return UInt32(p[0]) | UInt32(p[1]) << 8 | UInt32(p[2]) << 16 | UInt32(p[3]) << 24;
}

// Counterpart of Get32. It overwrites four bytes in place and does not grow the vector, so the
// caller must have sized it already.
void Put32(std::vector<UInt8>& out, size_t at, UInt32 v)
{
    for (int i = 0; i < 4; ++i)
        out[at + size_t(i)] = UInt8(v >> (8 * i));
}

// Taking 64-bit sizes keeps the product of two 32-bit sides from overflowing before it is compared
// with the limit. The decoders call this before they size their pixel buffers.
bool SizeUsable(Int64 width, Int64 height, std::string* error, const char* format)
{
    if (width <= 0 || height <= 0 || width * height > kMaxImagePixels) {
        *error = std::string(format) + " picture of " + std::to_string(width) + " x " +
                 std::to_string(height) + " pixels is empty or too large";
        return false;
    }
    return true;
}

bool IsPng(const UInt8* d, size_t n)
{
    // The length is tested first so that the comparison cannot read past short data.
    return n >= 8 && std::memcmp(d, "\x89PNG\r\n\x1a\n", 8) == 0;
}
bool IsJpeg(const UInt8* d, size_t n)
{
    return n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF;
}
bool IsBmp(const UInt8* d, size_t n)
{
    return n >= 2 && d[0] == 'B' && d[1] == 'M';
}


bool GifFail(std::string* error, const std::string& message)
{
    *error = message;
    return false;
}

bool IsGif(const UInt8* d, size_t n)
{
    return n >= 6 && (std::memcmp(d, "GIF87a", 6) == 0 || std::memcmp(d, "GIF89a", 6) == 0);
}

// The first image of a GIF file (the library parts' previews): its colour table and LZW codes.
// Every count is checked against the bytes there; interlaced images are read row by row as
// stored.
bool DecodeGif(const UInt8* d, size_t n, Int32* w, Int32* h, std::vector<UInt8>* rgb,
               std::string* error)
{
    const auto cut = [&] { return GifFail(error, "GIF data is cut short or damaged"); };
    // 13 bytes are the 6-byte signature and the 7-byte screen descriptor; the first colour table
    // or block starts right after them.
    if (!IsGif(d, n) || n < 13)
        return cut();
    // Read position, kept at or below n wherever n - at is computed, since that unsigned
    // subtraction would otherwise wrap to a huge number.
    size_t at = 13;
    std::vector<UInt8> palette;
    const auto table = [&](UInt8 flags) {
        if ((flags & 0x80) == 0)
            return true;
        // The low three bits give the table's size: 0 means 2 colours in 6 bytes, 7 means 256
        // colours in 768 bytes.
        const size_t bytes = size_t(3) << ((flags & 7) + 1);
        if (n - at < bytes)
            return false;
        // Assigning replaces what was there, so an image's own colour table takes the place of the
        // global one read earlier.
        palette.assign(d + at, d + at + bytes);
        at += bytes;
        return true;
    };
    if (!table(d[10]))
        return cut();
    // Steps over a chain of sub-blocks, each a length byte and that many bytes, up to and
    // including the zero length that ends it. False means the data ran out first.
    const auto skipBlocks = [&] {
        while (at < n && d[at] != 0) {
            if (n - at < size_t(d[at]) + 1)
                return false;
            at += size_t(d[at]) + 1;
        }
        return at++ < n;
    };
    while (at < n && d[at] == 0x21) {
        // Skips the extension's introducer and its label; the content is not needed, whatever the
        // label.
        at += 2;
        if (at > n || !skipBlocks())
            return cut();
    }
    // The image descriptor takes 10 bytes, and at least one more must follow for the code size.
    if (at >= n || d[at] != 0x2C || n - at < 11)
        return cut();
    const Int32 width = Int32(d[at + 5] | d[at + 6] << 8);
    const Int32 height = Int32(d[at + 7] | d[at + 8] << 8);
    const UInt8 flags = d[at + 9];
    at += 10;
    if (!SizeUsable(width, height, error, "GIF"))
        return false;
    // The image may bring its own table or rely on the global one, but with neither there are no
    // colours to look up.
    if (!table(flags) || palette.empty() || at >= n)
        return cut();
    const Int32 minSize = d[at++];
    // The upper bound keeps plain colour indices within a byte, as the suffix table and the output
    // need.
    if (minSize < 2 || minSize > 8)
        return cut();
    // Codes may straddle sub-blocks, so the blocks are joined into one run of bits before
    // decoding.
    std::vector<UInt8> codes;
    while (at < n && d[at] != 0) {
        const size_t len = d[at];
        if (n - at < len + 1)
            return cut();
        codes.insert(codes.end(), d + at + 1, d + at + 1 + len);
        at += len + 1;
    }
    const size_t pixels = size_t(width) * size_t(height);
    std::vector<UInt8> indices;
    indices.reserve(pixels);
    // With a minimum size of 2, the codes 0 to 3 are colours, 4 clears the table, 5 ends the data,
    // 6 is the first free entry and codes start 3 bits wide.
    const Int32 clear = 1 << minSize, end = clear + 1;
    // An entry is stored as the code of its beginning plus one last byte. Codes are at most 12
    // bits wide, hence 4096 entries.
    std::vector<Int32> prefix(4096, -1);
    std::vector<UInt8> suffix(4096, 0), stack;
    Int32 size = minSize + 1, next = clear + 2, previous = -1;
    UInt8 first = 0;
    size_t bit = 0;
    for (Int32 i = 0; i < clear; ++i)
        suffix[size_t(i)] = UInt8(i);
    while (indices.size() < pixels) {
        if (bit + size_t(size) > codes.size() * 8)
            return cut();
        Int32 code = 0;
        // Bits are taken from the low end of each byte. With 3-bit codes the byte 8C in hex yields
        // 4 first and then 1.
        for (Int32 k = 0; k < size; ++k, ++bit)
            code |= ((codes[bit / 8] >> (bit % 8)) & 1) << k;
        if (code == clear) {
            // Old entries need not be wiped: with next back at its start, codes beyond it are
            // refused until they are defined again.
            size = minSize + 1, next = clear + 2, previous = -1;
            continue;
        }
        if (code == end)
            break;
        // A code may be at most the entry about to be defined, and the first one after a clear
        // must be a plain colour. This keeps the walk below on filled entries, whose prefixes are
        // smaller than themselves, so it ends.
        if (code > next || (previous < 0 && code >= clear))
            return cut();
        // A code equal to next is not in the table yet; it stands for the previous string followed
        // by that string's own first byte. After the clear code 4, the codes 1 and 6 give the
        // index 1 and then 1, 1.
        Int32 c = code == next ? previous : code;
        stack.clear();
        if (code == next)
            stack.push_back(first);
        while (c >= clear) {
            stack.push_back(suffix[size_t(c)]);
            c = prefix[size_t(c)];
        }
        stack.push_back(UInt8(c));
        first = UInt8(c);
        // The walk collected the string from its end, so it is written backwards. Indices beyond
        // the picture's last pixel are dropped.
        for (auto it = stack.rbegin(); it != stack.rend() && indices.size() < pixels; ++it)
            indices.push_back(*it);
        // The first code after a clear has no predecessor and defines nothing; once the table is
        // full, entries stay as they are until the next clear.
        if (previous >= 0 && next < 4096) {
            prefix[size_t(next)] = previous;
            suffix[size_t(next)] = first;
            // The width grows as soon as the next free code no longer fits: when next reaches 8,
            // codes go from 3 to 4 bits. It stops at 12.
            if (++next == (1 << size) && size < 12)
                ++size;
        }
        previous = code;
    }
    if (indices.size() < pixels)
        return cut();
    rgb->resize(pixels * 3);
    for (size_t i = 0; i < pixels; ++i) {
        const size_t k = size_t(indices[i]) * 3;
        // A colour table can be shorter than the code size allows. With 4 colours the palette has
        // 12 bytes, and index 4 would start at byte 12, so it is refused.
        if (k + 2 >= palette.size())
            return cut();
        for (size_t c = 0; c < 3; ++c)
            (*rgb)[i * 3 + c] = palette[k + c];
    }
    *w = width;
    *h = height;
    return true;
}

bool DecodePng(const UInt8* data, size_t size, Int32* w, Int32* h, std::vector<UInt8>* rgb,
               std::string* error)
{
    // A file cut short loses its end chunk even where the pixels are all there.
    static const UInt8 end[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    // The end chunk must be the very last 12 bytes, so data with anything appended to it is
    // refused as well.
    if (size < 12 || std::memcmp(data + size - 12, end, 12) != 0) {
        *error = "PNG data is cut short: it does not end with its end chunk";
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        *error = std::string("PNG data is damaged: ") + image.message;
        png_image_free(&image);
        return false;
    }
    // The header alone supplies the size, so this test comes before memory for the pixels is
    // taken. The read has begun by now, so leaving early must free libpng's state.
    if (!SizeUsable(image.width, image.height, error, "PNG")) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    // The zeros matter for pictures with transparency: without a background colour libpng blends
    // onto what the buffer holds, so transparent areas turn out black.
    rgb->assign(size_t(PNG_IMAGE_SIZE(image)), 0);
    if (!png_image_finish_read(&image, nullptr, rgb->data(), 0, nullptr)) {
        *error = std::string("PNG data is damaged: ") + image.message;
        png_image_free(&image);
        return false;
    }
    *w = Int32(image.width);
    *h = Int32(image.height);
    return true;
}

// mgr must stay the first member: libjpeg hands back only a pointer to it, and JpegFail casts that
// pointer to the whole struct.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void JpegFail(j_common_ptr info)
{
    auto* err = reinterpret_cast<JpegError*>(info->err);
    // The text is formatted before the jump, while the details of the error are still at hand.
    // libjpeg requires that this handler does not return, and the jump ensures it.
    info->err->format_message(info, err->message);
    std::longjmp(err->jump, 1);
}

// Warnings (level -1) are about damaged or cut data: they fail the decoding too.
void JpegMessage(j_common_ptr info, int level)
{
    // Levels of 0 and above are trace messages and are ignored.
    if (level < 0)
        JpegFail(info);
}

// No C++ object with a destructor lives in this frame between setjmp and a jump back.
bool DecodeJpeg(const UInt8* data, size_t size, Int32* w, Int32* h, std::vector<UInt8>* rgb,
                std::string* error)
{
    jpeg_decompress_struct info;
    JpegError err;
    // The error manager has to be in place before the decompressor is created, because creating it
    // can already report an error.
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegFail;
    err.mgr.emit_message = JpegMessage;
    err.message[0] = 0;
    // Reached a second time, with a non-zero value, when JpegFail jumps. Releasing the
    // decompressor here covers the library errors of the steps below.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        error->assign("JPEG data is damaged: ");
        error->append(err.message);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // Reading the header picks a default output colour space, so the choice has to be made after
    // it and before decompression starts.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_components != 3 ||
        !SizeUsable(info.output_width, info.output_height, error, "JPEG")) {
        if (error->empty())
            *error = "JPEG picture does not decode to RGB";
        jpeg_destroy_decompress(&info);
        return false;
    }
    const size_t stride = size_t(info.output_width) * 3;
    rgb->assign(stride * info.output_height, 0);
    // The library advances output_scanline itself with each row read, which both ends the loop and
    // places the next row.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rgb->data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    *w = Int32(info.output_width);
    *h = Int32(info.output_height);
    // A warning raised at this point still makes the call fail, although pixels and sizes are
    // already filled in; callers must go by the return value.
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// Uncompressed bitmaps of 24 or 32 bits, and 1, 4 or 8 bits with a colour table.
bool DecodeBmp(const UInt8* data, size_t size, Int32* w, Int32* h, std::vector<UInt8>* rgb,
               std::string* error)
{
    // 54 bytes are the 14-byte file header plus the smallest accepted information header of 40,
    // which makes the fixed offsets read below valid.
    if (size < 54) {
        *error = "bitmap file is cut short: " + std::to_string(size) + " bytes";
        return false;
    }
    // Offsets and counts from the file are widened to 64 bits so that the sums and products in the
    // checks below cannot wrap.
    const UInt64 pixelsAt = Get32(data + 10);
    const UInt64 headerSize = Get32(data + 14);
    const Int64 width = Int32(Get32(data + 18));
    const Int64 rawHeight = Int32(Get32(data + 22));
    const UInt32 bits = UInt32(data[28] | data[29] << 8);
    const UInt32 compression = Get32(data + 30);
    const UInt64 colorsUsed = Get32(data + 46);
    // A negative height marks rows stored from top to bottom. In 64 bits even the smallest 32-bit
    // value can be negated.
    const Int64 height = rawHeight < 0 ? -rawHeight : rawHeight;
    if (headerSize < 40 || headerSize > size - 14) {
        *error = "bitmap information header of " + std::to_string(headerSize) +
                 " bytes does not fit the file";
        return false;
    }
    if (!SizeUsable(width, height, error, "bitmap"))
        return false;
    if ((bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) ||
        !(compression == 0 || (compression == 3 && bits == 32))) {
        *error = "bitmap of " + std::to_string(bits) + " bits with compression " +
                 std::to_string(compression) + " is not served";
        return false;
    }
    const UInt64 tableAt = 14 + headerSize;
    // A count of zero means a full table, for example 16 entries at 4 bits. Pictures of 24 and 32
    // bits are read without a table.
    const UInt64 tableEntries = bits <= 8 ? (colorsUsed ? colorsUsed : 1ull << bits) : 0;
    if (tableEntries > 256 || tableAt + tableEntries * 4 > size) {
        *error = "bitmap colour table runs past the end";
        return false;
    }
    // Rows are padded to whole groups of 4 bytes: 5 pixels of 24 bits are 120 bits, which rounds
    // up to 16 bytes.
    const UInt64 rowBytes = (UInt64(width) * bits + 31) / 32 * 4;
    // The offset is tested first because size - pixelsAt would wrap if it lay beyond the end.
    if (pixelsAt > size || rowBytes * UInt64(height) > size - pixelsAt) {
        *error = "bitmap pixels run past the end of the file (" + std::to_string(size) +
                 " bytes)";
        return false;
    }
    rgb->assign(size_t(width * height * 3), 0);
    for (Int64 y = 0; y < height; ++y) {
        // With a positive height the file's first row is the bottom one, so rows are fetched in
        // reverse to give top-down output.
        const UInt8* row = data + pixelsAt + rowBytes * UInt64(rawHeight < 0 ? y : height - 1 - y);
        UInt8* out = rgb->data() + size_t(y * width * 3);
        for (Int64 x = 0; x < width; ++x, out += 3) {
            if (bits >= 24) {
                const UInt8* p = row + x * (bits / 8);
                // Bitmaps store blue, green, red; the output wants red first. The fourth byte of a
                // 32-bit pixel is not used.
                out[0] = p[2], out[1] = p[1], out[2] = p[0];
                continue;
            }
            const UInt64 bitAt = UInt64(x) * bits;
            // The leftmost pixel sits in the highest bits. At 4 bits, pixel 0 is shifted down by 4
            // and pixel 1 by 0, so the byte 2F in hex gives 2 and then 15.
            const UInt32 index = (row[bitAt / 8] >> (8 - bits - bitAt % 8)) & ((1u << bits) - 1);
            // The table may hold fewer colours than the bit depth can name, so each index is
            // tested before it is used as an offset.
            if (index >= tableEntries) {
                *error = "bitmap pixel names colour " + std::to_string(index) + " of " +
                         std::to_string(tableEntries);
                return false;
            }
            const UInt8* c = data + tableAt + index * 4;
            out[0] = c[2], out[1] = c[1], out[2] = c[0];
        }
    }
    *w = Int32(width);
    *h = Int32(height);
    return true;
}

// Copies the bytes into a newly allocated handle that passes to the caller; null means the
// allocation failed.
GSHandle HandleOf(const std::vector<UInt8>& bytes)
{
    GSHandle handle = BMAllocateHandle(Int32(bytes.size()), 0, 0);
    if (handle != nullptr)
        std::memcpy(*handle, bytes.data(), bytes.size());
    return handle;
}

// Converts a handle's data to a new bitmap handle.
GSErrCode HandleToBmp(GSHandle source, GSHandle* target)
{
    *target = nullptr;
    const Int32 size = BMGetHandleSize(source);
    std::vector<UInt8> bmp;
    if (size <= 0 || !ConvertToBmp(reinterpret_cast<const UInt8*>(*source), size_t(size), &bmp,
                                   &lastError))
        return APIERR_GENERAL;
    *target = HandleOf(bmp);
    return *target != nullptr ? NoError : APIERR_GENERAL;
}

bool Fail(std::string* error, const std::string& message)
{
    *error = message;
    return false;
}

// A GIF picture (by its kind) to a new bitmap handle; data of another format is refused.
GSErrCode GifToBmp(GSHandle source, GSHandle* target)
{
    *target = nullptr;
    const Int32 size = BMGetHandleSize(source);
    const auto* d = reinterpret_cast<const UInt8*>(*source);
    // The size is tested before the signature, so a non-positive size is not turned into a huge
    // unsigned length.
    if (size <= 0 || !IsGif(d, size_t(size))) {
        lastError = "picture of kind GIF holds no GIF data";
        return APIERR_BADPARS;
    }
    Int32 w = 0, h = 0;
    std::vector<UInt8> rgb;
    if (!DecodeGif(d, size_t(size), &w, &h, &rgb, &lastError))
        return APIERR_GENERAL;
    *target = HandleOf(EncodeBmp(w, h, rgb));
    return *target != nullptr ? NoError : APIERR_GENERAL;
}

}  // namespace

// The leading bytes choose the decoder, not a declared type. GIF data is refused here; it is
// decoded only through GifToBmp, when the caller names that kind.
bool DecodeImage(const std::vector<UInt8>& data, Int32* width, Int32* height,
                 std::vector<UInt8>* rgb, std::string* error)
{
    const UInt8* d = data.data();
    const size_t n = data.size();
    if (IsPng(d, n))
        return DecodePng(d, n, width, height, rgb, error);
    if (IsJpeg(d, n))
        return DecodeJpeg(d, n, width, height, rgb, error);
    if (IsBmp(d, n))
        return DecodeBmp(d, n, width, height, rgb, error);
    return Fail(error, "data of " + std::to_string(n) + " bytes is no PNG, JPEG or bitmap file");
}

// Writes a 24-bit bitmap from top-down RGB rows without padding. An empty result signals unusable
// sizes or a pixel buffer that does not match them.
std::vector<UInt8> EncodeBmp(Int32 width, Int32 height, const std::vector<UInt8>& rgb)
{
    if (width <= 0 || height <= 0 || Int64(width) * height > kMaxImagePixels ||
        rgb.size() != size_t(width) * size_t(height) * 3)
        return {};
    const size_t rowBytes = (size_t(width) * 3 + 3) / 4 * 4;
    // Starting from zeros leaves the row padding and the header fields not set below at 0, among
    // them the compression, which means uncompressed.
    std::vector<UInt8> out(54 + rowBytes * size_t(height), 0);
    out[0] = 'B';
    out[1] = 'M';
    Put32(out, 2, UInt32(out.size()));
    Put32(out, 10, 54);
    Put32(out, 14, 40);
    Put32(out, 18, UInt32(width));
    Put32(out, 22, UInt32(height));
    out[26] = 1;   // planes
    out[28] = 24;  // bits per pixel
    Put32(out, 34, UInt32(rowBytes * size_t(height)));
    for (Int32 y = 0; y < height; ++y) {
        const UInt8* in = rgb.data() + size_t(y) * size_t(width) * 3;
        // The positive height in the header promises bottom-up rows, so the picture's first row
        // goes to the end of the file.
        UInt8* row = out.data() + 54 + rowBytes * size_t(height - 1 - y);
        for (Int32 x = 0; x < width; ++x, in += 3)
            row[x * 3] = in[2], row[x * 3 + 1] = in[1], row[x * 3 + 2] = in[0];
    }
    return out;
}

std::vector<UInt8> EncodePng(Int32 width, Int32 height, const std::vector<UInt8>& rgb)
{
    if (width <= 0 || height <= 0 || rgb.size() != size_t(width) * size_t(height) * 3)
        return {};
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // The call without a buffer only works out how much memory is needed; the second call does the
    // writing.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr))
        return {};
    std::vector<UInt8> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgb.data(), 0, nullptr))
        return {};
    // The second call reports the bytes actually written, and the vector is cut to that.
    out.resize(size);
    return out;
}

std::vector<UInt8> EncodeJpeg(Int32 width, Int32 height, const std::vector<UInt8>& rgb,
                              Int32 quality)
{
    if (width <= 0 || height <= 0 || rgb.size() != size_t(width) * size_t(height) * 3)
        return {};
    jpeg_compress_struct info;
    JpegError err;
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegFail;
    // libjpeg allocates this buffer and replaces it as the data grows, but does not release it, so
    // both the failure path and the normal one free it.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return {};
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that has to be set first; quality and
    // sampling come afterwards because the defaults would overwrite them.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    for (int c = 0; c < info.num_components; ++c)  // full colour resolution: small pictures
        info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // The library's interface takes non-const rows, although it only reads them when
        // compressing.
        JSAMPROW row = const_cast<UInt8*>(rgb.data()) + size_t(info.next_scanline) * size_t(width) * 3;
        jpeg_write_scanlines(&info, &row, 1);
    }
    // Finishing flushes the last data and brings buffer and size up to date, so the copy below
    // must come after it.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<UInt8> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

bool ConvertToBmp(const UInt8* data, size_t size, std::vector<UInt8>* bmp, std::string* error)
{
    Int32 width = 0;
    Int32 height = 0;
    std::vector<UInt8> rgb;
    if (!DecodeImage(std::vector<UInt8>(data, data + size), &width, &height, &rgb, error))
        return false;
    *bmp = EncodeBmp(width, height, rgb);
    if (bmp->empty())
        return Fail(error, "the bitmap could not be made");
    // Only the bytes after the 54-byte header are hashed, since ConvertedImageName is given pixels
    // without a header. If two sources yield identical pixels, the later one replaces the earlier.
    Converted()[Fnv(bmp->data() + 54, bmp->size() - 54)] = Fnv(data, size);
    return true;
}

// The pixels must be laid out as EncodeBmp writes them, bottom-up with blue first and padded rows,
// or the hash will not match. An empty name means no source is known.
std::string ConvertedImageName(const UInt8* pixels, size_t size)
{
    const auto it = Converted().find(Fnv(pixels, size));
    const ResourceModule* module = FindResourceModule(Host().resModule);
    if (it == Converted().end() || module == nullptr)
        return {};
    // The map keeps only a hash of the source, so the module's files are hashed in turn until one
    // agrees.
    for (const EmbeddedFile& file : module->files)
        if (Fnv(file.data.data(), file.data.size()) == it->second)
            return file.name;
    return {};
}

GSErrCode ConvertMimePicture(API_MimePicture* record)
{
    if (record == nullptr || record->sourceData == nullptr)
        return APIERR_BADPARS;
    // Cleared before the remaining checks, so a refused or failed conversion leaves no stale
    // handle in the record.
    record->targetData = nullptr;
    // The type fields are fixed arrays that may be filled to the last character, so the length is
    // bounded by the array and not by a terminator.
    const std::string from(record->sourceMimeType,
                           strnlen(record->sourceMimeType, sizeof(record->sourceMimeType)));
    const std::string to(record->targetMimeType,
                         strnlen(record->targetMimeType, sizeof(record->targetMimeType)));
    if (to != "image/x-bmp" ||
        (from != "image/png" && from != "image/jpeg" && from != "image/x-bmp")) {
        lastError = "conversion from \"" + from + "\" to \"" + to + "\" is not served";
        return APIERR_BADPARS;
    }
    const Int32 size = BMGetHandleSize(record->sourceData);
    const auto* d = reinterpret_cast<const UInt8*>(*record->sourceData);
    // A size of zero or less becomes an empty range, which fails the signature tests below.
    const size_t n = size > 0 ? size_t(size) : 0;
    const bool matches = from == "image/png" ? IsPng(d, n) : from == "image/jpeg" ? IsJpeg(d, n)
                                                                              : IsBmp(d, n);
    // The declared type must agree with the data, even though HandleToBmp would recognise the
    // format by itself.
    if (!matches) {
        lastError = "the data is not of type \"" + from + "\"";
        return APIERR_GENERAL;
    }
    return HandleToBmp(record->sourceData, &record->targetData);
}

GSErrCode ConvertPicture(const API_PictureHandle* source, API_PictureHandle* target)
{
    if (source == nullptr || target == nullptr || source->handle == nullptr)
        return APIERR_BADPARS;
    target->handle = nullptr;
    // The target's kind is an input that names the wanted format. The source's kind is checked
    // against the list but, apart from GIF, not against the data, whose leading bytes decide how
    // it is decoded.
    if (target->kind != PictureKind_Bmp ||
        (source->kind != PictureKind_Unknown && source->kind != PictureKind_Bmp &&
         source->kind != PictureKind_Jpeg && source->kind != PictureKind_Gif)) {
        lastError = "picture conversion from kind " + std::to_string(source->kind) +
                    " to kind " + std::to_string(target->kind) + " is not served";
        return APIERR_BADPARS;
    }
    if (source->kind == PictureKind_Gif)
        return GifToBmp(source->handle, &target->handle);
    return HandleToBmp(source->handle, &target->handle);
}

std::string LastImageError()
{
    return lastError;
}

// Bitmaps converted before this call can no longer be traced to their source file, even if they
// are still in use.
void ResetImages()
{
    Converted().clear();
    lastError.clear();
}

}  // namespace StandIn
