// common/AttributeSamples.cpp - draw contexts over update messages and the attribute samples.
#include "AttributeSamples.h"

#include "Constants.h"

#include "hostcalls/ElementCalls.h"

#include "GSRoot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Caps the repeats of a pattern, so a definition whose dashes and gaps, or whose period, add up to
// zero or less still ends the loop instead of running forever.
constexpr Int32 kMaxSampleRounds = 100;
constexpr double kBaseScale = 2.822;       // pixels per unit of a definition
constexpr double kScaledHeight = 7.963684;  // the pixel height a tall line type is fitted to

void NewUpdateRecord(ItemDrawContext& draw)
{
    // Copies the native context out of the draw context, so callers set draw.nativeContext first;
    // a later change to that field does not reach the record.
    draw.update = std::make_unique<ItemUpdateRecord>(ItemUpdateRecord{draw.nativeContext, 1.0, 0});
}

UInt8 Component(UInt16 value)
{
    // Clamping comes before the narrowing: 256 becomes 255, where a bare cast to a byte would wrap
    // it to 0.
    return UInt8(std::min<UInt16>(value, 255));
}

void SetFore(void* context, const ColourRGB8& colour)
{
    DGDrawSetForeColor(context, Component(colour.red), Component(colour.green),
                       Component(colour.blue));
}

// Nearest integer, halves upward.
double RoundHalfUp(double value)
{
    return std::floor(value + 0.5);
}

// A value kept within what a 32-bit float can take (damaged definitions may hold any value);
// NaN stays NaN. Pixels stay within the 16-bit range of item coordinates.
double Limited(double value, double limit)
{
    return value < -limit ? -limit : value > limit ? limit : value;
}

double Pixel(double value)
{
    return Limited(value, 32767.0);
}

void DrawLine(void* context, double x1, double y1, double x2, double y2)
{
    // The clamp runs before the narrowing to float. Whole pixels up to 32767 are exact in a float,
    // so rounded coordinates arrive unchanged.
    DGDrawMoveTo(context, float(Pixel(x1)), float(Pixel(y1)));
    DGDrawLineTo(context, float(Pixel(x2)), float(Pixel(y2)));
}

// The records of a definition handle, or null when the handle does not hold count of them.
template <typename Record>
const Record* DefinitionRecords(GSHandle handle, Int32 count)
{
    if (handle == nullptr || count < 0)
        return nullptr;
    // The count comes from the attribute and the size from the handle, so the two are compared
    // before any record is read. The product is formed in 64 bits, where a huge count cannot
    // overflow and slip past the test.
    const Int64 size = BMGetHandleSize(handle);
    if (Int64(count) * Int64(sizeof(Record)) > size)
        return nullptr;
    // The pointer leads into the handle's own block, so it must not be used after the handle is
    // disposed of.
    return reinterpret_cast<const Record*>(*handle);
}

// Pixels per unit of the line type's definition; false when a scaled type has no usable
// defining scale.
bool SampleScale(const API_LinetypeType& type, double* scale)
{
    const bool scaled = (type.head.flags & APILine_ScaledFlag) != 0;
    // Written as a negated comparison so that NaN is refused along with zero and negative scales.
    if (scaled && !(type.defineScale > 0.0))
        return false;
    double height = type.height;
    if (scaled)
        height = height * 1000.0 / type.defineScale;
    *scale = kBaseScale;
    // Both branches meet at height 2.822, since 7.963684 is 2.822 squared. A height of 10 gives
    // 0.7963684 pixels per unit, so the type comes out 7.96 pixels tall.
    if (height > kBaseScale)
        *scale = kScaledHeight / height;
    // Undoes the conversion applied to the height. With a defining scale of 100 and a height of
    // 0.5, the height becomes 5, the scale 1.593 and then 15.93, and 0.5 units again cover 7.96
    // pixels.
    if (scaled)
        *scale *= 1000.0 / type.defineScale;
    // A tiny defining scale can push the factor to infinity or NaN; such a type is reported as
    // unusable.
    return std::isfinite(*scale);
}

