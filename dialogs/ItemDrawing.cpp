// dialogs/ItemDrawing.cpp - draw contexts over update messages, fills, frames and previews.
#include "ItemDrawing.h"

#include "shell/api/ElementCalls.h"

#include <cstdlib>
#include <cstring>

namespace {

// The host's context of the record, or null when it has no item-update record.
void* HostContext(const ItemDrawContext& draw)
{
    return draw.update != nullptr ? draw.update->nativeContext : nullptr;
}

void NewUpdateRecord(ItemDrawContext& draw)
{
    draw.update = std::make_unique<ItemUpdateRecord>(ItemUpdateRecord{draw.nativeContext, 1.0, 0});
}

const ShortRect& RectOrItem(const ItemDrawContext& draw, const ShortRect* rect, ShortRect& whole)
{
    if (rect != nullptr)
        return *rect;
    whole = ItemRectSize(draw);
    return whole;
}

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
    void* context = HostContext(draw);
    if (context == nullptr)
        return;
    ShortRect whole;
    const ShortRect& r = RectOrItem(draw, rect, whole);
    static const UInt8 kSolid[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    DGDrawSetForeColor(context, UInt8(foreground.red), UInt8(foreground.green),
                       UInt8(foreground.blue));
    DGDrawSetBackColor(context, UInt8(background.red), UInt8(background.green),
                       UInt8(background.blue));
    DGDrawSetFillPattern(context, pattern);
    DGDrawFillRect(context, r.left, r.top, r.right, r.bottom);
    DGDrawSetFillPattern(context, kSolid);
    FrameItemRect(draw, r.left, r.top, r.right, r.bottom, frame, 1.0f);
}

}  // namespace

void InitItemDrawContext(ItemDrawContext& draw, const void* updateData, Int32 kind)
{
    draw.fontName = MV_String("Times new roman", MV_EncodingSystem);
    draw.fontSize = 12;
    draw.style = 0;
    draw.kind = kind;
    InitItemDrawArea(draw, updateData, kind);
}

void InitItemDrawArea(ItemDrawContext& draw, const void* updateData, Int32 kind)
{
    draw.update.reset();
    draw.rect = {0, 0, 0, 0};
    if (updateData == nullptr)
        return;
    if (kind == ItemDraw_UserItem) {
        const auto* user = static_cast<const DGUserUpdateData*>(updateData);
        InitUserItemDrawArea(draw, user->drawContext, user->left, user->top, user->right,
                             user->bottom);
        return;
    }
    const auto* cell = static_cast<const DGListCellUpdateData*>(updateData);
    draw.rect.bottom = Int16(cell->cellHeight - 1);
    draw.rect.right = Int16(cell->cellWidth - 1);
    draw.nativeContext = cell->drawContext;
    NewUpdateRecord(draw);
}

void InitUserItemDrawArea(ItemDrawContext& draw, void* context, Int16 left, Int16 top,
                          Int16 right, Int16 bottom)
{
    draw.nativeContext = context;
    draw.rect.top = 0;
    draw.rect.left = 0;
    draw.rect.bottom = Int16(bottom - top);
    draw.rect.right = Int16(right - left);
    NewUpdateRecord(draw);
}

ShortRect ItemRectSize(const ItemDrawContext& draw)
{
    return ShortRect{0, 0, Int16(std::abs(draw.rect.top - draw.rect.bottom)),
                     Int16(std::abs(draw.rect.right - draw.rect.left))};
}

UInt64 CopyShortRect(ShortRect& out, const ShortRect& source)
{
    out = source;
    return UInt64(UInt16(source.top)) | UInt64(UInt16(source.left)) << 16 |
           UInt64(UInt16(source.bottom)) << 32 | UInt64(UInt16(source.right)) << 48;
}

ColourRGB8 ColourFromReals(const double rgb[3])
{
    auto component = [](double c) {
        const double scaled = c * 255.0;
        return UInt16(scaled <= 0.0 ? 0 : scaled >= 255.0 ? 255 : Int32(scaled));
    };
    return ColourRGB8{component(rgb[0]), component(rgb[1]), component(rgb[2])};
}

void FillItemRect(const ItemDrawContext& draw, const double rgb[3], const ShortRect* rect)
{
    void* context = HostContext(draw);
    if (context == nullptr)
        return;
    ShortRect whole;
    const ShortRect& r = RectOrItem(draw, rect, whole);
    const ColourRGB8 colour = ColourFromReals(rgb);
    DGDrawSetForeColor(context, UInt8(colour.red), UInt8(colour.green), UInt8(colour.blue));
    DGDrawFillRect(context, r.left, r.top, r.right, r.bottom);
    FrameItemRect(draw, r.left, r.top, r.right, r.bottom, kColourBlack, 1.0f);
}

void FrameItemRect(const ItemDrawContext& draw, Int16 left, Int16 top, Int16 right,
                   Int16 bottom, const ColourRGB8& colour, float lineWidth)
{
    void* context = HostContext(draw);
    if (context == nullptr)
        return;
    DGDrawSetForeColor(context, UInt8(colour.red), UInt8(colour.green), UInt8(colour.blue));
    DGDrawSetLineWidth(context, lineWidth);
    DGDrawFrameRect(context, left, top, right, bottom);
}

GSErrCode DrawAttributePreview(const DGListCellUpdateData* cell, Int16 index, Int16 type,
                               const ShortRect* rect)
{
    API_Attribute attribute;
    std::memset(&attribute, 0, sizeof(attribute));
    attribute.header.typeID = type;
    attribute.header.index = index;
    const GSErrCode err = ACAPI_Attribute_Get(&attribute);
    if (err != NoError)
        return err;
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
    void* context = HostContext(draw);
    if (context == nullptr)
        return;
    ShortRect whole;
    const ShortRect& r = RectOrItem(draw, rect, whole);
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
    const Int16 midX = Int16(cellWidth / 2);
    const Int16 midY = Int16(cellHeight / 2);
    return ShortRect{Int16(midY - 8), Int16(midX - halfWidth), Int16(midY + 8),
                     Int16(midX + halfWidth)};
}
