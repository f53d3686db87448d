// tests/host/ImageConversionTest.cpp - the host's picture conversions ('CMPI', 'CPIC'), the
// decoders on damaged input, and the recorder naming the file a drawn bitmap came from.
#include "DialogCodes.h"
#include "DialogState.h"
#include "Host.h"
#include "ImageCodec.h"
#include "ResourceModule.h"

#include "GSRoot.h"
#include "HostDialogs.h"
#include "StandIn.h"
#include "StandInDialogs.h"
#include "tests/testing/ScenarioFailures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

// 3 x 2 pixels: red, green, blue over white, grey, black.
const std::vector<UInt8> kPixels = {255, 0,   0,   0,   255, 0,   0,  0,  255,
                                    255, 255, 255, 128, 128, 128, 0,  0,  0};

// Copies the bytes into a new memory handle that the caller owns and has to kill. Mime and Picture
// call it for non-empty data only and pass a null handle otherwise.
GSHandle Handle(const std::vector<UInt8>& bytes)
{
    GSHandle h = BMAllocateHandle(Int32(bytes.size()), 0, 0);
    std::memcpy(*h, bytes.data(), bytes.size());
    return h;
}

// Copies the whole block, measured by the handle's own size, so the result stays valid after the
// handle is killed.
std::vector<UInt8> Bytes(GSHandle h)
{
    return std::vector<UInt8>(reinterpret_cast<UInt8*>(*h),
                              reinterpret_cast<UInt8*>(*h) + BMGetHandleSize(h));
}

// Reads four bytes, lowest first, as bitmap headers store their numbers: 40 0 0 0 gives 40. The
// caller makes sure that at + 3 is inside the data.
UInt32 Get32(const std::vector<UInt8>& d, size_t at)
{
    return UInt32(d[at]) | UInt32(d[at + 1]) << 8 | UInt32(d[at + 2]) << 16 |
           UInt32(d[at + 3]) << 24;
}

// The bitmap file the host made: 14-byte file header, then the information header.
void ExpectBitmap(const std::vector<UInt8>& bmp, Int32 tolerance)
{
    // 54 is 14 + 40, which keeps the fixed offsets below in range. A fatal check leaves only this
    // helper, not the test that called it.
    ASSERT_GE(bmp.size(), 54u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(Get32(bmp, 2), bmp.size());
    EXPECT_EQ(Get32(bmp, 14), 40u) << "the information header right after 14 bytes";
    // Width at 18 and height at 22 must be those of kPixels, 3 x 2; the byte at 28 is the number
    // of bits per pixel.
    EXPECT_EQ(Get32(bmp, 18), 3u);
    EXPECT_EQ(Get32(bmp, 22), 2u);
    EXPECT_EQ(bmp[28], 24);
    Int32 w = 0;
    Int32 h = 0;
    std::vector<UInt8> rgb;
    std::string error;
    ASSERT_TRUE(StandIn::DecodeImage(bmp, &w, &h, &rgb, &error)) << error;
    // The decoder returns rows without the padding the file has: 3 x 2 x 3 = 18 bytes.
    ASSERT_EQ(rgb.size(), kPixels.size());
    // Compared channel by channel: a tolerance of 0 asks for exact pixels, while 40 leaves room
    // for the loss in JPEG coding.
    for (size_t i = 0; i < rgb.size(); ++i)
        EXPECT_LE(std::abs(Int32(rgb[i]) - Int32(kPixels[i])), tolerance) << "byte " << i;
}

// Keeps one 3 x 2 picture encoded as PNG, JPEG and bitmap, together with the table entry that
// serves both conversions. Mime and Picture each make one request, copy the result out and release
// the handles, so tests deal in byte lists only.
class ImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StandIn::ResetHost();
        table = StandIn::BuildFunctionTable(APIInterfaceVersion22);
        goodies = reinterpret_cast<HostProc_Goodies>(table[Slot_Goodies]);
        png = StandIn::EncodePng(3, 2, kPixels);
        jpeg = StandIn::EncodeJpeg(3, 2, kPixels, 100);
        bmp = StandIn::EncodeBmp(3, 2, kPixels);
        // A fatal failure in set-up keeps the test body from running on an empty file.
        ASSERT_FALSE(png.empty());
        ASSERT_FALSE(jpeg.empty());
    }
    void TearDown() override
    {
        StandIn::ResetHost();
        scenario_failures::FailOnUnreported();
    }

    // Sends one 'CMPI' request, with source and target in a single record. When the host gives no
    // target data, out keeps its earlier content, which lets one list serve a whole series of
    // refused calls.
    GSErrCode Mime(const char* from, const std::vector<UInt8>& data, const char* to,
                   std::vector<UInt8>* out)
    {
        API_MimePicture record{};
        std::strcpy(record.sourceMimeType, from);
        std::strcpy(record.targetMimeType, to);
        record.storeValue = -1;
        record.sourceData = data.empty() ? nullptr : Handle(data);
        const GSErrCode err = goodies(0, APICode("CMPI"), &record, nullptr);
        if (record.targetData != nullptr)
            *out = Bytes(record.targetData);
        BMKillHandle(&record.sourceData);
        BMKillHandle(&record.targetData);
        return err;
    }
    // Sends one 'CPIC' request, where the source and the target are separate records, each with
    // its own kind. As in Mime, out is written only if a target handle comes back.
    GSErrCode Picture(UInt32 fromKind, const std::vector<UInt8>& data, UInt32 toKind,
                      std::vector<UInt8>* out)
    {
        API_PictureHandle source{fromKind, 0, data.empty() ? nullptr : Handle(data)};
        API_PictureHandle target{toKind, 0, nullptr};
        const GSErrCode err = goodies(0, APICode("CPIC"), &source, &target);
        if (target.handle != nullptr)
            *out = Bytes(target.handle);
        BMKillHandle(&source.handle);
        BMKillHandle(&target.handle);
        return err;
    }

    std::vector<void*> table;
    HostProc_Goodies goodies = nullptr;
    std::vector<UInt8> png, jpeg, bmp;
};