// All positions are in pixels; scale converts definition units to pixels and is filled in by
// SampleScale before any drawing.
struct SampleLine {
    void* context;
    double left;
    double rightX;
    double midY;
    double scale;
};

void DrawDashes(const SampleLine& line, const API_LineDash* dashes, Int32 count)
{
    // x stays unrounded and only the drawn ends are rounded, so errors do not add up. With left 0,
    // scale 2.822, dash 3 and gap 1, the first dash runs from 0 to 8 and the next starts at
    // 11.288, drawn from 11 to 20.
    double x = line.left;
    for (Int32 round = 0; round < kMaxSampleRounds; ++round) {
        for (Int32 i = 0; i < count; ++i) {
            const double from = RoundHalfUp(x);
            double to = RoundHalfUp(std::min(x + line.scale * dashes[i].dash, line.rightX));
            // A dash that rounds to no length is widened to one pixel, so dots stay visible.
            if (to == from)
                to += 1.0;
            DrawLine(line.context, from, line.midY, to, line.midY);
            x += line.scale * dashes[i].dash;
            // The edge is tested after the dash and again after the gap, so no dash starts at or
            // past rightX.
            if (x >= line.rightX)
                return;
            x += line.scale * dashes[i].gap;
            if (x >= line.rightX)
                return;
        }
    }
}

// A segment of a symbol in pixels, cut to the part left of rightX.
void DrawSymbolSegment(const SampleLine& line, double ax, double ay, double bx, double by)
{
    const bool aBeyond = ax > line.rightX;
    const bool bBeyond = bx > line.rightX;
    if (aBeyond && bBeyond)
        return;
    if (aBeyond != bBeyond) {
        // Exactly one end lies beyond the edge here, so ax and bx differ and the division is
        // sound. From (0, 0) to (20, 10) with rightX 10, cutY is 5.
        const double cutY = ay + (by - ay) * (line.rightX - ax) / (bx - ax);
        if (bBeyond) {
            bx = line.rightX;
            by = cutY;
        } else {
            ax = line.rightX;
            ay = cutY;
        }
    }
    DrawLine(line.context, ax, ay, bx, by);
}

