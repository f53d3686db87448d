// common/AttributeSamples.h - the item draw context and the samples of host attributes drawn in it.
//
// A draw context is made from the update message of a user item or a list cell; it holds the
// item's rectangle (top and left 0) and an item-update record over the host's drawing context,
// which it owns; without that record nothing is drawn. Rectangles are top, left, bottom, right;
// the host takes them as left, top, right, bottom. Colours are three components 0 to 255,
// passed on as bytes with full opacity. The samples: a rectangle filled with an 8-byte pattern,
// a fill swatch with its frame, a circular arc, and a line-type sample drawn from the line
// type's definition.
#pragma once

#include "MVString.h"

#include "HostDialogs.h"
#include "HostElements.h"

#include <memory>

struct ShortRect {
    Int16 top;
    Int16 left;
    Int16 bottom;
    Int16 right;
};

struct ColourRGB8 {
    UInt16 red;
    UInt16 green;
    UInt16 blue;
};
constexpr ColourRGB8 kColourBlack = {0, 0, 0};
constexpr ColourRGB8 kColourWhite = {255, 255, 255};

enum ItemDrawKind : Int32 {
    ItemDraw_UserItem = 0,
    ItemDraw_ListBoxCell = 1,
    ItemDraw_ListViewCell = 2
};

// What the host's context classes are built over: the native context, scale 1.0, a zero word.
struct ItemUpdateRecord {
    void* nativeContext;
    double scale;
    Int32 reserved;
};

struct ItemDrawContext {
    void* nativeContext = nullptr;
    std::unique_ptr<ItemUpdateRecord> update;  // none: nothing is drawn
    ShortRect rect = {0, 0, 0, 0};
    MV_String fontName;
    Int32 fontSize = 12;
    UInt8 style = 0;
    Int32 kind = ItemDraw_UserItem;
};
// The item or row a sample is drawn into.
using ItemDrawTarget = ItemDrawContext;

// Font "Times new roman", size 12, style 0, the kind, then InitItemDrawArea. updateData is a
// DGUserUpdateData for kind 0, a DGListCellUpdateData for kinds 1 and 2.
void InitItemDrawContext(ItemDrawContext& draw, const void* updateData, Int32 kind);
void InitItemDrawArea(ItemDrawContext& draw, const void* updateData, Int32 kind);
// Rectangle bottom - top high and right - left wide at 0, 0; a new item-update record.
void InitUserItemDrawArea(ItemDrawContext& draw, void* context, Int16 left, Int16 top,
                          Int16 right, Int16 bottom);

// The host context drawn on; null when the context has no item-update record.
void* ItemNativeContext(const ItemDrawContext& draw);
// The whole item: 0, 0, |top - bottom|, |right - left|.
ShortRect ItemRectSize(const ItemDrawContext& draw);
// The rectangle given, or the whole item when none is.
ShortRect RectOrItemSize(const ItemDrawContext& draw, const ShortRect* rect);
// out := source; returns the four values packed (top in the low 16 bits).
UInt64 CopyShortRect(ShortRect& out, const ShortRect& source);

void FrameItemRect(const ItemDrawContext& draw, Int16 left, Int16 top, Int16 right,
                   Int16 bottom, const ColourRGB8& colour, float lineWidth);

// With a pattern (8 bytes, one per pixel row): back and fore colour, the pattern, and the
// rectangle as one filled polygon; without: the rectangle filled in the fore colour.
void DrawPatternRect(const ItemDrawTarget& target, const ShortRect& rect, const ColourRGB8& fore,
                     const ColourRGB8& back, const UInt8* pattern);
// DrawPatternRect on the rectangle (the whole item when none), framed in the frame colour.
void DrawFillSwatch(const ItemDrawTarget& target, const UInt8* pattern, const ColourRGB8& frame,
                    const ColourRGB8& fore, const ColourRGB8& back, const ShortRect* rect);
// A circular arc from beginAngle to endAngle (radians).
void DrawArcInItem(const ItemDrawTarget& target, Int16 centreX, Int16 centreY, double radius,
                   double beginAngle, double endAngle, const ColourRGB8& colour, Int16 lineWidth);
// Turns the item into a segment (kind 7) or an arc (kind 9) at the same place; scale is in
// pixels per unit, for the tick of kind 1 (8 pixels high).
void NormalizeLineItem(API_LineItem& item, double scale);
// A sample of the line type across the rectangle (the whole item when none), on its middle.
// Nothing is drawn when the definition cannot be read or does not hold the records the
// attribute counts.
void DrawLineTypeSample(const ItemDrawTarget& target, const API_Attribute& lineType,
                        const ColourRGB8& colour, const ShortRect* rect);
