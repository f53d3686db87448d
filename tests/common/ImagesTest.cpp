// tests/common/ImagesTest.cpp - image formats by name and content, reading image files.
//
// Files are written into a fresh folder and read through the stand-in's files and picture
// conversions; the pictures are made by the stand-in's encoders.
#include "common/Images.h"
#include "hostcalls/HostCalls.h"

#include "tests/host/FilesTestFolder.h"
#include "tests/testing/ProjectBuilders.h"

#include "GSRoot.h"
#include "StandInDialogs.h"
#include "tests/testing/ScenarioFailures.h"

#include <cstring>
#include <vector>

namespace {

using project_builders::HandleOf;

// The size comes from the handle itself, so zero bytes inside a picture are kept. A null handle
// gives an empty string, the same as a handle of size 0.
std::string BytesOf(GSHandle h)
{
    return h == nullptr ? std::string() : std::string(*h, size_t(BMGetHandleSize(h)));
}

// Three bytes per pixel without row padding, so 8 x 4 pixels take 96 bytes. The values step by 7
// and wrap at 256: byte 37 holds 259 - 256 = 3. The same size always gives the same picture.
std::vector<UInt8> Pixels(Int32 width, Int32 height)
{
    std::vector<UInt8> rgb(size_t(width * height * 3));
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = UInt8(i * 7);
    return rgb;
}

// Built from the range and not from a char pointer, since encoded pictures contain zero bytes that
// would end a C string early.
std::string Text(const std::vector<UInt8>& data)
{
    return std::string(data.begin(), data.end());
}

// Gives each test a host in its starting state, a fresh folder and a bound function table.
// TearDown undoes this in reverse order and then lets unreported scenario failures fail the test.
class ImagesTest : public TestFolder {
protected:
    void SetUp() override
    {
        StandIn::ResetHost();
        TestFolder::SetUp();
        table_ = StandIn::BuildFunctionTable(0x160001);
        HostInterface::BindTable(table_.data());
    }
    void TearDown() override
    {
        // The binding goes first, while table_ still exists, so that nothing stays bound to the
        // table of a finished test.
        HostInterface::BindTable(nullptr);
        TestFolder::TearDown();
        StandIn::ResetHost();
        scenario_failures::FailOnUnreported();
    }
    // Turns a name in the test folder into the string type LoadImageFile takes. The UTF-16 units
    // are appended with an explicit count, so no terminator is needed.
    MV_String PathOf(const std::string& name) const
    {
        const std::u16string host = HostPath(name);
        MV_String path("", MV_EncodingSystem);
        path.AppendChars(host.data(), UInt32(host.size()));
        return path;
    }
    // A member and not a local of SetUp, because BindTable gets a pointer into its storage and the
    // test bodies call the host after SetUp has returned.
    std::vector<void*> table_;
};

TEST(ImageFormatTest, ByExtensionIgnoringCase)
{
    const struct {
        const char* extension;
        ImageFormat format;
    } cases[] = {
        {"jpg", ImageFormat_Jpeg}, {"JPG", ImageFormat_Jpeg}, {"jpeg", ImageFormat_Jpeg},
        {"tar", ImageFormat_Unknown},  // only "targa" and "tga" are Targa
        {"targa", ImageFormat_Targa}, {"TGA", ImageFormat_Targa}, {"dib", ImageFormat_Bmp},
        {"pct", ImageFormat_Pict},     {"PnG", ImageFormat_Png},  {"mpo", ImageFormat_Mpo},
        {"qtif", ImageFormat_QuickTime}, {"", ImageFormat_Unknown}, {"jp", ImageFormat_Unknown},
    };
    // The extension is passed without its dot. It has to match as a whole: "jp" is unknown
    // although "jpg" and "jpeg" both begin with it.
    for (const auto& c : cases)
        EXPECT_EQ(ImageFormatFromExtension(MV_String(c.extension)), c.format) << c.extension;
    EXPECT_STREQ(ImageMimeType(ImageFormat_Bmp), "image/x-bmp");
    // A format without a MIME type gives an empty text and not null, since EXPECT_STREQ would fail
    // on a null pointer. The same holds for 40, a value none of the formats has.
    EXPECT_STREQ(ImageMimeType(ImageFormat_Mpo), "");
    EXPECT_STREQ(ImageMimeType(ImageFormat(40)), "");
    EXPECT_EQ(PictureKindFromFormat(ImageFormat_Pict), 5u);
    EXPECT_EQ(PictureKindFromFormat(ImageFormat_Png), 0u);
}

TEST(ImageFormatTest, ContentBeforeName)
{
    const struct {
        // A std::string rather than a char pointer, because the JPEG row has zero bytes at offsets
        // 4 and 10 and needs its explicit length of 11.
        std::string data;  // empty: no data handle
        const char* name;
        ImageFormat format;
    } cases[] = {
        {"MM0*0123456789", "photo.jpg", ImageFormat_Tiff},  // the content wins
        {"II*_abcdefgh", "x.png", ImageFormat_Tiff},
        {"BX0123456789", "x.png", ImageFormat_Png},          // no match: the name decides
        {"BM0123456789", "", ImageFormat_Bmp},
        {"GIF89a012345", "a.jpg", ImageFormat_Gif},
        {std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11), "a.gif", ImageFormat_Jpeg},
        {"8BPS01234567", "", ImageFormat_Photoshop},
        {"0000idat0000", "", ImageFormat_QuickTime},
        {"BM01", "a.gif", ImageFormat_Gif},                   // under ten bytes: not looked at
        {"", "C:\\pics.old\\readme", ImageFormat_Unknown},    // the dot is not in the name
        {"", "C:\\pics\\a.b.TIFF", ImageFormat_Tiff},
        {"", "", ImageFormat_Unknown},
    };
    for (const auto& c : cases) {
        // Rows without data pass a null handle, which leaves only the name to decide. With data
        // the content is tried first: "0000idat0000" is recognised by the mark at offset 4, with
        // no name to help.
        GSHandle data = c.data.empty() ? nullptr : HandleOf(c.data);
        EXPECT_EQ(ImageFormatFromData(MV_String(c.name), data), c.format) << c.data << c.name;
        BMKillHandle(&data);
    }
}