void DrawSymbols(const ItemDrawTarget& target, const SampleLine& line, const ColourRGB8& colour,
                 const API_LineItem* items, Int32 count, double period)
{
    double x0 = line.left;
    for (Int32 round = 0; round < kMaxSampleRounds; ++round) {
        for (Int32 i = 0; i < count; ++i) {
            // Works on a copy, because NormalizeLineItem rewrites the item and the definition is
            // read again in the next round.
            API_LineItem item = items[i];
            // Afterwards kinds 1 to 6 are segments and kind 8 is an arc, so two branches are
            // enough; an item of another kind draws nothing.
            NormalizeLineItem(item, line.scale);
            const double s = line.scale;
            if (item.kind == 7) {
                DrawSymbolSegment(line, RoundHalfUp(s * item.begin.x + x0),
                                  RoundHalfUp(s * item.begin.y + line.midY),
                                  RoundHalfUp(s * item.end.x + x0),
                                  RoundHalfUp(s * item.end.y + line.midY));
            } else if (item.kind == 9) {
                // The centre is rounded first and then tested against its clamped value, which
                // makes the Int16 casts below lossless. NaN fails these tests too, since it never
                // equals itself.
                const double cx = RoundHalfUp(s * item.begin.x + x0);
                const double cy = RoundHalfUp(s * item.begin.y + line.midY);
                // Left out when it reaches beyond the edge, or when its centre is no pixel.
                if (!(RoundHalfUp(s * (item.begin.x + item.radius) + x0) <= line.rightX) ||
                    Pixel(cx) != cx || Pixel(cy) != cy)
                    continue;
                DrawArcInItem(target, Int16(cx), Int16(cy), Pixel(s * item.radius),
                              item.beginAngle, item.endAngle, colour, 1);
            }
        }
        // Moves on by the period, not by the extent of the items, so symbols may overlap the next
        // repeat.
        x0 += line.scale * period;
        if (x0 >= line.rightX)
            return;
    }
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
    // Dropping the old record first means a context reused without update data draws nothing,
    // rather than drawing on the previous host context.
    draw.update.reset();
    draw.rect = {0, 0, 0, 0};
    if (updateData == nullptr)
        return;
    // The kind decides how the untyped pointer is read, so it must match the message; a kind other
    // than the user item is read as a list cell.
    if (kind == ItemDraw_UserItem) {
        const auto* user = static_cast<const DGUserUpdateData*>(updateData);
        InitUserItemDrawArea(draw, user->drawContext, user->left, user->top, user->right,
                             user->bottom);
        return;
    }
    const auto* cell = static_cast<const DGListCellUpdateData*>(updateData);
    // The rectangle ends on the cell's last pixel: a cell 100 wide and 20 high gives right 99 and
    // bottom 19.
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

void* ItemNativeContext(const ItemDrawContext& draw)
{
    // Drawing functions get their context here and return on null, so the record, not
    // draw.nativeContext, decides whether anything is drawn.
    return draw.update != nullptr ? draw.update->nativeContext : nullptr;
}

ShortRect ItemRectSize(const ItemDrawContext& draw)
{
    // The absolute values give a positive size even when the edges are stored in reverse order.
    return ShortRect{0, 0, Int16(std::abs(draw.rect.top - draw.rect.bottom)),
                     Int16(std::abs(draw.rect.right - draw.rect.left))};
}

ShortRect RectOrItemSize(const ItemDrawContext& draw, const ShortRect* rect)
{
    return rect != nullptr ? *rect : ItemRectSize(draw);
}

UInt64 CopyShortRect(ShortRect& out, const ShortRect& source)
{
    out = source;
    // Each value passes through UInt16 so that a negative one is not sign-extended over its
    // neighbours. Top 1, left 2, bottom 3, right 4 pack to 0x0004000300020001.
    return UInt64(UInt16(source.top)) | UInt64(UInt16(source.left)) << 16 |
           UInt64(UInt16(source.bottom)) << 32 | UInt64(UInt16(source.right)) << 48;
}

void FrameItemRect(const ItemDrawContext& draw, Int16 left, Int16 top, Int16 right,
                   Int16 bottom, const ColourRGB8& colour, float lineWidth)
{
    void* context = ItemNativeContext(draw);
    if (context == nullptr)
        return;
    SetFore(context, colour);
    DGDrawSetLineWidth(context, lineWidth);
    DGDrawFrameRect(context, left, top, right, bottom);
}

void DrawPatternRect(const ItemDrawTarget& target, const ShortRect& rect, const ColourRGB8& fore,
                     const ColourRGB8& back, const UInt8* pattern)
{
    void* context = ItemNativeContext(target);
    if (context == nullptr)
        return;
    // Without a pattern the back colour is not used.
    if (pattern == nullptr) {
        SetFore(context, fore);
        DGDrawFillRect(context, rect.left, rect.top, rect.right, rect.bottom);
        return;
    }
    DGDrawSetBackColor(context, Component(back.red), Component(back.green), Component(back.blue));
    SetFore(context, fore);
    DGDrawSetFillPattern(context, pattern);
    DGDrawBeginPolygon(context);
    DGDrawMoveTo(context, rect.left, rect.top);
    DGDrawLineTo(context, rect.right, rect.top);
    DGDrawLineTo(context, rect.right, rect.bottom);
    DGDrawLineTo(context, rect.left, rect.bottom);
    DGDrawLineTo(context, rect.left, rect.top);
    DGDrawEndPolygon(context);
}

void DrawFillSwatch(const ItemDrawTarget& target, const UInt8* pattern, const ColourRGB8& frame,
                    const ColourRGB8& fore, const ColourRGB8& back, const ShortRect* rect)
{
    if (ItemNativeContext(target) == nullptr)
        return;
    const ShortRect r = RectOrItemSize(target, rect);
    DrawPatternRect(target, r, fore, back, pattern);
    // The frame is drawn after the fill, which would otherwise cover it.
    FrameItemRect(target, r.left, r.top, r.right, r.bottom, frame, 1.0f);
}

void DrawArcInItem(const ItemDrawTarget& target, Int16 centreX, Int16 centreY, double radius,
                   double beginAngle, double endAngle, const ColourRGB8& colour, Int16 lineWidth)
{
    void* context = ItemNativeContext(target);
    if (context == nullptr)
        return;
    SetFore(context, colour);
    DGDrawSetLineWidth(context, float(lineWidth));
    // Angles are limited to 1e30 because a double beyond the float range has no defined conversion
    // to float.
    DGDrawArc(context, float(centreX), float(centreY), float(Pixel(radius)),
              float(Limited(beginAngle, 1e30)), float(Limited(endAngle, 1e30)));
}

void NormalizeLineItem(API_LineItem& item, double scale)
{
    // The coordinates are taken by value, so a case may pass the item's own begin fields although
    // they are overwritten here.
    const auto segment = [&item](double x1, double y1, double x2, double y2) {
        item.kind = 7;
        item.begin = API_Coord{x1, y1};
        item.end = API_Coord{x2, y2};
    };
    switch (item.kind) {
        // Dividing by the scale cancels the later multiplication, so the tick reaches 4 pixels
        // either side of the line at any scale, which must not be zero.
        case 1: segment(item.position, 4.0 / scale, item.position, -4.0 / scale); break;
        case 2: segment(item.position, 0.0, item.position, 0.0); break;
        case 3: segment(item.position, 0.0, item.position + item.length, 0.0); break;
        case 4: segment(item.begin.x, item.begin.y, item.begin.x, item.begin.y); break;
        case 5:
        case 6: segment(item.begin.x, item.begin.y, item.begin.x + item.length, item.begin.y); break;
        case 8:
            // A full circle keeps its centre and radius and only gains the angles 0 to 2 pi.
            item.kind = 9;
            item.beginAngle = 0.0;
            item.endAngle = TwoPi;
            break;
        default: break;
    }
}

void DrawLineTypeSample(const ItemDrawTarget& target, const API_Attribute& lineType,
                        const ColourRGB8& colour, const ShortRect* rect)
{
    void* context = ItemNativeContext(target);
    if (context == nullptr)
        return;
    const ShortRect r = RectOrItemSize(target, rect);
    const Int32 midY = (Int32(r.top) + Int32(r.bottom)) / 2;
    const Int32 left = r.left;
    const Int32 rightX = left + std::abs(Int32(r.right) - Int32(r.left));

    API_AttributeDef defs{};
    if (ACAPI_Attribute_GetDef(lineType.header.typeID, lineType.header.index, &defs) != NoError)
        return;
    const API_LinetypeType& type = lineType.linetype;
    SampleLine line{context, double(left), double(rightX), double(midY), 0.0};
    const auto* dashes = DefinitionRecords<API_LineDash>(defs.dashes, type.itemCount);
    const auto* items = DefinitionRecords<API_LineItem>(defs.items, type.itemCount);
    // Only the records that belong to the type's kind are required. SampleScale runs last and sets
    // line.scale, which is still 0 until then.
    const bool usable = (type.kind == 0 || (type.kind == 1 && dashes != nullptr) ||
                         (type.kind == 2 && items != nullptr)) &&
                        SampleScale(type, &line.scale);
    if (usable) {
        SetFore(context, colour);
        DGDrawSetLineWidth(context, 1.0f);
        if (type.kind == 0)
            DrawLine(context, left, midY, rightX, midY);
        else if (type.kind == 1)
            DrawDashes(line, dashes, type.itemCount);
        else
            DrawSymbols(target, line, colour, items, type.itemCount, type.period);
    }
    // Disposal waits until drawing is done, because dashes and items point into these handles; an
    // unusable definition reaches it as well.
    ACAPI_DisposeAttrDefsHdls(&defs);
}
