// dialogs/ItemDrawing.cpp - colour fills and attribute previews in dialog items.
#include "ItemDrawing.h"

#include "hostcalls/ElementCalls.h"

#include <cstring>

namespace {

// A list-box draw context over the cell's update data.
void CellContext(ItemDrawContext& draw, const DGListCellUpdateData* cell)
{
    InitItemDrawContext(draw, cell, ItemDraw_ListBoxCell);
}

// The sample of a fill: the pattern in the two colours, then a frame in the frame colour.
void DrawPatternSwatch(const ItemDrawContext& draw, const UInt8 pattern[8],
                       const ColourRGB8& frame, const ColourRGB8& foreground,
                       const ColourRGB8& background, const ShortRect* rect)
{
    // Without a native context there is nothing to draw on, so the sample is skipped without an
    // error.
    void* context = ItemNativeContext(draw);
    if (context == nullptr)
        return;
    const ShortRect r = RectOrItemSize(draw, rect);
    static const UInt8 kSolid[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    DGDrawSetForeColor(context, UInt8(foreground.red), UInt8(foreground.green),
                       UInt8(foreground.blue));
    DGDrawSetBackColor(context, UInt8(background.red), UInt8(background.green),
                       UInt8(background.blue));
    DGDrawSetFillPattern(context, pattern);
    DGDrawFillRect(context, r.left, r.top, r.right, r.bottom);
    // The pattern stays set on the context, so it goes back to solid here. FillItemRect sets a
    // colour but no pattern and would otherwise fill with the leftover one.
    DGDrawSetFillPattern(context, kSolid);
    // The frame comes after the fill, which covers the same rectangle and would paint over it.
    FrameItemRect(draw, r.left, r.top, r.right, r.bottom, frame, 1.0f);
}

}  // namespace

ColourRGB8 ColourFromReals(const double rgb[3])
{
    // Values outside 0 to 1 are clamped before the conversion, and the fraction is cut off, not
    // rounded: 0.5 gives 127.5 and so 127, 1.2 gives 306 and so 255.
    auto component = [](double c) {
        const double scaled = c * 255.0;
        return UInt16(scaled <= 0.0 ? 0 : scaled >= 255.0 ? 255 : Int32(scaled));
    };
    return ColourRGB8{component(rgb[0]), component(rgb[1]), component(rgb[2])};
}

void FillItemRect(const ItemDrawContext& draw, const double rgb[3], const ShortRect* rect)
{
    void* context = ItemNativeContext(draw);
    if (context == nullptr)
        return;
    const ShortRect r = RectOrItemSize(draw, rect);
    const ColourRGB8 colour = ColourFromReals(rgb);
    // ColourFromReals has already limited each component to 0 to 255, so narrowing to UInt8 loses
    // nothing.
    DGDrawSetForeColor(context, UInt8(colour.red), UInt8(colour.green), UInt8(colour.blue));
    DGDrawFillRect(context, r.left, r.top, r.right, r.bottom);
    FrameItemRect(draw, r.left, r.top, r.right, r.bottom, kColourBlack, 1.0f);
}

GSErrCode DrawAttributePreview(const DGListCellUpdateData* cell, Int16 index, Int16 type,
                               const ShortRect* rect)
{
    API_Attribute attribute;
    // The whole attribute is zeroed first, so that the read starts from nothing but the type and
    // index set below.
    std::memset(&attribute, 0, sizeof(attribute));
    attribute.header.typeID = type;
    attribute.header.index = index;
    const GSErrCode err = ACAPI_Attribute_Get(&attribute);
    if (err != NoError)
        return err;
    // Only the preview matching the type may run, because each reads its own part of the
    // attribute: the pen's reals or the fill's pattern. A type without a preview still counts as
    // success.
    switch (type) {
        case API_PenID: {
            const double rgb[3] = {attribute.pen.red, attribute.pen.green, attribute.pen.blue};
            DrawColourPreview(cell, rgb, rect);
            break;
        }
        case API_LinetypeID:
            DrawLineTypePreview(cell, attribute, rect);
            break;
        case API_FilltypeID:
            DrawFillPreview(cell, attribute, rect);
            break;
        default:
            break;
    }
    return NoError;
}

void DrawColourPreview(const DGListCellUpdateData* cell, const double rgb[3],
                       const ShortRect* rect)
{
    ItemDrawContext draw;
    CellContext(draw, cell);
    FillItemRect(draw, rgb, rect);
}

void DrawLineTypePreview(const DGListCellUpdateData* cell, const API_Attribute& /*lineType*/,
                         const ShortRect* rect)
{
    // The sample is a black line through the middle of the rectangle.
    ItemDrawContext draw;
    CellContext(draw, cell);
    void* context = ItemNativeContext(draw);
    if (context == nullptr)
        return;
    const ShortRect r = RectOrItemSize(draw, rect);
    // The sum is halved as a float, so an odd one keeps its half: top 2 and bottom 17 give 9.5.
    const float middle = float(r.top + r.bottom) / 2.0f;
    DGDrawSetForeColor(context, 0, 0, 0);
    DGDrawSetLineWidth(context, 1.0f);
    DGDrawMoveTo(context, r.left, middle);
    DGDrawLineTo(context, r.right, middle);
}

void DrawFillPreview(const DGListCellUpdateData* cell, const API_Attribute& fill,
                     const ShortRect* rect)
{
    ItemDrawContext draw;
    CellContext(draw, cell);
    DrawPatternSwatch(draw, fill.filltype.pattern, kColourBlack, kColourBlack, kColourWhite,
                      rect);
}

ShortRect CentredSampleRect(Int16 cellWidth, Int16 cellHeight, Int16 halfWidth)
{
    // The rectangle is built in the order top, left, bottom, right. A 60 x 20 cell with half width
    // 8 has its middle at 30, 10 and gives top 2, left 22, bottom 18, right 38. The height is
    // fixed at 16, so in a cell 12 high the top becomes -2; nothing is clipped here.
    const Int16 midX = Int16(cellWidth / 2);
    const Int16 midY = Int16(cellHeight / 2);
    return ShortRect{Int16(midY - 8), Int16(midX - halfWidth), Int16(midY + 8),
                     Int16(midX + halfWidth)};
}