TEST_F(ImagesTest, JpegKeptOrConvertedToBitmap)
{
    const std::vector<UInt8> jpeg = StandIn::EncodeJpeg(8, 4, Pixels(8, 4));
    // Stops here if the encoder made nothing; otherwise an empty file would be written and the
    // failure would seem to come from LoadImageFile.
    ASSERT_FALSE(jpeg.empty());
    Put("p.jpg", Text(jpeg));
    API_PictureHandle picture;
    // Without the bitmap request a JPEG is handed over as it is, so the handle must equal the file
    // byte for byte and not merely decode to the same picture.
    ASSERT_TRUE(LoadImageFile(PathOf("p.jpg"), &picture, false));
    EXPECT_EQ(picture.kind, UInt32(PictureKind_Jpeg));
    EXPECT_EQ(BytesOf(picture.handle), Text(jpeg));
    // The caller owns the returned handle. It is released here because the next load stores a new
    // one in the same variable.
    BMKillHandle(&picture.handle);

    ASSERT_TRUE(LoadImageFile(PathOf("p.jpg"), &picture, true));
    EXPECT_EQ(picture.kind, UInt32(PictureKind_Bmp));
    const std::string bmp = BytesOf(picture.handle);
    // A bitmap file starts with a 14-byte file header and an info header of at least 40 bytes,
    // together 54, so anything shorter cannot hold a picture.
    ASSERT_GE(bmp.size(), 54u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    BMKillHandle(&picture.handle);
}

TEST_F(ImagesTest, PngBecomesBitmapEitherWay)
{
    Put("p.png", Text(StandIn::EncodePng(3, 3, Pixels(3, 3))));
    // Unlike a JPEG, a PNG is not passed through: both values of the flag must give a bitmap.
    for (bool asBitmap : {false, true}) {
        API_PictureHandle picture;
        ASSERT_TRUE(LoadImageFile(PathOf("p.png"), &picture, asBitmap)) << asBitmap;
        EXPECT_EQ(picture.kind, UInt32(PictureKind_Bmp));
        Int32 width = 0;
        Int32 height = 0;
        std::vector<UInt8> rgb;
        std::string error;
        const std::string bmp = BytesOf(picture.handle);
        // Decoding the result again shows that it is a whole bitmap and not just a handle labelled
        // with the right kind.
        EXPECT_TRUE(StandIn::DecodeImage(std::vector<UInt8>(bmp.begin(), bmp.end()), &width,
                                         &height, &rgb, &error))
            << error;
        EXPECT_EQ(width, 3);
        BMKillHandle(&picture.handle);
    }
}

TEST_F(ImagesTest, UnreadableFilesGiveNothing)
{
    // Begins like a PNG but has no valid picture behind it, so the failure comes in the conversion
    // and not in finding or reading the file.
    Put("broken.png", "\x89PNG not really");
    Put("empty.jpg", "");
    const struct {
        const char* name;
        bool asBitmap;
    } cases[] = {
        {"missing.jpg", false},
        {"broken.png", false},  // the conversion refuses it
        {"empty.jpg", true},    // nothing to convert
    };
    for (const auto& c : cases) {
        API_PictureHandle picture;
        // Both fields start with values that a failed load must not leave behind. The handle is
        // only a non-null address and must never be dereferenced or released; it shows that
        // LoadImageFile sets the handle to null itself.
        picture.kind = 9;
        picture.handle = reinterpret_cast<GSHandle>(&picture);
        EXPECT_FALSE(LoadImageFile(PathOf(c.name), &picture, c.asBitmap)) << c.name;
        EXPECT_EQ(picture.handle, nullptr) << c.name;
    }
}

TEST_F(ImagesTest, ConversionNeedsData)
{
    // Starts as a non-null address for the same reason: a conversion refused for lack of source
    // data must still clear its output.
    GSHandle out = reinterpret_cast<GSHandle>(this);
    EXPECT_FALSE(ConvertPictureMime(ImageFormat_Png, nullptr, ImageFormat_Bmp, &out));
    EXPECT_EQ(out, nullptr);
}

TEST_F(ImagesTest, PreviewOfNoPart)
{
    // Zeroed beforehand, unlike in the tests above, so the null check shows only that no handle
    // was stored for index 0, not that an old one would be cleared.
    API_PictureHandle picture{};
    EXPECT_FALSE(LoadLibPartPreview(0, &picture));
    EXPECT_EQ(picture.handle, nullptr);
}

}  // namespace