TEST_F(ImageTest, ConversionsGiveBitmapFiles)
{
    // The mime flag picks the helper: Mime reads mimeType, Picture reads kind, and the field not
    // used is null or 0.
    struct Case {
        const char* name;
        bool mime;
        const char* mimeType;
        UInt32 kind;
        const std::vector<UInt8>* data;
        Int32 tolerance;
    };
    const Case cases[] = {
        {"png by mime", true, "image/png", 0, &png, 0},
        {"jpeg by mime", true, "image/jpeg", 0, &jpeg, 40},
        {"bmp by mime", true, "image/x-bmp", 0, &bmp, 0},
        {"jpeg picture", false, nullptr, PictureKind_Jpeg, &jpeg, 40},
        {"unknown kind, png data", false, nullptr, PictureKind_Unknown, &png, 0},
        {"bitmap picture", false, nullptr, PictureKind_Bmp, &bmp, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new list for each row, so the bitmap of an earlier row cannot pass for this one's.
        std::vector<UInt8> out;
        const GSErrCode err = c.mime ? Mime(c.mimeType, *c.data, "image/x-bmp", &out)
                                     : Picture(c.kind, *c.data, PictureKind_Bmp, &out);
        ASSERT_EQ(err, NoError) << StandIn::LastImageError();
        ExpectBitmap(out, c.tolerance);
    }
}

TEST_F(ImageTest, UnservedOrMismatchedRequestsAreRefused)
{
    std::vector<UInt8> out;
    EXPECT_EQ(Mime("image/gif", png, "image/x-bmp", &out), APIERR_BADPARS);
    EXPECT_EQ(Mime("image/png", png, "image/jpeg", &out), APIERR_BADPARS);
    EXPECT_EQ(Mime("image/png", {}, "image/x-bmp", &out), APIERR_BADPARS);
    // This pair of types is served, so the call gets as far as the data; the failure there gives
    // the general error, not the one for bad parameters.
    EXPECT_EQ(Mime("image/png", jpeg, "image/x-bmp", &out), APIERR_GENERAL) << "not PNG data";
    EXPECT_EQ(Picture(PictureKind_Gif, png, PictureKind_Bmp, &out), APIERR_BADPARS);
    EXPECT_EQ(Picture(PictureKind_Jpeg, jpeg, PictureKind_Jpeg, &out), APIERR_BADPARS);
    EXPECT_EQ(Picture(PictureKind_Jpeg, {}, PictureKind_Bmp, &out), APIERR_BADPARS);
    EXPECT_EQ(goodies(0, APICode("CPIC"), nullptr, nullptr), APIERR_BADPARS);
    EXPECT_EQ(goodies(0, APICode("CMPI"), nullptr, nullptr), APIERR_BADPARS);
    // The list was shared by all the calls above, so none of them handed back any target data.
    EXPECT_TRUE(out.empty());
    // With the unknown kind the data decides. A GIF signature is not among those looked for, so
    // this fails although the GIF kind itself can be read.
    EXPECT_EQ(Picture(PictureKind_Unknown, {'G', 'I', 'F', '8', '9', 'a', 0, 0}, PictureKind_Bmp,
                      &out),
              APIERR_GENERAL);
    EXPECT_NE(StandIn::LastImageError().find("no PNG, JPEG or bitmap"), std::string::npos);
}

// Every prefix of each file, and each file with a damaged byte, fails with a message.
TEST_F(ImageTest, DamagedFilesGiveClearErrors)
{
    for (const std::vector<UInt8>* file : {&png, &jpeg, &bmp}) {
        // The length runs from 0 to one less than the file, so the empty file is tried and the
        // whole one is not.
        for (size_t n = 0; n < file->size(); ++n) {
            std::vector<UInt8> cut(file->begin(), file->begin() + long(n));
            std::vector<UInt8> out;
            std::string error;
            EXPECT_FALSE(StandIn::ConvertToBmp(cut.data(), cut.size(), &out, &error))
                << "first byte " << int((*file)[0]) << ", cut at " << n;
            EXPECT_FALSE(error.empty());
        }
    }
    struct Patch {
        const std::vector<UInt8>* file;
        size_t at;
        UInt8 value;
        const char* fault;
    };
    // The PNG byte is changed by XOR, which cannot give the old value back. In the bitmap, 0x7F in
    // the second byte of the width makes it 3 + 127 x 256 = 32515, and a pixel offset of 0xF0 =
    // 240 lies past the file's 54 + 2 x 12 = 78 bytes.
    const Patch patches[] = {
        {&png, 40, UInt8(png[40] ^ 0x5A), "PNG byte changed: its check sum fails"},
        {&bmp, 14, 200, "bitmap header larger than the file"},
        {&bmp, 28, 16, "16-bit bitmap"},
        {&bmp, 30, 1, "compressed bitmap"},
        {&bmp, 19, 0x7F, "bitmap too wide"},
        {&bmp, 10, 0xF0, "pixels beyond the end"},
    };
    for (const Patch& p : patches) {
        std::vector<UInt8> data = *p.file;
        // One byte of a good file is replaced in a copy, so the failure can come from that byte
        // only and the next row starts from an undamaged file.
        data[p.at] = p.value;
        std::vector<UInt8> out;
        std::string error;
        EXPECT_FALSE(StandIn::ConvertToBmp(data.data(), data.size(), &out, &error)) << p.fault;
        EXPECT_FALSE(error.empty()) << p.fault;
    }
}

TEST_F(ImageTest, PalettedBitmapsUseTheirColourTable)
{
    // 2 x 1 pixels of 8 bits with two table entries: pixel 0 blue, pixel 1 names entry 1 (red).
    std::vector<UInt8> data(54 + 8 + 4, 0);
    data[0] = 'B', data[1] = 'M';
    // The pixels start at 62 = 14 + 40 + 8, behind the two headers and two table entries of four
    // bytes each.
    data[10] = 62;
    data[14] = 40;
    data[18] = 2;
    data[22] = 1;
    data[26] = 1;
    data[28] = 8;
    data[46] = 2;            // colours used
    data[54] = 255;          // entry 0: blue (B, G, R, 0)
    // Entry 1 begins at 54 + 4 = 58, and red is the third byte of an entry.
    data[58 + 2] = 255;      // entry 1: red
    // One byte per pixel, each an index into the table; the two bytes are padded to a row of four,
    // which is why the data ends at 66.
    data[62] = 0, data[63] = 1;
    Int32 w = 0, h = 0;
    std::vector<UInt8> rgb;
    std::string error;
    ASSERT_TRUE(StandIn::DecodeImage(data, &w, &h, &rgb, &error)) << error;
    // The table holds blue first, but the decoder returns red first, so blue reads 0, 0, 255.
    EXPECT_EQ(rgb, (std::vector<UInt8>{0, 0, 255, 255, 0, 0}));
    data[63] = 5;  // beyond the table
    EXPECT_FALSE(StandIn::DecodeImage(data, &w, &h, &rgb, &error));
    EXPECT_NE(error.find("colour 5"), std::string::npos) << error;
}

// A bitmap the host converted from an embedded file is named by that file when drawn.
TEST_F(ImageTest, DrawnBitmapsAreNamedByTheirFile)
{
    // The module holds the same JPEG bytes that are converted below, and it is made the current
    // one before the conversion runs.
    StandIn::ResourceModule module;
    module.files.push_back({"Pal_Input.jpg", jpeg});
    StandIn::Host().resModule = StandIn::RegisterResourceModule(module);
    std::vector<UInt8> converted;
    ASSERT_EQ(Picture(PictureKind_Jpeg, jpeg, PictureKind_Bmp, &converted), NoError);
    // Encoded directly instead of converted by the host, and with other pixels, so no embedded
    // file belongs to it and its drawing is listed without a name.
    const std::vector<UInt8> unknown = StandIn::EncodeBmp(3, 2, std::vector<UInt8>(18, 7));

    void* dc = StandIn::OpenDrawContext(400, 2);
    // The call answers with the mode that was set before, as in Win32.
    EXPECT_EQ(SetStretchBltMode(dc, 3), 1);
    // Pixels start at 54 and the information header at 14, as the call wants them apart. The
    // result is the 2 rows of the source, not the 64 of the target.
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 64, 64, 0, 0, 3, 2, converted.data() + 54,
                            converted.data() + 14, 0, 0xCC0020),
              2);
    StretchDIBits(dc, 1, 2, 3, 4, 0, 0, 3, 2, unknown.data() + 54, unknown.data() + 14, 0,
                  0xCC0020);
    // A copy of the 40-byte information header alone, so its byte 14 is byte 28 of the file, the
    // bits per pixel.
    std::vector<UInt8> badHeader(converted.begin() + 14, converted.begin() + 54);
    badHeader[14] = 7;  // 7 bits a pixel
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 1, 1, 0, 0, 3, 2, converted.data() + 54, badHeader.data(),
                            0, 0xCC0020),
              0);
    StandIn::CloseDrawContext(dc);
    // The one failure is from the draw with the bad header. Taking it keeps the tear-down quiet,
    // and the list below shows that the refused draw left no operation.
    EXPECT_EQ(StandIn::TakeScenarioFailures().size(), 1u);
    EXPECT_EQ(StandIn::DrawnOperations(400, 2),
              (std::vector<std::string>{"bitmap 0 0 64 64 3 2 Pal_Input.jpg",
                                        "bitmap 1 2 3 4 3 2"}));
    StandIn::UnregisterResourceModule(StandIn::Host().resModule);
}

}  // namespace

