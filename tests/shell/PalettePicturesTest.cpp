// tests/shell/PalettePicturesTest.cpp - bitmaps drawn scaled into a palette's user item.
//
// A palette on dialog 32400 draws the case's picture into item 2 whenever the item is redrawn;
// the stand-in's recorder shows what reached the drawing context. Damaged bitmap headers are
// patched into a good bitmap one field at a time.
#include "common/Images.h"
#include "common/ToolsPlt.h"

#include "GSRoot.h"
#include "InProcessAddOn.h"

#include "tests/testing/ByteWriter.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using byte_writer::Put32;

// A bottom-up 24-bit bitmap file of width x height.
std::string Bitmap(Int32 width, Int32 height)
{
    const UInt32 stride = ((UInt32(width) * 24 + 31) / 32) * 4;
    std::string s(54 + stride * UInt32(height), '\x40');
    s[0] = 'B';
    s[1] = 'M';
    Put32(s, 2, UInt32(s.size()));
    Put32(s, 10, 54);
    Put32(s, 14, 40);
    Put32(s, 18, UInt32(width));
    Put32(s, 22, UInt32(height));
    s[26] = 1;
    s[27] = 0;
    s[28] = 24;
    s[29] = 0;
    Put32(s, 30, 0);
    Put32(s, 46, 0);
    return s;
}

class DrawingPalette : public MV_ToolsPlt {
public:
    DrawingPalette()
    {
        resourceId = 32400;
        hostFlags = 1;
    }
    void UpdateUserItem(Int16 item, void* data) override
    {
        if (item != 2 || picture.handle == nullptr)
            return;
        drawn = DrawScaledBitmap(static_cast<DGUserUpdateData*>(data)->drawContext, rect[0],
                                 rect[1], rect[2], rect[3], picture);
    }
    API_PictureHandle picture{};
    Int16 rect[4] = {0, 0, 0, 0};  // top, left, bottom, right
    bool drawn = false;
};

class PalettePicturesTest : public InProcessAddOn {
protected:
    // Draws the bytes as a picture of the kind; the recorder's bitmap line, or "" for none.
    std::string Draw(const std::string& bytes, UInt32 kind, const Int16 (&rect)[4], bool* drawn)
    {
        DrawingPalette palette;
        palette.Open();
        EXPECT_NE(palette.dialogId, 0);
        palette.picture.kind = kind;
        palette.picture.handle = BMAllocateHandle(Int32(bytes.size()), 0, 0);
        std::memcpy(*palette.picture.handle, bytes.data(), bytes.size());
        std::memcpy(palette.rect, rect, sizeof(rect));
        DGRedrawItem(palette.dialogId, 2);
        *drawn = palette.drawn;
        std::string line;
        for (const std::string& op : StandIn::DrawnOperations(palette.dialogId, 2))
            if (op.rfind("bitmap", 0) == 0)
                line = op;
        BMKillHandle(&palette.picture.handle);
        palette.Close();
        return line;
    }
};

TEST_F(PalettePicturesTest, StretchedOverTheRectangle)
{
    struct Case {
        Int16 rect[4];  // top, left, bottom, right
        const char* bitmap;
    };
    const Case cases[] = {
        {{0, 0, 63, 63}, "bitmap 0 0 64 64 4 2"},
        {{10, 5, 2, 1}, "bitmap 5 10 5 9 4 2"},  // bottom above top, right left of left
        {{3, 3, 3, 3}, "bitmap 3 3 1 1 4 2"},
    };
    for (const Case& c : cases) {
        bool drawn = false;
        EXPECT_EQ(Draw(Bitmap(4, 2), PictureKind_Bmp, c.rect, &drawn), c.bitmap);
        EXPECT_TRUE(drawn);
    }
}

TEST_F(PalettePicturesTest, OtherKindsAreConvertedFirst)
{
    std::vector<UInt8> rgb(6 * 3 * 3, 200);
    const std::vector<UInt8> jpeg = StandIn::EncodeJpeg(6, 3, rgb);
    bool drawn = false;
    EXPECT_EQ(Draw(std::string(jpeg.begin(), jpeg.end()), PictureKind_Jpeg, {0, 0, 11, 23},
                   &drawn),
              "bitmap 0 0 24 12 6 3");
    EXPECT_TRUE(drawn);
    EXPECT_EQ(Draw("not a picture at all", PictureKind_Jpeg, {0, 0, 9, 9}, &drawn), "");
    EXPECT_FALSE(drawn);
}

// Each header field that sizes the colour table or the pixels is checked against the data.
TEST_F(PalettePicturesTest, DamagedHeadersAreRefused)
{
    struct Patch {
        const char* fault;
        size_t at;      // offset in the file; 0: cut the file to `value` bytes
        UInt32 value;
        UInt16 bits;    // with at 28: the bit count
    };
    const Patch patches[] = {
        {"header size beyond the data", 14, 5000, 0},
        {"header size below the info header", 14, 12, 0},
        {"colour table beyond the data", 46, 200, 0},
        {"pixels cut short", 0, 54 + 12 + 11, 0},  // one byte of the second row missing
        {"file shorter than its headers", 0, 50, 0},
        {"width 0", 18, 0, 0},
        {"negative width", 18, 0xFFFFFFFC, 0},
        {"height 0", 22, 0, 0},
        {"huge height", 22, 0x7FFFFFFF, 0},
        {"run-length compression", 30, 1, 0},
        {"bit count 7", 28, 0, 7},
        {"8 bits with 300 colours", 46, 300, 8},
    };
    for (const Patch& p : patches) {
        std::string bmp = Bitmap(4, 2);
        if (p.at == 0)
            bmp.resize(p.value);
        else if (p.at == 28)
            bmp[28] = char(p.bits);
        else
            Put32(bmp, p.at, p.value);
        if (p.bits == 8 && p.at != 28) {
            bmp[28] = 8;
            bmp.append(4096, '\0');
        }
        bool drawn = true;
        EXPECT_EQ(Draw(bmp, PictureKind_Bmp, {0, 0, 9, 9}, &drawn), "") << p.fault;
        EXPECT_FALSE(drawn) << p.fault;
    }
    // The unpatched bitmap also draws top-down.
    std::string topDown = Bitmap(4, 2);
    Put32(topDown, 22, UInt32(-2));
    bool drawn = false;
    EXPECT_EQ(Draw(topDown, PictureKind_Bmp, {0, 0, 9, 9}, &drawn), "bitmap 0 0 10 10 4 2");
    EXPECT_TRUE(drawn);
}

}  // namespace