namespace {

// A GIF of 2 x 2 pixels of colour 0 (10, 20, 30): LZW codes clear, 0, 6 (the string just being
// made), 0, end; the table reaches 8 entries and the end code is read 4 bits wide.
const std::vector<UInt8> kSmallGif = {
    'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0x81, 0, 0,   // screen, a table of 4 colours
    10, 20, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0,                   // the colours
    0x2C, 0, 0, 0, 0, 2, 0, 2, 0, 0,                         // the image
    2, 2, 0x84, 0x51, 0, 0x3B};

}  // namespace

TEST_F(ImageTest, GifPicturesAreReadByTheirKind)
{
    std::vector<UInt8> out;
    ASSERT_EQ(Picture(PictureKind_Gif, kSmallGif, PictureKind_Bmp, &out), NoError)
        << StandIn::LastImageError();
    Int32 w = 0, h = 0;
    std::vector<UInt8> rgb;
    std::string error;
    // The GIF went through the host to a bitmap, and that bitmap is decoded here, so both steps
    // have to keep the colours.
    ASSERT_TRUE(StandIn::DecodeImage(out, &w, &h, &rgb, &error)) << error;
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(rgb, (std::vector<UInt8>{10, 20, 30, 10, 20, 30, 10, 20, 30, 10, 20, 30}));
    // Every cut of the file, and codes past the table, fail with a message.
    for (size_t n = 6; n + 2 < kSmallGif.size(); ++n) {
        out.clear();
        // The length starts at 6 to keep the signature whole and ends at 38 of 41 bytes, where the
        // second byte of code data is already lost. Files that lack only the closing bytes are not
        // tried.
        const std::vector<UInt8> cut(kSmallGif.begin(), kSmallGif.begin() + std::ptrdiff_t(n));
        EXPECT_EQ(Picture(PictureKind_Gif, cut, PictureKind_Bmp, &out), APIERR_GENERAL) << n;
        EXPECT_TRUE(out.empty());
    }
    std::vector<UInt8> damaged = kSmallGif;
    // Four from the end is the first byte of code data. With 0xFF there, the first 3-bit code is 7
    // instead of the clear code.
    damaged[damaged.size() - 4] = 0xFF;  // a code beyond the table at once
    EXPECT_EQ(Picture(PictureKind_Gif, damaged, PictureKind_Bmp, &out), APIERR_GENERAL);
    // Data without a GIF signature is refused as a bad parameter, whereas the damaged files above,
    // which have one, give the general error.
    EXPECT_EQ(Picture(PictureKind_Gif, png, PictureKind_Bmp, &out), APIERR_BADPARS);
}
